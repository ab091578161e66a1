// Pop-up menus bound to a typed value (an item number, or the identifier of
// a record of a list: styles, layers, units, libraries, cut settings).
//
// Over a list, the menu is built again from the list each time it is shown:
// up to six fixed items first (typically one that makes a new record), a
// separator, then one item per record the list shows that is not erased,
// " " and its name (" unnamed" for an empty one). Choosing a record stores
// its identifier, choosing a fixed item or the separator 0. Without a list
// the value is the number of the template's item (fixed items put in front
// of them do not count). The face shows only the last part of a
// name made of parts joined by ':'.
//
// BPopMenuAttach counts its value from 0; BCmdPopMenu's items are commands
// that a choice posts to the document.
#pragma once

#include <QPoint>
#include <QStringList>

#include <cstdint>

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"

class EValue;
class Liste;

// The first-item text of a pop-up without fixed items.
inline constexpr const char* kNoFirtsItem = nullptr;

class BPopMenu : public kiv::qt::TPopup {
public:
    static constexpr int16_t kNbFixes = 6;
    static constexpr int kTailleFixe = 32;

    BPopMenu();

    // Binds the value and the list (none: the template's items); a callback
    // or user data that is null keeps the earlier one. A first-item text
    // (cut to 31 characters) makes one fixed item; none makes none. Shows
    // the value.
    void InitBPopMenu(EValue* value, Liste* list, unsigned char sort, const char* firstItem,
                      BItemProc callback, char* userData);
    // Fixed item `index` (1 to 6; others are ignored): its text, cut to 31
    // characters; the fixed items are then 1 to `index`. Shown at the next
    // RestoreValue.
    void AddItemPopMenu(int16_t index, const char* text);

    // The value read as an item number or identifier: 0 without a value,
    // kind 3 as unsigned 16 bits, kind 2 as unsigned 32 bits, 1 for another.
    virtual uint32_t GetVal();
    // Writes n into a value of kind 2 or 3, whatever its limits.
    virtual void SetVal(uint32_t n);

    // Builds the items again (over a list) and selects the value's item
    // (item 1 when the value names none).
    void RestoreValue();
    // Writes the chosen item's record identifier or number: 1, or 0 without
    // a value.
    uint8_t StoreValue();
    // Just before the menu opens: every item from the separator on enabled,
    // the value's item checked.
    void CheckSelectItem();
    // Asks the list for a new record through its own dialog and selects it.
    void Add();

    EValue* GetValCur() const { return fValue; }
    Liste* GetListe() const { return fListe; }
    char* GetUserRef() const { return fUserData; }
    void SetProcPtr(BItemProc callback) { fProc = callback; }
    BItemProc GetProcPtr() const { return fProc; }
    // The fixed count: 0 without fixed items, else their number plus 1 (the
    // separator's item number).
    int16_t GetFixes() const { return fFixes; }
    const char* GetTexteFixe(int16_t index) const;
    QPoint GetLastClick() const { return fClic; }

    // Every event stores; a choice (kPopupHit) then calls back.
    void DoEvent(int16_t eventNumber) override;
    QString FaceText(const QString& itemText) const override;
    void AboutToOpen() override;
    void NoteClick(QPoint where) override { fClic = where; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Dims a pop-up without items, and lights it again once items are back.
    void MajGrisage();
    // The identifier of the k-th record shown, 0 when none; or, with
    // `id` given, the rank of the last record shown with that identifier.
    uint32_t ParcourirListe(uint32_t k, uint32_t id);

    Liste* fListe = nullptr;
    BItemProc fProc = nullptr;
    char fTextes[kNbFixes][kTailleFixe] = {};
    int16_t fFixes = 0;
    EValue* fValue = nullptr;
    unsigned char fTri = 0;
    char* fUserData = nullptr;
    QPoint fClic;
    QStringList fDerniers;  // the records' texts of the last refresh
    int16_t fPoses = 0;     // items put in front of a template's own
    bool fGrise = false;    // dimmed for want of items
};

class BPopMenuAttach : public BPopMenu {
public:
    // Value 0 stands for item 1.
    uint32_t GetVal() override;
    void SetVal(uint32_t n) override;
};

class BCmdPopMenu : public kiv::qt::TPopup {
public:
    // Posts the current item's command for the control's document.
    void DoEvent(int16_t eventNumber) override;
};
