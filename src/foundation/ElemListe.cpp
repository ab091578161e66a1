/*
 * Gives list records their default behaviour, mostly neutral answers that derived records
 * override. The defaults call each other through virtual methods, so overriding GetName also
 * changes sorting and the rename dialog. After a compaction, CorrigeID replaces a record's own
 * identifier from the renumbering map.
 */
#include "foundation/ElemListe.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/Table.h"
#include "platform/ListDialogs.h"

ElemListe::~ElemListe() = default;

uint32_t ElemListe::NouvelID(Table* renumbering, uint32_t oldId) {
    // Identifiers count from 1, so one equal to the number of entries is still inside the map.
    if (renumbering == nullptr || oldId == 0 || oldId > renumbering->GetNbElem())
        return 0;
    void* entry = renumbering->GetElementFast(oldId);
    uint32_t newId = 0;
    if (entry != nullptr)
        std::memcpy(&newId, entry, sizeof newId);
    return newId;
}

void ElemListe::CorrigeID(Table* renumbering) {
    if (renumbering != nullptr)
        id = NouvelID(renumbering, id);
}

int16_t ElemListe::EClone(Liste*) {
    return 0;
}

int32_t ElemListe::GetType() {
    return 0;
}

void ElemListe::GetName(char* out) {
    if (out != nullptr)
        out[0] = '\0';
}

void ElemListe::GetNameForTri(char* out, int16_t) {
    GetName(out);
}

void ElemListe::SetName(const char*) {}

bool ElemListe::EstEffacable() {
    return false;
}

bool ElemListe::EstAffichable() {
    // Follows the virtual EstEffacable: a record that overrides it to return true is hidden too,
    // unless it also overrides this method.
    return !EstEffacable();
}

void ElemListe::Affichable(unsigned char) {}

int16_t ElemListe::Effacer() {
    return 0;
}

bool ElemListe::IsNotUsed(void*) {
    return false;
}

void ElemListe::MAJNbUsed(void*) {}

// The rename dialog: a name of at most 31 characters.
bool ElemListe::Edit(TKivDoc* document) {
    char current[kTailleNomElem] = {};
    GetName(current);
    current[kTailleNomElem - 1] = '\0';
    std::string name = current;
    if (name.size() > 31)
        name.resize(31);
    // The name is cut to 31 characters before the dialog and again after it. A refused dialog
    // returns before SetName, so the record keeps its name.
    if (!kiv::platform::GetListDialogs().RenameRecord(document, name, 31))
        return false;
    if (name.size() > 31)
        name.resize(31);
    SetName(name.c_str());
    return true;
}

bool ElemListe::EditPlus(TKivDoc* document, Liste*) {
    return Edit(document);
}

void* ElemListe::GetDataPtr() {
    // Adds the size of ElemListe itself, not of the actual class, so derived records share this
    // offset unless they override the method.
    return reinterpret_cast<char*>(this) + sizeof(ElemListe);
}

int16_t ElemListe::Read(TKivFile*) {
    return 0;
}

int16_t ElemListe::Write(TKivFile*) {
    return 0;
}

void ElemListe::DoNeedDiskSpace(int32_t&) {}

SElemListe::SElemListe() : compteur(0) {
    // The base constructor has set both sizes for a bare ElemListe; they are raised here to cover
    // the counter.
    taille = tailleMax = sizeof(SElemListe);
}

void SElemListe::GetNameForTri(char* out, int16_t order) {
    if (order == 4 || order == 5) {
        // Padding on the left makes text order follow number order: 42 sorts before 100 because a
        // blank comes before a digit.
        if (out != nullptr)
            std::snprintf(out, kTailleNomElem, "%12ld", static_cast<long>(compteur));
        return;
    }
    GetName(out);
}
