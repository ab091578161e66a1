/*
 * Shows a document's layers as rows and applies clicks, page buttons and name filters to them. A
 * row has no data of its own: its number is a position in the sorted view of the layer list, and
 * CalqueAt turns it into a layer. Any operation that changes which layers are listed therefore
 * sorts again, corrects the number of rows and, apart from Add, empties the selection. CalqueAt
 * returns a layer with the list locked, so code that goes on to open a dialog or draw copies what
 * it needs and unlocks first.
 */
#include "interface/TKiVCalqueList.h"

#include <QPainter>

#include <cctype>
#include <cstring>
#include <memory>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "interface/BEditVal.h"
#include "database/ECalque.h"
#include "database/SelectionBDD.h"
#include "foundation/Alerte.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/EValue.h"
#include "values/PreferenceDoc.h"

QPoint gCalqueEditLocation;

namespace {

constexpr uint32_t kChampNom = kiv::platform::FourCharCode("name");
// Longest filter text kept, without its terminating zero.
constexpr int kTaillePattern = 255;
// The outline of a state box the layer is not in.
constexpr int16_t kPictureContour = 413;

// The cast matters for accented letters: a byte above 127 in a signed char would reach toupper as
// a negative number, which the C library does not define.
void Majuscules(char* s) {
    for (; *s != '\0'; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

}  // namespace

// The list must be set before NbTrie is called, since the count comes from it. Old rows are
// removed first, so the function can bind another database; a null one leaves the list empty.
void TKiVCalqueList::InitCalqueList(BaseDD* base, EUShort* layer, BItemProc callback) {
    fBase = base;
    fValue = layer;
    fProc = callback;
    fListe = base != nullptr ? base->GetListeCalque() : nullptr;
    DelAllRows();
    InsRowFirst(static_cast<int32_t>(NbTrie()));
}

LCalque* TKiVCalqueList::GetCalques() const { return static_cast<LCalque*>(fListe); }

// Sorts only when no sorted view exists yet. An existing view is counted as it stands, so after a
// change of the layers Trier has to be called before this count is used.
uint32_t TKiVCalqueList::NbTrie() const {
    LCalque* l = GetCalques();
    if (l == nullptr) return 0;
    if (l->GetTrie() == nullptr) l->Trier(3);
    return l->GetTrie() != nullptr ? l->GetTrie()->GetNbElem() : 0;
}

ECalque* TKiVCalqueList::CalqueAt(int32_t row) const {
    LCalque* l = GetCalques();
    if (l == nullptr || row < 1 || static_cast<uint32_t>(row) > NbTrie()) return nullptr;
    auto* c = static_cast<ECalque*>(l->GetElementTrier(static_cast<uint32_t>(row)));
    // The lookup locks the list even when it finds nothing, so the lock is given back here and a
    // null result leaves none behind.
    if (c == nullptr) l->Unlock();
    return c;
}

// Three zones of 14 pixels measured from the right edge. With the edge at 200, up to 158 is
// outside, 159 to 171 is active, 172 to 185 visible, and 186 onward hidden. These limits go with
// the boxes drawn in DrawCell; move both together.
int16_t TKiVCalqueList::EtatAuPoint(int32_t h) const {
    const int32_t right = ExtentRight();
    if (h <= right - 42) return 0;
    if (h < right - 28) return ECalque::kActif;
    if (h < right - 14) return ECalque::kVisible;
    return ECalque::kCache;
}

// Rows count from 1 and `before` from 0, hence row - 1. A row outside that range is selected in
// the ordinary way.
bool TKiVCalqueList::ComputeNewSelection(int32_t row, QPoint where, const std::vector<uint8_t>& before) {
    return !(EtatAuPoint(where.x()) != 0 && row >= 1 && static_cast<size_t>(row) <= before.size() &&
             before[static_cast<size_t>(row - 1)] != 0);
}

void TKiVCalqueList::DoEvent(int16_t eventNumber) {
    LCalque* l = GetCalques();
    if (l == nullptr) return;
    // Each layer's mark follows the row selection on every event, before the test that limits the
    // rest to a finished selection.
    for (int32_t i = 1; i <= GetNbRows(); ++i)
        if (ECalque* c = CalqueAt(i)) c->SetMarque(IsCellSelected(i));
    l->Unlock();
    if (eventNumber != kSelectionFaite) return;
    TKivDoc* doc = GetDocument();
    const int32_t row = ClickedRow();
    const kiv::qt::Modifiers m = LastModifiers();
    // The boxes are tested first, so Option or a double click inside them sets states and neither
    // moves elements nor opens the rename dialog.
    if (const int16_t etat = EtatAuPoint(LastPress().x()); etat != 0) {
        InvalidateSelection();
        for (int32_t i = 1; i <= GetNbRows(); ++i) {
            // Shift takes precedence over Option. With rows 2 and 4 selected, a click in a box of
            // row 2 sets 2 and 4 with Shift, all rows with Option, and row 2 alone with neither.
            const bool vise = m.shift ? IsCellSelected(i) : m.option ? true : i == row;
            if (!vise) continue;
            if (ECalque* c = CalqueAt(i)) c->SetState(etat);
        }
        if (m.shift || m.option) InvalidateAll();
        l->Unlock();
        // The new states are carried to the elements before the drawing is redrawn, and that
        // redraw depends on a document preference.
        if (fBase != nullptr) kiv::database::CacherParCalque(fBase);
        if (doc != nullptr && doc->GetPreferences() != nullptr && doc->GetPreferences()->fRetracerCalque != 0)
            doc->Tracer(2);
        return;
    }
    if (m.option) {
        if (fBase == nullptr || fBase->GetNbSelection(1) == 0) {
            Question1(kMessageAucuneSelection);
            return;
        }
        // Cancel stops here. The other answers both move the selection and differ in the last
        // argument of Selection2Calque.
        const uint32_t reponse = Question(kTemplateQuestion, kQuestionDeplacer);
        if (reponse == kiv::qt::kButtonCancel) return;
        ECalque* c = CalqueAt(row);
        if (c == nullptr) return;
        // The identifier is copied while the list is locked; the layer pointer is not used after
        // Unlock.
        const uint16_t id = static_cast<uint16_t>(c->GetID());
        l->Unlock();
        fBase->ReserveData();
        RendreCibleAuDessin();
        kiv::database::Selection2Calque(fBase, doc, id, reponse == kiv::qt::kButtonYes);
        // The rows show a total size per layer, which the move alters, so the list is brought up
        // to date before they are drawn again.
        fBase->MAJListeCalque();
        InvalidateAll();
        return;
    }
    if (LastClickCount() == 2) {
        Renommer(row);
        return;
    }
    InvalidateAll();
}

void TKiVCalqueList::Renommer(int32_t row) {
    ECalque* c = CalqueAt(row);
    if (c == nullptr) return;
    char nom[kTailleNomElem] = {};
    c->GetName(nom);
    const uint32_t id = c->GetID();
    GetCalques()->Unlock();
    std::string texte(nom);
    // The dialog runs with the list unlocked: the layer is found again after.
    if (Edit(texte, GetDocument())) {
        // If the layer is no longer there the new name is dropped. The identifier is what makes
        // this lookup possible, as a pointer or row could mean something else by now.
        if (ECalque* apres = GetCalques()->GetCalque(id)) apres->SetName(texte.c_str());
        GetCalques()->Unlock();
        GetCalques()->Modified(1);
        InvalidateRow(row);
    }
}

bool TKiVCalqueList::Edit(std::string& name, TKivDoc* document) {
    std::unique_ptr<kiv::qt::TWindow> w(kiv::qt::TWindow::MakeFromTemplate(kTemplateRenommer, document));
    if (!w) return false;
    if (!gCalqueEditLocation.isNull()) w->Locate(gCalqueEditLocation);
    EVStr valeur(name.c_str());
    valeur.SetLimits(0, kLongueurNom);
    valeur.SetStr(name.c_str());
    IEdit(w.get(), kChampNom, &valeur, nullptr);
    const uint32_t reponse = w->PoseModally();
    // The typed text reaches `valeur` through StoreValue, so this must come before valeur.Get. On
    // cancel it is skipped.
    if (auto* champ = dynamic_cast<BEditVal*>(w->FindSubView(kChampNom)); champ != nullptr && reponse == kiv::qt::kButtonOK)
        champ->StoreValue();
    // The position is remembered on cancel as well as on OK.
    gCalqueEditLocation = w->pos();
    if (reponse != kiv::qt::kButtonOK) return false;
    char texte[kTailleNomElem] = {};
    valeur.Get(texte, sizeof texte);
    name = texte;
    return true;
}

void TKiVCalqueList::Add() {
    LCalque* l = GetCalques();
    if (l == nullptr) return;
    const uint32_t id = l->DialAdd(GetDocument());
    if (id == 0) return;
    l->Trier(3);
    // Which place the row is inserted at does not matter, only that there is one more: the
    // contents come from the sorted view.
    InsRowBefore(GetNbRows(), 1);
    // Sorting may have put the new layer anywhere, so its row is found by identifier.
    for (int32_t row = 1; row <= GetNbRows(); ++row) {
        ECalque* c = CalqueAt(row);
        if (c == nullptr) continue;
        const bool trouve = c->GetID() == id;
        l->Unlock();
        if (trouve) {
            SelectCell(row, false, true, true);
            ScrollSelectionIntoView();
            InvalidateSelection();
            break;
        }
    }
}

// The order is fixed: unlock, compact the list, sort, then count. Going from 10 layers to 7
// removes the last 3 rows, and the remaining ones show the new view. The callers have already
// checked that the list exists.
void TKiVCalqueList::Retirer(uint32_t avant) {
    LCalque* l = GetCalques();
    l->Unlock();
    l->Compacter();
    SetEmptySelection();
    l->Trier(3);
    const uint32_t apres = NbTrie();
    if (apres < avant) {
        DelItemLast(static_cast<int32_t>(avant - apres));
        l->Modified(1);
    }
    InvalidateAll();
}

void TKiVCalqueList::Delete() {
    LCalque* l = GetCalques();
    if (l == nullptr || EmptySelection()) return;
    if (fBase != nullptr) fBase->MAJListeCalque();
    TKivDoc* doc = GetDocument();
    PreferenceDoc* prefs = doc != nullptr ? doc->GetPreferences() : nullptr;
    // Counted before anything is erased, as Retirer works out the rows to remove from the
    // difference. The view is not sorted again inside the loop, so row numbers keep their layers
    // until Retirer runs.
    const uint32_t avant = NbTrie();
    for (int32_t i = 1; i <= GetNbRows(); ++i) {
        if (!IsCellSelected(i)) continue;
        ECalque* c = CalqueAt(i);
        if (c == nullptr) continue;
        const uint16_t id = static_cast<uint16_t>(c->GetID());
        // Without preferences layer 1 still counts as used.
        const bool utilise = prefs != nullptr ? prefs->UseCalque(id) : id == 1;
        // A layer in use is passed over without a message, and the other selected ones are still
        // erased.
        if (!utilise) c->Effacer();
    }
    Retirer(avant);
}

// Same course as Delete, but the layer is only taken off the list, so there is no test for use.
void TKiVCalqueList::CacheSelection() {
    LCalque* l = GetCalques();
    if (l == nullptr || EmptySelection()) return;
    if (fBase != nullptr) fBase->MAJListeCalque();
    const uint32_t avant = NbTrie();
    for (int32_t i = 1; i <= GetNbRows(); ++i)
        if (IsCellSelected(i))
            if (ECalque* c = CalqueAt(i)) c->Affichable(0);
    Retirer(avant);
}

// Tries the pattern at position 0 in prefix mode, otherwise at each position where it fits. For
// "MUR 2" and "U*", position 0 fails on M and position 1 succeeds; in prefix mode the answer is
// false. An empty pattern matches every name.
bool TKiVCalqueList::Correspond(const char* name, const char* pattern, bool prefix) {
    const size_t ln = std::strlen(name), lp = std::strlen(pattern);
    auto essai = [&](size_t debut) {
        for (size_t k = 0; k < lp; ++k) {
            if (pattern[k] == '*') continue;
            if (debut + k >= ln || name[debut + k] != pattern[k]) return false;
        }
        return true;
    };
    if (prefix) return essai(0);
    if (lp == 0) return true;
    // Written as a sum because the lengths are unsigned: ln - lp would wrap to a huge number for a
    // pattern longer than the name.
    for (size_t debut = 0; debut + lp <= ln; ++debut)
        if (essai(debut)) return true;
    return false;
}

void TKiVCalqueList::Cache(const char* pattern, bool prefix) {
    LCalque* l = GetCalques();
    if (l == nullptr) return;
    char motif[kTaillePattern + 1] = {};
    // strncpy adds no zero when the text fills the limit; the extra zeroed byte ends it. A null
    // pattern counts as empty and keeps every layer.
    std::strncpy(motif, pattern != nullptr ? pattern : "", kTaillePattern);
    Majuscules(motif);
    l->Trier(1);
    const uint32_t n = NbTrie();
    uint32_t retires = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        auto* c = static_cast<ECalque*>(l->GetElementTrier(i));
        if (c == nullptr) continue;
        char nom[kTailleNomElem] = {};
        c->GetName(nom);
        Majuscules(nom);
        const bool garde = Correspond(nom, motif, prefix);
        // Matching layers are switched on as well as the others off, so the flag reflects this
        // filter and not an earlier one.
        c->Affichable(garde ? 1 : 0);
        if (!garde) ++retires;
    }
    l->Unlock();
    DelItemLast(static_cast<int32_t>(retires));
    // The rows now show other layers: a selection kept by row number would
    // name layers the user never chose.
    SetEmptySelection();
    l->Trier(1);
    InvalidateAll();
}

void TKiVCalqueList::MAJAffichable() {
    LCalque* l = GetCalques();
    if (l == nullptr) return;
    l->Trier(3);
    // Only the difference is applied: 8 rows for 5 layers loses 3, and 3 rows for 5 layers gains
    // 2.
    const int32_t n = static_cast<int32_t>(NbTrie());
    if (GetNbRows() > n)
        DelRowLast(GetNbRows() - n);
    else if (GetNbRows() < n)
        InsRowFirst(n - GetNbRows());
    SetEmptySelection();
    InvalidateAll();
}

void TKiVCalqueList::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    if (cell.width() <= 0) return;
    DrawBackgroundCell(painter, row, cell);
    ECalque* c = CalqueAt(row);
    if (c == nullptr) return;
    c->SetMarque(IsCellSelected(row));
    const int16_t etat = c->GetState();
    char nom[kTailleNomElem] = {};
    c->GetName(nom);
    const uint32_t taille = c->GetTailleUtilise();
    // State, name and size have been copied, so the painting below runs with the list unlocked.
    GetCalques()->Unlock();
    DessinerTailleEtNom(painter, cell, taille, nom, 90, 42, 92);
    // QRect::right() is the last column inside the cell; adding 1 gives the outer edge from which
    // the boxes are measured.
    const int top = cell.top(), right = cell.right() + 1;
    auto rect = &RectQD;
    if (etat < ECalque::kActif || etat > ECalque::kCache) return;
    // RectQD takes top, left, bottom, right, unlike QRect. With the edge at 200 the boxes span 160
    // to 170, 174 to 184 and 188 to 198, each inside its click zone in EtatAuPoint.
    const QRect boites[3] = {rect(top + 3, right - 40, top + 13, right - 30), rect(top + 3, right - 26, top + 13, right - 16),
                             rect(top + 3, right - 12, top + 13, right - 2)};
    const int16_t pictures[3] = {416, 414, 415};
    for (int i = 0; i < 3; ++i) {
        // Box i stands for state i + 1, so the pictures must follow the order active, visible,
        // hidden.
        if (etat == i + 1) {
            DessinerPicture(painter, pictures[i], boites[i]);
        } else {
            DessinerPicture(painter, kPictureContour, boites[i]);
        }
    }
}
