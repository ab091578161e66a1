// The record dialogs of the window system. A record's own dialog is made
// from its window template when the resource folder has one, else it is a
// plain form of the record's fields; the rename dialog is one edit field
// (its template, else a built-in one).
// Every dialog is posed through the modal-dialog service (ModalDialogs.h),
// so scripted runs answer them like any other dialog.
//
// Controls are matched with fields by identifier: an edit field shows the
// field's text, a check box its 0/1 value, a number box its value. The
// record's name goes in the edit field 'name'. Texts are stored in Mac Roman
// and shown in Unicode.
#pragma once

#include "platform/ListDialogs.h"
#include "platform/ViewTemplate.h"

namespace kiv::qt {

class TWindow;

class ListDialogsQt : public platform::ListDialogs {
public:
    bool RenameRecord(TKivDoc* document, std::string& name, int maxLength) override;
    bool EditRecord(TKivDoc* document, int16_t templateNumber, std::string& name, int maxLength,
                    std::vector<platform::DialogField>& fields) override;

    // The template of the plain form shown for `fields` when template
    // `templateNumber` does not exist: a row per shown field, labelled with
    // its code, then Cancel and OK. `withName` adds the name row first.
    static platform::ViewTemplate PlainForm(int16_t templateNumber, bool withName,
                                            const std::vector<platform::DialogField>& fields);
    // The rename dialog's template when its resource is missing.
    static platform::ViewTemplate RenameForm();
};

ListDialogsQt& GetListDialogsQt();

}  // namespace kiv::qt
