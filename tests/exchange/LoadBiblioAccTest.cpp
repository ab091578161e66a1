/*
 * Exercises the reading of old 2D drawings whose accessories refer to numbered elements of an old
 * library. The fixture writes a small library and an empty destination folder, then each test
 * writes a drawing, scripts the answers to the two file questions and reads the drawing. The
 * checks cover the placed accessory, the converted file, the import log and the number of
 * questions asked. The chosen library is remembered between reads, so tests must forget it
 * whenever they expect to be asked again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AnciensFixture.h"
#include "common/AnciensFichiers.h"
#include "database/BaseDD.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "exchange/ImportAnciens.h"
#include "exchange/KnowLoader.h"
#include "exchange/LoadBiblioAcc.h"
#include "platform/Folders.h"

using anciens::Ecrire;
using anciens::Lire;

namespace {

using Enregs = std::vector<std::vector<uint8_t>>;

class BiblioAncienne : public AnciensFixture {
protected:
    void SetUp() override {
        EchangeFixture::SetUp();
        kiv::exchange::OublierBiblioAcc();
        kiv::exchange::NouveauJournalImport();
        bibliotheque = dir / "Mobilier";
        dossier = dir / "convertis";
        std::filesystem::create_directories(dossier);
        Ecrire(bibliotheque, {});
        // The elements sit in a sibling file ending in .rsrc, while the library file itself is
        // written with no data. Element 128 converts, 129 has a name that cannot be a file, and
        // 130 is cut short.
        Ecrire(bibliotheque.string() + ".rsrc",
               anciens::Fourche({{anciens::Code("ACC1"), 128, "Chaise/bois", Element(30, 0)},
                                 {anciens::Code("ACC1"), 129, "..", Element(10, 10)},
                                 {anciens::Code("ACC1"), 130, "Cassee", Casse()}}));
    }
    // The remembered library outlives a document, so it is forgotten here too, lest a later test
    // inherit a path from this one.
    void TearDown() override {
        kiv::exchange::OublierBiblioAcc();
        EchangeFixture::TearDown();
    }
    static std::vector<uint8_t> Element(int16_t w, int16_t h) {
        return anciens::RessourceACC1(w, h, {anciens::Attributs2D(0, 0, 0, 0, 0), anciens::Segment2D(0, 0, 0, 30, 0),
                                             anciens::Segment2D(0, 30, 0, 30, 40)});
    }
    // A record that runs past the resource's end.
    static std::vector<uint8_t> Casse() {
        // Dropping the last two bytes leaves the final segment record incomplete.
        std::vector<uint8_t> r = Element(1, 1);
        r.resize(r.size() - 2);
        return r;
    }
    // A drawing placing element `numero` 60 wide and 80 deep, turned 90°.
    void Dessin(int16_t numero) {
        // The 900 reads back as an orientation of 90, and 60 and 80 are the placed size that the
        // element's own size is divided into.
        Ecrire(path, anciens::Fichier2D({anciens::Attributs2D(0, 0, 0, 0, 0),
                                         anciens::Accessoire2DAncien(1, 100, 200, 900, 60, 80, numero),
                                         anciens::Segment2D(0, 0, 0, 10, 0)}));
    }
    std::vector<Accessoire3D*> Accessoires(BaseDD* base) {
        std::vector<Accessoire3D*> v;
        // Element ids start at 1, so the last one equals GetNbElem().
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
            if (ElemBase* e = base->GetElem(id); e != nullptr && e->GetType() == ElemType::kAccessoire3D)
                v.push_back(static_cast<Accessoire3D*>(e));
        base->Unlock();
        return v;
    }
    std::string Journal() {
        std::ifstream in(kiv::platform::GetFolders().PreferencesFolder() / "KivImport.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path bibliotheque, dossier;
};

}  // namespace

TEST_F(BiblioAncienne, AccessoriesComeFromTheirConvertedLibraryElements) {
    Dessin(128);
    User().ScriptOpen(bibliotheque);
    User().ScriptFolder(dossier);
    TKivDoc* doc = New();
    ASSERT_TRUE(doc->DoRead(path));
    // No answer left over means that both the library and the folder were really asked for.
    EXPECT_EQ(User().PendingAnswers(), 0u);
    BaseDD* base = doc->GetBase();
    const std::vector<Accessoire3D*> acc = Accessoires(base);
    ASSERT_EQ(acc.size(), 1u);
    const double s = KnowLoader::EchelleImport();
    // 60 wide against the element's 30, 80 deep against 100 (h is 0).
    EXPECT_DOUBLE_EQ(acc[0]->GetDirX().x, 2000);
    // A factor of one is written 1000: 60 / 30 gives 2000 and 80 / 100 gives 800, while the height
    // stays at 1000.
    EXPECT_DOUBLE_EQ(acc[0]->GetDirY().y, 800);
    EXPECT_DOUBLE_EQ(acc[0]->GetDirZ().z, 1000);
    EXPECT_DOUBLE_EQ(acc[0]->GetOrientation(), 90);
    EXPECT_EQ(acc[0]->GetInsertPtType(), 20);
    EXPECT_EQ(acc[0]->GetCalque(), 2);
    EXPECT_EQ(acc[0]->GetFlags() & Accessoire::kCadre, 0u);
    // The insertion point takes the import scale, unlike the size factors above.
    EXPECT_EQ(acc[0]->GetOrigineStockee().x, 100 * s);
    EXPECT_EQ(acc[0]->GetOrigineStockee().y, 200 * s);

    // The element, its separator replaced, is an old 2D drawing in the
    // folder and an entry of the 3D libraries.
    const auto converti = dossier / "Chaise-bois";
    const std::vector<uint8_t> octets = Lire(converti);
    ASSERT_GE(octets.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(octets.begin(), octets.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 4}));
    auto* liste = static_cast<BddListe*>(base->GetAcc3Liste());
    EXPECT_EQ(acc[0]->GetBibID(), 1u);
    EXPECT_EQ(liste->GetNbElem(), 1u);
    liste->Unlock();
    EXPECT_NE(Journal().find("Accessorries : 1\n"), std::string::npos) << Journal();
    // The library reads as the drawing it is: the element's two segments.
    BaseDD* bibliotheque = acc[0]->GetAccBase();
    ASSERT_NE(bibliotheque, nullptr);
    EXPECT_EQ(bibliotheque->GetNbElem(), 2u);
    acc[0]->Libere();

    // A second drawing asks nothing and uses the file as it is.
    Ecrire(converti, Lire(converti));
    // No answers are scripted for this read. The time is taken after the rewrite, so an unchanged
    // value shows that the file was not converted again, which equal bytes alone could not tell.
    const auto avant = std::filesystem::last_write_time(converti);
    TKivDoc* autre = New();
    ASSERT_TRUE(autre->DoRead(path));
    EXPECT_EQ(Accessoires(autre->GetBase()).size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(converti), avant);
}

TEST_F(BiblioAncienne, ACancelledQuestionIsAskedAgainNextTime) {
    Dessin(128);
    const size_t questions = User().prompts.size();
    User().ScriptOpen(std::nullopt);
    TKivDoc* doc = New();
    ASSERT_TRUE(doc->DoRead(path));  // the rest of the drawing still reads
    EXPECT_TRUE(Accessoires(doc->GetBase()).empty());
    User().ScriptOpen(bibliotheque);
    User().ScriptFolder(std::nullopt);
    ASSERT_TRUE(New()->DoRead(path));
    User().ScriptOpen(bibliotheque);
    User().ScriptFolder(dossier);
    TKivDoc* troisieme = New();
    ASSERT_TRUE(troisieme->DoRead(path));
    // Cancelling the library question skips the folder one, so the three reads ask 1 + 2 + 2 = 5
    // questions.
    EXPECT_EQ(User().prompts.size(), questions + 5);
    EXPECT_EQ(Accessoires(troisieme->GetBase()).size(), 1u);
}

// Elements that give no accessory: missing, named so that they cannot be a
// file, damaged (no file is left behind).
TEST_F(BiblioAncienne, ElementsThatCannotBeConvertedGiveNothing) {
    for (int16_t numero : {131, 129, 130}) {
        SCOPED_TRACE(numero);
        Dessin(numero);
        User().ScriptOpen(bibliotheque);
        User().ScriptFolder(dossier);
        // Without this, the second and third rounds would reuse the first answer and leave the
        // scripted ones pending.
        kiv::exchange::OublierBiblioAcc();
        TKivDoc* doc = New();
        ASSERT_TRUE(doc->DoRead(path));
        EXPECT_TRUE(Accessoires(doc->GetBase()).empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dossier));

    const struct {
        // The explicit length 3 keeps the embedded zero byte, at which a plain literal would stop.
        // An empty result marks a name that is unusable as a file, and the last case turns Mac
        // Roman into UTF-8.
        std::string nom, fichier;
    } noms[] = {{"a/b", "a-b"}, {"a:b", "a-b"}, {std::string("a\0b", 3), "a-b"},
                {".", ""},      {"..", ""},     {"", ""},
                {"Fen\x88tre", "Fen\xC3\xA0tre"}};
    for (const auto& n : noms)
        EXPECT_EQ(kiv::exchange::NomFichierAccessoire(n.nom), n.fichier);
}
