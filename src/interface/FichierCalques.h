// The two text files of a document's layers.
//
// The layer session file keeps every layer's state and name, one line each:
//
//     //Session : <date>
//     ...
//     \tLAYERS[]: 00003\t0x2\tWALLS
//     FIN
//
// and is read back over the layers from the first one on (replace) or after
// the last one (add). The layer set-up file keeps the named layer settings,
// one line each: the name, a tab and one digit per layer ("OPEN\t213"),
// between "LAYERSETUP" and "//THE END".
//
// Both are written in UTF-8; a line that is not UTF-8 is read as Mac Roman,
// as older files were written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class BaseDD;
class LCalque;
class LReglageCalque;
class TKivDoc;

// The largest layer file read: far above any document's layers.
inline constexpr size_t kTailleMaxFichierCalques = 16 * 1024 * 1024;
// Codes of the files beyond those of the file system.
inline constexpr int16_t kFichierCalquesTropGrand = -1;
inline constexpr int16_t kPasUnFichierLayerSetup = -2;

// --- the session file ---

// Its text for every layer of the list; `date` goes in the session line.
std::string EcrireSessionCalques(LCalque& calques, const char* date);

struct LectureSessionCalques {
    uint32_t lus = 0;      // layer lines taken
    uint32_t ajoutes = 0;  // layers appended for them
};
// Reads the text into the layers: from layer 1 on, or with `ajout` after the
// last one. A line that is too short, not numeric where the format wants a
// number, ends before its name, or gives a state other than 1, 2 or 3 is
// skipped without using a layer; the first word beginning with "FIN" ends
// the reading.
LectureSessionCalques LireSessionCalques(LCalque& calques, const char* texte, size_t taille, bool ajout);

// The file itself: written beside `file` and put in its place once whole;
// read whole (kFichierCalquesTropGrand beyond the largest size). 0 or the
// file's code.
int16_t EcrireFichierSessionCalques(LCalque& calques, const std::filesystem::path& file);
int16_t LireFichierSessionCalques(LCalque& calques, const std::filesystem::path& file, bool ajout,
                                  LectureSessionCalques* lu = nullptr);

// --- layers taken from another document ---

// Whether the file begins with the header of a native drawing or page layout.
bool EstDocumentNatif(const std::filesystem::path& file);
// Reads the native document `file` aside and appends a copy of each of its
// layers in state 1, 2 or 3 to `base`'s layers, emptying them first unless
// `ajout`. A document that cannot be read whole changes nothing: its code is
// answered. The number of layers taken goes to `pris`.
int16_t LireCalquesDocument(BaseDD& base, const std::filesystem::path& file, bool ajout, uint32_t* pris = nullptr);

// --- the set-up file ---

// Its text for every layer setting of the list (an empty text without one).
std::string EcrireReglagesCalques(LReglageCalque& reglages, const char* date);
// Reads the text: each setting line adds a setting to `destination`, its
// states starting from those of `calques` (hidden beyond them). -1, and
// nothing added, when the first line is not "LAYERSETUP"; else the number
// of settings added.
int32_t LireReglagesCalques(LCalque* calques, LReglageCalque& destination, const char* texte, size_t taille);

// The document's operations: the save dialog and the file (nothing without a
// layer setting); the open dialog and the file, merged into the document's
// settings or taking their place. 0 done or cancelled, else the code (the
// user is told).
int16_t ExportLayerSetup(TKivDoc& doc);
int16_t ImportLayerSetup(TKivDoc& doc, bool merge);
