/*
 * Writes a sheet of the menus' keyboard shortcuts as a PDF and shows a page of it at a chosen
 * zoom. Whatever needs the sheet goes through GetPDFDocument, which writes it on first use and
 * then hands out its path. The path and the mark that it was written are shared by all the views,
 * so SetFeuilleRaccourcis redirects every one of them.
 */
#include "interface/TPdfView.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include "application/MenusKiV.h"
#include "platform/Folders.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/ImagesExternesQt.h"

namespace {

std::optional<std::filesystem::path> gFeuille;  // set: made already, or given
// Set once writing has been tried, even if it failed.
bool gFeuilleFaite = false;

// The keys of a menu item as the menus show them: its own, or those the
// command-key table gives its place (Command is Ctrl, Option Alt, Control
// Meta).
std::string Touches(const MenuKiV& menu, const ItemMenuKiV& item) {
    if (!item.touches.empty())
        return item.touches;
    // Searches the key table backwards, trying letters and modifiers until one leads to this menu
    // and position; the first match wins. Bits 1, 2 and 4 of mods are Shift, Option and Control,
    // so K with mods 5 reads "Ctrl+Meta+Shift+K".
    for (char c = 'a'; c <= 'z'; ++c)
        for (int mods = 1; mods < 8; ++mods) {
            int16_t m = 0, i = 0;
            const bool shift = mods & 1, option = mods & 2, control = mods & 4;
            if (!CommandKeyMenuItem(shift, option, control, c, m, i) || m != menu.numero || i != item.position)
                continue;
            std::string t = "Ctrl+";
            if (control)
                t += "Meta+";
            if (option)
                t += "Alt+";
            if (shift)
                t += "Shift+";
            t += static_cast<char>(c - 'a' + 'A');
            return t;
        }
    // An item with no keys gives an empty text, which leaves it off the sheet.
    return {};
}

// A menu text without its mnemonic marks ("&&" is an ampersand).
QString SansMarques(const std::string& texte) {
    QString t;
    const QString s = QString::fromStdString(texte);
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A mark is skipped and the character after it kept: "&Open" gives "Open" and "A && B"
        // gives "A & B". A lone mark at the end is dropped.
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        else if (s[i] == '&')
            continue;
        t += s[i];
    }
    return t;
}

std::filesystem::path Feuille() {
    if (!gFeuille)
        gFeuille = kiv::platform::XdgFolder("XDG_CACHE_HOME", ".cache") / "Raccourci.pdf";
    return *gFeuille;
}

}  // namespace

// The zoom counts in tenths, so it starts at 100% and runs from 50% to 200%.
TPdfView::TPdfView() : fZoom(10) { fZoom.SetLimits(5, 20); }

void TPdfView::SetFeuilleRaccourcis(const std::filesystem::path& file) {
    gFeuille = file;
    // The next GetPDFDocument writes the sheet to the new path.
    gFeuilleFaite = false;
}

bool TPdfView::EcrireFeuilleRaccourcis(const std::filesystem::path& file) {
    const std::vector<MenuKiV> menus = ChargerMenusKiV();
    std::error_code ec;
    // The error is not read here: if the folder is missing, begin fails below and the result is
    // false.
    std::filesystem::create_directories(file.parent_path(), ec);
    QPdfWriter pdf(QString::fromStdString(file.string()));
    // At 72 dots per inch one unit is one point, so the margins and steps below are in points.
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setTitle("Raccourci");
    pdf.setCreator("KiV");
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    const QRectF page(0, 0, pdf.width(), pdf.height());
    constexpr double kMarge = 40, kLigne = 13, kColonne = 250;
    QFont titre("Liberation Sans", 14, QFont::Bold), tete("Liberation Sans", 10, QFont::Bold),
        texte("Liberation Sans", 9);
    double x = kMarge, y = kMarge;
    p.setFont(titre);
    p.drawText(QPointF(x, y), "KiV keyboard shortcuts");
    y += 2 * kLigne;
    // Moves to the next column, or to a new page, when the height asked for does not fit. On A4,
    // 595 points wide, x goes from 40 to 290; a third column would not fit, so a page follows.
    const auto suivante = [&](double besoin) {
        if (y + besoin <= page.height() - kMarge)
            return;
        if (x + 2 * kColonne <= page.width()) {
            x += kColonne;
        } else {
            pdf.newPage();
            x = kMarge;
        }
        y = kMarge;
    };
    for (const MenuKiV& m : menus) {
        std::vector<std::pair<std::string, std::string>> lignes;
        for (const ItemMenuKiV& it : m.items)
            if (it.commande != 0)
                if (std::string t = Touches(m, it); !t.empty())
                    lignes.emplace_back(it.texte, t);
        if (lignes.empty())
            continue;
        // Three lines are asked for so that a menu's title is not left at the foot of a column
        // without a shortcut under it.
        suivante(3 * kLigne);
        p.setFont(tete);
        p.drawText(QPointF(x, y), SansMarques(m.titre));
        y += kLigne * 1.2;
        p.setFont(texte);
        for (const auto& [nom, touches] : lignes) {
            suivante(kLigne);
            p.drawText(QPointF(x, y), SansMarques(nom));
            p.drawText(QPointF(x + 150, y), QString::fromStdString(touches));
            y += kLigne;
        }
        y += kLigne / 2;
    }
    return p.end();
}

std::filesystem::path TPdfView::GetPDFDocument() {
    const std::filesystem::path f = Feuille();
    if (f.empty())
        return {};
    if (!gFeuilleFaite) {
        // Marked before the attempt, so a failure is not repeated at each redraw.
        gFeuilleFaite = true;
        // Emptied before the file is rewritten, so that pages kept from an older sheet at the same
        // path are not shown.
        kiv::qt::ImagesExternesQt::ViderCache();
        if (!EcrireFeuilleRaccourcis(f))
            return {};
    }
    std::error_code ec;
    // An error while checking the file counts as no sheet and gives an empty path.
    return std::filesystem::is_regular_file(f, ec) ? f : std::filesystem::path();
}

int32_t TPdfView::NbPages() const {
    const std::filesystem::path f = GetPDFDocument();
    return f.empty() ? 0 : kiv::qt::GetImagesExternesQt().NbPagesPDF(f);
}

QSizeF TPdfView::TailleMedia() const {
    const std::filesystem::path f = GetPDFDocument();
    double crop[4] = {}, media[4] = {};
    if (f.empty() || !kiv::qt::ImagesExternesQt::BoitesPDF(f, fPage, crop, media))
        return {};
    // The box holds two opposite corners, so the differences give width and height in points.
    return QSizeF(media[2] - media[0], media[3] - media[1]);
}

void TPdfView::Ajuster() {
    const QSizeF t = TailleMedia();
    const double z = fZoom.Get() / 10.0;
    // One point is one pixel at zoom 10; a width of 600 at zoom 15 becomes 900, matching the 108
    // dots per inch that Draw asks for.
    resize(static_cast<int>(std::lround(t.width() * z)), static_cast<int>(std::lround(t.height() * z)));
    update();
}

void TPdfView::Draw(QPainter& painter, const QRect& /*area*/) {
    const std::filesystem::path f = GetPDFDocument();
    if (f.empty())
        return;
    // The page at zoom/10 on opaque white; the sheet's crop box is its
    // media box, so the rendered page is the whole media box.
    const QImage image = kiv::qt::ImagesExternesQt::PagePDF(f, fPage, 72.0 * fZoom.Get() / 10.0);
    // Painted even when the page cannot be rendered, which then leaves a blank sheet.
    painter.fillRect(rect(), Qt::white);
    if (!image.isNull())
        painter.drawImage(QPoint(0, 0), image);
}

// Has to run before a view is created by this signature through the registry.
void InitUPdfView() {
    kiv::qt::ClassRegistry::Get().Register(kSignatureTPdfView, [] { return new TPdfView(); });
}
