// How the core speaks to the user: modal alerts and questions, the message
// line of the front document window, the open and save dialogs, sound cues,
// the option key and the user's name.
//
// The default is headless: it shows nothing, records what would have been
// shown, and answers modal dialogs from a script. A modal dialog with no
// scripted answer is reported through the unscripted handler and answered
// with "cancel"; it never waits. The application shell installs the real one.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kiv::platform {

// A dialog's location on the screen (top left corner).
struct DialogLocation {
    int16_t v = 0;
    int16_t h = 0;
    bool operator==(const DialogLocation&) const = default;
};

// Command codes with which question buttons close their dialog.
inline constexpr uint32_t kCommandOK = 0x6F6B6F6B;      // 'okok'
inline constexpr uint32_t kCommandCancel = 0x636E636C;  // 'cncl'
inline constexpr uint32_t kCommandNo = 0x6E6F6E6F;      // 'nono'

enum class DialogResult { Chosen, Cancelled, Failed };

// A kind of file the save dialog offers as a filter: its name ("KiV
// drawings") and its extension (".kiv").
struct FileKind {
    std::string name;
    std::string extension;
    bool operator==(const FileKind&) const = default;
};

// A format the save dialog offers: what the user reads and the extension
// of its files (".WRL").
struct FileFormatChoice {
    std::string label;
    std::string extension;
};

// The sound number of the system beep.
inline constexpr int16_t kSystemBeep = -1;

class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // A modal alert of the given template with one text; returns when the
    // user closes it.
    virtual void Alert(int16_t templateId, const std::string& text) = 0;

    // A modal question of the given template showing `text`. When `where` is
    // given the dialog opens there. Returns the command that closed it and
    // sets `closedAt` to where the user left it.
    virtual uint32_t Question(int16_t templateId, const std::string& text,
                              std::optional<DialogLocation> where,
                              DialogLocation& closedAt) = 0;

    // Shows `text` in the message line of the front document window. False
    // when there is no such window (nothing shown).
    virtual bool ShowMessageLine(const std::string& text) = 0;

    // Whether the open and save dialogs exist.
    virtual bool FileDialogsAvailable() = 0;

    // The open dialog for files of the given four-character types (all files
    // when empty); `chosen` receives the POSIX path of the chosen file.
    virtual DialogResult OpenFile(const std::string& prompt, const std::vector<uint32_t>& types,
                                  std::filesystem::path& chosen) = 0;

    // The save dialog proposing `proposedName`.
    virtual DialogResult SaveFile(const std::string& prompt, const std::string& proposedName,
                                  std::filesystem::path& chosen) = 0;
    // The save dialog with a filter for `kind`, chosen at first, and one for
    // all files; a name typed without an extension gets the kind's. The
    // default is the plain save dialog.
    virtual DialogResult SaveFileOfKind(const std::string& prompt, const std::string& proposedName,
                                        const FileKind& /*kind*/, std::filesystem::path& chosen) {
        return SaveFile(prompt, proposedName, chosen);
    }

    // The save dialog with a choice of `formats`: `format` comes in as the
    // one proposed and goes out as the one chosen; `proposedName` is given
    // without extension (the chosen format's is added). Where a dialog has
    // no choice, the proposed format is kept.
    virtual DialogResult SaveFileInFormat(const std::string& prompt, const std::string& proposedName,
                                          const std::vector<FileFormatChoice>& formats, size_t& format,
                                          std::filesystem::path& chosen) {
        const std::string extension = format < formats.size() ? formats[format].extension : std::string();
        return SaveFile(prompt, proposedName + extension, chosen);
    }

    // The open dialog with a choice of `formats`, one filter each (any
    // case of the extension) and one for all files: `format` comes in as
    // the one proposed and goes out as the one chosen, or as
    // `formats.size()` when the user chose all files (the caller then
    // finds the format from the file). The default is the plain open
    // dialog, keeping the proposed format.
    virtual DialogResult OpenFileInFormat(const std::string& prompt, const std::vector<FileFormatChoice>& /*formats*/,
                                          size_t& /*format*/, std::filesystem::path& chosen) {
        return OpenFile(prompt, {}, chosen);
    }

    // The folder dialog: `chosen` receives the POSIX path of the chosen
    // folder. Where there is no such dialog nothing is chosen.
    virtual DialogResult ChooseFolder(const std::string& /*prompt*/, std::filesystem::path& /*chosen*/) {
        return DialogResult::Cancelled;
    }

    // A small dialog asking for a whole number between `minimum` and
    // `maximum`: `value` comes in as the one proposed and goes out as the
    // one chosen. Where there is no such dialog the proposed value is kept.
    virtual DialogResult AskNumber(const std::string& /*prompt*/, int32_t /*minimum*/, int32_t /*maximum*/,
                                   int32_t& /*value*/) {
        return DialogResult::Chosen;
    }

    // The system colour dialog on a packed colour 0xRRGGBB: `rgb` goes out
    // as the colour chosen. Where there is no such dialog nothing is chosen.
    virtual DialogResult ChooseColor(const std::string& /*prompt*/, uint32_t& /*rgb*/) {
        return DialogResult::Cancelled;
    }

    // Plays sound resource `id` (kSystemBeep: the system beep). False when
    // there is no such sound.
    virtual bool PlaySound(int16_t id) = 0;

    // Whether the option (Alt) key is down now.
    virtual bool OptionKeyDown() = 0;

    // The name of the user of the system.
    virtual std::string UserName() = 0;
};

// The headless default, scriptable for tests.
class HeadlessUserInteraction : public UserInteraction {
public:
    struct Shown {
        int16_t templateId = 0;
        std::string text;
        std::optional<DialogLocation> where;  // questions only
    };

    struct Answer {
        enum class Kind { Alert, Question, Open, Save, Number, Color, Folder } kind = Kind::Alert;
        uint32_t command = kCommandOK;        // questions
        std::optional<DialogLocation> moveTo;  // questions: where the user leaves it
        std::optional<std::filesystem::path> file;  // file and folder dialogs: none = cancelled
        std::optional<size_t> format;  // dialogs with a choice of formats: none = the proposed one
        std::optional<int32_t> number;  // number dialogs: none = cancelled
        std::optional<uint32_t> color;  // colour dialogs: none = cancelled
    };

    HeadlessUserInteraction();

    void Alert(int16_t templateId, const std::string& text) override;
    uint32_t Question(int16_t templateId, const std::string& text,
                      std::optional<DialogLocation> where, DialogLocation& closedAt) override;
    bool ShowMessageLine(const std::string& text) override;
    bool FileDialogsAvailable() override { return fileDialogs; }
    DialogResult OpenFile(const std::string& prompt, const std::vector<uint32_t>& types,
                          std::filesystem::path& chosen) override;
    DialogResult SaveFile(const std::string& prompt, const std::string& proposedName,
                          std::filesystem::path& chosen) override;
    DialogResult SaveFileOfKind(const std::string& prompt, const std::string& proposedName, const FileKind& kind,
                                std::filesystem::path& chosen) override;
    DialogResult SaveFileInFormat(const std::string& prompt, const std::string& proposedName,
                                  const std::vector<FileFormatChoice>& formats, size_t& format,
                                  std::filesystem::path& chosen) override;
    DialogResult OpenFileInFormat(const std::string& prompt, const std::vector<FileFormatChoice>& formats,
                                  size_t& format, std::filesystem::path& chosen) override;
    DialogResult AskNumber(const std::string& prompt, int32_t minimum, int32_t maximum, int32_t& value) override;
    DialogResult ChooseColor(const std::string& prompt, uint32_t& rgb) override;
    DialogResult ChooseFolder(const std::string& prompt, std::filesystem::path& chosen) override;
    bool PlaySound(int16_t id) override;
    bool OptionKeyDown() override { return optionKey; }
    std::string UserName() override;

    // Script: the answers to the next modal dialogs, in order.
    void ScriptAlert();
    void ScriptQuestion(uint32_t command, std::optional<DialogLocation> moveTo = std::nullopt);
    void ScriptOpen(std::optional<std::filesystem::path> file);
    void ScriptSave(std::optional<std::filesystem::path> file);
    // A save dialog with a choice of formats: the file and the format
    // chosen (an index into the formats offered).
    void ScriptSaveInFormat(std::optional<std::filesystem::path> file, size_t format);
    // An open dialog with a choice of formats: the file and the format
    // chosen (an index into the formats offered, their number for the
    // all-files filter).
    void ScriptOpenInFormat(std::optional<std::filesystem::path> file, size_t format);
    // A number dialog: the number given (kept within the dialog's bounds),
    // none cancels it.
    void ScriptNumber(std::optional<int32_t> number);
    // A colour dialog: the colour chosen (packed 0xRRGGBB), none cancels it.
    void ScriptColor(std::optional<uint32_t> color);
    // A folder dialog: the folder chosen, none cancels it.
    void ScriptFolder(std::optional<std::filesystem::path> folder);
    size_t PendingAnswers() const { return script.size(); }

    // State a test sets.
    bool frontDocument = false;  // a document window with a message line is in front
    bool fileDialogs = false;
    bool optionKey = false;
    std::vector<int16_t> availableSounds;  // sounds that exist; others are missing
    std::optional<std::string> userName;   // default: the account's name

    // What was shown.
    std::vector<Shown> alerts;
    std::vector<Shown> questions;
    std::vector<std::string> messageLines;
    std::vector<int16_t> sounds;  // what was played, kSystemBeep for the beep
    std::vector<std::string> prompts;  // open and save prompts
    std::vector<std::string> proposedNames;  // of the save dialogs
    std::vector<FileKind> savedKinds;        // the filters of the save dialogs
    std::vector<std::vector<FileFormatChoice>> formatsOffered;  // dialogs with a choice of formats
    std::vector<int32_t> numbersProposed;  // the values the number dialogs came with
    std::vector<uint32_t> colorsProposed;  // the colours the colour dialogs came with
    int unscripted = 0;

    // Called with a description of each modal dialog that had no scripted
    // answer. The default writes it to the standard error.
    std::function<void(const std::string&)> onUnscripted;

    std::deque<Answer> script;

private:
    std::optional<Answer> Next(Answer::Kind kind, const std::string& what);
    // A file dialog with a choice of formats, answered from the script.
    DialogResult FileInFormat(Answer::Kind kind, const std::string& prompt, const std::string& what,
                              const std::vector<FileFormatChoice>& formats, size_t& format,
                              std::filesystem::path& chosen);
};

// The service in use; the headless default unless another is installed. The
// object given stays owned by the caller; nullptr restores the default.
UserInteraction& GetUserInteraction();
void SetUserInteraction(UserInteraction* ui);
// The headless default itself (tests script it).
HeadlessUserInteraction& GetHeadlessUserInteraction();

}  // namespace kiv::platform
