// The dialogs that record lists open: renaming a record of a named list. The
// shell installs the real dialogs; without them the headless default answers
// as if the user cancelled.
#pragma once

#include <string>

class TKivDoc;

namespace kiv::platform {

class ListDialogs {
public:
    virtual ~ListDialogs() = default;
    // Rename dialog of a list record: shows `name` in an edit field of at
    // most `maxLength` characters. Returns true when confirmed, with the new
    // text in `name`; false leaves `name` unchanged.
    virtual bool RenameRecord(TKivDoc* document, std::string& name, int maxLength) = 0;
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
