/*
 * Shows drawings as rows with a box and turns clicks into changes of drawing flags. Init binds the
 * caller's flag sets and the list before the rows are counted; a finished selection then reaches
 * DoEvent, which runs the callback first and applies the click afterwards. The tri-state lists
 * keep one state per row, filled either by a walk over the database or from two flag sets, and
 * write the caller's sets as the user clicks. Records are read between RecordAt and Unlock, so
 * what is needed from them is copied out before the unlock.
 */
#include "interface/TKiVDrawingFlagList.h"

#include <QPainter>

#include "application/TCommandKiV.h"
#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/SelectionBDD.h"
#include "foundation/Alerte.h"
#include "platform/MacRoman.h"
#include "platform/qt/TCommand.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceDoc.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace {

// Box pictures: 410 to 412 are the left-hand box for in, out and mixed; 417 and 418 are the
// drawing page's right-hand box for on and off.
constexpr int16_t kPictureDedans = 410;
constexpr int16_t kPictureDehors = 411;
constexpr int16_t kPictureMixte = 412;
constexpr int16_t kPictureSeul = 417;
constexpr int16_t kPictureAvec = 418;

// The arguments go top, left, bottom, right, unlike QRect's own constructor.
const auto Rect = &RectQD;

}  // namespace

// --- the walks ---

namespace {

// Folds one more yes or no into a state: 4 is nothing seen, 1 all yes, 2 all no, 3 both. The
// values yes, yes, no take 4 to 1, 1 and then 3, and 3 never changes again.
void Plier(int16_t& s, bool v) {
    if (s == 4)
        s = v ? 1 : 2;
    else if ((v && s == 2) || (!v && s == 1))
        s = 3;
}

// Folds the drawing set `f` into the `n` states of the drawings `dessins`.
void PlierTous(int16_t* etats, const uint32_t* dessins, int32_t n, const DFlag& f) {
    for (int32_t i = 0; i < n; ++i)
        if (etats[i] != 3) Plier(etats[i], f.IsOn(dessins[i]));
}

// True as well for n = 0, where there is nothing left to find out.
bool TousMixtes(const int16_t* etats, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (etats[i] != 3) return false;
    return true;
}

// One element folded into the states of `n` drawings at once.
void CompterElement(ElemBase* e, int16_t* etats, const uint32_t* dessins, int32_t n, bool elements,
                    bool ouvertures, bool huisseries) {
    // Once all states are 3 no element can change them, so the rest of the walk costs only this
    // test.
    if (TousMixtes(etats, n) || !e->Is(ElemFlag::kAffichageEcran | ElemFlag::kSelection)) return;
    if (elements) PlierTous(etats, dessins, n, e->GetDrawingFlag());
    if (e->GetType() != ElemType::kBloc || (!ouvertures && !huisseries)) return;
    // The openings are the block's children, each with its frames.
    uint32_t garde = e->GetBase() != nullptr ? e->GetBase()->GetNbElem() : 0;
    // The count of elements in the base bounds the walk along the siblings, so a chain that loops
    // still ends. Without a base the bound is 0 and no opening is read.
    for (uint32_t o = e->GetIDFils(); o != 0 && garde-- > 0;) {
        ElemBase* ouv = e->Element(o);
        // The next link is stored in the element itself, so a missing one ends the chain.
        if (ouv == nullptr) break;
        if (ouvertures) PlierTous(etats, dessins, n, *ouv->GetDrawingFlagPtr());
        if (huisseries) {
            // The frames get their own copy of the bound; sharing it would use up the steps left
            // for the remaining openings.
            uint32_t g2 = garde;
            for (uint32_t h = ouv->GetIDFils(); h != 0 && g2-- > 0;) {
                ElemBase* hui = e->Element(h);
                if (hui == nullptr) break;
                // Other kinds of children of an opening do not count as frames.
                if (hui->GetType() == ElemType::kAccessoire3D) PlierTous(etats, dessins, n, *hui->GetDrawingFlagPtr());
                h = hui->GetIDFrereP();
            }
        }
        o = ouv->GetIDFrereP();
    }
}

// Every row's drawing in one walk of the database.
struct ParamCompterTous {
    // etats and dessins run in parallel with n entries each; both belong to the caller and must
    // outlast the walk.
    int16_t* etats;
    const uint32_t* dessins;
    int32_t n;
    bool elements, ouvertures, huisseries;
};

void CompterTous(ElemListe* record, void* data) {
    auto* p = static_cast<ParamCompterTous*>(data);
    CompterElement(static_cast<ElemBase*>(record), p->etats, p->dessins, p->n, p->elements, p->ouvertures,
                   p->huisseries);
}

}  // namespace

// The same folding for a single drawing: the state and the drawing are passed as arrays of one.
// The caller sets the state to 4 before the walk.
void Compter(ElemListe* record, void* data) {
    auto* p = static_cast<ParamCompter*>(data);
    CompterElement(static_cast<ElemBase*>(record), p->etat, p->dessin, 1, *p->elements != 0, *p->ouvertures != 0,
                   *p->huisseries != 0);
}

void ActionSetSelectionDrawing(ElemListe* record, void* data) {
    auto* p = static_cast<ParamSetSelectionDrawing*>(data);
    auto* e = static_cast<ElemBase*>(record);
    if (!e->Is(ElemFlag::kTestSelection)) return;
    const auto n = static_cast<uint16_t>(*p->dessin);
    // A non-zero famille takes the descendants along; ajouter gives the value to set, on or off.
    if (*p->famille != 0)
        e->SetDrawingFlagFamille(n, *p->ajouter);
    else
        e->SetDrawingFlag(n, *p->ajouter);
}

// --- the element's list ---

void TKiVDrawingFlagList::Init(DFlag* flags, Liste* list, BItemProc callback) {
    // The set is borrowed and may be null; the list then shows names without boxes.
    fFlags = flags;
    IBListElemListe(nullptr, list, callback);
    RemplirRangs();
}

// Rows hold no data of their own: the count returned by Retrier sets how many there are, and
// RecordAt finds the record of each when needed.
void TKiVDrawingFlagList::RemplirRangs() {
    DelAllRows();
    InsRowLast(static_cast<int32_t>(Retrier()));
}

uint32_t TKiVDrawingFlagList::DessinAt(int32_t row) const {
    ElemListe* r = RecordAt(row);
    if (r == nullptr) return 0;
    // The identifier is copied before Unlock, after which the record is no longer used.
    const uint32_t id = r->GetID();
    fListe->Unlock();
    return id;
}

bool TKiVDrawingFlagList::ComputeNewSelection(int32_t row, QPoint where, const std::vector<uint8_t>& before) {
    // Rows count from 1 and before from 0. With rows 2 to 4 selected, a press in the box of row 3
    // returns false, so DoEvent can switch all three together.
    return !(where.x() <= kColonneBoite && row >= 1 && static_cast<size_t>(row) <= before.size() &&
             before[static_cast<size_t>(row - 1)] != 0);
}

void TKiVDrawingFlagList::InvaliderBoite(int32_t row) {
    QRect r = RowToVRect(row);
    // Only the box is repainted, since a flag change leaves the name as it was.
    r.setWidth(kColonneBoite);
    update(r);
}

void TKiVDrawingFlagList::DoEvent(int16_t eventNumber) {
    if (eventNumber != kSelectionFaite || fListe == nullptr) return;
    const int32_t row = ClickedRow();
    // The callback runs for a click anywhere in the row and before any flag changes, so it sees
    // the old set.
    if (GetProc() != nullptr) GetProc()(this);
    if (LastPress().x() > kColonneBoite - 1 || fFlags == nullptr) return;
    const uint32_t clique = DessinAt(row);
    if (clique == 0) return;
    // Read before the loop, which also changes the clicked row. All the selected rows take the
    // opposite of this one value: if the clicked drawing is on, they all go off, whatever each was
    // before.
    const bool etaitOn = fFlags->IsOn(clique);
    for (int32_t i = 1; i <= GetNbRows(); ++i) {
        if (!IsCellSelected(i)) continue;
        const uint32_t d = DessinAt(i);
        if (d == 0) continue;
        if (etaitOn)
            fFlags->SetOFF(d);
        else
            fFlags->SetON(d);
        InvaliderBoite(i);
    }
}

void TKiVDrawingFlagList::DessinerNom(QPainter& painter, int32_t row, const QRect& cell, int right) {
    ElemListe* r = RecordAt(row);
    if (r == nullptr) return;
    // The name is copied into this buffer so that it can be drawn after Unlock.
    char nom[kTailleNomElem] = {};
    r->GetName(nom);
    fListe->Unlock();
    painter.setPen(Qt::black);
    // The 16 pixels on the left keep the name clear of the box.
    painter.drawText(Rect(cell.top() + 2, cell.left() + 16, cell.bottom() - 1, right), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(kiv::platform::MacRomanToUtf8(nom)));
}

void TKiVDrawingFlagList::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    if (cell.width() <= 0) return;
    DrawBackgroundCell(painter, row, cell);
    const uint32_t d = DessinAt(row);
    if (d == 0) return;
    const int top = cell.top(), left = cell.left();
    if (fFlags != nullptr)
        DessinerPicture(painter, fFlags->IsOn(d) ? kPictureDedans : kPictureDehors,
                        Rect(top + 2, left + 2, top + 12, left + 12));
    DessinerNom(painter, row, cell, cell.right() - 2);
}

// --- the drawing page ---

void TKiVDrawingFlagList0::Add() {
    if (fListe == nullptr) return;
    const uint32_t id = fListe->DialAdd(GetDocument());
    // An identifier of 0 means that no drawing was added, so the rows stay as they are.
    if (id == 0) return;
    const int32_t n = static_cast<int32_t>(Retrier());
    // A row is added only if the sorted list has outgrown the rows; otherwise the selection is
    // left alone.
    if (GetNbRows() >= n) return;
    InsRowLast(1);
    // Sorting may place the new drawing anywhere, so its row is looked up by identifier; the last
    // row is the fallback.
    const int32_t row = RowOf(id);
    SelectCell(row != 0 ? row : GetNbRows(), false, true, true);
    ScrollSelectionIntoView();
    InvalidateSelection();
}

// The cases are tried in order: a double click edits, Control restores, Option changes membership,
// and a plain click counts only in the right-hand box. Editing and Option end here, while Control
// goes on to show the drawing alone.
void TKiVDrawingFlagList0::DoEvent(int16_t eventNumber) {
    if (eventNumber != kSelectionFaite || fListe == nullptr) return;
    const int32_t row = ClickedRow();
    if (GetProc() != nullptr) GetProc()(this);
    TKivDoc* doc = GetDocument();
    const uint32_t id = DessinAt(row);
    if (doc == nullptr || id == 0) return;
    BaseDD* base = doc->GetBase();
    auto* liste = dynamic_cast<DListe*>(fListe);
    const kiv::qt::Modifiers m = LastModifiers();
    if (LastClickCount() == 2) {
        if (id > gMaxDrawingNumber) {
            Question1(kMessageNumeroTropGrand);
            return;
        }
        ElemListe* r = fListe->GetElement(id);
        // Edit works on the record itself, so Unlock waits until it has returned.
        const bool change = r != nullptr && r->Edit(doc);
        fListe->Unlock();
        if (change) {
            InvalidateRow(row);
            fListe->Modified(1);
        }
        return;
    }
    bool restaure = false;
    if (m.control && liste != nullptr) {
        ElemD* dessin = liste->GetDessin(id);
        ElemDDocument* services = GetElemDDocument();
        if (dessin != nullptr && services != nullptr) {
            dessin->Reset(services->GetContexte(doc), doc);
            PreferenceDoc* prefs = doc->GetPreferences();
            if (prefs != nullptr && prefs->fDessinPers != 0 && prefs->fPersParam != nullptr) {
                int32_t commande = 0;
                // The command depends on the drawing's kind; with another kind commande stays 0
                // and nothing is posted.
                switch (dessin->GetKind()) {
                    case 0: commande = 31042; break;
                    case 1: commande = 31041; break;
                    case 2: commande = 31057; break;
                    default: break;
                }
                if (commande != 0)
                    kiv::qt::CommandQueue::Get().Post(std::make_unique<TCommandKiV>(commande, doc));
            }
        }
        liste->Unlock();
        // Lets a Control click pass the test on the box column below, wherever in the row it fell.
        restaure = true;
    } else if (m.option) {
        // Tested before the question, so the user is not asked about an empty selection.
        if (base == nullptr || base->GetNbSelection(1) == 0) {
            Question1(kMessageAucuneSelection);
            return;
        }
        const uint32_t reponse = Question(kTemplateQuestion, m.shift ? kQuestionRetirer : kQuestionAjouter);
        // Cancel leaves before ReserveData and the walk, so nothing has changed.
        if (reponse == kiv::qt::kButtonCancel) return;
        base->ReserveData();
        RendreCibleAuDessin();
        const unsigned char ajouter = m.shift ? 0 : 1;
        // Yes includes the descendants; another answer than Cancel changes the selected elements
        // alone.
        const unsigned char famille = reponse == kiv::qt::kButtonYes ? 1 : 0;
        // The walk reads these locals through pointers, so they must stay alive until DoToAll
        // returns.
        ParamSetSelectionDrawing p{&id, &ajouter, &famille};
        base->DoToAll(&ActionSetSelectionDrawing, &p);
        kiv::database::MAJListeElemD(base);
        InvalidateAll();
        return;
    }
    // The box column is the last 14 pixels: with a right edge at 200, presses from x 187 on count.
    if (!restaure && LastPress().x() <= ExtentRight() - 14) return;
    if (fFlags != nullptr) {
        // Clearing every number first leaves the clicked drawing as the only one on.
        for (uint32_t n = 1; n <= DListe::kMaxDessins; ++n) fFlags->SetOFF(n);
        fFlags->SetON(id);
    }
    // The whole column is repainted, because the row that was on before loses its mark too.
    update(QRect(ExtentRight() - 14, 0, 14, height()));
    if (base != nullptr) {
        uint32_t montre = id;
        base->DoToAll(&kiv::database::ShowOnlyDrawing, &montre);
        base->dessinsChoisis.SetON(id);
    }
    // The services set the current drawing when they exist; otherwise the number goes straight
    // into the base.
    if (ElemDDocument* services = GetElemDDocument())
        services->SetDessinCourant(doc, id);
    else if (base != nullptr)
        base->dessinCourant = static_cast<int32_t>(id);
}

void TKiVDrawingFlagList0::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    if (cell.width() <= 0) return;
    DrawBackgroundCell(painter, row, cell);
    ElemListe* r = RecordAt(row);
    if (r == nullptr) return;
    auto* d = dynamic_cast<ElemD*>(r);
    const uint32_t id = r->GetID();
    // A record that is not an ElemD, or a size that is not positive, is shown with size 0.
    const uint32_t taille = d != nullptr && d->GetTailleElem() > 0 ? static_cast<uint32_t>(d->GetTailleElem()) : 0;
    char nom[kTailleNomElem] = {};
    r->GetName(nom);
    fListe->Unlock();
    // QRect::right() is the last pixel inside the cell, so one is added to get the edge.
    const int top = cell.top(), right = cell.right() + 1;
    if (fFlags != nullptr)
        DessinerPicture(painter, fFlags->IsOn(id) ? kPictureSeul : kPictureAvec,
                        Rect(top + 3, right - 12, top + 13, right - 2));
    DessinerTailleEtNom(painter, cell, taille, nom, 58, 14, 64);
}

// --- the tri-states ---

BaseDD* TKiVDrawingFlagList2::Base() const {
    // The list's owner comes before the view's document, so the elements walked belong to the same
    // document as the drawings.
    TKivDoc* doc = fListe != nullptr && fListe->GetProprietaire() != nullptr ? fListe->GetProprietaire() : GetDocument();
    return doc != nullptr ? doc->GetBase() : nullptr;
}

void TKiVDrawingFlagList2::Init(DFlag* flags, DFlag* unchanged, Liste* list, BItemProc callback) {
    fFlags = flags;
    fFlagsB = unchanged;
    IBListElemListe(nullptr, list, callback);
    RemplirRangs();
    // The first states count the elements' own sets only; openings and frames wait for a later
    // ResetDrawing.
    const unsigned char oui = 1, non = 0;
    ResetDrawing(&oui, &non, &non);
}

void TKiVDrawingFlagList2::ResetDrawing(const unsigned char* elements, const unsigned char* ouvertures,
                                        const unsigned char* huisseries) {
    // Every row's state in one walk: each element is read once for all
    // the drawings.
    std::array<uint32_t, 128> dessins{};
    std::array<int16_t, 128> etats{};
    // Rows without a drawing are skipped, so the arrays are packed and rangs leads back to the
    // row. If row 2 of three is empty, rangs holds 1 and 3.
    std::array<int32_t, 128> rangs{};
    int32_t n = 0;
    // States exist for 128 rows; GetState gives 0 beyond them.
    for (int32_t i = 1; i <= std::min<int32_t>(GetNbRows(), 128); ++i) {
        const uint32_t id = DessinAt(i);
        if (id == 0) continue;
        dessins[static_cast<size_t>(n)] = id;
        etats[static_cast<size_t>(n)] = 4;
        rangs[static_cast<size_t>(n)] = i;
        ++n;
    }
    if (BaseDD* base = Base(); base != nullptr && n > 0) {
        ParamCompterTous p{etats.data(), dessins.data(), n, *elements != 0, *ouvertures != 0, *huisseries != 0};
        base->DoToAll(&CompterTous, &p);
    }
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t id = dessins[static_cast<size_t>(k)];
        const int16_t etat = etats[static_cast<size_t>(k)];
        // A state still at 4 met no element, or there was no base to walk, and shows as none in.
        fEtats[static_cast<size_t>(rangs[static_cast<size_t>(k)])] = etat == 4 ? kAucunDedans : etat;
        // Every drawing starts as unchanged, whatever its state, until a click decides otherwise.
        if (fFlagsB != nullptr) fFlagsB->SetON(id);
        // The bound set is remembered so that a return to mixed can undo what clicks wrote into
        // it.
        if (fFlags != nullptr) {
            if (fFlags->IsOn(id))
                fMemoire.SetON(id);
            else
                fMemoire.SetOFF(id);
        }
    }
}

void TKiVDrawingFlagList2::DoEvent(int16_t eventNumber) {
    if (eventNumber != kSelectionFaite || fListe == nullptr) return;
    const int32_t row = ClickedRow();
    if (GetProc() != nullptr) GetProc()(this);
    if (row < 1 || row > 128) return;
    // The clicked row steps from 1 to 3, 3 to 2 and 2 to 1, and the selected rows all take its new
    // state.
    int16_t etat = static_cast<int16_t>(fEtats[static_cast<size_t>(row)] - 1);
    if (etat <= 0) etat = kMixte;
    for (int32_t i = 1; i <= std::min<int32_t>(GetNbRows(), 128); ++i) {
        if (!IsCellSelected(i)) continue;
        const uint32_t id = DessinAt(i);
        if (id == 0) continue;
        fEtats[static_cast<size_t>(i)] = etat;
        // A definite state takes the drawing out of the unchanged set; mixed puts it back below.
        if (fFlagsB != nullptr) fFlagsB->SetOFF(id);
        if (fFlags != nullptr) {
            if (etat == kTousDedans) fFlags->SetON(id);
            if (etat == kAucunDedans) fFlags->SetOFF(id);
        }
        if (etat == kMixte) {
            if (fFlagsB != nullptr) fFlagsB->SetON(id);
            if (fFlags != nullptr) {
                // Mixed restores the remembered flag, so an on or off from an earlier click does
                // not linger in the set.
                if (fMemoire.IsOn(id))
                    fFlags->SetON(id);
                else
                    fFlags->SetOFF(id);
            }
        }
        InvaliderBoite(i);
    }
}

void TKiVDrawingFlagList2::DrawCell(QPainter& painter, int32_t row, const QRect& cell) {
    if (cell.width() <= 0) return;
    DrawBackgroundCell(painter, row, cell);
    if (DessinAt(row) == 0) return;
    const int16_t etat = GetState(row);
    const int top = cell.top(), left = cell.left();
    // A state of 0 has no picture; this test also keeps the index below within the three entries.
    if (etat >= kTousDedans && etat <= kMixte) {
        const int16_t pictures[3] = {kPictureDedans, kPictureDehors, kPictureMixte};
        DessinerPicture(painter, pictures[etat - 1], Rect(top + 2, left + 2, top + 12, left + 12));
    }
    DessinerNom(painter, row, cell, cell.right() - 2);
}

// Reads the states from the two sets without walking the database, and leaves both sets as given.
// Clicks are then handled as in the parent class.
void TKiVDrawingFlagList3::Init(DFlag* flags, DFlag* unchanged, Liste* list, BItemProc callback) {
    fFlags = flags;
    fFlagsB = unchanged;
    IBListElemListe(nullptr, list, callback);
    RemplirRangs();
    // The memory is a fresh DFlag here, not a copy of the bound set, and a click back to mixed
    // takes its values from it.
    fMemoire = DFlag();
    for (int32_t i = 1; i <= std::min<int32_t>(GetNbRows(), 128); ++i) {
        const uint32_t id = DessinAt(i);
        if (id == 0) continue;
        fEtats[static_cast<size_t>(i)] = fFlagsB != nullptr && fFlagsB->IsOn(id) ? kMixte
                                         : fFlags != nullptr && fFlags->IsOn(id) ? kTousDedans
                                                                                  : kAucunDedans;
    }
}
