// A named drawing: a named subset of the document's elements (every element
// carries one drawing flag per drawing, numbered by the drawing's
// identifier) with the way to look at it: a viewpoint, a work plane, the
// kind of result (plain drawing, hidden-line or section perspective) and a
// copy of the perspective settings.
#pragma once

#include <cstdint>

#include "foundation/ElemListe.h"
#include "geometry/Plan.h"
#include "views/Photo.h"

class TKivFile;
class TKivDoc;
class BaseDD;
class ContexteVue;
class ElemD;
class EnvListe;
class PersParam;
class PreferenceDoc;

// What a named drawing needs of the document: its current view, its
// preferences (scale and perspective settings), its saved view states, the
// property dialogs and its current drawing. The document installs it.
class ElemDDocument {
public:
    virtual ~ElemDDocument() = default;
    // The drawing context of the document's current view; null when none.
    virtual ContexteVue* GetContexte(TKivDoc* document) = 0;
    // The document's preference set; null when none.
    virtual PreferenceDoc* GetPreferenceDoc(TKivDoc* document) = 0;
    // The saved view states of the document's database; null when none.
    virtual EnvListe* GetEnvListe(TKivDoc* document) = 0;
    // The drawing's property dialog, full or short; true when the user
    // confirms.
    virtual bool Editer(TKivDoc* document, ElemD& drawing, bool court) = 0;
    // Makes drawing `id` the document's current drawing.
    virtual void SetDessinCourant(TKivDoc* document, uint32_t id) = 0;
};
// Null until the document installs one; the object stays the caller's.
ElemDDocument* GetElemDDocument();
void SetElemDDocument(ElemDDocument* source);

class ElemD : public ElemListe {
public:
    ElemD();
    ~ElemD() override;
    ElemD(const ElemD&) = default;
    ElemD& operator=(const ElemD&) = default;

    // Sets the name; 0.
    int16_t IElemD(const char* name);
    // Fills the drawing from the document: the viewpoint and slot of its
    // current view (without a view: looking down from (0, 0, 1000) at the
    // document's scale, slot 0), and the saved state, plane reversal and
    // cut numbers of its perspective settings (a cut number 0 leaves the
    // drawing's); 0.
    int16_t IElemD(TKivDoc* document);
    // Copies every field of another drawing but the record header and the
    // element size total.
    void SetElemD(const ElemD* other);

    // Applies the drawing to a view: the work plane (that of its saved view
    // state when it names one; cleared when that state does not exist),
    // window and scale, its viewpoint slot, then the document's side; the
    // clip masks are rebuilt.
    void Reset(ContexteVue* context, TKivDoc* document);

    // The full and the short property dialogs; true when confirmed.
    bool Edit(TKivDoc* document) override;
    bool Edit2(TKivDoc* document);

    void GetName(char* out) override;
    // At most 31 characters are kept.
    void SetName(const char* name) override;
    bool EstEffacable() override;
    // Marks the drawing deleted (the name stays); 1.
    int16_t Effacer() override;
    // True when no element of the database `owner` (a BaseDD) carries
    // this drawing's flag.
    bool IsNotUsed(void* owner) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    // The elements of `base` that carry this drawing's flag, and the sum of
    // their record sizes in *total when asked.
    int32_t CompterElemD(BaseDD* base, int32_t* total);
    // Records of versions 1 and 2 ('DLS4' chunks).
    int16_t Read220405(TKivFile* file);
    // The dated layout of 'DLS3' chunks: only the deleted flag and the
    // name are kept.
    int16_t Read260300(TKivFile* file);

    static constexpr int32_t kTailleFichier = 225;
    static constexpr int32_t kTailleFichier260300 = 264;
    static constexpr int kTailleNom = 32;
    static constexpr unsigned char kVersion = 3;

    // Kinds of drawing.
    static constexpr int32_t kPlan = 0;
    static constexpr int32_t kPerspective = 1;
    static constexpr int32_t kCoupe = 2;

    bool IsDeleted() const { return fEfface != 0; }
    unsigned char GetVersion() const { return fVersion; }
    const Photo& GetPhoto() const { return fPhoto; }
    void SetPhoto(const Photo& p) { fPhoto = p; }
    const XPlan& GetPlan() const { return fPlan; }
    void SetPlan(const XPlan& p) { fPlan = p; }
    int32_t GetIndexPhoto() const { return fIndexPhoto; }
    void SetIndexPhoto(int32_t slot) { fIndexPhoto = slot; }
    uint16_t GetPlanEnv() const { return fPlanEnv; }
    void SetPlanEnv(uint16_t n) { fPlanEnv = n; }
    unsigned char GetPlanInverse() const { return fPlanInverse; }
    void SetPlanInverse(unsigned char b) { fPlanInverse = b; }
    uint16_t GetCoupe() const { return fCoupe; }
    void SetCoupe(uint16_t n) { fCoupe = n; }
    int32_t GetKind() const { return fKind; }
    void SetKind(int32_t k) { fKind = k; }
    int32_t GetTailleElem() const { return fTailleElem; }
    void SetTailleElem(int32_t n) { fTailleElem = n; }

    // The perspective settings a drawing carries.
    struct Perspective {
        int32_t option;
        unsigned char segments;
        unsigned char mono;
        uint32_t couleur;
        uint32_t couleurGris;
        unsigned char faces;
        unsigned char ombre;
        unsigned char option1;
        unsigned char option2;
        int16_t date[5];  // day, month, year, hour, minute
        double latitude;
        uint16_t attenuationOmbre;
        uint16_t attenuationLumiere;
        double nord;
        double visi;
        unsigned char section;
        unsigned char option3;
    };
    const Perspective& GetPerspective() const { return fPers; }
    void SetPerspective(const Perspective& p) { fPers = p; }

private:
    int16_t LireDebut(TKivFile* file);
    int16_t LireSuite(TKivFile* file, int version);

    unsigned char fEfface;
    unsigned char fVersion;
    char fNom[kTailleNom];
    Photo fPhoto;
    XPlan fPlan;
    int32_t fIndexPhoto;
    uint16_t fPlanEnv;
    unsigned char fPlanInverse;
    uint16_t fCoupe;
    int32_t fKind;
    Perspective fPers;
    int32_t fTailleElem;  // not stored
};

// The perspective settings of a document copied into a named drawing, and
// back.
void PersVersDessin(const PersParam& reglages, ElemD::Perspective& dessin);
void DessinVersPers(const ElemD::Perspective& dessin, PersParam& reglages);
