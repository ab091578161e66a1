// The data file through which every persistent class reads and writes its
// records, with a 64 KB buffer in front of the raw transfers, typed readers
// and writers, and the format version of the document being read.
//
// Every multi-byte value is little-endian on disk, written field by field. A
// four-character code is a uint32_t whose first character is the most
// significant byte ('DATA' = 0x44415441, "ATAD" on disk).
//
// Codes are 16-bit, 0 for success, the platform's file errors passed through
// (-39 end of file, -43 file not found). Composite transfers OR the codes of
// their parts; callers test the total against 0.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/TObject.h"
#include "platform/DataFork.h"
#include "platform/LongRect.h"

class TMemo;
class LectureAnticipee;
class XPoint2;
class XPoint3;
class Point2;
class Point3;
class TAngle;
class EULong;

// Four-character code, first character most significant.
constexpr uint32_t FourCC(const char (&s)[5]) {
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}

// Colour conversion of the colour readers: the value read and the file's
// format version give the colour kept. The drawing system installs the real
// one; without it a palette index of an old file reads as 0 (no table).
using ColorConversion = uint32_t (*)(uint32_t value, uint32_t version);
void SetColorConversion(ColorConversion conversion);
ColorConversion GetColorConversion();
uint32_t ConvertFileColor(uint32_t value, uint32_t version);

class TKivFile : public TObject {
public:
    TKivFile();
    TKivFile(uint32_t fileType, uint32_t creator, int16_t options = 0);
    virtual ~TKivFile();
    TKivFile(const TKivFile&) = delete;
    TKivFile& operator=(const TKivFile&) = delete;

    static constexpr int32_t kTailleTampon = 65536;

    // Which file this object refers to.
    void Specify(const std::filesystem::path& path);
    const std::filesystem::path& GetPath() const { return fPath; }
    // Points the file at the named file in the user's preferences folder
    // (created when missing); 0.
    int16_t SpecifyInPref(const char* name);
    uint32_t GetFileType() const { return fFileType; }
    uint32_t GetCreator() const { return fCreator; }
    int16_t GetOptions() const { return fOptions; }

    // Creates the file empty; -48 when it exists. DeleteFile removes it.
    int16_t CreateFile();
    int16_t DeleteFile();
    bool Exists() const;
    // Puts this file, closed, in the place of `target` in one step and
    // points at it: a save writes a new file beside the old one and
    // replaces it only once every write succeeded.
    int16_t ReplaceFile(const std::filesystem::path& target);

    // -43 when the file does not exist; the buffer is set up on success (a
    // file without buffer block works unbuffered).
    int16_t OpenDataFork(int16_t permission);
    // An empty file in memory, for reading and writing, that no other
    // program sees and that goes when closed.
    int16_t OpenMemoire();
    int16_t CloseDataFork();
    bool IsOpen() const { return fFork.IsOpen(); }
    bool IsBuffered() const { return tampon != nullptr; }
    int16_t Flush();

    // Logical position: the platform's mark - finTampon + posTampon.
    int16_t GetDataMark(int32_t* position) {
        int32_t mark = 0;
        const int16_t err = fFork.GetMark(&mark);
        if (position != nullptr)
            *position = mark - finTampon + posTampon;
        return err;
    }
    // Mode 1 from the start, 2 from the end, 3 relative to the logical
    // position.
    int16_t SetDataMark(int32_t offset, int16_t mode);
    // Length of the file, waiting bytes included.
    int16_t GetDataLength(int32_t* length);
    // Truncates or extends the file (waiting bytes are written first).
    int16_t SetDataLength(int32_t length);
    // Bytes between the logical position and the end of the file; 0 when
    // unknown.
    int32_t Remaining();
    // 0 when `length` bytes can still be read; -39 when the length is
    // negative or beyond the end of the file. Readers check every length or
    // count they read with it before they trust it.
    int16_t CheckLength(int64_t length) {
        // Bytes already in the read buffer are in the file.
        if (length >= 0 && length <= int64_t(finTampon) - posTampon)
            return 0;
        return CheckLengthLent(length);
    }

    bool IsStationery() const;
    // Folder path (':'-joined, at most 255 characters) followed by the file
    // name (at most 63 characters). `buffer` holds at least 320 bytes.
    void GetFullName(char* buffer) const;

    int32_t GetVersionFichier() const { return versionFichier; }
    void SetVersionFichier(int32_t version) { versionFichier = version; }

    // Raw transfer of `count` bytes. Records are read and written field by
    // field: a transfer that the buffer holds whole is one copy, inline.
    int16_t Read(void* destination, int32_t count) {
        if (count > 0 && destination != nullptr && count <= finTampon - posTampon) {
            std::memcpy(destination, tampon + posTampon, static_cast<std::size_t>(count));
            posTampon += count;
            return 0;
        }
        return ReadLent(destination, count);
    }
    int16_t Write(const void* source, int32_t count) {
        if (count > 0 && source != nullptr && sens != 1 && tampon != nullptr && count <= tailleTampon - posTampon) {
            std::memcpy(tampon + posTampon, source, static_cast<std::size_t>(count));
            sens = 2;
            posTampon += count;
            return 0;
        }
        return WriteLent(source, count);
    }

    // The next `count` bytes, taken where the read buffer holds them whole
    // (the position moves past them; the bytes stay valid until the next
    // transfer or move of the mark, or the end of a read ahead): a record's fixed part decoded in place
    // with one bounds check. Null, nothing taken, when the buffer does not
    // hold them; the caller then reads field by field, which meets a short
    // or damaged file as it always did.
    const unsigned char* Prendre(int32_t count) {
        if (count > 0 && count <= finTampon - posTampon) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(tampon) + posTampon;
            posTampon += count;
            return p;
        }
        return nullptr;
    }

    // Reads the next `length` bytes ahead on a thread of its own while the
    // caller decodes them (a large chunk): the buffer then refills from what
    // was read ahead instead of asking the system each time. What every read
    // gives, errors included, stays as it was; moving the mark keeps it,
    // writing ends it. Nothing happens for a file not open, unbuffered,
    // writing, or for a short stretch.
    void Anticiper(int64_t length);
    // Ends the read ahead; the bytes waiting in the buffer stay readable.
    void FinirAnticipation();
    bool Anticipe() const { return fAnticipe != nullptr; }
    // Stretches shorter than this are read without help.
    static constexpr int64_t kAnticipationMin = int64_t(1) << 20;

    // The next `count` bytes where the read buffer holds them whole, left
    // in place (the position does not move); null when it does not.
    const unsigned char* Regarder(int32_t count) const {
        if (count > 0 && count <= finTampon - posTampon)
            return reinterpret_cast<const unsigned char*>(tampon) + posTampon;
        return nullptr;
    }

    // Little-endian values decoded from bytes taken with Prendre.
    static uint16_t U16(const unsigned char* p) {
        uint16_t v;
        Decoder(p, &v);
        return v;
    }
    static int16_t I16(const unsigned char* p) { return static_cast<int16_t>(U16(p)); }
    static uint32_t U32(const unsigned char* p) {
        uint32_t v;
        Decoder(p, &v);
        return v;
    }
    static int32_t I32(const unsigned char* p) { return static_cast<int32_t>(U32(p)); }
    static double F64(const unsigned char* p) {
        double v;
        Decoder(p, &v);
        return v;
    }

    // Typed transfer, little-endian.
    int16_t Write(int16_t value) { return EcrireValeur(value); }
    int16_t Write(uint16_t value) { return EcrireValeur(value); }
    int16_t Write(int32_t value) { return EcrireValeur(value); }
    int16_t Write(uint32_t value) { return EcrireValeur(value); }
    int16_t Write(double value) { return EcrireValeur(value); }
    int16_t Write(char value) { return Write(&value, 1); }
    int16_t Write(unsigned char value) { return Write(&value, 1); }
    int16_t Read(int16_t* value) { return LireValeur(value); }
    int16_t Read(uint16_t* value) { return LireValeur(value); }
    int16_t Read(int32_t* value) { return LireValeur(value); }
    int16_t Read(uint32_t* value) { return LireValeur(value); }
    int16_t Read(double* value) { return LireValeur(value); }
    int16_t Read(char* value) { return LireValeur(value); }
    int16_t Read(unsigned char* value) { return LireValeur(value); }

    // Geometry values (defined with the geometry classes).
    int16_t Write(const XPoint2& point);              // 16 bytes
    int16_t Read(XPoint2* point);
    int16_t Write(const XPoint3* points, int32_t n);  // 24 bytes a point
    int16_t Read(XPoint3* points, int32_t n);
    int16_t Write(const Point2& point);               // 8 bytes
    int16_t Read(Point2* point);
    int16_t Write(const Point3& point);               // 12 bytes
    int16_t Read(Point3* point);
    int16_t Write(const TAngle& angle);               // 16 bytes
    int16_t Read(TAngle* angle);

    int16_t Write(const CLongRect_AC& rect);          // 16 bytes
    int16_t Read(CLongRect_AC* rect);

    // A colour, converted by the file's version (palette indices in files
    // of version 2 or older).
    int16_t ReadColor(uint32_t* color);
    // The EULong record, its value converted the same way (defined with the
    // typed values).
    int16_t ReadEColor(EULong* value);

    // Text output, no terminator.
    int16_t WriteStr(const char* text);
    int16_t WriteTexteLine(const char* text);
    int16_t WriteStrLong(int32_t value);
    int16_t WriteStrReel(double value);

    // Byte order over arrays of n values: reverse each value (big-endian to
    // host and back); FromPC does nothing on this little-endian platform.
    static void Swap(int16_t* values, int32_t n);
    static void Swap(uint16_t* values, int32_t n);
    static void Swap(int32_t* values, int32_t n);
    static void Swap(uint32_t* values, int32_t n);
    static void Swap(double* values, int32_t n);
    template <class T>
    static void ToMAC(T* values, int32_t n) { Swap(values, n); }
    template <class T>
    static void FromMAC(T* values, int32_t n) { Swap(values, n); }
    template <class T>
    static void FromPC(T*, int32_t) {}
    static void PcToMac(const int16_t* source, int16_t* destination) { *destination = *source; }
    static void PcToMac(const int32_t* source, int32_t* destination) { *destination = *source; }
    static void PcToMac(const double* source, double* destination) { *destination = *source; }
    static void MacToPc(const int16_t* source, int16_t* destination) { *destination = *source; }
    static void MacToPc(const int32_t* source, int32_t* destination) { *destination = *source; }
    static void MacToPc(const double* source, double* destination) { *destination = *source; }

    // Buffer state, for tests.
    int32_t GetPosTampon() const { return posTampon; }
    int32_t GetFinTampon() const { return finTampon; }
    int16_t GetSens() const { return sens; }

private:
    // The transfers that the buffer does not hold whole: refills, flushes,
    // unbuffered files and refusals.
    int16_t ReadLent(void* destination, int32_t count);
    int16_t WriteLent(const void* source, int32_t count);
    int16_t CheckLengthLent(int64_t length);

    // A value read or written as its little-endian bytes (on a
    // little-endian host, a plain load). A read that fails leaves the value
    // as it was; a null value still consumes its bytes.
    template <class T>
    static void Decoder(const unsigned char* p, T* value) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(value, p, sizeof(T));
        } else {
            uint64_t bits = 0;
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bits |= uint64_t(p[i]) << (8 * i);
            std::memcpy(value, &bits, sizeof(T));
        }
    }
    // The value from the read buffer inline; the rest of the cases apart.
    template <class T>
    int16_t LireValeur(T* value) {
        if (const unsigned char* p = Prendre(static_cast<int32_t>(sizeof(T)))) {
            if (value != nullptr)
                Decoder(p, value);
            return 0;
        }
        return LireValeurLent(value);
    }
    template <class T>
    [[gnu::noinline]] int16_t LireValeurLent(T* value) {
        unsigned char b[sizeof(T)];
        int16_t err = Read(b, static_cast<int32_t>(sizeof(T)));
        if (err == 0 && value != nullptr)
            Decoder(b, value);
        return err;
    }
    template <class T>
    int16_t EcrireValeur(T value) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        unsigned char b[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            b[i] = static_cast<unsigned char>(bits >> (8 * i));
        return Write(b, static_cast<int32_t>(sizeof(T)));
    }

    // A fresh buffer for the fork just opened.
    void PreparerTampon();
    // Drops the read ahead and its bytes: the buffer is the file's own again,
    // empty of what it read.
    void Lacher();
    int16_t FlushWaiting();
    int16_t RawRead(void* destination, int32_t count);
    int16_t RawWrite(const void* source, int32_t count);
    // The platform's end of file, kept from one query to the next while
    // the file is open: only this object's writes, truncations and a close
    // change it, and each of them forgets it.
    int16_t LongueurPhysique(int32_t* size);

    kiv::platform::DataFork fFork;
    std::filesystem::path fPath;
    uint32_t fFileType;
    uint32_t fCreator;
    int16_t fOptions;

    char* tampon;
    int32_t tailleTampon;
    int32_t posTampon;
    // Bytes read ahead end here. Bytes wait past posTampon only while the
    // buffer reads (sens 1): writing starts from finTampon 0 and keeps it so,
    // which lets the inline reads check the count alone.
    int32_t finTampon;
    TMemo* memoTampon;
    // The buffer's own memory: `tampon` points into the read ahead's
    // windows while it serves them.
    char* tamponPropre;
    std::unique_ptr<LectureAnticipee> fAnticipe;
    int16_t sens;  // 0 none, 1 read, 2 write
    int32_t versionFichier;
    int64_t longueurPhysique;  // -1 unknown
};

// Removes the name's last "." and what follows, shortens the name so that
// name and extension take at most 26 characters, and appends the extension;
// 0.
int16_t ChangeFileExtension(char* name, const char* extension);

// Saves without ever damaging the file at `path`: `ecrire` fills a new file
// of that type and creator beside it (its name followed by `suffixe`), which
// is put on the disk and takes the old file's place only once every write
// succeeded. On any failure the new file is removed, the old one stays as it
// was and the first failure's code is answered. A target that exists and is
// not a plain file (a device, a pipe, a folder) is refused with permErr.
int16_t SaveByReplacing(const std::filesystem::path& path, const char* suffixe, uint32_t type,
                        uint32_t createur, const std::function<int16_t(TKivFile*)>& ecrire);
// A text saved the same way, as the file's whole contents.
int16_t SaveTextByReplacing(const std::filesystem::path& path, const char* suffixe, uint32_t type,
                            uint32_t createur, const std::string& texte);

// The whole data fork of the file at `path` read into `texte`: 0, the first
// failing code, or `tropGrand` when the file holds more than `max` bytes
// (nothing is read then).
int16_t ReadWholeFile(const std::filesystem::path& path, uint32_t type, uint32_t createur, size_t max,
                      int16_t tropGrand, std::string& texte);

// The 32-byte header of native files: eight 32-bit words.
struct FileHead {
    FileHead();
    FileHead(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5, uint32_t w6,
             uint32_t w7);

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    void DoNeedDiskSpace(int32_t& size) const { size += 32; }

    bool operator!=(const FileHead& other) const;
    bool operator==(const FileHead& other) const { return !(*this != other); }
    // Called on a header read from a file with the program's own header.
    bool IsCompatible(const FileHead& program) const;
    // Words 3 to 7 in turn, the first difference decides.
    bool operator<=(const FileHead& other) const;
    int32_t GetNumVersion() const;

    uint32_t mot[8];
};
