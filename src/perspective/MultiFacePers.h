// The face mesh in a perspective run: its segments and facets as result
// primitives, its facets as masking volumes and masks, the crossings of a
// line with its facets, and its primitives fed to a visitor.
//
// A mesh is never plane and always concave: each facet masks on its own.
// Segments and facets are counted with 32-bit indices, so a mesh of any
// size is walked to its end.
#pragma once

#include <cstdint>

#include "elements/MultiFace.h"
#include "perspective/PersGenre.h"

class EqListe;
class PrmPers;
class ProcAction;
class XDroite;

namespace kiv::perspective {

inline constexpr const char* kFichierPrsMltFc = "Source/S2/Pers/S/PrsMltFc";

class MultiFacePers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks,
                      int32_t arg) override;
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;

    // Calls f(a, b) for each segment whose two ends differ, in order.
    template <class F>
    static void PourChaqueSegment(MultiFace& m, F f) {
        const uint32_t n = m.GetNbSegment();
        for (uint32_t i = 0; i < n; ++i) {
            XPoint3 a, b;
            m.GetSegment(i, a, b);
            if (!(a == b))
                f(a, b);
        }
    }

    static bool AvecFacettes(MultiFace& m) {
        return !m.EstVide() && m.GetNbFacette3() + m.GetNbFacette4() > 0;
    }

    static int32_t ExactVisibleGlobal(MultiFace& m, EqListe& l);
    // The crossings of the line with the facets: bounded (segment) or not,
    // the tolerant point test or the plain one.
    static int32_t Inter(MultiFace& m, const XDroite& ligne, bool borne, bool presque,
                         bool trierToujours, double* positions, int32_t max);
    static int32_t InterBip(MultiFace& m, const XPoint3& a, const XPoint3& b, double* positions,
                            int32_t max);
    static int32_t InterBip2(MultiFace& m, const XDroite& ligne, double* positions, int32_t max);
    static int32_t InterDroite2(MultiFace& m, const XDroite& ligne, double* positions, int32_t max);
    static int32_t InterDroiteCoupe(MultiFace& m, const XPoint3& a, const XPoint3& b,
                                    double* positions, int32_t max, PrmPers* prm);

    static uint32_t GetTailleSeg(MultiFace& m);
    static uint32_t GetTailleFac(MultiFace& m);
    static uint32_t GetTailleVolume(MultiFace& m);
    static uint32_t GetTailleMasque(MultiFace& m);
    static uint32_t GetTailleMasqueCoupe(MultiFace& m, PrmPers& prm);

    static int16_t CreeSeg(MultiFace& m, PrmPers& prm);
    static int16_t CreeFac(MultiFace& m, PrmPers& prm);
    static int16_t CreeObjSansCoupe(MultiFace& m, PrmPers& prm);
    static int16_t CreeObjCoupe(MultiFace& m, PrmPers& prm);
    static int16_t CreeFaceCoupeSeule(MultiFace& m, PrmPers& prm, int32_t plan);
    static int16_t CreeVolume(MultiFace& m, PrmPers& prm);
    static int16_t CreeMasque(MultiFace& m, PrmPers& prm);
    static int16_t CreeMasqueSansCoupe(MultiFace& m, PrmPers& prm);
    static int16_t CreeMasqueInterCoupe(MultiFace& m, PrmPers& prm, int32_t tranche);
    static bool IsMasqueCoupe(MultiFace& m, PrmPers& prm);
    static int16_t CreeMasqueCoupe(MultiFace& m, PrmPers& prm);

    // Segments, then triangles and quads to the visitor; under a block the
    // block's normal of the mesh's face first (segments skipped in walk mode
    // 2), otherwise each facet's own normal before it.
    static int16_t DoSegFac34(MultiFace& m, ProcAction& action);
};

MultiFacePers& GetMultiFacePers();
PersGenre* GenreMultiFacePers();

}  // namespace kiv::perspective
