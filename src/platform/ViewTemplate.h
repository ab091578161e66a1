// Window and dialog templates: the layout of a window and of its sub-views,
// read from the text file "templates/<number>.txt" of the resource folder.
//
// The first statement describes the window, each following one a sub-view:
//
//     # comment
//     template 1000 'WIND' 'bwin' 0 0 512 342 text "Untitled"
//     view 'VKIV' 'bvie' 0 0 497 311
//     view 'okok' 'butn' 400 300 80 20 text "OK" command 'okok' default
//     view 'cont' 'view' 0 0 200 100
//     view 'info' 'text' 4 4 192 16 in 'cont'
//
// Identifiers are four characters in single quotes or a decimal number (0:
// none); classes are four characters in single quotes. The frame is left, top,
// width and height in pixels of the reference screen, relative to the
// enclosing view. Attributes, each at most once: `in <id>` (an enclosing view
// declared earlier; default the window), `text "..."` (escapes \" \\ \n),
// `picture <n>`, `command <id>`, `hidden`, `disabled`, `default`, `cancel`;
// the window alone may have one of `centre`, `hcentre`, `vcentre`: it is
// centred in both directions, or only across, or only down, when it opens.
//
// A malformed template is refused as a whole with an error code and the
// number of the faulty line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::platform {

enum class TemplateError {
    None,
    NotFound,          // no such template file
    TooLarge,          // file or line beyond the limits below
    MissingHeader,     // no `template` statement first
    DuplicateHeader,   // a second `template` statement
    UnknownStatement,  // a line that starts with another word
    BadNumber,         // template number out of 1..32767
    BadId,             // malformed identifier
    BadClass,          // malformed class signature
    BadFrame,          // missing or out-of-range frame value
    DuplicateId,       // two views with the same non-zero identifier
    UnknownParent,     // `in` names no view declared before
    BadAttribute,      // unknown, repeated or incomplete attribute
    BadText,           // unterminated text or unknown escape
    TooManyViews,
    UnknownClass,      // a class no one registered (when a window is made)
};

const char* TemplateErrorText(TemplateError error);

struct ViewSpec {
    uint32_t id = 0;
    uint32_t signature = 0;
    int16_t left = 0, top = 0, width = 0, height = 0;
    int32_t parent = -1;  // index in ViewTemplate::views; -1: the window
    std::string text;     // UTF-8
    int16_t picture = 0;
    uint32_t command = 0;
    bool hidden = false;
    bool disabled = false;
    bool isDefault = false;
    bool isCancel = false;
    bool centreH = false;  // the window only
    bool centreV = false;
};

struct ViewTemplate {
    int16_t number = 0;
    ViewSpec window;
    std::vector<ViewSpec> views;

    // The sub-view with identifier `id`, or nullptr.
    const ViewSpec* Find(uint32_t id) const;
};

inline constexpr size_t kMaxTemplateBytes = 1 << 20;
inline constexpr size_t kMaxTemplateLine = 4096;
inline constexpr size_t kMaxTemplateViews = 1024;

struct TemplateResult {
    TemplateError error = TemplateError::None;
    int line = 0;  // 1-based line of the fault; 0 for the file as a whole
    bool ok() const { return error == TemplateError::None; }
};

// Parses a template's text. On failure `out` is left untouched.
TemplateResult ParseViewTemplate(std::string_view text, ViewTemplate& out);

// Reads template `number` from the resource folder (platform/Folders.h).
TemplateResult LoadViewTemplate(int16_t number, ViewTemplate& out);

}  // namespace kiv::platform
