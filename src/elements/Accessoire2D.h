// The 2D insert (type 0x20000011): one named drawing of a library document
// of the 2D drawing list, or an external picture (JPEG, PNG) or a page of a
// PDF file that the list entry names, shown at a scale and a rotation and
// optionally limited by a clip outline of four points.
//
// Unlike the 3D accessory, the insert owns a nested database, its content,
// that holds what it shows (a copy of the library's elements or a computed
// projection of them); the content is written inside the insert's record,
// so that the insert still shows it when the library is missing.
//
// The clip outline lies behind the fixed part of the record (flag
// kClip), the construction history behind it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "database/DessinBDD.h"
#include "elements/Accessoire.h"
#include "foundation/BDate.h"
#include "geometry/TMatrice4.h"

class Historique;

// The clip outline: a count and four points in database lengths, stored
// untransformed. Records that hold another count are refused when read.
struct ClipAccessoire2D {
    static constexpr uint32_t kNbPoints = 4;

    uint32_t nb = 0;
    uint32_t reserve = 0;
    XPoint3 pt[kNbPoints];

    // Stores the count and n points (n at most four; the others are
    // cleared).
    void IClipAccessoire2D(uint32_t n, const XPoint3* points);
    uint32_t GetNbPt() const { return nb; }
    XPoint3 GetPt(uint32_t i) const { return i < kNbPoints ? pt[i] : XPoint3(); }
    void SetPt(uint32_t i, const XPoint3& p) {
        if (i < kNbPoints)
            pt[i] = p;
    }
    // Stored bytes: the count and the points.
    int32_t GetTaille() const { return 4 + 24 * int32_t(nb); }
    void DoNeedDiskSpace(int32_t& size) const { size += GetTaille(); }
    // The count, then the points; -1 for a count other than four (nothing
    // of the outline is kept then). The OR of the codes otherwise.
    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    // One closed path through the four points, each through the database's
    // transform when one is given.
    void Trace(BaseDD* base, TDessin* dessin) const;
};

class Accessoire2D : public Accessoire {
public:
    // The stored record size in the file format without the clip outline,
    // and the clip outline's stored size.
    static constexpr uint32_t kTailleOrigine = 260;
    static constexpr uint32_t kTailleOrigineClip = 4 + 4 * 24;
    // Bytes of the fixed fields behind the accessory's part on file.
    static constexpr int32_t kTailleDisquePropre = 36;
    // The marker in front of the stored content: 'DRAR'.
    static constexpr uint32_t kMarqueur = 0x44524152;
    // The older record types read into this kind.
    static constexpr int32_t kType030300 = 17;
    static constexpr int32_t kType040600 = 0x10000011;
    // Nested contents deeper than this are not read (a record that holds
    // itself over and over).
    static constexpr int kProfondeurMax = 8;

    // Element flags.
    static constexpr uint32_t kMontrerClip = 0x80000000;
    static constexpr uint32_t kSansCouleur = 0x40000000;  // drawing: no colours; PDF: media box
    static constexpr uint32_t kSansTexte = 0x20000000;    // drawing: no texts; PDF: multiply
    static constexpr uint32_t kRecalculAuto = 0x10000000;
    static constexpr uint32_t kClip = 0x4000000;
    static constexpr uint32_t kClipFixe = 0x1000000;

    // Function numbers of the histories.
    enum : uint32_t { kAuPoint = 2100, kDansRectangle = 2105 };

    Accessoire2D();
    // A byte-for-byte copy owns no content.
    Accessoire2D(const Accessoire2D& source);
    Accessoire2D& operator=(const Accessoire2D&) = delete;
    // Deletes the content database.
    ~Accessoire2D() override;

    // Room for an insert with or without clip outline behind which a
    // history of that many points and parameters fits; null when there is
    // none. The insert still has to be initialised.
    static Accessoire2D* Nouveau(BaseDD& base, bool clip, uint32_t nbPntC = 0, uint32_t nbParam = 0);
    // Element-base initialisation, the entry, flag kMontrerClip; n = 0 no
    // clip outline, n = 4 a clip outline of four points (0, 0, 0). -1 (and
    // no outline) for another n or a record without room for the outline.
    int16_t IAccessoire2D(BaseDD* base, ElemParam* params, uint32_t bib, uint32_t n);

    // --- the element operations ---
    int16_t EClone(Liste* target) override;
    int32_t GetType() override { return ElemType::kAccessoire2D; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    int16_t GetEpaisseur() override { return fEpaisseur; }
    int16_t GetTexture() override { return fTexture; }
    void SetTexture(int16_t lineType) override;
    void SetEpaisseur(int16_t weight) override;
    // The content, placed, for the visitor; the clip outline is not part of
    // it. A picture or a PDF page goes to a drawing visitor as one picture
    // (ProcDessin::ActionImage). 0.
    int16_t DoExplosion(ProcAction& visitor) override;
    void Trace(TDessin* dessin) override;
    int16_t CalculEncombrement() override;
    int16_t ModifierElem(TMatrice4* m, unsigned char force) override;
    double DistPtElem(XPoint3* p) override;
    int32_t GetHistoriquePos() override;
    int16_t ExecuteHisto(Historique* history) override;
    int16_t GetPt(XPoint3* out, uint32_t n) override;
    uint32_t CoinProche(XPoint3* p) override;
    void PointProche(XPoint3* p) override;
    // Kills the element; its content stays with it, so that an element
    // brought back still shows what it showed.
    void Tuer(uint32_t op) override;
    // The copy gets a clone of the content; this element keeps its own.
    void MakeCln(ElemBase* dest) override;
    void MajListeAnnexe(BaseDD* source) override;

    // --- the accessory's operations ---
    double GetOrientation() override { return fOrientation; }
    std::filesystem::path GetURLFromImageExt() override;
    // The content database; built (and filled) when there is none.
    BaseDD* GetAccBase() override;

    // --- fields ---
    void SetOrientation(double radians) { fOrientation = radians; }
    double GetEchelle() const { return fEchelle; }
    void SetEchelle(double echelle) { fEchelle = echelle; }
    int16_t GetNumDessin() const { return fNumDessin; }
    void SetNumDessin(int16_t n) { fNumDessin = n; }
    int16_t GetNumCoupe() const { return fNumCoupe; }
    void SetNumCoupe(int16_t n) { fNumCoupe = n; }
    int16_t GetNumReglage() const { return fNumReglage; }
    void SetNumReglage(int16_t n) { fNumReglage = n; }
    int16_t GetReserveCourt() const { return fReserveCourt; }
    double GetReserveReel() const { return fReserveReel; }
    const BDate& GetDate() const { return fDate; }
    // The clip outline; null without flag kClip.
    ClipAccessoire2D* GetClipAccessoire2D();
    // The content database as it is, without building it.
    BaseDD* GetAccBaseCourante() const { return fAccBase; }
    // A new empty database belonging to no document; null when it cannot
    // be initialised.
    static BaseDD* GetNewAccBase();
    // Forgets the content database without deleting it (the caller takes
    // it over).
    void SetAccBaseToNull() { fAccBase = nullptr; }
    // Deletes the content database (the record is being dropped).
    void LibererContenu();
    // The library database of the entry in the 2D drawing list; null when
    // missing.
    BaseDD* GetBibliotheque();
    // Placement of the content: origin + R(scale x q); the identity without
    // content.
    void GetMatriceTrans(TMatrice4* m);

    // --- content (Accessoire2DContenu.cpp) ---
    // Whether the named drawing shown is a computed projection (its kind or
    // its projection type is not 0); false without library or drawing.
    bool UsePers();
    // Rebuilds the content from the library drawing; the content is
    // unchanged when something is missing or the computation fails.
    void RecalculPers();
    // Scale and origin so that the content fills the clip outline: 0, or
    // -1 when it cannot (no outline, no content, empty content box).
    int16_t FitToClip();
    // The clip outline as four segments for the visitor, when it is shown.
    int16_t DoExplosionClip(ProcAction& visitor);
    // Width and height, in database lengths at scale 1, of the external
    // picture or PDF page, and the page shown (0 for a picture); false when
    // the file gives no size.
    bool TailleImageExterne(const std::filesystem::path& fichier, double& largeur, double& hauteur,
                            int32_t& page);
    // The external picture or PDF page as it is drawn: centred on the
    // origin, turned by the orientation, its size at the insert's scale;
    // false when the insert shows none (no file, or one that gives no
    // size). `chemin` holds the file name the description points to.
    bool ImagePlacee(kiv::database::DessinBDD::ImageExterne& img, std::string& chemin);

    int16_t FCreaAcces2D(Historique* h);
    int16_t FCreaAcces2DFit(Historique* h);

    // Older layouts.
    int16_t Read030300(TKivFile* file);
    int16_t Read040600(TKivFile* file);
    // The stored bytes of the variable part (the clip outline).
    static uint32_t TailleOrigineClip(ElemBase* element);

private:
    // A new database holding a copy of the content's elements; null without
    // content or memory.
    BaseDD* CloneContenu();
    int16_t LireChamps(TKivFile* file, bool complet);
    int16_t LireClip(TKivFile* file);
    int16_t LireContenu(TKivFile* file);
    // The content's placement with the owning database's matrix in front
    // when it is on; `contenu` is set and the previous state saved.
    struct EtatMatrice {
        BaseDD* contenu = nullptr;
        unsigned char mode = 0;
        TMatrice4 matrice;
        XVecteur3 echelle;
    };
    void PoserContenu(EtatMatrice& etat, const TMatrice4& m);
    static void ReposerContenu(EtatMatrice& etat);

    double fEchelle;
    double fOrientation;
    int16_t fNumDessin;
    int16_t fReserveCourt;
    int16_t fNumCoupe;
    int16_t fNumReglage;
    int16_t fTexture;
    int16_t fEpaisseur;
    double fReserveReel;
    BDate fDate;
    BaseDD* fAccBase;
};

// What the 2D insert needs of the layers above: the kind and projection
// type of a library's named drawing (the views own named drawings), and
// the computation of a projection or section of it by the perspective
// engine. The default knows no drawing and computes nothing.
class ServicesAccessoire2D {
public:
    virtual ~ServicesAccessoire2D() = default;
    // Kind (0 plain, 1 hidden lines, 2 section) and projection type of
    // named drawing n of the library; false without drawing list or
    // drawing.
    virtual bool GetGenreDessin(BaseDD* bibliotheque, int16_t n, int32_t& genre, int32_t& typeProjection) = 0;
    // Computes the projection or section of the insert's drawing into the
    // content database: 0 done (the content replaced), 1 stopped by the
    // user, 2 not enough memory, -1 when it cannot be computed; the content
    // is unchanged unless 0.
    virtual int16_t CalculerProjection(Accessoire2D& insert, BaseDD* bibliotheque, BaseDD* contenu) = 0;
};

class ServicesAccessoire2DSansVue : public ServicesAccessoire2D {
public:
    bool GetGenreDessin(BaseDD*, int16_t, int32_t&, int32_t&) override { return false; }
    int16_t CalculerProjection(Accessoire2D&, BaseDD*, BaseDD*) override { return -1; }
};

ServicesAccessoire2D& GetServicesAccessoire2D();
// The object stays the caller's; nullptr restores the default.
void SetServicesAccessoire2D(ServicesAccessoire2D* services);
