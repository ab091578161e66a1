/*
 * Supplies the answers used when a host overrides nothing: files are found only under the name as
 * given, no TrueType file is known and warnings vanish. The file read opens a stream, wraps the
 * parse in an optional progress meter and hands the database to the caller.
 */
#include "platform/dxf/OdDbHostAppServices.h"

#include <filesystem>
#include <system_error>

#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdRxSystemServices.h"

std::string OdDbHostAppServices::findFile(std::string_view file, OdDbDatabase*, FindFileHint) {
    std::error_code ec;
    const std::filesystem::path p(file);
    if (file.empty() || !std::filesystem::is_regular_file(p, ec))
        return {};
    return std::string(file);
}

bool OdDbHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor&, std::string&) {
    return false;
}

void OdDbHostAppServices::warning(std::string_view) {}

std::unique_ptr<OdDbDatabase> OdDbHostAppServices::readFile(std::string_view fileName, bool, bool,
                                                            uint32_t share, std::string_view) {
    std::unique_ptr<OdStreamBuf> in =
        odrxSystemServices()->createFile(fileName, Oda::kFileRead, share, Oda::kOpenExisting);
    // Asked for after the stream is opened, so an exception from opening leaves no meter to
    // release.
    OdDbHostAppProgressMeter* meter = newProgressMeter();
    std::unique_ptr<OdDbDatabase> db;
    try {
        if (meter != nullptr)
            meter->start("Loading " + std::string(fileName));
        db = OdDbDatabase::readFile(*in, meter);
    } catch (...) {
        // The meter is stopped and released here too, before the exception goes on.
        if (meter != nullptr) {
            meter->stop();
            releaseProgressMeter(meter);
        }
        throw;
    }
    if (meter != nullptr) {
        meter->stop();
        releaseProgressMeter(meter);
    }
    return db;
}
