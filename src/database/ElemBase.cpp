/*
 * Holds the behaviour common to the database's elements: family links, layer, life and death, the
 * file form of the common part, and the history kept inside the record. Elements name each other
 * by number, 0 meaning none, and the database turns a number into a record. A parent holds its
 * first child, and each child holds one sibling link for its father's chain and another for its
 * mother's. Changes of links or place are reported to the database's indexes, and family walks
 * share one visit budget so that damaged links cannot loop forever. Many of the geometry and
 * attribute methods here are neutral answers for an element that has nothing of the kind.
 */
#include "database/ElemBase.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/IndexFamille.h"
#include "database/ElemFabrique.h"
#include "database/ServicesBDD.h"
#include "foundation/Table.h"
#include "foundation/TKivFile.h"
#include "geometry/Droite.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"

namespace {

// Both are shared by nested walks: the visits left, and how many MarcheFamille objects are alive.
uint64_t gBudgetFamille = 0;
int gProfondeurFamille = 0;

// Stores the low byte first, whatever the machine's order, and moves the cursor on: 0x1234 becomes
// 34 12.
void PutU16(unsigned char*& p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p += 2;
}

void PutU32(unsigned char*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
    p += 4;
}

}  // namespace

// The outermost walk sets the budget and the nested ones spend it. A base of 100 elements allows
// 408 visits, which leaves room for elements reached through both parents yet ends a walk caught
// in a ring of links. The depth limit guards the call stack.
MarcheFamille::MarcheFamille(const ElemBase* element) {
    if (gProfondeurFamille == 0) {
        BaseDD* base = element != nullptr ? element->GetBase() : nullptr;
        uint64_t n = base != nullptr ? base->GetNbElem() : 0;
        gBudgetFamille = 4 * n + 8;
    }
    ++gProfondeurFamille;
    fContinuer = gProfondeurFamille <= kProfondeurMax && gBudgetFamille > 0;
    if (gBudgetFamille > 0)
        --gBudgetFamille;
}

// The depth was raised even for a refused walk, so it is lowered without a test. The object must
// live until the children have been visited, or the next one would count as outermost and refill
// the budget.
MarcheFamille::~MarcheFamille() {
    --gProfondeurFamille;
}

// Returns 0 when the history has no valid size or the sum would pass 32 bits, so callers must take
// 0 as a refusal and not as a size.
uint32_t TailleAvecHistorique(uint32_t fixedSize, uint32_t nbPntC, uint32_t nbParam) {
    uint32_t h = Historique::TailleMemoire(nbPntC, nbParam);
    if (h == 0 || fixedSize > UINT32_MAX - h)
        return 0;
    return fixedSize + h;
}

ElemBase::ElemBase(const ElemBase& source) : ElemListe(source) {
    *this = source;
}

ElemBase& ElemBase::operator=(const ElemBase& source) {
    if (this == &source)
        return *this;
    // The copy carries the source's identifier: the indexes hear of the
    // record by the place it had.
    const uint32_t place = GetID();
    ElemListe::operator=(source);
    fIDPere = source.fIDPere;
    fIDFrereP = source.fIDFrereP;
    fIDMere = source.fIDMere;
    fIDFrereM = source.fIDFrereM;
    fIDFils = source.fIDFils;
    fNbUtilisation = source.fNbUtilisation;
    fReserve = source.fReserve;
    fCalque = source.fCalque;
    fNumPlan = source.fNumPlan;
    fFlags = source.fFlags;
    fNaissance = source.fNaissance;
    fDeces = source.fDeces;
    fOptions[0] = source.fOptions[0];
    fOptions[1] = source.fOptions[1];
    fReference = source.fReference;
    // The destructor gives the display lists back, so sharing the source's numbers would have the
    // same list deleted twice.
    fIndexGL = 0;
    fIndexGreenGL = 0;
    fBase = source.fBase;
    fDrawingFlags = source.fDrawingFlags;
    // Comes last because it reads the base and the parents just copied.
    NoterChangement(place);
    return *this;
}

ElemBase::~ElemBase() {
    auto& services = kiv::database::GetServicesBDD();
    if (fIndexGL != 0)
        services.SupprimerListeGL(fIndexGL);
    if (fIndexGreenGL != 0)
        services.SupprimerListeGL(fIndexGreenGL);
    fIndexGL = fIndexGreenGL = 0;
}

ElemBase* ElemBase::Element(uint32_t id) const {
    if (fBase == nullptr || id == 0)
        return nullptr;
    return fBase->GetElem(id);
}

// ---------------------------------------------------------------------------
// The list record's operations.

void ElemBase::CorrigeID(Table* renumbering) {
    ElemListe::CorrigeID(renumbering);
    uint32_t* links[5] = {&fIDPere, &fIDFrereP, &fIDMere, &fIDFrereM, &fIDFils};
    for (uint32_t* l : links)
        if (*l != 0)
            *l = NouvelID(renumbering, *l);
    Historique* h = nullptr;
    if (GetHistorique(&h) != 0 || h == nullptr)
        return;
    uint32_t limit = renumbering != nullptr ? renumbering->GetNbElem() : 0;
    for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
        PntC* p = nullptr;
        h->GetPntCPtr(&p, i);
        if (p->GetId1() != 0 && p->GetId1() <= limit)
            p->SetId1(NouvelID(renumbering, p->GetId1()));
        if (p->GetId2() != 0 && p->GetId2() <= limit)
            p->SetId2(NouvelID(renumbering, p->GetId2()));
    }
}

// Adjusts the record that has this element's number in the target list: it must look elements up
// in its new base, and must not own the display lists of the original. The base becomes null when
// the target is not a BaseDD.
int16_t ElemBase::EClone(Liste* target) {
    if (target == nullptr)
        return 0;
    bool wasLocked = target->IsLocked();
    ElemListe* r = target->GetElement(GetID());
    if (r != nullptr) {
        ElemBase* copy = static_cast<ElemBase*>(r);
        copy->fBase = dynamic_cast<BaseDD*>(target);
        copy->fIndexGL = 0;
        copy->fIndexGreenGL = 0;
    }
    if (!wasLocked)
        target->Unlock();
    return 0;
}

// Being dead is not enough: while the use count is above 0, history points may still name this
// number.
bool ElemBase::EstEffacable() {
    return Is(ElemFlag::kMort) && fNbUtilisation == 0;
}

bool ElemBase::Edit(TKivDoc*) {
    return false;
}

int16_t ElemBase::Read(TKivFile* file) {
    // The 66 bytes of the record's common part, decoded where the read
    // buffer holds them whole.
    if (const unsigned char* p = file->Prendre(kTailleEnteteDisque)) {
        // The offsets must follow the order used in WriteEntete. The five links start at 6 and
        // take 20 bytes, so the use count is at 26; the four drawing words start at 50 and end at
        // 66.
        fCalque = TKivFile::U16(p);
        fNumPlan = TKivFile::U32(p + 2);
        fIDPere = TKivFile::U32(p + 6);
        fIDFrereP = TKivFile::U32(p + 10);
        fIDMere = TKivFile::U32(p + 14);
        fIDFrereM = TKivFile::U32(p + 18);
        fIDFils = TKivFile::U32(p + 22);
        fNbUtilisation = TKivFile::I32(p + 26);
        fReserve = TKivFile::I16(p + 30);
        fFlags = TKivFile::U32(p + 32);
        fNaissance = TKivFile::U32(p + 36);
        fDeces = TKivFile::U32(p + 40);
        fOptions[0] = p[44];
        fOptions[1] = p[45];
        fReference = TKivFile::I32(p + 46);
        for (int i = 0; i < 4; ++i)
            fDrawingFlags.SetFlag(i, TKivFile::U32(p + 50 + 4 * i));
        NoterChangement();
        return 0;
    }
    // The slow path reads into locals, so a failed read leaves the record unchanged. The errors
    // are gathered with |= and tested once.
    uint16_t calque = 0;
    uint32_t numPlan = 0;
    uint32_t links[5] = {};
    int32_t nbUtil = 0;
    int16_t reserve = 0;
    uint32_t flags = 0;
    uint32_t naissance = 0;
    uint32_t deces = 0;
    unsigned char options[2] = {};
    int32_t reference = 0;
    DFlag drawing;
    int16_t err = file->Read(&calque);
    err |= file->Read(&numPlan);
    for (uint32_t& l : links)
        err |= file->Read(&l);
    err |= file->Read(&nbUtil);
    err |= file->Read(&reserve);
    err |= file->Read(&flags);
    err |= file->Read(&naissance);
    err |= file->Read(&deces);
    err |= file->Read(&options[0]);
    err |= file->Read(&options[1]);
    err |= file->Read(&reference);
    err |= drawing.Read(file);
    if (err != 0)
        return err;
    fCalque = calque;
    fNumPlan = numPlan;
    fIDPere = links[0];
    fIDFrereP = links[1];
    fIDMere = links[2];
    fIDFrereM = links[3];
    fIDFils = links[4];
    fNbUtilisation = nbUtil;
    fReserve = reserve;
    fFlags = flags;
    fNaissance = naissance;
    fDeces = deces;
    fOptions[0] = options[0];
    fOptions[1] = options[1];
    fReference = reference;
    fDrawingFlags = drawing;
    NoterChangement();
    return 0;
}

// Writes three leading words and then the common part in the order Read expects. The block takes
// 12 + 50 = 62 bytes, and the drawing flags follow through their own Write.
int16_t ElemBase::WriteEntete(TKivFile* file) {
    int32_t disk = 0;
    DoNeedDiskSpace(disk);
    DoNeedDiskSpaceHistoriques(disk);
    // The third word is a size given by the kind, or kTailleOrigine when it gives none, plus the
    // disk size of the history if there is one.
    uint32_t sizeWord = ElemFabrique::TailleOrigine(this);
    if (sizeWord == 0)
        sizeWord = kTailleOrigine;
    Historique* h = nullptr;
    if (GetHistorique(&h) == 0 && h != nullptr)
        sizeWord += Historique::TailleDisque(h->GetNbPntC(), h->GetNbParam());
    unsigned char block[62];
    unsigned char* p = block;
    PutU32(p, static_cast<uint32_t>(GetType()));
    // The length leaves out the type word and itself: a record of 100 bytes on disk announces 92.
    PutU32(p, static_cast<uint32_t>(disk - 8));
    PutU32(p, sizeWord);
    PutU16(p, fCalque);
    PutU32(p, fNumPlan);
    PutU32(p, fIDPere);
    PutU32(p, fIDFrereP);
    PutU32(p, fIDMere);
    PutU32(p, fIDFrereM);
    PutU32(p, fIDFils);
    PutU32(p, static_cast<uint32_t>(fNbUtilisation));
    PutU16(p, static_cast<uint16_t>(fReserve));
    PutU32(p, fFlags);
    PutU32(p, fNaissance);
    PutU32(p, fDeces);
    *p++ = fOptions[0];
    *p++ = fOptions[1];
    PutU32(p, static_cast<uint32_t>(fReference));
    int16_t err = file->Write(block, static_cast<int32_t>(p - block));
    err |= fDrawingFlags.Write(file);
    return err;
}

int16_t ElemBase::Write(TKivFile* file) {
    return WriteEntete(file);
}

void ElemBase::DoNeedDiskSpace(int32_t& size) {
    size += kTailleDisque;
}

// ---------------------------------------------------------------------------
// Attributes.

void ElemBase::GetVElemParam(ElemParam* params) {
    GetElemParam(params);
}

uint32_t ElemBase::GetCouleur(unsigned char) {
    return 0;
}

uint32_t ElemBase::GetCouleurFac() {
    return GetCouleur(0);
}

uint32_t ElemBase::GetCouleurSeg() {
    return GetCouleur(0);
}

void ElemBase::SetCouleur(uint32_t) {}

int16_t ElemBase::GetEpaisseur() {
    return 0;
}

int16_t ElemBase::GetTexture() {
    return 0;
}

uint32_t ElemBase::GetBrosse() {
    return 0;
}

uint32_t ElemBase::GetPattern() {
    return 0;
}

void ElemBase::SetBrosse(uint32_t) {}

void ElemBase::SetTexture(int16_t) {}

void ElemBase::SetEpaisseur(int16_t) {}

// ---------------------------------------------------------------------------
// Geometry.

int16_t ElemBase::CalculEncombrement() {
    return 0;
}

int16_t ElemBase::GetEncombrement(XPoint3*, XPoint3*) {
    return 0;
}

int16_t ElemBase::GetCentreRayonEncombrement(XPoint3* centre, double* radius) {
    XPoint3 min;
    XPoint3 max;
    int16_t answer = GetEncombrement(&min, &max);
    XPoint3 c((min.x + max.x) / 2.0, (min.y + max.y) / 2.0, (min.z + max.z) / 2.0);
    if (centre != nullptr)
        *centre = c;
    // The radius is the sum of the three half sides, never less than the half diagonal. A box of 4
    // by 2 by 2 gives 2 + 1 + 1 = 4, where the half diagonal is about 2.45.
    if (radius != nullptr)
        *radius = std::fabs(max.x - c.x) + std::fabs(max.y - c.y) + std::fabs(max.z - c.z);
    return answer;
}

bool ElemBase::EstVide() {
    return true;
}

int16_t ElemBase::ModifierElem(TMatrice4*, unsigned char) {
    return 0;
}

// The value is large so that an element with no distance of its own loses a search for the nearest
// one.
double ElemBase::DistPtElem(XPoint3*) {
    return 2147483647.0;
}

// A negative place means the record has no room for a history; GetHistorique and GetNewHistorique
// then refuse.
int32_t ElemBase::GetHistoriquePos() {
    return -1;
}

int16_t ElemBase::ChangeTaille() {
    return 0;
}

int16_t ElemBase::ExecuteHisto(Historique*) {
    return -1;
}

int16_t ElemBase::GetPt(XPoint3*, uint32_t) {
    return -1;
}

uint32_t ElemBase::CoinProche(XPoint3*) {
    return 0;
}

// Returns the index, from 0, of the segment nearest to p, or -1. With a drawing, the distance is
// measured to the point where the line cuts the working plane, and lines parallel to that plane
// are passed over. Without one, it is measured straight to the line. On equal distances the lower
// index wins.
int32_t ElemBase::SegProche(XPoint3* p, TDessin* dessin) {
    if (p == nullptr)
        return -1;
    XPlan travail;
    bool withPlane = dessin != nullptr && kiv::database::GetServicesBDD().PlanTravail(dessin, travail);
    if (dessin != nullptr && !withPlane)
        return -1;
    double best = 2e20;
    int32_t found = -1;
    uint32_t n = GetNbSegment();
    for (uint32_t i = 0; i < n; ++i) {
        XDroite line;
        // GetSeg gives the infinite line, so the ends of the segment do not count: for a segment
        // from (0,0,0) to (1,0,0), the point (5,1,0) is at distance 1.
        GetSeg(line, i);
        double d = 0.0;
        if (withPlane) {
            XPoint3 cut;
            if (travail.EstParallele(line.GetDir()))
                continue;
            if (!static_cast<const XDroiteInfinie&>(line).Intersection(travail, cut))
                continue;
            d = (cut - *p).Norme();
        } else {
            d = (static_cast<const XDroiteInfinie&>(line).PlusProche(*p) - *p).Norme();
        }
        if (d < best) {
            best = d;
            found = static_cast<int32_t>(i);
        }
    }
    return found;
}

int32_t ElemBase::FaceProche(XPoint3*, TDessin*, uint32_t) {
    return -1;
}

void ElemBase::PointProche(XPoint3*) {}

XVecteur3 ElemBase::VecteurNormal(XVecteur3, XPoint3*) {
    return XVecteur3(1.0, 0.0, 0.0);
}

void ElemBase::GetPlan(XPlan& plane, uint32_t) {
    plane.Init();
}

bool ElemBase::IsPlan() {
    return false;
}

uint32_t ElemBase::GetNbSegment() {
    return 0;
}

void ElemBase::GetSegment(uint32_t, XPoint3& a, XPoint3& b) {
    a = XPoint3(0.0, 0.0, 0.0);
    b = XPoint3(0.0, 0.0, 0.0);
}

void ElemBase::GetSeg(XDroite& line, uint32_t n) {
    XPoint3 a;
    XPoint3 b;
    GetSegment(n, a, b);
    line.Init(a, b);
    line.SetInfini();
}

XVecteur3 ElemBase::GetNormal(uint32_t) {
    return XVecteur3(0.0, 0.0, 1.0);
}

void ElemBase::GetOrigine(XPoint3* out) {
    if (out != nullptr)
        *out = XPoint3(0.0, 0.0, 0.0);
}

bool ElemBase::IsIn(EqListe*) {
    return false;
}

// ---------------------------------------------------------------------------
// Layers and drawings.

namespace {

// The topmost ancestor reached through existing fathers; the element itself
// without one.
ElemBase* Sommet(ElemBase* e) {
    ElemBase* top = e;
    // The guard allows at most as many steps as there are elements, which ends the climb if
    // fathers form a ring.
    uint32_t guard = e->GetBase() != nullptr ? e->GetBase()->GetNbElem() : 0;
    while (top->GetIDPere() != 0 && guard-- > 0) {
        ElemBase* f = e->Element(top->GetIDPere());
        if (f == nullptr || f == top)
            break;
        top = f;
    }
    return top;
}

}  // namespace

// A child answers with the layer of its topmost father; its own fCalque counts only when it is
// itself the top. Mothers are not followed.
uint16_t ElemBase::GetCalque() {
    return Sommet(this)->fCalque;
}

DFlag ElemBase::GetDrawingFlag() {
    return Sommet(this)->fDrawingFlags;
}

// Writes this element's own flags, whereas GetDrawingFlag reads those of the topmost father. On a
// child, the change therefore does not show through the getter.
void ElemBase::SetDrawingFlag(uint16_t n, unsigned char on) {
    if (on != 0)
        fDrawingFlags.SetON(n);
    else
        fDrawingFlags.SetOFF(n);
}

namespace {

// Calls f on the element first and then on its descendants, depth first. An element whose father
// and mother both belong to the family is met twice. Since the next child is found after f has run
// on the current one, f must leave the sibling links usable.
template <class F>
void PourFamille(ElemBase* e, F&& f) {
    MarcheFamille walk(e);
    if (!walk.Continuer())
        return;
    f(e);
    BaseDD* base = e->GetBase();
    uint32_t guard = base != nullptr ? base->GetNbElem() : 0;
    for (ElemBase* c = e->GetFirstEnfant(); c != nullptr && guard-- > 0; c = e->GetNextEnfant(c))
        PourFamille(c, f);
}

}  // namespace

void ElemBase::SetDrawingFlagFamille(uint16_t n, unsigned char on) {
    PourFamille(this, [n, on](ElemBase* e) { e->SetDrawingFlag(n, on); });
}

// UpdateCalque works from the topmost father's layer, so on a child the flags may not follow n.
// SetCalqueFamille goes from parent to child, so when started at the top, the new number is in
// place before the children compute their flags.
void ElemBase::SetCalque(uint16_t n) {
    fCalque = n;
    UpdateCalque();
}

void ElemBase::SetCalqueFamille(uint16_t n) {
    PourFamille(this, [n](ElemBase* e) { e->SetCalque(n); });
}

// Turns the layer's state into flags on the element, so it must run again when the layer's state
// changes. An element on a layer that is not active also loses its selection.
void ElemBase::UpdateCalque() {
    if (fBase == nullptr)
        return;
    LCalque* layers = fBase->GetListeCalque();
    if (layers == nullptr)
        return;
    bool wasLocked = layers->IsLocked();
    ECalque* layer = layers->GetCalque(GetCalque());
    // A number with no layer behind it counts as an active layer, so the element stays drawn and
    // pickable.
    if (layer == nullptr) {
        FlagON(ElemFlag::kCalqueAffiche | ElemFlag::kCalqueActif);
    } else {
        switch (layer->GetState()) {
        case ECalque::kCache:
            FlagOFF(ElemFlag::kCalqueAffiche | ElemFlag::kCalqueActif | ElemFlag::kSelection);
            break;
        case ECalque::kVisible:
            FlagON(ElemFlag::kCalqueAffiche);
            FlagOFF(ElemFlag::kCalqueActif | ElemFlag::kSelection);
            break;
        default:
            FlagON(ElemFlag::kCalqueAffiche | ElemFlag::kCalqueActif);
            break;
        }
    }
    if (!wasLocked)
        layers->Unlock();
}

// A layer number has meaning only within its own list, so it is translated by name: if layer 5 of
// the source has the same name as layer 2 here, the element gets 2. A missing name is added to
// this base's list.
void ElemBase::MajListeAnnexe(BaseDD* source) {
    if (source == nullptr || fBase == nullptr)
        return;
    LCalque* from = source->GetListeCalque();
    LCalque* to = fBase->GetListeCalque();
    if (from == nullptr || to == nullptr)
        return;
    bool wasLocked = from->IsLocked();
    ECalque* layer = from->GetCalque(GetCalque());
    uint32_t n = to->AddElem(layer);
    if (!wasLocked)
        from->Unlock();
    // With no layer, no room, or a number too large for 16 bits, the element goes to layer 1.
    fCalque = static_cast<uint16_t>(n == 0 || n > 0xFFFF ? 1 : n);
}

// ---------------------------------------------------------------------------
// Parameters.

int16_t ElemBase::IElemBase(BaseDD* base, ElemParam* params) {
    // The base is set first so that SetElemParam can reach it. The flags come after the
    // parameters, so flags set by SetElemParam do not survive.
    fBase = base;
    if (params != nullptr)
        SetElemParam(params);
    fFlags = ElemFlag::kInitial;
    fNaissance = base != nullptr ? base->GetNOFonc() : 0;
    fDeces = 0;
    NoterBoite();
    return 0;
}

// ---------------------------------------------------------------------------
// Families.

ElemBase* ElemBase::GetFirstEnfant() {
    return Element(fIDFils);
}

ElemBase* ElemBase::GetFirstEnfant(int32_t type) {
    ElemBase* c = GetFirstEnfant();
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    while (c != nullptr && c->GetType() != type && guard-- > 0)
        c = GetNextEnfant(c);
    // The type is tested again because the loop may also end on the guard, with a child of another
    // type in hand.
    return c != nullptr && c->GetType() == type ? c : nullptr;
}

// Follows the father link if this element is the child's father, otherwise the mother link. When
// it is both, the father's chain is used. A child that names this element as neither parent ends
// the walk.
ElemBase* ElemBase::GetNextEnfant(ElemBase* child) {
    if (child == nullptr)
        return nullptr;
    uint32_t me = GetID();
    if (child->fIDPere == me)
        return Element(child->fIDFrereP);
    if (child->fIDMere == me)
        return Element(child->fIDFrereM);
    return nullptr;
}

ElemBase* ElemBase::GetNextEnfant(ElemBase* child, int32_t type) {
    ElemBase* c = GetNextEnfant(child);
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    while (c != nullptr && c->GetType() != type && guard-- > 0)
        c = GetNextEnfant(c);
    return c != nullptr && c->GetType() == type ? c : nullptr;
}

uint32_t ElemBase::GetLastEnfantID() {
    uint32_t last = 0;
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        last = c->GetID();
    return last;
}

// An element reached through both parents is counted at each visit, and a walk cut short by the
// budget gives a smaller number.
uint32_t ElemBase::GetNbElemFamille() {
    uint32_t n = 0;
    PourFamille(this, [&n](ElemBase*) { ++n; });
    return n;
}

uint32_t ElemBase::GetTailleFamille() {
    uint32_t n = 0;
    PourFamille(this, [&n](ElemBase* e) { n += e->GetTaille(); });
    return n;
}

// Rebuilds the chain of children from the parent numbers the children hold, leaving out those with
// a death operation. With children 4, 7 and 9, the first child becomes 4, 4 leads to 7, 7 to 9,
// and 9 to 0.
void ElemBase::MiseAJourFamille(unsigned char repairOthers) {
    fIDFils = 0;
    if (fBase == nullptr)
        return;
    uint32_t me = GetID();
    ElemBase* previous = nullptr;
    uint32_t count = fBase->GetNbElem();
    // The records that may name this element, in identifier order: the
    // chain comes out as a walk of every record would make it.
    std::vector<uint32_t> candidats;
    fBase->GetIndexFamille().Candidats(*fBase, me, candidats);
    // The walk leaves the list locked as reading every record would.
    if (count > 0)
        fBase->GetElem(1);
    for (uint32_t id : candidats) {
        // The candidates come in rising order, so the first number past the end of the list
        // finishes the search.
        if (id > count)
            break;
        ElemBase* c = fBase->GetElem(id);
        if (c == nullptr || c->fDeces != 0 || c == this)
            continue;
        bool father = c->fIDPere == me;
        bool mother = c->fIDMere == me;
        if (!father && !mother)
            continue;
        // The child becomes the end of the chain until another one is found, which clears any old
        // link left behind.
        if (father)
            c->fIDFrereP = 0;
        if (mother)
            c->fIDFrereM = 0;
        // The link set on the previous child must be the one GetNextEnfant will read, hence the
        // father test first here too.
        if (previous == nullptr)
            fIDFils = id;
        else if (previous->fIDPere == me)
            previous->fIDFrereP = id;
        else
            previous->fIDFrereM = id;
        previous = c;
        // The child's other parent has its chain rebuilt as well. Passing 0 keeps this to one
        // level; passing 1 would make two parents of the same child call each other without end.
        if (repairOthers == 1) {
            if (c->fIDPere != 0 && c->fIDPere != me) {
                ElemBase* other = fBase->GetElem(c->fIDPere);
                if (other != nullptr)
                    other->MiseAJourFamille(0);
            }
            if (c->fIDMere != 0 && c->fIDMere != me) {
                ElemBase* other = fBase->GetElem(c->fIDMere);
                if (other != nullptr)
                    other->MiseAJourFamille(0);
            }
        }
    }
}

void ElemBase::NoterLien(uint32_t parent) {
    if (fBase != nullptr)
        fBase->NoterLien(GetID(), parent);
}

void ElemBase::NoterBoite() {
    if (fBase != nullptr)
        fBase->NoterBoite(GetID());
}

void ElemBase::NoterChangement() {
    NoterChangement(GetID());
}

// Takes the number as an argument because, right after a copy, GetID gives the source's number and
// the indexes would note the wrong record.
void ElemBase::NoterChangement(uint32_t id) {
    if (fBase == nullptr)
        return;
    fBase->NoterLien(id, fIDPere);
    fBase->NoterLien(id, fIDMere);
    fBase->NoterBoite(id);
}

// Marks the element dead, gives up its uses of other elements and takes it out of both parents'
// chains. With op 0 the death operation keeps its value. The element's own links are not touched,
// so its children and next siblings can still be reached from it.
void ElemBase::Tuer(uint32_t op) {
    if (op != 0)
        fDeces = op;
    FlagON(ElemFlag::kMort);
    FlagOFF(ElemFlag::kVivant);
    Modified();
    DecNbUtilisationPntC();
    uint32_t me = GetID();
    uint32_t guard0 = fBase != nullptr ? fBase->GetNbElem() : 0;
    // Out of a parent's chain: the parent's first child, or the first link
    // of its chain that names this element (`premier` tested first), takes
    // `remplacant`.
    auto retirer = [&](ElemBase* parent, uint32_t ElemBase::*premier, uint32_t ElemBase::*second,
                       uint32_t remplacant) {
        if (parent == nullptr)
            return;
        if (parent->fIDFils == me) {
            parent->fIDFils = remplacant;
            return;
        }
        uint32_t guard = guard0;
        for (ElemBase* c = parent->GetFirstEnfant(); c != nullptr && guard-- > 0; c = parent->GetNextEnfant(c)) {
            if (c->*premier == me) {
                c->*premier = remplacant;
                return;
            }
            if (c->*second == me) {
                c->*second = remplacant;
                return;
            }
        }
    };
    // In a father's chain 4, 7, 9, killing 7 makes 4 lead to 9, and killing 4 makes 7 the first
    // child.
    retirer(Element(fIDPere), &ElemBase::fIDFrereP, &ElemBase::fIDFrereM, fIDFrereP);
    retirer(Element(fIDMere), &ElemBase::fIDFrereM, &ElemBase::fIDFrereP, fIDFrereM);
}

void ElemBase::TuerFamille(uint32_t op) {
    MarcheFamille walk(this);
    // Stopping at a dead element also avoids lowering its points' use counts a second time.
    if (Is(ElemFlag::kMort) || !walk.Continuer())
        return;
    // The chain is read before the kill unlinks this element.
    Tuer(op);
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    // Each kill takes the child out of this chain, but the child keeps its own sibling link, so
    // the next one is still found from it.
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        c->TuerFamille(op);
}

// Only the two flags are turned back. The death operation, the parents' chains and the use counts
// stay as Tuer left them.
void ElemBase::Ressuciter() {
    FlagOFF(ElemFlag::kMort);
    FlagON(ElemFlag::kVivant);
}

// Only the value 1 limits the change to this element; other values go through the family and are
// handed on to each ModifierElem.
int16_t ElemBase::ModifierFamille(TMatrice4* m, unsigned char selfOnly) {
    if (selfOnly == 1) {
        ModifierElem(m, selfOnly);
        return 1;
    }
    PourFamille(this, [m, selfOnly](ElemBase* e) { e->ModifierElem(m, selfOnly); });
    return 1;
}

// Each point can name two elements, and each name counts as one use; a point naming the same
// element twice lowers its count by 2. It needs the history flag still on, since GetHistorique
// refuses otherwise.
void ElemBase::DecNbUtilisationPntC() {
    Historique* h = nullptr;
    if (GetHistorique(&h) != 0 || h == nullptr)
        return;
    for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
        PntC* p = nullptr;
        h->GetPntCPtr(&p, i);
        if (ElemBase* e = Element(p->GetId1()))
            e->DecNbUtilisation();
        if (ElemBase* e = Element(p->GetId2()))
            e->DecNbUtilisation();
    }
}

void ElemBase::EffaceUtilisation() {
    if (fBase == nullptr)
        return;
    uint32_t me = GetID();
    uint32_t count = fBase->GetNbElem();
    // Only the records after this one are searched for points that name it.
    for (uint32_t id = me + 1; id <= count; ++id) {
        ElemBase* e = fBase->GetElem(id);
        Historique* h = nullptr;
        if (e == nullptr || e->GetHistorique(&h) != 0 || h == nullptr)
            continue;
        for (uint32_t i = 1; i <= h->GetNbPntC(); ++i) {
            PntC* p = nullptr;
            h->GetPntCPtr(&p, i);
            if (p->GetId1() != me && p->GetId2() != me)
                continue;
            // The point no longer names its elements: their use counts
            // drop with it.
            if (ElemBase* a = Element(p->GetId1()))
                a->DecNbUtilisation();
            if (ElemBase* b = Element(p->GetId2()))
                b->DecNbUtilisation();
            p->ForceALaVole();
        }
    }
}

// ---------------------------------------------------------------------------
// History.

int16_t ElemBase::GetHistorique(Historique** out) {
    int32_t pos = GetHistoriquePos();
    Historique* h = pos < 0 ? nullptr : reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + pos);
    if (out != nullptr)
        *out = h;
    bool room = pos >= 0 && uint64_t(pos) + sizeof(Historique) <= tailleMax;
    return HasHistorique() && room ? 0 : 1;
}

uint32_t ElemBase::GetTailleHistorique() {
    Historique* h = nullptr;
    if (GetHistorique(&h) != 0 || h == nullptr)
        return 0;
    return h->GetTaille();
}

// Builds an empty history in the record's own memory. The room is checked before anything is
// written, and the flag goes on last, when the points and parameters hold their starting values.
int16_t ElemBase::GetNewHistorique(Historique** out, uint32_t numFonction, uint32_t nbPntC, uint32_t nbParam) {
    int32_t pos = GetHistoriquePos();
    uint32_t need = Historique::TailleMemoire(nbPntC, nbParam);
    // The sum is made in 64 bits so that a large size cannot wrap round and pass the test.
    if (pos < 0 || need == 0 || uint64_t(pos) + need > tailleMax)
        return -1;
    Historique* h = ::new (reinterpret_cast<char*>(this) + pos) Historique();
    h->Init(numFonction, nbPntC, nbParam);
    for (uint32_t i = 0; i < nbPntC; ++i)
        ::new (static_cast<void*>(h->Points() + i)) PntC();
    for (uint32_t i = 0; i < nbParam; ++i)
        h->Params()[i] = 0.0;
    FlagON(ElemFlag::kHistorique);
    if (out != nullptr)
        *out = h;
    return 0;
}

int16_t ElemBase::ReadHistoriques(TKivFile* file) {
    uint32_t taille = 0;
    return HasHistorique() ? ReadHistoriques(file, GetHistoriquePos(), taille) : 0;
}

int16_t ElemBase::ReadHistoriques(TKivFile* file, int32_t pos, uint32_t& taille) {
    taille = 0;
    if (!HasHistorique())
        return 0;
    if (pos < 0 || uint32_t(pos) + sizeof(Historique) > tailleMax)
        return -1;
    Historique* h = ::new (reinterpret_cast<char*>(this) + pos) Historique();
    // The history may use only what is left of the record: with tailleMax 500 and the place at
    // 200, Read is told 300 bytes. On failure taille stays 0.
    const int16_t err = h->Read(file, tailleMax - uint32_t(pos));
    if (err == 0)
        taille = h->GetTaille();
    return err;
}

int16_t ElemBase::WriteHistoriques(TKivFile* file) {
    Historique* h = nullptr;
    if (GetHistorique(&h) != 0 || h == nullptr)
        return 0;
    return h->Write(file);
}

void ElemBase::DoNeedDiskSpaceHistoriques(int32_t& size) {
    Historique* h = nullptr;
    if (GetHistorique(&h) != 0 || h == nullptr)
        return;
    h->DoNeedDiskSpace(size);
}

// The history follows the whole of the kind's own data, and its bytes are already counted in the
// length written by WriteEntete.
int16_t ElemBase::WriteElemBase(TKivFile* file) {
    int16_t err = Write(file);
    err |= WriteHistoriques(file);
    return err;
}

// Runs the history from a copy, because the kind may resize its record and write over the place
// where the history lies. On success the copy, with any changes, goes back into the record; on a
// refusal the history flag stays off.
int16_t ElemBase::ExecuteHistos() {
    Historique* h = nullptr;
    if (GetHistorique(&h) != 0 || h == nullptr)
        return 0;
    // The fixed working buffer holds what a stored history of 6876 bytes
    // holds in the file format: 100 points and 8 parameters.
    constexpr uint32_t kTampon = uint32_t(sizeof(Historique) + sizeof(PntC) * 100 + 8 * 8);
    alignas(8) unsigned char fixed[kTampon];
    std::unique_ptr<unsigned char[]> big;
    uint32_t size = h->GetTaille();
    unsigned char* work = fixed;
    // A history larger than the stack buffer gets a heap block, released on leaving. If there is
    // no memory, the record and its flag are left as they were.
    if (size > kTampon) {
        big.reset(new (std::nothrow) unsigned char[size]);
        if (!big)
            return -1;
        work = big.get();
    }
    std::memcpy(work, static_cast<const void*>(h), size);
    Historique* copy = reinterpret_cast<Historique*>(work);
    FlagOFF(ElemFlag::kHistorique);
    int16_t answer = ExecuteHisto(copy);
    if (answer == 0) {
        // The kind may have moved the history place by resizing its record.
        int32_t pos = GetHistoriquePos();
        uint32_t back = copy->GetTaille();
        if (pos < 0 || uint64_t(pos) + back > tailleMax)
            return -1;
        std::memcpy(reinterpret_cast<char*>(this) + pos, work, back);
        FlagON(ElemFlag::kHistorique);
    }
    return answer;
}

// The bytes are not cleared; the flag alone makes the history absent. A size of 0, or one above
// the room, leaves the record's sizes unchanged.
void ElemBase::EffaceHistorique(uint32_t size) {
    FlagOFF(ElemFlag::kHistorique);
    if (size != 0 && size <= tailleMax) {
        taille = size;
        tailleMax = size;
    }
}

// Removes the histories of the element and its descendants. Generated parts are left alone with
// all that lies below them, and an action is killed with its family instead of being kept without
// its history.
void ElemBase::EffaceHist(uint32_t op) {
    MarcheFamille walk(this);
    if (Is(ElemFlag::kPartieGeneree) || !walk.Continuer())
        return;
    if (GetType() == ElemType::kAction) {
        TuerFamille(op);
        return;
    }
    // The counts must drop before the flag goes off, since the points can no longer be reached
    // afterwards.
    DecNbUtilisationPntC();
    FlagOFF(ElemFlag::kHistorique);
    uint32_t guard = fBase != nullptr ? fBase->GetNbElem() : 0;
    for (ElemBase* c = GetFirstEnfant(); c != nullptr && guard-- > 0; c = GetNextEnfant(c))
        c->EffaceHist(op);
}

// ---------------------------------------------------------------------------
// Copies.

void ElemBase::MakeCln(ElemBase* dest) {
    if (dest == nullptr || dest == this || dest->tailleMax < taille)
        return;
    uint32_t room = dest->tailleMax;
    // The copy carries this record's identifier: the indexes hear of dest
    // by the place it had.
    const uint32_t place = dest->GetID();
    std::memcpy(static_cast<void*>(dest), static_cast<const void*>(this), taille);
    // The raw copy has overwritten dest's allocated size with this record's, so its real room is
    // put back.
    dest->tailleMax = room;
    dest->fIndexGL = 0;
    dest->fIndexGreenGL = 0;
    dest->Modified();
    dest->NoterChangement(place);
}

namespace {
// These hooks are null until SetCopieFamilles is called: copying then follows both parents,
// AtLaunch answers 0 and AtExit does nothing.
ElemBase::RegleCopie gRegleCopie = nullptr;
ElemBase::TableCopie gTableCopieLaunch = nullptr;
ElemBase::TableCopieFin gTableCopieExit = nullptr;
}  // namespace

void ElemBase::SetCopieFamilles(RegleCopie regle, TableCopie atLaunch, TableCopieFin atExit) {
    gRegleCopie = regle;
    gTableCopieLaunch = atLaunch;
    gTableCopieExit = atExit;
}

ElemBase::RegleCopie ElemBase::GetRegleCopieFamilles() {
    return gRegleCopie;
}

// The rule receives the element and the number of the parent in question, so one function decides
// for both sides.
bool ElemBase::ClnAutorisationPere() {
    return gRegleCopie == nullptr || gRegleCopie(this, fIDPere);
}

bool ElemBase::ClnAutorisationMere() {
    return gRegleCopie == nullptr || gRegleCopie(this, fIDMere);
}

int16_t ElemBase::AtLaunch() {
    return gTableCopieLaunch != nullptr ? gTableCopieLaunch() : 0;
}

void ElemBase::AtExit() {
    if (gTableCopieExit != nullptr)
        gTableCopieExit();
}

// ---------------------------------------------------------------------------
// Diagnostics.

void ElemBase::PrintElem(FILE* out) {
    if (out == nullptr)
        return;
    char name[kTailleNomElem] = {};
    GetName(name);
    name[kTailleNomElem - 1] = '\0';
    std::fprintf(out, "%14s\t", name);
    uint32_t ids[6] = {GetID(), fIDPere, fIDFrereP, fIDMere, fIDFrereM, fIDFils};
    for (uint32_t v : ids)
        std::fprintf(out, "%6ld\t", static_cast<long>(v));
    std::fprintf(out, "%08X\t", static_cast<unsigned>(fFlags));
    // Bits are printed from 31 down to 0, so the row reads in the same order as the hexadecimal
    // value before it.
    for (int bit = 31; bit >= 0; --bit)
        std::fprintf(out, "%ld", static_cast<long>((fFlags >> bit) & 1u));
    std::fprintf(out, "\t");
    std::fprintf(out, "%ld\t%ld\t%ld\t%ld\t", static_cast<long>(taille), static_cast<long>(tailleMax),
                 static_cast<long>(GetTailleHistorique()), static_cast<long>(fCalque));
    // The last column appears only when there is a history, so rows can differ in length.
    Historique* h = nullptr;
    if (GetHistorique(&h) == 0 && h != nullptr)
        std::fprintf(out, "%ld\t", static_cast<long>(h->GetNumFonction()));
    std::fprintf(out, "\n");
}
