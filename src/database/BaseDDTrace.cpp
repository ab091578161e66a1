// The drawing walk of a database: areas in a first pass, lines in a second,
// with the in-window marks of the elements recomputed after a change of view
// and the keyboard polled between elements.
#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ElemBase.h"
#include "database/KbArret.h"
#include "database/ProcDessin.h"
#include "values/ParamServices.h"
#include "values/PreferenceApp.h"

int32_t gDebug130598ObjetsDessines = 0;
int32_t gDebug130598ObjetsNonDessines = 0;

namespace {

using kiv::database::DessinBDD;

bool TypeSurface(int32_t type) {
    return type == ElemType::kContour || type == ElemType::kContourPiece ||
           type == ElemType::kMultiFace;
}

bool TypeContour(int32_t type) {
    return type == ElemType::kContour || type == ElemType::kContourPiece;
}

// Drawn by the walk itself: in the window, top-level, not a generated part.
bool ADessiner(const ElemBase& e) {
    return e.Is(ElemFlag::kDansClip) && e.GetIDPere() == 0 && e.GetIDMere() == 0 &&
           !e.Is(ElemFlag::kPartieGeneree);
}

// Unlocks the records on leaving unless they were locked on entry.
class Verrou {
public:
    explicit Verrou(BaseDD& base) : fBase(base), fAvant(base.IsLocked()) {}
    ~Verrou() {
        if (!fAvant && fBase.IsLocked())
            fBase.Unlock();
    }
    Verrou(const Verrou&) = delete;
    Verrou& operator=(const Verrou&) = delete;

private:
    BaseDD& fBase;
    bool fAvant;
};

// The first pass while the in-window marks are recomputed: every record is
// marked, areas are drawn as they are found. False when stopped.
bool PremierePasseRecalcul(BaseDD& base, TDessin* dessin, DessinBDD& c, uint32_t n) {
    c.SetNewClip(0);
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* e = base.GetElem(i);
        if (e == nullptr)
            continue;
        if (e->Is(ElemFlag::kPartieGeneree) || e->GetIDPere() != 0 || e->GetIDMere() != 0) {
            e->FlagON(ElemFlag::kDansClip);
            continue;
        }
        e->FlagOFF(ElemFlag::kDansClip);
        if (!e->Is(ElemFlag::kAffichage))
            continue;
        XPoint3 lo;
        XPoint3 hi;
        if (e->GetEncombrement(&lo, &hi) != 0) {
            if (c.BoiteCachee(lo, hi)) {
                ++gDebug130598ObjetsNonDessines;
            } else {
                e->FlagON(ElemFlag::kDansClip);
                ++gDebug130598ObjetsDessines;
                if (TypeSurface(e->GetType()))
                    e->TraceFamille(dessin);
            }
        }
        c.FlushPixMap(0);
        if (KbArret() != 0)
            return false;
    }
    return true;
}

// The first pass trusting the marks: areas only.
bool PremierePasse(BaseDD& base, TDessin* dessin, DessinBDD& c, uint32_t n) {
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* e = base.GetElem(i);
        if (e == nullptr || !TypeSurface(e->GetType()))
            continue;
        if (ADessiner(*e))
            e->TraceFamille(dessin);
        c.FlushPixMap(0);
        if (KbArret() != 0)
            return false;
    }
    return true;
}

// The second pass: lines, face meshes again, contours and rooms not.
void SecondePasse(BaseDD& base, TDessin* dessin, DessinBDD& c, uint32_t n) {
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* e = base.GetElem(i);
        if (e == nullptr || TypeContour(e->GetType()))
            continue;
        if (ADessiner(*e)) {
            e->TraceFamille(dessin);
            c.FlushPixMap(0);
        }
        if (KbArret() != 0)
            return;
    }
}

}  // namespace

void BaseDD::Trace(TDessin* dessin, EqListe* masque, unsigned char flush) {
    DessinBDD* c = kiv::database::Contexte(dessin);
    if (c == nullptr)
        return;
    if (c->UseOpenGL()) {
        // The stale element lists are recorded again, then the database's.
        CreerGL(dessin);
        return;
    }
    Verrou verrou(*this);
    const int16_t passeAvant = c->GetPasse();
    c->SetPers(0);

    KbArretStart(1);
    bool ajoute = false;
    if (KbArret() == 0) {
        if (masque != nullptr && c->AMasque())
            ajoute = c->AjouteMasque(masque);
        const uint32_t n = GetNbElem();
        gDebug130598ObjetsDessines = 0;
        gDebug130598ObjetsNonDessines = 0;
        c->SetPasse(2);
        const bool suite = c->IsNewClip() && c->AMasque()
                               ? PremierePasseRecalcul(*this, dessin, *c, n)
                               : PremierePasse(*this, dessin, *c, n);
        c->FlushPixMap(0);
        if (suite && KbArret() == 0) {
            c->SetPasse(1);
            SecondePasse(*this, dessin, *c, n);
        }
    }
    c->FlushPixMap(flush);
    if (gKbArretStop != 0 && gKbDown != 0)
        TraceEncombrement(dessin);
    KbArretEnd();
    if (ajoute)
        c->EnleveMasque();
    c->SetPasse(passeAvant);
}

void BaseDD::TraceBDD(TDessin* dessin) {
    DessinBDD* c = kiv::database::Contexte(dessin);
    if (c == nullptr)
        return;
    c->MiseAJourClipVol();
    Trace(dessin, nullptr, 1);
}

void BaseDD::UpdateScreenClipping(TDessin* dessin, unsigned char origine) {
    Verrou verrou(*this);
    DessinBDD* c = kiv::database::Contexte(dessin);
    if (c != nullptr) {
        if (origine != 0)
            c->RecadrerOrigine();
        c->MiseAJourClipVol();
        c->SetNewClip(0);
    }
    const uint32_t n = GetNbElem();
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* e = GetElem(i);
        if (e == nullptr)
            continue;
        e->FlagOFF(ElemFlag::kDansClip);
        if (!e->Is(ElemFlag::kAffichage))
            continue;
        XPoint3 lo;
        XPoint3 hi;
        if (e->GetEncombrement(&lo, &hi) == 0)
            continue;
        if (c == nullptr || !c->BoiteHorsClipVol(lo, hi))
            e->FlagON(ElemFlag::kDansClip);
    }
}

int16_t BaseDD::FlushGL(TDessin* dessin, EqListe*) {
    DessinBDD* c = kiv::database::Contexte(dessin);
    return c != nullptr ? c->FlushGL(*this) : 0;
}

int16_t BaseDD::CreerGL(TDessin* dessin) {
    DessinBDD* c = kiv::database::Contexte(dessin);
    return c != nullptr ? c->CreerGL(*this) : 0;
}

namespace {

constexpr int kListeBoite = 2;  // the extents-box list among the view lists

// The box colour of the application preferences.
uint32_t CouleurBoite() {
    return gPref != nullptr ? gPref->fCouleurBoite.Get() : kiv::values::CouleurPalette(3);
}

// Records the twelve edges of the box from lo to hi, in the box colour, into
// the database's extents-box list (made when missing). While a tool's
// feedback is recorded the edges go into that list instead.
void EnregistreBoiteGL(BaseDD& base, DessinBDD& c, const XPoint3& lo, const XPoint3& hi) {
    ProcDessin* v = c.GetProcDessin();
    if (v == nullptr)
        return;
    const bool immediat = c.ModeImmediat();
    uint32_t liste = base.GetGLListeVue(kListeBoite);
    if (!immediat) {
        if (liste == 0) {
            liste = c.GenListeGL();
            base.SetGLListeVue(kListeBoite, liste);
        }
        if (liste == 0)
            return;
        c.NewListeGL(liste);
    }
    const XPoint3 p[8] = {{lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
                          {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}};
    static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const uint32_t couleur = CouleurBoite();
    v->ActionPlume(0, 0, couleur, 0);
    for (const auto& a : kAretes)
        v->ActionSeg(p[a[0]], p[a[1]]);
    if (!immediat)
        c.EndListeGL();
}

}  // namespace

void BaseDD::TraceBoite(TDessin* dessin) {
    DessinBDD* c = kiv::database::Contexte(dessin);
    if (c != nullptr && c->UseOpenGL()) {
        // The frame calls the box's list only while the box is shown.
        SetGLMontreBoite(boiteAccVisible);
        if (boiteAccVisible != 0)
            EnregistreBoiteGL(*this, *c, boiteAccMin, boiteAccMax);
        return;
    }
    if (boiteAccVisible == 0 || c == nullptr)
        return;
    const uint32_t couleur = CouleurBoite();
    c->SelectPen(0, 0, couleur);
    c->DrawBoite(boiteAccMin, boiteAccMax);
    c->StartPath();
    c->DrawMarker(&boiteAccMin, 7, couleur);
    c->DrawMarker(&boiteAccMax, 7, couleur);
    c->EndPath();
}

void BaseDD::TraceEncombrement(TDessin* dessin) {
    DessinBDD* c = kiv::database::Contexte(dessin);
    if (c == nullptr)
        return;
    XPoint3 lo;
    XPoint3 hi;
    if (!GetEncombrement(&lo, &hi))
        return;
    if (c->UseOpenGL()) {
        // Shown until the next pass decides again through TraceBoite.
        EnregistreBoiteGL(*this, *c, lo, hi);
        SetGLMontreBoite(1);
        return;
    }
    c->DrawBoite(lo, hi);
}
