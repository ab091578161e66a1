/*
 * Folds and unfolds a neighbouring part by resizing it, its window and the views around it.
 * SetText or a click gives the open state, and ChangeSize applies it to the part that
 * GetModifiedView looks up afresh each time. DoPostCreate has to come first, because the height it
 * stores is the delta of the later folds and unfolds. A property left on each inner view carries
 * its visibility from a fold to the next unfold.
 */
#include "interface/TKiVDisclosureTriangle.h"

#include "platform/qt/TWindow.h"

namespace {

// The first sub-view that is a framework view.
kiv::qt::TView* PremiereSousVue(QWidget* w) {
    for (QObject* o : w->children())
        if (auto* v = dynamic_cast<kiv::qt::TView*>(o))
            return v;
    return nullptr;
}

// Set on a view that the folding hid, so that unfolding shows it again and
// only it.
constexpr const char* kCachePliage = "kivCachePliage";

}  // namespace

TKiVDisclosureTriangle::TKiVDisclosureTriangle() {
    fHauteur = height();
    fLargeur = width();
}

void TKiVDisclosureTriangle::SetText(const std::string& text) {
    if (text == "closed")
        SetDisclosed(false);
    else if (text == "open")
        SetDisclosed(true);
}

kiv::qt::TView* TKiVDisclosureTriangle::GetModifiedView() const {
    auto* super = dynamic_cast<kiv::qt::TView*>(parentWidget());
    if (super == nullptr)
        return nullptr;
    const uint32_t id = Identifier() + 1;
    // Direct children are tried first, so a match beside the triangle wins over one nested deeper.
    for (QObject* o : super->children())
        if (auto* v = dynamic_cast<kiv::qt::TView*>(o); v != nullptr && v->Identifier() == id)
            return v;
    return super->FindSubView(id);
}

void TKiVDisclosureTriangle::DoPostCreate(kiv::qt::TDocument*) {
    kiv::qt::TView* part = GetModifiedView();
    if (part == nullptr)
        return;
    fHauteur = part->height();
    fLargeur = part->width();
    if (!IsDisclosed())
        ChangeSize(false);
}

void TKiVDisclosureTriangle::DoEvent(int16_t eventNumber) {
    if (eventNumber == kiv::qt::kDisclosureHit)
        ChangeSize(IsDisclosed());
}

void TKiVDisclosureTriangle::ChangeSize(unsigned char open) {
    kiv::qt::TView* part = GetModifiedView();
    if (part == nullptr)
        return;
    QWidget* fenetre = window();
    const int32_t delta = open ? fHauteur : -fHauteur;
    const QSize taille = open ? QSize(fLargeur, fHauteur) : QSize(fLargeur, 0);
    const QSize tailleFenetre(fenetre->width(), fenetre->height() + delta);
    fenetre->resize(tailleFenetre);
    if (kiv::qt::TView* premiere = PremiereSousVue(part))
        if (kiv::qt::TView* interieure = PremiereSousVue(premiere)) {
            for (QObject* o : interieure->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w == nullptr || w->isWindow())
                    continue;
                if (!open) {
                    // isHidden reads the view's own state; isVisible would also be false under a
                    // hidden ancestor.
                    w->setProperty(kCachePliage, !w->isHidden());
                    w->hide();
                    w->move(w->x() + 1000, w->y());
                } else {
                    const QVariant cache = w->property(kCachePliage);
                    // A view without the property was not recorded by a fold, so it is shown.
                    if (!cache.isValid() || cache.toBool())
                        w->show();
                    // An invalid QVariant removes the property, so the next fold records afresh.
                    w->setProperty(kCachePliage, QVariant());
                    w->move(w->x() - 1000, w->y());
                }
            }
            interieure->setEnabled(open != 0);
            interieure->setVisible(open != 0);
        }
    part->resize(taille);
    const int haut = part->y();
    if (QWidget* super = part->parentWidget())
        for (QObject* o : super->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w == nullptr || w == part || w->isWindow())
                continue;
            // With a part at y 100 and 80 high, a sibling at 190 goes to 110 and back; one level
            // with the part's top stays put.
            if (w->y() > haut)
                w->move(w->x(), w->y() + delta);
        }
    // The target was computed before the first resize, so this call does not add the delta twice.
    fenetre->resize(tailleFenetre);
    fenetre->update();
}
