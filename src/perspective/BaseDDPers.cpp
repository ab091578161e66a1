/*
 * Builds database elements from perspective results and derives room outlines and roofs from the
 * blocks of a database. The element makers share one path: get room from the database, fill the
 * element, set its attribute, then register it and unlock. GenererSurface starts from a rectangle,
 * lets each living block hide its part, and returns the outline and area of what remains about a
 * point. GenererRoof passes that outline to the roof builder and stores the panes in one
 * multi-face. Beware of the results: the Ajoute functions return 1 on success and 0 on failure,
 * whereas GenererRoof returns 0 on success.
 */
#include "perspective/BaseDDPers.h"

#include <cstddef>
#include <new>

#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "perspective/Attribut.h"
#include "perspective/BilanPers.h"
#include "perspective/BlocPers.h"
#include "perspective/EqListe.h"
#include "perspective/PContourRoof.h"
#include "perspective/PFace4.h"
#include "perspective/PersFace.h"
#include "perspective/ServicesBDDPers.h"
#include "values/ElemParam.h"

namespace kiv::perspective {

namespace {

const char* const kFichier = "Source/S2/Pers/S/PersApel";
const char* const kClasse = "BaseDD";

// Room of the face the room detector cuts, in bytes: its cut record takes
// every word behind the fixed part.
constexpr size_t kOctetsFace = 65536;
constexpr size_t kOctetsMasque = 8192;
// Size of both point arrays in GenererRoof and the limit given to GenererSurface; they have to
// change together.
constexpr int32_t kPointsRoof = 100;
constexpr uint32_t kTailleRoof = 32000;
// GenererRoof returns this both when it gets no multi-face and when the mesh fills up before the
// last pane.
constexpr int32_t kPlusDeMemoire = 512;

// The colour is a separate argument because lines and contours take the segment colour and
// multi-faces the face colour. Texture and thickness are narrowed to 16 bits.
void PoserAttribut(ElemBase& e, const Attribut& a, uint32_t couleur) {
    e.SetCouleur(couleur);
    e.SetTexture(static_cast<int16_t>(a.GetTexture()));
    e.SetEpaisseur(static_cast<int16_t>(a.GetEpais()));
}

// Registers the element built at the end of the data block in the current
// operation and releases the record locks.
void Enregistrer(BaseDD& base, ElemBase* e) {
    e->CalculEncombrement();
    base.AjouterElement(e, 0, 0);
    base.Unlock();
}

}  // namespace

int32_t AjouteSeg(BaseDD& base, const XPoint3& p, const XPoint3& q, const Attribut& a, ElemParam* params) {
    // A segment with coincident ends is skipped but counts as success, so a result of 1 does not
    // prove that an element was added.
    if (p.EstProcheDe(q))
        return 1;
    Segment3* s = base.Nouveau<Segment3>();
    if (s == nullptr) {
        gBilanPers.SetBug(129, __LINE__, kFichier, kClasse);
        return 0;
    }
    s->IElement3D(&base, params);
    s->SetPt1(p);
    s->SetPt2(q);
    PoserAttribut(*s, a, a.GetCouleurSeg());
    Enregistrer(base, s);
    return 1;
}

int32_t AjoutePntB(BaseDD& base, const XPoint3& p, double valeur, const Attribut& a, ElemParam& params) {
    PntB* b = base.Nouveau<PntB>();
    if (b == nullptr) {
        gBilanPers.SetBug(128, __LINE__, kFichier, kClasse);
        return 0;
    }
    b->IPntB(p, &base, &params, valeur);
    PoserAttribut(*b, a, a.GetCouleurSeg());
    Enregistrer(base, b);
    return 1;
}

int32_t AjouteCercle(BaseDD& base, const XPoint3* trois, unsigned char flag, const Attribut& a,
                     ElemParam& params) {
    Cercle* c = base.Nouveau<Cercle>();
    if (c == nullptr) {
        gBilanPers.SetBug(127, __LINE__, kFichier, kClasse);
        return 0;
    }
    // The caller's third point is passed second and its second point last; keep this order when
    // changing the call.
    c->ICercle(trois[0], trois[2], trois[1], &base, &params);
    PoserAttribut(*c, a, a.GetCouleurSeg());
    // Only the value 1 asks for a full circle; 2, for instance, gives false like 0.
    c->SetFlag(ElemFlag::kPleinCercle, flag == 1);
    Enregistrer(base, c);
    return 1;
}

int32_t AjouterContourN(BaseDD& base, const XPoint3* points, int32_t n, const Attribut& a, uint32_t brosse) {
    // The count is stored as a 16-bit signed number below, so anything above 32767 is refused
    // here, without an anomaly.
    if (points == nullptr || n <= 0 || n > INT16_MAX)
        return 0;
    // Exact room for one header and n points, with nothing to spare: the loop below must not add
    // more than n.
    const uint32_t taille = static_cast<uint32_t>(sizeof(Contour)) + Contour::kTailleEntete +
                            static_cast<uint32_t>(Contour::kTaillePoint) * static_cast<uint32_t>(n);
    void* place = base.GetNouveau(taille);
    if (place == nullptr) {
        gBilanPers.SetBug(694, __LINE__, kFichier, kClasse);
        return 0;
    }
    // Constructed in place in the database's room, so it is never deleted here. The sizes are set
    // after the constructor has run.
    Contour* c = ::new (place) Contour();
    c->SetTaille(taille);
    c->SetTailleMax(taille);
    c->IElemBase(&base, nullptr);
    PoserAttribut(*c, a, a.GetCouleurSeg());
    c->FlagON(Contour::kFerme | Contour::kRempli | Contour::kFace);
    c->FlagOFF(Contour::kTrace);
    c->SetBrosse(brosse);
    c->SetNormal(XVecteur3(0, 0, 1));
    c->AddNewType(Contour::kPoints, static_cast<int16_t>(n));
    for (int32_t i = 0; i < n; ++i)
        c->AddPt(points[i]);
    Enregistrer(base, c);
    return 1;
}

// Drops corners that coincide with the one kept before, so a facet with a collapsed side becomes a
// triangle: A, A, B, C gives A, B, C. Fewer than three distinct corners log 675 and add nothing.
int32_t AjouterContour34(BaseDD& base, const XPoint3* quatre, const Attribut& a, uint32_t brosse) {
    XPoint3 gardes[4];
    int32_t n = 0;
    gardes[n++] = quatre[0];
    for (int32_t i = 1; i < 4; ++i)
        if (!quatre[i].EstProcheDe(gardes[n - 1]))
            gardes[n++] = quatre[i];
    // The loop compares neighbours only, so the last corner is checked against the first here. A,
    // B, B, A is kept as A, B, A, then cut to A, B and refused.
    if (n > 1 && gardes[n - 1].EstProcheDe(gardes[0]))
        --n;
    if (n < 3) {
        gBilanPers.SetBug(675, __LINE__, kFichier, kClasse);
        return 0;
    }
    return AjouterContourN(base, gardes, n, a, brosse);
}

// The multi-face comes back unregistered: the caller adds its facets, then computes the extent,
// registers it and unlocks, as GenererRoof does.
MultiFace* GetMultiFace(BaseDD& base, uint32_t taille, const Attribut& a) {
    // A size too small for the class itself is refused before any room is taken and logged like a
    // failed allocation.
    MultiFace* m = taille < sizeof(MultiFace) ? nullptr : MultiFace::Nouveau(base, taille);
    if (m == nullptr) {
        gBilanPers.SetBug(126, __LINE__, kFichier, kClasse);
        return nullptr;
    }
    m->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    m->SetTailleMax(taille);
    PoserAttribut(*m, a, a.GetCouleurFac());
    m->SetBrosse(a.GetBrosseFac());
    return m;
}

void FiltrerRoomDetector(ElemBase& bloc, PersFace& face) {
    alignas(16) unsigned char zoneMasque[kOctetsMasque];
    EqListe* l = ::new (zoneMasque) EqListe();
    l->Init(static_cast<uint32_t>(sizeof zoneMasque), kVI);
    l->AjouteFixe(kPA);
    // The block's stone; for the room detector no opening pierces it.
    BlocPers::CreeMasqueInt(static_cast<Bloc&>(bloc), *l);
    // An empty mask hides nothing, so the face is left as it is.
    if (!l->EstVide())
        face.PartVisible(*l);
    // The list lives in a local byte zone, so its destructor has to be called by hand.
    l->~EqListe();
}

int32_t GenererSurface(BaseDD& base, const XPoint3& p, const XVecteur3& n, const XVecteur3& taille, int32_t max,
                       XPoint3* out, double* aire) {
    // Set first, so that the area is defined even when the face ends up wholly hidden.
    if (aire != nullptr)
        *aire = 0;
    PFace4 rect;
    rect.InitCentre(p, n, taille);
    // When taille yields a flat rectangle with this normal, only its length is used as the size.
    if (rect.IsAplati())
        rect.InitCentre(p, n, taille.Norme());

    // One static zone serves every call, which keeps 64 KB off the stack but means that two calls
    // must not overlap.
    alignas(16) static unsigned char zoneFace[kOctetsFace];
    PersFace* face = ::new (zoneFace) PersFace();
    face->Init(static_cast<uint32_t>(sizeof zoneFace));
    face->InitRectangle(rect);

    const uint32_t nb = base.GetNbElem();
    // Ids run from 1 to nb inclusive. The loop stops early once nothing of the face is left to
    // hide.
    for (uint32_t id = 1; id <= nb && !face->EstVide(); ++id) {
        ElemBase* e = base.GetElem(id);
        // FiltrerRoomDetector casts the element to Bloc without checking, so the type test here
        // must stay ahead of it.
        if (e == nullptr || e->GetType() != 1 || !e->Is(ElemFlag::kVivant))
            continue;
        FiltrerRoomDetector(*e, *face);
    }
    base.Unlock();

    int32_t count = 0;
    if (!face->EstVide()) {
        face->EnleveAutourDe(p);
        face->Simplifier();
        // Without an output array the outline is skipped and the count is 0, but the area is still
        // measured.
        count = out != nullptr && max > 0 ? face->GetContourVI(out, max) : 0;
        if (aire != nullptr)
            *aire = face->EstVide() ? 0 : face->GetAire();
    }
    face->~PersFace();
    return count;
}

int32_t GenererRoof(BaseDD& base, const XPoint3& p, const XVecteur3& n, const XVecteur3& taille, double angle,
                    double elargir) {
    XPoint3 points[kPointsRoof];
    XPoint3 interne[kPointsRoof];
    double aire = 0;
    // At most kPointsRoof points come back, so nb fits both arrays handed to the roof.
    const int32_t nb = GenererSurface(base, p, n, taille, kPointsRoof, points, &aire);
    PContourRoof roof;
    roof.Init(points, interne, nb);
    roof.EnleveAligne();
    roof.Elargir(elargir);

    Attribut a;
    a.InitRoof();
    ServicesBDDPers* services = GetServicesBDDPers();
    MultiFace* m = services != nullptr ? services->GetMultiFace(&base, kTailleRoof, a) : nullptr;
    if (m == nullptr) {
        // Nothing was made: the caller must not take the database's last
        // element for the roof.
        gBilanPers.SetBug(0, __LINE__, kFichier, kClasse);
        return kPlusDeMemoire;
    }
    const int32_t code = services->SetNbPSFMini(m);
    if (code != 0) {
        gBilanPers.SetBug(0, __LINE__, kFichier, kClasse);
        return code;
    }
    // The result is held back rather than returned at once, because even a partial mesh must be
    // registered and the database unlocked first.
    const int32_t r = roof.GetToutPan(m, angle);
    m->CalculEncombrement();
    base.AjouterElement(m, 1, 0);
    base.Unlock();
    if (r == PContourRoof::kPlein) {
        // The mesh is kept as far as it went; the caller learns that panes
        // are missing.
        gBilanPers.SetBug(0, __LINE__, kFichier, kClasse);
        return kPlusDeMemoire;
    }
    return 0;
}

}  // namespace kiv::perspective
