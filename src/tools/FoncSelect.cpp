/*
 * Turns presses, drags and releases into changes of the selected bit, or into a transformation of
 * the selected elements. Do1 stores the element under the press in fChoisi, Reticule sets fGlisse
 * while a selected element is being dragged, and Do reads both at the release to choose between
 * transforming, running the lasso, toggling one element and opening a dialog. CalculerSelectVolume
 * derives the selection box and the short preview list from the selected bits, so it has to run
 * again after the selection or its elements change.
 */
#include "tools/FoncSelect.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "database/SelectionBDD.h"
#include "database/TraceFamille.h"
#include "foundation/Alerte.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "geometry/Projection.h"
#include "perspective/EqListe.h"
#include "perspective/VolBloc.h"
#include "platform/qt/InputState.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

constexpr int32_t kSonSelection = 0x60000;
// The lasso's mark on the elements inside it.
constexpr uint32_t kMarqueLasso = ElemFlag::kMarqueGeste;
// Past this many elements changed by a lasso, one redraw of the view costs
// less than erasing and drawing each of them.
constexpr uint32_t kRedessinsUnParUn = 2000;
// Room of the lasso's face list.
constexpr uint32_t kTailleListeLasso = 4096;
constexpr size_t kTolerancePixels = 10;

// A null element gives false, so the result of GetElem can be passed straight in. Every bit of the
// mask must be set, not just one of them.
bool Tient(ElemBase* e, uint32_t masque) { return e != nullptr && (e->GetFlags() & masque) == masque; }

// The commands whose tools take over the selection.
bool GardeSelection(int16_t c) {
    switch (c) {
        // DoBeforeDelete clears the selection for any command missing from this list, so a new
        // tool that works on the selection has to be added here.
        case 9996: case 9997: case 11000: case 11001: case 11002: case 11003: case 11004: case 11005:
        case 11006: case 11007: case 11008: case 11010: case 11012: case 11013: case 11015: case 11016:
        case 11017: case 11019: case 11020:
            return true;
        default:
            return false;
    }
}

bool BeepSelection() { return gPref != nullptr && gPref->fSwitches9[2] != 0; }

// Erasing before a change of the selected bit and drawing after it, in one
// drawing pass of a view.
class PasseSelection {
public:
    // A null view is allowed: the bits then change without any drawing. Otherwise fBase must be
    // set before the object goes out of scope, because the destructor hands it to EndDrawing.
    explicit PasseSelection(TDessin* dessin) : fDessin(dessin) {
        if (fDessin != nullptr) fDessin->BeginDrawing(0);
    }
    ~PasseSelection() {
        if (fDessin != nullptr) fDessin->EndDrawing(fBase);
    }
    // A copy would end the same drawing pass a second time.
    PasseSelection(const PasseSelection&) = delete;
    PasseSelection& operator=(const PasseSelection&) = delete;

    // The family is erased while it still has the look it was drawn with, then the bit changes,
    // then it is drawn in its new state. An OpenGL view skips the erasing.
    void Changer(ElemBase* e, bool selectionne, bool dessiner) {
        if (dessiner && fDessin != nullptr && !fDessin->GetDessinBDD().UseOpenGL())
            kiv::database::EffaceFamille(*e, fDessin);
        if (selectionne)
            e->FlagON(ElemFlag::kSelection);
        else
            e->FlagOFF(ElemFlag::kSelection);
        e->FlagON(ElemFlag::kListeGL);
        if (dessiner && fDessin != nullptr) e->TraceFamille(fDessin);
    }
    BaseDD* fBase = nullptr;

private:
    TDessin* fDessin;
};

}  // namespace

FoncSelect::FoncSelect(int16_t commande) {
    // Any number other than 9996 becomes 9997, so InitTransformation sees either a turn or a move
    // from this constructor.
    fCommande = commande == 9996 ? 9996 : 9997;
    fNbClicsVoulus = 2;
    fSurRelache = 1;
    fMemePoint = 1;
    // Every kind can be picked.
    fFiltre = nullptr;
}

FoncSelect::FoncSelect() {
    fCommande = 9997;
    fNbClicsVoulus = 2;
    fSurRelache = 1;
    fFiltre = nullptr;
}

int16_t FoncSelect::IFonction(TKivDoc* doc, uint32_t argument) {
    const int16_t r = FonctionT::IFonction(doc, argument);
    try {
        // The room is taken once here. CalculerSelectVolume stops at kLimiteApercu entries and
        // clear keeps the capacity, so refilling the list later does not allocate.
        fApercu.reserve(kLimiteApercu);
    } catch (const std::bad_alloc&) {
        return -108;
    }
    return r;
}

void FoncSelect::DoBeforeDelete(int16_t prochaine) {
    // At the document's closing (0) nothing is redrawn nor changed.
    if (prochaine == 0 || GardeSelection(prochaine) || fBase == nullptr) return;
    ToutDeselectionner();
}

// The constraint applies to dragging the selection; the corners of a lasso stay free.
bool FoncSelect::AvecContrainte(const XPoint2&) { return BoutonEnfonce() && fGlisse != 0; }

bool FoncSelect::EqualViewPoint(const CLongPoint_AC& a, const CLongPoint_AC& b) {
    if (!BoutonEnfonce()) return Fonction::EqualViewPoint(a, b);
    // The two axes are tested separately: from (100,100), the point (110,92) is still the same
    // click, while (111,100) is not.
    return static_cast<size_t>(std::abs(a.h - b.h)) <= kTolerancePixels &&
           static_cast<size_t>(std::abs(a.v - b.v)) <= kTolerancePixels;
}

XPoint3 FoncSelect::LastClickPt() {
    if (fGlisse != 0) return Fonction::LastClickPt();
    return FonctionT::LastClickPt();
}

void FoncSelect::DoAfterClear() {
    ForceLastPntCALaVole();
    // An identifier picked before the clear must not reach a later toggle or dialog.
    fChoisi = 0;
}

int16_t FoncSelect::Do0() {
    // The box and the preview list do not follow changes made elsewhere, so they are rebuilt
    // before the gesture starts.
    CalculerSelectVolume();
    return FonctionT::Do0();
}

XPoint3 FoncSelect::SurPlanTravail(const XPoint3& p) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr) return p;
    XPoint3 o;
    XVecteur3 n;
    dessin->GetPlanTravail(o, n);
    const double nn = n * n;
    if (nn <= 0.0) return p;
    // Dividing by n * n makes the result independent of the length of the normal.
    return p - n * (((p - o) * n) / nn);
}

uint32_t FoncSelect::ChoisirElement(const PntC& clic, XPoint3 p) {
    if (fBase == nullptr) return 0;
    uint32_t id = clic.GetId1();
    // A snapped element that is not visible is dropped, and the search by radius below gets its
    // chance.
    if (id != 0 && !Tient(fBase->GetElem(id), ElemFlag::kVisiblesPrincipaux)) id = 0;
    if (id == 0) {
        TDessin* dessin = GetDessin();
        const double rayon = fDoc != nullptr && fDoc->GetPreferences() != nullptr
                                 ? fDoc->GetPreferences()->fSelectParam->GetRayonCalage(dessin)
                                 : 1.0;
        ElemBase* e = ChercherUn(fBase, &p, rayon, ElemFlag::kVisiblesPrincipaux, fFiltre);
        id = e != nullptr ? e->GetID() : 0;
    }
    // The climb does not stop at the first selectable father: it goes on to the top of the family.
    // A father identifier without an element ends it at the last element found.
    if (id != 0 && !Tient(fBase->GetElem(id), ElemFlag::kSelectionnable)) {
        // The topmost father; a damaged chain of fathers ends the climb.
        uint32_t garde = fBase->GetNbElem();
        for (ElemBase* e = fBase->GetElem(id); e != nullptr && e->GetIDPere() != 0 && garde-- > 0;
             e = fBase->GetElem(id)) {
            if (fBase->GetElem(e->GetIDPere()) == nullptr) break;
            id = e->GetIDPere();
        }
    }
    fBase->Unlock();
    return id;
}

int16_t FoncSelect::Do1() {
    FonctionT::Do1();
    XPoint3 p;
    GetPnt3(&p, 1);
    fChoisi = ChoisirElement(GetPntC(1), p);
    return 0;
}

void FoncSelect::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // The state is worked out afresh at each cursor move, so bringing the cursor back to the press
    // point ends the drag.
    fGlisse = 0;
    TDessin* dessin = GetDessin();
    if (fNbClics != 1 || !BoutonEnfonce() || dessin == nullptr || fBase == nullptr) return;
    XPoint3 p1 = curseur;
    GetPnt3(&p1, 1);
    const bool choisiSelectionne = fChoisi != 0 && Tient(fBase->GetElem(fChoisi), ElemFlag::kSelection);
    fBase->Unlock();
    // A drag needs both a real displacement and a press on an already selected element; anything
    // else draws the lasso.
    if (p1.EstLoinDe(curseur) && choisiSelectionne) {
        fGlisse = 1;
        XPoint3 a = p1, b = curseur;
        // With this setting both ends are put on the work plane, so the displacement has no part
        // along its normal. Do repeats the same projection so that the result matches the preview.
        if (fDoc->GetPreferences()->fSelectParam->fMvwp != 0) {
            a = SurPlanTravail(a);
            b = SurPlanTravail(b);
        }
        InitTransformation(&a, &b, nullptr);
        DrawSelection();
        return;
    }
    XPoint3 coins[8];
    InitLasso(curseur, p1, coins, coins + 4);
    dessin->StartPath();
    dessin->DrawOptBlocTrav(coins);
    dessin->EndPath();
}

void FoncSelect::Basculer(uint32_t id) {
    ElemBase* e = fBase->GetElem(id);
    if (e != nullptr) {
        // The pass ends with this block, before Unlock, while the element is still held.
        PasseSelection passe(GetDessin());
        passe.fBase = fBase;
        passe.Changer(e, !e->Is(ElemFlag::kSelection), true);
    }
    fBase->Unlock();
    if (BeepSelection()) MessageSonore(kSonSelection);
}

void FoncSelect::ToutDeselectionner() { kiv::database::DeselectAll(fBase, fDoc, true); }

int16_t FoncSelect::Do() {
    // The count is reset before any branch, so each outcome leaves the tool ready for a new press.
    fNbClics = 0;
    if (fBase == nullptr) return 0;
    fBase->Modified(1);
    XPoint3 p, q;
    GetPnt3(&p, 1);
    GetPnt3(&q, 2);
    const bool choisiSelectionne = fChoisi != 0 && Tient(fBase->GetElem(fChoisi), ElemFlag::kTestSelection);
    fBase->Unlock();
    const bool shift = kiv::qt::InputState::Get().ShiftDown();
    // The drag is tested before Shift, so holding Shift does not turn a move into a lasso.
    if (fGlisse != 0) {
        fGlisse = 0;
        if (choisiSelectionne) {
            fBase->ReserveData();
            XPoint3 a = p, b = q;
            if (fDoc->GetPreferences()->fSelectParam->fMvwp != 0) {
                a = SurPlanTravail(a);
                b = SurPlanTravail(b);
            }
            Transformer(IsKivOptionKeyDown(), &a, &b, nullptr);
            if (fVue != nullptr) fDoc->Tracer(fVue.data());
            else fDoc->Tracer(2);
        } else {
            Selectionner(true);
        }
    } else if (shift) {
        // With Shift, a displacement means a lasso that adds or removes, and a click in place
        // toggles the picked element. A click on empty space changes nothing.
        if (p.EstLoinDe(q))
            Selectionner(false);
        else if (fChoisi != 0)
            Basculer(fChoisi);
    } else if (p == q) {
        if (fChoisi == 0) {
            ToutDeselectionner();
        } else if (!choisiSelectionne) {
            // The old selection is cleared without its own drawing and the view is redrawn once;
            // Basculer then inverts the bit of the picked element, which was off, and draws it.
            kiv::database::DeselectAll(fBase, nullptr, false);
            if (fVue != nullptr) fDoc->Tracer(fVue.data());
            Basculer(fChoisi);
            CalculerSelectVolume();
        } else if (DoubleClick()) {
            fBase->ReserveData();
            // This state brackets the dialogs and is put back after them, so no path between the
            // two calls may return early.
            fBase->SetReserveBloquee(1);
            bool change = false;
            if (fBase->GetNbSelection(1) < 2) {
                ElemBase* e = fBase->GetElem(fChoisi);
                change = e != nullptr && e->Edit(fDoc);
                fBase->Unlock();
                if (change) fDoc->Tracer(2);
            } else {
                uint32_t compteurs[12] = {};
                const uint32_t n = fBase->GetNbElem();
                uint32_t total = 0;
                for (uint32_t id = 1; id <= n; ++id) {
                    ElemBase* e = fBase->GetElem(id);
                    // This is the same test as in ActionCountSelectElem, but total also counts the
                    // kinds that function ignores.
                    if (e == nullptr || !e->Is(ElemFlag::kSelection) || !e->Is(ElemFlag::kAffichageEcran)) continue;
                    ActionCountSelectElem(e, compteurs);
                    ++total;
                }
                fBase->Unlock();
                // The reference point dialog opens only if nothing else is selected: three points
                // give 3 == 3, and adding a block makes total 4 against 3, which leads to EditAll.
                // The test on total keeps an empty count from passing as 0 == 0.
                change = total > 0 && compteurs[2] == total ? fBase->EditAllPntB(fDoc) : fBase->EditAll(fDoc);
                if (change) fDoc->Tracer(2);
            }
            fBase->SetReserveBloquee(0);
        }
        return 0;
    } else {
        Selectionner(true);
    }
    CalculerSelectVolume();
    return 0;
}

// Works in three passes over the base: mark the elements inside, count the bits that would change,
// then change them. The counts must be complete before the last pass, since the outcome for one
// element depends on all of them.
void FoncSelect::Selectionner(bool remplacer) {
    TDessin* dessin = GetDessin();
    if (fBase == nullptr || dessin == nullptr) return;
    XPoint3 p, q;
    GetPnt3(&p, 1);
    GetPnt3(&q, 2);
    XPoint3 coins[8];
    InitLasso(p, q, coins, coins + 4);
    VolBloc volume;
    volume.Init(coins, coins + 4);
    // The list lives in this aligned stack buffer, and Init receives its size. Placement new gives
    // no automatic destruction, so each way out calls the destructor by hand.
    alignas(std::max_align_t) unsigned char stockage[kTailleListeLasso];
    auto* liste = new (stockage) EqListe();
    liste->Init(kTailleListeLasso, kCA);
    liste->AjouteFixe(kPA);
    volume.CalculEqV(*liste, PVec3());
    const EqPers* premier = liste->GetFirst();
    if (premier == nullptr) {
        liste->~EqListe();
        return;
    }
    // Drawn leftward: every element's whole box must lie inside.
    Projection* proj = dessin->GetProj();
    const bool gauche = proj != nullptr && proj->Trav3ToTrav2(p).x > proj->Trav3ToTrav2(q).x;
    const bool shift = kiv::qt::InputState::Get().ShiftDown();
    const uint32_t nb = fBase->GetNbElem();
    uint32_t dedans = 0, nouveaux = 0;
    for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = fBase->GetElem(id);
        if (e == nullptr) continue;
        // The mark is cleared even on elements that cannot be selected; one left from before would
        // count as inside.
        e->FlagOFF(kMarqueLasso);
        if (!Tient(e, ElemFlag::kSelectionnableAffiche)) continue;
        bool in = false;
        // Leftward, an element without a box is not caught; rightward, IsIn decides from the
        // element itself.
        if (gauche) {
            XPoint3 min, max;
            in = e->GetEncombrement(&min, &max) != 0 && premier->ExactVoirP(min) != kVI &&
                 premier->ExactVoirP(max) != kVI;
        } else {
            in = e->IsIn(liste);
        }
        if (!in) continue;
        e->FlagON(kMarqueLasso);
        ++dedans;
        // When dedans is above zero and nouveaux stays at zero, everything inside was already
        // selected, which is what turns adding into removing.
        if (!e->Is(ElemFlag::kSelection)) ++nouveaux;
    }
    liste->~EqListe();
    // Count first what changes: past a bound one redraw does it all.
    auto voulu = [&](ElemBase* e, bool& selectionne) {
        const bool in = e->Is(kMarqueLasso);
        if (remplacer) {
            if (dedans == 0 && !shift) selectionne = false;
            else if (!in) selectionne = false;
            else selectionne = !(nouveaux == 0 && shift);
            return true;
        }
        if (!in) return dedans == 0 && !shift ? (selectionne = false, true) : false;
        selectionne = nouveaux > 0;
        return true;
    };
    uint32_t changes = 0;
    for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = fBase->GetElem(id);
        bool s = false;
        if (e != nullptr && voulu(e, s) && s != e->Is(ElemFlag::kSelection)) ++changes;
    }
    const bool unParUn = changes <= kRedessinsUnParUn;
    {
        // Above the bound the pass gets no view, so the bits change silently and the single redraw
        // at the end shows the result.
        PasseSelection passe(unParUn ? dessin : nullptr);
        passe.fBase = fBase;
        for (uint32_t id = 1; id <= nb; ++id) {
            ElemBase* e = fBase->GetElem(id);
            bool s = false;
            if (e != nullptr && voulu(e, s) && s != e->Is(ElemFlag::kSelection)) passe.Changer(e, s, unParUn);
            // The mark goes only after voulu has read it, and on every element, changed or not.
            if (e != nullptr) e->FlagOFF(kMarqueLasso);
        }
    }
    fBase->Unlock();
    if (!unParUn && fDoc != nullptr) {
        if (fVue != nullptr) fDoc->Tracer(fVue.data());
        else fDoc->Tracer(2);
    }
}

void FoncSelect::CalculerSelectVolume() {
    fBoiteMin = fBoiteMax = XPoint3(0, 0, 0);
    fApercu.clear();
    if (fBase == nullptr) return;
    bool premier = true;
    const uint32_t nb = fBase->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
        ElemBase* e = fBase->GetElem(id);
        if (!Tient(e, ElemFlag::kTestSelection)) continue;
        XPoint3 min, max;
        if (e->GetEncombrement(&min, &max) == 0) continue;
        // The first box is taken as it is, because starting from the origin would stretch the
        // result to it. Boxes (1,1,1)-(2,2,2) and (3,0,1)-(5,1,4) give (1,0,1)-(5,2,4).
        if (premier) {
            fBoiteMin = min;
            fBoiteMax = max;
            premier = false;
        } else {
            fBoiteMin = XPoint3(std::fmin(fBoiteMin.x, min.x), std::fmin(fBoiteMin.y, min.y), std::fmin(fBoiteMin.z, min.z));
            fBoiteMax = XPoint3(std::fmax(fBoiteMax.x, max.x), std::fmax(fBoiteMax.y, max.y), std::fmax(fBoiteMax.z, max.z));
        }
        // The list keeps the lowest identifiers, while the box goes on growing over the whole
        // selection.
        if (fApercu.size() < kLimiteApercu) fApercu.push_back(id);
    }
    fBase->Unlock();
}

void ActionCountSelectElem(ElemBase* e, uint32_t* compteurs) {
    if (e == nullptr || compteurs == nullptr || !e->Is(ElemFlag::kSelection) || !e->Is(ElemFlag::kAffichageEcran))
        return;
    // The index is a contract with the callers, who supply twelve counters; Do relies on 2 for
    // reference points. A further kind needs a larger array there too.
    int k = -1;
    switch (e->GetType()) {
        case ElemType::kBloc: k = 0; break;
        case ElemType::kOuv: k = 1; break;
        case ElemType::kPntB: k = 2; break;
        case ElemType::kSegment3: k = 3; break;
        case ElemType::kCercle: k = 4; break;
        case ElemType::kTexte: k = 5; break;
        case ElemType::kContour: case ElemType::kContourPiece: k = 6; break;
        case ElemType::kCotationL: case ElemType::kCotationA: k = 7; break;
        case ElemType::kAccessoire3D: k = 8; break;
        case ElemType::kGroupe: k = 9; break;
        case ElemType::kMultiFace: k = 10; break;
        case ElemType::kAccessoire2D: k = 11; break;
        default: break;
    }
    if (k >= 0) ++compteurs[k];
}
