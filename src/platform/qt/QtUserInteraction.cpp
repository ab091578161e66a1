/*
 * Answers the program's requests to the user with Qt dialogs. Alerts and questions go through
 * PoseTemplate, which builds a window from a template, fits its text, poses it and reports the
 * answer; when no window can be built, a message box takes over. The file, colour and number
 * requests share one contract: the caller's variables are written when the user confirms and keep
 * their values on a cancel. The dialogs are parented to the active window where there is one.
 */
#include "platform/qt/QtUserInteraction.h"

#include "platform/FourCharCode.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"

#include <QApplication>
#include <QFileDialog>
#include <QColorDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <memory>

namespace kiv::qt {

namespace {

// The text wraps at the width of its box; a text longer than the box makes
// the box and the dialog taller, and moves what lies below it down, so that
// every word of it shows.
void MontrerTout(TWindow& window, TStaticText& texte) {
    QLabel* label = texte.Label();
    // Wrapping has to be on before the height is measured, because the height needed at a given
    // width depends on it.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int besoin = label->heightForWidth(texte.width());
    const int plus = besoin - texte.height();
    // The box never shrinks: a text that fits leaves the template's layout as it is.
    if (plus <= 0)
        return;
    // Taken before the box is resized, since it separates what moves from what stays. QRect's
    // bottom is top + height - 1: a box at y 10, 40 high, has bottom 49, so a widget at y 50
    // counts as below. If the text needs 64, plus is 24: that widget moves to y 74 and the window
    // grows by 24. Widgets beside or above the box keep their place.
    const int bas = texte.geometry().bottom();
    for (QObject* o : window.children())
        if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && w != &texte && w->geometry().top() > bas)
            w->move(w->x(), w->y() + plus);
    texte.resize(texte.width(), besoin);
    window.resize(window.width(), window.height() + plus);
}

// Poses dialog template `templateId` with `text` in its static text 'stat'. Nothing
// when the template cannot be made.
std::optional<uint32_t> PoseTemplate(int16_t templateId, const std::string& text,
                                     std::optional<platform::DialogLocation> where,
                                     platform::DialogLocation* closedAt) {
    // Owned here: the window outlives its modal run, so that its position can still be read, and
    // is destroyed on return.
    std::unique_ptr<TWindow> window(TWindow::MakeFromTemplate(templateId, nullptr));
    if (!window)
        return std::nullopt;
    if (TView* stat = window->FindSubView(kDialogText)) {
        stat->SetText(text);
        // Another kind of view under this identifier still receives the text, but the layout is
        // not adjusted.
        if (auto* texte = dynamic_cast<TStaticText*>(stat))
            MontrerTout(*window, *texte);
    }
    // Where the user left it last time; else its template's centring.
    if (where)
        window->Locate(QPoint(where->h, where->v));
    const uint32_t answer = window->PoseModally();
    if (closedAt != nullptr)
        *closedAt = {static_cast<int16_t>(window->y()), static_cast<int16_t>(window->x())};
    return answer;
}

}  // namespace

void StdAlert(int16_t, const std::string& text) {
    TApplication* app = TApplication::Get();
    // A guarded pointer, because the window may be destroyed while the alert is up; it then reads
    // as null and nothing is raised.
    const QPointer<TWindow> front(app != nullptr ? app->FrontWindow() : nullptr);
    // Tests whether an answer exists, not its value: any dismisser means that the alert was shown.
    // The message box appears when the template gave no window.
    if (!PoseTemplate(kQuestionTemplate, text, std::nullopt, nullptr))
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("KiV"), QString::fromStdString(text));
    // The window the alert spoke over takes the keys again.
    if (!front.isNull() && front->isVisible()) {
        front->raise();
        front->activateWindow();
    }
}

void QtUserInteraction::Alert(int16_t templateId, const std::string& text) { StdAlert(templateId, text); }

uint32_t QtUserInteraction::Question(int16_t templateId, const std::string& text,
                                     std::optional<platform::DialogLocation> where,
                                     platform::DialogLocation& closedAt) {
    // Set beforehand for the message box path, which reports no position: the caller then gets
    // back the location it passed, or a default one. A posed template overwrites it.
    closedAt = where.value_or(platform::DialogLocation{});
    if (const std::optional<uint32_t> answer = PoseTemplate(templateId, text, where, &closedAt))
        return *answer;
    const auto button = QMessageBox::question(QApplication::activeWindow(), QStringLiteral("KiV"),
                                              QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel);
    return button == QMessageBox::Ok ? platform::kCommandOK : platform::kCommandCancel;
}

bool QtUserInteraction::ShowMessageLine(const std::string& text) {
    TApplication* app = TApplication::Get();
    TDocument* doc = app != nullptr ? app->FrontDocument() : nullptr;
    TWindow* main = doc != nullptr ? doc->GetLastWindowByIdentifier(kMainWindow) : nullptr;
    TView* line = main != nullptr ? main->FindSubView(kMessageLine) : nullptr;
    // Reached when any link is absent: no application, no front document, no main window or no
    // message view. The text is then not shown, and false tells the caller so.
    if (line == nullptr)
        return false;
    line->SetText(text);
    // Paints at once instead of waiting for the event loop, so the message shows even if the
    // caller goes straight on with long work.
    line->repaint();
    return true;
}

platform::DialogResult QtUserInteraction::OpenFile(const std::string& prompt, const std::vector<uint32_t>&,
                                                   std::filesystem::path& chosen) {
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(prompt));
    // Qt returns an empty name when the dialog is cancelled; chosen is then left alone.
    if (file.isEmpty())
        return platform::DialogResult::Cancelled;
    chosen = file.toStdString();
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::ChooseFolder(const std::string& prompt, std::filesystem::path& chosen) {
    const QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString::fromStdString(prompt));
    if (folder.isEmpty())
        return platform::DialogResult::Cancelled;
    chosen = folder.toStdString();
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::SaveFile(const std::string& prompt, const std::string& proposedName,
                                                   std::filesystem::path& chosen) {
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromStdString(prompt),
                                                      QString::fromStdString(proposedName));
    if (file.isEmpty())
        return platform::DialogResult::Cancelled;
    chosen = file.toStdString();
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::SaveFileOfKind(const std::string& prompt, const std::string& proposedName,
                                                         const platform::FileKind& kind,
                                                         std::filesystem::path& chosen) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(prompt));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Expected with its leading dot: ".txt" gives the pattern "*.txt" here and the suffix "txt"
    // below.
    const QString extension = QString::fromStdString(kind.extension);
    const QString filter = QString::fromStdString(kind.name) + " (*" + extension + ")";
    dialog.setNameFilters({filter, QStringLiteral("All files (*)")});
    dialog.selectNameFilter(filter);
    // A name typed without an extension gets the kind's, before the dialog
    // asks about replacing a file of that name.
    if (extension.startsWith('.'))
        dialog.setDefaultSuffix(extension.mid(1));
    dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return platform::DialogResult::Cancelled;
    chosen = dialog.selectedFiles().front().toStdString();
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::ChooseColor(const std::string& prompt, uint32_t& rgb) {
    // Unpacks red, green and blue from the high to the low byte: 0x336699 starts the dialog at 51,
    // 102, 153. Bits above the low 24 are ignored.
    const QColor depart((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const QColor choisie = QColorDialog::getColor(depart, QApplication::activeWindow(), QString::fromStdString(prompt));
    // An invalid colour is how getColor reports a cancel.
    if (!choisie.isValid())
        return platform::DialogResult::Cancelled;
    // Packs in the same order as above, with the top byte zero.
    rgb = (uint32_t(choisie.red()) << 16) | (uint32_t(choisie.green()) << 8) | uint32_t(choisie.blue());
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::AskNumber(const std::string& prompt, int32_t minimum, int32_t maximum,
                                                    int32_t& value) {
    bool ok = false;
    // The current value is the starting number, and the arrows step by 1. The result has to be
    // judged by ok, because a cancel also returns a number.
    const int choisi = QInputDialog::getInt(QApplication::activeWindow(), QStringLiteral("KiV"),
                                            QString::fromStdString(prompt), value, minimum, maximum, 1, &ok);
    if (!ok)
        return platform::DialogResult::Cancelled;
    value = choisi;
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::SaveFileInFormat(const std::string& prompt,
                                                           const std::string& proposedName,
                                                           const std::vector<platform::FileFormatChoice>& formats,
                                                           size_t& format, std::filesystem::path& chosen) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(prompt));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    // One filter per format in the same order, so that an index in filters is also an index in
    // formats.
    for (const platform::FileFormatChoice& f : formats)
        filters << QString("%1 (*%2)").arg(QString::fromStdString(f.label), QString::fromStdString(f.extension));
    dialog.setNameFilters(filters);
    const QString base = QString::fromStdString(proposedName);
    // Always builds from the bare name, so extensions do not pile up when the user switches
    // formats: "plan" becomes "plan.abc", then "plan.xyz". An index outside the list proposes
    // nothing.
    const auto proposer = [&dialog, &formats, base](size_t i) {
        if (i < formats.size())
            dialog.selectFile(base + QString::fromStdString(formats[i].extension));
    };
    // The caller's format is the initial choice; an index out of range leaves the dialog's own
    // initial filter.
    if (format < formats.size())
        dialog.selectNameFilter(filters[static_cast<int>(format)]);
    proposer(format);
    // Another format proposes the name with its own extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&filters, proposer](const QString& filter) {
        // A filter that is not found gives -1, which turns into a huge size_t and is dropped by
        // the range check in proposer.
        proposer(static_cast<size_t>(filters.indexOf(filter)));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return platform::DialogResult::Cancelled;
    // The format is recovered by comparing filter texts, so two formats with the same label and
    // extension would both give the first index. If nothing matches, format keeps its value.
    const qsizetype choisi = filters.indexOf(dialog.selectedNameFilter());
    if (choisi >= 0)
        format = static_cast<size_t>(choisi);
    chosen = dialog.selectedFiles().front().toStdString();
    return platform::DialogResult::Chosen;
}

platform::DialogResult QtUserInteraction::OpenFileInFormat(const std::string& prompt,
                                                           const std::vector<platform::FileFormatChoice>& formats,
                                                           size_t& format, std::filesystem::path& chosen) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(prompt));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const platform::FileFormatChoice& f : formats) {
        // Both cases of the extension: names on the disk come either way.
        const QString extension = QString::fromStdString(f.extension);
        // An empty extension matches every file. Otherwise ".Txt" gives the patterns "*.txt" and
        // "*.TXT".
        if (extension.isEmpty())
            filters << QString("%1 (*)").arg(QString::fromStdString(f.label));
        else
            filters << QString("%1 (*%2 *%3)").arg(QString::fromStdString(f.label), extension.toLower(),
                                                  extension.toUpper());
    }
    // Counted before "All files" is appended, so this is also the index of that entry.
    const qsizetype nFormats = filters.size();
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    if (format < formats.size())
        dialog.selectNameFilter(filters[static_cast<qsizetype>(format)]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return platform::DialogResult::Cancelled;
    // "All files" leaves the format to be found from the file.
    const qsizetype choisi = filters.indexOf(dialog.selectedNameFilter());
    // The bound includes the "All files" entry: with two formats, 0 and 1 name a format and 2,
    // equal to formats.size(), means none was picked. Callers must check for that value before
    // indexing their list.
    if (choisi >= 0 && choisi <= nFormats)
        format = static_cast<size_t>(choisi);
    chosen = dialog.selectedFiles().front().toStdString();
    return platform::DialogResult::Chosen;
}

bool QtUserInteraction::PlaySound(int16_t id) {
    // Any other sound number is declined with false and nothing is played.
    if (id != platform::kSystemBeep)
        return false;
    QApplication::beep();
    return true;
}

bool QtUserInteraction::OptionKeyDown() { return InputState::Get().OptionDown(); }

// Takes the name from the headless service, so it is the same with or without the Qt interface.
std::string QtUserInteraction::UserName() { return platform::GetHeadlessUserInteraction().UserName(); }

}  // namespace kiv::qt
