/*
 * Changes the scale and centre of the view, at once for plain commands and through clicks for the
 * tools. DoCmdZoom reads the current centre and the scale as a whole-number ratio n/den, alters
 * and applies them, or asks the document to create a tool. The tools show a preview from Reticule2
 * while the cursor moves and set the scale in Do, from clicks stored by the base class. Except for
 * the fit-to-drawing commands, a completed zoom ends in Finir.
 */
#include "tools/FoncZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "application/InterfaceFonction.h"
#include "application/TKivDoc.h"
#include "foundation/Alerte.h"
#include "tools/LectureCoord.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

double Largeur(const Rect2& r) {
    return r.xMax - r.xMin;
}
double Hauteur(const Rect2& r) {
    return r.yMax - r.yMin;
}

Rect2 Autour(const XPoint2& c, double demiLargeur, double demiHauteur) {
    Rect2 r;
    r.xMin = c.x - demiLargeur;
    r.xMax = c.x + demiLargeur;
    r.yMin = c.y - demiHauteur;
    r.yMax = c.y + demiHauteur;
    return r;
}

// After a tool's zoom: the slot keeps the scale, the scroll bars follow, the
// view is redrawn.
void Finir(TKivDoc* doc, TDessin& d) {
    d.SetPhotoScale();
    if (doc == nullptr)
        return;
    doc->UpdateScrolls();
    doc->Retracer();
    EcrireEchelleLectureCoord(*doc, d);
}

// The point the zoom centres on: the cursor with neither Option nor Control,
// the repetitive tool's last click with both, else the centre stays.
void Centrer(TKivDoc& doc, TDessin& d, XPoint2& c) {
    const bool option = IsKivOptionKeyDown(), controle = IsControlKeyDown();
    // With just one of the two keys down neither branch runs and c keeps the centre the caller
    // read from the view; the same holds when there is no tool to ask.
    if (!option && !controle) {
        if (InterfaceFonction* t = doc.FonctionActive()) {
            auto* f = dynamic_cast<Fonction*>(t);
            c = d.Projette(f != nullptr ? f->LastPt() : t->fPointCourant);
        }
    } else if (option && controle) {
        if (InterfaceFonction* t = doc.FonctionRepetitive())
            c = d.Projette(t->LastClickPt());
    }
}

}  // namespace

void DessinerCroix(TDessin& d, const XPoint2& p) {
    const Rect2& v = d.GetVisible();
    // Each arm is a full view width or height long, so the cross reaches both edges wherever p
    // lies in the view: for a view from 0 to 100 and p.x = 10 the horizontal line runs from -90 to
    // 110.
    const double w = Largeur(v), h = Hauteur(v);
    d.StartPath();
    d.TDessin2D::DrawSeg(XPoint2(p.x - w, p.y), XPoint2(p.x + w, p.y));
    d.TDessin2D::DrawSeg(XPoint2(p.x, p.y - h), XPoint2(p.x, p.y + h));
    d.EndPath();
}

// ---------------------------------------------------------------------------

FoncZoom::FoncZoom() {
    fCommande = 31012;
    fNbClicsVoulus = 2;
    // The release counts as a click, so one press, drag and release gives both corners.
    fSurRelache = 1;
}

bool FoncZoom::AvecSnapSpecial(uint32_t* masque) {
    if (masque != nullptr)
        *masque = 0;
    return true;
}

bool FoncZoom::GetRectZoom(Rect2* rect, const XPoint2* a, const XPoint2* b) {
    TDessin* d = GetDessin();
    if (d == nullptr || rect == nullptr)
        return false;
    const Rect2& v = d->GetVisible();
    const double w = Largeur(v), h = Hauteur(v);
    const double dx = a->x - b->x, dy = a->y - b->y;
    if (std::fabs(dx) + std::fabs(dy) == 0)
        return false;
    // The side that fills less of the view is stretched. In a 200 by 100 view, a drag from (0,0)
    // to (40,40) has halves of 20 and 20; 20/100 beats 20/200, so hx becomes 40 and the result is
    // 80 by 40 around (20,20).
    double hx = std::fabs(dx) / 2, hy = std::fabs(dy) / 2;
    if (hy / h > hx / w)
        hx = w * hy / h;
    else
        hy = h * hx / w;
    *rect = Autour(XPoint2((a->x + b->x) / 2, (a->y + b->y) / 2), hx, hy);
    return true;
}

void FoncZoom::Reticule2(XPoint3&) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    const XPoint2 p = GetLastPntP();
    if (fNbClics == 1) {
        XPoint2 a = p;
        GetPntP(&a, 1);
        // Shown as dragged, before GetRectZoom widens it, and put in order because the drag may go
        // in either direction.
        Rect2 r;
        r.xMin = std::min(a.x, p.x);
        r.xMax = std::max(a.x, p.x);
        r.yMin = std::min(a.y, p.y);
        r.yMax = std::max(a.y, p.y);
        d->StartPath();
        d->DrawRect(&r);
        d->EndPath();
    } else {
        DessinerCroix(*d, p);
    }
}

int16_t FoncZoom::Do() {
    fNbClics = 0;
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint2 a, b;
    GetPntP(&a, 1);
    GetPntP(&b, 2);
    const XPoint2 bas(std::min(a.x, b.x), std::min(a.y, b.y)),
        haut(std::max(a.x, b.x), std::max(a.y, b.y));
    Rect2 r;
    if (GetRectZoom(&r, &a, &b)) {
        const Rect2 visible = d->GetVisible();
        d->ZoomRect(&visible, &r, 1);
    }
    d->TDessin2D::SetScale(&bas, &haut, 1);
    Finir(fDoc, *d);
    return 0;
}

// ---------------------------------------------------------------------------

FoncZoomP::FoncZoomP(int16_t commande, uint32_t facteur) : fFacteur(facteur) {
    fCommande = commande;
    fNbClicsVoulus = 1;
}

int16_t FoncZoomP::IFoncZoomP(TKivDoc* doc, uint32_t commande, uint32_t facteur) {
    const int16_t r = IFonction(doc, commande);
    fFacteur = facteur;
    return r;
}

Rect2 FoncZoomP::RectNouveau(const XPoint2& p) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return Rect2();
    const Rect2& v = d->GetVisible();
    const double w = Largeur(v), h = Hauteur(v);
    // At one to one the view shows n/den times its present extent: at 4/1 a width of 50 becomes
    // 200, hence a half width of 100. Otherwise the extent is divided by the factor, which cannot
    // be zero there: a width of 200 with factor 4 gives 50.
    if (fCommande == 31014 || fFacteur == 0) {
        XPoint2 o;
        int32_t n = 1, den = 1;
        d->GetEchelle(o, n, den);
        const double k = double(n) / double(den) / 2;
        return Autour(p, w * k, h * k);
    }
    return Autour(p, w / (2.0 * fFacteur), h / (2.0 * fFacteur));
}

void FoncZoomP::Reticule2(XPoint3&) {
    TDessin* d = GetDessin();
    if (d == nullptr)
        return;
    const XPoint2 p = GetLastPntP();
    const Rect2 r = RectNouveau(p);
    d->StartPath();
    d->DrawRect(&r);
    d->EndPath();
    DessinerCroix(*d, p);
}

int16_t FoncZoomP::Do() {
    fNbClics = 0;
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint2 p = GetLastPntP();
    GetPntP(&p, 1);
    XPoint2 o;
    int32_t n = 1, den = 1;
    d->GetEchelle(o, n, den);
    if (fCommande == 31014 || fFacteur == 0) {
        n = 1;
        den = 1;
    } else {
        const int32_t m = static_cast<int32_t>(fFacteur);
        // Dividing den is tried first as it keeps the numbers small: with factor 4, 1/8 becomes
        // 1/2, while 1/2 becomes 4/2. When n would overflow, the ratio stays and the view just
        // moves to p.
        if (den % m == 0)
            den /= m;
        else if (n <= std::numeric_limits<int32_t>::max() / m)
            n *= m;
    }
    // Both rectangles are taken before SetScale, because RectNouveau works from the scale and
    // visible area still in force.
    const Rect2 visible = d->GetVisible(), vers = RectNouveau(p);
    d->ZoomRect(&visible, &vers, 1);
    d->SetScale(&p, n, den, 1);
    Finir(fDoc, *d);
    return 0;
}

// ---------------------------------------------------------------------------

FoncZoomD::FoncZoomD() {
    fCommande = 31044;
    fNbClicsVoulus = 2;
}

void FoncZoomD::Reticule(XPoint3& c) {
    if (fNbClics == 0)
        Fonction::Reticule(c);
}

// The factor grows linearly with the vertical drag, which n/den scales to compare it with the
// area's height. With a scale of 1/2, an area 400 high and q.y 100 more than the first click's, it
// is 2 * 100 * 0.5 / 400 + 1 = 1.25. An area with no height gives the neutral 1.0. The drawing is
// not tested here, so callers must do it first.
double FoncZoomD::Facteur(const XPoint2& q) {
    TDessin* d = GetDessin();
    XPoint2 p1 = q;
    GetPnt2(&p1, 1);
    const DevRectReel& zone = d->GetDrawArea();
    const double hauteur = zone.bottom - zone.top;
    if (!(hauteur > 0))
        return 1.0;
    XPoint2 o;
    int32_t n = 1, den = 1;
    d->GetEchelle(o, n, den);
    return 2.0 * (q.y - p1.y) * (double(n) / double(den)) / hauteur + 1.0;
}

void FoncZoomD::Reticule2(XPoint3&) {
    TDessin* d = GetDessin();
    if (d == nullptr || fNbClics != 1)
        return;
    // The scale is changed just for this redraw, then put back from the saved centre and whole
    // numbers. Each move therefore starts from the scale in force at the first click, and the
    // factors of successive moves do not pile up.
    d->GetEchelle(fCentre, fNum, fDen);
    XPoint2 p1;
    GetPnt2(&p1, 1);
    fFacteur = Facteur(GetLastPnt2());
    d->TDessin2D::SetScale(&p1, fFacteur * double(fNum) / double(fDen), 0);
    d->SetPhotoScale();
    if (fDoc != nullptr)
        fDoc->Retracer();
    d->SetScale(&fCentre, fNum, fDen, 0);
    d->SetPhotoScale();
}

int16_t FoncZoomD::Do() {
    fNbClics = 0;
    TDessin* d = GetDessin();
    if (d == nullptr)
        return 0;
    XPoint2 o;
    d->GetEchelle(o, fNum, fDen);
    XPoint2 p1, q;
    GetPnt2(&p1, 1);
    GetPnt2(&q, 2);
    fFacteur = Facteur(q);
    // Level with the first click the scale stays exactly as it was.
    if (fFacteur != 1.0)
        d->TDessin2D::SetScale(&p1, fFacteur * double(fNum) / double(fDen), 0);
    Finir(fDoc, *d);
    return 0;
}

// ---------------------------------------------------------------------------

bool EstCommandeZoom(int16_t c) {
    return (c >= 31007 && c <= 31020) || c == 31022 || c == 31044;
}

int16_t DoCmdZoom(TKivDoc& doc, int16_t commande) {
    if (!EstCommandeZoom(commande))
        return TKivDoc::kPasPourMoi;
    TDessin* d = doc.GetDessin();
    if (d == nullptr || doc.GetKiVView() == nullptr)
        return TKivDoc::kFait;
    XPoint2 c;
    int32_t n = 1, den = 1;
    d->GetEchelle(c, n, den);
    auto appliquer = [&] { d->SetScale(&c, n, den, 1); };
    switch (commande) {
        case 31007:
            d->SetOldScale();
            break;
        case 31008:
            Centrer(doc, *d, c);
            appliquer();
            break;
        case 31009: {
            if (den % 2 == 0)
                den /= 2;
            else if (n <= std::numeric_limits<int32_t>::max() / 2)
                n *= 2;
            Centrer(doc, *d, c);
            const Rect2 visible = d->GetVisible();
            // Autour takes half extents, so a quarter of the view on each side makes a rectangle
            // half as wide and high, matching a doubled scale.
            const Rect2 vers = Autour(c, Largeur(visible) / 4, Hauteur(visible) / 4);
            d->ZoomRect(&visible, &vers, 1);
            appliquer();
            break;
        }
        case 31010:
        case 31018:
            // Halving n is tried first to keep the numbers small: 6/1 gives 3/1, while 1/1 gives
            // 1/2. Of the two commands only 31010 may move the centre.
            if (n % 2 == 0)
                n /= 2;
            else if (den <= std::numeric_limits<int32_t>::max() / 2)
                den *= 2;
            if (commande == 31010)
                Centrer(doc, *d, c);
            appliquer();
            break;
        case 31011:
            c = XPoint2(0, 0);
            // Without preferences the current scale is kept and the view just returns to the
            // origin.
            if (const PreferenceDoc* p = doc.GetPreferences()) {
                n = p->fEchelleNum;
                den = p->fEchelleDen;
            }
            appliquer();
            break;
        case 31013:
            appliquer();
            break;
        case 31019:
            if (n % 5 == 0)
                n /= 5;
            else if (den <= std::numeric_limits<int32_t>::max() / 5)
                den *= 5;
            appliquer();
            break;
        case 31020:
            // The world of lengths (+-1e20) is far beyond what a 32-bit scale
            // can show: fitting the world shows the whole drawing instead.
        case 31022:
            d->SetAutoScale(doc.GetBase());
            doc.UpdateScrolls();
            doc.Retracer();
            EcrireEchelleLectureCoord(doc, *d);
            return TKivDoc::kFait;
        case 31012:
            return doc.CreerFonction(commande, commande, 0);
        case 31014:
        case 31015:
        case 31016:
        case 31017:
            return doc.CreerFonction(commande, commande, 0);
        case 31044:
            return doc.CreerFonction(commande, commande, 31044);
        default:
            return TKivDoc::kPasPourMoi;
    }
    Finir(&doc, *d);
    return TKivDoc::kFait;
}
