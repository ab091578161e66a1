// Writes a drawing database as ASCII or binary DXF, R12 (AC1009) or 2000 to
// 2013 (AC1015 to AC1027). The table records, blocks and entities come from
// the database; what every reader expects of a drawing besides (the active
// viewport, the application "ACAD", the dimension style "Standard", the
// block records, the layouts and the root dictionaries) is written here.
// Handles are given at writing time, in the database's order.
//
// R12 knows no multi-line text and no hatch: a multi-line text is written
// as one single-line text per paragraph, its escaped characters plain and
// its other formatting codes left as they are; a hatch is left out (its
// outline, written apart, stays).
//
// A caret in a text's contents is written "^ ", which readers take for a
// caret (alone it would make a control character of the next one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dxf/OdDbDatabase.h"

class OdDbBlockTableRecord;
class OdDbEntity;
class OdDbSymbolTableRecord;
class OdStreamBuf;

class OdDxfWriter {
public:
    // Versions below AC1015 other than AC1009 are written as AC1015.
    OdDxfWriter(OdStreamBuf& out, bool binary, OdDb::DwgVersion version, int precision);
    // The version actually written.
    OdDb::DwgVersion version() const { return version_; }
    // Writes the whole drawing; the stream's OdError when it refuses bytes.
    void write(OdDbDatabase& db);

private:
    bool r12() const { return version_ == OdDb::vAC09; }
    // Pairs.
    void str(int code, std::string_view s);
    void real(int code, double d);
    void i16(int code, int v);
    void i32(int code, int32_t v);
    void boolean(int code, bool v);
    void handle(int code, uint64_t h);
    void point(int code, double x, double y, double z);
    void code(int c);
    void flush(bool all);
    // A text as the version stores it: UTF-8 from AC1021 on, else ASCII
    // with \U+XXXX escapes; control characters become blanks. With
    // `caret` (a text's contents), a caret is followed by a blank.
    std::string_view encode(std::string_view s, bool caret = false);

    uint64_t next() { return nextHandle_++; }
    void header(OdDbDatabase& db);
    void tables(OdDbDatabase& db);
    void tableHead(std::string_view name, uint64_t h, int count, std::string_view subclass = {});
    void recordHead(std::string_view type, uint64_t h, uint64_t table, std::string_view subclass);
    void blocks(OdDbDatabase& db);
    void entities(OdDbDatabase& db);
    void objects(OdDbDatabase& db);
    void entity(const OdDbEntity* e, uint64_t owner);
    void entityHead(std::string_view type, const OdDbEntity* e, uint64_t h, uint64_t owner, bool paper = false);

    OdStreamBuf& out_;
    bool binary_;
    OdDb::DwgVersion version_;
    int precision_;
    std::string buffer_;
    std::string text_;
    uint64_t nextHandle_ = 1;
    // Handles of what the writer makes itself.
    uint64_t hVportTable_ = 0, hLtypeTable_ = 0, hLayerTable_ = 0, hStyleTable_ = 0, hViewTable_ = 0,
             hUcsTable_ = 0, hAppidTable_ = 0, hDimstyleTable_ = 0, hBlockTable_ = 0, hVport_ = 0,
             hAppid_ = 0, hDimstyle_ = 0, hRootDict_ = 0, hGroupDict_ = 0, hLayoutDict_ = 0,
             hModelLayout_ = 0, hPaperLayout_ = 0;
};
