/*
 * Turns result codes into the English text that callers show: the constructor looks up the message
 * of its code once and stores it, with any detail appended, so reading the description later does
 * no work.
 */
#include "platform/dxf/OdError.h"

OdError::OdError(OdResult code, std::string detail, int value)
    : code_(code), description_(message(code)), value_(value) {
    if (!detail.empty()) {
        description_ += ": ";
        description_ += detail;
    }
}

// Returns string literals, which live as long as the program, so callers must not free them.
const char* OdError::message(OdResult code) {
    switch (code) {
    case eOk: return "No error";
    case eNotImplementedYet: return "Not implemented yet";
    case eNotApplicable: return "Not applicable";
    case eInvalidInput: return "Invalid input";
    case eOutOfMemory: return "Out of memory";
    case eEndOfFile: return "Unexpected end of file";
    case eCantOpenFile: return "Can't open file";
    case eNoFileName: return "No filename";
    case eNotInitializedYet: return "Not initialized yet";
    case eExtendedError: return "Extended error";
    case eNotADrawing: return "Not a DXF drawing";
    case eInvalidGroupCode: return "Invalid group code";
    case eInvalidDxfValue: return "Invalid group value";
    case eCountBeyondData: return "Count beyond the data that follows";
    case eInvalidDxfStructure: return "Invalid drawing structure";
    case eUnsupportedVersion: return "Unsupported drawing version";
    case eSelfReference: return "Object refers to itself";
    case eNullObjectId: return "Null object id";
    case eFileWriteError: return "File write error";
    case eDwgUnreadable: return "DWG drawing damaged or of an unreadable version";
    case eDwgNeedsNode: return "Reading DWG needs Node.js 20 or later";
    case eDwgNoConverter: return "DWG converter not installed";
    case eDwgTimeLimit: return "DWG converter past its time limit";
    case eDwgOutputCap: return "DWG converter output past its cap";
    case eDwgStopped: return "DWG conversion stopped";
    case eDuplicateRecordName: return "Duplicate record name";
    case eModelerError: return "Modeling operation error:\n%ls";
    }
    // Reached only by a number cast to OdResult that matches no case, such as 1; without it the
    // function would end with no return value.
    return "Unknown error";
}
