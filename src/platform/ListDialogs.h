// The dialogs that record lists open: renaming a record of a named list. The
// shell installs the real dialogs; without them the headless default answers
// as if the user cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TKivDoc;

namespace kiv::platform {

// One control of a record's dialog, found by its identifier (a four-letter
// code, or a plain number for the radio buttons of some templates).
struct DialogField {
    uint32_t id = 0;
    // Check box (0 or 1), radio button (1 when chosen), pop-up item, colour,
    // line weight or line type.
    int32_t value = 0;
    // Edit fields.
    std::string text;
    // The automatic flag bound with a colour, weight or type control.
    bool automatic = false;
    bool shown = true;
};

// The field of an identifier in a list of fields; null when none.
DialogField* FindField(std::vector<DialogField>& fields, uint32_t id);

class ListDialogs {
public:
    virtual ~ListDialogs() = default;
    // Rename dialog of a list record: shows `name` in an edit field of at
    // most `maxLength` characters. Returns true when confirmed, with the new
    // text in `name`; false leaves `name` unchanged.
    virtual bool RenameRecord(TKivDoc* document, std::string& name, int maxLength) = 0;
    // A record's own dialog (window template `templateNumber`): its name, of
    // at most `maxLength` characters, and its controls. Returns true when
    // confirmed, with the name and fields as the user left them; false
    // leaves both unchanged. Without a dialog of its own the record's
    // dialog is cancelled.
    virtual bool EditRecord(TKivDoc* document, int16_t templateNumber, std::string& name, int maxLength,
                            std::vector<DialogField>& fields);
};

// Cancels every dialog.
class HeadlessListDialogs : public ListDialogs {
public:
    bool RenameRecord(TKivDoc*, std::string&, int) override { return false; }
};

// The dialogs in use; the headless ones unless another is installed. The
// object given stays owned by the caller; nullptr restores the default.
ListDialogs& GetListDialogs();
void SetListDialogs(ListDialogs* dialogs);

}  // namespace kiv::platform
