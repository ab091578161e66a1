/*
 * Outputs an element together with its children: straight to a view, into one of two OpenGL
 * display lists, or through a visitor. TraceFamille picks the route, giving the family to TraceGL
 * when the context uses OpenGL and otherwise drawing the head and then each child in turn. The
 * walks share one pattern: the head comes first, a simplified head stops there, and the number of
 * children visited is bounded. Selection colour reaches the children through the database's forced
 * colour, which is put back afterwards, as is the write mode changed for erasing. The last
 * functions draw selection markers and the marks at line ends.
 */
#include "database/TraceFamille.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ElemBase.h"
#include "database/Element3D.h"
#include "database/ProcDessin.h"

namespace kiv::database {

namespace {

uint32_t CouleurSelection() {
    return GetServicesTrace().CouleurSelection();
}

// Forces the selection colour in the database while a selected family is
// drawn, and restores what was there.
class CouleurForcee {
public:
    // A null fBase records that nothing was forced, so the destructor then restores nothing.
    // Guards may nest: an inner one saves the colour forced by the outer one and puts that back,
    // which is why the old switch and colour are both kept.
    explicit CouleurForcee(ElemBase& element)
        : fBase(element.Is(ElemFlag::kSelection) ? element.GetBase() : nullptr) {
        if (fBase != nullptr) {
            fSwitch = fBase->CouleurForcee() ? 1 : 0;
            fCouleur = fBase->GetCouleurForcee();
            fBase->SetCouleurForcee(1, CouleurSelection());
        }
    }
    ~CouleurForcee() {
        if (fBase != nullptr) {
            fBase->SetCouleurForcee(fSwitch, fCouleur);
        }
    }
    CouleurForcee(const CouleurForcee&) = delete;
    CouleurForcee& operator=(const CouleurForcee&) = delete;

private:
    BaseDD* fBase;
    unsigned char fSwitch = 0;
    uint32_t fCouleur = 0;
};

// The most children a walk visits: no more than the database holds, which
// ends a walk over links that loop.
uint32_t Garde(ElemBase& element) {
    // An element outside a database gets 0, so the loops that count this down visit none of its
    // children.
    return element.GetBase() != nullptr ? element.GetBase()->GetNbElem() : 0;
}

}  // namespace

namespace {
// How many generated parts deep the colour is being asked of fathers; a
// damaged document whose generated parts are each other's fathers would
// otherwise ask for ever.
thread_local uint32_t gProfondeurCouleur = 0;
constexpr uint32_t kProfondeurCouleurMax = 256;
}  // namespace

// The first rule that applies wins: stored colour on request, selected father of a generated part,
// own selection, forced colour of the database, stored colour. With a stored colour of 5 and a
// forced colour of 9, an unselected element that is no generated part answers 9, or 5 when
// trueColour is not 0.
uint32_t CouleurElement(Element3D& element, uint32_t couleurStockee, unsigned char trueColour) {
    if (trueColour != 0) {
        return couleurStockee;
    }
    // A generated part shows the colour of its selected father even when it is not selected
    // itself. At 256 nested questions the father is no longer asked and the rules below give the
    // answer, which ends a loop of fathers; an element that is its own father is skipped at once.
    if (element.Is(ElemFlag::kPartieGeneree) && gProfondeurCouleur < kProfondeurCouleurMax) {
        ElemBase* pere = element.Element(element.GetIDPere());
        if (pere != nullptr && pere != &element && pere->Is(ElemFlag::kSelection)) {
            ++gProfondeurCouleur;
            const uint32_t couleur = pere->GetCouleur(0);
            --gProfondeurCouleur;
            return couleur;
        }
    }
    if (element.Is(ElemFlag::kSelection)) {
        return CouleurSelection();
    }
    BaseDD* base = element.GetBase();
    if (base != nullptr && base->CouleurForcee()) {
        return base->GetCouleurForcee();
    }
    return couleurStockee;
}

void TraceFamille(ElemBase& element, TDessin* dessin) {
    MarcheFamille marche(&element);
    if (!element.Is(ElemFlag::kAffichageEcran) || !marche.Continuer()) {
        return;
    }
    DessinBDD* contexte = Contexte(dessin);
    // TraceGL takes care of the children too, so returning here keeps them from being drawn a
    // second time.
    if (contexte != nullptr && contexte->UseOpenGL()) {
        element.TraceGL(contexte->GetProcDessin());
        return;
    }
    const bool selection = element.Is(ElemFlag::kSelection);
    if (selection && contexte != nullptr) {
        contexte->SelectPen(2, 0, CouleurSelection());
    }
    element.Trace(dessin);
    if (element.Is(ElemFlag::kSimplifie)) {
        return;
    }
    // Forced only after the head is traced, since the head already has the selection pen; it lasts
    // until the children are done.
    CouleurForcee force(element);
    uint32_t garde = Garde(element);
    for (ElemBase* c = element.GetFirstEnfant(); c != nullptr && garde-- > 0; c = element.GetNextEnfant(c)) {
        c->TraceFamille(dessin);
    }
}

namespace {

// Draws a family into one of its two display lists (`index`/`setIndex`,
// redrawn while its `aRefaire` flag is set), making the list when it has
// none. When the context draws immediately, or no list can be had, the
// family is drawn straight into the current list.
template <class Exploser>
void TraceEnListe(ElemBase& element, ProcDessin* visiteur, uint32_t (ElemBase::*index)() const,
                  void (ElemBase::*setIndex)(uint32_t), uint32_t aRefaire, Exploser exploser) {
    if (visiteur == nullptr) {
        return;
    }
    DessinBDD* contexte = visiteur->GetContexte();
    // Declared before the branches so that the immediate, fallback and recorded drawings all run
    // under the selection colour, and each return restores it.
    CouleurForcee force(element);
    if (contexte == nullptr || contexte->ModeImmediat()) {
        exploser();
        return;
    }
    if ((element.*index)() == 0) {
        (element.*setIndex)(contexte->GenListeGL());
    }
    if ((element.*index)() == 0) {
        exploser();
        return;
    }
    contexte->NewListeGL((element.*index)());
    exploser();
    contexte->EndListeGL();
    // Cleared only once the list is recorded. The two direct drawings above leave the flag set, so
    // the list still counts as out of date.
    element.FlagOFF(aRefaire);
}

}  // namespace

void TraceGL(ElemBase& element, ProcDessin* visiteur) {
    TraceEnListe(element, visiteur, &ElemBase::GetIndexGL, &ElemBase::SetIndexGL, ElemFlag::kListeGL,
                 [&] { element.DoExplosionFamille(*visiteur); });
}

void TraceGreenGL(ElemBase& element, ProcDessin* visiteur) {
    TraceEnListe(element, visiteur, &ElemBase::GetIndexGreenGL, &ElemBase::SetIndexGreenGL,
                 ElemFlag::kListeGreenGL, [&] { element.DoExplosionGreenFamille(*visiteur); });
}

namespace {

// The walk every family output shares: the selection pen for a selected
// head, the head's own output (`propre`), then, unless the family is drawn
// simplified, each child's family output (`enfant`); bounded against
// looping links.
template <class Visiteur>
int16_t SortieFamille(ElemBase& element, Visiteur& visiteur, int16_t (ElemBase::*propre)(Visiteur&),
                      int16_t (ElemBase::*enfant)(Visiteur&)) {
    MarcheFamille marche(&element);
    if (!marche.Continuer()) {
        return 0;
    }
    // Results are combined bit by bit and an error does not stop the walk: answers of 1 and 4 give
    // 5, and 0 means that each call answered 0.
    int16_t err = 0;
    if (element.Is(ElemFlag::kSelection)) {
        err |= visiteur.ActionPlume(2, 0, CouleurSelection(), element.GetPattern());
    }
    err |= (element.*propre)(visiteur);
    if (element.Is(ElemFlag::kSimplifie)) {
        return err;
    }
    uint32_t garde = Garde(element);
    for (ElemBase* c = element.GetFirstEnfant(); c != nullptr && garde-- > 0; c = element.GetNextEnfant(c)) {
        err |= (c->*enfant)(visiteur);
    }
    return err;
}

}  // namespace

int16_t DoExplosionFamille(ElemBase& element, ProcAction& visiteur) {
    return SortieFamille(element, visiteur, &ElemBase::DoExplosion, &ElemBase::DoExplosionFamille);
}

int16_t DoTraceFamille(ElemBase& element, ProcDessin& visiteur) {
    // A head that is not displayed returns before its children are reached, so the whole family is
    // left out.
    if (!element.Is(ElemFlag::kAffichage)) {
        return 0;
    }
    return SortieFamille(element, visiteur, &ElemBase::DoTrace, &ElemBase::DoTraceFamille);
}

int16_t DoExplosionGreenFamille(ElemBase& element, ProcDessin& visiteur) {
    return SortieFamille(element, visiteur, &ElemBase::DoExplosionGreen, &ElemBase::DoTraceGreenFamille);
}

void EffaceFamille(ElemBase& element, TDessin* dessin) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr) {
        return;
    }
    const int16_t ancien = contexte->SetWrMode(2);
    if (contexte->UseOpenGL()) {
        if (element.GetIndexGL() == 0) {
            element.SetIndexGL(contexte->GenListeGL());
        }
        // Recording nothing between the two calls replaces the old content with an empty list.
        // Clearing the flag marks that empty list as up to date.
        if (element.GetIndexGL() != 0) {
            contexte->NewListeGL(element.GetIndexGL());
            contexte->EndListeGL();
            element.FlagOFF(ElemFlag::kListeGL);
        }
    } else {
        element.TraceFamille(dessin);
    }
    contexte->SetWrMode(ancien);
}

namespace {

void TraceDansUnePasse(ElemBase& element, TDessin* dessin, int16_t mode) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr) {
        return;
    }
    contexte->BeginDrawing(0);
    const int16_t ancien = contexte->SetWrMode(mode);
    element.TraceFamille(dessin);
    // The former write mode comes back before the pass is closed, so the change covers the
    // family's drawing alone.
    contexte->SetWrMode(ancien);
    contexte->EndDrawing(element.GetBase());
}

}  // namespace

void TraceUneFamille(ElemBase& element, TDessin* dessin) {
    TraceDansUnePasse(element, dessin, 1);
}

void EffaceUneFamille(ElemBase& element, TDessin* dessin) {
    TraceDansUnePasse(element, dessin, 2);
}

void PrepareTrace(ElementTE& element, TDessin* dessin) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr) {
        return;
    }
    int16_t type = 0;
    int16_t epaisseur = 0;
    // A simplified element keeps type and thickness 0 and leaves the dash pattern running;
    // otherwise the pattern restarts so that it does not carry on from the previous element.
    if (!element.Is(ElemFlag::kSimplifie)) {
        type = element.GetTexture();
        epaisseur = element.GetEpaisseur();
        contexte->RestartDash();
    }
    const uint32_t couleur = element.Is(ElemFlag::kSelection) ? CouleurSelection() : element.GetCouleur(0);
    contexte->SelectPen(type, epaisseur, couleur);
}

void TraceSelection(ElementTE& element, TDessin* dessin) {
    DessinBDD* contexte = Contexte(dessin);
    if (contexte == nullptr || !element.Is(ElemFlag::kSelection)) {
        return;
    }
    const uint32_t couleur = CouleurSelection();
    contexte->SelectPen(0, 0, couleur);
    if (GetServicesTrace().BoiteSelection()) {
        element.TraceEncombrement(dessin);
    }
    // Numbered points are few; a kind answering 0 for ever stops here.
    constexpr uint32_t kMaxPoints = 65536;
    for (uint32_t i = 0; i < kMaxPoints; ++i) {
        XPoint3 p;
        // A non-zero answer ends the numbering: an element with points 0 to 3 gets four markers
        // and stops at i = 4.
        if (element.GetPt(&p, i) != 0) {
            break;
        }
        contexte->DrawMarker(&p, 7, couleur);
    }
}

// Draws the mark chosen by code at P, in the plane of d and its perpendicular w0. Only n is
// normed, so the length of d sets the size of the mark. A negative code draws the same mark as its
// positive value, and 0 or a code above 8 draws nothing.
int16_t DoExtremite(const XPoint3& P, const XVecteur3& d0, const XVecteur3& n0, int16_t code,
                    ProcAction& visiteur) {
    if (code == 0) {
        return 0;
    }
    XVecteur3 n = n0;
    n.Normer(1.0);
    XVecteur3 d = d0;
    const XVecteur3 w0 = n ^ d;
    const int16_t c = static_cast<int16_t>(code < 0 ? -code : code);
    // The reversed arrows turn d only: w stays the perpendicular of the
    // given d.
    auto fleche = [&](double h, bool inverse) {
        // The tip is at P and h is half the opening. With P at the origin, d = (1,0,0) and n =
        // (0,0,1), w0 is (0,1,0); code 1 then gives a = (0.866,0.5,0) and b = (0.866,-0.5,0), and
        // code 2 the same points with x negated.
        const XVecteur3 dd = inverse ? -d : d;
        const XPoint3 a = P + dd * std::cos(h) + w0 * std::sin(h);
        const XPoint3 b = P + dd * std::cos(h) - w0 * std::sin(h);
        visiteur.ActionSeg(a, P);
        visiteur.ActionSeg(P, b);
    };
    constexpr double k30 = 0.5235987755982988;
    constexpr double k45 = 0.7853981633974483;
    switch (c) {
        case 1:
            fleche(k30, false);
            break;
        case 2:
            fleche(k30, true);
            break;
        case 3:
            fleche(k45, false);
            break;
        case 4:
            fleche(k45, true);
            break;
        case 5:
            visiteur.ActionSeg(P + w0, P - w0);
            break;
        case 6: {
            const double c45 = std::cos(k45);
            const double s45 = std::sin(k45);
            // With n perpendicular to d, the three points all lie at half the length of d from P,
            // hence on a circle centred there. For a unit d along x they are (0.354,0.354),
            // (-0.354,0.354) and (0.5,0).
            const XPoint3 a = P + (d * c45 + w0 * s45) * 0.5;
            const XPoint3 b = P + (w0 * s45 - d * c45) * 0.5;
            const XPoint3 e = P + d * 0.5;
            visiteur.ActionCer(a, b, e);
            break;
        }
        case 7:
        case 8: {
            // The two codes differ only in the lean of the oblique stroke: for a unit d along x, v
            // is (0.707,0.707) for 7 and (0.707,-0.707) for 8. The bar across d, the whole mark of
            // code 5, is added to both.
            const double g = c == 7 ? k45 : -k45;
            const XVecteur3 v = d * std::cos(g) + w0 * std::sin(g);
            visiteur.ActionSeg(P + v, P - v);
            visiteur.ActionSeg(P + w0, P - w0);
            break;
        }
        default:
            break;
    }
    return 0;
}

void TraceExtremite(TDessin* dessin, const XPoint3& P, const XVecteur3& d, const XVecteur3& n, int16_t code) {
    // A temporary visitor bound to the view turns the segments and circle of DoExtremite into
    // direct drawing, so the shapes are defined once for each kind of output.
    ProcDessin visiteur(dessin, ProcAction::kTrace);
    DoExtremite(P, d, n, code, visiteur);
}

}  // namespace kiv::database
