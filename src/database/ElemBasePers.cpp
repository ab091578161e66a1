// The perspective operations of the element base: the defaults the element
// kinds rely on, and the ones the perspective run supplies.
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ServicesPers.h"
#include "database/ServicesViseur.h"
#include "geometry/Anomalie.h"
#include "geometry/Plan.h"

namespace kiv::database {

namespace {
HeadlessServicesPers gHeadlessPers;
// Null until SetServicesPers is called; GetServicesPers then answers with the headless object.
ServicesPers* gPers = nullptr;
}  // namespace

// Gives a usable object in either case, so the methods below call through it without testing for
// null.
ServicesPers& GetServicesPers() {
    return gPers != nullptr ? *gPers : gHeadlessPers;
}

// Keeps the address only and deletes nothing, so the object has to live until another one, or
// null, takes its place. Null brings the headless services back.
void SetServicesPers(ServicesPers* services) {
    gPers = services;
}

namespace {
ServicesViseur* gViseur = nullptr;
}  // namespace

ServicesViseur* GetServicesViseur() {
    return gViseur;
}

void SetServicesViseur(ServicesViseur* services) {
    gViseur = services;
}

}  // namespace kiv::database

using kiv::database::GetServicesPers;
using kiv::database::OpPers;

namespace {
// The common path of most operations below. prm is null for the visibility test and for several
// size queries, so the services can't count on it for those operations; masks and arg stay null
// and 0 unless the operation carries them.
int32_t Pers(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks = nullptr, int32_t arg = 0) {
    return GetServicesPers().Defaut(op, e, prm, masks, arg);
}
// Keeps the low 16 bits of the answer, so a result has to fit an int16_t: 65536 would come back as
// 0.
int16_t Pers16(OpPers op, ElemBase& e, PrmPers* prm, EqListe* masks = nullptr, int32_t arg = 0) {
    return static_cast<int16_t>(Pers(op, e, prm, masks, arg));
}
}  // namespace

// A child of a type other than kOuv settles the answer at once. A kOuv child counts only when it
// is itself a parent, so an element whose only child is a childless kOuv is not one.
bool ElemBase::IsParent() {
    // Bounds the walk by the number of elements in the base, so that a sibling chain that loops
    // back on itself still ends. Without a base the bound is 0, no child is visited and the answer
    // is false.
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde-- > 0; c = GetNextEnfant(c))
        if (c->GetType() != ElemType::kOuv || c->IsParent())
            return true;
    return false;
}

// The three id tests come first and spare the walk of the children for most elements. fIDFils
// alone is not enough, since that child may be a kOuv that IsParent does not count.
bool ElemBase::IsChefDeFamille() {
    return fIDPere == 0 && fIDMere == 0 && fIDFils != 0 && IsParent();
}

int32_t ElemBase::VisibleGlobal(EqListe& masks) {
    return Pers(OpPers::kVisibleGlobal, *this, nullptr, &masks);
}

// Fills the request itself because it has to set defaut, for which Pers has no argument.
int32_t ElemBase::ExactVisibleGlobal(EqListe& masks) {
    kiv::database::RequetePers q;
    q.masks = &masks;
    q.defaut = kPA;
    return GetServicesPers().Requete(OpPers::kExactVisibleGlobal, *this, q);
}

namespace {
// Packs a line given by two points. The request holds addresses and lives only for this call, so
// the services must not keep it. max is the room in d, counted in doubles, and the result is the
// number of positions.
int32_t Ligne(OpPers op, ElemBase& e, const XPoint3& a, const XPoint3& b, double* d, int32_t max,
              PrmPers* prm = nullptr) {
    kiv::database::RequetePers q;
    q.a = &a;
    q.b = &b;
    q.positions = d;
    q.max = max;
    q.prm = prm;
    return GetServicesPers().Requete(op, e, q);
}
}  // namespace

int32_t ElemBase::InterBip(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return Ligne(OpPers::kInterBip, *this, a, b, d, max);
}

int32_t ElemBase::InterBipSO(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return Ligne(OpPers::kInterBipSO, *this, a, b, d, max);
}

int32_t ElemBase::InterDroite(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return Ligne(OpPers::kInterDroite, *this, a, b, d, max);
}

// The one two-point query that also hands over the run's parameters; the others leave prm null.
int32_t ElemBase::InterDroiteCoupe(XPoint3& a, XPoint3& b, double* d, int32_t max, PrmPers* prm) {
    return Ligne(OpPers::kInterDroiteCoupe, *this, a, b, d, max, prm);
}

namespace {
// The same request as Ligne with the line given as one XDroite, so a and b are left at their
// defaults.
int32_t Droite(OpPers op, ElemBase& e, const XDroite& line, double* d, int32_t max) {
    kiv::database::RequetePers q;
    q.droite = &line;
    q.positions = d;
    q.max = max;
    return GetServicesPers().Requete(op, e, q);
}
}  // namespace

int32_t ElemBase::InterBip2(XDroite& line, double* d, int32_t max) {
    return Droite(OpPers::kInterBip2, *this, line, d, max);
}

int32_t ElemBase::InterDroite2(XDroite& line, double* d, int32_t max) {
    return Droite(OpPers::kInterDroite2, *this, line, d, max);
}

// Without sight services nothing is in sight, hence 0.
int32_t ElemBase::IsInSight(Viseur& sight) {
    auto* s = kiv::database::GetServicesViseur();
    return s != nullptr ? s->IsInSight(*this, sight) : 0;
}

XPoint3 ElemBase::GetPointProche(Viseur& sight) {
    auto* s = kiv::database::GetServicesViseur();
    return s != nullptr ? s->GetPointProche(*this, sight) : XPoint3();
}

// Without sight services the distance is 2147483647, the largest signed 32-bit integer, so that a
// search for the nearest element does not pick this one.
double ElemBase::DistanceOeil(Viseur& sight) {
    auto* s = kiv::database::GetServicesViseur();
    return s != nullptr ? s->DistanceOeil(*this, sight) : 2147483647.0;
}

double ElemBase::DistanceLat(Viseur& sight) {
    auto* s = kiv::database::GetServicesViseur();
    return s != nullptr ? s->DistanceLat(*this, sight) : 2147483647.0;
}

// The returned value is dropped, so the caller learns nothing of a failure from this call.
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

// Tests the full 32-bit answer through Pers rather than Pers16, so a non-zero value whose low 16
// bits are 0 still counts as true.
bool ElemBase::IsMasqueCoupe(PrmPers& prm) {
    return Pers(OpPers::kIsMasqueCoupe, *this, &prm) != 0;
}

int16_t ElemBase::CreeMasqueCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeMasqueCoupe, *this, &prm);
}

int16_t ElemBase::CreeMasqueSansCoupe(PrmPers& prm) {
    return Pers16(OpPers::kCreeMasqueSansCoupe, *this, &prm);
}

// The slab number travels in the general arg slot, as does the plane number of CreeFaceCoupe and
// CreeFaceCoupeSeule.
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

// The face is the subject here and Pers has no slot for it, so the request is filled by hand and
// its answer narrowed as in Pers16.
int16_t ElemBase::CoupeFace(PersFac& face) {
    kiv::database::RequetePers q;
    q.face = &face;
    return static_cast<int16_t>(GetServicesPers().Requete(OpPers::kCoupeFace, *this, q));
}

int16_t ElemBase::CreeObjInterCoupe(PrmPers& prm, int32_t slab) {
    return Pers16(OpPers::kCreeObjInterCoupe, *this, &prm, nullptr, slab);
}

int16_t ElemBase::FCreeObj(PrmPers& prm, unsigned char all) {
    return Pers16(OpPers::kFCreeObj, *this, &prm, nullptr, all);
}

// The clip list takes the masks slot and may be null; the on byte is widened into arg, so it
// arrives as 0 to 255.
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

// --- family walks that need nothing of the run ------------------------------------

namespace {

// Gathers the positions of an element and then of its descendants in one array, each part written
// right after the last. With max 10 and 4 own positions, the first child gets d + 4 and room for
// 6; if it returns 3, the next gets d + 7 and room for 3. The result follows the order of the walk
// and is not sorted across elements.
template <class Propre, class Enfant>
int32_t FamilleInter(ElemBase& e, double* d, int32_t max, int32_t anomalie, int32_t ligne, Propre propre,
                     Enfant enfant) {
    int32_t n = propre(d, max);
    // A negative count is taken as none and one above max is cut to max, so that d + n never
    // points past the caller's array.
    n = n < 0 ? 0 : (n > max ? max : n);
    BaseDD* base = e.GetBase();
    uint32_t garde = base != nullptr ? base->GetNbElem() : 0;
    for (ElemBase* c = e.GetFirstEnfant(); c != nullptr && garde-- > 0; c = e.GetNextEnfant(c)) {
        // Tested before each child, so a full array is reported only when a child is still
        // waiting. The walk then stops and the positions found so far are returned.
        if (max - n <= 0) {
            SignalerAnomalie(anomalie, ligne, "PrsElem", "ElemBase Famille");
            break;
        }
        // The callers pass the child's own family query here, so this one call covers the whole
        // branch below the child.
        const int32_t k = enfant(*c, d + n, max - n);
        n += k < 0 ? 0 : (k > max - n ? max - n : k);
    }
    return n;
}

}  // namespace

// Tries the element itself, then goes down each child's branch, and stops at the first one that is
// cut.
bool ElemBase::FIsObjCoupe(PrmPers& prm) {
    if (IsObjCoupe(prm))
        return true;
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde-- > 0; c = GetNextEnfant(c))
        if (c->FIsObjCoupe(prm))
            return true;
    return false;
}

// The same descent as FIsObjCoupe, asked of the mask instead of the object; the two answers may
// differ for one element.
bool ElemBase::FIsMasqueCoupe(PrmPers& prm) {
    if (IsMasqueCoupe(prm))
        return true;
    uint32_t garde = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && garde-- > 0; c = GetNextEnfant(c))
        if (c->FIsMasqueCoupe(prm))
            return true;
    return false;
}

// __LINE__ is taken here, so an anomaly names this method rather than the shared template. Code
// 152 also serves FInterBipSO, and only the line tells the two apart.
int32_t ElemBase::FInterBip(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return FamilleInter(
        *this, d, max, 152, __LINE__, [&](double* t, int32_t m) { return InterBip(a, b, t, m); },
        [&](ElemBase& c, double* t, int32_t m) { return c.FInterBip(a, b, t, m); });
}

int32_t ElemBase::FInterBipSO(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return FamilleInter(
        *this, d, max, 152, __LINE__, [&](double* t, int32_t m) { return InterBipSO(a, b, t, m); },
        [&](ElemBase& c, double* t, int32_t m) { return c.FInterBipSO(a, b, t, m); });
}

int32_t ElemBase::FInterDroite(XPoint3& a, XPoint3& b, double* d, int32_t max) {
    return FamilleInter(
        *this, d, max, 153, __LINE__, [&](double* t, int32_t m) { return InterDroite(a, b, t, m); },
        [&](ElemBase& c, double* t, int32_t m) { return c.FInterDroite(a, b, t, m); });
}

// The lambdas capture prm, so every level of the family is asked with the same run parameters.
int32_t ElemBase::FInterDroiteCoupe(XPoint3& a, XPoint3& b, double* d, int32_t max, PrmPers* prm) {
    return FamilleInter(
        *this, d, max, 154, __LINE__, [&](double* t, int32_t m) { return InterDroiteCoupe(a, b, t, m, prm); },
        [&](ElemBase& c, double* t, int32_t m) { return c.FInterDroiteCoupe(a, b, t, m, prm); });
}

// The own query goes through InterBip2 and the children through FInterBip2; using InterBip2 for
// both would leave out the grandchildren.
int32_t ElemBase::FInterBip2(XDroite& line, double* d, int32_t max) {
    return FamilleInter(
        *this, d, max, 155, __LINE__, [&](double* t, int32_t m) { return InterBip2(line, t, m); },
        [&](ElemBase& c, double* t, int32_t m) { return c.FInterBip2(line, t, m); });
}

int32_t ElemBase::FInterDroite2(XDroite& line, double* d, int32_t max) {
    return FamilleInter(
        *this, d, max, 156, __LINE__, [&](double* t, int32_t m) { return InterDroite2(line, t, m); },
        [&](ElemBase& c, double* t, int32_t m) { return c.FInterDroite2(line, t, m); });
}
