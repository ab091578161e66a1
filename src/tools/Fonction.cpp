/*
 * Collects the clicks of a tool and runs the tool when it has enough. SetLastPntS puts the current
 * point in fLastPntS; a mouse press or accepted release copies it into fClics through
 * DoMouseUpDown, which draws a marker and calls Do when fNbClics reaches fNbClicsVoulus. IFonction
 * must have succeeded first, since it sets the database and readies the click table. Other methods
 * draw feedback from the same point and clicks, or hold input back while a question is asked.
 */
#include "tools/Fonction.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/Alerte.h"
#include "geometry/PlanProj.h"
#include "geometry/Projection.h"
#include "platform/qt/TCommand.h"
#include "tools/LectureCoord.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/Couleur.h"
#include "views/TDessin.h"

namespace {

constexpr int16_t kMessageErreurOutil = 5;
constexpr int32_t kSonErreur = 0x40000;
constexpr uint32_t kMotif = 0x55555555;

}  // namespace

Fonction::~Fonction() {
    // Leaves a recognisable pattern for a tool used after its deletion.
    fCommande = static_cast<int32_t>(kMotif);
    fNbClics = static_cast<int32_t>(kMotif);
    fNbClicsVoulus = static_cast<int32_t>(kMotif);
    fBase = reinterpret_cast<BaseDD*>(static_cast<uintptr_t>(kMotif));
}

// fNbClicsVoulus has to be set beforehand, as the table is sized from it. A zero command keeps the
// number already in fCommande. When memory runs out fTableOk is not set here, and without it
// DoMouseUpDown refuses clicks.
int16_t Fonction::IFonction(TKivDoc* doc, uint32_t commande) {
    fDoc = doc;
    fBase = doc != nullptr ? doc->GetBase() : nullptr;
    if (commande != 0) fCommande = static_cast<int32_t>(commande);
    try {
        fClics.reserve(static_cast<size_t>(fNbClicsVoulus > 0 ? fNbClicsVoulus : 1));
    } catch (const std::bad_alloc&) {
        return -108;  // no memory for the click table
    }
    fTableOk = true;
    return 0;
}

void Fonction::SetLastPntS(const XPoint2& brut, const PntC& c, BaseDD* base, Projection* projection) {
    fLastPntS.IPntS(brut, c, base, projection);
}

void Fonction::SetLastPntS(const XPoint2& brut, const XPoint3& p, BaseDD* base, Projection* projection) {
    PntC c;
    c.Init(&p);
    fLastPntS.IPntS(brut, c, base, projection);
}

// Replaces just the parts given and recomputes none of the others, so the caller must keep them
// consistent.
void Fonction::SetLastPntS(const XPoint2* brut, const PntC* c, const XPoint3* p, const XPoint2* projete) {
    if (brut != nullptr) fLastPntS.fBrut = *brut;
    if (c != nullptr) fLastPntS.fPntC = *c;
    if (p != nullptr) fLastPntS.fPt3 = *p;
    if (projete != nullptr) fLastPntS.fProjete = *projete;
}

int16_t Fonction::DoMouseDown() {
    fRelache = 0;
    return DoMouseUpDown();
}

int16_t Fonction::DoMouseUp() {
    fRelache = 1;
    // A release counts only for tools that ask for it and after a click has been taken, so a tool
    // whose Do has just reset the count ignores the release that follows.
    if (fSurRelache != 0 && fNbClics > 0) return DoMouseUpDown();
    return -1;
}

TDessin* Fonction::GetDessin() const {
    if (fVue != nullptr)
        if (TDessin* d = fVue->GetDessin()) return d;
    return fDoc != nullptr ? fDoc->GetDessin() : nullptr;
}

int16_t Fonction::DoMouseUpDown() {
    if (fEnQuestion || GetDessin() == nullptr || fBase == nullptr) return -1;
    // A press on the very point of the previous click is a bounce, not a click.
    if (fNbClics > 0 && fMemePoint == 0 && static_cast<size_t>(fNbClics) <= fClics.size()) {
        const XPoint2& avant = fClics[static_cast<size_t>(fNbClics) - 1].fBrut;
        if (avant.x == fLastPntS.fBrut.x && avant.y == fLastPntS.fBrut.y) return -1;
    }
    if (!fTableOk) return -1;
    const int32_t ancien = fNbClics;
    // The count stops at the number wanted, so a click on a full table overwrites the last one and
    // runs Do again. A tool wanting no clicks stays at 0 and is turned away below.
    if (fNbClics < fNbClicsVoulus) ++fNbClics;
    if (fNbClics < 1) {
        fNbClics = ancien;
        return -1;
    }
    const size_t n = static_cast<size_t>(fNbClics);
    try {
        if (fClics.size() < n) fClics.resize(n);
    } catch (const std::bad_alloc&) {
        fNbClics = ancien;
        return -1;
    }
    fClics[n - 1] = fLastPntS;
    Do0();
    if (fNbClics != fNbClicsVoulus) return 0;
    const int16_t r = Do();
    if (r != 0 && fDoc != nullptr) fDoc->AfficheMessageSon(kSonErreur, "%s", GetKivMessage(kMessageErreurOutil));
    return r;
}

int16_t Fonction::Do0() {
    if (TDessin* d = GetDessin()) {
        const XPoint3 p = LastPt();
        d->StartPath();
        d->DrawMarker(p, 1, ColorFromClut(0));
        d->EndPath();
    }
    return 0;
}

// Numbers start at 1, and one outside the table leaves out as it was, so callers can load a
// default first. The test uses the table's size and not fNbClics: Do may reset the count and still
// read its clicks, but a click from an earlier round can be read the same way.
void Fonction::GetPnt3(XPoint3* out, uint32_t n) const {
    if (n >= 1 && n <= fClics.size()) *out = fClics[n - 1].fPt3;
}

void Fonction::GetPnt2(XPoint2* out, uint32_t n) const {
    if (n >= 1 && n <= fClics.size()) *out = fClics[n - 1].fProjete;
}

void Fonction::GetPntP(XPoint2* out, uint32_t n) const {
    if (n >= 1 && n <= fClics.size()) *out = fClics[n - 1].fBrut;
}

// The text lives in a static buffer that the next call overwrites; it is a question mark when
// nothing matches.
const char* Fonction::GetTexte(uint32_t commande, int32_t etape) {
    static char tampon[256];
    std::snprintf(tampon, sizeof tampon, "?");
    if (commande == 0) return tampon;
    // An entry is the command, a colon, the step, a colon and the text, with
    // blanks allowed around the numbers and the colons.
    char motif[64];
    // Command 31044 and step 1 give the pattern 31044 : 1 : %255s; an entry for step 12 fails at
    // the second colon. The word read merely proves that the entry matches and has text. The scan
    // stops at the first blank, so the full text is copied from after the second colon instead.
    std::snprintf(motif, sizeof motif, "%ld : %d : %%255s", static_cast<long>(commande), static_cast<int>(etape));
    const int16_t nb = GetKivNbFoncMessage();
    for (int16_t i = 1; i <= nb; ++i) {
        const char* entree = GetKivFoncMessage(i);
        if (entree == nullptr || entree[0] == 0) continue;
        char mot[256];
        if (std::sscanf(entree, motif, mot) != 1) continue;
        const char* deux = std::strchr(entree, ':');
        if (deux != nullptr) deux = std::strchr(deux + 1, ':');
        if (deux == nullptr) continue;
        std::snprintf(tampon, sizeof tampon, "%s", deux + 1);
        break;
    }
    return tampon;
}

uint32_t Fonction::SurligneSousCurseur() {
    if (fBase == nullptr)
        return 0;
    uint32_t choisi = 0;
    if (const uint32_t id = GetLastPntC().GetId1(); id != 0)
        if (ElemBase* e = fBase->GetElem(id); e != nullptr && !e->Is(ElemFlag::kMort)) {
            choisi = id;
            if (TDessin* dessin = GetDessin())
                DessinerSurlignage(*e, *dessin);
        }
    fBase->Unlock();
    return choisi;
}

void Fonction::TraitDepuisClic1(const XPoint3& curseur) {
    TDessin* d = GetDessin();
    if (d == nullptr || fBase == nullptr) return;
    XPoint3 a = curseur, b = curseur;
    GetPnt3(&a, 1);
    GetLastPntC().GetPt(&b, fBase);
    fBase->Unlock();
    d->StartPath();
    d->DrawSeg(a, b, 1);
    d->EndPath();
}

void Fonction::CheminDepuisClics(const XPoint3& curseur, int32_t clics) {
    TDessin* d = GetDessin();
    if (d == nullptr || fBase == nullptr || GetNbClics() < 1) return;
    XPoint3 k = curseur;
    GetLastPntC().GetPt(&k, fBase);
    fBase->Unlock();
    // With three clicks stored and clics at 2, the path goes through clicks 1 and 2 before its
    // last leg to k.
    const int32_t n = GetNbClics() < clics ? GetNbClics() : clics;
    d->StartPath();
    for (int32_t i = 1; i <= n; ++i) {
        XPoint3 p = curseur;
        GetPnt3(&p, uint32_t(i));
        if (i == 1) d->MoveTo(p);
        else d->LineTo(p);
    }
    d->LineTo(k);
    d->EndPath();
}

void Fonction::DessinerSurlignage(ElemBase& e, TDessin& dessin) { e.Trace(&dessin); }

void Fonction::Reticule(XPoint3& curseur) {
    TDessin* d = GetDessin();
    if (d == nullptr) return;
    const double g = fDoc != nullptr && fDoc->GetPreferences() != nullptr ? fDoc->GetPreferences()->fTrame->fAngle.Get() : 0.0;
    char etiquette[kTailleEtiquette] = "";
    if (fBase != nullptr) EtiquetteSnap(fLastPntS.fPntC, fBase, etiquette, sizeof etiquette);
    d->LineVH(curseur, g, etiquette[0] != 0 ? etiquette : nullptr);
}

void Fonction::InitLasso(const XPoint3& a, const XPoint3& b, XPoint3* bas, XPoint3* haut) {
    TDessin* dessin = GetDessin();
    if (dessin == nullptr || fDoc == nullptr || fDoc->GetPreferences() == nullptr) return;
    PreferenceDoc& prefs = *fDoc->GetPreferences();
    const double g = prefs.fTrame->fAngle.Get();
    PlanProj plan;
    dessin->GetPlanTravail(plan);
    auto unite = [](XVecteur3 v) {
        const double l = v.Norme();
        return l > 0 ? v * (1.0 / l) : v;
    };
    const XVecteur3 n = unite(plan.GetZ()), x = unite(plan.GetX()), y = unite(plan.GetY());
    const XVecteur3 d = x * std::cos(g) + y * std::sin(g);
    // The product of two vectors is their dot product, so it measures the part of a side along d.
    // With d along x, a (0,0,0) and b (10,4,0), the corners are (0,0), (0,4), (10,4) and (10,0),
    // in order round the rectangle. Both arrays need room for four points.
    bas[0] = a;
    bas[1] = b - d * ((b - a) * d);
    bas[2] = b;
    bas[3] = a - d * ((a - b) * d);
    const double s = prefs.fSelectParam->fSlsb.Get(), h = prefs.fSelectParam->fSlsh.Get();
    for (int i = 0; i < 4; ++i) {
        // haut comes first because it is built from the unshifted bas[i]; the other way round s
        // would count twice. With s = 1 and h = 3 the two faces lie 1 and 4 along n.
        haut[i] = bas[i] + n * (s + h);
        bas[i] = bas[i] + n * s;
    }
}

uint32_t Fonction::Demander(int16_t modele, int16_t message) {
    // While this is set DoMouseUpDown refuses clicks. fin is destroyed after Question has given
    // its answer, which releases the queue and then the flag.
    fEnQuestion = true;
    kiv::qt::CommandQueue::Get().Block();
    // A failure raised while the question is up must not leave the commands
    // held nor the tool asking.
    struct Fin {
        bool& enQuestion;
        ~Fin() {
            kiv::qt::CommandQueue::Get().Unblock();
            enQuestion = false;
        }
    } fin{fEnQuestion};
    return Question(modele, message);
}

void Fonction::RAZReticule() {
    if (fVue != nullptr) fVue->KillOverlayWindow();
}

void Fonction::ShowCoord(XPoint3* p) {
    TDessin* d = GetDessin();
    if (p == nullptr || d == nullptr || fDoc == nullptr) return;
    kiv::qt::TWindow* fenetre = fDoc->GetPal(kPalCoordonnees);
    if (fenetre == nullptr) return;
    EcrireLectureCoord(*this, *fDoc, *d, *p, *fenetre);
}
