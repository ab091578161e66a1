/*
 * Places a library's 2D drawing at an origin, scale and angle, and holds a private content
 * database for it in fAccBase. GetAccBase creates that content on first use and calls
 * RecalculPers; copying gives each element a separate one, and the destructor deletes it. An
 * optional four-point clip outline lies in the same memory block directly behind the object, with
 * the history after it, so the block's size must be known before construction. Measuring the
 * content runs between PoserContenu and ReposerContenu, which set its matrix and put the former
 * one back.
 */
#include "elements/Accessoire2D.h"

#include <cmath>
#include <cstring>
#include <new>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/DocumentBDD.h"
#include "database/Historique.h"
#include "database/ProcExplose.h"
#include "elements/BddListe.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "values/ElemParam.h"

namespace {

XPoint3 Image(const TMatrice4& m, const XPoint3& p) {
    XPoint3 q = p;
    m.Transforme(&q, 1);
    return q;
}

// The first point sets both corners, since min and max have no usable start value; later points
// widen the box axis by axis. In the plane, (1, 5) then (3, 2) gives min (1, 2) and max (3, 5).
void Etendre(XPoint3& min, XPoint3& max, const XPoint3& p, bool premier) {
    if (premier) {
        min = max = p;
        return;
    }
    min = XPoint3(std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z));
    max = XPoint3(std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z));
}

// Depth of the nested contents being read.
int gProfondeurLecture = 0;

ServicesAccessoire2DSansVue gSansVue;
ServicesAccessoire2D* gServices = nullptr;

}  // namespace

ServicesAccessoire2D& GetServicesAccessoire2D() {
    return gServices != nullptr ? *gServices : gSansVue;
}

// Only the pointer is kept, so the installed object must outlive its use; null brings back the
// default without a view.
void SetServicesAccessoire2D(ServicesAccessoire2D* services) {
    gServices = services;
}

// --- the clip outline ---

void ClipAccessoire2D::IClipAccessoire2D(uint32_t n, const XPoint3* points) {
    // Counts above four are cut to four, and points not supplied become zero, so the whole array
    // is defined. A null array with n = 4, as IAccessoire2D passes, gives four points at (0, 0,
    // 0).
    nb = n < kNbPoints ? n : kNbPoints;
    for (uint32_t i = 0; i < kNbPoints; ++i)
        pt[i] = i < nb && points != nullptr ? points[i] : XPoint3(0.0, 0.0, 0.0);
}

int16_t ClipAccessoire2D::Read(TKivFile* file) {
    uint32_t n = 0;
    int16_t err = file->Read(&n);
    if (err != 0)
        return err;
    // Every operation on the outline works on four points; the program
    // never writes another count.
    if (n != kNbPoints)
        return -1;
    // Reading into a local array leaves the present outline untouched when the read fails.
    XPoint3 lus[kNbPoints];
    err |= file->Read(lus, kNbPoints);
    if (err != 0)
        return err;
    IClipAccessoire2D(n, lus);
    return 0;
}

int16_t ClipAccessoire2D::Write(TKivFile* file) const {
    int16_t err = file->Write(nb);
    for (uint32_t i = 0; i < nb && i < kNbPoints; ++i)
        err |= file->Write(&pt[i], 1);
    return err;
}

void ClipAccessoire2D::Trace(BaseDD* base, TDessin* dessin) const {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr || nb != kNbPoints)
        return;
    XPoint3 p[kNbPoints];
    for (uint32_t i = 0; i < kNbPoints; ++i) {
        p[i] = pt[i];
        if (base != nullptr)
            base->TransformePt(&p[i]);
    }
    contexte->StartPath();
    // The index wraps, so the last segment runs from point 3 to point 0 and closes the outline.
    // Only the first segment carries the flag 1.
    for (uint32_t i = 0; i < kNbPoints; ++i)
        contexte->DrawSeg(&p[i], &p[(i + 1) % kNbPoints], i == 0 ? 1 : 0);
    contexte->EndPath();
}

// --- construction ---

Accessoire2D::Accessoire2D()
    : fEchelle(1.0),
      fOrientation(0.0),
      fNumDessin(1),
      fReserveCourt(0),
      fNumCoupe(0),
      fNumReglage(0),
      fTexture(0),
      fEpaisseur(0),
      fReserveReel(0.0),
      fAccBase(nullptr) {
    taille = tailleMax = sizeof(Accessoire2D);
}

// The content pointer is not copied, because both elements would then delete the same database.
// The copy starts without content and GetAccBase makes one on demand.
Accessoire2D::Accessoire2D(const Accessoire2D& source)
    : Accessoire(source),
      fEchelle(source.fEchelle),
      fOrientation(source.fOrientation),
      fNumDessin(source.fNumDessin),
      fReserveCourt(source.fReserveCourt),
      fNumCoupe(source.fNumCoupe),
      fNumReglage(source.fNumReglage),
      fTexture(source.fTexture),
      fEpaisseur(source.fEpaisseur),
      fReserveReel(source.fReserveReel),
      fDate(source.fDate),
      fAccBase(nullptr) {}

Accessoire2D::~Accessoire2D() {
    LibererContenu();
}

// The member is cleared before the delete, so it never names a database that is being destroyed.
// Without content the call does nothing.
void Accessoire2D::LibererContenu() {
    BaseDD* contenu = fAccBase;
    fAccBase = nullptr;
    delete contenu;
}

Accessoire2D* Accessoire2D::Nouveau(BaseDD& base, bool clip, uint32_t nbPntC, uint32_t nbParam) {
    const uint32_t fixe = uint32_t(sizeof(Accessoire2D) + (clip ? sizeof(ClipAccessoire2D) : 0));
    const uint32_t size = nbPntC == 0 && nbParam == 0 ? fixe : TailleAvecHistorique(fixe, nbPntC, nbParam);
    if (size == 0)
        return nullptr;
    void* place = base.GetNouveau(size);
    if (place == nullptr)
        return nullptr;
    auto* a = ::new (place) Accessoire2D();
    a->SetTaille(sizeof(Accessoire2D));
    // The constructor sets tailleMax to the bare object, so the real block size must be set after
    // it; otherwise GetClipAccessoire2D would find no room for the outline and answer null.
    a->SetTailleMax(size);
    return a;
}

int16_t Accessoire2D::IAccessoire2D(BaseDD* base, ElemParam* params, uint32_t bib, uint32_t n) {
    int16_t err = IAccessoire(base, params, bib);
    FlagON(kMontrerClip);
    FlagOFF(kClip);
    taille = sizeof(Accessoire2D);
    if (n == 0)
        return err;
    // Only 0 or 4 points are accepted, and the block must have room for the outline, as Nouveau
    // provides when clip is true. Without this test the construction below would write past the
    // block.
    if (n != ClipAccessoire2D::kNbPoints || tailleMax < sizeof(Accessoire2D) + sizeof(ClipAccessoire2D))
        return -1;
    // The flag must be on before the next steps: GetClipAccessoire2D answers null without it, and
    // GetHistoriquePos would leave the outline out of taille.
    FlagON(kClip);
    ::new (static_cast<void*>(GetClipAccessoire2D())) ClipAccessoire2D();
    GetClipAccessoire2D()->IClipAccessoire2D(n, nullptr);
    taille = uint32_t(GetHistoriquePos());
    return err;
}

void Accessoire2D::GetName(char* out) {
    std::strcpy(out, "Accessoire2D");
}

ClipAccessoire2D* Accessoire2D::GetClipAccessoire2D() {
    // The flag alone is not enough: without the size test the address returned could lie beyond
    // the element's block.
    if (!Is(kClip) || tailleMax < sizeof(Accessoire2D) + sizeof(ClipAccessoire2D))
        return nullptr;
    return reinterpret_cast<ClipAccessoire2D*>(reinterpret_cast<char*>(this) + sizeof(Accessoire2D));
}

int32_t Accessoire2D::GetHistoriquePos() {
    return int32_t(sizeof(Accessoire2D) + (Is(kClip) ? sizeof(ClipAccessoire2D) : 0));
}

uint32_t Accessoire2D::TailleOrigineClip(ElemBase* element) {
    return element->Is(kClip) ? kTailleOrigineClip : 0;
}

// --- file ---

int16_t Accessoire2D::LireClip(TKivFile* file) {
    if (!Is(kClip))
        return 0;
    if (tailleMax < sizeof(Accessoire2D) + sizeof(ClipAccessoire2D))
        return -1;
    // The memory behind the element holds no object yet, so the outline is constructed in place
    // before it is read.
    auto* clip = ::new (reinterpret_cast<char*>(this) + sizeof(Accessoire2D)) ClipAccessoire2D();
    return clip->Read(file);
}

// Reads the fields in the order Write puts them. With complet false it stops after fNumCoupe, and
// the four remaining fields keep the values they had, 0 from the constructor. An error in any
// field ends the read before the outline.
int16_t Accessoire2D::LireChamps(TKivFile* file, bool complet) {
    int16_t err = Accessoire::Read(file);
    err |= file->Read(&fEchelle);
    err |= file->Read(&fOrientation);
    err |= file->Read(&fNumDessin);
    err |= file->Read(&fReserveCourt);
    err |= file->Read(&fNumCoupe);
    if (complet) {
        err |= file->Read(&fNumReglage);
        err |= file->Read(&fTexture);
        err |= file->Read(&fEpaisseur);
        err |= file->Read(&fReserveReel);
    }
    if (err != 0)
        return err;
    return LireClip(file);
}

int16_t Accessoire2D::Read030300(TKivFile* file) {
    return LireChamps(file, false);
}

// Takes the full set of fields but, unlike Read, neither a date nor a content.
int16_t Accessoire2D::Read040600(TKivFile* file) {
    return LireChamps(file, true);
}

int16_t Accessoire2D::LireContenu(TKivFile* file) {
    uint32_t marqueur = 0;
    int16_t err = file->Read(&marqueur);
    if (err != 0)
        return err;
    if (marqueur != kMarqueur)
        return -1;
    int32_t longueur = 0;
    err = file->Read(&longueur);
    if (err != 0)
        return err;
    // Write stores a zero length for an element without content, so nothing more follows.
    if (longueur == 0)
        return 0;
    if (longueur < 0 || file->CheckLength(longueur) != 0)
        return kiv::platform::eofErr;
    int32_t debut = 0;
    file->GetDataMark(&debut);
    // The sum is taken in 64 bits so that it cannot overflow. With debut 100 and longueur 50, fin
    // is 150: lists that end at 140 are followed by a move to 150, while lists that end at 155
    // leave the file there. Without a content database the whole stretch is skipped.
    const int64_t fin = int64_t(debut) + longueur;
    if (fAccBase != nullptr) {
        // A content can itself hold inserts with contents, which brings ReadListes back here; the
        // counter bounds that nesting. It is lowered before the error test, so a failed read does
        // not leave it raised for later ones.
        if (gProfondeurLecture >= kProfondeurMax)
            return -1;
        ++gProfondeurLecture;
        err = DocumentBDD::ReadListes(*fAccBase, file, nullptr);
        --gProfondeurLecture;
        if (err != 0)
            return err;
        // The lists end at their end chunk. Should they run past the length
        // stored in front of them, reading goes on from there: the record's
        // own length still bounds what the database's reader accepts.
        int32_t ici = 0;
        file->GetDataMark(&ici);
        if (ici >= fin)
            return 0;
    }
    return file->SetDataMark(int32_t(fin), kiv::platform::fsFromStart);
}

int16_t Accessoire2D::Read(TKivFile* file) {
    int16_t err = LireChamps(file, true);
    err |= fDate.Read(file);
    if (err != 0)
        return err;
    if (fAccBase == nullptr) {
        // A computed projection waits for its recomputation; a plain view
        // is copied from the library when it can be loaded (the stored
        // content read below takes the elements' place).
        if (UsePers())
            fAccBase = GetNewAccBase();
        else
            GetAccBase();
    }
    return LireContenu(file);
}

int16_t Accessoire2D::Write(TKivFile* file) {
    int16_t err = Accessoire::Write(file);
    err |= file->Write(fEchelle);
    err |= file->Write(fOrientation);
    err |= file->Write(fNumDessin);
    err |= file->Write(fReserveCourt);
    err |= file->Write(fNumCoupe);
    err |= file->Write(fNumReglage);
    err |= file->Write(fTexture);
    err |= file->Write(fEpaisseur);
    err |= file->Write(fReserveReel);
    if (const ClipAccessoire2D* clip = GetClipAccessoire2D())
        err |= clip->Write(file);
    err |= fDate.Write(file);
    err |= file->Write(kMarqueur);
    if (fAccBase == nullptr) {
        err |= file->Write(int32_t(0));
        return err;
    }
    // The content goes without its 3D object libraries.
    ListeTrier* acc3 = fAccBase->GetAcc3Liste();
    // The libraries are detached for both the size computation and the writing, or the stored
    // length would not match the bytes. There is no return before they are put back, so an error
    // cannot leave the content without them.
    fAccBase->SetAcc3BaseListe(nullptr);
    int32_t longueur = 0;
    DocumentBDD::DoNeedDiskListesSpace(*fAccBase, longueur);
    err |= file->Write(longueur);
    int32_t debut = 0;
    file->GetDataMark(&debut);
    err |= DocumentBDD::WriteListes(*fAccBase, file);
    int32_t fin = 0;
    file->GetDataMark(&fin);
    // LireContenu finds the end of the content from this length, so a difference is an error: 500
    // bytes announced and 496 written answers -1.
    if (err == 0 && fin - debut != longueur)
        err = -1;
    fAccBase->SetAcc3BaseListe(acc3);
    return err;
}

void Accessoire2D::DoNeedDiskSpace(int32_t& size) {
    Accessoire::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
    if (const ClipAccessoire2D* clip = GetClipAccessoire2D())
        clip->DoNeedDiskSpace(size);
    // The marker and the length take 4 bytes each and are written even without content.
    size += 8;
    fDate.DoNeedDiskSpace(size);
    if (fAccBase != nullptr) {
        ListeTrier* acc3 = fAccBase->GetAcc3Liste();
        // Detached as in Write, so that the size announced here agrees with what is written.
        fAccBase->SetAcc3BaseListe(nullptr);
        DocumentBDD::DoNeedDiskListesSpace(*fAccBase, size);
        fAccBase->SetAcc3BaseListe(acc3);
    }
}

// --- content database ---

BaseDD* Accessoire2D::GetNewAccBase() {
    auto* base = new BaseDD();
    if (base == nullptr)
        return nullptr;
    if (base->IBaseDD(nullptr, 0, 1) != 0) {
        delete base;
        return nullptr;
    }
    return base;
}

BaseDD* Accessoire2D::GetAccBase() {
    if (fAccBase != nullptr)
        return fAccBase;
    // The member is set before RecalculPers runs, so a call to GetAccBase from within it would
    // find this database instead of creating another.
    fAccBase = GetNewAccBase();
    if (fAccBase != nullptr)
        RecalculPers();
    return fAccBase;
}

// Answers the library's own document, whereas GetAccBase answers this element's private content.
// Entry number 0 means no library.
BaseDD* Accessoire2D::GetBibliotheque() {
    return fBase != nullptr && fBib != 0 ? fBase->GetAcc2Base(fBib) : nullptr;
}

std::filesystem::path Accessoire2D::GetURLFromImageExt() {
    if (fBase == nullptr)
        return {};
    return ImageExterne(fBase->GetAcc2Liste(), BddListe::kAcc2);
}

void Accessoire2D::GetMatriceTrans(TMatrice4* m) {
    if (m == nullptr)
        return;
    // The test calls GetAccBase, so asking for the matrix can create the content.
    if (GetAccBase() == nullptr) {
        m->Identite();
        return;
    }
    // The scale is folded into the axes. With fEchelle 2 and a quarter turn, c is about 0 and s is
    // 2, so X is (0, 2, 0) and Y is (-2, 0, 0).
    const double c = std::cos(fOrientation) * fEchelle, s = std::sin(fOrientation) * fEchelle;
    const XVecteur3 X(c, s, 0.0), Y(-s, c, 0.0), Z(0.0, 0.0, fEchelle);
    m->InitMatrice4(&X, &Y, &Z, &fOrigine);
}

void Accessoire2D::PoserContenu(EtatMatrice& etat, const TMatrice4& m) {
    // The member is read directly, so nothing is created here. Without content etat.contenu stays
    // null, which makes the matching ReposerContenu do nothing.
    etat.contenu = fAccBase;
    if (etat.contenu == nullptr)
        return;
    etat.mode = etat.contenu->UseMatrice() ? 1 : 0;
    etat.contenu->GetMatrice(&etat.matrice, &etat.echelle);
    etat.contenu->SetUseMatrice(1);
    TMatrice4 pose = m;
    // When the owning database is itself being placed by a matrix, as for an insert within an
    // insert, that matrix is combined with this element's; m alone would ignore the outer
    // placement.
    if (fBase != nullptr && fBase->UseMatrice()) {
        TMatrice4 mb;
        XVecteur3 sb;
        fBase->GetMatrice(&mb, &sb);
        mb.ProdMat(&m);
        pose = mb;
    }
    // The scale handed over beside the matrix is a magnitude: fEchelle -2 gives 2 on each axis,
    // and the sign remains in the matrix.
    const XVecteur3 echelle(std::fabs(fEchelle), std::fabs(fEchelle), std::fabs(fEchelle));
    etat.contenu->SetMatrice(&pose, &echelle);
}

// Must follow each PoserContenu with the same etat. It also clears the projection and releases the
// content's locks, so element pointers taken from the content must not be used afterwards.
void Accessoire2D::ReposerContenu(EtatMatrice& etat) {
    if (etat.contenu == nullptr)
        return;
    etat.contenu->SetMatrice(&etat.matrice, &etat.echelle);
    etat.contenu->SetUseMatrice(etat.mode);
    etat.contenu->SetProjection(nullptr, 0);
    etat.contenu->Unlock();
}

// --- geometry ---

int16_t Accessoire2D::CalculEncombrement() {
    // The first source that applies decides the box: the clip outline, then the picture's size,
    // then the content's elements, and last a default box. The answer is 1 for a measured box and
    // 0 for the default.
    XPoint3 min, max;
    if (ClipAccessoire2D* clip = GetClipAccessoire2D()) {
        for (uint32_t i = 0; i < ClipAccessoire2D::kNbPoints; ++i) {
            XPoint3 p = clip->GetPt(i);
            if (fBase != nullptr)
                fBase->TransformePt(&p);
            Etendre(min, max, p, i == 0);
        }
        SetEncombrement(&min, &max);
        return 1;
    }
    const std::filesystem::path image = GetURLFromImageExt();
    double largeur = 0.0, hauteur = 0.0;
    int32_t page = 0;
    if (!image.empty() && TailleImageExterne(image, largeur, hauteur, page)) {
        // The picture's rectangle, centred on the origin and turned.
        const double c = std::cos(fOrientation) * fEchelle / 2.0, s = std::sin(fOrientation) * fEchelle / 2.0;
        const double coins[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            // The corners are ±1 times the full size because c and s already hold the half. A
            // picture of 200 by 100 at scale 1 and angle 0 has c = 0.5, so corner (1, 1) lies at
            // (100, 50) from the origin.
            const double u = coins[i][0] * largeur, v = coins[i][1] * hauteur;
            XPoint3 p(fOrigine.x + c * u - s * v, fOrigine.y + s * u + c * v, fOrigine.z);
            if (fBase != nullptr)
                fBase->TransformePt(&p);
            Etendre(min, max, p, i == 0);
        }
        SetEncombrement(&min, &max);
        return 1;
    }
    // A picture entry is not opened as a database; if its size could not be read, it gets the
    // default box below.
    BaseDD* contenu = image.empty() ? GetAccBase() : nullptr;
    if (contenu != nullptr && contenu->GetNbElem() != 0) {
        TMatrice4 m;
        GetMatriceTrans(&m);
        EtatMatrice etat;
        PoserContenu(etat, m);
        // The box is recomputed while the placement is in force and fetched before ReposerContenu
        // takes the placement away.
        contenu->CalculEncombrement(true);
        contenu->GetEncombrement(&min, &max);
        ReposerContenu(etat);
        SetEncombrement(&min, &max);
        return 1;
    }
    XPoint3 o;
    GetOrigine(&o);
    // An element with nothing to measure still gets a box, reaching 1000 from its origin along
    // each axis in both directions.
    min = o - XVecteur3(1000.0, 1000.0, 1000.0);
    max = o + XVecteur3(1000.0, 1000.0, 1000.0);
    SetEncombrement(&min, &max);
    return 0;
}

int16_t Accessoire2D::ModifierElem(TMatrice4* m, unsigned char force) {
    Modified();
    Historique* h = nullptr;
    // With a force other than 1, an existing history receives the change and the origin is not
    // moved here. If the history cannot be fetched, the origin is moved directly, as for force 1.
    if (force != 1 && HasHistorique() && GetHistorique(&h) == 0)
        h->Modifier(m);
    else
        fOrigine = Image(*m, fOrigine);
    ClipAccessoire2D* clip = GetClipAccessoire2D();
    // A fixed outline keeps its place while the element moves.
    if (clip != nullptr && !Is(kClipFixe)) {
        for (uint32_t i = 0; i < ClipAccessoire2D::kNbPoints; ++i)
            clip->SetPt(i, Image(*m, clip->GetPt(i)));
    }
    return 1;
}

double Accessoire2D::DistPtElem(XPoint3* p) {
    XPoint3 min, max;
    GetEncombrement(&min, &max);
    // Inside the box, borders included, the distance is 0; outside it is measured to the origin
    // and not to the nearest side. For a box from 0 to 10 on each axis with its origin at (5, 5,
    // 5), the point (12, 5, 5) gives 7, not 2.
    if (p->x >= min.x && p->x <= max.x && p->y >= min.y && p->y <= max.y && p->z >= min.z && p->z <= max.z)
        return 0.0;
    XPoint3 o;
    GetOrigine(&o);
    return (o - *p).Norme();
}

int16_t Accessoire2D::GetPt(XPoint3* out, uint32_t n) {
    if (out == nullptr)
        return -1;
    // Number 0 is the origin and 1 to 4 are the outline's points, which is why n - 1 indexes them;
    // other numbers, or 1 to 4 without an outline, answer -1.
    if (n == 0) {
        GetOrigine(out);
        return 0;
    }
    ClipAccessoire2D* clip = GetClipAccessoire2D();
    if (clip == nullptr || n > ClipAccessoire2D::kNbPoints)
        return -1;
    *out = clip->GetPt(n - 1);
    return 0;
}

uint32_t Accessoire2D::CoinProche(XPoint3* p) {
    double meilleure = 2e20;
    uint32_t resultat = 0;
    // Numbers that GetPt refuses are skipped, so an element without outline answers 0, its origin.
    // The strict comparison below keeps the lower number when two points are equally near.
    for (uint32_t n = 0; n <= ClipAccessoire2D::kNbPoints; ++n) {
        XPoint3 q;
        if (GetPt(&q, n) != 0)
            continue;
        const double d = (q - *p).Norme();
        if (d < meilleure) {
            meilleure = d;
            resultat = n;
        }
    }
    return resultat;
}

void Accessoire2D::PointProche(XPoint3* p) {
    GetOrigine(p);
}

// --- attributes ---

void Accessoire2D::SetTexture(int16_t lineType) {
    // Setting the line type it already has leaves the display-list flag alone.
    if (lineType != fTexture) {
        FlagON(ElemFlag::kListeGL);
        fTexture = lineType;
    }
}

void Accessoire2D::SetEpaisseur(int16_t weight) {
    if (weight != fEpaisseur) {
        FlagON(ElemFlag::kListeGL);
        fEpaisseur = weight;
    }
}

void Accessoire2D::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    if (params->fGenre == ElemParam::kGenreAcc2) {
        auto* p = static_cast<Acc2Param*>(params);
        p->fEchelle.Set(fEchelle);
        p->fCourt.Set(fNumDessin);
        // Going through uint16_t prevents sign extension: a stored -1 is handed over as 65535, not
        // as 4294967295.
        p->fDessin.Set(uint32_t(uint16_t(fNumCoupe)));
        p->fReglage.Set(uint32_t(uint16_t(fNumReglage)));
    }
    GetElemParam(params);
}

// --- life and copies ---

void Accessoire2D::Tuer(uint32_t op) {
    // The content stays: reviving the element without an undo snapshot,
    // while its library is missing, must still show what it showed.
    ElemBase::Tuer(op);
}

void Accessoire2D::MakeCln(ElemBase* dest) {
    // The destination must hold all taille bytes. Copying onto itself is refused because the steps
    // below would drop the element's own content.
    if (dest == nullptr || dest == this || dest->GetTailleMax() < taille)
        return;
    ElemBase::MakeCln(dest);
    // The copy gets a content of its own: handing this element's over would
    // leave the copied insert empty, and lose what it showed when its library is
    // missing.
    auto* copie = static_cast<Accessoire2D*>(dest);
    copie->fAccBase = nullptr;
    copie->fAccBase = CloneContenu();
}

BaseDD* Accessoire2D::CloneContenu() {
    if (fAccBase == nullptr)
        return nullptr;
    BaseDD* clone = GetNewAccBase();
    if (clone == nullptr)
        return nullptr;
    // The content is unlocked again only if it was free before, so a lock held by a caller stays;
    // the clone is new and is simply released.
    const bool verrouillee = fAccBase->IsLocked();
    fAccBase->LClone(clone);
    if (!verrouillee)
        fAccBase->Unlock();
    clone->Unlock();
    return clone;
}

int16_t Accessoire2D::EClone(Liste* target) {
    ElemBase::EClone(target);
    if (target == nullptr)
        return 0;
    const bool verrouillee = target->IsLocked();
    // The copied record is found in the target under the same ID, and its type is checked before
    // the cast.
    ElemListe* r = target->GetElement(GetID());
    if (r != nullptr && static_cast<ElemBase*>(r)->GetType() == ElemType::kAccessoire2D) {
        auto* copie = static_cast<Accessoire2D*>(r);
        // The byte copy names this element's content: the clone gets its own.
        copie->fAccBase = nullptr;
        // Without content the clone gets an empty database, not null as in MakeCln, so its
        // GetAccBase returns that one and does not call RecalculPers.
        copie->fAccBase = fAccBase != nullptr ? CloneContenu() : GetNewAccBase();
    }
    if (!verrouillee)
        target->Unlock();
    return 0;
}

void Accessoire2D::MajListeAnnexe(BaseDD* source) {
    ElemBase::MajListeAnnexe(source);
    if (source == nullptr || fBase == nullptr)
        return;
    ListeTrier* de = source->GetAcc2Liste();
    ListeTrier* vers = fBase->GetAcc2Liste();
    if (de == nullptr || vers == nullptr || de->GetType() != BddListe::kAcc2 || vers->GetType() != BddListe::kAcc2)
        return;
    auto* listeSource = static_cast<BddListe*>(de);
    // fBib counts entries in the source's list and means nothing in this database's list. The
    // entry is therefore added here and its new number taken: entry 5 there may become entry 2
    // here.
    ElemBddListe* entree = fBib != 0 && fBib <= listeSource->GetNbElem() ? listeSource->GetEntree(fBib) : nullptr;
    const uint32_t id = entree != nullptr ? static_cast<BddListe*>(vers)->AddElem(*entree) : 0;
    // The unlock waits until AddElem has used the entry, which belongs to the source list.
    listeSource->Unlock();
    // A missing entry and a failed addition both give 0, and the element then refers to entry 1.
    fBib = id != 0 ? id : 1;
}
