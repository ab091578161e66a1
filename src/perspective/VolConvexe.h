// VolConvexe: the faces of one convex face mesh gathered into one volume.
//
// The faces (triangle and quadrilateral face volumes) lie one after another
// behind the header and are counted by it. Seen from the observer, the
// volume hides what lies behind its outline: its mask is one plane set made
// of the faces' planes, each face building the planes of only those edges
// that lie on the outline of the whole volume.
#pragma once

#include <cstdint>

#include "perspective/VolPers.h"

class VolConvexe : public VolPers {
public:
    VolConvexe() { Init(); }

    // Bytes of the header, whatever the count of faces to come.
    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolConvexe)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // No face, not flat, own size the header's.
    void Init();
    // The same, with the given room.
    void Init(uint32_t taille) {
        Init();
        SetTaille(taille);
    }

    bool EstPlat() const { return fPlat == 1; }
    void SetPlat(bool plat) { fPlat = plat ? 1 : 0; }

    const VolPers* GetFirst() const { return reinterpret_cast<const VolPers*>(GetSuite(EvalueTaille())); }
    const VolPers* GetNext(const VolPers* f) const { return f->GetSuivantVol(); }

    // A face built at the end from three or four points (edge flags
    // cleared) and accepted; anomaly 351 or 353 without room, 352 or 354
    // when it cannot be accepted.
    void AjouteFac3(const XPoint3* trois);
    void AjouteFac4(const XPoint3* quatre);
    // Accepts the face built at the end; anomaly 852 when no record can lie
    // there, 350 when it does not fit.
    void AjouteLeSuivant();

    uint32_t CalculTaille() const override;
    uint32_t GetTailleMini() const override { return EvalueTaille(); }
    Envelope GetVolume() const override;
    void MAJ(Envelope& e) const override;
    // No face.
    bool EstVide() const override { return GetNbElem() == 0; }
    // One plane set with room for five planes a face.
    uint32_t GetTailleMasque() const override;
    // A face-type set hiding what lies behind the volume; a clip set
    // showing only that. Anomaly 355 or 357 for an empty volume, 356 or 358
    // when the list, or the set, has no room for the planes.
    void CalculEqV(EqListe& liste, const PVec3& obs) const override;
    void CalculAntiEq(EqListe& liste, const PVec3& obs) const override;
    int32_t Voir(const XPlan& plan) const override;

private:
    template <class F>
    void PourChaque(F f) const {
        const VolPers* m = GetFirst();
        for (int32_t i = 0; i < GetNbElem(); ++i) {
            f(*m);
            m = GetNext(m);
        }
    }
    void CalculListe(EqListe& liste, const PVec3& obs, bool anti) const;

    int32_t fPlat = 0;
};
