// A saved view state: how a view was set up (window and scale, work plane,
// viewpoint, projection and clip kind), kept by name in the database's list
// of saved states and stored in the document file.
#pragma once

#include <cstdint>

#include "foundation/ElemListe.h"
#include "geometry/PtVecX2.h"
#include "geometry/PtVecX3.h"

class TKivFile;
class ContexteVue;

class EnvironnementTrv : public SElemListe {
public:
    EnvironnementTrv();
    ~EnvironnementTrv() override;
    EnvironnementTrv(const EnvironnementTrv&) = default;
    // Copies every field: header, use counter, erased flag, name, values.
    EnvironnementTrv& operator=(const EnvironnementTrv&) = default;

    void GetName(char* out) override;
    // At most 63 characters are kept.
    void SetName(const char* name) override;
    bool EstEffacable() override;
    // Marks the state deleted and names it kNomEfface; 1.
    int16_t Effacer() override;
    bool IsNotUsed(void* owner) override;
    void MAJNbUsed(void* owner) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;

    // Clears the erased flag, sets the record's sizes and the name; the
    // values are the drawing context's to fill.
    void IEnvironnementTrv(const char* name);
    // Captures the state of a drawing context (nothing more without one)
    // under `name`, message kMessageNomEnv when null.
    void IEnvironnementTrv(ContexteVue* context, const char* name);
    // Applies the state to a drawing context: window and scale when
    // `window`, the viewpoint of the slot its projection chooses when
    // `viewpoint` (with the window and scale then in use), the work plane
    // when `plane`; the clip masks are rebuilt in every case.
    void Reset(ContexteVue* context, unsigned char viewpoint, unsigned char plane, unsigned char window);

    // The viewpoint slot of a drawing context that applying a state of this
    // projection and clip type selects: conic and curvilinear 2,
    // axonometric 3 (cut), 4 (section) or 1, the X and Y views 5 and 6,
    // every other type the plan slot 0.
    static int16_t SlotPourProjection(int32_t typeProjection, int16_t typeClip);
    int16_t GetSlotPhoto() const { return SlotPourProjection(fTypeProj, fTypeClip); }

    static constexpr int32_t kTailleFichier = 198;
    static constexpr int kTailleNom = 64;
    static constexpr const char* kNomEfface = "zzzzzzzzzzzz";

    // Values.
    const XPoint2& GetOrigineFenetre() const { return fOrigineFenetre; }
    void SetOrigineFenetre(const XPoint2& p) { fOrigineFenetre = p; }
    int32_t GetNumerateur() const { return fNumerateur; }
    int32_t GetDenominateur() const { return fDenominateur; }
    void SetEchelle(int32_t numerator, int32_t denominator) {
        fNumerateur = numerator;
        fDenominateur = denominator;
    }
    const XPoint3& GetOriginePlan() const { return fOriginePlan; }
    const XVecteur3& GetNormalePlan() const { return fNormalePlan; }
    void SetPlanTravail(const XPoint3& origin, const XVecteur3& normal) {
        fOriginePlan = origin;
        fNormalePlan = normal;
    }
    const XPoint3& GetCible() const { return fCible; }
    void SetCible(const XPoint3& p) { fCible = p; }
    const XPoint3& GetObs() const { return fObs; }
    void SetObs(const XPoint3& p) { fObs = p; }
    int32_t GetTypeProj() const { return fTypeProj; }
    void SetTypeProj(int32_t type) { fTypeProj = type; }
    int16_t GetTypeClip() const { return fTypeClip; }
    void SetTypeClip(int16_t type) { fTypeClip = type; }
    double GetReserve() const { return fReserve; }

private:
    unsigned char fEfface;
    char fNom[kTailleNom];
    XPoint2 fOrigineFenetre;
    int32_t fNumerateur;
    int32_t fDenominateur;
    XPoint3 fOriginePlan;
    XVecteur3 fNormalePlan;
    XPoint3 fCible;
    XPoint3 fObs;
    int32_t fTypeProj;
    int16_t fTypeClip;
    double fReserve;
};
