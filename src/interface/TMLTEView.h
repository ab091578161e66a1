// The multi-line text view 'mlte': the editor of a text element's
// characters, with its own scroll bar and line wrapping. It edits UTF-16
// text, as the text element keeps it.
#pragma once

#include <string>

#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"

class QPlainTextEdit;

inline constexpr uint32_t kSignatureTMLTEView = kiv::platform::FourCharCode("mlte");

class TMLTEView : public kiv::qt::TControl {
public:
    explicit TMLTEView(QWidget* parent = nullptr);

    std::u16string GetTexteUnicode() const;
    void SetTexteUnicode(const std::u16string& texte);
    std::string Text() const override;
    void SetText(const std::string& text) override;
    void StartEdit(bool select) override;
    QPlainTextEdit* Editeur() const { return fEditeur; }

private:
    QPlainTextEdit* fEditeur;
};
