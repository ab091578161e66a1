/*
 * Reads a DXF or DWG file into a document and maps its layers, styles, colours, line types and pen
 * widths to the document's own. ODRead drives the work: DebutConversionACAD resets the shared
 * state, the file is opened, ODFixeUnites sets the unit factors, the tables are read, and
 * DbDumper::dumpBlocks walks the entities before FinConversionACAD releases the state. The gNew
 * pointers, unit factors, pen widths and layer map are globals, so one conversion can run at a
 * time. The conversion functions that create or look up document records rely on the target set by
 * DebutConversionACAD.
 */
#include "exchange/ConversionACAD.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/SelectionBDD.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "exchange/DbDumper.h"
#include "foundation/Alerte.h"
#include "foundation/KivLog.h"
#include "foundation/Table.h"
#include "geometry/PtVecX3.h"
#include "platform/MacRoman.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbDictionary.h"
#include "platform/dxf/OdDwgReader.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"
#include "platform/dxf/OdTrace.h"
#include "values/PersParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "views/Couleur.h"

// The target of the current run, borrowed from the caller: set by DebutConversionACAD and put back
// to null by FinConversionACAD, never deleted here.
TKivDoc* gNewKivDoc = nullptr;
BaseDD* gNewKivBDD = nullptr;
// Document units per drawing unit. Wherever this is changed, gKivToAcadUnits must be recomputed as
// its inverse, as DebutConversionACAD and ODFixeUnites do.
double gAcadToKivUnits = 1000.0;
double gKivToAcadUnits = 1.0 / 1000.0;
double gKivToAcadTextHeight = 0.75;
double gAcadToKivTextHeight = 1.0 / 0.75;
// The five pen widths, in hundredths of the preference's unit. ClassePlume expects them in
// increasing order.
double gOD_Thickness[5] = {13, 19, 25, 35, 50};
TMatrice4 gMat4Acad;
uint8_t gMatAcadActive = 0;
Table* gMFacPts = nullptr;
Table* gMFacSseg = nullptr;
Table* gMFacSfac3 = nullptr;
Table* gMFacSfac4 = nullptr;
// Zero until the run creates its first layer; the document's layer list is emptied at that moment
// and not again. gInitStyleTexte does the same for text styles.
uint8_t gInitCalques = 0;
uint8_t gInitStyleTexte = 0;
uint8_t gInitStyleCotation = 0;
int32_t gNbRead[12] = {};
int32_t gDatafileACAD[4] = {};

namespace {

// The deferred zoom that fits the whole drawing in the view.
constexpr int32_t kCmdEchelleAuto = 31022;
// The drawing colour index table.
constexpr int16_t kTableCouleursDessin = 9;
constexpr uint32_t kMagenta = 0xFF00FF;

// The layers read from the drawing's table, by record, so that an entity's
// layer is found without comparing names.
std::unordered_map<const OdDbObject*, uint16_t> gCalquesOd;
// The system colour of each drawing colour index (valid when gAciPret).
uint32_t gAci[256];
bool gAciPret = false;

// The ready flag drops first, so a palette that cannot be read leaves it false and ODToKivColor
// answers 0 for indexed colours instead of using values from an earlier run.
void PreparerCouleurs() {
    gAciPret = false;
    ColorTable table;
    if (!GetColorTableSource().Read(kTableCouleursDessin, table))
        return;
    for (int i = 0; i < 256; ++i) {
        // A table shorter than 256 entries is filled up with 0, so no value of a previous palette
        // remains.
        if (i >= table.count) {
            gAci[i] = 0;
            continue;
        }
        gAci[i] = Index2BColor(static_cast<uint32_t>(HVColor2Index(&table.entries[i], 8)));
    }
    gAciPret = true;
}

// Answers null when the table cannot be set up; otherwise the caller owns it and gives it back
// through LibererTable.
Table* NouvelleTable(int32_t taille) {
    auto* t = new Table;
    if (t->ITable(taille) != 0) {
        delete t;
        return nullptr;
    }
    return t;
}

// Takes the pointer by reference and clears it, so a second call on the same global does nothing.
void LibererTable(Table*& t) {
    if (t != nullptr) {
        t->UnlockAll();
        delete t;
        t = nullptr;
    }
}

struct StyleLigne {
    const char* nom;
    int16_t style;
};
// Names are compared exactly, case included. One that is not listed keeps the fallback chosen in
// ODToKivLineStyle.
constexpr StyleLigne kStylesLigne[] = {
    {"CONTINUOUS", 0},      {"HIDDEN", 1},          {"HIDDEN2", 2},
    {"HIDDENX2", 5},        {"PHANTOM", 4},         {"PHANTOM2", 4},
    {"PHANTOMX2", 7},       {"ACAD_ISO02W100", 15}, {"ACAD_ISO03W100", 5},
    {"ACAD_ISO04W100", 0},  {"ACAD_ISO05W100", 8},  {"ACAD_ISO06W100", 8},
    {"ACAD_ISO07W100", 14}, {"ACAD_ISO08W100", 6},  {"ACAD_ISO09W100", 7},
    {"ACAD_ISO10W100", 6},  {"ACAD_ISO11W100", 9},  {"ACAD_ISO12W100", 7},
    {"ACAD_ISO13W100", 10}, {"ACAD_ISO14W100", 8},  {"ACAD_ISO15W100", 11},
    {"HOT_WATER_SUPPLY", 7}, {"TRACKS", 7},         {"ZIGZAG", 7},
};

// Picks the nearest of the five widths by comparing with the midpoints between neighbours; a value
// on a midpoint goes to the wider class. With 13, 19, 25, 35 and 50 the limits are 16, 22, 30 and
// 42.5, so 28 gives 2 and 16 gives 1. Class 5 exists only on request, from twice the last width,
// here 100.
int32_t ClassePlume(double w, bool avecClasse5) {
    const double* t = gOD_Thickness;
    if (w < (t[0] + t[1]) / 2)
        return 0;
    if (w < (t[1] + t[2]) / 2)
        return 1;
    if (w < (t[2] + t[3]) / 2)
        return 2;
    if (w < (t[3] + t[4]) / 2)
        return 3;
    if (!avecClasse5 || w < 2 * t[4])
        return 4;
    return 5;
}

// Null when the entity's layer does not open as a layer record; callers must test for it.
const OdDbLayerTableRecord* CalqueDe(const OdDbEntity& e) {
    return OdDbLayerTableRecord::cast(e.layerId().openObject());
}

// The object walk of the named-objects dictionary: one blank trace line per
// dictionary. A dictionary met again is not walked a second time. The walk
// keeps its own stack: a file may nest dictionaries far deeper than the
// call stack goes.
void ODReadObject(const OdDbObjectId& racine) {
    std::unordered_set<const OdDbObject*> vus;
    std::vector<OdDbObjectId> pile{racine};
    while (!pile.empty()) {
        const OdDbObjectId id = pile.back();
        pile.pop_back();
        const auto* dict = OdDbDictionary::cast(id.openObject());
        if (dict == nullptr || !vus.insert(dict).second)
            continue;
        writeLine(0, "", "", 38);
        const auto& entrees = dict->entries();
        // Pushed backwards so that they are popped in the dictionary's order: for entries A, B, C,
        // A comes off first and everything below it is walked before B.
        for (auto e = entrees.rbegin(); e != entrees.rend(); ++e)
            pile.push_back(e->second);
    }
}

}  // namespace

namespace kiv::exchange {

namespace {
// The messages of the DWG converter's failures and its progress label.
constexpr int16_t kMessageDWGIlisible = 1080;
constexpr int16_t kMessageDWGNode = 1081;
constexpr int16_t kMessageDWGSansConvertisseur = 1082;
constexpr int16_t kMessageDWGTropLong = 1083;
constexpr int16_t kMessageDWGTropGrand = 1084;
constexpr int16_t kMessageConversionDWG = 1085;
}  // namespace


// The context in which the block dump starts: an entity that takes its colour, line type or width
// from its block, with no block around it, receives these values.
BlockContext ContexteEspaceObjet() { return BlockContext{kMagenta, 0, 2}; }

// Must come before the other steps of a run, since it sets the target and clears what the previous
// one left. Its answer is 0 even when the document has no base; the functions that create layers
// and styles test for that themselves.
int16_t DebutConversionACAD(TKivDoc& doc) {
    gNewKivDoc = &doc;
    gNewKivBDD = doc.GetBase();
    gInitCalques = gInitStyleCotation = gInitStyleTexte = 0;
    gAcadToKivUnits = 1000.0;
    gKivToAcadUnits = 1.0 / gAcadToKivUnits;
    // A walk left inside a reference by an error keeps no transform.
    gMat4Acad.Identite();
    gMatAcadActive = 0;
    gMFacPts = NouvelleTable(static_cast<int32_t>(sizeof(XPoint3)));
    gMFacSseg = NouvelleTable(2 * 4);
    gMFacSfac3 = NouvelleTable(3 * 4);
    gMFacSfac4 = NouvelleTable(4 * 4);
    // Used when the document has no printing preferences. The factor of 100 below brings a width
    // such as 0.25 to 25, the scale of the drawing's line weights.
    const double defauts[5] = {0.13, 0.19, 0.25, 0.35, 0.5};
    PreferenceDoc* prefs = doc.GetPreferences();
    for (int i = 0; i < 5; ++i)
        gOD_Thickness[i] = (prefs != nullptr && prefs->fPrintingParam != nullptr
                                ? prefs->fPrintingParam->fLargeurs[i].Get()
                                : defauts[i]) *
                           100.0;
    std::fill(std::begin(gNbRead), std::end(gNbRead), 0);
    std::fill(std::begin(gDatafileACAD), std::end(gDatafileACAD), 0);
    gCalquesOd.clear();
    PreparerCouleurs();
    ReinitialiserParcours();
    return 0;
}

void FinConversionACAD(bool import) {
    AfficheProgression(2, nullptr, nullptr, 0, nullptr, nullptr);
    LibererTable(gMFacPts);
    LibererTable(gMFacSseg);
    LibererTable(gMFacSfac3);
    LibererTable(gMFacSfac4);
    gMatAcadActive = 0;
    // The keys are addresses of records in the drawing's database. Kept longer, they could match
    // an unrelated record of a later drawing placed at the same address.
    gCalquesOd.clear();
    // Kept in a local because the global is cleared before the zoom command is posted. When import
    // is false it is null, so there is neither deselection nor zoom.
    TKivDoc* doc = import ? gNewKivDoc : nullptr;
    if (gNewKivBDD != nullptr && import)
        kiv::database::DeselectAll(gNewKivBDD, doc, true);
    gNewKivBDD = nullptr;
    gNewKivDoc = nullptr;
    // A library read inside a document is not shown.
    if (doc != nullptr && gNiveau == 0)
        doc->PostCommand(kCmdEchelleAuto);
    // The import trace is held in the log's buffer until now.
    KivLogFlush();
}

void ODFixeUnites(const OdDbDatabase& db, double facteur) {
    // A zero, negative, infinite or NaN factor would spoil both the product and its inverse, so it
    // counts as 1.
    if (!std::isfinite(facteur) || facteur <= 0)
        facteur = 1.0;
    // 0 means English units and 1 metric. With a factor of 1 an inch becomes 2540 and a metric
    // unit 100, a ratio of 25.4. For another value the 1000 set at the start stays, without the
    // factor.
    switch (db.getMEASUREMENT()) {
        case 0:
            gAcadToKivUnits = facteur * 2540.0;
            break;
        case 1:
            gAcadToKivUnits = facteur * 100.0;
            break;
        default:
            break;
    }
    gKivToAcadUnits = 1.0 / gAcadToKivUnits;
}

void ODCreeKiVLayer(const OdDbLayerTableRecord& layer, bool on, bool frozen, bool, bool locked) {
    BaseDD* base = gNewKivBDD;
    LCalque* liste = base != nullptr ? base->GetListeCalque() : nullptr;
    if (liste == nullptr)
        return;
    if (gInitCalques == 0) {
        liste->Vider();
        gInitCalques = 1;
    }
    std::string nom = kiv::platform::Utf8ToMacRoman(layer.getName());
    // ODToKivLayer uses the same substitute name, so its search by name finds the layer made here.
    if (nom.empty())
        nom = "C";
    const uint32_t n = liste->AddECalque(nom.c_str());
    // A layer that could not be added is left out of the map, so ODToKivLayer will try again by
    // name.
    if (n == 0)
        return;
    if (ECalque* c = liste->GetCalque(n)) {
        // Off wins over the rest: a layer both off and frozen gets 3. Frozen and locked share
        // state 2.
        c->SetState(!on ? 3 : (frozen || locked) ? 2 : 1);
        liste->Unlock();
    }
    gCalquesOd[&layer] = static_cast<uint16_t>(n);
}

void ODReadLayers(const OdDbDatabase& db) {
    for (const OdDbObjectId& id : db.layerTable().records())
        if (const auto* l = OdDbLayerTableRecord::cast(id.safeOpenObject()))
            ODCreeKiVLayer(*l, !l->isOff(), l->isFrozen(), false, l->isLocked());
}

void ODReadLinetypes(const OdDbDatabase& db) {
    // Read only: line styles are mapped entity by entity.
    for (const OdDbObjectId& id : db.linetypeTable().records())
        (void)OdDbLinetypeTableRecord::cast(id.safeOpenObject());
}

std::string ODPoliceStyle(const OdDbTextStyleTableRecord& style) {
    std::string police(shortenPath(style.fileName(), 40));
    // A missing file name or the plain "txt" says nothing useful about the font, so the typeface
    // recorded in the style is taken instead.
    if (police.empty() || police == "txt") {
        std::string_view face;
        bool gras = false, italique = false;
        int jeu = 0, famille = 0;
        style.font(face, gras, italique, jeu, famille);
        police = std::string(face);
    }
    police = kiv::platform::Utf8ToMacRoman(police);
    if (police.empty())
        police = "Times";
    return police;
}

uint16_t ODCreeKiVStyleText(const OdDbTextStyleTableRecord& style, double hauteurDefaut) {
    BaseDD* base = gNewKivBDD;
    auto* liste = base != nullptr ? static_cast<STxtListe*>(base->GetListeStyleTxt()) : nullptr;
    if (liste == nullptr)
        return 0;
    if (gInitStyleTexte == 0) {
        liste->Vider();
        gInitStyleTexte = 1;
    }
    const std::string nom = kiv::platform::Utf8ToMacRoman(style.getName());
    // Indices start at 1, and 0 means no style. Reusing a name matters because dimension styles
    // ask for text styles already read; the height given first is the one kept.
    if (const uint32_t i = liste->GetNamedElementIndex(nom.c_str(), 1); i != 0)
        return static_cast<uint16_t>(i);
    double hauteur = style.textSize() * gAcadToKivUnits;
    // A DXF text style of height 0 leaves the height open. The default is already in document
    // units, so it is not multiplied by gAcadToKivUnits.
    if (!(hauteur != 0))
        hauteur = hauteurDefaut != 0 ? hauteurDefaut : 1000.0;
    const std::string police = ODPoliceStyle(style);
    return static_cast<uint16_t>(liste->AddStyleTexte(1, nom.c_str(), hauteur, hauteur * 1.25, 1.0, 0,
                                                      1, 1, police.c_str(), police.c_str()));
}

void ODReadTextStyles(const OdDbDatabase& db) {
    for (const OdDbObjectId& id : db.textStyleTable().records())
        if (const auto* s = OdDbTextStyleTableRecord::cast(id.safeOpenObject()))
            ODCreeKiVStyleText(*s, 1000.0);
}

int16_t ODToKivExtremiteCotation(std::string_view nom) {
    static constexpr struct {
        const char* nom;
        int16_t type;
    } kTypes[] = {
        {"_USER", 1},       {"_ORIGIN", 6},       {"_INTEGRAL", 7},  {"_OPEN", 1},
        {"_DATUMBLANK", 1}, {"_ARCHTICK", 7},     {"_DATUMFILLED", 1}, {"_OBLIQUE", 7},
        {"_BOXBLANK", 1},   {"_CLOSEDBLANK", 1},  {"_BOXFILLED", 1}, {"_ARROW", 1},
        {"_DOTSMALL", 0},   {"_DOT", 6},          {"_DOTBLANK", 1},  {"_CLOSED", 1},
        {"_OPEN30", 1},     {"_NONE", 5},         {"_OPEN90", 3},
    };
    // The comparison is exact, underscore and case included; an arrow block of the user's own
    // falls through to 1.
    for (const auto& t : kTypes)
        if (nom == t.nom)
            return t.type;
    return 1;
}

uint16_t ODCreeKiVStyleCotation(const OdDbDimStyleTableRecord& style, const OdDbDatabase& db) {
    BaseDD* base = gNewKivBDD;
    auto* liste = base != nullptr ? static_cast<SCotListe*>(base->GetListeStyleCot()) : nullptr;
    if (liste == nullptr)
        return 0;
    gInitStyleCotation = 1;
    OdDbObjectId idTexte = style.dimtxsty();
    // A dimension style that names no text style uses the drawing's standard one.
    if (idTexte.isNull())
        idTexte = db.getTextStyleStandardId();
    uint16_t texte = 0;
    if (const auto* t = OdDbTextStyleTableRecord::cast(idTexte.openObject()))
        texte = ODCreeKiVStyleText(*t, 1200.0);
    // With one end type for both sides, type2 holds it and type1 stays 0. Separate arrows set
    // flags to 0x0101 and fill both: _DOT and _OPEN90 give 6 and 3. If the two prove equal, as
    // with _DOT twice, the single form returns: 0, 6 and 0x0001.
    int16_t type1 = 0, type2 = 1;
    uint16_t flags = 0x0001;
    if (style.dimsah()) {
        if (style.dimblk1().isNull() || style.dimblk2().isNull())
            return 0;
        int16_t types[2];
        const OdDbObjectId blocs[2] = {style.dimblk1(), style.dimblk2()};
        for (int i = 0; i < 2; ++i) {
            const auto* r = OdDbSymbolTableRecord::cast(blocs[i].openObject());
            const std::string nom = r != nullptr ? kiv::platform::Utf8ToMacRoman(r->getName()) : "_USER";
            types[i] = nom.empty() ? int16_t(1) : ODToKivExtremiteCotation(nom);
        }
        type1 = types[0];
        type2 = types[1];
        flags = 0x0101;
        if (type1 == type2) {
            type1 = 0;
            flags = 0x0001;
        }
    }
    const std::string nom = kiv::platform::Utf8ToMacRoman(style.getName());
    return static_cast<uint16_t>(liste->AddStyleCotation(0, nom.c_str(), texte, type1, type2,
                                                         style.dimasz() * gAcadToKivUnits, flags));
}

void ODReadDimStyles(const OdDbDatabase& db) {
    for (const OdDbObjectId& id : db.dimStyleTable().records())
        if (const auto* s = OdDbDimStyleTableRecord::cast(id.safeOpenObject()))
            ODCreeKiVStyleCotation(*s, db);
}

uint16_t ODToKivLayer(const OdDbEntity& entity) {
    const OdDbLayerTableRecord* l = CalqueDe(entity);
    if (l == nullptr)
        return 0;
    // The usual path: the table's layers were recorded by ODCreeKiVLayer under the same record
    // address.
    if (auto it = gCalquesOd.find(l); it != gCalquesOd.end())
        return it->second;
    // A layer the tables did not give (they failed to read): found by name,
    // made when the document has none of that name.
    LCalque* liste = gNewKivBDD != nullptr ? gNewKivBDD->GetListeCalque() : nullptr;
    if (liste == nullptr)
        return 0;
    std::string nom = kiv::platform::Utf8ToMacRoman(l->getName());
    if (nom.empty())
        nom = "C";
    uint32_t n = liste->GetNamedElementIndex(nom.c_str(), 1);
    if (n == 0)
        n = liste->AddECalque(nom.c_str());
    // Remembered so that the next entity on this layer skips the search by name.
    if (n != 0)
        gCalquesOd[l] = static_cast<uint16_t>(n);
    return static_cast<uint16_t>(n);
}

uint32_t ODToKivColor(const OdDbEntity& entity, const BlockContext& context) {
    const OdCmColor* c = &entity.color();
    // The layer's colour takes the entity's place and goes through the same switch, so it is
    // converted by the same rules.
    if (c->isByLayer()) {
        const OdDbLayerTableRecord* l = CalqueDe(entity);
        if (l == nullptr)
            return 0;
        c = &l->color();
    }
    switch (c->colorMethod()) {
        case OdCmColor::kByBlock:
            return context.blockColour;
        case OdCmColor::kForeground:
        case OdCmColor::kNone:
            return 0;
        case OdCmColor::kByColor: {
            // Multiplying by 257 spreads 8 bits over 16 evenly: 0 stays 0 and 255 becomes 65535.
            const RGBColor rgb{static_cast<uint16_t>(c->red() * 257), static_cast<uint16_t>(c->green() * 257),
                               static_cast<uint16_t>(c->blue() * 257)};
            return RGBColor2BColor(rgb);
        }
        case OdCmColor::kByACI: {
            const int i = c->colorIndex();
            return gAciPret && i >= 0 && i < 256 ? gAci[i] : 0;
        }
        default:
            // Packed with red highest: 1, 2, 3 gives 0x010203.
            return (uint32_t(c->red()) << 16) | (uint32_t(c->green()) << 8) | c->blue();
    }
}

int16_t ODToKivLineStyle(const OdDbEntity& entity, const BlockContext& context) {
    std::string_view nom = entity.linetype();
    // A by-block name sets the fallback, then matches nothing in the table, so the block's style
    // is returned. A by-layer name is replaced by the layer's; with no layer it is empty, matches
    // nothing and gives 0.
    int16_t style = nom == "ByBlock" || nom == "BYBLOCK" ? context.blockLineStyle : 0;
    if (nom == "ByLayer" || nom == "BYLAYER") {
        const OdDbLayerTableRecord* l = CalqueDe(entity);
        nom = l != nullptr ? l->linetypeName() : std::string_view{};
    }
    for (const StyleLigne& s : kStylesLigne)
        if (nom == s.nom)
            return s.style;
    return style;
}

int32_t ODToKivEpaisseur(const OdDbEntity& entity, const BlockContext& context) {
    int w = entity.lineWeight();
    // The layer is looked up before the by-block test, so a by-block value coming from the layer
    // is also answered with the block's width.
    if (w == OdDb::kLnWtByLayer) {
        const OdDbLayerTableRecord* l = CalqueDe(entity);
        w = l != nullptr ? l->lineWeight() : OdDb::kLnWtByLwDefault;
    }
    if (w == OdDb::kLnWtByBlock)
        return context.blockPenWidth;
    if (w == OdDb::kLnWtByLwDefault || w < 0)
        w = 0;
    // Class 5 is not asked for: with the default widths, a weight of 211 still gives 4.
    return ClassePlume(w, false);
}

int32_t ThickNess2PenW(double thickness) {
    if (gNewKivBDD == nullptr)
        return 0;
    // The thickness is in drawing units, so ODFixeUnites must have run. At 100 per unit and the
    // default widths, 0.5 gives 50 and class 4, and 1 gives 100 and class 5.
    return ClassePlume(thickness * gAcadToKivUnits, true);
}

// True asks the caller to stop, the reverse of the document's callback, where false means stop.
// Without a callback nothing stops. In mode 1 the array must hold at least four values, as the
// fourth and the second are passed on.
bool AfficheProgression(int16_t mode, const int32_t* fichier, const int32_t*, int16_t, const char* titre,
                        void*) {
    if (mode != 1 || fichier == nullptr)
        return false;
    const DocumentBDD::SuiviLecture suivi = DocumentBDD::GetSuiviLecture();
    return suivi != nullptr && !suivi(fichier[3], fichier[1], titre);
}

bool EstDWG(const std::filesystem::path& file) {
    std::string e = file.extension().string();
    for (char& c : e)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return e == ".dwg";
}

// One reader, made on first use and shared, so the time limit quoted by MotifEchecDWG is the one
// the read worked under.
OdDwgReader& LecteurDWG() {
    static OdDwgReader lecteur;
    return lecteur;
}

bool ArretDWG() {
    const DocumentBDD::SuiviLecture suivi = DocumentBDD::GetSuiviLecture();
    // There is no count to report, so both numbers are 0; the call serves to show the label and
    // learn whether to stop.
    return suivi != nullptr && !suivi(0, 0, GetKivMessage(kMessageConversionDWG));
}

// Builds the sentence shown for a DWG failure; an empty string means there is nothing to say, and
// ODRead then reports no reason. Texts longer than the buffer are cut by snprintf.
std::string MotifEchecDWG(int code, int number, const std::filesystem::path& file) {
    char texte[kQuestionBufferSize];
    const std::string nom = file.filename().string();
    switch (code) {
        case eDwgUnreadable:
            // The messages serve as formats, so their placeholders must follow this argument
            // order: name then number here, seconds then name for the time limit.
            std::snprintf(texte, sizeof texte, GetKivMessage(kMessageDWGIlisible), nom.c_str(), number);
            break;
        case eDwgNeedsNode:
            std::snprintf(texte, sizeof texte, "%s", GetKivMessage(kMessageDWGNode));
            break;
        case eDwgNoConverter:
            std::snprintf(texte, sizeof texte, "%s", GetKivMessage(kMessageDWGSansConvertisseur));
            break;
        case eDwgTimeLimit:
            // Milliseconds are rounded up to whole seconds, with at least 1: 1500 gives 2 and 0
            // gives 1.
            std::snprintf(texte, sizeof texte, GetKivMessage(kMessageDWGTropLong),
                          int(std::max<int64_t>(1, (LecteurDWG().limits().time.count() + 999) / 1000)), nom.c_str());
            break;
        case eDwgOutputCap:
            std::snprintf(texte, sizeof texte, GetKivMessage(kMessageDWGTropGrand), nom.c_str());
            break;
        default:
            // Stopped by the user (the read says nothing), or no DWG error.
            return {};
    }
    return texte;
}

// Answers 0, or 1 when the open or the block dump fails. Trouble in the tables alone is shown to
// the user and leaves the answer at 0.
int16_t ODRead(TKivDoc& doc, const std::filesystem::path& file) {
    if (const int16_t r = DebutConversionACAD(doc); r != 0)
        return r;
    int16_t resultat = 0;
    MyServices services;
    ExProtocolExtension extension;
    // Tells the end of the function whether odInitialize returned, so that odUninitialize is not
    // called without it.
    bool kit = false;
    try {
        odInitialize(&services);
        kit = true;
        extension.initialize();
        // Declared inside the outer try so that the database is destroyed, on success or error,
        // before the extension and the kit are shut down.
        std::unique_ptr<OdDbDatabase> db;
        try {
            if (EstDWG(file)) {
                // Whatever it holds, a DWG is the converter's to read, and
                // its error says what went wrong.
                std::unique_ptr<OdStreamBuf> in =
                    services.createFile(file.string(), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
                db = OdDbDatabase::readFile(*in, nullptr, &LecteurDWG());
            } else {
                db = services.readFile(file.string(), true, false, Oda::kShareDenyNo);
            }
            if (db != nullptr) {
                odPrintConsoleString(L"\nFile Version: %d\n", int(db->originalFileVersion()));
                // Must come before the styles, whose heights and arrow sizes are multiplied by
                // gAcadToKivUnits.
                ODFixeUnites(*db, gPref != nullptr && gPref->fDWGDXF != nullptr ? gPref->fDWGDXF->fIprm.Get() : 1.0);
            }
        } catch (const OdError& e) {
            // The read routine says the open failed, with the reason when
            // the DWG converter gave one.
            // An empty DWG stops before the converter sees it.
            const bool vide = EstDWG(file) && e.code() == eEndOfFile;
            if (std::string motif = vide ? MotifEchecDWG(eDwgUnreadable, eEndOfFile, file)
                                         : MotifEchecDWG(e.code(), e.value(), file);
                !motif.empty())
                doc.SignalerEchecLecture(std::move(motif));
            resultat = 1;
        }
        if (db != nullptr && resultat == 0) {
            // An error here skips the remaining tables, but the entities are still read:
            // ODToKivLayer then makes the layers it misses. Text styles come before dimension
            // styles, which look them up by name.
            try {
                ODReadLayers(*db);
                ODReadLinetypes(*db);
                ODReadTextStyles(*db);
                ODReadDimStyles(*db);
                ODReadObject(db->getNamedObjectsDictionaryId());
            } catch (const OdError& e) {
                // The text is the kit's: shown as it is, never as a format.
                Question1("%s", e.description().c_str());
            }
            // Outside the inner try, so a kit error in the entities reaches the outer catch and
            // gives 1 without a message.
            DbDumper::dumpBlocks(*db, ContexteEspaceObjet(), 0);
        }
    } catch (const OdError&) {
        resultat = 1;
    } catch (const std::exception&) {
        Question1("%s", "Unknown Error.");
        resultat = 1;
    }
    extension.uninitialize();
    if (kit)
        odUninitialize();
    // Reached after caught errors too, so the tables are freed and the globals cleared whatever
    // the result.
    FinConversionACAD();
    return resultat;
}

}  // namespace kiv::exchange
