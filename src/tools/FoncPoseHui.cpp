/*
 * Places door or window frames as children of an opening and works on the frames already there.
 * Placing takes the opening from the element number carried by the clicked point. The other tools
 * start from the picked element: Cadre turns it into an opening and its first live frame, and
 * Modifier wraps a change to that frame in an undo step, an erase and a redraw. Since pointers are
 * only good while the locks are held, the tools keep element numbers across each unlock and fetch
 * the elements again.
 */
#include "tools/FoncPoseHui.h"

#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/TraceFamille.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonErreur = 0x40000;
constexpr int16_t kMessageSansCadre = 187;
// Snap on, and onto the characteristic points of openings.
constexpr uint32_t kSnapPointsOuverture = 0x102;

// Null without a document or preferences; the placing and pick-up tools then do nothing.
HuiParam* Reglages(TKivDoc* doc) {
    return doc != nullptr && doc->GetPreferences() != nullptr ? doc->GetPreferences()->fHuiParam : nullptr;
}

// The first live frame among the children of an opening.
ElemBase* PremierCadre(ElemBase& ouverture) {
    for (ElemBase* c = ouverture.GetFirstEnfant(ElemType::kAccessoire3D); c != nullptr;
         c = ouverture.GetNextEnfant(c, ElemType::kAccessoire3D))
        if (!c->Is(ElemFlag::kMort))
            return c;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Placing

FoncPoseHui::FoncPoseHui() : FoncPoseAcc(Accessoire3D::kHuisserie, 1) {}

// The snap is forced because the point must lie on an opening: CalculNewAcc reads the parent's
// number from it, and a free point would give no parent.
bool FoncPoseHui::AvecSnapSpecial(uint32_t* masque) {
    *masque = kSnapPointsOuverture;
    return true;
}

// Returns null with the database unlocked, or an unregistered frame with the locks held. Works
// from its arguments alone and so can be used without a click; the settings change only when the
// user is asked for a library. Unlike the common Construire, it keeps the history whatever the
// history switch says.
Accessoire3D* FoncPoseHui::NouveauCadre(BaseDD& base, HuiParam& hui, uint32_t ouverture, const PntC& point,
                                        bool demander) {
    uint32_t entree = hui.fHuisserie.Get();
    if (base.GetHuiBase(entree) == nullptr) {
        entree = 0;
        if (demander) {
            const int32_t n = base.SetHuiBase();
            entree = n > 0 ? uint32_t(n) : 0;
            // The user's choice replaces the entry that did not load, and a refusal stores 0.
            hui.fHuisserie.Set(entree);
        }
    }
    base.Unlock();
    // Number 0 means the point lies on no element, so there is nothing to put the frame into.
    if (entree == 0 || ouverture == 0)
        return nullptr;
    ElemParam params;
    ElemBase* ouv = base.GetElem(ouverture);
    // The point may name an element of another type or one already deleted, and a frame is only
    // built under a live opening.
    if (ouv == nullptr || ouv->Is(ElemFlag::kMort) || ouv->GetType() != ElemType::kOuv) {
        base.Unlock();
        return nullptr;
    }
    // Copied out before the unlock. The frame starts from the parameters of its opening, where the
    // common tools start from the 3D object settings.
    ouv->GetElemParam(&params);
    base.Unlock();
    Accessoire3D* a = base.Nouveau<Accessoire3D>(1, 3);
    if (a == nullptr) {
        base.Unlock();
        return nullptr;
    }
    a->IAccessoire(&base, &params, entree);
    a->SetInsertPtType(hui.fPointInsertion.Get());
    a->FlagOFF(ElemFlag::kIndependant);
    // Sets or clears explicitly, so the outcome depends on the option alone and not on what the
    // initialisation left in the flag.
    auto drapeau = [a](uint32_t f, uint8_t oui) {
        if (oui != 0)
            a->FlagON(f);
        else
            a->FlagOFF(f);
    };
    drapeau(Accessoire3D::kCouleurPropre, hui.fOptionsHui[3]);
    a->SetIDPere(ouverture);
    // Options 0 to 2 belong to X, Y and Z in that order, while option 3 is the frame's own colour.
    drapeau(Accessoire3D::kAjusteX, hui.fOptionsHui[0]);
    drapeau(Accessoire3D::kAjusteY, hui.fOptionsHui[1]);
    drapeau(Accessoire3D::kAjusteZ, hui.fOptionsHui[2]);
    a->FlagOFF(Accessoire3D::kMiroir);
    Historique* h = nullptr;
    if (a->GetNewHistorique(&h, Accessoire3D::kHuisserie, 1, 3) != 0 || h == nullptr) {
        base.Unlock();
        return nullptr;
    }
    // One point and three values, unlike the common layout: slot 3 holds the single scale instead
    // of the vertical option. A scale of 1 is stored as 1000.
    h->SetPntC(point, 1);
    h->SetParam(hui.fAngle.Get() * 1000.0, 1);
    h->SetParam(double(hui.fPointInsertion.Get()), 2);
    h->SetParam(hui.fDilatation.Get() * 1000.0, 3);
    if (a->ExecuteHistos() != 0) {
        base.Unlock();
        return nullptr;
    }
    return a;
}

Accessoire3D* FoncPoseHui::CalculNewAcc(const PntC& dernier, bool demander) {
    HuiParam* hui = Reglages(fDoc);
    if (fBase == nullptr || hui == nullptr)
        return nullptr;
    return NouveauCadre(*fBase, *hui, dernier.GetId1(), dernier, demander);
}

// Replaces the common preview, whose library test looks at the 3D object settings and not at the
// frame settings. Over anything but an opening the build gives null and nothing is drawn.
Accessoire3D* FoncPoseHui::Apercu(const PntC& curseur) {
    HuiParam* hui = Reglages(fDoc);
    if (fBase == nullptr || hui == nullptr)
        return nullptr;
    Accessoire3D* a = NouveauCadre(*fBase, *hui, curseur.GetId1(), curseur, false);
    if (a != nullptr)
        a->FlagON(ElemFlag::kSimplifie);
    return a;
}

int16_t FoncPoseHui::Do() {
    if (fBase != nullptr) {
        const PntC clic = GetPntC(1);
        if (Accessoire3D* a = CalculNewAcc(clic, true)) {
            if (fBase->AjouterElement(a, 1, 0) >= 0) {
                // Both numbers are noted once the frame is registered, as the opening, the frame
                // and the wall are each fetched by number from here on.
                const uint32_t cadre = a->GetID(), ouverture = clic.GetId1();
                // The opening's family is updated before the frame's box is computed and anything
                // is drawn, so that both start from the updated state.
                if (ElemBase* o = fBase->GetElem(ouverture))
                    o->MiseAJourFamille(1);
                if (ElemBase* c = fBase->GetElem(cadre)) {
                    c->CalculEncombrement();
                    if (TDessin* dessin = GetDessin()) {
                        // Through OpenGL the wall's list is drawn again with
                        // the frame in its opening.
                        ElemBase* o = fBase->GetElem(ouverture);
                        // The wall is reached as the opening's parent; when there is none, the
                        // frame alone is drawn.
                        ElemBase* mur = o != nullptr ? fBase->GetElem(o->GetIDPere()) : nullptr;
                        kiv::database::TraceUneFamille(dessin->UseOpenGL() && mur != nullptr ? *mur : *c, dessin);
                    }
                }
            }
        }
        fBase->Unlock();
    }
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Picking an opening's frame

ElemBase* FoncCadre::Cadre(uint32_t* ouverture, bool silencieux) {
    *ouverture = 0;
    // The opening's number is 0 on return unless an opening was really picked. It is set even when
    // that opening has no frame, so callers must test the returned pointer. A frame is returned
    // with the locks held.
    if (fOuvID == 0) {
        RienChoisi();
        return nullptr;
    }
    ElemBase* o = Choisie();
    if (o == nullptr)
        return nullptr;
    // Only an opening holds frames: a group or a wall picked under the
    // cursor has none, whatever 3D objects it holds.
    if (o->GetType() != ElemType::kOuv) {
        fBase->Unlock();
        RienChoisi();
        return nullptr;
    }
    *ouverture = o->GetID();
    ElemBase* c = PremierCadre(*o);
    if (c == nullptr && !silencieux && fDoc != nullptr)
        fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageSansCadre));
    return c;
}

// The optional test runs first, on the unchanged frame: when it refuses, no undo step is recorded
// and nothing is redrawn. Only the first live frame is changed, even if the opening holds several.
void FoncCadre::Modifier(const std::function<void(Accessoire3D&)>& agir,
                         const std::function<bool(const Accessoire3D&)>& changera) {
    uint32_t ouverture = 0;
    ElemBase* c = Cadre(&ouverture);
    if (c != nullptr && changera && !changera(*static_cast<const Accessoire3D*>(c)))
        c = nullptr;
    if (c != nullptr) {
        const uint32_t cadre = c->GetID();
        // The frame's pointer is not used after this; the numbers carry the work over the
        // snapshot.
        fBase->Unlock();
        // A step of its own, which one undo takes back.
        fBase->ReserveData();
        TDessin* dessin = GetDessin();
        if (dessin != nullptr) {
            // The old picture must be erased while the frame still has its old shape. The change
            // and the redraw follow within the same drawing bracket, which EndDrawing closes even
            // if an element could not be fetched.
            dessin->BeginDrawing(0);
            if (ElemBase* o = fBase->GetElem(ouverture))
                kiv::database::EffaceUneFamille(*o, dessin);
        }
        if (ElemBase* e = fBase->GetElem(cadre)) {
            agir(*static_cast<Accessoire3D*>(e));
            e->Modified();
        }
        if (dessin != nullptr) {
            if (ElemBase* o = fBase->GetElem(ouverture))
                kiv::database::TraceUneFamille(*o, dessin);
            dessin->EndDrawing(fBase);
        }
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
}

// ---------------------------------------------------------------------------
// Removing

FoncEffaceHui::FoncEffaceHui() : FoncCadre(1751) {}

// Removes all live frames of the opening, not just the one Cadre finds, and says nothing when
// there is none. Returns 0 in that case, or the snapshot's error code when it fails.
int16_t FoncEffaceHui::Do() {
    uint32_t ouverture = 0;
    ElemBase* c = Cadre(&ouverture, true);
    int16_t r = 0;
    if (c != nullptr) {
        ElemBase* o = fBase->GetElem(ouverture);
        const uint32_t mur = o->GetIDPere();
        // The numbers are gathered before anything is deleted, so the walk through the children is
        // finished by the time the family changes.
        std::vector<uint32_t> cadres;
        for (ElemBase* e = o->GetFirstEnfant(ElemType::kAccessoire3D); e != nullptr;
             e = o->GetNextEnfant(e, ElemType::kAccessoire3D))
            if (!e->Is(ElemFlag::kMort))
                cadres.push_back(e->GetID());
        fBase->Unlock();
        // Without the snapshot the removal could not be taken back: nothing
        // is removed and the failure is told.
        r = fBase->ReserveData();
        if (r == 0) {
            TDessin* dessin = GetDessin();
            if (dessin != nullptr) {
                dessin->BeginDrawing(0);
                // The whole wall is erased and later redrawn, since the look of its opening
                // changes with the frames.
                if (ElemBase* m = fBase->GetElem(mur))
                    kiv::database::EffaceFamille(*m, dessin);
            }
            // The frames only: the edits recorded under the opening stay.
            for (uint32_t id : cadres)
                if (ElemBase* e = fBase->GetElem(id))
                    e->TuerFamille(uint32_t(fCommande));
            // Comes after the deletions, so the opening is updated without its frames, and before
            // the wall is marked as modified and drawn.
            if (ElemBase* e = fBase->GetElem(ouverture))
                e->MiseAJourFamille(0);
            if (ElemBase* m = fBase->GetElem(mur)) {
                m->Modified();
                if (dessin != nullptr)
                    kiv::database::TraceFamille(*m, dessin);
            }
            if (dessin != nullptr)
                dessin->EndDrawing(fBase);
            fBase->Unlock();
            // Runs last, with the drawing closed and the locks released, because no element
            // pointer is needed any more.
            fBase->Compacter();
        }
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
    return r;
}

// ---------------------------------------------------------------------------
// Taking the settings

FoncReprendHui::FoncReprendHui() : FoncCadre(1752) {}

// Copies the library entry, layer, drawing flags and reference. The angle, insertion point, scale
// and fitting options keep their values, so the next frame is not a full copy of the picked one.
int16_t FoncReprendHui::Do() {
    uint32_t ouverture = 0;
    HuiParam* hui = Reglages(fDoc);
    if (ElemBase* c = Cadre(&ouverture, true); c != nullptr && hui != nullptr) {
        hui->fHuisserie.Set(static_cast<Accessoire3D*>(c)->GetBibID());
        hui->fCalque.Set(c->GetCalque());
        hui->fDrawingFlags = c->GetDrawingFlag();
        hui->fReference.Set(c->GetReference());
        // Released before the palette is refreshed, as everything needed is already in the
        // settings.
        fBase->Unlock();
        if (fDoc != nullptr)
            fDoc->UpdatePalKiV(BddListe::kPaletteHui3, 0);
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// The dialog

FoncEditHui::FoncEditHui() : FoncCadre(1753) {}

// The opening is erased before the dialog and drawn again afterwards whatever the user did,
// otherwise a cancelled dialog would leave a gap on the screen. Any change to the frame is made
// inside HuiEdit, and no undo step is opened here.
int16_t FoncEditHui::Do() {
    uint32_t ouverture = 0;
    if (ElemBase* c = Cadre(&ouverture)) {
        const uint32_t cadre = c->GetID();
        fBase->Unlock();
        TDessin* dessin = GetDessin();
        if (dessin != nullptr)
            if (ElemBase* o = fBase->GetElem(ouverture))
                kiv::database::EffaceUneFamille(*o, dessin);
        fBase->Unlock();
        if (ElemBase* e = fBase->GetElem(cadre))
            static_cast<Accessoire3D*>(e)->HuiEdit(fDoc);
        fBase->Unlock();
        if (dessin != nullptr)
            if (ElemBase* o = fBase->GetElem(ouverture))
                kiv::database::TraceUneFamille(*o, dessin);
    }
    if (fBase != nullptr)
        fBase->Unlock();
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Mirroring and turning

FoncRotHui::FoncRotHui() : FoncCadre(1754) {}

// Each successful click applies the next of four states: the counter runs 0, 1, 2, 3 and then 0
// again. It moves on inside the change, so a click that finds no frame does not skip a state.
int16_t FoncRotHui::Do() {
    Modifier([this](Accessoire3D& a) {
        a.RotHui(fCompteur);
        fCompteur = uint16_t((fCompteur + 1) % 4);
    });
    return 0;
}

FoncRot2Hui::FoncRot2Hui() : FoncRotHui(1758) {}

// Uses the counter inherited from FoncRotHui in the same way. The wall is marked within the
// change, before Modifier redraws the opening.
int16_t FoncRot2Hui::Do() {
    Modifier([this](Accessoire3D& a) {
        a.Rot2Hui(fCompteur);
        fCompteur = uint16_t((fCompteur + 1) % 4);
        // The opening turned: its wall's hole follows.
        if (ElemBase* o = fBase->GetElem(a.GetIDPere()))
            if (ElemBase* m = fBase->GetElem(o->GetIDPere()))
                m->Modified();
    });
    return 0;
}
