/*
 * Owns the parameter blocks of one document and runs every operation on them as a walk over the
 * stored sequence. InitPreference empties the set and creates the blocks, after which ReadParam,
 * WriteParam and DoNeedDiskSpaceParam visit them in the same order, so that what is written can be
 * read back and measured. The OpenGL block stays outside that walk and is created and released by
 * separate calls.
 */
#include "values/PreferenceDoc.h"

#include "values/ParamServices.h"

// All pointers start null, so the destructor may run on a set that InitPreference never filled.
PreferenceDoc::PreferenceDoc()
    : fDoc(nullptr),
      fEchelleNum(1),
      fEchelleDen(5000),
      fElemParam(nullptr),
      fBlocParam(nullptr),
      fOuvParam(nullptr),
      fPntBParam(nullptr),
      fAcc3Param(nullptr),
      fAcc2Param(nullptr),
      fHuiParam(nullptr),
      fMltFaceParam(nullptr),
      fSegParam(nullptr),
      fCercleParam(nullptr),
      fContourParam(nullptr),
      fTexteParam(nullptr),
      fCotaParam(nullptr),
      fRaccordParam(nullptr),
      fTrame(nullptr),
      fProjParam(nullptr),
      fGreenParam(nullptr),
      fPrefSnap(nullptr),
      fPrefAff(nullptr),
      fElargirBlocParam(nullptr),
      fSelectParam(nullptr),
      fRotParam(nullptr),
      fDepParam(nullptr),
      fBaseParam(nullptr),
      fWindowParam(nullptr),
      fTriParam(nullptr),
      fPersParam(nullptr),
      fCoupeParam(nullptr),
      fPrintingParam(nullptr),
      fOpenGLParam(nullptr),
      fRetracerCalque(1),
      fDessinPers(1) {}

PreferenceDoc::~PreferenceDoc() { Liberer(); }

namespace {

template <class B>
void Detruit(B*& bloc) {
    delete bloc;
    bloc = nullptr;
}

// Creates a block; false when it cannot be had.
template <class B>
bool Cree(B*& bloc) {
    // Releasing the old block first lets a second creation run without a leak.
    Detruit(bloc);
    bloc = new B();
    return bloc != nullptr;
}

}  // namespace

void PreferenceDoc::Liberer() {
    PourChaqueBloc([](auto*& bloc) {
        Detruit(bloc);
        return true;
    });
    Detruit(fOpenGLParam);
}

// Anything left from an earlier call is released before the first creation. After a stop the
// remaining pointers are therefore null, not old blocks.
int16_t PreferenceDoc::InitPreference(TKivDoc* document) {
    fDoc = document;
    fEchelleNum = 1;
    fEchelleDen = 5000;
    Liberer();
    // In the stored order, then the OpenGL settings; stops at the first
    // block that cannot be had.
    const bool tous = PourChaqueBloc([](auto*& bloc) { return Cree(bloc); }) && Cree(fOpenGLParam);

    // This part runs even when creation stopped early, hence the null tests. The value 1000 gives
    // the 10 mm spacing, so one unit is a hundredth of a millimetre.
    if (kiv::values::GetParamServices().IsLayout(document)) {
        fEchelleNum = 1;
        fEchelleDen = 50;
        if (fPrintingParam != nullptr) fPrintingParam->fCadre = 1;
        if (fTrame != nullptr) {
            fTrame->fPasU = EULBDD(1000);
            fTrame->fPasV = EULBDD(1000);
            fTrame->fPasReserve = EULBDD(1000);
        }
    }
    fRetracerCalque = 1;
    fDessinPers = 1;
    return tous ? 0 : 1;
}

// Blocks read before a failure keep their new values, so a caller that needs all or nothing must
// read into a scratch set.
int16_t PreferenceDoc::ReadParam(TKivFile* file) {
    int16_t err = 0;
    PourChaqueBloc([&](auto* bloc) {
        err = bloc != nullptr ? bloc->Read(file) : int16_t{-1};
        return err == 0;
    });
    return err;
}

// A failure does not stop the walk. The result is reliable only as zero or non-zero: -39 and -43
// combine to -35, which is neither code.
int16_t PreferenceDoc::WriteParam(TKivFile* file) {
    int16_t err = 0;
    PourChaqueBloc([&](auto* bloc) {
        err |= bloc != nullptr ? bloc->Write(file) : int16_t{-1};
        return true;
    });
    return err;
}

void PreferenceDoc::DoNeedDiskSpaceParam(int32_t& size) {
    PourChaqueBloc([&](auto* bloc) {
        if (bloc != nullptr) bloc->DoNeedDiskSpace(size);
        return true;
    });
}

// Only the fourteen element blocks count; the layer held by SelectParam is not looked at.
bool PreferenceDoc::UseCalque(uint16_t n) {
    if (n == 1) return true;
    ElemParam* blocs[] = {fElemParam,    fBlocParam,   fOuvParam,     fPntBParam,  fAcc3Param,
                          fAcc2Param,    fHuiParam,    fMltFaceParam, fSegParam,   fCercleParam,
                          fContourParam, fTexteParam,  fCotaParam,    fRaccordParam};
    for (ElemParam* b : blocs)
        if (b != nullptr && b->fCalque.Get() == n) return true;
    return false;
}
