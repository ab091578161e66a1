// What the kit asks of the host application while it reads a drawing: where
// files are, which TrueType file holds a face, warnings, and a progress meter.
// The defaults here are the kit's own; a host derives and answers better.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dxf/OdFileBuf.h"

class OdDbDatabase;

// A TrueType face as a text style asks for it: the typeface, its style bits
// and, once found, the file that holds it.
class OdTtfDescriptor {
public:
    static constexpr uint32_t kBold = 0x2000000;    // bit 25
    static constexpr uint32_t kItalic = 0x1000000;  // bit 24

    OdTtfDescriptor() = default;
    OdTtfDescriptor(std::string typeface, std::string fileName, bool bold, bool italic)
        : typeface_(std::move(typeface)), fileName_(std::move(fileName)) {
        setBold(bold);
        setItalic(italic);
    }
    const std::string& typeface() const { return typeface_; }
    const std::string& fileName() const { return fileName_; }
    bool isBold() const { return flags_ & kBold; }
    bool isItalic() const { return flags_ & kItalic; }
    uint32_t flags() const { return flags_; }
    void setTypeface(std::string s) { typeface_ = std::move(s); }
    void setFileName(std::string s) { fileName_ = std::move(s); }
    void setBold(bool b) { flags_ = b ? flags_ | kBold : flags_ & ~kBold; }
    void setItalic(bool b) { flags_ = b ? flags_ | kItalic : flags_ & ~kItalic; }

private:
    std::string typeface_, fileName_;
    uint32_t flags_ = 0;
};

// Reports the progress of a long read: start, a limit, one step per unit of
// work, stop.
class OdDbHostAppProgressMeter {
public:
    virtual ~OdDbHostAppProgressMeter() = default;
    virtual void start(std::string_view displayString = {}) = 0;
    virtual void stop() = 0;
    virtual void meterProgress() = 0;
    virtual void setLimit(int max) = 0;
};

class OdDbHostAppServices {
public:
    enum FindFileHint { kDefault = 0, kFontFile = 1, kTrueTypeFontFile = 4 };

    virtual ~OdDbHostAppServices() = default;

    // The path of a file the drawing names (a font, an image...); empty
    // when it is not found. The kit's own search: the name as given.
    virtual std::string findFile(std::string_view file, OdDbDatabase* db = nullptr,
                                 FindFileHint hint = kDefault);
    // The file of a TrueType face; false when the host knows none (the kit
    // then substitutes a face of its own).
    virtual bool ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, std::string& fileName);
    virtual void warning(std::string_view text);
    // The meter the kit reports a read to (null: none), and its release.
    virtual OdDbHostAppProgressMeter* newProgressMeter() { return nullptr; }
    virtual void releaseProgressMeter(OdDbHostAppProgressMeter*) {}
    // Reads a drawing file through the system services' createFile and
    // the read stream, reporting to the progress meter. Throws OdError.
    virtual std::unique_ptr<OdDbDatabase> readFile(std::string_view fileName,
                                                   bool allowCPConversion = false,
                                                   bool partialLoad = false,
                                                   uint32_t share = Oda::kShareDenyNo,
                                                   std::string_view password = {});
};
