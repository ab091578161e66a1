/*
 * Translates between colon-separated paths with Pascal-string names and POSIX paths on disk, and
 * finds, creates and opens files on top of that. A name object is filled through IFileName, from a
 * folder number and name or from a path, and both dialog methods end in that call. It then holds
 * the text path, the location and a spec whose POSIX path leads to the disk. Relative names are
 * measured against a reference object, by default the global application name, and need that
 * reference to be set. The last functions write one file's location to a preference file and read
 * it back.
 */
#include "foundation/TFileName.h"

#include "foundation/Alerte.h"
#include "foundation/BDate.h"
#include "platform/Folders.h"
#include "platform/MacRoman.h"
#include "platform/PosixPath.h"
#include "platform/UserInteraction.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
namespace pf = kiv::platform;

// Base for relative paths and default reference for relative names. While it is unset,
// ApplicationFolder falls back to the platform's folder, but the conversions that need a reference
// leave their output untouched.
TFileName gTFN_Application;

namespace {

constexpr int16_t kBadName = -37;       // bdNamErr
constexpr int16_t kFileNotFound = -43;  // fnfErr
constexpr int16_t kDuplicate = -48;     // dupFNErr
constexpr int16_t kIoError = -36;       // ioErr
constexpr int16_t kPermission = -54;    // permErr
constexpr int16_t kNoFolder = -120;     // dirNFErr
constexpr int16_t kUserCanceled = -128;

// Null gives an empty string, and a length byte above 63 is cut to 63, the most a Str63 can hold.
std::string PToC(const unsigned char* p) {
    if (p == nullptr)
        return {};
    const size_t n = p[0] > 63 ? 63 : p[0];
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void CToP(const std::string& text, unsigned char* p) {
    const size_t n = text.size() > 63 ? 63 : text.size();
    p[0] = static_cast<unsigned char>(n);
    std::memcpy(p + 1, text.data(), n);
}

// Cuts the text to size - 1 characters to leave room for the terminator; size must be at least 1.
void CopyOut(const std::string& text, char* out, size_t size) {
    const size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// A classic file name as the POSIX name on disk, and back.
std::string PosixName(const std::string& classic) { return pf::ToPosixPath(classic); }
// A colon separates folders in a classic path and so cannot stand in a name, while a slash can.
// The two trade places: "a:b" on disk becomes "a/b" here.
std::string ClassicName(const fs::path& posixName) {
    std::string name = posixName.filename().string();
    for (char& c : name)
        c = c == ':' ? '/' : c;
    return name;
}

// The POSIX folder that holds the application.
fs::path ApplicationFolder() {
    if (gTFN_Application.IsSet() && !gTFN_Application.GetPosixPath().empty())
        return gTFN_Application.GetPosixPath().parent_path();
    return pf::GetFolders().ApplicationFolder();
}

// The POSIX path of a ':' path; a relative one starts at the application's
// folder.
fs::path PosixOfClassic(const std::string& path) {
    const std::string posix = pf::ToPosixPath(path);
    // Text without a colon ("Notes") or with a leading one (":Data:f") is relative; "Disk:f" is
    // absolute. The path is normalised as text, without following links.
    if (path.find(':') == std::string::npos || path.front() == ':')
        return (ApplicationFolder() / posix).lexically_normal();
    return fs::path(posix).lexically_normal();
}

// Refuses separators and the two dot entries, so that a name joined to a folder stays directly
// inside it.
bool PlainFileName(const char* name) {
    return name != nullptr && name[0] != 0 && std::strchr(name, '/') == nullptr &&
           std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Changes a to z alone, whatever the locale, and leaves accented bytes as they are.
void ToUpperAscii(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

// ---------------------------------------------------------------------------
// TFileName

TFileName::TFileName()
    : fSet(0), fPath{}, fVolume(0), fFolder(0), fName{}, fSpec(), fMsg1(0), fMsg2(0) {}

// The object stays unset. The first message is the prompt of the dialogs and the second the name
// PutFile proposes; 0 stands for empty text.
TFileName::TFileName(int16_t msg1, int16_t msg2) : TFileName() {
    fMsg1 = msg1;
    fMsg2 = msg2;
}

TFileName::TFileName(const CFSSpec_AC& spec, int16_t msg) : TFileName() {
    // The POSIX path wins when present; otherwise the volume, folder number and name are used.
    if (!spec.posix.empty())
        IFileName(pf::FromPosixPath(spec.posix).c_str(), 0, msg);
    else
        IFileName(spec.vRefNum, spec.parID, spec.name, 0, msg);
}

TFileName::TFileName(const char* path, unsigned char relative, int16_t msg) : TFileName() {
    IFileName(path, relative, msg);
}

TFileName::~TFileName() = default;

// Marks the object as set and returns 0 even when the folder number is unknown; the text path and
// the POSIX path are then empty, so callers have to test those.
int16_t TFileName::IFileName(int16_t volume, int32_t folder, const Str63 name,
                             unsigned char relative, int16_t msg) {
    fMsg1 = msg;
    fSet = 1;
    fVolume = volume;
    fFolder = folder;
    CToP(PToC(name), fName);
    GetFullNameC(folder, volume, name, fPath);
    if (relative != 0) {
        char rel[kPathBufferSize];
        // Starts as a copy because the conversion leaves its output alone when no application name
        // is set; the absolute path then survives.
        std::strcpy(rel, fPath);
        GetRelatifNameFromAbsoluteName(fPath, rel, nullptr);
        std::strcpy(fPath, rel);
    }
    fSpec = CFSSpec_AC();
    fSpec.vRefNum = fVolume;
    fSpec.parID = fFolder;
    CToP(PToC(fName), fSpec.name);
    // The spec gets a POSIX path if the folder number can be resolved. The file itself need not
    // exist.
    if (const std::optional<fs::path> where = pf::FolderOfId(folder))
        fSpec.posix = *where / PosixName(PToC(name));
    return 0;
}

int16_t TFileName::IFileName(const char* path, unsigned char relative, int16_t msg) {
    // Refused before any field changes, so the object keeps its previous name.
    if (path == nullptr || std::strlen(path) >= sizeof fPath)
        return kBadName;
    fMsg1 = msg;
    fSet = 1;
    std::strcpy(fPath, path);
    // The error is passed on at the end, but the object is set regardless. For a file that does
    // not exist yet the code is -43 with volume, folder and name filled in, which suits a file
    // about to be created.
    const int16_t err = GetVrefDiridFromName(path, &fVolume, &fFolder, fName);
    fSpec = CFSSpec_AC();
    fSpec.vRefNum = fVolume;
    fSpec.parID = fFolder;
    std::memcpy(fSpec.name, fName, sizeof fName);
    if (path[0] != 0)
        fSpec.posix = PosixOfClassic(path);
    if (relative != 0) {
        char rel[kPathBufferSize];
        std::strcpy(rel, fPath);
        GetRelatifNameFromAbsoluteName(fPath, rel, nullptr);
        std::strcpy(fPath, rel);
    }
    // A link to a file stands for its target (following chains).
    std::error_code ec;
    // Only the spec moves to the target; fPath, fName, fVolume and fFolder go on describing the
    // link. A broken link, or one to a folder, leaves the spec as it was.
    if (!fSpec.posix.empty() && fs::is_symlink(fSpec.posix, ec)) {
        const fs::path target = fs::canonical(fSpec.posix, ec);
        if (!ec && fs::is_regular_file(target, ec)) {
            fSpec.posix = target;
            fSpec.vRefNum = pf::kPosixVolume;
            fSpec.parID = pf::FolderIdOf(target.parent_path());
            CToP(ClassicName(target), fSpec.name);
        }
    }
    return err;
}

// Any output may be null. An unset object gives an empty name and zeros. For the name, the length
// byte and the characters it counts are copied, not the whole buffer.
void TFileName::GetLoc(unsigned char* name, int16_t* volume, int32_t* folder) const {
    if (name != nullptr) {
        if (fSet != 0)
            std::memcpy(name, fName, static_cast<size_t>(fName[0]) + 1);
        else
            name[0] = 0;
    }
    if (volume != nullptr)
        *volume = fSet != 0 ? fVolume : 0;
    if (folder != nullptr)
        *folder = fSet != 0 ? fFolder : 0;
}

void TFileName::GetFileName(char* out) const {
    if (out == nullptr)
        return;
    if (fSet == 0)
        out[0] = 0;
    else
        std::strcpy(out, fPath);
}

void TFileName::GetPathName(char* out) const {
    if (out == nullptr)
        return;
    out[0] = 0;
    if (fSet == 0 || fSpec.posix.empty())
        return;
    const std::string path = pf::FromPosixPath(fSpec.posix);
    // A path beyond 255 characters gives an empty string instead of a shortened path that would
    // name something else. The caller's buffer must hold 256 bytes.
    if (path.size() <= 255)
        CopyOut(path, out, 256);
}

fs::path TFileName::GetPosixPath() const { return fSet != 0 ? fSpec.posix : fs::path(); }

void TFileName::GetFileNameRelatif(char* out, TFileName* reference) const {
    if (out == nullptr)
        return;
    // Fills the buffer with the stored path first, so the caller still has a usable name when the
    // reference is unset.
    GetFileName(out);
    if (fSet != 0)
        GetRelatifNameFromAbsoluteName(fPath, out, reference);
}

void TFileName::SetMessage(int16_t msg1, int16_t msg2) {
    fMsg1 = msg1;
    fMsg2 = msg2;
}

// Returns 0 for a chosen file, 3 when the user cancels and -1 when dialogs are unavailable or
// fail. The text argument is ignored.
int16_t TFileName::SelectFile(const char*, const eFileType* types) {
    pf::UserInteraction& ui = pf::GetUserInteraction();
    if (!ui.FileDialogsAvailable())
        return -1;
    std::vector<uint32_t> list;
    // The type list ends at kEndOfFileTypes; the bound of 256 stops the scan if that end mark is
    // absent. A null list passes no types.
    for (int i = 0; types != nullptr && types[i] != kEndOfFileTypes && i < 256; ++i)
        list.push_back(types[i]);
    const std::string prompt = fMsg1 != 0 ? pf::MacRomanToUtf8(GetKivMessage(fMsg1)) : "";
    fs::path chosen;
    switch (ui.OpenFile(prompt, list, chosen)) {
    case pf::DialogResult::Chosen: {
        Str63 name;
        CToP(ClassicName(chosen), name);
        // Passing fMsg1 back keeps the prompt, since IFileName overwrites that field.
        IFileName(pf::kPosixVolume, pf::FolderIdOf(chosen.parent_path()), name, 0, fMsg1);
        return 0;
    }
    case pf::DialogResult::Cancelled:
        return 3;
    case pf::DialogResult::Failed:
        break;
    }
    return -1;
}

int16_t TFileName::PutFile(const char*) {
    pf::UserInteraction& ui = pf::GetUserInteraction();
    if (!ui.FileDialogsAvailable())
        return -1;
    const std::string prompt = fMsg1 != 0 ? pf::MacRomanToUtf8(GetKivMessage(fMsg1)) : "";
    const std::string proposed = fMsg2 != 0 ? pf::MacRomanToUtf8(GetKivMessage(fMsg2)) : "";
    fs::path chosen;
    // Cancelling and a failed dialog give the same code here, unlike in SelectFile.
    if (ui.SaveFile(prompt, proposed, chosen) != pf::DialogResult::Chosen)
        return kUserCanceled;
    Str63 name;
    CToP(ClassicName(chosen), name);
    IFileName(pf::kPosixVolume, pf::FolderIdOf(chosen.parent_path()), name, 0, fMsg1);
    return 0;
}

int16_t TFileName::ChooseFileWithStdFile(const char*, const eFileType*) { return -1; }
int16_t TFileName::PutFileStdFileName(const char*) { return -1; }

// Leaves out untouched when an argument is null, the reference is unset or the result does not fit
// the buffer. A path that cannot be expressed from the reference is copied out in absolute form.
void TFileName::GetRelatifNameFromAbsoluteName(const char* absolute, char* out,
                                               TFileName* reference) {
    TFileName* ref = reference != nullptr ? reference : &gTFN_Application;
    if (absolute == nullptr || out == nullptr || ref->fSet == 0)
        return;
    const std::string path = absolute;
    std::string base = ref->fPath;
    // Drops the file name: from "Disk:Apps:Prog" the folder "Disk:Apps" remains, and
    // "Disk:Apps:Data:f" then becomes ":Data:f".
    const size_t lastColon = base.rfind(':');
    base = lastColon == std::string::npos ? std::string() : base.substr(0, lastColon);

    std::string result = path;
    if (!base.empty() && path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
        path[base.size()] == ':') {
        // The path lies in the reference's folder or below: the match must
        // end on a folder boundary ("Disk:Apps" is not in "Disk:Apps2:f").
        result = path.substr(base.size());
    } else if (!base.empty()) {
        size_t common = 0;
        while (common < base.size() && common < path.size() && base[common] == path[common])
            ++common;
        // The shared text has to end on a colon for the climb to be used; otherwise the path stays
        // absolute.
        if (common > 0 && path[common - 1] == ':') {
            // From folder "Disk:Apps:Bin" to "Disk:Docs:f" the shared part is "Disk:". One climb
            // plus one for the colon left in "Apps:Bin" makes two, and the path's own colon
            // follows, giving ":::Docs:f".
            size_t climbs = 1;
            for (size_t i = common; i < base.size(); ++i)
                if (base[i] == ':')
                    ++climbs;
            result.assign(climbs, ':');
            result.append(path, common - 1, std::string::npos);
        }
    }
    if (result.size() < kPathBufferSize)
        CopyOut(result, out, kPathBufferSize);
}

// Reverses GetRelatifNameFromAbsoluteName. The output is left untouched on a null argument, an
// unset reference, too many climbs or a result over 255 characters, so a caller can detect failure
// by clearing it first.
void TFileName::GetAbsoluteNameFromRelatifName(const char* relative, char* out,
                                               TFileName* reference) {
    TFileName* ref = reference != nullptr ? reference : &gTFN_Application;
    if (relative == nullptr || out == nullptr || ref->fSet == 0)
        return;
    char baseText[256];
    ref->GetPathName(baseText);
    std::string base = baseText;
    std::string name = relative;

    if (name.empty() || name.front() != ':') {
        if (name.find(':') != std::string::npos) {
            // Already absolute: it names the same file from anywhere.
            if (name.size() <= 255)
                CopyOut(name, out, 256);
            return;
        }
        // A bare name: a file beside the reference.
        name = ":" + name;
    }
    size_t i = 0;
    // The first colon removes the reference's file name and each further one a folder. From
    // "Disk:Apps:Bin:Prog", ":::Docs:f" cuts back to "Disk" and gives "Disk:Docs:f".
    while (i < name.size() && name[i] == ':') {
        const size_t cut = base.rfind(':');
        if (cut == std::string::npos)
            return;  // climbs above the top folder
        base.resize(cut);
        ++i;
    }
    const std::string rest = name.substr(i);
    if (base.size() + 1 + rest.size() > 255)
        return;
    CopyOut(base + ":" + rest, out, 256);
}

// ---------------------------------------------------------------------------
// Folders and files

int16_t KiV_FindFolder(int16_t, uint32_t type, bool create, int16_t* foundVolume,
                       int32_t* foundFolder) {
    // Outputs are cleared first, so a failure leaves zeros in them.
    if (foundVolume != nullptr)
        *foundVolume = 0;
    if (foundFolder != nullptr)
        *foundFolder = 0;
    fs::path folder;
    const char* home = std::getenv("HOME");
    // HOME counts only as an absolute path; otherwise the documents and desktop folders are
    // reported as not found.
    const fs::path homePath = home != nullptr && home[0] == '/' ? fs::path(home) : fs::path();
    std::error_code ec;
    switch (type) {
    // The parent of the preferences folder, the same place where CreateFolderKiVPref makes its
    // folders.
    case kPreferencesFolderType: folder = pf::GetFolders().PreferencesFolder().parent_path(); break;
    case kTemporaryFolderType: folder = fs::temp_directory_path(ec); break;
    case kDocumentsFolderType: folder = homePath.empty() ? fs::path() : homePath / "Documents"; break;
    case kDesktopFolderType: folder = homePath.empty() ? fs::path() : homePath / "Desktop"; break;
    case kApplicationFolderType: folder = ApplicationFolder(); break;
    default: return kFileNotFound;
    }
    if (folder.empty())
        return kFileNotFound;
    if (create)
        fs::create_directories(folder, ec);
    // Decides the outcome whether or not creation was asked for or succeeded, so a folder that
    // already existed passes.
    if (!fs::is_directory(folder, ec))
        return kFileNotFound;
    if (foundVolume != nullptr)
        *foundVolume = pf::kPosixVolume;
    if (foundFolder != nullptr)
        *foundFolder = pf::FolderIdOf(folder);
    return 0;
}

void GetFullNameC(int32_t folder, int16_t volume, const Str63 name, char* out) {
    if (out == nullptr)
        return;
    out[0] = 0;
    // Volume 0 is accepted as the default. Another volume, an unknown folder number or a folder
    // text over 253 characters with its colon leaves out empty.
    if (volume != pf::kPosixVolume && volume != 0)
        return;
    const std::optional<fs::path> where = pf::FolderOfId(folder);
    if (!where)
        return;
    std::string path = pf::FromPosixPath(*where);
    if (path.empty())
        return;  // the root of the tree has no classic name
    if (path.back() != ':')
        path += ':';
    if (path.size() > 253)
        return;
    CopyOut(path + PToC(name), out, kPathBufferSize);
}

// Returns the POSIX path of an item and creates the item when absent: a folder if isFolder is set,
// else an empty file. An existing item is accepted without checking which of the two it is.
int16_t GetFullNameC_POSIX(int32_t folder, int16_t volume, const Str255 name,
                           unsigned char isFolder, char* out) {
    if (out == nullptr)
        return kBadName;
    out[0] = 0;
    if (volume != pf::kPosixVolume && volume != 0)
        return kNoFolder;
    const std::optional<fs::path> where = pf::FolderOfId(folder);
    if (!where)
        return kNoFolder;
    // Reads up to 255 characters by the length byte, as PToC would cut the name at 63.
    const std::string classic(reinterpret_cast<const char*>(name + 1), name[0]);
    if (classic.empty() || classic.find(':') != std::string::npos || classic == "." ||
        classic == "..")
        return kBadName;
    const fs::path item = *where / PosixName(classic);
    const std::string text = item.string();
    // Tested before anything is created, so a path too long for the buffer leaves nothing on disk.
    if (text.size() > 255)
        return kBadName;
    std::error_code ec;
    if (!fs::exists(item, ec)) {
        if (isFolder != 0) {
            if (!fs::create_directory(item, ec))
                return ec == std::errc::permission_denied ? kPermission : kIoError;
        } else {
            std::ofstream create(item, std::ios::binary);
            if (!create)
                return kIoError;
        }
    }
    CopyOut(text, out, 256);
    return 0;
}

int16_t GetVrefDiridFromName(const char* path, int16_t* volume, int32_t* folder,
                             unsigned char* name) {
    int16_t vol = 0;
    int32_t dir = 0;
    std::string itemName;
    int16_t err = 0;
    if (path == nullptr || path[0] == 0) {
        err = kBadName;
    } else {
        const std::string text = path;
        const fs::path posix = PosixOfClassic(text);
        std::error_code ec;
        // A final colon names the folder itself: its own number is returned with an empty name.
        // Without it, the parent's number and the last component are returned.
        if (text.back() == ':') {
            if (fs::is_directory(posix, ec)) {
                vol = pf::kPosixVolume;
                dir = pf::FolderIdOf(posix);
            } else {
                err = kNoFolder;
            }
        } else {
            const fs::path parent = posix.parent_path();
            if (parent.empty() || !fs::is_directory(parent, ec)) {
                err = kNoFolder;
            } else {
                vol = pf::kPosixVolume;
                dir = pf::FolderIdOf(parent);
                itemName = ClassicName(posix);
                // Looks at the link itself rather than its target, so a broken link counts as
                // present. A missing item keeps its location and reports -43.
                if (!fs::exists(fs::symlink_status(posix, ec)))
                    err = kFileNotFound;
            }
        }
    }
    // Other errors give no partial location: zeros and an empty name.
    if (err != 0 && err != kFileNotFound) {
        vol = 0;
        dir = 0;
        itemName.clear();
    }
    if (volume != nullptr)
        *volume = vol;
    if (folder != nullptr)
        *folder = dir;
    if (name != nullptr)
        CToP(itemName, name);
    return err;
}

FILE* fopenInPrefDir(const char* name, const char* mode) {
    if (!PlainFileName(name) || mode == nullptr)
        return nullptr;
    return std::fopen((pf::GetFolders().PreferencesFolder() / name).c_str(), mode);
}

FILE* fopenInExeDir(const char* name, const char* mode) {
    if (!PlainFileName(name) || mode == nullptr)
        return nullptr;
    const fs::path own = pf::DiagnosticFile(name);
    std::error_code ec;
    // "r" and "rb" are read-only; a w, a or + means the file may be written, and then the shipped
    // copy is not used.
    const bool readOnly = std::strpbrk(mode, "wa+") == nullptr;
    if (readOnly && !fs::exists(own, ec)) {
        const fs::path shipped = pf::ResourceFile(name);
        if (fs::is_regular_file(shipped, ec))
            return std::fopen(shipped.c_str(), mode);
    }
    // An absent file is created empty first, so even a read-only open succeeds when neither copy
    // exists.
    if (!fs::exists(own, ec)) {
        std::ofstream create(own, std::ios::binary);
        if (!create)
            return nullptr;
    }
    return std::fopen(own.c_str(), mode);
}

int16_t CreateFolderKiVPref(const char* name) {
    if (!PlainFileName(name))
        return kBadName;
    // The new folder goes beside the preferences folder, not inside it.
    const fs::path folder = pf::GetFolders().PreferencesFolder().parent_path() / name;
    std::error_code ec;
    // Anything already under that name, file or folder, counts as a duplicate.
    if (fs::exists(folder, ec))
        return kDuplicate;
    if (!fs::create_directory(folder, ec))
        return ec == std::errc::permission_denied ? kPermission : kIoError;
    return 0;
}

void PositionneDirectorieAppl() {
    std::error_code ec;
    // Without a recorded application, the call tries to record the running program from the Linux
    // process link and leaves the current directory alone. Once one is recorded, a call moves to
    // its folder.
    if (!gTFN_Application.IsSet()) {
        const fs::path program = fs::read_symlink("/proc/self/exe", ec);
        if (ec || program.empty())
            return;
        TFileName app;
        if (app.IFileName(pf::FromPosixPath(program).c_str(), 0, 0) == 0)
            gTFN_Application = app;
        return;
    }
    const fs::path folder = gTFN_Application.GetPosixPath().parent_path();
    if (!folder.empty())
        fs::current_path(folder, ec);
}

int16_t GetApplicationLocation(int16_t& volume, int32_t& folder) {
    // Both outputs are 0 while the application name is unset; the return code does not tell.
    gTFN_Application.GetLoc(nullptr, &volume, &folder);
    return 0;
}

// Counts regular files directly in the folder whose names end with the suffix, ignoring ASCII
// case: ".txt" matches "A.TXT". A null suffix counts them all, and an unreadable folder gives 0.
int32_t CountNbFiles(const char* folder, char* suffix) {
    if (folder == nullptr || folder[0] == 0)
        return 0;
    std::string wanted = suffix != nullptr ? suffix : "";
    ToUpperAscii(wanted);
    // The caller's suffix is upper-cased in place, so it must be writable. Its length does not
    // change and its terminator stays.
    if (suffix != nullptr)
        std::memcpy(suffix, wanted.data(), wanted.size());
    std::string path = folder;
    // With the final colon, PosixOfClassic takes a bare name as a full path; a leading colon still
    // makes it relative.
    if (path.back() != ':')
        path += ':';
    std::error_code ec;
    fs::directory_iterator it(PosixOfClassic(path), ec), end;
    int32_t count = 0;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string name = ClassicName(it->path());
        ToUpperAscii(name);
        if (name.size() >= wanted.size() &&
            name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0)
            ++count;
    }
    return count;
}

int16_t ConvertFileErr(int16_t code) {
    if (code == 0)
        return 0;
    // A missing file has its own result; the other errors share one.
    return code == kFileNotFound ? 273 : 511;
}

void SelectFolder(char*, int16_t, int32_t) {}

// ---------------------------------------------------------------------------
// "LastOpen.prf"

void SaveLastOpen(int16_t volume, int32_t folder, const unsigned char* name) {
    FILE* f = std::fopen(pf::PreferenceFile("LastOpen.prf").c_str(), "wb");
    if (f == nullptr)
        return;
    // The numbers and the quoted name must stay on the first line, because GetLastOpen stops at
    // the first line break. The date after the slashes is not read back.
    std::fprintf(f, "%d %ld \"%s\"\n//%s", volume, static_cast<long>(folder), PToC(name).c_str(),
                 DateAndTimeStr());
    std::fclose(f);
}

namespace {

// A signed decimal number after optional blanks; advances `at`.
bool ReadNumber(const std::string& line, size_t& at, long long& value) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '-' || line[at] == '+'))
        negative = line[at++] == '-';
    const size_t start = at;
    long long v = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
        v = v * 10 + (line[at] - '0');
        // Checked after each digit, so a long run of digits is refused well before it could
        // overflow. The caller narrows the range further.
        if (v > 0xFFFFFFFFll)
            return false;
        ++at;
    }
    // Blanks or a sign without digits are no number. On failure value is unchanged, though the
    // position may have moved.
    if (at == start)
        return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace

int16_t GetLastOpen(int16_t* volume, int32_t* folder, unsigned char* name) {
    // Every rejection goes through here, so the caller gets zeros and an empty name with code 1.
    auto fail = [&]() -> int16_t {
        if (volume != nullptr) *volume = 0;
        if (folder != nullptr) *folder = 0;
        if (name != nullptr) name[0] = 0;
        return 1;
    };
    std::ifstream in(pf::PreferenceFile("LastOpen.prf"), std::ios::binary);
    if (!in)
        return fail();
    std::string line;
    char c = 0;
    // Ends at either kind of line break or after 512 characters, which bounds the read on a
    // damaged file.
    while (line.size() < 512 && in.get(c) && c != '\r' && c != '\n')
        line += c;
    size_t at = 0;
    long long vol = 0, dir = 0;
    if (!ReadNumber(line, at, vol) || !ReadNumber(line, at, dir))
        return fail();
    if (vol < INT16_MIN || vol > INT16_MAX || dir < INT32_MIN || dir > INT32_MAX)
        return fail();
    std::string rest = line.substr(at, 255);
    const size_t first = rest.find('"');
    // Searching from the end allows quotes within the name: "a"b" yields a"b.
    const size_t last = rest.rfind('"');
    if (first == std::string::npos || last <= first)
        return fail();
    const std::string fileName = rest.substr(first + 1, last - first - 1);
    // The name has to fit a Str63 uncut, and a colon would make it a path.
    if (fileName.empty() || fileName.size() > 63 || fileName.find(':') != std::string::npos)
        return fail();
    if (vol != pf::kPosixVolume)
        return fail();
    const std::optional<fs::path> where = pf::FolderOfId(static_cast<int32_t>(dir));
    std::error_code ec;
    // The stored location is accepted if its folder number still resolves and the file is still
    // there. The outputs are written after this last check.
    if (!where || !fs::is_regular_file(*where / PosixName(fileName), ec))
        return fail();
    if (volume != nullptr) *volume = static_cast<int16_t>(vol);
    if (folder != nullptr) *folder = static_cast<int32_t>(dir);
    if (name != nullptr) CToP(fileName, name);
    return 0;
}
