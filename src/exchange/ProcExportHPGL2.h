// The HPGL/2 export: the drawing of the document's view, exploded into
// primitives, projected onto the paper and scaled to plotter units (40 a
// millimetre on paper) at the drawing's scale, as plotter commands.
#pragma once

#include <array>
#include <cstdint>

#include "database/ProcAction.h"
#include "exchange/EcritureTexte.h"
#include "geometry/PtVecX2.h"

class BaseDD;
class Projection;
class TKivFile;

namespace kiv::exchange {

// What the plot needs of the document besides its database.
struct ReglagesHPGL2 {
    // The view's projection; none: the plan (x and y as they are).
    Projection* projection = nullptr;
    // The printed widths (millimetres) of the five line weights.
    double largeurs[5] = {0.1, 0.2, 0.3, 0.5, 0.7};
};

// The answer of an export the drawing's scale forbids (0, negative or not
// finite): nothing is written.
inline constexpr int16_t kEchelleInvalide = -50;

}  // namespace kiv::exchange

class ProcExportHPGL2 : public ProcAction {
public:
    // Writes the file's start: the plot's window over the projected box
    // (m, M), the pen-up move to the print frame's origin and the 256
    // palette colours. `k`: plotter units per database unit.
    ProcExportHPGL2(TKivFile* file, const XPoint2& m, const XPoint2& M, double k, const XPoint2& origine,
                    const kiv::exchange::ReglagesHPGL2& reglages);
    // Writes the end of the file.
    ~ProcExportHPGL2() override;

    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    // The paper point of a database point (plotter units).
    XPoint2 GetCoordPapier(const XPoint3& p);
    // The window of a 2D insert (its box on paper) and the window reset.
    void Fenetre(const XPoint3& min, const XPoint3& max);
    void FinFenetre();
    // Ends the file (";"); the destructor does it when not done. The OR of
    // the file's codes.
    int16_t Terminer();
    int16_t GetErreur() const { return fErreur; }

private:
    void Ecrire();
    // The pen of a packed colour: the first pen of its nearest palette colour.
    int16_t PenDe(uint32_t couleur);

    TKivFile* fFichier;
    kiv::exchange::ReglagesHPGL2 fReglages;
    double fK;
    XPoint2 fMin;
    XPoint2 fMax;
    XPoint2 fPlume;  // pen position, plotter units
    int64_t fPen = -1;
    int64_t fLargeur = -1;
    int64_t fTypeTrait = -1;
    bool fRienDessine = true;
    // A label took the plotter's pen away from the last stroke's end.
    bool fPlumeAuLabel = false;
    bool fTermine = false;
    int16_t fErreur = 0;
    // The pens of the colours met so far, by a hash of the colour: a drawing
    // whose colours take turns finds each pen once, not at every change.
    struct PenConnu {
        uint32_t couleur = 0;
        int16_t pen = -1;
    };
    static constexpr int kBitsPensConnus = 6;
    std::array<PenConnu, size_t(1) << kBitsPensConnus> fPensConnus{};
    // The commands, gathered into writes larger than the file's own buffer.
    static constexpr size_t kTailleEcriture = 256 * 1024;
    kiv::exchange::EcritureTexte fLigne{kTailleEcriture};
};

namespace kiv::exchange {

// Writes the database's drawing as an HPGL/2 plot. kEchelleInvalide
// (nothing written) when the drawing's scale cannot be used; else 0 or the
// file's first failing code.
int16_t WriteHPGL2File(BaseDD& base, TKivFile* file, const ReglagesHPGL2& reglages);

}  // namespace kiv::exchange
