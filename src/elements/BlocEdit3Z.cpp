// The three heights of a block: three vertical edges take typed lengths and
// the top face is laid on the plane of their new top corners.
#include <cmath>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "geometry/Plan.h"
#include "platform/FourCharCode.h"
#include "platform/ListDialogs.h"
#include "values/Unite.h"

namespace {

constexpr int16_t kModele3Z = 1072;
constexpr uint32_t kChamps[3] = {kiv::platform::FourCharCode("zzz1"), kiv::platform::FourCharCode("zzz2"),
                                 kiv::platform::FourCharCode("zzz3")};

std::string Montrer(double v, Unite* unite) {
    if (unite != nullptr) {
        char t[Unite::kTailleTexte];
        if (unite->NumToPouce(v, t, sizeof t) == 0)
            return t;
    }
    char t[64];
    std::snprintf(t, sizeof t, "%.0f", v);
    return t;
}

bool Lire(const std::string& s, Unite* unite, double& v) {
    double x = v;
    if (unite != nullptr) {
        if (unite->PouceToNum(s.c_str(), &x) != 0)
            return false;
    } else {
        char* fin = nullptr;
        x = std::strtod(s.c_str(), &fin);
        if (fin == s.c_str())
            return false;
    }
    if (!std::isfinite(x))
        return false;
    v = x;
    return true;
}

}  // namespace

int16_t Bloc::Hauteurs3Z(int16_t a, int16_t b, int16_t c, double ha, double hb, double hc) {
    const int16_t e[3] = {a, b, c};
    const double h[3] = {ha, hb, hc};
    for (int i = 0; i < 3; ++i)
        if (e[i] < 0 || e[i] > 3 || !(h[i] > 0.0) || !std::isfinite(h[i]))
            return -1;
    if (a == b || b == c || a == c)
        return -1;
    XPoint3 avant[4];
    for (uint32_t i = 0; i < 4; ++i)
        avant[i] = fHaut[i];
    auto refuser = [&] {
        for (uint32_t i = 0; i < 4; ++i)
            fHaut[i] = avant[i];
        return int16_t(-1);
    };
    for (int i = 0; i < 3; ++i) {
        XVecteur3 v = fHaut[e[i]] - fBas[e[i]];
        if (v.Norme() <= 0.0)
            return refuser();
        v.Normer(h[i]);
        fHaut[e[i]] = fBas[e[i]] + v;
    }
    // The top laid on the plane of the three new corners: the fourth slides
    // along its edge, and the result must be coherent.
    const XPlan plan(fHaut[a], fHaut[b], fHaut[c]);
    if (plan.EstVide() || AjusteSurPlan(plan, 5, 1) == 0)
        return refuser();
    Modified();
    CalculEncombrement();
    return 0;
}

bool Bloc::Edit3Z(TKivDoc* document, int16_t a, int16_t b, int16_t c) {
    const int16_t e[3] = {a, b, c};
    for (int16_t x : e)
        if (x < 0 || x > 3)
            return false;
    Unite* unite = fBase != nullptr ? fBase->GetUniteLongeur() : nullptr;
    double h[3];
    std::vector<kiv::platform::DialogField> champs;
    for (int i = 0; i < 3; ++i) {
        h[i] = (fHaut[e[i]] - fBas[e[i]]).Norme();
        kiv::platform::DialogField f;
        f.id = kChamps[i];
        f.text = Montrer(std::rint(h[i]) + 0.0, unite);
        champs.push_back(f);
    }
    std::string nom;
    if (!kiv::platform::GetListDialogs().EditRecord(document, kModele3Z, nom, 0, champs))
        return false;
    double v[3] = {h[0], h[1], h[2]};
    for (int i = 0; i < 3; ++i) {
        const kiv::platform::DialogField* f = kiv::platform::FindField(champs, kChamps[i]);
        // A field left as shown keeps the exact length.
        if (f == nullptr || f->text == Montrer(std::rint(h[i]) + 0.0, unite))
            continue;
        if (!Lire(f->text, unite, v[i]))
            return false;
    }
    // Tried on a copy: the snapshot is taken only for a change the block
    // takes.
    Bloc essai;
    essai.IBloc(*this);
    if (essai.Hauteurs3Z(a, b, c, v[0], v[1], v[2]) != 0)
        return false;
    if (fBase != nullptr)
        fBase->ReserveData();
    return Hauteurs3Z(a, b, c, v[0], v[1], v[2]) == 0;
}
