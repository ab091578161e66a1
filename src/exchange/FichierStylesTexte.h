// The text-style file: a document's text styles written as keyed text lines
// ("STYLE[]: n", then "\tName:\t...", one field a line, and "FIN" at the
// end) and read back into a style list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class STxtListe;
class TKivDoc;

namespace kiv::exchange {

// The modes of TextStylesImportExportText.
inline constexpr uint32_t kModeLire = 0x72656164;    // 'read'
inline constexpr uint32_t kModeEcrire = 0x77726974;  // 'writ'
// The prompt and the proposed name of the save dialog.
inline constexpr int16_t kMessageExporterStyles = 299;
inline constexpr int16_t kMessageNomStyles = 300;
// The largest file read (far above any list of styles).
inline constexpr size_t kTailleMaxFichierStyles = 4 * 1024 * 1024;
// A file larger than that.
inline constexpr int16_t kFichierStylesTropGrand = -1;

// The text of the file for every style of the list; `date` goes in the
// session line.
std::string EcrireStylesTexte(STxtListe& liste, const char* date);
// Reads the text into the list: the n-th named record overwrites style n
// when the list has one and is added otherwise. Lines that do not hold what
// their key asks for are skipped. The number of styles named.
int32_t LireStylesTexte(STxtListe& liste, const char* texte, size_t taille);

// The file itself: written beside `file` and put in its place once whole;
// read whole, kFichierStylesTropGrand beyond the largest size. 0 or the
// file's code; `nommes` receives the number of styles named.
int16_t EcrireFichierStylesTexte(STxtListe& liste, const std::filesystem::path& file);
int16_t LireFichierStylesTexte(STxtListe& liste, const std::filesystem::path& file, int32_t* nommes = nullptr);

// The document's commands: 'read' asks for a file and reads it into the
// document's text styles, 'writ' asks where and writes them; any other mode
// does nothing. 0 done or cancelled, else the file's code (the user is
// told).
int16_t TextStylesImportExportText(TKivDoc& doc, uint32_t mode);

}  // namespace kiv::exchange
