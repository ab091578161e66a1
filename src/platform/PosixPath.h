// Paths inside KiV are classic ':'-joined paths ("home:ana:Plans:house.kiv",
// ":Lib:f" relative, "::Lib:f" one folder up). Only here, at the operating
// system's boundary, do they become POSIX paths and back.
//
// The first name of an absolute path is the top folder of the file tree (the
// "volume"); a ':' inside a POSIX name reads as '/' in the classic form and the
// other way round, as classic file systems showed it.
//
// Folders are also known by a 32-bit identifier on a volume reference, the
// pair documents and "LastOpen.prf" keep. The identifier is derived from the
// folder's path and remembered in the preference file "Folders.prf", so that
// it still names the same folder in a later session.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::platform {

// The volume reference of the one POSIX file tree.
inline constexpr int16_t kPosixVolume = -1;

// ':'-joined path to POSIX. An absolute path gives an absolute POSIX path; a
// leading ':' gives a path relative to the current folder, each further
// leading ':' one "..". A trailing ':' (a folder) gives a trailing '/'.
std::string ToPosixPath(std::string_view systemPath);

// POSIX path to the ':'-joined form (the inverse of ToPosixPath). "." parts
// are dropped; ".." parts of a relative path become extra leading ':'.
std::string FromPosixPath(const std::filesystem::path& posixPath);

// The identifier of a folder (never 0); the folder is remembered.
int32_t FolderIdOf(const std::filesystem::path& folder);

// The folder an identifier names, if it was ever given in this session or a
// previous one; nothing otherwise.
std::optional<std::filesystem::path> FolderOfId(int32_t id);

// Forgets the identifiers of this session (tests).
void ForgetFolderIds();

}  // namespace kiv::platform
