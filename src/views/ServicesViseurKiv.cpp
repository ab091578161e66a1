/*
 * Answers picking queries by sorting the element on its type tag and handing the matching geometry
 * to the overloads of the sight volume. Selon does the sorting for the four queries, each giving
 * it one generic lambda for the listed kinds and one fallback. The fallback measures the bounding
 * box, except in IsInSight, which asks the element itself against the volume's mask.
 */
#include "views/ServicesViseurKiv.h"

#include "database/ElemBase.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "perspective/BilanPers.h"
#include "perspective/EqListe.h"
#include "perspective/PersGenre.h"
#include "views/Viseur.h"

namespace kiv::views {

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsElem";

Envelope Boite(ElemBase& e) {
    Envelope b;
    kiv::perspective::BoitePers(e, b);
    return b;
}

// Calls `f` with the element reduced to what the volume asks about its
// kind: segments, circles, contours and dimensions themselves, a text its
// frame; `autre` for every other kind.
template <class F, class A>
auto Selon(ElemBase& e, F f, A autre) {
    // The return type is deduced, so f on each branch and autre must yield exactly the same type:
    // bool for IsInSight, XPoint3 or double for the others.
    switch (e.GetType()) {
    case ElemType::kSegment3:
        return f(static_cast<Segment3&>(e));
    case ElemType::kTexte: {
        XPoint3 coins[4];
        static_cast<Texte&>(e).Get4Pt(coins);
        // The cast selects the volume's pointer overload; the corners live only until this call
        // returns.
        return f(static_cast<const XPoint3*>(coins));
    }
    case ElemType::kCercle:
        return f(static_cast<Cercle&>(e));
    case ElemType::kContour:
    case ElemType::kContourPiece:
        return f(static_cast<Contour&>(e));
    case ElemType::kCotationL:
        return f(static_cast<CotationL&>(e));
    case ElemType::kCotationA:
        return f(static_cast<CotationA&>(e));
    default:
        return autre();
    }
}

}  // namespace

int32_t ServicesViseurKiv::IsInSight(ElemBase& e, Viseur& v) {
    return Selon(
               e, [&](auto&& x) { return v.IsInSight(x); },
               [&] {
                   // Readiness is tested before the mask is fetched, so a volume that is not ready
                   // reports 144 and never 526.
                   if (!v.IsReady()) {
                       gBilanPers.SetBug(144, __LINE__, kFichier, "ElemBase P");
                       return false;
                   }
                   EqListe* masque = v.GetMasque();
                   if (masque == nullptr) {
                       gBilanPers.SetBug(526, __LINE__, kFichier, "ElemBase P");
                       return false;
                   }
                   return e.VisibleGlobal(*masque) != kVI;
               })
               ? 1
               : 0;
}

XPoint3 ServicesViseurKiv::GetPointProche(ElemBase& e, Viseur& v) {
    // The box is computed inside the fallback, so listed kinds do not pay for it.
    return Selon(e, [&](auto&& x) { return v.GetPointProche(x); }, [&] { return v.GetPointProche(Boite(e)); });
}

double ServicesViseurKiv::DistanceOeil(ElemBase& e, Viseur& v) {
    return Selon(e, [&](auto&& x) { return v.DistanceOeil(x); }, [&] { return v.DistanceOeil(Boite(e)); });
}

double ServicesViseurKiv::DistanceLat(ElemBase& e, Viseur& v) {
    return Selon(e, [&](auto&& x) { return v.DistanceLat(x); }, [&] { return v.DistanceLat(Boite(e)); });
}

ServicesViseurKiv& GetServicesViseurKiv() {
    static ServicesViseurKiv services;
    return services;
}

}  // namespace kiv::views
