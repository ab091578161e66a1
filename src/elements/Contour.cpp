/*
 * Keeps a contour as a packed byte array directly behind the object: a sequence of sub-elements,
 * each a small header followed by its points. fLongueur is the number of bytes in use, and
 * GetSousElem is the one walker on which counting, access, writing and transforming rely. GetPt
 * and GetPnt return points through the base's transform, while GetPtStocke, SetPt and the file
 * code use stored coordinates. A history follows the array, so anything that lengthens the array
 * has to stay within tailleMax and account for the history's room, as EcrireRun does.
 */
#include "elements/Contour.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/PACoupePlan.h"
#include "database/ProcEncombrement.h"
#include "database/ServicesBDD.h"
#include "database/TraceFamille.h"
#include "elements/ServicesContour.h"
#include "elements/StyleHachure.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"
#include "values/ElemParam.h"
#include "values/ParamServices.h"

namespace {

// Points are packed without padding: read and written as bytes.
XPoint3 LitPoint(const unsigned char* p) {
    // The 4-byte header leaves the doubles off an 8-byte boundary, so they are copied and not
    // accessed in place.
    double v[3];
    std::memcpy(v, p, sizeof v);
    return XPoint3(v[0], v[1], v[2]);
}

void PosePoint(unsigned char* p, const XPoint3& q) {
    const double v[3] = {q.x, q.y, q.z};
    std::memcpy(p, v, sizeof v);
}

unsigned char* Points(SousElContour* s) {
    return reinterpret_cast<unsigned char*>(s) + Contour::kTailleEntete;
}

}  // namespace

Contour::Contour()
    : fCouleurInt(kiv::values::CouleurPalette(0)),
      fExt0(0),
      fExt1(0),
      fExt2(0),
      fExtVal(0.0),
      fNormal(0.0, 0.0, 0.0),
      fReserveContour(0),
      fLongueur(0) {
    // A plain object claims no room for its array. tailleMax has to be raised to the real buffer
    // before points are added, as Contour4 does.
    taille = tailleMax = sizeof(Contour);
}

void Contour::GetName(char* out) {
    std::strcpy(out, "Contour");
}

bool Contour::Edit(TKivDoc* document) {
    return kiv::database::GetServicesBDD().EditElement(document, *this);
}

// Computed from sizeof(Contour), so a derived class must place its buffer immediately behind the
// base part.
unsigned char* Contour::GetFirstSousElem() {
    return reinterpret_cast<unsigned char*>(this) + sizeof(Contour);
}

// An array that ends at byte 276 puts the history at 280, and one that ends at 280 leaves it
// there. The position moves with fLongueur, so a history already in place is no longer found once
// the array changes length.
int32_t Contour::GetHistoriquePos() {
    // The history starts on the next 8-byte boundary behind the array.
    return (OffsetTableau() + fLongueur + 7) & ~7;
}

XPoint3 Contour::Montre(const XPoint3& p) const {
    XPoint3 q = p;
    if (fBase != nullptr)
        fBase->TransformePt(&q);
    return q;
}

// A colour forced by the base wins for display and parameters; WritePropre saves the contour's own
// colour.
uint32_t Contour::GetCouleurInt() {
    if (fBase != nullptr && fBase->CouleurForcee())
        return fBase->GetCouleurForcee();
    return fCouleurInt;
}

// --- the packed array ---

int32_t Contour::NbPointsStockes(const SousElContour* s) {
    // Anything that is not a run of points or arcs counts as a bare header, so the walker steps
    // over it. An arc entry takes two points, so nb = 3 means six.
    if (s == nullptr || s->nb <= 0)
        return 0;
    if (s->genre == kPoints)
        return s->nb;
    if (s->genre == kArcs)
        return 2 * int32_t(s->nb);
    return 0;
}

// Null starts the walk, and a previous result continues it. The offset is worked out before out is
// written, so the same pointer may serve as both, as in the loops below. A header announcing three
// points is followed by the next one 4 + 72 = 76 bytes further on.
bool Contour::GetSousElem(SousElContour* prev, SousElContour** out) {
    unsigned char* debut = GetFirstSousElem();
    int32_t offset = 0;
    if (prev != nullptr)
        offset = int32_t(reinterpret_cast<unsigned char*>(prev) - debut) + kTailleEntete +
                 kTaillePoint * NbPointsStockes(prev);
    if (offset < 0 || offset + kTailleEntete > fLongueur)
        return false;
    auto* s = reinterpret_cast<SousElContour*>(debut + offset);
    // A sub-element whose points would run past the array is not one.
    if (offset + kTailleEntete + kTaillePoint * NbPointsStockes(s) > fLongueur)
        return false;
    *out = s;
    return true;
}

int32_t Contour::GetNbPt() {
    int32_t n = 0;
    SousElContour* s = nullptr;
    while (GetSousElem(s, &s))
        n += NbPointsStockes(s);
    return n;
}

// Appends only the header. The caller must then add as many points as it announces, since AddPt
// does not update nb; until they are all there, GetSousElem does not return the sub-element. The
// record size taille is left to CouvrirTableau.
int16_t Contour::AddNewType(int16_t genre, int16_t nb) {
    if (uint64_t(OffsetTableau()) + uint64_t(fLongueur) + kTailleEntete > tailleMax)
        return -1;
    const SousElContour s{genre, nb};
    std::memcpy(GetFirstSousElem() + fLongueur, &s, sizeof s);
    fLongueur += kTailleEntete;
    return 0;
}

int16_t Contour::AddPt(const XPoint3& p) {
    // Summed in 64 bits so that the room check cannot wrap round.
    if (uint64_t(OffsetTableau()) + uint64_t(fLongueur) + kTaillePoint > tailleMax)
        return -1;
    PosePoint(GetFirstSousElem() + fLongueur, p);
    fLongueur += kTaillePoint;
    return 0;
}

// The index is not checked here; the caller keeps n below NbPointsStockes.
XPoint3& Contour::GetPnt(SousElContour* s, XPoint3& out, int32_t n) {
    out = Montre(LitPoint(Points(s) + kTaillePoint * n));
    return out;
}

// Stores p as given, so a shown point must not be passed back when the base has a transform. The
// result is the byte offset within the points, not an error code.
int32_t Contour::SetPnt(SousElContour* s, const XPoint3& p, int32_t n) {
    PosePoint(Points(s) + kTaillePoint * n, p);
    return kTaillePoint * n;
}

int16_t Contour::GetPtStocke(XPoint3* out, uint32_t n) {
    SousElContour* s = nullptr;
    // n counts through all sub-elements: with runs of 3 and 2 points, n = 4 leaves 1 after the
    // first run and so selects the second point of the second.
    uint64_t reste = n;
    while (GetSousElem(s, &s)) {
        const uint32_t k = uint32_t(NbPointsStockes(s));
        if (reste < k) {
            *out = LitPoint(Points(s) + kTaillePoint * reste);
            return 0;
        }
        reste -= k;
    }
    return -1;
}

int16_t Contour::GetPt(XPoint3* out, uint32_t n) {
    XPoint3 p;
    if (GetPtStocke(&p, n) != 0)
        return -1;
    *out = Montre(p);
    return 0;
}

// Takes stored coordinates and leaves fNormal alone; NormaleDesPoints brings the normal up to
// date.
int16_t Contour::SetPt(const XPoint3& p, uint32_t n) {
    SousElContour* s = nullptr;
    uint64_t reste = n;
    while (GetSousElem(s, &s)) {
        const uint32_t k = uint32_t(NbPointsStockes(s));
        if (reste < k) {
            SetPnt(s, p, int32_t(reste));
            return 0;
        }
        reste -= k;
    }
    return -1;
}

bool Contour::PlacePour(int32_t nbPoints, Historique* history) {
    if (nbPoints < 0)
        nbPoints = 0;
    // Room for one header, the points and, from the next 8-byte boundary, the history. For three
    // points the array takes 76 bytes.
    uint64_t besoin = uint64_t(OffsetTableau()) + kTailleEntete + uint64_t(kTaillePoint) * uint64_t(nbPoints);
    if (history != nullptr)
        besoin = ((besoin + 7) & ~uint64_t(7)) + history->GetTaille();
    // nb is a 16-bit signed field, so a longer run could not be described even if there were room.
    return nbPoints <= INT16_MAX && besoin <= tailleMax;
}

int16_t Contour::EcrireRun(const XPoint3* pts, int32_t n, Historique* history) {
    if (n < 0)
        n = 0;
    // Checked before the array is reset, so a refusal leaves the old contour intact and the
    // additions below cannot run out of room.
    if (!PlacePour(n, history))
        return -1;
    fLongueur = 0;
    AddNewType(kPoints, int16_t(n));
    for (int32_t i = 0; i < n; ++i)
        AddPt(pts[i]);
    // The history only counts as space here; it is neither written nor moved.
    CouvrirTableau(history);
    return 0;
}

void Contour::CouvrirTableau(Historique* history) {
    uint64_t besoin = uint64_t(OffsetTableau()) + uint64_t(fLongueur);
    if (history != nullptr)
        besoin = ((besoin + 7) & ~uint64_t(7)) + history->GetTaille();
    // taille only grows, and not beyond tailleMax; a shorter array leaves the record size as it
    // was.
    if (besoin > taille && besoin <= tailleMax)
        taille = uint32_t(besoin);
}

int16_t Contour::GetEncombrementSousElContour(SousElContour* s, XPoint3& min, XPoint3& max) {
    const int32_t n = NbPointsStockes(s);
    // The first point sets both corners, so the values passed in do not matter; without points
    // they are left as they were.
    for (int32_t i = 0; i < n; ++i) {
        XPoint3 p;
        GetPnt(s, p, i);
        if (i == 0) {
            min = max = p;
        } else {
            p.MAJLasso(min, max);
        }
    }
    return 1;
}

bool Contour::GetStyle(StyleHachure& out) {
    if (fBase == nullptr)
        return false;
    auto* liste = static_cast<SHachureListe*>(fBase->GetListeHachure());
    if (liste == nullptr)
        return false;
    // Looking up a style may lock the list. The style is copied while the pointer is still valid,
    // and the list is unlocked only if it was not already locked on entry.
    const bool wasLocked = liste->IsLocked();
    // Brush numbers start at 1; 0 or a number beyond the list gives no style.
    StyleHachure* s = fBrosse != 0 && fBrosse <= liste->GetNbElem() ? liste->GetStyle(fBrosse) : nullptr;
    if (s != nullptr)
        out = *s;
    if (!wasLocked)
        liste->Unlock();
    return s != nullptr;
}

// --- normal and plane ---

void Contour::CalculNormal() {
    // Looks for three points that span a plane, skipping repeats of the first and then points in
    // line with the first two. For (0,0,0), (0,0,0), (1,0,0), (2,0,0), (0,1,0) the fifth point
    // settles it and the normal is along Z. When the points run out, fNormal is left unchanged.
    XPoint3 p0, p1, p2;
    if (GetPt(&p0, 0) != 0 || GetPt(&p1, 1) != 0)
        return;
    uint32_t i = 2;
    while (p1 == p0) {
        if (GetPt(&p1, i++) != 0)
            return;
    }
    if (GetPt(&p2, i++) != 0)
        return;
    XPlan plan;
    plan.Init(p0, p1, p2);
    while (plan.GetNormal().EstVide()) {
        if (GetPt(&p2, i++) != 0)
            return;
        plan.Init(p0, p1, p2);
    }
    fNormal = plan.GetNormal();
    fNormal.Normer(1.0);
}

void Contour::NormaleDesPoints() {
    const XVecteur3 avant = fNormal;
    // Cleared first because CalculNormal reports failure only by leaving fNormal alone; if it is
    // still empty, the former normal is put back.
    fNormal = XVecteur3(0.0, 0.0, 0.0);
    CalculNormal();
    if (fNormal.EstVide())
        fNormal = avant;
}

XVecteur3 Contour::GetNormal(uint32_t) {
    // Calculated on first use and kept in fNormal. Points that span no plane give a null vector,
    // which callers have to test for.
    if (fNormal.EstVide())
        CalculNormal();
    XVecteur3 n = fNormal;
    if (!n.EstVide())
        n.Normer(1.0);
    return n;
}

void Contour::GetPlan(XPlan& plane, uint32_t) {
    // A contour without points gets a plane through the origin.
    XPoint3 p(0.0, 0.0, 0.0);
    GetPt(&p, 0);
    XVecteur3 n = GetNormal(0);
    if (fBase != nullptr && fBase->UseMatrice())
        fBase->TransformeVec(&n);
    plane.Init(p, n);
}

// --- file ---

int16_t Contour::ReadTableau(TKivFile* file) {
    // Checks every count against the announced length before storing anything, so a damaged record
    // cannot write past the buffer. fLongueur is set only at the end; since the readers clear it
    // first, a failure leaves an empty contour.
    int32_t longueur = 0;
    int16_t err = file->Read(&fReserveContour);
    err |= file->Read(&longueur);
    if (err != 0)
        return err;
    // The array must hold whole sub-elements and fit in the record's room.
    if (longueur < 0 || longueur % 4 != 0 || uint64_t(OffsetTableau()) + uint64_t(longueur) > tailleMax)
        return kErrTableau;
    unsigned char* debut = GetFirstSousElem();
    int32_t offset = 0;
    while (offset < longueur) {
        if (offset + kTailleEntete > longueur)
            return kErrTableau;
        SousElContour s{0, 0};
        err |= file->Read(&s.genre);
        err |= file->Read(&s.nb);
        if (err != 0)
            return err;
        // A negative count would pass as zero points in NbPointsStockes, so it has to be refused
        // here.
        if (s.nb < 0)
            return kErrTableau;
        const int32_t n = NbPointsStockes(&s);
        if (int64_t(offset) + kTailleEntete + int64_t(kTaillePoint) * n > longueur)
            return kErrTableau;
        std::memcpy(debut + offset, &s, sizeof s);
        offset += kTailleEntete;
        for (int32_t i = 0; i < n; ++i) {
            double v[3] = {0.0, 0.0, 0.0};
            err |= file->Read(&v[0]);
            err |= file->Read(&v[1]);
            err |= file->Read(&v[2]);
            if (err != 0)
                return err;
            PosePoint(debut + offset, XPoint3(v[0], v[1], v[2]));
            offset += kTaillePoint;
        }
    }
    fLongueur = longueur;
    return 0;
}

int16_t Contour::ReadPropre(TKivFile* file, bool couleur) {
    int16_t err = 0;
    // Read190606 passes false because its records hold no interior colour; fCouleurInt then keeps
    // the value it had.
    if (couleur)
        err |= file->ReadColor(&fCouleurInt);
    err |= file->Read(&fExt0);
    err |= file->Read(&fExt1);
    err |= file->Read(&fExt2);
    err |= file->Read(&fExtVal);
    err |= file->Read(&fNormal.x);
    err |= file->Read(&fNormal.y);
    err |= file->Read(&fNormal.z);
    if (err != 0)
        return err;
    return ReadTableau(file);
}

int16_t Contour::Read(TKivFile* file) {
    // Cleared before anything is read, so that no old points remain if the read fails.
    fLongueur = 0;
    int16_t err = ElementTEB::Read(file);
    if (err != 0)
        return err;
    return ReadPropre(file, true);
}

int16_t Contour::Read190606(TKivFile* file) {
    fLongueur = 0;
    int16_t err = ElementTEB::Read(file);
    if (err != 0)
        return err;
    return ReadPropre(file, false);
}

int16_t Contour::Read170200(TKivFile* file) {
    fLongueur = 0;
    int16_t err = ElementTEB::Read(file);
    if (err != 0)
        return err;
    // These records hold only the common part and the array, so the fields between them get fixed
    // values, with the normal along Z.
    fExt0 = fExt1 = fExt2 = 0;
    fExtVal = 100.0;
    fNormal = XVecteur3(0.0, 0.0, 1.0);
    return ReadTableau(file);
}

int16_t Contour::WritePropre(TKivFile* file) {
    int16_t err = file->Write(fCouleurInt);
    err |= file->Write(fExt0);
    err |= file->Write(fExt1);
    err |= file->Write(fExt2);
    err |= file->Write(fExtVal);
    err |= file->Write(fNormal.x);
    err |= file->Write(fNormal.y);
    err |= file->Write(fNormal.z);
    err |= file->Write(fReserveContour);
    // The length goes before the sub-elements because ReadTableau uses it to know where to stop.
    // The order of all fields here must match ReadPropre.
    err |= file->Write(fLongueur);
    SousElContour* s = nullptr;
    while (GetSousElem(s, &s)) {
        err |= file->Write(s->genre);
        err |= file->Write(s->nb);
        const int32_t n = NbPointsStockes(s);
        for (int32_t i = 0; i < n; ++i) {
            const XPoint3 p = LitPoint(Points(s) + kTaillePoint * i);
            err |= file->Write(p.x);
            err |= file->Write(p.y);
            err |= file->Write(p.z);
        }
    }
    return err;
}

int16_t Contour::Write(TKivFile* file) {
    int16_t err = ElementTEB::Write(file);
    err |= WritePropre(file);
    return err;
}

void Contour::DoNeedDiskSpace(int32_t& size) {
    ElementTEB::DoNeedDiskSpace(size);
    size += kTailleDisquePropre;
    SousElContour* s = nullptr;
    // Must count the same sub-elements that WritePropre writes; a single run of three points adds
    // 76 bytes.
    while (GetSousElem(s, &s))
        size += kTailleEntete + kTaillePoint * NbPointsStockes(s);
}

void Contour::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The cast is valid for this genre only; the common part is filled for other blocks too.
    if (params->fGenre == ElemParam::kGenreContour) {
        auto* p = static_cast<ContourParam*>(params);
        p->fTypeTrait.Set(fTexture);
        p->fEpaisseur.Set(fEpaisseur);
        p->fHachure.Set(fBrosse);
        p->fOptionsContour[0] = (fFlags & kFerme) != 0 ? 1 : 0;
        p->fOptionsContour[1] = (fFlags & kRempli) != 0 ? 1 : 0;
        p->fOptionsContour[2] = (fFlags & kFace) != 0 ? 1 : 0;
        p->fOptionsContour[3] = (fFlags & kTrace) != 0 ? 1 : 0;
        p->fUnique = (fFlags & kCouleurPleine) != 0 ? 1 : 0;
        p->fCouleurInterieure.Set(GetCouleurInt());
        p->fCouleur.Set(GetCouleur(1));
    }
    GetElemParam(params);
}

// --- drawing ---

void Contour::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    kiv::database::PrepareTrace(*this, dessin);
    contexte->DrawContour(*this, dessin);
    // Comes after DrawContour, so whatever it draws lies over the contour.
    kiv::database::TraceSelection(*this, dessin);
}

int16_t Contour::CoupeGreen(TDessin* dessin) {
    unsigned char resultat = 0;
    // The visitor is given the address of resultat, so the answer is read only after the explosion
    // has run.
    PACoupePlan visiteur(dessin, &resultat);
    DoExplosionContourBase(visiteur);
    return resultat;
}

int16_t Contour::CalculEncombrement() {
    XPoint3 min(0.0, 0.0, 0.0), max(0.0, 0.0, 0.0);
    ProcEncombrement visiteur(&min, &max);
    DoExplosionContour(visiteur);
    SetEncombrement(&min, &max);
    return 1;
}

// --- transforms ---

int16_t Contour::ModifierElem(TMatrice4* m, unsigned char force) {
    Modified();
    Historique* h = nullptr;
    // With a history, only the history is transformed and the array waits for a rebuild; force 1
    // moves the points and the normal directly.
    if (GetHistorique(&h) == 0 && force != 1) {
        h->Modifier(m);
        return 1;
    }
    // The normal is transformed as the difference of two points, so a translation cancels out:
    // moved by (10,0,0), (0,0,1) stays (0,0,1). A scale does change its length, which GetNormal
    // evens out.
    XPoint3 vec[2] = {XPoint3(0.0, 0.0, 0.0), XPoint3(fNormal.x, fNormal.y, fNormal.z)};
    m->Transforme(vec, 2);
    fNormal = vec[1] - vec[0];
    SousElContour* s = nullptr;
    while (GetSousElem(s, &s)) {
        const int32_t n = NbPointsStockes(s);
        for (int32_t i = 0; i < n; ++i) {
            XPoint3 p = LitPoint(Points(s) + kTaillePoint * i);
            m->Transforme(&p, 1);
            SetPnt(s, p, i);
        }
    }
    return 1;
}

// --- picking ---

uint32_t Contour::CoinProche(XPoint3* p) {
    // A result of 0 can mean the first point or that there was none to compare. Of equally near
    // points the first one wins.
    double meilleure = 2e20;
    uint32_t reponse = 0;
    XPoint3 q;
    for (uint32_t i = 0; GetPt(&q, i) == 0; ++i) {
        const double d = Distance(*p, q);
        if (d < meilleure) {
            meilleure = d;
            reponse = i;
        }
    }
    return reponse;
}

namespace {

// The nearest point of the contour: inside a filled contour the projection
// onto its plane, else the nearest point of the outline (the perspective
// run's service); false when that service cannot answer.
bool Proche(Contour& c, XPoint3* p) {
    if ((c.GetFlags() & Contour::kRempli) != 0) {
        XPlan plan;
        c.GetPlan(plan, 0);
        // The projection replaces the caller's point even when it falls outside, so the outline
        // search below starts from the projected point.
        if (!plan.GetNormal().EstVide()) {
            *p = plan.Projette(*p);
            if (c.Contient(*p))
                return true;
        }
    }
    return kiv::elements::GetServicesContour().Proche(c, p);
}

}  // namespace

void Contour::PointProche(XPoint3* p) {
    Proche(*this, p);
}

double Contour::DistPtElem(XPoint3* p) {
    if ((fFlags & kRempli) != 0 && Contient(*p))
        return 0.0;
    // The search runs on a copy, because the distance has to be measured from the point as it was
    // given.
    XPoint3 q = *p;
    // Without the run's nearest-point service the contour is never near.
    if (!Proche(*this, &q))
        return 2e20;
    return Distance(*p, q);
}

// --- copies between databases ---

void Contour::MajListeAnnexe(BaseDD* source) {
    // A brush number only has meaning within its own database's list. The style is therefore
    // copied from the source list and added to this base's list, and fBrosse takes the number it
    // gets there.
    ElemBase::MajListeAnnexe(source);
    if (source == nullptr || fBase == nullptr)
        return;
    auto* de = static_cast<SHachureListe*>(source->GetListeHachure());
    auto* vers = static_cast<SHachureListe*>(fBase->GetListeHachure());
    if (de == nullptr || vers == nullptr)
        return;
    const bool wasLocked = de->IsLocked();
    StyleHachure* style = fBrosse != 0 && fBrosse <= de->GetNbElem() ? de->GetStyle(fBrosse) : nullptr;
    StyleHachure copie;
    if (style != nullptr)
        copie = *style;
    if (!wasLocked)
        de->Unlock();
    const uint32_t n = style != nullptr ? vers->AddElem(&copie) : 0;
    // When no style was found or it could not be added, the contour falls back to brush 1.
    fBrosse = n == 0 ? 1 : n;
}

// --- the four-point face ---

Contour4::Contour4() : fTableau{} {
    // The size must include the derived buffer before the additions below, which check against
    // tailleMax. The four points made here give Set4Pt its slots to fill.
    taille = tailleMax = sizeof(Contour4);
    fLongueur = 0;
    AddNewType(kPoints, 4);
    for (int i = 0; i < 4; ++i)
        AddPt(XPoint3(0.0, 0.0, 0.0));
}

// Drops each point that is close to the last one kept. Four points fill the slots, and with three
// the last is repeated, so A, B, B, C is stored as A, B, C, C and the count stays at four. With
// fewer than three the stored points do not change. The first and last points are not compared
// with each other.
void Contour4::Set4Pt(const XPoint3* pts) {
    XPoint3 gardes[4];
    int n = 0;
    gardes[n++] = pts[0];
    for (int i = 1; i < 4; ++i)
        if (!pts[i].EstProcheDe(gardes[n - 1]))
            gardes[n++] = pts[i];
    SousElContour* s = nullptr;
    if (GetSousElem(nullptr, &s) && NbPointsStockes(s) >= 4) {
        if (n == 4) {
            for (int i = 0; i < 4; ++i)
                SetPnt(s, gardes[i], i);
        } else if (n == 3) {
            for (int i = 0; i < 3; ++i)
                SetPnt(s, gardes[i], i);
            SetPnt(s, gardes[2], 3);
        }
    }
    // Works from the stored array, so it has to follow the writes above; if the points span no
    // plane, the previous normal stays.
    CalculNormal();
}
