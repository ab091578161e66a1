// The contour-line collector: gathers the segments of the working-plane
// drawing of the selection, as points and pairs of point indices, for one
// new face mesh. Every primitive other than a segment is ignored.
#pragma once

#include "database/ProcDessin.h"
#include "foundation/Table.h"

class ProcCourbeNiveau : public ProcDessin {
public:
    // A pair of 1-based point indices.
    struct Paire {
        uint32_t debut;
        uint32_t fin;
    };

    ProcCourbeNiveau(TDessin* dessin, int32_t mode);

    int16_t ActionPlume(uint32_t texture, uint32_t epaisseur, uint32_t couleur, uint32_t pattern) override;
    int16_t ActionPnt(const XPoint3& p) override;
    int16_t ActionSeg(const XPoint3& p1, const XPoint3& p2) override;
    int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) override;
    int16_t ActionTxt(const XPoint3& origine, const XVecteur3& hauteur, const XVecteur3& largeur, double taille1,
                      double taille2, const char* texte) override;

    // The collected points (XPoint3 entries) and segments (Paire entries).
    Table& GetPoints() { return fPoints; }
    Table& GetSegments() { return fSegments; }
    // 0, or the code of the table that could not be made or could not grow.
    int16_t GetErreur() const { return fErreur; }

private:
    Table fPoints;
    Table fSegments;
    int16_t fErreur;
};
