// The list of a document's layers on the layer pages: each row shows a
// layer's name, the total size of the elements on it and three state boxes
// (active, visible, hidden). A click in the boxes sets the state of the
// clicked layer, of every selected one (Shift) or of every listed one
// (Option); an Option-click on a row moves the drawing's selection to that
// layer; a double click renames it.
//
// The rows are the layer list's sorted view: the layers neither erased nor
// hidden from the list.
#pragma once

#include <QPoint>

#include <string>

#include "interface/BTextListView.h"
#include "interface/UBItem.h"

class BaseDD;
class ECalque;
class EUShort;
class LCalque;

// Where the rename dialog last stood; (0, 0) until it has been used.
extern QPoint gCalqueEditLocation;

class TKiVCalqueList : public BTextListView {
public:
    static constexpr int kLongueurNom = 31;
    static constexpr int16_t kTemplateRenommer = 1042;
    static constexpr int kMessageAucuneSelection = 442;
    static constexpr int kQuestionDeplacer = 186;
    static constexpr int16_t kTemplateQuestion = 1057;

    // Binds the database, the current-layer value and the callback (kept,
    // never used by the list itself) and makes one row per listed layer.
    void InitCalqueList(BaseDD* base, EUShort* layer, BItemProc callback);
    // The page buttons.
    void Add();
    void Delete();
    void CacheSelection();
    // Lists only the layers whose name matches `pattern` ('*' stands for any
    // one character, case ignored): at the start of the name in prefix mode,
    // anywhere in it otherwise.
    void Cache(const char* pattern, bool prefix);
    // The rows made equal to the layers listed.
    void MAJAffichable();
    // The rename dialog: true, and `name` changed, on OK.
    static bool Edit(std::string& name, TKivDoc* document);

    // Whether the upper-case `name` matches the upper-case `pattern`.
    static bool Correspond(const char* name, const char* pattern, bool prefix);

    BaseDD* GetBase() const { return fBase; }
    LCalque* GetCalques() const;
    EUShort* GetValue() const { return fValue; }
    BItemProc GetProc() const { return fProc; }
    // The layer shown by row `row` (one counted lock); null when none.
    ECalque* CalqueAt(int32_t row) const;
    // The state a click at horizontal `h` sets; 0 outside the boxes.
    int16_t EtatAuPoint(int32_t h) const;

    void DoEvent(int16_t eventNumber) override;
    void DrawCell(QPainter& painter, int32_t row, const QRect& cell) override;

protected:
    // A click in the state boxes of a selected row keeps the selection, so
    // that Shift sets every selected layer.
    bool ComputeNewSelection(int32_t row, QPoint where, const std::vector<uint8_t>& before) override;

private:
    uint32_t NbTrie() const;
    // The rows after a change of the layers listed (`avant` before it).
    void Retirer(uint32_t avant);
    void Renommer(int32_t row);

    BaseDD* fBase = nullptr;
    EUShort* fValue = nullptr;
    BItemProc fProc = nullptr;
};
