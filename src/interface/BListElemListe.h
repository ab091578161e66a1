// The list of the named records of one record list (units, styles, library
// entries, cut settings…) on the pages of the preference windows: each row
// shows a record's name, with a check mark on the record the bound value
// designates, and its use count. A click stores the clicked record's
// identifier into the value; the page buttons add, delete and edit records.
//
// The row of a record is its place in the list's sorted view; its
// identifier is its index in the list. The two differ once the list is
// sorted or holds erased records.
#pragma once

#include <string>

#include "interface/BTextListView.h"
#include "interface/UBItem.h"

class EValue;
class ElemListe;

class BListElemListe : public BTextListView {
public:
    // The page of the preference window whose list clicks set the current
    // unit only in the check-mark column.
    static constexpr int16_t kPageUnites = 32113;
    static constexpr int kColonneCoche = 11;

    // Binds the value (kind 2 or 3, or none), the list and the callback.
    void IBListElemListe(EValue* value, Liste* list, BItemProc callback);
    // Value to control: rows as many as the records listed, redrawn.
    void RestoreValue();
    // Control to value: the identifier of the record of the last selected
    // row (0 when none); 1, or 0 without a value.
    int16_t StoreValue();
    // The page buttons: add through the list's own dialog, delete the
    // selected records nothing uses (the last one always stays), edit the
    // record of the last selected row.
    virtual void Add();
    virtual void Delete();
    virtual void Edit();
    // The Mac Roman text of row `row`: "√ name" for the record the value
    // designates, "   name" for the others; empty without a record.
    virtual std::string GetItemText(int32_t row);
    QPoint GetClickPt() const { return LastPress(); }

    EValue* GetValue() const { return fValue; }
    BItemProc GetProc() const { return fProc; }
    // The record shown by row `row` (one counted lock of the list); null
    // when none.
    ElemListe* RecordAt(int32_t row) const;
    // The row showing the record of identifier `id`; 0 when none.
    int32_t RowOf(uint32_t id) const;

    void DoEvent(int16_t eventNumber) override;
    void DrawCell(QPainter& painter, int32_t row, const QRect& cell) override;

protected:
    // Re-sorts the list in its current order; the records listed.
    uint32_t Retrier() const;
    // The rows made equal in number to the records listed, at the end.
    void AjusterRangs(uint32_t n);

    EValue* fValue = nullptr;
    BItemProc fProc = nullptr;
};

// The column of page pictures at the side of a preference window: one row
// per page with its picture and title; a click opens the page (through a
// deferred document command), and so does the window's page pop-up 'MPRF'.
class TKiVListPrefView : public BListElemListe {
public:
    // A page: its command (also its picture and its view template) and the
    // message of its title.
    static constexpr int32_t kHauteurPage = 56;
    TKiVListPrefView() { SetHauteurLigne(kHauteurPage); }

    struct Page {
        int16_t commande;
        int16_t titre;
    };

    // Fills the rows and the pop-up on the first call for the window, then
    // shows the page of `commande` in place of the one shown.
    void SetPictList(const Page* pages, int16_t nombre, int16_t commande, TKivDoc* document);
    // The command of the page shown; 0 before one is.
    int16_t PageMontree() const { return fMontree; }
    int16_t CommandeDuRang(int32_t row) const;

    void DoEvent(int16_t eventNumber) override;
    void DrawCell(QPainter& painter, int32_t row, const QRect& cell) override;

protected:
    int16_t fMontree = 0;

private:
    const Page* fPages = nullptr;
    int16_t fNombre = 0;
};

// The callback of the page pop-up: opens the page it names.
void ActionMenuPref(kiv::qt::TView* popup);
