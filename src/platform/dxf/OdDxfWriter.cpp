/*
 * Writes a drawing database as an ASCII or binary DXF file. OdDbDatabase::writeFile() checks the
 * drawing, builds an OdDxfWriter and calls write(), which numbers all objects and then emits the
 * sections in their fixed order. The section methods know the drawing's structure, while the small
 * pair writers (str, real, i16, i32 and the like) hide the difference between text and binary and
 * append to buffer_, which goes to the stream in large pieces. Handles must be settled before the
 * header, since the header states the seed and records refer to each other by handle. R12 output
 * leaves out handles, subclass markers and the objects section.
 */
#include "platform/dxf/OdDxfWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdDxfPairReader.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

namespace {

// The database's angles are in radians, DXF's in degrees.
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr size_t kFlushSize = 1 << 20;

// The paragraphs of a multi-line text's contents as plain text: "\P" ends
// a paragraph, the escaped backslash and braces are their characters, a
// brace of a group goes; other formatting codes are left as they are.
std::vector<std::string> plainParagraphs(std::string_view contents) {
    // Starts with one empty paragraph, so empty contents still give one entry. "a\Pb" gives "a"
    // and "b"; a lone backslash at the very end is kept as a character.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < contents.size(); ++i) {
        const char c = contents[i];
        if (c == '{' || c == '}')
            continue;
        if (c != '\\' || i + 1 == contents.size()) {
            out.back() += c;
            continue;
        }
        const char d = contents[++i];
        if (d == 'P')
            out.emplace_back();
        else if (d == '\\' || d == '{' || d == '}')
            out.back() += d;
        else
            out.back().append({c, d});
    }
    return out;
}

bool isLayoutName(std::string_view n) {
    return odNamesEqual(n, "*Model_Space") || odNamesEqual(n, "*Paper_Space");
}

}  // namespace

OdDxfWriter::OdDxfWriter(OdStreamBuf& out, bool binary, OdDb::DwgVersion version, int precision)
    : out_(out), binary_(binary), precision_(precision < 1 ? 1 : precision > 17 ? 17 : precision) {
    // A version outside this list is written as vAC15. writeFile() reads the choice back through
    // version().
    switch (version) {
        case OdDb::vAC09:
        case OdDb::vAC15:
        case OdDb::vAC18:
        case OdDb::vAC21:
        case OdDb::vAC24:
        case OdDb::vAC27: version_ = version; break;
        default: version_ = OdDb::vAC15; break;
    }
    // The slack above kFlushSize lets the buffer pass the threshold a little without reallocating.
    buffer_.reserve(kFlushSize + 4096);
}

// --- pairs ---

void OdDxfWriter::flush(bool all) {
    // With all false this only acts once a megabyte has gathered. Of the pair writers only str()
    // calls it, so a long run of numbers stays in the buffer until the next string.
    if (buffer_.size() >= kFlushSize || (all && !buffer_.empty())) {
        out_.putBytes(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
}

void OdDxfWriter::code(int c) {
    // Binary R12 uses one byte per code, with 255 as the mark that a two-byte code follows; hence
    // 255 itself is written FF FF 00. Later binary files always use two bytes, low byte first.
    // ASCII pads the code to three columns, so 0 becomes two blanks and "0".
    if (binary_) {
        if (r12()) {
            if (c >= 255) {
                buffer_.push_back(char(255));
                buffer_.push_back(char(c & 0xFF));
                buffer_.push_back(char(c >> 8));
            } else {
                buffer_.push_back(char(c));
            }
        } else {
            buffer_.push_back(char(c & 0xFF));
            buffer_.push_back(char(c >> 8));
        }
        return;
    }
    char text[8];
    char* end = std::to_chars(text, text + sizeof text, c).ptr;
    const size_t n = size_t(end - text);
    if (n < 3)
        buffer_.append(3 - n, ' ');
    buffer_.append(text, n);
    buffer_.push_back('\n');
}

std::string_view OdDxfWriter::encode(std::string_view s, bool caret) {
    // The result is a view of text_, which the next call overwrites: hand it to str() before
    // encoding anything else.
    text_.clear();
    // From vAC21 on, valid sequences are copied as they are. Earlier versions get pure ASCII: C3
    // A9 becomes "\U+00E9", and a character beyond U+FFFF, which four digits cannot hold, becomes
    // a question mark.
    const bool utf8 = version_ >= OdDb::vAC21;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            // Control characters become blanks; a line feed inside a value would otherwise end it
            // early in an ASCII file and put all later pairs out of step.
            text_.push_back(c < 32 ? ' ' : char(c));
            // A caret followed by a blank is a caret: alone, it would make
            // a control character of the next one.
            if (caret && c == '^')
                text_.push_back(' ');
            ++i;
            continue;
        }
        // A UTF-8 sequence; a broken one counts as its first byte alone.
        int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool ok = len > 1 && i + size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (d & 0xC0) == 0x80;
            cp = cp << 6 | (d & 0x3F);
        }
        // A broken sequence is written as the escape \U+FFFD even in UTF-8 versions, since only
        // intact bytes are copied. Reading resumes at the very next byte.
        if (!ok) {
            cp = 0xFFFD;
            len = 1;
        }
        if (utf8 && ok) {
            text_.append(s.substr(i, size_t(len)));
        } else if (cp <= 0xFFFF) {
            char esc[12];
            std::snprintf(esc, sizeof esc, "\\U+%04X", unsigned(cp));
            text_.append(esc);
        } else {
            text_.push_back('?');
        }
        i += size_t(len);
    }
    return text_;
}

void OdDxfWriter::str(int c, std::string_view s) {
    code(c);
    buffer_.append(s);
    // Binary strings end with a zero byte, ASCII ones with the line. The string itself is written
    // as given, so names and texts from the drawing must pass through encode() first.
    buffer_.push_back(binary_ ? '\0' : '\n');
    flush(false);
}

void OdDxfWriter::real(int c, double d) {
    // Infinities and NaN have no form in DXF's number syntax, so they are written as zero.
    if (!std::isfinite(d))
        d = 0;
    if (d == 0)
        d = 0;  // no negative zero
    code(c);
    if (binary_) {
        char b[8];
        std::memcpy(b, &d, 8);
        // Doubles are stored low byte first in the file, whatever the machine's own order.
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(b, b + 8);
        buffer_.append(b, 8);
        return;
    }
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, d, std::chars_format::general, precision_).ptr;
    buffer_.append(text, size_t(end - text));
    // Keeps whole numbers recognizable as reals: 100 is written "100.0", while "1e+20" already
    // shows its kind and stays.
    if (std::memchr(text, '.', size_t(end - text)) == nullptr && std::memchr(text, 'e', size_t(end - text)) == nullptr)
        buffer_.append(".0");
    buffer_.push_back('\n');
}

void OdDxfWriter::i16(int c, int v) {
    code(c);
    if (binary_) {
        // Values are cut to 16 bits in both formats. In ASCII they are right-aligned in six
        // columns, so 70 takes four leading blanks.
        const auto u = uint16_t(int16_t(v));
        buffer_.push_back(char(u & 0xFF));
        buffer_.push_back(char(u >> 8));
        return;
    }
    char text[12];
    char* end = std::to_chars(text, text + sizeof text, int16_t(v)).ptr;
    if (end - text < 6)
        buffer_.append(size_t(6 - (end - text)), ' ');
    buffer_.append(text, size_t(end - text));
    buffer_.push_back('\n');
}

void OdDxfWriter::i32(int c, int32_t v) {
    code(c);
    if (binary_) {
        const auto u = uint32_t(v);
        for (int k = 0; k < 4; ++k)
            buffer_.push_back(char((u >> (8 * k)) & 0xFF));
        return;
    }
    char text[16];
    char* end = std::to_chars(text, text + sizeof text, v).ptr;
    buffer_.append(text, size_t(end - text));
    buffer_.push_back('\n');
}

void OdDxfWriter::boolean(int c, bool v) {
    // Takes a single byte in binary files, unlike the two of i16(); in ASCII the two look alike.
    code(c);
    if (binary_)
        buffer_.push_back(v ? 1 : 0);
    else
        buffer_.append(v ? "     1\n" : "     0\n");
}

void OdDxfWriter::handle(int c, uint64_t h) {
    // Upper-case hexadecimal, as OdDbHandle::ascii gives it, without a
    // string of its own.
    char text[20];
    // Handles are strings even in binary files, hence the detour through str(). Zero gives "0",
    // which stands for no owner.
    char* end = std::to_chars(text, text + sizeof text, h, 16).ptr;
    for (char* p = text; p < end; ++p)
        if (*p >= 'a')
            *p = char(*p - 'a' + 'A');
    str(c, std::string_view(text, size_t(end - text)));
}

void OdDxfWriter::point(int c, double x, double y, double z) {
    // DXF spaces a point's coordinates ten codes apart: 11 gives 11, 21, 31 and 210 gives 210,
    // 220, 230.
    real(c, x);
    real(c + 10, y);
    real(c + 20, z);
}

// --- the drawing ---

void OdDxfWriter::write(OdDbDatabase& db) {
    // Handles: what the writer makes first, then every object of the
    // database, then the vertices, sequence ends and block ends as they
    // come (counted here so that the seed covers them).
    if (!r12()) {
        // These belong to tables, dictionaries and layouts that have no object in the database, so
        // the writer keeps their handles itself. Several are referred to before they are written,
        // such as the layouts from the block records.
        for (uint64_t* h : {&hVportTable_, &hLtypeTable_, &hLayerTable_, &hStyleTable_, &hViewTable_,
                            &hUcsTable_, &hAppidTable_, &hDimstyleTable_, &hBlockTable_, &hVport_, &hAppid_,
                            &hDimstyle_, &hRootDict_, &hGroupDict_, &hLayoutDict_, &hModelLayout_,
                            &hPaperLayout_})
            *h = next();
    }
    // Objects are renumbered at every write, and this must precede the first section: owners,
    // layouts and the seed rely on the new values.
    for (OdDbObject* o : db.objects_)
        o->setDbHandle(OdDbHandle(next()));
    // The sentinel is what tells a binary file from an ASCII one, so it has to be the first thing
    // in the buffer.
    if (binary_)
        buffer_.append(OdDxfPairReader::kBinarySentinel);
    header(db);
    if (!r12()) {
        str(0, "SECTION");
        str(2, "CLASSES");
        str(0, "ENDSEC");
    }
    tables(db);
    blocks(db);
    entities(db);
    if (!r12())
        objects(db);
    str(0, "EOF");
    flush(true);
}

void OdDxfWriter::header(OdDbDatabase& db) {
    // Counts the handles that next() gives out after the header: one per vertex plus one for
    // SEQEND, and two per block for BLOCK and ENDBLK. A polyline of 4 vertices adds 5. Any new
    // call of next() in blocks() or entity() must be counted here too, or the seed could fall
    // among handles in use.
    uint64_t extra = 0;
    for (OdDbObject* o : db.objects_) {
        if (auto* p = OdDb3dPolyline::cast(o))
            extra += p->vertices().size() + 1;
        else if (OdDbBlockTableRecord::cast(o) != nullptr)
            extra += 2;
    }
    str(0, "SECTION");
    str(2, "HEADER");
    str(9, "$ACADVER");
    str(1, OdDb::DwgVersionToStr(version_));
    if (!r12()) {
        str(9, "$DWGCODEPAGE");
        // Below vAC21 encode() leaves only ASCII, so the texts read the same under any page named
        // here.
        str(3, "ANSI_1252");
    }
    str(9, "$INSBASE");
    point(10, 0, 0, 0);
    str(9, "$LUNITS");
    i16(70, db.lUnits_);
    str(9, "$CLAYER");
    // Layer "0" can be named without a look-up, as writeFile() refuses a drawing that lacks it.
    str(8, "0");
    // R12 has no measurement of its own: it is written all the same, so
    // that a metric drawing reads back metric.
    str(9, "$MEASUREMENT");
    i16(70, db.measurement_);
    if (!r12()) {
        str(9, "$INSUNITS");
        i16(70, db.insUnits_);
        str(9, "$TDUCREATE");
        real(40, db.tduCreate_);
        str(9, "$TDUUPDATE");
        real(40, db.tduUpdate_);
        str(9, "$HANDSEED");
        handle(5, nextHandle_ + extra + 1);
    } else {
        // R12 gets the same two times under $TDCREATE and $TDUPDATE.
        str(9, "$TDCREATE");
        real(40, db.tduCreate_);
        str(9, "$TDUPDATE");
        real(40, db.tduUpdate_);
    }
    str(0, "ENDSEC");
}

void OdDxfWriter::tableHead(std::string_view name, uint64_t h, int count, std::string_view subclass) {
    str(0, "TABLE");
    str(2, name);
    if (!r12()) {
        handle(5, h);
        // Tables have no owner but the database, hence the zero.
        handle(330, 0);
        str(100, "AcDbSymbolTable");
    }
    i16(70, count);
    // The extra marker comes after the count; only DIMSTYLE passes one.
    if (!r12() && !subclass.empty())
        str(100, subclass);
}

void OdDxfWriter::recordHead(std::string_view type, uint64_t h, uint64_t table, std::string_view subclass) {
    // DIMSTYLE and VPORT records write their own heads; the former needs code 105 for its handle.
    str(0, type);
    if (!r12()) {
        handle(5, h);
        handle(330, table);
        str(100, "AcDbSymbolTableRecord");
        str(100, subclass);
    }
}

void OdDxfWriter::tables(OdDbDatabase& db) {
    str(0, "SECTION");
    str(2, "TABLES");

    // The active viewport.
    tableHead("VPORT", hVportTable_, 1);
    str(0, "VPORT");
    if (!r12()) {
        handle(5, hVport_);
        handle(330, hVportTable_);
        str(100, "AcDbSymbolTableRecord");
        str(100, "AcDbViewportTableRecord");
    }
    str(2, "*Active");
    i16(70, 0);
    point(10, 0, 0, 0);
    point(11, 1, 1, 0);
    point(12, 0, 0, 0);
    real(40, 1000);
    real(41, 1.5);
    str(0, "ENDTAB");

    tableHead("LTYPE", hLtypeTable_, int(db.linetypes_->records().size()));
    for (OdDbObjectId id : db.linetypes_->records()) {
        auto* l = static_cast<const OdDbLinetypeTableRecord*>(id.openObject());
        recordHead("LTYPE", l->getDbHandle().value(), hLtypeTable_, "AcDbLinetypeTableRecord");
        str(2, encode(l->getName()));
        i16(70, 0);
        str(3, encode(l->comments()));
        i16(72, 65);
        // The number of 49 pairs below must equal this count; both come from numDashes().
        i16(73, l->numDashes());
        real(40, l->patternLength());
        for (int i = 0; i < l->numDashes(); ++i) {
            real(49, l->dashLengthAt(i));
            if (!r12())
                i16(74, 0);
        }
    }
    str(0, "ENDTAB");

    tableHead("LAYER", hLayerTable_, int(db.layers_->records().size()));
    for (OdDbObjectId id : db.layers_->records()) {
        auto* l = static_cast<const OdDbLayerTableRecord*>(id.openObject());
        recordHead("LAYER", l->getDbHandle().value(), hLayerTable_, "AcDbLayerTableRecord");
        str(2, encode(l->getName()));
        // Passes on only bits 1, 2 and 4: frozen, frozen in new viewports and locked.
        i16(70, l->flags() & 0x7);
        int16_t colour = l->color().nearestColorIndex();
        // The sign of code 62 tells whether the layer is off, so the colour must be a plain index
        // from 1 to 255. Zero could not carry a sign and a layer cannot take its colour from a
        // layer; both fall back to 7. A red layer that is off gives -1.
        if (colour < 1 || colour > 255)
            colour = 7;
        i16(62, l->isOff() ? -colour : colour);
        str(6, encode(l->linetypeName().empty() ? std::string_view("Continuous") : l->linetypeName()));
        if (!r12()) {
            boolean(290, l->isPlottable());
            i16(370, l->lineWeight());
        }
    }
    str(0, "ENDTAB");

    tableHead("STYLE", hStyleTable_, int(db.textStyles_->records().size()));
    for (OdDbObjectId id : db.textStyles_->records()) {
        auto* s = static_cast<const OdDbTextStyleTableRecord*>(id.openObject());
        recordHead("STYLE", s->getDbHandle().value(), hStyleTable_, "AcDbTextStyleTableRecord");
        str(2, encode(s->getName()));
        // Keeps bit 1 (a shape file) and bit 4 (vertical text) of the flags.
        i16(70, s->flags() & 0x5);
        real(40, s->textSize());
        real(41, s->xScale());
        real(50, s->obliquingAngle() * kDegrees);
        i16(71, 0);
        real(42, s->priorSize());
        str(3, encode(s->fileName()));
        str(4, encode(s->bigFontFileName()));
        std::string_view face;
        bool bold, italic;
        int charset, pitch;
        s->font(face, bold, italic, charset, pitch);
        // A TrueType face has no code of its own in the record and travels as extended data. That
        // starts with 1001 and an application name, here the "ACAD" that the APPID table registers
        // below.
        if (!r12() && !face.empty()) {
            str(1001, "ACAD");
            str(1000, encode(face));
            // Packs the font's traits into one integer: bold with character set 0 and pitch 34
            // gives 0x1000022, or 16777250.
            i32(1071, int32_t((italic ? 0x2000000 : 0) | (bold ? 0x1000000 : 0) | (charset & 0xFF) << 8 |
                              (pitch & 0xFF)));
        }
    }
    str(0, "ENDTAB");

    tableHead("VIEW", hViewTable_, 0);
    str(0, "ENDTAB");
    tableHead("UCS", hUcsTable_, 0);
    str(0, "ENDTAB");

    tableHead("APPID", hAppidTable_, 1);
    recordHead("APPID", hAppid_, hAppidTable_, "AcDbRegAppTableRecord");
    str(2, "ACAD");
    i16(70, 0);
    str(0, "ENDTAB");

    tableHead("DIMSTYLE", hDimstyleTable_, 1, "AcDbDimStyleTable");
    if (!r12())
        i16(71, 0);
    str(0, "DIMSTYLE");
    if (!r12()) {
        // A dimension style's handle goes under 105 instead of 5, which is why recordHead() does
        // not serve here.
        handle(105, hDimstyle_);
        handle(330, hDimstyleTable_);
        str(100, "AcDbSymbolTableRecord");
        str(100, "AcDbDimStyleTableRecord");
    }
    str(2, "Standard");
    i16(70, 0);
    str(0, "ENDTAB");

    if (!r12()) {
        tableHead("BLOCK_RECORD", hBlockTable_, int(db.blocks_->records().size()));
        for (OdDbObjectId id : db.blocks_->records()) {
            auto* b = static_cast<const OdDbBlockTableRecord*>(id.openObject());
            recordHead("BLOCK_RECORD", b->getDbHandle().value(), hBlockTable_, "AcDbBlockTableRecord");
            str(2, encode(b->getName()));
            // Ties the two layout blocks to the LAYOUT objects that objects() writes; their
            // closing 330 pair points back here. Ordinary blocks keep zero.
            uint64_t layout = 0;
            if (odNamesEqual(b->getName(), "*Model_Space"))
                layout = hModelLayout_;
            else if (odNamesEqual(b->getName(), "*Paper_Space"))
                layout = hPaperLayout_;
            handle(340, layout);
        }
        str(0, "ENDTAB");
    }
    str(0, "ENDSEC");
}

void OdDxfWriter::blocks(OdDbDatabase& db) {
    str(0, "SECTION");
    str(2, "BLOCKS");
    for (OdDbObjectId id : db.blocks_->records()) {
        auto* b = static_cast<const OdDbBlockTableRecord*>(id.openObject());
        const uint64_t hb = b->getDbHandle().value();
        const bool paper = odNamesEqual(b->getName(), "*Paper_Space");
        // The head of BLOCK and ENDBLK.
        auto tete = [&](std::string_view type, std::string_view sousClasse) {
            str(0, type);
            if (!r12()) {
                handle(5, next());
                handle(330, hb);
                str(100, "AcDbEntity");
                if (paper)
                    i16(67, 1);
            }
            str(8, "0");
            if (!r12())
                str(100, sousClasse);
        };
        // Inner entities must stand between BLOCK and ENDBLK; that position is what assigns them
        // to the block, as R12 files carry no owner handle.
        tete("BLOCK", "AcDbBlockBegin");
        str(2, encode(b->getName()));
        i16(70, b->isAnonymous() ? 1 : 0);
        point(10, b->origin().x, b->origin().y, b->origin().z);
        str(3, encode(b->getName()));
        str(1, "");
        // The layouts' entities go into the entities section.
        if (!isLayoutName(b->getName()))
            for (OdDbObjectId e : b->entities())
                entity(OdDbEntity::cast(e.openObject()), hb);
        tete("ENDBLK", "AcDbBlockEnd");
    }
    str(0, "ENDSEC");
}

void OdDxfWriter::entities(OdDbDatabase& db) {
    str(0, "SECTION");
    str(2, "ENTITIES");
    // Should the model space not open as a block record, the section is still written, but empty.
    if (auto* ms = OdDbBlockTableRecord::cast(db.getModelSpaceId().openObject()))
        for (OdDbObjectId e : ms->entities())
            entity(OdDbEntity::cast(e.openObject()), ms->getDbHandle().value());
    str(0, "ENDSEC");
}

void OdDxfWriter::entityHead(std::string_view type, const OdDbEntity* e, uint64_t h, uint64_t owner, bool paper) {
    // Writes the properties shared by all entities. Those at their default are left out: a reader
    // takes a missing linetype, colour or line weight as ByLayer. The order matters, as the handle
    // and owner belong before the AcDbEntity marker.
    str(0, type);
    if (!r12()) {
        handle(5, h);
        handle(330, owner);
        str(100, "AcDbEntity");
        if (paper)
            i16(67, 1);
    }
    std::string_view layer = e->layer();
    str(8, encode(layer.empty() ? std::string_view("0") : layer));
    if (!odNamesEqual(e->linetype(), "ByLayer"))
        str(6, encode(e->linetype()));
    const OdCmColor& c = e->color();
    if (c.isByBlock())
        i16(62, 0);
    else if (c.isByACI())
        i16(62, c.colorIndex());
    else if (c.isByColor()) {
        // A true colour is written twice: the nearest index for readers that know only the palette
        // and, from vAC18, the exact value under 420. Red 255, green 128, blue 0 gives 0xFF8000,
        // or 16744448.
        i16(62, c.nearestColorIndex());
        if (version_ >= OdDb::vAC18)
            i32(420, int32_t(uint32_t(c.red()) << 16 | uint32_t(c.green()) << 8 | c.blue()));
    }
    if (!r12() && e->lineWeight() != OdDb::kLnWtByLayer)
        i16(370, e->lineWeight());
}

void OdDxfWriter::entity(const OdDbEntity* e, uint64_t owner) {
    // Covers ids that do not open as an entity; they leave no trace in the file.
    if (e == nullptr)
        return;
    const uint64_t h = e->getDbHandle().value();
    auto normal = [&](const OdGeVector3d& n) {
        // The normal (0, 0, 1) is DXF's default and is omitted. The comparison is exact, so a
        // normal that is only nearly vertical is written out.
        if (!(n.x == 0 && n.y == 0 && n.z == 1))
            point(210, n.x, n.y, n.z);
    };
    if (auto* l = OdDbLine::cast(e)) {
        entityHead("LINE", e, h, owner);
        if (!r12())
            str(100, "AcDbLine");
        if (l->thickness() != 0)
            real(39, l->thickness());
        // A line's end points are in world coordinates even with a tilted normal, so they are not
        // converted as a circle's centre is.
        point(10, l->startPoint().x, l->startPoint().y, l->startPoint().z);
        point(11, l->endPoint().x, l->endPoint().y, l->endPoint().z);
        normal(l->normal());
    } else if (OdDbArc::cast(e) != nullptr || OdDbCircle::cast(e) != nullptr) {
        // Arcs are circles with their angles; the centre is in the object
        // coordinates of the normal.
        auto* a = OdDbArc::cast(e);
        // The arc is asked first in every choice below, so ci is used only when a is null.
        auto* ci = OdDbCircle::cast(e);
        const OdGeVector3d n = a != nullptr ? a->normal() : ci->normal();
        const OdGePoint3d centre = a != nullptr ? a->center() : ci->center();
        const double epaisseur = a != nullptr ? a->thickness() : ci->thickness();
        entityHead(a != nullptr ? "ARC" : "CIRCLE", e, h, owner);
        if (!r12())
            str(100, "AcDbCircle");
        // By DXF's arbitrary-axis rule, a centre (5, 2, 0) under the normal (0, 0, -1) becomes
        // (-5, 2, 0).
        const OdGePoint3d c = OdGeOcs(n).toOcs(centre);
        if (epaisseur != 0)
            real(39, epaisseur);
        point(10, c.x, c.y, c.z);
        real(40, a != nullptr ? a->radius() : ci->radius());
        normal(n);
        if (a != nullptr) {
            // The angles belong to a second subclass, so this marker must follow the centre,
            // radius and normal, which are read under AcDbCircle.
            if (!r12())
                str(100, "AcDbArc");
            real(50, a->startAngle() * kDegrees);
            real(51, a->endAngle() * kDegrees);
        }
    } else if (auto* f = OdDbFace::cast(e)) {
        entityHead("3DFACE", e, h, owner);
        if (!r12())
            str(100, "AcDbFace");
        int invisible = 0;
        for (int i = 0; i < 4; ++i) {
            OdGePoint3d p;
            f->getVertexAt(i, p);
            // The corners use codes 10 to 13 with their y and z codes. Each hidden edge sets its
            // own bit: edges 0 and 2 hidden give 1 + 4 = 5.
            point(10 + i, p.x, p.y, p.z);
            if (!f->isEdgeVisibleAt(i))
                invisible |= 1 << i;
        }
        i16(70, invisible);
    } else if (auto* t = OdDbMText::cast(e)) {
        const auto* style = OdDbTextStyleTableRecord::cast(t->textStyle().openObject());
        // A text whose style does not open still needs a name that exists, so it takes "Standard".
        const std::string_view styleName = style != nullptr ? style->getName() : std::string_view("Standard");
        // R12 knows no MTEXT, so the contents are split into TEXT entities. All may share h
        // because no handle is written in this version.
        if (r12()) {
            // One single-line text per paragraph, their tops at the location.
            const OdGeOcs ocs(t->normal());
            const OdGeVector3d dir = t->direction();
            const OdGeVector3d up = t->normal().crossProduct(dir).normal();
            const std::vector<std::string> paragraphs = plainParagraphs(t->contents());
            for (size_t line = 0; line < paragraphs.size(); ++line) {
                // Moves down from the location to the baseline: one text height for the first
                // line, then 1.6667 heights more for each further one. With height 3 the first two
                // baselines lie 3 and about 8 below. The offset is computed in world space and
                // only then converted to object coordinates.
                const OdGePoint3d base =
                    t->location() + up * (-t->textHeight() * (line == 0 ? 1.0 : 1.0 + double(line) * 1.6667));
                const OdGePoint3d p = ocs.toOcs(base);
                entityHead("TEXT", e, h, owner);
                point(10, p.x, p.y, p.z);
                real(40, t->textHeight());
                str(1, encode(paragraphs[line], true));
                if (t->rotation() != 0)
                    real(50, t->rotation() * kDegrees);
                str(7, encode(styleName));
                normal(t->normal());
            }
            return;
        }
        entityHead("MTEXT", e, h, owner);
        str(100, "AcDbMText");
        point(10, t->location().x, t->location().y, t->location().z);
        real(40, t->textHeight());
        real(41, t->width());
        i16(71, t->attachment());
        i16(72, 1);
        // This view lies in text_, so nothing may be encoded until the last chunk is out; the
        // style name is therefore encoded after it.
        std::string_view text = encode(t->contents(), true);
        // Chunks of 250 bytes, never cutting an escape or a character.
        while (text.size() > 250) {
            size_t n = 250;
            // Steps back while the next chunk would begin with a UTF-8 continuation byte.
            while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
                --n;
            const size_t esc = text.substr(0, n).rfind("\\U+");
            // An escape is 7 bytes long. One that starts at 246 would end at 253, past the cut at
            // 250, so the chunk stops at 246 and the escape opens the next.
            if (esc != std::string_view::npos && esc + 7 > n)
                n = esc;
            // Keeps a caret together with the blank that encode() puts after it.
            if (n > 0 && text[n - 1] == '^')
                --n;
            // Guarantees progress: an empty chunk would make the loop run forever.
            if (n == 0)
                n = 250;
            str(3, text.substr(0, n));
            text.remove_prefix(n);
        }
        // The remainder goes under code 1, which closes the contents begun under the 3s; short
        // texts have only this pair.
        str(1, text);
        str(7, encode(styleName));
        normal(t->normal());
        // The text's direction is given as a vector, which takes the place of a rotation angle.
        const OdGeVector3d d = t->direction();
        point(11, d.x, d.y, d.z);
    } else if (auto* p = OdDb3dPolyline::cast(e)) {
        entityHead("POLYLINE", e, h, owner);
        if (!r12())
            str(100, "AcDb3dPolyline");
        // Announces that VERTEX records follow, up to SEQEND. The point after it is a dummy that
        // the format expects.
        i16(66, 1);
        point(10, 0, 0, 0);
        // Bit 8 marks a 3D polyline and bit 1 a closed one, so a closed polyline gives 9.
        i16(70, 8 | (p->isClosed() ? 1 : 0));
        for (const OdDbPolylineVertex& v : p->vertices()) {
            // Vertices and SEQEND have no objects of their own: they borrow the polyline's layer
            // and colour, take fresh handles and name the polyline as owner. header() counts
            // exactly these handles.
            entityHead("VERTEX", e, next(), h);
            if (!r12()) {
                str(100, "AcDbVertex");
                str(100, "AcDb3dPolylineVertex");
            }
            point(10, v.position.x, v.position.y, v.position.z);
            i16(70, 32);
        }
        entityHead("SEQEND", e, next(), h);
    } else if (auto* ha = OdDbHatch::cast(e)) {
        // R12 has no HATCH entity, so hatches are dropped there.
        if (r12())
            return;
        entityHead("HATCH", e, h, owner);
        str(100, "AcDbHatch");
        point(10, 0, 0, ha->elevation());
        point(210, ha->normal().x, ha->normal().y, ha->normal().z);
        str(2, encode(ha->patternName()));
        i16(70, ha->isSolidFill() ? 1 : 0);
        i16(71, ha->associative() ? 1 : 0);
        i32(91, ha->numLoops());
        for (int i = 0; i < ha->numLoops(); ++i) {
            const OdDbHatchLoop& loop = ha->loopAt(i);
            // Loops are written as vertex lists, so the polyline bit is forced on. The zero under
            // 72 says that no bulges follow and the 1 under 73 that the loop is closed.
            i32(92, loop.type | OdDbHatch::kPolyline);
            i16(72, 0);
            i16(73, 1);
            // The vertex count has to precede the vertices, since codes 10 and 20 repeat and a
            // reader needs it to know where the list stops.
            i32(93, int32_t(loop.vertices.size()));
            for (const OdGePoint2d& v : loop.vertices) {
                real(10, v.x);
                real(20, v.y);
            }
            // No source boundary objects are listed for the loop.
            i32(97, 0);
        }
        i16(75, ha->hatchStyle());
        i16(76, ha->patternType());
        // A solid fill has no angle or scale. For patterns, the zero under 78 says that no
        // definition lines follow.
        if (!ha->isSolidFill()) {
            real(52, ha->patternAngle() * kDegrees);
            real(41, ha->patternScale());
            i16(77, ha->patternDouble() ? 1 : 0);
            i16(78, 0);
        }
        i32(98, 0);
    } else if (auto* r = OdDbBlockReference::cast(e)) {
        auto* b = OdDbBlockTableRecord::cast(r->blockTableRecord().openObject());
        // An insert refers to its block by name; without a block there is none to write, so the
        // reference is left out.
        if (b == nullptr)
            return;
        entityHead("INSERT", e, h, owner);
        if (!r12())
            str(100, "AcDbBlockReference");
        str(2, encode(b->getName()));
        point(10, r->position().x, r->position().y, r->position().z);
        const OdGeScale3d s = r->scaleFactors();
        // Factors missing from the file count as 1, so they are written only if one of them
        // differs, and then all three.
        if (s.sx != 1 || s.sy != 1 || s.sz != 1) {
            real(41, s.sx);
            real(42, s.sy);
            real(43, s.sz);
        }
        if (r->rotation() != 0)
            real(50, r->rotation() * kDegrees);
        normal(r->normal());
    }
    // Entities of other classes are not written.
}

void OdDxfWriter::objects(OdDbDatabase& db) {
    str(0, "SECTION");
    str(2, "OBJECTS");
    // The root dictionary must be the first object: readers find it by position. It leads to the
    // group and layout dictionaries, which follow.
    str(0, "DICTIONARY");
    handle(5, hRootDict_);
    handle(330, 0);
    str(100, "AcDbDictionary");
    i16(281, 1);
    str(3, "ACAD_GROUP");
    handle(350, hGroupDict_);
    str(3, "ACAD_LAYOUT");
    handle(350, hLayoutDict_);

    str(0, "DICTIONARY");
    handle(5, hGroupDict_);
    handle(330, hRootDict_);
    str(100, "AcDbDictionary");
    i16(281, 1);

    str(0, "DICTIONARY");
    handle(5, hLayoutDict_);
    handle(330, hRootDict_);
    str(100, "AcDbDictionary");
    i16(281, 1);
    // Each entry is a name under 3 and then its handle under 350. These names must match the ones
    // given to layout() below.
    str(3, "Layout1");
    handle(350, hPaperLayout_);
    str(3, "Model");
    handle(350, hModelLayout_);

    // Both layouts get the same fixed plot settings and limits; only handle, name, tab order and
    // block differ.
    auto layout = [&](uint64_t h, std::string_view name, int order, OdDbObjectId block) {
        str(0, "LAYOUT");
        handle(5, h);
        handle(330, hLayoutDict_);
        str(100, "AcDbPlotSettings");
        str(1, "");
        str(2, "none_device");
        str(4, "");
        str(6, "");
        real(40, 0);
        real(41, 0);
        real(42, 0);
        real(43, 0);
        real(44, 0);
        real(45, 0);
        real(46, 0);
        real(47, 0);
        real(48, 0);
        real(49, 0);
        real(140, 0);
        real(141, 0);
        real(142, 1);
        real(143, 1);
        i16(70, 1024);
        i16(72, 1);
        i16(73, 0);
        i16(74, 5);
        str(7, "");
        i16(75, 16);
        real(147, 1);
        real(148, 0);
        real(149, 0);
        // Codes such as 1, 70 and 40 mean other things after this marker than under
        // AcDbPlotSettings, so the two groups must not be mixed.
        str(100, "AcDbLayout");
        str(1, name);
        i16(70, 1);
        i16(71, order);
        point(10, 0, 0, 0);
        point(11, 12, 9, 0);
        point(12, 0, 0, 0);
        point(14, 0, 0, 0);
        point(15, 0, 0, 0);
        real(146, 0);
        point(13, 0, 0, 0);
        point(16, 1, 0, 0);
        point(17, 0, 1, 0);
        i16(76, 0);
        // The second 330 is not the owner but the block record that holds the layout's entities,
        // the other half of the link made by code 340 in tables().
        handle(330, block.getHandle().value());
    };
    layout(hModelLayout_, "Model", 0, db.getModelSpaceId());
    layout(hPaperLayout_, "Layout1", 1, db.getPaperSpaceId());
    str(0, "ENDSEC");
}

// --- the database's side ---

void OdDbDatabase::writeFile(OdStreamBuf& out, OdDb::SaveType type, OdDb::DwgVersion version, bool,
                             int dxfPrecision) {
    // Refused before any byte reaches the stream, as are drawings without their basic objects in
    // the next check.
    if (type == OdDb::kDwg)
        throw OdError(eNotImplementedYet, "this kit writes no DWG; write DXF instead");
    if (getModelSpaceId().isNull() || getPaperSpaceId().isNull() || getLayerZeroId().isNull())
        throw OdError(eInvalidInput, "a drawing without its model space, paper space or layer \"0\"");
    // kDxb selects the binary form; every other type that gets here is written as ASCII.
    OdDxfWriter writer(out, type == OdDb::kDxb, version, dxfPrecision);
    writer.write(*this);
    // The database takes on the version really written, which is vAC15 when the requested one is
    // not supported.
    version_ = writer.version();
}
