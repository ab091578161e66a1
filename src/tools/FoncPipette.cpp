/*
 * Copies the settings of an element in the drawing into the document's preferences, then refreshes
 * the palettes that show them. The eyedropper uses the element found while hovering, or searches
 * at the click if that one is gone. Command 31055 spreads the general values over the settings
 * blocks listed in CopierGeneral; otherwise CopierTout fills the one block that matches the
 * element's type. The wall tool keeps nothing from hovering and searches again at the click.
 * Values are read while the element is locked, and the base is unlocked before palettes or pages
 * are touched.
 */
#include "tools/FoncPipette.h"

#include <cmath>
#include <memory>
#include <optional>

#include "application/TCommandKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Recherche.h"
#include "elements/Accessoire.h"
#include "elements/Bloc.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TWindow.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/TDessin.h"

namespace {

// Every visibility bit.
constexpr uint32_t kVisibles = 0x7E0;
// The snap switches the eyedropper imposes: snap, and onto numbered points.
constexpr uint32_t kSnapPipette = 514;
constexpr int16_t kCmdElemParam = 32103;
constexpr uint32_t kPRF1 = kiv::platform::FourCharCode("PRF1");

// The element nearest p within the snap radius (locked), or null.
ElemBase* Proche(BaseDD* base, TKivDoc* doc, TDessin* dessin, XPoint3 p, FiltreElem filtre) {
    // Null covers both a missing base or preferences and an empty search. The callers unlock the
    // base themselves once they have finished with the element.
    if (base == nullptr || doc == nullptr || doc->GetPreferences() == nullptr)
        return nullptr;
    const double rayon = doc->GetPreferences()->fSelectParam->GetRayonCalage(dessin);
    return ChercherUn(base, &p, rayon, kVisibles, filtre);
}

}  // namespace

// ---------------------------------------------------------------------------
// Eyedropper

FoncPipette::FoncPipette(int16_t commande) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

bool FoncPipette::AvecSnapSpecial(uint32_t* masque) {
    *masque = kSnapPipette;
    return true;
}

void FoncPipette::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    // Replaced at each call; Do takes 0 to mean that there is no element under the cursor.
    fPickID = SurligneSousCurseur();
}

void FoncPipette::UpdatePal(int16_t palette) {
    // A closed palette is left closed, which lets CopierGeneral call this for many palettes
    // without opening them.
    if (fDoc != nullptr && fDoc->PaletteOuverte(palette))
        fDoc->UpdatePalKiV(palette, 0);
}

void FoncPipette::OpenOrSelectPal(int16_t palette) {
    if (fDoc == nullptr)
        return;
    if (fDoc->PaletteOuverte(palette)) {
        UpdatePal(palette);
        return;
    }
    // Just right of the tool palette; without it, where the palette was last
    // left (or its template's place). As for the palettes the tool palette's
    // buttons open, that place is only wished for: the palette is moved off
    // the other palettes and the menus of the document's window that it
    // would cover there.
    std::optional<QPoint> position;
    // 20 pixels beyond the right edge and level with the top: a tool palette 60 wide gives x = 80
    // from its left side. The point is converted to screen coordinates. Without a tool palette the
    // position stays empty.
    if (kiv::qt::TWindow* outils = fDoc->GetPal(kPalOutils))
        position = outils->mapToGlobal(QPoint(outils->width() + 20, 0));
    // The opening is queued rather than done here, and the queue takes ownership of the command.
    kiv::qt::CommandQueue::Get().Post(
        std::make_unique<TCmdOpenPalette>(32236, fDoc, palette, position, TCmdOpenPalette::kPleineTaille, true));
}

// Do has already checked fDoc, its preferences and fBase, which are used here without a test. The
// element must still be locked on entry.
void FoncPipette::CopierTout(ElemBase& e) {
    PreferenceDoc& p = *fDoc->GetPreferences();
    ElemParam* bloc = nullptr;
    int16_t palette = 0;
    switch (e.GetType()) {
        case ElemType::kBloc: bloc = p.fBlocParam; palette = 1003; break;
        case ElemType::kPntB: bloc = p.fPntBParam; palette = 1047; break;
        case ElemType::kSegment3: bloc = p.fSegParam; palette = 1012; break;
        case ElemType::kAccessoire3D:
            // A door or window frame belongs to its opening: its entry
            // numbers a frame library, not the object library.
            if (e.Is(Accessoire::kCadre))
                return;
            bloc = p.fAcc3Param;
            palette = 1021;
            break;
        // The one case that leaves palette at 0: a group fills the general element settings, which
        // are shown on a page and not in a palette.
        case ElemType::kGroupe: bloc = p.fElemParam; break;
        case ElemType::kCercle: bloc = p.fCercleParam; palette = 1013; break;
        case 12: case ElemType::kCotationL: case ElemType::kCotationA:
            bloc = p.fCotaParam; palette = 1014; break;
        case ElemType::kTexte: bloc = p.fTexteParam; palette = 1023; break;
        case ElemType::kContour: case ElemType::kContourPiece: bloc = p.fContourParam; palette = 1048; break;
        case ElemType::kAccessoire2D: bloc = p.fAcc2Param; palette = 1039; break;
        default:
            // Openings, meshes and junctions have no settings of their own.
            return;
    }
    // The last use of e, as the lock is released right after it.
    e.GetVElemParam(bloc);
    fBase->Unlock();
    // Comparing the pointers recognises the group case, which opens the element page by its menu
    // command.
    if (bloc == p.fElemParam)
        fDoc->DoMenuChoice(kCmdElemParam);
    else
        OpenOrSelectPal(palette);
}

void FoncPipette::CopierGeneral(ElemBase& e) {
    PreferenceDoc& p = *fDoc->GetPreferences();
    ElemParam general;
    // The general values and the colour go into locals, so the element is no longer needed once
    // the base is unlocked.
    e.GetElemParam(&general);
    const uint32_t couleur = e.GetCouleur(1);
    fBase->Unlock();
    struct Cible {
        ElemParam* bloc;
        // Null where the block's colour is to be left as it is, as for the dimension settings.
        EULong* couleur;
        // 0 for the general element settings, which have no palette to refresh.
        int16_t palette;
    } cibles[] = {
        {p.fAcc2Param, nullptr, 1039},
        {p.fAcc3Param, nullptr, 1021},
        {p.fBlocParam, &p.fBlocParam->fCouleur, 1003},
        {p.fCercleParam, &p.fCercleParam->fCouleur, 1013},
        {p.fContourParam, &p.fContourParam->fCouleur, 1048},
        {p.fCotaParam, nullptr, 1014},
        {p.fPntBParam, nullptr, 1047},
        {p.fSegParam, &p.fSegParam->fCouleur, 1012},
        {p.fTexteParam, &p.fTexteParam->fCouleur, 1023},
        {p.fElemParam, nullptr, 0},
    };
    for (Cible& c : cibles) {
        // Each value whole, with its limits.
        c.bloc->fCalque = general.fCalque;
        c.bloc->fReference = general.fReference;
        c.bloc->fDrawingFlags = general.fDrawingFlags;
        if (c.couleur != nullptr)
            c.couleur->Set(couleur);
        if (c.palette != 0)
            UpdatePal(c.palette);
    }
    // The element page shows the new values when it is the one shown.
    if (fDoc->GetWindowByIdentifier(kPRF1) != nullptr && TKivDoc::DernierePageDoc() == kCmdElemParam)
        fDoc->DoMenuChoice(kCmdElemParam);
}

int16_t FoncPipette::Do() {
    // Read first, because the snapped points are rebuilt from these plain coordinates at the end.
    XPoint3 p;
    GetPnt3(&p, 1);
    if (fBase != nullptr && fDoc != nullptr && fDoc->GetPreferences() != nullptr) {
        ElemBase* e = nullptr;
        if (fPickID != 0) {
            e = fBase->GetElem(fPickID);
            // A dead element counts as no pick, so the search at the clicked point takes over.
            if (e != nullptr && e->Is(ElemFlag::kMort))
                e = nullptr;
        }
        // No filter is passed, so the type is sorted out later, in CopierTout.
        if (e == nullptr)
            e = Proche(fBase, fDoc, GetDessin(), p, nullptr);
        if (e != nullptr) {
            if (fCommande == 31055)
                CopierGeneral(*e);
            else
                CopierTout(*e);
        }
        // Needed for the ways out of CopierTout that return before its own unlock, such as a door
        // frame or a type without settings.
        fBase->Unlock();
    }
    // No reference to the element remains.
    fPickID = 0;
    // Both records are set again from p, so that they stand for a bare position and not for the
    // element that was snapped to.
    fLastPntS.fPntC.Init(&p);
    fDernierClicPntC.Init(&p);
    fNbClics = 0;
    return 0;
}

// ---------------------------------------------------------------------------
// Wall pick-up

FoncReprendBloc::FoncReprendBloc() {
    fCommande = 1002;
    fNbClicsVoulus = 1;
    fMemePoint = 1;
    fSurRelache = 0;
}

void FoncReprendBloc::Reticule(XPoint3& curseur) {
    Fonction::Reticule(curseur);
    if (fBase == nullptr)
        return;
    // The element is only drawn, and its ID is not kept.
    if (ElemBase* e = Proche(fBase, fDoc, GetDessin(), curseur, &BlocSeul))
        if (TDessin* dessin = GetDessin())
            e->Trace(dessin);
    fBase->Unlock();
}

int16_t FoncReprendBloc::Do() {
    XPoint3 p;
    GetPnt3(&p, 1);
    PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPreferences() : nullptr;
    if (prefs != nullptr && fBase != nullptr) {
        if (ElemBase* e = Proche(fBase, fDoc, GetDessin(), p, &BlocSeul)) {
            // The cast relies on the BlocSeul filter passed to the search; another filter here
            // would make it invalid.
            auto& b = static_cast<Bloc&>(*e);
            BlocParam& r = *prefs->fBlocParam;
            // Width and height are stored as whole units: 199.7 becomes 200, and a half rounds
            // away from zero, 12.5 to 13.
            r.fLargeur.Set(std::round(b.GetLargeur()));
            r.fHauteur.Set(std::round(b.GetHauteur()));
            r.fEntier1 = static_cast<int32_t>(b.GetComposition());
            r.fCouleur.Set(b.GetCouleur(1));
            // The flag bit is reduced to 1 or 0 for the setting.
            r.fTransparent = b.Is(0x800000) ? 1 : 0;
            r.fCalque.Set(b.GetCalque());
            r.fDrawingFlags = b.GetDrawingFlag();
            r.fReference.Set(b.GetReference());
            // b is not used after this point, and the palette is refreshed with the base unlocked.
            // The unlock further down serves the case where no element was found.
            fBase->Unlock();
            fDoc->UpdatePalKiV(1003, 0);
        }
        fBase->Unlock();
    }
    fNbClics = 0;
    return 0;
}
