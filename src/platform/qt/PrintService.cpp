/*
 * Runs print jobs and supplies the dialogs that prepare them. PrintToPdf merely configures a
 * printer and hands it to Print, so both destinations share one page loop. The dialogs in use come
 * from a replaceable pointer, with the headless ones behind it.
 */
#include "platform/qt/PrintService.h"

#include <QApplication>
#include <QPainter>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace kiv::qt {

bool PrintService::Print(QPrinter& printer, int pages, const PageDrawer& draw) {
    // Refused before begin, so an empty job never reaches the printer.
    if (pages <= 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area = ViewPerPage(printer);
    for (int page = 0; page < pages; ++page) {
        // Beginning the painter already opens the first page, so three pages need two newPage
        // calls.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        // Pen, transform or clip changes made by one page's callback do not carry over to the
        // next.
        painter.save();
        if (draw)
            draw(painter, page, area);
        painter.restore();
    }
    return painter.end();
}

bool PrintService::PrintToPdf(const std::filesystem::path& file, int pages, const PageDrawer& draw,
                              const QPageLayout& layout, int resolution) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file.string()));
    printer.setPageLayout(layout);
    printer.setResolution(resolution);
    return Print(printer, pages, draw);
}

QRect PrintService::ViewPerPage(const QPrinter& printer) {
    // Depends on the resolution set at the time: A4 with 10 mm margins at 300 dpi is about 2244
    // dots wide.
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

std::pair<int, int> PrintService::DeviceResolution(const QPrinter& printer) {
    return {printer.resolution(), printer.resolution()};
}

bool PrintService::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::PageSetup(QPrinter& printer) {
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::PrintJob(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The caller's last page sets the upper limit: 12 allows 1 to 12, while an unset range (0)
    // gives 1 to 1.
    dialog.setMinMax(1, std::max(1, printer.toPage()));
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::Available() {
    // Printing to a file needs no printer: only a print system that cannot
    // make a job at all leaves nothing to print to.
    QPrinter printer;
    return printer.isValid();
}

QtPrintDialogs& GetQtPrintDialogs() {
    static QtPrintDialogs dialogs;
    return dialogs;
}

namespace {
HeadlessPrintDialogs gHeadlessPrintDialogs;
PrintDialogs* gPrintDialogs = nullptr;
}  // namespace

PrintDialogs& GetPrintDialogs() {
    return gPrintDialogs != nullptr ? *gPrintDialogs : gHeadlessPrintDialogs;
}

void SetPrintDialogs(PrintDialogs* dialogs) {
    // The pointer is kept as given, so the object must outlive its use here or be replaced first.
    gPrintDialogs = dialogs;
}

}  // namespace kiv::qt
