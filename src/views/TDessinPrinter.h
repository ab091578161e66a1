// The drawing context of the print view: a 3D context whose device prints,
// and which, while PostScript output is on, doubles every line, polyline and
// arc it draws with the same figure written as PostScript text.
//
// The text goes to a PostScript output (SortiePostScript) in pieces, each
// one bracketed like the picture comments of a PostScript printer driver: a
// begin, the pieces, an end that strokes what is open. Numbers with one
// decimal are device coordinates (x to the right, y downwards); the page
// set-up that the job writes before the pieces maps them onto the paper.
//
// A drawing pass starts by copying the user's prologue "PS_BEGIN.KIV" and
// ends by copying the epilogue "PS_END.KIV", both from the preferences
// folder; a line holding "FIN" ends a copy. Neither file is ever created.
//
// PostScript output is governed by PS_USE_POSTSCRIPT: the drawing system
// switches it off at start-up, and the print handler switches it on for the
// jobs that write PostScript; a context without an output writes nothing.
// Line type 16, the invisible line, is neither drawn nor written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "views/SurfaceDessin.h"
#include "views/TDessin.h"

class PrintingParam;

// Where the PostScript text goes.
class SortiePostScript {
public:
    virtual ~SortiePostScript() = default;
    // PostScript begins and ends: the device drawing between them is not
    // the printer's concern.
    virtual void Debut() {}
    virtual void Fin() {}
    // One piece of PostScript text.
    virtual void Ecrire(const char* texte, std::size_t longueur) = 0;
};

// PostScript text into an open file, through a large buffer. The first
// error of a write is kept; nothing more is written after it.
class SortiePostScriptFichier : public SortiePostScript {
public:
    explicit SortiePostScriptFichier(std::FILE* fichier);
    void Ecrire(const char* texte, std::size_t longueur) override;
    void Texte(const std::string& texte) { Ecrire(texte.data(), texte.size()); }
    // Writes what the buffer holds.
    void Vider();
    // The first error (errno), 0 while none.
    int Erreur() const { return fErreur; }

private:
    static constexpr std::size_t kSeuil = std::size_t{1} << 20;
    std::FILE* fFichier;
    std::string fTampon;
    int fErreur = 0;
};

// A surface that draws nothing: the device of a job whose figures are all
// in its PostScript.
class SurfaceMuette : public SurfaceDessin {
public:
    bool Ouvrir() override { return true; }
    void Fermer() override {}
    void Flush() override {}
    void Vider() override {}
    void SetTirets(const float*, int) override {}
    void SetEpaisseur(double) override {}
    void SetCouleur(uint32_t) override {}
    void DebutChemin() override {}
    void Deplacer(double, double) override {}
    void Ligne(double, double, double, double) override {}
    void Arc(double, double, double, double, double) override {}
    void Tracer() override {}
    void RemplirPolygone(const double*, int) override {}
    void RemplirRect(double, double, double, double) override {}
    void EffacerRect(double, double, double, double, uint32_t) override {}
};

// The PostScript output switch, on until the drawing system starts.
extern uint8_t PS_USE_POSTSCRIPT;
// A comment line before the first arc of the program's run.
extern uint8_t PS_PUT_COMMENT;
// The line end appended to pieces: this system's own.
extern const char* PS_EOL;
// PostScript line widths of pen widths 0 to 4, in device units.
extern float PS_LINEWIDTH[5];

class TDessinPrinter : public TDessin {
public:
    // PostScript states: a begin is open, or none.
    static constexpr uint8_t kPostScriptOuvert = 190;
    static constexpr uint8_t kPostScriptFerme = 191;
    // Largest piece, and largest line of the prologue and epilogue.
    static constexpr int kTaillePiece = 2048;
    static constexpr int kTailleLigne = 1024;

    TDessinPrinter();
    ~TDessinPrinter() override;

    // The output of the job in progress (null: none); it stays the
    // caller's.
    void SetSortiePostScript(SortiePostScript* sortie) { fSortie = sortie; }
    SortiePostScript* GetSortiePostScript() const { return fSortie; }
    // PostScript is written: the switch is on and there is an output.
    bool AvecPostScript() const { return PS_USE_POSTSCRIPT != 0 && fSortie != nullptr; }

    // The print job's origin on the page, horizontal then vertical.
    void SetQDOrigin(int16_t h, int16_t v) {
        fOrigineH = h;
        fOrigineV = v;
    }
    void GetQDOrigin(int16_t* h, int16_t* v) const {
        *h = fOrigineH;
        *v = fOrigineV;
    }
    uint8_t GetEtatPostScript() const { return fEtat; }

    // Opens a PostScript begin unless one is open.
    void StartPostScript();
    // Closes the open begin with " stroke ".
    void StopPostScript();
    // The text (nothing for null), with PS_EOL when asked, as one piece.
    int16_t SendPostScript(const char* texte, bool avecFinDeLigne);
    // Formats one piece (at most kTaillePiece - 1 characters) and sends it;
    // a piece that does not fit is not sent: 1, else 0.
    int16_t MyPicComment(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Pieces refused because they did not fit, since construction.
    int32_t GetNbPiecesRefusees() const { return fRefusees; }

    // Appends the pen prefix of a width (0 to 4) and a line type to the
    // text in `buffer` (of `taille` bytes); answers the characters added,
    // or -1 when they do not fit (the buffer is then left as it was).
    static int TemporaireResetPen(char* buffer, std::size_t taille, int32_t epaisseur, uint32_t typeLigne);
    // PS_LINEWIDTH: 0, 3, 6, 9, 12, or 10 x each printed width (mm) of
    // the settings.
    static void ResetPostScriptOptions(const PrintingParam* reglages);

    // Drawing, doubled in PostScript ------------------------------------------

    void DrawStyledLine(const DevPointReel* p0, const DevPointReel* p1) override;
    void DrawPLineRc(const DevPointReel* points, uint16_t count) override;
    int16_t DrawArcRc(const DevRectReel* rect, const DevPointReel* debut, const DevPointReel* fin,
                      const double* angles) override;
    void DrawArcRc(DevPointReel centre, double rayon, double debut, double fin) override;
    // Fills and texts are drawn by the device only; with PostScript texts
    // are not drawn at all.
    void DrawTextRc(const LigneTexteDevice& ligne) override;
    void BeginDrawing(unsigned char effacer) override;
    void EndDrawing(BaseDD* base) override;

private:
    // Copies a prologue or epilogue of the preferences folder.
    void CopierFichier(const char* nom);
    // The pen prefix of the applied pen, kept for the next figure.
    const std::string& Prefixe();

    SortiePostScript* fSortie = nullptr;
    uint8_t fEtat = kPostScriptFerme;
    int16_t fOrigineH = 0;
    int16_t fOrigineV = 0;
    int32_t fRefusees = 0;
    // The prefix and the pen it was made for.
    std::string fPrefixe;
    int32_t fPrefixeEpaisseur = -1;
    uint32_t fPrefixeType = 0xFFFFFFFF;
    float fPrefixeLargeur = -1.0f;
};
