// The application preferences and their file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ParamOutils.h"
#include "platform/Folders.h"
#include "platform/Memory.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/UniteListe.h"

namespace {

// Preferences, diagnostics and resources in the test's own folder.
class DossiersTest : public kiv::platform::Folders {
public:
    explicit DossiersTest(std::filesystem::path racine) : fRacine(std::move(racine)) {}
    std::filesystem::path PreferencesFolder() override { return Cree("prefs"); }
    std::filesystem::path DiagnosticFolder() override { return Cree("diag"); }
    std::filesystem::path ResourceFolder() override { return Cree("res"); }
    std::filesystem::path ApplicationFolder() override { return Cree("app"); }

private:
    // Each folder is made when it is first asked for and simply found again later, since
    // create_directories accepts one that exists. A caller can therefore write into the returned
    // path at once.
    std::filesystem::path Cree(const char* nom) {
        std::filesystem::create_directories(fRacine / nom);
        return fRacine / nom;
    }
    std::filesystem::path fRacine;
};

class PreferenceAppTest : public ParamFichierTest {
protected:
    // The base setup comes first because the default colours of a set are asked of the parameter
    // services it installs. The path is taken last, with the scratch folders already in force, so
    // that it lies inside them.
    void SetUp() override {
        ParamFichierTest::SetUp();
        dossiers = std::make_unique<DossiersTest>(dir);
        kiv::platform::SetFolders(dossiers.get());
        fichier = PreferenceApp::CheminFichier();
    }
    // gPref goes first, while the folders and services are still in place; deleting it does
    // nothing when a test has already released it. The folders are unset before dossiers is
    // destroyed, because SetFolders was given only a bare pointer to it.
    void TearDown() override {
        delete gPref;
        gPref = nullptr;
        ElemUnite::SetNumeroUniteApplication(nullptr);
        kiv::platform::SetFolders(nullptr);
        ParamFichierTest::TearDown();
    }

    std::vector<uint8_t> Contenu() const { return LireOctets(fichier); }
    void Remplace(const std::vector<uint8_t>& octets) const { EcrireOctets(fichier, octets); }
    // A set changed away from the defaults in every stored member kind.
    static void Modifie(PreferenceApp& p) {
        p.fCouleurPlan = EULong(0x123456u);
        p.fCouleurCret = EULong(12u);
        std::strcpy(p.fTexte, "Atelier");
        p.fSwitches[3] = 1;
        p.fChemins3D = 2;
        p.fChemins2D = 0;
        p.fSwitches9[5] = 1;
        p.fFlus.Set(2.5);
        p.fKbar.Set(0.25);
        p.fUniteCourante.Set(3);
        p.fSystemeUnites = 2;
        p.fOptionVolume = 1;
        p.fImport->fImporter[2] = 0;
        p.fDWGDXF->fUnites = 3;
        p.fCadrePartage = CLongRect_AC{1, 2, 3, 4};
    }
    // The stored members of two sets, as the file gives them.
    std::vector<uint8_t> Forme(PreferenceApp& p) { return Ecrit(p); }

    std::unique_ptr<DossiersTest> dossiers;
    std::filesystem::path fichier;
};

// Expected colours come from the test's services, where palette entry 2 is 0x100002 and entry 15
// is 0x10000F, so two swapped entries would show.
TEST_F(PreferenceAppTest, DefaultsOfTheSet) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    EXPECT_EQ(p.fCouleurPlan.Get(), services.ColorFromClut(2));
    EXPECT_EQ(p.fCouleurFond.Get(), services.ColorFromClut(15));
    EXPECT_EQ(p.fSwitches[1], 1);
    EXPECT_EQ(p.fSwitches[4], 1);
    EXPECT_EQ(p.fSwitches[5], 0);
    EXPECT_DOUBLE_EQ(p.fKbar.Get(), 0.1);
    EXPECT_EQ(p.fOptionSurface, 1);
    EXPECT_EQ(p.fOption4, 1);
    EXPECT_EQ(p.fChemins2D, 1);
    ASSERT_NE(p.fPrefDess, nullptr);
    EXPECT_EQ(p.fPrefDess->fMode, 1);
    ASSERT_NE(p.fUnites, nullptr);
    EXPECT_EQ(p.fUnites->GetNbElem(), static_cast<uint32_t>(UniteListe::kNbPresets));
    // The current unit 1 is centimetres.
    EXPECT_EQ(p.fUniteCourante.Get(), 1u);
    auto* unite = static_cast<ElemUnite*>(p.fUnites->GetElement(1));
    ASSERT_NE(unite, nullptr);
    EXPECT_NE(std::string(unite->GetUnitePtr()->GetNamePtr()).find("cm"), std::string::npos);
    p.fUnites->Unlock();
}

TEST_F(PreferenceAppTest, FileRoundTrips) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    Modifie(p);
    ASSERT_EQ(p.EcrireFichier(fichier), 0);
    EXPECT_FALSE(std::filesystem::exists(fichier.string() + ".new"));

    PreferenceApp lu;
    ASSERT_EQ(lu.InitPreference(), 0);
    ASSERT_EQ(lu.LireFichier(fichier), 0);
    // Equal bytes cover the members that Write stores, but say nothing of one it leaves out. The
    // single checks below catch that for a few members.
    EXPECT_EQ(Forme(lu), Forme(p));
    EXPECT_STREQ(lu.fTexte, "Atelier");
    EXPECT_EQ(lu.fCouleurCret.Get(), 12u);  // current version: no conversion
    EXPECT_EQ(lu.fUniteCourante.Get(), 3u);
    EXPECT_EQ(lu.fDWGDXF->fUnites, 3);
    // The shared window frame is not stored.
    EXPECT_EQ(lu.fCadrePartage, CLongRect_AC{});
}

// Offsets are added up field by field, so a moved or resized field upsets the checks after it.
// With the text "ab", the text count is at 92, the switches at 97, the current unit at 168 and the
// unit list at 319.
TEST_F(PreferenceAppTest, FileLayout) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    std::strcpy(p.fTexte, "ab");
    const std::vector<uint8_t> o = Forme(p);
    EXPECT_EQ(Lit32(o, 0), FourCC("pref"));
    EXPECT_EQ(Lit32(o, 8), FourCC("USRA"));
    EXPECT_EQ(Lit32(o, 24), FourCC("0003"));
    EXPECT_EQ(Lit32(o, 32), services.ColorFromClut(2));
    const size_t texte = 32 + 5 * 12;
    EXPECT_EQ(Lit16(o, texte), 3);
    EXPECT_EQ(o.at(texte + 2), 'a');
    EXPECT_EQ(o.at(texte + 4), 0);
    const size_t suite = texte + 2 + 3;
    EXPECT_EQ(o.at(suite + 1), 1);              // second switch
    EXPECT_EQ(Lit32(o, suite + 6 + 4), 1u);      // 2D library paths
    EXPECT_DOUBLE_EQ(LitDouble(o, suite + 6 + 8 + 9), 1);  // 'flus'
    const size_t unite = suite + 6 + 8 + 9 + 48;
    EXPECT_EQ(Lit32(o, unite), 1u);
    EXPECT_EQ(Lit32(o, unite + 12 + 4), 1u);     // area option
    const size_t liste = unite + 12 + 16 + 69 + 54;
    EXPECT_EQ(Lit32(o, liste), FourCC("UNIT"));
    EXPECT_EQ(Lit32(o, o.size() - 4), FourCC("FINI"));
}

TEST_F(PreferenceAppTest, LongestTextAndTextCounts) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    std::memset(p.fTexte, 'x', 255);
    p.fTexte[255] = 0;
    std::vector<uint8_t> o = Forme(p);
    const size_t texte = 32 + 5 * 12;
    EXPECT_EQ(Lit16(o, texte), 256);
    PreferenceApp lu;
    ASSERT_EQ(lu.InitPreference(), 0);
    EXPECT_EQ(Lit(lu, o), 0);
    EXPECT_EQ(std::strlen(lu.fTexte), 255u);

    // 300 is more than the 256 bytes of the longest text, 0 leaves no room even for the
    // terminator, and -1 would become a huge size if it were taken as unsigned.
    for (int16_t n : {int16_t{300}, int16_t{0}, int16_t{-1}}) {
        std::vector<uint8_t> faux = o;
        faux.at(texte) = static_cast<uint8_t>(n);
        // The count is made unsigned before the shift, so -1 gives the bytes 0xFF 0xFF and 300
        // gives 0x2C 0x01.
        faux.at(texte + 1) = static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8);
        PreferenceApp r;
        ASSERT_EQ(r.InitPreference(), 0);
        EXPECT_EQ(Lit(r, faux), -1) << n;
    }

    // A text without terminator in the file still ends inside its field.
    std::vector<uint8_t> sansFin = o;
    // This overwrites the stored terminator, at 92 + 2 + 255 = 349. A length of 255 after the read
    // means the reader puts a terminator there itself.
    sansFin.at(texte + 2 + 255) = 'y';
    PreferenceApp r;
    ASSERT_EQ(r.InitPreference(), 0);
    EXPECT_EQ(Lit(r, sansFin), 0);
    EXPECT_EQ(std::strlen(r.fTexte), 255u);
}

TEST_F(PreferenceAppTest, ForeignAndDamagedFilesAreRejected) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    const std::vector<uint8_t> o = Forme(p);
    // An empty text still stores its count and terminator, 2 + 1 bytes, which puts the list at
    // 317. The assertion below makes sure that the list case damages the tag and not some other
    // field.
    const size_t liste = 32 + 60 + 2 + 1 + 6 + 8 + 9 + 48 + 12 + 16 + 69 + 54;
    ASSERT_EQ(Lit32(o, liste), FourCC("UNIT"));

    struct Cas { const char* nom; size_t at; uint32_t valeur; };
    const Cas cas[] = {
        {"header version", 12, FourCC("0002")},
        {"header type", 8, FourCC("USRD")},
        {"list tag", liste, FourCC("LIST")},
        {"end tag", o.size() - 4, FourCC("FINJ")},
    };
    for (const Cas& c : cas) {
        std::vector<uint8_t> faux = o;
        Pose32(faux, c.at, c.valeur);
        PreferenceApp r;
        ASSERT_EQ(r.InitPreference(), 0);
        EXPECT_EQ(Lit(r, faux), -1) << c.nom;
    }
}

TEST_F(PreferenceAppTest, EveryTruncationIsRejected) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    Modifie(p);
    const std::vector<uint8_t> o = Forme(p);
    // Every cut inside the fixed part, then cuts across the unit list.
    PreferenceApp r;
    // The same set takes every shortened file, so a failed read has to leave it fit for the next
    // one.
    ASSERT_EQ(r.InitPreference(), 0);
    // Lengths 0 to 320 are tried one by one, then 361, 402 and so on in steps of 41. Such steps
    // can jump over the cut that loses a single byte, so that one is tried separately below.
    for (size_t n = 0; n < o.size(); n += (n < 320 ? 1 : 41)) {
        std::vector<uint8_t> court(o.begin(), o.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_NE(Lit(r, court), 0) << n;
    }
    std::vector<uint8_t> court(o.begin(), o.end() - 1);
    EXPECT_NE(Lit(r, court), 0);
}

TEST_F(PreferenceAppTest, CurrentUnitBeyondTheListIsBroughtIn) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    // The read succeeds all the same and falls back to unit 1, so an index past the list does not
    // cost the user the other preferences.
    p.fUniteCourante.Set(500);
    PreferenceApp lu;
    ASSERT_EQ(lu.InitPreference(), 0);
    EXPECT_EQ(Lit(lu, Forme(p)), 0);
    EXPECT_EQ(lu.fUniteCourante.Get(), 1u);
}

TEST_F(PreferenceAppTest, OldColoursAreConvertedAndTheirBoundsReset) {
    // Only values up to 255 from version 2 or older change: 9 becomes 0xCD0009, while the
    // services' palette colours, at 0x100000 and above, stay as they are.
    SetColorConversion([](uint32_t value, uint32_t version) -> uint32_t {
        return version <= 2 && value <= 255 ? 0xCD0000u + value : value;
    });
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    p.fCouleurBoite = EULong(9u);
    // The limit of 10 is far below the converted 0xCD0009. The read therefore has to widen the
    // bounds to the full 32-bit range, or the new value would lie outside them.
    p.fCouleurBoite.SetLimits(0, 10);
    const std::vector<uint8_t> o = Forme(p);
    PreferenceApp lu;
    ASSERT_EQ(lu.InitPreference(), 0);
    // The bytes are those of a current file; the version 2 passed here is what makes their colours
    // count as old.
    EXPECT_EQ(Lit(lu, o, nullptr, 2), 0);
    EXPECT_EQ(lu.fCouleurBoite.Get(), 0xCD0009u);
    EXPECT_DOUBLE_EQ(lu.fCouleurBoite.Max(), 4294967295.0);
}

TEST_F(PreferenceAppTest, LaunchWithoutFileGivesTheDefaults) {
    ASSERT_FALSE(std::filesystem::exists(fichier));
    EXPECT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    ASSERT_NE(gPref, nullptr);
    EXPECT_EQ(gPref->fUniteCourante.Get(), 1u);
    EXPECT_EQ(gPref->fUnites->GetNbElem(), static_cast<uint32_t>(UniteListe::kNbPresets));
}

TEST_F(PreferenceAppTest, ExitThenLaunchKeepsThePreferences) {
    ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    Modifie(*gPref);
    const std::vector<uint8_t> attendu = Forme(*gPref);
    EXPECT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
    EXPECT_EQ(gPref, nullptr);
    EXPECT_EQ(Contenu(), attendu);

    ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    ASSERT_NE(gPref, nullptr);
    EXPECT_STREQ(gPref->fTexte, "Atelier");
    EXPECT_EQ(Forme(*gPref), attendu);
}

TEST_F(PreferenceAppTest, LaunchWithADamagedFileGivesTheDefaults) {
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    Modifie(p);
    std::vector<uint8_t> o = Forme(p);
    // This drops the end tag and the six bytes before it. The text and the paths come much earlier
    // in the file and would already have been read, so the checks below show that a half-read set
    // does not become gPref.
    o.resize(o.size() - 10);
    Remplace(o);
    EXPECT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    ASSERT_NE(gPref, nullptr);
    EXPECT_STREQ(gPref->fTexte, "");
    EXPECT_EQ(gPref->fChemins3D, 0);
    EXPECT_DOUBLE_EQ(gPref->fFlus.Get(), 1);

    Remplace(std::vector<uint8_t>(100, 0x5A));
    EXPECT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    EXPECT_EQ(gPref->fUniteCourante.Get(), 1u);
}

TEST_F(PreferenceAppTest, FailedSaveLeavesTheOldFileAndIsReported) {
    ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    ASSERT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
    const std::vector<uint8_t> ancien = Contenu();
    ASSERT_FALSE(ancien.empty());

    // The new file cannot be made: something else holds its name.
    std::filesystem::create_directories(fichier.string() + ".new/occupe");
    ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    Modifie(*gPref);
    // The error is reported, yet the set is released all the same, and its unsaved changes are
    // lost.
    EXPECT_NE(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
    EXPECT_EQ(gPref, nullptr);
    EXPECT_EQ(Contenu(), ancien);
    std::filesystem::remove_all(fichier.string() + ".new");

    // The new file cannot take the old one's place.
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    // A file cannot be renamed onto a folder that has content, so here the new file can be written
    // and the save breaks only when it should take its place. The target must then survive and the
    // .new file be cleared away.
    const std::filesystem::path dossier = dir / "dossier.prf";
    std::filesystem::create_directories(dossier / "occupe");
    EXPECT_NE(p.EcrireFichier(dossier), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dossier / "occupe"));
    EXPECT_FALSE(std::filesystem::exists(dossier.string() + ".new"));
}

TEST_F(PreferenceAppTest, UnitRecordsKnowTheUnitInUse) {
    ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    gPref->fUniteCourante.Set(2);
    auto* deux = static_cast<ElemUnite*>(gPref->fUnites->GetElement(2));
    auto* trois = static_cast<ElemUnite*>(gPref->fUnites->GetElement(3));
    EXPECT_FALSE(deux->IsNotUsed(gPref));
    EXPECT_TRUE(trois->IsNotUsed(gPref));
    gPref->fUnites->Unlock();
}

}  // namespace

namespace {

TEST_F(PreferenceAppTest, ShortOfMemoryAtLaunchKeepsTheFile) {
    ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    Modifie(*gPref);
    ASSERT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
    const std::vector<uint8_t> ancien = Contenu();
    {
        // The budget ends with this block, so the failed save further down comes from the missing
        // objects and not from a lack of memory.
        kiv::platform::ScopedMemoryBudget budget(64);
        EXPECT_NE(PreferenceApp::InitGlobalsPrefsKiv(), 0);
    }
    // gPref is set even though the launch failed, so only the result tells a caller that the set
    // is incomplete.
    ASSERT_NE(gPref, nullptr);
    // A set without its owned objects cannot be saved, and the file stays.
    EXPECT_NE(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
    EXPECT_EQ(Contenu(), ancien);
}

}  // namespace
