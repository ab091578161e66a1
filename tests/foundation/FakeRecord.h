// A named record with a link to another record of its list, for the list
// tests.
#pragma once

#include <cstring>

#include "foundation/ElemListe.h"
#include "foundation/TKivFile.h"
#include "foundation/Table.h"

// Serves as the record for tests of adding, deleting, renumbering and storing. The constructors
// set its size words, Effacer raises the flag that EstEffacable reports, and Write and Read pass
// the same five fields in the same order.
struct FakeRecord : SElemListe {
    char nom[32] = {};
    uint32_t lien = 0;  // identifier of another record, 0 for none
    int32_t valeur = 0;
    unsigned char efface = 0;

    FakeRecord() { taille = tailleMax = sizeof(FakeRecord); }
    FakeRecord(const char* name, int32_t value, uint32_t link = 0) : FakeRecord() {
        SetName(name);
        valeur = value;
        lien = link;
    }

    void GetName(char* out) override { std::strcpy(out, nom); }
    void SetName(const char* name) override {
        std::strncpy(nom, name, sizeof nom - 1);
        nom[sizeof nom - 1] = '\0';
    }
    bool EstEffacable() override { return efface != 0; }
    int16_t Effacer() override {
        efface = 1;
        return 0;
    }
    void CorrigeID(Table* renumbering) override {
        SElemListe::CorrigeID(renumbering);
        lien = NouvelID(renumbering, lien);
    }
    int16_t Write(TKivFile* f) override {
        int16_t err = f->Write(nom, 32);
        err |= f->Write(lien);
        err |= f->Write(valeur);
        err |= f->Write(compteur);
        err |= f->Write(efface);
        return err;
    }
    int16_t Read(TKivFile* f) override {
        int16_t err = f->Read(nom, 32);
        // Bytes from a file may lack a terminator, so one is forced before the name is used as
        // text.
        nom[31] = '\0';
        err |= f->Read(&lien);
        err |= f->Read(&valeur);
        err |= f->Read(&compteur);
        err |= f->Read(&efface);
        return err;
    }
    void DoNeedDiskSpace(int32_t& size) override { size += kStored; }

    // The sum, 45 bytes, must follow the fields Write puts out, because DoNeedDiskSpace reports it
    // and the chunk tests compute sizes from it.
    static constexpr int32_t kStored = 32 + 4 + 4 + 4 + 1;
};
