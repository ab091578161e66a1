/*
 * Buffered access to a data file on disk or in memory, with helpers that save, rename and load
 * whole files. One buffer serves both directions: `sens` is 0 when idle, 1 when it holds bytes
 * read and 2 when it holds bytes waiting to be written. While reading, the fork's mark stands at
 * the end of the buffered bytes; while writing, where they will go, so each change of direction,
 * move or close first reconciles the two. A read ahead may lend its own window as the buffer, and
 * Lacher or FinirAnticipation takes it back. SaveByReplacing builds on this to write a temporary
 * file, then swap it in.
 */
#include "foundation/TKivFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/LectureAnticipee.h"
#include "foundation/TMemo.h"
#include "platform/Folders.h"
#include "platform/Locale.h"
#include "platform/PosixPath.h"

namespace pf = kiv::platform;

namespace {

// Shared by every file; null means DefaultColorConversion is used.
ColorConversion gColorConversion = nullptr;

// Without the drawing system's table a palette index cannot be resolved.
uint32_t DefaultColorConversion(uint32_t value, uint32_t version) {
    // With version 2, 300 comes back as 300 but 17 gives 0; with version 3, 17 stays 17.
    if (version > 2 || value > 255)
        return value;
    return 0;
}

// Reverses the bytes inside each value, not the order of the values: 0x01020304 becomes
// 0x04030201. The copy through a byte array works for double as well as for integers. A null array
// or a count of 0 or less does nothing.
template <class T>
void ReverseEach(T* values, int32_t n) {
    if (values == nullptr)
        return;
    for (int32_t i = 0; i < n; ++i) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &values[i], sizeof(T));
        std::reverse(b, b + sizeof(T));
        std::memcpy(&values[i], b, sizeof(T));
    }
}

}  // namespace

// Passing null brings the default conversion back.
void SetColorConversion(ColorConversion conversion) {
    gColorConversion = conversion;
}

ColorConversion GetColorConversion() {
    return gColorConversion;
}

uint32_t ConvertFileColor(uint32_t value, uint32_t version) {
    return gColorConversion != nullptr ? gColorConversion(value, version) : DefaultColorConversion(value, version);
}

TKivFile::TKivFile() : TKivFile(0, 0, 0) {}

// No buffer exists until a fork opens. `tampon` and `tamponPropre` start equal, which tells Lacher
// that no window is borrowed. Version 3 lets colours through the default conversion unchanged
// until a caller sets the file's own version.
TKivFile::TKivFile(uint32_t fileType, uint32_t creator, int16_t options)
    : fFileType(fileType),
      fCreator(creator),
      fOptions(options),
      tampon(nullptr),
      tailleTampon(0),
      posTampon(0),
      finTampon(0),
      memoTampon(nullptr),
      tamponPropre(nullptr),
      sens(0),
      versionFichier(3),
      longueurPhysique(-1) {}

// Bytes still waiting are written by CloseDataFork, but its code is lost here; a caller that must
// know whether the save succeeded closes the file itself first.
TKivFile::~TKivFile() {
    Lacher();
    if (IsOpen())
        CloseDataFork();
    delete memoTampon;
}

// Changes the path alone: a fork already open stays on the file it was opened with.
void TKivFile::Specify(const std::filesystem::path& path) {
    fPath = path;
    longueurPhysique = -1;
}

int16_t TKivFile::SpecifyInPref(const char* name) {
    fPath = pf::PreferenceFile(name != nullptr ? name : "");
    return 0;
}

int16_t TKivFile::CreateFile() {
    return pf::CreateDataFile(fPath);
}

int16_t TKivFile::DeleteFile() {
    return pf::DeleteDataFile(fPath);
}

// Refused while the fork is open, since buffered bytes could still be waiting. On success the
// object follows the file to its new path, so later calls act on the target.
int16_t TKivFile::ReplaceFile(const std::filesystem::path& target) {
    if (IsOpen())
        return pf::ioErr;
    int16_t err = pf::ReplaceDataFile(fPath, target);
    if (err == 0)
        fPath = target;
    return err;
}

bool TKivFile::Exists() const {
    return pf::DataFileExists(fPath);
}

int16_t TKivFile::OpenDataFork(int16_t permission) {
    if (!pf::DataFileExists(fPath))
        return pf::fnfErr;
    // A read ahead of the file open before ends before its fork closes.
    Lacher();
    int16_t err = fFork.Open(fPath, permission);
    if (err != 0)
        return err;
    PreparerTampon();
    return 0;
}

int16_t TKivFile::OpenMemoire() {
    Lacher();
    int16_t err = fFork.OpenMemoire();
    if (err != 0)
        return err;
    PreparerTampon();
    return 0;
}

// Gives a freshly opened fork an empty buffer and forgets the length known for the previous one.
// Failing to get the memory is not an error: `tampon` stays null, and ReadLent and WriteLent then
// go straight to the fork.
void TKivFile::PreparerTampon() {
    Lacher();
    longueurPhysique = -1;
    tailleTampon = kTailleTampon;
    posTampon = 0;
    finTampon = 0;
    sens = 0;
    delete memoTampon;
    memoTampon = new TMemo;
    tampon = nullptr;
    tamponPropre = nullptr;
    if (memoTampon != nullptr && memoTampon->Init(tailleTampon) == 0) {
        memoTampon->Lock(&tampon);
        tamponPropre = tampon;
    } else {
        delete memoTampon;
        memoTampon = nullptr;
        tailleTampon = 0;
    }
}

int16_t TKivFile::CloseDataFork() {
    // The read ahead's thread ends before its file closes.
    Lacher();
    int16_t flushErr = 0;
    // Only with `sens` at 2 are these bytes unwritten. While reading, `posTampon` counts bytes
    // already delivered, and writing them would put them back at the wrong place.
    if (sens == 2 && posTampon > 0 && tampon != nullptr)
        flushErr = RawWrite(tampon, posTampon);
    if (memoTampon != nullptr) {
        memoTampon->UnlockAll();
        delete memoTampon;
        memoTampon = nullptr;
    }
    tampon = nullptr;
    tamponPropre = nullptr;
    tailleTampon = 0;
    posTampon = 0;
    finTampon = 0;
    sens = 0;
    int16_t err = fFork.Close();
    longueurPhysique = -1;
    // A failed final write must not pass for a successful save.
    return flushErr != 0 ? flushErr : err;
}

// The buffer counts as empty even when the write fails, so the same bytes are not sent twice; the
// error is reported to this caller only.
int16_t TKivFile::FlushWaiting() {
    if (sens == 2 && posTampon > 0 && tampon != nullptr) {
        int16_t err = RawWrite(tampon, posTampon);
        posTampon = 0;
        return err;
    }
    return 0;
}

int16_t TKivFile::Flush() {
    return FlushWaiting();
}

int16_t TKivFile::RawRead(void* destination, int32_t count) {
    int32_t n = count;
    return fFork.Read(destination, &n);
}

int16_t TKivFile::RawWrite(const void* source, int32_t count) {
    // What was read ahead may no longer be the file.
    if (fAnticipe != nullptr)
        Lacher();
    // Even a failed write may have written part of the bytes.
    longueurPhysique = -1;
    return fFork.Write(source, count);
}

// Length of the file itself, without the bytes waiting in the buffer. It is kept until a write, a
// change of length or a new opening sets it to -1, which spares ReadLent a question to the system
// at each refill.
int16_t TKivFile::LongueurPhysique(int32_t* size) {
    if (longueurPhysique >= 0 && fFork.IsOpen()) {
        *size = static_cast<int32_t>(longueurPhysique);
        return 0;
    }
    int16_t err = fFork.GetEOF(size);
    longueurPhysique = err == 0 ? int64_t(*size) : -1;
    return err;
}

int16_t TKivFile::SetDataMark(int32_t offset, int16_t mode) {
    // A relative move counts from the logical position, not the fork's mark. With the mark at 1000
    // and 900 buffered bytes unread, the position is 100, so a move of 20 must reach 120, not
    // 1020.
    if (mode == pf::fsFromMark) {
        int32_t here = 0;
        GetDataMark(&here);
        offset = static_cast<int32_t>(static_cast<int64_t>(here) + offset);
        mode = pf::fsFromStart;
    }
    if (sens == 1) {
        // The read ahead serves the new place, if it lies ahead.
        tampon = tamponPropre;
        // With the buffer empty and `tampon` on its own memory, a later Lacher has no position to
        // restore and cannot undo the move made below.
        posTampon = 0;
        finTampon = 0;
    } else if (sens == 2) {
        // The waiting bytes belong at the present mark, so they go out before it moves.
        int16_t err = FlushWaiting();
        if (err != 0)
            return err;
    }
    return fFork.SetMark(mode, offset);
}

int16_t TKivFile::GetDataLength(int32_t* length) {
    int32_t size = 0;
    int16_t err = LongueurPhysique(&size);
    if (err == 0 && sens == 2) {
        int32_t mark = 0;
        fFork.GetMark(&mark);
        // Waiting bytes count only where they pass the end: with 1000 bytes on file and the mark
        // at 990, 30 waiting bytes give 1020, while 5 leave 1000.
        size = std::max(size, mark + posTampon);
    }
    if (length != nullptr)
        *length = size;
    return err;
}

int16_t TKivFile::SetDataLength(int32_t length) {
    // What was read ahead may lie past the new end.
    Lacher();
    int16_t err = FlushWaiting();
    if (sens == 1) {
        // The position is taken before the buffer is emptied, because it is worked out from the
        // buffer's counters. The bytes read are dropped as some may lie past the new end.
        int32_t here = 0;
        GetDataMark(&here);
        posTampon = finTampon = 0;
        fFork.SetMark(pf::fsFromStart, here);
    }
    const int16_t tailleErr = fFork.SetEOF(length);
    longueurPhysique = -1;
    // Zero only when both steps succeeded; two failures are merged, so test the result against 0
    // rather than for a particular code.
    return static_cast<int16_t>(err | tailleErr);
}

// Bytes between the logical position and the end; 0 at or past the end, and also when either
// cannot be found.
int32_t TKivFile::Remaining() {
    int32_t length = 0;
    int32_t here = 0;
    if (GetDataLength(&length) != 0 || GetDataMark(&here) != 0)
        return 0;
    return length > here ? length - here : 0;
}

// Checks a length, such as one read from the file, against what is left. A length of 0 passes even
// at the end of the file.
int16_t TKivFile::CheckLengthLent(int64_t length) {
    if (length < 0 || length > Remaining())
        return pf::eofErr;
    return 0;
}

bool TKivFile::IsStationery() const {
    return pf::DataFileLocked(fPath);
}

// The folder is cut to 255 bytes and the name to 63, so the buffer must hold 319 bytes with the
// final zero.
void TKivFile::GetFullName(char* buffer) const {
    if (buffer == nullptr)
        return;
    // Inside the system paths are ':'-joined, with a ':' inside a name read
    // as '/' the way the rest of the system converts them.
    std::string joined = fPath.has_parent_path() ? pf::FromPosixPath(fPath.parent_path()) : std::string();
    std::string name = pf::FromPosixPath(fPath.filename());
    if (!joined.empty() && joined.back() != ':')
        joined += ':';
    if (joined.size() > 255)
        joined.resize(255);
    if (name.size() > 63)
        name.resize(63);
    std::string full = joined + name;
    std::memcpy(buffer, full.c_str(), full.size() + 1);
}

// Buffered read.
int16_t TKivFile::ReadLent(void* destination, int32_t count) {
    if (count < 0)
        return pf::eofErr;
    if (count == 0)
        return 0;
    if (destination == nullptr)
        return pf::ioErr;
    // No buffer could be had: each read goes to the file.
    if (tampon == nullptr)
        return RawRead(destination, count);
    // The bytes wanted wait whole in the buffer: one copy.
    if (sens != 2 && finTampon - posTampon >= count) {
        std::memcpy(destination, tampon + posTampon, static_cast<std::size_t>(count));
        sens = 1;
        posTampon += count;
        return 0;
    }
    // From writing to reading: the waiting bytes must reach the file before it is read, and
    // writing them leaves the fork's mark at the logical position, where reading goes on.
    if (sens == 2) {
        int16_t err = FlushWaiting();
        finTampon = 0;
        posTampon = 0;
        if (err != 0)
            return err;
    }
    char* out = static_cast<char*>(destination);
    int32_t delivered = 0;
    while (delivered < count) {
        // Everything buffered is used up, so the fork's mark is also the logical position and the
        // next fill starts there.
        if (posTampon == finTampon) {
            int32_t mark = 0;
            int32_t size = 0;
            fFork.GetMark(&mark);
            LongueurPhysique(&size);
            if (size < mark)
                return pf::eofErr;
            const char* octets = nullptr;
            int32_t n = 0;
            if (fAnticipe != nullptr && fAnticipe->Servir(mark, &octets, &n)) {
                // Read ahead: the buffer is that window.
                tampon = const_cast<char*>(octets);
                // The fork did not read these bytes itself; moving its mark past them keeps the
                // rule that the mark stands at the end of the buffer.
                fFork.AvancerMark(n);
                finTampon = n;
                posTampon = 0;
            } else {
                // Nothing read ahead serves here (a place behind, past the
                // stretch, or one the system read short or refused): the
                // file is read here, as without it.
                if (fAnticipe != nullptr)
                    Lacher();
                // `n` goes in as the room and comes back as the bytes obtained. A short read is
                // still delivered, and its code counts only when nothing came: asking 100 bytes
                // with 60 left copies 60, then the next fill fails. The destination may thus be
                // partly filled on error.
                n = tailleTampon;
                int16_t err = fFork.Read(tampon, &n);
                finTampon = n;
                posTampon = 0;
                if (n == 0)
                    return err != 0 ? err : pf::eofErr;
            }
        }
        int32_t take = std::min(finTampon - posTampon, count - delivered);
        std::memcpy(out + delivered, tampon + posTampon, static_cast<std::size_t>(take));
        sens = 1;
        posTampon += take;
        delivered += take;
    }
    return 0;
}

// Buffered write.
int16_t TKivFile::WriteLent(const void* source, int32_t count) {
    if (count < 0)
        return pf::ioErr;
    if (count == 0)
        return 0;
    if (source == nullptr)
        return pf::ioErr;
    if (tampon == nullptr)
        return RawWrite(source, count);
    // From reading to writing: the fork's mark is ahead by the unread bytes, so it returns to the
    // logical position; otherwise the new bytes would land too far on.
    if (sens == 1) {
        int32_t here = 0;
        GetDataMark(&here);
        Lacher();
        posTampon = 0;
        finTampon = 0;
        sens = 0;
        int16_t err = fFork.SetMark(pf::fsFromStart, here);
        if (err != 0)
            return err;
    }
    // The block does not fit behind the waiting bytes, so those go first to keep the order. With
    // room for 100 and 80 waiting, 30 more bytes write the 80 and keep the 30; 150 bytes write the
    // 80, then go directly to the file. The 64-bit sum cannot overflow.
    if (posTampon + static_cast<int64_t>(count) > tailleTampon && posTampon > 0) {
        int16_t err = RawWrite(tampon, posTampon);
        posTampon = 0;
        if (err != 0)
            return err;
    }
    if (count <= tailleTampon) {
        std::memcpy(tampon + posTampon, source, static_cast<std::size_t>(count));
        sens = 2;
        posTampon += count;
        return 0;
    }
    return RawWrite(source, count);
}

// The order top, left, bottom, right is the file's layout and must match Read. Codes are combined
// with `|=`, so the result is 0 only if all four writes succeeded.
int16_t TKivFile::Write(const CLongRect_AC& rect) {
    int16_t err = Write(rect.top);
    err |= Write(rect.left);
    err |= Write(rect.bottom);
    err |= Write(rect.right);
    return err;
}

// A null `rect` still moves past the four values, which keeps the following reads in step.
int16_t TKivFile::Read(CLongRect_AC* rect) {
    CLongRect_AC r = rect != nullptr ? *rect : CLongRect_AC{};
    int16_t err = Read(&r.top);
    err |= Read(&r.left);
    err |= Read(&r.bottom);
    err |= Read(&r.right);
    if (rect != nullptr)
        *rect = r;
    return err;
}

// `versionFichier` must be set before the first colour is read. On error `color` is left alone;
// with a null `color` the value is still consumed.
int16_t TKivFile::ReadColor(uint32_t* color) {
    uint32_t value = 0;
    int16_t err = Read(&value);
    if (err == 0 && color != nullptr)
        *color = ConvertFileColor(value, static_cast<uint32_t>(versionFichier));
    return err;
}

// Writes the characters alone, with neither a length nor a final zero; null writes nothing and
// succeeds.
int16_t TKivFile::WriteStr(const char* text) {
    if (text == nullptr)
        return 0;
    return Write(text, static_cast<int32_t>(std::strlen(text)));
}

int16_t TKivFile::WriteTexteLine(const char* text) {
    int16_t err = WriteStr(text);
    err |= Write(char(13));
    return err;
}

int16_t TKivFile::WriteStrLong(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return WriteStr(text);
}

int16_t TKivFile::WriteStrReel(double value) {
    // Room for the 309 integer digits of the largest double, with sign, separator and six
    // decimals.
    char text[400];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%s", std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
        return WriteStr(text);
    }
    long double magnitude = std::fabs(static_cast<long double>(value));
    // Rounding to millionths before splitting lets the carry reach the integer part: 1.9999996
    // becomes 2000000 millionths, hence 2 and 000000. Splitting first would leave a fraction of
    // seven digits.
    long double millionths = std::round(magnitude * 1000000.0L);
    long double integer = std::floor(millionths / 1000000.0L);
    long double fraction = millionths - integer * 1000000.0L;
    // For very large values the product may be inexact; the limits keep the fraction within six
    // digits.
    if (fraction < 0)
        fraction = 0;
    if (fraction > 999999)
        fraction = 999999;
    // The text follows the locale: 1234.5 is written 1234,500000 where the separator is a comma.
    char separator = pf::GetLocale().DecimalSeparator();
    std::snprintf(text, sizeof text, "%s%.0Lf%c%06ld", value < 0 ? "-" : "", integer, separator,
                  static_cast<long>(fraction));
    return WriteStr(text);
}

void TKivFile::Swap(int16_t* values, int32_t n) {
    ReverseEach(values, n);
}
void TKivFile::Swap(uint16_t* values, int32_t n) {
    ReverseEach(values, n);
}
void TKivFile::Swap(int32_t* values, int32_t n) {
    ReverseEach(values, n);
}
void TKivFile::Swap(uint32_t* values, int32_t n) {
    ReverseEach(values, n);
}
void TKivFile::Swap(double* values, int32_t n) {
    ReverseEach(values, n);
}

// Writes through `ecrire` into a temporary file beside the target, named by adding `suffixe`.
// Nothing before ReplaceFile touches the target, so a failure while writing leaves the old
// document as it was. `ecrire` receives the file open and must return 0 for the replacement to
// happen.
int16_t SaveByReplacing(const std::filesystem::path& path, const char* suffixe, uint32_t type,
                        uint32_t createur, const std::function<int16_t(TKivFile*)>& ecrire) {
    // Only a plain file is ever replaced: a device, a pipe or a folder
    // chosen as the target would be swapped for a new file (the write
    // would seem to succeed, and the device would be gone).
    std::error_code ec;
    const std::filesystem::file_status etat = std::filesystem::status(path, ec);
    if (std::filesystem::exists(etat) && !std::filesystem::is_regular_file(etat))
        return pf::permErr;
    std::filesystem::path temporaire = path;
    temporaire += suffixe;
    // Removes what an interrupted save may have left; usually there is nothing, so the code is
    // ignored.
    pf::DeleteDataFile(temporaire);
    TKivFile file(type, createur);
    file.Specify(temporaire);
    int16_t err = file.CreateFile();
    if (err == 0)
        err = file.OpenDataFork(pf::fsRdWrPerm);
    if (err == 0) {
        err = ecrire(&file);
        // Closing writes what the buffer still holds.
        err |= file.CloseDataFork();
    }
    if (err == 0) {
        // On the disk before it takes the old file's place.
        pf::DataFork fork;
        // A separate fork is opened for the sync because `file` must already be closed: its buffer
        // has to be written out, and ReplaceFile refuses an open file.
        err = fork.Open(temporaire, pf::fsRdWrPerm);
        if (err == 0)
            err = fork.Sync();
        fork.Close();
    }
    if (err == 0)
        err = file.ReplaceFile(path);
    if (err != 0)
        pf::DeleteDataFile(temporaire);
    return err;
}

// Cuts the name at its last dot and adds `extension`, which brings its own dot. The base is
// shortened to keep the whole within 26 bytes: ".txt" leaves 22. An extension of 26 bytes or more
// replaces the whole name. The result may be longer than the old name, so the buffer must have
// room for it.
int16_t ChangeFileExtension(char* name, const char* extension) {
    if (name == nullptr)
        return 0;
    std::string n = name;
    std::string ext = extension != nullptr ? extension : "";
    std::size_t dot = n.rfind('.');
    if (dot != std::string::npos)
        n.resize(dot);
    std::size_t room = ext.size() >= 26 ? 0 : 26 - ext.size();
    if (n.size() > room)
        n.resize(room);
    n += ext;
    std::memcpy(name, n.c_str(), n.size() + 1);
    return 0;
}

// FileHead

FileHead::FileHead() : mot{} {}

FileHead::FileHead(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4, uint32_t w5, uint32_t w6,
                   uint32_t w7)
    : mot{w0, w1, w2, w3, w4, w5, w6, w7} {}

// Goes on after a failure; the result is 0 only when all the words were read.
int16_t FileHead::Read(TKivFile* file) {
    int16_t err = 0;
    for (uint32_t& w : mot)
        err |= file->Read(&w);
    return err;
}

int16_t FileHead::Write(TKivFile* file) const {
    int16_t err = 0;
    for (uint32_t w : mot)
        err |= file->Write(w);
    return err;
}

bool FileHead::operator!=(const FileHead& other) const {
    for (int i = 0; i < 8; ++i)
        if (mot[i] != other.mot[i])
            return true;
    return false;
}

bool FileHead::IsCompatible(const FileHead& program) const {
    if (mot[1] != program.mot[1] || mot[2] != program.mot[2] || mot[3] != program.mot[3])
        return false;
    return mot[4] <= program.mot[4] || mot[5] <= program.mot[5] || mot[6] <= program.mot[6];
}

// Compares words 3 to 7 in order, the first difference deciding: 4, 2, 9 comes before 4, 3, 0.
// Words 0 to 2 play no part, and equal heads give true.
bool FileHead::operator<=(const FileHead& other) const {
    for (int i = 3; i < 8; ++i)
        if (mot[i] != other.mot[i])
            return mot[i] < other.mot[i];
    return true;
}

// Packs words 4 to 6 into one number: 1, 2, 3 gives 65536 + 512 + 3 = 66051. Numbers sort like
// versions only while words 5 and 6 stay below 256.
int32_t FileHead::GetNumVersion() const {
    uint32_t v = mot[4] * 65536u + mot[5] * 256u + mot[6];
    return static_cast<int32_t>(v);
}

int16_t SaveTextByReplacing(const std::filesystem::path& path, const char* suffixe, uint32_t type,
                            uint32_t createur, const std::string& texte) {
    // Capturing the text by reference is enough, as the function runs before SaveByReplacing
    // returns.
    return SaveByReplacing(path, suffixe, type, createur, [&texte](TKivFile* f) {
        return f->Write(texte.data(), static_cast<int32_t>(texte.size()));
    });
}

// The length is checked before `texte` grows, so `max` also bounds the memory taken; a file of
// exactly `max` bytes is accepted. `tropGrand` is the caller's own code for a file that is too
// long. `texte` keeps its old content if opening or the length check fails, but not if the reading
// does.
int16_t ReadWholeFile(const std::filesystem::path& path, uint32_t type, uint32_t createur, size_t max,
                      int16_t tropGrand, std::string& texte) {
    TKivFile f(type, createur);
    f.Specify(path);
    int16_t err = f.OpenDataFork(pf::fsRdPerm);
    if (err != 0)
        return err;
    int32_t longueur = 0;
    err = f.GetDataLength(&longueur);
    if (err == 0 && (longueur < 0 || static_cast<size_t>(longueur) > max))
        err = tropGrand;
    if (err == 0) {
        texte.resize(static_cast<size_t>(longueur));
        err = longueur > 0 ? f.Read(texte.data(), longueur) : 0;
    }
    f.CloseDataFork();
    return err;
}

// ---------------------------------------------------------------------------
// Reading ahead.

void TKivFile::Anticiper(int64_t length) {
    // Any unmet condition simply returns: reading then goes on through the ordinary buffer.
    if (fAnticipe != nullptr || tampon == nullptr || tailleTampon <= 0 || sens == 2 || !fFork.IsOpen() ||
        length < kAnticipationMin)
        return;
    // The buffer may hold bytes already: the read ahead starts where the
    // file's mark stands, and stops at the stretch's end.
    int32_t mark = 0;
    int32_t ici = 0;
    if (fFork.GetMark(&mark) != 0 || GetDataMark(&ici) != 0)
        return;
    // The stretch is counted from the logical position, but its buffered part needs no reading. At
    // position 100 with the mark at 1000, a length of 5000 ends at 5100, leaving 4100 to read
    // ahead; that remainder must reach the minimum too.
    const int64_t fin = int64_t(ici) + length;
    if (fin - mark < kAnticipationMin)
        return;
    auto lecture = std::make_unique<LectureAnticipee>(fFork, int64_t(mark), fin, tailleTampon);
    if (lecture->Prete())
        fAnticipe = std::move(lecture);
}

// Ends the read ahead without losing buffered bytes, where Lacher drops a window's bytes and moves
// the mark back. The fork's mark stays put, since it already stands past the bytes copied. The
// copy must come before the reset, which takes the window away.
void TKivFile::FinirAnticipation() {
    if (fAnticipe == nullptr)
        return;
    // The bytes waiting in a window move to the buffer's own memory.
    if (tampon != tamponPropre) {
        const int32_t reste = finTampon - posTampon;
        if (reste > 0 && tamponPropre != nullptr && reste <= tailleTampon) {
            std::memmove(tamponPropre, tampon + posTampon, std::size_t(reste));
            posTampon = 0;
            finTampon = reste;
        } else {
            // Cannot happen (a window is no larger than the buffer); the
            // bytes are then read again from the file.
            int32_t ici = 0;
            GetDataMark(&ici);
            posTampon = finTampon = 0;
            fFork.SetMark(pf::fsFromStart, ici);
        }
        tampon = tamponPropre;
    }
    fAnticipe.reset();
}

void TKivFile::Lacher() {
    // When the buffer is its own memory, its bytes and the mark stay as they are and only the read
    // ahead ends.
    if (tampon != tamponPropre) {
        // The window's bytes go with it: the file's mark comes back to the
        // logical position.
        int32_t ici = 0;
        // Must precede the reset of the counters, from which the logical position is worked out.
        GetDataMark(&ici);
        tampon = tamponPropre;
        posTampon = finTampon = 0;
        fFork.SetMark(pf::fsFromStart, ici);
    }
    fAnticipe.reset();
}
