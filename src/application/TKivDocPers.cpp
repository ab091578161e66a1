// The document's perspective commands: the hidden-line run of its view with
// lights, drawing, timings and failure alert; the result turned into a new
// document; the current view kept as a named drawing.

#include <cstdio>
#include <memory>
#include <new>

#include "application/ElemDDocumentKiv.h"
#include "application/TApplicationKiV.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "foundation/Alerte.h"
#include "foundation/BDate.h"
#include "foundation/TMemo.h"
#include "geometry/Projection.h"
#include "perspective/BilanPers.h"
#include "perspective/CoupeListe.h"
#include "perspective/ElemCoupe.h"
#include "perspective/EqListe.h"
#include "perspective/InitPers.h"
#include "perspective/Light.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "perspective/RapportPers.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"
#include "views/Couleur.h"
#include "views/DListe.h"
#include "views/TDessin.h"

namespace {

// Bytes of the run's own records beside its buffer, in the failure alert.
constexpr int32_t kOctetsHorsTampon = 184;
// NewDocument takes this number when the hidden-line result becomes a document, while the other
// three go through PostCommand or DoMenuCommand.
constexpr int16_t kCmdNouveauDoc = 10;
constexpr int16_t kCmdEchelleAuto = 31022;
constexpr int16_t kCmdCoupeOption = 32191;
constexpr int16_t kCmdSectionOption = 32192;

// Step 5: stopped by the user.
constexpr int32_t kEtapeArret = 5;
constexpr int32_t kEtapeLumieres = 4;

// The division is done in double so that fractions survive: 1572864 bytes give 1.5.
double Mio(double octets) {
    return octets / (1024.0 * 1024.0);
}

}  // namespace

// Works in two steps: the drawing's parameters drop their pointers to the object, volume and mask,
// then the block is freed. A missing drawing or parameter set is skipped and the block still goes,
// so repeated calls do no harm.
void TKivDoc::LibereMemoirePers() {
    if (TDessin* dessin = GetDessin()) {
        if (PrmPers* prm = dessin->GetPrmPers()) {
            // Nothing of the run may point into the freed block.
            prm->SetObjet();
            prm->SetVolume();
            prm->SetMasque();
        }
        // Takes back the mark that TracerResultatPers sets once a result has been drawn.
        dessin->SetPers(0);
    }
    fMemoirePers.reset();
}

std::unique_ptr<TMemo> TKivDoc::NouvelleMemoirePers() {
    // TObject allocation answers null when it cannot.
    return std::unique_ptr<TMemo>(new TMemo());
}

// Only tells whether the base can give taille bytes. The pointer is compared with null and then
// dropped, because Unlock follows at once in both cases.
bool TKivDoc::ReserverPers(BaseDD& cible, uint32_t taille) {
    const bool place = cible.GetNouveau(taille) != nullptr;
    cible.Unlock();
    return place;
}

// The old result is gone before the new block is asked for, so a failure does not bring it back.
// If Init fails the TMemo stays in fMemoirePers; callers must go by the returned code and not by
// the pointer.
int16_t TKivDoc::AlloueMemoirePers(int32_t taille) {
    LibereMemoirePers();
    fMemoirePers = NouvelleMemoirePers();
    if (!fMemoirePers)
        return 512;
    return fMemoirePers->Init(taille);
}

int16_t TKivDoc::DoCmdPers(int16_t command) {
    switch (command) {
        case 27000:
        case 27012:
        case 27013:
            return CreerFonction(command, command);
        case 27001:
            CalculPers();
            return kFait;
        case 27002:
        case 27003:
            // With Option held the command opens its option command instead, and neither the cut
            // setting nor the result changes.
            if (IsKivOptionKeyDown()) {
                DoMenuCommand(command == 27002 ? kCmdCoupeOption : kCmdSectionOption);
                return kFait;
            }
            // The choice must be stored before CalculPers, which hands these same settings to the
            // run: 27003 stores 1, 27002 stores 0. CreateNewDrawing reads it again later to choose
            // the drawing's kind.
            if (fPrefs != nullptr && fPrefs->fPersParam != nullptr)
                fPrefs->fPersParam->SetCoupe(command == 27003 ? 1 : 0);
            CalculPers();
            return kFait;
        case 27011:
            CreateNewDocForPers();
            return kFait;
        case 27014:
            CreateNewDrawing();
            return kFait;
        default:
            return kPasPourMoi;
    }
}

// Answers null unless the drawing, the preferences, their perspective settings and the base are
// all there; CalculPers relies on this and does not test them again. The pointer returned is the
// one the drawing holds, so the caller must not delete it.
PrmPers* TKivDoc::MakeNewPrmPers() {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fPrefs == nullptr || fPrefs->fPersParam == nullptr || !fBase)
        return nullptr;
    PersParam& reglages = *fPrefs->fPersParam;
    if (auto* coupes = static_cast<CoupeListe*>(fBase->GetCoupeListe());
        coupes != nullptr && coupes->GetNbElem() > 0 && fPrefs->fCoupeParam != nullptr) {
        // Cuts count from 1, and 0 or a number past the end falls back to the first: with three
        // cuts, 0 and 7 both become 1 while 3 stays.
        uint32_t n = reglages.GetCoupeNommee();
        if (n == 0 || n > coupes->GetNbElem())
            n = 1;
        if (ElemCoupe* c = coupes->GetCoupe(n))
            *fPrefs->fCoupeParam = c->GetParam();
        // The cut's parameters have been assigned to the preferences by now, so nothing below
        // needs the list locked.
        coupes->Unlock();
    }
    dessin->InitPrmPers();
    PrmPers* prm = dessin->GetPrmPers();
    if (prm == nullptr)
        return nullptr;
    prm->Init(fBase.get(), dessin->GetProj(), dessin->GetMasque(), &reglages, fPrefs->fCoupeParam);
    return prm;
}

// Runs the hidden-line calculation and leaves its result in fMemoirePers only when it returns
// kPersFait. TracerResultatPers and CreateNewDocForPers then reach that result through the
// drawing's parameters. Without parameters it returns early and posts no alert.
int16_t TKivDoc::CalculPers() {
    TDessin* dessin = GetDessin();
    int16_t clipAvant = 0;
    if (dessin != nullptr) {
        // The clip type is saved, then set to none for the calculation and the drawing of its
        // result.
        clipAvant = dessin->GetTypeClip();
        dessin->SetTypeClip(TDessin::kClipAucun);
        dessin->MiseAJourClipVol();
    }
    // Each exit after the clip change has to call this, the early return included; a new return
    // added below would otherwise leave the drawing unclipped.
    auto restaurerClip = [&] {
        if (dessin != nullptr) {
            dessin->SetTypeClip(clipAvant);
            dessin->MiseAJourClipVol();
        }
    };
    gBilanPers.RAZGenerale();
    RAZBufPers();
    // The previous result goes before the parameters are set up again.
    LibereMemoirePers();
    PrmPers* prm = MakeNewPrmPers();
    if (prm == nullptr) {
        restaurerClip();
        return kPersSansParametres;
    }
    // These dereferences, like those of fBase and dessin below, rest on the tests MakeNewPrmPers
    // made before it gave a non-null pointer.
    PersParam& reglages = *fPrefs->fPersParam;
    fBase->SetAccListeVisibleClip();
    fBase->UpdateScreenClipping(dessin, reglages.fAutoCentre);

    fMemoirePers = NouvelleMemoirePers();
    int16_t resultat = kPersSansBloc;
    int32_t nb = 0;
    if (fMemoirePers) {
        if (auto* vue = dynamic_cast<TKiVView*>(GetKiVView()))
            vue->ValidateAll();
        // This switch is shared by the whole program, so it is put back after the run whatever the
        // outcome.
        const uint8_t dureeAvant = TKiVView::gAfficheDureeTracer;
        TKiVView::gAfficheDureeTracer = 0;
        RapportPers rapport;
        resultat = fBase->CalculPers(prm, fMemoirePers.get(), &nb, &rapport, 1);
        if (resultat == kPersArret) {
            rapport.Affiche(kEtapeArret);
        } else if (resultat == kPersFait) {
            // Lights are worked out only when both the faces and a shading mode are on. Without a
            // projection the observer is a default vector and the target is the origin.
            if (reglages.fFace != 0 && reglages.fModeOmbre != 0) {
                rapport.Affiche(kEtapeLumieres);
                Projection* proj = dessin->GetProj();
                EclairerSelonReglages(*prm, reglages, proj != nullptr ? proj->GetObs() : PVec3(),
                                      proj != nullptr ? proj->GetCible() : XPoint3(0, 0, 0));
            }
            // Marks 3 and 4 stand on either side of the drawing, and the lighting comes before
            // mark 3.
            rapport.Top(3);
            TracerResultatPers();
            rapport.Top(4);
            PrintMessageFinPers(rapport.t, nb);
        }
        for (int i = 0; i < 5; ++i)
            fTempsPers[i] = WideToU64(rapport.t[i]);
        TKiVView::gAfficheDureeTracer = dureeAvant;
    }
    restaurerClip();
    // The size is compared before the cast so that the sum cannot overflow: 1000000 bytes give
    // 1000184, and anything above 2147483463 is reported as INT32_MAX.
    const uint32_t place = prm->GetTaillePlace();
    const int32_t octets = place > static_cast<uint32_t>(INT32_MAX - kOctetsHorsTampon)
                               ? INT32_MAX
                               : static_cast<int32_t>(place) + kOctetsHorsTampon;
    // Called for every result, since it returns at once on kPersFait.
    ProblemeFinPers(resultat, octets, nb);
    prm->LibereTableFac();
    gBilanPers.WriteFile();
    // A stopped or failed run leaves no result to show or to convert.
    if (resultat != kPersFait)
        LibereMemoirePers();
    return resultat;
}

// Draws the result held in fMemoirePers between BeginDrawing and EndDrawing. CalculPers calls it
// while clipping is still off, and it reads the result through the drawing's parameters, so it
// must come before LibereMemoirePers.
void TKivDoc::TracerResultatPers() {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr)
        return;
    auto* vue = dynamic_cast<TKiVView*>(GetKiVView());
    PrmPers* prm = dessin->GetPrmPers();
    dessin->BeginDrawing(1);
    dessin->SetWrMode(1);
    dessin->MiseAJourClipVol();
    dessin->SelectPen(0, 0, ColorFromClut(0));
    if (prm != nullptr && prm->GetObjet() != nullptr && fMemoirePers) {
        PersGroupe* resultat = prm->GetObjet();
        // The mask is applied before TraceOrdre draws the group.
        if (EqListe* masque = dessin->GetMasque())
            resultat->PartVisible(*masque);
        const uint8_t eclaire = fPrefs != nullptr && fPrefs->fPersParam != nullptr ? fPrefs->fPersParam->fModeOmbre : 0;
        resultat->TraceOrdre(dessin, eclaire);
    }
    if (fBase)
        fBase->Unlock();
    dessin->VisualiseCible();
    dessin->EndDrawing(fBase.get());
    dessin->SetPers(1);
    if (vue != nullptr)
        vue->InvalidateAll();
}

// t must hold five marks. The first four pairs are successive intervals and the last is the whole
// run: marks at 0, 2, 5, 6 and 9 ms give 2, 3, 1, 3 and 9.
void TKivDoc::PrintMessageFinPers(const UnsignedWide* t, int32_t nb) {
    if (t == nullptr)
        return;
    char textes[5][kPrecTimeTextSize];
    const int paires[5][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}};
    for (int i = 0; i < 5; ++i) {
        UnsignedWide d{};
        PrecTimeDiff(t[paires[i][0]], t[paires[i][1]], &d);
        PrecTimeFormat(d, textes[i]);
    }
    PrintMessage(GetKivMessage(RapportPers::kMessageDurees), static_cast<long>(nb),
                 static_cast<long>(fBase ? fBase->GetNbElem() : 0), textes[0], textes[1], textes[2], textes[3],
                 textes[4]);
}

// Builds one alert from the memory wanted, the memory available, the entity count and the result
// code. CreateNewDocForPers uses it too, when the new base has no room.
void TKivDoc::ProblemeFinPers(int16_t resultat, int32_t octets, int32_t nb) {
    if (resultat == kPersFait)
        return;
    char queue[64];
    std::snprintf(queue, sizeof queue, " for %ld entities Pb=%d", static_cast<long>(nb), static_cast<int>(resultat));
    TMemo sonde;
    int32_t plusGrand = 0;
    sonde.GetMaxMem(&plusGrand);
    char texte[512];
    // The message text is itself the format and must take two doubles and then a string, in this
    // order. A text longer than 511 characters is cut.
    std::snprintf(texte, sizeof texte, GetKivMessage(RapportPers::kMessageEchec), Mio(octets), Mio(plusGrand), queue);
    PostAlerteStrCommand(texte);
}

// Uses up the result: it calculates one if none is held, copies it into a new document and frees
// it, so the next call calculates again. Returns null when there is no drawing, parameter set,
// result or new document.
TKivDoc* TKivDoc::CreateNewDocForPers() {
    if (!fMemoirePers)
        CalculPers();
    TDessin* dessin = GetDessin();
    PrmPers* prm = dessin != nullptr ? dessin->GetPrmPers() : nullptr;
    if (dessin == nullptr || prm == nullptr)
        return nullptr;
    // The object counts only while its block is held.
    PersGroupe* resultat = fMemoirePers ? prm->GetObjet() : nullptr;
    kiv::qt::TApplication* app = kiv::qt::TApplication::Get();
    TKivDoc* nouveau = nullptr;
    if (resultat != nullptr && app != nullptr)
        nouveau = dynamic_cast<TKivDoc*>(app->NewDocument(kCmdNouveauDoc));
    if (nouveau != nullptr) {
        // The preferences go across in memory.
        if (fPrefs != nullptr && nouveau->GetPreferences() != nullptr)
            PreferenceDocFichier::CopierPrefs(*fPrefs, *nouveau->GetPreferences());
        BaseDD* cible = nouveau->GetBase();
        const uint8_t eclaire =
            fPrefs != nullptr && fPrefs->fPersParam != nullptr ? fPrefs->fPersParam->fModeOmbre : 0;
        // Room for the whole result is tried first, so a base that is too small receives neither
        // layers nor entities.
        if (cible != nullptr && ReserverPers(*cible, resultat->GetTailleBDDSeg())) {
            if (fBase->GetListeCalque() != nullptr && cible->GetListeCalque() != nullptr) {
                fBase->GetListeCalque()->LClone(cible->GetListeCalque());
                fBase->GetListeCalque()->Unlock();
                cible->GetListeCalque()->Unlock();
            }
            resultat->GetBDDLum(cible, dessin->GetProj(), eclaire);
            fBase->Unlock();
            cible->Modified(1);
        } else {
            // The new document stays empty: the user hears why.
            ProblemeFinPers(kPersMemoire,
                            static_cast<int32_t>(std::min<uint32_t>(resultat->GetTailleBDDSeg(), INT32_MAX)),
                            static_cast<int32_t>(fBase->GetNbElem()));
        }
        // Layers that are not erased are made displayable and the elements are flagged to match,
        // so that a layer hidden in the source does not hide part of the result. Indexes run from
        // 1 to GetNbElem.
        if (cible != nullptr) {
            if (LCalque* calques = cible->GetListeCalque()) {
                for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
                    if (auto* c = static_cast<ECalque*>(calques->GetElement(i)); c != nullptr && !c->IsEfface())
                        c->Affichable(1);
                calques->Unlock();
            }
            for (uint32_t i = 1; i <= cible->GetNbElem(); ++i)
                if (auto* e = static_cast<ElemBase*>(cible->GetElement(i)))
                    e->FlagON(ElemFlag::kCalqueAffiche);
            cible->Unlock();
            cible->SetFileAutoPersParam();
        }
        nouveau->PostCommand(kCmdEchelleAuto);
        // With Option held and a current drawing, the document takes that drawing's name before
        // the save command is posted. If the drawing is not found the title stays and the save is
        // still posted.
        if (fDessinCourant != 0 && IsKivOptionKeyDown()) {
            auto* dessins = static_cast<DListe*>(fBase->GetDrawingListe());
            if (ElemD* d = dessins != nullptr ? dessins->GetDessin(fDessinCourant) : nullptr) {
                char nom[ElemD::kTailleNom] = {};
                d->GetName(nom);
                nouveau->SetTitle(nom);
            }
            if (dessins != nullptr)
                dessins->Unlock();
            nouveau->PostCommand(kCmdEnregistrer);
        }
    }
    // This comes last because resultat points into the block.
    LibereMemoirePers();
    return nouveau;
}

// Fills a model from the current view and settings, then lets DialAdd2 add it. Returns the new
// drawing's number, or 0 when none was made.
uint32_t TKivDoc::CreateNewDrawing() {
    if (!fBase)
        return 0;
    auto* dessins = static_cast<DListe*>(fBase->GetDrawingListe());
    if (dessins == nullptr)
        return 0;
    ElemD modele;
    if (TDessin* dessin = GetDessin()) {
        modele.SetIndexPhoto(dessin->GetIndexPhoto());
        modele.SetPhoto(dessin->GetCurrentPhoto());
        XPlan plan;
        dessin->GetPlanTravail(plan);
        modele.SetPlan(plan);
    }
    if (fPrefs != nullptr && fPrefs->fPersParam != nullptr) {
        const PersParam& p = *fPrefs->fPersParam;
        modele.SetPlanEnv(p.GetEnvTravail());
        modele.SetPlanInverse(p.GetInverseNormale());
        modele.SetCoupe(p.GetCoupeNommee());
        // Without a held result the drawing is a plan; with one, the cut setting decides between
        // cut and perspective.
        modele.SetKind(!fMemoirePers ? ElemD::kPlan : p.GetCoupe() != 0 ? ElemD::kCoupe : ElemD::kPerspective);
        // A copy is read, filled and set back, so what PersVersDessin leaves alone keeps the
        // model's value.
        ElemD::Perspective pers = modele.GetPerspective();
        PersVersDessin(p, pers);
        modele.SetPerspective(pers);
    }
    const uint32_t id = dessins->DialAdd2(this, &modele);
    // Elements are marked only for numbers from 1 to kMaxDessins; the mark tells which elements
    // belong to the new drawing.
    if (id != 0 && id <= DListe::kMaxDessins) {
        constexpr uint32_t kToutVisible = 0x7E0;
        for (uint32_t i = 1; i <= fBase->GetNbElem(); ++i)
            if (auto* e = static_cast<ElemBase*>(fBase->GetElement(i)); e != nullptr && e->Is(kToutVisible))
                e->SetDrawingFlag(static_cast<uint16_t>(id), 1);
        fBase->Unlock();
    }
    return id;
}
