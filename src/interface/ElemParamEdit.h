// The default-attribute dialog of a block of new-element defaults: the
// reference number and the named drawings that new elements of the block's
// kind receive. It edits copies and writes them into the block only on OK,
// so Cancel leaves the block exactly as it was; it takes no undo snapshot.
#pragma once

#include <QPoint>

class ElemParam;
class TKivDoc;

inline constexpr int16_t kTemplateElemParam = 1049;

// Runs the dialog modally; true when the user confirmed.
bool EditerElemParam(TKivDoc* document, ElemParam& block);

// Where the dialog was last left, for the life of the run; (0, 0) until it
// has been placed.
extern QPoint gEditDestinationLocation;
