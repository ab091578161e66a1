/*
 * Lets the user pick a colour by dragging over a palette grid, by sampling the screen or through
 * the system dialog. A press records the value and automatic flag, each move writes the choice
 * under the mouse straight into the bound value, and the release either confirms it or puts the
 * recorded state back. The face and the grid are drawn from the value through the nearest palette
 * entry.
 */
#include "interface/BColor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Alerte.h"
#include "platform/UserInteraction.h"
#include "views/Couleur.h"

using kiv::qt::TrackPhase;

namespace {

// The system-table entry nearest a packed colour, and whether it is that
// very colour.
int16_t EntreeProche(uint32_t rgb, bool* exacte) {
    // Exactness is judged by converting the entry found back to a colour and comparing all three
    // channels.
    const RGBColor c = BColor2RGBColor(rgb);
    const int16_t i = HVColor2Index(&c, 8);
    if (exacte != nullptr) {
        RGBColor e;
        HVIndex2Color(i, &e);
        *exacte = e.red == c.red && e.green == c.green && e.blue == c.blue;
    }
    return i;
}

}  // namespace

uint32_t BColor::NumeroPalette(uint32_t rgb) {
    const int16_t i = EntreeProche(rgb, nullptr);
    return gFromClut[static_cast<uint8_t>(i)];
}

void DrawItemColor(TDessin* d, uint32_t rgb, double w, double h) {
    // User y grows upward while the cell is centred on the origin: a 20 by 20 cell gives the
    // corners (-9, 9) and (9, -9). If either conversion fails, nothing is drawn.
    DevRectReel r;
    if (d->TDessin2D::UserToDeviceCoord(1 - w / 2, h / 2 - 1, &r.left, &r.top) != 0 ||
        d->TDessin2D::UserToDeviceCoord(w / 2 - 1, 1 - h / 2, &r.right, &r.bottom) != 0)
        return;
    r.left = std::round(r.left);
    r.top = std::round(r.top);
    r.right = std::round(r.right);
    r.bottom = std::round(r.bottom);
    d->SelectBrush(0, rgb);
    d->FillRectRc(&r);
    bool exacte = false;
    const int16_t entree = EntreeProche(rgb, &exacte);
    if (!exacte || r.right - r.left <= 12)
        return;
    char texte[8];
    std::snprintf(texte, sizeof texte, "%u", unsigned(gFromClut[static_cast<uint8_t>(entree)]));
    const RGBColor c = BColor2RGBColor(rgb);
    // One channel in the upper half of the 16-bit range is enough to call the colour light, so
    // pure blue gets black text too.
    const bool clair = c.red > 32766 || c.green > 32766 || c.blue > 32766;
    TexteCentre(d, texte, 0, 0, clair ? 0x000000 : 0xFFFFFF);
}

uint32_t CouleurPixelEcran(QPoint global) {
    QScreen* ecran = QGuiApplication::screenAt(global);
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return 0;
    // grabWindow counts from the screen's own corner: on a screen starting at x = 1920, global
    // 2000 becomes 80.
    const QPoint local = global - ecran->geometry().topLeft();
    const QImage pixel = ecran->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull())
        return 0;
    // The mask drops the alpha byte, leaving 0xRRGGBB.
    return pixel.pixel(0, 0) & 0xFFFFFF;
}

BColor::BColor() { SetSignature(kSignatureBColor); }

void BColor::InitBColor(uint32_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur, int16_t largeur,
                        BItemProc callback, EValue* value, unsigned char* automatique) {
    InitBPopItem(courant, colonnes, lignes, hauteur, largeur, callback, value, automatique);
    fCouleur = fCouleurPresse = LitValeur();
}

void BColor::RestoreValue() {
    // A flag of 0 means automatic, and then the band's item replaces the palette number as the
    // current one.
    fCourant = NumeroPalette(LitValeur());
    if (fAuto != nullptr && *fAuto == 0)
        fCourant = ItemAuto();
    update();
}

void BColor::DrawItem(TDessin* d, uint32_t item, double w, double h) {
    RGBColor c;
    // Capped before the narrowing cast, so an item past the palette draws entry 255.
    HVIndex2Color(static_cast<int16_t>(std::min<uint32_t>(item, 255)), &c);
    DrawItemColor(d, RGBColor2BColor(c), w, h);
}

void BColor::DrawFace(TDessin* d, double w, double h) {
    if (fAuto == nullptr || *fAuto != 0)
        DrawItemColor(d, LitValeur(), w, h);
    else
        DrawItemAuto(d, w, h);
}

uint32_t BColor::ItemDeCellule(uint32_t m) { return gToClut[m & 0xFF]; }

void BColor::EcrireCouleur(uint32_t rgb) {
    if (fValue == nullptr)
        return;
    // Writing an explicit colour always ends the automatic choice.
    if (fAuto != nullptr)
        *fAuto = 1;
    EcritNumero(fValue, rgb);
}

void BColor::TrackMouse(TrackPhase phase, QPoint point) {
    if (phase == TrackPhase::Begin) {
        RestoreValue();
        // TrackContinue and TrackEnd go back to this snapshot when no choice is made. Without a
        // flag, fAutoPresse is 1 and is not written anywhere.
        fCouleur = fCouleurPresse = LitValeur();
        fAutoPresse = fAuto != nullptr ? *fAuto : 1;
        fSurvole = NumeroPalette(fCouleur);
        fSuivi = 0;
        // With Option held no grid opens: the face is only highlighted, and the dialog waits for
        // the release in TrackEnd.
        if (IsKivOptionKeyDown()) {
            fModeGrille = 0;
            Hilite(true);
            return;
        }
        fModeGrille = 1;
        TrackBegin(point);
        fSurvole = NumeroPalette(fCouleur);
        if (fGrille != nullptr)
            fGrille->Rafraichir();
        return;
    }
    BPopItem::TrackMouse(phase, point);
}

void BColor::TrackContinue(QPoint point) {
    if (fModeGrille == 0 || fGrille == nullptr)
        return;
    // Presumes a choice; the last branch below sets it back to 0 when the mouse is outside the
    // grid without Option.
    fSuivi = 1;
    // A negative result is outside the grid, 0 to 255 a cell, and anything from 256 up the
    // automatic band.
    const int32_t m = Select(VersGrille(point));
    bool bande = false;
    if (m >= 0 && uint32_t(m) < kNbCouleurs) {
        fCouleur = ColorFromClut(static_cast<int16_t>(m));
        fSurvole = static_cast<uint32_t>(m);
    } else if (m >= 0) {
        fSurvole = ItemAuto();
        bande = true;
    } else if (IsKivOptionKeyDown()) {
        fCouleur = CouleurPixelEcran(mapToGlobal(point));
        fSurvole = NumeroPalette(fCouleur);
    } else {
        fSurvole = fCourant;
        fSuivi = 0;
        fCouleur = fCouleurPresse;
    }
    if (bande) {
        // The automatic choice: the colour at press is kept underneath.
        fCouleur = fCouleurPresse;
        if (fValue != nullptr) {
            EcritNumero(fValue, fCouleur);
            if (fAuto != nullptr)
                *fAuto = 0;
        }
    } else if (fSuivi == 0) {
        // Back to the state at press, automatic flag included.
        EcritNumero(fValue, fCouleur);
        if (fAuto != nullptr && fValue != nullptr)
            *fAuto = fAutoPresse;
    } else {
        EcrireCouleur(fCouleur);
    }
    Hilite(true);
    fGrille->Rafraichir();
    RedessinerFace();
}

void BColor::TrackEnd(QPoint) {
    if (fModeGrille == 0) {
        Hilite(false);
        // The dialog works on a copy, so a cancel leaves fCouleur, the value and the flag
        // untouched and makes no callback.
        uint32_t choisie = fCouleur;
        if (kiv::platform::GetUserInteraction().ChooseColor("", choisie) != kiv::platform::DialogResult::Chosen)
            return;
        fCouleur = choisie & 0xFFFFFF;
        if (fValue == nullptr)
            return;
        EcrireCouleur(fCouleur);
        RestoreValue();
        RedessinerFace();
        if (fProc != nullptr)
            fProc(this);
        return;
    }
    if (fGrille == nullptr) {
        Hilite(false);
        return;
    }
    FermerGrille();
    if (fValue != nullptr) {
        // Released outside, or never moved: value and flag return to the press state, and the
        // callback below is skipped.
        if (fSuivi == 0) {
            EcritNumero(fValue, fCouleurPresse);
            if (fAuto != nullptr)
                *fAuto = fAutoPresse;
        } else if (fSurvole >= kNbCouleurs && fAuto != nullptr) {
            // The band keeps the colour of the press under the automatic flag. Without a flag the
            // branch below writes that same colour, since TrackContinue put it in fCouleur.
            EcritNumero(fValue, fCouleurPresse);
            *fAuto = 0;
        } else {
            EcrireCouleur(fCouleur);
        }
    }
    fPresse = false;
    // Reads the value back so that the current item matches what was written, before the callback
    // can look at it.
    RestoreValue();
    RedessinerFace();
    if (fSuivi != 0 && fProc != nullptr)
        fProc(this);
    fSuivi = 0;
}
