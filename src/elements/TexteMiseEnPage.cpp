// The text's layout: line breaking and measuring, the text box with its
// attach point, drawing, explosion into primitives and picking.
#include <cmath>
#include <cstring>
#include <vector>

#include "database/BaseDD.h"
#include "database/DessinBDD.h"
#include "database/PACoupePlan.h"
#include "database/ProcAction.h"
#include "database/ProcDessin.h"
#include "elements/MesurePolice.h"
#include "elements/StyleTexte.h"
#include "elements/Texte.h"
#include "geometry/Plan.h"

namespace pf = kiv::platform;

namespace {

constexpr double kTailleReference = 20.0;
constexpr double kDegres = 180.0 / 3.14159265358979323846;

// Lines beyond the cache of a text are laid out here (one thread).
std::vector<pf::LigneTexte>& Brouillon() {
    static std::vector<pf::LigneTexte> lignes;
    return lignes;
}

uint64_t Melange(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

XVecteur3 Unitaire(XVecteur3 v) {
    if (v.Norme() > 0.0)
        v.Normer(1.0);
    return v;
}

XPoint3 Milieu(const XPoint3& a, const XPoint3& b) {
    return XPoint3((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

bool FinDeLigne(char16_t c) {
    return c == 10 || c == 13;
}

}  // namespace

void Texte::StyleEnUsage(StyleTexte& style) {
    GetStyleTexte(style);
}

double Texte::HauteurReference(const StyleTexte& style) const {
    return Is(kHauteurPropre) ? fHauteur.Norme() : style.GetHauteurTexte();
}

Texte::MiseEnPage Texte::Disposer(const StyleTexte& style) {
    const double h = HauteurReference(style);
    const double p = fLargeurParagraphe;
    // The line width in 16.16 fixed-point points at the reference size; 0
    // means no paragraph width: only returns end lines.
    int32_t fixe = 0;
    if (h > 0.0 && std::isfinite(h) && p > 0.0 && std::isfinite(p)) {
        const double v = p / h * kTailleReference * 65536.0;
        fixe = v >= 2147483647.0 ? INT32_MAX : int32_t(v);
    }
    const double largeurLigne = fixe == 0 ? 0.0 : fixe / 65536.0;
    const char* police = style.GetPoliceName();
    const int16_t face = style.GetFace();
    const uint32_t generation = pf::GenerationMiseEnPageTexte();
    uint64_t cle = 14695981039346656037ull;
    cle = Melange(cle, police, strnlen(police, StyleTexte::kTaillePolice));
    cle = Melange(cle, &face, sizeof face);
    cle = Melange(cle, &fixe, sizeof fixe);
    cle = Melange(cle, &fRevisionTexte, sizeof fRevisionTexte);
    cle = Melange(cle, &generation, sizeof generation);
    if (fNbLignesCache > 0 && cle == fCleCache)
        return {fNbLignesCache, fLargeurLigneCache, fLignesCache};
    auto& service = pf::GetMiseEnPageTexte();
    const int32_t longueur = Length();
    const int32_t n = service.Couper(fTexte, longueur, police, face, kTailleReference, largeurLigne,
                                     fLignesCache, kLignesCache);
    if (n >= 1 && n <= kLignesCache) {
        fCleCache = cle;
        fNbLignesCache = n;
        fLargeurLigneCache = largeurLigne;
        return {n, largeurLigne, fLignesCache};
    }
    fNbLignesCache = 0;
    auto& lignes = Brouillon();
    const int32_t total = n < 1 ? 1 : n;
    if (int32_t(lignes.size()) < total)
        lignes.resize(size_t(total));
    service.Couper(fTexte, longueur, police, face, kTailleReference, largeurLigne, lignes.data(),
                   total);
    if (n < 1)
        lignes[0] = {0, 0.0};
    return {total, largeurLigne, lignes.data()};
}

double Texte::LargeurLigne(const MiseEnPage& m, int32_t i) const {
    if (m.largeurLigne <= 0.0)
        return m.lignes[i].largeur;
    const int32_t fin = i + 1 < m.n ? m.lignes[i + 1].debut : Length();
    // A wrapped line counts as the whole paragraph width; a line that ends
    // with a return, as measured. The one line of an empty text counts as
    // measured (nothing).
    if (fin <= 0 || fin <= m.lignes[i].debut || FinDeLigne(fTexte[fin - 1]))
        return m.lignes[i].largeur;
    return m.largeurLigne;
}

void Texte::LargeurTexteNBLigne(double* largeur, int32_t* n, double* largeurs, int32_t* debuts,
                                int32_t max) {
    StyleTexte style;
    StyleEnUsage(style);
    const MiseEnPage m = Disposer(style);
    double plusLarge = 0.0;
    for (int32_t i = 0; i < m.n; ++i) {
        const double w = LargeurLigne(m, i);
        if (w > plusLarge)
            plusLarge = w;
        if (i < max) {
            if (largeurs != nullptr)
                largeurs[i] = w;
            if (debuts != nullptr)
                debuts[i] = m.lignes[i].debut;
        }
    }
    if (largeur != nullptr)
        *largeur = plusLarge / kTailleReference * style.GetHauteurTexte();
    if (n != nullptr)
        *n = m.n;
}

double Texte::LargeurTexte() {
    StyleTexte style;
    StyleEnUsage(style);
    char texte[kTailleTampon];
    GetCharTexte(texte);
    auto& service = pf::GetMiseEnPageTexte();
    double plusLarge = 0.0;
    bool vide = true;
    for (const char* debut = texte; *debut != '\0' || debut == texte;) {
        const char* fin = std::strchr(debut, '\r');
        const int32_t longueur =
            int32_t(fin != nullptr ? fin - debut : int32_t(std::strlen(debut)));
        if (longueur > 0) {
            vide = false;
            const double w =
                service.Largeur(style.GetPoliceName(), style.GetFace(), 128.0, debut, longueur);
            if (w > plusLarge)
                plusLarge = w;
        }
        if (fin == nullptr)
            break;
        debut = fin + 1;
    }
    if (vide)
        return style.GetHauteurTexte();
    return plusLarge * style.GetHauteurTexte() / 128.0;
}

double Texte::GetAscent() {
    StyleTexte style;
    StyleEnUsage(style);
    const double h = Is(kHauteurPropre) ? GetVecHauteur().Norme() : style.GetHauteurTexte();
    double ascent = 0.0;
    double descent = 0.0;
    if (!kiv::elements::GetMesurePolice().AscentDescent(style.GetPoliceName(), 128, ascent,
                                                        descent))
        return h;
    const double total = ascent + descent;
    if (!(total > 0.0) || !(ascent >= 0.0))
        return h;
    return h * ascent / total;
}

void Texte::Get4Pt(XPoint3* coins, XPoint3* points) {
    StyleTexte style;
    StyleEnUsage(style);
    const double sStyle = style.GetHauteurTexte();
    const bool propre = Is(kHauteurPropre);
    // A text that follows its style takes the style's height.
    if (!propre) {
        const double stocke = fHauteur.Norme();
        if (stocke > 0.0 && stocke != sStyle) {
            const double k = sStyle / stocke;
            if (k != 0.0 && k != 1.0 && std::isfinite(k)) {
                fHauteur *= k;
                fLargeur *= k;
            }
        }
    }
    double w = 0.0;
    int32_t n = 1;
    LargeurTexteNBLigne(&w, &n);
    const XPoint3 O = GetOrigine();
    const XVecteur3 H = GetVecHauteur();
    const XVecteur3 h = Unitaire(H);
    const XVecteur3 u = Unitaire(GetVecLargeur());
    double s = sStyle;
    double l = style.GetInterligne();
    if (propre) {
        const double hauteur = H.Norme();
        if (sStyle != 0.0) {
            w = w * hauteur / sStyle;
            l = l * hauteur / sStyle;
        }
        s = hauteur;
    } else if (fBase != nullptr) {
        fBase->TransformeLongueur(&l);
        fBase->TransformeLongueur(&s);
    }
    // The stored width vector carries the width of the box (its direction
    // kept when the text has no width).
    const double largeurStockee = style.GetLargeurSurHauteur() * w;
    if (largeurStockee > 0.0 && std::isfinite(largeurStockee) && fLargeur.Norme() > 0.0)
        fLargeur.Normer(largeurStockee);
    if (fBase != nullptr && !propre)
        fBase->TransformeLongueur(&w);
    const XVecteur3 W = u * (style.GetLargeurSurHauteur() * w);
    const double D = s + (n - 1) * l;
    const XPoint3 TL = O + H;
    const XPoint3 BL = TL - h * D;
    const XPoint3 TR = TL + W;
    const XPoint3 BR = BL + W;
    const double m = std::trunc(std::fabs(s - l));
    const XVecteur3 mW = u * m;
    const XVecteur3 mH = h * m;
    const XVecteur3 q = H * 0.25;
    XPoint3 c[4] = {TL - mW + mH, BL - mW - mH - q, BR + mW - mH - q, TR + mW + mH};
    auto reference = [&](int32_t a, const XPoint3* k) -> XPoint3 {
        const XPoint3& tl = k[0];
        const XPoint3& bl = k[1];
        const XPoint3& br = k[2];
        const XPoint3& tr = k[3];
        switch (a) {
            case 1:
                return tl;
            case 2:
                return Milieu(tl, tr);
            case 3:
                return tr;
            case 4:
                return Milieu(tl, bl);
            case 5:
                return Milieu(tl, br);
            case 6:
                return Milieu(tr, br);
            case 7:
                return bl;
            case 8:
                return Milieu(bl, br);
            case 9:
                return br;
            case 10:
                return tl - mH - H * 0.5;
            case 11:
                return tr - mH - H * 0.5;
            case 12:
                return bl + mH + H * 0.75;
            case 13:
                return br + mH + H * 0.75;
            default:
                return O;
        }
    };
    fOrigineTrace = O;
    if (fAttache >= 1 && fAttache <= 13) {
        const XVecteur3 A = reference(fAttache, c) - O;
        for (XPoint3& k : c)
            k = k - A;
        fOrigineTrace = O - A;
    }
    for (int i = 0; i < 4; ++i)
        coins[i] = c[i];
    if (points != nullptr) {
        points[0] = O;
        for (int32_t a = 1; a <= 13; ++a)
            points[a] = reference(a, c);
    }
}

int16_t Texte::CalculEncombrement() {
    XPoint3 c[4];
    Get4Pt(c);
    XPoint3 lo = c[0];
    XPoint3 hi = c[0];
    for (int i = 1; i < 4; ++i)
        c[i].MAJLasso(lo, hi);
    SetEncombrement(&lo, &hi);
    return 1;
}

void Texte::GetParamDessin(StyleTexte& style, XPoint3* point, XVecteur3* hauteur,
                           XVecteur3* largeur, double* interligne, double* paragraphe) {
    double h = style.GetHauteurTexte();
    if (fBase != nullptr)
        fBase->TransformeLongueur(&h);
    XVecteur3 H = GetVecHauteur();
    if (H.Norme() != h) {
        CalculEncombrement();
        H = GetVecHauteur();
    }
    if (!Is(kHauteurPropre) && H.Norme() > 0.0)
        H.Normer(h);
    *hauteur = H;
    *largeur = GetVecLargeur();
    double l = style.GetInterligne();
    if (fBase != nullptr)
        fBase->TransformeLongueur(&l);
    if (Is(kHauteurPropre) && h != 0.0)
        l *= H.Norme() / h;
    *interligne = l;
    double p = fLargeurParagraphe;
    if (fBase != nullptr)
        fBase->TransformeLongueur(&p);
    *paragraphe = p;
    *point = GetOrigineTrace();
}

// --- drawing ---

void Texte::Trace(TDessin* dessin) {
    if (!Is(ElemFlag::kAffichageEcran))
        return;
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    const bool choisi = Is(ElemFlag::kSelection);
    if (choisi) {
        contexte->SelectPen(0, 0, kiv::database::GetServicesTrace().CouleurSelection());
        if (kiv::database::GetServicesTrace().BoiteSelection())
            TraceEncombrement(dessin);
    } else {
        contexte->SelectPen(0, 0, GetCouleur(0));
    }
    XVecteur3 vue = contexte->NormaleProjection();
    const XVecteur3 n = GetNormal(0);
    const double nv = vue.Norme();
    const bool deChamp = nv > 0.0 && n.Norme() > 0.0 && std::fabs((n * vue) / nv) < 1e-6;
    if (IsEmpty() || Is(ElemFlag::kSimplifie) || deChamp) {
        TraceSkelette(dessin);
    } else {
        StyleTexte style;
        StyleEnUsage(style);
        XPoint3 origine;
        XVecteur3 H, W;
        double l = 0.0;
        double p = 0.0;
        GetParamDessin(style, &origine, &H, &W, &l, &p);
        const MiseEnPage m = Disposer(style);
        const XVecteur3 pas = Unitaire(H) * -l;
        contexte->SelectStyleTexte(style);
        char ligne[kTailleTampon];
        XPoint3 debut = origine;
        const int32_t longueur = Length();
        for (int32_t i = 0; i < m.n; ++i) {
            const int32_t a = m.lignes[i].debut;
            const int32_t b = i + 1 < m.n ? m.lignes[i + 1].debut : longueur;
            Caracteres(a, b, ligne);
            if (ligne[0] != '\0' && H.Norme() > 0.0 && W.Norme() > 0.0)
                contexte->DrawText(debut, H, W, l, p, ligne);
            debut = debut + pas;
        }
    }
    if (fEncadrement == 2 || choisi) {
        XPoint3 c[4];
        Get4Pt(c);
        for (int i = 0; i < 4; ++i)
            contexte->DrawSeg(&c[i], &c[(i + 1) % 4], i == 0 ? 1 : 0);
    }
}

void Texte::TraceEncombrement(TDessin* dessin) {
    kiv::database::DessinBDD* contexte = kiv::database::Contexte(dessin);
    if (contexte == nullptr)
        return;
    XPoint3 lo, hi;
    GetEncombrement(&lo, &hi);
    if (std::fabs(contexte->NormaleProjection().x) < 1e-12 &&
        std::fabs(contexte->NormaleProjection().y) < 1e-12) {
        const XPoint3 r[4] = {XPoint3(lo.x, lo.y, lo.z), XPoint3(lo.x, hi.y, lo.z),
                              XPoint3(hi.x, hi.y, lo.z), XPoint3(hi.x, lo.y, lo.z)};
        for (int i = 0; i < 4; ++i)
            contexte->DrawSeg(&r[i], &r[(i + 1) % 4], i == 0 ? 1 : 0);
    }
    contexte->DrawMarker(&lo, 3, 0);
    contexte->DrawMarker(&hi, 3, 0);
}

void Texte::TraceSkelette(TDessin* dessin) {
    ProcDessin visiteur(dessin, ProcAction::kTrace);
    DoSkelette(visiteur);
}

// --- explosion ---

void Texte::Plume(ProcAction& visitor) {
    visitor.ActionPlume(uint32_t(int32_t(GetTexture())), uint32_t(int32_t(GetEpaisseur())),
                        GetCouleur(visitor.GetCouleurPropre()), GetPattern());
}

int16_t Texte::DoSkelette(ProcAction& visitor) {
    Plume(visitor);
    StyleTexte style;
    StyleEnUsage(style);
    XPoint3 origine;
    XVecteur3 H, W;
    double l = 0.0;
    double p = 0.0;
    GetParamDessin(style, &origine, &H, &W, &l, &p);
    const double s = H.Norme();
    const double k = s / kTailleReference * style.GetLargeurSurHauteur();
    const XVecteur3 u = Unitaire(W);
    const XVecteur3 pas = Unitaire(H) * -l;
    const MiseEnPage m = Disposer(style);
    XPoint3 debut = origine;
    for (int32_t i = 0; i < m.n; ++i) {
        const double w = LargeurLigne(m, i);
        if (w != 0.0)
            visitor.ActionSeg(debut + u * (k * w), debut);
        if (i + 1 < m.n)
            debut = debut + pas;
    }
    return visitor.ActionSeg(debut, origine + H);
}

int16_t Texte::DoExplosion(ProcAction& visitor) {
    Plume(visitor);
    int16_t reponse = 0;
    if (fEncadrement == 2) {
        XPoint3 c[4];
        Get4Pt(c);
        for (int i = 0; i < 4; ++i)
            reponse = visitor.ActionSeg(c[i], c[(i + 1) % 4]);
    }
    if (!IsEmpty() && !Is(ElemFlag::kSimplifie)) {
        StyleTexte style;
        StyleEnUsage(style);
        visitor.ActionStyleTxt(style);
        DoExploseMultiline(visitor);
    } else {
        DoSkelette(visitor);
    }
    return reponse;
}

int16_t Texte::DoExploseMultiline(ProcAction& visitor) {
    Plume(visitor);
    StyleTexte style;
    StyleEnUsage(style);
    double w = 0.0;
    int32_t n = 0;
    LargeurTexteNBLigne(&w, &n);
    XPoint3 origine;
    XVecteur3 H, W;
    double l = 0.0;
    double p = 0.0;
    GetParamDessin(style, &origine, &H, &W, &l, &p);
    const MiseEnPage m = Disposer(style);
    const XVecteur3 pas = Unitaire(H) * -l;
    char ligne[kTailleTampon];
    XPoint3 debut = origine;
    const int32_t longueur = Length();
    for (int32_t i = 0; i < m.n; ++i) {
        const int32_t a = m.lignes[i].debut;
        const int32_t b = i + 1 < m.n ? m.lignes[i + 1].debut : longueur;
        Caracteres(a, b, ligne);
        if (ligne[0] != '\0' && w != 0.0) {
            visitor.ActionStyleTxt(style);
            visitor.ActionTxt(debut, H, W, style.GetInterligne(), p, ligne);
        }
        debut = debut + pas;
    }
    return 0;
}

int16_t Texte::CoupeGreen(TDessin* dessin) {
    const int16_t cadre = fEncadrement;
    fEncadrement = 2;
    unsigned char resultat = 0;
    PACoupePlan visiteur(dessin, &resultat);
    DoExplosion(visiteur);
    fEncadrement = cadre;
    return resultat;
}

// --- picking ---

bool Texte::Contient(const XPoint3& P) {
    XPoint3 c[4];
    Get4Pt(c);
    const XVecteur3 N = GetNormal(0);
    // The loop top-left, bottom-left, bottom-right, top-right, from the
    // edge top-right to top-left.
    const int ordre[5] = {3, 0, 1, 2, 3};
    double somme = 0.0;
    for (int i = 0; i < 4; ++i) {
        const XPoint3& debut = c[ordre[i]];
        const XPoint3& fin = c[ordre[i + 1]];
        if (debut == fin)
            continue;
        const XVecteur3 a = debut - P;
        const XVecteur3 b = fin - P;
        const XVecteur3 x = a ^ b;
        const double angle = std::atan2(x.Norme(), a * b) * kDegres;
        somme += (x * N) >= 0.0 ? angle : -angle;
    }
    return std::trunc(somme) != 0.0;
}

void Texte::PointProche(XPoint3* p) {
    XPlan plan;
    GetPlan(plan, 0);
    const XPoint3 projete = plan.Projette(*p);
    if (Contient(projete))
        return;
    XPoint3 c[4];
    Get4Pt(c);
    double meilleur = 2e20;
    XPoint3 reponse = *p;
    for (int i = 0; i < 4; ++i) {
        const XPoint3& a = c[i];
        const XPoint3& b = c[(i + 1) % 4];
        if (a == b)
            continue;
        const XVecteur3 d = b - a;
        const double t = ((*p - a) * d) / (d * d);
        const XPoint3 pied = a + d * t;
        const double dist = Distance(*p, pied);
        if (dist < meilleur) {
            meilleur = dist;
            reponse = pied;
        }
    }
    *p = reponse;
}

double Texte::DistPtElem(XPoint3* p) {
    if (Contient(*p))
        return 0.0;
    XPoint3 q = *p;
    PointProche(&q);
    return Distance(*p, q);
}

int16_t Texte::GetPt(XPoint3* out, uint32_t n) {
    if (n > 13)
        return -1;
    XPoint3 c[4];
    XPoint3 points[14];
    Get4Pt(c, points);
    *out = points[n];
    return 0;
}

uint32_t Texte::CoinProche(XPoint3* p) {
    XPoint3 c[4];
    XPoint3 points[14];
    Get4Pt(c, points);
    double meilleur = 134217727.0;
    uint32_t reponse = 0;
    for (uint32_t n = 0; n < 14; ++n) {
        const double d = Distance(*p, points[n]);
        if (d < meilleur) {
            meilleur = d;
            reponse = n;
        }
    }
    return reponse;
}
