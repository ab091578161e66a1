// IndexMasques: a screen-space index of the members of a mask list, built
// for one hidden-line pass over the members of a result group.
//
// A list whose decisive answer is '__CA' hides an object by its members one
// after another. Most members are hiding masks of one element: a plane mask
// whose region (where none of its planes says '__VI') is the shadow of the
// element seen from the observer, or a sub-list whose global mask is such a
// plane mask and covers its members. Such a member can hide a part of an
// object only where the object meets that region. The index keeps, for each
// of these members, the extent of its region (widened by a margin far above
// the engine's tolerances and fixed-point steps, and bounded by the box of
// every object of the pass) seen from the observer: a rectangle of the
// picture and a range of depth. An object is then tested only against the
// members whose extent meets the extent of its own box, plus every member
// whose region the index cannot bound; they are applied in the list's order.
// A member left out leaves no point of the object within its widened region:
// each of its cuts would answer the object wholly visible, and nothing of the
// object would change.
//
// A member that is itself a hiding list of many members (the list of a
// volume group) gets an index of its own over its members, in the same
// frame: an object meets the nested members that the nested index finds, in
// their list's order, within the member that holds them.
//
// The index lives for one pass; its tables are allocated once per pass, none
// per object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Envelope.h"
#include "geometry/PVec3.h"

class EqListe;
class EqPers;
class PersGroupe;
class PersObj;
class XPlan;

class IndexMasques {
public:
    // Off: every object is tested against every member (the plain walk),
    // the reference that the index must reproduce exactly.
    static bool fActif;
    // On: every indexed hidden-line pass also walks two copies of its
    // objects, one over the whole list and one through an index of its own,
    // and compares the two results; a difference is counted.
    static bool fControle;
    static int32_t fNbEcarts;

    // Appends to `sortie` what the result object shows: its kind, its
    // attribute, its geometry and its visible pieces, members in order.
    static void Empreinte(const PersObj& objet, std::string& sortie);

    // Builds the index of the list's members for the members of the group,
    // seen from the observer. False when the list or the observer does not
    // allow one (an answering list '__VI', no observer, no member): the
    // caller then walks the whole list.
    bool Construire(const EqListe& liste, const PersGroupe& objets, const PVec3& obs);

    // The members of the list (from member 1 on, in the list's order) that
    // the object is to be tested against; valid until the next call.
    const std::vector<const EqPers*>& Candidats(const PersObj& objet);

    // The list applied to the object as the list's own PartVisible does,
    // with only the candidate members.
    void PartVisible(const EqListe& liste, PersObj& objet);

    // A list with the answers and the global mask of `liste` whose members
    // forward to the object's candidates, in order (a constant '__VI'
    // member when there is none, so that it is never empty): the object
    // cuts itself by it as by the whole list. Valid until the next call.
    const EqListe& ListeDe(const EqListe& liste, const PersObj& objet);

    // Counts of the last pass, for the benchmarks and the tests.
    int32_t GetNbMembres() const { return static_cast<int32_t>(fMembres.size()); }
    int32_t GetNbPartout() const { return static_cast<int32_t>(fPartout.size()); }
    int64_t GetNbTests() const { return fNbTests; }
    // Bytes of the index's tables.
    int64_t GetOctets() const;
    // The tests and the table bytes of the last pass that used an index.
    static int64_t fTestsDerniers;
    static int64_t fOctetsDerniers;

    // The region of a plane-bounded hiding mask of n planes, widened by
    // `marge` and bounded by the box, seen from the observer: false when it
    // cannot be bounded (too many planes, a point at or behind the eye).
    struct Etendue {
        double umin, umax, vmin, vmax, pmin, pmax;
    };
    bool EtendueRegion(const XPlan* plans, int32_t n, const Envelope& boite, double marge,
                       Etendue& e) const;
    // The extent of a box; false when a corner lies at or behind the eye.
    bool EtendueBoite(const Envelope& boite, Etendue& e) const;

private:
    struct Repere;
    bool ConstruireMembres(const EqListe& liste, const Envelope& boite, double marge, int32_t niveau);
    void Appliquer(const EqListe& liste, PersObj& objet);
    void Remplir(EqListe& l, const PersObj& objet);
    uint32_t TailleListe();
    int64_t SousOctets() const;

    struct Repere {
        double ox, oy, oz;     // eye (point observer) or origin
        double ax, ay, az;     // picture axis u
        double bx, by, bz;     // picture axis v
        double wx, wy, wz;     // depth axis
        bool conique = false;  // central projection from the eye
        double profMin = 0;    // least depth that projects
    };
    bool Projette(double x, double y, double z, double& u, double& v, double& p) const;
    static Envelope Volume(const PersObj& objet);

    Repere fRepere;
    std::vector<const EqPers*> fMembres;  // members 1 .. n-1 in order
    std::vector<Etendue> fEtendues;       // one per member
    std::vector<uint8_t> fBorne;          // 1: extent known
    std::vector<int32_t> fPartout;        // members tested against every object
    std::vector<int32_t> fGrands;         // bounded members too large for the grid
    std::vector<int32_t> fDebutCase;      // grid cells, compressed rows
    std::vector<int32_t> fCases;
    std::vector<uint32_t> fVu;            // last object that met each member
    std::vector<int32_t> fTrouves;
    std::vector<const EqPers*> fCandidats;
    std::vector<uint64_t> fAlias;         // room of the list of ListeDe
    std::vector<std::unique_ptr<IndexMasques>> fSous;  // nested indexes, by member
    int32_t fNbCases = 0;
    double fGu0 = 0, fGv0 = 0, fGdu = 1, fGdv = 1;
    uint32_t fObjet = 0;
    uint32_t fTailleListe = 0;  // bytes of the longest list of ListeDe
    int64_t fNbTests = 0;
};
