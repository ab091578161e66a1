// Set of 128 flags numbered from 1 (DFlag) or 256 (DFlagDouble), in 32-bit
// words: flag n is bit (n - 1) mod 32 of word (n - 1) / 32. The number
// 0xffff means all flags; any other number out of range is ignored by the
// setters and reads as off.
#pragma once

#include <cstdint>

class TKivFile;

class DFlag {
public:
    static constexpr uint32_t kTous = 0xffff;

    DFlag() : fFlags{1, 0, 0, 0} {}  // flag 1 on, the others off
    explicit DFlag(const DFlag* source);

    bool IsOn(uint32_t n) const;
    void SetON(uint32_t n);
    void SetOFF(uint32_t n);
    void Inverse(uint32_t n);
    uint32_t GetFlag(int i) const { return i >= 0 && i < 4 ? fFlags[i] : 0; }
    void SetFlag(int i, uint32_t word) {
        if (i >= 0 && i < 4)
            fFlags[i] = word;
    }

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    void DoNeedDiskSpace(int32_t& size) const { size += 16; }

    bool operator==(const DFlag&) const = default;

protected:
    uint32_t fFlags[4];
};

class DFlagDouble : public DFlag {
public:
    DFlagDouble();  // flag 1 on, flags 2 to 256 off

    bool IsOn(uint32_t n) const;
    void SetON(uint32_t n);
    void SetOFF(uint32_t n);
    void Inverse(uint32_t n);
    uint32_t GetFlag(int i) const;
    void SetFlag(int i, uint32_t word);

    int16_t Read(TKivFile* file);
    int16_t Write(TKivFile* file) const;
    void DoNeedDiskSpace(int32_t& size) const { size += 32; }

private:
    uint32_t fFlags2[4];
};
