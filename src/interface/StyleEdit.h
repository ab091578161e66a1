// The dialogs of the named styles: text style, dimension style, hatch
// style and the hatch's vector pattern. They edit working copies and write
// them back on OK only; styles are not elements, so no undo snapshot is
// taken. Each answers true for OK.
#pragma once

#include <QPoint>
#include <QStringList>

#include <cstdint>

class ElemBase;
class EShort;
class EVStr;
class StyleCotation;
class StyleHachure;
class StyleTexte;
class TKivDoc;

namespace kiv::qt {
class TView;
}

inline constexpr int16_t kTemplateStyleCotationEdit = 1044;
inline constexpr int16_t kTemplateStyleTexteEdit = 1045;
inline constexpr int16_t kTemplateStyleHachureEdit = 1062;
inline constexpr int16_t kTemplateStylePatVecEdit = 1074;
// The font menu: the names of the font table, in its order.
inline constexpr int16_t kMenuPolices = 2000;

extern QPoint gStyleTexteEditLocation;
extern QPoint gStyleCotationEditLocation;
extern QPoint gStyleHachuEditLocation;
extern QPoint gStylePatVecEditLocation;
void OublierEmplacementsStyles();

// The text-style dialog's font (an index of the font table) and face bits
// (bold, italic, underline, outline, shadow, condensed, extended), and the
// sample text with its size, kept from one opening to the next.
extern EShort gPoliceIndex;
extern int16_t gPoliceFace;
extern EVStr gSampleTexte;
extern int16_t gSampleTexteSize;

// The font menu's items, built once from the font table.
const QStringList& MenuPolices();

bool StyleTexteEdit(TKivDoc* document, StyleTexte& style);
bool StyleCotationEdit(TKivDoc* document, StyleCotation& style);
bool StyleHachureEdit(TKivDoc* document, StyleHachure& style);
// The vector pattern's cell, angle and segments; no command opens it.
bool StyleHachureEditPatVec(TKivDoc* document, StyleHachure& style);

// Draws the sample 'text' in the dialog's font, face and size.
void DrawTextSample2(kiv::qt::TView* control);
// Marks texts and dimensions modified.
void ActionSurTexte(ElemBase* element);
// 'unit': the current-unit item stores 0; Option on a unit opens its dialog.
void ActionUniteStyle(kiv::qt::TView* control);
// 'styl' of the dimension-style dialog: Option on a style opens its dialog;
// the creation item makes a style that becomes the document's default text
// style (style 1 when the creation is cancelled).
void ActionTextStyle(kiv::qt::TView* control);
// The kind radios of the hatch dialog: 'hach' shows angle, spacing and
// offset, 'ptrn' the fill picker, 'patv' the angle.
void ActionSelType(kiv::qt::TView* control);
