/*
 * Joins the end of one block to the face of another. FaireRaccordT replaces a junction already on
 * the first block's face by a new RaccordT, which FinirRaccord completes. FaceEnFace settles
 * beforehand which of two opposite faces of the second block is meant, whichever was clicked, and
 * serves both the T and the straight junction through JoindreFaces.
 */
#include "tools/FoncRaccordT.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemRelation.h"
#include "elements/Bloc.h"
#include "foundation/Alerte.h"
#include "geometry/Plan.h"
#include "tools/RaccordBloc.h"
#include "values/ElemParam.h"

namespace {

constexpr int16_t kMessageRaccordRemplace = 156;

}  // namespace

int16_t FoncRaccordT::FaireRaccordT(BaseDD* base, RaccordParam* params, uint32_t id1, int16_t side1,
                                    uint32_t id2, int16_t side2, unsigned char garder) {
    if (!kiv::tools::BlocsDuRaccord(base, id1, id2, garder))
        return -1;
    auto* b1 = static_cast<Bloc*>(base->GetElem(id1));
    ElemBase* j = nullptr;
    if (b1->GetEnfantRaccord(side1, &j, 0) != 0 && j != nullptr) {
        PrintMessage("%s", GetKivMessage(kMessageRaccordRemplace));
        j->Tuer(base->GetNOFonc());
    }
    base->Unlock();
    RaccordT* r = base->Nouveau<RaccordT>();
    if (r == nullptr) {
        base->Unlock();
        return -1;
    }
    r->IRaccordT(base, params, id1, id2, side1, side2);
    return kiv::tools::FinirRaccord(base, r, id1, side1, id2, side2, garder);
}

int16_t FoncRaccordT::Do() { return JoindreFaces(false); }

int16_t FoncRaccordT::FaceEnFace(BaseDD* base, uint32_t id1, int16_t side1, uint32_t id2, int16_t side2,
                                 bool tronquer) {
    Bloc* b1 = EnBloc(base->GetElem(id1));
    Bloc* b2 = EnBloc(base->GetElem(id2));
    if (b1 == nullptr || b2 == nullptr) {
        base->Unlock();
        return side2;
    }
    const auto c1 = static_cast<uint32_t>(side1 & 3);
    // For side1 = 1, A is corner 1, on the joined face, and B is corner 0, at the far end of the
    // same bottom edge.
    const XPoint3 A = b1->GetPtBas(c1);
    const XPoint3 B = b1->GetPtBas((c1 + 3) % 4);
    // Where the line A B crosses the plane of face s of block 2 (through its
    // top corner s and bottom corners s and s + 1); false when parallel.
    auto croise = [&](uint32_t s, XPoint3& X) {
        const XPoint3 h = b2->GetPtHaut(s), p0 = b2->GetPtBas(s), p1 = b2->GetPtBas((s + 1) % 4);
        const XVecteur3 n = (p1 - p0) ^ (h - p0);
        const XVecteur3 d = B - A;
        const double dn = d * n;
        const double nn = n.Norme() * d.Norme();
        // The limit grows with both lengths, so the size of the blocks does not matter, and it
        // protects the division below.
        if (nn <= 0.0 || std::fabs(dn) <= 1e-9 * nn)
            return false;
        const double t = ((p0 - A) * n) / dn;
        X = A + d * t;
        return true;
    };
    const auto s = static_cast<uint32_t>(side2 % 4);
    XPoint3 X, Y;
    const bool okX = croise(s, X), okY = croise((s + 2) % 4, Y);
    base->Unlock();
    if (!okX || !okY)
        return side2;
    // Distances run from the far end B and the nearer face wins: with side2 = 1, D = 400 and E =
    // 200, face 3 is returned. On a tie side2 stands. tronquer drops the decimals, so that 200.7
    // against 200.2 is a tie.
    double D = (X - B).Norme(), E = (Y - B).Norme();
    if (tronquer) {
        D = std::trunc(D);
        E = std::trunc(E);
    }
    return D > E ? static_cast<int16_t>((side2 + 2) % 4) : side2;
}
