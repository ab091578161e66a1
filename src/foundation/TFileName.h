// File references: a file known by its volume, folder and name, with its
// ':'-joined full path (possibly kept relative to the application's folder),
// the open and save dialogs, the application's own location, files opened in
// the preferences and diagnostic folders, and "LastOpen.prf", which remembers
// the last document read.
//
// Paths inside the system are ':'-joined ("home:ana:Plans:house.kiv"); a
// leading ':' makes a path relative to the application's folder, each further
// ':' climbs one folder. They become POSIX paths only in the platform layer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "foundation/TObject.h"

// Length-first strings of the classic platform.
typedef unsigned char Str63[64];
typedef unsigned char Str255[256];

// A file type (four characters); lists of them end with kEndOfFileTypes.
typedef uint32_t eFileType;
inline constexpr eFileType kEndOfFileTypes = 0xFFFFFFFFu;

// The form of a file handed to the platform: volume, parent folder and name,
// and the platform's own path of the file.
struct CFSSpec_AC {
    int16_t vRefNum = 0;
    int32_t parID = 0;
    Str63 name = {};
    std::filesystem::path posix;
};

// Buffers that receive paths hold this many bytes: a folder path of 253
// characters, a 63-character name and the terminator fit.
inline constexpr int kPathBufferSize = 320;

class TFileName : public TObject {
public:
    TFileName();
    TFileName(int16_t msg1, int16_t msg2);
    TFileName(const CFSSpec_AC& spec, int16_t msg);
    TFileName(const char* path, unsigned char relative, int16_t msg);
    virtual ~TFileName();
    TFileName(const TFileName&) = default;
    TFileName& operator=(const TFileName&) = default;

    // From a folder and a name; 0.
    int16_t IFileName(int16_t volume, int32_t folder, const Str63 name, unsigned char relative,
                      int16_t msg);
    // From a ':' path (relative to the application's folder when it starts
    // with ':'); the code of the look-up, -43 for a file that does not exist
    // yet. A symbolic link to a file is followed: the platform form becomes
    // the target's, volume, folder and name stay the link's.
    int16_t IFileName(const char* path, unsigned char relative, int16_t msg);

    bool IsSet() const { return fSet != 0; }
    // Each output may be null; all zero when not set.
    void GetLoc(unsigned char* name, int16_t* volume, int32_t* folder) const;
    // The stored path (kPathBufferSize bytes); "" when not set.
    void GetFileName(char* out) const;
    // The full ':' path of the platform form, at most 255 characters (256
    // bytes); "" when not set or longer.
    void GetPathName(char* out) const;
    // The POSIX path of the platform form; empty when not set.
    std::filesystem::path GetPosixPath() const;
    // The stored path made relative to the reference's folder
    // (kPathBufferSize bytes).
    void GetFileNameRelatif(char* out, TFileName* reference) const;
    const CFSSpec_AC& GetSpec() const { return fSpec; }

    void SetMessage(int16_t msg1, int16_t msg2);

    // The open dialog: 0 when a file was chosen (it becomes this reference),
    // 3 when cancelled, -1 when there are no dialogs. `text` is not used;
    // `types` ends with kEndOfFileTypes (null: every file).
    int16_t SelectFile(const char* text, const eFileType* types);
    // The save dialog: 0 when a file was chosen, -128 when cancelled, -1 when
    // there are no dialogs.
    int16_t PutFile(const char* text);
    // The older dialogs: always -1.
    int16_t ChooseFileWithStdFile(const char* text, const eFileType* types);
    int16_t PutFileStdFileName(const char* text);

    // The relative form of an absolute path against the folder that holds
    // `reference` (gTFN_Application when null); nothing is written when the
    // reference is not set or the result does not fit kPathBufferSize.
    static void GetRelatifNameFromAbsoluteName(const char* absolute, char* out,
                                               TFileName* reference);
    // The absolute form of a path relative to `reference`; at most 255
    // characters, nothing written otherwise or when the reference is not set.
    static void GetAbsoluteNameFromRelatifName(const char* relative, char* out,
                                               TFileName* reference);

private:
    void SetSpec();

    unsigned char fSet;
    char fPath[kPathBufferSize];
    int16_t fVolume;
    int32_t fFolder;
    Str63 fName;
    CFSSpec_AC fSpec;
    int16_t fMsg1;
    int16_t fMsg2;
};

// The application itself (the running program); set by
// PositionneDirectorieAppl.
extern TFileName gTFN_Application;

// Folder types of KiV_FindFolder.
inline constexpr uint32_t kPreferencesFolderType = 0x70726566;  // 'pref'
inline constexpr uint32_t kTemporaryFolderType = 0x74656D70;    // 'temp'
inline constexpr uint32_t kDocumentsFolderType = 0x646F6373;    // 'docs'
inline constexpr uint32_t kDesktopFolderType = 0x6465736B;      // 'desk'
inline constexpr uint32_t kApplicationFolderType = 0x61707073;  // 'apps'

// The folder of the given type; created when missing and `create` is set.
// -43 when it does not exist or the type is unknown.
int16_t KiV_FindFolder(int16_t volume, uint32_t type, bool create, int16_t* foundVolume,
                       int32_t* foundFolder);

// The ':' full path of `name` in a folder: the folders' names from the top,
// each followed by ':', then the name. "" when the folder is unknown or its
// path would exceed 253 characters. `out` holds kPathBufferSize bytes.
void GetFullNameC(int32_t folder, int16_t volume, const Str63 name, char* out);

// The POSIX path (at most 255 characters) of `name` in a folder, creating the
// item first when missing (a folder when isFolder, else an empty file). 0, or
// the error; "" on error. `out` holds 256 bytes.
int16_t GetFullNameC_POSIX(int32_t folder, int16_t volume, const Str255 name,
                           unsigned char isFolder, char* out);

// Volume, parent folder and name of the item a ':' path names; a path ending
// in ':' gives that folder's own identifier and an empty name. A missing item
// gives its would-be parent and name and -43; other errors give zeros.
int16_t GetVrefDiridFromName(const char* path, int16_t* volume, int32_t* folder,
                             unsigned char* name);

// Opens `name` in KiV's preferences folder (created when missing); null
// when it cannot be opened or the name is not a plain file name.
FILE* fopenInPrefDir(const char* name, const char* mode);
// Opens `name` among the program's own files: the diagnostic folder, where
// an empty file is created first when missing; a file that is only read and
// exists only among the resources is read there.
FILE* fopenInExeDir(const char* name, const char* mode);

// Creates a folder in the user's preferences folder: 0, -48 when it exists,
// another error code otherwise.
int16_t CreateFolderKiVPref(const char* name);

// Sets gTFN_Application from the running program when it is not set, else
// makes the application's folder the current folder.
void PositionneDirectorieAppl();
int16_t GetApplicationLocation(int16_t& volume, int32_t& folder);

// Files in a ':' folder whose names end with suffix (compared in upper
// case; the suffix is converted in place); all files when suffix is empty.
int32_t CountNbFiles(const char* folder, char* suffix);

// 0 for 0, 273 for -43 (file not found), 511 for any other code.
int16_t ConvertFileErr(int16_t code);

// There is no folder dialog: does nothing.
void SelectFolder(char* path, int16_t volume, int32_t folder);

// The last document read, in "LastOpen.prf". 0 with its location when the
// file still exists; 1 with zeros otherwise.
int16_t GetLastOpen(int16_t* volume, int32_t* folder, unsigned char* name);
void SaveLastOpen(int16_t volume, int32_t folder, const unsigned char* name);
