// Reads a DWG drawing, R11 to 2018, through the converter: a small Node.js
// script (tools/dwg/dwg2dxf.mjs, LibreDWG in WebAssembly) run as a process of
// its own, never linked. The drawing's bytes go into a private temporary
// folder, the converter writes an ASCII DXF beside them, the DXF reader reads
// that, and the folder is removed whatever happens. The converter runs under
// a time limit and an output cap, and a stop hook polled while it runs can
// end it (Escape).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/dxf/OdDbFileReader.h"

class OdDwgReader : public OdDbFileReader {
public:
    // Polled about every 50 ms while the converter runs: true stops it.
    using StopHook = bool (*)();

    struct Limits {
        std::chrono::milliseconds time{60000};
        // The DXF may take this many bytes per byte of drawing, plus the
        // floor, and never more than the ceiling.
        uint64_t bytesPerByte = 64;
        uint64_t floor = uint64_t(16) << 20;
        uint64_t ceiling = uint64_t(1) << 30;
    };

    // "AC" and four version characters, as every DWG from R11 on starts.
    bool recognizes(std::span<const char> head) const override;
    // Throws OdError: eDwgNoConverter, eDwgNeedsNode, eDwgUnreadable (its
    // value() the library's error number), eDwgTimeLimit, eDwgOutputCap,
    // eDwgStopped, or what the DXF reader throws.
    void read(std::span<const char> data, OdDbDatabase& db) override;

    void setStopHook(StopHook hook) { stop_ = hook; }
    StopHook stopHook() const { return stop_; }
    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }
    // The converter script; empty: the one found by converterScript().
    void setScript(std::filesystem::path script) { script_ = std::move(script); }

    // The installed converter (share/KiV/dwg beside the program), else the
    // one of the source tree this program was built from; empty when neither
    // holds the script with its library installed.
    static std::filesystem::path converterScript();
    // "node" on PATH; empty when there is none.
    static std::filesystem::path nodeProgram();
    // The major version "node --version" gives; 0 when it cannot be run.
    static int nodeMajorVersion(const std::filesystem::path& node);

private:
    StopHook stop_ = nullptr;
    Limits limits_;
    std::filesystem::path script_;
};
