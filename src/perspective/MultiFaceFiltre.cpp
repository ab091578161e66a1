#include "perspective/MultiFaceFiltre.h"

#include <array>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "elements/Bloc.h"
#include "elements/Ouv.h"
#include "perspective/BlocPers.h"
#include "perspective/EqListe.h"
#include "perspective/PersFac.h"
#include "perspective/PersSeg.h"
#include "perspective/VolBloc.h"
#include "perspective/VolTrou.h"

namespace kiv::perspective {

namespace {

// The block named `id` of the mesh's database, or null.
Bloc* BlocDe(MultiFace& maillage, uint32_t id) {
    return id != 0 ? EnBloc(maillage.Element(id)) : nullptr;
}

bool EstRaccord(int32_t type) {
    return type == ElemType::kRaccordL || type == ElemType::kRaccordT || type == ElemType::kRaccord18;
}

// Calls f for each child of the block.
template <class Fn>
void PourChaqueEnfant(Bloc& bloc, Fn f) {
    bloc.PourEnfants([&](ElemBase* c) { f(*c); });
}

void Vider(EqListe* l) {
    l->Init();
    l->AjouteFixe(kPA);
}

// The narrow anti-prism of each opening's hole; only the openings without
// reveals when `sansTableau`.
void FiltreOuv(EqListe* l, MultiFace& maillage, uint32_t idBloc, bool sansTableau) {
    Vider(l);
    Bloc* bloc = BlocDe(maillage, idBloc);
    if (bloc == nullptr)
        return;
    PourChaqueEnfant(*bloc, [&](ElemBase& c) {
        if (c.GetType() != ElemType::kOuv)
            return;
        const auto& ouv = static_cast<const Ouv&>(c);
        if (sansTableau && !ouv.IsOuvSansTab())
            return;
        VolTrou trou;
        CreeTrouOuv(ouv, trou, nullptr);
        trou.GetAntiEqTrouEtroite(*l);
    });
}

// The neighbours joined by junctions of type 16 or 18 on another face
// than the mesh's: their airbag, or their big airbag.
void FiltreVoisin(EqListe* l, MultiFace& maillage, uint32_t idBloc, bool grand) {
    Vider(l);
    Bloc* bloc = BlocDe(maillage, idBloc);
    if (bloc != nullptr) {
        const int16_t face = maillage.GetTypeMF();
        PourChaqueEnfant(*bloc, [&](ElemBase& c) {
            const int32_t type = c.GetType();
            if (type != ElemType::kRaccordT && type != ElemType::kRaccord18)
                return;
            const auto& r = static_cast<const ElemRelation&>(c);
            uint32_t autre = 0;
            if (r.GetIDMere() == idBloc && r.GetFace2() != face)
                autre = r.GetIDPere();
            else if (r.GetIDPere() == idBloc && r.GetFace1() != face)
                autre = r.GetIDMere();
            Bloc* voisin = BlocDe(maillage, autre);
            if (voisin == nullptr)
                return;
            VolBloc v;
            v.InitSansOuv(*voisin);
            if (grand)
                v.CalculBigAirBag(*l);
            else
                v.CalculAirBag(*l);
        });
    }
    if (l->EstVide())
        l->AjouteFixe(kVI);
}

}  // namespace

void CalculFiltreOuv(EqListe* l, MultiFace& maillage, uint32_t idBloc) {
    FiltreOuv(l, maillage, idBloc, false);
}

void CalculFiltreOuvSansTab(EqListe* l, MultiFace& maillage, uint32_t idBloc) {
    FiltreOuv(l, maillage, idBloc, true);
}

void CalculFiltreVoisin1(EqListe* l, MultiFace& maillage, uint32_t idBloc) {
    FiltreVoisin(l, maillage, idBloc, false);
}

void CalculFiltreVoisin2(EqListe* l, MultiFace& maillage, uint32_t idBloc) {
    FiltreVoisin(l, maillage, idBloc, true);
}

void GetFiltreEnfant(EqListe* l, MultiFace& maillage, unsigned char eteindre, uint32_t idVoisin, int16_t face) {
    Bloc* voisin = BlocDe(maillage, idVoisin);
    if (voisin == nullptr)
        return;
    BlocPers::CalculFiltre(*voisin, *l, face);
    if (eteindre == 1)
        voisin->VisibiliteFaceOFF(face);
}

void CalculFiltreEnfant(EqListe* l, MultiFace& maillage, uint32_t idBloc, unsigned char eteindre) {
    Vider(l);
    Bloc* bloc = BlocDe(maillage, idBloc);
    if (bloc == nullptr)
        return;
    const int16_t face = maillage.GetTypeMF();
    PourChaqueEnfant(*bloc, [&](ElemBase& c) {
        const int32_t type = c.GetType();
        if (type == ElemType::kOuv) {
            if (!c.Is(ElemFlag::kAffichageEcran))
                return;
            VolTrou trou;
            CreeTrouOuv(static_cast<const Ouv&>(c), trou, nullptr);
            trou.CalculEqT(*l);
            return;
        }
        if (!EstRaccord(type))
            return;
        const auto& r = static_cast<const ElemRelation&>(c);
        if (r.GetIDPere() == 0 || r.GetIDMere() == 0)
            return;
        // An L junction names the face in the low byte of its face code (the
        // high byte is the lateral face bounding the corner): the neighbour's
        // joined face too.
        const auto egale = [type, face](int16_t code) {
            return type == ElemType::kRaccordL ? (code & 0xFF) == (face & 0xFF) : code == face;
        };
        if (egale(r.GetFace2()) && r.GetIDMere() == idBloc)
            GetFiltreEnfant(l, maillage, eteindre, r.GetIDPere(), FaceDe(r.GetFace1()));
        else if (egale(r.GetFace1()) && r.GetIDPere() == idBloc)
            GetFiltreEnfant(l, maillage, eteindre, r.GetIDMere(), FaceDe(r.GetFace2()));
    });
}

namespace {

// A perspective segment on the stack with room for many visible pieces: a
// line that crosses several openings keeps every piece instead of the two
// that a segment of the smallest size can hold.
class SegmentCoupe {
public:
    static constexpr int32_t kPositions = 256;

    SegmentCoupe(const XPoint3& a, const XPoint3& b) {
        fSeg = new (fPlace.data()) PersSeg();
        const uint32_t voulu = PersSeg::EvalueTaille(kPositions);
        fSeg->SetTaille(voulu <= sizeof fPlace ? voulu : PersSeg::EvalueTaille());
        fSeg->Init(a, b);
    }
    ~SegmentCoupe() { fSeg->~PersSeg(); }
    SegmentCoupe(const SegmentCoupe&) = delete;
    SegmentCoupe& operator=(const SegmentCoupe&) = delete;
    PersSeg* operator->() { return fSeg; }

    // Each visible piece appended to the mesh; their count.
    int32_t Ajouter(MultiFace& maillage) {
        const int32_t n = fSeg->GetNbSousElement();
        for (int32_t i = 0; i < n; ++i)
            maillage.AjouterSegment(fSeg->GetDebutSousElement(i), fSeg->GetFinSousElement(i));
        return n;
    }

private:
    std::array<uint64_t, (sizeof(PersSeg) + 4 * kPositions + 256) / 8> fPlace{};
    PersSeg* fSeg;
};

}  // namespace

int32_t AddSegFiltre(MultiFace& maillage, const XPoint3& a, const XPoint3& b, EqListe& l1, EqListe& l2) {
    SegmentCoupe s(a, b);
    s->PartVisible(l1);
    if (s->GetNbSousElement() > 0 && !l2.EstVide())
        s->PartVisible(l2);
    return s.Ajouter(maillage);
}

int32_t ServicesMultiFaceKiv::AjoutSegmentFiltre(MultiFace& maillage, const XPoint3& a, const XPoint3& b,
                                                 EqListe& masques) {
    if (masques.EstVide()) {
        maillage.AjouterSegment(a, b);
        return 1;
    }
    SegmentCoupe s(a, b);
    s->PartVisible(masques);
    return s.Ajouter(maillage);
}

namespace {

// The shared working buffers of a face's construction: the facet and the
// two mask lists, kept from one face to the next.
constexpr uint32_t kTailleFacette = 64000;
constexpr uint32_t kTailleListe = 32000;

struct Tampons {
    std::vector<uint64_t> facette = std::vector<uint64_t>(kTailleFacette / 8);
    std::vector<uint64_t> a = std::vector<uint64_t>(kTailleListe / 8);
    std::vector<uint64_t> b = std::vector<uint64_t>(kTailleListe / 8);
};

}  // namespace

void ServicesMultiFaceKiv::FaceVisible(MultiFace& maillage, ElemBase& pere) {
    if (pere.GetType() != ElemType::kBloc)
        return;
    const int16_t face = maillage.GetTypeMF();
    if (face < 0 || face > 5)
        return;
    static Tampons tampons;
    const uint32_t idPere = pere.GetID();
    XPoint3 coins[4];
    static_cast<Bloc&>(pere).GetContourFace(uint32_t(face), coins);

    PersFac* f = new (tampons.facette.data()) PersFac();
    f->SetTaille(kTailleFacette);
    f->Init(coins);
    EqListe* a = new (tampons.a.data()) EqListe();
    a->Init(kTailleListe, kCA);
    EqListe* b = new (tampons.b.data()) EqListe();
    b->Init(kTailleListe, kCA);

    // A face without openings or joined blocks on it has nothing to cut
    // away: a list holding only its global mask is not asked.
    CalculFiltreEnfant(a, maillage, idPere, 1);
    if (!a->EstVide())
        f->PartVisible(*a);
    CalculFiltreVoisin1(a, maillage, idPere);
    f->PartVisible(*a);
    CalculFiltreOuvSansTab(b, maillage, idPere);
    CalculFiltreVoisin2(a, maillage, idPere);
    f->GetMultiFace(&maillage, *a, *b);
    CalculFiltreOuv(b, maillage, idPere);
    maillage.AjoutSegments(*b, idPere);

    b->~EqListe();
    a->~EqListe();
    f->~PersFac();
}

ServicesMultiFaceKiv& GetServicesMultiFaceKiv() {
    static ServicesMultiFaceKiv services;
    return services;
}

}  // namespace kiv::perspective
