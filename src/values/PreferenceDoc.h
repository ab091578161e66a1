// The document's set of parameter blocks: the defaults of new elements, the
// tool options, the snap and display switches and the view, perspective,
// section, print and window settings. Its block sequence is what a saved
// document stores as its parameters, and what the default preference files
// hold after their header.
#pragma once

#include <cstdint>

#include "values/ElemParam.h"
#include "values/PersParam.h"
#include "values/PrefSnap.h"
#include "values/ProjParam.h"
#include "values/Trame.h"

class TKivDoc;
class TKivFile;

class PreferenceDoc {
public:
    // The number of stored blocks.
    static constexpr int kNbBlocs = 29;

    PreferenceDoc();
    ~PreferenceDoc();
    PreferenceDoc(const PreferenceDoc&) = delete;
    PreferenceDoc& operator=(const PreferenceDoc&) = delete;

    // Every block with its built-in defaults; a page layout's (the shell
    // tells) has the scale 1:50, the print frame on and grid spacings of
    // 10 mm. 1 when a block cannot be had (the later ones are then missing),
    // else 0.
    int16_t InitPreference(TKivDoc* document);

    // The 29 blocks in order; reading stops at the first block that fails
    // and gives its code. A missing block reads and writes as -1.
    int16_t ReadParam(TKivFile* file);
    // All 29 blocks, the OR of their results.
    int16_t WriteParam(TKivFile* file);
    // Exactly what WriteParam writes.
    void DoNeedDiskSpaceParam(int32_t& size);

    // True when layer n is 1 or the default layer of the element blocks.
    bool UseCalque(uint16_t n);

    TKivDoc* fDoc;
    int32_t fEchelleNum;
    int32_t fEchelleDen;

    ElemParam* fElemParam;
    BlocParam* fBlocParam;
    OuvParam* fOuvParam;
    PntBParam* fPntBParam;
    Acc3Param* fAcc3Param;
    Acc2Param* fAcc2Param;
    HuiParam* fHuiParam;
    MltFaceParam* fMltFaceParam;
    SegParam* fSegParam;
    CercleParam* fCercleParam;
    ContourParam* fContourParam;
    TexteParam* fTexteParam;
    CotaParam* fCotaParam;
    RaccordParam* fRaccordParam;
    Trame* fTrame;
    ProjParam* fProjParam;
    GreenParam* fGreenParam;
    PrefSnap* fPrefSnap;
    PrefAff* fPrefAff;
    ElargirBlocParam* fElargirBlocParam;
    SelectParam* fSelectParam;
    RotParam* fRotParam;
    DepParam* fDepParam;
    BaseParam* fBaseParam;
    WindowParam* fWindowParam;
    TriParam* fTriParam;
    PersParam* fPersParam;
    CoupeParam* fCoupeParam;
    PrintingParam* fPrintingParam;
    OpenGLParam* fOpenGLParam;  // not stored

    uint8_t fRetracerCalque;    // redraw at once after a change of layer settings
    uint8_t fDessinPers;        // the named-drawing list adjusts the perspective settings

    // Calls f on each stored block in the stored order while f answers true;
    // false when f stopped the walk.
    template <class F>
    bool PourChaqueBloc(F&& f) {
        return f(fElemParam) && f(fBlocParam) && f(fOuvParam) && f(fPntBParam) && f(fAcc3Param) &&
               f(fAcc2Param) && f(fHuiParam) && f(fMltFaceParam) && f(fSegParam) && f(fCercleParam) &&
               f(fContourParam) && f(fTexteParam) && f(fCotaParam) && f(fRaccordParam) && f(fTrame) &&
               f(fProjParam) && f(fGreenParam) && f(fPrefSnap) && f(fPrefAff) && f(fElargirBlocParam) &&
               f(fSelectParam) && f(fPersParam) && f(fCoupeParam) && f(fPrintingParam) && f(fRotParam) &&
               f(fDepParam) && f(fBaseParam) && f(fWindowParam) && f(fTriParam);
    }

private:
    void Liberer();
};
