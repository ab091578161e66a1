/*
 * Holds a dimension style (two end types, an extension value, flags, a text style) and the list
 * that stores such styles. Values enter through IStyleCotation, and SetName then derives a
 * bracketed automatic name from them when no plain name is given. The list builds a record in
 * place with Construire and gives it an identifier with AjouterNouveau. Its adding methods release
 * the list's lock on return unless it was already held on entry. Interactive editing goes through
 * a function installed at run time.
 */
#include "elements/StyleCotation.h"

#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ServicesBDD.h"
#include "elements/IndexStyles.h"
#include "elements/StyleCommun.h"
#include "foundation/Alerte.h"
#include "foundation/TMemo.h"
#include "platform/DataFork.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

using kiv::elements::CentiemesEntiers;
using kiv::elements::CompleterChamp;
using kiv::elements::RemplirChamp;

namespace {

// Indexed by end type, 0 to 8. The second table mirrors the first for the other end, so both must
// keep the same order and length as the bound tested in Code.
const char* const kCodes1[] = {"-", "60<-", "60>-", "45<-", "45>-", "l-", "(l)-", "/l-", "\\l-"};
const char* const kCodes2[] = {"-", "->60", "-<60", "->45", "-<45", "-l", "-(l)", "-l/", "-l\\"};

// Writes at most 16 bytes, so `out` must have that room. A type outside the tables is printed as a
// number: 9 gives "?9".
void Code(const char* const* codes, int16_t type, char* out) {
    if (out == nullptr)
        return;
    if (type >= 0 && type <= 8)
        std::snprintf(out, 16, "%s", codes[type]);
    else
        std::snprintf(out, 16, "?%d", static_cast<int>(type));
}

kiv::elements::EditeurStyleCotation gEditeur = nullptr;

}  // namespace

void kiv::elements::SetEditeurStyleCotation(EditeurStyleCotation editeur) {
    gEditeur = editeur;
}

kiv::elements::EditeurStyleCotation kiv::elements::GetEditeurStyleCotation() {
    return gEditeur;
}

// Without an installed editor this answers false, which DialAdd treats like a cancelled dialog.
bool StyleCotation::Edit(TKivDoc* document) {
    return gEditeur != nullptr && gEditeur(document, *this);
}

StyleCotation::StyleCotation()
    : efface(0), nom{}, ext1(1), ext2(1), extVal(15000.0), uniteIndex(0), flag(0), styleTexte(1) {
    taille = tailleMax = sizeof(StyleCotation);
    RemplirChamp(nom, kTailleNom, "New Dimension Style");
}

int16_t StyleCotation::IStyleCotation(const char* n, int16_t e1, int16_t e2, double v, uint16_t f, uint32_t st) {
    ext1 = e1;
    ext2 = e2;
    extVal = v;
    flag = f;
    SetStyleTexteIndex(st);
    // The name comes last because an automatic one is built from the fields set above.
    SetName(n);
    return 0;
}

// Copies the style's values and name only; the erased mark, identifier and sizes of the receiving
// record stay its own.
int16_t StyleCotation::IStyleCotation(const StyleCotation& s) {
    if (&s == this)
        return 0;
    std::memcpy(nom, s.nom, sizeof nom);
    CompleterChamp(nom, kTailleNom);
    ext1 = s.ext1;
    ext2 = s.ext2;
    extVal = s.extVal;
    uniteIndex = s.uniteIndex;
    flag = s.flag;
    styleTexte = s.styleTexte;
    return 0;
}

void StyleCotation::GetName(char* out) {
    if (out == nullptr)
        return;
    std::memcpy(out, nom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void StyleCotation::CodeExtremite1(int16_t type, char* out) {
    Code(kCodes1, type, out);
}

void StyleCotation::CodeExtremite2(int16_t type, char* out) {
    Code(kCodes2, type, out);
}

// A null or empty name, or one starting with '[', is replaced by an automatic name made from the
// current values. With ends 1 and 1, extension 15000, flag 0 and text style 1 it reads
// "[60<-,150,->60,0,1]". Later changes to the fields do not update it.
void StyleCotation::SetName(const char* n) {
    if (n != nullptr && n[0] != '\0' && n[0] != '[') {
        RemplirChamp(nom, kTailleNom, n);
        return;
    }
    char c1[16];
    char c2[16];
    CodeExtremite1(ext1, c1);
    CodeExtremite2(ext2, c2);
    char texte[128];
    std::snprintf(texte, sizeof texte, "[%s,%ld,%s,%d,%ld]", c1, static_cast<long>(CentiemesEntiers(extVal)), c2,
                  static_cast<int>(flag), static_cast<long>(styleTexte));
    RemplirChamp(nom, kTailleNom, texte);
}

// Only marks the style; the record keeps its place in the list, where DialAdd may reuse it.
int16_t StyleCotation::Effacer() {
    efface = 1;
    return 1;
}

XVecteur2 StyleCotation::GetDirTexte() const {
    // A zero extension would give a null vector with no direction, so 1 stands in for it. An
    // extension of 15000 gives (15000, 0), or (0, -15000) for perpendicular text.
    double d = extVal == 0.0 ? 1.0 : extVal;
    return Is(kTextePerpendiculaire) ? XVecteur2(0.0, -d) : XVecteur2(d, 0.0);
}

// The field order is the file format and must match Read. The unit index and the erased mark are
// not stored.
int16_t StyleCotation::Write(TKivFile* f) {
    if (f == nullptr)
        return kiv::platform::rfNumErr;
    // The padding is done on a copy, so that no leftover bytes behind the name reach the file and
    // the style itself stays unchanged.
    char champ[kTailleNom];
    std::memcpy(champ, nom, kTailleNom);
    CompleterChamp(champ, kTailleNom);
    int16_t err = f->Write(champ, kTailleNom);
    err |= f->Write(ext1);
    err |= f->Write(ext2);
    err |= f->Write(extVal);
    err |= f->Write(styleTexte);
    err |= f->Write(flag);
    return err;
}

int16_t StyleCotation::Read(TKivFile* f) {
    if (f == nullptr)
        return kiv::platform::rfNumErr;
    int16_t err = f->Read(nom, kTailleNom);
    // Done before any error is looked at, so the name is terminated even when the file's bytes are
    // not. Error codes are or-ed together: non-zero means some read failed, but the value need not
    // be a single code.
    CompleterChamp(nom, kTailleNom);
    err |= f->Read(&ext1);
    err |= f->Read(&ext2);
    err |= f->Read(&extVal);
    err |= f->Read(&styleTexte);
    err |= f->Read(&flag);
    return err;
}

// Counts by walking the whole base, so the cost grows with its number of elements. Identifier 0, a
// style not in a list, counts as unused.
int32_t StyleCotation::Utilisations(BaseDD* base) {
    uint32_t moi = GetID();
    if (base == nullptr || moi == 0)
        return 0;
    auto& index = kiv::elements::GetIndexStyles();
    bool wasLocked = base->IsLocked();
    int32_t n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        // Only the low byte of the type tells the kind; the higher bits are masked off before the
        // comparison.
        ElemBase* e = base->GetElem(id);
        if (e != nullptr && (e->GetType() & 0xFF) == 12 && index.StyleDeCotation(e) == moi)
            ++n;
    }
    // Unlocked only if it was not locked on entry, so a caller holding the lock keeps it.
    if (!wasLocked)
        base->Unlock();
    return n;
}

SCotListe::SCotListe() {
    fType = kTag;
}

SCotListe::SCotListe(SCotListe* source) : ListeTrier(source) {
    fType = kTag;
}

void SCotListe::MAJNbUsed(BaseDD* base) {
    DoToAll([](ElemListe* r, void* b) { r->MAJNbUsed(b); }, base);
}

StyleCotation* SCotListe::GetStyle(uint32_t id) {
    return static_cast<StyleCotation*>(GetElement(id));
}

// With `reutiliser` set, answers the first style whose values all match; its name is not compared
// and may differ from `nom`. Otherwise a new record is made. Answers 0 when there is no room.
uint32_t SCotListe::AddStyleCotation(unsigned char reutiliser, const char* nom, uint32_t styleTexte, int16_t ext1,
                                     int16_t ext2, double extVal, uint16_t flag) {
    bool wasLocked = IsLocked();
    auto fin = [&](uint32_t id) {
        if (!wasLocked)
            Unlock();
        return id;
    };
    if (reutiliser != 0) {
        int16_t st = static_cast<int16_t>(styleTexte & 0xFFFF);
        for (uint32_t id = 1; id <= GetNbElem(); ++id) {
            StyleCotation* s = GetStyle(id);
            if (s != nullptr && s->GetExt1Type() == ext1 && s->GetExt2Type() == ext2 && s->GetExtVal() == extVal &&
                s->GetFlag() == flag && s->GetStyleTexteIndex() == st)
                return fin(id);
        }
    }
    StyleCotation* s = Construire<StyleCotation>();
    if (s == nullptr)
        return fin(0);
    s->IStyleCotation(nom, ext1, ext2, extVal, flag, styleTexte);
    uint32_t id = AjouterNouveau();
    // The record was built in the list's storage, so a refused one is ended by a direct destructor
    // call, not by delete.
    if (id == 0)
        s->~StyleCotation();
    return fin(id);
}

uint32_t SCotListe::AddElem(StyleCotation* style) {
    if (style == nullptr)
        return 0;
    bool wasLocked = IsLocked();
    // Later steps work from this copy and no longer depend on the memory `style` points to.
    StyleCotation modele(*style);
    char nom[kTailleNomElem] = {};
    modele.GetName(nom);
    // The name alone decides: a style already held under it is answered as is, even if its values
    // differ.
    uint32_t id = GetNamedElementIndex(nom, 1);
    if (id == 0) {
        StyleCotation* s = Construire<StyleCotation>();
        if (s != nullptr) {
            s->IStyleCotation(modele);
            id = AjouterNouveau();
            if (id == 0)
                s->~StyleCotation();
        }
    }
    if (!wasLocked)
        Unlock();
    return id;
}

uint32_t SCotListe::DialAdd(TKivDoc* document) {
    const bool wasLocked = IsLocked();
    auto fin = [&](uint32_t id) {
        if (!wasLocked)
            Unlock();
        return id;
    };
    uint32_t efface = 0;
    // Stops at the first reusable place and keeps its identifier, not a pointer, since the dialog
    // runs before it is used.
    for (uint32_t id = 1; id <= GetNbElem() && efface == 0; ++id) {
        StyleCotation* s = GetStyle(id);
        if (s != nullptr && s->EstEffacable())
            efface = id;
    }
    uint32_t courant = 0;
    PreferenceDoc* prefs = kiv::database::GetServicesBDD().PreferencesDocument(document);
    if (prefs != nullptr && prefs->fCotaParam != nullptr)
        courant = prefs->fCotaParam->fStyle.Get();
    StyleCotation travail;
    // The document's current style serves as the starting point if its identifier lies within the
    // list. The null name gives the copy an automatic one; the fallback values yield
    // "[60<-,100,->60,0,1]".
    StyleCotation* c = courant >= 1 && courant <= GetNbElem() ? GetStyle(courant) : nullptr;
    if (c != nullptr)
        travail.IStyleCotation(nullptr, c->GetExt1Type(), c->GetExt2Type(), c->GetExtVal(), c->GetFlag(),
                               uint32_t(int32_t(c->GetStyleTexteIndex())));
    else
        travail.IStyleCotation(nullptr, 1, 1, 10000.0, 0, 1);
    travail.SetUniteIndex(0);
    // Released before the dialog opens; from here on only `travail` is used, not `c`. That is why
    // the cancel path returns directly instead of through `fin`.
    if (!wasLocked)
        Unlock();
    if (!travail.Edit(document))
        return 0;
    // An edited style the list already has is refused with a message, before any record is
    // touched.
    if (ExisteElem(&travail) != 0) {
        Question1(222);
        return fin(0);
    }
    const uint32_t id = kiv::elements::PlacerStyleEdite(*this, travail, efface);
    if (id == 0)
        return fin(0);
    Modified(1);
    Trier(3);
    return fin(id);
}

// Adds the nine styles without looking for equal ones, so a second call asks for them all again. A
// failure is reported as 1 but does not stop the remaining ones.
int16_t SCotListe::InitStylesDefaut() {
    static const struct {
        const char* nom;
        int16_t ext1;
        int16_t ext2;
        uint16_t flag;
    } kDefauts[] = {
        {"Standard", 0, 1, 0},
        {"Standard w/ Ext", 0, 1, 0x0001},
        {"Cumulative", 6, 1, 0x0102},
        {"Cumulative w/Ext", 6, 1, 0x0103},
        {"Internal Radius", 6, 1, 0x1100},
        {"External Radius", 0, 2, 0x1700},
        {"Internal Diameter", 0, 1, 0x1000},
        {"External Diameter", 0, 2, 0x1200},
        {"Angle", 1, 1, 0x0001},
    };
    int16_t err = 0;
    for (const auto& d : kDefauts)
        if (AddStyleCotation(0, d.nom, 6, d.ext1, d.ext2, 15000.0, d.flag) == 0)
            err = 1;
    return err;
}

int16_t SCotListe::ReadListe(TKivFile* file) {
    if (file == nullptr)
        return kiv::platform::rfNumErr;
    // The size given here is that of one record in the file, so it has to follow any change to the
    // fields Write puts out.
    int16_t err = ReadRecords<StyleCotation>(file, StyleCotation::kTailleFichier);
    // No room for a record.
    return err == kMemoNoMemory ? int16_t(-1) : err;
}
