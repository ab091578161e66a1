// ActionBDD: the mode of a run's placing pass over the database, and the
// dispatch of one element.
//
// The placing pass (BaseDD::GetEltPers, BaseDD::DoPers) lets every eligible
// top-level element build, in the run buffer, its masking volume, its masks
// and its primitives. In perspective mode an element builds its volume and
// its perspective masks; in section mode its volume and its section masks,
// and section primitives in place of plain ones. A transparent element
// builds neither volume nor masks, only its primitives.
//
// The BaseDD operations of a run (GetTaillePers, GetEltPers, DoPers,
// GetTailleEltPers, DoTaillePers, CalculPers) are defined with it.
#pragma once

#include <cstdint>

#include "perspective/PrmPers.h"

class ElemBase;
class EqPers;

class ActionBDD {
public:
    ActionBDD() { Init(); }

    // No parameters, then Set.
    void Init();
    // Flags 0; segments only.
    void Set();
    // Stores the parameters and copies their filter; flags untouched.
    void Init(PrmPers* prm);
    // Volume and perspective masks.
    void SetPers() {
        fVolume = 1;
        fMasque = 1;
        fCoupe = 0;
    }
    // Volume, section masks and section primitives.
    void SetCoupe() {
        fVolume = 1;
        fMasque = 0;
        fCoupe = 1;
    }
    bool IsVolume() const { return fVolume == 1; }
    bool IsMasque() const { return fMasque == 1; }
    bool IsCoupe() const { return fCoupe == 1; }
    // Nothing at all to build.
    bool IsRien() const;

    bool GetOnlySelection() const;
    EqPers* GetClip() const;
    void Cliper();
    void InitGrisaille();
    void TermineGrisaille();

    // Sizing through the record.
    void InitTailleObjet();
    // Adjusts the run's estimates; the bytes to allocate.
    uint32_t TermineTailleObjet();
    // Bytes now in use by the run's result group, volume group and masks.
    uint32_t GetTailleObjet() const;
    // The element's estimate, its eight sizes summed.
    uint32_t GetTailleObjet(ElemBase* e);
    void MAJTailleObjet(ElemBase* e);
    // Estimate of one element with its family, times the slabs its box
    // touches in a section run.
    SizeBufPers CalculeTailleObjet(ElemBase* e);
    SizeBufPers FGetTailleObjet(ElemBase* e);

    // Builds one element's volume, masks and primitives.
    void ActionObj(ElemBase* e);

private:
    unsigned char fVolume = 0;
    unsigned char fMasque = 0;
    unsigned char fCoupe = 0;
    PrmFiltre fFiltre;
    PrmPers* fPrm = nullptr;
};
