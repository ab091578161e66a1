// The visitors that walk an element family in a perspective run.
//
// When a run asks an element for its masking volume, its masks or its
// primitives, the family walk (ElemBase::DoFamillePK and DoFamilleP) takes a
// visitor: it says which operation the element performs on itself
// (ActionObj), which family operation each eligible child receives
// (ActionEnf), and how a family head opens its sub-record in the run buffer
// (NewPrm) and closes it into its caller's container (IncPrm), so that a
// whole family ends up as one result sub-group, one volume sub-group or one
// mask sub-list, nested as the families are.
//
// Visitors live on the stack of one walk and hold no records: everything they
// build lies in the run buffer. The volume and mask visitors do nothing for a
// transparent element (element flag 0x800000); its primitives are still built.
#pragma once

#include <cstdint>

class ElemBase;
class EqListe;
class EqPers;
class PrmPers;

// Source path under which the visitors and the run's action record report
// their anomalies.
inline constexpr const char* kFichierPersProc = "Source/S2/Pers/S/PersProc";

class ActionBase {};

class CreePers : public ActionBase {
public:
    virtual ~CreePers() = default;
    // Opens the family's sub-record: `sous` becomes the parameters of the
    // family of `chef` inside `prm`; false (with its anomaly) when it cannot.
    virtual bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) = 0;
    // Closes the sub-record into the caller's container.
    virtual void IncPrm(PrmPers& sous, PrmPers& prm) = 0;
    // The element's own operation.
    virtual void ActionObj(PrmPers& prm, ElemBase* e) = 0;
    // The family operation passed on to a child.
    virtual void ActionEnf(PrmPers& prm, ElemBase* enfant) = 0;
};

// Visitors whose operations leave the element unchanged.
class CreePersK : public CreePers {};
// Visitors whose operations may change the element.
class CreePersM : public CreePers {};

// --- result visitors: a head opens a result sub-group ---

class CreePersObj : public CreePersK {
public:
    void Init(unsigned char tous) { fTous = tous; }
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;

private:
    unsigned char fTous = 0;
};

class CreePersObjOrient : public CreePersM {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

class CreePersObjCoupe : public CreePersK {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

class CreePersObjSansCoupe : public CreePersM {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

class CreePersObjInterCoupe : public CreePersM {
public:
    void Init(int32_t tranche) { fTranche = tranche; }
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;

private:
    int32_t fTranche = 0;
};

class CreePersFaceCoupe : public CreePersM {
public:
    void Init(int32_t plan) { fPlan = plan; }
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;

private:
    int32_t fPlan = 0;
};

// --- the volume visitor: a head opens a volume sub-group ---

class CreePersVolume : public CreePersK {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

// --- mask visitors: a head opens a mask sub-list that answers the caller's
// interior answer and starts with the family's global mask; closing it
// hands the observer-inside-a-wall flag back to the caller ---

class CreePersMasque : public CreePersK {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

class CreePersMasqueCoupe : public CreePersK {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

class CreePersMasqueSansCoupe : public CreePersM {
public:
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;
};

class CreePersMasqueInterCoupe : public CreePersM {
public:
    void Init(int32_t tranche) { fTranche = tranche; }
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;

private:
    int32_t fTranche = 0;
};

// --- result-and-mask visitors: a head opens both ---

class CreePersObjMasque : public CreePersM {
public:
    void Init(EqListe* clip, unsigned char tous) {
        fClip = clip;
        fTous = tous;
    }
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;

private:
    EqListe* fClip = nullptr;
    unsigned char fTous = 0;
};

class CreePersObjMasqueCoupe : public CreePersM {
public:
    void Init(EqListe* clip, unsigned char tous) {
        fClip = clip;
        fTous = tous;
    }
    bool NewPrm(PrmPers& sous, PrmPers& prm, const ElemBase* chef) override;
    void IncPrm(PrmPers& sous, PrmPers& prm) override;
    void ActionObj(PrmPers& prm, ElemBase* e) override;
    void ActionEnf(PrmPers& prm, ElemBase* enfant) override;

private:
    EqListe* fClip = nullptr;
    unsigned char fTous = 0;
};
