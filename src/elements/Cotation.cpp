/*
 * Holds what dimensions have in common: two end points, a normal and a style number, with the
 * text, drawing and storage built on them. Points are stored untransformed, and the accessors
 * apply the base's transformation at each call. Styles are looked up by number in the base's
 * lists, first the dimension style and then the text style it names. Drawing and the bounding box
 * both run DoExplosion, with a different visitor each. When an element comes from another base,
 * MajListeAnnexe must renumber its styles, because the numbers have meaning only within one base's
 * lists.
 */
#include "elements/Cotation.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/ProcAction.h"
#include "database/ProcDessin.h"
#include "database/ProcEncombrement.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "geometry/Projection.h"
#include "values/ElemParam.h"
#include "values/PreferenceApp.h"
#include "values/Unite.h"
#include "values/UniteListe.h"

// The zero normal stands for "not set" and is read as Z by GetNormal; style -1 means none chosen,
// which makes GetStyleCotation leave its argument alone.
Cotation::Cotation()
    : fOrigine(0.0, 0.0, 0.0), fExtremite(0.0, 0.0, 0.0), fNormale(0.0, 0.0, 0.0), fStyle(-1) {
    taille = tailleMax = sizeof(Cotation);
}

// --- data ---

void Cotation::SetCotation(const XPoint3& origine, const XPoint3& extremite, const XVecteur3& normale,
                           int16_t style) {
    fOrigine = origine;
    fExtremite = extremite;
    fNormale = normale;
    // Passing -1 keeps the present style, so the points can be changed without touching it.
    if (style != -1)
        fStyle = style;
}

// Takes the point by value, so the stored coordinates stay in the base's own system; without a
// base they come back unchanged.
XPoint3 Cotation::Transforme(XPoint3 p) {
    if (fBase != nullptr)
        fBase->TransformePt(&p);
    return p;
}

double Cotation::Longueur(double l) {
    if (fBase != nullptr)
        fBase->TransformeLongueur(&l);
    return l;
}

XPoint3 Cotation::GetOrigine() {
    return Transforme(fOrigine);
}

void Cotation::GetOrigine(XPoint3* out) {
    *out = GetOrigine();
}

XPoint3 Cotation::GetExtremite() {
    return Transforme(fExtremite);
}

XVecteur3 Cotation::GetNormal(uint32_t) {
    XPoint3 n(fNormale.x, fNormale.y, fNormale.z);
    // An unset normal falls back to the Z axis, so there is a direction to normalise.
    if (n.EstVide())
        n = XPoint3(0.0, 0.0, 1.0);
    XPoint3 zero(0.0, 0.0, 0.0);
    if (fBase != nullptr) {
        // TransformePt also moves points, so the origin is transformed as well and subtracted.
        // With a shift of 10 along x, (0,0,1) becomes (10,0,1) and the origin (10,0,0), which
        // leaves (0,0,1).
        fBase->TransformePt(&n);
        fBase->TransformePt(&zero);
    }
    XVecteur3 v = n - zero;
    v.Normer(1.0);
    return v;
}

void Cotation::GetPlan(XPlan& plane, uint32_t) {
    plane = XPlan(GetOrigine(), GetNormal(0));
}

void Cotation::GetPlan(XVecteur3& X, XVecteur3& Y, XVecteur3& Z) {
    X = GetExtremite() - GetOrigine();
    Z = GetNormal(0);
    // X runs from origin to extremity and Y is a quarter turn from it about the normal: X along x
    // and Z along z give Y along y. Lengths do not affect the direction, so normalising can wait.
    Y = Z ^ X;
    X.Normer(1.0);
    Y.Normer(1.0);
    Z.Normer(1.0);
}

// At this level these three do nothing: callers get their arguments back unchanged unless a
// derived class answers.
void Cotation::GetTangenteDep(XVecteur3*) {}

void Cotation::GetPlanTexte(XVecteur3&, XVecteur3&, XVecteur3&) {}

void Cotation::ResetTextePosition(uint32_t) {}

// --- styles ---

void Cotation::GetStyleCotation(StyleCotation& style) {
    // Style numbers start at 1. In each case where no style is found the caller's object keeps its
    // values, so it should arrive holding usable defaults.
    if (fBase == nullptr || fStyle < 1)
        return;
    ListeTrier* l = fBase->GetListeStyleCot();
    if (l == nullptr || l->GetType() != SCotListe::kTag)
        return;
    auto* liste = static_cast<SCotListe*>(l);
    // The lock state is noted before GetStyle, and the list is unlocked only if it was free
    // before, so a lock held by a caller survives. The style is copied out before the unlock,
    // while its record can be relied on.
    const bool verrouillee = liste->IsLocked();
    StyleCotation* s = uint32_t(fStyle) <= liste->GetNbElem() ? liste->GetStyle(uint32_t(fStyle)) : nullptr;
    if (s != nullptr)
        style = *s;
    if (!verrouillee)
        liste->Unlock();
}

void Cotation::GetStyleTexteCotation(StyleTexte& style) {
    StyleCotation cotation;
    GetStyleCotation(cotation);
    if (fBase == nullptr)
        return;
    ListeTrier* l = fBase->GetListeStyleTxt();
    if (l == nullptr || l->GetType() != STxtListe::kTag)
        return;
    auto* liste = static_cast<STxtListe*>(l);
    const bool verrouillee = liste->IsLocked();
    // If the dimension style was not found, this is the text style number of a default
    // StyleCotation.
    const int16_t id = cotation.GetStyleTexteIndex();
    StyleTexte* s = id >= 1 && uint32_t(id) <= liste->GetNbElem() ? liste->GetStyle(uint32_t(id)) : nullptr;
    if (s != nullptr)
        style = *s;
    if (!verrouillee)
        liste->Unlock();
}

// --- texts ---

Unite* Cotation::UniteDuStyle(BaseDD* base, const StyleCotation* style) {
    if (base == nullptr)
        return nullptr;
    const int16_t index = style != nullptr ? style->GetUniteIndex() : 0;
    // The preference list is consulted only for a unit that differs from the base's own. A zero
    // index, a missing list, or a number with no unit behind it falls through to the base's unit.
    if (index > 0 && uint32_t(index) != base->GetUniteLongeurIndex() && gPref != nullptr &&
        gPref->fUnites != nullptr) {
        UniteListe* unites = gPref->fUnites;
        const bool verrouillee = unites->IsLocked();
        Unite* u = nullptr;
        if (uint32_t(index) <= unites->GetNbElem()) {
            auto* e = static_cast<ElemUnite*>(unites->GetElement(uint32_t(index)));
            if (e != nullptr)
                u = e->GetUnitePtr();
        }
        // The unit list stays where it is while the application lives: its
        // records are not moved by a look-up.
        if (!verrouillee)
            unites->Unlock();
        if (u != nullptr)
            return u;
    }
    return base->GetUniteLongeur();
}

// out must hold Unite::kTailleTexte bytes. NumToPouce answers 0 on success; otherwise the bare
// value is written without decimals, so 1234.6 gives 1235.
void Cotation::EcrireValeur(Unite* unite, double valeur, char* out) {
    out[0] = '\0';
    if (unite != nullptr && unite->NumToPouce(valeur, out, Unite::kTailleTexte) == 0)
        return;
    std::snprintf(out, Unite::kTailleTexte, "%.0f", valeur);
}

void Cotation::TraiterTexte(StyleCotation* style, const char* modele, double valeur, char* out) {
    constexpr int32_t kMax = kTailleTexte - 1;
    int32_t n = 0;
    char nombre[Unite::kTailleTexte];
    bool ecrit = false;
    // The index is bounded as well as the terminator tested, so a template that fills its field
    // without one is not read past its end. A null template gives an empty text.
    for (int32_t i = 0; modele != nullptr && i < kTailleTexte && modele[i] != '\0' && n < kMax; ++i) {
        if (modele[i] == '^' && i + 1 < kTailleTexte && modele[i + 1] == '0') {
            // The value is converted at the first ^0 and reused for later ones. "L=^0" with the
            // number "250" gives "L=250".
            if (!ecrit) {
                EcrireValeur(UniteDuStyle(fBase, style), valeur, nombre);
                ecrit = true;
            }
            const int32_t l = int32_t(std::strlen(nombre));
            // A number that does not fit is left out whole instead of being cut, as a shortened
            // figure would read as another value. The ^0 is skipped either way.
            if (n + l <= kMax) {
                std::memcpy(out + n, nombre, size_t(l));
                n += l;
            }
            ++i;
            continue;
        }
        out[n++] = modele[i];
    }
    out[n] = '\0';
}

double Cotation::LongueurTexte(StyleCotation* style, const char* modele, double valeur) {
    char texte[kTailleTexte];
    TraiterTexte(style, modele, valeur, texte);
    StyleTexte styleTexte;
    GetStyleTexteCotation(styleTexte);
    const double h = styleTexte.GetHauteurTexte();
    // A temporary text, not added to the base and freed on return, measures the width in the
    // style's font with the same substitution as the drawn text.
    auto t = std::make_unique<Texte>();
    t->SetBase(fBase);
    t->SetTexteMacRoman(texte);
    t->SetStyleIndex(uint32_t(style != nullptr ? style->GetStyleTexteIndex() : 1));
    t->SetVecHauteur(XVecteur3(0.0, h, 0.0));
    t->SetVecLargeur(XVecteur3(h, 0.0, 0.0));
    t->SetOrigine(XPoint3(0.0, 0.0, 0.0));
    double w = 0.0;
    int32_t lignes = 0;
    t->LargeurTexteNBLigne(&w, &lignes);
    // The measured width is scaled by the text height: a width of 60 at height 10 gives 30. A zero
    // width gives one text height, so the result does not collapse for an empty text.
    return w != 0.0 ? w * h / 20.0 : h;
}

void Cotation::CopierTexte(char* champ, const char* modele) {
    std::memset(champ, 0, kTailleTexte);
    if (modele != nullptr)
        std::strncpy(champ, modele, kTailleTexte);
    // strncpy may fill the field without a terminator, so the last byte is forced to zero; the
    // text keeps at most kTailleTexte - 1 characters.
    champ[kTailleTexte - 1] = '\0';
}

// --- drawing ---

void Cotation::Plume(ProcAction& visitor) {
    visitor.ActionPlume(uint32_t(int32_t(GetTexture())), uint32_t(int32_t(GetEpaisseur())),
                        GetCouleur(visitor.GetCouleurPropre()), GetPattern());
}

void Cotation::Trace(TDessin* dessin) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    const bool choisi = Is(ElemFlag::kSelection);
    if (choisi)
        contexte->SelectPen(0, 0, kiv::database::GetServicesTrace().CouleurSelection());
    else
        contexte->SelectPen(0, 0, GetCouleur(0));
    // The selection box is traced for a selected element in a vertical projection, and then only
    // if the drawing services ask for it.
    if (contexte->IsProjVerticale() && choisi && kiv::database::GetServicesTrace().BoiteSelection())
        TraceEncombrement(dessin);
    StyleTexte style;
    GetStyleTexteCotation(style);
    // The text style goes into the drawing context before DoExplosion, so that the texts it sends
    // are drawn with it.
    contexte->SelectStyleTexte(style);
    ProcDessin visiteur(dessin, ProcAction::kTrace);
    DoExplosion(visiteur);
}

int16_t Cotation::CalculEncombrement() {
    // The box starts as the single origin point and grows with what the visitor receives, so it is
    // valid, and contains the origin, even when nothing is sent.
    XPoint3 lo = GetOrigine();
    XPoint3 hi = lo;
    ProcEncombrement visiteur(&lo, &hi);
    DoExplosion(visiteur);
    SetEncombrement(&lo, &hi);
    return 1;
}

// --- parameters and side lists ---

void Cotation::GetVElemParam(ElemParam* params) {
    if (params == nullptr)
        return;
    // The tag is tested before the cast, since ElemParam stands for several kinds; the common
    // parameters are filled in for all of them.
    if (params->fGenre == ElemParam::kGenreCota) {
        auto* p = static_cast<CotaParam*>(params);
        p->fStyle.Set(uint32_t(int32_t(fStyle)));
        p->fCouleur.Set(GetCouleur(1));
    }
    GetElemParam(params);
}

void Cotation::MajListeAnnexe(BaseDD* source) {
    ElemBase::MajListeAnnexe(source);
    if (source == nullptr || fBase == nullptr)
        return;
    ListeTrier* de = source->GetListeStyleCot();
    ListeTrier* vers = fBase->GetListeStyleCot();
    if (de == nullptr || vers == nullptr || de->GetType() != SCotListe::kTag || vers->GetType() != SCotListe::kTag)
        return;
    auto* sources = static_cast<SCotListe*>(de);
    auto* cibles = static_cast<SCotListe*>(vers);
    uint32_t id = 0;
    {
        const bool verrouillee = sources->IsLocked();
        StyleCotation* s =
            fStyle >= 1 && uint32_t(fStyle) <= sources->GetNbElem() ? sources->GetStyle(uint32_t(fStyle)) : nullptr;
        if (s != nullptr) {
            // The target list is given a local copy, not a pointer into the source list's records.
            StyleCotation copie(*s);
            id = cibles->AddElem(&copie);
        }
        if (!verrouillee)
            sources->Unlock();
    }
    // From here fStyle is a number in this base's list, no longer the source's; the steps below
    // depend on that change. A style that was not found or not added becomes number 1.
    SetStyleIndex(id != 0 ? id : 1);
    // The text style of the style now designated, from the source's list.
    ListeTrier* txtDe = source->GetListeStyleTxt();
    ListeTrier* txtVers = fBase->GetListeStyleTxt();
    if (txtDe == nullptr || txtVers == nullptr || txtDe->GetType() != STxtListe::kTag ||
        txtVers->GetType() != STxtListe::kTag)
        return;
    const bool cVerrouillee = cibles->IsLocked();
    StyleCotation* cible = uint32_t(fStyle) <= cibles->GetNbElem() ? cibles->GetStyle(uint32_t(fStyle)) : nullptr;
    // The text number is read before the unlock. Afterwards cible is only compared with null, and
    // the style is fetched again before it is changed.
    int16_t idTexte = cible != nullptr ? cible->GetStyleTexteIndex() : 0;
    if (!cVerrouillee)
        cibles->Unlock();
    if (cible == nullptr)
        return;
    auto* txtSources = static_cast<STxtListe*>(txtDe);
    uint32_t nouveau = 0;
    {
        const bool verrouillee = txtSources->IsLocked();
        StyleTexte* t = idTexte >= 1 && uint32_t(idTexte) <= txtSources->GetNbElem()
                            ? txtSources->GetStyle(uint32_t(idTexte))
                            : nullptr;
        if (t != nullptr) {
            StyleTexte copie(*t);
            nouveau = static_cast<STxtListe*>(txtVers)->AddElem(&copie);
        }
        if (!verrouillee)
            txtSources->Unlock();
    }
    const bool v2 = cibles->IsLocked();
    // Completes the link: the style in this base now names the text style just added, or number 1
    // if none was.
    if (StyleCotation* c = cibles->GetStyle(uint32_t(fStyle)))
        c->SetStyleTexteIndex(nouveau != 0 ? nouveau : 1);
    if (!v2)
        cibles->Unlock();
}

// --- file ---

int16_t Cotation::Write(TKivFile* file) {
    int16_t err = Element3D::Write(file);
    // The normal is written as a third point, and Read rebuilds the vector from it. The order of
    // points and then style is the file layout, so both methods must change together.
    const XPoint3 points[3] = {fOrigine, fExtremite, XPoint3(fNormale.x, fNormale.y, fNormale.z)};
    err |= file->Write(points, 3);
    err |= file->Write(fStyle);
    return err;
}

int16_t Cotation::Read(TKivFile* file) {
    int16_t err = Element3D::Read(file);
    XPoint3 points[3];
    err |= file->Read(points, 3);
    err |= file->Read(&fStyle);
    fOrigine = points[0];
    fExtremite = points[1];
    fNormale = XVecteur3(points[2].x, points[2].y, points[2].z);
    // Marks the bounding box as out of date, since it depends on the points just read.
    FlagON(ElemFlag::kBoiteACalculer);
    return err;
}

void Cotation::DoNeedDiskSpace(int32_t& size) {
    Element3D::DoNeedDiskSpace(size);
    // Must stay equal to what Write adds after Element3D: three points and the style number.
    size += kTailleDisquePropre;
}

// --- projected copies ---

namespace kiv::elements {

// Returns 0 when there is nothing to copy, 1 when the projected copy was added and -1 when
// creating, filling or adding it failed.
int16_t CopieCotationProjeteeKiv(BaseDD* cible, ElemBase* e, Projection* projection) {
    if (cible == nullptr || e == nullptr || projection == nullptr || !projection->EstDeTypeAxo())
        return 0;
    const int32_t type = e->GetType();
    if (type != ElemType::kCotationL && type != ElemType::kCotationA)
        return 0;
    XPoint3 o;
    XVecteur3 normale;
    projection->GetPlanProj(o, normale);
    const XVecteur3 n = e->GetNormal(0);
    // Only a dimension lying parallel to the projection plane is copied. Both senses of the normal
    // are accepted, as it may face either way.
    if (!n.EstPresqueParallele(normale) && !n.EstPresqueParallele(-normale))
        return 0;
    const bool verrouillee = cible->IsLocked();
    ElemBase* copie = nullptr;
    if (type == ElemType::kCotationL) {
        auto* source = static_cast<CotationL*>(e);
        // The copy is created with the source's GetNbSousCotL count. It becomes the answer only if
        // ICotationL returns 0, so a failed fill is not added to the base.
        CotationL* c = CotationL::Nouveau(*cible, source->GetNbSousCotL());
        if (c != nullptr && c->ICotationL(cible, source, projection) == 0)
            copie = c;
    } else {
        auto* source = static_cast<CotationA*>(e);
        CotationA* c = cible->Nouveau<CotationA>();
        if (c != nullptr && c->ICotationA(cible, source, projection) == 0)
            copie = c;
    }
    const int16_t answer = copie != nullptr && cible->AjouterElement(copie, 0, 0) >= 0 ? 1 : -1;
    if (!verrouillee)
        cible->Unlock();
    return answer;
}

}  // namespace kiv::elements
