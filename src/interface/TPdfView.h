// The view that shows one page of the keyboard-shortcut sheet, a PDF
// document of the application, at a zoom of 50 % to 200 % (the zoom value
// in tenths: 5 to 20). The shortcut window binds the zoom to its slider and
// steps the page with its buttons.
//
// The sheet is made from the menus and their command keys the first time
// it is asked for in a session, so that it always shows the keys the menus
// answer to; its pages have equal media and crop boxes. It is drawn through
// the PDF page service of the 2D inserts.
#pragma once

#include <QSizeF>

#include <cstdint>
#include <filesystem>

#include "platform/qt/TView.h"
#include "values/EValue.h"

inline constexpr uint32_t kSignatureTPdfView = 0x76706466;  // 'vpdf'

class TPdfView : public kiv::qt::TView {
public:
    TPdfView();

    // The sheet's file; empty when there is none.
    static std::filesystem::path GetPDFDocument();
    // Where the sheet is made; an empty path (tests) means no sheet at all.
    // Without a call, the cache folder of the application.
    static void SetFeuilleRaccourcis(const std::filesystem::path& file);
    // Writes the sheet of the menus into `file`: false when it could not be.
    static bool EcrireFeuilleRaccourcis(const std::filesystem::path& file);

    int32_t GetPage() const { return fPage; }
    void SetPage(int32_t page) { fPage = page; }
    ELong& Zoom() { return fZoom; }
    // The sheet's page count; 0 without a sheet.
    int32_t NbPages() const;
    // The media box of the current page in points; empty without one.
    QSizeF TailleMedia() const;
    // The frame becomes the media box times zoom/10, at the view's origin.
    void Ajuster();

    void Draw(QPainter& painter, const QRect& area) override;

private:
    int32_t fPage = 1;
    ELong fZoom;
};

// Registers the view's class ('vpdf').
void InitUPdfView();
