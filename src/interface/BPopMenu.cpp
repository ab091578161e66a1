#include "interface/BPopMenu.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cstring>
#include <memory>

#include "application/TCommandKiV.h"
#include "application/TFloatWindowKiV.h"
#include "application/TKivDoc.h"
#include "foundation/Liste.h"
#include "foundation/ListeTrier.h"
#include "platform/MacRoman.h"
#include "platform/qt/TWindow.h"
#include "values/EValue.h"

namespace {

// A Mac Roman text in Unicode, after `avant` spaces.
QString DeMacRoman(const char* texte, size_t n, int avant = 0) {
    QString s(static_cast<qsizetype>(n) + avant, Qt::Uninitialized);
    QChar* d = s.data();
    for (int i = 0; i < avant; ++i)
        *d++ = QLatin1Char(' ');
    for (size_t i = 0; i < n; ++i)
        d[i] = QChar(kiv::platform::MacRomanToUnicode(static_cast<unsigned char>(texte[i])));
    return s;
}

// Whether `s` is " " and the Mac Roman text.
bool MemeTexte(const QString& s, const char* texte, size_t n) {
    if (s.size() != static_cast<qsizetype>(n) + 1 || s[0] != QLatin1Char(' '))
        return false;
    const QChar* d = s.constData() + 1;
    for (size_t i = 0; i < n; ++i)
        if (d[i].unicode() !=
            kiv::platform::MacRomanToUnicode(static_cast<unsigned char>(texte[i])))
            return false;
    return true;
}

// How far the list's sorted view reaches, `n` records being shown. A view
// made before records were added or shown again is made again, in the
// list's own order.
uint32_t LimiteTrier(Liste* liste, uint32_t n) {
    if (auto* trier = dynamic_cast<ListeTrier*>(liste)) {
        if (trier->GetTrie() == nullptr || trier->GetTrie()->GetNbElem() != n)
            trier->Trier(3);
        if (trier->GetTrie() != nullptr)
            return trier->GetTrie()->GetNbElem();
    }
    return liste->GetNbElem();
}

}  // namespace

BPopMenu::BPopMenu() {
    Combo()->installEventFilter(this);
}

void BPopMenu::InitBPopMenu(EValue* value, Liste* list, unsigned char sort, const char* firstItem,
                            BItemProc callback, char* userData) {
    fValue = value;
    fListe = list;
    fTri = sort;
    if (callback != nullptr)
        fProc = callback;
    if (userData != nullptr)
        fUserData = userData;
    if (firstItem != nullptr) {
        std::memset(fTextes[0], 0, kTailleFixe);
        std::strncpy(fTextes[0], firstItem, kTailleFixe - 1);
        fFixes = 2;
    } else {
        fFixes = 0;
    }
    RestoreValue();
}

void BPopMenu::AddItemPopMenu(int16_t index, const char* text) {
    if (index < 1 || index > kNbFixes)
        return;
    std::memset(fTextes[index - 1], 0, kTailleFixe);
    if (text != nullptr)
        std::strncpy(fTextes[index - 1], text, kTailleFixe - 1);
    fFixes = static_cast<int16_t>(index + 1);
}

const char* BPopMenu::GetTexteFixe(int16_t index) const {
    return index >= 1 && index <= kNbFixes ? fTextes[index - 1] : "";
}

uint32_t BPopMenu::GetVal() {
    if (fValue == nullptr)
        return 0;
    uint32_t n = 1;
    LitNumero(fValue, n);
    return n;
}

void BPopMenu::SetVal(uint32_t n) { EcritNumero(fValue, n); }

uint32_t BPopMenu::ParcourirListe(uint32_t k, uint32_t id) {
    uint32_t rang = 0, trouve = 0;
    const uint32_t limite = LimiteTrier(fListe, fListe->GetNbElemTrier());
    for (uint32_t p = 1; p <= limite; ++p) {
        ElemListe* r = fListe->GetElementTrier(p);
        if (r == nullptr || r->EstEffacable())
            continue;
        ++rang;
        if (id == 0 && rang == k) {
            trouve = r->GetID();
            break;
        }
        if (id != 0 && r->GetID() == id)
            trouve = rang;
    }
    fListe->Unlock();
    return trouve;
}

void BPopMenu::RestoreValue() {
    const uint32_t cur = GetVal();
    QStringList fixes;
    for (int16_t i = 1; i < fFixes && i <= kNbFixes; ++i)
        fixes << DeMacRoman(fTextes[i - 1], std::strlen(fTextes[i - 1]));
    if (fListe != nullptr) {
        DeleteAll();
        fPoses = 0;
        AppendItems(fixes);
        if (fFixes > 0)
            AppendSeparator();
    } else {
        // A template's own items: the fixed items put in front of them
        // earlier give way to the current ones.
        for (; fPoses > 0; --fPoses)
            Combo()->removeItem(0);
        if (fFixes > 0) {
            Combo()->insertSeparator(0);
            Combo()->insertItems(0, fixes);
            fPoses = static_cast<int16_t>(fixes.size() + 1);
        }
    }
    // A template's item n stands after the fixed items and their separator.
    uint32_t sel = static_cast<uint16_t>(cur);
    if (sel != 0 && fFixes > 0)
        sel += static_cast<uint32_t>(fFixes);
    if (fListe != nullptr) {
        if (fTri != 0)
            fListe->Trier(1);
        const uint32_t n = fListe->GetNbElemTrier();
        sel = 0;
        QStringList textes;
        textes.reserve(static_cast<qsizetype>(n));
        char nom[kTailleNomElem];
        uint32_t k = 0;
        const uint32_t limite = LimiteTrier(fListe, n);
        for (uint32_t p = 1; p <= limite && k < n; ++p) {
            ElemListe* r = fListe->GetElementTrier(p);
            if (r == nullptr || r->EstEffacable())
                continue;
            ++k;
            nom[0] = '\0';
            r->GetName(nom);
            nom[kTailleNomElem - 1] = '\0';
            const size_t l = std::strlen(nom);
            // The text of the last refresh when the name is the same: the
            // menu opened again over the same list makes no new text.
            const qsizetype i = static_cast<qsizetype>(k - 1);
            if (l == 0)
                textes << QStringLiteral(" unnamed");
            else if (i < fDerniers.size() && MemeTexte(fDerniers[i], nom, l))
                textes << fDerniers[i];
            else
                textes << DeMacRoman(nom, l, 1);
            if (r->GetID() == cur)
                sel = static_cast<uint32_t>(std::max<int16_t>(fFixes, 0)) + k;
        }
        fListe->Unlock();
        AppendItems(textes);
        fDerniers = std::move(textes);
        if (n > 0)
            update();
    }
    if (sel == 0)
        sel = 1;
    SetValue(static_cast<int32_t>(sel));
    MajGrisage();
    update();
}

uint8_t BPopMenu::StoreValue() {
    if (fValue == nullptr)
        return 0;
    int64_t n = int64_t{Value()} - fFixes;
    // A fixed item or the separator stands for no record and no template
    // item: 0.
    if (n < 1)
        n = 0;
    else if (fListe != nullptr)
        n = ParcourirListe(static_cast<uint32_t>(n), 0);
    SetVal(static_cast<uint32_t>(n));
    return 1;
}

void BPopMenu::CheckSelectItem() {
    if (fValue == nullptr)
        return;
    for (int32_t i = std::max<int32_t>(fFixes, 1); i <= CountItems(); ++i) {
        EnableItem(i, true);
        CheckItem(i, false);
    }
    uint32_t k = GetVal();
    if (fListe != nullptr)
        k = k != 0 ? ParcourirListe(0, k) : 0;
    const int64_t item = int64_t{fFixes} + k;
    if (item >= 1 && item <= CountItems()) {
        EnableItem(static_cast<int32_t>(item), true);
        CheckItem(static_cast<int32_t>(item), true);
    }
}

void BPopMenu::Add() {
    if (fListe == nullptr)
        return;
    kiv::qt::TWindow* w = GetWindow();
    const uint32_t id =
        fListe->DialAdd(w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr);
    if (id == 0)
        return;
    SetVal(id);
    RestoreValue();
}

void BPopMenu::DoEvent(int16_t eventNumber) {
    StoreValue();
    if (eventNumber == kiv::qt::kPopupHit && fProc != nullptr)
        fProc(this);
}

QString BPopMenu::FaceText(const QString& itemText) const {
    const qsizetype deuxPoints = itemText.lastIndexOf(QLatin1Char(':'));
    if (deuxPoints < 0)
        return itemText;
    QString queue = itemText.mid(deuxPoints);
    queue[0] = QLatin1Char(' ');
    return queue;
}

void BPopMenu::AboutToOpen() {
    RestoreValue();
    CheckSelectItem();
}

void BPopMenu::MajGrisage() {
    // By the menu's own state: a palette's size may hide it.
    if (CountItems() == 0) {
        if (EnabledByOwner(*this)) {
            setEnabled(false);
            fGrise = true;
        }
    } else if (fGrise) {
        fGrise = false;
        if (!EnabledByOwner(*this))
            setEnabled(true);
    }
}

namespace {

// Whether the closed pop-up takes `event` as a step to another item.
bool PasSansMenu(QEvent* event) {
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* touche = static_cast<QKeyEvent*>(event);
    switch (touche->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            // Typing a name's first letters.
            return !touche->text().isEmpty() && touche->text().at(0).isPrint();
    }
}

}  // namespace

bool BPopMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Combo() && event->type() == QEvent::Paint)
        MajGrisage();
    // A step taken without opening the menu goes over the list as it is now,
    // as the open menu would show it.
    if (watched == Combo() && fListe != nullptr && PasSansMenu(event))
        RestoreValue();
    return kiv::qt::TPopup::eventFilter(watched, event);
}

uint32_t BPopMenuAttach::GetVal() {
    return BPopMenu::GetVal() + 1;
}

void BPopMenuAttach::SetVal(uint32_t n) {
    BPopMenu::SetVal(n - 1);
}

void BCmdPopMenu::DoEvent(int16_t) {
    const int32_t commande = GetCurrentCommand();
    if (commande == 0)
        return;
    kiv::qt::TWindow* w = GetWindow();
    auto* doc = w != nullptr ? dynamic_cast<TKivDoc*>(w->GetDocument()) : nullptr;
    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandKiV>(commande, doc));
}
