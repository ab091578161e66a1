// The import of drawings of earlier generations: a loader (KnowLoader.h)
// reads the file into canonical records, the importer turns every record
// into an element of the document's database with the creator of its kind,
// keeps per-kind counts and writes them to the import log "KivImport.txt"
// of the preferences folder, then lets the loader add its layers and
// regenerates the database.
//
// The import switches, the scale and the fonts come from the application's
// import settings (ImportParam).
#pragma once

#include <cstdint>
#include <filesystem>

class BaseDD;
class KnowLoader;
class TKivDoc;
struct TCanonique;
class XPoint3;

namespace kiv::exchange {

// The state of the walk's groups: -1 while no group is open, else the only
// kind the walk accepts next (2 openings of a block, 1 blocks).
using ObjTyp = int32_t;

// The element of a block and its openings being linked.
struct FamilleImport {
    uint32_t bloc = 0;
    uint32_t dernier = 0;       // last element linked into the family
    int16_t ouvertures = 0;     // openings still expected
};

// Turns the loader's file into elements of the document: 0 when imported,
// else the first error met (272 for a file of another format; nothing is
// added when the loader refuses the file).
int16_t Importer(TKivDoc& doc, KnowLoader& loader);

// The creators, one per record kind: 0 or an error code.
int16_t ImportercBloc(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                      ObjTyp& groupe, FamilleImport& famille);
int16_t ImportercOuv(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                     ObjTyp& groupe, FamilleImport& famille);
int16_t ImportercLine(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                      ObjTyp& groupe);
int16_t ImportercArc(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                     ObjTyp& groupe);
int16_t ImportercText(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                      ObjTyp& groupe);
int16_t ImportercDimension(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                           ObjTyp& groupe);
int16_t ImportercContour(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                         ObjTyp& groupe);

// The creator of accessory records, with its old libraries: until one is
// installed accessory records are passed over (counted as such).
using CreateurAccessoire = int16_t (*)(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader,
                                       bool premier, ObjTyp& groupe);
void SetImportercAccessory(CreateurAccessoire creator);
CreateurAccessoire GetImportercAccessory();

// Opening a file that is not a native document: the earlier Mac formats in
// turn (2D, then 3D), each through the importer; 0 when one of them read
// it. Installed as the document's reader of older drawings.
int16_t LireAnciens(TKivDoc& doc, const std::filesystem::path& file);
// File > Import… of an earlier drawing: the first format that recognises
// the file (2D and 3D Mac, 2D and 3D PC), through the importer.
int16_t ImporterAncien(TKivDoc& doc, const std::filesystem::path& file);

// The next import starts a new log (as the first import of a run does).
void NouveauJournalImport();

// The file commands this version offers no longer: 10007, 10008, 10009 and
// 10011 to 10020 post alert 126 and answer 0; every other number 2.
int16_t DoCmdFile(TKivDoc& doc, int16_t command);

// A text file of points, three numbers a line (millimetres), added to the
// document as construction points ten times as large, in one operation
// (File > Import…'s "points from a text file"). Lines without three numbers
// are passed over. The number of points added, or -1 when the file cannot
// be read.
int32_t ReadTextPointFile(TKivDoc& doc, const std::filesystem::path& file);

}  // namespace kiv::exchange
