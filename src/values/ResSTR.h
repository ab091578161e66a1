// A numbered list of strings from the application's resources: messages,
// prompts and tool names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Alerte.h"
#include "foundation/TObject.h"

class ResSTR : public TObject, public KivStringList {
public:
    explicit ResSTR(int16_t number);
    ~ResSTR() override;
    ResSTR(const ResSTR&) = delete;
    ResSTR& operator=(const ResSTR&) = delete;

    // The number of strings; 0 when the list does not exist.
    int16_t GetNbMax() const override { return fNbMax; }
    // String n (from 1) as a zero-terminated text into `out` (256 bytes);
    // "Undefined Message" beyond the count, "" for 0.
    void Line(uint16_t n, char* out) override;

    int16_t GetNumero() const { return fNumero; }

    static const char* const fUndefined;

private:
    int16_t fNumero;
    int16_t fNbMax;
    unsigned char fBuffer[256];  // one string, length first
    std::vector<std::string> fStrings;
};

// The message list 1999 and the tool-name list 2000.
inline constexpr int16_t kMessageList = 1999;
inline constexpr int16_t kToolNameList = 2000;
extern ResSTR* gMess;
extern ResSTR* gFoncMess;

// Creates gMess and gFoncMess and makes them the catalogues of the message
// look-ups; at launch, before any message is looked up.
void ResSTR_AtLaunch();
// Releases them; at exit.
void ResSTR_AtExit();
