// The lists of the named drawings with a small box per row, through which
// the dialogs edit sets of drawing flags:
// - TKiVDrawingFlagList ('drfl'): an element (or the defaults) belongs to a
//   drawing or not; a click in the box column sets every selected row.
// - TKiVDrawingFlagList0 ('drf0'): the drawing page; its right-hand box
//   shows a drawing alone, Control restores the drawing, Option moves the
//   drawing's selection in or out of it.
// - TKiVDrawingFlagList2 ('drf2'): tri-state over the selected elements,
//   all in (1), none in (2), mixed (3, left unchanged).
// - TKiVDrawingFlagList3 ('drf3'): tri-state given by two flag sets.
// The lists write only into the flag sets they are bound to, which stay
// their caller's.
#pragma once

#include <array>

#include "foundation/DFlag.h"
#include "interface/BListElemListe.h"

class ElemListe;

class TKiVDrawingFlagList : public BListElemListe {
public:
    static constexpr int kColonneBoite = 16;

    // Binds the flag set, the drawing list and the callback; one row per
    // listed drawing.
    virtual void Init(DFlag* flags, Liste* list, BItemProc callback);
    DFlag* GetFlags() const { return fFlags; }
    // The identifier of the drawing shown by row `row`; 0 when none.
    uint32_t DessinAt(int32_t row) const;

    void DoEvent(int16_t eventNumber) override;
    void DrawCell(QPainter& painter, int32_t row, const QRect& cell) override;

protected:
    // A click in the box column of a selected row keeps the selection.
    bool ComputeNewSelection(int32_t row, QPoint where, const std::vector<uint8_t>& before) override;
    void RemplirRangs();
    // The box column of row `row` redrawn.
    void InvaliderBoite(int32_t row);
    void DessinerNom(QPainter& painter, int32_t row, const QRect& cell, int right);

    DFlag* fFlags = nullptr;
};

class TKiVDrawingFlagList0 : public TKiVDrawingFlagList {
public:
    static constexpr int kMessageNumeroTropGrand = 237;
    static constexpr int kMessageAucuneSelection = 178;
    static constexpr int kQuestionAjouter = 229;
    static constexpr int kQuestionRetirer = 230;
    static constexpr int16_t kTemplateQuestion = 1057;

    // The page's button 'newi': a new drawing through the list's dialog.
    void Add() override;
    void DoEvent(int16_t eventNumber) override;
    void DrawCell(QPainter& painter, int32_t row, const QRect& cell) override;
};

class TKiVDrawingFlagList2 : public TKiVDrawingFlagList {
public:
    static constexpr int16_t kTousDedans = 1;
    static constexpr int16_t kAucunDedans = 2;
    static constexpr int16_t kMixte = 3;

    void Init(DFlag* flags, Liste* list, BItemProc callback) override { Init(flags, nullptr, list, callback); }
    // Binds A (the flags to set) and B (the flags left unchanged) and
    // computes the states from the selected elements.
    virtual void Init(DFlag* flags, DFlag* unchanged, Liste* list, BItemProc callback);
    // The states from the selected elements: their own sets, their
    // openings' and their openings' frames', as asked.
    void ResetDrawing(const unsigned char* elements, const unsigned char* ouvertures, const unsigned char* huisseries);
    int16_t GetState(int32_t row) const { return row >= 1 && row <= 128 ? fEtats[static_cast<size_t>(row)] : 0; }
    DFlag* GetUnchanged() const { return fFlagsB; }

    void DoEvent(int16_t eventNumber) override;
    void DrawCell(QPainter& painter, int32_t row, const QRect& cell) override;

protected:
    BaseDD* Base() const;

    DFlag fMemoire;
    DFlag* fFlagsB = nullptr;
    std::array<int16_t, 129> fEtats{};
};

class TKiVDrawingFlagList3 : public TKiVDrawingFlagList2 {
public:
    using TKiVDrawingFlagList2::Init;
    // The states from the bound sets: 3 where B is on, else 1 where A is
    // on, else 2.
    void Init(DFlag* flags, DFlag* unchanged, Liste* list, BItemProc callback) override;
};

// The parameters of the two walks over the database.
struct ParamCompter {
    int16_t* etat;
    const uint32_t* dessin;
    const unsigned char* elements;
    const unsigned char* ouvertures;
    const unsigned char* huisseries;
};
struct ParamSetSelectionDrawing {
    const uint32_t* dessin;
    const unsigned char* ajouter;
    const unsigned char* famille;
};
// Folds one selected, fully visible element into a tri-state (state 4:
// nothing seen yet).
void Compter(ElemListe* record, void* data);
// Adds a selectable selected element to a drawing or removes it, alone or
// with its descendants.
void ActionSetSelectionDrawing(ElemListe* record, void* data);
