/*
 * Exports the document as a text or binary DXF file by building a database of the drawing kit and
 * letting the kit write it. The document's save arrives through ExporterDans with a file already
 * open, other callers through ODWrite with a path; both end in ODWriteStream. There the units come
 * first, then line types, layers and elements, and last the audit and the write. The unit factors
 * and the table of layers already made are globals, so exports must not overlap. Kit failures
 * travel as OdError and become return codes only in ODWriteStream and ODWrite.
 */
#include "exchange/ExportACAD.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "elements/StyleTexte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/ProcSaveOd.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"
#include "platform/MacRoman.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdFileBuf.h"
#include "platform/dxf/OdStreamBuf.h"
#include "values/EValue.h"
#include "values/PreferenceApp.h"
#include "values/Unite.h"

namespace kiv::exchange {

namespace {

// Messages of the export.
constexpr int kMessagePasDeDWG = 1121;
constexpr int kMessageErreurInattendue = 1122;

// The entries are proportions, not lengths: addLinetype scales them so that together they make up
// longueur. Only the first n of the ten places are used.
struct TypeLigne {
    const char* nom;
    double longueur;
    double entrees[10];
    int n;
};
// The dash tables of the line types 1 to 15 with which the drawing device
// draws, lengths in drawing units.
const TypeLigne kTypesLigne[] = {
    {"HIDDEN", 0.1875, {10, 10}, 2},
    {"HIDDEN2", 0.0937, {5, 5}, 2},
    {"kMIXTE", 0.6, {25, 5, 3, 5}, 4},
    {"PHANTOM", 0.7, {25, 5, 3, 5, 3, 5}, 6},
    {"HIDDENX2", 0.4, {50, 50}, 2},
    {"ACAD_ISO10W100", 0.88, {75, 5, 3, 5}, 4},
    {"ACAD_ISO12W100", 0.96, {75, 5, 3, 5, 3, 5}, 6},
    {"ACAD_ISO14W100", 1.04, {75, 5, 3, 5, 3, 5, 3, 5}, 8},
    {"ACAD_ISO11W100", 1.63, {75, 5, 75, 5, 3, 5}, 6},
    {"ACAD_ISO13W100", 1.71, {75, 5, 75, 5, 3, 5, 3, 5}, 8},
    {"ACAD_ISO15W100", 1.79, {75, 5, 75, 5, 3, 5, 3, 5, 3, 5}, 10},
    {"ACAD_ISO08W100", 1.1, {75, 5, 25, 5}, 4},
    {"ACAD_ISO09W100", 1.4, {75, 5, 25, 5, 25, 5}, 6},
    {"ACAD_ISO07W100", 0.8, {5, 75}, 2},
    {"ACAD_ISO02W100", 0.8, {75, 5}, 2},
};
constexpr const char* kDescriptionLigne = "- - - - - - - - - - - - - - - - - - - - -";

// A stream into the file the document's save put beside the target.
class FluxKivFile : public OdStreamBuf {
public:
    // The file is borrowed and must outlive the stream, which neither opens nor closes it.
    explicit FluxKivFile(TKivFile* file) : fFile(file) {}
    // Writing only ever appends, so the length and the position are the same count and the stream
    // is at its end at all times.
    uint64_t length() override { return fTaille; }
    uint64_t tell() override { return fTaille; }
    bool isEof() override { return true; }
    size_t readSome(void*, size_t) override { throw OdError(eNotApplicable, "a write stream"); }
    void putBytes(const void* buffer, size_t n) override {
        const char* p = static_cast<const char*>(buffer);
        while (n > 0) {
            // Write takes a 32-bit count, so a larger buffer goes out in parts of at most 2^30
            // bytes: 2.5 GiB makes two full parts and one of half that size.
            const auto part = static_cast<int32_t>(std::min<size_t>(n, 1 << 30));
            if (fFile->Write(p, part) != 0)
                throw OdError(eFileWriteError, fFile->GetPath().string());
            p += part;
            n -= size_t(part);
            // Counted after the part is written, so a failed write does not move the position.
            fTaille += uint64_t(part);
        }
    }
    void putByte(uint8_t b) override { putBytes(&b, 1); }
    // Everything written reaches the file, or OdError.
    void Terminer() {
        if (fFile->Flush() != 0)
            throw OdError(eFileWriteError, fFile->GetPath().string());
    }

private:
    TKivFile* fFile;
    uint64_t fTaille = 0;
};

// Julian days of the current universal time.
double MaintenantJulien() {
    using namespace std::chrono;
    const double secondes = duration<double>(system_clock::now().time_since_epoch()).count();
    // 2440587.5 is the Julian date of 1 January 1970 at 0 h, where the system clock starts. Noon
    // that day, 43200 seconds later, gives 2440588.0.
    return 2440587.5 + secondes / 86400.0;
}

// The conversion opened for an export: closed without the import's
// deselection and zoom.
struct ConversionExport {
    explicit ConversionExport(TKivDoc& doc) { ouverte = DebutConversionACAD(doc) == 0; }
    // Runs on each way out, also when the opening failed or an exception passes.
    ~ConversionExport() { FinConversionACAD(false); }
    bool ouverte;
};

// The kit, for the time of one export.
struct KitOuvert {
    // The services are kept by address, so they must be declared before this object and outlive
    // it.
    explicit KitOuvert(MyServices& services) { odInitialize(&services); }
    ~KitOuvert() { odUninitialize(); }
};

}  // namespace

OdDbObjectId KivToOdLayerFait(OdDbDatabase* db, uint32_t index);

// The value 1 and those outside 2 to 8 give the most recent version of the list. The kit may still
// write another one, which ODWriteStream reports.
OdDb::DwgVersion OdExportVersion(int16_t preference) {
    switch (preference) {
        case 2: return OdDb::vAC24;
        case 3: return OdDb::vAC21;
        case 4: return OdDb::vAC18;
        case 5: return OdDb::vAC15;
        case 6: return OdDb::vAC14;
        case 7: return OdDb::vAC12;
        case 8: return OdDb::vAC09;
        default: return OdDb::vAC27;
    }
}

// Each refused character becomes a fixed letter, so "[A/B]" turns into "AADBB". Only ASCII bytes
// are replaced, which leaves multi-byte UTF-8 characters whole. Two names can become equal, and
// one made of spaces becomes empty: callers must expect both.
void CorrigePourOd(std::string& name) {
    for (char& c : name) {
        switch (c) {
            case '[': c = 'A'; break;
            case ']': c = 'B'; break;
            case ',': c = 'C'; break;
            case '/': c = 'D'; break;
            case '"': c = 'E'; break;
            default: break;
        }
    }
    const size_t debut = name.find_first_not_of(' ');
    name.erase(0, debut == std::string::npos ? name.size() : debut);
}

// The colour is packed as 0xRRGGBB, and bits above these 24 are ignored: 0xFF8000 gives 255, 128,
// 0.
OdCmColor KivToOdColor(uint32_t couleur) {
    OdCmColor c;
    c.setRGB(uint8_t(couleur >> 16), uint8_t(couleur >> 8), uint8_t(couleur));
    return c;
}

// Types 1 and 2, like unknown ones, fall to the open 30-degree arrow. The strings are literals, so
// the caller may keep the pointer.
const char* KivToOdExtremiteCotation(int16_t type) {
    switch (type) {
        case 0:
        case 5: return "_NONE";
        case 3:
        case 4: return "_OPEN90";
        case 6: return "_ORIGIN";
        case 7:
        case 8: return "_OBLIQUE";
        default: return "_OPEN30";
    }
}

// Scales the proportions to the pattern length. For {75, 5} and a length of 0.8 the sum is 80, and
// the magnitudes are 75 x 0.8 / 80 = 0.75 and 0.05.
void addLinetype(OdDbDatabase* db, const char* name, const char* description, double longueur,
                 const double* entrees, int n) {
    OdDbLinetypeTableRecord* l = db->addLinetype(name);
    l->setComments(description);
    double somme = 0;
    for (int i = 0; i < n; ++i)
        somme += entrees[i];
    // The count is set before the lengths, which are then given by index.
    l->setNumDashes(n);
    l->setPatternLength(longueur);
    for (int i = 0; i < n; ++i) {
        // A sum of zero gives zero lengths instead of a division by zero.
        const double d = somme > 0 ? entrees[i] * longueur / somme : 0;
        l->setDashLengthAt(i, i % 2 == 0 ? -d : d);
    }
}

namespace {

// The kit layer of each document layer already made, for the drawing being
// written: an element's layer is found without its name.
const OdDbDatabase* gDessinCalques = nullptr;
// Indexed by the document's layer index; a null identifier marks a layer not made yet.
std::vector<OdDbObjectId> gCalquesFaits;

}  // namespace

OdDbObjectId KivToOdLayer(OdDbDatabase* db, uint32_t index) {
    // The drawing is recognised by its address alone. A later database may be allocated at the
    // same address, which is why ODWriteStream also resets this state itself.
    if (gDessinCalques != db) {
        gDessinCalques = db;
        gCalquesFaits.clear();
    }
    if (index < gCalquesFaits.size() && !gCalquesFaits[index].isNull())
        return gCalquesFaits[index];
    const OdDbObjectId id = KivToOdLayerFait(db, index);
    // A null result is not kept, so the layer is looked up again next time. The bound keeps a
    // stray huge index from growing the table to match.
    if (!id.isNull() && index < 65536) {
        if (gCalquesFaits.size() <= index)
            gCalquesFaits.resize(index + 1);
        gCalquesFaits[index] = id;
    }
    return id;
}

// Does the work behind KivToOdLayer: finds the layer by its corrected name or creates it. Gives a
// null identifier without an open database, a layer list or a layer at this index.
OdDbObjectId KivToOdLayerFait(OdDbDatabase* db, uint32_t index) {
    LCalque* liste = gNewKivBDD != nullptr ? gNewKivBDD->GetListeCalque() : nullptr;
    ECalque* calque = liste != nullptr ? liste->GetCalque(index) : nullptr;
    if (calque == nullptr)
        return {};
    char nomMac[kTailleNomElem] = {};
    calque->GetName(nomMac);
    std::string nom = platform::MacRomanToUtf8(nomMac);
    const std::string numero = std::to_string(index);
    if (nom.empty()) {
        // A nameless layer takes its number in the document itself, so the export can change the
        // document here.
        calque->SetName(numero.c_str());
        nom = numero;
    }
    liste->Unlock();
    CorrigePourOd(nom);
    // Layers whose names become equal once corrected share a single kit layer.
    if (OdDbObjectId id = db->layerTable().getAt(nom); !id.isNull())
        return id;
    OdDbLayerTableRecord* layer;
    try {
        layer = db->addLayer(nom);
    } catch (const OdError&) {
        // A name the kit refuses: the layer takes its number, in the
        // document too.
        if (ECalque* c = liste->GetCalque(index)) {
            c->SetName(numero.c_str());
            liste->Unlock();
        }
        // Another layer may already bear this number as its name; it is then reused. If the kit
        // refuses the number too, the OdError goes up and ends the export.
        if (OdDbObjectId id = db->layerTable().getAt(numero); !id.isNull())
            return id;
        layer = db->addLayer(numero);
    }
    // Reached only by a layer just created; one found by name keeps its own settings.
    layer->setColorIndex(7);
    layer->setLinetypeObjectId(db->linetypeTable().getAt("CONTINUOUS"));
    return layer->objectId();
}

// Follows the same path as the layers, with "Style" and the index as the fallback name, but leaves
// the document's style name unchanged. The height depends on gKivToAcadUnits, so the units must be
// chosen before.
OdDbObjectId KivToOdTextStyle(OdDbDatabase* db, uint32_t index) {
    auto* liste = gNewKivBDD != nullptr ? static_cast<STxtListe*>(gNewKivBDD->GetListeStyleTxt()) : nullptr;
    StyleTexte* style = liste != nullptr ? liste->GetStyle(index) : nullptr;
    if (style == nullptr)
        return {};
    const double taille = style->GetHauteurTexte() * gKivToAcadUnits;
    const char* police = style->GetPoliceName(0);
    const std::string fonte = police != nullptr ? platform::MacRomanToUtf8(police) : std::string();
    char nomMac[kTailleNomElem] = {};
    style->GetName(nomMac);
    // The height, font and name have been copied by now; the style must not be used after this.
    liste->Unlock();
    std::string nom = platform::MacRomanToUtf8(nomMac);
    CorrigePourOd(nom);
    // Tested after the correction, so a name made only of spaces gets the fallback as well.
    if (nom.empty())
        nom = "Style" + std::to_string(index);
    if (OdDbObjectId id = db->textStyleTable().getAt(nom); !id.isNull())
        return id;
    OdDbTextStyleTableRecord* s;
    try {
        s = db->addTextStyle(nom);
    } catch (const OdError&) {
        nom = "Style" + std::to_string(index);
        if (OdDbObjectId id = db->textStyleTable().getAt(nom); !id.isNull())
            return id;
        s = db->addTextStyle(nom);
    }
    s->setIsShapeFile(false);
    s->setTextSize(taille);
    s->setPriorSize(taille);
    s->setXScale(1.0);
    s->setObliquingAngle(0);
    s->setFileName("txt");
    if (!fonte.empty())
        s->setFont(fonte, false, false, 0, 0);
    return s->objectId();
}

// If the report cannot be opened the stream stays null; each write tests it, and the audit goes on
// with the console alone.
AuditInfo::AuditInfo(std::filesystem::path fichier) : fFichier(std::move(fichier)) {
    fFlux = std::fopen(fFichier.string().c_str(), "w");
}

AuditInfo::~AuditInfo() {
    // The report is closed before the verdict is printed, so it is complete when the message sends
    // the user to it.
    if (fFlux != nullptr)
        std::fclose(fFlux);
    const std::wstring nom = odUtf8ToWide(fFichier.string());
    if (fErreur)
        odPrintConsoleString(L"\n\nAudit error : Check \"%ls\" for errors.", nom.c_str());
    else
        odPrintConsoleString(L"\n\nAudit : ok.\n");
}

void AuditInfo::printInfo(std::string_view text) {
    // A string_view need not end with a zero, hence the explicit length.
    if (fFlux != nullptr)
        std::fprintf(fFlux, "%.*s\n", int(text.size()), text.data());
    if (getPrintDest() & kCmdLine)
        odPrintConsoleLine(text);
}

void AuditInfo::printError(std::string_view name, std::string_view value, std::string_view validation,
                           std::string_view defaultValue) {
    // Set whatever the print destination, since the destructor's verdict depends on it.
    fErreur = true;
    const std::string ligne = std::string(name) + " " + std::string(value) + " " + std::string(validation) + " " +
                              std::string(defaultValue);
    if (fFlux != nullptr)
        std::fprintf(fFlux, "%s\n", ligne.c_str());
    if (getPrintDest() & kCmdLine)
        odPrintConsoleLine(ligne);
}

// Sends the bytes to out; cible only names the drawing and places the audit report. Gives 0 when
// written, -1 for the DWG format or a kit error, -2 when the conversion does not open or another
// exception occurs. terminer runs inside the try block, so a failure while finishing the file is
// reported like a write error.
int16_t ODWriteStream(TKivDoc& doc, OdStreamBuf& out, const std::filesystem::path& cible, int16_t format,
                      const std::function<void()>& terminer) {
    if (format == kOdFormatDWG) {
        Question1(kMessagePasDeDWG);
        return -1;
    }
    // Declared outside the try block, so it closes after the database and the kit have gone.
    ConversionExport conversion(doc);
    if (!conversion.ouverte || gNewKivBDD == nullptr)
        return -2;
    const OdDb::DwgVersion version = OdExportVersion(gOdExportVersion.Get());
    const OdDb::SaveType type = format == kOdFormatDXF ? OdDb::kDxf : OdDb::kDxb;
    // Only the time category changes; the decimal point used for numbers is not affected.
    std::setlocale(LC_TIME, "");
    MyServices services;
    int16_t resultat = 0;
    try {
        // Must come before the database: locals are destroyed in reverse order, so the database is
        // released while the kit is still initialised.
        KitOuvert kit(services);
        std::filesystem::path dossier = cible.parent_path();
        // An export ended by an exception skips the reset further down, so the state is cleared
        // here too.
        gDessinCalques = nullptr;
        gCalquesFaits.clear();
        auto db = OdDbDatabase::createDatabase(true, 0);
        db->setSummaryComments("File was created by KiV");
        const double maintenant = MaintenantJulien();
        db->setTDUCREATE(maintenant);
        db->setTDUUPDATE(maintenant);
        const int32_t choix = gPref != nullptr && gPref->fDWGDXF != nullptr ? gPref->fDWGDXF->fUnites : 1;
        const Unite* unite = gNewKivBDD->GetUniteLongeur();
        const bool anglais = choix == 2 || (choix != 1 && unite != nullptr && unite->IsMetric());
        db->setMEASUREMENT(anglais ? 0 : 1);
        db->setLUNITS(anglais ? 4 : 2);
        db->setINSUNITS(anglais ? 1 : 4);
        // An inch is 2540 document units and a millimetre 100, matching the insertion units 1 and
        // 4 set above. A length of 250 document units is written as 2.5 in millimetres. Both
        // factors must change together, before elements and text styles are converted.
        gAcadToKivUnits = anglais ? 2540.0 : 100.0;
        gKivToAcadUnits = 1.0 / gAcadToKivUnits;
        for (const auto& t : kTypesLigne)
            addLinetype(db.get(), t.nom, kDescriptionLigne, t.longueur, t.entrees, t.n);
        // Document layers count from 1, the last included. Making them all here writes those
        // without elements too, and fills the table that KivToOdLayer answers from.
        if (LCalque* calques = gNewKivBDD->GetListeCalque())
            for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
                KivToOdLayer(db.get(), i);
        KivToOdBase(db.get());
        // The identifiers belong to this database and must not serve once it is gone.
        gDessinCalques = nullptr;
        gCalquesFaits.clear();
        {
            // The inner block ends the audit, with its closed report and its verdict, before the
            // database and the kit are released.
            AuditInfo audit(dossier / "AuditReport.txt");
            audit.setFixErrors(true);
            audit.setPrintDest(OdDbAuditInfo::kBoth);
            odPrintConsoleString(L"\n\n");
            db->auditDatabase(&audit);
            db->setFilename(cible.string());
            db->writeFile(out, type, version, false, 16);
            // A version the kit does not write (R13, R14) is written as the
            // nearest it writes: the report and the log say which.
            if (db->originalFileVersion() != version)
                audit.printInfo(std::string("Version ") + OdDb::DwgVersionToStr(version) + " is written as " +
                                OdDb::DwgVersionToStr(db->originalFileVersion()) + ".");
            // Only a file written whole is said saved.
            if (terminer)
                terminer();
            odPrintConsoleString(L"\nDatabase has been saved as %ls", odUtf8ToWide(db->getFilename()).c_str());
        }
    } catch (const OdError& e) {
        // The kit's text is shown as a value, never as a format.
        Question1("%s", e.description().c_str());
        resultat = -1;
    } catch (const std::exception&) {
        Question1(kMessageErreurInattendue);
        resultat = -2;
    }
    return resultat;
}

int16_t ODWrite(TKivDoc& doc, const std::filesystem::path& path, int16_t format) {
    // Refused before the stream is made, so the file at this path is left untouched.
    if (format == kOdFormatDWG) {
        Question1(kMessagePasDeDWG);
        return -1;
    }
    try {
        OdWrFileBuf out(path.string());
        // The file is closed through the callback, so an error on closing is caught and shown by
        // ODWriteStream; the catch below serves a file that cannot be opened.
        return ODWriteStream(doc, out, path, format, [&out] { out.close(); });
    } catch (const OdError& e) {
        Question1("%s", e.description().c_str());
        return -1;
    }
}

namespace {

int16_t ExporterDans(TKivDoc& doc, TKivFile* file, int16_t format) {
    if (file == nullptr)
        return -1;
    // The document's save writes beside the chosen file: the log and the
    // report name the chosen one.
    std::filesystem::path cible = file->GetPath();
    // Removes only the last extension: "plan.dxf.kivsave" becomes "plan.dxf".
    if (cible.extension() == ".kivsave")
        cible.replace_extension();
    FluxKivFile flux(file);
    const int16_t r = ODWriteStream(doc, flux, cible, format, [&flux] { flux.Terminer(); });
    // The user has been told why.
    return r == 0 ? int16_t(0) : TKivDoc::kExportAbandonne;
}

}  // namespace

int16_t ExporterDXF(TKivDoc& doc, TKivFile* file) {
    return ExporterDans(doc, file, kOdFormatDXF);
}

int16_t ExporterDXFBinaire(TKivDoc& doc, TKivFile* file) {
    return ExporterDans(doc, file, kOdFormatDXB);
}

}  // namespace kiv::exchange
