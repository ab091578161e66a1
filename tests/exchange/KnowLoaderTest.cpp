#include <gtest/gtest.h>

#include <fstream>

#include "ChargeurEssai.h"
#include "EchangeFixture.h"
#include "application/InterfaceFonction.h"
#include "exchange/ImportAnciens.h"
#include "fakes/ScratchFile.h"
#include "foundation/Alerte.h"
#include "platform/Folders.h"

namespace {

// Two records: a segment (2 points) and a circle (3 points).
void DeuxRecords(ChargeurEssai& c) {
    c.Ajoute<TCanLine>(KnowLoader::kSegment, {{0, 0, 0}, {100, 0, 0}});
    c.Ajoute<TCanArc>(KnowLoader::kCercle, {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}});
}

}  // namespace

TEST(KnowLoader, RecordsAreNumberedFromTenAndWalkedInOrder) {
    ChargeurEssai c;
    c.remplir = DeuxRecords;
    ASSERT_EQ(c.ReadInfo(), 0);
    ASSERT_EQ(c.LoadCanonic(nullptr), 0);
    int32_t max = 0;
    EXPECT_EQ(c.GetMaxPtCanonic(&max), 0);
    EXPECT_EQ(max, 3);
    TCanonique* r = c.GetFirst(nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, KnowLoader::kSegment);
    EXPECT_EQ(r->numero, 10);
    EXPECT_EQ(r->premier, 0);
    r = c.GetNext();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->numero, 11);
    EXPECT_EQ(r->premier, 2);
    EXPECT_EQ(c.GetNext(), nullptr);
    EXPECT_EQ(c.Goto(nullptr, 11)->type, KnowLoader::kCercle);
    // A number no record has: null once every record was walked.
    EXPECT_EQ(c.Goto(nullptr, 12), nullptr);
    EXPECT_EQ(c.GetNext(), nullptr);
}

// Points are read only within their own record; a refused read writes
// nothing. Integer and real points convert both ways.
TEST(KnowLoader, PointsAreReadWithinTheirRecordOnly) {
    for (int16_t genre : {KnowLoader::kPointsReels, KnowLoader::kPointsEntiers}) {
        SCOPED_TRACE(genre);
        ChargeurEssai c(genre);
        c.remplir = DeuxRecords;
        ASSERT_EQ(c.LoadCanonic(nullptr), 0);
        TCanonique* seg = c.GetFirst(nullptr);
        XPoint3 p[3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
        EXPECT_EQ(c.GetPt(seg, 2, p, 1), -2);
        EXPECT_EQ(c.GetPt(seg, 1, p, 2), -2);
        EXPECT_EQ(c.GetPt(seg, -1, p, 1), -2);
        for (const XPoint3& q : p)
            EXPECT_EQ(q, XPoint3(7, 7, 7));
        ASSERT_EQ(c.GetPt(seg, 0, p, 2), 0);
        EXPECT_EQ(p[1], XPoint3(100, 0, 0));
        Point3 l[3];
        ASSERT_EQ(c.GetPt(c.GetNext(), 0, l, 3), 0);
        EXPECT_EQ(l[2].x, -10);
        // A point form that is not the loader's is refused when reserving.
        XPoint3* px = nullptr;
        Point3* pl = nullptr;
        EXPECT_EQ(genre == KnowLoader::kPointsReels ? c.AlloueEntitee(&pl, KnowLoader::kSegment, 2)
                                                    : c.AlloueEntitee(&px, KnowLoader::kSegment, 2),
                  -1);
        EXPECT_EQ(c.GetCurEnt(), nullptr);
    }
}

// A transformation set once every point is loaded is applied to them in
// place: reads return moved points and the loader reports the identity.
TEST(KnowLoader, ATransformSetAfterTheLoadMovesThePointsOnce) {
    ChargeurEssai c;
    c.remplir = DeuxRecords;
    ASSERT_EQ(c.LoadCanonic(nullptr), 0);
    TMatrice4 m;
    m.InitTranslate(1000, 0, 50);
    EXPECT_EQ(c.SetTransform(&m), 0);
    EXPECT_TRUE(c.TransformIdentite());
    XPoint3 p[2];
    ASSERT_EQ(c.GetPt(c.GetFirst(nullptr), 0, p, 2), 0);
    EXPECT_EQ(p[0], XPoint3(1000, 0, 50));
    EXPECT_EQ(p[1], XPoint3(1100, 0, 50));
    // Not twice.
    ASSERT_EQ(c.GetPt(c.GetFirst(nullptr), 0, p, 2), 0);
    EXPECT_EQ(p[0], XPoint3(1000, 0, 50));
}

TEST(KnowLoader, AFileWithoutRecordsHasNoPoints) {
    ChargeurEssai c;
    int32_t max = 7;
    EXPECT_EQ(c.GetMaxPtCanonic(&max), -1);  // nothing loaded yet
    EXPECT_EQ(max, 0);
    ASSERT_EQ(c.LoadCanonic(nullptr), 0);
    EXPECT_EQ(c.GetMaxPtCanonic(&max), -1);
    EXPECT_EQ(c.GetFirst(nullptr), nullptr);
    // The base operations a format does not provide.
    KnowLoader base;
    EXPECT_EQ(base.QuickCheck(), -1);
    EXPECT_EQ(base.LoadCanonic(nullptr), -1);
    EXPECT_EQ(base.GetFirst(nullptr), nullptr);
    EXPECT_EQ(base.Close(), 1);
}

// The signatures of the old PC files are not shipped: every text answers
// false. With made-up ones, the kinds are told by the first three letters.
TEST(KnowLoader, OldPcSignaturesAreToldByTheirKind) {
    // 40 characters after the three of the kind.
    const std::string tail = std::string(" made-up signature of an earlier maker") + "..";
    ASSERT_EQ(tail.size(), 40u);
    const std::string deux41[2] = {std::string(41, 'a'), std::string(40, 'b') + "c"};
    uint32_t type = 1, creator = 2;
    ASSERT_TRUE(KnowLoader::LireSignatures(kiv::platform::ResourceFile("old-pc-signatures.txt")));
    for (const std::string& t : {deux41[0], "HUI" + tail, std::string()})
        EXPECT_FALSE(KnowLoader::IsOldSigPcPs(t.c_str(), &type, &creator));
    EXPECT_FALSE(KnowLoader::IsOldSigPcPs(nullptr, &type, &creator));

    const std::filesystem::path f = std::filesystem::temp_directory_path() / "kiv-signatures-essai.txt";
    std::ofstream(f) << "# made up\n" << deux41[0] << "\n" << deux41[1] << "\nDAO" << tail << "\n";
    ASSERT_TRUE(KnowLoader::LireSignatures(f));
    std::filesystem::remove(f);
    const struct {
        std::string texte;
        bool reconnu;
        uint32_t genre;
    } cas[] = {
        {deux41[0], true, 0x5710}, {deux41[1], true, 0x5710}, {"DAO" + tail, true, 0x5711},
        {"HUI" + tail, true, 0x5712}, {"ACC" + tail, true, 0x5713}, {"XYZ" + tail, false, 0},
        {"HUI" + tail + "x", false, 0}, {"HU", false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        type = creator = 1;
        EXPECT_EQ(KnowLoader::IsOldSigPcPs(c.texte.c_str(), &type, &creator), c.reconnu);
        EXPECT_EQ(type, c.reconnu ? c.genre : 1u);
        EXPECT_EQ(creator, c.reconnu ? c.genre : 1u);
    }
    KnowLoader::LireSignatures(kiv::platform::ResourceFile("old-pc-signatures.txt"));
}

class FileCommands : public EchangeFixture {};

// The file commands of the earlier versions are gone: they say so.
TEST_F(FileCommands, RetiredFileCommandsSayTheyAreNotAvailable) {
    TKivDoc* doc = New();
    EXPECT_EQ(kiv::exchange::DoCmdFile(*doc, 10010), 2);
    EXPECT_EQ(kiv::exchange::DoCmdFile(*doc, 10006), 2);
    EXPECT_EQ(kiv::exchange::DoCmdFile(*doc, 10021), 2);
    int alertes = 0;
    for (int16_t commande : {10007, 10020}) {
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ(kiv::exchange::DoCmdFile(*doc, commande), 0);
        (*driver)->Drain();
        ++alertes;
        ASSERT_EQ(User().questions.size(), size_t(alertes));
        EXPECT_EQ(User().questions.back().text, GetKivMessage(126));
    }
    // The document's chain reaches it.
    EXPECT_NE(GetGestionnaireCommandes(Gestionnaire::kFile).traiter, nullptr);
    User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(GetGestionnaireCommandes(Gestionnaire::kFile).traiter(*doc, 10008), 0);
    (*driver)->Drain();
    EXPECT_EQ(User().questions.size(), 3u);
}
