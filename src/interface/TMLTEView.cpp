#include "interface/TMLTEView.h"

#include <QPlainTextEdit>
#include <QString>

TMLTEView::TMLTEView(QWidget* parent) : TControl(parent), fEditeur(new QPlainTextEdit(this)) {
    fEditeur->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    fEditeur->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves to the next control; the text keeps no tabulations typed by
    // mistake.
    fEditeur->setTabChangesFocus(true);
    Adopt(fEditeur);
}

std::u16string TMLTEView::GetTexteUnicode() const {
    // The element separates its lines with carriage returns.
    QString t = fEditeur->toPlainText();
    t.replace(QChar('\n'), QChar('\r'));
    return t.toStdU16String();
}

void TMLTEView::SetTexteUnicode(const std::u16string& texte) {
    QString t = QString::fromStdU16String(texte);
    t.replace(QChar('\r'), QChar('\n'));
    fEditeur->setPlainText(t);
}

std::string TMLTEView::Text() const { return fEditeur->toPlainText().toStdString(); }

void TMLTEView::SetText(const std::string& text) { fEditeur->setPlainText(QString::fromStdString(text)); }

void TMLTEView::StartEdit(bool select) {
    fEditeur->setFocus(Qt::OtherFocusReason);
    if (select) fEditeur->selectAll();
}
