// VolPers: the interface of every masking volume of a perspective run.
//
// An element that can hide others places a volume in the volumes region of
// the run buffer. The volume knows its own box and, given the observer, adds
// to a mask list the masks that express what it hides. Volumes are records
// of the buffer (count: members, faces or points by kind; owner: the
// database element), built in place behind their container and accepted by
// it, never allocated one by one.
#pragma once

#include <cstdint>

#include "geometry/Envelope.h"
#include "geometry/PVec3.h"
#include "geometry/Plan.h"
#include "perspective/PersElem.h"

class EqListe;
class PrmPers;
class VolGroupe;

// Source path under which the volumes report their anomalies.
inline constexpr const char* kFichierPersVol = "Source/S2/Pers/S/PersVol";

class VolPers : public PersElem {
public:
    // The auxiliary volume group of the engine's scratch zone.
    static VolGroupe* fAuxil;
    // Builds an empty group at the start of the zone with the zone's length
    // as room, and keeps it as the auxiliary group.
    static VolGroupe* InitAuxil(char* zone, uint32_t taille);

    static uint32_t EvalueTaille() { return TailleAlignee(sizeof(VolPers)); }
    static uint32_t EvalueTaille(int32_t) { return EvalueTaille(); }

    // The volume's box, possibly empty or unbounded.
    virtual Envelope GetVolume() const = 0;
    // Widens the box by the volume.
    virtual void MAJ(Envelope& e) const = 0;
    // No mask can be built.
    virtual bool EstVide() const = 0;
    // Upper bound of the mask bytes CalculMasque adds.
    virtual uint32_t GetTailleMasque() const = 0;
    // Masks hiding, seen from the observer, what the volume hides; and
    // masks hiding everything else.
    virtual void CalculEqV(EqListe& liste, const PVec3& obs) const = 0;
    virtual void CalculAntiEq(EqListe& liste, const PVec3& obs) const = 0;
    // The run's mask of the volume, and its mask for one slab of a
    // multi-plane section; nothing unless the kind says otherwise.
    virtual void CalculMasque(PrmPers&) const {}
    virtual void CalculMasqueInterCoupe(PrmPers&, int32_t) const {}
    // '__VI' or '__CA' when the volume lies wholly on that side of the
    // plane, '__PA' when it crosses it.
    virtual int32_t Voir(const XPlan& plan) const = 0;

    // The record right behind this one, and n bytes further.
    VolPers* GetSuivantVol() const { return reinterpret_cast<VolPers*>(GetSuivant()); }
    char* GetSuivant(uint32_t n) const { return GetSuite(n); }
    using PersElem::GetSuivant;
};

// The side rule of the volumes: parts tested one by one, '__PA' parts count
// for neither side unless a crossing part ends the test.
class RegleCote {
public:
    // A part's answer; false when the rule has its answer (in Reponse()).
    bool Ajoute(int32_t reponse, bool traversant) {
        if (reponse == kPA) {
            if (traversant) {
                fFin = kPA;
                return false;
            }
            return true;
        }
        if (reponse == kVI)
            fVI = true;
        else if (reponse == kCA)
            fCA = true;
        if (fVI && fCA) {
            fFin = kPA;
            return false;
        }
        return true;
    }
    int32_t Reponse() const { return fFin != 0 ? fFin : (fCA ? kCA : kVI); }

private:
    bool fVI = false;
    bool fCA = false;
    int32_t fFin = 0;
};
