// A scratch folder and file (see ScratchFile.h) opened as a KiV data file:
// a new one to write, or the one already there to read.
#pragma once

#include <gtest/gtest.h>

#include "fakes/ScratchFile.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

class ScratchKivFile : protected ScratchFile {
protected:
    using ScratchFile::ScratchFile;

    // Creates the file, which must not exist yet, and opens it for writing.
    void Nouveau(TKivFile& f) const {
        f.Specify(path);
        ASSERT_EQ(f.CreateFile(), 0);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdWrPerm), 0);
    }
    // Opens the file for reading.
    void Ouvre(TKivFile& f) const {
        f.Specify(path);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
    }
};
