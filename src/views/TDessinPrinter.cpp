/*
 * Writes lines, polylines and arcs twice: once through the base device and once as PostScript text
 * handed to the output set on the object. A figure first has the wanted pen applied, then opens a
 * bracket with StartPostScript, draws on the device, sends its pieces and closes with
 * StopPostScript. Pieces are built in fixed buffers, and one that does not fit is dropped whole
 * and counted rather than cut. The pen text is derived from the applied pen and the process-wide
 * width table, and is cached between figures. Without PostScript the calls fall through to the
 * base class.
 */
#include "views/TDessinPrinter.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "geometry/TAngle.h"
#include "platform/Folders.h"
#include "values/PersParam.h"

uint8_t PS_USE_POSTSCRIPT = 1;
uint8_t PS_PUT_COMMENT = 0;
const char* PS_EOL = "\n";
float PS_LINEWIDTH[5] = {0.0f, 3.0f, 6.0f, 9.0f, 12.0f};

namespace {

// The dash arrays of line types 1 to 15, in multiples of s.
struct Motif {
    // How many entries of longueurs count; 0 gives an empty array, which setdash takes as a solid
    // line.
    int n;
    int longueurs[10];
};
const Motif kMotifs[16] = {
    {0, {}},
    {2, {20, 10}},
    {2, {10, 7}},
    {4, {3, 6, 50, 6}},
    {6, {3, 6, 3, 6, 50, 6}},
    {2, {50, 50}},
    {4, {3, 6, 75, 6}},
    {6, {3, 6, 3, 6, 75, 6}},
    {8, {3, 6, 3, 6, 3, 6, 75, 6}},
    {6, {3, 6, 75, 6, 75, 6}},
    {8, {3, 6, 3, 6, 75, 6, 75, 6}},
    {10, {3, 6, 3, 6, 3, 6, 75, 6, 75, 6}},
    {4, {25, 6, 75, 6}},
    {6, {25, 6, 25, 6, 75, 6}},
    {2, {3, 75}},
    {2, {75, 3}},
};

// Shared by the whole process and cleared by the first arc written, even while PS_PUT_COMMENT is
// off, so switching the flag on later adds no comment.
bool gPremierArc = true;

// Appends text to a bounded buffer; false (and nothing appended) when it
// does not fit with its terminating zero.
class Tampon {
public:
    Tampon(char* debut, std::size_t taille) : fDebut(debut), fTaille(taille) {}
    bool Texte(const char* t) { return Octets(t, std::strlen(t)); }
    // Failure sticks: after one refused append all later ones are refused too, even short ones
    // that would fit. A caller can therefore chain appends and test Bon() once at the end.
    bool Octets(const char* t, std::size_t n) {
        if (!fBon || fLongueur + n + 1 > fTaille) {
            fBon = false;
            return false;
        }
        std::memcpy(fDebut + fLongueur, t, n);
        fLongueur += n;
        fDebut[fLongueur] = '\0';
        return true;
    }
    // A number as "%.1f" (or "%.2f") writes it, then a blank.
    bool Nombre(double v, int decimales) {
        // to_chars ignores the locale, so the decimal separator stays the point that PostScript
        // requires.
        char n[64];
        auto r = std::to_chars(n, n + sizeof n, v, std::chars_format::fixed, decimales);
        if (r.ec != std::errc())
            return fBon = false;
        *r.ptr++ = ' ';
        return Octets(n, static_cast<std::size_t>(r.ptr - n));
    }
    bool Bon() const { return fBon; }
    std::size_t Longueur() const { return fLongueur; }

private:
    char* fDebut;
    std::size_t fTaille;
    std::size_t fLongueur = 0;
    bool fBon = true;
};

// Sends a finished piece; one that did not fit is counted instead.
void Envoyer(SortiePostScript* sortie, int32_t& refusees, const char* piece, const Tampon& t) {
    // A piece that fits but has no output is neither sent nor counted as refused.
    if (t.Bon() && sortie != nullptr)
        sortie->Ecrire(piece, t.Longueur());
    else if (!t.Bon())
        ++refusees;
}

double Degres(double radians) {
    return radians * 180.0 / TAngle::kPi;
}

}  // namespace

SortiePostScriptFichier::SortiePostScriptFichier(std::FILE* fichier) : fFichier(fichier) {
    fTampon.reserve(kSeuil + 4096);
}

// Text below the threshold stays in memory, so whoever owns the output must call Vider after the
// last piece and before closing the file.
void SortiePostScriptFichier::Ecrire(const char* texte, std::size_t longueur) {
    fTampon.append(texte, longueur);
    if (fTampon.size() >= kSeuil)
        Vider();
}

void SortiePostScriptFichier::Vider() {
    // errno can be 0 after a short write, and EIO then keeps the error from looking like success.
    // Errors that stdio meets only when flushing or closing the file are not seen here.
    if (!fTampon.empty() && fErreur == 0 && std::fwrite(fTampon.data(), 1, fTampon.size(), fFichier) != fTampon.size())
        fErreur = errno != 0 ? errno : EIO;
    // Cleared after a failure as well: the text is lost, but the buffer does not grow for the rest
    // of the job.
    fTampon.clear();
}

TDessinPrinter::TDessinPrinter() = default;

TDessinPrinter::~TDessinPrinter() = default;

void TDessinPrinter::StartPostScript() {
    if (fEtat == kPostScriptOuvert)
        return;
    if (fSortie != nullptr)
        fSortie->Debut();
    fEtat = kPostScriptOuvert;
}

void TDessinPrinter::StopPostScript() {
    if (fEtat != kPostScriptOuvert)
        return;
    char piece[32];
    // This stroke is what paints a polyline, whose own pieces hold only moveto and lineto. After a
    // line or an arc, already stroked, the path is empty and it paints nothing.
    std::snprintf(piece, sizeof piece, " stroke %s", PS_EOL);
    if (fSortie != nullptr) {
        fSortie->Ecrire(piece, std::strlen(piece));
        fSortie->Fin();
    }
    fEtat = kPostScriptFerme;
}

int16_t TDessinPrinter::SendPostScript(const char* texte, bool avecFinDeLigne) {
    if (texte == nullptr)
        return 0;
    // The text goes in as an argument, not as the format, because PostScript comments contain
    // percent signs.
    return MyPicComment("%s%s", texte, avecFinDeLigne ? PS_EOL : "");
}

int16_t TDessinPrinter::MyPicComment(const char* format, ...) {
    char piece[kTaillePiece];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    // vsnprintf answers the length it needed: 2047 characters still fit with the terminating zero,
    // 2048 would be cut and are refused.
    if (n < 0 || n >= kTaillePiece) {
        ++fRefusees;
        return 1;
    }
    if (fSortie != nullptr)
        fSortie->Ecrire(piece, static_cast<std::size_t>(n));
    return 0;
}

// The buffer must already hold a zero-terminated string, since the prefix is added at its end.
// Width 2 with type 2 and the default table gives s = 3, hence "6.00 setlinewidth [30 21] 0
// setdash".
int TDessinPrinter::TemporaireResetPen(char* buffer, std::size_t taille, int32_t epaisseur, uint32_t typeLigne) {
    const std::size_t avant = std::strlen(buffer);
    if (avant >= taille)
        return -1;
    Tampon t(buffer + avant, taille - avant);
    const int32_t i = std::clamp(epaisseur, int32_t{0}, int32_t{4});
    // Dashes grow with the pen but never below a factor of 2: widths 0 and 1 both give 2, width 4
    // gives 5.
    const int s = std::max(2, static_cast<int>(i) + 1);
    t.Texte(PS_EOL);
    t.Texte(" ");
    t.Nombre(PS_LINEWIDTH[i], 2);
    t.Texte("setlinewidth [");
    const Motif& m = kMotifs[typeLigne < 16 ? typeLigne : 0];
    for (int k = 0; k < m.n; ++k) {
        char n[16];
        auto r = std::to_chars(n, n + sizeof n, m.longueurs[k] * s);
        if (k > 0)
            t.Texte(" ");
        t.Octets(n, static_cast<std::size_t>(r.ptr - n));
    }
    t.Texte("] 0 setdash ");
    t.Texte(PS_EOL);
    t.Texte(" ");
    if (!t.Bon()) {
        // Earlier appends may have succeeded before the failing one, so the old end of the text is
        // put back.
        buffer[avant] = '\0';
        return -1;
    }
    return static_cast<int>(t.Longueur());
}

// Changes the table for all printers of the process. Prefixe compares the width it used, so a
// cached prefix is rebuilt after this call. A setting of 0.35 gives 3.5.
void TDessinPrinter::ResetPostScriptOptions(const PrintingParam* reglages) {
    for (int i = 0; i < 5; ++i)
        PS_LINEWIDTH[i] = reglages != nullptr ? static_cast<float>(10.0 * reglages->fLargeurs[i].Get())
                                              : static_cast<float>(3 * i);
}

// Reads the applied pen, not the wanted one, so ResetPen must have run first. The reference stays
// good until the next call that rebuilds the prefix.
const std::string& TDessinPrinter::Prefixe() {
    const int32_t i = std::clamp(fEpaisseurAppliquee, int32_t{0}, int32_t{4});
    if (fPrefixeEpaisseur != fEpaisseurAppliquee || fPrefixeType != fTypeLigneApplique ||
        fPrefixeLargeur != PS_LINEWIDTH[i]) {
        char b[256] = "";
        if (TemporaireResetPen(b, sizeof b, fEpaisseurAppliquee, fTypeLigneApplique) < 0)
            b[0] = '\0';
        fPrefixe = b;
        fPrefixeEpaisseur = fEpaisseurAppliquee;
        fPrefixeType = fTypeLigneApplique;
        fPrefixeLargeur = PS_LINEWIDTH[i];
    }
    return fPrefixe;
}

void TDessinPrinter::DrawStyledLine(const DevPointReel* p0, const DevPointReel* p1) {
    if (!AvecPostScript()) {
        TDessinDevice::DrawStyledLine(p0, p1);
        return;
    }
    // Must come before the test below, which looks at the applied line type.
    ResetPen();
    if (LigneInvisible())
        return;
    StartPostScript();
    TDessinDevice::DrawStyledLine(p0, p1);
    char piece[kTaillePiece];
    Tampon t(piece, sizeof piece);
    const std::string& prefixe = Prefixe();
    t.Octets(prefixe.data(), prefixe.size());
    t.Nombre(p0->x, 1);
    t.Nombre(p0->y, 1);
    t.Texte("moveto ");
    t.Nombre(p1->x, 1);
    t.Nombre(p1->y, 1);
    t.Texte("lineto stroke ");
    t.Texte(PS_EOL);
    Envoyer(fSortie, fRefusees, piece, t);
    StopPostScript();
}

void TDessinPrinter::DrawPLineRc(const DevPointReel* points, uint16_t count) {
    if (!AvecPostScript()) {
        TDessinDevice::DrawPLineRc(points, count);
        return;
    }
    ResetPen();
    if (LigneInvisible() || count == 0)
        return;
    StartPostScript();
    char piece[kTaillePiece];
    {
        Tampon t(piece, sizeof piece);
        const std::string& prefixe = Prefixe();
        t.Octets(prefixe.data(), prefixe.size());
        t.Texte(PS_EOL);
        t.Nombre(points[0].x, 1);
        t.Nombre(points[0].y, 1);
        t.Texte("moveto ");
        t.Texte(PS_EOL);
        Envoyer(fSortie, fRefusees, piece, t);
    }
    StartPath();
    // One piece per point keeps the length of a polyline free of the piece limit. The qualified
    // device call matters: the virtual one would write each segment a second time with its own
    // bracket.
    for (uint16_t i = 1; i < count; ++i) {
        TDessinDevice::DrawStyledLine(&points[i - 1], &points[i]);
        Tampon t(piece, sizeof piece);
        t.Nombre(points[i].x, 1);
        t.Nombre(points[i].y, 1);
        t.Texte("lineto ");
        t.Texte(PS_EOL);
        Envoyer(fSortie, fRefusees, piece, t);
    }
    EndPath();
    StopPostScript();
}

int16_t TDessinPrinter::DrawArcRc(const DevRectReel* rect, const DevPointReel*, const DevPointReel*,
                                  const double* angles) {
    if (rect == nullptr || angles == nullptr)
        return 0;
    const DevPointReel centre{(rect->left + rect->right) / 2.0, (rect->top + rect->bottom) / 2.0};
    // The mean of the two half-sides, so an ellipse becomes a circle: a 40 by 20 rectangle gives
    // radius 15. The start and end points are ignored; only the angles count.
    const double rayon = (std::fabs(rect->right - rect->left) + std::fabs(rect->bottom - rect->top)) / 4.0;
    DrawArcRc(centre, rayon, angles[0], angles[1]);
    return 0;
}

void TDessinPrinter::DrawArcRc(DevPointReel centre, double rayon, double debut, double fin) {
    if (!AvecPostScript()) {
        TDessinDevice::DrawArcRc(centre, rayon, debut, fin);
        return;
    }
    ResetPen();
    if (LigneInvisible())
        return;
    StartPostScript();
    TDessinDevice::DrawArcRc(centre, rayon, debut, fin);
    // Both angles within one turn; equal ends make the whole circle.
    const double a0 = TAngle(debut, 0.0).GetAngleRadian();
    const double a1 = TAngle(fin, 0.0).GetAngleRadian();
    char piece[kTaillePiece];
    Tampon t(piece, sizeof piece);
    // Ends any path still open under the old pen. It also leaves no current point, from which arcn
    // would otherwise draw a straight line to the start of the arc.
    t.Texte("stroke ");
    const std::string& prefixe = Prefixe();
    t.Octets(prefixe.data(), prefixe.size());
    if (gPremierArc && PS_PUT_COMMENT) {
        t.Texte(PS_EOL);
        t.Texte("%(xc yc r ang1 ang2 )arcn");
        t.Texte(PS_EOL);
    }
    gPremierArc = false;
    t.Nombre(centre.x, 1);
    t.Nombre(centre.y, 1);
    t.Nombre(rayon, 1);
    // A full turn such as 0 to 2 pi has both ends reduced to 0, and arcn between equal angles
    // would not give the circle.
    if (a0 == 0.0 && a1 == 0.0) {
        t.Texte("0 360 arc stroke ");
    } else {
        // With y downwards a counter-clockwise angle changes sign, and arcn runs through
        // decreasing angles: an arc from 30 to 90 degrees is written "-30.0 -90.0 arcn".
        t.Nombre(-Degres(a0), 1);
        t.Nombre(-Degres(a1), 1);
        t.Texte("arcn stroke ");
    }
    t.Texte(PS_EOL);
    Envoyer(fSortie, fRefusees, piece, t);
    StopPostScript();
}

void TDessinPrinter::DrawTextRc(const LigneTexteDevice& ligne) {
    if (AvecPostScript())
        return;
    TDessinDevice::DrawTextRc(ligne);
}

void TDessinPrinter::BeginDrawing(unsigned char effacer) {
    TDessin2D::BeginDrawing(effacer);
    if (AvecPostScript())
        CopierFichier("PS_BEGIN.KIV");
    // The copy opens the bracket at its first line, so a missing or empty prologue leaves nothing
    // to close.
    if (fEtat == kPostScriptOuvert)
        StopPostScript();
}

// The epilogue goes out before the base class ends the pass, mirroring BeginDrawing, where the
// prologue follows the base call.
void TDessinPrinter::EndDrawing(BaseDD* base) {
    if (AvecPostScript())
        CopierFichier("PS_END.KIV");
    if (fEtat == kPostScriptOuvert)
        StopPostScript();
    TDessin2D::EndDrawing(base);
}

void TDessinPrinter::CopierFichier(const char* nom) {
    const std::filesystem::path chemin = kiv::platform::GetFolders().PreferencesFolder() / nom;
    std::FILE* f = std::fopen(chemin.c_str(), "rb");
    if (f == nullptr)
        return;
    char ligne[kTailleLigne];
    // fgets keeps the line end, so none is added when sending. A line over 1023 characters arrives
    // in several parts that join up again in the output, each well under the piece limit.
    while (std::fgets(ligne, sizeof ligne, f) != nullptr) {
        // The match is case-sensitive and anywhere in the line, so a longer word containing it
        // also ends the copy. The matching line itself is not sent.
        if (std::strstr(ligne, "FIN") != nullptr)
            break;
        if (fEtat != kPostScriptOuvert)
            StartPostScript();
        SendPostScript(ligne, false);
    }
    std::fclose(f);
}
