/*
 * Collects segments into two tables: ActionSeg appends both end points, then the pair of their
 * indices, so that a pair refers to points already stored. The first failure stays in fErreur and
 * refuses the segments that follow.
 */
#include "database/ProcCourbeNiveau.h"

ProcCourbeNiveau::ProcCourbeNiveau(TDessin* dessin, int32_t mode) : ProcDessin(dessin, mode), fErreur(0) {
    // The two codes are joined with OR, so a failure of either table leaves fErreur nonzero.
    fErreur = static_cast<int16_t>(fPoints.ITable(sizeof(XPoint3)) | fSegments.ITable(sizeof(Paire)));
}

int16_t ProcCourbeNiveau::ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}

int16_t ProcCourbeNiveau::ActionPnt(const XPoint3&) {
    return 0;
}

int16_t ProcCourbeNiveau::ActionSeg(const XPoint3& p1, const XPoint3& p2) {
    if (fErreur != 0) {
        return fErreur;
    }
    const uint32_t i1 = fPoints.Ajouter(&p1);
    const uint32_t i2 = i1 != 0 ? fPoints.Ajouter(&p2) : 0;
    if (i1 == 0 || i2 == 0) {
        // Keep the tables consistent: drop a lone first point.
        if (i1 != 0) {
            fPoints.SetNbElem(i1 - 1);
        }
        fErreur = -1;
        return fErreur;
    }
    const Paire paire{i1, i2};
    if (fSegments.Ajouter(&paire) == 0) {
        // Both points of the refused segment go. With 4 points stored before the call, i1 is 5 and
        // i2 is 6, and the count returns to 4.
        fPoints.SetNbElem(i1 - 1);
        fErreur = -1;
        return fErreur;
    }
    return 0;
}

int16_t ProcCourbeNiveau::ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcCourbeNiveau::ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcCourbeNiveau::ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcCourbeNiveau::ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcCourbeNiveau::ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                                    const char*) {
    return 0;
}
