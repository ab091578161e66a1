// The graphic pickers: controls that choose an attribute by its look.
//
// The face shows a sample of the current choice. Pressing it opens, beside
// the control (its top on the control's top, its left on the control's right
// edge), a small window (template 1005) with a grid of samples; moving over
// the grid previews the hovered choice at once, in the bound value and on
// the face; releasing over an item chooses it and calls back; releasing
// elsewhere puts the value at press back and calls nothing.
//
// Items are numbered row by row from 0 at the top left; with an automatic
// flag bound the grid has a 16-pixel "Auto" band below it, item columns x
// rows: the flag holds 0 while the automatic choice is in force and 1 once
// an item is chosen. Samples are drawn through the views' drawing context
// with the elements' own pens, brushes and end marks.
//
// The bound value is of kind 3 (read as an unsigned 16-bit number) or 2
// (unsigned 32-bit); a value of another kind reads 0 and is never written.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

#include "interface/UBItem.h"
#include "platform/qt/TControl.h"
#include "views/TDessin.h"

class EValue;
class SurfaceQImage;
class BPopupView;

namespace kiv::qt {
class TWindow;
}

// The light and dark greys of bevels and frames (57000 and 30000 a
// channel).
inline constexpr uint32_t gGrisClair = 0xDEDEDE;
inline constexpr uint32_t gGrisFonce = 0x757575;

// The number of the picker grid's window template.
inline constexpr int16_t kTemplateGrillePicker = 1005;

// A drawing context over an image of its own: user origin moved where
// asked, one user unit a pixel, plan projection. The pickers draw their
// faces and grids through it.
class ContextePicker : public ProprietaireDessin {
public:
    ContextePicker();
    ~ContextePicker() override;
    ContextePicker(const ContextePicker&) = delete;
    ContextePicker& operator=(const ContextePicker&) = delete;

    PreferenceDoc* GetPreference() override { return nullptr; }

    // Begins a pass over a fresh image of width x height pixels (device
    // pixel ratio `ratio`), erased, the user origin at its centre.
    TDessin* Ouvrir(int largeur, int hauteur, double ratio);
    // Puts the user origin on device point (x, y).
    void Centrer(double x, double y);
    // Ends the pass: the image as drawn.
    QImage& Fermer();
    TDessin* Dessin() { return &fDessin; }
    QImage& Image() { return fImage; }
    const QImage& Image() const { return fImage; }

private:
    QImage fImage;
    std::unique_ptr<SurfaceQImage> fSurface;
    TDessin fDessin;
    int fLargeur = 0;
    int fHauteur = 0;
};

// Text (Mac Roman) centred on user point (x, y) in Geneva 9, in `couleur`.
void TexteCentre(TDessin* dessin, const char* texte, double x, double y, uint32_t couleur);

class BPopItem : public kiv::qt::TControl {
public:
    // The height of the "Auto" band.
    static constexpr int kHauteurAuto = 16;

    BPopItem();
    ~BPopItem() override;

    // Stores all; the hovered item becomes the current one, both flags and
    // the grid are cleared. The face reads the value when it next draws.
    void InitBPopItem(uint32_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur, int16_t largeur,
                      BItemProc callback, EValue* value, unsigned char* automatique);

    // Current item := the value (0 for a value of another kind); the band's
    // item while a bound automatic flag holds 0. Redraws.
    virtual void RestoreValue();
    // Writes item n: with an automatic flag bound, n from columns x rows on
    // sets it to 0 and writes nothing, a lower n sets it to 1; then n is
    // written as it is, whatever the value's limits. 0 without a value,
    // else 1.
    uint8_t StoreValue(uint32_t n);

    // The grid, drawn through the context of the grid view.
    virtual void DrawPopupView(TDessin* dessin);
    // Sample of item n in a cell of width w and height h, centred on the
    // user origin.
    virtual void DrawItem(TDessin* dessin, uint32_t item, double w, double h);
    // Item's cell in the grid view; the band for items from columns x rows.
    virtual QRect GetItemRect(uint32_t item);
    // The item under a point of the grid view (at most columns x rows).
    virtual uint32_t GetItem(QPoint point);
    // The grid without the band.
    virtual QSize GetPopViewSize();
    // The tracking phases, the point in the control's coordinates.
    virtual void TrackBegin(QPoint point);
    virtual void TrackContinue(QPoint point);
    virtual void TrackEnd(QPoint point);
    // One phase of a press on the control.
    using kiv::qt::TView::TrackMouse;
    virtual void TrackMouse(kiv::qt::TrackPhase phase, QPoint point);

    // The item under a point of the grid view, framing it; -1 outside the
    // grid or without one.
    int32_t Select(QPoint point);
    // Draws the raised or pressed face.
    void Hilite(bool presse);

    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(QPoint where, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;

    // The value read as a number: 0 for none or another kind.
    uint32_t LitValeur() const;
    EValue* GetValue() const { return fValue; }
    unsigned char* GetAutomatique() const { return fAuto; }
    BItemProc GetProcPtr() const { return fProc; }
    uint32_t GetCourant() const { return fCourant; }
    uint32_t GetSurvole() const { return fSurvole; }
    int16_t GetColonnes() const { return fColonnes; }
    int16_t GetLignes() const { return fLignes; }
    uint32_t ItemAuto() const { return uint32_t(fColonnes) * uint32_t(fLignes); }
    bool Suivi() const { return fSuivi != 0; }
    bool Presse() const { return fPresse; }
    // The grid view while the grid is open, else null.
    BPopupView* GetPopupView() const { return fGrille; }
    kiv::qt::TWindow* GetFenetreGrille() const { return fFenetre.get(); }

protected:
    // The face's sample: DrawItem with the value, or "Auto".
    virtual void DrawFace(TDessin* dessin, double w, double h);
    // "Auto" centred in a cell of width w and height h about the origin.
    void DrawItemAuto(TDessin* dessin, double w, double h);
    // Frames item m's cell in an image of the grid: light grey, then dark
    // grey one pixel out; inverted too when `inverser`.
    void DrawItemBord(QImage& image, uint32_t m, bool inverser);
    // The grid's own part of a draw: every cell's sample, then "Auto" in
    // the band when there is one.
    void DessinerItems(TDessin* dessin, ContextePicker* contexte);
    // What cell m shows: item m.
    virtual uint32_t ItemDeCellule(uint32_t m) { return m; }
    // Whether the framed cell is inverted too (the screen is deeper than 8
    // bits).
    virtual bool CadreInverse() const { return true; }
    // The point of the control in the grid view's coordinates.
    QPoint VersGrille(QPoint point) const;
    // Closes and frees the grid window.
    void FermerGrille();
    // The face again, now.
    void RedessinerFace();
    // A picker hidden while its grid is open (its window closed under the
    // mouse) gets no release: the grid closes and the choice at press comes
    // back, without a call.
    void hideEvent(QHideEvent* event) override;
    // Puts the value and the automatic flag back as they were at the press.
    void RemettrePresse();

    BItemProc fProc = nullptr;
    EValue* fValue = nullptr;
    unsigned char* fAuto = nullptr;
    uint32_t fCourant = 0;
    int16_t fColonnes = 1;
    int16_t fLignes = 1;
    int16_t fHauteur = 16;
    int16_t fLargeur = 16;
    uint32_t fSurvole = 0;
    uint8_t fSuivi = 0;
    uint8_t fCadre = 0;
    QPoint fDernierCadre;
    // The value and the automatic flag at the press, put back when the
    // mouse leaves the grid.
    uint32_t fValeurPresse = 0;
    unsigned char fAutoPresse = 1;
    BPopupView* fGrille = nullptr;
    std::unique_ptr<kiv::qt::TWindow> fFenetre;
    bool fPresse = false;
    ContextePicker fFace;
};

// The grid view a picker opens ('cpal'): it owns its drawing context and
// asks its picker to draw the grid.
class BPopupView : public kiv::qt::TView {
public:
    static constexpr uint32_t kIdentifiant = 0x6370616C;  // 'cpal'

    explicit BPopupView(BPopItem* picker);
    BPopItem* GetPicker() const { return fPicker; }
    ContextePicker& Contexte() { return fContexte; }
    // Draws the grid again into its image, now.
    void Rafraichir();
    const QImage& Image() const { return fContexte.Image(); }
    void Draw(QPainter& painter, const QRect& area) override;

private:
    BPopItem* fPicker;
    ContextePicker fContexte;
    bool fDessine = false;
};

// Line style n, pen of weight 0.
class BSelTx : public BPopItem {
public:
    BSelTx();
    void DrawItem(TDessin* dessin, uint32_t item, double w, double h) override;
};

// Line weight n, pen of style 0.
class BSelEp : public BPopItem {
public:
    BSelEp();
    void DrawItem(TDessin* dessin, uint32_t item, double w, double h) override;
};

// Fill pattern n.
class BSelBr : public BPopItem {
public:
    BSelBr();
    void DrawItem(TDessin* dessin, uint32_t item, double w, double h) override;
};

// Dimension end mark n, for the start (-1) or the end (1) of a dimension:
// the mark at the origin, its line to the right for the start, to the left
// for the end.
class BExtCot : public BPopItem {
public:
    BExtCot();
    void InitBExtCot(uint32_t courant, int16_t cote, int16_t colonnes, int16_t lignes, int16_t hauteur,
                     int16_t largeur, BItemProc callback, EValue* value, unsigned char* automatique);
    void DrawItem(TDessin* dessin, uint32_t item, double w, double h) override;
    int16_t GetCote() const { return fCote; }

private:
    int16_t fCote = 0;
};
