// Every window template of the program: it reads, its number is its file's,
// and every class it names is registered by the launch, so that the window
// can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Fenetres.h"
#include "platform/FourCharCode.h"
#include "platform/ViewTemplate.h"
#include "platform/qt/ClassRegistry.h"

namespace {

TEST(TemplateLint, EveryTemplateReadsCarriesItsNumberAndNamesRegisteredClasses) {
    auto w = FenetreDe("template 1 0 'wind' 0 0 10 10\n");  // the program's registrations
    const auto& registre = kiv::qt::ClassRegistry::Get();
    const std::filesystem::path dossier = std::filesystem::path(KIV_RESOURCE_DIR) / "templates";
    int n = 0;
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        const std::filesystem::path f = entree.path();
        SCOPED_TRACE(f.filename().string());
        ASSERT_EQ(f.extension(), ".txt");
        std::ifstream in(f, std::ios::binary);
        std::ostringstream texte;
        texte << in.rdbuf();
        kiv::platform::ViewTemplate t;
        const auto lu = kiv::platform::ParseViewTemplate(texte.str(), t);
        ASSERT_TRUE(lu.ok()) << kiv::platform::TemplateErrorText(lu.error) << " line " << lu.line;
        EXPECT_EQ(std::to_string(t.number), f.stem().string());
        EXPECT_TRUE(registre.Has(t.window.signature));
        // Dialogs open centred by the one rule; the picker's grid (1005)
        // is placed beside its control instead.
        if (t.window.signature == kiv::platform::FourCharCode("wind") && t.number != 1005) {
            EXPECT_TRUE(t.window.centreH && t.window.centreV) << "a dialog that does not open centred";
        }
        for (const auto& v : t.views)
            EXPECT_TRUE(registre.Has(v.signature)) << "class of view " << v.id;
        kiv::platform::TemplateResult fait;
        std::unique_ptr<kiv::qt::TWindow> fenetre(kiv::qt::TWindow::MakeFromTemplate(t, nullptr, &fait));
        EXPECT_TRUE(fait.ok()) << kiv::platform::TemplateErrorText(fait.error) << " line " << fait.line;
        ++n;
    }
    EXPECT_GT(n, 0);
}

}  // namespace
