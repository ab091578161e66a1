/*
 * Builds, loads and saves the application-wide preferences held by gPref. InitGlobalsPrefsKiv
 * creates the object, fills in defaults and then overlays the preference file, going back to plain
 * defaults if loading fails; ReleaseGlobalsPrefsKiv saves the object and destroys it. Read and
 * Write are separate hand-written sequences over the same layout, so a member added or moved in
 * one must be changed likewise in the other. Both need the sub-blocks that InitPreference
 * allocates and return -1 without them.
 */
#include "values/PreferenceApp.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

#include "foundation/KivLog.h"
#include "foundation/TFileName.h"
#include "platform/DataFork.h"
#include "platform/Folders.h"
#include "values/ParamFichier.h"
#include "values/ParamServices.h"
#include "values/PrefSnap.h"
#include "values/UniteListe.h"

namespace pf = kiv::platform;
using kiv::values::CouleurPalette;

PreferenceApp* gPref = nullptr;
EShort gOdExportVersion(1);

// Write puts this head first and Read refuses a file whose head does not compare equal, so
// changing a field here can make existing files load as defaults.
const FileHead gPrefUserAppHead(FourCC("pref"), FourCC("KIV1"), FourCC("USRA"), FourCC("0001"), FourCC("2005"),
                                FourCC("0012"), FourCC("0003"), 0);

namespace {

constexpr uint32_t kTypePref = FourCC("pref");
constexpr uint32_t kCreateur = FourCC("KIV1");
constexpr uint32_t kTagFin = FourCC("FINI");

// The unit the application preferences hold, for the unit list's records.
uint32_t NumeroUniteApplication() { return gPref != nullptr ? gPref->fUniteCourante.Get() : 0; }

}  // namespace

// ---------------------------------------------------------------- ImportParam

ImportParam::ImportParam() : fImporter{1, 1, 1, 1, 1, 1, 1, 1, 1} {
    fRapport = EReel(1);
    fLongueur = ELBDD(1000);
    fPolice1 = EShort(1);
    fPolice2 = EShort(1);
    kiv::values::ParamServices& services = kiv::values::GetParamServices();
    // Without a font table both font positions stay at 1. With one, a name that matches nothing
    // leaves 0 in fPolice1, by the contract of the service, not 1.
    if (services.FontesExistent()) {
        services.FonteNameToInd("Times", &fPolice1);
        services.FonteRefToInd(0, &fPolice2);
    }
}

template <class V>
void ImportParam::Parcourt(V& v) {
    v.Valeur(fRapport);
    v.Valeur(fLongueur);
    v.Valeur(fPolice1);
    v.Valeur(fPolice2);
    v.Octets(fImporter, 9);
}

KIV_PARAM_TRANSFERTS_SIMPLES(ImportParam)

// ---------------------------------------------------------------- DWGDXFParam

DWGDXFParam::DWGDXFParam() : fOctet1(0), fUnites(1), fOctet2(0) {
    fIprm = EReel(1);
    fReel2 = EReel(1);
}

template <class V>
void DWGDXFParam::Parcourt(V& v) {
    v.Valeur(fIprm);
    v.Valeur(fReel2);
    v.Entier(fUnites);
    // fOctet2 comes before fOctet1 in the file; putting them in numeric order would swap the two
    // bytes of existing files.
    v.Octets(&fOctet2, 1);
    v.Octets(&fOctet1, 1);
}

KIV_PARAM_TRANSFERTS_SIMPLES(DWGDXFParam)

// ---------------------------------------------------------------- PreferenceApp

PreferenceApp::PreferenceApp()
    : fTexte{},
      fSwitches{},
      fPrefDess(nullptr),
      fImport(nullptr),
      fDWGDXF(nullptr),
      fSystemeUnites(0),
      fOptionSurface(0),
      fOptionVolume(0),
      fOption4(0),
      fUnites(nullptr),
      fDessinSelection(0),
      fChemins3D(0),
      fChemins2D(0),
      fSwitches9{},
      fCadrePartage{} {}

PreferenceApp::~PreferenceApp() { Liberer(); }

// Nulling each pointer lets InitPreference call this and allocate again, and lets the destructor
// call it at any time without a double delete.
void PreferenceApp::Liberer() {
    delete fPrefDess;
    fPrefDess = nullptr;
    delete fImport;
    fImport = nullptr;
    delete fDWGDXF;
    fDWGDXF = nullptr;
    delete fUnites;
    fUnites = nullptr;
}

int16_t PreferenceApp::InitPreference() {
    fCouleurPlan = EULong(CouleurPalette(2));
    fCouleurSelection = EULong(CouleurPalette(4));
    fCouleurFond = EULong(CouleurPalette(15));
    fCouleurBoite = EULong(CouleurPalette(5));
    fCouleurCret = EULong(CouleurPalette(0));
    std::memset(fTexte, 0, sizeof fTexte);
    static constexpr uint8_t kSwitches[6] = {0, 1, 1, 0, 1, 0};
    std::memcpy(fSwitches, kSwitches, sizeof fSwitches);
    fFlus = EReel(1);
    fKbar = EReel(0.1);
    fUniteCourante = EULong(1);
    fSystemeUnites = 0;
    fOptionSurface = 1;
    fOptionVolume = 0;
    fOption4 = 1;
    fDessinSelection = 0;
    fChemins3D = 0;
    fChemins2D = 1;
    std::memset(fSwitches9, 0, sizeof fSwitches9);
    fCadrePartage = CLongRect_AC{};

    Liberer();
    fPrefDess = new PrefDess();
    fImport = new ImportParam();
    fDWGDXF = new DWGDXFParam();
    fUnites = new UniteListe();
    if (fPrefDess == nullptr || fImport == nullptr || fDWGDXF == nullptr || fUnites == nullptr) return -1;
    if (fUnites->IListe(UniteListe::kTag, nullptr, 10) != 0) return -1;
    return fUnites->AddSomeUnit();
}

// fPrefDess, fDessinSelection and fCadrePartage are not written, so the null test does not need
// fPrefDess; after a load they hold what InitPreference set.
int16_t PreferenceApp::Write(TKivFile* file) {
    if (file == nullptr || fImport == nullptr || fDWGDXF == nullptr || fUnites == nullptr) return -1;
    int16_t err = gPrefUserAppHead.Write(file);
    err |= fCouleurPlan.Write(file);
    err |= fCouleurSelection.Write(file);
    err |= fCouleurFond.Write(file);
    err |= fCouleurBoite.Write(file);
    err |= fCouleurCret.Write(file);

    // The forced terminator keeps strlen inside the field, so the stored length, which counts the
    // terminator, lies in the range 1 to kTailleTexte that Read accepts: an empty text gives 1, a
    // text of three characters gives 4.
    fTexte[kTailleTexte - 1] = 0;
    const int16_t n = static_cast<int16_t>(std::strlen(fTexte) + 1);
    err |= file->Write(n);
    err |= file->Write(fTexte, n);

    kiv::values::EcrivainParam w{file};
    w.Octets(fSwitches, 6);
    w.Entier(fChemins3D);
    w.Entier(fChemins2D);
    w.Octets(fSwitches9, 9);
    w.Valeur(fFlus);
    w.Valeur(fKbar);
    w.Valeur(fUniteCourante);
    w.Entier(fSystemeUnites);
    w.Entier(fOptionSurface);
    w.Entier(fOptionVolume);
    w.Entier(fOption4);
    err |= w.err;

    err |= fImport->Write(file);
    err |= fDWGDXF->Write(file);
    err |= fUnites->WriteListe(file, UniteListe::kTag);
    err |= file->Write(kTagFin);
    return err;
}

int16_t PreferenceApp::Read(TKivFile* file) {
    if (file == nullptr || fImport == nullptr || fDWGDXF == nullptr || fUnites == nullptr) return -1;
    FileHead head;
    if (head.Read(file) != 0 || head != gPrefUserAppHead) return -1;

    const uint32_t version = static_cast<uint32_t>(file->GetVersionFichier());
    // Members are overwritten as they arrive, so a failure from here on leaves the object half
    // loaded; InitGlobalsPrefsKiv then discards it and builds a fresh one.
    for (EULong* couleur : {&fCouleurPlan, &fCouleurSelection, &fCouleurFond, &fCouleurBoite, &fCouleurCret}) {
        if (couleur->Read(file) != 0) return -1;
        // A palette index of an old file becomes a colour; the bounds go
        // back to the full range.
        *couleur = EULong(ConvertFileColor(couleur->Get(), version));
    }

    int16_t n = 0;
    // The bounds protect the local buffer: a length of 0 would make texte[n - 1] write before it,
    // and one above kTailleTexte would overrun it.
    if (file->Read(&n) != 0 || n < 1 || n > kTailleTexte) return -1;
    char texte[kTailleTexte] = {};
    if (file->Read(texte, n) == 0) {
        // The text always ends inside its field.
        texte[n - 1] = 0;
        // The buffer starts zeroed and is copied whole, so a shorter text also clears the tail of
        // the old one. A failed read of the text keeps the old one and goes on.
        std::memcpy(fTexte, texte, sizeof fTexte);
    }

    // Results ignored here: a short file fails at the importer settings.
    kiv::values::LecteurParam r{file};
    r.Octets(fSwitches, 6);
    r.Entier(fChemins3D);
    r.Entier(fChemins2D);
    r.Octets(fSwitches9, 9);
    r.Valeur(fFlus);
    r.Valeur(fKbar);
    r.Valeur(fUniteCourante);
    r.Entier(fSystemeUnites);
    r.Entier(fOptionSurface);
    r.Entier(fOptionVolume);
    r.Entier(fOption4);

    if (fImport->Read(file) != 0 || fDWGDXF->Read(file) != 0) return -1;
    // The list tag is consumed and checked here, before ReadListe runs, whereas Write hands it to
    // WriteListe. The end tag then shows that the list's reader stopped where its writer did.
    uint32_t tag = 0;
    if (file->Read(&tag) != 0 || tag != UniteListe::kTag) return -1;
    if (fUnites->ReadListe(file) != 0) return -1;
    if (file->Read(&tag) != 0 || tag != kTagFin) return -1;
    // The current unit names a unit of the list read with it.
    fUnites->ForceInListe(&fUniteCourante);
    return 0;
}

int16_t PreferenceApp::LireFichier(const std::filesystem::path& path) {
    TKivFile file(kTypePref, kCreateur);
    file.Specify(path);
    int16_t err = file.OpenDataFork(pf::fsRdPerm);
    if (err != 0) return err;
    // The result is kept rather than returned at once, so that the fork is closed whether or not
    // Read succeeds.
    err = Read(&file);
    file.CloseDataFork();
    return err;
}

int16_t PreferenceApp::EcrireFichier(const std::filesystem::path& path) {
    return SaveByReplacing(path, ".new", kTypePref, kCreateur, [this](TKivFile* file) { return Write(file); });
}

bool PreferenceApp::OptionInversee() { return gPref != nullptr && gPref->fSwitches9[0] != 0; }

std::filesystem::path PreferenceApp::CheminFichier() { return pf::PreferenceFile(PreferenceAppFile); }

int16_t PreferenceApp::InitGlobalsPrefsKiv() {
    delete gPref;
    gPref = new (std::nothrow) PreferenceApp();
    if (gPref == nullptr) return -1;
    // Installed before InitPreference builds the unit list. The callback looks at gPref on each
    // call and answers 0 while there is none.
    ElemUnite::SetNumeroUniteApplication(&NumeroUniteApplication);
    int16_t err = gPref->InitPreference();
    if (err == 0) err = gPref->LireFichier(CheminFichier());
    if (err == 0) return 0;

    // No file, or one of another version or damaged: the built-in defaults.
    delete gPref;
    gPref = new (std::nothrow) PreferenceApp();
    if (gPref == nullptr) return -1;
    return gPref->InitPreference();
}

// A second call finds gPref null and returns 0 without saving. A failed save is logged and its
// error returned, but the object is still destroyed.
int16_t PreferenceApp::ReleaseGlobalsPrefsKiv() {
    if (gPref == nullptr) return 0;
    const int16_t err = gPref->EcrireFichier(CheminFichier());
    if (err != 0) KivPrintf("Application preferences not saved (error %d)", static_cast<int>(err));
    delete gPref;
    gPref = nullptr;
    ElemUnite::SetNumeroUniteApplication(nullptr);
    return err;
}
