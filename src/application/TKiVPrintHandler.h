// The document's print handler: page set-up, the job dialog and the
// printing of a drawing at the print scale and origin stored in its
// database, over the pages across and down of its printing settings.
//
// Every page is a part of the print view (pages across x pages down, the
// first at the top left, row by row). It is drawn through the print view's
// printing context, given the drawing view's projection for the page and a
// scale that maps the database's units to the job's dots, and clipped to
// what falls on the page.
//
// A job goes to a printer or to a PDF file through Qt; a job whose output
// file ends in ".ps" is a PostScript file that the handler writes itself:
// its own header and page set-up, then for each page the user's prologue,
// the figures and the user's epilogue. PostScript output is on for such
// jobs only; Alt held when printing switches it off for that job, which
// then goes through Qt like any other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <QRectF>

class QPrinter;
class SurfaceDessin;
class TKivDoc;
class TKiVViewPrint;

class TKiVPrintHandler {
public:
    // The framework's page set-up and print commands.
    static constexpr int16_t kCmdMiseEnPage = 176;
    static constexpr int16_t kCmdImprimer = 178;
    // The error of a print system with nothing to print to.
    static constexpr int16_t kErreurSansImprimante = -43;
    // Dots per inch of the jobs: Qt's in points, so that the printed line
    // widths and dashes are those of the device; PostScript's in tenths of
    // a millimetre, so that its line widths (10 x mm) are exact.
    static constexpr int32_t kResolutionQt = 72;
    static constexpr int32_t kResolutionPostScript = 254;

    // The handler of a document with its print view. Without anything to
    // print to, question 6 is asked and the handler refuses every command.
    explicit TKiVPrintHandler(TKivDoc* document);
    ~TKiVPrintHandler();
    TKiVPrintHandler(const TKiVPrintHandler&) = delete;
    TKiVPrintHandler& operator=(const TKiVPrintHandler&) = delete;

    int16_t GetErreur() const { return fErreur; }
    TKiVViewPrint* GetVue() const { return fVue.get(); }
    QPrinter& GetPrintInfo() { return *fPrinter; }
    // The printable part of one page, in dots of a job of `resolution`.
    QRectF GetPagePrintable(int32_t resolution) const;
    // One page, in whole dots of a Qt job.
    std::pair<int32_t, int32_t> GetViewPerPage() const;
    // Dots per inch of a Qt job, horizontal and vertical.
    std::pair<int32_t, int32_t> GetDeviceRes() const { return {kResolutionQt, kResolutionQt}; }

    // Page set-up (176), or printing (178). Alt with 176 starts the
    // print-frame tool instead. False when nothing was printed or set up.
    bool DoPrintCommand(int16_t commande);
    // The print view sized to the pages and the job's range set to all of
    // them, then the job dialog; false when cancelled.
    bool PoseJobDialog();
    // Runs a job: the job dialog, then every page of its range. False when
    // cancelled or when the job failed (the user was told why).
    bool Print(int16_t commande);

    // The quotient N / D of device dots per database unit for a print scale
    // (1:scale) on a job of `resolution` dots per inch, computed in 64 bits:
    // 0, or 1 when the scale is not a positive number or D does not fit 32
    // bits (N and D then unchanged).
    static int16_t QuotientEchelle(double echelle, int32_t resolution, int32_t* N, int32_t* D);

    // Draws page `page` (from 0) of `largeur` x `hauteur` dots at
    // `resolution` through the print view's context onto `port`. False,
    // with nothing drawn, when the document has no database, drawing view
    // or context, or its print scale cannot be printed.
    bool DrawPageInterior(int32_t page, double largeur, double hauteur, int32_t resolution, SurfaceDessin* port);

    // Prints pages premiere to derniere (from 1) through Qt; the PostScript
    // file of the same pages. A file is written beside its final place and
    // takes it only once complete; on failure `raison` says why and nothing
    // is left behind (ImprimerQt: true when printed; EcrirePostScript: 0, or
    // an error code).
    bool ImprimerQt(QPrinter& printer, int32_t premiere, int32_t derniere, std::string& raison);
    int16_t EcrirePostScript(const std::filesystem::path& fichier, int32_t premiere, int32_t derniere,
                             std::string& raison);

    // Pages across and down of the document's settings, at least 1 each.
    std::pair<int32_t, int32_t> NombrePages() const;

private:
    TKivDoc* fDoc;
    std::unique_ptr<QPrinter> fPrinter;
    std::unique_ptr<TKiVViewPrint> fVue;
    int16_t fErreur = 0;
};
