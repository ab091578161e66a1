/*
 * Connects the concrete element classes to service interfaces whose methods receive plain ElemBase
 * pointers. Small helpers check for null and for the type code before casting, and the methods
 * answer a neutral or failure value when the element is of another kind. A second part registers
 * the element kinds with the factory: sizes, constructor, readers for older records and optional
 * hooks. InstallerElements registers the kinds first and the services after them; RetirerElements
 * undoes this in reverse order. The text hooks have their own install and remove pair.
 */
#include "elements/ServicesElementsKiv.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "database/CopieBDD.h"
#include "elements/Accessoire2D.h"
#include "elements/Accessoire3D.h"
#include "database/ElemFabrique.h"
#include "database/PntC.h"
#include "database/Recherche.h"
#include "elements/Bloc.h"
#include "elements/IntersectionBloc.h"
#include "elements/Cercle.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/IndexStyles.h"
#include "elements/IntersectionElement.h"
#include "elements/MultiFace.h"
#include "elements/MesurePolice.h"
#include "elements/Ouv.h"
#include "elements/PntB.h"
#include "elements/ServicesContour.h"
#include "elements/Segment3.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"

namespace kiv::elements {

namespace {

Segment3* EnSegment(ElemBase* e) {
    // The exact type code guards the static_cast. Null and other kinds both give null, so a caller
    // needs a single test.
    return e != nullptr && e->GetType() == ElemType::kSegment3 ? static_cast<Segment3*>(e) : nullptr;
}

Cercle* EnCercle(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kCercle ? static_cast<Cercle*>(e) : nullptr;
}

Ouv* EnOuv(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kOuv ? static_cast<Ouv*>(e) : nullptr;
}

// The geometry of a block or an opening.
BlocGeo* EnBlocOuOuv(ElemBase* e) {
    // Both kinds convert to their shared BlocGeo base; the result is null when the element is
    // neither.
    if (Bloc* b = EnBloc(e))
        return b;
    return EnOuv(e);
}

}  // namespace

bool ServicesElementsKiv::GetExtremites(ElemBase* segment, XPoint3& p1, XPoint3& p2) {
    Segment3* s = EnSegment(segment);
    if (s == nullptr)
        return false;
    // These are the stored ends, without the database's transform. SetExtremites writes in the
    // same frame, so points read here can be changed and put back without conversion.
    p1 = s->GetPt1Stocke();
    p2 = s->GetPt2Stocke();
    return true;
}

void ServicesElementsKiv::SetExtremites(ElemBase* segment, const XPoint3& p1, const XPoint3& p2) {
    if (Segment3* s = EnSegment(segment)) {
        s->SetPt1(p1);
        s->SetPt2(p2);
    }
}

bool ServicesElementsKiv::GetPointsCercle(ElemBase* cercle, XPoint3& depart, XPoint3& fin, XPoint3& inter) {
    Cercle* c = EnCercle(cercle);
    if (c == nullptr)
        return false;
    // As for segments, the three points are in the stored frame that SetPointsCercle expects.
    depart = c->GetPDepStocke();
    fin = c->GetPFinStocke();
    inter = c->GetPInterStocke();
    return true;
}

void ServicesElementsKiv::SetPointsCercle(ElemBase* cercle, const XPoint3& depart, const XPoint3& fin,
                                          const XPoint3& inter) {
    if (Cercle* c = EnCercle(cercle)) {
        c->SetPDep(depart);
        c->SetPFin(fin);
        c->SetPInter(inter);
    }
}

int32_t ServicesElementsKiv::FInterDroite(ElemBase* element, const XPoint3& a, const XPoint3& b, double* d,
                                          int32_t max) {
    // A missing element or output array answers -1, while a lack of room answers 0, the same as no
    // crossing.
    if (element == nullptr || d == nullptr)
        return -1;
    if (max <= 0)
        return 0;
    // The element's method takes its points by non-const reference; copies keep the caller's
    // points from being changed.
    XPoint3 depart = a;
    XPoint3 vers = b;
    return element->FInterDroite(depart, vers, d, max);
}

int32_t ServicesElementsKiv::PartVisible(EqListe* masques, const XPoint3& a, const XPoint3& b, XPoint3* debuts,
                                         XPoint3* fins, int32_t max) {
    ServicesContour& contour = GetServicesContour();
    // The headless contour services answer 0 pieces to every cut, which would hide the whole
    // segment. When they are in use, or when there is no mask, the inherited PartVisible decides
    // instead.
    if (masques == nullptr || dynamic_cast<HeadlessServicesContour*>(&contour) != nullptr)
        return HeadlessServicesElements::PartVisible(masques, a, b, debuts, fins, max);
    // The mask pointer goes through as the untyped zone of Decouper, so it has to point to a zone
    // that the installed services can read.
    return contour.Decouper(masques, a, b, debuts, fins, max);
}

int16_t ServicesElementsKiv::GetTypeMF(ElemBase* multiFace) {
    // The answer -1 tells an element that is not a mesh from a mesh's own type.
    if (multiFace == nullptr || multiFace->GetType() != ElemType::kMultiFace)
        return -1;
    return static_cast<MultiFace*>(multiFace)->GetTypeMF();
}

int16_t ServicesElementsKiv::SetTexte(ElemBase* texte, const char* chaine, const XPoint3& origine,
                                      const XVecteur3& hauteur, const XVecteur3& largeur, uint32_t style) {
    return TexteSetTexte(texte, chaine, origine, hauteur, largeur, style);
}

uint32_t ServicesElementsKiv::AjouterStyleTexte(BaseDD* base, StyleTexte& style) {
    ListeTrier* l = base != nullptr ? base->GetListeStyleTxt() : nullptr;
    // The tag is compared before the cast, because the database hands out its style list as a
    // general ListeTrier. No database, no list or another tag gives 0.
    if (l == nullptr || l->GetType() != STxtListe::kTag)
        return 0;
    return static_cast<STxtListe*>(l)->AddElem(&style);
}

uint32_t ServicesElementsKiv::IndexStyleTexte(ElemBase* source) {
    if (source != nullptr && source->GetType() == ElemType::kTexte)
        return static_cast<Texte*>(source)->GetStyleIndex();
    // A dimension: the text style of its dimension style.
    if (source != nullptr && (source->GetType() & 0xFF) == 12) {
        StyleCotation style;
        static_cast<Cotation*>(source)->GetStyleCotation(style);
        const int16_t id = style.GetStyleTexteIndex();
        // The index is signed in the style; zero and negative values become 0 and do not wrap to a
        // large unsigned number.
        return id > 0 ? uint32_t(id) : 0;
    }
    return 0;
}

void ServicesElementsKiv::VisibiliteOFF(ElemBase* bloc, uint32_t masque) {
    if (Bloc* b = EnBloc(bloc))
        b->VisibiliteOFF(masque);
}

void ServicesElementsKiv::VisibiliteFaceOFF(ElemBase* bloc, int16_t face) {
    if (Bloc* b = EnBloc(bloc))
        b->VisibiliteFaceOFF(face);
}

void ServicesElementsKiv::VisibiliteFaceON(ElemBase* bloc, int16_t face) {
    if (Bloc* b = EnBloc(bloc))
        b->VisibiliteFaceON(face);
}

bool ServicesElementsKiv::IntersectionBlocT(ElemBase* pere, ElemBase* mere, int16_t face1, int16_t face2) {
    Bloc* b1 = EnBloc(pere);
    Bloc* b2 = EnBloc(mere);
    // Besides elements that are not blocks, a block paired with itself is turned down before any
    // geometry is computed.
    if (b1 == nullptr || b2 == nullptr || b1 == b2)
        return false;
    // The leading :: is needed to reach the free function; the bare name would find this method.
    return ::IntersectionBlocT(*b1, *b2, face1, face2);
}

bool ServicesElementsKiv::IntersectionBlocL(ElemBase* pere, ElemBase* mere, int16_t* face1, int16_t* face2) {
    Bloc* b1 = EnBloc(pere);
    Bloc* b2 = EnBloc(mere);
    if (b1 == nullptr || b2 == nullptr || b1 == b2)
        return false;
    // Keep the stored corners of both blocks before the computation, so that a failure can put
    // them back.
    XPoint3 bas1[4], haut1[4], bas2[4], haut2[4];
    for (uint32_t i = 0; i < 4; ++i) {
        bas1[i] = b1->GetPtBasStocke(i);
        haut1[i] = b1->GetPtHautStocke(i);
        bas2[i] = b2->GetPtBasStocke(i);
        haut2[i] = b2->GetPtHautStocke(i);
    }
    // The face numbers are worked on as copies; the caller's values change only when the
    // intersection succeeds.
    int16_t s1 = *face1;
    int16_t s2 = *face2;
    if (!::IntersectionBlocL(*b1, *b2, &s1, &s2)) {
        // Both blocks get their corners back, so the caller sees no half-made junction after a
        // false answer.
        b1->SetPtBasHaut(bas1, haut1);
        b2->SetPtBasHaut(bas2, haut2);
        return false;
    }
    *face1 = s1;
    *face2 = s2;
    return true;
}

int16_t ServicesElementsKiv::Elargir(ElemBase* bloc, const XPoint3& p, double valeur, int16_t face,
                                     unsigned char commutateur) {
    // Widening accepts openings as well as blocks, which is why it goes through BlocGeo; the
    // width, corner and rotation methods below take blocks only.
    BlocGeo* b = EnBlocOuOuv(bloc);
    return b != nullptr ? b->Elargir(p, valeur, face, commutateur) : int16_t(-1);
}

int16_t ServicesElementsKiv::ForceLargeur(ElemBase* bloc, double largeur, int16_t face) {
    Bloc* b = EnBloc(bloc);
    return b != nullptr ? b->ForceLargeur(largeur, face) : int16_t(-1);
}

int16_t ServicesElementsKiv::ForceLargeurSym(ElemBase* bloc, double largeur, int16_t face) {
    Bloc* b = EnBloc(bloc);
    return b != nullptr ? b->ForceLargeurSym(largeur, face) : int16_t(-1);
}

int16_t ServicesElementsKiv::ChangeCoin(ElemBase* bloc, const XPoint3& p, int16_t arete) {
    Bloc* b = EnBloc(bloc);
    return b != nullptr ? b->ChangeCoin(&p, arete) : int16_t(-1);
}

int16_t ServicesElementsKiv::RotFace(ElemBase* bloc, const XPoint3& p, int16_t arete, int16_t face) {
    Bloc* b = EnBloc(bloc);
    // The type of the address selects the overload of Bloc::RotFace: a point here, an angle in the
    // method below.
    return b != nullptr ? b->RotFace(&p, arete, face) : int16_t(-1);
}

int16_t ServicesElementsKiv::RotFace(ElemBase* bloc, double angle, int16_t arete, int16_t face) {
    Bloc* b = EnBloc(bloc);
    return b != nullptr ? b->RotFace(&angle, arete, face) : int16_t(-1);
}

int16_t ServicesElementsKiv::ForceFaceAng(ElemBase* bloc, double angle, int16_t arete, int16_t face,
                                          unsigned char commutateur) {
    Bloc* b = EnBloc(bloc);
    return b != nullptr ? b->ForceFaceAng(&angle, arete, face, commutateur) : int16_t(-1);
}

int16_t ServicesElementsKiv::Dep4Faces(ElemBase* ouverture, const XPoint3& p1, const XPoint3& p2) {
    // Only an opening can have its four faces moved this way; a block gets -1 like any other kind.
    Ouv* o = EnOuv(ouverture);
    return o != nullptr ? o->Dep4Faces(p1, p2) : int16_t(-1);
}

bool VerificationsCleanUpKiv::OuvertureHorsBloc(ElemBase* ouverture, ElemBase* bloc) {
    Ouv* o = EnOuv(ouverture);
    Bloc* b = EnBloc(bloc);
    // The opening is reported as outside only when that is established; a wrong kind of element
    // answers false.
    if (o == nullptr || b == nullptr)
        return false;
    // The block's faces turned so that it lies on their negative side, then
    // moved 0.1 outward.
    XPlan six[6];
    b->CalculFaceS(six);
    b->MakeCachCentre(six);
    for (XPlan& plan : six) {
        // A face without a usable plane leaves nothing to clip against, so the opening is not
        // reported as outside.
        if (plan.EstVide())
            return false;
        plan.Ecarter(0.1);
    }
    uint32_t debut[12];
    uint32_t fin[12];
    // The edges come as pairs of corner numbers, for which both arrays have room for 12.
    const uint32_t n = o->GetSegIndice(debut, fin);
    XPoint3 coins[8];
    for (uint32_t k = 0; k < 8; ++k)
        o->GetPt8(&coins[k], k);
    for (uint32_t s = 0; s < n; ++s) {
        // Masking with 7 keeps the corner number within the eight points read above.
        const XPoint3& a = coins[debut[s] & 7];
        const XPoint3& c = coins[fin[s] & 7];
        // The part of the edge on the inner side of every plane.
        double t0 = 0.0;
        // The edge is a + t (c - a). The range t0 to t1 starts as the whole edge and each plane
        // can only shorten it.
        double t1 = 1.0;
        for (const XPlan& plan : six) {
            const double da = plan * a;
            const double dc = plan * c;
            if (da > 0.0 && dc > 0.0) {
                // Both ends are beyond the same plane, so no part of the edge is inside. Setting
                // t1 to -1 puts it below t0, which is at least 0, and the test after the loop
                // fails.
                t1 = -1.0;
                break;
            }
            // A first end outside moves the entry point: da = 2 and dc = -2 give t0 = 2 / 4 = 0.5.
            // A second end outside moves the exit point: da = -3 and dc = 1 give t1 = -3 / -4 =
            // 0.75. Taking the maximum and the minimum keeps the tightest limits over the six
            // planes.
            if (da > 0.0)
                t0 = std::max(t0, da / (da - dc));
            else if (dc > 0.0)
                t1 = std::min(t1, da / (da - dc));
        }
        // One edge with a part of some length inside settles the answer. An edge that only touches
        // the volume at a point has t0 equal to t1 and does not count.
        if (t0 < t1)
            return false;
    }
    return true;
}

bool VerificationsCleanUpKiv::BlocCoherent(ElemBase* bloc) {
    Bloc* b = EnBloc(bloc);
    // An element that is not a block passes, so this check can be run on any element without
    // raising a false report.
    return b == nullptr || b->IsCoherent();
}

bool VerificationsCleanUpKiv::FacePlane(ElemBase* bloc, int32_t face) {
    Bloc* b = EnBloc(bloc);
    TestFace4 plane = GetTestPresqueCoplanaire();
    // The flatness test is a function pointer that may be null. Without it, without a block or
    // with a face outside 0 to 5, the face is taken as plane.
    if (b == nullptr || plane == nullptr || face < 0 || face > 5)
        return true;
    XPoint3 quatre[4];
    // Faces 4 and 5 are the bottom and the top. A lateral face runs from corner i to the next one,
    // with 3 wrapping to 0.
    if (face == 4 || face == 5) {
        for (uint32_t i = 0; i < 4; ++i)
            quatre[i] = face == 4 ? b->GetPtBasStocke(i) : b->GetPtHautStocke(i);
    } else {
        const uint32_t i = uint32_t(face);
        const uint32_t s = (i + 1) & 3;
        // The corners go round the outline, two at the bottom and then two at the top in the
        // opposite sense; otherwise the four points would describe a crossed shape.
        quatre[0] = b->GetPtBasStocke(i);
        quatre[1] = b->GetPtBasStocke(s);
        quatre[2] = b->GetPtHautStocke(s);
        quatre[3] = b->GetPtHautStocke(i);
    }
    return plane(quatre);
}

void VerificationsCleanUpKiv::AjusteSurPlan(ElemBase* bloc, int32_t face) {
    Bloc* b = EnBloc(bloc);
    if (b == nullptr || face < 0 || face > 5)
        return;
    XPlan plan;
    // The plane is taken from the face itself and then given back as the target, so the face is
    // adjusted to its own plane and not to an outside one.
    b->GetPlan(plan, uint32_t(face));
    b->AjusteSurPlan(plan, int16_t(face), 0);
}

bool VerificationsCleanUpKiv::RaccordSurFace(ElemBase* bloc, int32_t face) {
    Bloc* b = EnBloc(bloc);
    ElemBase* raccord = nullptr;
    // One slot is enough, since only a non-zero answer matters and the child found is not used.
    // Elements that are not blocks answer true.
    return b == nullptr || b->GetEnfantRaccord(int16_t(face), &raccord, 1) != 0;
}

void VerificationsCleanUpKiv::VisibiliteON(ElemBase* bloc) {
    if (Bloc* b = EnBloc(bloc))
        b->VisibiliteON(Bloc::kVisibiliteTout);
}

bool VerificationsCleanUpKiv::Extremite(ElemBase* cotation, XPoint3* out) {
    // The output is written only for a linear dimension; on false the caller's point keeps its
    // value.
    if (cotation == nullptr || cotation->GetType() != ElemType::kCotationL || out == nullptr)
        return false;
    *out = static_cast<CotationL*>(cotation)->GetExtremite();
    return true;
}

bool VerificationsCleanUpKiv::CercleCoherent(ElemBase* cercle) {
    Cercle* c = EnCercle(cercle);
    return c == nullptr || c->IsCoherent();
}

bool VerificationsCleanUpKiv::SegmentCoherent(ElemBase* segment) {
    Segment3* s = EnSegment(segment);
    // Other kinds pass here too; a segment fails when its two stored ends are equal.
    return s == nullptr || s->IsCoherent();
}

// A kind pairs a type code with its size in memory, its size in the file format and its
// constructor. A code added here also needs its line in RetirerGenresElements, or it stays
// registered after removal.
void EnregistrerGenresElements() {
    ElemFabrique::Enregistrer(
        {ElemType::kBloc, sizeof(Bloc), Bloc::kTailleOrigine, &ElemFabrique::Construire<Bloc>});
    ElemFabrique::Enregistrer({ElemType::kSegment3, sizeof(Segment3), Segment3::kTailleOrigine,
                               &ElemFabrique::Construire<Segment3>});
    ElemFabrique::Enregistrer(
        {ElemType::kCercle, sizeof(Cercle), Cercle::kTailleOrigine, &ElemFabrique::Construire<Cercle>});
    ElemFabrique::Enregistrer({ElemType::kOuv, sizeof(Ouv), Ouv::kTailleOrigine, &ElemFabrique::Construire<Ouv>});
    GenreElem maillage{ElemType::kMultiFace, sizeof(MultiFace), MultiFace::kTailleOrigine,
                       &ElemFabrique::Construire<MultiFace>};
    // A mesh carries arrays beyond its fixed part, so its record size also depends on the element
    // and is asked from this function.
    maillage.tailleVariable = &MultiFace::TailleOrigineTableaux;
    ElemFabrique::Enregistrer(maillage);
    // Meshes of the old layout read into the current kind.
    ElemFabrique::Enregistrer({MultiFace::kTypeAncien, sizeof(MultiFace), MultiFace::kTailleOrigine,
                               &ElemFabrique::Construire<MultiFace>, &LireMultiFace151099});
    ElemFabrique::Enregistrer(
        {ElemType::kTexte, sizeof(Texte), Texte::kTailleOrigine, &ElemFabrique::Construire<Texte>});
    // Texts of the older record type 13 are read into the current kind.
    GenreElem ancien{Texte::kTypeAncien, sizeof(Texte), Texte::kTailleOrigine, &ElemFabrique::Construire<Texte>};
    // The lambda captures nothing, so it can serve as a plain function. Its cast matches the Texte
    // constructor given in the same entry.
    ancien.lire = [](ElemBase* e, TKivFile* file) { return static_cast<Texte*>(e)->Read240905(file); };
    ElemFabrique::Enregistrer(ancien);
    EnregistrerGenresContour();
    GenreElem accessoire{ElemType::kAccessoire3D, sizeof(Accessoire3D), Accessoire3D::kTailleOrigine,
                         &ElemFabrique::Construire<Accessoire3D>};
    // Gives the factory a way to ask an accessory for its library identifier without knowing the
    // class.
    accessoire.bibliotheque = [](ElemBase* e) { return static_cast<Accessoire3D*>(e)->GetBibID(); };
    ElemFabrique::Enregistrer(accessoire);
    EnregistrerGenresAccessoire2D();
    EnregistrerGenresCotation();
}

void EnregistrerGenresAccessoire2D() {
    auto bibliotheque = [](ElemBase* e) { return static_cast<Accessoire2D*>(e)->GetBibID(); };
    GenreElem insert{ElemType::kAccessoire2D, sizeof(Accessoire2D), Accessoire2D::kTailleOrigine,
                     &ElemFabrique::Construire<Accessoire2D>};
    insert.bibliotheque = bibliotheque;
    insert.tailleVariable = &Accessoire2D::TailleOrigineClip;
    insert.liberer = [](ElemBase* e) { static_cast<Accessoire2D*>(e)->LibererContenu(); };
    // RecalculPers is called for its effect and the hook needs a code, so 0 is answered in each
    // case.
    insert.recalculer = [](ElemBase* e) -> int16_t {
        static_cast<Accessoire2D*>(e)->RecalculPers();
        return 0;
    };
    ElemFabrique::Enregistrer(insert);
    // The older records are read into the current kind.
    GenreElem ancien = insert;
    ancien.type = Accessoire2D::kType030300;
    ancien.lire = [](ElemBase* e, TKivFile* file) { return static_cast<Accessoire2D*>(e)->Read030300(file); };
    ElemFabrique::Enregistrer(ancien);
    // The type and the reader have to change together; leaving the former reader would decode
    // these records with the other layout.
    ancien.type = Accessoire2D::kType040600;
    ancien.lire = [](ElemBase* e, TKivFile* file) { return static_cast<Accessoire2D*>(e)->Read040600(file); };
    ElemFabrique::Enregistrer(ancien);
}

void RetirerGenresAccessoire2D() {
    ElemFabrique::Retirer(ElemType::kAccessoire2D);
    ElemFabrique::Retirer(Accessoire2D::kType030300);
    ElemFabrique::Retirer(Accessoire2D::kType040600);
}

void EnregistrerGenresCotation() {
    // The memory size comes from TailleSansHistorique(0), where the other kinds here use sizeof.
    // The variable part is added through the hook below.
    GenreElem lineaire{ElemType::kCotationL, uint32_t(CotationL::TailleSansHistorique(0)), CotationL::kTailleOrigine,
                       &ElemFabrique::Construire<CotationL>};
    lineaire.tailleVariable = &CotationL::TailleOrigineSousCot;
    ElemFabrique::Enregistrer(lineaire);
    ElemFabrique::Enregistrer({ElemType::kCotationA, sizeof(CotationA), CotationA::kTailleOrigine,
                               &ElemFabrique::Construire<CotationA>});
    // Angular dimensions of the older record are read into the current kind.
    GenreElem angulaire{CotationA::kTypeAncien, sizeof(CotationA), CotationA::kTailleOrigine,
                        &ElemFabrique::Construire<CotationA>};
    angulaire.lire = [](ElemBase* e, TKivFile* file) { return static_cast<CotationA*>(e)->Read260199(file); };
    ElemFabrique::Enregistrer(angulaire);
    ElemFabrique::Enregistrer(
        {ElemType::kPntB, sizeof(PntB), PntB::kTailleOrigine, &ElemFabrique::Construire<PntB>});
}

void RetirerGenresCotation() {
    // Four codes, one for each entry of EnregistrerGenresCotation, the older angular one included.
    ElemFabrique::Retirer(ElemType::kCotationL);
    ElemFabrique::Retirer(ElemType::kCotationA);
    ElemFabrique::Retirer(CotationA::kTypeAncien);
    ElemFabrique::Retirer(ElemType::kPntB);
}

void RetirerGenresElements() {
    ElemFabrique::Retirer(ElemType::kBloc);
    ElemFabrique::Retirer(ElemType::kSegment3);
    ElemFabrique::Retirer(ElemType::kCercle);
    ElemFabrique::Retirer(ElemType::kOuv);
    ElemFabrique::Retirer(ElemType::kMultiFace);
    ElemFabrique::Retirer(MultiFace::kTypeAncien);
    ElemFabrique::Retirer(ElemType::kTexte);
    ElemFabrique::Retirer(Texte::kTypeAncien);
    // Contours, dimensions and 2D accessories are removed by the counterparts of the functions
    // that registered them, so their older codes go as well.
    RetirerGenresContour();
    RetirerGenresCotation();
    ElemFabrique::Retirer(ElemType::kAccessoire3D);
    RetirerGenresAccessoire2D();
}

namespace {

// These two have static storage, so the addresses given out by InstallerTextes remain valid until
// RetirerTextes clears them.
MesurePoliceMiseEnPage gMesurePolice;
IndexStylesKiv gIndexStyles;

}  // namespace

void InstallerTextes() {
    SetMesurePolice(&gMesurePolice);
    SetIndexStyles(&gIndexStyles);
    SetTexteContient(&TexteContientPoint);
}

void RetirerTextes() {
    // The hooks are cleared in the reverse order of their installation.
    SetTexteContient(nullptr);
    SetIndexStyles(nullptr);
    SetMesurePolice(nullptr);
}

namespace {

Accessoire3D* EnAccessoire3D(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kAccessoire3D ? static_cast<Accessoire3D*>(e) : nullptr;
}

}  // namespace

BaseDD* ServicesAccessoireKiv::GetAccBase(ElemBase* accessoire) {
    Accessoire3D* a = EnAccessoire3D(accessoire);
    return a != nullptr ? a->GetAccBase() : nullptr;
}

int32_t ServicesAccessoireKiv::GetNbRepX(ElemBase* accessoire) {
    Accessoire3D* a = EnAccessoire3D(accessoire);
    // An element of another kind has 0 repetitions, so a loop over the count does nothing.
    return a != nullptr ? static_cast<int32_t>(a->GetNbRepXBorne()) : 0;
}

int32_t ServicesAccessoireKiv::GetNbRepY(ElemBase* accessoire) {
    Accessoire3D* a = EnAccessoire3D(accessoire);
    return a != nullptr ? static_cast<int32_t>(a->GetNbRepYBorne()) : 0;
}

void ServicesAccessoireKiv::GetMatriceTrans(ElemBase* accessoire, TMatrice4* m, int32_t i, int32_t j,
                                            const XVecteur3& echelle) {
    // For another kind of element the matrix is left as the caller had it; nothing reports this,
    // so it should hold a usable value beforehand.
    if (Accessoire3D* a = EnAccessoire3D(accessoire))
        a->GetMatriceTrans(m, i, j, echelle);
}

ServicesAccessoireKiv& GetServicesAccessoireKiv() {
    // Built on the first call and the same object afterwards. It outlives the calls, which lets
    // InstallerElements hand out its address.
    static ServicesAccessoireKiv services;
    return services;
}

ServicesElementsKiv& GetServicesElementsKiv() {
    static ServicesElementsKiv services;
    return services;
}

VerificationsCleanUpKiv& GetVerificationsCleanUpKiv() {
    static VerificationsCleanUpKiv verifications;
    return verifications;
}

void InstallerElements() {
    // The kinds are registered before the services are set, so code reached through a service
    // finds them in the factory.
    EnregistrerGenresElements();
    kiv::database::SetServicesElements(&GetServicesElementsKiv());
    kiv::database::SetVerificationsCleanUp(&GetVerificationsCleanUpKiv());
    SetIntersectionElement(&IntersectionElement);
    SetServicesCotationL(&GetServicesCotationLKiv());
    SetCopieCotationProjetee(&CopieCotationProjeteeKiv);
    SetServicesAccessoire(&GetServicesAccessoireKiv());
}

void RetirerElements() {
    // Services are withdrawn before the kinds they work on, and each setter receives null in place
    // of the object or function installed.
    SetServicesAccessoire(nullptr);
    SetCopieCotationProjetee(nullptr);
    SetServicesCotationL(nullptr);
    SetIntersectionElement(nullptr);
    kiv::database::SetVerificationsCleanUp(nullptr);
    kiv::database::SetServicesElements(nullptr);
    RetirerGenresElements();
}

}  // namespace kiv::elements
