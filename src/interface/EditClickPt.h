// The typed-point dialog (template 1028) a press with Control opens: the
// point in rectangular, work-plane, polar or distance form, absolute or
// relative to the active tool's last click. On OK the typed point replaces
// the press and becomes the tool's captured point (a free point).
//
// Only the fields of the chosen form can be edited; after one of them
// changed, every other form follows. A field keeps the exact value of the
// click until the user edits it: OK on an untouched dialog gives back the
// clicked point, not its rounded display. The chosen form and where the
// dialog was left are kept for the program's life.
#pragma once

#include <cstdint>

class TKivDoc;
class XPoint3;

// Poses the dialog for `point` relative to `reference`: its closing code
// ('okok' replaced `point`; 'ignr' drops the press).
uint32_t EditClickPtDialogue(TKivDoc& doc, XPoint3& point, const XPoint3& reference);
