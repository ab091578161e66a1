#include "views/ServicesViseurKiv.h"

#include "database/ElemBase.h"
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

// Calls `segment`, `face` or `boite` after the element's kind.
template <class S, class F, class B>
auto Selon(ElemBase& e, S segment, F face, B boite) {
    switch (e.GetType()) {
    case ElemType::kSegment3: {
        auto& s = static_cast<Segment3&>(e);
        return segment(s.GetPt1(), s.GetPt2());
    }
    case ElemType::kTexte: {
        XPoint3 coins[4];
        static_cast<Texte&>(e).Get4Pt(coins);
        return face(coins);
    }
    default:
        return boite(Boite(e));
    }
}

}  // namespace

int32_t ServicesViseurKiv::IsInSight(ElemBase& e, Viseur& v) {
    if (e.GetType() == ElemType::kSegment3 || e.GetType() == ElemType::kTexte)
        return Selon(
                   e, [&](const XPoint3& a, const XPoint3& b) { return v.IsInSight(a, b); },
                   [&](const XPoint3* q) { return v.IsInSight(q); }, [](const Envelope&) { return false; })
                   ? 1
                   : 0;
    if (!v.IsReady()) {
        gBilanPers.SetBug(144, __LINE__, kFichier, "ElemBase P");
        return 0;
    }
    EqListe* masque = v.GetMasque();
    if (masque == nullptr) {
        gBilanPers.SetBug(526, __LINE__, kFichier, "ElemBase P");
        return 0;
    }
    return e.VisibleGlobal(*masque) != kVI ? 1 : 0;
}

XPoint3 ServicesViseurKiv::GetPointProche(ElemBase& e, Viseur& v) {
    return Selon(
        e, [&](const XPoint3& a, const XPoint3& b) { return v.GetPointProche(a, b); },
        [&](const XPoint3* q) { return v.GetPointProche(q); }, [&](const Envelope& b) { return v.GetPointProche(b); });
}

double ServicesViseurKiv::DistanceOeil(ElemBase& e, Viseur& v) {
    return Selon(
        e, [&](const XPoint3& a, const XPoint3& b) { return v.DistanceOeil(a, b); },
        [&](const XPoint3* q) { return v.DistanceOeil(q); }, [&](const Envelope& b) { return v.DistanceOeil(b); });
}

double ServicesViseurKiv::DistanceLat(ElemBase& e, Viseur& v) {
    return Selon(
        e, [&](const XPoint3& a, const XPoint3& b) { return v.DistanceLat(a, b); },
        [&](const XPoint3* q) { return v.DistanceLat(q); }, [&](const Envelope& b) { return v.DistanceLat(b); });
}

ServicesViseurKiv& GetServicesViseurKiv() {
    static ServicesViseurKiv services;
    return services;
}

}  // namespace kiv::views
