// The DWG/DXF import: the conversion state shared by its steps, opening and
// closing a conversion, the import itself (ODRead, which the launch installs
// as the document's DWG/DXF reader), the tables (layers, line types, text
// and dimension styles) and the mapping of an entity's layer, colour, line
// style and pen to the system's.
//
// One conversion at a time, on the event-loop thread: the state is
// process-wide and valid from DebutConversionACAD to FinConversionACAD.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "exchange/OdDbEntity_Dumper.h"
#include "geometry/TMatrice4.h"

class BaseDD;
class OdDbDatabase;
class OdDbDimStyleTableRecord;
class OdDbEntity;
class OdDbLayerTableRecord;
class OdDbTextStyleTableRecord;
class Table;
class TKivDoc;

extern TKivDoc* gNewKivDoc;
extern BaseDD* gNewKivBDD;
// System units (hundredths of a millimetre) per drawing unit, and back.
extern double gAcadToKivUnits;
extern double gKivToAcadUnits;
extern double gKivToAcadTextHeight;
extern double gAcadToKivTextHeight;
// The document's five printing pen widths in hundredths of a millimetre.
extern double gOD_Thickness[5];
// The insertion transform of the references being expanded, and whether it
// is in force.
extern TMatrice4 gMat4Acad;
extern uint8_t gMatAcadActive;
// Scratch tables of the face-mesh creator: points, segments, triangles and
// quadrilaterals.
extern Table* gMFacPts;
extern Table* gMFacSseg;
extern Table* gMFacSfac3;
extern Table* gMFacSfac4;
// Set by the first layer, text style and dimension style made.
extern uint8_t gInitCalques;
extern uint8_t gInitStyleTexte;
extern uint8_t gInitStyleCotation;
// Counters of the progress display (1 segments, 2 texts, 3 circles and arcs,
// 4 dimensions, 5 contours, 10 face meshes, 1-based) and the file counters.
extern int32_t gNbRead[12];
extern int32_t gDatafileACAD[4];

class OdDwgReader;

namespace kiv::exchange {

// The context of the entities of model space: magenta, pen 0, style 2.
BlockContext ContexteEspaceObjet();

// Opens a conversion on the document (0), closes it. An import's close
// deselects what the import made and posts the zoom that fits the drawing;
// an export's (`import` false) changes nothing of the document's view.
int16_t DebutConversionACAD(TKivDoc& doc);
void FinConversionACAD(bool import = true);

// Reads a DWG or DXF drawing into the document: 0 when the import ran (even
// if the file gave nothing), 1 when it failed. A DWG the converter could not
// turn into a drawing fails with the reason given to the document (a damaged
// drawing, Node.js missing, the converter's limits), shown by its read.
int16_t ODRead(TKivDoc& doc, const std::filesystem::path& file);

// The program's reader of DWG drawings (the launch installs it), and its stop
// hook: the document read's progress, which Escape or its Stop button ends.
OdDwgReader& LecteurDWG();
// Whether the file is named as a DWG (".dwg" in any case).
bool EstDWG(const std::filesystem::path& file);
bool ArretDWG();
// The reason told to the user for a DWG converter error of that code and
// number; empty for an error of another kind.
std::string MotifEchecDWG(int code, int number, const std::filesystem::path& file);

// The unit conversion of a drawing, with the import unit factor (a factor
// that is not a positive number counts as 1.0).
void ODFixeUnites(const OdDbDatabase& db, double facteur);

void ODReadLayers(const OdDbDatabase& db);
void ODCreeKiVLayer(const OdDbLayerTableRecord& layer, bool on, bool frozen, bool unused,
                    bool locked);
void ODReadLinetypes(const OdDbDatabase& db);
void ODReadTextStyles(const OdDbDatabase& db);
// The font a text style names, in the system's encoding: its font file
// name (40 characters at most), else its typeface, else "Times".
std::string ODPoliceStyle(const OdDbTextStyleTableRecord& style);
uint16_t ODCreeKiVStyleText(const OdDbTextStyleTableRecord& style, double hauteurDefaut);
// The dimension styles are added to the document's (the list is not emptied).
void ODReadDimStyles(const OdDbDatabase& db);
// A dimension style's index; 0 when none was made (separate arrow blocks
// with one of them missing).
uint16_t ODCreeKiVStyleCotation(const OdDbDimStyleTableRecord& style, const OdDbDatabase& db);
// The end-mark type of an arrow block's name (1 for an unknown one).
int16_t ODToKivExtremiteCotation(std::string_view nom);

// An entity's system layer (the layer is made when the document lacks it),
// colour, line style and pen class, under the context.
uint16_t ODToKivLayer(const OdDbEntity& entity);
uint32_t ODToKivColor(const OdDbEntity& entity, const BlockContext& context);
int16_t ODToKivLineStyle(const OdDbEntity& entity, const BlockContext& context);
int32_t ODToKivEpaisseur(const OdDbEntity& entity, const BlockContext& context);
// The thickness class 0 to 5 of a thickness in drawing units.
int32_t ThickNess2PenW(double thickness);

// The progress display of the imports: mode 0 starts it, 1 updates it,
// 2 ends it. No window is passed: the counts go to the read in progress
// (the document's read routine), which shows its own progress and stops on
// Escape. True when the user asked to stop.
bool AfficheProgression(int16_t mode, const int32_t* fichier, const int32_t* compteurs,
                        int16_t erreur, const char* titre, void* fenetre);

}  // namespace kiv::exchange
