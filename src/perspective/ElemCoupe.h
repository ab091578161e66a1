// A named cut: a name and a complete block of section settings, a record of
// the database's list of named cuts. Perspective runs choose one by its
// identifier.
#pragma once

#include <cstdint>

#include "foundation/ElemListe.h"
#include "values/PersParam.h"

class TKivFile;

class ElemCoupe : public ElemListe {
public:
    ElemCoupe();
    ~ElemCoupe() override;
    ElemCoupe(const ElemCoupe&) = default;
    ElemCoupe& operator=(const ElemCoupe&) = default;

    // Sets the name and copies the settings in (defaults when null); 0.
    int16_t IElemCoupe(const char* name, const CoupeParam* settings);

    // The named-cut dialog: the name and a copy of the section settings in
    // the controls of window template kTemplate; on confirmation the name
    // (at most 31 characters) and the whole edited copy replace the cut's.
    // False, the cut unchanged, when the user cancels.
    bool Edit(TKivDoc* document) override;
    static constexpr int16_t kTemplate = 1075;

    void GetName(char* out) override;
    // At most 31 characters are kept; the field is zero-filled behind them.
    void SetName(const char* name) override;
    bool EstEffacable() override;
    // Marks the cut deleted; 1.
    int16_t Effacer() override;
    // Deleted flag, second flag, 32-byte name, the settings' stored form;
    // each answers the OR of the codes.
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;

    static constexpr int kTailleNom = 32;
    // Bytes stored before the settings.
    static constexpr int32_t kTailleEntete = 2 + kTailleNom;

    CoupeParam& GetParam() { return fParam; }
    const CoupeParam& GetParam() const { return fParam; }
    void SetParam(const CoupeParam& settings) { fParam = settings; }
    unsigned char GetFlag2() const { return fFlag2; }
    void SetFlag2(unsigned char b) { fFlag2 = b; }

private:
    unsigned char fEfface;
    unsigned char fFlag2;
    char fNom[kTailleNom];
    CoupeParam fParam;
};

// The cut-setting dialog that the interface installs; without one,
// ElemCoupe::Edit shows the record form of the dialog services.
using EditeurCoupe = bool (*)(TKivDoc* document, ElemCoupe& coupe);
void SetEditeurCoupe(EditeurCoupe editeur);
EditeurCoupe GetEditeurCoupe();
