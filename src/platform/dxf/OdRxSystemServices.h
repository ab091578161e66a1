// The system services the kit asks of its host: files, messages and the
// code page. The host hands one services object to odInitialize for the time
// of a conversion and takes it back with odUninitialize; the kit reaches it
// through odrxSystemServices() meanwhile.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dxf/OdError.h"
#include "platform/dxf/OdFileBuf.h"

// The kit's code pages, as far as the host names them.
enum OdCodePageId : int {
    CP_UNDEFINED = 0,
    CP_MACINTOSH = 23,  // Mac Roman, the system's own
};

class OdRxSystemServices {
public:
    virtual ~OdRxSystemServices() = default;

    // A stream on the named file (UTF-8), opened with the kit's access,
    // share and creation modes (Oda::...); throws OdError on failure.
    virtual std::unique_ptr<OdStreamBuf> createFile(std::string_view name, uint32_t access,
                                                    uint32_t share, uint32_t disposition) = 0;
    // Whether the file can be opened with the access mode; never throws.
    virtual bool accessFile(std::string_view name, uint32_t access) = 0;
    // Times in seconds since 1970 and the size in bytes; -1 when unknown.
    virtual int64_t getFileCTime(std::string_view name) = 0;
    virtual int64_t getFileMTime(std::string_view name) = 0;
    virtual int64_t getFileSize(std::string_view name) = 0;
    // The message of a result code, formatted with the arguments when there
    // are some (wide format, "%ls" for a wide text).
    virtual std::wstring formatMessage(unsigned code, va_list* args = nullptr) = 0;
    virtual OdCodePageId systemCodePage() const = 0;
    virtual void setSystemCodePage(OdCodePageId id) = 0;
    virtual OdResult initModelerLibrary() = 0;
    virtual OdResult uninitModelerLibrary() = 0;
};

// Hands the kit its system services for a conversion (null takes them
// back). One conversion at a time: a second odInitialize while services are
// held throws OdError eInvalidInput and keeps the first.
void odInitialize(OdRxSystemServices* services);
void odUninitialize();
// The services of the running conversion; OdError eNotInitializedYet
// outside one.
OdRxSystemServices* odrxSystemServices();
