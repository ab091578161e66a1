/*
 * Builds, reads and checks a drawing held in one arena. Every table, record and entity made
 * through create() lands in that arena and in objects_, and ids tie them together. A drawing
 * starts from readFile(), which hands the bytes to a reader, or from createDatabase(), which adds
 * the default records; addRecord() and place() then extend the tables and blocks. Model and paper
 * space are known by their position in the block table, so the order in which blocks are added
 * matters. auditDatabase() walks the finished result and mends references on request.
 */
#include "platform/dxf/OdDbDatabase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include <string>
#include <type_traits>

#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbDictionary.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdDbHostAppServices.h"
#include "platform/dxf/OdDxfReader.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

// The nine tables exist before anything is read or added, so the accessors can dereference them
// unchecked, and they are the first entries of objects_. Each gets the arena as well, besides
// being placed in it.
OdDbDatabase::OdDbDatabase() : arena_(64 * 1024) {
    auto table = [&](const OdRxClass* c) { return create<OdDbSymbolTable>(&arena_, c); };
    layers_ = table(OdDbLayerTable::desc());
    linetypes_ = table(OdDbLinetypeTable::desc());
    textStyles_ = table(OdDbTextStyleTable::desc());
    dimStyles_ = table(OdDbDimStyleTable::desc());
    blocks_ = table(OdDbBlockTable::desc());
    viewports_ = table(OdDbViewportTable::desc());
    views_ = table(OdDbViewTable::desc());
    ucss_ = table(OdDbUCSTable::desc());
    regApps_ = table(OdDbRegAppTable::desc());
}

// The objects' members hold only arena memory and plain values: the arena
// goes with all of them at once.
OdDbDatabase::~OdDbDatabase() = default;

// The copy has no terminating zero, so use it by its length. Empty text takes no memory and gives
// a default view.
std::string_view OdDbDatabase::keep(std::string_view s) {
    if (s.empty())
        return {};
    char* p = static_cast<char*>(arena_.allocate(s.size(), 1));
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
}

// Gives one class for each pair of name and parent, so repeated calls return the same pointer and
// the same name under another parent is a class of its own.
const OdRxClass* OdDbDatabase::unknownClass(std::string_view name, const OdRxClass* parent) {
    auto it = unknownIndex_.find({name, parent});
    if (it != unknownIndex_.end())
        return it->second;
    // A deque keeps its elements in place as it grows at the end, so the pointers handed out and
    // the views in the index stay valid.
    const OdRxClass& c = unknownClasses_.emplace_back(std::string(name), parent, std::string(name));
    // The key must view the stored class's name, because the caller's text may not last as long as
    // the index.
    unknownIndex_.emplace(std::pair<std::string_view, const OdRxClass*>(c.name(), parent), &c);
    return &c;
}

// Goes by position, not by name: record 0 is model space and record 1 paper space, and a missing
// one gives a null id.
OdDbObjectId OdDbDatabase::getModelSpaceId() const {
    return blocks_->records_.empty() ? OdDbObjectId() : blocks_->records_[0];
}

OdDbObjectId OdDbDatabase::getPaperSpaceId() const {
    return blocks_->records_.size() < 2 ? OdDbObjectId() : blocks_->records_[1];
}

OdDbObjectId OdDbDatabase::getLayerZeroId() const {
    return layers_->getAt("0");
}

OdDbObjectId OdDbDatabase::getTextStyleStandardId() const {
    return textStyles_->getAt("Standard");
}

// Binary search, so byHandle_ must be sorted by handle. It finds the first handle not below h,
// hence the equality test: with 10, 20 and 30 held, asking for 25 stops at 30 and gives null.
OdDbObjectId OdDbDatabase::getOdDbObjectId(OdDbHandle h) const {
    auto it = std::lower_bound(byHandle_.begin(), byHandle_.end(), h.value(),
                               [](const OdDbObject* o, uint64_t v) { return o->getDbHandle().value() < v; });
    if (it == byHandle_.end() || (*it)->getDbHandle() != h || h.isNull())
        return {};
    return OdDbObjectId(*it);
}

namespace {
// One reader for the whole process, held without ownership; it must live as long as drawings may
// be read through it.
OdDbFileReader* gDwgReader = nullptr;
}

void OdDbDatabase::setDwgReader(OdDbFileReader* reader) { gDwgReader = reader; }

OdDbFileReader* OdDbDatabase::dwgReader() { return gDwgReader; }

// Takes the whole stream into memory before choosing a reader, since readers work on the complete
// data. The database is held by a unique_ptr, so an exception from a reader frees what was built
// so far.
std::unique_ptr<OdDbDatabase> OdDbDatabase::readFile(OdStreamBuf& in,
                                                     OdDbHostAppProgressMeter* meter, OdDbFileReader* only) {
    try {
        std::vector<char> data;
        // Taking the smaller value keeps the unsigned subtraction from wrapping when the position
        // lies beyond the length.
        uint64_t announced = in.length() - std::min(in.length(), in.tell());
        // The announced size only saves reallocations; the loop below goes on until a read gives
        // nothing, whatever the length said.
        if (announced < (uint64_t(1) << 32))
            data.reserve(size_t(announced));
        char chunk[1 << 16];
        // 200000 bytes announced give 200000 / 65536 + 1 = 4 steps. Short reads also count as
        // steps, so the meter can be stepped more often than its limit.
        if (meter != nullptr)
            meter->setLimit(int(std::min<uint64_t>(announced / sizeof chunk + 1, INT32_MAX)));
        for (;;) {
            size_t n = in.readSome(chunk, sizeof chunk);
            if (n == 0)
                break;
            data.insert(data.end(), chunk, chunk + n);
            if (meter != nullptr)
                meter->meterProgress();
        }
        auto db = std::make_unique<OdDbDatabase>();
        OdDxfReader dxf;
        const std::span<const char> head{data.data(), std::min<size_t>(data.size(), 4096)};
        // The order decides: a reader given by the caller skips recognition, DXF is tried next,
        // and the installed DWG reader sees only what DXF did not recognize.
        if (only != nullptr)
            only->read(data, *db);
        else if (dxf.recognizes(head))
            dxf.read(data, *db);
        else if (gDwgReader != nullptr && gDwgReader->recognizes(head))
            gDwgReader->read(data, *db);
        else
            throw OdError(eNotADrawing);
        return db;
    } catch (const std::bad_alloc&) {
        // Running out of memory reaches the caller as an OdError, like a vector asked to grow past
        // its maximum size below; other exceptions pass through unchanged.
        throw OdError(eOutOfMemory);
    } catch (const std::length_error&) {
        throw OdError(eOutOfMemory);
    }
}

// Without defaults the tables stay empty, so there is no model space and entities cannot be
// appended until a block is added.
std::unique_ptr<OdDbDatabase> OdDbDatabase::createDatabase(bool defaults, int16_t measurement) {
    auto db = std::make_unique<OdDbDatabase>();
    db->measurement_ = measurement;
    db->version_ = OdDb::vAC27;
    if (!defaults)
        return db;
    // Model space must come first and paper space second, as their getters go by position.
    db->addBlock("*Model_Space");
    db->addBlock("*Paper_Space");
    db->addLinetype("ByBlock");
    db->addLinetype("ByLayer");
    // The line type is made before layer "0", which needs its id.
    OdDbLinetypeTableRecord* continuous = db->addLinetype("Continuous");
    continuous->setComments("Solid line");
    OdDbLayerTableRecord* zero = db->addLayer("0");
    zero->setColorIndex(7);
    zero->setLinetypeObjectId(continuous->objectId());
    OdDbTextStyleTableRecord* standard = db->addTextStyle("Standard");
    standard->setFileName("txt");
    standard->setTextSize(0);
    standard->setPriorSize(0.2);
    return db;
}

// Refuses a bad or duplicate name before creating anything, so a refused name leaves the table as
// it was.
template <class T>
T* OdDbDatabase::addRecord(OdDbSymbolTable& table, std::string_view name) {
    if (!OdDbSymbolTableRecord::isValidName(name))
        throw OdError(eInvalidInput, "the name \"" + std::string(name) + "\"");
    // Names compare without regard to case.
    std::string key(name);
    // Only a to z are folded: "Wall" and "WALL" collide, while letters outside ASCII are compared
    // byte for byte.
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    auto& names = recordNames_[&table];
    // The name set is a cache filled on demand. Differing counts mean that records came in by
    // another way, or that an earlier insertion did not end in a record, and the set is rebuilt
    // from the table.
    if (names.size() != table.records_.size()) {
        names.clear();
        for (OdDbObjectId id : table.records_) {
            std::string k(static_cast<OdDbSymbolTableRecord*>(id.openObject())->getName());
            for (char& c : k)
                if (c >= 'a' && c <= 'z')
                    c = char(c - 32);
            names.insert(std::move(k));
        }
    }
    // insert() both tests and reserves the name in one step.
    if (!names.insert(key).second)
        throw OdError(eDuplicateRecordName, "the name \"" + std::string(name) + "\"");
    T* r;
    // A block record is given the arena too, so that its growing entity list draws on the same
    // memory and needs no destructor.
    if constexpr (std::is_same_v<T, OdDbBlockTableRecord>)
        r = create<T>(&arena_);
    else
        r = create<T>();
    // The record gets the arena's copy, so the caller's text may go after the call.
    r->name_ = keep(name);
    r->setOwnerId(table.objectId());
    table.records_.push_back(r->objectId());
    return r;
}

OdDbLayerTableRecord* OdDbDatabase::addLayer(std::string_view name) {
    return addRecord<OdDbLayerTableRecord>(*layers_, name);
}

OdDbLinetypeTableRecord* OdDbDatabase::addLinetype(std::string_view name) {
    return addRecord<OdDbLinetypeTableRecord>(*linetypes_, name);
}

OdDbTextStyleTableRecord* OdDbDatabase::addTextStyle(std::string_view name) {
    return addRecord<OdDbTextStyleTableRecord>(*textStyles_, name);
}

OdDbBlockTableRecord* OdDbDatabase::addBlock(std::string_view name) {
    OdDbBlockTableRecord* b = addRecord<OdDbBlockTableRecord>(*blocks_, name);
    b->defined_ = true;
    return b;
}

// A null id means model space. An id that is not a block's fails the cast and throws before the
// entity is given an owner or listed.
void OdDbDatabase::place(OdDbEntity* e, OdDbObjectId block) {
    if (block.isNull())
        block = getModelSpaceId();
    auto* b = OdDbBlockTableRecord::cast(block.openObject());
    if (b == nullptr)
        throw OdError(eNullObjectId, "no block to append to");
    e->setOwnerId(block);
    e->setLayer(getLayerZeroId());
    b->entities_.push_back(e->objectId());
}

namespace {

std::string objectName(const OdDbObject* o) {
    return o->isA()->name() + "(" + o->getDbHandle().ascii() + ")";
}

}  // namespace

// Checks layers first, then the entities of each block, in table order. Without the fix flag,
// faults are still counted and reported, but the references stay as they are.
void OdDbDatabase::auditDatabase(OdDbAuditInfo* info) {
    auto report = [&](const OdDbObject* o, std::string_view what, std::string_view value, std::string_view fix) {
        ++info->errors_;
        if (info->fix_)
            ++info->fixes_;
        info->printError(objectName(o), what, value, info->fix_ ? fix : std::string_view("Not fixed"));
    };
    if (info == nullptr)
        return;
    const OdDbObjectId zero = getLayerZeroId();
    for (OdDbObjectId lid : layers_->records_) {
        auto* l = static_cast<OdDbLayerTableRecord*>(lid.openObject());
        if (!linetypes_->has(l->linetypeName())) {
            report(l, "Linetype", l->linetypeName(), "Set to Continuous");
            if (info->fix_ && linetypes_->has("Continuous"))
                l->setLinetypeObjectId(linetypes_->getAt("Continuous"));
        }
    }
    for (OdDbObjectId bid : blocks_->records_) {
        auto* b = static_cast<OdDbBlockTableRecord*>(bid.openObject());
        std::pmr::vector<OdDbObjectId>& list = b->entities_;
        // Survivors move down in place, since kept never passes i: if B is taken out of A, B, C,
        // then C moves to slot 1 and the list shrinks to two.
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            auto* e = OdDbEntity::cast(list[i].openObject());
            if (e == nullptr)
                continue;
            if (auto* r = OdDbBlockReference::cast(e);
                r != nullptr && !OdDbBlockTableRecord::cast(r->blockTableRecord().openObject())) {
                report(e, "Block", "Null", "Removed");
                // When not fixing, the reference stays in the list and goes through the remaining
                // checks, so one entity can be reported several times.
                if (info->fix_)
                    continue;
            }
            const OdDbObject* layer = e->layerId().openObject();
            // A layer belonging to another database counts as missing. The cast comes first, so
            // database() is not called on a null layer.
            if (OdDbLayerTableRecord::cast(layer) == nullptr || layer->database() != this) {
                report(e, "Layer", "Null", "Set to 0");
                if (info->fix_ && !zero.isNull())
                    e->setLayer(zero);
            }
            std::string_view lt = e->linetype();
            // ByLayer and ByBlock pass even when the line type table has no record of those names.
            if (!odNamesEqual(lt, "ByLayer") && !odNamesEqual(lt, "ByBlock") && !linetypes_->has(lt)) {
                report(e, "Linetype", lt, "Set to ByLayer");
                if (info->fix_)
                    e->setLinetype("ByLayer");
            }
            // A null style passes as it is; what is caught is an id leading to something other
            // than a text style.
            if (auto* t = OdDbMText::cast(e); t != nullptr && !t->textStyle().isNull() &&
                                               !OdDbTextStyleTableRecord::cast(t->textStyle().openObject())) {
                report(e, "Text style", "Invalid", "Set to Standard");
                if (info->fix_)
                    t->setTextStyle(getTextStyleStandardId());
            }
            list[kept++] = list[i];
        }
        list.resize(kept);
    }
    // The counts live in info and are not reset here, so a fresh info is needed for totals of this
    // audit alone.
    if (info->errors_ == 0)
        info->printInfo("No errors found.");
    else
        info->printInfo(std::to_string(info->errors_) + " errors found, " + std::to_string(info->fixes_) + " fixed.");
}
