/*
 * Finds an entry by walking the list in order, so the first of two equal names wins.
 */
#include "platform/dxf/OdDbDictionary.h"

ODRX_DEFINE_MEMBERS(OdDbDictionary, OdDbObject, "AcDbDictionary", "DICTIONARY")
ODRX_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, "AcDbXrecord", "XRECORD")

OdDbObjectId OdDbDictionary::getAt(std::string_view name) const {
    for (const auto& [n, id] : entries_)
        if (n == name)
            return id;
    return {};
}
