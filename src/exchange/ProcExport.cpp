#include "exchange/ProcExport.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcExplose.h"
#include "elements/Cercle.h"
#include "elements/StyleTexte.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "views/Couleur.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kMetre = 100000.0;  // database units in a metre
constexpr double kPas10Degres = 0.17453292519943295;
constexpr int kPointsCercle = 37;

constexpr uint32_t kExporte = ElemFlag::kAffichage;

}  // namespace

ProcExport::ProcExport(BaseDD* base, TKivFile* file) : fBase(base), fFichier(file) {
    SetMode(kExploseFaces);
    // The default pen until an element gives its own.
    ActionPlume(0, 0, ColorFromClut(0), 0);
}

int16_t ProcExport::ActionOnElem(ElemBase* e) {
    const uint32_t f = e->GetFlags();
    if ((f & ElemFlag::kPartieGeneree) != 0 || e->GetIDPere() != 0 || e->GetIDMere() != 0)
        return 0;
    return (f & kExporte) == kExporte ? 1 : 0;
}

int16_t ProcExport::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    fTexture = texture;
    fEpaisseur = epaisseur;
    fCouleur = couleur;
    fPattern = pattern;
    // The system colour of the pen as the screen shows it (a packed
    // colour), each 16-bit channel brought to 0..1; the same for diffuse
    // and emissive.
    const RGBColor rgb = BColor2RGBColor(couleur);
    kiv::exchange::EcritureTexte t;
    t.Texte("Shape { appearance Appearance { material Material { diffuseColor ");
    for (int fois = 0; fois < 2; ++fois) {
        t.Fixe(rgb.red / 65535.0, 4).Car(' ').Fixe(rgb.green / 65535.0, 4).Car(' ').Fixe(rgb.blue / 65535.0, 4);
        t.Texte(fois == 0 ? " emissiveColor " : "}} geometry ");
    }
    fTailleTeteCouleur = t.Taille() < sizeof fTeteCouleur ? t.Taille() : sizeof fTeteCouleur;
    std::memcpy(fTeteCouleur, t.Donnees(), fTailleTeteCouleur);
    return 0;
}

void ProcExport::Tete() { fLigne.Texte(fTeteCouleur, fTailleTeteCouleur); }

void ProcExport::Point(const XPoint3& p) {
    fLigne.Fixe(p.x / kMetre, 6).Car(' ').Fixe(p.y / kMetre, 6).Car(' ').Fixe(p.z / kMetre, 6);
}

void ProcExport::Fin() { fErreur |= fLigne.Ecrire(fFichier); }

int16_t ProcExport::ActionSeg(const XPoint3& a, const XPoint3& b) {
    Tete();
    fLigne.Texte("IndexedLineSet {coord Coordinate { point [");
    Point(a);
    fLigne.Car(',');
    Point(b);
    fLigne.Texte("]} coordIndex[0,1,-1,1,0,-1]}}\n");
    Fin();
    return 0;
}

int16_t ProcExport::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    Tete();
    fLigne.Texte("IndexedFaceSet {coord Coordinate { point [");
    Point(a);
    fLigne.Car(',');
    Point(b);
    fLigne.Car(',');
    Point(c);
    fLigne.Texte("]} solid FALSE coordIndex[0,1,2,-1,2,1,0,-1]}}\n");
    Fin();
    return 0;
}

int16_t ProcExport::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    Tete();
    fLigne.Texte("IndexedFaceSet {coord Coordinate { point [");
    Point(a);
    fLigne.Car(',');
    Point(b);
    fLigne.Car(',');
    Point(c);
    fLigne.Car(',');
    Point(d);
    fLigne.Texte("]} solid FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]}}\n");
    Fin();
    return 0;
}

int16_t ProcExport::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    // The arc's own walk: a temporary arc element from the three points.
    Cercle arc;
    arc.ICercle(a, b, c, nullptr, nullptr);
    double t0 = 0, t1 = 0, dt = 0;
    uint32_t n = 0;
    XPoint3 centre;
    XVecteur3 u, v;
    arc.GetParam(t0, t1, dt, n, centre, u, v);
    Tete();
    fLigne.Texte("IndexedLineSet {coord Coordinate { point [");
    Fin();
    for (uint32_t i = 0; i <= n; ++i) {
        const double t = t0 + i * dt;
        Point(centre + u * std::cos(t) + v * std::sin(t));
        fLigne.Car(',');
        Fin();
    }
    fLigne.Texte("]} coordIndex[");
    for (uint32_t i = 0; i <= n; ++i) {
        fLigne.Entier(i).Car(',');
        if (fLigne.Taille() > kiv::exchange::EcritureTexte::kCapacite - 32)
            Fin();
    }
    fLigne.Texte("-1]}}\n");
    Fin();
    return 0;
}

int16_t ProcExport::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    Cercle cercle;
    cercle.ICercle(a, b, c, nullptr, nullptr);
    XPoint3 centre;
    cercle.GetCentre(centre);
    const double r = cercle.GetRayon();
    XVecteur3 u, v;
    XPlan(centre, cercle.GetNormal(0)).GetVecDir(u, v);
    u.Normer(r);
    v.Normer(r);
    Tete();
    fLigne.Texte("IndexedLineSet {coord Coordinate { point [");
    // The last point is the first: the circle closes exactly, with no
    // rounding of the full turn's sine left in its text.
    const XPoint3 premier = centre + u;
    for (int i = 0; i < kPointsCercle; ++i) {
        const double t = i * kPas10Degres;
        Point(i == 0 || i == kPointsCercle - 1 ? premier : centre + u * std::cos(t) + v * std::sin(t));
        fLigne.Car(',');
        Fin();
    }
    fLigne.Texte("]} coordIndex[");
    for (int i = 0; i < kPointsCercle; ++i)
        fLigne.Entier(i).Car(',');
    fLigne.Texte("0,-1]}}\n");
    Fin();
    return 0;
}

int16_t ProcExport::ActionStyleTxt(StyleTexte& style) {
    // The style is kept in the database's list (an equal one is reused).
    if (auto* liste = fBase != nullptr ? static_cast<STxtListe*>(fBase->GetListeStyleTxt()) : nullptr)
        fStyle = liste->AddElem(&style);
    return 0;
}

namespace kiv::exchange {

int16_t WriteVarnelFile(BaseDD& base, TKivFile* file) {
    EcritureTexte t;
    t.Texte("#VRML V2.0 utf8\n").Texte("Background{\n");
    const auto couleurs = [&t](const char* tete, const double (&v)[9]) {
        t.Texte(tete);
        for (int i = 0; i < 9; ++i) {
            t.Fixe(v[i], 4);
            if (i < 8)
                t.Car(i % 3 == 2 ? ',' : ' ');
        }
        t.Texte("]\n");
    };
    couleurs("skyAngle[1.0 , 1.5707]skyColor[",
             {0, 0, 0.2, 4095 / 65535.0, 4095 / 65535.0, 1, 18431 / 65535.0, 18431 / 65535.0, 49151 / 65535.0});
    couleurs("groundAngle[1.0 , 1.5707]groundColor[",
             {0.25, 0.25, 0, 4095 / 65535.0, 32767 / 65535.0, 4095 / 65535.0, 2047 / 65535.0, 16383 / 65535.0,
              2047 / 65535.0});
    t.Texte("}\n").Texte("Transform { rotation 1 0 0 -1.57 children [\n");
    int16_t err = t.Ecrire(file);
    ProcExport visiteur(&base, file);
    kiv::database::Do(&base, visiteur);
    err |= visiteur.GetErreur();
    t.Texte("]}");
    err |= t.Ecrire(file);
    return err;
}

}  // namespace kiv::exchange
