// The room element, class ContourPiece ("salle": the room of a plan).
// The room: a closed contour that stands for a room of the building plan,
// drawn or found round a clicked point, with an average height and a label
// template whose placeholders ^S, ^V and ^L take the room's area, volume and
// perimeter. The label itself is a text element that reads its room.
#pragma once

#include <cstddef>
#include <cstdint>

#include "elements/Contour.h"

// Writes x with the decimals of the format code (2 to 6, any other code the
// automatic choice by size) into out.
void GetTexteValue(double x, char* out, size_t capacity, int32_t code);

class ContourPiece : public Contour {
public:
    // The stored fixed size of the file format, written as the record's size word.
    static constexpr uint32_t kTailleOrigine = 508;
    static constexpr int32_t kTailleTexte = 256;
    // Older type code of the record on file.
    static constexpr int32_t kType190606 = 0x10B;
    // Code of a record whose template does not fit its field.
    static constexpr int16_t kErrTexte = -1;
    // Most points of an outline the room detector gives.
    static constexpr int32_t kMaxPointsAuto = 100;

    enum : uint32_t {
        kPolyligne = 1607,
        kPolyligneBis = 1617,
        kAuto = 1608,
        kAutoBis = 1618,
    };

    ContourPiece();
    ~ContourPiece() override = default;

    int32_t GetType() override { return ElemType::kContourPiece; }
    void GetName(char* out) override;
    int16_t Read(TKivFile* file) override;
    int16_t Write(TKivFile* file) override;
    void DoNeedDiskSpace(int32_t& size) override;
    void GetVElemParam(ElemParam* params) override;
    int16_t ExecuteHisto(Historique* history) override;
    // Drops the history and sets the record's size and room to size, or,
    // with 0, to CalculTailleSansHist; never above the room it has.
    void EffaceHistorique(uint32_t size) override;
    unsigned char* GetFirstSousElem() override;

    int16_t Read190606(TKivFile* file);

    void SetTexteBase(const char* texte);
    void GetTexteBase(char* out) const;
    const char* GetTexteBase() const { return fTexte; }
    void SetHauteurMoyenne(double h) { fHauteur = h; }
    double GetHauteurMoyenne() const { return fHauteur; }
    double GetReserve(int i) const { return i >= 0 && i < 4 ? fReels[i] : 0.0; }
    void GetTexteHauteurMoyenne(char* out, size_t capacity);

    // Volume in cubic metres, in the preference unit, and as a text.
    double GetVolumePiece();
    double GetValeurVolume();
    void GetTexteVolume(char* out, size_t capacity);
    // The label into out (256 bytes); out is left unchanged when it does
    // not fit in 255 characters.
    void GenererTexte(char* out);

    uint32_t CalculTailleSansHist();
    int16_t FCrPieceAuto(Historique* h);

private:
    int16_t ReadPropre(TKivFile* file);

    char fTexte[kTailleTexte];
    double fHauteur;
    double fReels[4];
};
