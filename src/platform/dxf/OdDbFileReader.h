// A source of drawings: fills a fresh database from the bytes of a drawing
// file. The DXF reader is one; a DWG reader takes its place beside it.
#pragma once

#include <span>

class OdDbDatabase;

class OdDbFileReader {
public:
    virtual ~OdDbFileReader() = default;
    // Whether the bytes look like a file of this reader's format.
    virtual bool recognizes(std::span<const char> head) const = 0;
    // Fills db (fresh) from the whole file; throws OdError on bad data.
    virtual void read(std::span<const char> data, OdDbDatabase& db) = 0;
};
