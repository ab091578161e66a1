/*
 * Gives every primitive a default answer, so that a visitor overrides just the ones its job needs.
 * Most defaults do nothing and answer 0. Paths are reduced to segments: a move records the current
 * point, and a line calls the virtual ActionSeg from that point, so a visitor that handles
 * segments receives paths as well. The last normal received is kept for GetNormal.
 */
#include "database/ProcAction.h"

ProcAction::ProcAction() : fMode(kExplose), fNormal(), fCouleurPropre(0), fPointChemin() {}

ProcAction::~ProcAction() = default;

int16_t ProcAction::ActionOnElem(ElemBase*) {
    return 1;
}

int16_t ProcAction::ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) {
    return 0;
}

int16_t ProcAction::ActionPnt(const XPoint3&) {
    return 0;
}

int16_t ProcAction::ActionSeg(const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcAction::ActionPathStart() {
    return 0;
}

int16_t ProcAction::ActionPathMoveTo(const XPoint3& p) {
    fPointChemin = p;
    return 0;
}

int16_t ProcAction::ActionPathLineTo(const XPoint3& p) {
    // Copy first: the visitor may receive its own current point.
    const XPoint3 depart = fPointChemin;
    const XPoint3 fin = p;
    // The current point advances even when the segment answers an error, so the next line still
    // starts from p. A move to A, then lines to B and C, give the segments AB and BC.
    int16_t err = ActionSeg(depart, fin);
    fPointChemin = fin;
    return err;
}

int16_t ProcAction::ActionPathEnd() {
    return 0;
}

int16_t ProcAction::ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcAction::ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcAction::ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcAction::ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
}

int16_t ProcAction::ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    return ActionFac4(a, b, c, d);
}

int16_t ProcAction::ActionStyleTxt(StyleTexte&) {
    return 0;
}

int16_t ProcAction::ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double, const char*) {
    return 0;
}

int16_t ProcAction::ActionNormal(const XVecteur3& normale) {
    fNormal = normale;
    return 0;
}
