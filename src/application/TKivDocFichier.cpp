// Reading and writing of documents: the native file first, then the readers
// of older drawings, then the file's extension; writing by format, the
// native document always through a new file that replaces the old one only
// once written whole.

#include "application/TApplicationKiV.h"
#include "application/TCommandKiV.h"
#include "application/TKiVView.h"
#include "application/TKivDoc.h"
#include "application/InterfaceFonction.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/KbArret.h"
#include "elements/BddListe.h"
#include "foundation/Alerte.h"
#include "database/ECalque.h"
#include "foundation/Chaine.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/PosixPath.h"
#include "platform/UserInteraction.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "views/Photo.h"
#include "views/TDessin.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string_view>
#include <vector>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <cstring>

namespace pf = kiv::platform;
using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

namespace {

TKivDoc::Importateur gImportateurAnciens = nullptr;
TKivDoc::Importateur gPontDWG = nullptr;
TKivDoc::Importateur gLecteursImport[2] = {};
TKivDoc::Exporteur gExporteurs[TKivDoc::kFormatDernier + 1] = {};
TKivDoc::FichierStylesTexte gFichierStylesTexte = nullptr;
// The tick of the last automatic-save check, for every document.
int64_t gDernierAutoSave = 0;

constexpr int16_t kQuestionIlisible = 176;
// Libraries the document names that could not be found.
constexpr int16_t kQuestionAccHuiManquants = 213;
constexpr int16_t kQuestionAccManquants = 216;
constexpr int16_t kQuestionHuiManquants = 217;
constexpr int16_t kQuestionAcc2Manquants = 218;
constexpr int16_t kQuestionManquantsDansBibliotheques = 223;
constexpr int kSwitchAutoSave = 5;  // 'asav'
constexpr int64_t kTicksAutoSave = 600;

int64_t Ticks() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000000;
}

// What a read ended as.
enum class Lu { Natif, Autre, Echec };

bool Extension(const std::filesystem::path& file, std::initializer_list<const char*> liste) {
    const std::string nom = file.filename().string();
    const size_t point = nom.rfind('.');
    if (point == std::string::npos)
        return false;
    const std::string ext = nom.substr(point);
    return std::any_of(liste.begin(), liste.end(), [&](const char* e) { return ext == e; });
}

// The progress of a long read: a window with a bar once the read has taken
// half a second, Escape (through the keyboard poll) or its Cancel button
// stop it.
class SuiviLectureDocument {
public:
    explicit SuiviLectureDocument(const std::string& nom) : fNom(nom) {
        gCourant = this;
        fAncien = DocumentBDD::GetSuiviLecture();
        DocumentBDD::SetSuiviLecture(&Rappel);
        KbArretStart(0);
        fDebut = std::chrono::steady_clock::now();
    }
    ~SuiviLectureDocument() {
        KbArretEnd();
        DocumentBDD::SetSuiviLecture(fAncien);
        gCourant = nullptr;
    }
    bool Arrete() const { return fArrete; }

private:
    static bool Rappel(int32_t lus, int32_t total, const char* libelle) {
        return gCourant == nullptr || gCourant->Suivre(lus, total, libelle);
    }
    bool Suivre(int32_t lus, int32_t total, const char* libelle) {
        // Every 4096 records: cheap enough for a million of them.
        if ((lus & 4095) != 0 && lus != total)
            return true;
        if (KbArret() != 0 || (fFenetre && fFenetre->wasCanceled())) {
            fArrete = true;
            return false;
        }
        if (QApplication::instance() == nullptr)
            return true;
        if (!fFenetre && std::chrono::steady_clock::now() - fDebut > std::chrono::milliseconds(500)) {
            fFenetre = std::make_unique<QProgressDialog>(QString(), QStringLiteral("Stop"), 0, 1000);
            fFenetre->setWindowModality(Qt::NonModal);
            fFenetre->setMinimumDuration(0);
            fFenetre->show();
        }
        const std::string_view dit = libelle != nullptr ? libelle : "";
        if (fFenetre && (fFenetre->labelText().isEmpty() || dit != fLibelle)) {
            // What the reader says it is doing goes under the file's name.
            fLibelle = dit;
            std::string texte = "Reading \u201C" + fNom + "\u201D\u2026 (Esc stops)";
            if (!fLibelle.empty())
                texte += "\n" + pf::MacRomanToUtf8(fLibelle);
            fFenetre->setLabelText(QString::fromStdString(texte));
        }
        if (fFenetre)
            fFenetre->setValue(total > 0 ? static_cast<int>(int64_t(lus) * 1000 / total) : 0);
        return true;
    }

    static inline SuiviLectureDocument* gCourant = nullptr;
    std::string fNom;
    DocumentBDD::SuiviLecture fAncien = nullptr;
    std::chrono::steady_clock::time_point fDebut;
    std::unique_ptr<QProgressDialog> fFenetre;
    std::string fLibelle;
    bool fArrete = false;
};

}  // namespace

void TKivDoc::SetImportateurAnciens(Importateur importer) { gImportateurAnciens = importer; }
void TKivDoc::SetPontDWG(Importateur bridge) { gPontDWG = bridge; }
TKivDoc::Importateur TKivDoc::GetImportateurAnciens() { return gImportateurAnciens; }
TKivDoc::Importateur TKivDoc::GetPontDWG() { return gPontDWG; }

void TKivDoc::SetLecteurImport(int16_t format, Importateur reader) {
    if (format == kFormatAncien || format == kFormatPointsTexte)
        gLecteursImport[format - kFormatAncien] = reader;
}

TKivDoc::Importateur TKivDoc::GetLecteurImport(int16_t format) {
    return format == kFormatAncien || format == kFormatPointsTexte ? gLecteursImport[format - kFormatAncien]
                                                                    : nullptr;
}

namespace {

// A line of a DXF file without its spaces and end of line.
std::string_view Nettoyee(std::string_view ligne) {
    while (!ligne.empty() && std::isspace(static_cast<unsigned char>(ligne.front())))
        ligne.remove_prefix(1);
    while (!ligne.empty() && std::isspace(static_cast<unsigned char>(ligne.back())))
        ligne.remove_suffix(1);
    return ligne;
}

// Whether the start of a file is that of a text DXF: comments (group 999),
// then group 0 with SECTION.
bool DebutDXF(std::string_view debut) {
    std::vector<std::string_view> lignes;
    while (!debut.empty() && lignes.size() < 64) {
        const size_t fin = debut.find('\n');
        lignes.push_back(Nettoyee(debut.substr(0, fin)));
        debut.remove_prefix(fin == std::string_view::npos ? debut.size() : fin + 1);
    }
    size_t i = 0;
    while (i + 1 < lignes.size() && lignes[i] == "999")
        i += 2;
    return i + 1 < lignes.size() && lignes[i] == "0" && lignes[i + 1] == "SECTION";
}

// Whether the start of a file is the version word of a DWG: "AC" then four
// digits ("AC1015"), or the oldest ones' "AC1.50", "AC2.10".
bool DebutDWG(std::string_view debut) {
    if (debut.size() < 6 || debut.substr(0, 2) != "AC")
        return false;
    for (size_t i = 2; i < 6; ++i)
        if (!std::isdigit(static_cast<unsigned char>(debut[i])) && !(i == 3 && debut[i] == '.'))
            return false;
    return true;
}

}  // namespace

int16_t TKivDoc::FormatDuFichier(const std::filesystem::path& file) {
    {
        TKivFile f(kTypeDessin, FourCharCode("KIV1"));
        f.Specify(file);
        if (f.OpenDataFork(pf::fsRdPerm) == 0) {
            FileHead head;
            const bool natif = head.Read(&f) == 0 &&
                               (head.IsCompatible(gPrefDataHead) || head.IsCompatible(gPrefDataHeadLay));
            f.CloseDataFork();
            if (natif)
                return kFormatNatif;
        }
    }
    std::string debut(4096, '\0');
    {
        std::ifstream in(file, std::ios::binary);
        in.read(debut.data(), static_cast<std::streamsize>(debut.size()));
        debut.resize(in ? debut.size() : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    if (DebutDWG(debut))
        return kFormatDWG;
    if (std::string_view(debut).starts_with("AutoCAD Binary DXF") || DebutDXF(debut))
        return kFormatDXF;
    if (Extension(file, {".txt", ".TXT"}))
        return kFormatPointsTexte;
    return kFormatAncien;
}

void TKivDoc::SetExporteur(int16_t format, Exporteur writer) {
    if (format > kFormatNatif && format <= kFormatDernier)
        gExporteurs[format] = writer;
}

TKivDoc::Exporteur TKivDoc::GetExporteur(int16_t format) {
    return format > kFormatNatif && format <= kFormatDernier ? gExporteurs[format] : nullptr;
}

void TKivDoc::SetFichierStylesTexte(FichierStylesTexte file) { gFichierStylesTexte = file; }

TKivDoc::FichierStylesTexte TKivDoc::GetFichierStylesTexte() { return gFichierStylesTexte; }

bool TKivDoc::DoRead(const std::filesystem::path& file) {
    if (!fBase)
        return false;
    WriteJournalES(file.string().c_str(), "Read");
    gNiveau = gNiveauBuf = gNiveauMax = 0;
    std::fill(std::begin(gElemBddListeNotFound), std::end(gElemBddListeNotFound), 0);
    for (int32_t* manquants : {gAccessoireNotFound, gHuisserieNotFound, gAccessoire2NotFound})
        manquants[0] = manquants[1] = 0;

    fBase->Vider();
    fEchecLecture.clear();
    int16_t err = 0;
    Lu lu = Lu::Echec;
    // The libraries this document names cannot read the document again.
    DocumentBDD::LectureEnCours enCours(file);
    {
        SuiviLectureDocument suivi(file.filename().string());
        TKivFile f(kTypeDessin, FourCharCode("KIV1"));
        f.Specify(file);
        const Importateur lecteur = GetLecteurImport(fFormatLu);
        const bool importe = fFormatLu == kFormatDWG || fFormatLu == kFormatDXF || lecteur != nullptr;
        err = importe ? -1 : f.OpenDataFork(pf::fsRdPerm);
        if (err == 0) {
            FileHead head;
            if (head.Read(&f) == 0 && head.IsCompatible(gPrefDataHead)) {
                // A native file that fails is not offered to other readers.
                err = DocumentBDD::ReadKiVFile(*fBase, &f, this);
                lu = err == 0 ? Lu::Natif : Lu::Echec;
            } else {
                err = -1;
            }
            f.CloseDataFork();
        }
        if (lu == Lu::Echec && err == -1 && !suivi.Arrete()) {
            // Not native: the older drawings, then the extension.
            fBase->Vider();
            if (lecteur != nullptr) {
                err = lecteur(*this, file);
                if (err == 0) {
                    lu = Lu::Autre;
                    fBase->CalculEncombrement(true);
                }
            } else if (!importe && gImportateurAnciens != nullptr && gImportateurAnciens(*this, file) == 0) {
                lu = Lu::Autre;
                err = 0;
            } else if (!importe && Extension(file, {".pdf", ".PDF", ".jpg", ".JPG", ".png", ".PNG"})) {
                lu = Lu::Autre;
                err = 0;
            } else if (importe || Extension(file, {".DWG", ".dwg", ".DXF", ".dxf"})) {
                err = gPontDWG != nullptr ? gPontDWG(*this, file) : -1;
                if (err == 0) {
                    lu = Lu::Autre;
                    fBase->CalculEncombrement(true);
                }
            }
        }
        if (suivi.Arrete())
            err = DocumentBDD::kLectureArretee;
    }
    if (lu == Lu::Echec) {
        if (err == 0)
            err = -1;
        fBase->Vider();
        if (gNiveau == 0 && err != DocumentBDD::kLectureArretee) {
            if (!fEchecLecture.empty())
                Question1("%s", fEchecLecture.c_str());
            else
                Question1(kQuestionIlisible);
        }
        fEchecLecture.clear();
        return false;
    }
    FinLecture(file, lu == Lu::Natif);
    SignalerBibliothequesManquantes();
    // The tool that was active when the document was saved becomes active
    // again.
    // The tool active when the file was saved comes back; the number comes
    // from the file, so only a command the program has a tool for is posted.
    const int32_t outil = fBase->commandeActive;
    FabriqueFonctions* fabrique = GetFabriqueFonctions();
    if (lu == Lu::Natif && outil > 0 && outil <= INT16_MAX && fabrique != nullptr &&
        fabrique->Connait(static_cast<int16_t>(outil)))
        PostCommand(outil);
    return true;
}

void TKivDoc::SignalerBibliothequesManquantes() {
    // They only inform: the document is read all the same.
    const bool acc3 = gAccessoireNotFound[0] > 0, hui = gHuisserieNotFound[0] > 0;
    if (acc3 && hui)
        Question1(kQuestionAccHuiManquants);
    else if (acc3)
        Question1(kQuestionAccManquants);
    else if (hui)
        Question1(kQuestionHuiManquants);
    if (gAccessoire2NotFound[0] > 0)
        Question1(kQuestionAcc2Manquants);
    if (gAccessoireNotFound[1] > 0 || gHuisserieNotFound[1] > 0 || gAccessoire2NotFound[1] > 0)
        Question1(kQuestionManquantsDansBibliotheques);
}

void TKivDoc::FinLecture(const std::filesystem::path& file, bool natif) {
    if (natif) {
        fPrefs->fPrefAff->fForceCouleur = fBase->CouleurForcee() ? 1 : 0;
        fPrefs->fPrefAff->fCouleur.Set(fBase->GetCouleurForcee());
    }
    fBase->ForceInListe();
    if (fRememberLastOpen && gNiveau == 0) {
        // At most 63 characters of the name, as stored.
        const std::string nom = kiv::platform::Utf8ToMacRoman(file.filename().string()).substr(0, 63);
        unsigned char pascal[64];
        pascal[0] = static_cast<unsigned char>(nom.size());
        std::memcpy(pascal + 1, nom.data(), nom.size());
        SaveLastOpen(kiv::platform::kPosixVolume, kiv::platform::FolderIdOf(file.parent_path()), pascal);
    }
    // The lists in the order the preferences sort them by.
    const TriParam& tri = *fPrefs->fTriParam;
    if (ListeTrier* l = fBase->GetDrawingListe())
        l->Trier(tri.fTriDessins);
    if (ListeTrier* l = fBase->GetListeCalque())
        l->Trier(tri.fTriCalques);
    if (ListeTrier* l = fBase->GetCoupeListe())
        l->Trier(tri.fTriCoupes);
    fVueStockee = natif;
    if (!natif) {
        // Bound to no file: a save asks where, and never writes a native
        // document over the picture or drawing that was read. The title
        // drops the file's extension, so that neither the window nor the
        // name a save proposes passes the document off as that file.
        SetFile({});
        if (!file.stem().empty())
            SetTitle(file.stem().string());
    }
    fBase->Modified(0);
    Tracer(1);
}

namespace {

// The extension a copy in `format` takes ("" for the native document).
const char* ExtensionFormat(int16_t format) {
    static const char* const kExtensions[] = {"", "", ".DWG", ".DXF", ".PICT", ".jpg", ".PICT",
                                              ".TXT", ".HPGL2", ".Q3DB", ".Q3DT", ".WRL", ".DXF"};
    return format >= TKivDoc::kFormatDWG && format <= TKivDoc::kFormatDernier ? kExtensions[format] : "";
}

}  // namespace

std::string TKivDoc::NomDessin() const {
    // The file's name rather than the title, which may carry the folder
    // that tells two windows apart; the native extension dropped.
    std::string nom = !IsUntitled() && !File().filename().empty() ? File().filename().string() : Title();
    for (const std::string_view fin : {".kivl", ".kiv"})
        if (nom.size() > fin.size() && FinitPar(nom, fin)) {
            nom.resize(nom.size() - fin.size());
            break;
        }
    return nom;
}

std::string TKivDoc::NomPropose(int16_t format) const {
    // A copy in another format is named for the drawing: "plan.kiv"
    // proposes "plan.WRL".
    if (format < kFormatDWG || format > kFormatDernier)
        return Title();
    return NomDessin() + ExtensionFormat(format);
}

std::string TKivDoc::PlacePropose(const std::string& nom) const {
    // Beside the document's file, where it has one.
    if (IsUntitled() || File().parent_path().empty())
        return nom;
    return (File().parent_path() / nom).string();
}

int16_t TKivDoc::DoWrite(const std::filesystem::path& file, int16_t format) {
    if (!fBase)
        return -1;
    SetAnnexparam();
    SetPalPrefsKiv();
    switch (format) {
        case kFormatNatif:
            return DocumentBDD::SaveDocument(*fBase, file, IsLayout());
        default: {
            // The exports: plain text files, never a native header. The
            // writer fills a new file beside the chosen one, which takes its
            // place only once written whole.
            const Exporteur writer = GetExporteur(format);
            if (writer == nullptr)
                return kFormatIndisponible;
            return SaveByReplacing(file, ".kivsave", FourCC("TEXT"), FourCC("KIV1"),
                                   [this, writer](TKivFile* f) { return writer(*this, f); });
        }
    }
}

void TKivDoc::SetAnnexparam() {
    if (!fBase)
        return;
    fBase->commandeActive = ActiveToolCommand();
    TDessin* dessin = GetDessin();
    if (dessin == nullptr)
        return;
    ContexteVue& vue = *dessin;
    fBase->indexPhoto = vue.GetIndexPhoto();
    // The viewpoint as the view has it now: the projection plane's origin,
    // the observer of picking, and the scale and window in use.
    XVecteur3 normale;
    vue.GetPlanProj(fBase->photo.cible, normale);
    fBase->photo.oeil = vue.GetObsClic();
    XPoint2 origine;
    vue.GetEchelle(origine, fBase->photo.numerateur, fBase->photo.denominateur);
    fBase->photo.origineX = origine.x;
    fBase->photo.origineY = origine.y;
    vue.GetPlanTravail(fBase->origineTravail, fBase->normaleTravail);
}

void TKivDoc::RestaurerVue() {
    TDessin* dessin = fBase ? GetDessin() : nullptr;
    auto* view = dynamic_cast<TKiVView*>(GetKiVView());
    if (dessin == nullptr || view == nullptr)
        return;
    ContexteVue& vue = *dessin;
    const XVecteur3& n = fBase->normaleTravail;
    const XPoint3& o = fBase->origineTravail;
    const bool fini = std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) && std::isfinite(o.x) &&
                      std::isfinite(o.y) && std::isfinite(o.z);
    if (fini && (n.x != 0 || n.y != 0 || n.z != 0))
        vue.SetPlanTravail(o, n);
    // A viewpoint whose eye is its target was never stored (the database's
    // default): the view keeps the scale of the preferences.
    const PhotoBDD& p = fBase->photo;
    const bool stockee = p.oeil.x != p.cible.x || p.oeil.y != p.cible.y || p.oeil.z != p.cible.z;
    if (stockee && p.numerateur > 0 && p.denominateur > 0 && std::isfinite(p.origineX) && std::isfinite(p.origineY)) {
        vue.SetScale(XPoint2(p.origineX, p.origineY), p.numerateur, p.denominateur, 0);
        // The projection of the slot the document was saved in, from the
        // stored eye and target: a perspective opens as a perspective.
        const auto fini3 = [](const XPoint3& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); };
        if (fBase->indexPhoto >= 0 && fBase->indexPhoto <= 6 && fini3(p.oeil) && fini3(p.cible))
            vue.InitProjectionPhoto(fBase->indexPhoto, Photo(p.cible, p.oeil, p.numerateur, p.denominateur,
                                                             XPoint2(p.origineX, p.origineY)));
    }
    // Scroll bars and a redraw for the window now in use.
    view->SetDrawArea(false);
}

namespace {

void SignalerEchec(const std::string& titre, int16_t err) {
    if (err == TKivDoc::kFormatIndisponible)
        Question1("Saving in this format is not available.");
    else if (err == TKivDoc::kExportSansImage)
        Question1("\"%s\" was not saved: there is no picture to export.", titre.c_str());
    else
        Question1("\"%s\" could not be saved (error %d). The file on the disk was left as it was.", titre.c_str(),
                  static_cast<int>(err));
}

}  // namespace

bool TKivDoc::Save() {
    if (IsUntitled())
        return SaveAs();
    const int16_t err = DoWrite(File(), kFormatNatif);
    if (err != 0) {
        SignalerEchec(Title(), err);
        return false;
    }
    WriteJournalES(File().filename().string().c_str(), "Save");
    return true;
}

pf::FileKind TKivDoc::SorteDeFichier() const {
    return IsLayout() ? pf::FileKind{"KiV page layouts", ".kivl"} : pf::FileKind{"KiV drawings", ".kiv"};
}

bool TKivDoc::SaveAs() {
    if (TWindow* w = GetKiVWin())
        w->Select();
    const pf::FileKind sorte = SorteDeFichier();
    std::string propose = IsUntitled() ? Title() : File().filename().string();
    if (std::filesystem::path(propose).extension().empty())
        propose += sorte.extension;
    std::filesystem::path chosen;
    if (pf::GetUserInteraction().SaveFileOfKind("Save the document as:", PlacePropose(propose), sorte, chosen) !=
        pf::DialogResult::Chosen)
        return false;
    // A name typed without an extension gets the document's; the file of
    // that name is only replaced with the user's word.
    if (chosen.extension().empty() && !chosen.filename().empty()) {
        chosen += sorte.extension;
        std::error_code ec;
        if (std::filesystem::exists(chosen, ec)) {
            const std::string question =
                "\u201C" + chosen.filename().string() + "\u201D already exists. Do you want to replace it?";
            pf::DialogLocation closedAt;
            if (pf::GetUserInteraction().Question(kiv::qt::kQuestionTextTemplate, question, std::nullopt,
                                                  closedAt) != pf::kCommandOK)
                return false;
        }
    }
    const int16_t err = DoWrite(chosen, kFormatNatif);
    if (err != 0) {
        SignalerEchec(chosen.filename().string(), err);
        return false;
    }
    SetFile(chosen);
    SetTitle(TitreDistinct(chosen.filename().string()));
    if (TWindow* w = GetKiVWin())
        w->setWindowTitle(QString::fromStdString(Title()));
    WriteJournalES(chosen.filename().string().c_str(), "Save");
    return true;
}

namespace {

// The save dialog's message of an export format.
int16_t MessageFormat(int16_t format) {
    switch (format) {
        case TKivDoc::kFormatDXF: return 190;
        case TKivDoc::kFormatDWG: return 191;
        case TKivDoc::kFormatPICTbmp: return 192;
        case TKivDoc::kFormatMetre: return 193;
        case TKivDoc::kFormatHPGL2: return 194;
        case TKivDoc::kFormatQ3DB: return 195;
        case TKivDoc::kFormatQ3DT: return 196;
        case TKivDoc::kFormatPICTvec: return 197;
        case TKivDoc::kFormatVRML: return 198;
        case TKivDoc::kFormatDXFBinaire: return 1120;
        default: return 199;
    }
}

}  // namespace

bool TKivDoc::SaveCopy(int16_t format) {
    std::filesystem::path chosen;
    const std::string prompt = format == kFormatNatif ? std::string("Save a copy of the document as:")
                                                      : std::string(GetKivMessage(MessageFormat(format)));
    if (pf::GetUserInteraction().SaveFile(prompt, PlacePropose(NomPropose(format)), chosen) !=
        pf::DialogResult::Chosen)
        return false;
    return EcrireCopie(chosen, format);
}

bool TKivDoc::Exporter() {
    std::vector<int16_t> formats;
    std::vector<pf::FileFormatChoice> choix;
    // The drawings for other CAD programs come after the pictures and texts.
    std::vector<int16_t> ordre;
    for (int16_t f = kFormatDWG; f <= kFormatDernier; ++f)
        if (f != kFormatDWG && f != kFormatDXF && f != kFormatDXFBinaire)
            ordre.push_back(f);
    for (int16_t f : {kFormatDXF, kFormatDXFBinaire, kFormatDWG})
        ordre.push_back(f);
    for (int16_t f : ordre) {
        // The 3D scenes have no writer to offer.
        if (GetExporteur(f) == nullptr || f == kFormatQ3DB || f == kFormatQ3DT)
            continue;
        std::string libelle = GetKivMessage(MessageFormat(f));
        while (!libelle.empty() && (libelle.back() == ':' || libelle.back() == ' '))
            libelle.pop_back();
        formats.push_back(f);
        choix.push_back({libelle, ExtensionFormat(f)});
    }
    if (formats.empty()) {
        Question1("Saving in this format is not available.");
        return false;
    }
    size_t n = 0;
    std::filesystem::path chosen;
    // The dialog gives the name the chosen format's extension.
    if (pf::GetUserInteraction().SaveFileInFormat("Export the drawing as:", PlacePropose(NomDessin()), choix, n,
                                                  chosen) !=
            pf::DialogResult::Chosen ||
        n >= formats.size())
        return false;
    return EcrireCopie(chosen, formats[n]);
}

bool TKivDoc::EcrireCopie(const std::filesystem::path& chosen, int16_t format) {
    // The document stays bound to its own file and keeps its changes.
    const bool modifie = IsChanged();
    const int16_t err = DoWrite(chosen, format);
    fBase->Modified(modifie ? 1 : 0);
    if (err == kExportAbandonne)
        return false;
    if (err != 0) {
        SignalerEchec(chosen.filename().string(), err);
        return false;
    }
    return true;
}

bool TKivDoc::Revert() {
    if (IsUntitled() || !fBase)
        return false;
    const std::filesystem::path file = File();
    if (IsChanged()) {
        const std::string question = "Revert \u201C" + Title() +
                                     "\u201D to the version saved on the disk? The changes made since are lost.";
        pf::DialogLocation closedAt;
        if (pf::GetUserInteraction().Question(kiv::qt::kRevertTemplate, question, std::nullopt, closedAt) !=
            pf::kCommandOK)
            return false;
    }
    WriteJournalES(file.string().c_str(), "Read");
    // Read into a database of its own, which takes the place of the
    // document's only once read whole: a file that cannot be read back
    // loses nothing.
    auto relue = std::make_unique<BaseDD>();
    if (relue->IBaseDD(this, 1, 1) != 0)
        return false;
    int16_t err = -1;
    bool arrete = false;
    {
        SuiviLectureDocument suivi(file.filename().string());
        TKivFile f(kTypeDessin, FourCharCode("KIV1"));
        f.Specify(file);
        if (f.OpenDataFork(pf::fsRdPerm) == 0) {
            FileHead head;
            if (head.Read(&f) == 0 && head.IsCompatible(gPrefDataHead))
                err = DocumentBDD::ReadKiVFile(*relue, &f, this);
            f.CloseDataFork();
        }
        arrete = suivi.Arrete();
    }
    if (err != 0 || arrete) {
        if (!arrete)
            Question1(kQuestionIlisible);
        return false;
    }
    fBase.swap(relue);
    relue.reset();
    FinLecture(file, true);
    return true;
}

bool TKivDoc::IsChanged() const { return fBase && const_cast<BaseDD&>(*fBase).IsModified(); }

void TKivDoc::ResetAutoSaveClock() { gDernierAutoSave = 0; }

void TKivDoc::AutoSave() {
    const int64_t maintenant = Ticks();
    if (gDernierAutoSave != 0 && maintenant - gDernierAutoSave <= kTicksAutoSave)
        return;
    gDernierAutoSave = maintenant;
    if (IsChanged() && !IsUntitled() && gPref != nullptr && gPref->fSwitches9[kSwitchAutoSave] != 0)
        PostCommand(kCmdEnregistrer);
}
