/*
 * Runs the commands that choose or move the viewpoint of a drawing. DoCmdPlan is the entry: it
 * translates numbers of the 3000 series into the 32200 series, turns away what Accepte does not
 * list, then selects a stored slot, steps the observer, recentres or starts a tool. The step
 * functions read the observer and target from TDessin, take the size of the step from the
 * document's ProjParam and write the new pair back with ResetPhoto. They do not redraw; DoCmdPlan
 * does so after them, unless fPremierAppui holds the redraw back.
 */
#include "tools/CommandesPlan.h"

#include <QPoint>

#include <memory>

#include "application/InterfaceFonction.h"
#include "application/TCommandKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "geometry/Projection.h"
#include "geometry/TAngle.h"
#include "geometry/TMatrice4.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TView.h"
#include "tools/FoncZoom.h"
#include "tools/Fonction.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/Photo.h"
#include "views/TDessin.h"

namespace {

// The compass of views (palette 1077), over the drawing's top-left corner:
// full size only while Alt is held.
void OuvrirCompasVues(TKivDoc& doc) {
    constexpr int16_t kPaletteCompas = 1077;
    QPoint ou(0, 0);
    // Without a view the corner stays (0, 0) and the position passed on is (-54, -43); with the
    // view's corner at (200, 100) on the screen it is (146, 57).
    if (QWidget* vue = doc.GetKiVView())
        ou = vue->mapToGlobal(QPoint(0, 0));
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCmdOpenPalette>(
        kCmdOuvrirPalette, &doc, kPaletteCompas, ou - QPoint(54, 43), TCmdOpenPalette::kPleineSiOption));
}

// Same height as the observers given to VueStandard, so those views look horizontally: (-1000, 0,
// 100000) minus this target is (-1000, 0, 0).
const XPoint3 kCibleStandard(0, 0, 100000);

// The observer moves of the arrow keys: the first press of a key leaves the
// redraw to its release, so that a tap turns and redraws once.
void RetracerSaufPremierAppui(TKivDoc& doc) {
    // Only the redraw is held back; the viewpoint has already been changed when this is called.
    if (doc.fPremierAppui == 0)
        doc.Retracer();
}

void Selectionner(TKivDoc& doc, TDessin& d, uint32_t slot) {
    d.SelectPhoto(slot);
    doc.Retracer();
}

// Slot `slot` takes the record of slot `modele` looking at the standard
// target from `obs`, and is selected.
void VueStandard(TKivDoc& doc, TDessin& d, uint32_t slot, uint32_t modele, const XPoint3& obs) {
    // A copy, so the other settings of the model record carry over, and slot `modele` stays as it
    // was when the slots differ: the diagonal views fill slot 1 from slot 5.
    Photo p = d.GetPhoto(modele);
    p.SetCible(kCibleStandard);
    p.SetObs(obs);
    // Store before selecting, because Selectionner redraws at once.
    d.SetPhoto(slot, p);
    Selectionner(doc, d, slot);
}

// Null when the document has no preferences or these hold no projection settings; the step
// functions then leave the viewpoint alone.
const ProjParam* Reglages(TKivDoc& doc) {
    return doc.GetPreferences() != nullptr ? doc.GetPreferences()->fProjParam : nullptr;
}

// Gives the 32200-series number for one of the 3000 series, or 0 if there is none. The order is
// not numeric: 3001 gives 32213 and 3004 gives 32211. No result lies between 3000 and 3022, so
// DoCmdPlan calls itself at most once.
int16_t Ancienne(int16_t c) {
    switch (c) {
        case 3001:
            return 32213;
        case 3002:
            return 32212;
        case 3003:
            return 32214;
        case 3004:
            return 32211;
        case 3011:
            return 32233;
        case 3012:
            return 32232;
        case 3013:
            return 32234;
        case 3014:
            return 32231;
        case 3021:
            return 32216;
        case 3022:
            return 32215;
        default:
            return 0;
    }
}

// The view is recentred on the work-plane point seen at the middle of the
// window.
void Recentrer(TDessin& d) {
    Projection* proj = d.GetProj();
    if (proj == nullptr)
        return;
    const Rect2& v = d.GetVisible();
    const XPoint2 m((v.xMin + v.xMax) / 2, (v.yMin + v.yMax) / 2);
    const XPoint3 o = d.GetObsClic();
    XPoint3 t;
    XVecteur3 n;
    d.GetPlanProj(t, n);
    // The offset from target to observer is kept, so the view slides to the new target without
    // turning or changing its distance.
    const XVecteur3 vue = o - t;
    const XPoint3 c = proj->Proj3ToTrav3(proj->Proj2ToProj3(m));
    d.ResetPhoto(c, c + vue);
    XPoint2 centre;
    int32_t num = 1, den = 1;
    d.GetEchelle(centre, num, den);
    // GetEchelle is called for the ratio num/den; its centre is replaced by the projection of the
    // new target.
    centre = proj->Proj3ToProj2(c);
    d.SetScale(&centre, num, den, 0);
}

// Slot 0 is handed to the zoom command 31008. Any other slot gets a new record aimed at the last
// point of the repeating tool, or at the origin when there is no such tool.
int16_t CentrerCurseur(TKivDoc& doc, TDessin& d) {
    if (d.GetIndexPhoto() == 0)
        return DoCmdZoom(doc, 31008);
    InterfaceFonction* t = doc.FonctionRepetitive();
    XPoint3 c = t != nullptr ? t->fPointCourant : XPoint3(0, 0, 0);
    // The cast gives null for a null pointer too, so no separate test is needed; fPointCourant
    // serves for tools that are not a Fonction.
    if (auto* f = dynamic_cast<Fonction*>(t))
        c = f->LastPt();
    const XPoint3 o = d.GetObsClic();
    XPoint3 cible;
    XVecteur3 n;
    d.GetPlanProj(cible, n);
    XPoint2 origine;
    int32_t num = 1, den = 1;
    d.GetEchelle(origine, num, den);
    // The observer moves by as much as the target: from target (0, 0, 0) and observer (0, -10, 5),
    // a cursor at (4, 2, 0) puts the observer at (4, -8, 5). The scale is kept.
    const Photo p(c, o + (c - cible), num, den, XPoint2(0, 0));
    d.SelectPhoto(static_cast<int16_t>(d.GetIndexPhoto()), p);
    doc.Retracer();
    return TKivDoc::kFait;
}

// Keep this list in step with the switch of DoCmdPlan: each number let through here has a case
// there.
bool Accepte(int16_t c) {
    return (c >= 32200 && c <= 32207) || (c >= 32211 && c <= 32217) || c == 32219 ||
           (c >= 32231 && c <= 32234) || c == 32243 || c == 32244 || c == 32252 || c == 32253 ||
           (c >= 32336 && c <= 32345);
}

}  // namespace

// 3000, 3010 and 3020 have no counterpart but still belong here, since DoCmdPlan answers kFait to
// them without doing anything; 3005 passes neither test.
bool EstCommandePlan(int16_t c) {
    return Accepte(c) || (c >= 3000 && c <= 3022 && (Ancienne(c) != 0 || c % 10 == 0));
}

int16_t DoCmdPlan(TKivDoc& doc, int16_t c) {
    if (c >= 3000 && c <= 3022) {
        if (c == 3000 || c == 3010 || c == 3020)
            return TKivDoc::kFait;
        const int16_t nouvelle = Ancienne(c);
        if (nouvelle == 0)
            return TKivDoc::kPasPourMoi;
        // The result of the translated command is not passed on: the caller gets kFait whatever it
        // was.
        DoCmdPlan(doc, nouvelle);
        return TKivDoc::kFait;
    }
    if (!Accepte(c))
        return TKivDoc::kPasPourMoi;
    if (doc.IsLayout() && c != 32243)
        return TKivDoc::kPasPourMoi;
    TDessin* d = doc.GetDessin();
    if (d == nullptr)
        return TKivDoc::kPasPourMoi;
    switch (c) {
        case 32200:
        case 32344:
            Selectionner(doc, *d, 0);
            break;
        case 32201:
            Selectionner(doc, *d, 1);
            break;
        case 32202:
        case 32203:
            Selectionner(doc, *d, 2);
            break;
        case 32204:
        case 32207:
            return doc.CreerFonction(c, c, static_cast<uint32_t>(c));
        case 32205:
        case 32338:
            VueStandard(doc, *d, 5, 5, XPoint3(-1000, 0, 100000));
            break;
        case 32252:
        case 32342:
            VueStandard(doc, *d, 5, 5, XPoint3(1000, 0, 100000));
            break;
        case 32206:
        case 32340:
            VueStandard(doc, *d, 6, 6, XPoint3(0, -1000, 100000));
            break;
        case 32253:
        case 32336:
            VueStandard(doc, *d, 6, 6, XPoint3(0, 1000, 100000));
            break;
        case 32337:
            VueStandard(doc, *d, 1, 5, XPoint3(-1000, 1000, 100000));
            break;
        case 32339:
            VueStandard(doc, *d, 1, 5, XPoint3(-1000, -1000, 100000));
            break;
        case 32341:
            VueStandard(doc, *d, 1, 5, XPoint3(1000, -1000, 100000));
            break;
        case 32343:
            VueStandard(doc, *d, 1, 5, XPoint3(1000, 1000, 100000));
            break;
        case 32211:
        case 32212:
        case 32213:
        case 32214:
            // A refused turn leaves the viewpoint unchanged, so there is nothing to redraw.
            if (ChangeDirObs(doc, c, d))
                RetracerSaufPremierAppui(doc);
            break;
        case 32215:
        case 32216:
            ChangeObs(doc, c, d);
            RetracerSaufPremierAppui(doc);
            break;
        case 32217:
            Recentrer(*d);
            doc.Retracer();
            break;
        case 32219:
            return doc.CreerFonction(c, c, 0);
        case 32231:
        case 32232:
        case 32233:
        case 32234:
            ChangeObsCible(doc, c, d);
            RetracerSaufPremierAppui(doc);
            break;
        case 32243:
            // The clip-type buttons belong to the palettes.
            break;
        case 32345:
            OuvrirCompasVues(doc);
            break;
        case 32244:
            return CentrerCurseur(doc, *d);
        default:
            return TKivDoc::kPasPourMoi;
    }
    return TKivDoc::kFait;
}

bool ChangeDirObs(TKivDoc& doc, int16_t c, TDessin* d) {
    const ProjParam* r = Reglages(doc);
    if (d == nullptr || r == nullptr || d->GetProj() == nullptr)
        return false;
    const XPoint3 o = d->GetObsClic();
    XPoint3 t;
    XVecteur3 n;
    d->GetPlanProj(t, n);
    const XVecteur3 v = o - t;
    const XVecteur3 z(0, 0, 1);
    XVecteur3 axe;
    switch (c) {
        case 32211:
            axe = XVecteur3(0, 0, -1);
            break;
        case 32212:
            axe = z;
            break;
        // The tilt axis is horizontal and at right angles to the view: v = (3, 4, 5) gives (4, -3,
        // 0). When v is vertical this product vanishes, and the y axis is used instead to get a
        // usable axis.
        case 32213:
            axe = XVecteur3(0, 0, -1) ^ v;
            axe.Normer(1.0);
            if (axe.EstPresqueVide())
                axe = XVecteur3(0, 1, 0) ^ v;
            break;
        case 32214:
            axe = z ^ v;
            axe.Normer(1.0);
            if (axe.EstPresqueVide())
                axe = XVecteur3(0, -1, 0) ^ v;
            break;
        default:
            return false;
    }
    TMatrice4 m;
    TAngle pas;
    pas.SetAngleRadian(r->fPasAngle.Get());
    if (m.SetRot(t, axe, pas) != 0)
        return false;
    XPoint3 o2 = o;
    m.Transforme(&o2, 1);
    if (c == 32213 || c == 32214) {
        // A tilt may not carry the observer over the vertical through the
        // target.
        const XVecteur3 h(v.x, v.y, 0);
        // avant is the squared length of the horizontal part of v. With v = (3, 4, 5) it is 25; a
        // tilt that takes the offset to (-0.3, -0.4, 7.05) gives apres = -2.5 and is refused. A
        // vertical view gives 0 and can be tilted either way.
        const double avant = h * (o - t), apres = h * (o2 - t);
        if ((avant > 0 && apres < 0) || (avant < 0 && apres > 0))
            return false;
    }
    // Compares the horizontal directions before and after. A turn about the vertical by more than
    // 90 degrees makes this negative: from (10, 0) a step of 120 degrees gives 10 * -5 = -50.
    if ((z ^ v) * (z ^ (o2 - t)) < 0)
        return false;
    d->ResetPhoto(t, o2);
    return true;
}

int16_t ChangeObs(TKivDoc& doc, int16_t c, TDessin* d) {
    const ProjParam* r = Reglages(doc);
    if (d == nullptr || r == nullptr || d->GetProj() == nullptr)
        return 0;
    const XPoint3 o = d->GetObsClic();
    XPoint3 t;
    XVecteur3 n;
    d->GetPlanProj(t, n);
    // The vector from target to observer, cut to the walking step. Both points move by it, so
    // direction and distance stay the same: with the offset (0, 0, 10) and a step of 2, command
    // 32215 moves both by (0, 0, -2).
    XVecteur3 pas = o - t;
    pas.Normer(r->fPas.Get());
    if (c == 32215)
        pas = -pas;
    d->ResetPhoto(t + pas, o + pas);
    return 0;
}

int16_t ChangeObsCible(TKivDoc& doc, int16_t c, TDessin* d) {
    const ProjParam* r = Reglages(doc);
    if (d == nullptr || r == nullptr || d->GetProj() == nullptr)
        return 0;
    const XPoint3 o = d->GetObsClic();
    XPoint3 t;
    XVecteur3 w;
    d->GetPlanProj(t, w);
    const XVecteur3 z(0, 0, 1);
    XVecteur3 pas;
    // The sideways steps are perpendicular to both w and the vertical, the others to w within the
    // vertical plane through it. For w = (1, 0, 0) the four cases give (0, -1, 0), (0, 1, 0), (0,
    // 0, 1) and (0, 0, -1) before scaling.
    switch (c) {
        case 32231:
            pas = w ^ z;
            break;
        case 32232:
            pas = z ^ w;
            break;
        case 32233:
            pas = (w ^ z) ^ w;
            break;
        case 32234:
            pas = (z ^ w) ^ w;
            break;
        default:
            return 0;
    }
    pas.Normer(r->fPas.Get());
    d->ResetPhoto(t + pas, o + pas);
    return 0;
}

bool EstCommandeOutilPers(int16_t c) {
    return c == 27000 || c == 27012 || c == 27013;
}

// Layout documents are turned away here as in DoCmdPlan; otherwise the answer is whatever
// CreerFonction returns.
int16_t DoCmdOutilPers(TKivDoc& doc, int16_t c) {
    if (!EstCommandeOutilPers(c) || doc.IsLayout())
        return TKivDoc::kPasPourMoi;
    return doc.CreerFonction(c, c);
}
