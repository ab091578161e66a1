// The committed drawings of earlier generations: a 2D Mac drawing with every
// record type, layer names and two layer-settings sets in its fork, and a
// two-layer PC 3D drawing. They are what the builders below write (set
// KIV_WRITE_OLD_DRAWINGS to write them again) and seed the fuzz targets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "AnciensFixture.h"
#include "common/AnciensFichiers.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "exchange/ImportAnciens.h"

using anciens::Ecrire;
using anciens::Lire;

namespace {

// The first test compares the builders' bytes with the files in this directory and the other two
// open those same files, so a changed builder fails the first test until the files are written
// again.
const std::filesystem::path kDossier = KIV_EXCHANGE_DATA_DIR;

std::vector<uint8_t> Dessin2D() {
    std::vector<std::pair<int16_t, int16_t>> sommets;
    // A zigzag of 300 points, (0, 0), (1, 50), (2, 0) and so on, then one point far below it: 301
    // vertices, more than a single byte can count.
    for (int i = 0; i < 300; ++i)
        sommets.emplace_back(int16_t(i), int16_t(i % 2 == 0 ? 0 : 50));
    sommets.emplace_back(int16_t(150), int16_t(-200));
    // The first number of a record is its layer, counted from 0, so layers 0 to 4 make the five
    // layers the test below expects. The second text's 300 characters also exceed a one-byte
    // count.
    return anciens::Fichier2D({
        anciens::Attributs2D(1, 2, 0x2000, 0x4000, 0x8000),
        anciens::Segment2D(0, 0, 0, 1000, 0),
        anciens::Arc2D(0, 500, 500, 200, 3500, 100),
        anciens::Arc2D(1, 500, 500, 100, 0, 3600),
        anciens::Texte2D(1, 100, 100, "Salle de bains"),
        anciens::Texte2D(1, 100, 300, std::string(300, 'm')),
        anciens::Cotation2D(2, 0, -100, 1000, 0, 25, 5),
        anciens::Accessoire2DAncien(2, 300, 300, 900, 60, 60, 128),
        anciens::Polygone2D(3, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0, 8, 450, 2),
        anciens::Polygone2D(3, {{200, 0}, {300, 0}, {300, 100}}, 1, 0, 0, 4),
        anciens::Polygone2D(4, sommets),
        anciens::Cadre2D(4),
        anciens::Autre2D(4, 40),
    });
}

std::vector<uint8_t> Fourche2D() {
    // One byte per layer, the first for layer 1. As the test reads them back, 18 is the active
    // layer, 2 a visible one and 0 a hidden one: in the second set layer 1 is active, layer 5
    // visible and the rest hidden.
    std::vector<uint8_t> rez(256, 2), etage(256, 0);
    rez[1] = 18;
    etage[0] = 18;
    etage[4] = 2;
    // The empty third name and the absent fifth leave those layers to be named 2D_2 and 2D_4 on
    // opening. The literal is split after \x82 because the e that follows is itself a hexadecimal
    // digit and would join the escape.
    return anciens::Fourche({{anciens::Code("STR#"), 240, "", anciens::ListeChaines({"Murs", "Cotes", "", "Sols"})},
                             {anciens::Code("eCa2"), 128, "Rez-de-chauss\x82" "e", rez},
                             {anciens::Code("eCa2"), 129, "Etage", etage}});
}

std::vector<uint8_t> DessinPC() {
    anciens::CalquePC murs;
    murs.nom = "Murs";
    // Vertex numbers start at 1, so an empty entry fills place 0.
    murs.sommets = {{}, {0, 0, 0, 250}, {1000, 0, 0, 250}, {1000, 20, 0, 250}, {0, 20, 0, 250},
                    {1000, 1000, 0, 250}, {980, 1000, 0, 250}};
    anciens::BlocPC b1, b2;
    b1.ouverture = 1;
    // Vertices 2, 5, 6 and 3 of the list above.
    b2.sommets[0] = 2, b2.sommets[1] = 5, b2.sommets[2] = 6, b2.sommets[3] = 3;
    murs.blocs = {b1, b2};
    anciens::OuverturePC porte, fenetre;
    for (int k = 0; k < 4; ++k) {
        // The corners go round the opening: for the door (200, 0), (290, 0), (290, 20), (200, 20).
        porte.coins[k] = {k == 1 || k == 2 ? 290 : 200, k >= 2 ? 20 : 0, 0, 210};
        fenetre.coins[k] = {k == 1 || k == 2 ? 700 : 500, k >= 2 ? 20 : 0, 90, 120};
    }
    // Openings are numbered from 1 and chained: the first block names opening 1, the door, which
    // leads to 2, the window.
    porte.suivante = 2;
    murs.ouvertures = {porte, fenetre};
    murs.nbT = 1;
    murs.nbC = 1;
    anciens::CalquePC dalle;
    dalle.nom = "Dalle";
    dalle.sommets = {{}, {0, 0, -20, 20}, {1000, 0, -20, 20}, {1000, 1000, -20, 20}, {0, 1000, -20, 20}};
    dalle.blocs = {anciens::BlocPC()};
    dalle.blocs[0].sommets[0] = 1, dalle.blocs[0].sommets[1] = 2, dalle.blocs[0].sommets[2] = 3,
    dalle.blocs[0].sommets[3] = 4;
    return anciens::FichierPC3D(600, {murs, dalle}, 0, 10);
}

using AnciensCommis = AnciensFixture;

}  // namespace

TEST_F(AnciensCommis, TheCommittedDrawingsAreTheBuildersOwn) {
    const std::pair<const char*, std::vector<uint8_t>> fichiers[] = {
        {"old-2d-every-record", Dessin2D()},
        {"old-2d-every-record.rsrc", Fourche2D()},
        {"old-pc3d-two-layers", DessinPC()},
    };
    for (const auto& [nom, octets] : fichiers) {
        // Written before the comparison, so a rewriting run also checks what reached the disk. A
        // file that is absent reads as empty and fails.
        if (std::getenv("KIV_WRITE_OLD_DRAWINGS") != nullptr)
            Ecrire(kDossier / nom, octets);
        EXPECT_EQ(Lire(kDossier / nom), octets) << nom;
    }
}

TEST_F(AnciensCommis, The2DDrawingOpensWithItsLayersAndSettings) {
    // Copied, so that the conversion of its accessory's library asks and is
    // cancelled here.
    std::filesystem::copy_file(kDossier / "old-2d-every-record", path);
    // The fork must keep the drawing's name plus .rsrc beside the copy.
    std::filesystem::copy_file(kDossier / "old-2d-every-record.rsrc", path.string() + ".rsrc");
    User().ScriptOpen(std::nullopt);
    TKivDoc* doc = New();
    ASSERT_TRUE(doc->DoRead(path));
    BaseDD* base = doc->GetBase();
    EXPECT_EQ(Nombre(base, ElemType::kSegment3), 1u);
    EXPECT_EQ(Nombre(base, ElemType::kCercle), 2u);
    EXPECT_EQ(Nombre(base, ElemType::kTexte), 2u);
    EXPECT_EQ(Nombre(base, ElemType::kCotationL), 1u);
    EXPECT_EQ(Nombre(base, ElemType::kContour), 3u);
    LCalque* calques = base->GetListeCalque();
    ASSERT_GE(calques->GetNbElem(), 5u);
    const char* attendus[] = {"Murs", "Cotes", "2D_2", "Sols", "2D_4"};
    for (uint32_t n = 1; n <= 5; ++n) {
        char nom[64] = "";
        calques->GetCalque(n)->GetName(nom);
        EXPECT_STREQ(nom, attendus[n - 1]) << n;
    }
    calques->Unlock();
    LReglageCalque* reglages = base->GetReglageCalque();
    ASSERT_EQ(reglages->GetNbElem(), 2u);
    auto* etage = static_cast<EReglageCalque*>(reglages->GetElement(2));
    EXPECT_EQ(*etage->GetCalquePos(1), ECalque::kActif);
    EXPECT_EQ(*etage->GetCalquePos(2), ECalque::kCache);
    EXPECT_EQ(*etage->GetCalquePos(5), ECalque::kVisible);
    reglages->Unlock();
}

TEST_F(AnciensCommis, ThePcDrawingIsImported) {
    TKivDoc* doc = New();
    ASSERT_EQ(kiv::exchange::ImporterAncien(*doc, kDossier / "old-pc3d-two-layers"), 0);
    // Two blocks from the first layer and one from the second.
    EXPECT_EQ(Nombre(doc->GetBase(), ElemType::kBloc), 3u);
    EXPECT_EQ(Nombre(doc->GetBase(), ElemType::kOuv), 2u);
}
