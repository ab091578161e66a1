/*
 * Turns an icon number into a document command and sends that command repeatedly while the left
 * button is held. Setting the picture also looks up its command, so the two change together. A
 * press starts a tracker that reads the command from the icon at each step and hands it to the
 * document of the icon's window.
 */
#include "application/BSmallIcon.h"

#include "platform/FourCharCode.h"
#include "platform/qt/ClassRegistry.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TDocument.h"
#include "platform/qt/TWindow.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

struct CommandeIcone {
    int16_t icone;
    int32_t commande;
};
constexpr CommandeIcone kIcones[] = {
    {2000, 32213}, {2001, 32212}, {2002, 32214}, {2003, 32211}, {2004, 32216}, {2005, 32215},
    {2006, 32233}, {2007, 32232}, {2008, 32234}, {2009, 32231},
};

}  // namespace

BSmallIcon::BSmallIcon(QWidget* parent) : TPictButton(parent) { Init(kSimple, nullptr); }

// Icon 2001 gives 32212 from the table; an icon the table lacks, such as 2010, falls through the
// loop and gives 2010.
int32_t BSmallIcon::CommandeIcone(int16_t icon) {
    for (const auto& i : kIcones)
        if (i.icone == icon)
            return i.commande;
    return icon;
}

void BSmallIcon::SetPictureId(int16_t id) {
    TPictButton::SetPictureId(id);
    SetCommandNumber(static_cast<uint32_t>(CommandeIcone(id)));
}

void BSmallIcon::SetSmallIcon(int16_t icon, bool redraw) { SetPictureRsrcID(icon, redraw); }

// The alternates lie 6 higher: 2001 becomes 2007 and goes back by the same step. Icons 2004 and
// 2005 have table entries but no alternate, so they answer false.
bool BSmallIcon::SetUpIcon(bool alternate) {
    const int16_t icone = PictureId();
    if (alternate && icone >= 2000 && icone <= 2003) {
        SetSmallIcon(static_cast<int16_t>(icone + 6), true);
        return true;
    }
    if (!alternate && icone >= 2006 && icone <= 2009) {
        SetSmallIcon(static_cast<int16_t>(icone - 6), true);
        return true;
    }
    return false;
}

void BSmallIcon::DoPostCreate(kiv::qt::TDocument* document) {
    TPictButton::DoPostCreate(document);
    SetSignature(kiv::platform::FourCharCode("pctb"));
}

void BSmallIcon::DoMouseCommand(QPoint, Qt::MouseButton button, Qt::KeyboardModifiers) {
    if (button != Qt::LeftButton || !isEnabled())
        return;
    TrackMouse(std::make_unique<TSIconTracker>(this));
}

// A second press is one more press, not a double click.
void BSmallIcon::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

TSIconTracker::TSIconTracker(BSmallIcon* icon) : TTracker(icon), fIcone(icon), fMinuterie(new QTimer(icon)) {
    fMinuterie->setInterval(kRepetition);
    // The timer is also the connection's context, so deleting it in the destructor ends the calls
    // that use this tracker.
    QObject::connect(fMinuterie, &QTimer::timeout, fMinuterie, [this] { HandleTrackContinue(); });
}

TSIconTracker::~TSIconTracker() { delete fMinuterie; }

void TSIconTracker::HandleTrackContinue() {
    // A timeout can arrive once the button is up but before the End phase; this keeps it from
    // sending one more command.
    if (fFini || !kiv::qt::InputState::Get().ButtonDown())
        return;
    const auto commande = static_cast<int32_t>(fIcone->CommandNumber());
    kiv::qt::TWindow* w = fIcone->GetWindow();
    if (commande == 0 || w == nullptr)
        return;
    if (kiv::qt::TDocument* doc = w->GetDocument())
        doc->HandleMenuCommand(commande);
}

void TSIconTracker::TrackMouse(kiv::qt::TrackPhase phase, QPoint, QPoint, QPoint, bool) {
    switch (phase) {
        case kiv::qt::TrackPhase::Begin:
            fIcone->Hilite(true);
            // The first command goes out at once, so a short click still sends one; the timer adds
            // the repeats.
            HandleTrackContinue();
            fMinuterie->start();
            break;
        case kiv::qt::TrackPhase::Move:
            break;
        case kiv::qt::TrackPhase::End:
            fFini = true;
            fMinuterie->stop();
            fIcone->Hilite(false);
            break;
    }
}

void InitUIconKiV() {
    kiv::qt::ClassRegistry::Get().Register(BSmallIcon::kClasse, [] { return new BSmallIcon(); });
}
