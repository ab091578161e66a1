// Window templates and the identifiers the code looks up in them. Every
// (template, identifier) pair in kLookedUpIds must exist in its template;
// a test checks the resource files against this table, so add a pair here
// whenever code starts finding a view by identifier.
#pragma once

#include "platform/FourCharCode.h"

#include <cstdint>

namespace kiv::qt {

using platform::FourCharCode;

// Templates.
inline constexpr int16_t kDocumentWindowTemplate = 1000;
inline constexpr int16_t kCoordinatesTemplate = 1002;
// A message with OK alone (alerts, the one-answer messages), and a
// question that may be declined: OK or Cancel.
inline constexpr int16_t kQuestionTemplate = 1056;
inline constexpr int16_t kQuestionTextTemplate = 1055;
inline constexpr int16_t kQuestionYesNoTemplate = 1057;
// Unsaved changes: Save ('yes-'), Don't Save ('nono') or Cancel; and
// Revert ('okok') or Cancel.
inline constexpr int16_t kSaveChangesTemplate = 1090;
inline constexpr int16_t kRevertTemplate = 1091;
// A library of the document cannot be found: Locate ('repl'), Remove
// ('remo'), Skip ('skip') or Stop ('stop'); and, on removing it, whether
// to delete the accessories that use it: Delete ('remo') or Keep ('cncl').
inline constexpr int16_t kMissingLibraryTemplate = 1060;
inline constexpr int16_t kRemoveAccessoriesTemplate = 1054;
// Record dialogs: the rename dialog of list records, the perspective
// viewpoint, the full and short named-drawing dialogs, the named cut.
inline constexpr int16_t kRenameTemplate = 1042;
inline constexpr int16_t kViewpointTemplate = 1024;
inline constexpr int16_t kDrawingTemplate = 1009;
inline constexpr int16_t kDrawingShortTemplate = 1063;
inline constexpr int16_t kCutTemplate = 1075;

// Windows.
inline constexpr uint32_t kMainWindow = FourCharCode("WIND");

// Sub-views of the document window.
inline constexpr uint32_t kDrawingView = FourCharCode("VKIV");
inline constexpr uint32_t kMessageLine = FourCharCode("mess");
inline constexpr uint32_t kHorizontalScroll = FourCharCode("hsrl");
inline constexpr uint32_t kVerticalScroll = FourCharCode("vsrl");
inline constexpr uint32_t kCoordinates = FourCharCode("coor");

// Dialogs: the text of a question and its buttons (also their answers).
inline constexpr uint32_t kDialogText = FourCharCode("stat");
inline constexpr uint32_t kButtonOK = FourCharCode("okok");
inline constexpr uint32_t kButtonCancel = FourCharCode("cncl");
inline constexpr uint32_t kButtonNo = FourCharCode("nono");
inline constexpr uint32_t kButtonYes = FourCharCode("yes-");
inline constexpr uint32_t kButtonLocate = FourCharCode("repl");
inline constexpr uint32_t kButtonRemove = FourCharCode("remo");
inline constexpr uint32_t kButtonSkip = FourCharCode("skip");
inline constexpr uint32_t kButtonStop = FourCharCode("stop");
// The name edit field of a record's dialog.
inline constexpr uint32_t kRecordName = FourCharCode("name");

// Coordinate read-out palette: the absolute switch and the texts the tools
// fill while the cursor moves.
inline constexpr uint32_t kCoordAbsolute = FourCharCode("abs-");
inline constexpr uint32_t kCoordX3 = FourCharCode("3xxx");
inline constexpr uint32_t kCoordY3 = FourCharCode("3yyy");
inline constexpr uint32_t kCoordZ3 = FourCharCode("3zzz");
inline constexpr uint32_t kCoordZoom = FourCharCode("zoom");
inline constexpr uint32_t kCoordU = FourCharCode("2xxx");
inline constexpr uint32_t kCoordV = FourCharCode("2yyy");
inline constexpr uint32_t kCoordH = FourCharCode("2zzz");
inline constexpr uint32_t kCoordDistance = FourCharCode("dddd");
inline constexpr uint32_t kCoordAngle = FourCharCode("aaaa");

struct LookedUpId {
    int16_t templateNumber;
    uint32_t id;
};

inline constexpr LookedUpId kLookedUpIds[] = {
    {kDocumentWindowTemplate, kDrawingView},
    {kDocumentWindowTemplate, kMessageLine},
    {kDocumentWindowTemplate, kHorizontalScroll},
    {kDocumentWindowTemplate, kVerticalScroll},
    {kDocumentWindowTemplate, kCoordinates},
    {kDocumentWindowTemplate, FourCharCode("HIST")},
    {kDocumentWindowTemplate, FourCharCode("SNAP")},
    {kDocumentWindowTemplate, FourCharCode("GRID")},
    {kDocumentWindowTemplate, FourCharCode("GRDO")},
    {kDocumentWindowTemplate, FourCharCode("LAYR")},
    {kDocumentWindowTemplate, FourCharCode("DRWG")},
    {kDocumentWindowTemplate, FourCharCode("PERS")},
    {kDocumentWindowTemplate, FourCharCode("PIPE")},
    {kCoordinatesTemplate, kCoordAbsolute},
    {kCoordinatesTemplate, kCoordX3},
    {kCoordinatesTemplate, kCoordY3},
    {kCoordinatesTemplate, kCoordZ3},
    {kCoordinatesTemplate, kCoordZoom},
    {kCoordinatesTemplate, kCoordU},
    {kCoordinatesTemplate, kCoordV},
    {kCoordinatesTemplate, kCoordH},
    {kCoordinatesTemplate, kCoordDistance},
    {kCoordinatesTemplate, kCoordAngle},
    {kQuestionTemplate, kDialogText},
    {kQuestionTemplate, kButtonOK},
    {kQuestionTextTemplate, kDialogText},
    {kQuestionTextTemplate, kButtonOK},
    {kQuestionTextTemplate, kButtonCancel},
    {kQuestionYesNoTemplate, kDialogText},
    {kQuestionYesNoTemplate, kButtonYes},
    {kQuestionYesNoTemplate, kButtonNo},
    {kQuestionYesNoTemplate, kButtonCancel},
    {kSaveChangesTemplate, kDialogText},
    {kSaveChangesTemplate, kButtonYes},
    {kSaveChangesTemplate, kButtonNo},
    {kSaveChangesTemplate, kButtonCancel},
    {kRevertTemplate, kDialogText},
    {kRevertTemplate, kButtonOK},
    {kRevertTemplate, kButtonCancel},
    {kMissingLibraryTemplate, kDialogText},
    {kMissingLibraryTemplate, kButtonLocate},
    {kMissingLibraryTemplate, kButtonRemove},
    {kMissingLibraryTemplate, kButtonSkip},
    {kMissingLibraryTemplate, kButtonStop},
    {kRemoveAccessoriesTemplate, kDialogText},
    {kRemoveAccessoriesTemplate, kButtonRemove},
    {kRemoveAccessoriesTemplate, kButtonCancel},
    {kRenameTemplate, kRecordName},
    {kRenameTemplate, kButtonOK},
    {kRenameTemplate, kButtonCancel},
    {kViewpointTemplate, FourCharCode("cibx")},
    {kViewpointTemplate, FourCharCode("ciby")},
    {kViewpointTemplate, FourCharCode("cibz")},
    {kViewpointTemplate, FourCharCode("obsx")},
    {kViewpointTemplate, FourCharCode("obsy")},
    {kViewpointTemplate, FourCharCode("obsz")},
    {kViewpointTemplate, FourCharCode("abso")},
    {kViewpointTemplate, FourCharCode("selc")},
    {kViewpointTemplate, FourCharCode("cent")},
    {kViewpointTemplate, FourCharCode("ared")},
    {kViewpointTemplate, kButtonOK},
    {kDrawingTemplate, kRecordName},
    {kDrawingTemplate, FourCharCode("nono")},
    {kDrawingTemplate, FourCharCode("pers")},
    {kDrawingTemplate, FourCharCode("cutp")},
    {kDrawingTemplate, FourCharCode("mpln")},
    {kDrawingTemplate, FourCharCode("sens")},
    {kDrawingTemplate, FourCharCode("mctp")},
    {kDrawingTemplate, FourCharCode("sall")},
    {kDrawingTemplate, FourCharCode("gall")},
    {kDrawingTemplate, kButtonOK},
    {kDrawingShortTemplate, kRecordName},
    {kDrawingShortTemplate, FourCharCode("nono")},
    {kDrawingShortTemplate, kButtonOK},
    {kCutTemplate, kRecordName},
    {kCutTemplate, FourCharCode("nbpl")},
    {kCutTemplate, FourCharCode("ofs0")},
    {kCutTemplate, FourCharCode("hid2")},
    {kCutTemplate, FourCharCode("txi3")},
    {kCutTemplate, 32},
    {kCutTemplate, kButtonOK},
};

}  // namespace kiv::qt
