/*
 * Builds PC 3D drawings from layers of vertices, blocks and openings, and checks what
 * Old3DPcLoader makes of them, first as canonical records and then as elements of a document.
 * Blocks name their vertices and their first opening by number, and each opening names the next,
 * with 0 ending the chain; much of the testing is about following those numbers or refusing bad
 * ones. Charger does the loading and returns plain values, because its loader and file are gone
 * when it returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "AnciensFixture.h"
#include "common/AnciensFichiers.h"
#include "database/BaseDD.h"
#include "exchange/ImportAnciens.h"
#include "exchange/Old3DPcLoader.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

using anciens::Ecrire;
using anciens::Lire;

using anciens::BlocPC;
using anciens::CalquePC;
using anciens::OuverturePC;
using anciens::SommetPC;

namespace {

// A rectangle 90 by 20 whose corners go round from (x, 0). Each corner also carries a bottom of
// 100 and a height of 200. The link counts openings from 1, and 0 ends the chain.
OuverturePC Ouverture(int32_t x, int16_t suivante) {
    OuverturePC o;
    for (int k = 0; k < 4; ++k)
        o.coins[k] = {x + (k == 1 || k == 2 ? 90 : 0), k >= 2 ? 20 : 0, 100, 200};
    o.suivante = suivante;
    return o;
}

// A layer of `n` blocks over one square of vertices.
CalquePC Calque(int n, std::vector<int16_t> premieres = {}) {
    CalquePC c;
    // Blocks refer to entries 1 to 4; entry 0 only fills its place. Each vertex is x, y, bottom
    // and height, so these blocks reach from 10 up to 260.
    c.sommets = {{0, 0, 0, 0}, {0, 0, 10, 250}, {500, 0, 10, 250}, {500, 20, 10, 250}, {0, 20, 10, 250}};
    for (int i = 0; i < n; ++i) {
        BlocPC b;
        b.sommets[0] = 1, b.sommets[1] = 2, b.sommets[2] = 3, b.sommets[3] = 4;
        // Blocks beyond the end of premieres get 0, meaning no opening.
        b.ouverture = i < int(premieres.size()) ? premieres[size_t(i)] : 0;
        c.blocs.push_back(b);
    }
    return c;
}

class Old3DPc : public AnciensFixture {
protected:
    struct Lu {
        int16_t info = 0, charge = 0;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> records;  // kind, layer, openings of a block
        std::vector<std::vector<XPoint3>> points;
    };
    Lu Charger(const std::vector<uint8_t>& octets) {
        Ecrire(path, octets);
        TKivFile f(0, 0);
        f.Specify(path);
        EXPECT_EQ(f.OpenDataFork(kiv::platform::fsRdPerm), 0);
        Old3DPcLoader loader;
        EXPECT_EQ(loader.IOld3DPcLoader(&f), 0);
        Lu lu;
        lu.info = loader.ReadInfo();
        // Runs even when ReadInfo has refused the header, so that a test can also see what the
        // load answers in that case.
        lu.charge = loader.LoadCanonic(nullptr);
        if (lu.charge == 0)
            for (TCanonique* r = loader.GetFirst(nullptr); r != nullptr; r = loader.GetNext()) {
                lu.records.emplace_back(r->type, r->calque,
                                        r->type == KnowLoader::kBloc ? static_cast<TCanBloc*>(r)->nbOuvertures : -1);
                // A block and an opening both have eight points: 0 to 3 at the bottom, 4 to 7
                // above them in the same order.
                std::vector<XPoint3> p(8);
                EXPECT_EQ(loader.GetPt(r, 0, p.data(), 8), 0);
                lu.points.push_back(p);
            }
        f.CloseDataFork();
        return lu;
    }
};

using R = std::tuple<int32_t, int32_t, int32_t>;

}  // namespace

TEST_F(Old3DPc, LayersGiveTheirBlocksLastFirstWithTheirOpeningChains) {
    CalquePC premier = Calque(2, {0, 2});
    // Opening 2, at x = 100, leads to opening 1, at x = 300, which ends the chain. The records
    // must follow the links and not the order of the table.
    premier.ouvertures = {Ouverture(300, 0), Ouverture(100, 1)};
    // These two tables give no records, but the second layer is found only if their bytes are
    // accounted for.
    premier.nbT = 2;
    premier.nbC = 1;
    const Lu lu = Charger(anciens::FichierPC3D(600, {premier, Calque(1)}, 3, 9));
    ASSERT_EQ(lu.info, 0);
    ASSERT_EQ(lu.charge, 0);
    // Block 2 first, its chain 2 then 1; block 1 with no opening; then the
    // second layer. Everything on layer 1.
    const std::vector<R> attendus = {R{1, 1, 2}, R{2, 1, -1}, R{2, 1, -1}, R{1, 1, 0}, R{1, 1, 0}};
    EXPECT_EQ(lu.records, attendus);
    const double d = Old3DPcLoader::Echelle();
    EXPECT_EQ(lu.points[0][2].x, 500 * d);
    EXPECT_EQ(lu.points[0][2].y, 20 * d);
    EXPECT_EQ(lu.points[0][2].z, 10 * d);
    EXPECT_EQ(lu.points[0][6].z, 10 * d + 250 * d);
    EXPECT_EQ(lu.points[1][0].x, 100 * d);
    EXPECT_EQ(lu.points[1][5].x, 190 * d);
    EXPECT_EQ(lu.points[1][5].z, 300 * d);
    EXPECT_EQ(lu.points[2][0].x, 300 * d);
}

// The header's version, from the signature's digits, decides which bounds
// are read.
TEST_F(Old3DPc, TheHeaderIsCheckedByItsVersion) {
    // The two numbers after the layers are the lower and upper bound. The pair 5 and 3 passes at
    // 570 and is refused at 580, where equal bounds are refused too.
    const struct {
        const char* nom;
        std::vector<uint8_t> octets;
        int16_t info;
    } cas[] = {
        {"no layer", anciens::FichierPC3D(600, {}), 272},
        {"256 layers", anciens::FichierPC3D(600, {Calque(1)}, 0, 1, 256), 272},
        {"570: bounds not read", anciens::FichierPC3D(570, {Calque(1)}, 5, 3), 0},
        {"580: upper bound below", anciens::FichierPC3D(580, {Calque(1)}, 5, 3), 272},
        {"580: equal bounds", anciens::FichierPC3D(580, {Calque(1)}, 4, 4), 272},
        {"580: upper bound above", anciens::FichierPC3D(580, {Calque(1)}, 3, 5), 0},
        {"header cut short", std::vector<uint8_t>(40, '1'), kiv::platform::eofErr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lu lu = Charger(c.octets);
        EXPECT_EQ(lu.info, c.info);
        if (c.info == 0) {
            EXPECT_EQ(lu.charge, 0);
            EXPECT_EQ(lu.records.size(), 1u);
        }
    }
    // Without layers the load has nothing to read.
    EXPECT_EQ(Charger(anciens::FichierPC3D(600, {})).charge, -2);
}

// One row a damage: the code of the load, and nothing past the tables read.
TEST_F(Old3DPc, DamagedLayersAreRefused) {
    CalquePC grand;  // 655 x 100 + (1 + 1) x 18 = 65536 bytes of tables
    grand.sommets = {{}, {}};
    grand.nbC = 655;
    CalquePC sommetHors = Calque(1);
    // The table has five entries, 0 to 4, so 5 is the first number past its end.
    sommetHors.blocs[0].sommets[3] = 5;
    CalquePC sommetNegatif = Calque(1);
    sommetNegatif.blocs[0].sommets[0] = -1;
    CalquePC sansSommets = Calque(1);
    // The vertices are still listed, but the count says there are none, so the block's numbers
    // have nothing to refer to.
    sansSommets.nbV = 0;
    CalquePC ouvertureHors = Calque(1, {2});
    ouvertureHors.ouvertures = {Ouverture(0, 0)};
    CalquePC suivanteHors = Calque(1, {1});
    // The first link is good and the bad one is met only on following the chain, unlike the case
    // above, where the block's own number is wrong.
    suivanteHors.ouvertures = {Ouverture(0, 7)};
    std::vector<uint8_t> coupe = anciens::FichierPC3D(600, {Calque(3)});
    coupe.resize(coupe.size() - 10);
    const struct {
        const char* nom;
        std::vector<uint8_t> octets;
        int16_t charge;
    } cas[] = {
        {"tables of 65536 bytes", anciens::FichierPC3D(600, {Calque(1), grand}), 256},
        {"vertex beyond its table", anciens::FichierPC3D(600, {sommetHors}), 258},
        {"negative vertex", anciens::FichierPC3D(600, {sommetNegatif}), 258},
        {"no vertex table", anciens::FichierPC3D(600, {sansSommets}), 258},
        {"first opening beyond its table", anciens::FichierPC3D(600, {ouvertureHors}), 258},
        {"next opening beyond its table", anciens::FichierPC3D(600, {suivanteHors}), 258},
        {"tables cut short", coupe, kiv::platform::eofErr},
        {"layer missing", anciens::FichierPC3D(600, {Calque(1)}, 0, 1, 2), kiv::platform::eofErr},
    };
    TKivDoc* doc = New();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lu lu = Charger(c.octets);
        // The headers are all sound; the damage shows only once LoadCanonic reads the layers.
        EXPECT_EQ(lu.info, 0);
        EXPECT_EQ(lu.charge, c.charge);
        EXPECT_NE(kiv::exchange::ImporterAncien(*doc, path), 0);
        EXPECT_EQ(doc->GetBase()->GetNbElem(), 0u);
    }

    // A chain that comes back on itself ends after as many openings as the
    // table holds.
    CalquePC cycle = Calque(1, {1});
    // The block starts at 1, which leads to 2, which leads back to 1. With two openings in the
    // table the walk stops after two, and the load succeeds.
    cycle.ouvertures = {Ouverture(0, 2), Ouverture(100, 1)};
    const Lu lu = Charger(anciens::FichierPC3D(600, {cycle}));
    ASSERT_EQ(lu.charge, 0);
    EXPECT_EQ(lu.records, (std::vector<R>{R{1, 1, 2}, R{2, 1, -1}, R{2, 1, -1}}));
}

// Import… recognises a PC drawing and makes its blocks and openings; opening
// the file does not read it, and the PC 2D loader refuses everything.
TEST_F(Old3DPc, ImportReachesPcDrawingsAndOpeningDoesNot) {
    CalquePC c = Calque(2, {1});
    c.ouvertures = {Ouverture(100, 0)};
    Ecrire(path, anciens::FichierPC3D(600, {c, Calque(1)}));
    TKivFile f(0, 0);
    f.Specify(path);
    std::unique_ptr<KnowLoader> loader(KnowLoader::IsKnowFile(&f));
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(dynamic_cast<Old3DPcLoader*>(loader.get()), nullptr);
    EXPECT_FALSE(f.IsOpen());
    TKivDoc* doc = New();
    ASSERT_EQ(kiv::exchange::ImporterAncien(*doc, path), 0);
    EXPECT_EQ(Nombre(doc->GetBase(), ElemType::kBloc), 3u);
    EXPECT_EQ(Nombre(doc->GetBase(), ElemType::kOuv), 1u);

    TKivDoc* ouvert = New();
    // The answer must be queued before DoRead, which puts up the message while it runs.
    User().ScriptQuestion(kiv::platform::kCommandOK);  // "could not be opened"
    EXPECT_FALSE(ouvert->DoRead(path));
    EXPECT_EQ(ouvert->GetBase()->GetNbElem(), 0u);

    Old2DPcLoader pc2D;
    EXPECT_EQ(pc2D.IOld2DPcLoader(&f), -1);
    EXPECT_EQ(pc2D.ReadInfo(), 511);
    EXPECT_EQ(pc2D.QuickCheck(), -1);
    EXPECT_EQ(pc2D.LoadCanonic(nullptr), -1);
    EXPECT_EQ(pc2D.GetFirst(nullptr), nullptr);

    // A file whose layers do not hold together is not recognised.
    Ecrire(path, anciens::FichierPC3D(600, {Calque(1)}, 0, 1, 2));
    std::unique_ptr<KnowLoader> aucun(KnowLoader::IsKnowFile(&f));
    EXPECT_EQ(aucun, nullptr);
}
