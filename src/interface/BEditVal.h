// The edit field bound to a typed value: every numeric, length, angle and
// name field of the palettes, pages and dialogs. The value formats itself
// for the field and parses what the user typed, in the current units; the
// field keeps what it showed when it was bound, so that a field left
// untouched gives back exactly the number it was bound to, not the rounded
// number its text shows.
//
// The field commits on every loss of focus (a click elsewhere, Tab, Return
// or Enter in a palette) and then calls its callback, changed or not. A
// text the value cannot read is refused: the field says so in an alert
// naming what it expects, shows the value again and changes nothing.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"

class EValue;

class BEditVal : public kiv::qt::TEditText {
public:
    // Character codes of the keys the field treats on its own.
    static constexpr int kEnter = 3;
    static constexpr int kTab = 9;
    static constexpr int kReturn = 13;
    // The multi-line text of a text element, where Return is a line break.
    static constexpr uint32_t kIdTexte = kiv::platform::FourCharCode("text");

    BEditVal();
    ~BEditVal() override;

    // Binds the value and the callback, shows the value and takes the
    // snapshots an untouched field stores back.
    void Init(EValue* value, BItemProc callback);
    // Shows the value (the snapshots stay).
    virtual void SetEValue(EValue* value, bool redraw);
    void RestoreValue();
    // Writes the field into the value: 1 when something changed, else 0
    // (also when nothing is bound or the text was refused).
    uint8_t StoreValue();

    // Gives the field the keyboard focus.
    void StartEdit(bool select) override;
    // Shows the value again and lets the focus go (storing, calling back).
    virtual void StopEdit();
    // Enabled only when the enable permission allows it.
    void SetEnable(bool on);
    // 0: the field can never be enabled (one of several linked fields kept
    // read-only).
    void SetEnablePermission(uint8_t permission) { fPermission = permission; }
    uint8_t EnablePermission() const { return fPermission; }

    // What a key typed in the field becomes.
    enum class Suite { Passe, Avale };
    Suite HandleTextInput(int c);

    EValue* GetValue() const { return fValue; }
    BItemProc GetProc() const { return fProc; }
    // Control characters (bit n: character n) the field lets through.
    uint32_t MasqueTouches() const { return fMasqueTouches; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BecameTarget();
    void ResignedTarget();
    // Tells the user that `texte` is not a value of the bound kind.
    void Refuse(const std::string& texte);

    EValue* fValue = nullptr;
    BItemProc fProc = nullptr;
    QString fTexteValide;  // the text when a change was last recognised
    QString fTexteLie;     // the text shown at binding
    int32_t fEntierLie = 0;
    double fReelLie = 0;
    uint8_t fPermission = 1;
    uint32_t fMasqueTouches = 0;
    bool fCible = false;  // has the focus and has not resigned it
};

// The text of the alert that refuses `texte` for `value`: what the value
// is, with its limits when they are not those of its kind; in Mac Roman,
// as the messages are.
std::string TexteRefus(EValue& value, const std::string& texte);
