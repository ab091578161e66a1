/*
 * Draws a small box in axonometric view with its reference points as squares, and picks the one
 * under the mouse. DrawPopupView projects the points and keeps their centres in fCentres; the item
 * rectangles and the hit test read those centres in place of the regular cells of BPopItem. The
 * grid must therefore be drawn before GetItemRect or GetItem can answer for it. Following the
 * press and storing the number stay with BPopItem.
 */
#include "interface/BInsertPt.h"

#include <cmath>
#include <cstdio>

#include "database/ElemBase.h"
#include "elements/Bloc.h"
#include "views/Couleur.h"
#include "views/Photo.h"

namespace {

// The squares' colour (0xC000, 0x2000, 0xC000).
constexpr uint32_t kCouleurPoint = 0xC020C0;

// The corners of a square about a centre, as top, left, bottom, right.
struct Carre {
    int haut, gauche, bas, droite;
};

// bas and droite lie one past the last pixel: a centre at y = 10 gives haut 9 and bas 12, that is
// pixels 9, 10 and 11.
Carre CarreDe(const XPoint2& c) {
    return {static_cast<int>(std::lround(c.y)) - 1, static_cast<int>(std::lround(c.x)) - 1,
            static_cast<int>(std::lround(c.y - 1)) + 3, static_cast<int>(std::lround(c.x - 1)) + 3};
}

}  // namespace

BInsertPt::BInsertPt() { SetSignature(kSignatureBInsertPt); }

// With no automatic flag, StoreValue writes item 27 as a plain number instead of taking it for the
// automatic choice.
void BInsertPt::InitInsertPt(uint32_t courant, BItemProc callback, EValue* value) {
    InitBPopItem(courant, 1, 27, 3, 3, callback, value, nullptr);
}

QRect BInsertPt::GetItemRect(uint32_t item) {
    const Carre c = CarreDe(GetCentre(item));
    return QRect(QPoint(c.gauche, c.haut), QPoint(c.droite - 1, c.bas - 1));
}

// Both bounds are included, so a square answers over 4 x 4 pixels; where squares overlap the
// lowest number wins.
uint32_t BInsertPt::GetItem(QPoint p) {
    for (uint32_t m = 0; m < kNbPoints; ++m) {
        const Carre c = CarreDe(fCentres[m]);
        if (p.y() >= c.haut && p.y() <= c.bas && p.x() >= c.gauche && p.x() <= c.droite)
            return m;
    }
    // Between the squares the hovered item stays, so the choice does not jump while the mouse
    // crosses the drawing.
    return fSurvole;
}

void BInsertPt::DrawItem(TDessin* d, uint32_t item, double, double) {
    const QRect r = GetItemRect(item);
    const DevRectReel rect{double(r.left()), double(r.top()), double(r.right() + 1), double(r.bottom() + 1)};
    d->SelectBrush(0, kCouleurPoint);
    d->FillRectRc(&rect);
}

void BInsertPt::DrawFace(TDessin* d, double w, double h) {
    const DevRectReel tout{0, 0, w, h};
    d->SelectBrush(0, kCouleurPoint);
    d->FillRectRc(&tout);
    const uint32_t n = LitValeur();
    char texte[16];
    if (n > 26)
        std::snprintf(texte, sizeof texte, "+");
    else
        std::snprintf(texte, sizeof texte, "%u", unsigned(n));
    TexteCentre(d, texte, 0, 0, 0x000000);
}

void BInsertPt::DrawPopupView(TDessin* d) {
    if (fGrille == nullptr)
        return;
    // An axonometric view from (400, -400, 300) at the origin, at the
    // context's scale and window origin.
    XPoint2 origine;
    int32_t num = 1, den = 1;
    d->GetEchelle(&origine, &num, &den);
    d->InitProjectionPhoto(1, Photo(XPoint3(0, 0, 0), XPoint3(400, -400, 300), num, den, origine));

    const XPoint3 bas[4] = {{-50, 12.5, -25}, {50, 12.5, -25}, {50, -12.5, -25}, {-50, -12.5, -25}};
    const XPoint3 haut[4] = {{-50, 12.5, 25}, {50, 12.5, 25}, {50, -12.5, 25}, {-50, -12.5, 25}};
    Bloc bloc;
    bloc.SetPtBasHaut(bas, haut);
    bloc.FlagON(ElemFlag::kAffichageEcran);
    const XPoint3 coins[8] = {bas[0], bas[1], bas[2], bas[3], haut[0], haut[1], haut[2], haut[3]};
    d->TDessinDevice::SelectPen(0, 0, ColorFromClut(5));
    d->DrawOptBlocTrav(coins);

    // The centres must be filled before the squares are drawn, since DrawItem finds its place
    // through GetItemRect.
    for (uint32_t m = 0; m < BlocGeo::kNbPointCaracteristique; ++m) {
        XPoint3 p;
        bloc.GetPt(&p, m);
        DevPointReel dev;
        d->User3ToDeviceCoord(&p, &dev, 1);
        fCentres[m] = XPoint2(dev.x, dev.y);
    }
    const XPoint3 O(-10, -60, -20);
    DevPointReel dev;
    d->User3ToDeviceCoord(&O, &dev, 1);
    fCentres[27] = XPoint2(dev.x, dev.y);

    d->TDessinDevice::SelectPen(0, 0, ColorFromClut(2));
    d->DrawSegSansClip(O, O + XVecteur3(20, 0, 0));
    d->DrawSegSansClip(O, O + XVecteur3(0, 20, 0));
    d->TDessinDevice::SelectPen(0, 0, ColorFromClut(0));
    d->DrawSegSansClip(O, O + XVecteur3(0, 0, 20));

    for (uint32_t m = 0; m < kNbPoints; ++m)
        DrawItem(d, m, fLargeur, fHauteur);
    // The frame is painted straight on the image, so the drawing pass is ended first.
    QImage& image = fGrille->Contexte().Fermer();
    if (fSurvole < kNbPoints)
        DrawItemBord(image, fSurvole, true);
}
