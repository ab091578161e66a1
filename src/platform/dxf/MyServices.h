// KiV's side of the kit: one services object for the time of one conversion,
// answering the kit's system services (files, messages, code page) and host
// services (progress meter, TrueType files), the console that the kit's
// progress and the import trace write to, the conversions between KiV's
// 16-bit Unicode texts and the kit's wide texts, and the font lookup of the
// system's text drawing.
//
// The console goes to the session log "KIV.OUT": the launch installs the
// log's writer as the console sink; until then (and in tools without a log)
// console lines are dropped.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dxf/OdDbHostAppServices.h"
#include "platform/dxf/OdRxSystemServices.h"

// The console. One line makes one entry of the log, which ends it with
// CR LF: a format's own final line feed is taken off.
//
// Where console lines go. A line is written once, straight into the sink's
// own buffer: the sink lends room for it, then takes what was written there.
class OdConsoleSink {
public:
    // Room for a UTF-8 line of up to n bytes; null: the line is lost.
    virtual char* lineRoom(size_t n) = 0;
    // The first n bytes of the room lent last are one line.
    virtual void lineWritten(size_t n) = 0;

protected:
    ~OdConsoleSink() = default;
};
void odSetConsoleSink(OdConsoleSink* sink);  // null: the default, which drops lines
OdConsoleSink* odConsoleSink();
// The default sink: it lends no room, so every line is lost.
OdConsoleSink& odDropConsole();
// One line written into the installed sink: room for up to n bytes (null:
// the line is lost, write nothing), then the bytes written there.
char* odConsoleLineRoom(size_t n);
void odConsoleLineWritten(size_t n);
// Formats a wide format string ("%ls" for a wide text) and writes it.
void odPrintConsoleString(const wchar_t* format, ...);
// Writes one UTF-8 line as it is.
void odPrintConsoleLine(std::string_view utf8Line);

// Wide text and UTF-8.
std::string odWideToUtf8(std::wstring_view text);
std::wstring odUtf8ToWide(std::string_view text);

// KiV's 16-bit Unicode text as a wide text: each 16-bit unit becomes one
// wide unit unchanged (surrogate pairs stay two units); null gives "".
class OdUS2W {
public:
    explicit OdUS2W(const char16_t* text);
    const wchar_t* c_str() const { return text_.c_str(); }
    const std::wstring& str() const { return text_; }

private:
    std::wstring text_;
};

// A wide text as 16-bit Unicode: each wide unit is cut to its low 16 bits;
// null gives "".
class OdW2US {
public:
    explicit OdW2US(const wchar_t* text);
    const char16_t* c_str() const { return text_.c_str(); }
    const std::u16string& str() const { return text_; }

private:
    std::u16string text_;
};

// The number of the installed font family of that name in the system's text
// layout; 0 when no such font exists.
int16_t GetFontIDFromMacFontName(const char* name);

class ExSystemServices : public OdRxSystemServices {
public:
    // An empty name: OdError eNoFileName. The write stream when the access
    // has the write bit, else the read stream.
    std::unique_ptr<OdStreamBuf> createFile(std::string_view name, uint32_t access, uint32_t share,
                                            uint32_t disposition) override;
    bool accessFile(std::string_view name, uint32_t access) override;
    int64_t getFileCTime(std::string_view) override { return -1; }
    int64_t getFileMTime(std::string_view) override { return -1; }
    int64_t getFileSize(std::string_view name) override;
    // Codes 0 to 836: the kit's message of the code; above: "Unknown
    // message (code: %d)".
    std::wstring formatMessage(unsigned code, va_list* args = nullptr) override;
    OdCodePageId systemCodePage() const override { return codePage_; }
    void setSystemCodePage(OdCodePageId id) override { codePage_ = id; }
    // There is no solid modeller.
    OdResult initModelerLibrary() override { return eNotImplementedYet; }
    OdResult uninitModelerLibrary() override { return eNotImplementedYet; }

private:
    OdCodePageId codePage_ = CP_MACINTOSH;
};

class ExHostAppServices : public OdDbHostAppServices, public OdDbHostAppProgressMeter {
public:
    void warning(std::string_view) override {}
    OdDbHostAppProgressMeter* newProgressMeter() override { return this; }
    void releaseProgressMeter(OdDbHostAppProgressMeter*) override {}

    // The progress meter: a line at start and stop, and a line whenever the
    // share done has grown by more than 0.7 % since the last line.
    void start(std::string_view displayString = {}) override;
    void stop() override;
    void meterProgress() override;
    void setLimit(int max) override;

    // An empty typeface asks to learn the file named: its face is read
    // from it and kept (the answer is false). Otherwise the faces kept are
    // searched: a family entry (its typeface holds " & ") matches when it
    // holds the typeface, another entry when typeface, bold and italic are
    // equal; then, for a bold or italic request, the first entry of that
    // typeface whatever its style.
    bool ttfFileNameByDescriptor(const OdTtfDescriptor& descriptor, std::string& fileName) override;
    const std::vector<OdTtfDescriptor>& ttfCache() const { return ttfCache_; }
    // The kit's search, then, for a font, the system's font folders: a
    // drawing names its fonts by file name alone ("arial.ttf"), compared
    // without regard to case.
    std::string findFile(std::string_view file, OdDbDatabase* db = nullptr,
                         FindFileHint hint = kDefault) override;

protected:
    // Where fonts are installed: $XDG_DATA_HOME/fonts (or ~/.local/share/fonts),
    // ~/.fonts, /usr/local/share/fonts and /usr/share/fonts.
    virtual std::vector<std::string> fontFolders() const;
    // The face of a TrueType file (the kit's font services).
    virtual bool getTTFParamFromFile(const std::string& path, OdTtfDescriptor& descriptor);

private:
    std::wstring prefix_;
    int32_t limit_ = 0, count_ = 0, lastPrinted_ = 0;
    std::vector<OdTtfDescriptor> ttfCache_;
};

// The services object of one import or export, declared in its frame.
class MyServices : public ExSystemServices, public ExHostAppServices {};
