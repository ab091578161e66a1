#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "ChargeurEssai.h"
#include "EchangeFixture.h"
#include "database/BaseDD.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/PntB.h"
#include "elements/Texte.h"
#include "exchange/ImportAnciens.h"
#include "platform/Folders.h"
#include "values/PreferenceApp.h"

namespace {

class Import : public EchangeFixture {
protected:
    void SetUp() override {
        EchangeFixture::SetUp();
        doc = New();
        base = doc->GetBase();
        kiv::exchange::NouveauJournalImport();
        std::filesystem::remove(Journal());
        if (gPref != nullptr && gPref->fImport != nullptr)
            std::copy(std::begin(gPref->fImport->fImporter), std::end(gPref->fImport->fImporter), sauve);
    }
    void TearDown() override {
        if (gPref != nullptr && gPref->fImport != nullptr)
            std::copy(std::begin(sauve), std::end(sauve), gPref->fImport->fImporter);
        EchangeFixture::TearDown();
    }
    static std::filesystem::path Journal() {
        return kiv::platform::GetFolders().PreferencesFolder() / "KivImport.txt";
    }
    static std::string LireJournal() {
        std::ifstream in(Journal());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static size_t Occurrences(const std::string& texte, const std::string& motif) {
        size_t n = 0;
        for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1))
            ++n;
        return n;
    }
    // The live elements of a type.
    std::vector<uint32_t> DeType(int32_t type) {
        std::vector<uint32_t> ids;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
            ElemBase* e = base->GetElem(id);
            if (e != nullptr && e->GetType() == type && e->GetDeces() == 0)
                ids.push_back(id);
        }
        base->Unlock();
        return ids;
    }
    static void Switch(int n, bool on) { gPref->fImport->fImporter[n] = on ? 1 : 0; }

    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
    uint8_t sauve[9] = {};
};

void Segment(ChargeurEssai& c, XPoint3 a, XPoint3 b) {
    c.Ajoute<TCanLine>(KnowLoader::kSegment, {a, b}, [](TCanLine& r) {
        r.typeTrait = 1;
        r.epaisseur = 2;
        r.couleur = 0x112233;
    });
}

void Bloc(ChargeurEssai& c, int16_t ouvertures, double x = 0) {
    c.Ajoute<TCanBloc>(KnowLoader::kBloc,
                       {{x, 0, 0}, {x + 1000, 0, 0}, {x + 1000, 200, 0}, {x, 200, 0},
                        {x, 0, 3000}, {x + 1000, 0, 3000}, {x + 1000, 200, 3000}, {x, 200, 3000}},
                       [=](TCanBloc& r) {
                           r.nbOuvertures = ouvertures;
                           r.couleur = 4;
                       }, 3);
}

void Ouverture(ChargeurEssai& c, double x) {
    c.Ajoute<TCanOuv>(KnowLoader::kOuv,
                      {{x, -10, 500}, {x + 100, -10, 500}, {x + 100, 210, 500}, {x, 210, 500},
                       {x, -10, 2000}, {x + 100, -10, 2000}, {x + 100, 210, 2000}, {x, 210, 2000}},
                      {}, 3);
}

}  // namespace

// A file another format's loader would take: the header is refused, the
// log names the file and holds no counts, nothing is made.
TEST_F(Import, AnotherFormatsHeaderIsRefusedAndLogged) {
    ChargeurEssai c;
    c.entete = 272;
    c.remplir = [](ChargeurEssai& l) { Segment(l, {0, 0, 0}, {10, 0, 0}); };
    const uint32_t avant = base->GetNbElem();
    EXPECT_EQ(kiv::exchange::Importer(*doc, c), 272);
    EXPECT_EQ(c.chargements, 0);
    EXPECT_EQ(base->GetNbElem(), avant);
    const std::string journal = LireJournal();
    EXPECT_EQ(journal.rfind("Import Log: ", 0), 0u) << journal;
    EXPECT_NE(journal.find("\nFile : "), std::string::npos);
    EXPECT_EQ(journal.find("Translated Objects"), std::string::npos);
    EXPECT_EQ(journal.find(" : 1"), std::string::npos);
}

// A file that holds no record: the largest point count is missing, so the
// import ends early with -1, makes nothing and logs no counts.
TEST_F(Import, AFileWithoutRecordsMakesNothing) {
    ChargeurEssai c;
    const uint32_t avant = base->GetNbElem();
    EXPECT_EQ(kiv::exchange::Importer(*doc, c), -1);
    EXPECT_EQ(c.chargements, 1);
    EXPECT_EQ(base->GetNbElem(), avant);
    const std::string journal = LireJournal();
    EXPECT_NE(journal.find("\nFile : "), std::string::npos) << journal;
    EXPECT_EQ(journal.find("Translated Objects"), std::string::npos);
}

// The kinds switched off are counted as translated and made not.
TEST_F(Import, KindsSwitchedOffAreCountedButNotMade) {
    Switch(0, false);  // lines
    ChargeurEssai c;
    c.remplir = [](ChargeurEssai& l) {
        Segment(l, {0, 0, 0}, {10, 0, 0});
        Segment(l, {0, 0, 0}, {0, 10, 0});
        l.Ajoute<TCanArea>(KnowLoader::kSurface, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, [](TCanArea& r) {
            r.normale = XVecteur3(0, 0, 1);
            r.espacement = 100;
            r.un = 1;
        });
    };
    ASSERT_EQ(kiv::exchange::Importer(*doc, c), 0);
    EXPECT_TRUE(DeType(ElemType::kSegment3).empty());
    // The polygon of three points is closed: four points.
    const std::vector<uint32_t> contours = DeType(ElemType::kContour);
    ASSERT_EQ(contours.size(), 1u);
    auto* contour = static_cast<Contour*>(base->GetElem(contours[0]));
    EXPECT_EQ(contour->GetNbPt(), 4);
    XPoint3 premier, dernier;
    contour->GetPtStocke(&premier, 0);
    contour->GetPtStocke(&dernier, 3);
    EXPECT_EQ(premier, dernier);
    EXPECT_TRUE(contour->Is(Contour::kFerme));
    EXPECT_NE(contour->GetBrosse(), 0u);
    base->Unlock();
    const std::string journal = LireJournal();
    EXPECT_NE(journal.find("Translated Objects :\t3\n"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("Lines"), std::string::npos);
    EXPECT_NE(journal.find("               Areas : 1\n"), std::string::npos) << journal;
}

// After a block with two openings the walk takes only openings, after the
// second only blocks: the first other kind ends it. The openings are the
// block's children in order.
TEST_F(Import, ABlockTakesItsOpeningsThenOnlyBlocks) {
    ChargeurEssai c;
    c.remplir = [](ChargeurEssai& l) {
        Bloc(l, 2);
        Ouverture(l, 100);
        Ouverture(l, 500);
        Bloc(l, 0, 2000);
        Segment(l, {0, 0, 0}, {10, 0, 0});
    };
    ASSERT_EQ(kiv::exchange::Importer(*doc, c), 0);
    const std::vector<uint32_t> blocs = DeType(ElemType::kBloc), ouvs = DeType(ElemType::kOuv);
    ASSERT_EQ(blocs.size(), 2u);
    ASSERT_EQ(ouvs.size(), 2u);
    EXPECT_TRUE(DeType(ElemType::kSegment3).empty());
    ElemBase* b = base->GetElem(blocs[0]);
    EXPECT_EQ(b->GetIDFils(), ouvs[0]);
    EXPECT_EQ(b->GetCalque(), 3);
    EXPECT_EQ(base->GetElem(ouvs[0])->GetIDFrereP(), ouvs[1]);
    EXPECT_EQ(base->GetElem(ouvs[0])->GetIDPere(), blocs[0]);
    EXPECT_EQ(base->GetElem(ouvs[1])->GetIDFrereP(), 0u);
    EXPECT_EQ(base->GetElem(ouvs[1])->GetCalque(), 3);
    base->Unlock();

    // A segment where an opening is awaited ends the walk too.
    ChargeurEssai d;
    d.remplir = [](ChargeurEssai& l) {
        Bloc(l, 2);
        Ouverture(l, 100);
        Segment(l, {0, 0, 0}, {10, 0, 0});
        Ouverture(l, 500);
    };
    ASSERT_EQ(kiv::exchange::Importer(*doc, d), 0);
    EXPECT_EQ(DeType(ElemType::kOuv).size(), 3u);
    EXPECT_TRUE(DeType(ElemType::kSegment3).empty());
}

// Openings switched off do not stop the walk at the next block, and
// openings of a block switched off are not made without it.
TEST_F(Import, SwitchedOffBlocksOrOpeningsLeaveTheRestWhole) {
    Switch(8, false);  // openings
    ChargeurEssai c;
    c.remplir = [](ChargeurEssai& l) {
        Bloc(l, 2);
        Ouverture(l, 100);
        Ouverture(l, 500);
        Bloc(l, 0, 2000);
    };
    ASSERT_EQ(kiv::exchange::Importer(*doc, c), 0);
    EXPECT_EQ(DeType(ElemType::kBloc).size(), 2u);
    EXPECT_TRUE(DeType(ElemType::kOuv).empty());
    Switch(8, true);
    Switch(7, false);  // blocks
    ChargeurEssai d;
    d.remplir = [](ChargeurEssai& l) {
        Bloc(l, 1, 5000);
        Ouverture(l, 5100);
    };
    ASSERT_EQ(kiv::exchange::Importer(*doc, d), 0);
    EXPECT_EQ(DeType(ElemType::kBloc).size(), 2u);
    EXPECT_TRUE(DeType(ElemType::kOuv).empty());
}

// Circles, arcs, texts and dimensions; an arc whose ends meet is a full
// circle; an empty text and a zero-length segment make nothing.
TEST_F(Import, DraftingRecordsBecomeTheirElements) {
    ChargeurEssai c;
    c.remplir = [](ChargeurEssai& l) {
        l.Ajoute<TCanArc>(KnowLoader::kArc, {{100, 0, 0}, {-100, 0, 0}, {100, 0, 0}},
                          [](TCanArc& r) { r.rayon = 100; });
        l.Ajoute<TCanArc>(KnowLoader::kArc, {{100, 0, 0}, {0, 100, 0}, {-100, 0, 0}},
                          [](TCanArc& r) { r.rayon = 100; });
        l.Ajoute<TCanText>(KnowLoader::kTexte, {{0, 0, 0}}, [](TCanText& r) {
            r.hauteur = 250;
            r.interligne = 300;
            std::strcpy(r.texte, "Salle \x8E");  // Mac Roman e acute
        });
        l.Ajoute<TCanText>(KnowLoader::kTexte, {{0, 0, 0}}, [](TCanText& r) { r.hauteur = 250; });
        l.Ajoute<TCanDimension>(KnowLoader::kCotation, {{0, 0, 0}}, [](TCanDimension& r) {
            r.longueur = 3000;
            r.hauteurTexte = 200;
        });
        Segment(l, {5, 5, 0}, {5, 5, 0});
    };
    ASSERT_EQ(kiv::exchange::Importer(*doc, c), 0);
    const std::vector<uint32_t> cercles = DeType(ElemType::kCercle);
    ASSERT_EQ(cercles.size(), 2u);
    auto* plein = static_cast<Cercle*>(base->GetElem(cercles[0]));
    EXPECT_TRUE(plein->IsPlein());
    EXPECT_NEAR(plein->GetRayon(), 100, 1e-6);
    EXPECT_FALSE(static_cast<Cercle*>(base->GetElem(cercles[1]))->IsPlein());
    base->Unlock();
    const std::vector<uint32_t> textes = DeType(ElemType::kTexte);
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(static_cast<Texte*>(base->GetElem(textes[0]))->GetTexte(), u"Salle \u00E9");
    base->Unlock();
    EXPECT_EQ(DeType(ElemType::kCotationL).size(), 1u);
    EXPECT_TRUE(DeType(ElemType::kSegment3).empty());
}

// The log of a run: one header, one section per file with its counts.
TEST_F(Import, TwoImportsShareOneLog) {
    for (int i = 0; i < 2; ++i) {
        ChargeurEssai c;
        c.remplir = [](ChargeurEssai& l) {
            Segment(l, {0, 0, 0}, {10, 0, 0});
            Segment(l, {0, 0, 0}, {0, 10, 0});
        };
        ASSERT_EQ(kiv::exchange::Importer(*doc, c), 0);
    }
    EXPECT_EQ(DeType(ElemType::kSegment3).size(), 4u);
    const std::string journal = LireJournal();
    EXPECT_EQ(Occurrences(journal, "Import Log: "), 1u) << journal;
    EXPECT_EQ(Occurrences(journal, "\nFile : "), 2u);
    EXPECT_EQ(Occurrences(journal, "               Lines : 2\n"), 2u);
    EXPECT_EQ(Occurrences(journal, "Translated Objects :\t2\n"), 2u);
}

// Lines without three numbers are passed over rather than read as
// whatever was there before; each point is ten times the numbers.
TEST_F(Import, PointFilesSkipLinesWithoutThreeNumbers) {
    const std::filesystem::path f = path.parent_path() / "points.txt";
    std::ofstream(f) << "1 2 3\n10.5\t20 -30\nnot a point\n4 5\n\n7 8 9\n";
    EXPECT_EQ(kiv::exchange::ReadTextPointFile(*doc, f), 3);
    const std::vector<uint32_t> points = DeType(ElemType::kPntB);
    ASSERT_EQ(points.size(), 3u);
    XPoint3 p;
    base->GetElem(points[1])->GetPt(&p, 0);
    base->Unlock();
    EXPECT_EQ(p, XPoint3(105, 200, -300));
    EXPECT_EQ(kiv::exchange::ReadTextPointFile(*doc, path.parent_path() / "missing.txt"), -1);
}
