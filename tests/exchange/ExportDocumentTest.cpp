// The exchange library's launch and what a user reaches of it: File >
// Export… offers every installed export in the save dialog and writes the
// chosen one beside the document; the text-style commands write and read
// the style file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "database/BaseDD.h"
#include "elements/Segment3.h"
#include "elements/StyleTexte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/ExportACAD.h"
#include "exchange/EchangeFixture.h"
#include "exchange/ExportPICT.h"
#include "exchange/FichierStylesTexte.h"
#include "fakes/FichierOctets.h"
#include "foundation/Alerte.h"
#include "platform/qt/TEventHandler.h"

namespace {

using kiv::platform::kCommandOK;

class Echange : public EchangeFixture {
protected:
    static void Segment(TKivDoc* doc) {
        BaseDD* base = doc->GetBase();
        Segment3* s = base->Nouveau<Segment3>();
        s->IElemBase(base, nullptr);
        s->SetPt2(XPoint3(100000, 0, 0));
        ASSERT_EQ(base->AjouterElement(s, 0, 0), 0);
        base->Unlock();
        base->Modified(1);
    }
    static std::string Texte(const std::filesystem::path& p) {
        const auto o = LireOctets(p);
        return std::string(o.begin(), o.end());
    }
};

// The launch installs the real writers, the style file and the DWG/DXF
// reader; the exit takes them away again.
TEST_F(Echange, TheLaunchInstallsTheWritersAndTheStyleFile) {
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatMetre), &kiv::exchange::ExporterMetre);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatHPGL2), &kiv::exchange::ExporterHPGL2);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatVRML), &kiv::exchange::ExporterVRML);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatPICTbmp), &kiv::exchange::WritePICTbmpFile);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatJPEG), &kiv::exchange::WriteJPGFile);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatPICTvec), &kiv::exchange::WritePICTvecFile);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatQ3DB), &kiv::exchange::WriteQd3dFile);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatQ3DT), &kiv::exchange::WriteQd3dFile);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatDXF), &kiv::exchange::ExporterDXF);
    EXPECT_EQ(TKivDoc::GetExporteur(TKivDoc::kFormatDXFBinaire), &kiv::exchange::ExporterDXFBinaire);
    // No DWG writer: the kit writes DXF only.
    for (int16_t f : {TKivDoc::kFormatNatif, TKivDoc::kFormatDWG})
        EXPECT_EQ(TKivDoc::GetExporteur(f), nullptr) << f;
    EXPECT_EQ(TKivDoc::GetFichierStylesTexte(), &kiv::exchange::TextStylesImportExportText);
    EXPECT_EQ(TKivDoc::GetPontDWG(), &kiv::exchange::ODRead);
    TEchange_AtExit();
    EXPECT_EQ(TKivDoc::GetPontDWG(), nullptr);
    for (int16_t f = TKivDoc::kFormatNatif; f <= TKivDoc::kFormatDernier; ++f)
        EXPECT_EQ(TKivDoc::GetExporteur(f), nullptr) << f;
    EXPECT_EQ(TKivDoc::GetFichierStylesTexte(), nullptr);
    ASSERT_EQ(TEchange_AtLaunch(), 0);
}

// File > Export… and the two style items are offered while their writers
// and reader are installed, and only then.
TEST_F(Echange, TheMenusOfferExportAndTheStyleItemsWithTheirHooks) {
    ASSERT_NE(New(), nullptr);
    const int32_t commandes[] = {kCmdExporter, TKivDoc::kCmdImporterStylesTexte, TKivDoc::kCmdExporterStylesTexte};
    kiv::qt::CommandEnabler avec;
    app->SetupMenus(avec);
    for (const int32_t c : commandes)
        EXPECT_TRUE(avec.IsEnabled(c)) << c;
    TEchange_AtExit();
    kiv::qt::CommandEnabler sans;
    app->SetupMenus(sans);
    for (const int32_t c : commandes)
        EXPECT_FALSE(sans.IsEnabled(c)) << c;
    ASSERT_EQ(TEchange_AtLaunch(), 0);
}

// Export… proposes the document's title and offers the eight exports with
// their messages and extensions (the pictures first, the DXF drawings last,
// never the 3D scenes or DWG); the chosen format is written, the document
// keeps its file, title and changes.
TEST_F(Echange, ExportWritesTheChosenFormat) {
    TKivDoc* doc = New();
    Segment(doc);
    const struct {
        size_t choix;
        const char* nom;
        const char* debut;
    } cas[] = {{3, "plan.TXT", "\r"},
               {4, "plan.HPGL2", "BP\n"},
               {5, "plan.WRL", "#VRML V2.0 utf8\n"},
               {6, "plan.DXF", "  0\nSECTION\n"},
               {7, "plan-binaire.DXF", "AutoCAD Binary DXF\r\n"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto fichier = dir / c.nom;
        User().ScriptSaveInFormat(fichier, c.choix);
        EXPECT_TRUE((*driver)->Command(kCmdExporter));
        (*driver)->Drain();
        ASSERT_FALSE(User().formatsOffered.empty());
        const auto& offerts = User().formatsOffered.back();
        ASSERT_EQ(offerts.size(), 8u);
        const char* const extensions[] = {".PICT", ".jpg", ".PICT", ".TXT", ".HPGL2", ".WRL", ".DXF", ".DXF"};
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(offerts[i].extension, extensions[i]) << i;
        EXPECT_EQ(offerts[0].label, "Save the view as a bitmap picture (PICT)");
        EXPECT_EQ(offerts[1].label, "Save the view as a JPEG picture");
        EXPECT_EQ(offerts[2].label, "Save the drawing as a vector picture (PICT)");
        EXPECT_EQ(offerts[5].label, "Save the drawing as a VRML world");
        EXPECT_EQ(offerts[6].label, "Export the drawing as a DXF file");
        EXPECT_EQ(offerts[7].label, "Export the drawing as a binary DXF file");
        EXPECT_EQ(User().proposedNames.back(), doc->Title());
        EXPECT_EQ(Texte(fichier).rfind(c.debut, 0), 0u);
        EXPECT_FALSE(std::filesystem::exists(fichier.string() + ".kivsave"));
        EXPECT_TRUE(doc->IsChanged());
        EXPECT_TRUE(doc->IsUntitled());
    }
    EXPECT_NE(Texte(dir / "plan.WRL").find("1.000000 0.000000 0.000000]"), std::string::npos);
    // Cancelled: nothing is written.
    User().ScriptSaveInFormat(std::nullopt, 0);
    EXPECT_FALSE(doc->Exporter());
    // Once saved, the dialog opens beside the document, on the drawing's
    // name without the native extension.
    User().ScriptSave(dir / "maison.kiv");
    ASSERT_TRUE(doc->SaveAs());
    User().ScriptSaveInFormat(std::nullopt, 0);
    EXPECT_FALSE(doc->Exporter());
    EXPECT_EQ(User().proposedNames.back(), (dir / "maison").string());
}

// A target that cannot be written answers an error that the user is told,
// and leaves what was there: a pipe stays a pipe, an old file stays whole
// when the drawing's scale forbids the plot.
TEST_F(Echange, AFailedExportSaysSoAndDamagesNothing) {
    TKivDoc* doc = New();
    Segment(doc);
    const auto tube = dir / "tube";
    ASSERT_EQ(::mkfifo(tube.c_str(), 0600), 0);
    std::vector<std::filesystem::path> cibles = {tube};
    const std::filesystem::path plein = AppareilPlein();
    if (!plein.empty())
        cibles.push_back(plein);
    for (const auto& cible : cibles) {
        SCOPED_TRACE(cible);
        User().questions.clear();
        User().ScriptSaveInFormat(cible, 5);
        User().ScriptQuestion(kCommandOK);
        EXPECT_FALSE(doc->Exporter());
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_NE(User().questions[0].text.find("could not be saved"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(tube));
    if (!plein.empty()) {
        EXPECT_TRUE(std::filesystem::is_character_file(plein));
    }

    const auto ancien = dir / "plan.HPGL2";
    EcrireOctets(ancien, {'o', 'l', 'd'});
    doc->GetBase()->echelleImpression.Set(0.0);
    User().questions.clear();
    User().ScriptSaveInFormat(ancien, 4);
    User().ScriptQuestion(kCommandOK);
    EXPECT_FALSE(doc->Exporter());
    EXPECT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(Texte(ancien), "old");
}

// The text-style commands: 1498 writes the document's styles where the
// user says, 1497 reads a style file back into them.
TEST_F(Echange, TheStyleCommandsWriteAndReadTheStyleFile) {
    TKivDoc* doc = New();
    auto* styles = static_cast<STxtListe*>(doc->GetBase()->GetListeStyleTxt());
    ASSERT_NE(styles, nullptr);
    const uint32_t n = styles->GetNbElem();
    ASSERT_GT(n, 0u);
    const auto fichier = dir / "styles.txt";
    User().ScriptSave(fichier);
    EXPECT_TRUE((*driver)->Command(TKivDoc::kCmdExporterStylesTexte));
    (*driver)->Drain();
    EXPECT_EQ(User().prompts.back(), GetKivMessage(kiv::exchange::kMessageExporterStyles));
    const std::string texte = Texte(fichier);
    EXPECT_EQ(texte.rfind("//Session : ", 0), 0u);
    EXPECT_NE(texte.find("STYLE[]: " + std::to_string(n) + "\n"), std::string::npos);

    // The first style renamed in the file comes back under its new name.
    char premier[kTailleNomElem] = "";
    styles->GetStyle(1)->GetName(premier);
    styles->Unlock();
    std::string change = texte;
    const std::string cle = std::string("\tName:\t\t\t\t\t\t") + premier + "\n";
    ASSERT_NE(change.find(cle), std::string::npos);
    change.replace(change.find(cle), cle.size(), "\tName:\t\t\t\t\t\tRenamed style\n");
    EcrireOctets(fichier, std::vector<unsigned char>(change.begin(), change.end()));
    doc->GetBase()->Modified(0);
    User().ScriptOpen(fichier);
    EXPECT_TRUE((*driver)->Command(TKivDoc::kCmdImporterStylesTexte));
    (*driver)->Drain();
    EXPECT_EQ(styles->GetNbElem(), n);
    EXPECT_STREQ(styles->GetStyle(1)->GetNom(), "Renamed style");
    styles->Unlock();
    EXPECT_TRUE(doc->IsChanged());
    // Cancelled dialogs do nothing.
    User().ScriptOpen(std::nullopt);
    EXPECT_TRUE((*driver)->Command(TKivDoc::kCmdImporterStylesTexte));
    User().ScriptSave(std::nullopt);
    EXPECT_TRUE((*driver)->Command(TKivDoc::kCmdExporterStylesTexte));
    (*driver)->Drain();
}

}  // namespace
