// The run operations of the 3D accessory.
//
// In a perspective run an accessory has no geometry of its own: each of its
// operations runs an accessory action (PersAcc) over the elements of its
// library database, copy by copy of its grid, with the library's placement
// matrix set for that copy. All copies of one accessory build into one
// sub-record of the run (one result sub-group, one volume sub-group or one
// mask sub-list), except the section variant of the combined mask-and-object
// operation, which opens one per copy. The primitives of an accessory all
// lie on the accessory's own layer.
#pragma once

#include <cstdint>

#include "perspective/CreePers.h"
#include "perspective/PersGenre.h"
#include "perspective/PrmPers.h"

class Accessoire3D;
class ElemBase;

// Source path under which the accessory operations report their anomalies.
inline constexpr const char* kFichierPrsAcc = "Source/S2/Pers/S/PrsAcc";

// What an accessory action does with one element of the library database.
class PersAcc : public ActionBase {
public:
    virtual ~PersAcc() = default;
    virtual void ActionSousObjet(ElemBase& e) = 0;
};

// The builders: Init opens the sub-record in the caller's parameters (false,
// reported, when it cannot; false without report when the run does not ask
// for the primitive), ActionSousObjet builds one library element into it,
// Termine closes it into the caller's container.
class PersAccPrm : public PersAcc {
public:
    enum class Genre {
        kCreeSeg,
        kCreeFac,
        kCreeCer,
        kCreeObj,
        kCObjCoupe,
        kCreeObjOrient,
        kCObjSansCoupe,
        kCObjInterCoupe,
        kCFaceCoupe,
        kCFaceCoupeSeule,
        kCreeVolume,
        kCreeMasque,
        kCreeMasqueCoupe,
        kCMasqueSansCoupe,
        kCMasqueInterCoupe,
        kCreeObjMasque,
    };

    PersAccPrm(PrmPers& prm, Genre genre) : fPrm(&prm), fGenre(genre) {}

    void SetLayer(uint32_t layer) { fLayer = layer; }
    void SetNumero(int32_t n) { fNumero = n; }
    // `acc` gives its global mask to the mask actions.
    bool Init(Accessoire3D& acc);
    void ActionSousObjet(ElemBase& e) override;
    void Termine();

    PrmPers& GetSousPrm() { return fSous; }

private:
    PrmPers* fPrm;
    PrmPers fSous;
    Genre fGenre;
    uint32_t fLayer = 1;
    int32_t fNumero = 0;
};

#define KIV_PERSACC(Nom, G)                                                          \
    class Nom : public PersAccPrm {                                                  \
    public:                                                                          \
        explicit Nom(PrmPers& prm) : PersAccPrm(prm, PersAccPrm::Genre::G) {}       \
    };
KIV_PERSACC(PersAccCreeSeg, kCreeSeg)
KIV_PERSACC(PersAccCreeFac, kCreeFac)
KIV_PERSACC(PersAccCreeCer, kCreeCer)
KIV_PERSACC(PersAccCreeObj, kCreeObj)
KIV_PERSACC(PersAccCObjCoupe, kCObjCoupe)
KIV_PERSACC(PersAccCreeObjOrient, kCreeObjOrient)
KIV_PERSACC(PersAccCObjSansCoupe, kCObjSansCoupe)
KIV_PERSACC(PersAccCObjInterCoupe, kCObjInterCoupe)
KIV_PERSACC(PersAccCFaceCoupe, kCFaceCoupe)
KIV_PERSACC(PersAccCFaceCoupeSeule, kCFaceCoupeSeule)
KIV_PERSACC(PersAccCreeVolume, kCreeVolume)
KIV_PERSACC(PersAccCreeMasque, kCreeMasque)
KIV_PERSACC(PersAccCreeMasqueCoupe, kCreeMasqueCoupe)
KIV_PERSACC(PersAccCMasqueSansCoupe, kCMasqueSansCoupe)
KIV_PERSACC(PersAccCMasqueInterCoupe, kCMasqueInterCoupe)
KIV_PERSACC(PersAccCreeObjMasque, kCreeObjMasque)
#undef KIV_PERSACC

// The section-mask estimate over every eligible library element of every
// copy.
class PersAccTMasqueCoupe : public PersAcc {
public:
    explicit PersAccTMasqueCoupe(PrmPers& prm);
    void ActionSousObjet(ElemBase& e) override;
    uint32_t GetTaille() const { return fTaille; }

private:
    PrmPers* fPrm;
    uint32_t fTaille;
};

// The copy loops: for each copy (i, j), i slowest, every library element
// that may take part in a run goes to the action. Nothing (874 or 873)
// without a library database.
void DoLoopK(Accessoire3D& acc, PersAcc& action);
void DoLoop(Accessoire3D& acc, PersAcc& action);

namespace kiv::perspective {

class AccessoirePers : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& element, PrmPers* prm, EqListe* masks,
                      int32_t arg) override;
    int32_t Requete(OpPers op, ElemBase& element, kiv::database::RequetePers& q) override;
};

PersGenre* GetAccessoirePers();

}  // namespace kiv::perspective
