// Building a face mesh: appending points, segments and facets, the
// constructions from history (face of a block, two-slope roof) and the
// clean-up of equal items.
#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "database/Historique.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "geometry/PVX.h"
#include "geometry/Plan.h"
#include "geometry/PtVecBDD.h"
#include "values/ElemParam.h"

namespace {

uint64_t Aligne8(uint64_t n) {
    return (n + 7) & ~uint64_t(7);
}

}  // namespace

bool MultiFace::Ouvrir(uint64_t offset, uint32_t octets) {
    const uint64_t fin = FinDonnees();
    const uint64_t histAvant = TailleSansHistorique(fNbPoint, fNbSegment, fNbFacette3, fNbFacette4);
    const uint64_t histOctets = taille > histAvant ? taille - histAvant : 0;
    const uint64_t histApres = Aligne8(sizeof(MultiFace) + fin + octets);
    if (histApres + histOctets > tailleMax)
        return false;
    auto* record = reinterpret_cast<unsigned char*>(this);
    // The history first: its new place lies behind the arrays' new end.
    if (histOctets != 0)
        std::memmove(record + histApres, record + histAvant, histOctets);
    std::memmove(Donnees() + offset + octets, Donnees() + offset, fin - offset);
    taille = uint32_t(histApres + histOctets);
    return true;
}

uint32_t MultiFace::AjouterPoint(const XPoint3& p) {
    if (fBase == nullptr || fBase->TransformeIdentite()) {
        // The stored points are the points: the same test as EstProcheDe,
        // straight on the array (a face builds hundreds of points, each
        // looked up against all before it).
        const double e = PVX::epsilon;
        const unsigned char* d = Donnees();
        for (uint32_t i = 0; i < fNbPoint; ++i, d += kTaillePoint) {
            double q[3];
            std::memcpy(q, d, sizeof q);
            if (Abs(q[0] - p.x) <= e && Abs(q[1] - p.y) <= e && Abs(q[2] - p.z) <= e)
                return i;
        }
    } else {
        for (uint32_t i = 0; i < fNbPoint; ++i)
            if (GetPoint(i).EstProcheDe(p))
                return i;
    }
    if (fNbPoint >= kEchec - 1 || !Ouvrir(OffsetSegments(), kTaillePoint))
        return kEchec;
    SetPoint(fNbPoint, p);
    return fNbPoint++;
}

uint32_t MultiFace::AjouterSegment(const XPoint3& a, const XPoint3& b) {
    const uint32_t i1 = AjouterPoint(a);
    const uint32_t i2 = AjouterPoint(b);
    if (i1 == kEchec || i2 == kEchec || fNbSegment >= kEchec - 1 ||
        !Ouvrir(OffsetFacettes3(), kTailleSegment))
        return kEchec;
    SetSegment(fNbSegment, i1, i2);
    return fNbSegment++;
}

uint32_t MultiFace::AjouterFacette3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    const uint32_t i[3] = {AjouterPoint(a), AjouterPoint(b), AjouterPoint(c)};
    if (i[0] == kEchec || i[1] == kEchec || i[2] == kEchec)
        return kEchec;
    if (i[0] == i[1] || i[0] == i[2] || i[1] == i[2])
        return kEchec;
    if (fNbFacette3 >= kEchec - 1 || !Ouvrir(OffsetFacettes4(), kTailleFacette3))
        return kEchec;
    ++fNbFacette3;
    SetFacette3(fNbFacette3 - 1, i);
    return fNbFacette3 - 1;
}

uint32_t MultiFace::AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    const uint32_t i[4] = {AjouterPoint(a), AjouterPoint(b), AjouterPoint(c), AjouterPoint(d)};
    if (i[0] == kEchec || i[1] == kEchec || i[2] == kEchec || i[3] == kEchec)
        return kEchec;
    if (i[0] == i[1] || i[0] == i[2] || i[0] == i[3])
        return AjouterFacette3(b, c, d);
    if (i[1] == i[2] || i[1] == i[3])
        return AjouterFacette3(a, c, d);
    if (i[2] == i[3])
        return AjouterFacette3(a, b, d);
    if (fNbFacette4 >= kEchec - 1 || !Ouvrir(FinDonnees(), kTailleFacette4))
        return kEchec;
    ++fNbFacette4;
    SetFacette4(fNbFacette4 - 1, i);
    return fNbFacette4 - 1;
}

// --- the engine's services ---

int32_t ServicesMultiFace::AjoutSegmentFiltre(MultiFace& maillage, const XPoint3& a, const XPoint3& b,
                                              EqListe&) {
    maillage.AjouterSegment(a, b);
    return 1;
}

void ServicesMultiFace::FaceVisible(MultiFace&, ElemBase&) {}

namespace {

ServicesMultiFace gServicesDefaut;
ServicesMultiFace* gServices = &gServicesDefaut;

}  // namespace

void SetServicesMultiFace(ServicesMultiFace* services) {
    gServices = services != nullptr ? services : &gServicesDefaut;
}

ServicesMultiFace& GetServicesMultiFace() {
    return *gServices;
}

// --- filtered segments and junction lines ---

int32_t MultiFace::AjoutSegmentFiltre(const XPoint3& a, const XPoint3& b, EqListe& masques) {
    return GetServicesMultiFace().AjoutSegmentFiltre(*this, a, b, masques);
}

bool MultiFace::TestSegIntersection(const XPlan& a, const XPlan& b, const XPoint3& p1, const XPoint3& p2) {
    if (!(a.Distance(p1) < 1.0 && a.Distance(p2) < 1.0 && b.Distance(p1) < 1.0 && b.Distance(p2) < 1.0))
        return false;
    if (a.EstParallele(b))
        return false;
    const XVecteur3 na = a.GetNormal().GetFauxVecteur(1000.0);
    const XVecteur3 nb = b.GetNormal().GetFauxVecteur(1000.0);
    return (na ^ nb).Norme() > 1e-6;
}

namespace {

constexpr uint32_t kNbFace = 6;

// The four faces of one side of an L junction, from its 16-bit face code:
// Hi (high byte) and its opposite, L (the first face lateral to the low
// byte that is neither of those) and its opposite. False for a code naming
// no face.
bool FacesDuCote(uint16_t code, uint32_t* quatre) {
    const uint32_t bas = code & 0xFF;
    const uint32_t hi = code >> 8;
    if (bas >= kNbFace || hi >= kNbFace)
        return false;
    const uint32_t hiOpp = BlocGeo::GetFaceOppose(hi);
    uint32_t laterales[4];
    BlocGeo::GetFaceLateral(bas, laterales);
    uint32_t l = laterales[2];
    for (uint32_t f : laterales)
        if (f != hi && f != hiOpp) {
            l = f;
            break;
        }
    quatre[0] = hi;
    quatre[1] = hiOpp;
    quatre[2] = l;
    quatre[3] = BlocGeo::GetFaceOppose(l);
    return true;
}

}  // namespace

void MultiFace::AjoutSegments(EqListe& masques, uint32_t idPere) {
    ElemBase* e = Element(idPere);
    if (e == nullptr || e->GetType() != ElemType::kBloc || fTypeMF < 0 || uint32_t(fTypeMF) >= kNbFace)
        return;
    const uint32_t type = uint32_t(fTypeMF);
    XPoint3 coins[4];
    static_cast<Bloc*>(e)->GetContourFace(type, coins);
    const uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    uint32_t n = 0;
    for (ElemBase* r = e->GetFirstEnfant(ElemType::kRaccordL); r != nullptr && n++ <= guard;) {
        auto* raccord = static_cast<ElemRelation*>(r);
        const auto code1 = uint16_t(raccord->GetFace1());
        const auto code2 = uint16_t(raccord->GetFace2());
        uint16_t ceCode = 0;
        uint16_t autreCode = 0;
        uint32_t idAutre = 0;
        if ((code1 & 0xFF) == type && raccord->GetIDPere() == idPere) {
            ceCode = code1;
            autreCode = code2;
            idAutre = raccord->GetIDMere();
        } else if ((code2 & 0xFF) == type && raccord->GetIDMere() == idPere) {
            ceCode = code2;
            autreCode = code1;
            idAutre = raccord->GetIDPere();
        }
        const uint32_t idRaccord = r->GetID();
        ElemBase* autre = idAutre != 0 ? Element(idAutre) : nullptr;
        uint32_t ceux[4];
        uint32_t eux[4];
        if (autre != nullptr && autre->GetType() == ElemType::kBloc && FacesDuCote(ceCode, ceux) &&
            FacesDuCote(autreCode, eux)) {
            XPlan plansCe[kNbFace];
            XPlan plansAutre[kNbFace];
            for (uint32_t f = 0; f < kNbFace; ++f)
                autre->GetPlan(plansAutre[f], f);
            e = Element(idPere);
            for (uint32_t f = 0; f < kNbFace; ++f)
                e->GetPlan(plansCe[f], f);
            // (Hi, oHi), (HiOpp, oHiOpp), (L, oL), (LOpp, oL), (LOpp, oLOpp).
            static constexpr int kPaires[5][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}};
            for (int k = 0; k < 4; ++k) {
                const XPoint3& a = coins[k];
                const XPoint3& b = coins[(k + 1) & 3];
                for (const auto& p : kPaires)
                    if (TestSegIntersection(plansCe[ceux[p[0]]], plansAutre[eux[p[1]]], a, b))
                        AjoutSegmentFiltre(a, b, masques);
            }
        }
        // Appending may have moved the database's records: find them again.
        e = Element(idPere);
        r = e != nullptr ? Element(idRaccord) : nullptr;
        if (e == nullptr || r == nullptr)
            return;
        r = e->GetNextEnfant(r, ElemType::kRaccordL);
    }
}

// --- constructions from history ---

int16_t MultiFace::ExecuteHisto(Historique* history) {
    if (history == nullptr)
        return -1;
    switch (history->GetNumFonction()) {
    case 331:
    case kFaceDeBloc:
        return FaceDeBloc(history);
    case kFonction1800:
        return Toiture2Pans(history);
    default:
        return -1;
    }
}

int16_t MultiFace::FaceDeBloc(Historique* history) {
    fNbPoint = fNbSegment = fNbFacette3 = fNbFacette4 = 0;
    const uint32_t histoire = history != nullptr ? history->GetTaille() : Historique::TailleMemoire(0, 0);
    taille = uint32_t(TailleSansHistorique(0, 0, 0, 0) + histoire);
    ElemBase* pere = Element(GetIDPere());
    // A father that is no block has no face to show.
    if (pere == nullptr || pere->GetType() != ElemType::kBloc)
        return -1;
    pere->FlagON(ElemFlag::kListeGL);
    SetCouleur(pere->GetCouleur(1));
    ElemParam params;
    pere->GetElemParam(&params);
    SetElemParam(&params);
    if (fTypeMF >= 0 && uint32_t(fTypeMF) < kNbFace)
        GetServicesMultiFace().FaceVisible(*this, *pere);
    Modified();
    return 0;
}

int16_t MultiFace::Toiture2Pans(Historique* history) {
    if (history == nullptr)
        return -1;
    // The two eave edges: the top edge of lateral face m of each block.
    XPoint3 P[6];
    for (uint32_t k = 0; k < 2; ++k) {
        PntC* pc = nullptr;
        const int16_t code = history->GetPntCPtr(&pc, k + 1);
        if (code != 0)
            return code;
        const int32_t m = pc->GetMod1();
        ElemBase* e = Element(pc->GetId1());
        if (e == nullptr || e->GetType() != ElemType::kBloc || m < 0 || m > 3)
            return -1;
        const auto* bloc = static_cast<const Bloc*>(e);
        P[2 * k] = bloc->GetPtHaut(uint32_t(m));
        P[2 * k + 1] = bloc->GetPtHaut(uint32_t(m + 1) & 3);
    }
    double h = 0.0;
    const int16_t code = history->GetParam(&h, 1);
    if (code != 0)
        return code;
    // The record holds 6 points, 9 segments, 2 triangles and 3 quads; one
    // that does not is given them while its history is held aside, when its
    // capacity allows.
    if (fNbPoint != 6 || fNbSegment != 9 || fNbFacette3 != 2 || fNbFacette4 != 3) {
        const uint64_t besoin = TailleSansHistorique(6, 9, 2, 3) + history->GetTaille();
        if (HasHistorique() || besoin > tailleMax)
            return -1;
        fNbPoint = 6;
        fNbSegment = 9;
        fNbFacette3 = 2;
        fNbFacette4 = 3;
        taille = uint32_t(besoin);
    }
    EnlevePapillon(P[0], P[1], P[2], P[3]);
    const XVecteur3 haut(0.0, 0.0, h);
    P[4] = P[0] + (P[3] - P[0]) / 2.0 + haut;
    P[5] = P[1] + (P[2] - P[1]) / 2.0 + haut;
    for (uint32_t i = 0; i < 6; ++i)
        SetPoint(i, P[i]);
    static constexpr uint32_t kSegments[9][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4},
                                                 {4, 3}, {1, 5}, {5, 2}, {4, 5}};
    for (uint32_t i = 0; i < 9; ++i)
        SetSegment(i, kSegments[i][0], kSegments[i][1]);
    static constexpr uint32_t kPignons[2][3] = {{0, 4, 3}, {1, 5, 2}};
    for (uint32_t i = 0; i < 2; ++i)
        SetFacette3(i, kPignons[i]);
    static constexpr uint32_t kPans[3][4] = {{0, 1, 2, 3}, {0, 4, 5, 1}, {2, 5, 4, 3}};
    for (uint32_t i = 0; i < 3; ++i)
        SetFacette4(i, kPans[i]);
    Modified();
    return code;
}

// --- clean-up ---

uint32_t MultiFace::Fermer(uint64_t offset, uint32_t octets) {
    const uint64_t fin = FinDonnees();
    const uint64_t histAvant = TailleSansHistorique(fNbPoint, fNbSegment, fNbFacette3, fNbFacette4);
    const uint64_t histOctets = taille > histAvant ? taille - histAvant : 0;
    std::memmove(Donnees() + offset, Donnees() + offset + octets, fin - offset - octets);
    const uint64_t histApres = Aligne8(sizeof(MultiFace) + fin - octets);
    auto* record = reinterpret_cast<unsigned char*>(this);
    if (histOctets != 0)
        std::memmove(record + histApres, record + histAvant, histOctets);
    const uint32_t avant = taille;
    taille = uint32_t(histApres + histOctets);
    const uint32_t retire = avant > taille ? avant - taille : 0;
    tailleMax = tailleMax > retire ? tailleMax - retire : taille;
    return retire;
}

template <class Fn>
void MultiFace::PourChaqueIndice(Fn f) {
    for (uint64_t o = OffsetSegments(); o < OffsetFacettes3(); o += 4)
        Ecrit32(o, f(Lit32(o)));
    for (uint32_t n = 0; n < fNbFacette3; ++n) {
        const uint64_t o = OffsetFacettes3() + uint64_t(kTailleFacette3) * n;
        for (uint64_t i = 0; i < 3; ++i)
            Ecrit32(o + 4 * i, f(Lit32(o + 4 * i)));
    }
    for (uint32_t n = 0; n < fNbFacette4; ++n) {
        const uint64_t o = OffsetFacettes4() + uint64_t(kTailleFacette4) * n;
        for (uint64_t i = 0; i < 4; ++i)
            Ecrit32(o + 4 * i, f(Lit32(o + 4 * i)));
    }
}

uint32_t MultiFace::OptimisePoint() {
    uint32_t retire = 0;
    for (uint32_t i = 0; i < fNbPoint; ++i) {
        const XPoint3 p = GetPoint(i);
        for (uint32_t j = i + 1; j < fNbPoint;) {
            if (GetPoint(j) != p) {
                ++j;
                continue;
            }
            retire += Fermer(uint64_t(kTaillePoint) * j, kTaillePoint);
            --fNbPoint;
            PourChaqueIndice([i, j](uint32_t k) { return k == j ? i : k > j ? k - 1 : k; });
        }
    }
    if (retire != 0)
        EffaceFlags();
    return retire;
}

uint32_t MultiFace::OptimiseSegment() {
    uint32_t retire = 0;
    for (uint32_t i = 0; i < fNbSegment; ++i) {
        uint32_t a = 0, b = 0;
        GetSegment(i, a, b);
        for (uint32_t j = i + 1; j < fNbSegment;) {
            uint32_t c = 0, d = 0;
            GetSegment(j, c, d);
            if ((a == c && b == d) || (a == d && b == c)) {
                retire += Fermer(OffsetSegments() + uint64_t(kTailleSegment) * j, kTailleSegment);
                --fNbSegment;
            } else {
                ++j;
            }
        }
    }
    return retire;
}

uint32_t MultiFace::OptimiseFacette3() {
    uint32_t retire = 0;
    for (uint32_t i = 0; i < fNbFacette3; ++i) {
        uint32_t a[3];
        GetFacette3(i, a);
        for (uint32_t j = i + 1; j < fNbFacette3;) {
            uint32_t b[3];
            GetFacette3(j, b);
            if (std::memcmp(a, b, sizeof a) != 0) {
                ++j;
                continue;
            }
            retire += Fermer(OffsetFacettes3() + uint64_t(kTailleFacette3) * j, kTailleFacette3);
            --fNbFacette3;
            for (uint32_t k = j; k < fNbFacette3; ++k)
                SetFlag3(k, 0);
        }
    }
    return retire;
}

uint32_t MultiFace::OptimiseFacette4() {
    uint32_t retire = 0;
    for (uint32_t i = 0; i < fNbFacette4; ++i) {
        uint32_t a[4];
        GetFacette4(i, a);
        for (uint32_t j = i + 1; j < fNbFacette4;) {
            uint32_t b[4];
            GetFacette4(j, b);
            if (std::memcmp(a, b, sizeof a) != 0) {
                ++j;
                continue;
            }
            retire += Fermer(OffsetFacettes4() + uint64_t(kTailleFacette4) * j, kTailleFacette4);
            --fNbFacette4;
            for (uint32_t k = j; k < fNbFacette4; ++k)
                SetFlag4(k, 0);
        }
    }
    return retire;
}

uint32_t MultiFace::Optimise() {
    const uint32_t p = OptimisePoint();
    const uint32_t s = OptimiseSegment();
    const uint32_t t = OptimiseFacette3();
    return p + s + t + OptimiseFacette4();
}
