/*
 * Wraps a POSIX descriptor as a file with its own mark and classic error codes. The three opening
 * methods set descriptor, write permission and mark together, and Close resets all three. The mark
 * is kept here and not in the kernel: Read, ReadAt and Write pass explicit positions to pread and
 * pwrite, so the descriptor's own offset plays no part. Sizes and marks are reported as 32-bit
 * values, which is why Write and GetEOF refuse anything beyond that range.
 */
#include "platform/DataFork.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace kiv::platform {

namespace {

// Must be given errno before another library call can change it. Codes without a case of their own
// become ioErr.
int16_t FromErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return fnfErr;
    case EACCES:
    case EPERM:
    case EROFS:
        return permErr;
    case EEXIST:
        return dupFNErr;
    default:
        return ioErr;
    }
}

}  // namespace

DataFork::~DataFork() {
    Close();
}

int16_t DataFork::Open(const std::filesystem::path& path, int16_t permission) {
    if (fFd >= 0)
        Close();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return FromErrno(errno);
    // A folder can be opened read-only by open(), so it is turned away here, with the same code as
    // a missing file.
    if (!S_ISREG(st.st_mode))
        return fnfErr;
    int flags = O_RDONLY;
    bool writable = false;
    switch (permission) {
    case fsRdPerm:
        break;
    // Write permission alone also opens for both directions, so Read works on such a fork too.
    case fsWrPerm:
    case fsRdWrPerm:
        flags = O_RDWR;
        writable = true;
        break;
    default:
        // Reached by fsCurPerm and by unlisted values: without write access the fork still opens,
        // read-only, and Write then answers wrPermErr.
        if (::access(path.c_str(), W_OK) == 0) {
            flags = O_RDWR;
            writable = true;
        }
        break;
    }
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return FromErrno(errno);
    fFd = fd;
    fWritable = writable;
    fMark = 0;
    return 0;
}

int16_t DataFork::OpenMemoire() {
    if (fFd >= 0)
        Close();
    const int fd = ::memfd_create("kiv", MFD_CLOEXEC);
    if (fd < 0) {
        std::error_code ec;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        return OpenSansNom(ec ? std::filesystem::path("/tmp") : temp);
    }
    fFd = fd;
    fWritable = true;
    fMark = 0;
    return 0;
}

int16_t DataFork::OpenSansNom(const std::filesystem::path& folder) {
    if (fFd >= 0)
        Close();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // File systems without unnamed files: a fresh name, removed at once.
        std::string modele = (folder / "kivXXXXXX").string();
        // mkostemp writes the final name over the X characters in place, which is the name unlink
        // then needs. The data outlives the name until the descriptor is closed.
        fd = ::mkostemp(modele.data(), O_CLOEXEC);
        if (fd < 0)
            return FromErrno(errno);
        ::unlink(modele.c_str());
    }
    fFd = fd;
    fWritable = true;
    fMark = 0;
    return 0;
}

int16_t DataFork::Close() {
    if (fFd < 0)
        return rfNumErr;
    int r = ::close(fFd);
    // The descriptor is forgotten even when close reports an error: Linux has released it by then,
    // and a second close could hit a number already reused.
    fFd = -1;
    fWritable = false;
    fMark = 0;
    return r == 0 ? 0 : ioErr;
}

int16_t DataFork::Read(void* buffer, int32_t* count) {
    if (count == nullptr)
        return ioErr;
    // ReadAt sets the count on each path once the pointer is known to be non-null, so the mark can
    // be advanced by it even after an error.
    const int16_t err = ReadAt(fMark, buffer, count);
    // The mark moves past what was read, even when the read stopped short.
    fMark += *count;
    return err;
}

int16_t DataFork::ReadAt(int64_t position, void* buffer, int32_t* count) const {
    if (count == nullptr)
        return ioErr;
    if (fFd < 0) {
        *count = 0;
        return rfNumErr;
    }
    if (position < 0) {
        *count = 0;
        return posErr;
    }
    // A negative request counts as zero: nothing is read and the answer is 0.
    int32_t wanted = *count < 0 ? 0 : *count;
    int32_t got = 0;
    char* out = static_cast<char*>(buffer);
    while (got < wanted) {
        // One pread may return less than asked, hence the loop. With 100 bytes wanted and 40 left
        // in the file, the first pass gives 40, the next gives 0, and the answer is eofErr with a
        // count of 40.
        ssize_t n = ::pread(fFd, out + got, static_cast<size_t>(wanted - got), position + got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *count = got;
            return ioErr;
        }
        if (n == 0)
            break;
        got += static_cast<int32_t>(n);
    }
    *count = got;
    return got < wanted ? eofErr : 0;
}

int16_t DataFork::Write(const void* buffer, int32_t count) {
    if (fFd < 0)
        return rfNumErr;
    if (!fWritable)
        return wrPermErr;
    if (count < 0)
        return ioErr;
    // The sum is taken in 64 bits because fMark is, so the test itself cannot overflow.
    if (fMark + count > std::numeric_limits<int32_t>::max())
        return ioErr;
    const char* in = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(fFd, in + done, static_cast<size_t>(count - done), fMark);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == ENOSPC ? int16_t(-34) : ioErr;  // dskFulErr
        }
        done += static_cast<int32_t>(n);
        // The mark advances with each piece written, so after a failure midway it stands just
        // behind the bytes that did go out.
        fMark += n;
    }
    return 0;
}

int16_t DataFork::SetMark(int16_t mode, int32_t offset) {
    if (fFd < 0)
        return rfNumErr;
    int32_t size = 0;
    int16_t err = GetEOF(&size);
    if (err != 0)
        return err;
    int64_t base = 0;
    switch (mode) {
    // The offset is ignored in this mode.
    case fsAtMark:
        return 0;
    case fsFromStart:
        base = 0;
        break;
    case fsFromLEOF:
        base = size;
        break;
    case fsFromMark:
        base = fMark;
        break;
    default:
        return ioErr;
    }
    int64_t target = base + offset;
    if (target < 0)
        return posErr;
    // With a size of 100 and the mark at 90, fsFromMark with offset 20 aims at 110: the mark stops
    // at 100 and eofErr is returned.
    if (target > size) {
        fMark = size;
        return eofErr;
    }
    fMark = target;
    return 0;
}

int16_t DataFork::GetEOF(int32_t* size) const {
    if (fFd < 0)
        return rfNumErr;
    struct stat st {};
    if (::fstat(fFd, &st) != 0)
        return ioErr;
    if (st.st_size > std::numeric_limits<int32_t>::max())
        return ioErr;
    *size = static_cast<int32_t>(st.st_size);
    return 0;
}

int16_t DataFork::SetEOF(int32_t size) {
    if (fFd < 0)
        return rfNumErr;
    if (!fWritable)
        return wrPermErr;
    if (size < 0)
        return posErr;
    // Growing the file fills the new part with zeros; shrinking it below the mark requires the
    // mark to be pulled back to the new end.
    if (::ftruncate(fFd, size) != 0)
        return FromErrno(errno);
    if (fMark > size)
        fMark = size;
    return 0;
}

int16_t DataFork::Sync() {
    if (fFd < 0)
        return rfNumErr;
    return ::fsync(fFd) == 0 ? 0 : ioErr;
}

int16_t CreateDataFile(const std::filesystem::path& path) {
    // O_EXCL makes the existence test and the creation a single step, so an existing file is never
    // emptied.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return FromErrno(errno);
    ::close(fd);
    return 0;
}

int16_t DeleteDataFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : FromErrno(errno);
}

bool DataFileExists(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DataFileLocked(const std::filesystem::path& path) {
    return DataFileExists(path) && ::access(path.c_str(), W_OK) != 0;
}

int16_t ReplaceDataFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // rename works only within one file system; across two it fails with EXDEV, which comes out as
    // ioErr.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : FromErrno(errno);
}

}  // namespace kiv::platform
