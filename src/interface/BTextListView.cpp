/*
 * A list view whose whole state is one selection byte per row, an anchor and a scroll bar; the
 * vector's size is the row count. A press goes through TrackCells, which applies the selection and
 * then hands the drag to a Suivi tracker, whose end sends DoEvent. Drawing asks DrawCell for the
 * rows that meet the dirty area. Code that changes the number of rows must call MajDefilement, so
 * that the bar's range matches.
 */
#include "interface/BTextListView.h"

#include <QApplication>
#include <QDateTime>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <memory>

#include "application/TKivDoc.h"
#include "platform/Folders.h"
#include "platform/MacRoman.h"
#include "platform/qt/TWindow.h"

using kiv::qt::TrackPhase;

// Tracks a press: the selection follows the row under the mouse, and the
// list receives event 8 at the release.
class BTextListView::Suivi : public kiv::qt::TTracker {
public:
    Suivi(BTextListView* list, std::vector<uint8_t> avant) : TTracker(list), fList(list), fAvant(std::move(avant)) {}
    void TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool moved) override {
        // TrackCells has already applied the press itself, so the first phase has nothing to do.
        if (phase == TrackPhase::Begin || !moved) return;
        const int32_t row = fList->PointToRow(next);
        // Outside the rows, or still on the same row, the selection stays as it is.
        if (row == 0 || row == fList->fDernierRang) return;
        // Dragging extends from the anchor, as Shift does.
        if (!fList->ComputeNewSelection(row, next, fAvant)) return;
        fList->AppliquerSelection(row, true, false);
        fList->fDernierRang = row;
    }
    void DoIt() override { fList->DoEvent(kSelectionFaite); }

private:
    BTextListView* fList;
    std::vector<uint8_t> fAvant;
};

BTextListView::BTextListView() {
    fBarre = new QScrollBar(Qt::Vertical, this);
    fBarre->hide();
    fBarre->setSingleStep(fHauteur);
    // The rows' positions depend on the bar's value, so a scroll redraws the whole view.
    connect(fBarre, &QScrollBar::valueChanged, this, [this] { update(); });
    setAutoFillBackground(false);
}

BTextListView::~BTextListView() = default;

void BTextListView::InsRowLast(int32_t n) { InsRowBefore(GetNbRows() + 1, n); }

void BTextListView::InsRowFirst(int32_t n) { InsRowBefore(1, n); }

void BTextListView::InsRowBefore(int32_t row, int32_t n) {
    if (n <= 0) return;
    // The row after the last is allowed and means the end; the clamp keeps the insertion point
    // inside the vector.
    row = std::clamp<int32_t>(row, 1, GetNbRows() + 1);
    fSelection.insert(fSelection.begin() + (row - 1), static_cast<size_t>(n), 0);
    MajDefilement();
    update();
}

void BTextListView::DelRowLast(int32_t n) {
    n = std::min(n, GetNbRows());
    if (n <= 0) return;
    fSelection.resize(fSelection.size() - static_cast<size_t>(n));
    // An anchor on a deleted row would make a later Shift range index past the end of the
    // selection.
    if (fAncre > GetNbRows()) fAncre = 0;
    MajDefilement();
    update();
}

bool BTextListView::IsCellSelected(int32_t row) const {
    return row >= 1 && row <= GetNbRows() && fSelection[static_cast<size_t>(row - 1)] != 0;
}

int32_t BTextListView::FirstSelectedCell() const {
    for (int32_t i = 1; i <= GetNbRows(); ++i)
        if (fSelection[static_cast<size_t>(i - 1)] != 0) return i;
    return 0;
}

int32_t BTextListView::LastSelectedCell() const {
    for (int32_t i = GetNbRows(); i >= 1; --i)
        if (fSelection[static_cast<size_t>(i - 1)] != 0) return i;
    return 0;
}

int32_t BTextListView::ClickedRow() const {
    const int32_t row = PointToRow(fPress);
    return IsCellSelected(row) ? row : LastSelectedCell();
}

int32_t BTextListView::NbSelected() const {
    // Counting ones is enough because the selection bytes only ever hold 0 or 1.
    return static_cast<int32_t>(std::count(fSelection.begin(), fSelection.end(), uint8_t(1)));
}

void BTextListView::SelectCell(int32_t row, bool extend, bool highlight, bool select) {
    if (!extend) std::fill(fSelection.begin(), fSelection.end(), uint8_t(0));
    if (row >= 1 && row <= GetNbRows()) {
        fSelection[static_cast<size_t>(row - 1)] = select ? 1 : 0;
        // Deselecting a row leaves the anchor where it was.
        if (select) fAncre = row;
    }
    if (highlight) update();
}

void BTextListView::SetEmptySelection(bool highlight) {
    std::fill(fSelection.begin(), fSelection.end(), uint8_t(0));
    fAncre = 0;
    if (highlight) update();
}

void BTextListView::HighlightCells(bool on) {
    fHilite = on ? kHiliteOn : kHiliteOff;
    // Must be repaint, which draws at once: update would draw later, when the mode is back to
    // normal.
    repaint();
    fHilite = kHiliteNormal;
}

QRect BTextListView::RowToVRect(int32_t row) const {
    // With rows of 16 pixels and a scroll of 20, row 3 starts at 2 * 16 - 20 = 12.
    const int32_t top = (row - 1) * fHauteur - (fBarre->isVisible() ? fBarre->value() : 0);
    return QRect(0, top, ExtentRight(), fHauteur);
}

int32_t BTextListView::PointToRow(QPoint where) const {
    if (where.x() < 0 || where.x() >= ExtentRight() || where.y() < 0) return 0;
    const int32_t y = where.y() + (fBarre->isVisible() ? fBarre->value() : 0);
    // The inverse of RowToVRect: a scrolled y of 40 gives 40 / 16 + 1 = row 3.
    const int32_t row = y / fHauteur + 1;
    return row <= GetNbRows() ? row : 0;
}

int32_t BTextListView::ExtentRight() const { return width() - (fBarre->isVisible() ? fBarre->width() : 0); }

int32_t BTextListView::TopRow() const {
    return (fBarre->isVisible() ? fBarre->value() : 0) / fHauteur + 1;
}

void BTextListView::ScrollToRow(int32_t row) {
    if (!fBarre->isVisible() || row < 1) return;
    const int32_t top = (row - 1) * fHauteur;
    const int32_t v = fBarre->value();
    // Scrolls as little as possible: a row above the view goes to its top edge, one below to its
    // bottom edge, and a visible one does not move. In a view 100 high at scroll 0, row 10 ends at
    // 160, so the bar goes to 60.
    if (top < v)
        fBarre->setValue(top);
    else if (top + fHauteur > v + height())
        fBarre->setValue(top + fHauteur - height());
}

void BTextListView::ScrollSelectionIntoView() { ScrollToRow(FirstSelectedCell()); }

void BTextListView::InvalidateRow(int32_t row) { update(RowToVRect(row)); }

void BTextListView::InvalidateSelection() {
    for (int32_t i = 1; i <= GetNbRows(); ++i)
        if (IsCellSelected(i)) InvalidateRow(i);
}

TKivDoc* BTextListView::GetDocument() const {
    kiv::qt::TWindow* w = GetWindow();
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

void BTextListView::RendreCibleAuDessin() const {
    if (TKivDoc* doc = GetDocument())
        if (kiv::qt::TView* vue = doc->GetKiVView()) vue->BecomeTarget();
}

void BTextListView::DrawBackgroundCell(QPainter& painter, int32_t row, const QRect& cell) const {
    QColor c = row % 2 == 1 ? QColor(Qt::white) : CouleurBande();
    // The forced modes ignore the selection; only the normal mode looks at it.
    if (fHilite == kHiliteOn || (fHilite == kHiliteNormal && IsCellSelected(row)))
        c = palette().color(QPalette::Active, QPalette::Highlight);
    painter.fillRect(cell, c);
}

void BTextListView::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    DrawBackgroundCell(painter, row, cell);
}

void BTextListView::DoEvent(int16_t) {}

void BTextListView::Draw(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    if (ExtentRight() <= 0) return;
    painter.setFont(font());
    // PointToRow gives 0 for an area below the last row; drawing then starts at row 1 and the
    // intersection test skips every row.
    const int32_t premier = std::max<int32_t>(1, PointToRow(QPoint(0, std::max(0, area.top()))));
    for (int32_t row = premier; row <= GetNbRows(); ++row) {
        const QRect cell = RowToVRect(row);
        if (cell.top() > area.bottom()) break;
        if (!cell.intersects(area)) continue;
        painter.save();
        // Keeps a long text from running into the neighbouring rows; the restore drops the clip
        // again.
        painter.setClipRect(cell);
        DrawCell(painter, row, cell);
        painter.restore();
    }
}

void BTextListView::DoMouseCommand(QPoint where, Qt::MouseButton, Qt::KeyboardModifiers) {
    TrackCells(where);
}

void BTextListView::TrackCells(QPoint where) {
    fPress = where;
    fModifiers = kiv::qt::InputState::Get().CurrentModifiers();
    const int32_t row = PointToRow(where);
    const qint64 maintenant = QDateTime::currentMSecsSinceEpoch();
    // A double click: the second press soon after on the same row, near the
    // first.
    const QPoint ecart = where - fPressPrecedent;
    // Compares with the previous press, so it must come before the three fields below are
    // overwritten. Requiring a count of 1 makes a third quick press start again at 1. A drag also
    // moves fDernierRang, so a press after it is compared with the row the drag reached.
    fClicks = row != 0 && row == fDernierRang && fClicks == 1 && std::abs(ecart.x()) <= kEcartDoubleClic &&
                      std::abs(ecart.y()) <= kEcartDoubleClic &&
                      maintenant - fDernierTemps <= QApplication::doubleClickInterval()
                  ? 2
                  : 1;
    fPressPrecedent = where;
    fDernierTemps = maintenant;
    fDernierRang = row;
    // A press outside the rows keeps the selection and starts no tracking, so no event 8 follows.
    if (row == 0) return;
    // The copy is taken before the press changes anything and then moves into the tracker, so
    // ComputeNewSelection gets the same earlier selection during the whole drag.
    std::vector<uint8_t> avant = fSelection;
    if (ComputeNewSelection(row, where, avant)) AppliquerSelection(row, fModifiers.shift, fModifiers.command);
    TrackMouse(std::make_unique<Suivi>(this, std::move(avant)));
}

bool BTextListView::ComputeNewSelection(int32_t, QPoint, const std::vector<uint8_t>&) { return true; }

void BTextListView::AppliquerSelection(int32_t row, bool shift, bool command) {
    // Command wins when Shift is held too.
    if (command) {
        fSelection[static_cast<size_t>(row - 1)] ^= 1;
        fAncre = row;
    } else if (shift && fAncre != 0) {
        // The range replaces the old selection and leaves the anchor alone: with the anchor at 5,
        // Shift on 2 selects 2 to 5, and Shift on 7 then selects 5 to 7.
        std::fill(fSelection.begin(), fSelection.end(), uint8_t(0));
        const auto [a, b] = std::minmax(fAncre, row);
        for (int32_t i = a; i <= b; ++i) fSelection[static_cast<size_t>(i - 1)] = 1;
    } else {
        SelectCell(row, false, false, true);
    }
    update();
}

void BTextListView::MajDefilement() {
    const int32_t total = GetNbRows() * fHauteur;
    // Twenty rows of 16 pixels make 320; in a view 200 high the bar shows and runs from 0 to 120.
    // A view without height yet gets no bar.
    const bool barre = total > height() && height() > 0;
    fBarre->setVisible(barre);
    if (barre) {
        const int w = fBarre->sizeHint().width();
        fBarre->setGeometry(width() - w, 0, w, height());
        fBarre->setRange(0, total - height());
        fBarre->setPageStep(height());
    } else {
        // Back to the top, so that no old offset remains when the bar shows again.
        fBarre->setValue(0);
    }
}

void BTextListView::resizeEvent(QResizeEvent* event) {
    TView::resizeEvent(event);
    MajDefilement();
}

void BTextListView::wheelEvent(QWheelEvent* event) {
    if (!fBarre->isVisible()) return;
    // One wheel notch is 120 units and moves three rows, 48 pixels at the usual height. Turning up
    // gives a positive delta, hence the subtraction.
    fBarre->setValue(fBarre->value() - event->angleDelta().y() / 120 * 3 * fHauteur);
    event->accept();
}

void DessinerPicture(QPainter& painter, int16_t id, const QRect& box) {
    static std::map<int16_t, std::unique_ptr<QSvgRenderer>> pictures;
    auto it = pictures.find(id);
    if (it == pictures.end()) {
        const std::filesystem::path file = kiv::platform::ResourceFile("pictures/" + std::to_string(id) + ".svg");
        auto image = std::make_unique<QSvgRenderer>(QString::fromStdString(file.string()));
        // A picture that cannot be read is kept as a null entry, so its file is not tried again at
        // each drawing.
        if (!image->isValid()) image.reset();
        it = pictures.emplace(id, std::move(image)).first;
    }
    if (it->second) it->second->render(&painter, QRectF(box));
}

void TexteCompte(char* out, uint32_t n, uint32_t maxK) {
    // The caller's buffer must hold 32 characters. The divisions cut off: 1234567 shows as [1234K]
    // if maxK allows it, else as [1M].
    if (n <= 999999)
        std::snprintf(out, 32, "[%lu]", static_cast<unsigned long>(n));
    else if (n <= maxK)
        std::snprintf(out, 32, "[%luK]", static_cast<unsigned long>(n / 1000));
    else
        std::snprintf(out, 32, "[%luM]", static_cast<unsigned long>(n / 1000000));
}

void DessinerTailleEtNom(QPainter& painter, const QRect& cell, uint32_t taille, const char* nom, int gaucheTaille,
                         int droiteTaille, int droiteNom) {
    // QRect's bottom and right are the last pixels inside; adding 1 gives the outer edges that
    // RectQD expects.
    const int top = cell.top(), left = cell.left(), bottom = cell.bottom() + 1, right = cell.right() + 1;
    char texte[32];
    // With the largest maxK the size never changes to millions.
    TexteCompte(texte, taille, UINT32_MAX);
    painter.setPen(Qt::black);
    painter.drawText(RectQD(top + 2, right - gaucheTaille, bottom - 2, right - droiteTaille),
                     Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(texte));
    painter.drawText(RectQD(top + 2, left + 2, bottom - 2, right - droiteNom), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(kiv::platform::MacRomanToUtf8(nom)));
}
