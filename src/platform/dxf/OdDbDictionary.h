// Dictionaries (named entries, in the file's order) and extended records.
#pragma once

#include <memory_resource>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dxf/OdDbObject.h"

class OdDxfReader;

class OdDbDictionary : public OdDbObject {
public:
    ODRX_DECLARE_MEMBERS(OdDbDictionary)
    using Entry = std::pair<std::string_view, OdDbObjectId>;
    explicit OdDbDictionary(std::pmr::memory_resource* r) : entries_(r), handles_(r) {}
    unsigned numEntries() const { return unsigned(entries_.size()); }
    std::span<const Entry> entries() const { return entries_; }
    // The entry of that name (exact comparison), or null.
    OdDbObjectId getAt(std::string_view name) const;

private:
    friend class OdDxfReader;
    std::pmr::vector<Entry> entries_;
    // The entries' handles as the file gives them, resolved at the end.
    std::pmr::vector<uint64_t> handles_;
};

// Data filed under a dictionary; the kit keeps its class and handle only.
class OdDbXrecord : public OdDbObject {
public:
    ODRX_DECLARE_MEMBERS(OdDbXrecord)
};
