#include "platform/dxf/OdDbDatabase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/dxf/OdDbDictionary.h"
#include "platform/dxf/OdDbHostAppServices.h"
#include "platform/dxf/OdDxfReader.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"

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

std::string_view OdDbDatabase::keep(std::string_view s) {
    if (s.empty())
        return {};
    char* p = static_cast<char*>(arena_.allocate(s.size(), 1));
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
}

const OdRxClass* OdDbDatabase::unknownClass(std::string_view name, const OdRxClass* parent) {
    auto it = unknownIndex_.find({name, parent});
    if (it != unknownIndex_.end())
        return it->second;
    const OdRxClass& c = unknownClasses_.emplace_back(std::string(name), parent, std::string(name));
    unknownIndex_.emplace(std::pair<std::string_view, const OdRxClass*>(c.name(), parent), &c);
    return &c;
}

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

OdDbObjectId OdDbDatabase::getOdDbObjectId(OdDbHandle h) const {
    auto it = std::lower_bound(byHandle_.begin(), byHandle_.end(), h.value(),
                               [](const OdDbObject* o, uint64_t v) { return o->getDbHandle().value() < v; });
    if (it == byHandle_.end() || (*it)->getDbHandle() != h || h.isNull())
        return {};
    return OdDbObjectId(*it);
}

namespace {
OdDbFileReader* gDwgReader = nullptr;
}

void OdDbDatabase::setDwgReader(OdDbFileReader* reader) { gDwgReader = reader; }

OdDbFileReader* OdDbDatabase::dwgReader() { return gDwgReader; }

std::unique_ptr<OdDbDatabase> OdDbDatabase::readFile(OdStreamBuf& in,
                                                     OdDbHostAppProgressMeter* meter, OdDbFileReader* only) {
    try {
        std::vector<char> data;
        uint64_t announced = in.length() - std::min(in.length(), in.tell());
        if (announced < (uint64_t(1) << 32))
            data.reserve(size_t(announced));
        char chunk[1 << 16];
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
        throw OdError(eOutOfMemory);
    } catch (const std::length_error&) {
        throw OdError(eOutOfMemory);
    }
}
