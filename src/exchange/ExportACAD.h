// The DWG/DXF export: the drawing kit's database prepared from a document
// (version, units, dates, summary, line types, layers, text styles), the
// elements written into it (ProcSaveOd.h), its audit with the report
// "AuditReport.txt" beside the target, and the file written. The kit writes
// ASCII and binary DXF; it writes no DWG.
//
// The log "KIV.OUT" receives the audit's lines, "\nDatabase has been saved
// as <file>" and the verdict "\n\nAudit : ok.\n" (or the audit error line
// naming the report). A version the kit does not write (AC1012, AC1014) is
// written as AC1015, and the report and the log say so before the file is
// said saved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbObject.h"

class OdStreamBuf;
class TKivDoc;
class TKivFile;

namespace kiv::exchange {

// The save formats of the export: 2 DWG, 3 DXF, anything else binary DXF.
inline constexpr int16_t kOdFormatDWG = 2;
inline constexpr int16_t kOdFormatDXF = 3;
inline constexpr int16_t kOdFormatDXB = 4;

// The kit version of an export version preference (2 AC1024 ... 8 AC1009;
// any other value AC1027).
OdDb::DwgVersion OdExportVersion(int16_t preference);

// Writes the document to `path`: 0, -1 when a kit error stopped it (shown),
// -2 for any other failure (shown). A DWG is refused with -1 and a message.
int16_t ODWrite(TKivDoc& doc, const std::filesystem::path& path, int16_t format);
// The same into a stream; `cible` names the file for the log and the audit
// report (which goes into its folder); `terminer`, when given, makes sure
// that everything written reached the file (OdError otherwise) before the
// log says it was saved.
int16_t ODWriteStream(TKivDoc& doc, OdStreamBuf& out, const std::filesystem::path& cible, int16_t format,
                      const std::function<void()>& terminer = {});

// The document's side of the two DXF exports of File > Export… (the file
// is written beside the chosen one and takes its place once written whole).
int16_t ExporterDXF(TKivDoc& doc, TKivFile* file);
int16_t ExporterDXFBinaire(TKivDoc& doc, TKivFile* file);

// Corrects a kit name: '[' 'A', ']' 'B', ',' 'C', '/' 'D', '"' 'E', then
// the leading blanks go.
void CorrigePourOd(std::string& name);
// A kit colour by red, green and blue from a packed 0xRRGGBB colour.
OdCmColor KivToOdColor(uint32_t couleur);
// The kit layer made for the document's layer `index` (1-based) of
// gNewKivBDD, made on first use; null when the document has none. An
// unnamed layer, or one whose name the kit refuses, takes its index as its
// name, in the document too.
OdDbObjectId KivToOdLayer(OdDbDatabase* db, uint32_t index);
// The kit text style made for the document's text style `index`; null
// when none.
OdDbObjectId KivToOdTextStyle(OdDbDatabase* db, uint32_t index);
// One line type record: dash i is entry i × length ÷ (sum of the entries),
// negative (a space) for the first, third ... entry.
void addLinetype(OdDbDatabase* db, const char* name, const char* description, double longueur,
                 const double* entrees, int n);
// The kit's block name of a dimension end type.
const char* KivToOdExtremiteCotation(int16_t type);

// The audit report: every line of the audit into the file, with the
// verdict in the log when it ends.
class AuditInfo : public OdDbAuditInfo {
public:
    explicit AuditInfo(std::filesystem::path fichier);
    ~AuditInfo() override;
    AuditInfo(const AuditInfo&) = delete;
    AuditInfo& operator=(const AuditInfo&) = delete;
    void printInfo(std::string_view text) override;
    void printError(std::string_view name, std::string_view value, std::string_view validation,
                    std::string_view defaultValue) override;
    bool ErreurSignalee() const { return fErreur; }

private:
    std::filesystem::path fFichier;
    std::FILE* fFlux = nullptr;
    bool fErreur = false;
};

}  // namespace kiv::exchange
