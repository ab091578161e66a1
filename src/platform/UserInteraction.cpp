/*
 * Stands in for the user when there is no screen. Dialog calls note their arguments in public
 * lists, then ask Next for an answer from the script queue, which the Script functions fill
 * beforehand in the order the dialogs will come. Next hands out the front answer only if its kind
 * fits; otherwise the caller falls back to its cancel result. Message lines and sounds bypass the
 * queue and depend on plain fields a test sets. The functions at the end choose between an
 * installed implementation and one shared headless object.
 */
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kiv::platform {

namespace {

// GetUserInteraction dereferences this without further checks, so an installed object must be
// uninstalled before it is destroyed.
UserInteraction* gInstalled = nullptr;

const char* KindName(HeadlessUserInteraction::Answer::Kind kind) {
    switch (kind) {
    case HeadlessUserInteraction::Answer::Kind::Alert: return "alert";
    case HeadlessUserInteraction::Answer::Kind::Question: return "question";
    case HeadlessUserInteraction::Answer::Kind::Open: return "open dialog";
    case HeadlessUserInteraction::Answer::Kind::Save: return "save dialog";
    case HeadlessUserInteraction::Answer::Kind::Number: return "number dialog";
    case HeadlessUserInteraction::Answer::Kind::Color: return "colour dialog";
    case HeadlessUserInteraction::Answer::Kind::Folder: return "folder dialog";
    }
    return "dialog";
}

}  // namespace

// The handler can be replaced or emptied later; Next tests it before calling.
HeadlessUserInteraction::HeadlessUserInteraction()
    : onUnscripted([](const std::string& what) {
          std::fprintf(stderr, "KiV: no answer for %s\n", what.c_str());
      }) {}

// Only the front of the queue is compared, and a mismatch leaves it there. If the script holds a
// save and then a question, a question arriving first gets nothing and raises unscripted to 1, and
// the message says a save dialog was expected. Later questions fail too until a save dialog takes
// the front answer.
std::optional<HeadlessUserInteraction::Answer> HeadlessUserInteraction::Next(
    Answer::Kind kind, const std::string& what) {
    if (!script.empty() && script.front().kind == kind) {
        // Copied before pop_front, which destroys the element.
        Answer answer = script.front();
        script.pop_front();
        return answer;
    }
    ++unscripted;
    std::string message = std::string("unscripted ") + KindName(kind) + ": " + what;
    if (!script.empty())
        message += std::string(" (the script expected a ") + KindName(script.front().kind) + ")";
    if (onUnscripted)
        onUnscripted(message);
    return std::nullopt;
}

void HeadlessUserInteraction::Alert(int16_t templateId, const std::string& text) {
    alerts.push_back({templateId, text, std::nullopt});
    // An alert has no result to return, but the call still uses up a scripted alert or reports
    // that one was missing.
    Next(Answer::Kind::Alert, text);
}

uint32_t HeadlessUserInteraction::Question(int16_t templateId, const std::string& text,
                                           std::optional<DialogLocation> where,
                                           DialogLocation& closedAt) {
    questions.push_back({templateId, text, where});
    // Set before the script is asked, so closedAt has a value even on cancel: the opening place,
    // or 0, 0 when none was given.
    closedAt = where.value_or(DialogLocation{});
    const std::optional<Answer> answer = Next(Answer::Kind::Question, text);
    if (!answer)
        return kCommandCancel;
    if (answer->moveTo)
        closedAt = *answer->moveTo;
    return answer->command;
}

bool HeadlessUserInteraction::ShowMessageLine(const std::string& text) {
    // A refused line is not recorded, so messageLines holds only what would have appeared.
    if (!frontDocument)
        return false;
    messageLines.push_back(text);
    return true;
}

// The wanted types are ignored: a scripted file is accepted whatever its type.
DialogResult HeadlessUserInteraction::OpenFile(const std::string& prompt,
                                               const std::vector<uint32_t>&,
                                               std::filesystem::path& chosen) {
    prompts.push_back(prompt);
    const std::optional<Answer> answer = Next(Answer::Kind::Open, prompt);
    // Both cases cancel and leave chosen untouched, but only a missing answer counts as
    // unscripted; an answer without a file is a scripted cancel.
    if (!answer || !answer->file)
        return DialogResult::Cancelled;
    chosen = *answer->file;
    return DialogResult::Chosen;
}

DialogResult HeadlessUserInteraction::SaveFile(const std::string& prompt,
                                               const std::string& proposedName,
                                               std::filesystem::path& chosen) {
    prompts.push_back(prompt);
    proposedNames.push_back(proposedName);
    // The proposed name, not the prompt, identifies the dialog in an unscripted report.
    const std::optional<Answer> answer = Next(Answer::Kind::Save, proposedName);
    if (!answer || !answer->file)
        return DialogResult::Cancelled;
    chosen = *answer->file;
    return DialogResult::Chosen;
}

DialogResult HeadlessUserInteraction::SaveFileOfKind(const std::string& prompt, const std::string& proposedName,
                                                     const FileKind& kind, std::filesystem::path& chosen) {
    savedKinds.push_back(kind);
    // SaveFile records the prompt and name and takes the answer, so they must not be recorded here
    // as well. The scripted path is returned as it stands, with no extension added.
    return SaveFile(prompt, proposedName, chosen);
}

DialogResult HeadlessUserInteraction::SaveFileInFormat(const std::string& prompt, const std::string& proposedName,
                                                       const std::vector<FileFormatChoice>& formats,
                                                       size_t& format, std::filesystem::path& chosen) {
    // Recorded here because FileInFormat also serves open dialogs, which propose no name.
    proposedNames.push_back(proposedName);
    return FileInFormat(Answer::Kind::Save, prompt, proposedName, formats, format, chosen);
}

DialogResult HeadlessUserInteraction::OpenFileInFormat(const std::string& prompt,
                                                       const std::vector<FileFormatChoice>& formats,
                                                       size_t& format, std::filesystem::path& chosen) {
    // The prompt is passed twice: once to be recorded, once to describe the dialog if no answer
    // fits.
    return FileInFormat(Answer::Kind::Open, prompt, prompt, formats, format, chosen);
}

DialogResult HeadlessUserInteraction::FileInFormat(Answer::Kind kind, const std::string& prompt,
                                                   const std::string& what,
                                                   const std::vector<FileFormatChoice>& formats, size_t& format,
                                                   std::filesystem::path& chosen) {
    prompts.push_back(prompt);
    formatsOffered.push_back(formats);
    const std::optional<Answer> answer = Next(kind, what);
    if (!answer || !answer->file)
        return DialogResult::Cancelled;
    // One past the formats is the all-files filter, which only an open
    // dialog has.
    const size_t choix = kind == Answer::Kind::Open ? formats.size() + 1 : formats.size();
    // With 3 formats an open dialog accepts 0 to 3 and a save dialog 0 to 2. A missing or larger
    // index keeps the proposed format, and the file is still chosen.
    if (answer->format && *answer->format < choix)
        format = *answer->format;
    chosen = *answer->file;
    return DialogResult::Chosen;
}

DialogResult HeadlessUserInteraction::AskNumber(const std::string& prompt, int32_t minimum, int32_t maximum,
                                                int32_t& value) {
    prompts.push_back(prompt);
    // Recorded before value is overwritten with the answer.
    numbersProposed.push_back(value);
    const std::optional<Answer> answer = Next(Answer::Kind::Number, prompt);
    if (!answer || !answer->number)
        return DialogResult::Cancelled;
    // A scripted 150 for bounds 1 to 100 gives 100. std::clamp requires minimum not to exceed
    // maximum.
    value = std::clamp(*answer->number, minimum, maximum);
    return DialogResult::Chosen;
}

DialogResult HeadlessUserInteraction::ChooseColor(const std::string& prompt, uint32_t& rgb) {
    prompts.push_back(prompt);
    colorsProposed.push_back(rgb);
    const std::optional<Answer> answer = Next(Answer::Kind::Color, "colour dialog");
    if (!answer || !answer->color)
        return DialogResult::Cancelled;
    // Drops anything above the three colour bytes: 0xFF123456 becomes 0x123456.
    rgb = *answer->color & 0xFFFFFF;
    return DialogResult::Chosen;
}

DialogResult HeadlessUserInteraction::ChooseFolder(const std::string& prompt, std::filesystem::path& chosen) {
    prompts.push_back(prompt);
    const std::optional<Answer> answer = Next(Answer::Kind::Folder, prompt);
    if (!answer || !answer->file)
        return DialogResult::Cancelled;
    chosen = *answer->file;
    return DialogResult::Chosen;
}

bool HeadlessUserInteraction::PlaySound(int16_t id) {
    // The beep needs no entry in availableSounds. A sound that is not listed returns false and is
    // not recorded.
    if (id != kSystemBeep &&
        std::find(availableSounds.begin(), availableSounds.end(), id) == availableSounds.end())
        return false;
    sounds.push_back(id);
    return true;
}

// Tries the name set by a test, then the account's full name, its login, the USER variable, and
// finally gives an empty string.
std::string HeadlessUserInteraction::UserName() {
    if (userName)
        return *userName;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // A result of 0 with found still null means there is no such account, so both are tested. The
    // strings found lie in buffer and must be copied out before returning.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
        // The full name when the account has one, else the login.
        std::string gecos = found->pw_gecos != nullptr ? found->pw_gecos : "";
        // The field may hold more after commas: "Full Name,Room 4" gives "Full Name". Without a
        // comma, find returns npos and the whole text stays.
        gecos = gecos.substr(0, gecos.find(','));
        if (!gecos.empty())
            return gecos;
        if (found->pw_name != nullptr)
            return found->pw_name;
    }
    const char* user = std::getenv("USER");
    // A std::string must not be built from a null pointer, hence the empty literal.
    return user != nullptr ? user : "";
}

void HeadlessUserInteraction::ScriptAlert() {
    // The values follow the order of Answer's fields: kind, command, moveTo, file, format, number,
    // color. A field added or moved there must be matched in each of these lists.
    script.push_back({Answer::Kind::Alert, kCommandOK, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
}

void HeadlessUserInteraction::ScriptQuestion(uint32_t command, std::optional<DialogLocation> moveTo) {
    // Scripting kCommandCancel gives the caller the same command as a missing answer, but without
    // a report.
    script.push_back({Answer::Kind::Question, command, moveTo, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
}

void HeadlessUserInteraction::ScriptOpen(std::optional<std::filesystem::path> file) {
    script.push_back({Answer::Kind::Open, kCommandOK, std::nullopt, std::move(file), std::nullopt, std::nullopt, std::nullopt});
}

void HeadlessUserInteraction::ScriptSave(std::optional<std::filesystem::path> file) {
    script.push_back({Answer::Kind::Save, kCommandOK, std::nullopt, std::move(file), std::nullopt, std::nullopt, std::nullopt});
}

void HeadlessUserInteraction::ScriptSaveInFormat(std::optional<std::filesystem::path> file, size_t format) {
    // The kind is the same as in ScriptSave, so either can answer either save dialog: a plain one
    // ignores the format, and one with formats keeps the proposed format if none is scripted.
    script.push_back({Answer::Kind::Save, kCommandOK, std::nullopt, std::move(file), format, std::nullopt, std::nullopt});
}

void HeadlessUserInteraction::ScriptOpenInFormat(std::optional<std::filesystem::path> file, size_t format) {
    // The index is not checked here, since the number of formats is known only when the dialog
    // comes.
    script.push_back({Answer::Kind::Open, kCommandOK, std::nullopt, std::move(file), format, std::nullopt, std::nullopt});
}

void HeadlessUserInteraction::ScriptNumber(std::optional<int32_t> number) {
    // Set by field name, so the other members keep their defaults.
    Answer answer;
    answer.kind = Answer::Kind::Number;
    answer.number = number;
    script.push_back(std::move(answer));
}

void HeadlessUserInteraction::ScriptColor(std::optional<uint32_t> color) {
    Answer answer;
    answer.kind = Answer::Kind::Color;
    answer.color = color;
    script.push_back(std::move(answer));
}

void HeadlessUserInteraction::ScriptFolder(std::optional<std::filesystem::path> folder) {
    Answer answer;
    answer.kind = Answer::Kind::Folder;
    // Folders travel in the same field as files; the kind keeps the two apart in the queue.
    answer.file = std::move(folder);
    script.push_back(std::move(answer));
}

HeadlessUserInteraction& GetHeadlessUserInteraction() {
    // Built on first use and shared from then on, so script entries and records left by one test
    // are still there for the next unless cleared.
    static HeadlessUserInteraction defaults;
    return defaults;
}

UserInteraction& GetUserInteraction() {
    // Decided at each call: a reference kept from before SetUserInteraction still names the
    // earlier object.
    return gInstalled != nullptr ? *gInstalled : GetHeadlessUserInteraction();
}

void SetUserInteraction(UserInteraction* ui) { gInstalled = ui; }

}  // namespace kiv::platform
