// The element kinds and the database classes set up for the life of one
// object, without the rest of the program's launch: for the benchmarks that
// build and walk real elements.
#pragma once

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "elements/ServicesElementsKiv.h"

struct Lancement {
    Lancement() {
        kiv::elements::InstallerElements();
        ElemBase::AtLaunch();
        BaseDD::AtLaunch();
    }
    ~Lancement() {
        BaseDD::AtExit();
        ElemBase::AtExit();
        kiv::elements::RetirerElements();
    }
    Lancement(const Lancement&) = delete;
    Lancement& operator=(const Lancement&) = delete;
};
