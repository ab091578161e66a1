// Bounded typed values: every setting of KiV is one of these. A value knows
// its kind, its bounds and the misuse it met; it converts itself to and from
// the text of a dialog field and stores itself in the data file.
//
// Values are members of the objects that own them or locals: they are never
// allocated on their own (the class allocation yields null, placement
// construction is allowed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

class TKivFile;
class TMemo;

class EValue {
public:
    // Kind tags, in the low 16 bits of fType.
    static constexpr uint32_t kTypeAucun = 0;
    static constexpr uint32_t kTypeReel = 1;
    static constexpr uint32_t kTypeLong = 2;
    static constexpr uint32_t kTypeShort = 3;
    static constexpr uint32_t kTypeStr = 4;
    static constexpr uint32_t kTypeAngle = 6;
    static constexpr uint32_t kTypeLongueur = 7;

    // Error bits of fType.
    static constexpr uint32_t kMasqueType = 0xFFFF;
    static constexpr uint32_t kErreurType = 0x10000;   // read through another kind
    static constexpr uint32_t kErreurMin = 0x20000;    // minimum raised to the absolute one
    static constexpr uint32_t kErreurMax = 0x40000;    // maximum lowered to the absolute one
    static constexpr uint32_t kErreurTexte = 0x80000;  // a typed text could not be read

    // Result of Get(char*, size_t) when the buffer is too small for the text.
    static constexpr int32_t kTexteTropLong = -1;

    // Longest texts, terminator included.
    static constexpr size_t kTailleTexteReel = 318;
    static constexpr size_t kTailleTexteEntier = 16;
    static constexpr size_t kTailleTexteStr = 2048;

    static constexpr double gMinAbsReel = -std::numeric_limits<double>::infinity();
    static constexpr double gMaxAbsReel = std::numeric_limits<double>::infinity();
    static constexpr double gEpsilonAbsReel = 1.0842021724855044e-19;  // 2^-63
    static constexpr double gMinAbsLong = -2147483648.0;
    static constexpr double gMaxAbsLong = 2147483647.0;
    static constexpr double gEpsilonAbsLong = 1;
    static constexpr double gMinAbsULong = 0;
    static constexpr double gMaxAbsULong = 4294967295.0;
    static constexpr double gEpsilonAbsULong = 1;
    static constexpr double gMinAbsShort = -32768;
    static constexpr double gMaxAbsShort = 32767;
    static constexpr double gEpsilonAbsShort = 1;
    static constexpr double gMinAbsUShort = 0;
    static constexpr double gMaxAbsUShort = 65535;
    static constexpr double gEpsilonAbsUShort = 1;
    static constexpr double gMinAbsStr = 0;
    static constexpr double gMaxAbsStr = 2047;
    static constexpr double gEpsilonAbsStr = 1;

    // Decimal-separator translation of real-number texts; on from the start.
    static bool gUseVirgule;

    EValue() = default;
    EValue(const EValue&) = default;
    EValue& operator=(const EValue&) = default;
    virtual ~EValue();

    static void* operator new(std::size_t) noexcept { return nullptr; }
    static void* operator new(std::size_t, void* storage) noexcept { return storage; }
    static void operator delete(void*) noexcept {}
    static void operator delete(void*, void*) noexcept {}

    virtual int32_t Init();
    // Sets the value from a text (Mac Roman); the caller's text is never
    // changed. Returns 1 when the stored value changed, else 0.
    virtual int32_t SetStr(const char* text);
    // The same from UTF-8 text, converted to Mac Roman first.
    virtual int32_t SetUniStr(std::string_view utf8);
    virtual int32_t SetLimits(double min, double max);
    virtual double Min();
    virtual double Max();
    virtual double Epsilon();
    virtual double MinAbs();
    virtual double MaxAbs();
    virtual double EpsilonAbs();
    // Writes the value as text into out, which holds capacity bytes. Returns
    // 0; kErreurType (nothing written) when the tag is not the class's;
    // kTexteTropLong when the text does not fit (out then holds "").
    virtual int32_t Get(char* out, size_t capacity);
    // Always empty.
    virtual std::string GetUniString();
    // Whether SetUniStr would read the whole of `utf8` as a value of this
    // kind, the way a field must before it hands a typed text over: one
    // finite number and nothing but blanks after it for the numeric kinds
    // (SetStr alone reads the number at the start and ignores the rest), any
    // text for the others.
    virtual bool Lisible(std::string_view utf8);

    // Init, then SetStr; the low byte of SetStr's result.
    int32_t InitStr(const char* text);

    uint32_t GetType() const { return fType; }
    // The typed read's tag test: with the class's tag, writes the bare tag
    // (clearing the error bits) and answers true; otherwise sets kErreurType.
    bool VerifieType(uint32_t tag);

    // Replace every '.' by ',' (and back) when the locale's decimal
    // separator is a comma; otherwise the text is left alone.
    static void Point2Virgule(std::string& text);
    static void Virgule2Point(std::string& text);
    // The same in place over a zero-terminated text.
    static void Point2Virgule(char* text);
    static void Virgule2Point(char* text);

protected:
    // Copies text into out as the result of Get.
    static int32_t CopieTexte(std::string_view text, char* out, size_t capacity);
    // Reads one number as "%lf" would (leading blanks skipped); false when
    // none can be read.
    static bool LitNombre(std::string_view text, double& value);

    uint32_t fType = kTypeAucun;
};

// The conversion formats of the values, as printf and scanf would take them
// ("%lf" in, "%Lf" for reals out, "%ld" for 32-bit integers, "%d" for
// 16-bit ones, "%lu" for unsigned 32-bit). The values themselves convert
// with the C library's locale-independent functions.
extern const char* const gInValReel;
extern const char* const gOutValReel;
extern const char* const gInValLong;
extern const char* const gOutValLong;
extern const char* const gInValShort;
extern const char* const gOutValShort;
extern const char* const gInValULong;
extern const char* const gOutValULong;
extern const char* const gInValUShort;
extern const char* const gOutValUShort;

class EReel : public EValue {
public:
    EReel();
    explicit EReel(double value);
    EReel(const EReel&) = default;
    EReel& operator=(const EReel&) = default;
    ~EReel() override = default;

    int32_t Init() override;
    int32_t SetStr(const char* text) override;
    int32_t SetLimits(double min, double max) override;
    double Min() override { return fMin; }
    double Max() override { return fMax; }
    double Epsilon() override { return gEpsilonAbsReel; }
    double MinAbs() override { return gMinAbsReel; }
    double MaxAbs() override { return gMaxAbsReel; }
    double EpsilonAbs() override { return gEpsilonAbsReel; }
    int32_t Get(char* out, size_t capacity) override;
    using EValue::InitStr;

    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    int32_t Set(double x);
    operator double();
    // The stored double, unchecked.
    double Get() const { return fValue; }

    // Text of a real as "%Lf" writes it, decimal separator translated.
    static std::string TexteReel(double value);

protected:
    double fValue = 0;
    double fMin = gMinAbsReel;
    double fMax = gMaxAbsReel;
};

class ELong : public EValue {
public:
    ELong();
    explicit ELong(int32_t value);
    ELong(const ELong&) = default;
    ELong& operator=(const ELong&) = default;
    ~ELong() override = default;

    int32_t Init() override;
    int32_t SetStr(const char* text) override;
    int32_t SetLimits(double min, double max) override;
    double Min() override { return fMin; }
    double Max() override { return fMax; }
    double Epsilon() override { return gEpsilonAbsLong; }
    double MinAbs() override { return gMinAbsLong; }
    double MaxAbs() override { return gMaxAbsLong; }
    double EpsilonAbs() override { return gEpsilonAbsLong; }
    int32_t Get(char* out, size_t capacity) override;

    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    int32_t Set(int32_t x);
    operator int32_t();
    int32_t Get() const { return fValue; }
    // Stores x as it is, whatever the limits (an identifier chosen from a
    // list that grew since the limits were set).
    void SetHorsBornes(int32_t x) { fValue = x; }

protected:
    int32_t fValue = 0;
    int32_t fMin = INT32_MIN;
    int32_t fMax = INT32_MAX;
};

class EULong : public EValue {
public:
    EULong();
    explicit EULong(uint32_t value);
    EULong(const EULong&) = default;
    EULong& operator=(const EULong&) = default;
    ~EULong() override = default;

    int32_t Init() override;
    int32_t SetStr(const char* text) override;
    int32_t SetLimits(double min, double max) override;
    double Min() override { return fMin; }
    double Max() override { return fMax; }
    double Epsilon() override { return gEpsilonAbsULong; }
    double MinAbs() override { return gMinAbsULong; }
    double MaxAbs() override { return gMaxAbsULong; }
    double EpsilonAbs() override { return gEpsilonAbsULong; }
    int32_t Get(char* out, size_t capacity) override;

    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    int32_t Set(uint32_t x);
    operator uint32_t();
    uint32_t Get() const { return fValue; }
    // Stores x as it is, whatever the limits (an identifier chosen from a
    // list that grew since the limits were set).
    void SetHorsBornes(uint32_t x) { fValue = x; }

protected:
    friend class TKivFile;  // colours are converted in place after a read

    uint32_t fValue = 0;
    uint32_t fMin = 0;
    uint32_t fMax = UINT32_MAX;
};

class EShort : public EValue {
public:
    EShort();
    explicit EShort(int16_t value);
    EShort(const EShort&) = default;
    EShort& operator=(const EShort&) = default;
    ~EShort() override = default;

    int32_t Init() override;
    int32_t SetStr(const char* text) override;
    int32_t SetLimits(double min, double max) override;
    double Min() override { return fMin; }
    double Max() override { return fMax; }
    double Epsilon() override { return gEpsilonAbsShort; }
    double MinAbs() override { return gMinAbsShort; }
    double MaxAbs() override { return gMaxAbsShort; }
    double EpsilonAbs() override { return gEpsilonAbsShort; }
    int32_t Get(char* out, size_t capacity) override;

    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    int32_t Set(int16_t x);
    operator int16_t();
    int16_t Get() const { return fValue; }
    // Stores x as it is, whatever the limits (an identifier chosen from a
    // list that grew since the limits were set).
    void SetHorsBornes(int16_t x) { fValue = x; }

protected:
    int16_t fValue = 0;
    int16_t fMin = INT16_MIN;
    int16_t fMax = INT16_MAX;
};

class EUShort : public EValue {
public:
    EUShort();
    explicit EUShort(uint16_t value);
    EUShort(const EUShort&) = default;
    EUShort& operator=(const EUShort&) = default;
    ~EUShort() override = default;

    int32_t Init() override;
    int32_t SetStr(const char* text) override;
    int32_t SetLimits(double min, double max) override;
    double Min() override { return fMin; }
    double Max() override { return fMax; }
    double Epsilon() override { return gEpsilonAbsUShort; }
    double MinAbs() override { return gMinAbsUShort; }
    double MaxAbs() override { return gMaxAbsUShort; }
    double EpsilonAbs() override { return gEpsilonAbsUShort; }
    int32_t Get(char* out, size_t capacity) override;

    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    int32_t Set(uint16_t x);
    operator uint16_t();
    uint16_t Get() const { return fValue; }
    // Stores x as it is, whatever the limits (an identifier chosen from a
    // list that grew since the limits were set).
    void SetHorsBornes(uint16_t x) { fValue = x; }

protected:
    uint16_t fValue = 0;
    uint16_t fMin = 0;
    uint16_t fMax = UINT16_MAX;
};

class EVStr : public EValue {
public:
    static constexpr size_t kTailleTexte = 2048;

    EVStr();
    explicit EVStr(const char* text);
    EVStr(const EVStr&) = default;
    EVStr& operator=(const EVStr&) = default;
    ~EVStr() override = default;

    int32_t Init() override;
    int32_t SetStr(const char* text) override;
    int32_t SetLimits(double min, double max) override;
    double Min() override { return fMinLg; }
    double Max() override { return fMaxLg; }
    double Epsilon() override { return gEpsilonAbsStr; }
    double MinAbs() override { return gMinAbsStr; }
    double MaxAbs() override { return gMaxAbsStr; }
    double EpsilonAbs() override { return gEpsilonAbsStr; }
    int32_t Get(char* out, size_t capacity) override;

    virtual int16_t Read(TKivFile* file);
    virtual int16_t Write(TKivFile* file);
    virtual void DoNeedDiskSpace(int32_t& size);

    // Clears n bytes of out and copies min(text length, n) bytes of the text
    // (no terminator when the text fills n); kErreurType when the tag is not 4.
    int32_t GetSTexte(char* out, int16_t n);
    // A new block holding the first min(text length, 2047) bytes of the
    // text, without terminator; the caller owns it. Null when it cannot be had.
    TMemo* GetSTexteHandle();
    // Character i when 0 <= i <= Max(), otherwise the shared dummy character;
    // the dummy as well for the terminator's place behind the longest text.
    char* operator[](int i);

    int32_t Set(double x);
    int32_t Set(int16_t x);
    int32_t Set(int32_t x);

    explicit operator double();
    explicit operator int16_t();
    explicit operator int32_t();
    explicit operator uint32_t();
    explicit operator uint16_t();

    // Cuts the text to at most n characters, whatever the length bounds,
    // and clears every byte behind it.
    void Couper(size_t n);

    // The text, unchecked.
    const char* Texte() const { return fTexte; }
    size_t Longueur() const;

    static char gTrashChar;

protected:
    // Reads the text as a value of the kind V.
    template <class V, class R>
    R Lit(uint32_t tag);

    char fTexte[kTailleTexte] = {};
    uint16_t fMinLg = 0;
    uint16_t fMaxLg = 2047;
};
