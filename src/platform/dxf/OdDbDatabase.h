// A drawing database: the header values, the tables, the blocks with their
// entities, and the named-objects dictionary, as read from a drawing file.
// The database owns every object it holds, in one arena that goes with it.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxf/OdDbObject.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"

class OdDbHostAppProgressMeter;
class OdDbFileReader;
class OdDxfReader;
class OdStreamBuf;

class OdDbDatabase {
public:
    OdDbDatabase();
    OdDbDatabase(const OdDbDatabase&) = delete;
    OdDbDatabase& operator=(const OdDbDatabase&) = delete;
    ~OdDbDatabase();

    // The version of the format the drawing was saved in.
    OdDb::DwgVersion originalFileVersion() const { return version_; }
    // $ACADVER as the file gives it ("" when it has none).
    std::string_view acadVer() const { return acadVer_; }
    // $DWGCODEPAGE ("ANSI_1252" when the file gives none).
    std::string_view dwgCodePage() const { return codePage_; }
    // 0 English units, 1 metric.
    int16_t getMEASUREMENT() const { return measurement_; }
    int16_t getINSUNITS() const { return insUnits_; }
    int16_t getLUNITS() const { return lUnits_; }
    OdGePoint3d getINSBASE() const { return insBase_; }
    OdGePoint3d getEXTMIN() const { return extMin_; }
    OdGePoint3d getEXTMAX() const { return extMax_; }
    std::string_view getCLAYER() const { return currentLayer_; }
    std::string_view getTEXTSTYLE() const { return currentTextStyle_; }

    OdDbObjectId getLayerTableId() const { return layers_->objectId(); }
    OdDbObjectId getLinetypeTableId() const { return linetypes_->objectId(); }
    OdDbObjectId getTextStyleTableId() const { return textStyles_->objectId(); }
    OdDbObjectId getDimStyleTableId() const { return dimStyles_->objectId(); }
    OdDbObjectId getBlockTableId() const { return blocks_->objectId(); }
    OdDbObjectId getViewportTableId() const { return viewports_->objectId(); }
    OdDbObjectId getViewTableId() const { return views_->objectId(); }
    OdDbObjectId getUCSTableId() const { return ucss_->objectId(); }
    OdDbObjectId getRegAppTableId() const { return regApps_->objectId(); }
    const OdDbSymbolTable& layerTable() const { return *layers_; }
    const OdDbSymbolTable& linetypeTable() const { return *linetypes_; }
    const OdDbSymbolTable& textStyleTable() const { return *textStyles_; }
    const OdDbSymbolTable& dimStyleTable() const { return *dimStyles_; }
    // Model space first, paper space second, then the other blocks.
    const OdDbSymbolTable& blockTable() const { return *blocks_; }

    OdDbObjectId getModelSpaceId() const;
    OdDbObjectId getPaperSpaceId() const;
    OdDbObjectId getLayerZeroId() const;
    // The text style "Standard" (null in a drawing that has none).
    OdDbObjectId getTextStyleStandardId() const;
    OdDbObjectId getNamedObjectsDictionaryId() const { return namedObjects_; }
    // The object with that handle, or null.
    OdDbObjectId getOdDbObjectId(OdDbHandle h) const;
    // Every object read, in the order read.
    std::span<OdDbObject* const> objects() const { return objects_; }

    // The reader of DWG drawings that readFile hands a DWG to; none (the
    // default): a DWG is not a drawing the kit reads. The launch installs
    // the converter's reader; the reader stays owned by the caller.
    static void setDwgReader(OdDbFileReader* reader);
    static OdDbFileReader* dwgReader();

    // A drawing from a stream (ASCII or binary DXF, or a DWG through the
    // installed DWG reader). Throws OdError when the
    // data is not a drawing the kit reads, and leaves nothing behind then.
    // A meter, when given, steps once per 64 KiB taken from the stream.
    // With `only`, that reader alone reads the data, whatever it looks like.
    static std::unique_ptr<OdDbDatabase> readFile(OdStreamBuf& in,
                                                  OdDbHostAppProgressMeter* meter = nullptr,
                                                  OdDbFileReader* only = nullptr);

private:
    friend class OdDxfReader;
    friend class OdDwgReader;

    template <class T, class... Args>
    T* create(Args&&... args) {
        void* p = arena_.allocate(sizeof(T), alignof(T));
        T* o = new (p) T(std::forward<Args>(args)...);
        o->setDatabase(this);
        objects_.push_back(o);
        return o;
    }
    template <class T>
    std::span<T> allocArray(size_t n) {
        if (n == 0)
            return {};
        T* p = static_cast<T*>(arena_.allocate(n * sizeof(T), alignof(T)));
        for (size_t i = 0; i < n; ++i)
            new (p + i) T();
        return {p, n};
    }
    std::string_view keep(std::string_view s);
    const OdRxClass* unknownClass(std::string_view name, const OdRxClass* parent);

    std::pmr::monotonic_buffer_resource arena_;
    std::vector<OdDbObject*> objects_;
    std::deque<OdRxClass> unknownClasses_;
    // The classes above by name and parent (names point into the classes).
    std::map<std::pair<std::string_view, const OdRxClass*>, const OdRxClass*> unknownIndex_;
    OdDbSymbolTable *layers_, *linetypes_, *textStyles_, *dimStyles_, *blocks_;
    OdDbSymbolTable *viewports_, *views_, *ucss_, *regApps_;
    OdDbObjectId namedObjects_;
    std::vector<OdDbObject*> byHandle_;  // the objects with a handle, sorted by it once read

    OdDb::DwgVersion version_ = OdDb::vAC09;
    std::string_view acadVer_, codePage_ = "ANSI_1252", currentLayer_ = "0";
    std::string_view currentTextStyle_ = "STANDARD";
    int16_t measurement_ = 0, insUnits_ = 0, lUnits_ = 2;
    OdGePoint3d insBase_, extMin_, extMax_;
};
