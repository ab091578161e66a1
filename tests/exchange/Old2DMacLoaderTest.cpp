/*
 * Builds small 2D drawings byte by byte, runs them through Old2DMacLoader and checks the outcome
 * at two levels: the canonical records the loader holds, and the elements, layers and settings of
 * a TKivDoc opened or imported from the same bytes. Charger is the path for the first level: it
 * writes the file, calls ReadInfo, goes on to LoadCanonic if that gave 0, then walks the records
 * and copies their points. The document tests write the file themselves and call DoRead or the
 * import functions. The last test goes the other way, turning an accessory resource into a drawing
 * and loading the result again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "AnciensFixture.h"
#include "common/AnciensFichiers.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "exchange/ImportAnciens.h"
#include "exchange/Old2DMacLoader.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"

using anciens::Ecrire;
using anciens::Lire;

namespace {

using Enregs = std::vector<std::vector<uint8_t>>;

// Walks a circle of radius 100 in steps of 0.02 radian, so 300 points stop at 5.98 radians, short
// of closing the turn. The conversion to int16_t drops the fraction. The same n gives the same
// points, which lets a test call this again for its expected values.
std::vector<std::pair<int16_t, int16_t>> Sommets(int n) {
    std::vector<std::pair<int16_t, int16_t>> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(int16_t(100 * std::cos(i * 0.02)), int16_t(100 * std::sin(i * 0.02)));
    return v;
}

double Degres(const TAngle& a) { return a.GetAngleRadian() * 180.0 / 3.14159265358979323846; }

class Old2DMac : public AnciensFixture {
protected:
    // A charge of 0 means a good load only when info is 0 as well, because LoadCanonic is not run
    // after a refused header. points[i] holds the points of records[i].
    struct Lu {
        int16_t info = 0;
        int16_t charge = 0;
        std::string journal;
        // These are the loader's own pointers, not copies. The next Charger call replaces the
        // loader, so a test must finish with them before loading other bytes.
        std::vector<TCanonique*> records;
        std::vector<std::vector<XPoint3>> points;
    };
    // Loads the bytes with the 2D loader into `loader`, the load's log kept.
    Lu Charger(const std::vector<uint8_t>& octets) {
        Ecrire(path, octets);
        fichier = std::make_unique<TKivFile>(0, 0);
        fichier->Specify(path);
        EXPECT_EQ(fichier->OpenDataFork(kiv::platform::fsRdPerm), 0);
        loader = std::make_unique<Old2DMacLoader>();
        EXPECT_EQ(loader->IOld2DMacLoader(fichier.get()), 0);
        Lu lu;
        // The log goes through a global, so it has to be set before ReadInfo and put back to null
        // once the file is closed; otherwise a later load would write to a closed stream.
        gImportLog = std::tmpfile();
        lu.info = loader->ReadInfo();
        if (lu.info == 0)
            lu.charge = loader->LoadCanonic(nullptr);
        // Besides going back to the start, this is the repositioning that C requires between
        // writing to a stream and reading from it.
        std::rewind(gImportLog);
        char ligne[256];
        // A log line longer than 255 characters arrives in several pieces, and appending them
        // joins it up again.
        while (std::fgets(ligne, sizeof ligne, gImportLog) != nullptr)
            lu.journal += ligne;
        std::fclose(gImportLog);
        gImportLog = nullptr;
        // The loader keeps the position of the walk between GetFirst and GetNext. GetPt is called
        // in the middle of it, so reading points must not move that position.
        for (TCanonique* r = loader->GetFirst(nullptr); r != nullptr; r = loader->GetNext()) {
            lu.records.push_back(r);
            std::vector<XPoint3> p(size_t(r->nbPoints));
            EXPECT_EQ(loader->GetPt(r, 0, p.data(), r->nbPoints), 0);
            lu.points.push_back(p);
        }
        return lu;
    }
    std::unique_ptr<TKivFile> fichier;
    // Declared after the file so that it is destroyed first: the loader was given a bare pointer
    // to that file.
    std::unique_ptr<Old2DMacLoader> loader;
};

}  // namespace

// One load of fourteen records shows both the conversion of each kind and that reading stays in
// step: a wrong length taken for one record would spoil those after it. The attributes come first
// because their pen values are expected on the segment that follows.
TEST_F(Old2DMac, EveryRecordTypeBecomesItsCanonicalRecord) {
    const std::string long400(368, 'x');
    const Enregs enregs = {
        anciens::Attributs2D(2, 1, 0xFF00, 0x8000, 0x1200),
        anciens::Segment2D(0, 10, 20, 30, 40),
        anciens::Arc2D(1, 0, 0, 100, 3500, 100),
        anciens::Arc2D(1, 0, 0, 100, 0, 3600),
        anciens::Arc2D(1, 0, 0, 100, -900, 900),
        anciens::Texte2D(2, 5, 6, "Cuisine!", 30, 900),
        anciens::Texte2D(2, 5, 6, long400),
        anciens::Cotation2D(3, 0, 0, 500, 900, 25, 4),
        anciens::Accessoire2DAncien(4, 7, 8, 450, 60, 80, 1234),
        anciens::Polygone2D(5, Sommets(300), 0, 0, 300, 2),
        anciens::Polygone2D(5, {{0, 0}, {10, 0}, {10, 10}}, 1, 4, 0, 3),
        anciens::Polygone2D(5, {}),
        anciens::Cadre2D(6),
        anciens::Autre2D(7, 20),
    };
    // These sizes pin down the builders, so a wrong layout fails here and is not blamed on the
    // loader. The 300 vertices take 4 bytes each, 1200 in all, leaving 26 for the rest of the
    // record. At 1226 bytes the polygon is beyond the 1028 at which the damage test expects a
    // dimension to be refused.
    ASSERT_EQ(enregs[9].size(), 1226u);
    ASSERT_EQ(enregs[5].size(), 40u);
    const Lu lu = Charger(anciens::Fichier2D(enregs));
    ASSERT_EQ(lu.info, 0);
    ASSERT_EQ(lu.charge, 0);
    // Type 0 counts nothing; the empty polygon, the frame and the other
    // record count and make nothing.
    EXPECT_NE(lu.journal.find("Read Objects : \t\t13\n"), std::string::npos) << lu.journal;
    ASSERT_EQ(lu.records.size(), 10u);
    // Kinds in file order. The arc from 0 to 3600 has a kind of its own, 5, while the two partial
    // arcs on either side of it are 6.
    const int32_t genres[] = {4, 6, 5, 6, 7, 7, 8, 9, 10, 10};
    for (size_t i = 0; i < lu.records.size(); ++i) {
        EXPECT_EQ(lu.records[i]->type, genres[i]) << i;
        EXPECT_EQ(lu.records[i]->numero, int32_t(10 + i));
    }
    // File units become model units by this one factor. The expected values repeat the same
    // multiplication, which is why many of them can be compared exactly and not within a
    // tolerance.
    const double s = KnowLoader::EchelleImport();

    auto* seg = static_cast<TCanLine*>(lu.records[0]);
    // Layers are stored from 0 and numbered from 1 once loaded: the segment's 0 becomes 1, and the
    // text's 2 becomes 3 below.
    EXPECT_EQ(seg->calque, 1);
    EXPECT_EQ(seg->typeTrait, 2);
    EXPECT_EQ(seg->epaisseur, 1);
    // Each 16-bit colour component gives its high byte: 0xFF00, 0x8000 and 0x1200 become FF, 80
    // and 12.
    EXPECT_EQ(seg->couleur, 0xFF8012u);
    EXPECT_EQ(lu.points[0][0].x, 10 * s);
    EXPECT_EQ(lu.points[0][0].y, 20 * s);
    EXPECT_EQ(lu.points[0][1].x, 30 * s);

    // 3500 to 100 tenths: from -10 to 10 degrees through 0.
    const auto& arc = lu.points[1];
    // An arc hands out three points: its start, its middle and its end. The middle one tells which
    // way round the arc goes, which the two ends alone cannot.
    EXPECT_NEAR(std::atan2(arc[0].y, arc[0].x) * 180 / 3.14159265358979, -10, 1e-9);
    EXPECT_NEAR(arc[1].y, 0, 1e-6);
    EXPECT_NEAR(std::atan2(arc[2].y, arc[2].x) * 180 / 3.14159265358979, 10, 1e-9);
    EXPECT_EQ(static_cast<TCanArc*>(lu.records[1])->rayon, 100 * s);
    // 0 to 3600: a full circle through 0, 60 and 120 degrees.
    EXPECT_NEAR(lu.points[2][1].x, 100 * s * 0.5, 1e-6);
    EXPECT_NEAR(lu.points[2][2].x, -100 * s * 0.5, 1e-6);
    // -900 to 900: the quarter below becomes 270 degrees, lowered to -90.
    EXPECT_NEAR(lu.points[3][1].x, 100 * s, 1e-6);

    auto* t8 = static_cast<TCanText*>(lu.records[4]);
    EXPECT_STREQ(t8->texte, "Cuisine!");
    EXPECT_NEAR(Degres(t8->direction), 90, 1e-9);
    EXPECT_EQ(t8->hauteur, 30 * s);
    // The 40 is not among the arguments given above; it is what the builder writes when the line
    // spacing is left out.
    EXPECT_EQ(t8->interligne, 40 * s);
    EXPECT_EQ(t8->calque, 3);
    // 368 characters: the first 255 kept, all consumed (the next record
    // reads right).
    EXPECT_EQ(std::string(static_cast<TCanText*>(lu.records[5])->texte), std::string(255, 'x'));

    auto* cot = static_cast<TCanDimension*>(lu.records[6]);
    EXPECT_EQ(cot->longueur, 500 * s);
    EXPECT_EQ(cot->hauteurTexte, 25 * s);
    // The 7 is likewise supplied by the builder, so the value shown is read from the record and
    // not worked out from the length of 500.
    EXPECT_EQ(cot->valeur, 7 * s);
    EXPECT_EQ(cot->decalageTexte, 4 * s);

    auto* acc = static_cast<TCanAccessory*>(lu.records[7]);
    EXPECT_EQ(acc->numeroBiblio, 1234);
    EXPECT_EQ(acc->largeur, 60 * s);
    EXPECT_EQ(acc->profondeur, 80 * s);
    EXPECT_EQ(acc->echelle, s);
    EXPECT_NEAR(Degres(acc->orientation), 45, 1e-9);
    EXPECT_EQ(lu.points[7][0].x, 7 * s);
    EXPECT_EQ(lu.points[7][0].y, 8 * s);

    // 300 vertices read one by one; the default spacing.
    auto* grand = static_cast<TCanArea*>(lu.records[8]);
    ASSERT_EQ(grand->nbPoints, 300);
    EXPECT_EQ(lu.points[8][299].x, Sommets(300)[299].first * s);
    EXPECT_EQ(lu.points[8][299].y, Sommets(300)[299].second * s);
    // The record stores a spacing of 0, which is replaced by 10. The next polygon stores 4 and
    // keeps it.
    EXPECT_EQ(grand->espacement, 10 * s);
    EXPECT_NEAR(Degres(grand->angle), 30, 1e-9);
    EXPECT_EQ(grand->decalage, 2 * s);
    EXPECT_EQ(grand->un, 1);
    EXPECT_EQ(grand->normale.z, 1.0);
    auto* motif = static_cast<TCanArea*>(lu.records[9]);
    EXPECT_EQ(motif->genreHachure, 1);
    EXPECT_EQ(motif->motif, 2);
    EXPECT_EQ(motif->espacement, 4 * s);
    // The angle is 45 although this polygon passes 0 where the one before passes 300 and gets 30
    // degrees.
    EXPECT_NEAR(Degres(motif->angle), 45, 1e-9);

    // Layers of the records made, not of those passed over.
    const DFlagDouble* c = loader->GetCalques();
    for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 6u})
        EXPECT_TRUE(c->IsOn(n)) << n;
    // The frame is stored on layer 6 and the other record on layer 7, which would be 7 and 8 here
    // had they made anything.
    EXPECT_FALSE(c->IsOn(7));
    EXPECT_FALSE(c->IsOn(8));
}

// One row a file the loader refuses: the code, and nothing added to a
// document opened from it.
TEST_F(Old2DMac, DamagedFilesAreRefusedWithAnErrorCode) {
    std::vector<uint8_t> coupe = anciens::Fichier2D({anciens::Attributs2D(0, 0, 0, 0, 0), anciens::Segment2D(0, 1, 2, 3, 4)});
    // Three bytes less leave the segment's head whole and its coordinates incomplete.
    coupe.resize(coupe.size() - 3);
    std::vector<uint8_t> texteCoupe = anciens::Fichier2D({anciens::Texte2D(0, 1, 1, std::string(300, 'a'))});
    // With 300 characters in the text, a file of 200 bytes ends among them, after the fixed part
    // has been read.
    texteCoupe.resize(200);
    // A header refused by ReadInfo gives 272 and its charge is not looked at. Past the header,
    // eofErr means the data ran out and 258 that a record's length does not fit its contents.
    const struct {
        const char* nom;
        std::vector<uint8_t> octets;
        int16_t info, charge;
    } cas[] = {
        {"version 3", anciens::Fichier2D({anciens::Segment2D(0, 1, 2, 3, 4)}, 3), 272, 0},
        {"empty record area", anciens::Fichier2D({}, 4, 0), 272, 0},
        {"negative size", anciens::Fichier2D({}, 4, 0x80000000), 272, 0},
        {"area ending inside a record", coupe, 0, kiv::platform::eofErr},
        {"text cut short", texteCoupe, 0, kiv::platform::eofErr},
        {"size beyond the data", anciens::Fichier2D({anciens::Segment2D(0, 1, 2, 3, 4)}, 4, 0x7FFFFFF0), 0,
         kiv::platform::eofErr},
        {"segment shorter than its fixed part", anciens::Fichier2D({anciens::Enreg2D(1, 0, {0, 1, 2})}), 0, 258},
        {"arc shorter than its fixed part", anciens::Fichier2D({anciens::Enreg2D(2, 0, {0, 1, 2, 3, 4})}), 0, 258},
        {"text shorter than its fixed part", anciens::Fichier2D({anciens::Texte2D(0, 1, 1, "", 30, 0, 0, 40, 20)}),
         0, 258},
        {"head alone", anciens::Fichier2D({anciens::Enreg2D(0, 0, {}, {}, 2)}), 0, 258},
        {"dimension over 1028 bytes", anciens::Fichier2D({anciens::Enreg2D(4, 0, std::vector<int16_t>(600, 0))}), 0,
         258},
        {"other record over 1028 bytes", anciens::Fichier2D({anciens::Autre2D(0, 1030)}), 0, 258},
        {"polygon count beyond its length", anciens::Fichier2D({anciens::Polygone2D(0, Sommets(3), 0, 0, 0, 0, 4)}),
         0, 258},
        {"long polygon count beyond its length",
         anciens::Fichier2D({anciens::Polygone2D(0, Sommets(300), 0, 0, 0, 0, 301)}), 0, 258},
        {"negative polygon count", anciens::Fichier2D({anciens::Polygone2D(0, Sommets(3), 0, 0, 0, 0, 0xFFFF)}), 0,
         258},
    };
    // All rows import into this one document, so the count of 0 after each row also covers the
    // rows before it.
    TKivDoc* doc = New();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Lu lu = Charger(c.octets);
        EXPECT_EQ(lu.info, c.info);
        if (c.info == 0) {
            EXPECT_EQ(lu.charge, c.charge);
        }
        Old2DMacLoader autre;
        // Charger's loader has already moved the mark through this file, and the second loader
        // must start at the header again.
        ASSERT_EQ(fichier->SetDataMark(0, kiv::platform::fsFromStart), 0);
        ASSERT_EQ(autre.IOld2DMacLoader(fichier.get()), 0);
        // The import hands back the code of whichever step failed, ReadInfo's first, instead of a
        // general failure.
        EXPECT_EQ(kiv::exchange::Importer(*doc, autre), c.info != 0 ? c.info : c.charge);
        EXPECT_EQ(doc->GetBase()->GetNbElem(), 0u);
        fichier->CloseDataFork();
    }
}

// Opening the drawing as a document: its elements, its layer names from
// the string list and its layer-settings sets from the fork beside it.
TEST_F(Old2DMac, OpeningADrawingGivesItsElementsLayersAndSettings) {
    const Enregs enregs = {
        anciens::Attributs2D(1, 2, 0, 0xFFFF, 0),
        anciens::Segment2D(0, 0, 0, 100, 0),
        anciens::Segment2D(0, 5, 5, 5, 5),  // both ends at one place: nothing
        anciens::Arc2D(2, 0, 0, 50, 0, 3600),
        anciens::Texte2D(2, 5, 6, "Salon"),
        anciens::Texte2D(2, 5, 6, ""),  // empty: nothing
        anciens::Cotation2D(2, 0, 0, 500, 0, 25, 4),
        anciens::Polygone2D(2, {{0, 0}, {100, 0}, {100, 100}}, 0, 10, 450, 0),
    };
    Ecrire(path, anciens::Fichier2D(enregs));
    std::vector<uint8_t> reglage1(256, 7), reglage2(256, 0);
    // Byte n of a set is the state of layer n + 1: 2 gives visible, 18 active and 0 hidden. The 7
    // filling the rest of the first set is none of these.
    reglage1[0] = 2;
    reglage1[2] = 18;
    reglage1[3] = 0;
    reglage2[0] = 18;
    // The fork has to be in place before DoRead, which finds it by the drawing's own path with
    // .rsrc added. Each settings set takes its name from its resource, and the sets come out in
    // the order 128, 129.
    Ecrire(path.string() + ".rsrc",
           anciens::Fourche({{anciens::Code("STR#"), 240, "", anciens::ListeChaines({"Plan", "", "Textes"})},
                             {anciens::Code("eCa2"), 128, "Rez", reglage1},
                             {anciens::Code("eCa2"), 129, "Etage", reglage2}}));
    TKivDoc* doc = New();
    ASSERT_TRUE(doc->DoRead(path));
    BaseDD* base = doc->GetBase();
    EXPECT_EQ(Nombre(base, ElemType::kSegment3), 1u);
    EXPECT_EQ(Nombre(base, ElemType::kCercle), 1u);
    EXPECT_EQ(Nombre(base, ElemType::kTexte), 1u);
    EXPECT_EQ(Nombre(base, ElemType::kCotationL), 1u);
    EXPECT_EQ(Nombre(base, ElemType::kContour), 1u);
    const std::vector<std::string> noms = NomsCalques(base);
    ASSERT_GE(noms.size(), 3u);
    EXPECT_EQ(noms[0], "Plan");
    EXPECT_EQ(noms[1], "");
    EXPECT_EQ(noms[2], "Textes");

    LReglageCalque* reglages = base->GetReglageCalque();
    ASSERT_EQ(reglages->GetNbElem(), 2u);
    auto* rez = static_cast<EReglageCalque*>(reglages->GetElement(1));
    char nom[64] = "";
    rez->GetName(nom);
    EXPECT_STREQ(nom, "Rez");
    ASSERT_EQ(rez->GetNbCalque(), 256u);
    EXPECT_EQ(*rez->GetCalquePos(1), ECalque::kVisible);
    EXPECT_EQ(*rez->GetCalquePos(3), ECalque::kActif);
    EXPECT_EQ(*rez->GetCalquePos(4), ECalque::kCache);
    // Other bytes leave the state as the set was made: hidden beyond the
    // layers the drawing has.
    EXPECT_EQ(*rez->GetCalquePos(200), ECalque::kCache);
    auto* etage = static_cast<EReglageCalque*>(reglages->GetElement(2));
    etage->GetName(nom);
    EXPECT_STREQ(nom, "Etage");
    EXPECT_EQ(*etage->GetCalquePos(1), ECalque::kActif);
    reglages->Unlock();
}

// With no names to read, a used layer takes 2D_ and its stored number, counted from 0, so the
// third layer is 2D_2. Stored layer 1 has no record and stays without a name.
TEST_F(Old2DMac, LayersWithoutAStringListAreNumbered) {
    Ecrire(path, anciens::Fichier2D({anciens::Segment2D(0, 0, 0, 10, 0), anciens::Segment2D(2, 0, 0, 10, 0)}));
    TKivDoc* doc = New();
    ASSERT_TRUE(doc->DoRead(path));
    const std::vector<std::string> noms = NomsCalques(doc->GetBase());
    ASSERT_GE(noms.size(), 3u);
    EXPECT_EQ(noms[0], "2D_0");
    EXPECT_EQ(noms[1], "");
    EXPECT_EQ(noms[2], "2D_2");
    EXPECT_EQ(doc->GetBase()->GetReglageCalque()->GetNbElem(), 0u);
}

TEST_F(Old2DMac, RecognisedWhenItStartsWithTheCurrentAttributes) {
    Ecrire(path, anciens::Fichier2D({anciens::Attributs2D(0, 0, 0, 0, 0), anciens::Segment2D(0, 0, 0, 10, 0)}));
    TKivFile f(0, 0);
    f.Specify(path);
    std::unique_ptr<KnowLoader> chargeur(KnowLoader::IsKnowFile(&f));
    ASSERT_NE(chargeur, nullptr);
    EXPECT_NE(dynamic_cast<Old2DMacLoader*>(chargeur.get()), nullptr);
    // IsKnowFile opens the file to look inside and must leave it closed. That also lets the same
    // TKivFile be used again below, after the bytes at its path have been rewritten.
    EXPECT_FALSE(f.IsOpen());
    TKivDoc* doc = New();
    EXPECT_EQ(kiv::exchange::ImporterAncien(*doc, path), 0);
    EXPECT_EQ(Nombre(doc->GetBase(), ElemType::kSegment3), 1u);

    // Three near misses: no attributes in front, version 3, and a type 0 record made of six zero
    // words. The cast gives null for no loader as well as for one of another class, so the check
    // only rules out this loader.
    for (const auto& octets : {anciens::Fichier2D({anciens::Segment2D(0, 0, 0, 10, 0)}),
                               anciens::Fichier2D({anciens::Attributs2D(0, 0, 0, 0, 0)}, 3),
                               anciens::Fichier2D({anciens::Enreg2D(0, 0, {0, 0, 0, 0, 0, 0})})}) {
        Ecrire(path, octets);
        std::unique_ptr<KnowLoader> autre(KnowLoader::IsKnowFile(&f));
        EXPECT_EQ(dynamic_cast<Old2DMacLoader*>(autre.get()), nullptr);
    }
}

// An accessory of an old library written as a 2D drawing: the records of
// types 0-4 and 6 as stored, between the header and two zero words.
TEST_F(Old2DMac, AccessoryResourcesBecomeDrawings) {
    const Enregs enregs = {anciens::Attributs2D(0, 0, 0, 0, 0), anciens::Segment2D(0, 0, 0, 10, 0),
                           anciens::Accessoire2DAncien(0, 0, 0, 0, 1, 1, 3), anciens::Texte2D(0, 1, 1, "ab"),
                           anciens::Cadre2D(0), anciens::Polygone2D(0, {{0, 0}, {9, 0}, {9, 9}})};
    const std::vector<uint8_t> ressource = anciens::RessourceACC1(120, 0, enregs);
    TKivFile f(0, 0);
    ASSERT_EQ(f.OpenMemoire(), 0);
    ASSERT_EQ(WriteOutFromACC1(ressource, &f), 0);
    int32_t longueur = 0;
    f.GetDataLength(&longueur);
    std::vector<uint8_t> lu(size_t(longueur), 0);
    f.SetDataMark(0, kiv::platform::fsFromStart);
    ASSERT_EQ(f.Read(lu.data(), longueur), 0);
    // The old accessory and the frame drop out; the other four are expected byte for byte and in
    // the same order.
    const Enregs gardes = {enregs[0], enregs[1], enregs[3], enregs[5]};
    std::vector<uint8_t> attendu = anciens::Fichier2D(gardes);
    attendu.insert(attendu.end(), 4, 0);
    EXPECT_EQ(lu, attendu);
    // It reads back as a drawing.
    const Lu relu = Charger(lu);
    EXPECT_EQ(relu.charge, 0);
    // The attributes make no record, which leaves the segment, the text and the polygon. The four
    // zero bytes at the end are not taken for a further record.
    EXPECT_EQ(relu.records.size(), 3u);

    // Refused, nothing written: records adding up to less than 13 bytes, a
    // record running past the resource's end.
    std::vector<uint8_t> depasse = ressource;
    depasse.resize(ressource.size() - 1);
    for (const auto& r : {anciens::RessourceACC1(1, 1, {anciens::Attributs2D(0, 0, 0, 0, 0)}),
                          anciens::RessourceACC1(1, 1, {anciens::Cadre2D(0)}), anciens::RessourceACC1(1, 1, {}),
                          depasse}) {
        TKivFile g(0, 0);
        ASSERT_EQ(g.OpenMemoire(), 0);
        EXPECT_EQ(WriteOutFromACC1(r, &g), -1);
        g.GetDataLength(&longueur);
        // A length of 0 shows that the records are checked before the first byte is written, not
        // while writing.
        EXPECT_EQ(longueur, 0);
    }
    // The scan ends at a record shorter than 12 bytes.
    const std::vector<uint8_t> court =
        anciens::RessourceACC1(1, 1, {enregs[1], anciens::Enreg2D(1, 0, {1, 2}), enregs[1]});
    TKivFile h(0, 0);
    ASSERT_EQ(h.OpenMemoire(), 0);
    EXPECT_EQ(WriteOutFromACC1(court, &h), 0);
    h.GetDataLength(&longueur);
    // The header takes 8 bytes, the first segment 14 and the closing zeros 4. The segment after
    // the short record is left out, which would have made 40, yet the call still returns 0.
    EXPECT_EQ(longueur, 8 + 14 + 4);
}
