/*
 * Shows a value as a small drawn face and, while the mouse is held down, opens beside it a grid of
 * the choices. The press goes through TrackBegin, TrackContinue and TrackEnd: the first notes the
 * value and the automatic flag, the second writes the hovered item into the value as a preview,
 * the last keeps it and calls the callback, or puts back what was noted. Face and grid are each
 * drawn off screen through a ContextePicker, whose Ouvrir and Fermer must go in pairs. The derived
 * pickers at the end mostly replace DrawItem, which draws about (0, 0) because the origin is moved
 * to the middle of each cell.
 */
#include "interface/BPopItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/TraceFamille.h"
#include "platform/MiseEnPageTexte.h"
#include "platform/qt/TWindow.h"
#include "views/Couleur.h"
#include "views/Photo.h"
#include "views/SurfaceQImage.h"

using kiv::qt::TrackPhase;
using kiv::qt::TWindow;

namespace {

// TexteCentre both measures and draws with this font and size; if the two uses differed the text
// would be off centre.
constexpr const char* kPolice = "Geneva";
constexpr double kTaillePolice = 9.0;

// Hands the phases of a press to the picker.
class SuiviPicker : public kiv::qt::TTracker {
public:
    explicit SuiviPicker(BPopItem* picker) : TTracker(picker), fPicker(picker) {}
    // Only the newest point is passed on, in the picker's coordinates, which VersGrille expects.
    void TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool) override {
        fPicker->TrackMouse(phase, next);
    }

private:
    BPopItem* fPicker;
};

// The colour is packed as 0xRRGGBB: 0xC020C0 gives 192, 32, 192.
QColor VersQColor(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// The drawing context of the pickers ----------------------------------------

ContextePicker::ContextePicker() { fDessin.ITDessinDevice(this, 0, 0); }

// The port is released while the surface still exists; the members are destroyed after this body.
ContextePicker::~ContextePicker() { fDessin.ReleaseDrawPort(fSurface.get(), 0); }

// Starts a drawing pass on a white image with the user origin in its middle. Image and surface are
// kept from one pass to the next and made again only when the size or the pixel ratio changes.
// Sizes under 1 are raised to 1, so that a view without area still gets a valid image.
TDessin* ContextePicker::Ouvrir(int largeur, int hauteur, double ratio) {
    largeur = std::max(1, largeur);
    hauteur = std::max(1, hauteur);
    if (fImage.isNull() || largeur != fLargeur || hauteur != fHauteur || fImage.devicePixelRatio() != ratio) {
        // The surface holds the address of fImage, so the port is released and the surface
        // destroyed before the image is replaced.
        fDessin.ReleaseDrawPort(fSurface.get(), 0);
        fSurface.reset();
        fImage = CreerImageDessin(largeur, hauteur, ratio);
        fSurface = std::make_unique<SurfaceQImage>(&fImage);
        fLargeur = largeur;
        fHauteur = hauteur;
        fDessin.SetDrawArea(largeur, hauteur);
        Photo plan = fDessin.GetPhoto(0);
        plan.SetCible(XPoint3(0, 0, 0));
        plan.SetEchelle(1, 1);
        plan.SetOrigine(XPoint2(0, 0));
        fDessin.SelectPhoto(0, plan);
    }
    fDessin.GetDrawPort(fSurface.get(), 0);
    fImage.fill(Qt::white);
    Centrer(largeur / 2.0, hauteur / 2.0);
    fDessin.BeginDrawing(0);
    return &fDessin;
}

// Puts the user origin at device point (x, y). With a width of 100 and x = 30 the origin is 20,
// and user 0 falls at 0 - 20 + 50 = 30. The subtraction is reversed for y because device y grows
// downwards.
void ContextePicker::Centrer(double x, double y) {
    // Device X = (user x - origin x) + width / 2 at a scale of 1.
    const XPoint2 origine(fLargeur / 2.0 - x, y - fHauteur / 2.0);
    XPoint2 avant;
    int32_t num = 1, den = 1;
    fDessin.GetEchelle(&avant, &num, &den);
    if (avant.x != origine.x || avant.y != origine.y || num != 1 || den != 1)
        fDessin.SetScale(&origine, 1, 1, 0);
}

// The reference is to the context's own image, which the next Ouvrir clears or replaces, so use it
// before then.
QImage& ContextePicker::Fermer() {
    fDessin.EndDrawing(nullptr);
    return fImage;
}

void TexteCentre(TDessin* dessin, const char* texte, double x, double y, uint32_t couleur) {
    if (dessin == nullptr || texte == nullptr)
        return;
    // At most 31 characters are drawn. The buffer gets no final zero; the length goes with the
    // text instead.
    const int32_t n = static_cast<int32_t>(std::min<size_t>(std::strlen(texte), 31));
    char16_t u[32];
    for (int32_t i = 0; i < n; ++i)
        u[i] = static_cast<char16_t>(static_cast<unsigned char>(texte[i]));
    // A point that cannot be converted to device coordinates draws nothing.
    LigneTexteDevice ligne;
    if (dessin->TDessin2D::UserToDeviceCoord(x, y, &ligne.x, &ligne.y) != 0)
        return;
    const double largeur = kiv::platform::GetMiseEnPageTexte().Largeur(kPolice, 0, kTaillePolice, texte, n);
    ligne.x -= largeur / 2.0;
    // The baseline a little below the middle centres the capitals.
    ligne.y += std::round(kTaillePolice * 0.35);
    ligne.taille = kTaillePolice;
    ligne.police = kPolice;
    ligne.texte = u;
    ligne.longueur = n;
    dessin->TDessinDevice::SelectPen(0, 0, couleur);
    dessin->DrawTextRc(ligne);
}

// The picker -------------------------------------------------------------------

BPopItem::BPopItem() { setAttribute(Qt::WA_OpaquePaintEvent); }

BPopItem::~BPopItem() { FermerGrille(); }

// Sizes and counts are kept at 1 or more because GetItem and GetItemRect divide by them. The value
// and the flag are kept by address and never freed here, so both must outlive the picker. The flag
// reads 0 for automatic and anything else for a chosen item.
void BPopItem::InitBPopItem(uint32_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur, int16_t largeur,
                            BItemProc callback, EValue* value, unsigned char* automatique) {
    fCourant = courant;
    fColonnes = std::max<int16_t>(1, colonnes);
    fLignes = std::max<int16_t>(1, lignes);
    fHauteur = std::max<int16_t>(1, hauteur);
    fLargeur = std::max<int16_t>(1, largeur);
    fProc = callback;
    fValue = value;
    fAuto = automatique;
    fSurvole = fCourant;
    fSuivi = 0;
    fCadre = 0;
    FermerGrille();
    update();
}

// Gives 0 when LitNumero leaves the number untouched.
uint32_t BPopItem::LitValeur() const {
    uint32_t n = 0;
    LitNumero(fValue, n);
    return n;
}

void BPopItem::RestoreValue() {
    fCourant = LitValeur();
    if (fAuto != nullptr && *fAuto == 0)
        fCourant = ItemAuto();
    update();
}

// An item at or past ItemAuto() only clears the flag and leaves the number alone. With ItemAuto()
// at 8, storing 8 sets the flag to 0, while storing 3 sets it to 1 and writes 3. Without a value
// the flag is not touched either, and the result is 0; a result of 1 does not mean that anything
// changed.
uint8_t BPopItem::StoreValue(uint32_t n) {
    if (fValue == nullptr)
        return 0;
    if (fAuto != nullptr) {
        if (n >= ItemAuto()) {
            *fAuto = 0;
            return 1;
        }
        *fAuto = 1;
    }
    EcritNumero(fValue, n);
    return 1;
}

QSize BPopItem::GetPopViewSize() { return QSize(fColonnes * fLargeur, fLignes * fHauteur); }

// With 4 columns of 10 x 10 cells, the point (25, 12) is column 2 of row 1, item 6. The cap at
// ItemAuto() turns any point in the band below the cells into the automatic choice.
uint32_t BPopItem::GetItem(QPoint p) {
    const int64_t v = std::max(0, p.y()) / fHauteur;
    const int64_t h = std::max(0, p.x()) / fLargeur;
    return static_cast<uint32_t>(std::min<int64_t>(v * fColonnes + h, ItemAuto()));
}

// An open grid's height includes the automatic band, which is taken off before dividing into rows;
// GetPopViewSize() does not count it. QRect corners are inclusive, hence the - 1: in a 40 x 20
// area of 4 columns and 2 rows, item 6 covers x 20 to 29 and y 10 to 19.
QRect BPopItem::GetItemRect(uint32_t m) {
    const int W = fGrille != nullptr ? fGrille->width() : GetPopViewSize().width();
    int H = fGrille != nullptr ? fGrille->height() : GetPopViewSize().height();
    if (fAuto != nullptr && fGrille != nullptr)
        H -= kHauteurAuto;
    if (m >= ItemAuto())
        return QRect(QPoint(0, H), QPoint(W - 1, H + kHauteurAuto - 1));
    const int r = static_cast<int>(m / uint32_t(fColonnes));
    const int c = static_cast<int>(m % uint32_t(fColonnes));
    const int hc = H / fLignes, wc = W / fColonnes;
    return QRect(QPoint(c * wc, r * hc), QPoint((c + 1) * wc - 1, (r + 1) * hc - 1));
}

void BPopItem::DrawItem(TDessin* d, uint32_t, double w, double h) {
    d->TDessinDevice::SelectPen(0, 0, ColorFromClut(0));
    d->StartPath();
    d->MoveTo2(-w / 2, -h / 2, 1);
    d->LineTo2(w / 2, h / 2);
    d->MoveTo2(-w / 2, h / 2, 1);
    d->LineTo2(w / 2, -h / 2);
    d->EndPath();
}

void BPopItem::DrawItemAuto(TDessin* d, double, double) { TexteCentre(d, "Auto", 0, 0, ColorFromClut(0)); }

// Reads the value itself, not fCourant, so the face follows the preview that TrackContinue writes
// during a press.
void BPopItem::DrawFace(TDessin* d, double w, double h) {
    if (fAuto == nullptr || *fAuto != 0)
        DrawItem(d, LitValeur(), w, h);
    else
        DrawItemAuto(d, w, h);
}

// The view is marked opaque, so Qt erases nothing beneath it and the image has to cover the whole
// face.
void BPopItem::Draw(QPainter& painter, const QRect&) {
    TDessin* d = fFace.Ouvrir(width(), height(), devicePixelRatioF());
    DrawFace(d, width(), height());
    QImage& image = fFace.Fermer();
    painter.drawImage(QPoint(0, 0), image);
    // The bevel, inside the face: light above and left, dark below and
    // right; the other way round while pressed.
    const QColor clair = VersQColor(fPresse ? gGrisFonce : gGrisClair);
    const QColor fonce = VersQColor(fPresse ? gGrisClair : gGrisFonce);
    const int L = 0, T = 0, R = width() - 1, B = height() - 1;
    painter.setPen(clair);
    painter.drawLine(L, B, L, T);
    painter.drawLine(L, T, R, T);
    painter.setPen(fonce);
    painter.drawLine(R, T, R, B);
    painter.drawLine(R, B, L, B);
}

void BPopItem::Hilite(bool presse) {
    fPresse = presse;
    update();
}

// repaint() draws at once, where update() would wait for the event loop; the face thus keeps up
// with the mouse.
void BPopItem::RedessinerFace() { repaint(); }

void BPopItem::DrawItemBord(QImage& image, uint32_t m, bool inverser) {
    const QRect r = GetItemRect(m);
    QPainter p(&image);
    if (inverser) {
        // A white fill combined by exclusive or inverts the cell's colours. The normal mode is put
        // back before the frame, whose lines would otherwise be inverted too.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(r, Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setPen(VersQColor(gGrisClair));
    p.drawRect(r);
    p.setPen(VersQColor(gGrisFonce));
    p.drawRect(r.adjusted(-1, -1, 1, 1));
}

void BPopItem::DessinerItems(TDessin* d, ContextePicker* contexte) {
    const uint32_t n = ItemAuto();
    for (uint32_t m = 0; m < n; ++m) {
        const QRect r = GetItemRect(m);
        // The origin moves to the cell's centre before each item, which is why DrawItem needs no
        // position. The cell number gives the place, and ItemDeCellule the item drawn there.
        contexte->Centrer(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0);
        DrawItem(d, ItemDeCellule(m), fLargeur, fHauteur);
    }
    if (fAuto != nullptr) {
        const QRect r = GetItemRect(n);
        contexte->Centrer(r.left() + r.width() / 2.0, r.top() + r.height() / 2.0);
        DrawItemAuto(d, r.width(), r.height());
    }
}

void BPopItem::DrawPopupView(TDessin* d) {
    if (fGrille == nullptr)
        return;
    // The items go through the drawing context, but the frame is painted by QPainter on the
    // finished image, so Fermer comes between the two.
    DessinerItems(d, &fGrille->Contexte());
    QImage& image = fGrille->Contexte().Fermer();
    // While the automatic choice is in force the band is framed, no cell.
    const bool automatique = fAuto != nullptr && (*fAuto == 0 || fSurvole >= ItemAuto());
    if (!automatique && fSurvole < ItemAuto())
        DrawItemBord(image, fSurvole, CadreInverse());
    if (automatique)
        DrawItemBord(image, ItemAuto(), CadreInverse());
}

// Goes through screen coordinates because the grid lives in another window. With no grid, the
// point is shifted by the picker's width, the place where TrackBegin opens one.
QPoint BPopItem::VersGrille(QPoint point) const {
    if (fGrille == nullptr)
        return point - QPoint(width(), 0);
    return fGrille->mapFromGlobal(mapToGlobal(point));
}

// Gives -1 outside the grid, which TrackContinue takes as leaving the choice.
int32_t BPopItem::Select(QPoint point) {
    if (fGrille == nullptr)
        return -1;
    if (!fGrille->rect().contains(point)) {
        if (fCadre != 0) {
            fCadre = 0;
            fGrille->update();
        }
        return -1;
    }
    fCadre = 1;
    fDernierCadre = point;
    return static_cast<int32_t>(GetItem(point));
}

// The grid view is a child of fFenetre and is destroyed with it, so its pointer is only cleared,
// never deleted.
void BPopItem::FermerGrille() {
    fGrille = nullptr;
    fCadre = 0;
    fFenetre.reset();
}

void BPopItem::TrackBegin(QPoint) {
    FermerGrille();
    TWindow* w = TWindow::MakeFromTemplate(kTemplateGrillePicker, nullptr);
    // Without a window fGrille stays null, and the rest of the press then changes nothing.
    if (w == nullptr)
        return;
    fFenetre.reset(w);
    w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    QSize taille = GetPopViewSize();
    if (fAuto != nullptr)
        taille.rheight() += kHauteurAuto;
    fGrille = new BPopupView(this);
    fGrille->setParent(w);
    fGrille->setGeometry(QRect(QPoint(0, 0), taille));
    w->setFixedSize(taille);
    w->Locate(mapToGlobal(QPoint(width(), 0)));
    RestoreValue();
    // These two are what RemettrePresse puts back, so they are noted before any preview is stored.
    fValeurPresse = LitValeur();
    fAutoPresse = fAuto != nullptr ? *fAuto : 1;
    fSurvole = fCourant;
    // Until the mouse has moved onto the grid the press chooses nothing: a plain click ends with
    // the noted value and no callback.
    fSuivi = 0;
    // The grid is drawn before its window is shown, so that it appears complete.
    fGrille->Rafraichir();
    w->show();
    Hilite(true);
    RedessinerFace();
}

void BPopItem::TrackContinue(QPoint point) {
    if (fGrille == nullptr)
        return;
    const int32_t m = Select(VersGrille(point));
    uint32_t item;
    if (m < 0) {
        item = fCourant;
        fSuivi = 0;
    } else {
        item = static_cast<uint32_t>(m);
        // Set even when the item is the one already hovered, so releasing on the current item
        // counts as a choice and calls the callback.
        fSuivi = 1;
    }
    if (item != fSurvole) {
        fSurvole = item;
        // Away from the grid the choice at press comes back whole: storing
        // the current item would leave a previewed value under a restored
        // automatic flag, or switch the flag for a value past the grid.
        if (fSuivi != 0)
            StoreValue(item);
        else
            RemettrePresse();
        // Drawn after the store, because both the grid's frame and the face read the flag and the
        // value just written.
        fGrille->Rafraichir();
        RedessinerFace();
    }
}

// The release point is not used: the last move decides. The callback comes after the grid is
// closed, the value stored and the face redrawn, so it finds the picker up to date.
void BPopItem::TrackEnd(QPoint) {
    if (fGrille == nullptr) {
        // No grid was open: nothing was chosen.
        Hilite(false);
        return;
    }
    FermerGrille();
    if (fSuivi != 0)
        StoreValue(fSurvole);
    else
        RemettrePresse();
    fPresse = false;
    RedessinerFace();
    if (fSuivi != 0 && fProc != nullptr)
        fProc(this);
    fSuivi = 0;
}

// Number and flag go back together, as a preview may have changed both. Without a value StoreValue
// changed nothing, so there is nothing to put back.
void BPopItem::RemettrePresse() {
    if (fValue == nullptr)
        return;
    EcritNumero(fValue, fValeurPresse);
    if (fAuto != nullptr)
        *fAuto = fAutoPresse;
}

// Hiding the picker during a press cancels it. With the grid closed here, a later TrackEnd finds
// none and neither stores nor calls back.
void BPopItem::hideEvent(QHideEvent* event) {
    if (fGrille != nullptr) {
        FermerGrille();
        RemettrePresse();
        fSuivi = 0;
        fPresse = false;
    }
    kiv::qt::TControl::hideEvent(event);
}

void BPopItem::TrackMouse(TrackPhase phase, QPoint point) {
    switch (phase) {
        case TrackPhase::Begin: TrackBegin(point); break;
        case TrackPhase::Move: TrackContinue(point); break;
        case TrackPhase::End: TrackEnd(point); break;
    }
}

void BPopItem::DoMouseCommand(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton || !isEnabled())
        return;
    // The class name is needed: a plain TrackMouse would find the picker's own method, which takes
    // a phase and a point.
    TView::TrackMouse(std::make_unique<SuiviPicker>(this));
}

// The grid view ------------------------------------------------------------------

BPopupView::BPopupView(BPopItem* picker) : fPicker(picker) {
    SetIdentifier(kIdentifiant);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Redraws the whole grid into the image at once; the screen follows at the next paint. The
// picker's fGrille must already point to this view, otherwise DrawPopupView draws nothing.
void BPopupView::Rafraichir() {
    TDessin* d = fContexte.Ouvrir(width(), height(), devicePixelRatioF());
    fPicker->DrawPopupView(d);
    // A picker's grid that did not end the pass itself.
    if (d->EnCours())
        fContexte.Fermer();
    fDessine = true;
    update();
}

void BPopupView::Draw(QPainter& painter, const QRect&) {
    if (!fDessine)
        Rafraichir();
    painter.drawImage(QPoint(0, 0), fContexte.Image());
}

// The kinds --------------------------------------------------------------------------

BSelTx::BSelTx() { SetSignature(kSignatureBSelTx); }

void BSelTx::DrawItem(TDessin* d, uint32_t item, double w, double h) {
    d->TDessinDevice::SelectPen(static_cast<int32_t>(item), 0, ColorFromClut(0));
    // Restarting the dashes makes each sample begin its pattern at the left end, whatever was
    // drawn before.
    d->RestartDash();
    // The line stops a quarter of the height short of each side: 60 x 12 gives x = 27, from -27 to
    // 27.
    const double x = (w - h / 2) / 2;
    d->StartPath();
    d->MoveTo2(-x, 0, 1);
    d->LineTo2(x, 0);
    d->EndPath();
}

BSelEp::BSelEp() { SetSignature(kSignatureBSelEp); }

void BSelEp::DrawItem(TDessin* d, uint32_t item, double w, double h) {
    d->TDessinDevice::SelectPen(0, static_cast<int32_t>(std::min<uint32_t>(item, 0x7FFF)), ColorFromClut(0));
    // Half the height is left free at each end, so 60 x 12 gives a line from -24 to 24.
    const double x = (w - h) / 2;
    d->StartPath();
    d->MoveTo2(-x, 0, 1);
    d->LineTo2(x, 0);
    d->EndPath();
}

BSelBr::BSelBr() { SetSignature(kSignatureBSelBr); }

void BSelBr::DrawItem(TDessin* d, uint32_t item, double w, double h) {
    d->SelectBrush(item, ColorFromClut(0));
    // The sample is not centred: in a 20 x 20 cell it runs from -9 to 7 across and from -7 to 9 in
    // height.
    const XPoint2 p[4] = {{1 - w / 2, 3 - h / 2}, {w / 2 - 3, 3 - h / 2}, {w / 2 - 3, h / 2 - 1}, {1 - w / 2, h / 2 - 1}};
    d->TDessin2D::FillArea(p, 4);
}

BExtCot::BExtCot() { SetSignature(kSignatureBExtCot); }

void BExtCot::InitBExtCot(uint32_t courant, int16_t cote, int16_t colonnes, int16_t lignes, int16_t hauteur,
                          int16_t largeur, BItemProc callback, EValue* value, unsigned char* automatique) {
    fCote = cote;
    InitBPopItem(courant, colonnes, lignes, hauteur, largeur, callback, value, automatique);
}

// The mark sits at the centre and the line runs from it to one side: to the right for a side of
// -1, to the left for 1. At 40 x 10 it ends at 15 or -15. Any other side draws nothing.
void BExtCot::DrawItem(TDessin* d, uint32_t item, double w, double h) {
    if (fCote != -1 && fCote != 1)
        return;
    d->TDessinDevice::SelectPen(0, 0, ColorFromClut(0));
    const double x = (w - h) / 2;
    d->StartPath();
    d->MoveTo2(0, 0, 1);
    d->LineTo2(fCote == -1 ? x : -x, 0);
    d->EndPath();
    // The cap keeps the number within 16 bits; 32768 would otherwise turn negative in the
    // conversion.
    const int16_t code = static_cast<int16_t>(std::min<uint32_t>(item, 0x7FFF));
    kiv::database::TraceExtremite(d, XPoint3(0, 0, 0), XVecteur3(fCote == -1 ? 6 : -6, 0, 0),
                                  XVecteur3(0, 0, 1), code);
}
