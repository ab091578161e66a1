// PHachure: a reference to a hatch style of a database, carried by the face
// results of block sections and by the attribute overrides of a run.
#pragma once

#include <cstdint>

#include "perspective/PGeo.h"

class BaseDD;

class PHachure : public PGeo {
public:
    // Left unset: the records that hold one set it with an Init.
    PHachure() {}
    PHachure(const PHachure& h) { Init(h); }
    PHachure& operator=(const PHachure& h) {
        Init(h);
        return *this;
    }

    // No style, no database.
    void Init() { Init(0, nullptr); }
    void Init(uint32_t style, BaseDD* base) {
        fStyle = style;
        fBase = base;
    }
    void Init(const PHachure& h) { Init(h.fStyle, h.fBase); }

    // Index (from 1, 0 for none) in the database's hatch style list.
    uint32_t GetStyle() const { return fStyle; }
    // The database whose list the index refers to; not owned.
    BaseDD* GetBase() const { return fBase; }

private:
    uint32_t fStyle;
    BaseDD* fBase;
};
