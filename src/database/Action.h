// The replay element: an edit of existing elements (joining or reshaping
// segments, widening or turning walls, moving an opening's faces) stored as
// an element with no geometry whose father is the edited element, whose
// mother is the second element involved, and whose history holds the edit's
// function number, points and values. Regeneration replays it after the
// elements it names and applies the edit again to their new geometry.
#pragma once

#include "database/ElemBase.h"

class Action : public ElemBase {
public:
    static constexpr uint32_t kTailleOrigine = ElemBase::kTailleOrigine;

    // Function numbers replayed.
    enum : uint32_t {
        kElargirMur = 1006,
        kElargirMurValeur = 1007,
        kForceLargeur = 1008,
        kChangeCoin = 1009,
        kRotFacePoint = 1010,
        kElargirMurValeur2 = 1013,
        kRotFaceAngle = 1015,
        kForceFaceAng1 = 1016,
        kForceFaceAng0 = 1017,
        kForceLargeurSym = 1019,
        kElargirOuv = 1101,
        kElargirOuv1 = 1102,
        kDep4Faces = 1122,
        kJonctionT = 1210,
        kJonctionL = 1211,
        kAllonger = 1212,
        kDeplacerExtremite = 1213,
        kDeplacerNoeud = 1214,
    };

    Action();

    int32_t GetType() override { return ElemType::kAction; }
    void GetName(char* out) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique* history) override;
    bool ClnAutorisationMere() override;

    // IElemBase, the father (edited element) and mother (second element);
    // never independent nor shown.
    int16_t IAction(BaseDD* base, ElemParam* params, uint32_t idPere, uint32_t idMere);

private:
    int16_t EditionMur(Historique* h, uint32_t fonction);
    int16_t EditionOuverture(Historique* h, uint32_t fonction);
    int16_t EditionSegment(Historique* h, uint32_t fonction);
    int16_t JonctionL(Historique* h);
    int16_t JonctionT(Historique* h);
};

namespace kiv::database {

// The cut of the line through P along d with the plane through Q of normal
// m; false when the line is parallel to the plane (or either vector is
// null).
bool CoupeDroitePlan(const XPoint3& P, const XVecteur3& d, const XPoint3& Q, const XVecteur3& m, XPoint3& out);

// The points where the full circle of centre k, radius r and normal nc
// meets the plane through F of normal m: 0, 1 or 2 of them in out.
int16_t CoupeCerclePlan(const XPoint3& k, double r, const XVecteur3& nc, const XPoint3& F, const XVecteur3& m,
                        XPoint3 out[2]);

}  // namespace kiv::database
