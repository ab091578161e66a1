#include <gtest/gtest.h>

#include <fstream>

#include "AnciensFixture.h"
#include "application/TApplicationKiV.h"
#include "common/AnciensFichiers.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "exchange/ImportAnciens.h"
#include "exchange/Old3DMacLoader.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

using anciens::Ecrire;
using anciens::Lire;

using anciens::Element3D;

namespace {

Element3D Bloc(int calque, int16_t ouverture = 0) {
    Element3D e;
    e.masque = Element3D::MasqueCalque(calque);
    e.ouverture = ouverture;
    return e;
}

class Old3DMac : public AnciensFixture {
protected:
    // Loads the bytes with the 3D loader: the load's code; the records in
    // `records` (kind, layer, opening count for blocks).
    struct Lu {
        int16_t info = 0;
        int16_t charge = 0;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> records;
    };
    Lu Charger(const std::vector<uint8_t>& octets) {
        Ecrire(path, octets);
        TKivFile f(0, 0);
        f.Specify(path);
        EXPECT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
        Old3DMacLoader loader;
        EXPECT_EQ(loader.IOld3DMacLoader(&f), 0);
        Lu lu;
        lu.info = loader.ReadInfo();
        if (lu.info == 0)
            lu.charge = loader.LoadCanonic(nullptr);
        for (TCanonique* r = loader.GetFirst(nullptr); r != nullptr; r = loader.GetNext())
            lu.records.emplace_back(r->type, r->calque,
                                    r->type == KnowLoader::kBloc ? static_cast<TCanBloc*>(r)->nbOuvertures : -1);
        f.CloseDataFork();
        return lu;
    }
};

}  // namespace

TEST_F(Old3DMac, BlocksCarryTheirOpeningsAndLayers) {
    Element3D ouv1 = Bloc(5, 1), ouv2 = Bloc(6, 0);
    Element3D plat = Bloc(9);
    for (auto& c : plat.coins)
        c.haut = c.bas;  // top at the bottom: still a record
    plat.masque = int16_t(0xFF << 4);
    const Lu lu = Charger(anciens::Fichier3D(1, 3, {Bloc(3, 1), ouv1, ouv2, Bloc(1), plat}));
    ASSERT_EQ(lu.info, 0);
    ASSERT_EQ(lu.charge, 0);
    using R = std::tuple<int32_t, int32_t, int32_t>;
    const std::vector<R> attendus = {R{1, 3, 2}, R{2, 3, -1}, R{2, 3, -1}, R{1, 1, 0}, R{1, 9, 0}};
    EXPECT_EQ(lu.records, attendus);

    // A block whose openings outgrow the record buffer keeps counting them
    // where its record has moved.
    std::vector<Element3D> beaucoup = {Bloc(2, 1)};
    for (int i = 0; i < 1500; ++i)
        beaucoup.push_back(Bloc(7, i + 1 < 1500 ? 1 : 0));
    const Lu grand = Charger(anciens::Fichier3D(1, 1, beaucoup));
    ASSERT_EQ(grand.charge, 0);
    ASSERT_EQ(grand.records.size(), 1501u);
    EXPECT_EQ(grand.records.front(), (R{1, 2, 1500}));
    EXPECT_EQ(grand.records.back(), (R{2, 2, -1}));

    // A header with no blocks loads nothing.
    const Lu vide = Charger(anciens::Fichier3D(1, 0, {}));
    EXPECT_EQ(vide.info, 0);
    EXPECT_EQ(vide.charge, -2);
    EXPECT_TRUE(vide.records.empty());
}

// One row a damage: an error code, no records handed out, and a document
// that held an element keeps just it.
TEST_F(Old3DMac, DamagedFilesAreRefusedWithoutAddingAnything) {
    std::vector<uint8_t> tronque = anciens::Fichier3D(1, 2, {Bloc(1), Bloc(1)});
    tronque.resize(tronque.size() - 5);
    const struct {
        const char* nom;
        std::vector<uint8_t> octets;
        int16_t code;
    } cas[] = {
        {"truncated header", {0, 1, 0}, kiv::platform::eofErr},
        {"version 2", anciens::Fichier3D(2, 1, {Bloc(1)}), 272},
        {"negative count", anciens::Fichier3D(1, -1, {Bloc(1)}), 272},
        {"record cut short", tronque, kiv::platform::eofErr},
        {"count beyond the data", anciens::Fichier3D(1, 30000, {Bloc(1)}), kiv::platform::eofErr},
        {"opening past the end", anciens::Fichier3D(1, 1, {Bloc(1, 1)}), kiv::platform::eofErr},
        {"openings chained past the end", anciens::Fichier3D(1, 1, {Bloc(1, 1), Bloc(1, 1)}),
         kiv::platform::eofErr},
        {"not a drawing", std::vector<uint8_t>{'%', 'P', 'D', 'F', '-', '1'}, 272},
        {"empty file", {}, kiv::platform::eofErr},
    };
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    ASSERT_EQ(kiv::exchange::LireAnciens(*doc, path), -1);  // no file yet
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(path, c.octets);
        TKivFile f(0, 0);
        f.Specify(path);
        ASSERT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
        Old3DMacLoader loader;
        ASSERT_EQ(loader.IOld3DMacLoader(&f), 0);
        const uint32_t avant = base->GetNbElem();
        EXPECT_EQ(kiv::exchange::Importer(*doc, loader), c.code);
        EXPECT_EQ(base->GetNbElem(), avant);
        f.CloseDataFork();
        EXPECT_NE(kiv::exchange::LireAnciens(*doc, path), 0);
        EXPECT_EQ(base->GetNbElem(), avant);
    }
}

// Opening the file as a document: blocks and openings with the layer
// names of the string list in the fork beside it; a used layer whose name
// is empty, and layer 9, take "3D_" and their number less one.
TEST_F(Old3DMac, OpeningAFileGivesItsBlocksAndNamedLayers) {
    Element3D neuf = Bloc(9);
    neuf.masque = int16_t(0xFF << 4);
    Ecrire(path, anciens::Fichier3D(1, 4, {Bloc(1, 1), Bloc(1, 1), Bloc(1), Bloc(3), Bloc(4), neuf}));
    Ecrire(dir / ("._" + path.filename().string()),
           anciens::AppleDouble(anciens::Fourche(
               {{anciens::Code("STR#"), 240, "", anciens::ListeChaines({"Murs", "Dalles", "Toiture", ""})}})));
    TKivDoc* doc = New();
    ASSERT_TRUE(doc->DoRead(path));
    BaseDD* base = doc->GetBase();
    EXPECT_EQ(Nombre(base, ElemType::kBloc), 4u);
    EXPECT_EQ(Nombre(base, ElemType::kOuv), 2u);
    const std::vector<std::string> noms = NomsCalques(base);
    ASSERT_GE(noms.size(), 9u);
    EXPECT_EQ(noms[0], "Murs");
    EXPECT_EQ(noms[1], "");
    EXPECT_EQ(noms[2], "Toiture");
    EXPECT_EQ(noms[3], "3D_3");
    EXPECT_EQ(noms[8], "3D_8");

    // Without the fork, or with a damaged one, the layers are numbered and
    // the drawing reads all the same.
    std::vector<uint8_t> abimee = anciens::AppleDouble(anciens::Fourche(
        {{anciens::Code("STR#"), 240, "", anciens::ListeChaines({"Murs", "Dalles", "Toiture", ""})}}));
    abimee.resize(abimee.size() - 9);
    for (bool sidecar : {false, true}) {
        SCOPED_TRACE(sidecar);
        std::filesystem::remove(dir / ("._" + path.filename().string()));
        if (sidecar)
            Ecrire(dir / ("._" + path.filename().string()), abimee);
        TKivDoc* autre = New();
        ASSERT_TRUE(autre->DoRead(path));
        EXPECT_EQ(Nombre(autre->GetBase(), ElemType::kBloc), 4u);
        EXPECT_EQ(NomsCalques(autre->GetBase())[0], "3D_0");
    }
}

TEST_F(Old3DMac, RecognisedByItsContents) {
    Ecrire(path, anciens::Fichier3D(1, 1, {Bloc(2)}));
    TKivFile f(0, 0);
    f.Specify(path);
    std::unique_ptr<KnowLoader> loader(KnowLoader::IsKnowFile(&f));
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(dynamic_cast<Old3DMacLoader*>(loader.get()), nullptr);
    EXPECT_FALSE(f.IsOpen());
    TKivDoc* doc = New();
    EXPECT_EQ(kiv::exchange::ImporterAncien(*doc, path), 0);
    EXPECT_EQ(Nombre(doc->GetBase(), ElemType::kBloc), 1u);

    for (const auto& octets : {anciens::Fichier3D(1, 0, {Bloc(1)}), anciens::Fichier3D(3, 1, {Bloc(1)}),
                               anciens::Fichier3D(1, 1, {})}) {
        Ecrire(path, octets);
        EXPECT_EQ(KnowLoader::IsKnowFile(&f), nullptr);
    }
}

// File > Import… offers the earlier drawings and the point files beside
// DXF and DWG; each is read into a new untitled document, the front one left alone.
TEST_F(Old3DMac, ImportReadsEarlierDrawingsAndPointFiles) {
    TKivDoc* devant = New();
    Ecrire(path, anciens::Fichier3D(1, 1, {Bloc(2, 1), Bloc(2)}));
    const auto points = dir / "points.txt";
    std::ofstream(points) << "0 0 0\n100 0 0\n";
    const struct {
        std::filesystem::path fichier;
        size_t format;
        int32_t type;
        uint32_t nombre;
    } cas[] = {{path, 2, ElemType::kBloc, 1}, {points, 3, ElemType::kPntB, 2}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier.filename().string());
        const size_t avant = app->Documents().size();
        User().ScriptOpenInFormat(c.fichier, c.format);
        EXPECT_TRUE((*driver)->Command(kCmdImporter));
        (*driver)->Drain();
        const auto& offerts = User().formatsOffered.back();
        ASSERT_EQ(offerts.size(), 4u);
        EXPECT_EQ(offerts[1].label, "DWG drawing");
        EXPECT_EQ(offerts[2].label, "earlier KiV drawing");
        EXPECT_EQ(offerts[3].label, "points from a text file");
        ASSERT_EQ(app->Documents().size(), avant + 1);
        auto* importe = dynamic_cast<TKivDoc*>(app->Documents().back());
        ASSERT_NE(importe, nullptr);
        EXPECT_TRUE(importe->IsUntitled());
        EXPECT_EQ(Nombre(importe->GetBase(), c.type), c.nombre);
        EXPECT_EQ(devant->GetBase()->GetNbElem(), 0u);
    }
    // A file no format recognises is said so, and opens nothing.
    const size_t avant = app->Documents().size();
    User().ScriptOpenInFormat(points, 2);
    User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_TRUE((*driver)->Command(kCmdImporter));
    (*driver)->Drain();
    EXPECT_EQ(app->Documents().size(), avant);
    EXPECT_EQ(User().PendingAnswers(), 0u);
}
