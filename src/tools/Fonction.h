// The base of every tool: collects a number of clicks, keeps each one as a
// captured point, runs a step on every click and the action on the last.
// The document drives it through InterfaceFonction: it captures the cursor
// into the current captured point before every move, press and release,
// then hands presses (and, for drag tools, releases) over as clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "application/InterfaceFonction.h"
#include "tools/PntS.h"

class BaseDD;
class ElemBase;
class TDessin;
class TKivDoc;
class TKiVView;

class Fonction : public InterfaceFonction {
public:
    Fonction() = default;
    ~Fonction() override;
    Fonction(const Fonction&) = delete;
    Fonction& operator=(const Fonction&) = delete;

    // --- what the document drives ---
    int16_t IFonction(TKivDoc* doc, uint32_t commande) override;
    bool EstRepetitive() override { return true; }
    void DoBeforeDelete(int16_t) override {}
    int32_t GetEtape() const override { return fNbClics; }

    bool AvecContrainte(const XPoint2&) override { return true; }
    bool ForceContrainte() override { return false; }
    bool AvecCalage() override { return true; }
    bool AvecSnapSpecial(uint32_t*) override { return false; }
    bool UseAutreGreen(XPoint3&, XVecteur3&) override { return false; }
    XPoint3 LastClickPt() override { return fDernierClic; }
    void SetLastPntS(const XPoint2& brut, const PntC& c, BaseDD* base, Projection* projection) override;
    void SetLastPntS(const XPoint2& brut, const XPoint3& p, BaseDD* base, Projection* projection) override;
    void SetLastPntS(const XPoint2* brut, const PntC* c, const XPoint3* p, const XPoint2* projete) override;
    void ForceLastPntCALaVole() override { fLastPntS.fPntC.ForceALaVole(); }

    int16_t DoMouseDown() override;
    int16_t DoMouseUp() override;
    bool UseMouseUp() override { return fSurRelache != 0 && fNbClics > 0; }
    bool EstFini() override { return fNbClics == 0; }
    bool EqualViewPoint(const CLongPoint_AC& a, const CLongPoint_AC& b) override { return a.h == b.h && a.v == b.v; }

    // The cursor cross along the grid's axes with the label of the snap.
    void Reticule(XPoint3& curseur) override;
    void Reticule2(XPoint3&) override {}
    bool AutoFlush() override { return true; }
    void ShowCoord(XPoint3* p) override;
    void RAZReticule() override;

    void ChangeLastClickPt() override {}
    void SwapParam1() override {}
    void SwapParam2() override { SwapParam1(); }

    // --- the tool's own steps ---
    virtual bool HasPntC() { return false; }
    // Takes the current captured point as a click.
    virtual int16_t DoMouseUpDown();
    // The action, run on the last click.
    virtual int16_t Do() { return -1; }
    // The step run on every click: marks it.
    virtual int16_t Do0();
    virtual XPoint3 LastPt() { return fPointCourant; }
    virtual XPoint3 PreviousClickPt() { return fClicPrecedent; }
    virtual bool UseFiltreElem(uint32_t, uint32_t*) { return false; }
    virtual void DoAfterClear() {}

    // --- for the tools ---
    // The drawing context of the tool's view, else the document's.
    TDessin* GetDessin() const;
    // Click n (from 1); `out` is left alone when there is no such click.
    void GetPnt3(XPoint3* out, uint32_t n) const;
    void GetPnt2(XPoint2* out, uint32_t n) const;
    void GetPntP(XPoint2* out, uint32_t n) const;
    PntS GetLastPntS() const { return fLastPntS; }
    PntC GetLastPntC() const { return fLastPntS.fPntC; }
    XPoint3 GetLastPnt3() const { return fLastPntS.fPt3; }
    XPoint2 GetLastPnt2() const { return fLastPntS.fProjete; }
    XPoint2 GetLastPntP() const { return fLastPntS.fBrut; }
    // The last two clicks were at the same pixel (a double click).
    bool IsSameClick() const { return fDernierClicVue.h == fClicPrecedentVue.h && fDernierClicVue.v == fClicPrecedentVue.v; }
    int32_t GetNbClics() const { return fNbClics; }
    uint32_t GetNbEntrees() const { return static_cast<uint32_t>(fClics.size()); }

    // The prompt of a command step from the tool-name catalogue ("?" when
    // there is none); in one shared buffer, valid until the next call.
    static const char* GetTexte(uint32_t commande, int32_t etape);
    // The lasso box of opposite corners a and b: a rectangle whose sides follow
    // the grid's directions, from the selection's low setting to its height
    // along the work-plane normal; four corners each.
    void InitLasso(const XPoint3& a, const XPoint3& b, XPoint3* bas, XPoint3* haut);
    // Asks message `message` with dialog template `modele` inside a click:
    // until it is answered the tool takes no click and no posted command
    // runs, so nothing replaces or re-enters the tool meanwhile. The
    // command that closed the dialog.
    uint32_t Demander(int16_t modele, int16_t message);
    bool EnQuestion() const { return fEnQuestion; }
    // A line from click 1 to the cursor's snapped point (`curseur` when it
    // resolves to nothing).
    void TraitDepuisClic1(const XPoint3& curseur);
    // The path through the first clicks taken (at most `clics` of them) to
    // the cursor's snapped point.
    void CheminDepuisClics(const XPoint3& curseur, int32_t clics);
    // The live element the cursor's snapped point names, drawn alone as a
    // highlight; 0 when none. The database is unlocked.
    uint32_t SurligneSousCurseur();
    // Draws the element `SurligneSousCurseur` found; a plain trace unless
    // the tool highlights its elements its own way.
    virtual void DessinerSurlignage(ElemBase& e, TDessin& dessin);

    int32_t fNbClics = 0;        // clicks of the current operation
    int32_t fNbClicsVoulus = 2;  // clicks after which Do runs
    BaseDD* fBase = nullptr;
    TKivDoc* fDoc = nullptr;
    uint8_t fMemePoint = 0;   // accepts a click at the previous click's raw point
    uint8_t fSurRelache = 0;  // the release is a click of its own (drag tools)
    uint8_t fRelache = 1;     // 1 after a release, 0 during a press

protected:
    PntS fLastPntS;              // the current captured point
    std::vector<PntS> fClics;    // click n is entry n - 1
    bool fTableOk = false;       // IFonction set up the click table
    bool fEnQuestion = false;    // a question of the tool is open
};
