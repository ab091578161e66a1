// The environment description "KIV_ENV.txt": the values of the program's
// environment record, written in the diagnostic folder when the clipboard
// database cannot be allocated at launch.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

class FileEntete;

// Writes the description of `entete` to `out`.
void EcrireEnvironnement(const FileEntete& entete, std::FILE* out);
// Writes the description of the global record to the file at `path`; -1
// when the file cannot be created (nothing is written).
int16_t FileEnteteWriteTexte(const FileEntete& entete, const std::filesystem::path& path);
// The description of gFileEntete in "KIV_ENV.txt" of the diagnostic folder;
// the form BaseDD::SetEcritureEnvironnement takes.
void FileEnteteWriteTexte();
