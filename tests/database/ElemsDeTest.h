// Element kinds and side lists of the database tests, registered through the
// database's registries the way the drafting and building libraries register
// theirs.
#pragma once


#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemFabrique.h"
#include "database/ListeAnnexe.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

// Also built into the fuzz targets, which have only src/ on their path.
#include "../fakes/FichierOctets.h"

namespace elemtest {

// The replays of a test, in order: (identifier, type).
inline std::vector<std::pair<uint32_t, int32_t>> gRejeux;
// Bytes a replay adds to its record (a multiple of 8).
inline uint32_t gCroissance = 0;
// Whether replays fail.
inline bool gEchec = false;

// A kind with a value, a measure, a variable part of `nbExtra` doubles and a
// history behind it; its type code is its template argument.
template <int32_t T>
class Elem : public ElemBase {
public:
    static constexpr int32_t kType = T;
    int32_t valeur = 0;
    uint32_t nbExtra = 0;
    double mesure = 0.0;

    int32_t GetType() override { return T; }
    int16_t Read(TKivFile* f) override {
        int16_t e = ElemBase::Read(f);
        e |= f->Read(&valeur);
        e |= f->Read(&mesure);
        uint32_t n = 0;
        e |= f->Read(&n);
        if (e != 0)
            return e;
        // The variable part must fit the record's room and the file.
        if (uint64_t(sizeof(*this)) + 8ull * n > GetTailleMax() || f->CheckLength(int64_t(n) * 8) != 0)
            return kiv::platform::eofErr;
        nbExtra = n;
        for (uint32_t i = 0; i < n; ++i)
            e |= f->Read(&Extra()[i]);
        return e;
    }
    int16_t Write(TKivFile* f) override {
        int16_t e = ElemBase::Write(f);
        e |= f->Write(valeur);
        e |= f->Write(mesure);
        e |= f->Write(nbExtra);
        for (uint32_t i = 0; i < nbExtra; ++i)
            e |= f->Write(Extra()[i]);
        return e;
    }
    void DoNeedDiskSpace(int32_t& s) override {
        ElemBase::DoNeedDiskSpace(s);
        s += 16 + 8 * int32_t(nbExtra);
    }
    int32_t GetHistoriquePos() override { return int32_t(sizeof(*this) + 8 * nbExtra); }
    int16_t ExecuteHisto(Historique* h) override {
        gRejeux.push_back({GetID(), T});
        if (gEchec)
            return 7;
        double p = 0;
        if (h->GetNbParam() >= 1)
            h->GetParam(&p, 1);
        mesure = p * 2;
        if (gCroissance != 0) {
            // Grows the variable part; the history is put back behind it
            // once the replay is done.
            if (uint64_t(GetTaille()) + gCroissance > GetTailleMax())
                return -1;
            for (uint32_t i = 0; i < gCroissance / 8; ++i)
                Extra()[nbExtra + i] = 1.5;
            nbExtra += gCroissance / 8;
            SetTaille(GetTaille() + gCroissance);
        }
        return 0;
    }
    double* Extra() { return reinterpret_cast<double*>(reinterpret_cast<char*>(this) + sizeof(*this)); }
};

using ElemA = Elem<0x7E01>;
using ElemSalle = Elem<0x1000010B>;  // replayed last, like rooms
using ElemCote = Elem<0x10C>;        // low byte 12: dimensions
using ElemAcc = Elem<5>;             // 3D accessories

template <class K>
void Enregistrer() {
    GenreElem g;
    g.type = K::kType;
    g.taille = sizeof(K);
    g.tailleOrigine = 120;
    g.construire = &ElemFabrique::Construire<K>;
    ElemFabrique::Enregistrer(g);
}

inline void EnregistrerTout() {
    Enregistrer<ElemA>();
    Enregistrer<ElemSalle>();
    Enregistrer<ElemCote>();
    Enregistrer<ElemAcc>();
}

inline void RetirerTout() {
    for (int32_t t : {ElemA::kType, ElemSalle::kType, ElemCote::kType, ElemAcc::kType})
        ElemFabrique::Retirer(t);
}

// Adds an element of kind K with a history of one point and one parameter
// (or none); its identifier.
template <class K>
uint32_t Ajouter(BaseDD& base, int32_t valeur, bool histoire = true, unsigned char reserve = 0) {
    K* e = histoire ? base.template Nouveau<K>(1, 1) : base.template Nouveau<K>();
    if (e == nullptr)
        return 0;
    e->IElemBase(&base, nullptr);
    e->valeur = valeur;
    if (histoire) {
        Historique* h = nullptr;
        if (e->GetNewHistorique(&h, 100 + uint32_t(valeur), 1, 1) != 0)
            return 0;
        XPoint3 p(valeur, 2.0 * valeur, 0);
        PntC pc;
        pc.Init(&p);
        h->SetPntC(pc, 1);
        h->SetParam(valeur * 0.5, 1);
    }
    if (base.AjouterElement(e, reserve, 0) != 0)
        return 0;
    base.Unlock();
    return base.GetNbElem();
}

// A named record of the side lists of the tests: 32 bytes of name and a
// value.
class RecTest : public SElemListe {
public:
    char nom[32] = {};
    int32_t valeur = 0;
    int32_t GetType() override { return 0x7E10; }
    void GetName(char* out) override { std::snprintf(out, 256, "%.31s", nom); }
    int16_t Read(TKivFile* f) override {
        int16_t e = f->Read(nom, 32);
        nom[31] = 0;
        return e | f->Read(&valeur);
    }
    int16_t Write(TKivFile* f) override { return f->Write(nom, 32) | f->Write(valeur); }
    void DoNeedDiskSpace(int32_t& s) override { s += 36; }
};
// The older layout: the name only.
class RecAncien : public RecTest {
public:
    int16_t Read(TKivFile* f) override {
        valeur = -1;
        int16_t e = f->Read(nom, 32);
        nom[31] = 0;
        return e;
    }
};

class ListeTest : public ListeTrier {
public:
    int16_t ReadListe(TKivFile* f) override { return ReadRecords<RecTest>(f, 36); }
};

inline ListeTrier* CreerListe(BaseDD*, TKivDoc* owner, int16_t* err) {
    ListeTest* l = new ListeTest();
    *err = l->IListe(FourCC("TEST"), owner, 10);
    RecTest* r = l->Construire<RecTest>();
    if (r == nullptr) {
        *err = -1;
        return l;
    }
    std::snprintf(r->nom, sizeof r->nom, "défaut");
    r->valeur = 1;
    l->AjouterNouveau();
    l->Unlock();
    return l;
}
inline ListeTrier* CopierListe(ListeTrier* source) {
    ListeTest* l = new ListeTest();
    l->IListe(source->GetType(), source->GetProprietaire(), 10);
    l->I_Liste(source);
    return l;
}
inline int16_t LireAncien(ListeTrier* list, TKivFile* f, uint32_t) {
    return list->ReadRecords<RecAncien>(f, 32);
}

struct Slot {
    Annexe slot;
    const char* chunk;
    bool complet;
};
inline const Slot kSlots[] = {
    {Annexe::kEnvTrv, "ENV1", false}, {Annexe::kCoupe, "CUT2", true},   {Annexe::kAcc3, "ACC1", true},
    {Annexe::kHui, "HUI1", true},     {Annexe::kAcc2, "AC21", true},    {Annexe::kStyleCot, "SCO1", false},
    {Annexe::kStyleTxt, "STX1", false}, {Annexe::kDrawing, "DLS5", true}, {Annexe::kHachure, "HAC1", false},
};

inline void EnregistrerListes() {
    for (const Slot& s : kSlots) {
        GenreAnnexe g;
        g.tag = FourCC("TEST");
        g.chunk = FourCC(reinterpret_cast<const char(&)[5]>(*s.chunk));
        g.complet = s.complet;
        g.creer = &CreerListe;
        g.copier = &CopierListe;
        if (s.slot == Annexe::kDrawing) {
            g.chunksAnciens[0] = FourCC("DLS3");
            g.chunksAnciens[1] = FourCC("DLS4");
            g.lireAncien = &LireAncien;
        }
        ListeAnnexe::Enregistrer(s.slot, g);
    }
}

inline void RetirerListes() {
    for (const Slot& s : kSlots)
        ListeAnnexe::Retirer(s.slot);
}

// Adds a record to a side list.
inline void AjouterRecord(ListeTrier* l, const char* nom, int32_t valeur) {
    RecTest* r = l->Construire<RecTest>();
    if (r == nullptr)
        return;  // the callers' checks of the list's records then fail
    std::snprintf(r->nom, sizeof r->nom, "%s", nom);
    r->valeur = valeur;
    l->AjouterNouveau();
    l->Unlock();
}

inline std::vector<int32_t> Valeurs(ListeTrier* l) {
    std::vector<int32_t> out;
    for (uint32_t id = 1; id <= l->GetNbElem(); ++id)
        out.push_back(static_cast<RecTest*>(l->GetElement(id))->valeur);
    l->Unlock();
    return out;
}

using Octets = std::vector<unsigned char>;

using ::EcrireOctets;
using ::LireOctets;

}  // namespace elemtest
