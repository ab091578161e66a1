/*
 * Implements the text element: its characters, an origin with a width and a height vector, and the
 * index of its style in the database's list. Characters are UTF-16 in memory and Mac Roman in
 * files, so saving can lose some. A text built from a history goes through ExecuteHisto: Preparer
 * reads the common inputs, the creation function sets the vectors, and the box is computed last.
 * The getters of the origin and vectors give values transformed by the database, while the fields
 * hold the untransformed ones.
 */
#include "elements/Texte.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/ContourSalle.h"
#include "elements/StyleTexte.h"
#include "foundation/Alerte.h"
#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "geometry/Intersection.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"
#include "platform/MacRoman.h"
#include "values/ElemParam.h"

namespace {

// Degrees in one radian, used to choose the attach point in FCreaTxtLTexte.
constexpr double kDegres = 180.0 / 3.14159265358979323846;

}  // namespace

// A new text is empty and has style 0, which GetStyleTexte treats as no style. Revision 3 is also
// what Read240905 gives to a text it has converted.
Texte::Texte()
    : fRevision(3),
      fOctet2(1),
      fAttache(0),
      fEncadrement(1),
      fOrigine(666.0, 666.0, 666.0),
      fOrigineTrace(0.0, 0.0, 0.0),
      fHauteur(666.0, 666.0, 666.0),
      fLargeur(666.0, 666.0, 666.0),
      fStyle(0),
      fLargeurParagraphe(0.0),
      fReserve1(0.0),
      fReserve2(0.0),
      fReserve3(0),
      fTexte{},
      fRevisionTexte(0),
      fCleCache(0),
      fNbLignesCache(0),
      fLargeurLigneCache(0.0),
      fLignesCache{} {
    taille = tailleMax = sizeof(Texte);
    FlagOFF(kHauteurPropre | kOutilTexte1 | kOutilTexte2);
}

Texte& Texte::operator=(const Texte& source) {
    if (this == &source)
        return *this;
    // The record keeps the sizes of its own storage.
    const uint32_t ownSize = taille;
    const uint32_t ownMax = tailleMax;
    // The base assignment comes between saving and restoring the sizes, because it may overwrite
    // them.
    Element3D::operator=(source);
    taille = ownSize;
    tailleMax = ownMax;
    fRevision = source.fRevision;
    fOctet2 = source.fOctet2;
    fAttache = source.fAttache;
    fEncadrement = source.fEncadrement;
    fOrigine = source.fOrigine;
    fOrigineTrace = source.fOrigineTrace;
    fHauteur = source.fHauteur;
    fLargeur = source.fLargeur;
    fStyle = source.fStyle;
    fLargeurParagraphe = source.fLargeurParagraphe;
    fReserve1 = source.fReserve1;
    fReserve2 = source.fReserve2;
    fReserve3 = source.fReserve3;
    std::memcpy(fTexte, source.fTexte, sizeof fTexte);
    // The text revision and the cached lines are copied along with the characters, so the cache
    // goes on describing the text it came with.
    fRevisionTexte = source.fRevisionTexte;
    fCleCache = source.fCleCache;
    fNbLignesCache = source.fNbLignesCache;
    fLargeurLigneCache = source.fLargeurLigneCache;
    std::memcpy(fLignesCache, source.fLignesCache, sizeof fLignesCache);
    return *this;
}

void Texte::GetName(char* out) {
    // The caller's buffer needs at least 6 bytes.
    std::strcpy(out, "Texte");
}

// --- data ---

XPoint3 Texte::GetOrigine() {
    // The transformation is applied to a copy; without a database the stored point is returned as
    // it is.
    XPoint3 p = fOrigine;
    if (fBase != nullptr)
        fBase->TransformePt(&p);
    return p;
}

void Texte::GetOrigine(XPoint3* out) {
    *out = GetOrigine();
}

XVecteur3 Texte::GetVecHauteur() {
    // A vector has a direction and a length but no place, so it goes through TransformeVec and not
    // TransformePt.
    XVecteur3 v = fHauteur;
    if (fBase != nullptr)
        fBase->TransformeVec(&v);
    return v;
}

XVecteur3 Texte::GetVecLargeur() {
    XVecteur3 v = fLargeur;
    if (fBase != nullptr)
        fBase->TransformeVec(&v);
    return v;
}

void Texte::GetStyleTexte(StyleTexte& style) {
    // The caller's style is left untouched when there is no database, no style, a list of another
    // kind, an index past the end or an erased style. Callers should therefore pass a style that
    // already holds usable values.
    if (fBase == nullptr || fStyle == 0)
        return;
    ListeTrier* l = fBase->GetListeStyleTxt();
    if (l == nullptr || l->GetType() != STxtListe::kTag)
        return;
    auto* liste = static_cast<STxtListe*>(l);
    const bool verrouillee = liste->IsLocked();
    StyleTexte* s = fStyle <= liste->GetNbElem() ? liste->GetStyle(fStyle) : nullptr;
    // The copy is made before the unlock, while the pointer into the list is still held.
    if (s != nullptr && !s->EstEffacable())
        style = *s;
    if (!verrouillee)
        liste->Unlock();
}

void Texte::SetAttachPt(int16_t code) {
    fAttache = code;
    Modified();
}

int16_t Texte::SetLargeurParagraphe(double largeur) {
    Modified();
    fLargeurParagraphe = largeur;
    return 0;
}

int16_t Texte::SetTexte(const char16_t* texte, int32_t longueur) {
    // A null source or a negative length empties the text, and a long one is cut, leaving room for
    // the final 0.
    if (texte == nullptr || longueur < 0)
        longueur = 0;
    if (longueur > kMaxCaracteres)
        longueur = kMaxCaracteres;
    // The source may be this text's own buffer.
    std::memmove(fTexte, texte != nullptr ? texte : u"", size_t(longueur) * sizeof(char16_t));
    fTexte[longueur] = 0;
    // Tells that the characters changed. Modified is not called here: Terminer does it after a
    // construction, and the read methods raise the box flag themselves.
    ++fRevisionTexte;
    return 0;
}

int16_t Texte::SetTexte(const std::u16string& texte) {
    // The size is limited before it is narrowed to 32 bits, so a huge string cannot turn into a
    // negative length and empty the text.
    return SetTexte(texte.data(), int32_t(std::min<size_t>(texte.size(), kTailleTampon)));
}

int16_t Texte::SetTexteMacRoman(const char* texte) {
    char16_t tampon[kTailleTampon];
    int32_t n = 0;
    // Each Mac Roman byte gives exactly one UTF-16 unit, so the count serves both sides. A null
    // pointer gives an empty text.
    while (texte != nullptr && n < kMaxCaracteres && texte[n] != '\0') {
        tampon[n] = kiv::platform::MacRomanToUnicode(static_cast<unsigned char>(texte[n]));
        ++n;
    }
    return SetTexte(tampon, n);
}

std::u16string Texte::GetTexte() const {
    return std::u16string(fTexte, size_t(Length()));
}

int32_t Texte::Length() const {
    int32_t n = 0;
    // The bound keeps the scan inside the buffer even if no 0 is found.
    while (n < kMaxCaracteres && fTexte[n] != 0)
        ++n;
    return n;
}

void Texte::Caracteres(int32_t a, int32_t b, char* out) const {
    // Takes the units from a up to but not including b, so out needs b - a + 1 bytes and a must
    // not be negative. Each unit gives one byte: a surrogate pair becomes two '?' here but a
    // single one in GetCharTexte.
    int32_t k = 0;
    for (int32_t i = a; i < b && i < kMaxCaracteres; ++i) {
        const int c = kiv::platform::UnicodeToMacRoman(fTexte[i]);
        out[k++] = c < 0 ? '?' : char(c);
    }
    out[k] = '\0';
}

int32_t Texte::GetCharTexte(char* out) const {
    // Returns how many characters had no Mac Roman form. An 'a', a surrogate pair and a 'b' give
    // "a?b" and the answer 1. The buffer needs at most Length() + 1 bytes.
    const int32_t n = Length();
    int32_t perdus = 0;
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int c = kiv::platform::UnicodeToMacRoman(fTexte[i]);
        if (c >= 0) {
            out[k++] = char(c);
            continue;
        }
        ++perdus;
        out[k++] = '?';
        // A character beyond the 16-bit range is one '?', not two.
        if (fTexte[i] >= 0xD800 && fTexte[i] < 0xDC00 && i + 1 < n && fTexte[i + 1] >= 0xDC00 &&
            fTexte[i + 1] < 0xE000)
            ++i;
    }
    out[k] = '\0';
    return perdus;
}

bool Texte::IsCoherent() const {
    // A text with a null width vector has no writing direction and is not coherent.
    return Length() < kTailleTampon &&
           !(fLargeur.x == 0.0 && fLargeur.y == 0.0 && fLargeur.z == 0.0);
}

XVecteur3 Texte::GetNormal(uint32_t) {
    // The order of the product matters: width then height gives the side from which the text reads
    // correctly. If the two are parallel or null, the null vector is returned without being
    // normalised.
    XVecteur3 n = GetVecLargeur() ^ GetVecHauteur();
    if (n.Norme() > 0.0)
        n.Normer(1.0);
    return n;
}

void Texte::GetPlan(XPlan& plane, uint32_t) {
    plane = XPlan(GetOrigine(), GetNormal(0));
}

XPoint3 Texte::GetOrigineTrace() {
    // The drawing origin is computed only when asked for, if a change or a read has left the box
    // to be recalculated.
    if (Is(ElemFlag::kBoiteACalculer))
        CalculEncombrement();
    return fOrigineTrace;
}

int16_t Texte::GetOrientation(double* angle) {
    XVecteur3 X, Y, Z;
    GetRepere(GetNormal(0), X, Y, Z);
    const XPoint3 O = GetOrigine();
    // The angle is measured at the origin, around the normal, from the frame's X axis to the width
    // vector. It is in radians.
    const XPoint3 A = O + X;
    const XPoint3 C = O + GetVecLargeur();
    const XVecteur3 n = GetNormal(0);
    *angle = Angle3Pt(&A, &O, &C, &n).GetAngleRadian();
    return 0;
}

int16_t Texte::SetOrientation(double theta) {
    XVecteur3 X, Y, Z;
    GetRepere(GetNormal(0), X, Y, Z);
    // The lengths and the angle between the two vectors are taken before either is overwritten, so
    // a slanted or mirrored text keeps its shape. With the width at 30 degrees and the height at
    // 120, an orientation of 0 puts them at 0 and 90.
    const double lw = fLargeur.Norme();
    const double lh = fHauteur.Norme();
    // The angle from the width vector to the height vector, in the frame.
    const double aw = std::atan2(fLargeur * Y, fLargeur * X);
    const double ah = std::atan2(fHauteur * Y, fHauteur * X);
    const double delta = ah - aw;
    fLargeur = (X * std::cos(theta) + Y * std::sin(theta)) * lw;
    fHauteur = (X * std::cos(theta + delta) + Y * std::sin(theta + delta)) * lh;
    Modified();
    return 0;
}

int16_t Texte::ModifierElem(TMatrice4* m, unsigned char force) {
    Historique* h = nullptr;
    // A text with a history has its recorded inputs modified instead of its fields, as a later
    // rebuild from the history would undo a direct change. A force of 1, or no history, changes
    // the fields directly.
    if (force == 1 || GetHistorique(&h) != 0 || h == nullptr) {
        // The vectors are moved as end points and then subtracted again, so a translation cancels
        // out: an origin (1,0,0) with a height (0,2,0), moved by 5 in x, gives (6,0,0) and
        // (6,2,0), and the height is still (0,2,0).
        XPoint3 pts[3] = {fOrigine, fOrigine + fHauteur, fOrigine + fLargeur};
        m->Transforme(pts, 3);
        fOrigine = pts[0];
        fHauteur = pts[1] - pts[0];
        fLargeur = pts[2] - pts[0];
    } else {
        h->Modifier(m);
    }
    Modified();
    return 1;
}

void Texte::Retourner() {
    XPoint3 coins[4];
    XPoint3 points[14];
    Get4Pt(coins, points);
    // The mirror plane passes through points[5], perpendicular to the line from points[6] to
    // points[4]. When those two coincide there is no plane and the text stays as it is.
    const XVecteur3 normale = points[4] - points[6];
    if (normale.Norme() == 0.0)
        return;
    TMatrice4 m;
    m.SetSymetriePlan(&points[5], &normale);
    // Force is 0, so a text with a history is flipped through that history.
    ModifierElem(&m, 0);
}

void Texte::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    if (params->fGenre == ElemParam::kGenreTexte) {
        auto* p = static_cast<TexteParam*>(params);
        p->fStyle.Set(fStyle);
        // The height is reported only for a text that has its own; otherwise it comes from the
        // style and these two fields are not touched.
        if (Is(kHauteurPropre)) {
            p->fHauteur.Set(GetVecHauteur().Norme());
            p->fAvecHauteur = 1;
        }
        p->fAttache.Set(fAttache);
        p->fEncadre.Set(fEncadrement);
        p->fCouleur.Set(GetCouleur(1));
    }
    // Runs for every kind of parameter, after the part that belongs to texts.
    GetElemParam(params);
}

void Texte::MajListeAnnexe(BaseDD* source) {
    // After this text has come from another database, fStyle still indexes that database's list.
    // An equal style is found or added in the present list and its identifier replaces the old
    // one: style 7 there may become 3 here.
    ElemBase::MajListeAnnexe(source);
    if (source == nullptr || fBase == nullptr)
        return;
    uint32_t id = 0;
    ListeTrier* de = source->GetListeStyleTxt();
    ListeTrier* vers = fBase->GetListeStyleTxt();
    if (de != nullptr && vers != nullptr && de->GetType() == STxtListe::kTag &&
        vers->GetType() == STxtListe::kTag) {
        auto* sources = static_cast<STxtListe*>(de);
        const bool verrouillee = sources->IsLocked();
        StyleTexte* s =
            fStyle >= 1 && fStyle <= sources->GetNbElem() ? sources->GetStyle(fStyle) : nullptr;
        if (s != nullptr) {
            // A copy on the stack is handed over, so AddElem does not depend on a record inside
            // the source list.
            StyleTexte copie(*s);
            id = static_cast<STxtListe*>(vers)->AddElem(&copie);
        }
        if (!verrouillee)
            sources->Unlock();
    }
    // When no style could be brought over, the text falls back to style 1.
    fStyle = id != 0 ? id : 1;
}

// --- file ---

int16_t Texte::Write(TKivFile* file) {
    // The order and number of the writes must match Read field by field, including the two vectors
    // written as points and the lone 0 that Read takes into a local variable.
    int16_t err = Element3D::Write(file);
    err |= file->Write(fRevision);
    err |= file->Write(fOctet2);
    err |= file->Write(fAttache);
    err |= file->Write(fEncadrement);
    err |= file->Write(&fOrigine, 1);
    XPoint3 v[2] = {XPoint3(fHauteur.x, fHauteur.y, fHauteur.z),
                    XPoint3(fLargeur.x, fLargeur.y, fLargeur.z)};
    err |= file->Write(v, 2);
    err |= file->Write(fStyle);
    err |= file->Write(fLargeurParagraphe);
    err |= file->Write(fReserve1);
    err |= file->Write(fReserve2);
    err |= file->Write(fReserve3);
    err |= file->Write(int16_t(0));
    char tampon[kTailleTampon];
    const int32_t perdus = GetCharTexte(tampon);
    // The loss is only reported; the save goes on and err is not changed by it.
    if (perdus > 0)
        PrintMessage("%ld characters of a text have no Mac Roman form: they are saved as '?'",
                     long(perdus));
    // The count includes the final zero byte, so "Abc" is stored with a count of 4.
    const int16_t n = int16_t(std::strlen(tampon) + 1);
    err |= file->Write(n);
    err |= file->Write(tampon, n);
    return err;
}

namespace {

// The characters of a record: a count, then that many bytes. A count over
// the 2048-byte buffer keeps the first 2047 characters and skips the rest;
// a negative count reads nothing and is an error.
int16_t LireCaracteres(TKivFile* file, char* tampon) {
    int16_t n = 0;
    int16_t err = file->Read(&n);
    // The buffer is made a valid empty string first, because the callers convert it even after an
    // error.
    tampon[0] = '\0';
    if (err != 0)
        return err;
    if (n < 0)
        return -1;
    const int32_t lus = n < Texte::kTailleTampon ? n : Texte::kTailleTampon;
    err |= file->Read(tampon, lus);
    // The excess is read and dropped so that the file stands at the next field. A count of 2600
    // keeps 2048 bytes and skips 552, in steps of 256, 256 and 40.
    if (n > lus) {
        char reste[256];
        for (int32_t a = n - lus; a > 0 && err == 0; a -= int32_t(sizeof reste))
            err |= file->Read(reste, a < int32_t(sizeof reste) ? a : int32_t(sizeof reste));
    }
    // The string is ended whatever the file held, over the last byte if the buffer is full.
    tampon[lus < Texte::kTailleTampon ? lus : Texte::kTailleTampon - 1] = '\0';
    return err;
}

int16_t LireVecteur(TKivFile* file, XVecteur3* v) {
    XPoint3 p;
    const int16_t err = file->Read(&p, 1);
    *v = XVecteur3(p.x, p.y, p.z);
    return err;
}

}  // namespace

int16_t Texte::Read(TKivFile* file) {
    int16_t err = Element3D::Read(file);
    err |= file->Read(&fRevision);
    err |= file->Read(&fOctet2);
    err |= file->Read(&fAttache);
    err |= file->Read(&fEncadrement);
    err |= file->Read(&fOrigine, 1);
    err |= LireVecteur(file, &fHauteur);
    err |= LireVecteur(file, &fLargeur);
    err |= file->Read(&fStyle);
    err |= file->Read(&fLargeurParagraphe);
    err |= file->Read(&fReserve1);
    err |= file->Read(&fReserve2);
    err |= file->Read(&fReserve3);
    int16_t reserve = 0;
    err |= file->Read(&reserve);
    char tampon[kTailleTampon];
    err |= LireCaracteres(file, tampon);
    SetTexteMacRoman(tampon);
    // The box and the drawing origin are not among the fields read here, so they are left to be
    // computed on first need.
    FlagON(ElemFlag::kBoiteACalculer);
    return err;
}

int16_t Texte::Read240905(TKivFile* file) {
    // Reads a shorter record: the attach point and frame are present only with revision 2, and
    // there is no paragraph width and no reserve. Fields that are not in the file get fixed
    // values.
    int16_t err = Element3D::Read(file);
    err |= file->Read(&fRevision);
    err |= file->Read(&fOctet2);
    if (fRevision == 2) {
        err |= file->Read(&fAttache);
        err |= file->Read(&fEncadrement);
    } else {
        fAttache = 0;
        fEncadrement = 1;
    }
    err |= file->Read(&fOrigine, 1);
    err |= LireVecteur(file, &fHauteur);
    err |= LireVecteur(file, &fLargeur);
    err |= file->Read(&fStyle);
    char tampon[kTailleTampon];
    err |= LireCaracteres(file, tampon);
    SetTexteMacRoman(tampon);
    // Set only after the test above has used the revision read. The text is from now on in the
    // form that Write saves.
    fRevision = 3;
    fLargeurParagraphe = 0.0;
    fReserve1 = 0.0;
    fReserve2 = 0.0;
    fReserve3 = 0;
    FlagON(ElemFlag::kBoiteACalculer);
    return err;
}

void Texte::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    char tampon[kTailleTampon];
    // The conversion is really done, because a surrogate pair takes one byte in the file and
    // Length() would count two.
    GetCharTexte(tampon);
    size += kTailleDisquePropre + int32_t(std::strlen(tampon));
}

// --- construction from history ---

int16_t Texte::ExecuteHisto(Historique* h) {
    switch (h->GetNumFonction()) {
        case kCreaTxt1Pt:
            return FCreaTxt1Pt(h);
        case kCreaTxtLTexte:
            return FCreaTxtLTexte(h);
        case kCreaTxt2Pt:
        case kCreaTxt2PtParagraphe:
            // Both two-point functions share one builder, which looks at the number again to
            // decide on a paragraph width.
            return FCreaTxt2Pt(h);
        case kCreaTxtPiece:
            return FCreaTxtPiece(h);
        default:
            return -1;
    }
}

int16_t Texte::Preparer(Historique* h, XVecteur3& N, XPoint3& O, double& hauteur,
                        StyleTexte& style) {
    // Reads what the builders share: vector 1 is the normal, point 2 the origin and parameter 1
    // the text's own height. Fallback values are set before each read, and the codes of the first
    // two are combined.
    StyleEnUsage(style);
    N = XVecteur3(0.0, 0.0, 1.0);
    O = fOrigine;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&O, 2, fBase);
    hauteur = style.GetHauteurTexte();
    if (Is(kHauteurPropre)) {
        double v = 0.0;
        // A missing own height is not an error: the height of the style stays.
        if (h->GetParam(&v, 1) == 0)
            hauteur = v;
    }
    return code;
}

int16_t Texte::Terminer(int16_t code) {
    // The box is computed after the geometry is in place. A null width vector then gives -1 in
    // place of the codes of the reads.
    Modified();
    CalculEncombrement();
    if (Length() >= kTailleTampon || (fLargeur.x == 0.0 && fLargeur.y == 0.0 && fLargeur.z == 0.0))
        return -1;
    return code;
}

void Texte::Placer(const XVecteur3& N, const XPoint3& O, double hauteur, const StyleTexte& style) {
    XVecteur3 X, Y;
    // The plane supplies the two directions, which are then given their lengths. For a height of
    // 20000 and a ratio of 0.8, the width vector measures 16000.
    XPlan(O, N).GetVecDir(X, Y);
    fOrigine = O;
    fHauteur = Y;
    fHauteur.Normer(hauteur);
    fLargeur = X;
    fLargeur.Normer(style.GetLargeurSurHauteur() * hauteur);
}

int16_t Texte::FCreaTxt1Pt(Historique* h) {
    XVecteur3 N;
    XPoint3 O;
    double hauteur = 0.0;
    StyleTexte style;
    const int16_t code = Preparer(h, N, O, hauteur, style);
    // The text is placed even if an input could not be read; the returned code carries the
    // failure.
    Placer(N, O, hauteur, style);
    return Terminer(code);
}

int16_t Texte::FCreaTxtLTexte(Historique* h) {
    XVecteur3 N;
    XPoint3 O;
    double hauteur = 0.0;
    StyleTexte style;
    int16_t code = Preparer(h, N, O, hauteur, style);
    Placer(N, O, hauteur, style);
    XPoint3 C = fOrigine;
    code |= h->GetPt(&C, 3, fBase);
    // The attach point follows from the direction that goes from point 3 to the text's origin,
    // expressed along the two axes of the plane.
    const XVecteur3 D = fOrigine - C;
    XVecteur3 A, B, Z;
    XPlan(fOrigine, N).GetVecDirH(A, B, Z);
    const double da = D * A;
    const double db = D * B;
    int16_t attache = 8;
    // A direction with no component along A is settled by its sign; if both points coincide, the
    // code stays 8.
    if (da == 0.0) {
        attache = db > 0.0 ? 2 : 8;
    } else {
        double alpha = std::atan2(db, da) * kDegres;
        // Both -180 and 180 are the same direction, so they are brought to the one value that case
        // 4 expects.
        if (alpha <= -180.0)
            alpha = 180.0;
        // Truncation goes towards zero, so everything strictly between -45 and 45 degrees gives
        // sector 0 and code 6. For da = 10 and db = 5 the angle is about 26.6, hence 6; for da =
        // -10 and db = 5 it is about 153.4, sector 3, hence 1.
        switch (int(std::trunc(alpha / 45.0))) {
            case 0:
                attache = 6;
                break;
            case 1:
                attache = 3;
                break;
            case 2:
                attache = 2;
                break;
            case 3:
                attache = 1;
                break;
            case 4:
                attache = 4;
                break;
            case -1:
                attache = 9;
                break;
            case -2:
                attache = 8;
                break;
            // Reached for angles above -180 and up to -135, which truncate to -3.
            default:
                attache = 7;
                break;
        }
    }
    fAttache = attache;
    Modified();
    CalculEncombrement();
    // Only the codes of the reads.
    return code;
}

int16_t Texte::FCreaTxt2Pt(Historique* h) {
    XVecteur3 N;
    XPoint3 P;
    double hauteur = 0.0;
    StyleTexte style;
    int16_t code = Preparer(h, N, P, hauteur, style);
    // Q starts at P, so without a second point the width could be null, which Terminer answers
    // with -1.
    XPoint3 Q = P;
    code |= h->GetPt(&Q, 3, fBase);
    double decalage = 0.0;
    // Absent from older histories: 0.
    if (h->GetParam(&decalage, 2) != 0)
        decalage = 0.0;
    // The width vector is the whole segment here, not the ratio times the height, and the height
    // is perpendicular to it in the plane. From (0,0,0) to (300,0,0) with a normal along Z and a
    // height of 50, they are (300,0,0) and (0,50,0).
    fLargeur = Q - P;
    fHauteur = N ^ (Q - P);
    if (fHauteur.Norme() > 0.0)
        fHauteur.Normer(hauteur);
    XVecteur3 A, B, Z;
    XPlan(P, N).GetVecDirH(A, B, Z);
    if (B.Norme() > 0.0)
        B.Normer(1.0);
    // The offset shifts the origin along B and leaves the vectors as they are.
    fOrigine = P + B * decalage;
    // Only the paragraph function fixes a width, 300 in that example; 0 stands for no paragraph.
    fLargeurParagraphe = h->GetNumFonction() == kCreaTxt2PtParagraphe ? Distance(P, Q) : 0.0;
    return Terminer(code);
}

int16_t Texte::FCreaTxtPiece(Historique* h) {
    XVecteur3 N(0.0, 0.0, 1.0);
    XPoint3 O = fOrigine;
    XPoint3 R = fOrigine;
    int16_t code = h->GetVec(&N, 1);
    code |= h->GetPt(&O, 2, fBase);
    code |= h->GetPt(&R, 3, fBase);
    // Unlike the other builders, this one stops at a failed read, before the characters or the
    // position are touched.
    if (code != 0)
        return code;
    // The point on a room names the room: the text is its label.
    PntC* p = nullptr;
    if (fBase != nullptr && h->GetPntCPtr(&p, 3) == 0 && p != nullptr && p->GetId1() != 0) {
        // The lock covers the whole use of the room and ends with this block, before the text is
        // placed.
        VerrouListe verrou(fBase);
        ElemBase* e = fBase->GetElem(p->GetId1());
        if (e != nullptr && e->GetType() == ElemType::kContourPiece)
            PrendreEtiquette(*static_cast<ContourPiece*>(e));
    }
    // Once the label is taken, the text is placed as one at a single point, from the same inputs 1
    // and 2.
    return FCreaTxt1Pt(h);
}

bool Texte::PrendreEtiquette(ContourPiece& piece) {
    char tampon[kTailleTampon];
    GetCharTexte(tampon);
    char avant[ContourPiece::kTailleTexte];
    // The comparison below is made with this cut copy and not with the full text, so being cut
    // does not by itself count as a change.
    CopierCoupe(avant, int32_t(sizeof avant), tampon);
    char label[ContourPiece::kTailleTexte];
    std::memcpy(label, avant, sizeof label);
    // The room receives the present text and may rewrite it in place. The text is replaced only if
    // the result differs, and the answer says whether it was.
    piece.GenererTexte(label);
    label[sizeof label - 1] = '\0';
    if (std::strcmp(label, avant) == 0)
        return false;
    SetTexteMacRoman(label);
    return true;
}

// --- services ---

int16_t TexteSetTexte(ElemBase* e, const char* chaine, const XPoint3& origine,
                      const XVecteur3& hauteur, const XVecteur3& largeur, uint32_t style) {
    if (e == nullptr || e->GetType() != ElemType::kTexte || chaine == nullptr)
        return -1;
    // A string that does not fit is refused here instead of being cut by SetTexteMacRoman, and
    // nothing has been changed yet.
    if (strnlen(chaine, Texte::kTailleTampon) >= size_t(Texte::kTailleTampon))
        return -1;
    auto* t = static_cast<Texte*>(e);
    t->SetTexteMacRoman(chaine);
    t->SetOrigine(origine);
    t->SetVecHauteur(hauteur);
    t->SetVecLargeur(largeur);
    // Attach code 0 is set whatever the text had before.
    t->SetAttachPt(0);
    t->SetStyleIndex(style);
    return 0;
}

bool TexteContientPoint(ElemBase* e, const XPoint3& p) {
    // The type test must precede the cast; null or any other kind of element contains no point.
    if (e == nullptr || e->GetType() != ElemType::kTexte)
        return false;
    return static_cast<Texte*>(e)->Contient(p);
}
