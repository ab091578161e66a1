/*
 * Turns one face of a perspective run into drawing or database elements according to its face
 * type. The cut record fCoup, last in the object and variable in length, holds what is visible of
 * the face; the size methods keep its capacity in step with the object's bytes. The Trace and
 * GetBDD families leave early when nothing is visible. Simple and hatched faces then walk their
 * visible sub-facets, while text and dimension faces go back to the origin element. Reaching that
 * element takes a lock on its database, which whoever asked must release once done with the
 * element.
 */
#include "perspective/PersFace.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/CopieBDD.h"
#include "database/ElemBase.h"
#include "database/ProcAction.h"
#include "elements/CotationA.h"
#include "elements/StyleHachure.h"
#include "elements/Texte.h"
#include "geometry/Projection.h"
#include "perspective/ActionSF.h"
#include "perspective/BilanPers.h"
#include "perspective/DessinPers.h"
#include "perspective/PersGroupe.h"
#include "perspective/ServicesBDDPers.h"

namespace {

void Bug(int32_t reference, int32_t ligne) {
    gBilanPers.SetBug(reference, ligne, kFichierPersFac, "PersFace");
}

// Style kind of an opaque fill.
constexpr int32_t kGenreOpaque = 2;

// Flags of an element made from a result: made by a perspective conversion,
// box to recompute.
constexpr uint32_t kFlagsConversion = 0x80001000;

// A text's copy at a face's placement, outside any database list. The copy
// has no room for a history, so it claims none.
std::unique_ptr<Texte> TexteAuPlacement(Texte& source, const PTexte& placement) {
    // The assignment comes first and the flags, origin and vectors are set over it; in the other
    // order the source's own placement would replace the face's.
    auto t = std::make_unique<Texte>();
    *t = source;
    t->FlagOFF(ElemFlag::kHistorique | ElemFlag::kSelection);
    t->SetOrigine(placement.GetOrigine());
    t->SetAttachPt(0);
    t->SetVecHauteur(placement.GetHauteur());
    t->SetVecLargeur(placement.GetLargeur());
    t->FlagON(kFlagsConversion);
    return t;
}

// The bytes of an element record, copied out of its list (records move as
// bytes), so that it can be changed or handed on without touching the
// stored one.
class CopieElement {
public:
    // The size is rounded up to whole max_align_t units, which keeps the copy aligned for a
    // record: with 16-byte units, 40 bytes take (40 + 15) / 16 = 3 units, so 48 bytes.
    explicit CopieElement(const ElemBase& e) : fOctets((e.GetTaille() + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t)) {
        std::memcpy(static_cast<void*>(fOctets.data()), static_cast<const void*>(&e), e.GetTaille());
        // The copy has only its own bytes as room, whatever spare space the stored record had in
        // its list.
        Get()->SetTailleMax(e.GetTaille());
    }
    // Points into fOctets, so it must not be used after this object is gone.
    ElemBase* Get() { return reinterpret_cast<ElemBase*>(fOctets.data()); }

private:
    std::vector<std::max_align_t> fOctets;
};

}  // namespace

// Bytes in front of the cut record, read from the member's offset. This holds only while fCoup
// stays the last member, because the cuts run on behind it.
uint32_t PersFace::GetFixe() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<uint32_t>(offsetof(PersFace, fCoup));
#pragma GCC diagnostic pop
}

void PersFace::Init() {
    PersObj::Init();
    SetAttribut();
    InitLum();
    fHachure.Init();
    fTexte.Init();
    fCotation.Init();
    fTypeFace = kFaceSimple;
    for (XPoint3& c : fCoin)
        c = XPoint3(0, 0, 0);
    SetCoupe(kCA);
}

// The four-corner forms start again as a simple face, so a caller who wants another type must set
// it afterwards, along with its hatch, text or dimension data.
void PersFace::Init(const XPoint3* quatre) {
    SetAttribut();
    InitLum();
    fHachure.Init();
    fTexte.Init();
    fTypeFace = kFaceSimple;
    InitContour(quatre);
}

void PersFace::Init(const XPoint3* quatre, const Attribut& a) {
    Init(quatre);
    SetAttribut(a);
}

void PersFace::Init0(const XPoint3* quatre) {
    Init(quatre);
    // Comes last so that it overrides whatever cut state Init left.
    SetCoupe(kCA);
}

void PersFace::Init0(const XPoint3* quatre, const Attribut& a) {
    Init(quatre, a);
    SetCoupe(kCA);
}

void PersFace::Init0(const PersFace& f) {
    CopieSurface(f);
    fHachure.Init(f.fHachure);
    fTexte.Init();
    SetCoupe(kCA);
}

void PersFace::Init(const PersFace& f) {
    Init(f, f.fCoup);
}

// Takes the surface from f and the cuts from coup, which may belong to different faces. Either may
// already be this object's own, hence the two address tests: passing the face itself with new cuts
// changes the cuts only.
void PersFace::Init(const PersFace& f, const CoupFac& coup) {
    if (&f != this) {
        CopieSurface(f);
        fHachure.Init(f.fHachure);
        fTexte.Init(f.fTexte);
        fCotation.Init(f.fCotation);
        fTypeFace = f.fTypeFace;
    }
    if (&coup != &fCoup)
        fCoup.Init(coup);
    // The size depends on the cut record, so the stored value is dropped and worked out again when
    // next asked for.
    OublieTaille();
}

void PersFace::SaveNewDecoupage(PersGroupe& groupe, const CoupFac& coup) const {
    groupe.AjouteFace(*this, coup);
}

// --- hatch kinds --------------------------------------------------------------------

int32_t PersFace::GenreHachure() const {
    BaseDD* base = fHachure.GetBase();
    if (base == nullptr || fHachure.GetStyle() == 0)
        return -1;
    auto* liste = static_cast<SHachureListe*>(base->GetListeHachure());
    if (liste == nullptr)
        return -1;
    ElemListe* e = liste->GetElementFast(fHachure.GetStyle());
    if (e == nullptr)
        return -1;
    auto* style = static_cast<StyleHachure*>(e);
    // A style marked as erasable counts as gone and gives -1, like one the list does not hold. The
    // kind is read before the Unlock, after which the style pointer must not be used.
    const int32_t genre = style->EstEffacable() ? -1 : style->GetGenre();
    liste->Unlock();
    return genre;
}

// With IsVraieHachure this splits the hatched faces in two: opaque fills go with the surface pass
// (TraceSur, GetBDDSur), the others with the line pass (TraceLin, GetBDDLin), so that a hatched
// face does not come out in both.
bool PersFace::IsContourBitMap() const {
    return fTypeFace == kFaceHachure && GenreHachure() == kGenreOpaque;
}

bool PersFace::IsVraieHachure() const {
    return fTypeFace == kFaceHachure && GenreHachure() != kGenreOpaque;
}

// --- sizes --------------------------------------------------------------------------

uint32_t PersFace::CalculTaille() const {
    // Counts the room reserved for cuts, where GetTailleCopie counts only the cuts in use.
    return StockeTaille(TailleAlignee(GetFixe() + fCoup.GetTailleMax()));
}

uint32_t PersFace::GetTailleCopie() const {
    return EvalueTaille(fCoup.GetNbCoupure());
}

void PersFace::SetTaille(uint32_t taille) {
    PersObj::SetTaille(taille);
    // Below the minimum size the cut capacity is left alone. Otherwise it comes from the bytes
    // behind the fixed part, rounded down to a multiple of 8: 100 bytes count as 96.
    if (taille >= EvalueTaille())
        fCoup.SetMaxCoupure(CoupFac::GetNbCoupure((taille - GetFixe()) & ~7u));
    OublieTaille();
}

void PersFace::SetVraieTaille() {
    // The order matters: the cut record shrinks first, then the stored size is dropped, so that
    // GetTaille gives the reduced size to PersObj.
    fCoup.SetVraieTaille();
    OublieTaille();
    PersObj::SetTaille(GetTaille());
}

void PersFace::Copie(PersObj* place, uint32_t taille) const {
    PersFace* c = new (place) PersFace();
    // The size is set before Init so that the copy has its cut capacity when the cuts are copied
    // in. The place must offer at least that many bytes.
    c->SetTaille(taille);
    c->Init(*this);
}

// --- drawing ------------------------------------------------------------------------

void PersFace::TraceHachureContour(TDessin* dessin, bool ferme) const {
    DessinPers* d = ContextePers(dessin);
    if (d == nullptr)
        return;
    // BalayageSousFac hands over the sub-facets with more than 2 distinct
    // corners only.
    class ActionHachure : public ProcAction {
    public:
        // Keeps references to the drawing context and the face's hatch, so it must not outlive the
        // call that creates it.
        ActionHachure(DessinPers& d, const PHachure& h, bool f) : fD(d), fH(h), fFerme(f) {}
        int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& e) override {
            const XPoint3 q[4] = {a, b, c, e};
            fD.DrawHachure(q, fH.GetStyle(), fH.GetBase(), fFerme);
            return 0;
        }

    private:
        DessinPers& fD;
        const PHachure& fH;
        bool fFerme;
    };
    ActionHachure action(*d, fHachure, ferme);
    BalayageSousFac(action);
}

void PersFace::TraceSur(TDessin* dessin, unsigned char eclaire) const {
    if (EstVide())
        return;
    // The light flag counts for simple faces only; an opaque hatch is drawn the same way with or
    // without it.
    if (fTypeFace == kFaceSimple) {
        if (eclaire)
            TraceFaceEclairee(dessin);
        else
            TraceFaceSimple(dessin);
    } else if (IsContourBitMap()) {
        TraceHachure(dessin);
    }
}

void PersFace::TraceLin(TDessin* dessin) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceTexte || fTypeFace == kFaceCotation)
        TraceFaceSupport(dessin);
    else if (IsVraieHachure())
        TraceHachure(dessin);
}

// Drawing in a single pass: hatched faces of both sorts are drawn here with the outline open,
// where TraceSur and TraceLin draw them with it closed.
void PersFace::Trace(TDessin* dessin) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceTexte || fTypeFace == kFaceCotation)
        TraceFaceSupport(dessin);
    else if (fTypeFace == kFaceHachure)
        TraceFaceCoupe(dessin);
    else if (fTypeFace == kFaceSimple)
        TraceFaceSimple(dessin);
}

void PersFace::TraceFaceSupport(TDessin* dessin) const {
    // The origin comes with a lock on its database, released at the end of the method. Each case
    // must therefore leave by break; a return would keep the lock.
    ElemBase* e = GetAttribut().GetElemOrigine();
    if (e == nullptr)
        return;
    BaseDD* base = e->GetBase();
    switch (e->GetType()) {
    case ElemType::kTexte:
        // A text partly hidden is not drawn at all.
        if (VisibleGlobal() == kVI)
            TexteAuPlacement(*static_cast<Texte*>(e), fTexte)->Trace(dessin);
        break;
    case ElemType::kCotationL:
        if (base != nullptr) {
            // Drawn under the transform of the database the face was made in.
            TMatrice4 avant;
            XVecteur3 echelle;
            // Matrix, scale and use flag are read before being changed and put back after the
            // drawing, since they belong to the whole database and not to this face.
            base->GetMatrice(&avant, &echelle);
            const bool utilisee = base->UseMatrice();
            const TMatrice4 m = fCotation.GetMatrice();
            // Only the matrix is the face's own; the scale is the one just read.
            base->SetMatrice(&m, &echelle);
            base->SetUseMatrice(1);
            e->Trace(dessin);
            base->SetMatrice(&avant, &echelle);
            base->SetUseMatrice(utilisee ? 1 : 0);
        } else {
            e->Trace(dessin);
        }
        break;
    case ElemType::kCotationA: {
        // ModifierElem changes the element it is called on, so the matrix is applied to a copy and
        // the stored dimension keeps its place.
        CopieElement copie(*e);
        copie.Get()->FlagOFF(ElemFlag::kHistorique);
        TMatrice4 m = fCotation.GetMatrice();
        copie.Get()->ModifierElem(&m, 1);
        copie.Get()->Trace(dessin);
        break;
    }
    default:
        Bug(0, __LINE__);
        break;
    }
    if (base != nullptr)
        base->Unlock();
}

// --- conversion ---------------------------------------------------------------------

uint32_t PersFace::GetTailleBDD() const {
    ServicesBDDPers* services = GetServicesBDDPers();
    if (services == nullptr || EstVide())
        return 0;
    // Counts four separate corners per sub-facet, with no sharing between neighbours: 3 sub-facets
    // ask for 12 corners and 3 faces.
    const int32_t b = GetNbSousFacette();
    return services->TailleMultiFace(4 * b, 0, 0, b);
}

void PersFace::GetFaceSimple(BaseDD* base, Projection* projection) const {
    // The code reported tells both the failure and the mode: a result of 1 gives 774 with a
    // projection and 776 without.
    const int32_t r = MaillageBDD(base, projection, GetAttribut());
    if (r == 1)
        Bug(projection != nullptr ? 774 : 776, __LINE__);
    else if (r == 2)
        Bug(projection != nullptr ? 775 : 777, __LINE__);
}

void PersFace::GetBDD(BaseDD* base) const {
    GetBDD(base, nullptr);
}

void PersFace::GetFaceCoupe(BaseDD* base, Projection* projection) const {
    // Both actions exist but only the one that fits is initialised; the walk below sees it through
    // the common ActionSF reference.
    ActionSFPHachure projetee;
    ActionSFHachure plate;
    if (projection != nullptr)
        projetee.Init(base, projection, GetAttribut(), fHachure.GetStyle());
    else
        plate.Init(base, GetAttribut(), fHachure.GetStyle());
    ActionSF& action = projection != nullptr ? static_cast<ActionSF&>(projetee) : plate;
    // BalayageSousFac hands over the sub-facets with more than 2 distinct
    // corners only.
    class ActionCoupe : public ProcAction {
    public:
        explicit ActionCoupe(ActionSF& a) : fAction(a) {}
        int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override {
            // After one refusal the remaining sub-facets are skipped, and the failure is reported
            // once after the walk instead of once per sub-facet.
            if (fRefus)
                return 0;
            XPoint3 q[4] = {a, b, c, d};
            fRefus = !fAction.ActionFace4(q);
            return 0;
        }
        bool fRefus = false;

    private:
        ActionSF& fAction;
    };
    ActionCoupe coupe(action);
    BalayageSousFac(coupe);
    const bool refus = coupe.fRefus;
    if (refus)
        Bug(projection != nullptr ? 772 : 773, __LINE__);
}

void PersFace::GetFaceTexte(BaseDD* base, Projection* projection) const {
    ElemBase* e = GetAttribut().GetElemOrigine();
    BaseDD* source = e != nullptr ? e->GetBase() : nullptr;
    std::unique_ptr<Texte> t;
    // The text is copied while its database is still locked; after the Unlock below only the copy
    // t is used.
    if (e != nullptr && e->GetType() == ElemType::kTexte)
        t = TexteAuPlacement(*static_cast<Texte*>(e), fTexte);
    if (source != nullptr)
        source->Unlock();
    if (t == nullptr || base == nullptr) {
        Bug(0, __LINE__);
        return;
    }
    if (projection != nullptr) {
        CreerTexte(base, t.get(), projection);
        return;
    }
    // The record is built in place in memory taken from the target. The target is unlocked on both
    // ways out, when no room is found and after the element is added.
    void* place = base->GetNouveau(static_cast<uint32_t>(sizeof(Texte)));
    if (place == nullptr) {
        base->Unlock();
        Bug(0, __LINE__);
        return;
    }
    Texte* copie = ::new (place) Texte();
    copie->SetTaille(static_cast<uint32_t>(sizeof(Texte)));
    copie->SetTailleMax(static_cast<uint32_t>(sizeof(Texte)));
    *copie = *t;
    // Set after the assignment, so that the element belongs to the target whatever the assignment
    // carried over.
    copie->SetBase(base);
    base->AjouterElement(copie, 1, 0);
    base->Unlock();
}

void PersFace::GetFaceCotation(BaseDD* base, Projection* projection) const {
    ElemBase* e = GetAttribut().GetElemOrigine();
    if (e == nullptr)
        return;
    BaseDD* source = e->GetBase();
    const int32_t genre = e->GetType();
    if (base != nullptr && (genre == ElemType::kCotationL || genre == ElemType::kCotationA)) {
        // The builders add to the target, which may be the origin's own
        // database: they work from a copy of the record.
        CopieElement copie(*e);
        if (genre == ElemType::kCotationL)
            CreerCotaL(base, copie.Get(), projection);
        else
            CreerCotaA(base, copie.Get(), projection);
    }
    if (source != nullptr)
        source->Unlock();
}

ElemBase* PersFace::Origine(TypePersFace type, int32_t code, int32_t ligne) const {
    // The origin is fetched, and its lock taken, only when the type matches; a refusal leaves the
    // caller nothing to unlock.
    if (fTypeFace == type)
        return GetAttribut().GetElemOrigine();
    Bug(code, ligne);
    return nullptr;
}

// A null projection is passed down unchanged, and the conversion methods then keep the face in
// space.
void PersFace::GetBDD(BaseDD* base, Projection* projection) const {
    if (EstVide())
        return;
    switch (fTypeFace) {
    case kFaceSimple:
        GetFaceSimple(base, projection);
        break;
    case kFaceHachure:
        GetFaceCoupe(base, projection);
        break;
    case kFaceTexte:
        GetFaceTexte(base, projection);
        break;
    case kFaceCotation:
        GetFaceCotation(base, projection);
        break;
    default:
        break;
    }
}

void PersFace::GetBDDSur(BaseDD* base) const {
    GetBDDSur(base, nullptr);
}

void PersFace::GetBDDSur(BaseDD* base, Projection* projection) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceSimple)
        GetFaceSimple(base, projection);
    else if (IsContourBitMap())
        GetFaceCoupe(base, projection);
}

void PersFace::GetBDDLin(BaseDD* base) const {
    GetBDDLin(base, nullptr);
}

// GetBDDSur and GetBDDLin together cover what GetBDD converts, without overlap, so a caller can
// ask for surfaces and lines separately.
void PersFace::GetBDDLin(BaseDD* base, Projection* projection) const {
    if (EstVide())
        return;
    if (fTypeFace == kFaceTexte)
        GetFaceTexte(base, projection);
    else if (fTypeFace == kFaceCotation)
        GetFaceCotation(base, projection);
    else if (IsVraieHachure())
        GetFaceCoupe(base, projection);
}
