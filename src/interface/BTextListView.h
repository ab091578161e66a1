// The base of the system's list controls: one column of rows 16 pixels high
// that the list draws itself, cell by cell (a view of our own, not a Qt item
// view: the rows hold no data, each class asks its record list for what a
// row shows, so a list of any length costs nothing until drawn).
//
// Rows and the selection are numbered from 1. A click sets the selection by
// the usual rule (alone, Shift extends the range from the anchor, Command
// toggles the row), dragging extends it, and on release the list receives
// event 8 (kSelectionFaite) in DoEvent. The background of a cell is a stripe
// (white on odd rows, light blue on even ones) or the highlight colour on a
// selected row. A vertical scroll bar shows when the rows outgrow the view.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

#include "platform/qt/InputState.h"
#include "platform/qt/TView.h"

class Liste;
class QPainter;
class QScrollBar;
class TKivDoc;

class BTextListView : public kiv::qt::TView {
public:
    static constexpr int kHauteurLigne = 16;
    // The event a list receives once a click has set the selection.
    static constexpr int16_t kSelectionFaite = 8;
    // Highlight modes while cells are re-highlighted.
    static constexpr int16_t kHiliteNormal = 0;
    static constexpr int16_t kHiliteOff = 1;
    static constexpr int16_t kHiliteOn = 2;
    // The stripe of even rows.
    static QColor CouleurBande() { return QColor::fromRgb(0xEF, 0xEF, 0xFF); }

    BTextListView();
    ~BTextListView() override;

    Liste* GetListe() const { return fListe; }

    // --- rows ---
    int32_t GetNbRows() const { return static_cast<int32_t>(fSelection.size()); }
    void InsRowLast(int32_t n);
    void InsRowFirst(int32_t n);
    // `n` rows before row `row` (beyond the last: at the end).
    void InsRowBefore(int32_t row, int32_t n);
    // Deletes the last `n` rows (all of them at most).
    void DelRowLast(int32_t n);
    void DelItemLast(int32_t n) { DelRowLast(n); }
    void DelAllRows() { DelRowLast(GetNbRows()); }

    // --- selection ---
    bool IsCellSelected(int32_t row) const;
    // The first and last selected rows; 0 when none.
    int32_t FirstSelectedCell() const;
    int32_t LastSelectedCell() const;
    int32_t NbSelected() const;
    bool EmptySelection() const { return NbSelected() == 0; }
    // Selects (or deselects) `row`; without `extend` every other row is
    // deselected first. The rows are redrawn when `highlight`.
    void SelectCell(int32_t row, bool extend, bool highlight, bool select);
    void SetEmptySelection(bool highlight = true);
    // Re-highlights the selected cells (mode 2 while drawing them, then 0).
    void HighlightCells(bool on);

    // --- geometry ---
    // The rectangle of row `row` in view coordinates (scrolled).
    QRect RowToVRect(int32_t row) const;
    // The row under a point of the view; 0 when none.
    int32_t PointToRow(QPoint where) const;
    // The right edge of the cells (the scroll bar excluded).
    int32_t ExtentRight() const;
    void ScrollSelectionIntoView();
    void ScrollToRow(int32_t row);
    int32_t TopRow() const;
    void InvalidateRow(int32_t row);
    void InvalidateSelection();
    void InvalidateAll() { update(); }
    // Where the last press was, its modifiers and its click count (2 for a
    // double click on the same row).
    QPoint LastPress() const { return fPress; }
    kiv::qt::Modifiers LastModifiers() const { return fModifiers; }
    int LastClickCount() const { return fClicks; }
    // The row the last press fell on when it is selected, else the last
    // selected row: a press that keeps a multiple selection still names the
    // row it hit.
    int32_t ClickedRow() const;
    // The document of the list's window; null when none.
    TKivDoc* GetDocument() const;
    // Gives the keyboard back to the document's drawing view.
    void RendreCibleAuDessin() const;

    // The cell background of row `row`: stripe or highlight. Leaves the
    // painter's brush as it found it.
    void DrawBackgroundCell(QPainter& painter, int32_t row, const QRect& cell) const;
    // Draws one row. Default: the background.
    virtual void DrawCell(QPainter& painter, int32_t row, const QRect& cell);
    // What the user did (event 8: the selection is set). Default: nothing.
    virtual void DoEvent(int16_t eventNumber);
    // The list views leave Select All to the target chain.
    bool DoMenuCommand(int32_t) override { return false; }

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;

    int16_t GetHiliteMode() const { return fHilite; }
    int32_t GetHauteurLigne() const { return fHauteur; }
    void SetHauteurLigne(int32_t h) { fHauteur = h > 0 ? h : kHauteurLigne; }

protected:
    // The framework's cell tracking: the new selection for a press on `row`
    // with those keys, the selection before the press being `before`.
    // Returns false to leave the selection as it was.
    virtual bool ComputeNewSelection(int32_t row, QPoint where, const std::vector<uint8_t>& before);
    // Starts the framework's cell tracking of the current press.
    void TrackCells(QPoint where);
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    Liste* fListe = nullptr;

private:
    class Suivi;
    void MajDefilement();
    void AppliquerSelection(int32_t row, bool shift, bool command);

    int32_t fHauteur = kHauteurLigne;
    std::vector<uint8_t> fSelection;  // one byte per row
    int32_t fAncre = 0;               // anchor of a Shift range
    int16_t fHilite = kHiliteNormal;
    QScrollBar* fBarre = nullptr;
    static constexpr int kEcartDoubleClic = 4;
    QPoint fPress;
    QPoint fPressPrecedent;
    kiv::qt::Modifiers fModifiers;
    int fClicks = 0;
    int32_t fDernierRang = 0;
    qint64 fDernierTemps = 0;
};

// The picture `id` of the resources drawn into `box`; nothing when there is
// no such picture. Pictures are read once and kept.
void DessinerPicture(QPainter& painter, int16_t id, const QRect& box);
// A QuickDraw rectangle (top, left, bottom, right) as Qt's.
inline QRect RectQD(int top, int left, int bottom, int right) { return QRect(left, top, right - left, bottom - top); }
// The row of a named record with a size: the size (as TexteCompte shows
// it, thousands above 999999) right-aligned from `gaucheTaille` to
// `droiteTaille` pixels left of the cell's right edge, the Mac Roman name
// left-aligned up to `droiteNom` pixels left of it.
void DessinerTailleEtNom(QPainter& painter, const QRect& cell, uint32_t taille, const char* nom, int gaucheTaille,
                         int droiteTaille, int droiteNom);
// A count as the lists show it: "[%ld]" up to 999999, "[%ldK]" (thousands)
// up to `maxK`, "[%ldM]" (millions) above.
void TexteCompte(char* out, uint32_t n, uint32_t maxK);
