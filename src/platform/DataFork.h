// Access to the data of a file, as the core's data file sees it: open with a
// permission, read and write at a mark, move the mark, ask and set the end of
// file. Codes are the classic file error numbers, 0 for success.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kiv::platform {

constexpr int16_t ioErr = -36;     // input/output error
constexpr int16_t eofErr = -39;    // end of file
constexpr int16_t posErr = -40;    // mark before the start of the file
constexpr int16_t fnfErr = -43;    // file not found
constexpr int16_t dupFNErr = -48;  // the file exists already
constexpr int16_t rfNumErr = -51;  // the file is not open
constexpr int16_t permErr = -54;   // permission refused
constexpr int16_t wrPermErr = -61; // not open for writing

// Permissions of Open.
constexpr int16_t fsCurPerm = 0;
constexpr int16_t fsRdPerm = 1;
constexpr int16_t fsWrPerm = 2;
constexpr int16_t fsRdWrPerm = 3;

// Modes of SetMark.
constexpr int16_t fsAtMark = 0;
constexpr int16_t fsFromStart = 1;
constexpr int16_t fsFromLEOF = 2;
constexpr int16_t fsFromMark = 3;

class DataFork {
public:
    DataFork() = default;
    ~DataFork();
    DataFork(const DataFork&) = delete;
    DataFork& operator=(const DataFork&) = delete;

    // fnfErr when the file does not exist; permErr when the permission is
    // refused. fsCurPerm opens for reading and writing when allowed, else
    // for reading.
    int16_t Open(const std::filesystem::path& path, int16_t permission);
    // An empty fork for reading and writing under no name, that goes with
    // Close: in memory, or, where the system makes no anonymous memory
    // files (older kernels, some sandboxes), an unnamed file of the
    // temporary folder.
    int16_t OpenMemoire();
    // An empty fork for reading and writing in `folder` that no other
    // program can open by name and that goes with Close; fnfErr without the
    // folder.
    int16_t OpenSansNom(const std::filesystem::path& folder);
    int16_t Close();
    bool IsOpen() const { return fFd >= 0; }
    bool IsWritable() const { return fWritable; }

    // Reads up to *count bytes; *count receives how many were read. eofErr
    // when fewer than asked were available.
    int16_t Read(void* buffer, int32_t* count);
    // Reads up to *count bytes at `position` without moving the mark, as
    // Read does (eofErr when fewer were available): a read ahead on a
    // thread of its own may call it while the fork stays open.
    int16_t ReadAt(int64_t position, void* buffer, int32_t* count) const;
    // Moves the mark past `count` bytes taken from such a read ahead.
    void AvancerMark(int32_t count) { fMark += count; }
    // Writes count bytes at the mark.
    int16_t Write(const void* buffer, int32_t count);

    int16_t GetMark(int32_t* mark) const {
        if (fFd < 0)
            return rfNumErr;
        *mark = static_cast<int32_t>(fMark);
        return 0;
    }
    // Moves the mark; eofErr (mark left at the end) beyond the end of file,
    // posErr before the start.
    int16_t SetMark(int16_t mode, int32_t offset);
    int16_t GetEOF(int32_t* size) const;
    int16_t SetEOF(int32_t size);
    // Writes the file's data through to the disk.
    int16_t Sync();

private:
    int fFd = -1;
    bool fWritable = false;
    int64_t fMark = 0;
};

// Creates an empty file; dupFNErr when it exists.
int16_t CreateDataFile(const std::filesystem::path& path);
int16_t DeleteDataFile(const std::filesystem::path& path);
bool DataFileExists(const std::filesystem::path& path);
// Whether the file exists and cannot be written (a locked file).
bool DataFileLocked(const std::filesystem::path& path);
// Atomically puts `from` in the place of `to` (same folder).
int16_t ReplaceDataFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kiv::platform
