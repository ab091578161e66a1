/*
 * Keeps a named text style and the sorted list that owns such styles. Values enter through
 * IStyleTexte or Read, and the name is settled last, because a missing name is generated from the
 * other values. The list builds a record with Construire, fills it, then gives it an identifier
 * with AjouterNouveau; an identifier of 0 means failure everywhere. List methods that look at
 * records note whether the list was locked on entry and call Unlock only if it was not. Erasing
 * only sets a mark, which Write turns into two zero sizes and Read turns back into the mark.
 */
#include "elements/StyleTexte.h"

#include <cstdio>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ServicesBDD.h"
#include "elements/IndexStyles.h"
#include "elements/MesurePolice.h"
#include "elements/StyleCommun.h"
#include "elements/StyleCotation.h"
#include "foundation/Alerte.h"
#include "foundation/TMemo.h"
#include "platform/DataFork.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

using kiv::elements::CentiemesEntiers;
using kiv::elements::CompleterChamp;
using kiv::elements::RemplirChamp;

namespace {

// The installed dialog, shared by all styles; while it is null, Edit answers false.
kiv::elements::EditeurStyleTexte gEditeur = nullptr;

// Codes 1 to 9 run row by row from top left to bottom right, so 1 is "TL", 5 is "C " and 9 is
// "BR". One-letter labels carry a space to stay two characters wide, and code 0 prints nothing.
const char* LibelleAttache(int16_t attache) {
    static const char* const kLibelles[] = {"",   "TL", "T ", "TR", "L ",
                                            "C ", "R ", "BL", "B ", "BR"};
    // The range test must come first, since the code indexes the table directly.
    if (attache < 0 || attache > 9)
        return "?";
    return kLibelles[attache];
}

// Code 1 gives two spaces, so the automatic name keeps its width beside the "[]" of 2 and the "()"
// of 3.
const char* LibelleCadre(int16_t cadre) {
    static const char* const kLibelles[] = {"", "  ", "[]", "()"};
    if (cadre < 0 || cadre > 3)
        return "?";
    return kLibelles[cadre];
}

}  // namespace

// A new style is live and on the Mac platform. Its name is written directly, not through SetName,
// so it starts with a fixed name and not an automatic one.
StyleTexte::StyleTexte()
    : efface(0),
      version(1),
      nom{},
      plateForme('M'),
      hauteur(20000.0),
      interligne(5000.0),
      largeurSurHauteur(1.0),
      face(0),
      attachPt(1),
      encadrement(1),
      policeMac{},
      policeDOS{} {
    // The header sizes cover the whole StyleTexte record, not just the part of its base class.
    taille = tailleMax = sizeof(StyleTexte);
    RemplirChamp(nom, kTailleNom, "New Text Style");
    RemplirChamp(policeMac, kTaillePolice, "Times");
    RemplirChamp(policeDOS, kTaillePolice, "Times New Roman");
}

int16_t StyleTexte::IStyleTexte(const char* n, double h, double i, double r, int16_t f, int16_t a,
                                int16_t e, const char* mac, const char* dos) {
    hauteur = h;
    interligne = i;
    largeurSurHauteur = r;
    face = f;
    attachPt = a;
    encadrement = e;
    RemplirChamp(policeMac, kTaillePolice, mac);
    RemplirChamp(policeDOS, kTaillePolice, dos);
    // SetName has to come last: with a null, empty or "[" name it reads the height, line spacing,
    // face and font stored just above.
    SetName(n);
    return 0;
}

int16_t StyleTexte::IStyleTexte(const StyleTexte& s) {
    // Copying a style onto itself would hand memcpy overlapping memory, so it stops here.
    if (&s == this)
        return 0;
    // The erased mark and the list header are left alone, which lets AddElem fill a freshly built
    // record from another style without bringing over the state of that style.
    std::memcpy(nom, s.nom, sizeof nom);
    plateForme = s.plateForme;
    hauteur = s.hauteur;
    interligne = s.interligne;
    largeurSurHauteur = s.largeurSurHauteur;
    face = s.face;
    attachPt = s.attachPt;
    encadrement = s.encadrement;
    std::memcpy(policeMac, s.policeMac, sizeof policeMac);
    std::memcpy(policeDOS, s.policeDOS, sizeof policeDOS);
    CompleterChamp(nom, kTailleNom);
    CompleterChamp(policeMac, kTaillePolice);
    CompleterChamp(policeDOS, kTaillePolice);
    return 0;
}

bool StyleTexte::operator!=(const StyleTexte& o) const {
    // strncmp stops at the first zero byte, so whatever follows the end of a name does not count.
    // Sizes are compared without tolerance, and two styles that differ only by their erased mark
    // are equal.
    return std::strncmp(nom, o.nom, kTailleNom) != 0 || hauteur != o.hauteur ||
           interligne != o.interligne || largeurSurHauteur != o.largeurSurHauteur ||
           face != o.face || attachPt != o.attachPt || encadrement != o.encadrement ||
           std::strncmp(policeMac, o.policeMac, kTaillePolice) != 0 ||
           std::strncmp(policeDOS, o.policeDOS, kTaillePolice) != 0;
}

void StyleTexte::GetName(char* out) {
    if (out == nullptr)
        return;
    // The caller's buffer must hold 32 bytes, as the whole field is copied; the last byte is
    // forced to zero to end the string in every case.
    std::memcpy(out, nom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void StyleTexte::NomAutomatique(char* out) const {
    // Letters follow the order of this table, so a face of 3 gives "BI".
    static const struct {
        int16_t bit;
        char lettre;
    } kFaces[] = {{0x1, 'B'},  {0x2, 'I'},  {0x4, 'U'}, {0x8, 'O'},
                  {0x10, 'S'}, {0x20, 'C'}, {0x40, 'E'}};
    // Seven letters at most, plus the zero that the initialisation leaves at the end.
    char faces[8] = {};
    int n = 0;
    for (const auto& f : kFaces)
        if ((face & f.bit) != 0)
            faces[n++] = f.lettre;
    // The dash stands for a face of no bit at all; bits that have no
    // letter print nothing.
    if (face == 0)
        faces[0] = '-';
    char texte[160];
    // The opening bracket is what SetName recognises as an automatic name. The font is cut to 10
    // characters to leave room for the rest: with all seven face letters, 26 characters come
    // before the height, out of the 31 that the name can hold. The sizes at the end are therefore
    // the first to be cut.
    std::snprintf(texte, sizeof texte, "[%.10s,%s,%s,%s,%ld,%ld]", GetPoliceName(), faces,
                  LibelleAttache(attachPt), LibelleCadre(encadrement),
                  static_cast<long>(CentiemesEntiers(hauteur)),
                  static_cast<long>(CentiemesEntiers(interligne)));
    RemplirChamp(out, kTailleNom, texte);
}

void StyleTexte::SetName(const char* n) {
    // A name that begins with "[" is never stored as given, so passing an old automatic name again
    // yields one that matches the present values. The setters of single values do not refresh the
    // name.
    if (n != nullptr && n[0] != '\0' && n[0] != '[') {
        RemplirChamp(nom, kTailleNom, n);
        return;
    }
    char automatique[kTailleNom];
    NomAutomatique(automatique);
    std::memcpy(nom, automatique, sizeof nom);
}

void kiv::elements::SetEditeurStyleTexte(EditeurStyleTexte editeur) {
    gEditeur = editeur;
}

kiv::elements::EditeurStyleTexte kiv::elements::GetEditeurStyleTexte() {
    return gEditeur;
}

bool StyleTexte::Edit(TKivDoc* document) {
    // The dialog works directly on this style, so a caller that wants to be able to cancel passes
    // a working copy, as DialAdd does.
    return gEditeur != nullptr && gEditeur(document, *this);
}

int16_t StyleTexte::Effacer() {
    // The sizes stay in memory; they become 0 only in what Write puts in the file.
    efface = 1;
    return 1;
}

int16_t StyleTexte::SetPlateForme(char p) {
    if (p != 'M' && p != 'D')
        return -1;
    plateForme = p;
    return 0;
}

const char* StyleTexte::GetPoliceName(char p) const {
    // 0 is resolved to the style's own platform before the choice, so an explicit letter can read
    // the other font without changing the style.
    if (p == 0)
        p = plateForme;
    return p == 'D' ? policeDOS : policeMac;
}

int16_t StyleTexte::SetPoliceName(const char* n, char p) {
    // The length scan stops after 64 bytes. A name of 63 characters passes and one of 64 is
    // refused rather than cut, unlike in IStyleTexte.
    if (n == nullptr || strnlen(n, kTaillePolice) > kTaillePolice - 1)
        return -1;
    if (p == 0)
        p = plateForme;
    RemplirChamp(p == 'D' ? policeDOS : policeMac, kTaillePolice, n);
    return 0;
}

double StyleTexte::GetAscent() const {
    double ascent = 0.0;
    double descent = 0.0;
    if (!kiv::elements::GetMesurePolice().AscentDescent(GetPoliceName(), 128, ascent, descent))
        return hauteur;
    double total = ascent + descent;
    // The negated tests also catch values that are not numbers, and they keep the division below
    // from meeting a zero total. The measuring size cancels out in the ratio: an ascent of 96 and
    // a descent of 32 turn a height of 20000 into 15000.
    if (!(total > 0.0) || !(ascent >= 0.0))
        return hauteur;
    return hauteur * ascent / total;
}

int16_t StyleTexte::Write(TKivFile* f) {
    if (f == nullptr)
        return kiv::platform::rfNumErr;
    char champ[kTaillePolice];
    // The fields are completed in a local buffer, so saving does not alter the style itself.
    std::memcpy(champ, nom, kTailleNom);
    CompleterChamp(champ, kTailleNom);
    int16_t err = f->Write(champ, kTailleNom);
    // An erased style is saved with both sizes at 0, the only trace of the mark in the file. The
    // width ratio and the other fields keep their values.
    err |= f->Write(efface != 0 ? 0.0 : hauteur);
    err |= f->Write(efface != 0 ? 0.0 : interligne);
    err |= f->Write(largeurSurHauteur);
    err |= f->Write(face);
    err |= f->Write(attachPt);
    err |= f->Write(encadrement);
    std::memcpy(champ, policeMac, kTaillePolice);
    CompleterChamp(champ, kTaillePolice);
    err |= f->Write(champ, kTaillePolice);
    std::memcpy(champ, policeDOS, kTaillePolice);
    CompleterChamp(champ, kTaillePolice);
    err |= f->Write(champ, kTaillePolice);
    return err;
}

int16_t StyleTexte::Read(TKivFile* f) {
    if (f == nullptr)
        return kiv::platform::rfNumErr;
    // The fields must be read in the order Write puts them. The error codes are combined with OR,
    // so a non-zero result says that something failed, not exactly what.
    int16_t err = f->Read(nom, kTailleNom);
    CompleterChamp(nom, kTailleNom);
    err |= f->Read(&hauteur);
    err |= f->Read(&interligne);
    err |= f->Read(&largeurSurHauteur);
    err |= f->Read(&face);
    // The attach point and the frame are stored but always come back as 1.
    err |= f->Read(&attachPt);
    attachPt = 1;
    err |= f->Read(&encadrement);
    encadrement = 1;
    err |= f->Read(policeMac, kTaillePolice);
    CompleterChamp(policeMac, kTaillePolice);
    err |= f->Read(policeDOS, kTaillePolice);
    CompleterChamp(policeDOS, kTaillePolice);
    // Both sizes must be 0 to mark the style as erased; a single zero leaves it live.
    if (hauteur == 0.0 && interligne == 0.0)
        efface = 1;
    return err;
}

int32_t StyleTexte::Utilisations(BaseDD* base) {
    // Counts the texts that use this style, the dimensions whose dimension style names it, and
    // those dimension styles themselves. One dimension style naming it and used by three
    // dimensions gives 1 + 3 = 4.
    uint32_t moi = GetID();
    if (base == nullptr || moi == 0)
        return 0;
    auto& index = kiv::elements::GetIndexStyles();
    ListeTrier* l = base->GetListeStyleCot();
    // The tag is checked before the cast. With no usable list of dimension styles, only texts are
    // counted.
    SCotListe* cotations =
        l != nullptr && l->GetType() == SCotListe::kTag ? static_cast<SCotListe*>(l) : nullptr;
    // The lock states are noted before the loops, because fetching elements and styles locks their
    // lists.
    bool baseLocked = base->IsLocked();
    bool cotLocked = cotations != nullptr && cotations->IsLocked();
    auto designe = [&](uint32_t idCotation) {
        // An identifier without a dimension style counts as no use.
        StyleCotation* s = cotations != nullptr ? cotations->GetStyle(idCotation) : nullptr;
        return s != nullptr && int32_t(s->GetStyleTexteIndex()) == int32_t(moi);
    };
    int32_t n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        if (e == nullptr)
            continue;
        int32_t type = e->GetType();
        if (type == ElemType::kTexte) {
            if (index.StyleDuTexte(e) == moi)
                ++n;
        } else if ((type & 0xFF) == 12) {
            if (designe(index.StyleDeCotation(e)))
                ++n;
        }
    }
    if (cotations != nullptr)
        for (uint32_t id = 1; id <= cotations->GetNbElem(); ++id)
            if (designe(id))
                ++n;
    if (!baseLocked)
        base->Unlock();
    if (cotations != nullptr && !cotLocked)
        cotations->Unlock();
    return n;
}

STxtListe::STxtListe() {
    // Other code compares this tag with GetType before casting a ListeTrier to STxtListe.
    fType = kTag;
}

STxtListe::STxtListe(STxtListe* source) : ListeTrier(source) {
    fType = kTag;
}

void STxtListe::MAJNbUsed(BaseDD* base) {
    // The database travels as an untyped pointer, and StyleTexte::MAJNbUsed casts it back to
    // BaseDD. Each style walks the whole database again, so the cost is styles times elements.
    DoToAll([](ElemListe* r, void* b) { r->MAJNbUsed(b); }, base);
}

StyleTexte* STxtListe::GetStyle(uint32_t id) {
    // The cast is unchecked and relies on the list holding StyleTexte records only.
    return static_cast<StyleTexte*>(GetElement(id));
}

uint32_t STxtListe::AddStyleTexte(unsigned char reutiliser, const char* nom, double hauteur,
                                  double interligne, double ratio, int16_t face, int16_t attachPt,
                                  int16_t encadrement, const char* policeMac,
                                  const char* policeDOS) {
    // Every way out goes through fin, so that a lock held by the caller is not released here.
    bool wasLocked = IsLocked();
    auto fin = [&](uint32_t id) {
        if (!wasLocked)
            Unlock();
        return id;
    };
    if (reutiliser != 0) {
        char mac[StyleTexte::kTaillePolice];
        char dos[StyleTexte::kTaillePolice];
        // The wanted fonts are cut like the stored ones, otherwise a name over 63 characters would
        // never match the style it created.
        RemplirChamp(mac, sizeof mac, policeMac);
        RemplirChamp(dos, sizeof dos, policeDOS);
        for (uint32_t id = 1; id <= GetNbElem(); ++id) {
            StyleTexte* s = GetStyle(id);
            if (s == nullptr)
                continue;
            // Only the font of the candidate's own platform is compared. The name plays no part,
            // so a reused style may be called something other than what was asked.
            const char* voulu = s->GetPlateForme() == 'D' ? dos : mac;
            if (std::strcmp(s->GetPoliceName(), voulu) == 0 && s->GetHauteurTexte() == hauteur &&
                s->GetInterligne() == interligne && s->GetLargeurSurHauteur() == ratio &&
                s->GetFace() == face && s->GetAttachPt() == attachPt &&
                s->GetTypeEncadrement() == encadrement)
                return fin(id);
        }
    }
    StyleTexte* s = Construire<StyleTexte>();
    if (s == nullptr)
        return fin(0);
    s->IStyleTexte(nom, hauteur, interligne, ratio, face, attachPt, encadrement, policeMac,
                   policeDOS);
    uint32_t id = AjouterNouveau();
    // The record did not enter the list, so it is ended by a direct destructor call, with no
    // delete.
    if (id == 0)
        s->~StyleTexte();
    return fin(id);
}

uint32_t STxtListe::AddElem(StyleTexte* style) {
    if (style == nullptr)
        return 0;
    bool wasLocked = IsLocked();
    // The given style may live in this list: work on a copy of it.
    StyleTexte modele(*style);
    char nom[kTailleNomElem] = {};
    modele.GetName(nom);
    // Several styles may share a name with different values, so the search resumes after each one
    // that differs.
    for (uint32_t id = GetNamedElementIndex(nom, 1); id != 0;
         id = GetNamedElementIndex(nom, id + 1)) {
        StyleTexte* s = GetStyle(id);
        if (s != nullptr && !(*s != modele)) {
            if (!wasLocked)
                Unlock();
            return id;
        }
    }
    uint32_t id = 0;
    StyleTexte* s = Construire<StyleTexte>();
    if (s != nullptr) {
        // The new record is live even if the given style was erased, since this copy leaves the
        // mark out.
        s->IStyleTexte(modele);
        id = AjouterNouveau();
        if (id == 0)
            s->~StyleTexte();
    }
    if (!wasLocked)
        Unlock();
    return id;
}

int16_t STxtListe::InitStylesDefaut() {
    static const int32_t kTailles[] = {1, 2, 3, 5, 8, 10, 16, 20};
    int16_t err = 0;
    for (int32_t d : kTailles) {
        char nom[StyleTexte::kTailleNom];
        // Character 34 is the double quote. One-digit sizes get a second space so that all names
        // have the same length, and "Times  8" comes before "Times 10" in byte order.
        std::snprintf(nom, sizeof nom, d <= 9 ? "Times  %ld%c" : "Times %ld%c",
                      static_cast<long>(d), 34);
        // Reuse is off, so each call appends. For d = 10 the height is 25400 and the line spacing
        // 31750. A failure is noted and the loop goes on.
        if (AddStyleTexte(0, nom, d * 2540.0, d * 3175.0, 1.0, 0, 1, 1, "Times",
                          "Times New Roman") == 0)
            err = 1;
    }
    return err;
}

uint32_t STxtListe::DialAdd(TKivDoc* document) {
    const bool wasLocked = IsLocked();
    auto fin = [&](uint32_t id) {
        if (!wasLocked)
            Unlock();
        return id;
    };
    // Finds the first erased style, whose place the new one can take; 0 means there is none.
    uint32_t efface = 0;
    for (uint32_t id = 1; id <= GetNbElem() && efface == 0; ++id) {
        StyleTexte* s = GetStyle(id);
        if (s != nullptr && s->EstEffacable())
            efface = id;
    }
    uint32_t courant = 0;
    PreferenceDoc* prefs = kiv::database::GetServicesBDD().PreferencesDocument(document);
    if (prefs != nullptr && prefs->fTexteParam != nullptr)
        courant = prefs->fTexteParam->fStyle.Get();
    StyleTexte travail;
    // The stored preference may be 0 or beyond the end of the list, so it is checked before use.
    StyleTexte* c = courant >= 1 && courant <= GetNbElem() ? GetStyle(courant) : nullptr;
    if (c != nullptr)
        travail.IStyleTexte(nullptr, c->GetHauteurTexte(), c->GetInterligne(),
                            c->GetLargeurSurHauteur(), c->GetFace(), c->GetAttachPt(),
                            c->GetTypeEncadrement(), c->GetPoliceName('M'), c->GetPoliceName('D'));
    else
        travail.IStyleTexte(nullptr, 50000.0, 12500.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
    // The working style is on the stack and nothing below uses c, so the list need not stay locked
    // during the dialog. This is also why a cancelled edit returns without going through fin.
    if (!wasLocked)
        Unlock();
    if (!travail.Edit(document))
        return 0;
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

int16_t STxtListe::ReadListe(TKivFile* file) {
    // The record size must equal what StyleTexte::Read consumes: 32 for the name, 3 x 8 for the
    // sizes, 3 x 2 for the codes and 2 x 64 for the fonts, 190 in all.
    return kiv::elements::LireChunkStyles(
        file, [&] { return ReadRecords<StyleTexte>(file, StyleTexte::kTailleFichier); });
}
