// The dialog of an accessory library entry: its short name and path, how
// its file name is kept (relative to the application, to the document, or
// absolute), and the buttons that open the library as a document, remove
// the entry, replace its file or reload it.
#pragma once

#include <cstdint>

class ElemBddListe;
class TKivDoc;

// The dialog's window template.
inline constexpr int16_t kTemplateElemBddListe = 1058;

// Poses the dialog for `entry` and answers the button that closed it:
// 'okok', 'cncl', 'open', 'remo', 'repl' or 'upda'. The way the file name
// is kept is stored for 'okok', 'open', 'repl' and 'upda' only; Cancel and
// 'remo' leave the entry as it was.
uint32_t ElemBddListeQuestion(TKivDoc* document, ElemBddListe& entry);
