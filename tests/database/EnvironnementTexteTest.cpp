/*
 * Runs the environment report writer by three paths and checks what reaches the disk: called
 * directly with its default target, called with a path that cannot be opened, and called by the
 * database launch as an installed hook. Where content is checked, the old report is removed first,
 * so the text read back by Lire can come only from the run under test.
 */
#include "database/EnvironnementTexte.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "database/BaseDD.h"
#include "database/FileEntete.h"
#include "platform/Memory.h"
#include "platform/Folders.h"

namespace {

std::string Lire(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EnvironnementTexte, ListsTheRecordInOrder) {
    FileEntete e;
    const std::filesystem::path p = kiv::platform::DiagnosticFile("KIV_ENV.txt");
    std::filesystem::remove(p);
    FileEnteteWriteTexte();
    const std::string t = Lire(p);
    ASSERT_FALSE(t.empty());
    if (std::getenv("KIV_MONTRER")) std::fputs(t.c_str(), stdout);
    EXPECT_EQ(t.rfind("//Session : ", 0), 0u);
    const char* lignes[] = {"\n\nDate version    : ", "KiV Version     : Mac \n", "KiV Numero      : ",
                            "RAM Total       : ", " M\nRAM physique    : ", "ROM             : ",
                            "Rom version     : 0x", "Horloge         : ", "Type machine    : 0x",
                            "Syst version    : 0x", "CPU familly     : 0x", "Vendeur Hard    : ",
                            "Vendeur Soft    : ", "HardwareAttr    : 0x", "QD3DVersion     : 0x",
                            "Font            : 0x"};
    // Each search starts at the previous match, so a label that exists but stands too early in the
    // report fails as missing.
    size_t pos = 0;
    for (const char* l : lignes) {
        const size_t q = t.find(l, pos);
        ASSERT_NE(q, std::string::npos) << l;
        pos = q;
    }
    EXPECT_EQ(t.back(), '\n');
    // Two hardware vendor lines and three software ones.
    size_t n = 0;
    for (size_t q = t.find("Vendeur Soft"); q != std::string::npos; q = t.find("Vendeur Soft", q + 1)) ++n;
    EXPECT_EQ(n, 3u);
    EXPECT_NE(t.find("Vendeur Soft    : "), std::string::npos);
    (void)e;
}

TEST(EnvironnementTexte, NothingWhenTheFileCannotBeCreated) {
    FileEntete e;
    EXPECT_EQ(FileEnteteWriteTexte(e, "/nonexistent-folder/KIV_ENV.txt"), -1);
}

TEST(EnvironnementTexte, WrittenWhenTheClipboardCannotBeMadeAtLaunch) {
    const std::filesystem::path p = kiv::platform::DiagnosticFile("KIV_ENV.txt");
    // Installed at launch, as the program does.
    BaseDD::SetEcritureEnvironnement(&FileEnteteWriteTexte);
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    delete gPressePapier;
    // The pointer is cleared after the delete so that the second launch finds no clipboard and has
    // to build one, which the zero budget prevents.
    gPressePapier = nullptr;
    // The first launch may have left a report; removing it ties the final check to the failed
    // launch.
    std::filesystem::remove(p);
    {
        kiv::platform::ScopedMemoryBudget budget(0);
        EXPECT_EQ(BaseDD::AtLaunch(), 1);
    }
    EXPECT_EQ(gPressePapier, nullptr);
    EXPECT_EQ(Lire(p).rfind("//Session : ", 0), 0u);
    BaseDD::AtExit();
}

}  // namespace
