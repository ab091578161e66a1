// What the grid page binds beyond its values: the shown box and the kind
// radios mark the grid's display list for recording; the point-list radio
// reads the chosen point file and shows its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DocumentFixture.h"
#include "Fenetres.h"
#include "database/BaseDD.h"
#include "interface/PrefGrid.h"
#include "platform/FourCharCode.h"
#include "values/PreferenceDoc.h"
#include "values/Trame.h"

namespace {

using kiv::platform::FourCharCode;

constexpr const char* kPage =
    "template 9020 'TEST' 'wind' 0 0 300 80 text \"Grid\"\n"
    "view 'agrd' 'bchk' 8 8 150 20 text \"Show\"\n"
    "view 'gri4' 'brad' 8 30 150 20 text \"Points\"\n"
    "view 'name' 'text' 160 30 130 18\n";

class PrefGrid : public DocumentFixture {};

TEST_F(PrefGrid, ChangesMarkTheGridListAndThePointFileIsRead) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    auto w = FenetreDe(kPage, doc);
    BaseDD& base = *doc->GetBase();
    Trame& trame = *doc->GetPreferences()->fTrame;
    base.SetGLTrameAFaire(0);
    ActionModifGrid(w->FindSubView(FourCharCode("agrd")));
    EXPECT_TRUE(base.GLTrameAFaire());

    const std::filesystem::path fichier = std::filesystem::temp_directory_path() / "kiv-grille-points.txt";
    std::ofstream(fichier) << "10 20 30\n1 2\n";
    (*driver)->User().fileDialogs = true;
    (*driver)->User().ScriptOpen(fichier);
    ActionSelectFile(w->FindSubView(FourCharCode("gri4")));
    EXPECT_EQ(trame.fPoints.GetNbElem(), 2u);
    EXPECT_EQ(w->FindSubView(FourCharCode("name"))->Text(), "kiv-grille-points.txt");
    // Cancelled: the list stays.
    (*driver)->User().ScriptOpen(std::nullopt);
    ActionSelectFile(w->FindSubView(FourCharCode("gri4")));
    EXPECT_EQ(trame.fPoints.GetNbElem(), 2u);
    std::filesystem::remove(fichier);
}

}  // namespace
