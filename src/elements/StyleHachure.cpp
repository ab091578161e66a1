/*
 * Builds, edits, stores and counts the uses of hatch styles, and manages the list that holds them.
 * A style is filled by one or more of its I... methods, which share the same fields and overwrite
 * the kind, so the last call decides it. The list makes new entries in two steps, Construire then
 * AjouterNouveau, and an identifier of 0 means failure throughout. Read and Write must follow the
 * same field order, and DoNeedDiskSpace must announce the bytes Write produces. Methods that walk
 * a list or database unlock it at the end, several only when it was unlocked on entry.
 */
#include "elements/StyleHachure.h"

#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcAction.h"
#include "elements/ServicesContour.h"
#include "foundation/Alerte.h"
#include "elements/StyleCommun.h"
#include "foundation/TMemo.h"
#include "platform/DataFork.h"
#include "values/ParamServices.h"

using kiv::elements::CompleterChamp;
using kiv::elements::RemplirChamp;

namespace {

// Angles are in radians: these are 45 and 30 degrees.
constexpr double kPiSur4 = 0.7853981633974483;
constexpr double kPiSur6 = 0.5235987755982988;

}  // namespace

// Version 2 marks the layout with the kind byte, the one Write produces. The reals set here are
// also what AddStyleHachure keeps when its caller passes null for them.
StyleHachure::StyleHachure()
    : efface(0),
      version(2),
      genre(kHachure),
      nom{},
      angle(kPiSur4),
      espacement(20000.0),
      decalage(0.0),
      typeTrait(0),
      epaisseur(0),
      couleur(kiv::values::CouleurPalette(0)),
      motif(0),
      texte{},
      numero(1),
      reels{50000.0, 50000.0, 0.0, 0.0, 50000.0, 50000.0},
      nbSegments(0),
      segments{} {
    taille = tailleMax = sizeof(StyleHachure);
    RemplirChamp(nom, kTailleNom, "New Haching");
    RemplirChamp(texte, kTailleNom, "A");
}

// Touches only the kind, the name and the line and pen values; the pattern, text and segments stay
// as they were, which lets AddStyleHachure chain the fillers.
int16_t StyleHachure::IHachure(const char* n, double a, double e, double d, int16_t tt, int16_t ep, uint32_t c) {
    genre = kHachure;
    angle = a;
    espacement = e;
    decalage = d;
    typeTrait = tt;
    epaisseur = ep;
    couleur = c;
    SetName(n);
    return 0;
}

int16_t StyleHachure::IPattern(const char* n, int32_t m) {
    genre = kMotif;
    motif = m;
    SetName(n);
    return 0;
}

int16_t StyleHachure::ITexte(const char* n, const char* t, int32_t num, const double* r) {
    genre = kMotifVectoriel;
    RemplirChamp(texte, kTailleNom, t);
    numero = num;
    if (r != nullptr)
        for (int i = 0; i < 6; ++i)
            reels[i] = r[i];
    SetName(n);
    return 0;
}

// A negative count or null points give an empty pattern. With nb = 3, the points 0 to 5 are copied
// and 6 to 19 are zeroed, so no old segment lingers.
int16_t StyleHachure::IPatternVectorielle(const char* n, int32_t nb, const XPoint2* s) {
    genre = kMotifVectoriel;
    if (nb < 0 || s == nullptr)
        nb = 0;
    if (nb > kNbSegmentsMax)
        nb = kNbSegmentsMax;
    nbSegments = nb;
    for (int32_t i = 0; i < 2 * kNbSegmentsMax; ++i)
        segments[i] = i < 2 * nb ? s[i] : XPoint2(0.0, 0.0);
    SetName(n);
    return 0;
}

// The list header and the erased mark are left alone, so a record already placed in a list keeps
// its identity. Copying onto itself stops early, since memcpy must not be given overlapping areas.
int16_t StyleHachure::IStyleHachure(const StyleHachure& s) {
    if (&s == this)
        return 0;
    version = s.version;
    genre = s.genre;
    std::memcpy(nom, s.nom, sizeof nom);
    CompleterChamp(nom, kTailleNom);
    angle = s.angle;
    espacement = s.espacement;
    decalage = s.decalage;
    typeTrait = s.typeTrait;
    epaisseur = s.epaisseur;
    couleur = s.couleur;
    motif = s.motif;
    std::memcpy(texte, s.texte, sizeof texte);
    CompleterChamp(texte, kTailleNom);
    numero = s.numero;
    for (int i = 0; i < 6; ++i)
        reels[i] = s.reels[i];
    // The count is clamped before the loop uses it, which keeps both the stored count and the
    // copied points within the array.
    nbSegments = s.nbSegments < 0 ? 0 : (s.nbSegments > kNbSegmentsMax ? kNbSegmentsMax : s.nbSegments);
    for (int32_t i = 0; i < 2 * kNbSegmentsMax; ++i)
        segments[i] = i < 2 * nbSegments ? s.segments[i] : XPoint2(0.0, 0.0);
    return 0;
}

// The buffer must hold at least 32 bytes, as the whole field is copied whatever the name's length.
void StyleHachure::GetName(char* out) {
    if (out == nullptr)
        return;
    std::memcpy(out, nom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

namespace {
// One editor for the whole program; while it is null, Edit falls back on the contour services.
kiv::elements::EditeurStyleHachure gEditeurHachure = nullptr;
}  // namespace

void kiv::elements::SetEditeurStyleHachure(EditeurStyleHachure editeur) {
    gEditeurHachure = editeur;
}

kiv::elements::EditeurStyleHachure kiv::elements::GetEditeurStyleHachure() {
    return gEditeurHachure;
}

bool StyleHachure::Edit(TKivDoc* document) {
    if (gEditeurHachure != nullptr)
        return gEditeurHachure(document, *this);
    return kiv::elements::GetServicesContour().EditStyleHachure(document, *this);
}

// Points go in pairs: segment i runs from segments[2i] to segments[2i + 1].
void StyleHachure::Do(ProcAction& visitor) const {
    const int32_t n = nbSegments < 0 ? 0 : (nbSegments > kNbSegmentsMax ? kNbSegmentsMax : nbSegments);
    for (int32_t i = 0; i < n; ++i)
        visitor.ActionSeg(XPoint3(segments[2 * i].x, segments[2 * i].y, 0.0),
                          XPoint3(segments[2 * i + 1].x, segments[2 * i + 1].y, 0.0));
}

void StyleHachure::SetName(const char* n) {
    if (n != nullptr)
        RemplirChamp(nom, kTailleNom, n);
}

// Sets the mark only: the values and the slot stay, so identifiers held by elements still resolve
// until DialAdd reuses the slot.
int16_t StyleHachure::Effacer() {
    efface = 1;
    return 1;
}

// An index outside the current count gives (0, 0), even where the array has room. With i = 2 and
// bout = 1 the answer is segments[5].
XPoint2 StyleHachure::GetSegment(int32_t i, int bout) const {
    if (i < 0 || i >= nbSegments || i >= kNbSegmentsMax)
        return XPoint2(0.0, 0.0);
    return segments[2 * i + (bout != 0 ? 1 : 0)];
}

// Adds to size rather than setting it, so calls can be summed over styles. Three segments add 159
// + 3 * 48 = 303 bytes; the clamp is the same as in Write, so both agree.
void StyleHachure::DoNeedDiskSpace(int32_t& size) {
    int32_t n = nbSegments < 0 ? 0 : (nbSegments > kNbSegmentsMax ? kNbSegmentsMax : nbSegments);
    size += kTailleFichier + kTailleSegmentFichier * n;
}

int16_t StyleHachure::Write(TKivFile* f) {
    if (f == nullptr)
        return kiv::platform::rfNumErr;
    int32_t n = nbSegments < 0 ? 0 : (nbSegments > kNbSegmentsMax ? kNbSegmentsMax : nbSegments);
    char champ[kTailleNom];
    // Codes are OR-ed and writing goes on after a failure: a result other than 0 says that
    // something failed, but it may mix several codes.
    int16_t err = f->Write(efface);
    err |= f->Write(version);
    err |= f->Write(genre);
    std::memcpy(champ, nom, kTailleNom);
    CompleterChamp(champ, kTailleNom);
    err |= f->Write(champ, kTailleNom);
    // Spacing comes before the angle on file.
    err |= f->Write(espacement);
    err |= f->Write(angle);
    err |= f->Write(decalage);
    err |= f->Write(typeTrait);
    err |= f->Write(epaisseur);
    err |= f->Write(couleur);
    err |= f->Write(motif);
    std::memcpy(champ, texte, kTailleNom);
    CompleterChamp(champ, kTailleNom);
    err |= f->Write(champ, kTailleNom);
    err |= f->Write(numero);
    for (double r : reels)
        err |= f->Write(r);
    err |= f->Write(n);
    // Each point takes three doubles, the z being 0, hence 48 bytes per segment. Read consumes the
    // z and drops it.
    for (int32_t i = 0; i < 2 * n; ++i) {
        err |= f->Write(segments[i].x);
        err |= f->Write(segments[i].y);
        err |= f->Write(0.0);
    }
    return err;
}

int16_t StyleHachure::Read(TKivFile* f) {
    if (f == nullptr)
        return kiv::platform::rfNumErr;
    int16_t err = f->Read(&efface);
    err |= f->Read(&version);
    // The kind byte is present only in version 2, which is why the smallest record is 158 bytes
    // and not 159. Reading it for an older version would shift every later field by one byte.
    if (version == 2) {
        err |= f->Read(&genre);
    } else {
        // Older records have no kind byte: a line hatch, kept in the current
        // layout so that it is written back with its kind byte.
        genre = kHachure;
        version = 2;
    }
    err |= f->Read(nom, kTailleNom);
    CompleterChamp(nom, kTailleNom);
    err |= f->Read(&espacement);
    err |= f->Read(&angle);
    err |= f->Read(&decalage);
    err |= f->Read(&typeTrait);
    err |= f->Read(&epaisseur);
    err |= f->ReadColor(&couleur);
    err |= f->Read(&motif);
    err |= f->Read(texte, kTailleNom);
    CompleterChamp(texte, kTailleNom);
    err |= f->Read(&numero);
    for (double& r : reels)
        err |= f->Read(&r);
    int32_t n = 0;
    err |= f->Read(&n);
    // The count means nothing if an earlier read failed, so the file error is answered before the
    // range is judged.
    if (err != 0)
        return err;
    // Must come before the loop, which writes straight into the array: a count of 11 would run
    // past its 20 points. The fields read so far are already replaced at this point, while
    // nbSegments keeps its old value.
    if (n < 0 || n > kNbSegmentsMax)
        return kErrNbSegments;
    for (int32_t i = 0; i < 2 * n; ++i) {
        double z = 0.0;
        err |= f->Read(&segments[i].x);
        err |= f->Read(&segments[i].y);
        err |= f->Read(&z);
    }
    for (int32_t i = 2 * n; i < 2 * kNbSegmentsMax; ++i)
        segments[i] = XPoint2(0.0, 0.0);
    nbSegments = n;
    return err;
}

// An identifier of 0 answers 0 at once, otherwise elements whose brush is 0 would count as users
// of this style.
int32_t StyleHachure::Utilisations(BaseDD* base) {
    uint32_t moi = GetID();
    if (base == nullptr || moi == 0)
        return 0;
    // The lock state is noted first so that a lock held by the caller survives the scan.
    bool wasLocked = base->IsLocked();
    int32_t n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        // Only elements whose type has 0x0B in its low byte count; the higher bits are masked off.
        if (e != nullptr && (e->GetType() & 0xFF) == 0x0B && e->GetBrosse() == moi)
            ++n;
    }
    if (!wasLocked)
        base->Unlock();
    return n;
}

uint32_t StyleHachure::GetCouleur(BaseDD* base, unsigned char propre) const {
    if (propre != 0 || base == nullptr || !base->CouleurForcee())
        return couleur;
    return base->GetCouleurForcee();
}

SHachureListe::SHachureListe() {
    fType = kTag;
}

SHachureListe::SHachureListe(SHachureListe* source) : ListeTrier(source) {
    fType = kTag;
}

// The database travels as void* and is cast back to BaseDD* in each style's MAJNbUsed. Every style
// scans the whole database, so the cost is styles times elements.
void SHachureListe::MAJNbUsed(BaseDD* base) {
    DoToAll([](ElemListe* r, void* b) { r->MAJNbUsed(b); }, base);
}

// The cast is unchecked and relies on the list holding StyleHachure records only.
StyleHachure* SHachureListe::GetStyle(uint32_t id) {
    return static_cast<StyleHachure*>(GetElement(id));
}

uint32_t SHachureListe::AddStyleHachure(unsigned char reutiliser, unsigned char genre, const char* nom, double angle,
                                        double espacement, double decalage, int16_t typeTrait, int16_t epaisseur,
                                        uint32_t couleur, int32_t motif, const char* texte, int32_t numero,
                                        const double* reels, int32_t nbSegments, const XPoint2* segments) {
    bool wasLocked = IsLocked();
    // Each exit after this point goes through fin, so that the list is unlocked unless the caller
    // had it locked.
    auto fin = [&](uint32_t id) {
        if (!wasLocked)
            Unlock();
        return id;
    };
    // The model gives the arguments the same clamping and truncation as stored styles, so the
    // comparison below is like with like. The null names leave the name alone until ITexte sets
    // it.
    StyleHachure modele;
    modele.IHachure(nullptr, angle, espacement, decalage, typeTrait, epaisseur, couleur);
    modele.SetMotif(motif);
    modele.IPatternVectorielle(nullptr, nbSegments, segments);
    modele.ITexte(nom, texte, numero, reels);
    // Must come last: the three fillers above set kinds 1, 3 and 3 in turn, and the requested kind
    // would be lost.
    modele.SetGenre(genre);
    if (reutiliser != 0) {
        for (uint32_t id = 1; id <= GetNbElem(); ++id) {
            StyleHachure* s = GetStyle(id);
            if (s == nullptr)
                continue;
            // Reals are compared exactly: an angle of 0.7854 does not match a stored pi / 4 and
            // leads to a new style.
            bool egal = s->GetAngle() == modele.GetAngle() && s->GetGenre() == modele.GetGenre() &&
                        s->GetEspacement() == modele.GetEspacement() && s->GetDecalage() == modele.GetDecalage() &&
                        s->GetTypeTrait() == modele.GetTypeTrait() && s->GetEpaisseur() == modele.GetEpaisseur() &&
                        s->GetCouleurPropre() == modele.GetCouleurPropre() && s->GetMotif() == modele.GetMotif() &&
                        std::strcmp(s->GetTexte(), modele.GetTexte()) == 0 && s->GetNumero() == modele.GetNumero();
            for (int i = 0; egal && i < 6; ++i)
                egal = s->GetReel(i) == modele.GetReel(i);
            if (egal)
                return fin(id);
        }
    }
    StyleHachure* s = Construire<StyleHachure>();
    if (s == nullptr)
        return fin(0);
    // IStyleHachure and not an assignment, so the header of the freshly built record is not
    // overwritten by the model's.
    s->IStyleHachure(modele);
    uint32_t id = AjouterNouveau();
    // The record did not enter the list, so its destructor is run by hand.
    if (id == 0)
        s->~StyleHachure();
    return fin(id);
}

uint32_t SHachureListe::AddElem(StyleHachure* style) {
    if (style == nullptr)
        return 0;
    bool wasLocked = IsLocked();
    // Working from a copy means the rest does not depend on the caller's style staying in place,
    // for instance if it lies in a list that grows.
    StyleHachure modele(*style);
    char nom[kTailleNomElem] = {};
    modele.GetName(nom);
    uint32_t id = GetNamedElementIndex(nom, 1);
    if (id == 0) {
        StyleHachure* s = Construire<StyleHachure>();
        if (s != nullptr) {
            s->IStyleHachure(modele);
            id = AjouterNouveau();
            if (id == 0)
                s->~StyleHachure();
        }
    }
    if (!wasLocked)
        Unlock();
    return id;
}

uint32_t SHachureListe::DialAdd(TKivDoc* document) {
    constexpr int16_t kMessageNomPris = 222;
    // Remembers the first erased slot; 0 means none, as identifiers start at 1.
    uint32_t efface = 0;
    for (uint32_t id = 1; efface == 0 && id <= GetNbElem(); ++id) {
        StyleHachure* s = GetStyle(id);
        if (s != nullptr && s->EstEffacable())
            efface = id;
    }
    // Nothing stays locked while the dialog runs; the edit works on a local style, so cancelling
    // leaves the list untouched.
    Unlock();
    StyleHachure edite;
    if (!edite.Edit(document))
        return 0;
    char nom[kTailleNomElem] = {};
    edite.GetName(nom);
    const uint32_t pris = GetNamedElementIndex(nom, 1);
    Unlock();
    if (pris != 0) {
        Question1(kMessageNomPris);
        return 0;
    }
    uint32_t id = 0;
    if (efface == 0) {
        StyleHachure* place = Construire<StyleHachure>();
        if (place == nullptr)
            return 0;
        *place = edite;
        id = AjouterNouveau();
        if (id == 0)
            place->~StyleHachure();
    } else {
        StyleHachure* reutilise = GetStyle(efface);
        if (reutilise != nullptr) {
            // The assignment copies the list header too, so the slot's identifier is put into the
            // edited style first; without this the slot would lose it. The copy also clears the
            // erased mark, as a new style starts with 0.
            edite.SetID(efface);
            *reutilise = edite;
            id = efface;
        }
    }
    Unlock();
    if (id != 0) {
        // Reached only when a style was stored. Its name is new to the list, even in a reused
        // slot, so the list is sorted again.
        Modified(1);
        Trier(3);
    }
    return id;
}

// Reuse is off, so calling this twice adds the styles twice. A failure does not stop the loop; the
// remaining styles are still tried.
int16_t SHachureListe::InitStylesDefaut() {
    static const double kReels[6] = {50000.0, 50000.0, 0.0, 0.0, 50000.0, 50000.0};
    static const struct {
        unsigned char genre;
        const char* nom;
        double angle;
        double espacement;
        int16_t couleur;
        const char* texte;
    } kDefauts[] = {
        {StyleHachure::kHachure, "H45-100", kPiSur4, 10000.0, 0, "A"},
        {StyleHachure::kMotif, "Solid Fill 1", kPiSur6, 10000.0, 0, "B"},
        {StyleHachure::kHachure, "H45-200", kPiSur4, 20000.0, 6, "C"},
    };
    int16_t err = 0;
    for (const auto& d : kDefauts)
        if (AddStyleHachure(0, d.genre, d.nom, d.angle, d.espacement, 0.0, 0, 0, kiv::values::CouleurPalette(d.couleur),
                            0, d.texte, 1, kReels, 0, nullptr) == 0)
            err = 1;
    return err;
}

// The size passed is the smallest record, 158 bytes, so that chunks of the older layout are not
// refused as too short.
int16_t SHachureListe::ReadListe(TKivFile* file) {
    return kiv::elements::LireChunkStyles(file, [&] { return ReadRecords<StyleHachure>(file, StyleHachure::kTailleFichierMin); });
}
