// The environment record that opens every document body: the build date of
// the program that wrote it, its format version and what the program knew of
// the machine it ran on. One global instance describes this program; reading
// a document stores the document's version in it until the read is over.
#pragma once

#include <cstdint>

class TKivFile;

class FileEntete {
public:
    // Stored bytes of the record (the chunk length of 'KF01').
    static constexpr int32_t kTailleDisque = 148;
    // Words behind the count: the version, 25 platform values, two zeros.
    static constexpr uint32_t kNbMots = 28;
    static constexpr uint32_t kNbPlateforme = 25;
    // Format version this program writes.
    static constexpr int32_t kVersion = 3;

    FileEntete();

    // Fills the record for this program and resets the version.
    void IFileEntete();
    // The stored form (148 bytes), version 3.
    int16_t Write(TKivFile* file);
    // Reads the stored form of a record of chunk length `length` (the tag
    // and length already read): the text and count are checked, the
    // version kept here and in the file's format version, the remaining
    // words skipped. -39 when the count does not fit the chunk or the file,
    // -1 for a record without version word; this record is then unchanged.
    int16_t Read(TKivFile* file, int32_t length);
    void DoNeedDiskSpace(int32_t& size) const { size += kTailleDisque; }

    const char* GetDate() const { return date; }
    int32_t GetVersion() const { return version; }
    void SetVersion(int32_t v) { version = v; }
    uint32_t GetPlateforme() const { return plateforme; }
    uint32_t GetValeur(uint32_t i) const { return i < kNbPlateforme ? valeurs[i] : 0; }

    // The platform selectors whose answers the record holds, in order.
    static const uint32_t kSelecteurs[kNbPlateforme];

private:
    char date[32];
    uint32_t plateforme;  // 'Mac ' in memory, never stored
    int32_t version;
    uint32_t valeurs[kNbPlateforme];
};

extern FileEntete gFileEntete;
