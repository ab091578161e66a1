/*
 * Draws the palette and tool buttons, follows the mouse on them and builds the palette windows
 * they open. A press either runs a callback or starts a tracker, which pops up a frameless ghost
 * of the button's palette, lets one of its buttons be chosen, or tears the palette off once the
 * mouse goes far enough. The choice ends as a command posted to the queue, while a torn-off
 * palette reaches the document only when the tracker is destroyed. A button's picture number
 * normally doubles as its command number, so changing the picture changes what the next click
 * does.
 */
#include "application/TPictButton.h"

#include "application/TCommandKiV.h"
#include "application/TFloatWindowKiV.h"
#include "application/TKiVWin.h"
#include "application/TKivDoc.h"
#include "platform/Folders.h"
#include "platform/FourCharCode.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/TWindow.h"
#include "values/PreferenceApp.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

using kiv::platform::FourCharCode;
using kiv::qt::TrackPhase;
using kiv::qt::TWindow;

namespace {

// Pictures that have an alternate shown while Option is down.
constexpr int32_t kPaires[][2] = {
    {1100, 1120},   {1122, 1102},   {1119, 1118},   {1107, 1106},   {27002, 32191}, {27003, 32192},
    {32016, 32019}, {32010, 32011}, {32012, 32017}, {32239, 32251}, {32223, 32238}, {1012, 1004},
    {27011, 27014}, {1300, 1303},   {1312, 1313},   {1308, 1311},   {1202, 1203},   {1205, 1206},
    {1200, 1208},   {1213, 1214},   {1210, 1215},   {32221, 32240}, {32222, 32241}, {32199, 32189},
    {27000, 27012}, {27013, 32217}, {1497, 1498},   {31029, 31037}, {31036, 31038}, {1509, 1510},
    {1603, 1601},   {1604, 1602},   {1600, 1605},   {1613, 1614},   {1615, 1616},   {1701, 1709},
    {3000, 3010},   {3001, 3011},   {3002, 3012},   {3003, 3013},   {3004, 3014},   {23009, 332},
    {23000, 23001}, {23002, 23003}, {11000, 11021}, {11010, 11022}, {11001, 11007}, {11012, 11008},
    {11005, 11019}, {11017, 11020}, {1002, 1018},   {31054, 31055}, {1904, 1907},   {1905, 1909},
    {32334, 32332}, {32335, 32333}, {2107, 2108},   {32193, 1519},
};

constexpr uint32_t kPRF1 = FourCharCode("PRF1");
constexpr uint32_t kPRF2 = FourCharCode("PRF2");
constexpr uint32_t kPRFA = FourCharCode("PRFA");

// The application preferences' switches the buttons read.
constexpr int kSwitchDoubleClicPalette = 1;  // 'dbcp'
constexpr int kSwitchInversion = 4;          // 'ispb'

// Reads as off while the application preferences do not exist, so buttons can be drawn and clicked
// before then.
bool Preference(int index) { return gPref != nullptr && gPref->fSwitches[index] != 0; }

// The range covers the diamond's pictures 3000 to 3004, their Option versions 3010 to 3014 and the
// arrows 3020 to 3022. These commands repeat while the button is held.
bool EstDirection(int32_t c) { return c >= 3000 && c <= 3022; }

// The distance from `p` to the rectangle `r` (0 inside).
int Distance(const QRect& r, QPoint p) {
    // The larger of the horizontal and vertical gaps counts, not the diagonal. For a rectangle
    // spanning x 0 to 99 and y 0 to 49, the point (105, 52) has gaps 6 and 3 and so lies at
    // distance 6.
    const int dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const int dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return std::max(dx, dy);
}

QRect CadreGlobal(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

}  // namespace

// ---------------------------------------------------------------------------
// TPictButton

TPictButton::TPictButton(QWidget* parent) : TView(parent) {
    setToolTip(QString());
    setCursor(Qt::PointingHandCursor);
}

// Terminer posts commands with the button as their context, and they run later from the queue. The
// queue must drop this context before the button is gone.
TPictButton::~TPictButton() { kiv::qt::CommandQueue::Get().ForgetContext(this); }

void TPictButton::Init(int16_t kind, Callback callback) {
    fKind = kind;
    fCallback = callback;
}

// Asks for no redraw; the caller must do so, as Terminer does with its last update.
void TPictButton::SetEnfonce(bool pressed) { fEnfonce = pressed; }

// A command number of 0, or one equal to the old picture, is replaced by the new picture's number:
// with picture 1100 and command 1100, setting 1120 gives command 1120, while a command of 500
// stays 500. The test has to come before the base class stores the new picture, since it compares
// with the old one.
void TPictButton::SetPictureId(int16_t id) {
    // The command follows the picture unless the template gave another.
    if (CommandNumber() == 0 || CommandNumber() == static_cast<uint32_t>(static_cast<uint16_t>(PictureId())))
        SetCommandNumber(static_cast<uint32_t>(static_cast<uint16_t>(id)));
    TView::SetPictureId(id);
    const std::filesystem::path file = kiv::platform::ResourceFile("pictures/" + std::to_string(id) + ".svg");
    std::error_code ec;
    // The old image goes first, so a missing or invalid file leaves none and Draw writes the
    // picture number instead of showing a stale image.
    fImage = nullptr;
    if (std::filesystem::is_regular_file(file, ec)) {
        auto image = std::make_unique<QSvgRenderer>(QString::fromStdString(file.string()));
        if (image->isValid())
            fImage = std::move(image);
    }
}

// With redraw false the caller must repaint. The TrackStep methods do this to get the new picture
// on screen at once rather than at the next paint event.
void TPictButton::SetPictureRsrcID(int16_t id, bool redraw) {
    SetPictureId(id);
    if (redraw)
        update();
}

bool TPictButton::HasPicture() const { return fImage != nullptr; }

// Commands whose choice from a palette leaves the button's picture, and therefore its own command,
// as it was.
bool TPictButton::GardeSonImage(int32_t c) {
    return c == 9994 || c == 9995 || c == 9999 || (c >= 32100 && c <= 32199);
}

// Looks only from the first column to the second: 1100 gives 1120, but 1120 gives itself, as does
// a picture with no pair.
int32_t TPictButton::AlternateOf(int32_t picture) {
    for (const auto& p : kPaires)
        if (p[0] == picture)
            return p[1];
    return picture;
}

// Relies on the picture being set already, since the normal and alternate pictures are both
// derived from the one the button holds now.
void TPictButton::DoPostCreate(kiv::qt::TDocument*) {
    fNormal = fAlternate = PictureId();
    fAlternate = AlternateOf(fNormal);
}

// Swaps the picture only if the button shows the other one of its pair, and tells whether it did.
// A button that has meanwhile taken a picture chosen from its palette matches neither, and keeps
// it.
bool TPictButton::SetUpPict(bool alternate) {
    if (fNormal == fAlternate)
        return false;
    const int32_t voulu = alternate ? fAlternate : fNormal;
    const int32_t autre = alternate ? fNormal : fAlternate;
    if (PictureId() != autre)
        return false;
    SetPictureRsrcID(static_cast<int16_t>(voulu), true);
    return true;
}

// 0 means no palette, and the tracker then treats the button as a plain one without a ghost.
int16_t TPictButton::GetPopViewID() const {
    // A four-letter identifier names the button; only a number names a
    // palette.
    return Identifier() <= 0x7FFF ? static_cast<int16_t>(Identifier()) : 0;
}

void TPictButton::Hilite(bool on) {
    // Suivre calls this for each ghost button at each mouse move; returning early keeps unchanged
    // buttons from being redrawn every time.
    if (fHilite == on)
        return;
    fHilite = on;
    update();
}

void TPictButton::DrawBord(QPainter& painter, bool pressed) const {
    // The shades are 16-bit colour components cut down to 8 bits: 57000 >> 8 is 222 and 30000 >> 8
    // is 117. Light above and left with dark below and right looks raised, and swapping the two
    // looks pressed.
    const QColor clair(57000 >> 8, 57000 >> 8, 57000 >> 8);
    const QColor fonce(30000 >> 8, 30000 >> 8, 30000 >> 8);
    painter.save();
    // Draw has turned antialiasing on, which would blur these one-pixel lines; save and restore
    // keep the change local.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(pressed ? fonce : clair);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(pressed ? clair : fonce);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.restore();
}

void TPictButton::Draw(QPainter& painter, const QRect&) {
    const QPalette& pal = palette();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), pal.color(QPalette::Button));
    if (fKind == kEncadre)
        DrawBord(painter, false);
    // A button that cannot be pressed shows its picture faded.
    painter.save();
    if (!isEnabled())
        painter.setOpacity(0.3);
    if (fImage)
        fImage->render(&painter, QRectF(rect()).adjusted(2, 2, -2, -2));
    else
        painter.drawText(rect(), Qt::AlignCenter, QString::number(PictureId()));
    // Ends the fading here, so that the pressed look and the border below are drawn at full
    // strength.
    painter.restore();
    if (fKind != kEncadre)
        return;
    // Pressed for good (fEnfonce) and lit under the mouse (fHilite) look the same. Only framed
    // buttons get this far, so the others show neither state.
    const bool enfonce = fEnfonce || fHilite;
    if (enfonce) {
        if (Preference(kSwitchInversion)) {
            painter.save();
            // Exclusive-or with white inverts each colour channel, so 222 becomes 33. The fill
            // stays one pixel inside the edge.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
            painter.restore();
        } else {
            // Black at alpha 48 of 255 darkens what is below by about a fifth: 222 becomes roughly
            // 180.
            painter.fillRect(rect(), QColor(0, 0, 0, 48));
        }
    }
    // Drawn again because the pressed fill may have covered the first border, and because the
    // light and dark sides swap when pressed.
    DrawBord(painter, enfonce);
}

// Null when the button is in no window, or when the window's document is not a TKivDoc; callers
// must test it.
TKivDoc* TPictButton::Document() const {
    TWindow* w = GetWindow();
    return w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
}

// Global point one pixel in from the window's left edge and one button height below its bottom: in
// a window 200 high, a button 20 high gives y = 220 in window coordinates. Without a window the
// point is just below the button itself.
QPoint TPictButton::PalettePosition() const {
    TWindow* w = GetWindow();
    if (w == nullptr)
        return mapToGlobal(QPoint(1, height()));
    return w->mapToGlobal(QPoint(1, w->height() + height()));
}

void TPictButton::TrackStep(TrackPhase, QPoint) {}

void TPictButton::DoMouseCommand(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton || !isEnabled())
        return;
    // A callback replaces tracking altogether: no ghost, no repetition and no posted command.
    if (fCallback != nullptr) {
        Hilite(true);
        // Painted at once, not merely scheduled, so that the button looks pressed while the
        // callback runs.
        repaint();
        fCallback(this);
        // The button is still used after the callback, which therefore must not delete it.
        Hilite(false);
        return;
    }
    // The document has to know the place before tracking starts, since the command that follows
    // may open a palette there.
    if (TKivDoc* doc = Document())
        doc->SetPositionPalette(PalettePosition());
    TrackMouse(std::make_unique<TPictButtonTracker>(this));
}

void TPictButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // With a callback the double click goes to the base class, so DoubleClick is never reached for
    // such a button.
    if (event->button() != Qt::LeftButton || !isEnabled() || fCallback != nullptr) {
        TView::mouseDoubleClickEvent(event);
        return;
    }
    kiv::qt::InputState::Get().Note(*event);
    DoubleClick();
}

// What a double click does depends on the window. In the main window four pictures post their own
// command and then a second one; in a tool palette the button's own palette opens; in other
// windows with a numeric identifier a size command is posted for that window.
void TPictButton::DoubleClick() {
    TWindow* w = GetWindow();
    TKivDoc* doc = Document();
    if (w == nullptr || doc == nullptr)
        return;
    const QPoint position = PalettePosition();
    doc->SetPositionPalette(position);
    kiv::qt::CommandQueue& queue = kiv::qt::CommandQueue::Get();
    if (w->Signature() == TKiVWin::kSignature) {
        int32_t suite = 0;
        switch (PictureId()) {
            case 31025: suite = 32102; break;
            case 31026: suite = 32102; break;
            case 31027: suite = 32101; break;
            case 31039: suite = 31040; break;
            default: return;
        }
        // The order of the two posts matters: picture 31039 posts 31039 first and its follow-up
        // 31040 second.
        queue.Post(std::make_unique<TCommandKiV>(PictureId(), doc));
        queue.Post(std::make_unique<TCommandKiV>(suite, doc));
        return;
    }
    const uint32_t id = w->Identifier();
    if (id == kPRF1 || id == kPRF2 || id == kPRFA)
        return;
    // For the window kPal1015 this depends on the user's double-click switch; with it off, the
    // window falls through to the size command below if its identifier is a number.
    const bool outils = id == kPalOutils || id == kPalOutilsLayout || (id == kPal1015 && Preference(kSwitchDoubleClicPalette));
    if (outils) {
        if (GetPopViewID() != 0)
            queue.Post(std::make_unique<TCmdOpenPalette>(kCmdOuvrirPalette, doc, GetPopViewID(), position,
                                                         TCmdOpenPalette::kPleineTaille, true));
        return;
    }
    // A four-letter identifier does not fit in 16 bits and names no palette, so such a window gets
    // no size command.
    if (id <= 0x7FFF && id != 0)
        queue.Post(std::make_unique<TCmdOpenPalette>(kCmdTaillePalette, doc, static_cast<int16_t>(id), position,
                                                     TCmdOpenPalette::kPermuter));
}

// ---------------------------------------------------------------------------
// TPictRadio and the direction buttons

TPictRadio::TPictRadio(QWidget* parent) : TPictButton(parent) { TPictButton::Init(kSimple, nullptr); }

// Keeps the pointer, not the value: the integer must outlive the button or be replaced by another
// call. Several radios can share one integer, each with its own value to store.
void TPictRadio::Init(int32_t* value, int32_t own, Callback callback) {
    fValue = value;
    fOwn = own;
    fRadioCallback = callback;
}

// Returns 1 when the value was written and 0 when there is nowhere to write it.
int16_t TPictRadio::StoreValue() {
    if (fValue == nullptr)
        return 0;
    *fValue = fOwn;
    return 1;
}

void TPictRadio::DoPostCreate(kiv::qt::TDocument*) { fPicture = PictureId(); }

void TPictRadio::DoMouseCommand(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton || !isEnabled())
        return;
    // Stored before the callback, which can then read the new value. No tracker is made, so the
    // choice is settled on the press and not on the release.
    StoreValue();
    if (fRadioCallback != nullptr)
        fRadioCallback(this);
}

TPictMulti::TPictMulti(QWidget* parent) : TPictButton(parent) { Init(kSimple, nullptr); }

void TPictMulti::DoPostCreate(kiv::qt::TDocument* document) { TPictButton::DoPostCreate(document); }

void TPictDiamond::TrackStep(TrackPhase phase, QPoint where) {
    if (phase == TrackPhase::Move)
        return;
    // The two diagonals cut the button into four triangles, and the press picks one. In a 40 by 40
    // button, (35, 15) gives dv = -5 and dh = 15, hence 3002 on the right; (20, 5) gives dv = -15
    // and dh = 0, hence 3001 at the top. A point exactly on a diagonal meets no test and leaves
    // fPaire as it was.
    if (phase == TrackPhase::Begin) {
        const int dv = where.y() - height() / 2;
        const int dh = where.x() - width() / 2;
        if (std::abs(dv) < dh)
            fPaire = 3002;
        else if (std::abs(dv) < -dh)
            fPaire = 3004;
        else if (std::abs(dh) < dv)
            fPaire = 3003;
        else if (std::abs(dh) < -dv)
            fPaire = 3001;
    } else {
        // On release the diamond goes back to its resting picture.
        fPaire = 3000;
    }
    // The Option versions are numbered 10 higher, so 3002 becomes 3012. Option is read at the
    // press and the release only, because moves return early.
    const bool option = kiv::qt::InputState::Get().OptionDown();
    SetPictureRsrcID(static_cast<int16_t>(option ? fPaire + 10 : fPaire), false);
    repaint();
}

void TPictArrow::TrackStep(TrackPhase phase, QPoint where) {
    if (phase == TrackPhase::Move)
        return;
    int16_t image = 3020;
    // The upper half, middle included, gives 3022 and the lower half 3021. In a button 16 high, y
    // = 8 gives 0 and counts as upper. The release brings back 3020.
    if (phase == TrackPhase::Begin)
        image = where.y() - height() / 2 <= 0 ? 3022 : 3021;
    SetPictureRsrcID(image, false);
    repaint();
}

// ---------------------------------------------------------------------------
// Tracking

TPictButtonTracker::TPictButtonTracker(TPictButton* button)
    : TTracker(button),
      fButton(button),
      fEnfonceDebut(button->IsEnfonce()),
      fNumero(button->GetPopViewID()),
      fChoisi(static_cast<int32_t>(button->CommandNumber())) {
    // The members above have noted the pressed state, which Terminer restores, and the button's
    // own command as the first choice. A release with no move in between therefore sends that
    // command.
    button->repaint();
}

// The outcome of a tear-off is settled here. A palette that was not torn off is deleted with the
// ghost; a torn-off one is handed to the document, after which the tracker no longer owns it.
TPictButtonTracker::~TPictButtonTracker() {
    if (fRepetition)
        fRepetition->stop();
    delete fFantome.data();
    if (fPalette.isNull())
        return;
    if (!fDetache) {
        delete fPalette.data();
        return;
    }
    // The torn-off palette takes the place of the one already open, which
    // closes and goes.
    TKivDoc* doc = dynamic_cast<TKivDoc*>(fPalette->GetDocument());
    // The palette found open at the press may have closed since, or be the same window, and in
    // either case there is nothing to close.
    if (!fDejaOuverte.isNull() && fDejaOuverte.data() != fPalette.data()) {
        if (doc != nullptr)
            doc->FermerPalette(fDejaOuverte.data());
        else
            delete fDejaOuverte.data();
    }
    // fProchain is valid here, since Suivre sets it whenever it marks an existing palette as torn
    // off.
    fPalette->move(fProchain);
    if (doc != nullptr)
        doc->AdopterPalette(fPalette.data());
    fPalette->show();
    if (doc != nullptr) {
        doc->UpdatePalKiV(fNumero, 0);
        doc->MAJPictButton();
    }
}

void TPictButtonTracker::TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool) {
    // The button can be destroyed during the drag, and nothing more may happen once Terminer has
    // run.
    if (!fButton || fFini)
        return;
    TPictButton* b = fButton.data();
    const QPoint global = b->mapToGlobal(next);
    switch (phase) {
        case TrackPhase::Begin: {
            TKivDoc* doc = dynamic_cast<TKivDoc*>(b->GetWindow() != nullptr ? b->GetWindow()->GetDocument() : nullptr);
            if (fNumero != 0 && doc != nullptr) {
                fDejaOuverte = doc->GetPal(fNumero);
                // The ghost opens over the button, its corner on the button's. If it cannot be
                // built no palette is made either, and the button then behaves as a plain one in
                // Suivre and Terminer.
                fFantome = CreatePal(kTemplateFantome, fNumero, doc, CadreGlobal(b).topLeft());
                if (fFantome) {
                    fPalette = CreatePal(kTemplatePalette, fNumero, doc, QPoint(0, 0));
                    if (fPalette) {
                        if (auto* pal = dynamic_cast<TFloatWindowKiV*>(fPalette.data()))
                            pal->InitPalKiV(fNumero);
                        fPalette->hide();
                        // Above the document's window before it first shows
                        // under the mouse: the window system takes the window
                        // a palette stays above when it is shown, and a
                        // palette torn off would otherwise go under the
                        // document's window at its next click.
                        doc->TenirAuDessus(fPalette.data());
                        fContour = fPalette->frameGeometry().size();
                        fDecalage = fPalette->frameGeometry().topLeft() - fPalette->geometry().topLeft();
                    }
                }
            }
            b->Hilite(true);
            b->TrackStep(phase, next);
            // Must come after TrackStep, which gives the diamond or arrow the picture of the
            // pressed direction. Repeter runs the command of the picture shown, so called earlier
            // it would run that of the resting one. The first step runs at once and the timer
            // brings the next ones.
            if (EstDirection(fChoisi) && fNumero == 0 && b->GetWindow() != nullptr) {
                Repeter();
                fRepetition = std::make_unique<QTimer>();
                fRepetition->setInterval(kRepetition);
                QObject::connect(fRepetition.get(), &QTimer::timeout, [this] { Repeter(); });
                fRepetition->start();
            }
            break;
        }
        case TrackPhase::Move:
            b->TrackStep(phase, next);
            Suivre(global);
            break;
        case TrackPhase::End:
            b->TrackStep(phase, next);
            Terminer(global);
            break;
    }
}

// Also checks the real state of the mouse button, so a timer tick that comes after the release but
// before its event moves nothing. The command is handled directly instead of being queued.
void TPictButtonTracker::Repeter() {
    if (!fButton || fFini || !kiv::qt::InputState::Get().ButtonDown())
        return;
    // The command the picture shows now (the diamond's direction).
    const int32_t c = static_cast<int32_t>(fButton->CommandNumber());
    if (EstDirection(c))
        fButton->HandleMenuCommand(c);
}

void TPictButtonTracker::Suivre(QPoint global) {
    TPictButton* b = fButton.data();
    // Without a ghost the button is lit and chosen only while the mouse is over it; sliding off
    // cancels and coming back chooses it again.
    if (!fFantome) {
        const bool dedans = CadreGlobal(b).contains(global);
        fChoisi = dedans ? static_cast<int32_t>(b->CommandNumber()) : 0;
        b->Hilite(dedans);
        return;
    }
    // Has to be shown before the loop below, because isVisible is false for the children of a
    // hidden window and none could be chosen.
    if (fFantome->isHidden())
        fFantome->show();
    // Cleared at each move, so a point over the ghost but over none of its usable buttons chooses
    // nothing.
    fChoisi = 0;
    for (QWidget* enfant : fFantome->findChildren<QWidget*>()) {
        auto* g = dynamic_cast<TPictButton*>(enfant);
        if (g == nullptr)
            continue;
        // A button of a command the program cannot run is never chosen: the
        // palette button would take its picture and could no longer be
        // pressed.
        const bool sous = g->isVisible() && g->isEnabled() && CadreGlobal(g).contains(global);
        g->Hilite(sous);
        if (sous)
            fChoisi = static_cast<int32_t>(g->CommandNumber());
    }
    const QRect cadre = fFantome->frameGeometry();
    const int d = Distance(cadre, global);
    // Up to kMarge pixels outside the ghost still count as on it, so a slight overshoot does not
    // tear the palette off.
    if (d == 0 || d <= kMarge) {
        // Back at the ghost: the palette goes back to the button.
        if (fDetache) {
            fDetache = false;
            if (fPalette)
                fPalette->hide();
        }
        return;
    }
    fDetache = true;
    fChoisi = 0;
    if (fPalette) {
        // Half the palette's framed size is taken off so that the palette hangs around the mouse
        // instead of starting at it.
        fProchain = global - fDecalage - QPoint(fContour.width() / 2, fContour.height() / 2);
        fPalette->move(fProchain);
        fPalette->show();
    }
}

// Settles the choice once and for all: it stays 0, and nothing is sent, when a plain button is
// released outside, when the palette was torn off, or when a direction was already repeating.
void TPictButtonTracker::Terminer(QPoint global) {
    // Set first, so that a late timer tick or a further mouse phase finds the tracking over.
    fFini = true;
    if (fRepetition)
        fRepetition->stop();
    TPictButton* b = fButton.data();
    if (!fFantome && !CadreGlobal(b).contains(global))
        fChoisi = 0;
    // A direction ran while held; torn off, the palette is the outcome.
    if (fDetache || fRepetition)
        fChoisi = 0;
    TWindow* w = b->GetWindow();
    TKivDoc* doc = w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
    b->Hilite(false);
    // Gives back the pressed state seen at the start; the refresh by the document further down may
    // then change it.
    b->SetEnfonce(fEnfonceDebut);
    if (fFantome)
        fFantome->hide();
    const int32_t c = fChoisi;
    if (c != 0) {
        // The button takes the chosen picture, and with it the command when that follows the
        // picture, so a plain click next time repeats the choice.
        if (!TPictButton::GardeSonImage(c))
            b->SetPictureRsrcID(static_cast<int16_t>(c), true);
        // 9999 can be chosen but is never posted.
        if (c != 9999) {
            // From the button's place in the chain: its window, then the
            // document.
            kiv::qt::CommandQueue::Get().Post(c, b);
            if (doc != nullptr)
                if (kiv::qt::TView* vue = doc->GetKiVView())
                    vue->BecomeTarget();
        }
        if (w != nullptr && w->Signature() != TKiVWin::kSignature &&
            kiv::qt::InputState::Get().CurrentModifiers().control) {
            // The window alone closes, once the command has run.
            struct Fermer : kiv::qt::TCommand {
                using TCommand::TCommand;
                void DoIt() override {
                    if (auto* f = dynamic_cast<TWindow*>(Context()))
                        f->close();
                }
            };
            // Posted after the chosen command, so it comes behind it in the queue.
            kiv::qt::CommandQueue::Get().Post(std::make_unique<Fermer>(kiv::qt::kCommandClose, w));
        }
    }
    if (doc != nullptr)
        doc->MAJPictButton();
    b->update();
}

// ---------------------------------------------------------------------------
// Palette windows

QPoint AdaptToScreen(QPoint templatePos, const QRect& screen) {
    // Template places are meant for a 512 by 342 screen. On a wider one the palette keeps its
    // distance from the right edge: x = 400 on a screen 1920 wide becomes 400 + 1408 = 1808. The
    // height is left alone.
    if (screen.width() == 512 && screen.height() == 342 && screen.contains(templatePos))
        return templatePos;
    return templatePos + QPoint(screen.width() - 512, 0);
}

// Returns the wanted place, brought onto the screen, if it is free; otherwise the nearest free
// place beside one of the taken rectangles. If there is none, it returns the wanted place even
// though it overlaps.
QPoint PlacePalette(QPoint wanted, QSize size, const std::vector<QRect>& taken, const QRect& screen) {
    // Fully on the screen; a palette larger than the screen shows its
    // top-left corner (its title bar).
    auto surEcran = [&](QPoint p) {
        // The outer max decides when the two limits conflict: 1000 wide on a screen 800 wide
        // starting at 0, the inner limit is -200 and the result 0.
        const int x = std::max(screen.left(), std::min(p.x(), screen.left() + screen.width() - size.width()));
        const int y = std::max(screen.top(), std::min(p.y(), screen.top() + screen.height() - size.height()));
        return QPoint(x, y);
    };
    auto libre = [&](QPoint p) {
        const QRect r(p, size);
        for (const QRect& t : taken)
            if (r.intersects(t))
                return false;
        return true;
    };
    const QPoint voulu = surEcran(wanted);
    if (libre(voulu))
        return voulu;
    constexpr int kEcart = 2;
    std::vector<QPoint> places;
    places.reserve(taken.size() * 6);
    // Six places per rectangle, 2 pixels away from it. The added 1 is there because QRect's right
    // and bottom are the last pixels inside: for left 90 and width 60, right is 149 and the next
    // place starts at 152.
    for (const QRect& t : taken) {
        places.emplace_back(t.right() + 1 + kEcart, t.top());
        places.emplace_back(t.left(), t.bottom() + 1 + kEcart);
        places.emplace_back(t.right() + 1 + kEcart, voulu.y());
        places.emplace_back(voulu.x(), t.bottom() + 1 + kEcart);
        places.emplace_back(t.left() - kEcart - size.width(), t.top());
        places.emplace_back(t.left(), t.top() - kEcart - size.height());
    }
    std::optional<QPoint> meilleure;
    int distance = 0;
    for (const QPoint& candidate : places) {
        // Pulling a candidate back onto the screen can push it over a taken rectangle, so freedom
        // is tested only afterwards.
        const QPoint p = surEcran(candidate);
        if (!libre(p))
            continue;
        const int d = (p - voulu).manhattanLength();
        // Strictly smaller, so the first of equals wins. For a wanted (100, 100), size 50 by 80
        // and a taken 60 by 60 at (90, 90), both (152, 100) and (100, 152) are 52 away, and (152,
        // 100) is kept.
        if (!meilleure || d < distance) {
            meilleure = p;
            distance = d;
        }
    }
    return meilleure.value_or(voulu);
}

// Builds a palette window without showing it, or returns null if the number is not positive, its
// template does not load or a view cannot be made. The caller must take charge of the window: the
// tracker deletes it or hands it to the document. The adapt flag counts only when no location is
// given.
TWindow* CreatePal(int16_t windowTemplate, int16_t palette, TKivDoc* document, std::optional<QPoint> location,
                   bool adapt) {
    if (palette <= 0)
        return nullptr;
    kiv::platform::ViewTemplate contenu;
    if (!kiv::platform::LoadViewTemplate(palette, contenu).ok())
        return nullptr;
    TWindow* w = TWindow::MakeFromTemplate(windowTemplate, nullptr);
    if (w == nullptr)
        return nullptr;
    if (windowTemplate == kTemplateFantome) {
        // The ghost shows the palette's buttons under the mouse: no frame,
        // never active.
        w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    w->resize(contenu.window.width, contenu.window.height);
    w->setWindowTitle(QString::fromStdString(contenu.window.text));
    if (!TWindow::MakeSubViews(contenu, w, document)) {
        // A window whose views were only partly made is not handed out.
        delete w;
        return nullptr;
    }
    w->SetIdentifier(static_cast<uint32_t>(palette));
    if (auto* pal = dynamic_cast<TFloatWindowKiV*>(w))
        pal->IPalKiV(true);
    if (location) {
        // A place the program keeps: the content's top-left.
        w->setGeometry(QRect(*location, w->size()));
    } else {
        // The template's place is the window's, as for any window.
        const QScreen* ecran = QGuiApplication::primaryScreen();
        const QRect zone = ecran != nullptr ? ecran->availableGeometry() : QRect(0, 0, 512, 342);
        QPoint coin(contenu.window.left, contenu.window.top);
        if (adapt)
            coin = AdaptToScreen(coin, zone);
        w->move(coin);
    }
    // The new window's buttons show the modifier keys and the active tool.
    if (document != nullptr) {
        // Limited to the new window; the other palettes are not refreshed.
        document->DoSetupPictButton(w);
        document->MAJPictButton(w);
    }
    return w;
}

void InitUPictButton() {
    // Later calls do nothing, so each class is registered once however often this is called.
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    kiv::qt::ClassRegistry& r = kiv::qt::ClassRegistry::Get();
    // Ties each four-letter code to a function that makes a new button without a parent.
    r.Register(FourCharCode("pctb"), [] { return new TPictButton(); });
    r.Register(FourCharCode("ptbs"), [] { return new TPictButtonState(); });
    r.Register(FourCharCode("ptbr"), [] { return new TPictRadio(); });
    r.Register(FourCharCode("pctd"), [] { return new TPictDiamond(); });
    r.Register(FourCharCode("pcta"), [] { return new TPictArrow(); });
}
