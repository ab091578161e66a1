// The user's application preferences, shared by every document: colours of
// the work plane, the selection and the background, interface switches, the
// automatic-save setting, where accessory libraries are looked for, the area
// and volume units, the importer settings, the list of length units with the
// current one, and one window frame shared by all documents.
//
// Built at launch from the built-in defaults and the file "KiVUserApp.prf"
// of the preferences folder, reached through gPref, written back at exit.
#pragma once

#include <cstdint>
#include <filesystem>

#include "foundation/TKivFile.h"
#include "foundation/TObject.h"
#include "platform/LongRect.h"
#include "values/ELBDD.h"
#include "values/EValue.h"
#include "values/ElemParam.h"

class PrefDess;
class UniteListe;

// Settings of the importer of older drawings.
class ImportParam : public TObject {
public:
    // The font table, when it exists, gives the fonts: "Times" first, the
    // font of reference 0 second.
    ImportParam();
    KIV_PARAM_OPERATIONS

    EReel fRapport;           // 'rapp' scale ratio
    ELBDD fLongueur;
    EShort fPolice1;          // 'pol1'
    EShort fPolice2;          // 'pol2'
    // Which kinds are imported: 'line', 'circ', 'text', 'cota', 'acce',
    // 'huis', 'area', 'bloc', 'open'.
    uint8_t fImporter[9];
};

// Settings of the DWG/DXF import.
class DWGDXFParam : public TObject {
public:
    DWGDXFParam();
    KIV_PARAM_OPERATIONS

    uint8_t fOctet1;
    int32_t fUnites;          // 'metr' 1, 'engl' 2, 'auto' 3
    EReel fIprm;              // 'iprm'
    uint8_t fOctet2;
    EReel fReel2;
};

// Names of the preference folder and of the application preference file.
inline constexpr char PreferenceFolder[] = "KiV";
inline constexpr char PreferenceAppFile[] = "KiVUserApp.prf";

// Header of the application preference file.
extern const FileHead gPrefUserAppHead;

class PreferenceApp {
public:
    static constexpr int kTailleTexte = 256;

    // The members with their kinds' defaults, an empty text and no owned
    // objects.
    PreferenceApp();
    ~PreferenceApp();
    PreferenceApp(const PreferenceApp&) = delete;
    PreferenceApp& operator=(const PreferenceApp&) = delete;

    // The built-in defaults and the owned objects, with the preset units.
    // Non-zero when an owned object cannot be had or the list filled.
    int16_t InitPreference();

    // The file: header, colours, text, switches, paths, reals, unit, options,
    // importer settings, the unit list chunk and 'FINI'. The OR of the results.
    int16_t Write(TKivFile* file);
    // -1 when the file is not an application preference file of this
    // version or is damaged or cut short; the set is then partly read.
    int16_t Read(TKivFile* file);

    // Reads the file at `path` over this set; -1 or the open code on failure.
    int16_t LireFichier(const std::filesystem::path& path);
    // Writes this set to `path` through a new file of the same folder that
    // then takes the old one's place: a failure leaves the old file whole
    // and is returned.
    int16_t EcrireFichier(const std::filesystem::path& path);

    // At launch: gPref from the defaults and the user's file; a missing or
    // unreadable file gives the defaults. -1 when no set can be had.
    static int16_t InitGlobalsPrefsKiv();
    // At exit: writes gPref to the user's file, then deletes it. The code of
    // a failed save (the old file is then left as it was), else 0.
    static int16_t ReleaseGlobalsPrefsKiv();
    // Path of the user's application preference file.
    static std::filesystem::path CheminFichier();
    // Whether the application preferences ask to swap the option key
    // ('iopt'): the answer the launch gives IsKivOptionKeyDown. False
    // without preferences.
    static bool OptionInversee();

    EULong fCouleurPlan;        // 'wpcl' work plane
    EULong fCouleurSelection;   // 'slcl' selected elements
    EULong fCouleurFond;        // 'coul' background of the views
    EULong fCouleurBoite;       // 'cbox'
    EULong fCouleurCret;        // 'cret'
    char fTexte[kTailleTexte];  // up to 255 characters
    uint8_t fSwitches[6];       // 1st 'pafo', 2nd 'dbcp', 3rd 'orgr', 5th 'ispb'
    EReel fFlus;                // 'flus'
    EReel fKbar;                // 'kbar'
    PrefDess* fPrefDess;        // drawing mode of new views; not stored
    ImportParam* fImport;
    DWGDXFParam* fDWGDXF;
    EULong fUniteCourante;      // 'LIST' position of the current unit in the list
    int32_t fSystemeUnites;     // 'met2' 0, 'foo2' 1, 'yar2' 2
    int32_t fOptionSurface;     // area texts of rooms
    int32_t fOptionVolume;      // volume texts of rooms
    int32_t fOption4;
    UniteListe* fUnites;
    int32_t fDessinSelection;   // not stored
    int32_t fChemins3D;         // 'appl' 0, 'file' 1, 'abso' 2
    int32_t fChemins2D;         // 'app2' 0, 'fil2' 1, 'abs2' 2
    // 'iopt' swap the option key, 'csav' leave the parameters out of saved
    // documents, 'beep', 'palo', 'nobp' no sound with messages, 'asav'
    // automatic saving; three without control.
    uint8_t fSwitches9[9];
    CLongRect_AC fCadrePartage; // frame 8 of every document; not stored

private:
    void Liberer();
};

// The application preferences from launch to exit; null otherwise.
extern PreferenceApp* gPref;

// The version of the DWG/DXF export (2 AC1024, 3 AC1021, 4 AC1018, 5
// AC1015, 6 AC1014, 7 AC1012, 8 AC1009; any other value the newest the kit
// writes), 1 at start. Not stored with the preferences.
extern EShort gOdExportVersion;
