#include "exchange/ProcExportHPGL2.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "exchange/ArcExport.h"
#include "foundation/TKivFile.h"
#include "geometry/Projection.h"
#include "views/Couleur.h"

#include <cmath>

namespace {

// Plotter units in a millimetre on paper, and database units in one.
constexpr double kUnitesTraceurParMm = 40.0;
constexpr double kUnitesParMm = 100.0;
// The end of a label; it never reaches the plotter from a text.
constexpr char kFinLabel = 3;

int64_t Tronque(double v) {
    if (!std::isfinite(v))
        return 0;
    if (v >= 9.2e18)
        return INT64_MAX;
    if (v <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

}  // namespace

ProcExportHPGL2::ProcExportHPGL2(TKivFile* file, const XPoint2& m, const XPoint2& M, double k,
                                 const XPoint2& origine, const kiv::exchange::ReglagesHPGL2& reglages)
    : fFichier(file), fReglages(reglages), fK(k), fMin(m), fMax(M) {
    SetMode(kExplose);
    fLigne.Texte("BP\n");
    Ecrire();
    // The plot's window: the projected box in database units.
    fLigne.Texte("IW0,0,").Entier(Tronque(M.x - m.x)).Car(',').Entier(Tronque(M.y - m.y)).Car('\n');
    Ecrire();
    // To the print frame's origin, pen up: nothing is drawn on the way.
    fLigne.Texte("PU").Entier(Tronque(origine.x)).Car(',').Entier(Tronque(origine.y)).Car('\n');
    Ecrire();
    for (int i = 0; i < 256; ++i) {
        RGBColor c{};
        HVIndex2Color(static_cast<int16_t>(i), &c);
        fLigne.Texte("PC").Entier(i).Car(',').Entier(c.red).Car(',').Entier(c.green).Car(',').Entier(c.blue).Car('\n');
        Ecrire();
    }
}

ProcExportHPGL2::~ProcExportHPGL2() { Terminer(); }

int16_t ProcExportHPGL2::Terminer() {
    if (!fTermine) {
        fTermine = true;
        fLigne.Texte(";\n");
        fErreur |= fLigne.Ecrire(fFichier);
    }
    return fErreur;
}

void ProcExportHPGL2::Ecrire() { fErreur |= fLigne.FinLigne(fFichier); }

XPoint2 ProcExportHPGL2::GetCoordPapier(const XPoint3& p) {
    const XPoint2 q = fReglages.projection != nullptr ? fReglages.projection->Projette(p) : XPoint2(p.x, p.y);
    return XPoint2(std::rint((q.x - fMin.x) * fK), std::rint((q.y - fMin.y) * fK));
}

void ProcExportHPGL2::Fenetre(const XPoint3& min, const XPoint3& max) {
    const XPoint2 a = GetCoordPapier(min);
    const XPoint2 b = GetCoordPapier(max);
    fLigne.Texte("IW").Entier(Tronque(a.x)).Car(',').Entier(Tronque(a.y)).Car(',');
    fLigne.Entier(Tronque(b.x)).Car(',').Entier(Tronque(b.y)).Car('\n');
    Ecrire();
}

void ProcExportHPGL2::FinFenetre() {
    fLigne.Texte("IW\n");
    Ecrire();
}

int16_t ProcExportHPGL2::PenDe(uint32_t couleur) {
    PenConnu& connu = fPensConnus[(couleur * 2654435761u) >> (32 - kBitsPensConnus)];
    if (connu.pen < 0 || connu.couleur != couleur) {
        const RGBColor rgb = BColor2RGBColor(couleur);
        connu = PenConnu{couleur, HVColor2Index(&rgb, 8)};
    }
    return connu.pen;
}

int16_t ProcExportHPGL2::ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t) {
    // A pen colour is packed, as the screen draws it (black is 0); the plot
    // defines pens 0-255 from the palette, so the colour takes the pen of
    // its nearest palette colour. Written as a pen number it would plot
    // black in pen 0, which the palette makes white, and any other colour
    // in a pen the plot never defined.
    const int64_t pen = PenDe(couleur);
    if (pen != fPen) {
        fPen = pen;
        fLigne.Texte("SP").Entier(pen).Car('\n');
        Ecrire();
    }
    const int64_t largeur = static_cast<int32_t>(epaisseur);
    if (largeur != fLargeur) {
        fLargeur = largeur;
        // Only the five weights of the print settings have a width.
        if (largeur >= 0 && largeur < 5) {
            fLigne.Texte("PW").Fixe(fReglages.largeurs[largeur], 2).Car('\n');
            Ecrire();
        }
    }
    const int64_t type = static_cast<int32_t>(texture);
    if (type != fTypeTrait) {
        fTypeTrait = type;
        const char* lt = nullptr;
        switch (type) {
            case 0: lt = "LT\n"; break;
            case 1: case 5: lt = "LT2,20.00,1\n"; break;
            case 2: lt = "LT2,10.00,1\n"; break;
            case 3: case 6: case 9: case 12: lt = "LT4,20.00,1\n"; break;
            case 4: case 7: case 8: case 10: case 11: case 13: case 14: case 15: lt = "LT7,20.00,1\n"; break;
            default: break;
        }
        if (lt != nullptr) {
            fLigne.Texte(lt);
            Ecrire();
        }
    }
    return 0;
}

int16_t ProcExportHPGL2::ActionSeg(const XPoint3& a, const XPoint3& b) {
    const XPoint2 A = GetCoordPapier(a);
    const XPoint2 B = GetCoordPapier(b);
    // The nearer end first.
    const double dA = (A.x - fPlume.x) * (A.x - fPlume.x) + (A.y - fPlume.y) * (A.y - fPlume.y);
    const double dB = (B.x - fPlume.x) * (B.x - fPlume.x) + (B.y - fPlume.y) * (B.y - fPlume.y);
    const XPoint2& debut = dB >= dA ? A : B;
    const XPoint2& fin = dB >= dA ? B : A;
    const bool continu = !fRienDessine && !fPlumeAuLabel && debut.x == fPlume.x && debut.y == fPlume.y;
    fPlume = fin;
    if (debut.x == fin.x && debut.y == fin.y)
        return 0;
    if (continu) {
        fLigne.Texte("PD");
    } else {
        fLigne.Texte("PU").Entier(Tronque(debut.x)).Car(',').Entier(Tronque(debut.y)).Texte("PD");
    }
    fLigne.Entier(Tronque(fin.x)).Car(',').Entier(Tronque(fin.y)).Car('\n');
    Ecrire();
    fRienDessine = false;
    fPlumeAuLabel = false;
    return 0;
}

int16_t ProcExportHPGL2::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    const kiv::exchange::ArcExport arc(a, b, c);
    XPoint3 precedent = arc.Point(0);
    for (uint32_t i = 1; i <= arc.n; ++i) {
        const XPoint3 p = arc.Point(i);
        ActionSeg(precedent, p);
        precedent = p;
    }
    return 0;
}

int16_t ProcExportHPGL2::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    XPoint3 points[kiv::exchange::kPointsCercle];
    kiv::exchange::PointsCercle(a, b, c, points);
    for (int i = 1; i < kiv::exchange::kPointsCercle; ++i)
        ActionSeg(points[i - 1], points[i]);
    // Closed on its first point (a stroke of no length when it already is).
    ActionSeg(points[kiv::exchange::kPointsCercle - 1], points[0]);
    return 0;
}

int16_t ProcExportHPGL2::ActionTxt(const XPoint3& origine, const XVecteur3& h, const XVecteur3& w, double, double,
                                   const char* texte) {
    if (h.Norme() == 0 || w.Norme() == 0)
        return 0;
    const XPoint2 o = GetCoordPapier(origine);
    fLigne.Texte("PU").Entier(Tronque(o.x)).Car(',').Entier(Tronque(o.y)).Car('\n');
    Ecrire();
    const double s = h.Norme() * fK / 400.0;
    fLigne.Texte("SI").Fixe(0.5 * s, 2).Car(',').Fixe(s, 2).Car('\n');
    Ecrire();
    fLigne.Texte("DI").Entier(Tronque(h.y)).Car(',').Entier(Tronque(-h.x)).Car('\n');
    Ecrire();
    // The label ends at the first end-of-label character: one inside the
    // text (a text read from another program) would end it early and let
    // the rest pass as plotter commands, so it becomes a blank.
    fLigne.Texte("LB");
    for (const char* c = texte != nullptr ? texte : ""; *c != '\0'; ++c) {
        fLigne.Car(*c == kFinLabel ? ' ' : *c);
        Ecrire();
    }
    fLigne.Car(kFinLabel).Car('\n');
    Ecrire();
    // The plotter's pen now stands after the text: the next stroke moves
    // there pen up (the pen position that chooses a stroke's nearer end
    // stays the last stroke's).
    fPlumeAuLabel = true;
    return 0;
}

namespace kiv::exchange {

int16_t WriteHPGL2File(BaseDD& base, TKivFile* file, const ReglagesHPGL2& reglages) {
    const double S = base.echelleImpression.Get();
    if (!std::isfinite(S) || S <= 0)
        return kEchelleInvalide;
    const double k = kUnitesTraceurParMm / S / kUnitesParMm;
    XPoint3 bas(0, 0, 0), haut(0, 0, 0);
    base.GetEncombrement(&bas, &haut);
    const auto projette = [&reglages](const XPoint3& p) {
        return reglages.projection != nullptr ? reglages.projection->Projette(p) : XPoint2(p.x, p.y);
    };
    const XPoint2 origine(base.origineImpressionX.Get(), base.origineImpressionY.Get());
    int16_t err = 0;
    {
        ProcExportHPGL2 visiteur(file, projette(bas), projette(haut), k, origine, reglages);
        const bool wasLocked = base.IsLocked();
        const uint32_t n = base.GetNbElem();
        for (uint32_t id = 1; id <= n; ++id) {
            ElemBase* e = base.GetElem(id);
            // Every record, shown or not, but those deleted: they stay in
            // the list only for the history of the drawing.
            if (e == nullptr || e->Is(ElemFlag::kMort))
                continue;
            // A 2D insert is plotted inside its own box.
            const bool insert = e->GetType() == ElemType::kAccessoire2D;
            if (insert) {
                XPoint3 a, b;
                e->GetEncombrement(&a, &b);
                visiteur.Fenetre(a, b);
            }
            e->DoExplosion(visiteur);
            if (insert)
                visiteur.FinFenetre();
        }
        if (!wasLocked)
            base.Unlock();
        err = visiteur.Terminer();
    }
    return err;
}

}  // namespace kiv::exchange
