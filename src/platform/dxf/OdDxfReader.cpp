/*
 * Builds a drawing database from DXF pairs. read() walks the sections and gives each to its own
 * reader; collect() gathers one record at a time into pairs_ and xdata_, leaving the record after
 * it in look_, and the record readers turn those buffers into objects. Names and handles may refer
 * to things that come later in the file, so block references, dimensions, leaders, dictionaries
 * and hatch boundaries are put on lists, and finish() links them once EOF has been seen. The
 * scratch vectors are shared between records, so each user clears them first and copies the result
 * into arrays of the database.
 */
#include "platform/dxf/OdDxfReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDbDictionary.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbLeader.h"
#include "platform/dxf/OdDbEntity.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdError.h"

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Coordinates of the point families: code 10 + k gives x of point k, 20 + k y,
// 30 + k z.
bool setCoordinate(OdGePoint3d* points, int count, const OdDxfPair& p) {
    // Code 21 splits into family 2 and k 1 and so sets points[1].y; code 13 with a count of 2 is
    // refused because k is 3. A false result leaves the pair to the caller's other cases, which is
    // how a code in this range can still mean something else.
    int family = p.code / 10, k = p.code % 10;
    if (p.code < 10 || p.code > 39 || k >= count)
        return false;
    double& v = family == 1 ? points[k].x : family == 2 ? points[k].y : points[k].z;
    v = p.d;
    return true;
}

// With base 210 the codes are 210, 220 and 230. One call sets one component, and the others keep
// their earlier value, so a normal that is not in the file stays at its default.
bool setVector(OdGeVector3d& v, const OdDxfPair& p, int base) {
    if (p.code == base)
        v.x = p.d;
    else if (p.code == base + 10)
        v.y = p.d;
    else if (p.code == base + 20)
        v.z = p.d;
    else
        return false;
    return true;
}

// Checks that an entity really ends where its count says.
void checkCount(int64_t declared, size_t actual, const char* what) {
    // Just a shortage is an error: 5 declared with 4 found throws, while 3 declared with 4 found
    // keeps all 4. The arrays are sized by what was found, so a false count never decides how much
    // memory is taken.
    if (declared > int64_t(actual))
        throw OdError(eCountBeyondData, std::string(what) + " count beyond the data");
}

// Pairs the text of $ACADVER with the database's version number. The names are literals, so a view
// of one can be kept without copying.
struct Version {
    std::string_view name;
    OdDb::DwgVersion version;
};
// The first two names share one version. A name missing here makes readHeader() refuse the file,
// so support for a new format starts with a line in this table.
const Version kVersions[] = {
    {"AC1006", OdDb::vAC09}, {"AC1009", OdDb::vAC09}, {"AC1012", OdDb::vAC12},
    {"AC1014", OdDb::vAC14}, {"AC1015", OdDb::vAC15}, {"AC1018", OdDb::vAC18},
    {"AC1021", OdDb::vAC21}, {"AC1024", OdDb::vAC24}, {"AC1027", OdDb::vAC27},
    {"AC1032", OdDb::vAC32},
};

}  // namespace

// The match is exact and minds case. A name not in the table gives kDHL_Unknown rather than an
// error.
OdDb::DwgVersion odVersionNamed(std::string_view name) {
    for (const Version& v : kVersions)
        if (v.name == name)
            return v.version;
    return OdDb::kDHL_Unknown;
}

// Hashes the bytes with ASCII letters raised to upper case, so "Walls" and "WALLS" land in the
// same bucket and CiEqual can then find them equal. The two must agree: if odNamesEqual() took
// more names as equal than this folding does, lookups would miss entries that are there.
size_t OdDxfReader::CiHash::operator()(std::string_view s) const {
    size_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= size_t(uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c));
        h *= 1099511628211ull;
    }
    return h;
}

bool OdDxfReader::CiEqual::operator()(std::string_view a, std::string_view b) const {
    return odNamesEqual(a, b);
}

OdDxfReader::OdDxfReader() = default;
OdDxfReader::~OdDxfReader() = default;

bool OdDxfReader::recognizes(std::span<const char> head) const {
    std::string_view h(head.data(), head.size());
    if (h.substr(0, OdDxfPairReader::kBinarySentinel.size()) == OdDxfPairReader::kBinarySentinel)
        return true;
    // A text file may open with comments, so the word is accepted wherever it stands in the head.
    // This is a quick guess; read() does the strict check of the structure.
    return h.find("SECTION") != std::string_view::npos;
}

// ---------------------------------------------------------------- pairs

OdDxfPair OdDxfReader::need() {
    // For use inside a section, where the end of the data is an error. Callers can therefore loop
    // without testing for it, and a file cut short ends in an exception instead of an endless
    // loop.
    OdDxfPair p;
    if (!in_->next(p))
        throw OdError(eEndOfFile, "the data stops inside a section");
    return p;
}

// Reads the pairs of one record up to the next group 0, which is left in look_.
// Groups 102 ({...}) are dropped; extended data (from group 1001) goes to xdata_.
void OdDxfReader::collect() {
    // On entry the record's own group 0 has been consumed already. On return look_ holds the next
    // one, so a caller that needs the type must take it from look_ before calling. The views in
    // both vectors point into the file's bytes and last until the next call replaces them.
    pairs_.clear();
    xdata_.clear();
    bool inGroup = false, inXdata = false;
    for (;;) {
        OdDxfPair p = need();
        if (p.code == 0) {
            look_ = p;
            return;
        }
        // An opening text such as "{ACAD_REACTORS" starts a group and the closing "}" ends it;
        // both 102 pairs are dropped as well. Without this, the handles inside would be taken for
        // the record's own groups.
        if (p.code == 102 && !inXdata) {
            inGroup = !p.s.empty() && p.s.front() == '{';
            continue;
        }
        if (inGroup)
            continue;
        // Extended data runs to the end of the record, so the switch is never turned back. The
        // 1001 pair itself goes to xdata_ too, because readers need the application name to tell
        // whose data follows.
        if (p.code == 1001)
            inXdata = true;
        (inXdata ? xdata_ : pairs_).push_back(p);
    }
}

// The result may lie in the decoder's buffer, so use it before the next text is decoded, or take
// keepText() instead, whose result belongs to the database and outlives the file's bytes.
std::string_view OdDxfReader::text(std::string_view raw) {
    return decoder_.decode(raw);
}

std::string_view OdDxfReader::keepText(std::string_view raw) {
    return db_->keep(decoder_.decode(raw));
}

std::string_view OdDxfReader::keepContents(std::string_view raw) {
    // Resolves the caret codes for control characters: "^J" becomes 'J' - '@', that is 74 - 64 =
    // 10, a line feed, and "^I" becomes 9, a tab. A caret followed by a space is a plain caret.
    // Most texts hold no caret and leave by the short way.
    const std::string_view t = decoder_.decode(raw);
    if (t.find('^') == std::string_view::npos)
        return db_->keep(t);
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // At the last character c is zero, which fits neither case, so a lone caret at the end is
        // copied as it is. So is one before a small letter: "^j" stays two characters.
        const char c = i + 1 < t.size() ? t[i + 1] : '\0';
        if (t[i] == '^' && c == ' ') {
            out += '^';
            ++i;
        } else if (t[i] == '^' && c >= '@' && c <= '_') {
            out += char(c - '@');
            ++i;
        } else {
            out += t[i];
        }
    }
    return db_->keep(out);
}

// "1F" gives 31. An empty text, a character that is no hex digit or more than 16 digits gives 0,
// which the rest of the reader treats as "no handle". Sixteen digits fill the 64 bits exactly, so
// the sum cannot overflow.
uint64_t OdDxfReader::handleOf(std::string_view hex) {
    uint64_t v = 0;
    int digits = 0;
    for (char c : hex) {
        int h = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
        if (h < 0 || ++digits > 16)
            return 0;
        v = v * 16 + uint64_t(h);
    }
    return v;
}

// Objects without a handle are not listed and can be reached by name or owner alone. The list is
// merely appended to here; finish() must sort it before handles are looked up.
OdDbObject* OdDxfReader::registered(OdDbObject* o, uint64_t handle) {
    if (handle) {
        o->setDbHandle(OdDbHandle(handle));
        db_->byHandle_.push_back(o);
    }
    return o;
}

// ---------------------------------------------------------------- the file

void OdDxfReader::read(std::span<const char> data, OdDbDatabase& db) {
    // db_ and in_ are set for all the section readers. in_ points to a local variable, so those
    // methods work during this call and not after it.
    db_ = &db;
    OdDxfPairReader in(data);
    in_ = &in;
    // Holds until readHeader() learns the real encoding, and for the whole file when there is no
    // HEADER section.
    decoder_.setCodePage("ANSI_1252");
    OdDxfPair p;
    bool first = true;
    for (;;) {
        // The first pair decides which error is given: until one SECTION has been seen the data is
        // simply not a drawing, after that it is a damaged one.
        if (!in.next(p))
            throw OdError(first ? eNotADrawing : eEndOfFile,
                          first ? "no section" : "the data stops before EOF");
        if (p.is(0, "EOF"))
            break;
        if (!p.is(0, "SECTION"))
            throw OdError(first ? eNotADrawing : eInvalidDxfStructure,
                          "a section expected at " + in.where());
        first = false;
        OdDxfPair name = need();
        if (name.code != 2)
            throw OdError(eInvalidDxfStructure, "a section without its name at " + in.where());
        // Each reader consumes its section up to and including ENDSEC, so the loop stands before
        // the next group 0 again. A new reader must keep to that.
        if (name.s == "HEADER")
            readHeader();
        else if (name.s == "TABLES")
            readTables();
        else if (name.s == "BLOCKS")
            readBlocks();
        else if (name.s == "ENTITIES")
            readEntities();
        else if (name.s == "OBJECTS")
            readObjects();
        else
            skipSection();
    }
    // Reached only through EOF: a file that stops early throws above and its references are never
    // linked.
    finish();
}

void OdDxfReader::skipSection() {
    for (;;) {
        OdDxfPair p = need();
        if (p.is(0, "ENDSEC"))
            return;
    }
}

void OdDxfReader::readHeader() {
    // The name set by group 9 stays in force for all the pairs up to the next 9. A point such as
    // $EXTMIN thus gets its x, y and z from three pairs, 10, 20 and 30.
    std::string_view variable;
    bool versionSeen = false;
    for (;;) {
        OdDxfPair p = need();
        if (p.code == 0) {
            if (p.s != "ENDSEC")
                throw OdError(eInvalidDxfStructure, "header not ended at " + in_->where());
            break;
        }
        if (p.code == 9) {
            variable = p.s;
            continue;
        }
        if (variable == "$ACADVER" && p.code == 1) {
            auto v = std::find_if(std::begin(kVersions), std::end(kVersions),
                                  [&](const Version& k) { return k.name == p.s; });
            // Refused at once, before any object is read. The message takes at most 16 characters,
            // as the text comes from the file and may be of any length.
            if (v == std::end(kVersions))
                throw OdError(eUnsupportedVersion, std::string(p.s.substr(0, 16)));
            db_->version_ = v->version;
            db_->acadVer_ = v->name;
            versionSeen = true;
        } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
            db_->codePage_ = db_->keep(p.s);
        } else if (variable == "$MEASUREMENT" && p.code == 70) {
            db_->measurement_ = int16_t(p.i);
        } else if (variable == "$INSUNITS" && p.code == 70) {
            db_->insUnits_ = int16_t(p.i);
        } else if (variable == "$LUNITS" && p.code == 70) {
            db_->lUnits_ = int16_t(p.i);
        } else if (variable == "$INSBASE") {
            setCoordinate(&db_->insBase_, 1, p);
        } else if (variable == "$EXTMIN") {
            setCoordinate(&db_->extMin_, 1, p);
        } else if (variable == "$EXTMAX") {
            setCoordinate(&db_->extMax_, 1, p);
        } else if (variable == "$CLAYER" && p.code == 8) {
            // Kept undecoded for now: the encoding is settled only after the whole header has been
            // read, whatever the order of its variables.
            db_->currentLayer_ = db_->keep(p.s);
        } else if (variable == "$TEXTSTYLE" && p.code == 7) {
            db_->currentTextStyle_ = db_->keep(p.s);
        }
    }
    (void)versionSeen;
    // Texts of 2007 and later are UTF-8; before, in the drawing's code page.
    if (db_->version_ >= OdDb::vAC21)
        decoder_.setUtf8();
    else
        decoder_.setCodePage(db_->codePage_);
    // Decoded here because the decoder has just been given its final setting. Done inside the
    // loop, names with accented letters could be read with the provisional code page and would
    // then match no layer or style.
    db_->currentLayer_ = keepText(db_->currentLayer_);
    db_->currentTextStyle_ = keepText(db_->currentTextStyle_);
}

// ---------------------------------------------------------------- tables

void OdDxfReader::readTables() {
    // p holds a group 0 each time round the loop: TABLE opens a table, ENDSEC ends the section.
    // collect() then reads the table's own pairs and leaves its first record, or ENDTAB for an
    // empty table, in look_.
    OdDxfPair p = need();
    for (;;) {
        if (p.is(0, "ENDSEC"))
            return;
        if (!p.is(0, "TABLE"))
            throw OdError(eInvalidDxfStructure, "a table expected at " + in_->where());
        collect();
        std::string_view table;
        for (const auto& q : pairs_)
            if (q.code == 2) {
                table = q.s;
                break;
            }
        // The records, up to ENDTAB.
        while (!lookIs("ENDTAB")) {
            // Meeting one of these means ENDTAB is missing. Without the test the rest of the file
            // would be read as records of this table.
            if (lookIs("ENDSEC") || lookIs("EOF") || lookIs("TABLE"))
                throw OdError(eInvalidDxfStructure, "a table without its end at " + in_->where());
            // Taken before collect(), which replaces look_ with the record that follows.
            std::string_view type = look_.s;
            collect();
            readTableRecord(table, type);
        }
        p = need();
        // ENDTAB may carry pairs of its own.
        while (p.code != 0)
            p = need();
    }
}

// Each branch creates its record and reads the groups special to it, leaving the record in r and
// its table in owner. The shared end then reads name, flags and handle, registers the record and
// enters it in the table and the name maps. A branch is taken only when table and record type
// agree; other records are passed over.
void OdDxfReader::readTableRecord(std::string_view table, std::string_view type) {
    OdDbSymbolTableRecord* r = nullptr;
    OdDbSymbolTable* owner = nullptr;
    uint64_t handle = 0;
    auto name = [&]() -> std::string_view {
        for (const auto& q : pairs_)
            if (q.code == 2)
                return q.s;
        return {};
    };
    if (table == "LAYER" && type == "LAYER") {
        auto* l = db_->create<OdDbLayerTableRecord>();
        for (const auto& q : pairs_) {
            switch (q.code) {
            case 62:
                // The sign carries the on/off state: -3 is color 3 on a layer that is off, so the
                // index must be made positive.
                l->off_ = q.i < 0;
                l->color_.setColorIndex(int16_t(q.i < 0 ? -q.i : q.i));
                break;
            case 420:
                // The color is one number, 0xRRGGBB: 16711680 is 0xFF0000 and gives red 255, green
                // 0, blue 0. The casts cut off the higher bytes.
                l->color_.setRGB(uint8_t(q.i >> 16), uint8_t(q.i >> 8), uint8_t(q.i));
                break;
            case 6: l->linetype_ = linetypeName(q.s); break;
            case 370: l->lineWeight_ = OdDb::LineWeight(q.i); break;
            case 290: l->plottable_ = q.i != 0; break;
            }
        }
        r = l;
        owner = db_->layers_;
    } else if (table == "LTYPE" && type == "LTYPE") {
        auto* t = db_->create<OdDbLinetypeTableRecord>();
        // reals_ is shared scratch space and may still hold the values of another record. The
        // dashes are gathered here first because their number is not known before the last pair;
        // the kept array then has exactly that size.
        reals_.clear();
        for (const auto& q : pairs_) {
            if (q.code == 3)
                t->comments_ = keepText(q.s);
            else if (q.code == 40)
                t->patternLength_ = q.d;
            else if (q.code == 49)
                reals_.push_back(q.d);
        }
        auto dashes = db_->allocArray<double>(reals_.size());
        std::copy(reals_.begin(), reals_.end(), dashes.begin());
        t->dashes_ = dashes;
        r = t;
        owner = db_->linetypes_;
    } else if (table == "STYLE" && type == "STYLE") {
        auto* s = db_->create<OdDbTextStyleTableRecord>();
        for (const auto& q : pairs_) {
            switch (q.code) {
            case 40: s->size_ = q.d; break;
            case 41: s->xScale_ = q.d; break;
            case 42: s->priorSize_ = q.d; break;
            case 50: s->oblique_ = q.d * kDegree; break;
            case 3: s->fileName_ = keepText(q.s); break;
            case 4: s->bigFontFileName_ = keepText(q.s); break;
            }
        }
        // The TrueType face and its style bits come as extended data of ACAD.
        bool acad = false;
        // Data of several applications can follow one another, each opened by its own 1001, so
        // acad is set anew at each one. The first text under ACAD is the face; later texts do not
        // replace it.
        for (const auto& q : xdata_) {
            if (q.code == 1001)
                acad = q.s == "ACAD";
            else if (acad && q.code == 1000 && s->typeface_.empty())
                s->typeface_ = keepText(q.s);
            else if (acad && q.code == 1071)
                s->fontFlags_ = int32_t(q.i);
        }
        r = s;
        owner = db_->textStyles_;
    } else if (table == "DIMSTYLE" && type == "DIMSTYLE") {
        auto* d = db_->create<OdDbDimStyleTableRecord>();
        // This record breaks the usual pattern: its handle is in group 105, because group 5 holds
        // the name of an arrow block here. The blocks and the text style named by handle may not
        // have been read yet, so the raw handles are stored and resolveDictionaries() turns them
        // into ids.
        bool flagsSeen = false;
        for (const auto& q : pairs_) {
            switch (q.code) {
            case 105: handle = handleOf(q.s); break;
            case 40: d->dimscale_ = q.d; break;
            case 41: d->dimasz_ = q.d; break;
            case 42: d->dimexo_ = q.d; break;
            case 44: d->dimexe_ = q.d; break;
            case 140: d->dimtxt_ = q.d; break;
            case 147: d->dimgap_ = q.d; break;
            case 173: d->dimsah_ = q.i != 0; break;
            case 340: d->txstyHandle_ = handleOf(q.s); break;
            case 342: d->blkHandle_ = handleOf(q.s); break;
            case 343: d->blk1Handle_ = handleOf(q.s); break;
            case 344: d->blk2Handle_ = handleOf(q.s); break;
            case 5: d->blkName_ = keepText(q.s); break;
            case 6: d->blk1Name_ = keepText(q.s); break;
            case 7: d->blk2Name_ = keepText(q.s); break;
            case 70:
                // The first 70 holds the record's flags, a second one dimtfillclr.
                if (flagsSeen)
                    d->values_.set(q.code, q.d, q.i, {});
                flagsSeen = true;
                break;
            case 3: d->values_.set(q.code, q.d, q.i, keepText(q.s)); break;
            default: d->values_.set(q.code, q.d, q.i, q.s);
            }
        }
        r = d;
        owner = db_->dimStyles_;
    } else if (table == "BLOCK_RECORD" && type == "BLOCK_RECORD") {
        std::string_view n = name();
        // The block is made here, ahead of its definition, so that it carries the record's handle.
        // readBlocks() later finds it by name and fills it in.
        OdDbBlockTableRecord* b = blockNamed(text(n), true);
        for (const auto& q : pairs_)
            if (q.code == 5)
                registered(b, handleOf(q.s));
        // blockNamed() has already set the owner and added the block to its table. Going on to the
        // shared end would do so again, and with r still null.
        return;
    } else if (table == "VPORT" && type == "VPORT") {
        r = db_->create<OdDbViewportTableRecord>();
        owner = db_->viewports_;
    } else if (table == "VIEW" && type == "VIEW") {
        r = db_->create<OdDbViewTableRecord>();
        owner = db_->views_;
    } else if (table == "UCS" && type == "UCS") {
        r = db_->create<OdDbUCSTableRecord>();
        owner = db_->ucss_;
    } else if (table == "APPID" && type == "APPID") {
        r = db_->create<OdDbRegAppTableRecord>();
        owner = db_->regApps_;
    } else {
        return;  // a table the kit does not keep
    }
    // Later 70 groups are left alone: in a DIMSTYLE they carry a variable, which would otherwise
    // overwrite the flags.
    bool flagsRead = false;
    for (const auto& q : pairs_) {
        if (q.code == 2) {
            r->name_ = keepText(q.s);
        } else if (q.code == 70 && !flagsRead) {
            r->flags_ = int16_t(q.i);
            flagsRead = true;
        }
        else if (q.code == 5 && type != "DIMSTYLE")
            handle = handleOf(q.s);
    }
    registered(r, handle);
    r->setOwnerId(owner->objectId());
    owner->records_.push_back(r->objectId());
    // emplace() does not replace an entry, so when two records share a name, look-ups give the
    // first, although both stay in the table's list. The key is r->name_, a kept text, since a
    // view into the file would dangle after reading.
    if (owner == db_->layers_)
        layers_.emplace(r->name_, static_cast<OdDbLayerTableRecord*>(r));
    else if (owner == db_->textStyles_)
        textStyles_.emplace(r->name_, r);
    else if (owner == db_->dimStyles_)
        dimStyles_.emplace(r->name_, r);
    else if (owner == db_->linetypes_)
        linetypes_.emplace(r->name_, r);
}

// The name is decoded already (and may lie in the decoder's buffer).
OdDbLayerTableRecord* OdDxfReader::layerNamed(std::string_view name) {
    // Entities without a layer name go to "0", and so do those with an empty one.
    if (name.empty())
        name = "0";
    // Neighboring entities are often on the same layer, so the last answer is tried before the
    // map.
    if (lastLayer_ && odNamesEqual(lastLayer_->name_, name))
        return lastLayer_;
    auto it = layers_.find(name);
    if (it != layers_.end())
        return lastLayer_ = it->second;
    // An entity on a layer the table lacks: the layer is added with the
    // defaults.
    auto* l = db_->create<OdDbLayerTableRecord>();
    // The copy must be made before anything else is decoded, as that could overwrite the name. The
    // map key below uses the kept text for the same reason. A layer added here has no handle and
    // is not in byHandle_.
    l->name_ = db_->keep(name);
    l->color_.setColorIndex(7);
    l->setOwnerId(db_->layers_->objectId());
    db_->layers_->records_.push_back(l->objectId());
    layers_.emplace(l->name_, l);
    return lastLayer_ = l;
}

std::string_view OdDxfReader::linetypeName(std::string_view name) {
    // Maps the name as written in the file to its decoded and kept form, so a line type used by
    // thousands of entities is decoded and stored once. The result is a name, not an id; for
    // layers, finish() looks up the id.
    auto it = linetypeNames_.find(name);
    if (it != linetypeNames_.end())
        return it->second;
    std::string_view kept = keepText(name);
    // The key must outlive the file's buffer too.
    std::string_view key = db_->keep(name);
    linetypeNames_.emplace(key, kept);
    return kept;
}

OdDbObjectId OdDxfReader::textStyleNamed(std::string_view name) {
    // Looked up at once, not deferred, so the STYLE table has to be read before the texts that use
    // it. A name the table lacks gives standardStyle_.
    auto it = textStyles_.find(name);
    if (it != textStyles_.end())
        return it->second->objectId();
    return standardStyle_;
}

// ---------------------------------------------------------------- blocks

OdDbBlockTableRecord* OdDxfReader::blockNamed(std::string_view name, bool create) {
    // Finds a block by its decoded name, ignoring case, or makes an empty one when create is set.
    // Callers that merely resolve a reference pass false, so that a wrong name in the file does
    // not add a block.
    auto it = blocks_.find(name);
    if (it != blocks_.end())
        return it->second;
    if (!create)
        return nullptr;
    auto* b = db_->create<OdDbBlockTableRecord>(&db_->arena_);
    b->name_ = db_->keep(name);
    b->setOwnerId(db_->blocks_->objectId());
    // The index is taken before the list is added, so the first block gets 0 and placed_[0].
    // Entities are gathered in these lists until resolveBlocks() moves them into the block. The
    // index stays right even when finish() reorders the table.
    b->placing_ = uint32_t(placed_.size());
    placed_.emplace_back();
    db_->blocks_->records_.push_back(b->objectId());
    blocks_.emplace(b->name_, b);
    // Older files write $MODEL_SPACE where newer ones write *Model_Space. The first block with
    // either name takes the part, and a second one does not replace it.
    if (odNamesEqual(name, "*Model_Space") || odNamesEqual(name, "$MODEL_SPACE"))
        modelSpace_ = modelSpace_ ? modelSpace_ : b;
    if (odNamesEqual(name, "*Paper_Space") || odNamesEqual(name, "$PAPER_SPACE"))
        paperSpace_ = paperSpace_ ? paperSpace_ : b;
    return b;
}

void OdDxfReader::readBlocks() {
    OdDxfPair p = need();
    if (p.is(0, "ENDSEC"))
        return;
    if (p.code != 0)
        throw OdError(eInvalidDxfStructure, "a block expected at " + in_->where());
    look_ = p;
    while (!lookIs("ENDSEC")) {
        if (!lookIs("BLOCK"))
            throw OdError(eInvalidDxfStructure, "an entity outside a block at " + in_->where());
        collect();
        std::string_view name;
        // Group 2 gives the name and wins wherever it stands; group 3 is a substitute used while
        // no name has been found.
        for (const auto& q : pairs_)
            if (q.code == 2 || (q.code == 3 && name.empty()))
                name = q.s;
        OdDbBlockTableRecord* b = blockNamed(text(name), true);
        // A block may exist already because its BLOCK_RECORD was read, and that is no error.
        // defined_ marks that a BLOCK has filled it, so a second BLOCK of the same name is caught
        // instead of mixing its entities with the first's.
        if (b->defined_)
            throw OdError(eInvalidDxfStructure, "a block defined twice at " + in_->where());
        b->defined_ = true;
        for (const auto& q : pairs_) {
            switch (q.code) {
            case 70: b->blockFlags_ = int16_t(q.i); break;
            case 1: b->path_ = keepText(q.s); break;
            case 4: b->comments_ = keepText(q.s); break;
            case 5:
                // When the BLOCK_RECORD has given a handle already, that one stays, since other
                // objects refer to the block by it. The handle of the BLOCK itself serves files
                // without such records.
                if (b->getDbHandle().isNull())
                    registered(b, handleOf(q.s));
                break;
            default: setCoordinate(&b->origin_, 1, q);
            }
        }
        while (!lookIs("ENDBLK")) {
            if (lookIs("ENDSEC") || lookIs("EOF") || lookIs("BLOCK"))
                throw OdError(eInvalidDxfStructure, "a block without its end at " + in_->where());
            std::string_view type = look_.s;
            collect();
            readEntity(type, b);
        }
        // A polyline or insert at the end of the block may lack its SEQEND. It has to be closed
        // here, before the next block starts.
        closeOpenSequences();
        // Also moves look_ on to the next BLOCK or to ENDSEC, which the loop tests.
        collect();  // ENDBLK's own pairs
    }
}

void OdDxfReader::readEntities() {
    OdDxfPair p = need();
    if (p.code != 0)
        throw OdError(eInvalidDxfStructure, "an entity expected at " + in_->where());
    look_ = p;
    // modelSpace_ is usually set already, by BLOCK_RECORD or BLOCKS. It is made here for files
    // that have neither, so that the entities get an owner.
    if (!modelSpace_)
        modelSpace_ = blockNamed("*Model_Space", true);
    while (!lookIs("ENDSEC")) {
        if (lookIs("EOF"))
            throw OdError(eEndOfFile, "the entities section has no end");
        std::string_view type = look_.s;
        collect();
        bool paper = false;
        // Group 67 puts an entity in paper space when it is not 0; without it the entity belongs
        // to model space. The owner must be known before readEntity() runs, so the pairs are
        // searched for it first.
        for (const auto& q : pairs_)
            if (q.code == 67)
                paper = q.i != 0;
        if (paper && !paperSpace_)
            paperSpace_ = blockNamed("*Paper_Space", true);
        readEntity(type, paper ? paperSpace_ : modelSpace_);
    }
    closeOpenSequences();
}

// ---------------------------------------------------------------- entities

bool OdDxfReader::common(OdDbEntity* e, const OdDxfPair& p) {
    // Handles the groups entities have in common; the entity readers call it for a code they do
    // not use themselves. The order matters there: a code with a special meaning must be caught
    // before it gets here, as 62 or 370 would be taken for color or line weight.
    switch (p.code) {
    case 5: registered(e, handleOf(p.s)); return true;
    // The decoded name is used within the same expression, before the decoder's buffer can change.
    // A layer missing from the table is created by layerNamed().
    case 8: e->setLayer(layerNamed(text(p.s))->objectId()); return true;
    case 6: e->setLinetype(linetypeName(p.s)); return true;
    case 62: {
        // The color is taken, changed and set back, so what the entity already holds goes through
        // setColorIndex() or setRGB() rather than being replaced by a new color.
        OdCmColor c = e->color();
        c.setColorIndex(int16_t(p.i));
        e->setColor(c);
        return true;
    }
    case 420: {
        OdCmColor c = e->color();
        c.setRGB(uint8_t(p.i >> 16), uint8_t(p.i >> 8), uint8_t(p.i));
        e->setColor(c);
        return true;
    }
    case 370: e->setLineWeight(OdDb::LineWeight(p.i)); return true;
    case 48: e->setLinetypeScale(p.d); return true;
    case 60: e->setVisibility(p.i == 0); return true;
    // Known groups that the database does not keep, such as the space flag that readEntities() has
    // used already, subclass markers and the owner's handle.
    case 67:
    case 100:
    case 330:
    case 347:
    case 348:
    case 390:
    case 440:
    case 160:
    case 92:
    case 310:
    case 284:
        return true;
    }
    return false;
}

void OdDxfReader::place(OdDbEntity* e, OdDbBlockTableRecord* owner) {
    // A file may leave out group 8. This runs after all the pairs have been read, so a null id
    // means that no layer was given.
    if (e->layerId().isNull())
        e->setLayer(layerNamed("0")->objectId());
    e->setOwnerId(owner->objectId());
    placed_[owner->placing_].push_back(e->objectId());
}

// Copies what has been gathered for the open polyline or insert into the database and forgets it.
// Called with nothing open it does nothing, so it can be called freely: at SEQEND, before each
// entity that is no part of a sequence, at the end of a block or section and in finish().
void OdDxfReader::closeOpenSequences() {
    if (openPolyline_) {
        auto kept = db_->allocArray<OdDbPolylineVertex>(vertices_.size());
        std::copy(vertices_.begin(), vertices_.end(), kept.begin());
        openPolyline_->vertices_ = kept;
        if (auto* mesh = OdDbPolygonMesh::cast(openPolyline_)) {
            // A mesh must have all its grid points: M 4 and N 3 need 12 vertices, and 11 throw.
            // Negative counts are raised to 0 first, since two of them would multiply to a
            // positive number. More vertices than cells are accepted.
            int64_t cells = int64_t(std::max<int16_t>(mesh->mCount_, 0)) *
                            std::max<int16_t>(mesh->nCount_, 0);
            checkCount(cells, kept.size(), "mesh vertex");
        }
        openPolyline_ = nullptr;
        vertices_.clear();
    }
    if (openInsert_) {
        auto kept = db_->allocArray<OdDbObjectId>(attributes_.size());
        std::copy(attributes_.begin(), attributes_.end(), kept.begin());
        openInsert_->attributes_ = kept;
        openInsert_ = nullptr;
        attributes_.clear();
    }
}

// Turns the record in pairs_ into an entity owned by the given block. VERTEX, ATTRIB and SEQEND
// belong to a sequence opened earlier and are dealt with first; without an open polyline or insert
// they are dropped. Everything else ends the open sequence, then makes its entity, fills it from
// the pairs and hands it to place().
void OdDxfReader::readEntity(std::string_view type, OdDbBlockTableRecord* owner) {
    if (type == "VERTEX") {
        if (openPolyline_)
            readVertex();
        return;
    }
    if (type == "SEQEND") {
        closeOpenSequences();
        return;
    }
    if (type == "ATTRIB") {
        // readText() uses openInsert_ as the owner of an attribute without testing it, so this
        // check must stay.
        if (openInsert_)
            readText(type, owner);
        return;
    }
    // Makes the missing SEQEND harmless. It also has to come before an INSERT or POLYLINE sets its
    // own open pointer, or the attributes or vertices of the earlier one would be lost.
    closeOpenSequences();
    if (type == "LINE") {
        auto* e = db_->create<OdDbLine>();
        OdGePoint3d pts[2];
        for (const auto& p : pairs_)
            if (!setCoordinate(pts, 2, p) && !setVector(e->normal_, p, 210)) {
                if (p.code == 39)
                    e->thickness_ = p.d;
                else
                    common(e, p);
            }
        // The ends of a line are world coordinates already and are stored unchanged, whatever the
        // normal; the normal gives the direction of the thickness.
        e->start_ = pts[0];
        e->end_ = pts[1];
        place(e, owner);
    } else if (type == "POINT") {
        auto* e = db_->create<OdDbPoint>();
        for (const auto& p : pairs_)
            if (!setCoordinate(&e->position_, 1, p) && !setVector(e->normal_, p, 210)) {
                if (p.code == 39)
                    e->thickness_ = p.d;
                else
                    common(e, p);
            }
        place(e, owner);
    } else if (type == "CIRCLE" || type == "ARC") {
        // The two kinds share one loop, so the values are gathered in locals and given to the
        // right class afterwards. For a circle the angles are read but not used.
        OdGePoint3d c;
        OdGeVector3d n{0, 0, 1};
        double r = 0, t = 0, a0 = 0, a1 = 0;
        OdDbEntity* e;
        if (type == "CIRCLE")
            e = db_->create<OdDbCircle>();
        else
            e = db_->create<OdDbArc>();
        for (const auto& p : pairs_) {
            if (setCoordinate(&c, 1, p) || setVector(n, p, 210))
                continue;
            switch (p.code) {
            case 40: r = p.d; break;
            case 39: t = p.d; break;
            case 50: a0 = p.d * kDegree; break;
            case 51: a1 = p.d * kDegree; break;
            default: common(e, p);
            }
        }
        // The center is given in the coordinate system that belongs to the normal. The conversion
        // waits until the loop is over, because group 210 comes after the point in the record;
        // done earlier it would use the default normal. With the normal (0, 0, 1) nothing changes.
        OdGePoint3d w = OdGeOcs(n).toWcs(c);
        if (auto* circle = OdDbCircle::cast(e)) {
            circle->center_ = w;
            circle->radius_ = r;
            circle->normal_ = n;
            circle->thickness_ = t;
        } else {
            auto* arc = static_cast<OdDbArc*>(e);
            arc->center_ = w;
            arc->radius_ = r;
            arc->normal_ = n;
            arc->thickness_ = t;
            arc->startAngle_ = a0;
            arc->endAngle_ = a1;
        }
        place(e, owner);
    } else if (type == "ELLIPSE") {
        auto* e = db_->create<OdDbEllipse>();
        OdGePoint3d pts[2];
        for (const auto& p : pairs_) {
            if (setCoordinate(pts, 2, p) || setVector(e->normal_, p, 210))
                continue;
            switch (p.code) {
            case 40: e->ratio_ = p.d; break;
            case 41: e->startParam_ = p.d; break;
            case 42: e->endParam_ = p.d; break;
            default: common(e, p);
            }
        }
        // Group 11 is the end of the major axis measured from the center, so it is a vector and
        // must not be moved with the center. The parameters 41 and 42 are in radians in the file,
        // hence no kDegree.
        e->center_ = pts[0];
        e->majorAxis_ = pts[1].asVector();
        place(e, owner);
    } else if (type == "SPLINE" || type == "HELIX") {
        OdDbEntity* e = type == "HELIX" ? static_cast<OdDbEntity*>(db_->create<OdDbHelix>())
                                        : db_->create<OdDbSpline>();
        // A helix is read as a spline with a part of its own, which readSpline() relies on when it
        // casts the entity.
        readSpline(e, type == "HELIX");
        place(e, owner);
    } else if (type == "RAY" || type == "XLINE") {
        OdGePoint3d pts[2];
        OdDbUnboundedLine* e = type == "RAY" ? static_cast<OdDbUnboundedLine*>(db_->create<OdDbRay>())
                                             : db_->create<OdDbXline>();
        for (const auto& p : pairs_)
            if (!setCoordinate(pts, 2, p))
                common(e, p);
        // The second point holds a direction, not a place on the line, and is stored as a vector.
        e->base_ = pts[0];
        e->dir_ = pts[1].asVector();
        place(e, owner);
    } else if (type == "LWPOLYLINE") {
        auto* e = db_->create<OdDbPolyline>();
        int64_t declared = 0;
        // Four vectors run in parallel, one entry per vertex: the point, its bulge, its start
        // width and its end width. Group 10 adds to all of them at once, and the groups after it
        // change the last entry, so they must stay of equal length.
        points2d_.clear();
        reals_.clear();
        reals2_.clear();
        reals3_.clear();
        bool bulges = false, widths = false;
        for (const auto& p : pairs_) {
            if (setVector(e->normal_, p, 210))
                continue;
            switch (p.code) {
            case 90: declared = p.i; break;
            case 70: e->flags_ = int16_t(p.i); break;
            case 43:
                e->constantWidth_ = p.d;
                e->hasConstantWidth_ = true;
                break;
            case 38: e->elevation_ = p.d; break;
            case 39: e->thickness_ = p.d; break;
            case 10:
                points2d_.push_back({p.d, 0});
                reals_.push_back(0);
                // A vertex without widths of its own takes the constant width known so far; group
                // 43 comes before the vertices.
                reals2_.push_back(e->constantWidth_);
                reals3_.push_back(e->constantWidth_);
                break;
            case 20:
                // Coordinates that come before the first group 10 have no vertex to go to and are
                // ignored; calling back() on an empty vector would be undefined.
                if (!points2d_.empty())
                    points2d_.back().y = p.d;
                break;
            case 42:
                // A bulge belongs to the segment starting at its vertex. With vertices A, B, C and
                // a bulge of 1 at B alone, the vector becomes 0, 1, 0. When all are 0, bulges_
                // stays empty, so a reader must take an empty span as "all straight".
                if (!reals_.empty() && p.d != 0) {
                    reals_.back() = p.d;
                    bulges = true;
                }
                break;
            case 40:
                if (!reals2_.empty()) {
                    reals2_.back() = p.d;
                    widths = widths || p.d != 0;
                }
                break;
            case 41:
                if (!reals3_.empty()) {
                    reals3_.back() = p.d;
                    widths = widths || p.d != 0;
                }
                break;
            case 91: break;
            default: common(e, p);
            }
        }
        checkCount(declared, points2d_.size(), "polyline vertex");
        auto pts = db_->allocArray<OdGePoint2d>(points2d_.size());
        std::copy(points2d_.begin(), points2d_.end(), pts.begin());
        e->points_ = pts;
        if (bulges) {
            auto b = db_->allocArray<double>(reals_.size());
            std::copy(reals_.begin(), reals_.end(), b.begin());
            e->bulges_ = b;
        }
        // Stored as a pair or not at all: when one of the widths is other than 0, both spans get
        // an entry for each vertex.
        if (widths) {
            auto s = db_->allocArray<double>(reals2_.size());
            std::copy(reals2_.begin(), reals2_.end(), s.begin());
            auto t = db_->allocArray<double>(reals3_.size());
            std::copy(reals3_.begin(), reals3_.end(), t.begin());
            e->startWidths_ = s;
            e->endWidths_ = t;
        }
        place(e, owner);
    } else if (type == "POLYLINE") {
        readPolyline(type, owner);
    } else if (type == "SOLID" || type == "TRACE") {
        OdDbSolid* e = type == "SOLID" ? db_->create<OdDbSolid>() : db_->create<OdDbTrace>();
        bool fourth = false;
        for (const auto& p : pairs_) {
            if (setCoordinate(e->corners_, 4, p)) {
                // Codes 13, 23 and 33 make up the fourth corner. One is enough to count it as
                // given.
                fourth = fourth || p.code % 10 == 3;
                continue;
            }
            if (setVector(e->normal_, p, 210))
                continue;
            if (p.code == 39)
                e->thickness_ = p.d;
            else
                common(e, p);
        }
        // A triangle is stored as a quadrilateral with its last corner repeated, so corners_ holds
        // four usable points either way.
        if (!fourth)
            e->corners_[3] = e->corners_[2];
        // As for circles, the corners can be converted only when the normal has been read. A
        // 3DFACE has world coordinates and goes without this step.
        OdGeOcs ocs(e->normal_);
        for (auto& c : e->corners_)
            c = ocs.toWcs(c);
        place(e, owner);
    } else if (type == "3DFACE") {
        auto* e = db_->create<OdDbFace>();
        bool fourth = false;
        for (const auto& p : pairs_) {
            if (setCoordinate(e->corners_, 4, p)) {
                fourth = fourth || p.code % 10 == 3;
                continue;
            }
            if (p.code == 70)
                e->invisibleEdges_ = int16_t(p.i);
            else
                common(e, p);
        }
        if (!fourth)
            e->corners_[3] = e->corners_[2];
        place(e, owner);
    } else if (type == "TEXT" || type == "ATTDEF" || type == "MTEXT") {
        readText(type, owner);
    } else if (type == "DIMENSION" || type == "ARC_DIMENSION" ||
               type == "LARGE_RADIAL_DIMENSION") {
        readDimension(type, owner);
    } else if (type == "LEADER") {
        readLeader(owner);
    } else if (type == "INSERT") {
        int16_t rows = 1, columns = 1;
        // The class depends on the size of the array, so rows and columns are looked for before
        // the object is made. The second loop then fills whichever class it became.
        for (const auto& p : pairs_) {
            if (p.code == 70)
                columns = int16_t(p.i);
            else if (p.code == 71)
                rows = int16_t(p.i);
        }
        OdDbBlockReference* e = rows > 1 || columns > 1
                                    ? db_->create<OdDbMInsertBlock>()
                                    : db_->create<OdDbBlockReference>();
        for (const auto& p : pairs_) {
            if (setCoordinate(&e->position_, 1, p) || setVector(e->normal_, p, 210))
                continue;
            switch (p.code) {
            case 2: e->blockName_ = keepText(p.s); break;
            case 41: e->scale_.sx = p.d; break;
            case 42: e->scale_.sy = p.d; break;
            case 43: e->scale_.sz = p.d; break;
            case 50: e->rotation_ = p.d * kDegree; break;
            // A count of 0 or less is raised to 1, so that an insert stands for at least one copy:
            // 70 with -2 gives one column.
            case 70: e->columns_ = std::max<int16_t>(int16_t(p.i), 1); break;
            case 71: e->rows_ = std::max<int16_t>(int16_t(p.i), 1); break;
            case 44: e->columnSpacing_ = p.d; break;
            case 45: e->rowSpacing_ = p.d; break;
            case 66: break;
            default: common(e, p);
            }
        }
        e->position_ = OdGeOcs(e->normal_).toWcs(e->position_);
        place(e, owner);
        // The block may be defined later or not at all, so just its name is stored now.
        // resolveBlocks() goes through references_ to set the id.
        references_.push_back(e);
        // The ATTRIB records that follow are attached to this insert until closeOpenSequences()
        // runs.
        openInsert_ = e;
    } else if (type == "HATCH") {
        auto* e = db_->create<OdDbHatch>();
        readHatch(e);
        place(e, owner);
    } else {
        // The kinds the kit knows by class alone, then the unknown ones.
        using Make = OdDbEntity* (*)(OdDbDatabase&);
#define OD_KIND(dxf, Cls) {dxf, [](OdDbDatabase& d) -> OdDbEntity* { return d.create<Cls>(); }}
        // For these kinds the common properties are read, plus the normal of an MLINE; their
        // geometry is not kept. A kind that gets a reader of its own has to be moved out of this
        // table into a branch above.
        static const std::pair<std::string_view, Make> kinds[] = {
            OD_KIND("MLINE", OdDbMline),
            OD_KIND("BODY", OdDbBody),              OD_KIND("3DSOLID", OdDb3dSolid),
            OD_KIND("REGION", OdDbRegion),          OD_KIND("TOLERANCE", OdDbFcf),
            OD_KIND("OLE2FRAME", OdDbOle2Frame),    OD_KIND("IMAGE", OdDbRasterImage),
            OD_KIND("WIPEOUT", OdDbWipeout),        OD_KIND("SHAPE", OdDbShape),
            OD_KIND("VIEWPORT", OdDbViewport),      OD_KIND("ARCALIGNEDTEXT", OdDbArcAlignedText),
            OD_KIND("ACAD_PROXY_ENTITY", OdDbProxyEntity), OD_KIND("ACAD_TABLE", OdDbTable),
        };
#undef OD_KIND
        OdDbEntity* e = nullptr;
        for (const auto& [dxf, make] : kinds)
            if (dxf == type)
                e = make(*db_);
        if (!e) {
            // Unmodelled: the class takes the last subclass marker (its
            // AcDb name) or, in files without markers, the DXF name.
            std::string_view name = type;
            for (const auto& p : pairs_)
                if (p.code == 100 && p.s != "AcDbEntity")
                    name = p.s;
            e = db_->create<OdDbUnknownEntity>(db_->unknownClass(text(name), OdDbEntity::desc()));
        }
        auto* mline = OdDbMline::cast(e);
        for (const auto& p : pairs_)
            if (!mline || !setVector(mline->normal_, p, 210))
                common(e, p);
        place(e, owner);
    }
}

// Reads both splines and helices. A helix record has the spline's groups first and its own after
// the marker AcDbHelix, where the same codes mean other things: 40 is a knot before the marker and
// the radius after it. inHelix follows the markers and picks the meaning.
void OdDxfReader::readSpline(OdDbEntity* entity, bool helix) {
    auto* e = static_cast<OdDbSpline*>(entity);
    auto* h = helix ? static_cast<OdDbHelix*>(entity) : nullptr;
    bool inHelix = false;
    int64_t nKnots = 0, nControl = 0, nFit = 0;
    points_.clear();
    points2_.clear();
    reals_.clear();
    reals2_.clear();
    for (const auto& p : pairs_) {
        if (p.code == 100) {
            inHelix = helix && p.s == "AcDbHelix";
            continue;
        }
        if (inHelix) {
            // Each pair brings one coordinate, so the three fields are loaded, one component is
            // changed and all are stored back. Starting from empty points would wipe the
            // components read before. The points are 10 for the axis, 11 for the start and 12 for
            // the axis vector.
            OdGePoint3d pts[3] = {h->axisPoint_, h->startPoint_, OdGePoint3d{} + h->axisVector_};
            if (setCoordinate(pts, 3, p)) {
                h->axisPoint_ = pts[0];
                h->startPoint_ = pts[1];
                h->axisVector_ = pts[2].asVector();
                continue;
            }
            switch (p.code) {
            case 40: h->radius_ = p.d; break;
            case 41: h->turns_ = p.d; break;
            case 42: h->turnHeight_ = p.d; break;
            case 290: h->ccw_ = p.i != 0; break;
            default: common(e, p);
            }
            continue;
        }
        if (setVector(e->normal_, p, 210))
            continue;
        switch (p.code) {
        case 70: e->flags_ = int16_t(p.i); break;
        case 71: e->degree_ = int(p.i); break;
        case 72: nKnots = p.i; break;
        case 73: nControl = p.i; break;
        case 74: nFit = p.i; break;
        case 42: e->knotTol_ = p.d; break;
        case 43: e->controlPtTol_ = p.d; break;
        case 44: e->fitTol_ = p.d; break;
        case 40: reals_.push_back(p.d); break;
        case 41: reals2_.push_back(p.d); break;
        // Group 10 starts a control point and 20 and 30 complete the newest one; 11, 21 and 31 do
        // the same for fit points. The order of the points is thus the order in the file.
        case 10: points_.push_back({p.d, 0, 0}); break;
        case 20: if (!points_.empty()) points_.back().y = p.d; break;
        case 30: if (!points_.empty()) points_.back().z = p.d; break;
        case 11: points2_.push_back({p.d, 0, 0}); break;
        case 21: if (!points2_.empty()) points2_.back().y = p.d; break;
        case 31: if (!points2_.empty()) points2_.back().z = p.d; break;
        // Start and end tangents are not kept.
        case 12: case 22: case 32: case 13: case 23: case 33: break;
        default: common(e, p);
        }
    }
    // The counts stand ahead of the data in the record, so they can be compared only now that all
    // pairs have been seen.
    checkCount(nKnots, reals_.size(), "spline knot");
    checkCount(nControl, points_.size(), "spline control point");
    checkCount(nFit, points2_.size(), "spline fit point");
    // points_, points2_ and the reals are used again by the next record; the entity gets arrays of
    // its own in the database. A spline without weights ends up with an empty span.
    auto cp = db_->allocArray<OdGePoint3d>(points_.size());
    std::copy(points_.begin(), points_.end(), cp.begin());
    auto fp = db_->allocArray<OdGePoint3d>(points2_.size());
    std::copy(points2_.begin(), points2_.end(), fp.begin());
    auto k = db_->allocArray<double>(reals_.size());
    std::copy(reals_.begin(), reals_.end(), k.begin());
    auto w = db_->allocArray<double>(reals2_.size());
    std::copy(reals2_.begin(), reals2_.end(), w.begin());
    e->controlPoints_ = cp;
    e->fitPoints_ = fp;
    e->knots_ = k;
    e->weights_ = w;
}

// Makes the polyline itself; its points follow as VERTEX records. openPolyline_ tells readVertex()
// where they belong, and closeOpenSequences() stores them in the end.
void OdDxfReader::readPolyline(std::string_view, OdDbBlockTableRecord* owner) {
    int16_t flags = 0;
    // The flags choose the class, so they are needed before the object exists. The bits are tested
    // in a fixed order, 64, then 16, then 8, and the first that is set decides: flags of 72, 64 +
    // 8, give a polyface mesh.
    for (const auto& p : pairs_)
        if (p.code == 70)
            flags = int16_t(p.i);
    OdDbPolylineBase* e;
    if (flags & 64)
        e = db_->create<OdDbPolyFaceMesh>();
    else if (flags & 16)
        e = db_->create<OdDbPolygonMesh>();
    else if (flags & 8)
        e = db_->create<OdDb3dPolyline>();
    else
        e = db_->create<OdDb2dPolyline>();
    // The point of a POLYLINE serves for its height alone; x and y are read and dropped.
    OdGePoint3d elevation;
    for (const auto& p : pairs_) {
        if (setCoordinate(&elevation, 1, p) || setVector(e->normal_, p, 210))
            continue;
        switch (p.code) {
        case 70: e->flags_ = int16_t(p.i); break;
        case 39: e->thickness_ = p.d; break;
        case 40: e->startWidth_ = p.d; break;
        case 41: e->endWidth_ = p.d; break;
        case 71: e->mCount_ = int16_t(p.i); break;
        case 72: e->nCount_ = int16_t(p.i); break;
        case 73: e->mDensity_ = int16_t(p.i); break;
        case 74: e->nDensity_ = int16_t(p.i); break;
        case 75: e->curveType_ = int16_t(p.i); break;
        case 66: break;
        default: common(e, p);
        }
    }
    e->elevation_ = elevation.z;
    place(e, owner);
    openPolyline_ = e;
    vertices_.clear();
}

// Reads one point of the open polyline, which readEntity() has made sure of. A vertex is a plain
// value in the database and not an object, so its layer, handle and other common groups are passed
// over.
void OdDxfReader::readVertex() {
    OdDbPolylineVertex v;
    bool twoD = OdDb2dPolyline::cast(openPolyline_) != nullptr;
    for (const auto& p : pairs_) {
        if (setCoordinate(&v.position, 1, p))
            continue;
        switch (p.code) {
        case 40: v.startWidth = p.d; break;
        case 41: v.endWidth = p.d; break;
        case 42: v.bulge = p.d; break;
        case 50: v.tangent = p.d * kDegree; break;
        case 70: v.flags = int16_t(p.i); break;
        // Codes 71 to 74 fill entries 0 to 3 of a face.
        case 71: case 72: case 73: case 74: v.faceVertex[p.code - 71] = int16_t(p.i); break;
        }
    }
    // The points of a 2D polyline lie in the plane given by its normal and height, so z is
    // replaced by the elevation and the point is converted. Those of 3D polylines and meshes are
    // world coordinates already.
    if (twoD) {
        v.position.z = openPolyline_->elevation_;
        v.position = OdGeOcs(openPolyline_->normal_).toWcs(v.position);
    }
    // A polyface face record has no position of its own.
    if ((v.flags & OdDbPolylineVertex::kFaceRecord) && !(v.flags & OdDbPolylineVertex::k3dMeshVertex))
        v.position = {};
    vertices_.push_back(v);
}

// MTEXT is handled first and returns. TEXT, ATTDEF and ATTRIB share the second part, as their
// classes share OdDbText; the pointers attribute and definition are null unless the object is of
// that kind and decide the groups whose meaning differs.
void OdDxfReader::readText(std::string_view type, OdDbBlockTableRecord* owner) {
    if (type == "MTEXT") {
        auto* e = db_->create<OdDbMText>();
        scratch_.clear();
        std::string_view last;
        OdGePoint3d pts[2];
        bool direction = false;
        for (const auto& p : pairs_) {
            if (p.code == 101)
                break;  // an embedded object (columns) follows: not kept
            if (setCoordinate(pts, 2, p)) {
                // Codes 11, 21 and 31 give the direction of the text. When none is there,
                // xDirection_ keeps its default instead of becoming a zero vector.
                direction = direction || p.code % 10 == 1;
                continue;
            }
            if (setVector(e->normal_, p, 210))
                continue;
            switch (p.code) {
            case 40: e->height_ = p.d; break;
            case 41: e->width_ = p.d; break;
            case 42: e->actualWidth_ = p.d; break;
            case 43: e->actualHeight_ = p.d; break;
            case 44: e->lineSpacing_ = p.d; break;
            case 50: e->rotation_ = p.d * kDegree; break;  // degrees, as writers give it
            case 71: e->attachment_ = int16_t(p.i); break;
            case 72: e->flow_ = int16_t(p.i); break;
            // A long text is cut into pieces: several groups 3, then a group 1 with the rest. The
            // last piece is set aside and added after the loop, so it comes at the end wherever it
            // stands in the record.
            case 3: scratch_.append(p.s); break;
            case 1: last = p.s; break;
            case 7: e->styleName_ = keepText(p.s); break;
            default: common(e, p);
            }
        }
        scratch_.append(last);
        // Decoded after joining, because a cut can fall inside a character of several bytes or a
        // caret code: the pieces "AB^" and "JCD" give a line feed just when they are read as one
        // text.
        e->contents_ = keepContents(scratch_);
        e->location_ = pts[0];
        if (direction)
            e->xDirection_ = pts[1].asVector();
        e->style_ = textStyleNamed(e->styleName_);
        place(e, owner);
        return;
    }
    OdDbText* e;
    OdDbAttribute* attribute = nullptr;
    OdDbAttributeDefinition* definition = nullptr;
    if (type == "ATTRIB")
        e = attribute = db_->create<OdDbAttribute>();
    else if (type == "ATTDEF")
        e = definition = db_->create<OdDbAttributeDefinition>();
    else
        e = db_->create<OdDbText>();
    OdGePoint3d pts[2];
    bool aligned = false;
    for (const auto& p : pairs_) {
        if (p.code == 101)
            break;  // an embedded multiline text: not kept
        if (setCoordinate(pts, 2, p)) {
            // Remembers whether a second point was given, as a point at the origin could not be
            // told from a missing one.
            aligned = aligned || p.code % 10 == 1;
            continue;
        }
        if (setVector(e->normal_, p, 210))
            continue;
        switch (p.code) {
        case 1: e->text_ = keepContents(p.s); break;
        case 40: e->height_ = p.d; break;
        case 50: e->rotation_ = p.d * kDegree; break;
        case 51: e->oblique_ = p.d * kDegree; break;
        case 41: e->widthFactor_ = p.d; break;
        case 39: e->thickness_ = p.d; break;
        case 7: e->styleName_ = keepText(p.s); break;
        case 71: e->generation_ = int16_t(p.i); break;
        case 72: e->hMode_ = int16_t(p.i); break;
        // For attributes and their definitions 73 is the field length and 74 the vertical
        // alignment; for a plain TEXT it is 73 that holds the alignment.
        case 73:
            if (attribute)
                attribute->fieldLength_ = int16_t(p.i);
            else if (definition)
                definition->fieldLength_ = int16_t(p.i);
            else
                e->vMode_ = int16_t(p.i);
            break;
        case 74: e->vMode_ = int16_t(p.i); break;
        case 2:
            if (attribute)
                attribute->tag_ = keepText(p.s);
            else if (definition)
                definition->tag_ = keepText(p.s);
            break;
        case 3:
            if (definition)
                definition->prompt_ = keepText(p.s);
            break;
        case 70:
            if (attribute)
                attribute->flags_ = int16_t(p.i);
            else if (definition)
                definition->flags_ = int16_t(p.i);
            break;
        case 280: break;
        default: common(e, p);
        }
    }
    // Converted after the loop, when the normal is known. Without a second point the alignment
    // point is set to the position, so both are usable.
    OdGeOcs ocs(e->normal_);
    e->position_ = ocs.toWcs(pts[0]);
    e->alignment_ = aligned ? ocs.toWcs(pts[1]) : e->position_;
    e->style_ = textStyleNamed(e->styleName_);
    if (attribute) {
        // An attribute belongs to its insert and not to the block, so it does not go through
        // place(). The default layer that place() would give therefore has to be set here.
        if (e->layerId().isNull())
            e->setLayer(layerNamed("0")->objectId());
        e->setOwnerId(openInsert_->objectId());
        attributes_.push_back(e->objectId());
    } else {
        place(e, owner);
    }
}

// Reads the dimensions of all kinds into their classes. Block, style and overrides are merely
// noted here; resolveBlocks() links them through dimensions_ once the tables are complete.
void OdDxfReader::readDimension(std::string_view type, OdDbBlockTableRecord* owner) {
    int16_t kind = 0;
    for (const auto& p : pairs_)
        if (p.code == 70)
            kind = int16_t(p.i);
    OdDbDimension* e;
    if (type == "ARC_DIMENSION")
        e = db_->create<OdDbArcDimension>();
    else if (type == "LARGE_RADIAL_DIMENSION")
        e = db_->create<OdDbRadialDimensionLarge>();
    else {
        // The low three bits give the kind and the higher ones are flags: 160 & 7 is 0, a rotated
        // dimension, and 33 & 7 is 1, an aligned one. The arc and the large radial dimension have
        // record names of their own and do not need the number.
        switch (kind & 7) {
        case 1: e = db_->create<OdDbAlignedDimension>(); break;
        case 2: e = db_->create<OdDb2LineAngularDimension>(); break;
        case 3: e = db_->create<OdDbDiametricDimension>(); break;
        case 4: e = db_->create<OdDbRadialDimension>(); break;
        case 5: e = db_->create<OdDb3PointAngularDimension>(); break;
        case 6: e = db_->create<OdDbOrdinateDimension>(); break;
        default: e = db_->create<OdDbRotatedDimension>();
        }
    }
    // Entry k takes the point of code 10 + k, so 13 goes to pts[3] and 16 to pts[6]. Points that
    // are missing stay at the origin.
    OdGePoint3d pts[7];
    auto* arc = OdDbArcDimension::cast(e);
    bool arcData = false;  // within the arc dimension's own groups
    bool measured = false;
    for (const auto& p : pairs_) {
        // In the arc dimension's own part, 70, 71 and 40 mean other things than in the common
        // part. Without following the markers, its 70 would overwrite the dimension's type.
        if (p.code == 100) {
            arcData = arc != nullptr && p.s == "AcDbArcDimension";
            continue;
        }
        if (arcData) {
            switch (p.code) {
            // continue leaves the switch and goes on with the next pair of the loop. Codes not
            // listed drop through to the common handling below.
            case 70: arc->partial_ = p.i != 0; continue;
            case 71: arc->hasLeader_ = p.i != 0; continue;
            case 40: case 41: continue;  // the arc's parameters
            }
            if (p.code % 10 == 6 || p.code % 10 == 7) {
                // Leader points 16 and 17 are taken here, ahead of setCoordinate(), which would
                // put 16 into pts[6]. Code 26 ends in 6 and is below 30, so it sets the y of
                // leader1_.
                if (p.code >= 16 && p.code <= 37) {
                    OdGePoint3d& q = p.code % 10 == 6 ? arc->leader1_ : arc->leader2_;
                    (p.code < 20 ? q.x : p.code < 30 ? q.y : q.z) = p.d;
                    continue;
                }
            }
        }
        if (setCoordinate(pts, 7, p) || setVector(e->normal_, p, 210))
            continue;
        switch (p.code) {
        case 1: e->text_ = keepText(p.s); break;
        case 2: e->blockName_ = keepText(p.s); break;
        case 3: e->styleName_ = keepText(p.s); break;
        case 70: e->type_ = int16_t(p.i); break;
        case 42:
            e->measurement_ = p.d;
            measured = true;
            break;
        case 53: e->textRotation_ = p.d * kDegree; break;
        case 50: e->rotation_ = p.d * kDegree; break;
        case 52: e->oblique_ = p.d * kDegree; break;
        case 40: e->leaderLength_ = p.d; break;
        default: common(e, p);
        }
    }
    // Points 10, 13, 14 and 15 are in world coordinates, 11 and 16 in the
    // dimension's own.
    OdGeOcs ocs(e->normal_);
    e->defPoint_ = pts[0];
    e->textPosition_ = ocs.toWcs(pts[1]);
    e->p13_ = pts[3];
    e->p14_ = pts[4];
    e->p15_ = pts[5];
    e->p16_ = ocs.toWcs(pts[6]);
    if (!measured) {
        // Files of older writers leave the measurement out: the radius or
        // diameter, or the arc's length from the first extension line to
        // the second, counter-clockwise about the normal.
        if (OdDbRadialDimension::cast(e) || OdDbDiametricDimension::cast(e)) {
            // With the definition point at (0, 0) and the point 15 at (3, 4) this gives 5. For a
            // diameter the two points lie at opposite ends, so the same distance is the diameter.
            e->measurement_ = (e->p15_ - e->defPoint_).length();
        } else if (arc) {
            const OdGeVector3d a = e->p13_ - e->p15_, b = e->p14_ - e->p15_;
            // The sign comes from the cross product along the normal. With a = (2, 0) and b = (0,
            // 2) the angle is atan2(4, 0), a quarter turn, and the arc is 2 * 1.5708 = 3.1416
            // long. With b = (0, -2) it is minus a quarter, raised by a full turn to three
            // quarters, giving 9.4248.
            double sweep = std::atan2(a.crossProduct(b).dotProduct(e->normal_.normal()), a.dotProduct(b));
            if (sweep < 0)
                sweep += 2 * std::numbers::pi;
            e->measurement_ = a.length() * sweep;
        }
        // Finite coordinates can still be large enough for the length to overflow, so the result
        // is checked even though each value in the file was finite.
        if (!std::isfinite(e->measurement_))
            e->measurement_ = 0;
    }
    readDimStyleOverrides(e->values_);
    place(e, owner);
    dimensions_.push_back(e);
}

// The dimension-style overrides an entity carries: in the extended data of
// "ACAD", the text "DSTYLE", then between "{" and "}" pairs of a group code
// (1070) and its value.
void OdDxfReader::readDimStyleOverrides(OdDbDimStyleValues& values) {
    // For 1001 ACAD, 1000 DSTYLE, 1002 {, 1070 41, 1040 2.5, 1002 } this sets variable 41 to 2.5.
    // Data of other applications is passed over, and so are other items of ACAD. The first list
    // found is the one used.
    bool acad = false;
    for (size_t k = 0; k < xdata_.size(); ++k) {
        const OdDxfPair& p = xdata_[k];
        if (p.code == 1001) {
            acad = p.s == "ACAD";
            continue;
        }
        if (!acad || !p.is(1000, "DSTYLE"))
            continue;
        if (k + 1 >= xdata_.size() || !xdata_[k + 1].is(1002, "{"))
            continue;
        // Starts behind the brace and takes two pairs a step. The bound on k + 1 means that a list
        // cut off in the middle ends quietly, keeping the variables read so far.
        for (k += 2; k + 1 < xdata_.size(); k += 2) {
            const OdDxfPair& code = xdata_[k];
            const OdDxfPair& value = xdata_[k + 1];
            // A code without its value ends the list where the brace stands.
            if (code.code != 1070 || value.code == 1002 || value.code == 1001)
                break;
            const bool real = value.code >= 1010 && value.code <= 1059;
            // Each variable is given as real and as integer, so set() can take whichever fits its
            // code: 2.5 goes in as 2.5 and 2. The clamp to a thousand million keeps the conversion
            // defined for very large reals.
            const double d = real ? value.d : double(value.i);
            const int64_t i = real ? int64_t(std::clamp(value.d, -1e9, 1e9)) : value.i;
            // Only texts and handles give text: the file's bytes do not
            // outlive the reading, so what a variable keeps is kept here.
            const bool text = value.code == 1000 || value.code == 1005;
            values.set(int(code.i), d, i, text ? keepText(value.s) : std::string_view());
        }
        return;
    }
}

// Reads a leader with its vertices, which are gathered as in a spline: 10 starts one, 20 and 30
// complete it. The style and the annotation are found later by resolveBlocks(), through leaders_.
void OdDxfReader::readLeader(OdDbBlockTableRecord* owner) {
    auto* e = db_->create<OdDbLeader>();
    int64_t declared = 0;
    points_.clear();
    for (const auto& p : pairs_) {
        // The three vectors are interleaved: 210, 220, 230 are the normal, 211, 221, 231 the x
        // direction and 213, 223, 233 the offset. setVector() steps by 10 and so keeps them apart.
        if (setVector(e->normal_, p, 210) || setVector(e->xDir_, p, 211) ||
            setVector(e->annotationOffset_, p, 213))
            continue;
        switch (p.code) {
        case 3: e->styleName_ = keepText(p.s); break;
        case 71: e->arrowHead_ = p.i != 0; break;
        case 72: e->splined_ = p.i != 0; break;
        case 73: e->annoType_ = int16_t(std::clamp<int64_t>(p.i, -32768, 32767)); break;
        case 74: e->hookOnXDir_ = p.i != 0; break;
        case 75: e->hookLine_ = p.i != 0; break;
        case 40: e->annoHeight_ = p.d; break;
        case 41: e->annoWidth_ = p.d; break;
        case 76: declared = p.i; break;
        case 340: e->annotationHandle_ = handleOf(p.s); break;
        case 10: points_.push_back({p.d, 0, 0}); break;
        case 20:
            if (!points_.empty())
                points_.back().y = p.d;
            break;
        case 30:
            if (!points_.empty())
                points_.back().z = p.d;
            break;
        case 77: case 212: case 222: case 232: break;
        default: common(e, p);
        }
    }
    checkCount(declared, points_.size(), "leader vertex");
    auto vertices = db_->allocArray<OdGePoint3d>(points_.size());
    std::copy(points_.begin(), points_.end(), vertices.begin());
    e->vertices_ = vertices;
    place(e, owner);
    leaders_.push_back(e);
}

// Hatch records nest: loops hold edges, and edges hold points and knots, with the same codes at
// every level. The pairs therefore cannot be handled one by one as in other entities. The outer
// loop reads the plain groups, and from 91 on the boundary is read in strict order, all with the
// one cursor i.
void OdDxfReader::readHatch(OdDbHatch* e) {
    // The loops come in order; their pairs are read with a cursor.
    size_t i = 0;
    const size_t n = pairs_.size();
    // Looks at a pair without taking it and gives null beyond the end, for the groups that may be
    // missing.
    auto at = [&](size_t k) -> const OdDxfPair* { return k < n ? &pairs_[k] : nullptr; };
    // Takes the next pair, which must have the given code. Throwing on any other keeps the cursor
    // in step: reading on from a wrong place would turn angles into coordinates without notice.
    auto take = [&](int code) -> const OdDxfPair& {
        if (i >= n)
            throw OdError(eCountBeyondData, "hatch boundary beyond the data");
        if (pairs_[i].code != code)
            throw OdError(eInvalidDxfValue, "hatch boundary: group " + std::to_string(code) +
                                                " expected, " + std::to_string(pairs_[i].code) +
                                                " found");
        return pairs_[i++];
    };
    std::vector<OdDbHatchLoop> loops;
    std::vector<OdDbHatchEdge> edges;
    handles_.clear();
    OdGePoint3d elevation;
    bool loopsRead = false;
    while (i < n) {
        const OdDxfPair& p = pairs_[i++];
        // Before the loops a point is the elevation. Once they have been read, stray 10, 20 and 30
        // groups must not change it.
        if (!loopsRead && setCoordinate(&elevation, 1, p))
            continue;
        if (setVector(e->normal_, p, 210))
            continue;
        switch (p.code) {
        case 2: e->pattern_ = keepText(p.s); break;
        case 70: e->solid_ = p.i != 0; break;
        case 71: e->associative_ = p.i != 0; break;
        case 75: e->style_ = int16_t(p.i); break;
        case 76: e->patternType_ = OdDbHatch::HatchPatternType(p.i); break;
        case 52: e->patternAngle_ = p.d * kDegree; break;
        case 41: e->patternScale_ = p.d; break;
        case 77: e->double_ = p.i != 0; break;
        case 91: {
            if (loopsRead)
                break;
            loopsRead = true;
            int64_t count = p.i;
            // Counts are held against the pairs there are before they are used. Each loop takes at
            // least one pair, so a count above n cannot be true.
            if (count < 0 || uint64_t(count) > n)
                throw OdError(eCountBeyondData, "hatch loop count beyond the data");
            for (int64_t l = 0; l < count; ++l) {
                OdDbHatchLoop loop;
                loop.type = int32_t(take(92).i);
                if (loop.type & OdDbHatch::kPolyline) {
                    bool hasBulge = take(72).i != 0;
                    loop.closed = take(73).i != 0;
                    int64_t m = take(93).i;
                    // A vertex takes at least two pairs, its 10 and 20, so the space left bounds
                    // the count before memory is taken for it. Group 93 is a 32-bit value, so
                    // doubling it in 64 bits cannot overflow.
                    if (m < 0 || uint64_t(m) * 2 > n - i)
                        throw OdError(eCountBeyondData, "hatch vertex count beyond the data");
                    auto verts = db_->allocArray<OdGePoint2d>(size_t(m));
                    std::span<double> bulges =
                        hasBulge ? db_->allocArray<double>(size_t(m)) : std::span<double>{};
                    for (int64_t v = 0; v < m; ++v) {
                        verts[size_t(v)].x = take(10).d;
                        verts[size_t(v)].y = take(20).d;
                        // A 42 may be missing for single vertices, so it is looked at first and
                        // taken only when it is there.
                        if (hasBulge && at(i) && at(i)->code == 42)
                            bulges[size_t(v)] = pairs_[i++].d;
                    }
                    loop.vertices = verts;
                    loop.bulges = bulges;
                } else {
                    int64_t m = take(93).i;
                    if (m < 0 || uint64_t(m) > n - i)
                        throw OdError(eCountBeyondData, "hatch edge count beyond the data");
                    edges.clear();
                    for (int64_t k = 0; k < m; ++k) {
                        OdDbHatchEdge edge;
                        edge.type = OdDbHatchEdge::Type(take(72).i);
                        // The points below are built as {real(10), real(20)}. Braces guarantee
                        // evaluation from left to right, and the cursor depends on it; as
                        // arguments of an ordinary call the two could run in either order and
                        // fail.
                        auto real = [&](int code) { return take(code).d; };
                        switch (edge.type) {
                        case OdDbHatchEdge::kLine:
                            edge.start = {real(10), real(20)};
                            edge.end = {real(11), real(21)};
                            break;
                        case OdDbHatchEdge::kCircArc:
                            edge.center = {real(10), real(20)};
                            edge.radius = real(40);
                            edge.startAngle = real(50) * kDegree;
                            edge.endAngle = real(51) * kDegree;
                            edge.counterClockwise = take(73).i != 0;
                            break;
                        case OdDbHatchEdge::kEllArc:
                            // An elliptic arc borrows fields of the others: end holds the end of
                            // the major axis and radius the ratio of the axes, not a length.
                            edge.center = {real(10), real(20)};
                            edge.end = {real(11), real(21)};
                            edge.radius = real(40);
                            edge.startAngle = real(50) * kDegree;
                            edge.endAngle = real(51) * kDegree;
                            edge.counterClockwise = take(73).i != 0;
                            break;
                        case OdDbHatchEdge::kSpline: {
                            edge.degree = int16_t(take(94).i);
                            edge.rational = take(73).i != 0;
                            edge.periodic = take(74).i != 0;
                            int64_t nk = take(95).i, nc = take(96).i;
                            // Knots take one pair and control points at least two: 8 knots and 4
                            // points need 16 pairs. Checked for both together, before either array
                            // is made.
                            if (nk < 0 || nc < 0 || uint64_t(nk) + uint64_t(nc) * 2 > n - i)
                                throw OdError(eCountBeyondData, "hatch spline beyond the data");
                            auto knots = db_->allocArray<double>(size_t(nk));
                            for (auto& kv : knots)
                                kv = real(40);
                            auto cps = db_->allocArray<OdGePoint2d>(size_t(nc));
                            std::span<double> weights =
                                edge.rational ? db_->allocArray<double>(size_t(nc))
                                              : std::span<double>{};
                            for (size_t c = 0; c < cps.size(); ++c) {
                                cps[c] = {real(10), real(20)};
                                // Weights are looked for on rational splines alone, as weights is
                                // an empty span on the others and must not be indexed.
                                if (edge.rational && at(i) && at(i)->code == 42)
                                    weights[c] = pairs_[i++].d;
                            }
                            edge.knots = knots;
                            edge.controlPoints = cps;
                            edge.weights = weights;
                            // Fit points and tangents (2010 and later): their
                            // count (97) ends every spline edge. After the last
                            // edge a 97 may be the boundary object count
                            // instead: fit data or a second 97 follows a fit
                            // count.
                            if (at(i) && at(i)->code == 97 &&
                                (k + 1 < m || (at(i + 1) && (at(i + 1)->code == 11 ||
                                                             at(i + 1)->code == 12 ||
                                                             at(i + 1)->code == 97)))) {
                                // After the last edge, 97 0, 97 1, 330 has a fit count first, and
                                // that is passed over here. With 97 1, 330 the 97 is left for the
                                // boundary objects below.
                                ++i;
                            }
                            // Steps over fit points and tangents, which are not kept, so the next
                            // edge starts at its 72.
                            while (at(i) && (at(i)->code == 11 || at(i)->code == 21 ||
                                             at(i)->code == 12 || at(i)->code == 22 ||
                                             at(i)->code == 13 || at(i)->code == 23))
                                ++i;
                            break;
                        }
                        default:
                            // The groups of an unknown edge cannot be told from those of the next
                            // one, so it cannot be skipped.
                            throw OdError(eInvalidDxfValue, "hatch edge type " +
                                                                std::to_string(int(edge.type)));
                        }
                        edges.push_back(edge);
                    }
                    // The edges vector is used again for the next loop; the loop itself holds a
                    // span of the database.
                    auto kept = db_->allocArray<OdDbHatchEdge>(edges.size());
                    std::copy(edges.begin(), edges.end(), kept.begin());
                    loop.edges = kept;
                }
                // The boundary objects of the loop.
                if (at(i) && at(i)->code == 97) {
                    int64_t s = pairs_[i++].i;
                    // Each object takes one pair, 330. The handles of all loops go into one list,
                    // so which loop an object belongs to is not recorded.
                    if (s < 0 || uint64_t(s) > n - i)
                        throw OdError(eCountBeyondData, "hatch boundary objects beyond the data");
                    for (int64_t k = 0; k < s; ++k)
                        handles_.push_back(handleOf(take(330).s));
                }
                loops.push_back(loop);
            }
            break;
        }
        case 98: {
            // Seed points: their 10 and 20 groups are no elevation.
            int64_t s = p.i;
            // A seed point is two pairs. The check keeps i from moving past n, on which the
            // subtractions n - i depend.
            if (s < 0 || uint64_t(s) * 2 > n - i)
                throw OdError(eCountBeyondData, "hatch seed points beyond the data");
            i += size_t(s) * 2;
            break;
        }
        default: common(e, p);
        }
    }
    auto keptLoops = db_->allocArray<OdDbHatchLoop>(loops.size());
    std::copy(loops.begin(), loops.end(), keptLoops.begin());
    e->loops_ = keptLoops;
    e->elevation_ = elevation.z;
    if (!handles_.empty()) {
        auto h = db_->allocArray<uint64_t>(handles_.size());
        std::copy(handles_.begin(), handles_.end(), h.begin());
        // The objects may come later in the file, so the handles wait here until
        // resolveDictionaries() can look them up.
        hatchSources_.emplace_back(e, h);
    }
}

// ---------------------------------------------------------------- objects

void OdDxfReader::readObjects() {
    // Reads dictionaries with their entries and keeps other objects by class and handle. An entry
    // can name an object further on in the section, so handles are just noted here, and
    // resolveDictionaries() replaces them.
    OdDxfPair p = need();
    if (p.code != 0)
        throw OdError(eInvalidDxfStructure, "an object expected at " + in_->where());
    look_ = p;
    bool first = true;
    while (!lookIs("ENDSEC")) {
        if (lookIs("EOF"))
            throw OdError(eEndOfFile, "the objects section has no end");
        std::string_view type = look_.s;
        collect();
        uint64_t handle = 0;
        for (const auto& q : pairs_)
            if (q.code == 5) {
                handle = handleOf(q.s);
                break;
            }
        OdDbObject* o;
        if (type == "DICTIONARY" || type == "ACDBDICTIONARYWDFLT") {
            auto* d = db_->create<OdDbDictionary>(&db_->arena_);
            std::string_view name;
            for (const auto& q : pairs_) {
                if (q.code == 3) {
                    name = keepText(q.s);
                } else if (q.code == 350 || q.code == 360) {
                    // entries_ and handles_ grow together, so entry k belongs to handle k. The id
                    // stays null until the handle can be resolved. The name comes from the group 3
                    // before it.
                    d->entries_.emplace_back(name, OdDbObjectId());
                    d->handles_.push_back(handleOf(q.s));
                }
            }
            dictionaries_.push_back(d);
            o = d;
        } else if (type == "XRECORD") {
            o = db_->create<OdDbXrecord>();
        } else if (type == "ACAD_PROXY_OBJECT") {
            o = db_->create<OdDbProxyObject>();
        } else {
            std::string_view name = type;
            for (const auto& q : pairs_)
                if (q.code == 100 && q.s != "AcDbObject")
                    name = q.s;
            o = db_->create<OdDbUnknownObject>(db_->unknownClass(text(name), OdDbObject::desc()));
        }
        registered(o, handle);
        // The root dictionary is the first object of the section. If something else stands first,
        // no later dictionary takes its place, and finish() makes an empty one.
        if (first && OdDbDictionary::cast(o))
            db_->namedObjects_ = o->objectId();
        first = false;
    }
}

// ---------------------------------------------------------------- the end

void OdDxfReader::finish() {
    // The order of the steps matters. Handles are sorted before any are looked up; dimension
    // styles are resolved in resolveDictionaries() before resolveBlocks() copies their values; and
    // the search for cycles needs the block ids and entity lists that resolveBlocks() sets.
    closeOpenSequences();
    auto& byHandle = db_->byHandle_;
    // A stable sort keeps objects with the same handle in the order of the file, so the result is
    // the same on every run.
    std::stable_sort(byHandle.begin(), byHandle.end(),
                     [](const OdDbObject* a, const OdDbObject* b) {
                         return a->getDbHandle().value() < b->getDbHandle().value();
                     });
    // Later code can rely on both spaces, the named dictionary and layer "0", so whatever the file
    // lacks is made here, without a handle.
    if (!modelSpace_)
        modelSpace_ = blockNamed("*Model_Space", true);
    if (!paperSpace_)
        paperSpace_ = blockNamed("*Paper_Space", true);
    if (db_->namedObjects_.isNull()) {
        auto* d = db_->create<OdDbDictionary>(&db_->arena_);
        db_->namedObjects_ = d->objectId();
    }
    if (layers_.find(std::string_view("0")) == layers_.end())
        layerNamed("0");
    // Layers' line types.
    for (OdDbObjectId id : db_->layers_->records_) {
        auto* l = static_cast<OdDbLayerTableRecord*>(id.openObject());
        // Possible only now, as the layer table may come before the line types. A name that is not
        // found leaves the id as it was.
        auto it = linetypes_.find(l->linetype_);
        if (it != linetypes_.end())
            l->linetypeId_ = it->second->objectId();
    }
    standardStyle_ = textStyleNamed("Standard");
    resolveDictionaries();
    resolveBlocks();
    checkBlockCycles();
    // Model space first, paper space second.
    auto& records = db_->blocks_->records_;
    // Moves one block to the given position and shifts those between by one, keeping their order:
    // from A, M, P, front(M, 0) gives M, A, P and front(P, 1) gives M, P, A. Both blocks are in
    // the list, as blockNamed() adds each one it makes, so find() succeeds.
    auto front = [&](OdDbObject* o, size_t at) {
        auto it = std::find(records.begin(), records.end(), o->objectId());
        std::rotate(records.begin() + std::ptrdiff_t(at), it, it + 1);
    };
    front(modelSpace_, 0);
    front(paperSpace_, 1);
}

// Turns stored handles into ids: for dictionary entries, the boundary objects of hatches and the
// blocks, text styles and line types of dimension styles. Between these it checks that the
// dictionaries form no cycle. byHandle_ must be sorted before.
void OdDxfReader::resolveDictionaries() {
    for (OdDbDictionary* d : dictionaries_) {
        size_t kept = 0;
        for (size_t k = 0; k < d->entries_.size(); ++k) {
            OdDbObjectId id = db_->getOdDbObjectId(OdDbHandle(d->handles_[k]));
            if (id.isNull())
                continue;  // an entry whose object is not in the file
            // Entries are moved down in place. kept never passes k, so no entry is overwritten
            // before it has been read: if the second of three fails, the third moves to its place
            // and the size becomes 2.
            d->entries_[kept++] = {d->entries_[k].first, id};
        }
        d->entries_.resize(kept);
        d->handles_.clear();
    }
    // A dictionary must not hold itself, directly or through others: walking
    // the tree would never end.
    std::unordered_map<const OdDbObject*, int> state;  // 1 on the path, 2 done
    std::vector<std::pair<const OdDbDictionary*, size_t>> path;
    for (OdDbDictionary* root : dictionaries_) {
        // A dictionary not met before gets state 0 from the map. One that is done was reached from
        // an earlier root and is not walked again.
        if (state[root])
            continue;
        state[root] = 1;
        path.emplace_back(root, 0);
        // A depth-first walk with its own stack, so deep nesting in a file cannot exhaust the call
        // stack. Each path entry holds a dictionary and the index of its next child.
        while (!path.empty()) {
            auto& [d, next] = path.back();
            if (next == d->entries_.size()) {
                state[d] = 2;
                path.pop_back();
                continue;
            }
            // next is advanced before a child is put on the path. emplace_back() may move the
            // path's elements, after which d and next must not be touched; s stays valid, as an
            // unordered_map does not move its elements.
            const OdDbObject* child = d->entries_[next++].second.openObject();
            auto* cd = OdDbDictionary::cast(child);
            if (!cd)
                continue;
            int& s = state[cd];
            // State 1 means that the child is one of its own ancestors: A holding B holding A
            // throws. State 2 is fine, since a dictionary shared by two others is no cycle.
            if (s == 1)
                throw OdError(eSelfReference, "a dictionary holds itself");
            if (s == 0) {
                s = 1;
                path.emplace_back(cd, 0);
            }
        }
    }
    for (OdDbDictionary* d : dictionaries_)
        d->handles_.shrink_to_fit();
    for (auto& [hatch, handles] : hatchSources_) {
        // Room is made for all the handles; those that resolve are packed at the front, and the
        // span is cut to their number.
        auto ids = db_->allocArray<OdDbObjectId>(handles.size());
        size_t kept = 0;
        for (uint64_t h : handles) {
            OdDbObjectId id = db_->getOdDbObjectId(OdDbHandle(h));
            if (!id.isNull())
                ids[kept++] = id;
        }
        hatch->associated_ = ids.first(kept);
    }
    for (OdDbObjectId id : db_->dimStyles_->records_) {
        auto* s = static_cast<OdDbDimStyleTableRecord*>(id.openObject());
        // A handle goes before a name. When there is a handle, its result stands even if null, and
        // the name is not tried. A missing block is not created.
        auto byHandleOrName = [&](uint64_t h, std::string_view name) {
            if (h)
                return db_->getOdDbObjectId(OdDbHandle(h));
            if (!name.empty())
                if (OdDbBlockTableRecord* b = blockNamed(name, false))
                    return b->objectId();
            return OdDbObjectId();
        };
        s->dimtxsty_ = s->txstyHandle_ ? db_->getOdDbObjectId(OdDbHandle(s->txstyHandle_))
                                       : OdDbObjectId();
        s->dimblk_ = byHandleOrName(s->blkHandle_, s->blkName_);
        s->dimblk1_ = byHandleOrName(s->blk1Handle_, s->blk1Name_);
        s->dimblk2_ = byHandleOrName(s->blk2Handle_, s->blk2Name_);
        resolveLinetypes(s->values_);
    }
}

// Fills the blocks with their entities, links references, dimensions and leaders to what they
// name, and removes references that lead nowhere. The blocks are filled first, because the removal
// works on their lists.
void OdDxfReader::resolveBlocks() {
    for (OdDbObjectId id : db_->blocks_->records_) {
        auto* b = static_cast<OdDbBlockTableRecord*>(id.openObject());
        std::vector<OdDbObjectId>& list = placed_[b->placing_];
        b->entities_.reserve(list.size());
        b->entities_.assign(list.begin(), list.end());
        // Swapping with an empty vector gives the memory back at once, which clear() would not do,
        // so the entity lists are not held twice for the whole drawing.
        std::vector<OdDbObjectId>().swap(list);
    }
    bool dropped = false;
    for (OdDbBlockReference* r : references_) {
        OdDbBlockTableRecord* b = blockNamed(r->blockName_, false);
        // A reference to a layout, such as model space, is treated like one to a missing block.
        // Its block_ stays null.
        if (b && !b->isLayout()) {
            r->block_ = b->objectId();
        } else {
            dropped = true;  // a reference to no block draws nothing: it goes
        }
    }
    // The blocks are searched again only when there is something to remove, which spares a second
    // walk over all the entities in the usual case.
    if (dropped) {
        for (OdDbObjectId id : db_->blocks_->records_) {
            auto* b = static_cast<OdDbBlockTableRecord*>(id.openObject());
            auto& list = b->entities_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [](OdDbObjectId e) {
                                          // Tables are block references by class, but they never
                                          // get into references_ and so have no block id. Without
                                          // this exception they would be removed too.
                                          auto* r = OdDbBlockReference::cast(e.openObject());
                                          return r && !OdDbTable::cast(r) &&
                                                 r->block_.isNull();
                                      }),
                       list.end());
        }
    }
    for (OdDbDimension* d : dimensions_) {
        if (OdDbBlockTableRecord* b = blockNamed(d->blockName_, false))
            d->block_ = b->objectId();
        auto it = dimStyles_.find(d->styleName_.empty() ? std::string_view("Standard")
                                                        : d->styleName_);
        // The style's variables, then the dimension's own overrides.
        OdDbDimStyleValues values;
        // Starts from a copy of the style's values and lays the dimension's own over it: a style
        // with 41 at 2.5 and 140 at 3 and an override of 140 to 5 give 2.5 and 5. The style itself
        // is not changed. With an unknown style, the defaults take its place.
        if (it != dimStyles_.end()) {
            d->style_ = it->second->objectId();
            values = static_cast<const OdDbDimStyleTableRecord*>(it->second)->values_;
        }
        // Must come before the merge: override() takes line type ids from d->values_, and until
        // this call those hold just handles.
        resolveLinetypes(d->values_);
        values.override(d->values_);
        values.given = d->values_.given;  // for a dimension: what it overrides
        d->values_ = values;
    }
    for (OdDbLeader* l : leaders_) {
        auto it = dimStyles_.find(l->styleName_.empty() ? std::string_view("Standard")
                                                        : l->styleName_);
        // A leader gets the id of its style, but unlike a dimension no merged values. An unknown
        // style leaves the id as it was.
        if (it != dimStyles_.end())
            l->style_ = it->second->objectId();
        if (l->annotationHandle_ != 0)
            l->annotation_ = db_->getOdDbObjectId(OdDbHandle(l->annotationHandle_));
    }
}

// The line types a set of dimension variables names by handle; a handle
// that names no line type (another record, an entity) gives none.
void OdDxfReader::resolveLinetypes(OdDbDimStyleValues& v) {
    // The class is checked because a handle in a damaged file can lead to any object, and users of
    // these ids cast them to line types without asking.
    auto id = [&](uint64_t h) {
        const OdDbObjectId found = h ? db_->getOdDbObjectId(OdDbHandle(h)) : OdDbObjectId();
        return OdDbLinetypeTableRecord::cast(found.openObject()) ? found : OdDbObjectId();
    };
    v.dimltype = id(v.ltypeHandle);
    v.dimltex1 = id(v.ltex1Handle);
    v.dimltex2 = id(v.ltex2Handle);
}

void OdDxfReader::checkBlockCycles() {
    // A block that inserts itself, directly or through others, would be
    // expanded without end.
    std::unordered_map<const OdDbBlockTableRecord*, int> state;
    // The same walk as for dictionaries, with the inserts of a block as its children: A inserting
    // B and B inserting A throws. Each block is gone through once, however often it is inserted,
    // so the time grows with the number of entities and not with the expanded drawing.
    std::vector<std::pair<const OdDbBlockTableRecord*, size_t>> path;
    for (OdDbObjectId rootId : db_->blocks_->records_) {
        auto* root = static_cast<const OdDbBlockTableRecord*>(rootId.openObject());
        if (state[root])
            continue;
        state[root] = 1;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            auto& [b, next] = path.back();
            if (next == b->entities_.size()) {
                state[b] = 2;
                path.pop_back();
                continue;
            }
            auto* r = OdDbBlockReference::cast(b->entities_[next++].openObject());
            // Entities that are no inserts lead nowhere, and an insert without a block has nothing
            // to follow.
            if (!r || r->block_.isNull())
                continue;
            auto* child = static_cast<const OdDbBlockTableRecord*>(r->block_.openObject());
            int& s = state[child];
            if (s == 1)
                throw OdError(eSelfReference, "a block inserts itself");
            // The counter of the current block has already moved on, so the walk resumes behind
            // this insert when the child is done.
            if (s == 0) {
                s = 1;
                path.emplace_back(child, 0);
            }
        }
    }
}
