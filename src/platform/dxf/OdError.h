// Errors of the drawing kit. Every reader and every getter that meets bad data
// throws an OdError; the callers of the kit catch it, show its description and
// go on or give up. A read that throws leaves nothing behind.
#pragma once

#include <string>

enum OdResult : int {
    eOk = 0,
    eNotImplementedYet = 3,
    eNotApplicable = 4,
    eInvalidInput = 5,
    eOutOfMemory = 9,
    eEndOfFile = 46,  // the data stops inside a section, a pair or a value
    eCantOpenFile = 48,
    eNoFileName = 51,
    eNotInitializedYet = 254,
    eExtendedError = 312,
    // Faults of a drawing file.
    eNotADrawing = 700,          // no DXF sections where they belong
    eInvalidGroupCode = 701,     // a group code that is not a number, or out of range
    eInvalidDxfValue = 702,      // a value that is not of its group code's type
    eCountBeyondData = 703,      // a count or length larger than what follows it
    eInvalidDxfStructure = 704,  // sections, tables or blocks out of order
    eUnsupportedVersion = 705,   // $ACADVER names no version the kit reads
    eSelfReference = 706,        // a dictionary or block that holds itself
    eNullObjectId = 707,         // opening an identifier that refers to nothing
    eFileWriteError = 708,       // a file took fewer bytes than written to it
    // The DWG converter.
    eDwgUnreadable = 709,        // the converter could not read the drawing; value() its error number
    eDwgNeedsNode = 710,         // Node.js is missing or older than 20
    eDwgNoConverter = 711,       // the converter script or its library is not installed
    eDwgTimeLimit = 712,         // the converter ran past its time limit and was stopped
    eDwgOutputCap = 713,         // the converter's output passed its cap and was refused
    eDwgStopped = 714,           // the user stopped the converter
    eDuplicateRecordName = 715,  // a table already holds a record of that name
    eModelerError = 836,         // the kit's last result code
};

class OdError {
public:
    explicit OdError(OdResult code, std::string detail = {}, int value = 0);

    OdResult code() const { return code_; }
    // The message of the code, followed by the detail (where in the file) when
    // there is one.
    const std::string& description() const { return description_; }
    // A number the error carries (the DWG converter's error number).
    int value() const { return value_; }

    // The message of a result code alone.
    static const char* message(OdResult code);

private:
    OdResult code_;
    std::string description_;
    int value_ = 0;
};
