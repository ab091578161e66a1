// The document: one element database, one document preference set, a main
// window with its drawing view, and the floating palettes that show only
// while it is the active document. TKivDocLayout is the page-layout variant,
// which differs in its preference file, its tool palette and a few answers.
#pragma once

#include "geometry/PtVecX3.h"
#include "platform/LongRect.h"
#include "platform/UserInteraction.h"
#include "platform/qt/TDocument.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BaseDD;
class InterfaceFonction;
class PreferenceDoc;
class TMemo;
class TDessin;
class PrmPers;
struct UnsignedWide;
class TKiVView;
class TKivFile;
class TKiVPrintHandler;

namespace kiv::qt {
class TView;
class TWindow;
}  // namespace kiv::qt

// Palette numbers (window identifiers).
inline constexpr int16_t kPalOutils = 1001;        // tool palette of drawings
inline constexpr int16_t kPalCoordonnees = 1002;
inline constexpr int16_t kPal1015 = 1015;
inline constexpr int16_t kPalOutilsLayout = 1017;  // tool palette of page layouts
inline constexpr int16_t kPal1068 = 1068;
inline constexpr int16_t kPal1065 = 1065;
inline constexpr int16_t kPal1073 = 1073;
// The palettes whose frame and size the preferences remember, in order.
inline constexpr int kNbPalID = 19;
extern const int16_t gPalID[kNbPalID];

// Class signature of palettes; their picture buttons.
inline constexpr uint32_t kSignaturePalette = 0x706B6976;       // 'pkiv'
inline constexpr uint32_t kSignaturePictButton = 0x70637462;    // 'pctb'
inline constexpr uint32_t kSignaturePictButtonSt = 0x70746273;  // 'ptbs' (state buttons of the window)

class TKivDoc : public kiv::qt::TDocument {
public:
    // A drawing document for `file` (none: a new one). Throws
    // std::bad_alloc when its database or its preference set cannot be made:
    // no half-made document is ever handed out.
    explicit TKivDoc(const std::filesystem::path* file = nullptr);
    ~TKivDoc() override;

    BaseDD* GetBase() const { return fBase.get(); }
    // Hands the database over; the document is left without one.
    std::unique_ptr<BaseDD> ExtraireBase();
    PreferenceDoc* GetPreferences() const { return fPrefs; }
    virtual bool IsLayout() const { return false; }
    // The default preference file of the kind.
    virtual const char* FichierPreferences() const;

    // Reads a file the open dialog offers: a native document; else a file
    // an installed reader of older drawings takes; else by its extension
    // (a picture or PDF gives an empty drawing, DWG and DXF go to the
    // installed bridge). A document read from anything but a native file is
    // untitled: saving it asks where. False when it cannot be read (the
    // question 176 is asked, unless the user stopped the read or the
    // document is read as a library).
    bool DoRead(const std::filesystem::path& file) override;
    // The format a later DoRead reads in whatever the file's name (File >
    // Import…): kFormatDWG or kFormatDXF go to the bridge alone;
    // kFormatNatif (the default) reads as above.
    void LireCommeFormat(int16_t format) { fFormatLu = format; }
    // Why the read going on fails, told by a reader that knows better than
    // question 176; DoRead shows it instead, once.
    void SignalerEchecLecture(std::string texte) { fEchecLecture = std::move(texte); }
    void DoMakeViews(bool forPrinting) override;
    void DoPostMakeViews(bool forPrinting) override;
    bool DoMenuCommand(int32_t command) override;
    void DoSetupMenus(kiv::qt::CommandEnabler& enabler) override;

    // --- reading and writing ---
    // Save formats.
    enum FormatSauvegarde : int16_t {
        kFormatNatif = 1, kFormatDWG = 2, kFormatDXF = 3, kFormatPICTbmp = 4, kFormatJPEG = 5,
        kFormatPICTvec = 6, kFormatMetre = 7, kFormatHPGL2 = 8, kFormatQ3DB = 9, kFormatQ3DT = 10,
        kFormatVRML = 11, kFormatDXFBinaire = 12,
        // The last export format.
        kFormatDernier = kFormatDXFBinaire
    };
    // The answer of a write in a format without a writer.
    static constexpr int16_t kFormatIndisponible = -4;
    // The answers of an export that wrote nothing: the user cancelled it or
    // has been told why (nothing more is said); there was no picture to
    // export (the user is told).
    static constexpr int16_t kExportAbandonne = -5;
    static constexpr int16_t kExportSansImage = -6;
    // Writes the document to `file` in `format`: the native document is
    // written beside the file and takes its place only once written whole,
    // so a failed save leaves the old file as it was. 0 or the error.
    int16_t DoWrite(const std::filesystem::path& file, int16_t format);
    // The commands: save (30), save as (32), save a copy (33) in a format,
    // revert (34). True when the document was written (or read back).
    bool Save() override;
    bool SaveAs();
    bool SaveCopy(int16_t format);
    // Revert asks first when there are changes to throw away.
    bool Revert();
    // The kind of file Save As offers: drawings (".kiv") or page layouts
    // (".kivl").
    kiv::platform::FileKind SorteDeFichier() const;
    // The name the save dialog proposes for a format: the title, or for a
    // copy in another format the drawing's name with that format's
    // extension in place of the native one.
    std::string NomPropose(int16_t format) const;
    // The drawing's name for its copies in other formats: its file's name
    // (else its title) without the native extension.
    std::string NomDessin() const;
    // `nom` in the document's folder, where it has a file.
    std::string PlacePropose(const std::string& nom) const;
    // Posts a save when changes wait and the preferences ask for automatic
    // saving, at most once every 600 ticks; never for an untitled document
    // (that would open a dialog in the middle of a command).
    void AutoSave();
    // The clock of the checks, program-wide; 0 lets the next check run.
    static void ResetAutoSaveClock();
    bool IsChanged() const override;
    bool IsUntitled() const { return File().empty(); }

    // Readers that other parts of the program install: older drawing
    // formats (0 when the file was taken) and the DWG/DXF bridge (0 on
    // success). None: such files are not read.
    using Importateur = int16_t (*)(TKivDoc& doc, const std::filesystem::path& file);
    static void SetImportateurAnciens(Importateur importer);
    static void SetPontDWG(Importateur bridge);
    static Importateur GetImportateurAnciens();
    static Importateur GetPontDWG();
    // The formats File > Import… offers beside DWG and DXF, each read by
    // the reader installed for it: an earlier drawing recognised by its
    // contents, and a text file of points.
    static constexpr int16_t kFormatAncien = 20;
    static constexpr int16_t kFormatPointsTexte = 21;
    static void SetLecteurImport(int16_t format, Importateur reader);
    static Importateur GetLecteurImport(int16_t format);
    // The format File > Import… reads a file in when the user chose all
    // files, found from its first bytes: kFormatNatif for a document of
    // this program (drawing or page layout), kFormatDWG or kFormatDXF for
    // a drawing of other CAD programs (text or binary), kFormatPointsTexte
    // for any other file named ".txt", else kFormatAncien (whose reader
    // tells an earlier drawing by its contents and refuses anything else).
    static int16_t FormatDuFichier(const std::filesystem::path& file);

    // Writers of the export formats that another part of the program
    // installs (the writer of `format` fills the file; 0 or its error).
    // None: the format is not available. The document's write puts the
    // file beside the chosen one and in its place once written whole.
    using Exporteur = int16_t (*)(TKivDoc& doc, TKivFile* file);
    static void SetExporteur(int16_t format, Exporteur writer);
    static Exporteur GetExporteur(int16_t format);
    // The export command: a save dialog offering every format that has a
    // writer, then the copy in the chosen format. True when written.
    bool Exporter();
    // The text-style file of the text commands ('read' for 1497, 'writ' for
    // 1498), installed by another part of the program.
    using FichierStylesTexte = int16_t (*)(TKivDoc& doc, uint32_t mode);
    static constexpr int16_t kCmdImporterStylesTexte = 1497;
    static constexpr int16_t kCmdExporterStylesTexte = 1498;
    // The text the text tools place, typed in a dialog.
    static constexpr int16_t kCmdTexteAPlacer = 1406;
    static constexpr int16_t kModeleTexteAPlacer = 1095;
    static void SetFichierStylesTexte(FichierStylesTexte file);
    static FichierStylesTexte GetFichierStylesTexte();

    // --- redraw ---
    // The drawing views to redraw after a change of `level` (small values
    // mean wider redraws): each is invalidated and redrawn at once.
    void Tracer(int32_t level);
    // Draws the database into `view`'s context (the view's own redraw).
    void Tracer(TKiVView* view);
    // The main window's drawing view redrawn at once.
    void Retracer();
    // The display mode of the document's preferences (0 screen, 1 OpenGL
    // lines, 2 shaded OpenGL) for every drawing view, redrawn.
    void SetModeAffichage(int32_t mode);
    // The scroll bars of the main window's drawing view follow its context.
    void UpdateScrolls();
    // Every drawing view of the document's windows.
    std::vector<TKiVView*> DrawingViews() const;
    std::optional<std::pair<int32_t, int32_t>> CurrentScale() const override;
    int32_t ElementCount() const override;

    // --- windows ---
    // The main window (last 'WIND' window after the views were made).
    kiv::qt::TWindow* GetKiVWin() const;
    // Its drawing view 'VKIV'.
    kiv::qt::TView* GetKiVView() const;
    // The 3D context of that view; none without a main window.
    TDessin* GetDessin() const;
    // The whole drawing lit in green in a separate OpenGL window, shown once
    // or spun until a press in it (no menu opens it). False without OpenGL,
    // a drawing view or an OpenGL context for it.
    bool DisplayOpenGLWindow(bool spin);
    // The first palette ('pkiv') of the document with that number.
    kiv::qt::TWindow* GetPal(int16_t number) const;
    int GetNbKiVWin() const;
    // Another main window on the document, shown in front.
    kiv::qt::TWindow* NewKiVWin();
    // The document lets go of one of its main windows, which closes; the
    // document stays with the others.
    void DeleteWindow(kiv::qt::TWindow* window);
    // Shows the hidden palettes of the document (at most 48), makes `window`
    // the main window. DisactivateFloatWindow hides the shown ones.
    void ActivateFloatWindow(kiv::qt::TWindow* window);
    // Makes `palette` a utility window of the main window, kept above it.
    void TenirAuDessus(kiv::qt::TWindow* palette);
    // `titre`, or a variant of it no other document's title has: the folder
    // of the file in brackets, then a number ("Untitled 2").
    std::string TitreDistinct(const std::string& titre) const;
    // A new main window steps down and right from the front document's,
    // inside `ecran`.
    void Cascader(kiv::qt::TWindow* window, const QRect& ecran);
    void DisactivateFloatWindow();
    static constexpr int kMaxPalettesMontrees = 48;

    // --- preferences and palettes ---
    virtual int16_t RestoreDocumentPrefs();
    virtual int16_t SaveDocumentPrefs();
    // Stores the palettes' frames, then saves the default preference file.
    int16_t SaveGlobalsPrefsKiv();
    void RestoreGlobalsPrefsKiv();
    void SetPalPrefsKiv();
    // The view the document shows goes into its database before a write:
    // viewpoint index and viewpoint (eye, target, scale, window origin) and
    // work plane of the main window's drawing context (nothing of them
    // without one), and the command of the active tool.
    void SetAnnexparam();
    // The main window's drawing context takes the stored view back: work
    // plane, scale and window origin. A viewpoint never stored (eye and
    // target the same), a scale that is not a positive quotient or an origin
    // that is not finite is left out.
    void RestaurerVue();
    // The palette `number`: brought to the front when it exists, else made
    // from its template and placed at `frame` when none of its values is 0
    // (with `keepSize`, only its top-left corner). Throws std::bad_alloc when
    // its template cannot be made.
    // Without a frame, at `position` (global) when one is given, else where
    // its template places it.
    // With `choose`, a tool-option palette without a frame opens where it
    // was last left in this session (else at `position`, else at its
    // template's place), moved onto the screen and off the other open
    // palettes when it would cover one.
    kiv::qt::TWindow* CreatePalWin(int16_t number, const CLongRect_AC* frame, bool keepSize,
                                   std::optional<QPoint> position = {}, bool choose = false);
    // The palette `number` when the program has its template; else message
    // 161 for `command`.
    kiv::qt::TWindow* CreatePalWinSiModele(int16_t command, int16_t number, const CLongRect_AC* frame,
                                           std::optional<QPoint> position = {}, bool choose = false);
    // Where a picture button last asked the next palette to open (global).
    void SetPositionPalette(QPoint where) { fPositionPalette = where; }
    std::optional<QPoint> PositionPalette() const { return fPositionPalette; }
    // The picture buttons and small icons of the document's windows show
    // their pictures for the modifier keys held now: Option the buttons'
    // alternates, Control the icons'.
    void DoSetupPictButton(kiv::qt::TWindow* window = nullptr);
    // A palette of the document floats above its main window and shows its
    // buttons' names; closing it frees it.
    void AdopterPalette(kiv::qt::TWindow* palette);
    // A window of the document kept above its main window whose close box
    // hides it (with its frame): closed, it stays hidden when the document
    // comes forward again.
    void AdopterFenetreCachee(kiv::qt::TWindow* window);
    // The document lets go of `palette`, which closes and goes
    // (DeleteWindow).
    void FermerPalette(kiv::qt::TWindow* palette);
    // Moves the new palette `w` to where it was last left in this session
    // (else where it stands), fully on the screen and, when it can be, off
    // the other open palettes.
    void PlacerPaletteLibre(kiv::qt::TWindow* w);
    kiv::qt::TWindow* CreatePalTool();
    // The coordinate read-out palette, at its stored top-left corner.
    kiv::qt::TWindow* CreatePalCoord();
    // Every state button `code` of the document shown pressed or released.
    void UpdatePictButtonState(uint32_t code, bool pressed);
    // Tool buttons of the active tool's command pressed, every other released
    // (only those of `window` when one is given).
    void MAJPictButton(kiv::qt::TWindow* window = nullptr);
    // The command number of the active tool (0 without tools).
    int32_t ActiveToolCommand() const override;

    // --- commands and tools ---
    // Answers of the handlers: 0 done, 2 not this handler's number, 3 done
    // with nothing more to show, any other value a tool's refusal code.
    static constexpr int16_t kFait = 0;
    static constexpr int16_t kPasPourMoi = 2;
    static constexpr int16_t kFaitSansMessage = 3;
    // Ends the one-shot tool.
    static constexpr int16_t kCmdFinOutil = 32767;
    // The idle tool, the default repetitive tool.
    static constexpr int16_t kCmdOutilRepos = 9998;

    // A command of a menu, a palette button or a posted command: state
    // commands (above 30999), the end of the one-shot tool, or a tool or
    // action of the command families.
    int16_t DoMenuChoice(int16_t command);
    int16_t InitFonction(int16_t command);
    int16_t InitFonctionEtat(int16_t command);
    // Builds the tool of `command` (constructed with `parametre`),
    // initialises it with `argument` and makes it active. 2 when the program
    // has no such tool; 0 when it cannot be allocated (nothing changes).
    int16_t CreerFonction(int16_t command, int32_t parametre, uint32_t argument = 0);
    // A repetitive tool replaces the repetitive one, any other the one-shot
    // one; the replaced tool hears of it first, then goes.
    void SetNewActiveFonction(InterfaceFonction* tool);
    InterfaceFonction* FonctionActive() const { return fActive; }
    InterfaceFonction* FonctionRepetitive() const { return fRepetitive.get(); }
    InterfaceFonction* FonctionUnique() const { return fUnique.get(); }
    // The perspective display cycle 31041 -> 31042 -> 31057 -> 31041.
    int16_t DoSelPers(int16_t command);
    // The perspective display state after `command`: 31042 perspective on
    // (the button then offers 31041), 31041 on with the section (offers
    // 31057), any other off (offers 31042). The bottom bar's 'PERS' button
    // shows the command it offers.
    void UpdatePersOnOff(int16_t command);
    // The 'PERS' button offers the command after the display state.
    void MajBoutonPers();
    // Whether the drawing views redraw through a hidden-line run.
    bool AffichagePers() const;
    // A hidden-line run of the main window's view, posted once for the
    // redraws that ask for it before it runs.
    void DemanderCalculPers();
    bool fCalculPersDemande = false;
    // The element counts by kind in the message line.
    void CompterElement();
    // The database dump "InfoBDD.txt" of the diagnostic folder; false when
    // it could not be written (nothing is then left half-written).
    bool EcrireInfoBDD() const;
    // The first window of the document numbered `number` refreshes its bound
    // controls (`value`: only those of that identifier; 0 all of them).
    void UpdatePalKiV(int16_t number, uint32_t value);
    // Refreshes the open library palette `number` through the installed
    // refresh; without one, as UpdatePalKiV(number, 0).
    void UpdatePalBibliotheque(int16_t number);
    // The preference windows 'PRF1' and 'PRF2' refresh theirs.
    void UpdatePalPref(uint32_t value);
    // The palette `number` is open.
    bool PaletteOuverte(int16_t number) const { return GetPal(number) != nullptr; }

    // The preference pages, each opened or filled for `command`.
    enum class Page : int {
        kAffichage, kGrid, kSnap, kElemParam, kStyleCot, kStyleHac, kStyleTxt, kWP, kDrawing, kLayer,
        kSpecial, kPrint, kAccLib, kUnit, kHuiLib, kPersSection, kPerspective, kOpenGL, kPref1, kPref2,
        kAcc2Lib, kNombre
    };
    int16_t SelectPalPrefAffichage(int16_t c) { return OuvrirPage(Page::kAffichage, c); }
    int16_t SelectPalPrefGrid(int16_t c) { return OuvrirPage(Page::kGrid, c); }
    int16_t SelectPalPrefSnap(int16_t c) { return OuvrirPage(Page::kSnap, c); }
    int16_t SelectPalElemParam(int16_t c) { return OuvrirPage(Page::kElemParam, c); }
    int16_t SelectPalPrefStyleCot(int16_t c) { return OuvrirPage(Page::kStyleCot, c); }
    int16_t SelectPalPrefStyleHac(int16_t c) { return OuvrirPage(Page::kStyleHac, c); }
    int16_t SelectPalPrefStyleTxt(int16_t c) { return OuvrirPage(Page::kStyleTxt, c); }
    int16_t SelectPalPrefWP(int16_t c) { return OuvrirPage(Page::kWP, c); }
    int16_t SelectPalDrawing(int16_t c) { return OuvrirPage(Page::kDrawing, c); }
    int16_t SelectPalPrefLayer(int16_t c) { return OuvrirPage(Page::kLayer, c); }
    int16_t SelectPalPrefSpecial(int16_t c) { return OuvrirPage(Page::kSpecial, c); }
    int16_t SelectPalPrint(int16_t c) { return OuvrirPage(Page::kPrint, c); }
    int16_t SelectPalAccLib(int16_t c) { return OuvrirPage(Page::kAccLib, c); }
    int16_t SelectPalUnit(int16_t c) { return OuvrirPage(Page::kUnit, c); }
    int16_t SelectPalHuiLib(int16_t c) { return OuvrirPage(Page::kHuiLib, c); }
    int16_t SelectPalPrefPersSection(int16_t c) { return OuvrirPage(Page::kPersSection, c); }
    int16_t SelectPalPrefPerspective(int16_t c) { return OuvrirPage(Page::kPerspective, c); }
    int16_t SelectPalOpenGL(int16_t c) { return OuvrirPage(Page::kOpenGL, c); }
    int16_t SelectPalAcc2Lib(int16_t c) { return OuvrirPage(Page::kAcc2Lib, c); }
    int16_t SelectPalPref1(int16_t c) { return OuvrirPage(Page::kPref1, c); }
    virtual int16_t SelectPalPref2(int16_t c) { return OuvrirPage(Page::kPref2, c); }
    // The preference pages another part of the program installs; none: the
    // page commands keep their bookkeeping and are not available.
    using OuvreurPage = void (*)(TKivDoc& doc, Page page, int16_t command);
    static void SetOuvreurPage(OuvreurPage ouvreur);
    static OuvreurPage GetOuvreurPage();
    // The refresh of a window's bound controls (the dialog controls'
    // library installs it).
    using RafraichirValeurs = void (*)(kiv::qt::TView* view, uint32_t id);
    static void SetRafraichirValeurs(RafraichirValeurs rafraichir);
    static RafraichirValeurs GetRafraichirValeurs();
    // The refresh of an open library palette (1021, 1022, 1039): its list,
    // its preview and what depends on the chosen library (the dialog
    // controls' library installs it).
    using RafraichirBibliotheque = void (*)(kiv::qt::TWindow* palette);
    static void SetRafraichirBibliotheque(RafraichirBibliotheque rafraichir);
    static RafraichirBibliotheque GetRafraichirBibliotheque();
    // The last document and list preference pages, program-wide.
    static int16_t DernierePageDoc();
    static int16_t DernierePageListe();
    static void RAZDernieresPages();
    // Whether the document's handlers take `command` now (the menus).
    bool CommandeDisponible(int16_t command) const;
    // The same for the state commands that build no tool.
    bool CommandeEtatDisponible(int16_t command) const;

    // The command families.
    int16_t DoCmdEdit(int16_t command);
    int16_t DoCmdAcc(int16_t command);
    int16_t DoCmdAcc2D(int16_t command);
    int16_t DoCmdManip(int16_t command);
    int16_t DoCmdTexte(int16_t command);
    // The dialog of the text the text tools place; true when it was
    // confirmed and the text taken.
    bool DemanderTexteAPlacer();
    int16_t DoCmdCota(int16_t command);
    int16_t DoCmdBloc(int16_t command);
    int16_t DoCmdGreen(int16_t command);
    int16_t DoCmdPrint(int16_t command);
    // The print handler, made with the views; null when it could not be.
    TKiVPrintHandler* GetPrintHandler() const { return fPrintHandler.get(); }
    // A step of the work plane (32220 to 32241).
    void ChangePlanTrv(int16_t command, TDessin* dessin);
    // The face mesh of the contour lines of the selection on the work plane.
    void CrCourbeNiveau();
    // Explodes the selection into drafting elements.
    void ExploserSelection();

    // The perspective result the document shows; every command but 27011
    // and 27014 frees it.
    void SetMemoirePers(std::unique_ptr<TMemo> memoire);
    bool HasMemoirePers() const { return fMemoirePers != nullptr; }
    TMemo* GetMemoirePers() const { return fMemoirePers.get(); }
    // Frees the result (the view's run parameters forget it and the view
    // stops showing it).
    void LibereMemoirePers();

    // --- perspective runs ---
    // Results of a run: done, stopped by the user, no room for the run
    // buffer, and no result block at all.
    static constexpr int16_t kPersFait = 0;
    static constexpr int16_t kPersArret = 1;
    static constexpr int16_t kPersMemoire = 2;
    static constexpr int16_t kPersSansBloc = 3;
    // Run without parameters (no view): nothing ran, nothing is reported.
    static constexpr int16_t kPersSansParametres = -1;
    // The perspective commands 27000 to 27014: 2 when not one of them.
    int16_t DoCmdPers(int16_t command);
    // The hidden-line run of the document's view from its settings, with
    // lights, drawing, timings and the failure alert; its result.
    int16_t CalculPers();
    // The view's run parameters set up from the document's settings (the
    // named cut the settings choose copied into its section settings); null
    // without a view.
    PrmPers* MakeNewPrmPers();
    void TracerResultatPers();
    // Message 165: the element count, the database's records and the five
    // durations of the readings t[0..4].
    void PrintMessageFinPers(const UnsignedWide* t, int32_t nb);
    // Alert 148 for a result that is not 0.
    void ProblemeFinPers(int16_t resultat, int32_t octets, int32_t nb);
    // The result memory replaced by a new block of `taille` bytes; the
    // block's code (0 done).
    int16_t AlloueMemoirePers(int32_t taille);
    // The result as a new document (the run first when there is none); the
    // new document, null when none was made.
    TKivDoc* CreateNewDocForPers();
    // A named drawing of the current view; its identifier, 0 when none.
    uint32_t CreateNewDrawing();
    // The clock readings (microseconds) of the last run: its start, after
    // the element pass, after the hidden-line pass, after lights and
    // shadows, after drawing; all 0 before the first run.
    const uint64_t* GetTempsPers() const { return fTempsPers; }

    // --- point input ---
    // The snapped point of a view point (pixels) for the active tool;
    // `moving` for the cursor feedback of a movement.
    XPoint3 Saisie(TKiVView* view, QPoint point, bool moving);
    // Press (phase 0), movement (1), release (2) at a snapped point; the view
    // then re-snaps the cross where the mouse is.
    // After a press or a release that said nothing itself, the message line
    // shows the prompt of the active tool's step when the tool or its step
    // changed.
    void DoTrackMouse(const XPoint3& point, int phase);
    void DoTrackMouseBegin(XPoint3 point);
    void DoTrackMouseEnd(XPoint3 point);
    // The typed-point dialog; its answer ('okok' replaces the point).
    uint32_t EditClickPt(XPoint3& point, const XPoint3& reference);
    // The keys of the tools: 'A' and 'a' switch the repetitive tool's mode,
    // 'N' and 'n' make the cursor the reference of the next click, Escape
    // (27) restarts the active tool (twice quickly: the selection tool).
    // 2 when the key is not taken (the framework then handles it).
    int16_t BDoKeyDown(int key);
    // A key released in the drawing: the release of an arrow redraws once.
    int16_t BDoKeyUp(int key);
    // 1 only while the first press of an arrow key is handled: the view
    // commands then leave the redraw to the release.
    uint8_t fPremierAppui = 0;
    // The repeats of the arrow key held, program-wide.
    static int16_t gCompteurFleches;
    // Where a drag of the selection started.
    XPoint3 fDragOrigine;

    // --- messages ---
    // Formats into the shared message buffer and shows it in the main
    // window's message line; nothing shows without a main window.
    void AfficheMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AfficheMessageSon(int32_t sound, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Colours the message line (the history switch).
    void SetCouleurMessage(bool flag);
    // The message line's colour: highlighted while histories are kept.
    static QColor CouleurMessage(bool highlight) {
        return highlight ? QColor::fromRgba64(0xFFFF, 0xBBBB, 0xBBBB) : QColor::fromRgba64(0xFFFF, 0xFFFF, 0xAAAA);
    }
    void PostAlerteCommand(uint32_t message);
    void PostAlerteStrCommand(const char* text);
    // Posts a command number for this document.
    void PostCommand(int32_t command);

    // One journal line (see TKivDoc.cpp) into "Journal.txt" of the
    // diagnostic folder; lost when the file cannot be opened.
    static void WriteJournalES(const char* name, const char* message);

    // Cleared while the document is read as a library.
    uint8_t fRememberLastOpen = 1;
    // Read from a native file: the views open on the view it was saved with.
    bool fVueStockee = false;
    int16_t fFormatLu = kFormatNatif;
    std::string fEchecLecture;
    int32_t fLibraryDepth = 0;
    uint32_t fDessinCourant = 0;

protected:
    // Builds the document; the layout's constructor replaces the preference
    // set.
    void RemplacerPreferences(const char* file);

private:
    void AfficheMessageV(const char* format, va_list args);
    // After a read into the database: preferences, the last document read,
    // sorting, the file kept only for a native document, the redraw.
    void FinLecture(const std::filesystem::path& file, bool natif);
    // After a read: the user is told which kinds of libraries were missing.
    void SignalerBibliothequesManquantes();
    // Writes a copy in `format` to `chosen`; the document keeps its file
    // and its changes. Failures are told to the user.
    bool EcrireCopie(const std::filesystem::path& chosen, int16_t format);
    // The main window's close box closes the document (or only the window,
    // while the document has others).
    void SurveillerFermeture(kiv::qt::TWindow* window);
    void MajBoutonsEtat();

    std::unique_ptr<BaseDD> fBase;
    PreferenceDoc* fPrefs = nullptr;
    kiv::qt::TWindow* fMainWindow = nullptr;
    std::optional<QPoint> fPositionPalette;
    // Where each tool-option palette closed in this session was last left
    // (its outer top-left, global).
    std::map<int16_t, QPoint> fPlacesPalettes;
    std::unique_ptr<InterfaceFonction> fRepetitive;
    std::unique_ptr<InterfaceFonction> fUnique;
    InterfaceFonction* fActive = nullptr;
    uint32_t fNbMessages = 0;  // messages shown so far, to tell whether a click said something
    std::unique_ptr<TMemo> fMemoirePers;
    uint64_t fTempsPers[5] = {};
    std::unique_ptr<TKiVPrintHandler> fPrintHandler;
protected:
    // A new empty block for a run's result; null when none can be made.
    virtual std::unique_ptr<TMemo> NouvelleMemoirePers();
    // Room for `taille` bytes of converted result in a database; false
    // when it cannot grow so far.
    virtual bool ReserverPers(BaseDD& cible, uint32_t taille);
private:
    // The tool, when the program has one, of a family command.
    int16_t OutilFamille(int16_t command);
    int16_t BibliothequeManquante(int16_t command);
    int16_t OuvrirPage(Page page, int16_t command);
    // The state commands of the table (after the view families).
    int16_t CommandeEtat(int16_t command);
    int16_t BasculerSnap(int16_t command);
    void BasculerDessin();
    void BoiteVisible(bool etendue);
    void RechargerBibliotheque(int16_t command);
    void InfoBDD();
    void ToutesPalettes(bool fermer);
    // A saved view state ('*', '-', '+').
    void AppliquerEnvironnement(uint32_t n);
    // A further main window showing what the main window's view shows.
    kiv::qt::TWindow* NouvelleFenetre();
};

class TKivDocLayout : public TKivDoc {
public:
    explicit TKivDocLayout(const std::filesystem::path* file = nullptr);
    bool IsLayout() const override { return true; }
    const char* FichierPreferences() const override;
};

// Every command number the document's families and the menus know (for
// the menus' enabling).
const std::vector<int32_t>& CommandesConnues();

// The shared buffer of message lines.
inline constexpr size_t kTailleMessage = 512;
extern char gAfficheMessageBuffer[kTailleMessage];
