/*
 * Prints a document's drawing over a grid of pages, to a printer, to a file made by Qt or to a
 * PostScript file. Print checks the scale, shows the job dialog, settles the page range and picks
 * one of two writers, ImprimerQt or EcrirePostScript. Both call DrawPageInterior for each page,
 * which borrows the screen view's projection and shifts the print origin to that page's centre.
 * File output goes to a provisional file beside the target and is renamed over it only on success,
 * so a failed job leaves an earlier file in place.
 */
#include "application/TKiVPrintHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "application/TKiVView.h"
#include "application/TKiVViewPrint.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Alerte.h"
#include "platform/qt/InputState.h"
#include "platform/qt/PrintService.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/SurfaceDessin.h"
#include "views/TDessinPrinter.h"

namespace {

constexpr int16_t kQuestionSansImprimante = 6;
constexpr int16_t kMessageEchelle = 7;
constexpr int16_t kMessageEchecFichier = 9;
constexpr int16_t kMessageEchecImpression = 10;

// The drawing view's projection lent to the printing context for one page,
// and the context's own given back whatever way the page ends.
class PretProjection {
public:
    // The context's own projection is noted before the loan replaces it. The lent one stays the
    // property of the view it came from; nothing here deletes it.
    PretProjection(TDessin& contexte, Projection* pretee) : fContexte(contexte), fPropre(contexte.GetProj()) {
        fContexte.SetProj(pretee);
    }
    ~PretProjection() { fContexte.SetProj(fPropre); }
    PretProjection(const PretProjection&) = delete;
    PretProjection& operator=(const PretProjection&) = delete;

private:
    TDessin& fContexte;
    Projection* fPropre;
};

// PostScript output switched for one job and restored after it.
class InterrupteurPostScript {
public:
    // fAvant takes the global's value in the initializer list, before the body overwrites it, so
    // the destructor has the former setting to put back.
    explicit InterrupteurPostScript(uint8_t valeur) : fAvant(PS_USE_POSTSCRIPT) { PS_USE_POSTSCRIPT = valeur; }
    ~InterrupteurPostScript() { PS_USE_POSTSCRIPT = fAvant; }
    InterrupteurPostScript(const InterrupteurPostScript&) = delete;
    InterrupteurPostScript& operator=(const InterrupteurPostScript&) = delete;

private:
    uint8_t fAvant;
};

// The document's title as a comment may hold it: printable ASCII only.
std::string TitreCommentaire(const std::string& titre) {
    // A line break in the title would end the PostScript comment and let the rest be read as code,
    // so it becomes '?' like other bytes outside 0x20 to 0x7E. The test is per byte: an accented
    // letter in UTF-8 gives two '?'.
    std::string out;
    for (unsigned char c : titre)
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return out.substr(0, 200);
}

std::string Nombre(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// The case of the ending does not matter: "plan.PS" is taken as PostScript, "plan.pdf" is not. The
// length test keeps the substr start from wrapping below zero.
bool FinitEnPs(const std::string& nom) {
    if (nom.size() < 3)
        return false;
    std::string fin = nom.substr(nom.size() - 3);
    std::transform(fin.begin(), fin.end(), fin.begin(), [](unsigned char c) { return std::tolower(c); });
    return fin == ".ps";
}

// Only a plain file, or none, is replaced by a job's file: a device, a pipe
// or a folder chosen as the target would be swapped for a new file (the
// job would seem done, and the device gone). False with `raison` set.
bool CibleRemplacable(const std::filesystem::path& fichier, std::string& raison) {
    // The error_code form keeps a failed lookup from throwing. Links are followed, so a link to a
    // plain file counts as one.
    std::error_code ec;
    const std::filesystem::file_status etat = std::filesystem::status(fichier, ec);
    if (!std::filesystem::exists(etat) || std::filesystem::is_regular_file(etat))
        return true;
    raison = "it is not a plain file";
    return false;
}

// A new file beside `fichier`, where a job writes before it takes its
// place, with the permissions of any new file of the user rather than the
// private ones of a temporary file. Its descriptor, or -1 with `raison` set.
int CreerProvisoire(const std::filesystem::path& fichier, std::filesystem::path& provisoire, std::string& raison) {
    // The provisional file must lie in the target's folder, since rename cannot move a file across
    // file systems. mkstemp writes the chosen name over the six X's, hence the writable,
    // null-terminated copy.
    std::string modele = fichier.string() + ".XXXXXX";
    std::vector<char> temp(modele.begin(), modele.end());
    temp.push_back('\0');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        raison = std::strerror(errno);
        return -1;
    }
    provisoire = temp.data();
    // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the file gets 0644 instead of mkstemp's 0600.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    ::fchmod(fd, 0666 & ~masque);
    return fd;
}

}  // namespace

// With no print service available, fErreur is set and the user is told once here; DoPrintCommand
// then refuses every command without a further alert. The view gets its first size only when
// printing is possible.
TKiVPrintHandler::TKiVPrintHandler(TKivDoc* document)
    : fDoc(document), fPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      fVue(std::make_unique<TKiVViewPrint>()) {
    fVue->SetKivDoc(document);
    // Margins as small as the printer allows.
    fPrinter->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!kiv::qt::GetPrintDialogs().Available()) {
        fErreur = kErreurSansImprimante;
        Question1(kQuestionSansImprimante);
        return;
    }
    const auto [l, h] = GetViewPerPage();
    fVue->SetTaille(l, h);
}

TKiVPrintHandler::~TKiVPrintHandler() = default;

// The printable area in dots at the given resolution, from the printer's layout in points of 1/72
// inch. At 600 dots per inch, a width of 540 points gives 540 * 600 / 72 = 4500 dots.
QRectF TKiVPrintHandler::GetPagePrintable(int32_t resolution) const {
    const QRectF points = fPrinter->pageLayout().paintRect(QPageLayout::Point);
    const double k = resolution / 72.0;
    return QRectF(points.left() * k, points.top() * k, points.width() * k, points.height() * k);
}

std::pair<int32_t, int32_t> TKiVPrintHandler::GetViewPerPage() const {
    const QRectF r = GetPagePrintable(kResolutionQt);
    return {static_cast<int32_t>(r.width()), static_cast<int32_t>(r.height())};
}

// Both counts are at least 1, even without preferences or with a zero in them, so that callers can
// divide by the number of columns and always have a page to print.
std::pair<int32_t, int32_t> TKiVPrintHandler::NombrePages() const {
    int32_t nx = 1, ny = 1;
    if (fDoc != nullptr && fDoc->GetPreferences() != nullptr && fDoc->GetPreferences()->fPrintingParam != nullptr) {
        const PrintingParam& p = *fDoc->GetPreferences()->fPrintingParam;
        nx = std::max<int32_t>(1, p.fPagesH.Get());
        ny = std::max<int32_t>(1, p.fPagesV.Get());
    }
    return {nx, ny};
}

// Writes the database units per dot as the fraction D/N, in whole numbers. A scale of 100 at 600
// dots per inch gives g = 423.333, so N = 1000 and D = 423333. A smaller g gets a larger N to keep
// its digits. Returns 1, with N and D untouched, when the scale is not a positive finite number or
// D would fall outside 1 to the int32_t maximum.
int16_t TKiVPrintHandler::QuotientEchelle(double echelle, int32_t resolution, int32_t* N, int32_t* D) {
    if (!(echelle > 0.0) || !std::isfinite(echelle) || resolution <= 0)
        return 1;
    const double g = echelle * 2540.0 / resolution;
    const int64_t n = g < 10.0 ? 100000 : g < 100.0 ? 10000 : 1000;
    const double d = std::trunc(g * static_cast<double>(n));
    if (!(d >= 1.0) || d > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return 1;
    *N = static_cast<int32_t>(n);
    *D = static_cast<int32_t>(d);
    return 0;
}

bool TKiVPrintHandler::DoPrintCommand(int16_t commande) {
    if (fErreur == kErreurSansImprimante)
        return false;
    if (commande == kCmdMiseEnPage && IsKivOptionKeyDown()) {
        // The print-frame tool, made active when it can start.
        if (fDoc != nullptr)
            fDoc->CreerFonction(32305, 32305, static_cast<uint32_t>(kCmdMiseEnPage));
        return false;
    }
    if (commande == kCmdMiseEnPage) {
        if (!kiv::qt::GetPrintDialogs().PageSetup(*fPrinter))
            return false;
        // The dialog may have changed the paper or its orientation, so the view's size is worked
        // out again.
        const auto [l, h] = GetViewPerPage();
        fVue->SetTaille(l, h);
        if (fDoc != nullptr)
            fDoc->Tracer(2);
        return true;
    }
    if (commande == kCmdImprimer)
        return Print(commande);
    return false;
}

// Sets the view to the whole grid of pages and the range to all pages before asking, so that a
// range left from an earlier job is not carried over. False when the dialog does not accept the
// job.
bool TKiVPrintHandler::PoseJobDialog() {
    const auto [nx, ny] = NombrePages();
    const auto [l, h] = GetViewPerPage();
    fVue->SetTaille(l * nx, h * ny);
    fPrinter->setPrintRange(QPrinter::AllPages);
    fPrinter->setFromTo(1, nx * ny);
    if (fDoc != nullptr) {
        // The job carries the drawing's name; printed to a file, the file
        // is proposed beside the document under that name.
        fPrinter->setDocName(QString::fromStdString(fDoc->NomDessin()));
        // A name is proposed only for PDF output, when none is set yet and the document has a
        // place on disk; a file name chosen for an earlier job is kept.
        if (fPrinter->outputFormat() == QPrinter::PdfFormat && fPrinter->outputFileName().isEmpty() &&
            !fDoc->IsUntitled())
            fPrinter->setOutputFileName(QString::fromStdString(fDoc->PlacePropose(fDoc->NomDessin() + ".pdf")));
    }
    return kiv::qt::GetPrintDialogs().PrintJob(*fPrinter);
}

bool TKiVPrintHandler::Print(int16_t) {
    if (fDoc == nullptr || fDoc->GetBase() == nullptr)
        return false;
    int32_t N = 0, D = 0;
    const double echelle = fDoc->GetBase()->echelleImpression.Get();
    // Both resolutions are tried before the dialog, because whether the job is PostScript is known
    // only from the file name chosen there. N and D are not used further here; DrawPageInterior
    // works them out for its own resolution.
    if (QuotientEchelle(echelle, kResolutionQt, &N, &D) != 0 ||
        QuotientEchelle(echelle, kResolutionPostScript, &N, &D) != 0) {
        Alerte(kMessageEchelle, echelle);
        return false;
    }
    // Alt switches PostScript off for this job, whatever is asked.
    const bool option = IsKivOptionKeyDown();
    if (!PoseJobDialog())
        return false;
    const auto [nx, ny] = NombrePages();
    int32_t premiere = 1, derniere = nx * ny;
    // The range is forced into the existing pages. With 6 pages, a request for 4 to 9 prints 4 to
    // 6, and a last page below the first prints the first alone.
    if (fPrinter->printRange() == QPrinter::PageRange && fPrinter->fromPage() > 0) {
        premiere = std::clamp(fPrinter->fromPage(), 1, nx * ny);
        derniere = std::clamp(fPrinter->toPage(), premiere, nx * ny);
    }
    const std::string fichier = fPrinter->outputFileName().toStdString();
    const bool postScript = !option && !fichier.empty() && FinitEnPs(fichier);
    // Lives until Print returns, so the setting holds for the whole job and is restored on
    // whichever path the job takes.
    InterrupteurPostScript interrupteur(postScript ? 1 : 0);
    std::string raison;
    const bool fait = postScript ? EcrirePostScript(fichier, premiere, derniere, raison) == 0
                                 : ImprimerQt(*fPrinter, premiere, derniere, raison);
    if (!fait && !fichier.empty())
        Alerte(kMessageEchecFichier, fichier.c_str(), raison.c_str());
    else if (!fait)
        Alerte(kMessageEchecImpression, raison.c_str());
    fVue->GetDessin()->ReleaseDrawPort(nullptr, 0);
    return fait;
}

// Draws one page, counted from 0 by rows from the top left, on the given port. The sizes are in
// dots at the given resolution. False when something needed is missing, the page is outside the
// grid or the scale cannot be set.
bool TKiVPrintHandler::DrawPageInterior(int32_t page, double largeur, double hauteur, int32_t resolution,
                                        SurfaceDessin* port) {
    if (fDoc == nullptr || fDoc->GetBase() == nullptr || fDoc->GetPreferences() == nullptr)
        return false;
    auto* vueDoc = dynamic_cast<TKiVView*>(fDoc->GetKiVView());
    if (vueDoc == nullptr || vueDoc->Contexte() == nullptr || fVue->GetDessin() == nullptr)
        return false;
    BaseDD* base = fDoc->GetBase();
    TDessin& ecran = *vueDoc->Contexte();
    TDessinPrinter& d = *fVue->GetDessin();
    TDessinPrinter::ResetPostScriptOptions(fDoc->GetPreferences()->fPrintingParam);

    const auto [nx, ny] = NombrePages();
    // Written as !(x > 0.0) so that a size that is not a number is refused too.
    if (page < 0 || page >= nx * ny || !(largeur > 0.0) || !(hauteur > 0.0))
        return false;
    fVue->SetTaille(static_cast<int32_t>(largeur * nx), static_cast<int32_t>(hauteur * ny));
    int32_t N = 0, D = 0;
    if (QuotientEchelle(base->echelleImpression.Get(), resolution, &N, &D) != 0)
        return false;

    // The page's centre from the centre of all pages, in dots (y down),
    // then in database units about the print origin.
    const int32_t i = page % nx, j = page / nx;
    // With two columns 1000 dots wide, page 0 lies at dx = 500 - 1000 = -500 and page 1 at 1500 -
    // 1000 = 500. Rows work the same way, but dy grows downwards while the database's y grows
    // upwards, hence the minus sign in the origin.
    const double dx = (i + 0.5) * largeur - nx * largeur / 2.0;
    const double dy = (j + 0.5) * hauteur - ny * hauteur / 2.0;
    const double parPoint = static_cast<double>(D) / N;
    const XPoint2 origine(base->origineImpressionX.Get() + dx * parPoint,
                          base->origineImpressionY.Get() - dy * parPoint);

    d.GetDrawPort(port, 0);
    d.SetDrawArea(largeur, hauteur);
    // The page is drawn with the projection of the view on screen. The loan ends on both returns
    // below, after the port was released.
    PretProjection pret(d, ecran.GetProj());
    d.SetTypeClip(ecran.GetTypeClip());
    if (d.SetScale(&origine, N, D, 0) != 0) {
        // The port was already taken, so this early return has to release it, unlike the ones
        // above.
        d.ReleaseDrawPort(port, 0);
        return false;
    }
    d.SetPhotoScale();
    d.SetQDOrigin(0, 0);
    d.BeginDrawing(1);
    d.SetWrMode(1);
    d.MakeNewClip();
    d.MiseAJourClipVol();
    // The same base is traced for each page; only the origin differs, and the clip set by the
    // caller cuts off what belongs to the neighbouring pages.
    base->Trace(&d, nullptr, 1);
    d.EndDrawing(base);
    d.ReleaseDrawPort(port, 0);
    return true;
}

// Pages are counted from 1 here and from 0 in DrawPageInterior. The last page is not checked
// against the grid at this point; one beyond it is refused there and makes the job fail.
bool TKiVPrintHandler::ImprimerQt(QPrinter& printer, int32_t premiere, int32_t derniere, std::string& raison) {
    raison.clear();
    if (premiere < 1 || derniere < premiere) {
        raison = "no page to print";
        return false;
    }
    printer.setResolution(kResolutionQt);
    // A file is written beside its place, which it takes only once
    // complete; a printer job goes straight to the printer.
    const QString nom = printer.outputFileName();
    const std::filesystem::path fichier = nom.toStdString();
    std::filesystem::path provisoire;
    if (!nom.isEmpty()) {
        if (!CibleRemplacable(fichier, raison))
            return false;
        // The descriptor serves only to create the file; it is closed again because the printer
        // opens the file itself by name.
        const int fd = CreerProvisoire(fichier, provisoire, raison);
        if (fd < 0)
            return false;
        ::close(fd);
        printer.setOutputFileName(QString::fromStdString(provisoire.string()));
    }
    bool toutes = true;
    bool fait = kiv::qt::PrintService::Print(
        printer, derniere - premiere + 1, [&](QPainter& painter, int page, const QRect& zone) {
            // The page's part of the drawing only: the paper's margins
            // take nothing of the pages beside it.
            painter.setClipRect(QRect(0, 0, zone.width(), zone.height()));
            SurfaceQImage surface(&painter);
            // The page is drawn before the flag is tested, so one failed page does not keep the
            // following ones from being drawn, yet still fails the job.
            toutes = DrawPageInterior(premiere - 1 + page, zone.width(), zone.height(), kResolutionQt, &surface) &&
                     toutes;
        });
    if (!fait)
        raison = nom.isEmpty() ? "the print system refused the job" : "the file could not be made";
    else if (!toutes)
        raison = "the pages could not be drawn";
    fait = fait && toutes;
    if (nom.isEmpty())
        return fait;
    // The user's file name goes back to the printer whether or not the job worked, or the next
    // dialog would show the provisional one.
    printer.setOutputFileName(nom);
    if (fait) {
        // The data is forced to disk before the rename, so that a crash just after cannot leave
        // the target's name on a file whose contents were not yet written.
        const int fd = ::open(provisoire.c_str(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0 || std::rename(provisoire.c_str(), fichier.c_str()) != 0) {
            raison = std::strerror(errno);
            fait = false;
        }
        // Closed only after the reason was read, as close may change errno.
        if (fd >= 0)
            ::close(fd);
    }
    if (!fait)
        ::unlink(provisoire.c_str());
    return fait;
}

// Writes the pages from premiere to derniere, both counted from 1, as one PostScript file. Returns
// 0 when the file has taken its place, or 1 with the reason set.
int16_t TKiVPrintHandler::EcrirePostScript(const std::filesystem::path& fichier, int32_t premiere, int32_t derniere,
                                           std::string& raison) {
    raison.clear();
    const auto [nx, ny] = NombrePages();
    if (premiere < 1 || derniere < premiere || derniere > nx * ny) {
        raison = "no page to print";
        return 1;
    }
    // Written beside its place, which it takes only once complete.
    if (!CibleRemplacable(fichier, raison))
        return 1;
    std::filesystem::path provisoire;
    const int fd = CreerProvisoire(fichier, provisoire, raison);
    if (fd < 0)
        return 1;
    // From here the stream owns the descriptor and fclose closes it; only when fdopen fails must
    // it be closed by hand.
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        raison = std::strerror(errno);
        ::close(fd);
        ::unlink(provisoire.c_str());
        return 1;
    }
    SortiePostScriptFichier sortie(f);
    const QRectF papier = fPrinter->pageLayout().fullRect(QPageLayout::Point);
    // The printable area is needed twice: in dots for the clip, in points for the shift of origin.
    // PostScript measures from the bottom of the paper, so on a sheet 842 points high with a top
    // margin of 20, the origin goes to 822.
    const QRectF zone = GetPagePrintable(kResolutionPostScript);
    const QRectF zonePoints = fPrinter->pageLayout().paintRect(QPageLayout::Point);
    const int32_t nbPages = derniere - premiere + 1;
    // The bounding box takes whole numbers and is rounded up so as not to cut the sheet: a width
    // of 595.28 points gives 596 there, while the page size keeps 595.280.
    sortie.Texte("%!PS-Adobe-3.0\n%%Creator: KiV\n%%Title: " +
                 TitreCommentaire(fDoc != nullptr ? fDoc->Title() : std::string()) + "\n%%Pages: " +
                 std::to_string(nbPages) + "\n%%BoundingBox: 0 0 " +
                 std::to_string(static_cast<int>(std::ceil(papier.width()))) + " " +
                 std::to_string(static_cast<int>(std::ceil(papier.height()))) +
                 "\n%%EndComments\n%%BeginSetup\n<< /PageSize [" + Nombre(papier.width()) + " " +
                 Nombre(papier.height()) + "] >> setpagedevice\n%%EndSetup\n");

    SurfaceMuette muette;
    TDessinPrinter& d = *fVue->GetDessin();
    // The context outlives this function and sortie does not, so the pointer must be cleared after
    // the loop.
    d.SetSortiePostScript(&sortie);
    bool toutes = true;
    // A write error ends the loop at once, whereas a page that could not be drawn lets the others
    // go on.
    for (int32_t p = premiere; p <= derniere && sortie.Erreur() == 0; ++p) {
        // Page numbers in the file start at 1 whatever the range: pages 3 to 5 are written as 1 to
        // 3.
        const int32_t k = p - premiere + 1;
        // The device's dots (y down from the top left of the printable
        // area) onto the page's points.
        sortie.Texte("%%Page: " + std::to_string(k) + " " + std::to_string(k) + "\n%%BeginPageSetup\nsave\n" +
                     Nombre(zonePoints.left()) + " " + Nombre(papier.height() - zonePoints.top()) +
                     " translate 72 " + std::to_string(kResolutionPostScript) + " div dup neg scale\nnewpath 0 0 " +
                     Nombre(zone.width()) + " " + Nombre(zone.height()) +
                     " rectclip\n0 setgray 0 setlinecap 0 setlinejoin\n%%EndPageSetup\n");
        toutes = DrawPageInterior(p - 1, zone.width(), zone.height(), kResolutionPostScript, &muette) && toutes;
        // The restore matches the save of the page setup and undoes its shift, scale and clip;
        // without it they would pile up on the next page.
        sortie.Texte("\nrestore\nshowpage\n");
    }
    d.SetSortiePostScript(nullptr);
    sortie.Texte("%%Trailer\n%%EOF\n");
    sortie.Vider();
    int erreur = sortie.Erreur();
    // The first error is the one reported, as later steps record theirs only while erreur is 0.
    // EIO stands in when errno was left at 0, so that a failure is not taken for success. fclose
    // is called in every case.
    if (std::fflush(f) != 0 && erreur == 0)
        erreur = errno != 0 ? errno : EIO;
    if (erreur == 0 && ::fsync(::fileno(f)) != 0)
        erreur = errno;
    if (std::fclose(f) != 0 && erreur == 0)
        erreur = errno != 0 ? errno : EIO;
    // Reached with an error of 0, the file is complete as written but lacks a drawing, so it is
    // dropped before the rename could put it in the target's place.
    if (erreur == 0 && !toutes) {
        ::unlink(provisoire.c_str());
        raison = "the pages could not be drawn";
        return 1;
    }
    if (erreur == 0 && std::rename(provisoire.c_str(), fichier.c_str()) != 0)
        erreur = errno;
    if (erreur != 0) {
        ::unlink(provisoire.c_str());
        raison = std::strerror(erreur);
        return 1;
    }
    return 0;
}
