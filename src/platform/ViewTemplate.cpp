/*
 * Turns the text of a layout into one window record and a list of sub-view records, or into an
 * error code with a line number. LoadViewTemplate reads the numbered file and hands its text to
 * ParseViewTemplate, which gives each line its own Tokens cursor. The helpers take words from that
 * cursor in a fixed order: identifier, class, four frame values, then attributes up to the line's
 * end. The result is gathered in a local object and moved to the caller's as the last step, so a
 * failure leaves the caller's object as it was.
 */
#include "platform/ViewTemplate.h"

#include "platform/Folders.h"

#include <charconv>
#include <fstream>
#include <system_error>
#include <optional>
#include <string>

namespace kiv::platform {

namespace {

// A cursor over one line that moves forward only. The words it returns are views into the caller's
// text and last only as long as that text. A carriage return counts as a blank, so lines ending in
// CR LF parse like those ending in LF.
class Tokens {
public:
    explicit Tokens(std::string_view line) : fLine(line) {}

    void SkipBlanks() {
        while (fPos < fLine.size() && (fLine[fPos] == ' ' || fLine[fPos] == '\t' || fLine[fPos] == '\r'))
            ++fPos;
    }
    bool AtEnd() {
        SkipBlanks();
        return fPos >= fLine.size();
    }
    // The next blank-separated word, quotes included; empty at the end.
    std::string_view Word() {
        SkipBlanks();
        const size_t start = fPos;
        if (fPos < fLine.size() && fLine[fPos] == '\'') {
            // A quoted code may hold blanks ('vol ').
            const size_t close = fLine.find('\'', fPos + 1);
            // Without a closing quote the word runs to the end of the line, and Code then refuses
            // it. With one, the word stops right after the quote even if no blank follows.
            fPos = close == std::string_view::npos ? fLine.size() : close + 1;
            return fLine.substr(start, fPos - start);
        }
        while (fPos < fLine.size() && fLine[fPos] != ' ' && fLine[fPos] != '\t' && fLine[fPos] != '\r')
            ++fPos;
        return fLine.substr(start, fPos - start);
    }
    // A double-quoted text with its escapes; nothing when malformed.
    std::optional<std::string> Text() {
        SkipBlanks();
        if (fPos >= fLine.size() || fLine[fPos] != '"')
            return std::nullopt;
        std::string out;
        for (++fPos; fPos < fLine.size(); ++fPos) {
            const char c = fLine[fPos];
            if (c == '"') {
                ++fPos;
                // A closing quote must be followed by a blank or the line's end, so "OK"x is
                // refused instead of leaving x to be read as an attribute.
                if (fPos < fLine.size() && fLine[fPos] != ' ' && fLine[fPos] != '\t' && fLine[fPos] != '\r')
                    return std::nullopt;
                return out;
            }
            if (c == '\\') {
                if (++fPos >= fLine.size())
                    return std::nullopt;
                switch (fLine[fPos]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case 'n': out += '\n'; break;
                default: return std::nullopt;
                }
                continue;
            }
            out += c;
        }
        return std::nullopt;
    }

private:
    std::string_view fLine;
    size_t fPos = 0;
};

// Accepts a whole word of decimal digits with an optional minus sign; a plus sign or a tail as in
// 12x is refused. At most 12 characters always fit an int64_t, so callers can check their narrower
// range on an exact value.
std::optional<int64_t> Number(std::string_view word) {
    if (word.empty() || word.size() > 12)
        return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// Packs four printable ASCII characters, the first in the highest byte: 'WIND' gives 0x57494E44.
// The size of 6 includes both quotes, so a shorter code has to be filled up with blanks, as in
// 'vol '.
std::optional<uint32_t> Code(std::string_view word) {
    if (word.size() != 6 || word.front() != '\'' || word.back() != '\'')
        return std::nullopt;
    uint32_t code = 0;
    for (size_t i = 1; i <= 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c < 0x20 || c > 0x7E)
            return std::nullopt;
        code = (code << 8) | c;
    }
    return code;
}

// A four-character code or a number from 0 to 2^31 - 1.
std::optional<uint32_t> Id(std::string_view word) {
    // A code never yields 0, as each of its bytes is at least 0x20, so only a written number can
    // mean no identifier. Both forms share one range of values: 'okok' and 1869311851 are the same
    // identifier.
    if (!word.empty() && word.front() == '\'')
        return Code(word);
    const std::optional<int64_t> n = Number(word);
    if (!n || *n < 0 || *n > INT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(*n);
}

// A missing value arrives as an empty word, which Number refuses. On failure the fields already
// read stay changed, so the caller must drop the view.
TemplateError ReadFrame(Tokens& t, ViewSpec& v) {
    int16_t* fields[] = {&v.left, &v.top, &v.width, &v.height};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int64_t> n = Number(t.Word());
        const int64_t low = i < 2 ? INT16_MIN : 0;
        if (!n || *n < low || *n > INT16_MAX)
            return TemplateError::BadFrame;
        *fields[i] = static_cast<int16_t>(*n);
    }
    return TemplateError::None;
}

// Takes attributes in any order. The list before holds the sub-views accepted so far, without the
// one being read, so a parent's index is always lower than the index its child will get.
TemplateError ReadAttributes(Tokens& t, ViewSpec& v, const std::vector<ViewSpec>& before, bool isWindow) {
    unsigned seen = 0;
    // Gives true the first time a bit is asked for. Each branch compares the word before calling
    // this, so just the matching attribute is marked; a repeated one falls through to
    // BadAttribute.
    auto once = [&seen](unsigned bit) {
        if (seen & bit)
            return false;
        seen |= bit;
        return true;
    };
    while (!t.AtEnd()) {
        const std::string_view word = t.Word();
        if (word == "in" && !isWindow && once(1)) {
            const std::optional<uint32_t> id = Id(t.Word());
            if (!id)
                return TemplateError::BadId;
            // The value -2 stands for not found, as -1 already means the window. Identifier 0 must
            // not match, since several views may carry it. The window is not in the list, so
            // naming its identifier gives UnknownParent.
            v.parent = -2;
            for (size_t i = 0; i < before.size(); ++i)
                if (*id != 0 && before[i].id == *id)
                    v.parent = static_cast<int32_t>(i);
            if (v.parent == -2)
                return TemplateError::UnknownParent;
        } else if (word == "text" && once(2)) {
            std::optional<std::string> text = t.Text();
            if (!text)
                return TemplateError::BadText;
            v.text = std::move(*text);
        } else if (word == "picture" && once(4)) {
            const std::optional<int64_t> n = Number(t.Word());
            if (!n || *n < 0 || *n > INT16_MAX)
                return TemplateError::BadAttribute;
            v.picture = static_cast<int16_t>(*n);
        } else if (word == "command" && once(8)) {
            const std::optional<uint32_t> id = Id(t.Word());
            if (!id)
                return TemplateError::BadAttribute;
            v.command = *id;
        } else if (word == "hidden" && once(16)) {
            v.hidden = true;
        } else if (word == "disabled" && once(32)) {
            v.disabled = true;
        } else if (word == "default" && once(64)) {
            v.isDefault = true;
        } else if (word == "cancel" && once(128)) {
            // The three words share one bit, so a second of them is refused. The word centre
            // passes both comparisons and sets both flags.
            v.isCancel = true;
        } else if (isWindow && (word == "centre" || word == "hcentre" || word == "vcentre") && once(256)) {
            v.centreH = word != "vcentre";
            v.centreV = word != "hcentre";
        } else {
            return TemplateError::BadAttribute;
        }
    }
    return TemplateError::None;
}

}  // namespace

const char* TemplateErrorText(TemplateError error) {
    switch (error) {
    case TemplateError::None: return "no error";
    case TemplateError::NotFound: return "no such template";
    case TemplateError::TooLarge: return "template too large";
    case TemplateError::MissingHeader: return "missing template statement";
    case TemplateError::DuplicateHeader: return "second template statement";
    case TemplateError::UnknownStatement: return "unknown statement";
    case TemplateError::BadNumber: return "bad template number";
    case TemplateError::BadId: return "bad identifier";
    case TemplateError::BadClass: return "bad class signature";
    case TemplateError::BadFrame: return "bad frame";
    case TemplateError::DuplicateId: return "identifier used twice";
    case TemplateError::UnknownParent: return "unknown enclosing view";
    case TemplateError::BadAttribute: return "bad attribute";
    case TemplateError::BadText: return "bad text";
    case TemplateError::TooManyViews: return "too many views";
    case TemplateError::UnknownClass: return "class not registered";
    }
    return "unknown error";
}

// Views without an identifier all hold 0, so 0 finds nothing. The pointer leads into the vector
// and is lost when that reallocates.
const ViewSpec* ViewTemplate::Find(uint32_t id) const {
    if (id == 0)
        return nullptr;
    for (const ViewSpec& v : views)
        if (v.id == id)
            return &v;
    return nullptr;
}

TemplateResult ParseViewTemplate(std::string_view text, ViewTemplate& out) {
    if (text.size() > kMaxTemplateBytes)
        return {TemplateError::TooLarge, 0};
    ViewTemplate result;
    bool header = false;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.size() > kMaxTemplateLine)
            return {TemplateError::TooLarge, lineNumber};
        Tokens t(line);
        if (t.AtEnd())
            continue;
        const std::string_view keyword = t.Word();
        if (keyword.front() == '#')
            continue;
        auto fail = [lineNumber](TemplateError e) { return TemplateResult{e, lineNumber}; };
        if (keyword == "template") {
            if (header)
                return fail(TemplateError::DuplicateHeader);
            const std::optional<int64_t> n = Number(t.Word());
            if (!n || *n < 1 || *n > INT16_MAX)
                return fail(TemplateError::BadNumber);
            result.number = static_cast<int16_t>(*n);
            header = true;
        } else if (keyword == "view") {
            if (!header)
                return fail(TemplateError::MissingHeader);
            if (result.views.size() >= kMaxTemplateViews)
                return fail(TemplateError::TooManyViews);
        } else {
            // Blank and comment lines may come before the header, but any other word there is
            // reported as a missing header, not as an unknown statement.
            return fail(header ? TemplateError::UnknownStatement : TemplateError::MissingHeader);
        }
        const bool isWindow = keyword == "template";
        ViewSpec v;
        const std::optional<uint32_t> id = Id(t.Word());
        if (!id)
            return fail(TemplateError::BadId);
        v.id = *id;
        const std::optional<uint32_t> signature = Code(t.Word());
        if (!signature)
            return fail(TemplateError::BadClass);
        v.signature = *signature;
        if (const TemplateError e = ReadFrame(t, v); e != TemplateError::None)
            return fail(e);
        if (const TemplateError e = ReadAttributes(t, v, result.views, isWindow); e != TemplateError::None)
            return fail(e);
        if (isWindow) {
            result.window = std::move(v);
            continue;
        }
        // The window's identifier counts as taken too. The test follows the attributes, so a line
        // with both faults reports the bad attribute.
        if (v.id != 0 && (result.Find(v.id) != nullptr || v.id == result.window.id))
            return fail(TemplateError::DuplicateId);
        result.views.push_back(std::move(v));
    }
    if (!header)
        return {TemplateError::MissingHeader, 0};
    out = std::move(result);
    return {};
}

TemplateResult LoadViewTemplate(int16_t number, ViewTemplate& out) {
    const std::filesystem::path path = ResourceFile("templates/" + std::to_string(number) + ".txt");
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return {TemplateError::NotFound, 0};
    if (size > kMaxTemplateBytes)
        return {TemplateError::TooLarge, 0};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {TemplateError::NotFound, 0};
    // Read at most one byte past the limit: the file may grow meanwhile.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    // The buffer is one byte longer than the file was, so a normal read meets the end of the file
    // and sets the fail state. The count from gcount, not that state, tells how much arrived.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxTemplateBytes)
        return {TemplateError::TooLarge, 0};
    ViewTemplate parsed;
    const TemplateResult r = ParseViewTemplate(text, parsed);
    if (!r.ok())
        return r;
    // The text must state the number that its file name carries: 1000.txt has to hold template
    // 1000.
    if (parsed.number != number)
        return {TemplateError::BadNumber, 0};
    out = std::move(parsed);
    return r;
}

}  // namespace kiv::platform
