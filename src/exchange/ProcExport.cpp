/*
 * Writes a database's drawing as VRML 2.0 text. WriteVarnelFile puts out the background and opens
 * a Transform, lets Do run a ProcExport over the database, then closes the brackets. ActionPlume
 * prepares the start of a Shape node for the current colour, and the drawing actions complete it
 * with lines or faces. Their text gathers in fLigne; write errors are kept in fErreur while the
 * actions return 0, so Terminer must be called to put out the remainder and obtain the result.
 */
#include "exchange/ProcExport.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcExplose.h"
#include "exchange/ArcExport.h"
#include "elements/StyleTexte.h"
#include "foundation/TKivFile.h"
#include "views/Couleur.h"

#include <cmath>
#include <initializer_list>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kMetre = 100000.0;  // database units in a metre

constexpr uint32_t kExporte = ElemFlag::kAffichage;

}  // namespace

ProcExport::ProcExport(BaseDD* base, TKivFile* file) : fBase(base), fFichier(file) {
    SetMode(kExploseFaces);
    // The default pen until an element gives its own.
    ActionPlume(0, 0, ColorFromClut(0), 0);
}

int16_t ProcExport::ActionOnElem(ElemBase* e) {
    const uint32_t f = e->GetFlags();
    // An element that is a generated part, or has a father or mother, is not exported on its own
    // account, even when it carries the display flag.
    if ((f & ElemFlag::kPartieGeneree) != 0 || e->GetIDPere() != 0 || e->GetIDMere() != 0)
        return 0;
    return (f & kExporte) == kExporte ? 1 : 0;
}

int16_t ProcExport::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) {
    fTexture = texture;
    fEpaisseur = epaisseur;
    fPattern = pattern;
    // Every element gives its pen: the head is made again only for a new
    // colour.
    if (couleur == fCouleur && fTailleTeteCouleur > 0)
        return 0;
    fCouleur = couleur;
    // The system colour of the pen as the screen shows it (a packed
    // colour), each 16-bit channel brought to 0..1; the same for diffuse
    // and emissive.
    const RGBColor rgb = BColor2RGBColor(couleur);
    kiv::exchange::EcritureTexte t;
    t.Texte("Shape { appearance Appearance { material Material { diffuseColor ");
    // The first turn writes the triple for diffuse and introduces emissive; the second repeats it,
    // closes material and appearance, and leaves the Shape open after "geometry". A channel of
    // 65535 gives 1, one of 32768 gives 0.5.
    for (int fois = 0; fois < 2; ++fois) {
        t.Fixe(rgb.red / 65535.0, 4).Car(' ').Fixe(rgb.green / 65535.0, 4).Car(' ').Fixe(rgb.blue / 65535.0, 4);
        t.Texte(fois == 0 ? " emissiveColor " : "}} geometry ");
    }
    // The size is capped at the array's, so the copy cannot run past it.
    fTailleTeteCouleur = t.Taille() < sizeof fTeteCouleur ? t.Taille() : sizeof fTeteCouleur;
    std::memcpy(fTeteCouleur, t.Donnees(), fTailleTeteCouleur);
    return 0;
}

void ProcExport::Tete() { fLigne.Texte(fTeteCouleur, fTailleTeteCouleur); }

void ProcExport::Point(const XPoint3& p) {
    // Coordinates leave in metres: 250000 database units become 2.5.
    fLigne.Fixe(p.x / kMetre, 6).Car(' ').Fixe(p.y / kMetre, 6).Car(' ').Fixe(p.z / kMetre, 6);
}

// Codes are or-ed, so one failure keeps the result non-zero to the end; after several different
// ones, the value need not be any single code.
void ProcExport::Fin() { fErreur |= fLigne.FinLigne(fFichier); }

int16_t ProcExport::Terminer() {
    fErreur |= fLigne.Ecrire(fFichier);
    return fErreur;
}

// The caller's index text must agree with the number of points given, as nothing here compares
// them.
void ProcExport::Forme(const char* geometrie, std::initializer_list<XPoint3> points, const char* indices) {
    Tete();
    fLigne.Texte(geometrie).Texte(" {coord Coordinate { point [");
    bool premier = true;
    for (const XPoint3& p : points) {
        if (!premier)
            fLigne.Car(',');
        premier = false;
        Point(p);
        // A point far out takes hundreds of characters: the room is made
        // again after each, as it is for the points of a circle.
        Fin();
    }
    // The first bracket and brace close the point list and the Coordinate node; the two final
    // braces close the geometry and the Shape opened by Tete.
    fLigne.Texte("]} ").Texte(indices).Texte("}}\n");
    Fin();
}

int16_t ProcExport::ActionSeg(const XPoint3& a, const XPoint3& b) {
    // An index of -1 ends a line, so the segment is written once from a to b and once back.
    Forme("IndexedLineSet", {a, b}, "coordIndex[0,1,-1,1,0,-1]");
    return 0;
}

// Both sides of a face are drawn: its indices both ways round.
int16_t ProcExport::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    Forme("IndexedFaceSet", {a, b, c}, "solid FALSE coordIndex[0,1,2,-1,2,1,0,-1]");
    return 0;
}

int16_t ProcExport::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    Forme("IndexedFaceSet", {a, b, c, d}, "solid FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]");
    return 0;
}

int16_t ProcExport::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    const kiv::exchange::ArcExport arc(a, b, c);
    Tete();
    fLigne.Texte("IndexedLineSet {coord Coordinate { point [");
    Fin();
    // Both loops include arc.n: with n = 8 there are 9 points and the indices 0 to 8. VRML reads
    // commas as white space, so the one after the last point does no harm.
    for (uint32_t i = 0; i <= arc.n; ++i) {
        Point(arc.Point(i));
        fLigne.Car(',');
        Fin();
    }
    fLigne.Texte("]} coordIndex[");
    for (uint32_t i = 0; i <= arc.n; ++i) {
        fLigne.Entier(i).Car(',');
        Fin();
    }
    fLigne.Texte("-1]}}\n");
    Fin();
    return 0;
}

int16_t ProcExport::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    XPoint3 points[kiv::exchange::kPointsCercle];
    kiv::exchange::PointsCercle(a, b, c, points);
    Tete();
    fLigne.Texte("IndexedLineSet {coord Coordinate { point [");
    for (const XPoint3& p : points) {
        Point(p);
        fLigne.Car(',');
        Fin();
    }
    fLigne.Texte("]} coordIndex[");
    for (int i = 0; i < kiv::exchange::kPointsCercle; ++i)
        fLigne.Entier(i).Car(',');
    // Going back to index 0 closes the circle without storing its first point twice; an arc, in
    // contrast, stays open.
    fLigne.Texte("0,-1]}}\n");
    Fin();
    return 0;
}

// Without a database or a style list, fStyle keeps its previous value.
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
    // Nine values make three colours: spaces separate the channels, a comma follows the third and
    // sixth values, and nothing follows the last.
    const auto couleurs = [&t](const char* tete, const double (&v)[9]) {
        t.Texte(tete);
        for (int i = 0; i < 9; ++i) {
            t.Fixe(v[i], 4);
            if (i < 8)
                t.Car(i % 3 == 2 ? ',' : ' ');
        }
        t.Texte("]\n");
    };
    // Two angles go with three colours, because the first colour belongs to the zenith (the nadir
    // for the ground); 1.5707 is the horizon.
    couleurs("skyAngle[1.0 , 1.5707]skyColor[",
             {0, 0, 0.2, 4095 / 65535.0, 4095 / 65535.0, 1, 18431 / 65535.0, 18431 / 65535.0, 49151 / 65535.0});
    couleurs("groundAngle[1.0 , 1.5707]groundColor[",
             {0.25, 0.25, 0, 4095 / 65535.0, 32767 / 65535.0, 4095 / 65535.0, 2047 / 65535.0, 16383 / 65535.0,
              2047 / 65535.0});
    // A quarter turn about x brings the database's z axis onto y, which points up in VRML.
    t.Texte("}\n").Texte("Transform { rotation 1 0 0 -1.57 children [\n");
    // Must be written before the visit: t and the visitor's fLigne are separate buffers feeding
    // the same file.
    int16_t err = t.Ecrire(file);
    ProcExport visiteur(&base, file);
    kiv::database::Do(&base, visiteur);
    // For the same reason the visitor's remaining text has to go out before the closing brackets.
    err |= visiteur.Terminer();
    t.Texte("]}");
    err |= t.Ecrire(file);
    return err;
}

}  // namespace kiv::exchange
