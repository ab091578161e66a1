// Printing through QPrinter: pages drawn by a callback, on a printer or into
// a PDF file (tests and "save as PDF"). The page size in printer dots and the
// device resolution are what the program's page frames need.
#pragma once

#include <QPageLayout>
#include <QRect>

#include <filesystem>
#include <functional>

class QPainter;
class QPrinter;

namespace kiv::qt {

class PrintService {
public:
    // Draws page `page` (from 0) whose printable area is `pageRect`, in
    // printer dots.
    using PageDrawer = std::function<void(QPainter& painter, int page, const QRect& pageRect)>;

    // Prints `pages` pages on `printer`; false when it cannot begin or a
    // page cannot be added.
    static bool Print(QPrinter& printer, int pages, const PageDrawer& draw);
    // The same into a PDF file at `resolution` dots per inch.
    static bool PrintToPdf(const std::filesystem::path& file, int pages, const PageDrawer& draw,
                           const QPageLayout& layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter),
                           int resolution = 300);
    // The printable area of one page, in printer dots.
    static QRect ViewPerPage(const QPrinter& printer);
    // The printer's resolution in dots per inch (horizontal, vertical).
    static std::pair<int, int> DeviceResolution(const QPrinter& printer);
    // The printer set-up dialog (modal); false when cancelled.
    static bool ChoosePrinter(QPrinter& printer);
};

// The dialogs of printing: page set-up and the print job (printer, file,
// pages). The headless default cancels both; the shell installs the Qt
// dialogs at launch, and tests their scripted answers.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // True when confirmed, with the printer's page layout as the user left
    // it.
    virtual bool PageSetup(QPrinter& printer) = 0;
    // True when confirmed, with the destination (printer or output file)
    // and the page range as the user left them.
    virtual bool PrintJob(QPrinter& printer) = 0;
    // Whether the print system can make a job at all.
    virtual bool Available() = 0;
};

class HeadlessPrintDialogs : public PrintDialogs {
public:
    bool PageSetup(QPrinter&) override { return false; }
    bool PrintJob(QPrinter&) override { return false; }
    bool Available() override { return true; }
};

// Qt's page set-up and print dialogs, modal over the active window.
class QtPrintDialogs : public PrintDialogs {
public:
    bool PageSetup(QPrinter& printer) override;
    bool PrintJob(QPrinter& printer) override;
    bool Available() override;
};
QtPrintDialogs& GetQtPrintDialogs();

// The dialogs in use; the headless ones unless others are installed. The
// object given stays the caller's; nullptr restores the default.
PrintDialogs& GetPrintDialogs();
void SetPrintDialogs(PrintDialogs* dialogs);

}  // namespace kiv::qt
