// PrmPers: the parameters a perspective or section run carries down through
// every element, visitor, volume and mask.
//
// A block holds the size estimates of the run buffer and its division, the
// observer, the primitive filter, the grey-out override, the clip masks,
// the section settings and the three current containers into which the
// elements place their records: the result group, the volume group and the
// mask list. Nested work runs on a child block, a copy of its parent whose
// current container is a sub-container opened behind the parent's; the
// parent accepts it once the child's work is done. Blocks are copied by
// value: the containers are shared, never copied, and a copy starts without
// a conical clip list of its own.
//
// Size estimates add up with saturation: an estimate that would pass 2^32 - 1
// bytes stays there, and a run whose buffer would be that large is refused
// (SetPlace answers false) instead of being squeezed into a wrapped size.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "perspective/Attribut.h"
#include "perspective/PrmCoupe.h"

class BaseDD;
class CoupeParam;
class EqListe;
class EqPers;
class IndexMasques;
class PersGroupe;
class PersParam;
class Projection;
class VolGroupe;
class EULong;

// Source path under which the run parameters report their anomalies.
inline constexpr const char* kFichierPersPrm = "Source/S2/Pers/S/PersPrm";

// a + b, held at 2^32 - 1 instead of wrapping.
constexpr uint32_t AjouteSature(uint32_t a, uint32_t b) {
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}
// n * taille, held at 2^32 - 1.
constexpr uint32_t FoisSature(uint64_t n, uint64_t taille) {
    const uint64_t t = n * taille;
    return t > UINT32_MAX ? UINT32_MAX : uint32_t(t);
}

// Which primitives take part, and the fixed colours of a run.
class PrmFiltre {
public:
    // Only selected elements, segments alone, colours the palette's 0 and
    // not fixed.
    PrmFiltre() { Init(); }
    void Init();
    void Init(const PrmFiltre& f) { *this = f; }

    void SetOnlySelect() { fSelection = 1; }
    void SetOnlySelect(unsigned char b) { fSelection = b; }
    void UnSetOnlySelect() { fSelection = 0; }
    bool IsOnlySelect() const { return fSelection != 0; }

    void SetSeg() { fSeg = 1; }
    void SetFac() { fFac = 1; }
    void SetCer() { fCer = 1; }
    void SetPnt() { fPnt = 1; }
    void SetSeg(unsigned char b) { fSeg = b; }
    void SetFac(unsigned char b) { fFac = b; }
    void SetCer(unsigned char b) { fCer = b; }
    void SetPnt(unsigned char b) { fPnt = b; }
    void UnSetSeg() { fSeg = 0; }
    void UnSetFac() { fFac = 0; }
    void UnSetCer() { fCer = 0; }
    void UnSetPnt() { fPnt = 0; }
    // A kind is on when its byte is exactly 1.
    bool IsSeg() const { return fSeg == 1; }
    bool IsFac() const { return fFac == 1; }
    bool IsCer() const { return fCer == 1; }
    bool IsPnt() const { return fPnt == 1; }
    void SetAll() { SetAll(1, 1, 1, 1); }
    void SetAll(unsigned char seg, unsigned char fac, unsigned char cer, unsigned char pnt) {
        fSeg = seg;
        fFac = fac;
        fCer = cer;
        fPnt = pnt;
    }
    void UnSetAll() { SetAll(0, 0, 0, 0); }
    bool IsRien() const { return !IsSeg() && !IsFac() && !IsCer() && !IsPnt(); }

    void SetCouleurSeg(uint32_t c) { fCouleurSeg = c; }
    void SetCouleurSegFixe(uint32_t c) {
        fCouleurSeg = c;
        fSegFixe = 1;
    }
    void SetCouleurSegVariable() { fSegFixe = 0; }
    bool IsCouleurSegFixe() const { return fSegFixe != 0; }
    uint32_t GetCouleurSegFixe() const { return fCouleurSeg; }
    void SetCouleurFac(uint32_t c) { fCouleurFac = c; }
    void SetCouleurFacFixe(uint32_t c) {
        fCouleurFac = c;
        fFacFixe = 1;
    }
    void SetCouleurFacVariable() { fFacFixe = 0; }
    bool IsCouleurFacFixe() const { return fFacFixe != 0; }
    uint32_t GetCouleurFacFixe() const { return fCouleurFac; }

private:
    unsigned char fSelection;
    unsigned char fSeg;
    unsigned char fFac;
    unsigned char fCer;
    unsigned char fPnt;
    unsigned char fSegFixe;
    uint32_t fCouleurSeg;
    unsigned char fFacFixe;
    uint32_t fCouleurFac;
};

// How volumes and elements orient the masks they build: hide the interior,
// and per face, border, sub-face and sub-border 0 limit, 1 interior,
// 2 exterior.
class PrmMasque {
public:
    enum : int32_t { kLimite = 0, kInterieur = 1, kExterieur = 2 };

    PrmMasque() { Init(); }
    // Every switch 1.
    void Init() {
        fCacheInt = 1;
        fFace = fBord = fSFace = fSBord = kInterieur;
    }
    void Init(const PrmMasque& m) { *this = m; }
    void SetPrmInit() {
        fCacheInt = 1;
        fFace = fBord = kLimite;
    }
    void SetStandard() {
        fCacheInt = 1;
        fFace = kInterieur;
        fBord = kExterieur;
        fSFace = kInterieur;
        fSBord = kExterieur;
    }
    void SetSp1() {
        fCacheInt = 0;
        fFace = kExterieur;
        fSFace = kInterieur;
    }
    void SetSp3() {
        fCacheInt = 0;
        fFace = kExterieur;
        fSFace = kExterieur;
    }
    void SetSp4() {
        fCacheInt = 1;
        fFace = kExterieur;
        fSFace = kExterieur;
    }

    void MakeCacheInt() { fCacheInt = 1; }
    void MakeCacheExt() { fCacheInt = 0; }
    void MakeCache(unsigned char b) { fCacheInt = b; }
    bool IsCacheInt() const { return fCacheInt != 0; }
    bool IsCacheExt() const { return fCacheInt == 0; }
    // '__CA' when the interior is hidden, else '__VI'; and the reverse.
    int32_t GetCacheInt() const { return IsCacheInt() ? kCA : kVI; }
    int32_t GetCacheExt() const { return IsCacheInt() ? kVI : kCA; }

    void MakeFaceInt() { fFace = kInterieur; }
    void MakeFaceExt() { fFace = kExterieur; }
    void MakeFaceLimite() { fFace = kLimite; }
    void MakeBordInt() { fBord = kInterieur; }
    void MakeBordExt() { fBord = kExterieur; }
    void MakeBordLimite() { fBord = kLimite; }
    void MakeSFaceInt() { fSFace = kInterieur; }
    void MakeSFaceExt() { fSFace = kExterieur; }
    void MakeSFaceLimite() { fSFace = kLimite; }
    void MakeSBordInt() { fSBord = kInterieur; }
    void MakeSBordExt() { fSBord = kExterieur; }
    void MakeSBordLimite() { fSBord = kLimite; }
    void MakeSFace() { fSFace = fFace; }
    void MakeSBord() { fSBord = fBord; }
    bool IsFaceInt() const { return fFace == kInterieur; }
    bool IsFaceExt() const { return fFace == kExterieur; }
    bool IsFaceLimite() const { return fFace == kLimite; }
    bool IsBordInt() const { return fBord == kInterieur; }
    bool IsBordExt() const { return fBord == kExterieur; }
    bool IsBordLimite() const { return fBord == kLimite; }
    bool IsSFaceInt() const { return fSFace == kInterieur; }
    bool IsSFaceExt() const { return fSFace == kExterieur; }
    bool IsSFaceLimite() const { return fSFace == kLimite; }
    bool IsSBordInt() const { return fSBord == kInterieur; }
    bool IsSBordExt() const { return fSBord == kExterieur; }
    bool IsSBordLimite() const { return fSBord == kLimite; }

private:
    unsigned char fCacheInt;
    int32_t fFace;
    int32_t fBord;
    int32_t fSFace;
    int32_t fSBord;
};

// The bytes one element needs in the run buffer, by record kind.
class SizeBufPers {
public:
    SizeBufPers() { Init(); }
    void Init() { RAZ(); }
    void RAZ() { fVol = fMasque = fCoupe = fSeg = fFac = fCer = fPnt = fGroupe = 0; }
    void Init(const SizeBufPers& s) { *this = s; }
    void Inc(const SizeBufPers& s);
    void Multiplie(int32_t n);
    void MultiplieTailleObj(int32_t n);

    void RAZTailleVol() { fVol = 0; }
    void RAZTailleMasque() { fMasque = 0; }
    void RAZTailleCoupe() { fCoupe = 0; }
    void RAZTailleSeg() { fSeg = 0; }
    void RAZTailleFac() { fFac = 0; }
    void RAZTailleCer() { fCer = 0; }
    void RAZTaillePnt() { fPnt = 0; }
    void RAZTailleGroupe() { fGroupe = 0; }
    void RAZTailleMasques() { fMasque = fCoupe = 0; }
    void RAZTailleObj() { fSeg = fFac = fCer = fPnt = fGroupe = 0; }
    void SetTailleVol(uint32_t n) { fVol = n; }
    void SetTailleMasque(uint32_t n) { fMasque = n; }
    void SetTailleCoupe(uint32_t n) { fCoupe = n; }
    void SetTailleSeg(uint32_t n) { fSeg = n; }
    void SetTailleFac(uint32_t n) { fFac = n; }
    void SetTailleCer(uint32_t n) { fCer = n; }
    void SetTaillePnt(uint32_t n) { fPnt = n; }
    void SetTailleGroupe(uint32_t n) { fGroupe = n; }
    // One more result group header.
    void IncTailleGroupe();

    // Segments, faces, circles, points and groups.
    uint32_t GetTailleObj() const;
    uint32_t GetTailleVol() const { return fVol; }
    // Masks and section masks.
    uint32_t GetTailleMasques() const { return AjouteSature(fMasque, fCoupe); }
    uint32_t GetSize() const;

private:
    uint32_t fVol;
    uint32_t fMasque;
    uint32_t fCoupe;
    uint32_t fSeg;
    uint32_t fFac;
    uint32_t fCer;
    uint32_t fPnt;
    uint32_t fGroupe;
};

class PrmPers;

// The bytes of the three regions: objects, volumes, masks.
class SizePers {
public:
    SizePers() { Init(); }
    void Init() { RAZ(); }
    void RAZ() { fObj = fVol = fMasque = 0; }
    void Init(const SizePers& s) { *this = s; }
    void Init(const SizeBufPers& s);
    // The run's current sizes.
    void Init(const PrmPers& prm);
    void Inc(const SizePers& s);
    void Dec(const SizePers& s);
    void Inc(const PrmPers& prm);
    void Dec(const PrmPers& prm);
    uint32_t GetTailleTotale() const;
    bool ContientNegatif() const { return false; }
    bool ContientInf(const SizePers& s) const {
        return fObj < s.fObj || fVol < s.fVol || fMasque < s.fMasque;
    }
    bool ContientSup(const SizePers& s) const {
        return fObj > s.fObj || fVol > s.fVol || fMasque > s.fMasque;
    }
    void SetTailleObj(uint32_t n) { fObj = n; }
    void SetTailleVol(uint32_t n) { fVol = n; }
    void SetTailleMasque(uint32_t n) { fMasque = n; }
    void IncTailleObj(uint32_t n) { fObj = AjouteSature(fObj, n); }
    void IncTailleVol(uint32_t n) { fVol = AjouteSature(fVol, n); }
    void IncTailleMasque(uint32_t n) { fMasque = AjouteSature(fMasque, n); }
    uint32_t GetTailleObj() const { return fObj; }
    uint32_t GetTailleVol() const { return fVol; }
    uint32_t GetTailleMasque() const { return fMasque; }

private:
    uint32_t fObj;
    uint32_t fVol;
    uint32_t fMasque;
};

class PrmPers {
public:
    // Bytes kept behind the three regions of a run, and the least object
    // estimate of a run.
    static constexpr uint32_t kReserve = 100000;
    static constexpr uint32_t kTailleObjMini = 100000;
    // An estimate that reached this many bytes is too large for a run.
    static constexpr uint32_t kTaillePlaceMax = UINT32_MAX;
    // Bytes of the conical clip area each block owns.
    static constexpr uint32_t kTailleZoneConique = 1024;

    PrmPers() { Init(); }
    // A copy without conical clip list, not hiding by the section.
    PrmPers(const PrmPers& p) { Init(p); }
    // Copies as Init(PrmPers&): the block keeps its own conical clip list
    // and hide-by-section flag.
    PrmPers& operator=(const PrmPers& p) {
        Init(p);
        return *this;
    }

    void Init();
    // Everything but the conical clip list and its area. Hiding by the
    // section goes across: the block masks built on a copy depend on it.
    void Init(const PrmPers& p);

    // --- set-up from the document's settings ---

    // Init(), then the primitive switches, the fixed segment colour, the
    // grey-out colour and the only-selected switch of the settings.
    void Init(PersParam& reglages);
    // The standard perspective: the settings, the projection's observer with
    // the conical clip of a perspective (none for a parallel view), the
    // standard mask switches and the three-plane section around the working
    // plane; not hiding by the section, volume estimates not added up.
    void InitStandard(Projection& projection, PersParam& reglages);
    // The same, hiding by the section.
    void InitStandardCoupe(Projection& projection, PersParam& reglages);
    // The set-up of a run. With the settings' section switch on and section
    // settings given, the section is the named cut the settings choose (the
    // given settings when the database holds no such cut) laid on the
    // working environment's plane (the projection's working plane when there
    // is none); otherwise the standard perspective. The volume estimates
    // then add up, and the drawing's clip mask is kept. Without projection
    // or settings only the defaults, the clip mask and the summing are set.
    void Init(BaseDD* base, Projection* projection, EqPers* clip, PersParam* reglages,
              CoupeParam* coupe);

    // The work plane of a saved view state of a database, found by its
    // number; false when the database holds no such state. The drawing
    // layer answers it; none installed: no state is found.
    using PlanEnvTravail = bool (*)(BaseDD* base, uint32_t numero, XPlan& plan);
    static void SetPlanEnvTravail(PlanEnvTravail f);
    static PlanEnvTravail GetPlanEnvTravail();

    // --- sizing ---

    void RAZTailles();
    void MAJTailles(uint32_t vol, uint32_t masque, uint32_t obj);
    void MAJTailles(const SizeBufPers& s);
    void MAJTaiObj(uint32_t n) { fTailleObj = AjouteSature(fTailleObj, n); }
    void MAJTaiVol(uint32_t n) { fTailleVol = AjouteSature(fTailleVol, n); }
    void MAJTaiMasque(uint32_t n) { fTailleMasque = AjouteSature(fTailleMasque, n); }
    void AjusterTaiObj(uint32_t n) { fTailleObj = fTailleObj < n ? n : fTailleObj; }
    void AjusterTaiVol(uint32_t n) { fTailleVol = fTailleVol < n ? n : fTailleVol; }
    void AjusterTaiMasque(uint32_t n) { fTailleMasque = fTailleMasque < n ? n : fTailleMasque; }
    // A fifth more for the objects, at least kTailleObjMini.
    void AjusteTailles();
    // The three estimates and the reserve: the bytes to allocate.
    uint32_t GetTaillePlace() const;
    // The estimate is beyond what one run buffer can hold.
    bool IsTaillePlaceTropGrande() const { return GetTaillePlace() >= kTaillePlaceMax; }
    uint32_t GetTailleRes() const { return fTailleObj; }
    uint32_t GetTailleObj() const { return fTailleObj; }
    uint32_t GetTailleVol() const { return fTailleVol; }
    uint32_t GetTailleMasque() const { return fTailleMasque; }
    uint32_t GetTailleActuelleO() const;
    uint32_t GetTailleActuelleV() const;
    uint32_t GetTailleActuelleM() const;
    uint32_t GetTailleActuelle() const;

    // --- the buffer ---

    // Divides a run buffer: each region its estimate, or a third of the
    // buffer each (anomaly 100) when it is shorter than the estimate. An
    // estimate too large for a run places nothing and answers false
    // (anomaly 100), for the run to end without memory.
    bool SetPlace(void* place, uint32_t longueur);
    // Result group, then mask list, then volume group, each size cut down
    // to a multiple of 8; a region too small for its container's header
    // gets no container (anomaly 100).
    void SetPlace(void* place, uint32_t obj, uint32_t vol, uint32_t masque);

    void SetObjet(void* place, uint32_t taille);
    void SetObjet(PersGroupe* g) { fObjet = g; }
    void SetObjet() { fObjet = nullptr; }
    PersGroupe* GetObjet() const { return fObjet; }
    bool IsObjet() const { return fObjet != nullptr; }

    void SetMasque(void* place, uint32_t taille);
    void SetMasqueCA(void* place, uint32_t taille);
    void SetMasqueVI(void* place, uint32_t taille);
    void SetMasque(EqListe* l) { fMasque = l; }
    void SetMasque() { fMasque = nullptr; }
    EqListe* GetMasque() const { return fMasque; }
    bool IsMasque() const { return fMasque != nullptr; }
    void SetTypeMasque(int32_t d);

    void SetVolume(void* place, uint32_t taille);
    void SetVolume(VolGroupe* g) { fVolume = g; }
    void SetVolume() { fVolume = nullptr; }
    VolGroupe* GetVolume() const { return fVolume; }
    bool IsVolume() const { return fVolume != nullptr; }
    void SetVolumeAuxil();

    // --- sub-containers ---

    int32_t InitSousMasque(PrmPers& parent, int32_t decisif);
    int32_t InitSousMasque(PrmPers& parent, int32_t decisif, uint32_t proprio);
    int32_t InitSousVolume(PrmPers& parent);
    int32_t InitSousObjet(PrmPers& parent);
    int32_t InitSousObjMasque(PrmPers& parent, int32_t decisif);
    void AjouteSousMasque();
    void AjouteSousVolume();
    void AjouteSousObjet();
    void AjouteSousObjMasque() {
        AjouteSousObjet();
        AjouteSousMasque();
    }

    // --- volumes and masks ---

    void SetCalculVolume() { fCalculVolume = 1; }
    void UnSetCalculVolume() { fCalculVolume = 0; }
    void SetCalculVolume(unsigned char b) { fCalculVolume = b; }
    bool IsCalculVolume() const { return fCalculVolume != 0; }
    void CalculMasque();
    void CalculMasqueInterCoupe(int32_t tranche);
    // The face-based mask of the block volume that is the group's first
    // member; nothing when the first member is not a block.
    void CalculMasque2();

    // --- observer ---

    PVec3 GetObs() const { return fObs; }
    void SetObs(const PVec3& o) { fObs = o; }
    void SetObs(const XPoint3& p) { fObs.Init(p); }
    void SetObs(const XVecteur3& v) { fObs.Init(v); }
    void SetObs() { fObs.Init(); }
    void SetObsInStone() { fObsInStone = 1; }
    void UnSetObsInStone() { fObsInStone = 0; }
    bool IsObsInStone() const { return fObsInStone != 0; }
    void SetObsInStone(const PrmPers& p) { fObsInStone = p.fObsInStone; }

    // --- filter ---

    bool IsSeg() const { return fFiltre.IsSeg(); }
    bool IsFac() const { return fFiltre.IsFac(); }
    bool IsCer() const { return fFiltre.IsCer(); }
    bool IsPnt() const { return fFiltre.IsPnt(); }
    bool IsRien() const { return fFiltre.IsRien(); }
    void SetAll() { fFiltre.SetAll(); }
    void UnSetAll() { fFiltre.UnSetAll(); }
    void SetAll(unsigned char seg, unsigned char fac, unsigned char cer, unsigned char pnt) {
        fFiltre.SetAll(seg, fac, cer, pnt);
    }
    void UnSetFac() { fFiltre.UnSetFac(); }
    void SetOnlySelect(unsigned char b) { fFiltre.SetOnlySelect(b); }
    bool IsOnlySelect() const { return fFiltre.IsOnlySelect(); }
    void SetCouleurSegFixe(uint32_t c) { fFiltre.SetCouleurSegFixe(c); }
    void SetCouleurSegVariable() { fFiltre.SetCouleurSegVariable(); }
    bool IsCouleurSegFixe() const { return fFiltre.IsCouleurSegFixe(); }
    uint32_t GetCouleurSegFixe() const { return fFiltre.GetCouleurSegFixe(); }
    void SetCouleurFacFixe(uint32_t c) { fFiltre.SetCouleurFacFixe(c); }
    void SetCouleurFacVariable() { fFiltre.SetCouleurFacVariable(); }
    bool IsCouleurFacFixe() const { return fFiltre.IsCouleurFacFixe(); }
    uint32_t GetCouleurFacFixe() const { return fFiltre.GetCouleurFacFixe(); }
    PrmFiltre GetFiltreBDD() const { return fFiltre; }
    void SetFiltreBDD(const PrmFiltre& f) { fFiltre.Init(f); }

    // --- mask switches ---

    PrmMasque& GetPrmMasque() { return fPrmMasque; }
    const PrmMasque& GetPrmMasque() const { return fPrmMasque; }
    bool IsCacheInt() const { return fPrmMasque.IsCacheInt(); }
    bool IsCacheExt() const { return fPrmMasque.IsCacheExt(); }
    int32_t GetCacheInt() const { return fPrmMasque.GetCacheInt(); }
    int32_t GetCacheExt() const { return fPrmMasque.GetCacheExt(); }
    bool IsFaceInt() const { return fPrmMasque.IsFaceInt(); }
    bool IsFaceExt() const { return fPrmMasque.IsFaceExt(); }
    bool IsFaceLimite() const { return fPrmMasque.IsFaceLimite(); }
    bool IsBordInt() const { return fPrmMasque.IsBordInt(); }
    bool IsBordExt() const { return fPrmMasque.IsBordExt(); }
    bool IsBordLimite() const { return fPrmMasque.IsBordLimite(); }
    bool IsSFaceInt() const { return fPrmMasque.IsSFaceInt(); }
    bool IsSFaceExt() const { return fPrmMasque.IsSFaceExt(); }
    bool IsSFaceLimite() const { return fPrmMasque.IsSFaceLimite(); }
    bool IsSBordInt() const { return fPrmMasque.IsSBordInt(); }
    bool IsSBordExt() const { return fPrmMasque.IsSBordExt(); }
    bool IsSBordLimite() const { return fPrmMasque.IsSBordLimite(); }

    // --- section ---

    PrmCoupe& GetCoupe() { return fCoupe; }
    const PrmCoupe& GetCoupe() const { return fCoupe; }
    bool ExistePlanCoupe() const { return fCoupe.IsCoupe(); }
    bool IsCacheCoupe() const { return fCoupe.IsCoupe() && fCacheCoupe == 1; }
    bool IsCacheSansCoupe() const { return !IsCacheCoupe(); }
    // The hide-by-section flag as set, whether or not a section plane exists.
    unsigned char GetCacheCoupe() const { return fCacheCoupe; }
    void MakeCacheCoupe() { fCacheCoupe = 1; }
    void MakeCacheSansCoupe() { fCacheCoupe = 0; }
    void MakeCacheCoupe(unsigned char b) { fCacheCoupe = b; }
    void UnSetCoupe() { fCoupe.UnSetCoupe(); }
    void SetCoupe() { fCoupe.Init(); }
    void SetCoupe(const PrmCoupe& c) { fCoupe.Init(c); }
    void SetCoupe(const XPlan& plan, double a, double b) { fCoupe.Init(plan, a, b); }
    void SetCoupe(const XPlan& plan) { fCoupe.Init(plan); }

    // --- clip and grey-out ---

    void SetClip(EqPers* m) { fClip = m; }
    void SetClip() { fClip = nullptr; }
    EqPers* GetClip() const { return fClip; }
    EqListe* GetClipConique() const { return fClipConique; }
    void SetClipConique(EqListe* l) { fClipConique = l; }
    // The area the conical clip list is built in.
    char* GetZoneClipConique() { return fZoneConique; }
    // A fresh conical clip list in the block's own area, holding only its
    // '__PA' global mask: it clips nothing.
    void InitClipConique();
    // The conical clip of a perspective: what lies outside the pyramid from
    // the eye through the square around the target that the view angle (in
    // radians) spans is hidden.
    void InitClipConique(const XPoint3& oeil, const XPoint3& cible, double angle);
    // The four corners of that square, in the order the clip takes them.
    static void GetCarreConique(const XPoint3& oeil, const XPoint3& cible, double angle,
                                XPoint3* coins);
    void SetGrisaille() { fGrisaille.InitGrisaille(); }
    void SetGrisaille(const ModifAttribut& m) { fGrisaille = m; }
    // Every property variable but both colours, fixed to the given one.
    void SetGrisaille(EULong& couleur);
    ModifAttribut GetGrisaille() const { return fGrisaille; }

    // --- work on the current result group ---

    void CalculVisible();
    // The indexed pass checked against the whole list (IndexMasques::fControle).
    void ControleIndex(IndexMasques& index);
    void CalculVisible(const EqPers* masque);
    void CalculVisibleOnce(PersGroupe* sortie);
    void CalculVisibleOnce(const EqPers* masque, PersGroupe* sortie);
    // Visibility computed on a copy added to the given group; the run's own
    // result group is left unchanged.
    void CalculVisible(PersGroupe* sortie);
    void CalculVisible(const EqPers* masque, PersGroupe* sortie);
    void ModifierSeg(const ModifAttribut& m);
    void ModifierObjet(const ModifAttribut& m);
    void AppliqueGrisaille();
    void AppliqueClipping();
    void AppliqueClippingConique();
    void EtendreTableFac();
    void LibereTableFac();

    // --- presets of the nested computations ---

    void InitSp1(PrmPers& p, EqListe* liste);
    void InitSp2(PrmPers& p, EqListe* liste);
    void InitSp3(PrmPers& p, EqListe* liste);
    void InitSp4(PrmPers& p, EqListe* liste);
    void InitSp5(PrmPers& p, EqListe* liste) { InitSp2(p, liste); }
    void InitSp6(VolGroupe* volume, EqListe* liste);
    void InitSp7(VolGroupe* volume, EqListe* liste, const PVec3& obs);

private:
    // Copy of the parent with the given list, seen with '__CA'.
    void InitSp(PrmPers& p, EqListe* liste);
    void InitStandard(Projection& projection, PersParam& reglages, unsigned char cacheCoupe);
    // The section of a named cut's settings laid on a base plane.
    void InitCoupeReglages(BaseDD* base, const CoupeParam& reglages, const XPlan& plan);
    void CalculVisibleCopie(const EqPers* masque, PersGroupe* sortie, int32_t refCopie);

    uint32_t fTailleObj = 0;
    uint32_t fTailleVol = 0;
    uint32_t fTailleMasque = 0;
    PVec3 fObs;
    unsigned char fObsInStone = 0;
    ModifAttribut fGrisaille;
    EqPers* fClip = nullptr;
    EqListe* fClipConique = nullptr;
    alignas(8) char fZoneConique[kTailleZoneConique];
    PersGroupe* fObjet = nullptr;
    PrmFiltre fFiltre;
    VolGroupe* fVolume = nullptr;
    unsigned char fCalculVolume = 1;
    EqListe* fMasque = nullptr;
    PrmMasque fPrmMasque;
    unsigned char fCacheCoupe = 0;
    PrmCoupe fCoupe;
};
