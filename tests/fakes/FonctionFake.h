// A tool as the document drives it, recording what reaches it, and a tool
// factory that knows a chosen set of commands. For the tests and benchmarks
// of the command dispatch and the point input.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "application/InterfaceFonction.h"
#include "database/BaseDD.h"
#include "database/PntC.h"

// Counts presses and releases to move a tool through its clicks, and keeps the last argument,
// point and reticule it receives in public fields that a test can read. A press adds a step; the
// release decides whether the click sequence is complete and returns the count to zero. The
// factory builds these tools and gives them one shared journal, so their DoBeforeDelete calls are
// logged in a single sequence.
class FonctionFake : public InterfaceFonction {
public:
    explicit FonctionFake(int32_t commande, bool repetitive = true) : fRepetitive(repetitive) { fCommande = commande; }

    int16_t IFonction(TKivDoc*, uint32_t argument) override {
        fArgument = argument;
        return fRefus;
    }
    bool EstRepetitive() override { return fRepetitive; }
    void DoBeforeDelete(int16_t prochaine) override {
        if (fJournal != nullptr) fJournal->push_back(prochaine);
    }
    int32_t GetEtape() const override { return fClics; }

    bool AvecContrainte(const XPoint2&) override { return true; }
    bool ForceContrainte() override { return fForceContrainte; }
    bool AvecCalage() override { return fAvecCalage; }
    bool AvecSnapSpecial(uint32_t*) override { return false; }
    bool UseAutreGreen(XPoint3&, XVecteur3&) override { return false; }
    XPoint3 LastClickPt() override { return fDernierClic; }
    void SetLastPntS(const XPoint2&, const PntC& c, BaseDD*, Projection*) override { fPntC = c; }
    void SetLastPntS(const XPoint2&, const XPoint3& p, BaseDD*, Projection*) override { fPntC.Init(&p); }
    // The PntC wins when both are given; with neither, the previous fPntC stays.
    void SetLastPntS(const XPoint2*, const PntC* c, const XPoint3* p, const XPoint2*) override {
        if (c != nullptr) fPntC = *c;
        else if (p != nullptr) fPntC.Init(p);
    }
    void ForceLastPntCALaVole() override { fPntC.ForceALaVole(); }

    int16_t DoMouseDown() override {
        ++fPresses;
        fRelache = false;
        ++fClics;
        return 0;
    }
    // With the default of two clicks, press, release, press, release takes fClics through 1, 1, 2,
    // 0. With fSurRelache the release counts too, so one press gives 1 and its release makes 2,
    // which resets to 0.
    int16_t DoMouseUp() override {
        ++fRelaches;
        fRelache = true;
        if (fSurRelache && fClics > 0) ++fClics;
        if (fClics >= fClicsVoulus) fClics = 0;
        return 0;
    }
    bool UseMouseUp() override { return fSurRelache && fClics > 0; }
    bool EstFini() override { return fClics == 0; }
    // Each axis is compared alone, limit included: at tolerance 3, points 3 apart both ways are
    // still equal.
    bool EqualViewPoint(const CLongPoint_AC& a, const CLongPoint_AC& b) override {
        return std::abs(a.h - b.h) <= fTolerance && std::abs(a.v - b.v) <= fTolerance;
    }
    void Reticule(XPoint3& p) override {
        ++fReticules;
        fDernierReticule = p;
    }
    void Reticule2(XPoint3&) override {}
    bool AutoFlush() override { return true; }
    void ShowCoord(XPoint3*) override {}
    void RAZReticule() override {}
    void ChangeLastClickPt() override {}
    void SwapParam1() override {}
    void SwapParam2() override {}

    bool fRepetitive;
    int16_t fRefus = 0;
    uint32_t fArgument = 0;
    bool fForceContrainte = false;
    bool fAvecCalage = true;  // takes grid snapping
    bool fSurRelache = false;
    int32_t fClics = 0;
    int32_t fClicsVoulus = 2;
    int32_t fTolerance = 0;
    int fPresses = 0, fRelaches = 0, fReticules = 0;
    bool fRelache = true;
    XPoint3 fDernierReticule;
    PntC fPntC;
    std::vector<int16_t>* fJournal = nullptr;
};

// Knows the commands of its table (command -> repetitive); every tool it
// makes is kept in `made`.
class FabriqueFake : public FabriqueFonctions {
public:
    bool Connait(int16_t c) const override { return fTous || fRepetitif.count(c) != 0; }
    InterfaceFonction* Creer(int16_t c) override {
        if (fEchec) return nullptr;
        auto it = fRepetitif.find(c);
        // A command absent from the table still gets a tool, whatever Connait answers: 30999 is
        // repetitive, 31000 is not. A table entry overrides this.
        auto* f = new FonctionFake(c, it == fRepetitif.end() ? c < 31000 : it->second);
        f->fRefus = fRefus;
        // The tool holds a pointer into the factory, which must therefore outlive any tool whose
        // DoBeforeDelete can still run.
        f->fJournal = &fJournal;
        made.push_back(f);
        return f;
    }
    const char* GetTexte(int32_t, int32_t) override { return "fake tool"; }

    std::map<int16_t, bool> fRepetitif;
    bool fTous = false;
    bool fEchec = false;
    int16_t fRefus = 0;
    std::vector<int16_t> fJournal;
    // The factory deletes none of these; an entry stays here after its tool is gone.
    std::vector<FonctionFake*> made;
};
