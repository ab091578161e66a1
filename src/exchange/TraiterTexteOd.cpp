// The text and dimension converters of a DWG/DXF import: single-line texts
// and attributes, multiline texts, aligned and rotated dimensions.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/BaseDD.h"
#include "elements/StyleTexte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "exchange/TraiterOd.h"
#include "geometry/Droite.h"
#include "platform/MacRoman.h"
#include "platform/dxf/OdDbDimension.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbText.h"

namespace kiv::exchange {

namespace {

constexpr int32_t kMaxUnites = 4096;

// The text of one entity in UTF-16, kept from text to text.
struct Unites {
    char16_t u[kMaxUnites];
    int32_t n = 0;

    void Ajouter(char16_t c) {
        if (n < kMaxUnites)
            u[n++] = c;
    }
    // The UTF-8 text, each character kept only when `macRoman` is false or
    // it has a Mac Roman form; bytes that are not UTF-8 are dropped.
    void Lire(std::string_view s, bool macRoman) {
        n = 0;
        for (size_t i = 0; i < s.size() && n < kMaxUnites;) {
            const auto c = static_cast<unsigned char>(s[i]);
            const int longueur = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
            if (longueur == 0 || i + size_t(longueur) > s.size()) {
                ++i;
                continue;
            }
            uint32_t cp = longueur == 1 ? c : longueur == 2 ? c & 0x1F : longueur == 3 ? c & 0x0F : c & 0x07;
            bool bon = true;
            for (int k = 1; k < longueur; ++k) {
                const auto d = static_cast<unsigned char>(s[i + size_t(k)]);
                bon = bon && (d >> 6) == 2;
                cp = (cp << 6) | (d & 0x3F);
            }
            i += bon ? size_t(longueur) : 1;
            if (!bon)
                continue;
            if (cp >= 0x10000) {
                if (!macRoman && cp <= 0x10FFFF) {
                    Ajouter(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
                    Ajouter(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
                }
                continue;
            }
            if (macRoman) {
                const int m = kiv::platform::UnicodeToMacRoman(char16_t(cp));
                if (m < 0)
                    continue;
                cp = kiv::platform::MacRomanToUnicode(static_cast<unsigned char>(m));
            }
            Ajouter(char16_t(cp));
        }
    }
};

Unites& Texte16() {
    static Unites u;
    return u;
}

// The name and font of a text style in the system's encoding, kept for
// the last style asked (texts come in runs of one style).
struct StylePolice {
    const OdDbTextStyleTableRecord* record = nullptr;
    std::string nom = "STANDARD", police = "Times";
    double taille = 0;
};

const StylePolice& StyleDe(OdDbObjectId id) {
    static StylePolice dernier;
    static uint32_t parcours = 0;
    static bool lu = false;
    const auto* r = OdDbTextStyleTableRecord::cast(id.openObject());
    if (lu && r == dernier.record && parcours == NumeroParcours())
        return dernier;
    lu = true;
    parcours = NumeroParcours();
    dernier.record = r;
    if (r == nullptr) {
        dernier.nom = "STANDARD";
        dernier.police = "Times";
        dernier.taille = 0;
        return dernier;
    }
    dernier.nom = kiv::platform::Utf8ToMacRoman(r->getName());
    dernier.police = ODPoliceStyle(*r);
    dernier.taille = r->textSize();
    return dernier;
}

uint32_t StyleTexteImporte(const StylePolice& s, double hauteur, int16_t face) {
    BaseDD* base = gNewKivBDD;
    auto* liste = base != nullptr ? static_cast<STxtListe*>(base->GetListeStyleTxt()) : nullptr;
    if (liste == nullptr)
        return 1;
    const uint32_t i = liste->AddStyleTexte(1, s.nom.c_str(), hauteur, hauteur * 1.25, 1.0, face, 0, 1,
                                            s.police.c_str(), s.police.c_str());
    return i != 0 ? i : 1;
}

// A direction of the drawing at a point (not placed), placed.
XVecteur3 DirectionDe(const XPoint3& at, const OdGeVector3d& d) {
    return DirectionPlacee(at, XVecteur3(d.x, d.y, d.z));
}

// The direction of a text's baseline: its angle measured in its own
// plane, from that plane's X axis (the drawing's X for a plane facing up,
// its opposite for one facing down).
OdGeVector3d LigneDeBase(double theta, const OdGeVector3d& normal) {
    const OdGeOcs ocs(normal);
    return ocs.xAxis * std::cos(theta) + ocs.yAxis * std::sin(theta);
}

// Where a text goes: its insertion point, a point along its baseline at
// its height's distance, its plane's normal, all placed, and its system
// height. A height of 0 is the style's fixed size; it places the
// direction point too, so that the text keeps a baseline.
struct Placement {
    XPoint3 p1, p2;
    XVecteur3 n;
    double H;

    Placement(const OdGePoint3d& position, double hauteur, double taille, const OdGeVector3d& base,
              const OdGeVector3d& normal) {
        const double u = gAcadToKivUnits;
        const double h = (hauteur != 0 ? hauteur : taille) * u;
        const XPoint3 lu = LuOd(position);
        const double d = h != 0 ? h : u;
        p1 = PlaceOd(lu);
        p2 = PlaceOd(XPoint3(lu.x + d * base.x, lu.y + d * base.y, lu.z + d * base.z));
        n = DirectionDe(lu, normal);
        H = h * gAcadToKivTextHeight;
    }
};

}  // namespace

int16_t TraiterText(OdDbText* text, BlockContext& context) {
    const uint16_t calque = ODToKivLayer(*text);
    const uint32_t couleur = ODToKivColor(*text, context);
    std::string_view chaine = text->textString();
    std::string poignee;
    if (chaine.empty()) {
        poignee = text->getDbHandle().ascii();
        chaine = poignee;
    }
    // Attribute definitions are read and make nothing.
    if (auto* d = OdDbAttributeDefinition::cast(text)) {
        (void)d->tag();
        (void)d->prompt();
        (void)d->fieldLength();
        return 0;
    }
    const StylePolice& style = StyleDe(text->textStyle());
    const Placement p(text->position(), text->height(), style.taille, LigneDeBase(text->rotation(), text->normal()),
                      text->normal());
    Unites& t = Texte16();
    t.Lire(chaine, true);
    if (gInitStyleTexte == 0) {
        if (BaseDD* base = gNewKivBDD; base != nullptr && base->GetListeStyleTxt() != nullptr)
            base->GetListeStyleTxt()->Vider();
        gInitStyleTexte = 1;
    }
    const uint32_t s = StyleTexteImporte(style, p.H, text->oblique() != 0 ? 2 : 0);
    return ImportercText(p.p1, p.p2, p.n, t.u, t.n, s, calque, couleur, 0, p.H, 0);
}

int16_t TraiterMText(OdDbMText* text, BlockContext& context) {
    const uint16_t calque = ODToKivLayer(*text);
    const uint32_t couleur = ODToKivColor(*text, context);
    static std::string contenu;
    contenu.assign(text->contents());
    if (contenu.empty())
        contenu = text->getDbHandle().ascii();
    // Paragraph breaks become carriage returns; one pair of braces around
    // the text goes, the other formatting codes stay.
    for (size_t at = contenu.find("\\P"); at != std::string::npos; at = contenu.find("\\P", at))
        contenu.replace(at, 2, 1, '\r');
    if (const size_t ferme = contenu.rfind('}');
        contenu.find('{') != std::string::npos && ferme != std::string::npos && ferme > 0) {
        // The closing brace first: the opening one is sought after it went.
        contenu.erase(ferme, 1);
        contenu.erase(contenu.find('{'), 1);
    }
    const StylePolice& style = StyleDe(text->textStyle());
    const Placement p(text->location(), text->textHeight(), style.taille, text->direction(), text->normal());
    const int16_t attache = text->attachment();
    const int16_t attach = attache >= 1 && attache <= 10 ? attache : attache == 12 ? int16_t(11) : int16_t(0);
    const uint32_t s = StyleTexteImporte(style, p.H, 0);
    Unites& t = Texte16();
    t.Lire(contenu, false);
    return ImportercText(p.p1, p.p2, p.n, t.u, t.n, s, calque, couleur, attach, p.H, 0);
}

namespace {

struct PointsCote {
    XPoint3 p1, p2, p3;
    XVecteur3 normal;
};

template <class D>
PointsCote Points(const D& d) {
    const XPoint3 l1 = LuOd(d.xLine1Point()), l2 = LuOd(d.xLine2Point()), l3 = LuOd(d.dimLinePoint());
    return {PlaceOd(l1), PlaceOd(l2), PlaceOd(l3), DirectionDe(l3, d.normal())};
}

// Every imported dimension takes the document's dimension style 1.
constexpr int16_t kStyleCotation = 1;

}  // namespace

int16_t TraiterAlignedDim(OdDbAlignedDimension* dimension, BlockContext& context) {
    const uint16_t calque = ODToKivLayer(*dimension);
    const uint32_t couleur = ODToKivColor(*dimension, context);
    const PointsCote p = Points(*dimension);
    return ImportercDimension1(p.p1, p.p2, p.p3, 0, p.normal, kStyleCotation, calque, couleur);
}

int16_t TraiterRotatedDim(OdDbRotatedDimension* dimension, BlockContext& context) {
    const uint16_t calque = ODToKivLayer(*dimension);
    const uint32_t couleur = ODToKivColor(*dimension, context);
    const PointsCote p = Points(*dimension);
    // The distance along the rotation's direction: both points brought onto
    // the dimension line.
    const double theta = dimension->rotation();
    const XPoint3 l3 = LuOd(dimension->dimLinePoint());
    XDroiteInfinie ligne;
    ligne.Init(p.p3, PlaceOd(l3 + XVecteur3(std::cos(theta), std::sin(theta), 0)) - p.p3);
    if (ligne.EstVide())
        return 0;
    const XPoint3 q1 = ligne.PlusProche(p.p1), q2 = ligne.PlusProche(p.p2);
    return ImportercDimension1(q1, q2, q2, 0, p.normal, kStyleCotation, calque, couleur);
}

}  // namespace kiv::exchange
