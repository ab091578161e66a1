#include "perspective/PersFace.h"

#include <cstddef>
#include <new>

#include "database/BaseDD.h"
#include "database/ProcAction.h"
#include "elements/StyleHachure.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/PersGroupe.h"
#include "perspective/ServicesBDDPers.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersFac, "PersFace");
}

// Style kind of an opaque fill.
constexpr int32_t kGenreOpaque = 2;

}  // namespace

uint32_t PersFace::GetFixe() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<uint32_t>(offsetof(PersFace, fCoup));
#pragma GCC diagnostic pop
}

void PersFace::Init() {
    PersObj::Init();
    SetAttribut();
    InitLum();
    fHachure.Init();
    fTexte.Init();
    fCotation.Init();
    fTypeFace = kFaceSimple;
    for (XPoint3& c : fCoin)
        c = XPoint3(0, 0, 0);
    SetCoupe(kCA);
}

void PersFace::Init(const XPoint3* quatre) {
    SetAttribut();
    InitLum();
    fHachure.Init();
    fTexte.Init();
    fTypeFace = kFaceSimple;
    InitContour(quatre);
}

void PersFace::Init(const XPoint3* quatre, const Attribut& a) {
    Init(quatre);
    SetAttribut(a);
}

void PersFace::Init0(const XPoint3* quatre) {
    Init(quatre);
    SetCoupe(kCA);
}

void PersFace::Init0(const XPoint3* quatre, const Attribut& a) {
    Init(quatre, a);
    SetCoupe(kCA);
}

void PersFace::Init0(const PersFace& f) {
    CopieSurface(f);
    fHachure.Init(f.fHachure);
    fTexte.Init();
    SetCoupe(kCA);
}

void PersFace::Init(const PersFace& f) {
    Init(f, f.fCoup);
}

void PersFace::Init(const PersFace& f, const CoupFac& coup) {
    if (&f != this) {
        CopieSurface(f);
        fHachure.Init(f.fHachure);
        fTexte.Init(f.fTexte);
        fCotation.Init(f.fCotation);
        fTypeFace = f.fTypeFace;
    }
    if (&coup != &fCoup)
        fCoup.Init(coup);
    OublieTaille();
}

void PersFace::SaveNewDecoupage(PersGroupe& groupe, const CoupFac& coup) const {
    groupe.AjouteFace(*this, coup);
}

// --- hatch kinds --------------------------------------------------------------------

int32_t PersFace::GenreHachure() const {
    BaseDD* base = fHachure.GetBase();
    if (base == nullptr || fHachure.GetStyle() == 0)
        return -1;
    auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
    if (liste == nullptr)
        return -1;
    ElemListe* e = liste->GetElementFast(fHachure.GetStyle());
    if (e == nullptr)
        return -1;
    auto* style = static_cast<StyleHachure*>(e);
    const int32_t genre = style->EstEffacable() ? -1 : style->GetGenre();
    liste->Unlock();
    return genre;
}

bool PersFace::IsContourBitMap() const {
    return fTypeFace == kFaceHachure && GenreHachure() == kGenreOpaque;
}

bool PersFace::IsVraieHachure() const {
    return fTypeFace == kFaceHachure && GenreHachure() != kGenreOpaque;
}

// --- sizes --------------------------------------------------------------------------

uint32_t PersFace::CalculTaille() const {
    return StockeTaille(TailleAlignee(GetFixe() + fCoup.GetTailleMax()));
}

uint32_t PersFace::GetTailleCopie() const {
    return EvalueTaille(fCoup.GetNbCoupure());
}

void PersFace::SetTaille(uint32_t taille) {
    PersObj::SetTaille(taille);
    if (taille >= EvalueTaille())
        fCoup.SetMaxCoupure(CoupFac::GetNbCoupure((taille - GetFixe()) & ~7u));
    OublieTaille();
}

void PersFace::SetVraieTaille() {
    fCoup.SetVraieTaille();
    OublieTaille();
    PersObj::SetTaille(GetTaille());
}

void PersFace::Copie(PersObj* place, uint32_t taille) const {
    PersFace* c = new (place) PersFace();
    c->SetTaille(taille);
    c->Init(*this);
}

// --- drawing ------------------------------------------------------------------------

void PersFace::TraceHachureContour(TDessin* dessin, bool ferme) const {
    DessinPers* d = ContextePers(dessin);
    if (d == nullptr)
        return;
    // BalayageSousFac hands over the sub-facets with more than 2 distinct
    // corners only.
    class ActionHachure : public ProcAction {
    public:
        ActionHachure(DessinPers& d, const PHachure& h, bool f) : fD(d), fH(h), fFerme(f) {}
        int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& e) override {
            const XPoint3 q[4] = {a, b, c, e};
            fD.DrawHachure(q, fH.GetStyle(), fH.GetBase(), fFerme);
            return 0;
        }

    private:
        DessinPers& fD;
        const PHachure& fH;
        bool fFerme;
    };
    ActionHachure action(*d, fHachure, ferme);
    BalayageSousFac(action);
}

void PersFace::TraceSur(TDessin* dessin, unsigned char eclaire) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceSimple) {
        if (eclaire)
            TraceFaceEclairee(dessin);
        else
            TraceFaceSimple(dessin);
    } else if (IsContourBitMap()) {
        TraceHachure(dessin);
    }
}

void PersFace::TraceLin(TDessin* dessin) const {
    if (EstVide())
        return;
    // Text and dimension faces are drawn by their origin element's support
    // drawing, which the text and dimension kinds provide.
    if (fTypeFace == kFaceTexte || fTypeFace == kFaceCotation)
        return;
    if (IsVraieHachure())
        TraceHachure(dessin);
}

void PersFace::Trace(TDessin* dessin) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceHachure)
        TraceFaceCoupe(dessin);
    else if (fTypeFace == kFaceSimple)
        TraceFaceSimple(dessin);
}

// --- conversion ---------------------------------------------------------------------

uint32_t PersFace::GetTailleBDD() const {
    ServicesBDDPers* services = GetServicesBDDPers();
    if (services == nullptr || EstVide())
        return 0;
    const int32_t b = GetNbSousFacette();
    return services->TailleMultiFace(4 * b, 0, 0, b);
}

void PersFace::GetFaceSimple(BaseDD* base, Projection* projection) const {
    const int32_t r = MaillageBDD(base, projection, GetAttribut());
    if (r == 1)
        Bug(projection != nullptr ? 774 : 776, __LINE__);
    else if (r == 2)
        Bug(projection != nullptr ? 775 : 777, __LINE__);
}

void PersFace::GetBDD(BaseDD* base) const {
    GetBDD(base, nullptr);
}

void PersFace::GetBDD(BaseDD* base, Projection* projection) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceSimple)
        GetFaceSimple(base, projection);
}

void PersFace::GetBDDSur(BaseDD* base) const {
    GetBDDSur(base, nullptr);
}

void PersFace::GetBDDSur(BaseDD* base, Projection* projection) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceSimple)
        GetFaceSimple(base, projection);
}

void PersFace::GetBDDLin(BaseDD*) const {}

void PersFace::GetBDDLin(BaseDD*, Projection*) const {}
