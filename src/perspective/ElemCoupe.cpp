/*
 * Keeps a named block of section settings, stores it to and from a file, and lets the user edit
 * it. Editing goes either to an installed editor or to a record form: the settings copy is
 * flattened into a list of fields, the dialog changes that list, and the list is read back into
 * the copy. The cut itself is replaced only after confirmation. Both directions find a control by
 * the same computed identifier, so the two field functions have to change together.
 */
#include "perspective/ElemCoupe.h"

#include <cstring>
#include <string>
#include <vector>

#include "elements/ChampNom.h"
#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "perspective/CoupeListe.h"
#include "platform/FourCharCode.h"
#include "platform/ListDialogs.h"

using kiv::platform::DialogField;

namespace {

// The planes and line rows the dialog shows, and the mode of each row's
// three radio buttons (plain numbers 10 r, 10 r + 1 and 10 r + 2).
constexpr int kPlansDialogue = 3;
constexpr int kLignesDialogue = 4;
constexpr int kModes = 3;

// 'ofs0' .. 'ofs2' and the like: the code's last character is the digit.
uint32_t Code(const char (&racine)[5], int chiffre) {
    // Clears the last character and puts the digit there: Code("ofs0", 2) gives 'ofs2'. The digit
    // has to stay between 0 and 9.
    return (kiv::platform::FourCharCode(racine) & 0xFFFFFF00u) | static_cast<uint32_t>('0' + chiffre);
}

uint32_t Radio(int ligne, int mode) {
    // Modes count from 1, so row 2 gives 20, 21 and 22 for modes 1, 2 and 3.
    return static_cast<uint32_t>(10 * ligne + mode - 1);
}

// The rows of the planes in use are shown: plane i and line row i + 1 for
// i = 1 and 2 only while i is below the plane count.
bool Affiche(int i, int32_t nbPlans) {
    // With two planes in use, planes 0 and 1 are shown and plane 2 is hidden; line rows 0 to 2 are
    // shown and row 3 is hidden, as rows pass r - 1 here.
    return i < 1 || i < nbPlans;
}

void Ajoute(std::vector<DialogField>& champs, uint32_t id, int32_t valeur, bool automatique = false,
            bool affiche = true) {
    DialogField f;
    f.id = id;
    f.value = valeur;
    f.automatic = automatique;
    f.shown = affiche;
    champs.push_back(f);
}

// Fields of unused planes are added too, only marked as not shown, so the list has the same length
// whatever the plane count and their values survive a round trip through the dialog.
std::vector<DialogField> Champs(CoupeParam& p) {
    std::vector<DialogField> champs;
    const int32_t n = p.fNbPlans.Get();
    Ajoute(champs, kiv::platform::FourCharCode("nbpl"), n);
    for (int k = 0; k < kPlansDialogue; ++k) {
        PlanCoupe& plan = p.fPlans[k];
        const bool affiche = Affiche(k, n);
        DialogField ofs;
        ofs.id = Code("ofs0", k);
        char texte[64] = {};
        plan.fDistance.Get(texte, sizeof texte);
        ofs.text = texte;
        ofs.shown = affiche;
        champs.push_back(ofs);
        Ajoute(champs, Code("cop0", k), static_cast<int32_t>(plan.fCouleur.Get()), plan.fAvecCouleur != 0, affiche);
        Ajoute(champs, Code("epp0", k), plan.fEpaisseur.Get(), plan.fAvecEpaisseur != 0, affiche);
        Ajoute(champs, Code("txp0", k), plan.fType.Get(), plan.fAvecType != 0, affiche);
        // The hatch has no automatic flag in its field: 0 stands for no hatch, whatever style
        // number the plane still holds.
        Ajoute(champs, Code("lmn0", k), plan.fAvecHachure != 0 ? static_cast<int32_t>(plan.fHachure.Get()) : 0,
               false, affiche);
        Ajoute(champs, Code("hid0", k), plan.fCache, false, affiche);
    }
    for (int r = 0; r < kLignesDialogue; ++r) {
        CategorieCoupe& ligne = p.fCategories[r];
        const bool affiche = Affiche(r - 1, n);
        Ajoute(champs, Code("coi0", r), static_cast<int32_t>(ligne.fCouleur.Get()), ligne.fAvecCouleur != 0,
               affiche);
        Ajoute(champs, Code("epi0", r), ligne.fEpaisseur.Get(), ligne.fAvecEpaisseur != 0, affiche);
        Ajoute(champs, Code("txi0", r), ligne.fType.Get(), ligne.fAvecType != 0, affiche);
        for (int mode = 1; mode <= kModes; ++mode)
            Ajoute(champs, Radio(r, mode), ligne.fMode == mode ? 1 : 0, false, affiche);
    }
    return champs;
}

// The controls as the user left them, back into the settings.
void Relire(std::vector<DialogField>& champs, CoupeParam& p) {
    // A field that is not found in the list is skipped, and the setting keeps the value it had in
    // the copy.
    auto valeur = [&](uint32_t id, auto&& poser) {
        if (DialogField* f = kiv::platform::FindField(champs, id))
            poser(*f);
    };
    valeur(kiv::platform::FourCharCode("nbpl"),
           [&](DialogField& f) { p.fNbPlans.Set(static_cast<int16_t>(f.value)); });
    for (int k = 0; k < kPlansDialogue; ++k) {
        PlanCoupe& plan = p.fPlans[k];
        valeur(Code("ofs0", k), [&](DialogField& f) { plan.fDistance.SetStr(f.text.c_str()); });
        valeur(Code("cop0", k), [&](DialogField& f) {
            plan.fCouleur.Set(static_cast<uint32_t>(f.value));
            plan.fAvecCouleur = f.automatic ? 1 : 0;
        });
        valeur(Code("epp0", k), [&](DialogField& f) {
            plan.fEpaisseur.Set(static_cast<int16_t>(f.value));
            plan.fAvecEpaisseur = f.automatic ? 1 : 0;
        });
        valeur(Code("txp0", k), [&](DialogField& f) {
            plan.fType.Set(static_cast<int16_t>(f.value));
            plan.fAvecType = f.automatic ? 1 : 0;
        });
        // Item 0 is "No Fill".
        valeur(Code("lmn0", k), [&](DialogField& f) {
            // Choosing item 0 clears both the style number and the flag, so a style that was set
            // before is not kept behind a switched-off hatch.
            plan.fHachure.Set(static_cast<uint32_t>(f.value > 0 ? f.value : 0));
            plan.fAvecHachure = f.value > 0 ? 1 : 0;
        });
        valeur(Code("hid0", k), [&](DialogField& f) { plan.fCache = f.value != 0 ? 1 : 0; });
    }
    for (int r = 0; r < kLignesDialogue; ++r) {
        CategorieCoupe& ligne = p.fCategories[r];
        valeur(Code("coi0", r), [&](DialogField& f) {
            ligne.fCouleur.Set(static_cast<uint32_t>(f.value));
            ligne.fAvecCouleur = f.automatic ? 1 : 0;
        });
        valeur(Code("epi0", r), [&](DialogField& f) {
            ligne.fEpaisseur.Set(static_cast<int16_t>(f.value));
            ligne.fAvecEpaisseur = f.automatic ? 1 : 0;
        });
        valeur(Code("txi0", r), [&](DialogField& f) {
            ligne.fType.Set(static_cast<int16_t>(f.value));
            ligne.fAvecType = f.automatic ? 1 : 0;
        });
        for (int mode = 1; mode <= kModes; ++mode)
            valeur(Radio(r, mode), [&](DialogField& f) {
                // Only a pressed button writes its mode. If no button of the row is set, the row
                // keeps its former mode; if several were, the highest would win.
                if (f.value != 0)
                    ligne.fMode = mode;
            });
    }
}

}  // namespace

ElemCoupe::ElemCoupe() : fEfface(0), fFlag2(0), fNom{} {
    // The inherited size fields have to cover the whole derived object, settings included.
    taille = tailleMax = sizeof(ElemCoupe);
}

ElemCoupe::~ElemCoupe() = default;

int16_t ElemCoupe::IElemCoupe(const char* name, const CoupeParam* settings) {
    SetName(name);
    if (settings != nullptr)
        fParam = *settings;
    else
        fParam = CoupeParam();
    return 0;
}

namespace {
EditeurCoupe gEditeurCoupe = nullptr;
}  // namespace

void SetEditeurCoupe(EditeurCoupe editeur) {
    gEditeurCoupe = editeur;
}

EditeurCoupe GetEditeurCoupe() {
    return gEditeurCoupe;
}

bool ElemCoupe::Edit(TKivDoc* document) {
    // An installed editor takes over entirely: it gets the cut itself, not a copy, and its answer
    // is returned unchanged.
    if (gEditeurCoupe != nullptr)
        return gEditeurCoupe(document, *this);
    char nom[kTailleNom] = {};
    GetName(nom);
    std::string texte = nom;
    // The form works on this copy, so leaving on cancel needs no undo.
    CoupeParam copie = fParam;
    std::vector<DialogField> champs = Champs(copie);
    if (!kiv::platform::GetListDialogs().EditRecord(document, kTemplate, texte, kTailleNom - 1, champs))
        return false;
    // The fields are decoded into the copy first; name and settings then replace the cut's
    // together.
    Relire(champs, copie);
    SetName(texte.c_str());
    fParam = copie;
    return true;
}

void ElemCoupe::GetName(char* out) {
    if (out == nullptr)
        return;
    // Copies the whole field, so the caller's buffer must hold at least kTailleNom (32) bytes
    // however short the name is.
    std::memcpy(out, fNom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void ElemCoupe::SetName(const char* name) {
    CopierChamp(fNom, name, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
}

bool ElemCoupe::EstEffacable() {
    return fEfface != 0;
}

int16_t ElemCoupe::Effacer() {
    // Only the flag changes: name and settings stay in the record, and the flag is stored with
    // them by Write. EstEffacable answers true from then on.
    fEfface = 1;
    return 1;
}

int16_t ElemCoupe::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    // The stored order is fixed: the two flags, the name, then the settings, exactly as Write puts
    // them. A failing step does not stop the later ones, and the OR of the codes is nonzero as
    // soon as one of them is.
    int16_t err = file->Read(&fEfface);
    err |= file->Read(&fFlag2);
    err |= file->Read(fNom, kTailleNom);
    // The name comes from the file as 32 raw bytes, so it is put back into the zero-filled form
    // that SetName gives it.
    CompleterChaine(fNom, kTailleNom, '\0');
    err |= fParam.Read(file);
    return err;
}

int16_t ElemCoupe::Write(TKivFile* file) {
    if (file == nullptr)
        return -1;
    // Normalises the tail of the name before all 32 bytes go out, so no leftover characters behind
    // it reach the file.
    CompleterChaine(fNom, kTailleNom, '\0');
    int16_t err = file->Write(fEfface);
    err |= file->Write(fFlag2);
    err |= file->Write(fNom, kTailleNom);
    err |= fParam.Write(file);
    return err;
}

void ElemCoupe::DoNeedDiskSpace(int32_t& size) {
    // Adds to the running total instead of setting it. The header is 34 bytes, two flags and the
    // 32-byte name, and has to follow any change made in Write.
    size += kTailleEntete;
    fParam.DoNeedDiskSpace(size);
}
