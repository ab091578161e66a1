/*
 * Shows the records of a list as rows and ties the selected row to a value that holds a record
 * identifier; a second view uses the same rows for the pages of a preference window. Rows count
 * from 1 and follow the sorted view, so each access goes through RecordAt, which turns a row into
 * a record and leaves one lock on the list for the caller to release. Names and counts are read
 * from the list at each drawing, so a change needs only the right number of rows and a repaint. In
 * the page view a click or the pop-up posts a command, and SetPictList swaps the page.
 */
#include "interface/BListElemListe.h"

#include <memory>

#include "interface/BPopMenu.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cstdio>
#include <cstring>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/ElemListe.h"
#include "foundation/Liste.h"
#include "foundation/ListeTrier.h"
#include "platform/MacRoman.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TWindow.h"
#include "application/TCommandKiV.h"
#include "foundation/Alerte.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TControl.h"
#include "values/EValue.h"

namespace {

// The check mark of Mac Roman.
constexpr char kCoche = '\xC3';

// The page list of the preference windows, and the page it shows.
constexpr uint32_t kListePages = kiv::platform::FourCharCode("LPRF");
constexpr uint32_t kConteneurPage = kiv::platform::FourCharCode("pref");
constexpr uint32_t kMenuPages = kiv::platform::FourCharCode("MPRF");
constexpr uint32_t kPageMontree = kiv::platform::FourCharCode("oprf");

}  // namespace

void BListElemListe::IBListElemListe(EValue* value, Liste* list, BItemProc callback) {
    fValue = value;
    fListe = list;
    fProc = callback;
}

// The count comes from the sorted table when the list has one, otherwise from the list itself.
// RecordAt makes the same choice, so that its limit agrees with the number of rows.
uint32_t BListElemListe::Retrier() const {
    if (fListe == nullptr) return 0;
    fListe->Trier(3);
    if (auto* t = dynamic_cast<ListeTrier*>(fListe); t != nullptr && t->GetTrie() != nullptr)
        return t->GetTrie()->GetNbElem();
    return fListe->GetNbElemTrier();
}

// With 5 rows and 8 records, 3 rows are added; with 8 rows and 5 records, the last 3 go.
void BListElemListe::AjusterRangs(uint32_t n) {
    const int32_t voulu = static_cast<int32_t>(n);
    if (GetNbRows() > voulu)
        DelRowLast(GetNbRows() - voulu);
    else if (GetNbRows() < voulu)
        InsRowLast(voulu - GetNbRows());
}

// The check mark needs no work here: GetItemText compares each record with the value when the row
// is drawn.
void BListElemListe::RestoreValue() {
    AjusterRangs(Retrier());
    InvalidateAll();
}

int16_t BListElemListe::StoreValue() {
    if (fValue == nullptr) return 0;
    uint32_t id = 0;
    // The identifier is read before the lock is released. Without a record no lock is held and 0
    // is stored.
    if (ElemListe* r = RecordAt(LastSelectedCell())) {
        id = r->GetID();
        fListe->Unlock();
    }
    EcritNumero(fValue, id);
    return 1;
}

// A non-null result leaves the list locked once, and the caller must call Unlock when it has
// finished with the record. A null result leaves no lock to release.
ElemListe* BListElemListe::RecordAt(int32_t row) const {
    if (fListe == nullptr || row < 1) return nullptr;
    uint32_t n = 0;
    if (auto* t = dynamic_cast<ListeTrier*>(fListe); t != nullptr && t->GetTrie() != nullptr)
        n = t->GetTrie()->GetNbElem();
    else
        n = fListe->GetNbElemTrier();
    if (static_cast<uint32_t>(row) > n) return nullptr;
    ElemListe* r = fListe->GetElementTrier(static_cast<uint32_t>(row));
    if (r == nullptr) fListe->Unlock();
    return r;
}

// Searches row by row, since the sorted place cannot be worked out from the identifier. Each
// record's lock is released before the next one is taken or the row returned.
int32_t BListElemListe::RowOf(uint32_t id) const {
    for (int32_t row = 1; row <= GetNbRows(); ++row) {
        ElemListe* r = RecordAt(row);
        if (r == nullptr) continue;
        const bool trouve = r->GetID() == id;
        fListe->Unlock();
        if (trouve) return row;
    }
    return 0;
}

std::string BListElemListe::GetItemText(int32_t row) {
    ElemListe* r = RecordAt(row);
    if (r == nullptr) return {};
    char nom[kTailleNomElem] = {};
    r->GetName(nom);
    const uint32_t id = r->GetID();
    // The name and the identifier are copied by now, so nothing below touches the record after the
    // unlock.
    fListe->Unlock();
    uint32_t valeur = 0;
    const bool coche = LitNumero(fValue, valeur) && valeur == id;
    // The braces make a two-character string, the mark and a space; parentheses would choose the
    // constructor that takes a count and a character.
    std::string texte = coche ? std::string{kCoche, ' '} : std::string("   ");
    return texte + nom;
}

void BListElemListe::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    if (cell.width() <= 0) return;
    DrawBackgroundCell(painter, row, cell);
    const QRect texte = cell.adjusted(2, 2, -2, -2);
    painter.setPen(Qt::black);
    painter.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(kiv::platform::MacRomanToUtf8(GetItemText(row))));
    // GetItemText has already released its own lock, so the record is fetched again for its count.
    // Only an SElemListe has one, and a count of 0 or less leaves the right side of the row empty.
    ElemListe* r = RecordAt(row);
    if (r == nullptr) return;
    auto* s = dynamic_cast<SElemListe*>(r);
    const int32_t compte = s != nullptr ? s->GetCompteur() : 0;
    fListe->Unlock();
    if (compte <= 0) return;
    char nombre[32];
    TexteCompte(nombre, static_cast<uint32_t>(compte), 999999999);
    painter.drawText(texte, Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(nombre));
}

void BListElemListe::DoEvent(int16_t eventNumber) {
    if (eventNumber != kSelectionFaite) return;
    // A double click opens the record's dialog and returns, without storing the value or calling
    // the callback a second time from here.
    if (LastClickCount() == 2) {
        Edit();
        return;
    }
    // On the units page only a click in the check-mark column changes the
    // current unit.
    bool stocker = true;
    if (kiv::qt::TWindow* w = GetWindow())
        if (auto* pages = dynamic_cast<TKiVListPrefView*>(w->FindSubView(kListePages)))
            stocker = !(pages->PageMontree() == kPageUnites && LastPress().x() > kColonneCoche);
    if (stocker) StoreValue();
    // The callback runs even when the units page kept the value as it was.
    if (fProc != nullptr) fProc(this);
    RendreCibleAuDessin();
    InvalidateAll();
}

void BListElemListe::Add() {
    const uint32_t id = fListe != nullptr ? fListe->DialAdd(GetDocument()) : 0;
    if (id != 0) {
        // The row is added before the search because RowOf looks no further than GetNbRows(): with
        // 5 rows, a new record sorted sixth would not be found. The sort comes before the search
        // too, so that the row found is the final one.
        InsRowLast(1);
        Retrier();
        const int32_t row = RowOf(id);
        SelectCell(row != 0 ? row : GetNbRows(), false, true, true);
        ScrollSelectionIntoView();
    }
    // StoreValue reads the last selected row, so the new record has to be selected first for its
    // identifier to be stored.
    StoreValue();
}

// Erases the selected records that are not in use, from the last row up, and stops when one record
// is left. With 3 records, all selected and unused, rows 3 and 2 are erased and row 1 stays. The
// document is the list's owner if it has one, otherwise that of the view.
void BListElemListe::Delete() {
    if (fListe == nullptr || EmptySelection()) return;
    TKivDoc* doc = fListe->GetProprietaire() != nullptr ? fListe->GetProprietaire() : GetDocument();
    BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
    uint32_t restants = Retrier();
    const uint32_t avant = restants;
    // Rows before the erasures: the sorted view is not made again meanwhile.
    for (int32_t row = GetNbRows(); row >= 1 && restants > 1; --row) {
        if (!IsCellSelected(row)) continue;
        ElemListe* r = RecordAt(row);
        if (r == nullptr) continue;
        if (r->IsNotUsed(base) && r->Effacer() != 0) --restants;
        fListe->Unlock();
    }
    fListe->Unlock();
    fListe->Compacter();
    SetEmptySelection();
    if (restants != avant) {
        // Only the number of rows matters here: rows hold no data, so taking them off the end is
        // right wherever the erased records stood.
        DelRowLast(static_cast<int32_t>(avant - restants));
        fListe->Modified(1);
    }
    Retrier();
    InvalidateAll();
}

void BListElemListe::Edit() {
    const int32_t row = LastSelectedCell();
    if (fListe == nullptr || row == 0) return;
    ElemListe* r = RecordAt(row);
    if (r == nullptr) return;
    // A record changed by its dialog changes the document: closing it asks
    // for the change to be saved.
    if (r->EditPlus(GetDocument(), fListe))
        fListe->Modified(1);
    // The lock taken by RecordAt is held while the dialog is open, because the dialog works on the
    // record itself.
    fListe->Unlock();
    InvalidateRow(row);
}

// Rows count from 1 and the table from 0. The answer 0 means no page, and the callers then post
// nothing.
int16_t TKiVListPrefView::CommandeDuRang(int32_t row) const {
    return fPages != nullptr && row >= 1 && row <= fNombre ? fPages[row - 1].commande : 0;
}

// A view marked kPageMontree tells a later call from the first one for the window. On the first
// call the pop-up and the rows are filled; on later calls the old page is retired and its frame
// kept for the new one. The table is kept by address, not copied, so it must outlive this view.
void TKiVListPrefView::SetPictList(const Page* pages, int16_t nombre, int16_t commande, TKivDoc* document) {
    fPages = pages;
    fNombre = nombre;
    kiv::qt::TWindow* w = GetWindow();
    if (w == nullptr) return;
    TView* conteneur = w->FindSubView(kConteneurPage);
    auto* menu = dynamic_cast<kiv::qt::TPopup*>(w->FindSubView(kMenuPages));
    TView* ancienne = w->FindSubView(kPageMontree);
    QRect cadre;
    if (ancienne != nullptr) {
        cadre = ancienne->geometry();
        ancienne->hide();
        ancienne->deleteLater();
        // deleteLater leaves the old view in the window until control returns to the event loop.
        // Clearing its identifier keeps a search for kPageMontree from finding it instead of the
        // new page.
        ancienne->SetIdentifier(0);
    } else {
        if (auto* choix = dynamic_cast<BPopMenu*>(menu)) choix->SetProcPtr(&ActionMenuPref);
        if (menu != nullptr) {
            menu->DeleteAll();
            for (int16_t i = 0; i < nombre; ++i)
                menu->AppendItem(QString::fromStdString(kiv::platform::MacRomanToUtf8(GetKivMessage(pages[i].titre))));
        }
        if (GetNbRows() < nombre) InsRowFirst(nombre - GetNbRows());
    }
    // Rows and pop-up entries share the same numbers from 1, so one row serves both; 0 stands for
    // no match.
    int32_t row = 0;
    for (int16_t i = 0; i < nombre; ++i)
        if (pages[i].commande == commande) row = i + 1;
    // A page no row names is shown all the same, with no row chosen.
    if (row != 0) {
        if (FirstSelectedCell() != row) SelectCell(row, false, true, true);
        ScrollSelectionIntoView();
        if (menu != nullptr && menu->Value() != row) menu->SetValue(row);
    } else {
        if (FirstSelectedCell() != 0) SetEmptySelection();
        if (menu != nullptr) menu->SetValue(0);
    }
    // The page's views, made from its template, in a view of their own.
    std::unique_ptr<kiv::qt::TWindow> modele(kiv::qt::TWindow::MakeFromTemplate(commande, document));
    if (!modele) return;
    auto* page = new TView(conteneur != nullptr ? static_cast<QWidget*>(conteneur->parentWidget()) : w);
    page->SetIdentifier(kPageMontree);
    for (QObject* o : modele->children())
        if (auto* v = dynamic_cast<TView*>(o)) v->setParent(page), v->show();
    // The page is a sibling of the container, not its child, so pos() is already in the right
    // coordinates.
    const QPoint origine = conteneur != nullptr ? conteneur->pos() + QPoint(1, 1) : QPoint(0, 0);
    // The new page takes the old one's corner and is at least as large: 400 x 300 followed by a
    // 350 x 360 template gives 400 x 360.
    page->setGeometry(cadre.isValid() ? QRect(cadre.topLeft(), cadre.size().expandedTo(modele->size()))
                                      : QRect(origine, modele->size()));
    page->show();
    // A page wider or taller than the window's page area widens the window
    // (it never shrinks), so that none of its controls is cut off.
    const QSize besoin(page->geometry().right() + 2, page->geometry().bottom() + 2);
    // QRect::right() is left + width - 1, so besoin leaves one pixel beyond the page: left 150 and
    // width 300 give 451.
    if (besoin.width() > w->width() || besoin.height() > w->height()) w->resize(w->size().expandedTo(besoin));
    fMontree = commande;
}

void TKiVListPrefView::DoEvent(int16_t eventNumber) {
    if (eventNumber != kSelectionFaite) return;
    const int16_t commande = CommandeDuRang(LastSelectedCell());
    if (commande != 0)
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandKiV>(commande, GetDocument()));
}

void TKiVListPrefView::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    if (cell.width() <= 0 || row > fNombre || fPages == nullptr) return;
    // The chosen page's row is highlighted under its picture, which stays
    // visible.
    const bool choisie = IsCellSelected(row) || GetHiliteMode() == kHiliteOn;
    painter.fillRect(cell, choisie ? palette().color(QPalette::Active, QPalette::Highlight) : QColor(Qt::white));
    const int cx = (cell.left() + cell.right() + 1) / 2;
    DessinerPicture(painter, fPages[row - 1].commande, QRect(cx - 16, cell.top() + 6, 32, 32));
    painter.setPen(Qt::black);
    // A title wider than the column is set smaller, down to 6 points, so
    // that it shows whole.
    const QString titre = QString::fromStdString(kiv::platform::MacRomanToUtf8(GetKivMessage(fPages[row - 1].titre)));
    QFont police = painter.font();
    // A font sized in pixels reports a point size of -1, so it skips the loop and keeps its size.
    while (police.pointSizeF() > 6 && QFontMetrics(police).horizontalAdvance(titre) > cell.width() - 4)
        police.setPointSizeF(police.pointSizeF() - 0.5);
    // Without the save and restore a font made smaller for one title would be the starting size of
    // the next row.
    painter.save();
    painter.setFont(police);
    painter.drawText(QRect(cell.left(), cell.bottom() - 14, cell.width(), 15), Qt::AlignCenter, titre);
    painter.restore();
}

void ActionMenuPref(kiv::qt::TView* popup) {
    kiv::qt::TWindow* w = popup != nullptr ? popup->GetWindow() : nullptr;
    auto* pages = w != nullptr ? dynamic_cast<TKiVListPrefView*>(w->FindSubView(kListePages)) : nullptr;
    auto* menu = dynamic_cast<kiv::qt::TPopup*>(popup);
    if (pages == nullptr || menu == nullptr) return;
    // The pop-up's value is a row number, as SetPictList filled both in the same order; 0 gives no
    // command.
    const int16_t commande = pages->CommandeDuRang(menu->Value());
    if (commande != 0)
        kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandKiV>(commande, pages->GetDocument()));
}
