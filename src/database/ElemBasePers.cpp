// The perspective operations of the element base: the defaults the element
// kinds rely on, and the ones the perspective run supplies.
#include "database/ElemBase.h"
#include "database/ServicesPers.h"
#include "geometry/Plan.h"

namespace kiv::database {

namespace {
HeadlessServicesPers gHeadlessPers;
ServicesPers* gPers = nullptr;
}  // namespace

ServicesPers& GetServicesPers() {
    return gPers != nullptr ? *gPers : gHeadlessPers;
}

void SetServicesPers(ServicesPers* services) {
    gPers = services;
}

}  // namespace kiv::database

using kiv::database::GetServicesPers;
using kiv::database::OpPers;

namespace {
int32_t Pers(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks = nullptr, int32_t arg = 0) {
    return GetServicesPers().Defaut(op, e, prm, masks, arg);
}
int16_t Pers16(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks = nullptr, int32_t arg = 0) {
    return static_cast<int16_t>(Pers(op, e, prm, masks, arg));
}
}  // namespace

bool ElemBase::IsChefDeFamille() {
    return fIDPere == 0 && fIDMere == 0 && fIDFils != 0;
}

int32_t ElemBase::VisibleGlobal(EqListe& masks) {
    return Pers(OpPers::kVisibleGlobal, *this, nullptr, &masks);
}

int32_t ElemBase::ExactVisibleGlobal(EqListe& masks) {
    const int32_t r = Pers(OpPers::kExactVisibleGlobal, *this, nullptr, &masks);
    return r != 0 ? r : kPA;
}

int32_t ElemBase::InterBip(XPoint3&, XPoint3&, double*, int32_t) {
    return 0;
}

int32_t ElemBase::InterBipSO(XPoint3&, XPoint3&, double*, int32_t) {
    return 0;
}

int32_t ElemBase::InterDroite(XPoint3&, XPoint3&, double*, int32_t) {
    return 0;
}

int32_t ElemBase::InterDroiteCoupe(XPoint3&, XPoint3&, double*, int32_t, PrmPers*) {
    return 0;
}

int32_t ElemBase::InterBip2(XDroite&, double*, int32_t) {
    return 0;
}

int32_t ElemBase::InterDroite2(XDroite&, double*, int32_t) {
    return 0;
}

int32_t ElemBase::IsInSight(Viseur&) {
    return 0;
}

XPoint3 ElemBase::GetPointProche(Viseur&) {
    return XPoint3();
}

double ElemBase::DistanceOeil(Viseur&) {
    return 2147483647.0;
}

double ElemBase::DistanceLat(Viseur&) {
    return 2147483647.0;
}

void ElemBase::MAJTailles(PrmPers& prm) {
    Pers(OpPers::kMAJTailles, *this, &prm);
}

void ElemBase::MAJTaillesC(PrmPers& prm) {
    Pers(OpPers::kMAJTaillesC, *this, &prm);
}

int32_t ElemBase::GetTailleSeg() {
    return Pers(OpPers::kGetTailleSeg, *this, nullptr);
}

int32_t ElemBase::GetTailleFac() {
    return Pers(OpPers::kGetTailleFac, *this, nullptr);
}

int32_t ElemBase::GetTailleCer() {
    return Pers(OpPers::kGetTailleCer, *this, nullptr);
}

int32_t ElemBase::GetTaillePnt() {
    return Pers(OpPers::kGetTaillePnt, *this, nullptr);
}

int32_t ElemBase::GetTailleObj(PrmPers& prm) {
    return Pers(OpPers::kGetTailleObj, *this, &prm);
}

int32_t ElemBase::GetTailleObjCoupe(PrmPers& prm) {
    return Pers(OpPers::kGetTailleObjCoupe, *this, &prm);
}

int32_t ElemBase::GetTailleVolume() {
    return Pers(OpPers::kGetTailleVolume, *this, nullptr);
}

int32_t ElemBase::GetTailleMasque() {
    return Pers(OpPers::kGetTailleMasque, *this, nullptr);
}

int32_t ElemBase::GetTailleMasqueCoupe(PrmPers& prm) {
    return Pers(OpPers::kGetTailleMasqueCoupe, *this, &prm);
}

int16_t ElemBase::CreeSeg(PrmPers& prm) {
    return Pers16(OpPers::kCreeSeg, *this, &prm);
}

int16_t ElemBase::CreeFac(PrmPers& prm) {
    return Pers16(OpPers::kCreeFac, *this, &prm);
}

int16_t ElemBase::CreeCer(PrmPers& prm) {
    return Pers16(OpPers::kCreeCer, *this, &prm);
}

int16_t ElemBase::CreePnt(PrmPers& prm) {
    return Pers16(OpPers::kCreePnt, *this, &prm);
}

int16_t ElemBase::CreeObj(PrmPers& prm) {
    return Pers16(OpPers::kCreeObj, *this, &prm);
}

int16_t ElemBase::CreeObjOrient(PrmPers& prm) {
    return Pers16(OpPers::kCreeObjOrient, *this, &prm);
}

int16_t ElemBase::CreeVolume(PrmPers& prm) {
    return Pers16(OpPers::kCreeVolume, *this, &prm);
}

int16_t ElemBase::CreeMasque(PrmPers& prm) {
    return Pers16(OpPers::kCreeMasque, *this, &prm);
}

int16_t ElemBase::CreeMasqueGlobal(PrmPers& prm) {
    return Pers16(OpPers::kCreeMasqueGlobal, *this, &prm);
}

int16_t ElemBase::CreeObjMasque(PrmPers& prm) {
    return Pers16(OpPers::kCreeObjMasque, *this, &prm);
}

int16_t ElemBase::CreeObjMasqueCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeObjMasqueCoupe, *this, &prm);
}

bool ElemBase::IsMasqueCoupe(PrmPers& prm) {
    return Pers(OpPers::kIsMasqueCoupe, *this, &prm) != 0;
}

int16_t ElemBase::CreeMasqueCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeMasqueCoupe, *this, &prm);
}

int16_t ElemBase::CreeMasqueSansCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeMasqueSansCoupe, *this, &prm);
}

int16_t ElemBase::CreeMasqueInterCoupe(PrmPers& prm, int32_t slab) {
    return Pers16(OpPers::kCreeMasqueInterCoupe, *this, &prm, nullptr, slab);
}

bool ElemBase::IsObjCoupe(PrmPers& prm) {
    return Pers(OpPers::kIsObjCoupe, *this, &prm) != 0;
}

int16_t ElemBase::CreeObjCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeObjCoupe, *this, &prm);
}

int16_t ElemBase::CreeObjSansCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeObjSansCoupe, *this, &prm);
}

int16_t ElemBase::CreeFaceCoupe(PrmPers& prm, int32_t plane) {
    return Pers16(OpPers::kCreeFaceCoupe, *this, &prm, nullptr, plane);
}

int16_t ElemBase::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
    return Pers16(OpPers::kCreeFaceCoupeSeule, *this, &prm, nullptr, plane);
}

int16_t ElemBase::CoupeFace(PersFac&) {
    return 0;
}

int16_t ElemBase::CreeObjInterCoupe(PrmPers& prm, int32_t slab) {
    return Pers16(OpPers::kCreeObjInterCoupe, *this, &prm, nullptr, slab);
}

int16_t ElemBase::FCreeObj(PrmPers& prm, unsigned char all) {
    return Pers16(OpPers::kFCreeObj, *this, &prm, nullptr, all);
}

int16_t ElemBase::FCreeObjMasque(PrmPers& prm, EqListe* clip, unsigned char on) {
    return Pers16(OpPers::kFCreeObjMasque, *this, &prm, clip, on);
}

int16_t ElemBase::FCreeObjMasqueCoupe(PrmPers& prm, EqListe* clip, unsigned char on) {
    return Pers16(OpPers::kFCreeObjMasqueCoupe, *this, &prm, clip, on);
}

int16_t ElemBase::FCreeObjCoupe(PrmPers& prm) {
    return Pers16(OpPers::kFCreeObjCoupe, *this, &prm);
}

int16_t ElemBase::FCreeMasqueGlobal(PrmPers& prm) {
    return Pers16(OpPers::kFCreeMasqueGlobal, *this, &prm);
}
