// Library documents read for real: the tests write the library documents
// themselves, chain them, and read them through the database's detached
// reader as the program does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "BaseElements.h"
#include "database/DocumentBDD.h"
#include "database/ListeAnnexe.h"
#include "database/Regeneration.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "elements/BddListeGenre.h"
#include "fakes/BddListeServicesMuets.h"
#include "fakes/ScratchFile.h"
#include "platform/PosixPath.h"

namespace fs = std::filesystem;
using namespace elemtest;

namespace {

// The document side of the lists: libraries are read by the database's
// detached reader; every read is counted.
struct ServicesLecture : BddListeServicesMuets {
    int16_t ChargerBibliotheque(const TFileName& file, BaseDD** base) override {
        ++lectures;
        if (lever)
            throw std::bad_alloc();
        return DocumentBDD::LireBaseDetachee(file.GetPosixPath(), base);
    }
    int lectures = 0;
    bool lever = false;  // the read throws
};

class BddListeChargement : public BaseElements, protected ScratchFile {
protected:
    BddListeChargement() : ScratchFile("kiv-bib", "doc.kiv") {}
    void SetUp() override {
        BaseElements::SetUp();
        EnregistrerBddListes();
        SetBddListeServices(&services);
        gProfondeurBibliotheque = 0;
    }
    void TearDown() override {
        SetBddListeServices(nullptr);
        ListeAnnexe::Retirer(Annexe::kAcc3);
        ListeAnnexe::Retirer(Annexe::kHui);
        ListeAnnexe::Retirer(Annexe::kAcc2);
        BaseElements::TearDown();
    }

    fs::path Chemin(const std::string& nom) { return dir / nom; }
    static TFileName Ref(const fs::path& p) {
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(p).c_str(), 0, 0);
        return f;
    }
    // Writes the library document `nom`, whose 3D object list names the
    // document `suivant` (none when empty) by its full path.
    void Document(const std::string& nom, const std::string& suivant) {
        BaseDD b;
        ASSERT_EQ(b.IBaseDD(nullptr, 0, 1), 0);
        if (!suivant.empty()) {
            auto* l = static_cast<BddListe*>(b.GetAcc3Liste());
            ElemBddListe* e = l->Construire<ElemBddListe>();
            e->IElemBddListe(Ref(Chemin(suivant)), ElemBddListe::kAbsolu, BddListe::kAcc3);
            ASSERT_EQ(l->AjouterNouveau(), 1u);
            l->Unlock();
        }
        ASSERT_EQ(DocumentBDD::SaveDocument(b, Chemin(nom), false), 0);
    }
    static ElemBddListe* Entree(BaseDD* b) {
        auto* l = static_cast<BddListe*>(b->GetAcc3Liste());
        ElemBddListe* e = l->GetNbElem() >= 1 ? l->GetEntree(1) : nullptr;
        l->Unlock();
        return e;
    }
    std::unique_ptr<BaseDD> Lire(const std::string& nom) {
        BaseDD* b = nullptr;
        EXPECT_EQ(DocumentBDD::LireBaseDetachee(Chemin(nom), &b), 0);
        return std::unique_ptr<BaseDD>(b);
    }

    ServicesLecture services;
};

TEST_F(BddListeChargement, NestedLibrariesLoadFourLevelsBelowTheDocument) {
    for (int n = 0; n < 6; ++n)
        Document("L" + std::to_string(n) + ".kiv", n < 5 ? "L" + std::to_string(n + 1) + ".kiv" : "");
    std::unique_ptr<BaseDD> doc = Lire("L0.kiv");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(gProfondeurBibliotheque, 0);
    BaseDD* b = doc.get();
    for (int niveau = 1; niveau <= 4; ++niveau) {
        ElemBddListe* e = Entree(b);
        ASSERT_NE(e, nullptr) << niveau;
        EXPECT_TRUE(e->IsCharge()) << niveau;
        b = static_cast<BddListe*>(b->GetAcc3Liste())->GetAccBase(1);
        ASSERT_NE(b, nullptr) << niveau;
    }
    // The fourth level's library names a fifth that was not read.
    ElemBddListe* e = Entree(b);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsCharge());
    EXPECT_EQ(services.lectures, 4);
    // Asked later (a redraw of the deepest accessory), the load still
    // counts the four above it.
    EXPECT_EQ(static_cast<BddListe*>(b->GetAcc3Liste())->GetAccBase(1), nullptr);
    EXPECT_EQ(static_cast<BddListe*>(b->GetAcc3Liste())->GetAccBase(1), nullptr);
    EXPECT_EQ(services.lectures, 4);
    EXPECT_EQ(gProfondeurBibliotheque, 0);
}

TEST_F(BddListeChargement, ALibraryThatNamesItselfIsRefusedWhileItIsRead) {
    Document("A.kiv", "B.kiv");
    Document("B.kiv", "A.kiv");
    Document("C.kiv", "C.kiv");
    std::unique_ptr<BaseDD> a = Lire("A.kiv");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(Entree(a.get())->IsCharge());
    BaseDD* b = static_cast<BddListe*>(a->GetAcc3Liste())->GetAccBase(1);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(Entree(b)->IsCharge());  // A again: refused, no second load started
    EXPECT_EQ(services.lectures, 1);

    // A later request (the accessories of B drawn) does not read A again
    // either, however often it comes.
    for (int fois = 0; fois < 3; ++fois)
        EXPECT_EQ(static_cast<BddListe*>(b->GetAcc3Liste())->GetAccBase(1), nullptr);
    EXPECT_EQ(services.lectures, 1);

    std::unique_ptr<BaseDD> c = Lire("C.kiv");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(Entree(c.get())->IsCharge());
    EXPECT_EQ(services.lectures, 1);  // C names C: not one load started
    for (int fois = 0; fois < 3; ++fois)
        EXPECT_EQ(static_cast<BddListe*>(c->GetAcc3Liste())->GetAccBase(1), nullptr);
    EXPECT_EQ(services.lectures, 1);
    EXPECT_EQ(gProfondeurBibliotheque, 0);
}

// A document opened as a window names a library that names the document:
// once the read is over, the library's accessories are drawn, and the
// request for the document again is refused without a read.
TEST_F(BddListeChargement, ACycleThroughTheDocumentIsRefusedAtALaterRequest) {
    Document("doc.kiv", "lib.kiv");
    Document("lib.kiv", "doc.kiv");
    auto doc = std::make_unique<BaseDD>();
    ASSERT_EQ(doc->IBaseDD(nullptr, 0, 1), 0);
    {
        DocumentBDD::LectureEnCours enCours(Chemin("doc.kiv"));
        ASSERT_EQ(DocumentBDD::OpenDocument(*doc, Chemin("doc.kiv"), nullptr), 0);
    }
    BaseDD* lib = static_cast<BddListe*>(doc->GetAcc3Liste())->GetAccBase(1);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(services.lectures, 1);
    for (int fois = 0; fois < 3; ++fois)
        EXPECT_EQ(static_cast<BddListe*>(lib->GetAcc3Liste())->GetAccBase(1), nullptr);
    EXPECT_EQ(services.lectures, 1);
    // An explicit reload tries again, and is refused again.
    ElemBddListe* e = Entree(lib);
    EXPECT_EQ(e->IElemBddListe(0u), -1);
    EXPECT_EQ(services.lectures, 1);
}

TEST_F(BddListeChargement, AFailingReadIsReportedAndTriedAgainAtTheNextRequest) {
    Document("lib.kiv", "");
    std::vector<char> octets(fs::file_size(Chemin("lib.kiv")));
    std::ifstream(Chemin("lib.kiv"), std::ios::binary).read(octets.data(), std::streamsize(octets.size()));
    std::ofstream(Chemin("court.kiv"), std::ios::binary).write(octets.data(), std::streamsize(octets.size() - 6));

    BddListe l(BddListe::kAcc3);
    ElemBddListe* e = l.Construire<ElemBddListe>();
    e->IElemBddListe(Ref(Chemin("court.kiv")), ElemBddListe::kAbsolu, BddListe::kAcc3);
    ASSERT_EQ(l.AjouterNouveau(), 1u);
    e = l.GetEntree(1);
    EXPECT_NE(e->IElemBddListe(0u), 0);
    EXPECT_FALSE(e->IsCharge());
    l.Unlock();
    EXPECT_EQ(l.GetAccBase(1), nullptr);
    EXPECT_EQ(l.GetAccBase(1), nullptr);
    EXPECT_EQ(services.lectures, 3);
    // Once the file is whole again the next request loads it.
    fs::copy_file(Chemin("lib.kiv"), Chemin("court.kiv"), fs::copy_options::overwrite_existing);
    EXPECT_NE(l.GetAccBase(1), nullptr);
}

TEST_F(BddListeChargement, AReadThatThrowsIsAFailedLoadAndLeavesTheDepthAsItWas) {
    Document("lib.kiv", "");
    BddListe l(BddListe::kAcc3);
    ElemBddListe* e = l.Construire<ElemBddListe>();
    e->IElemBddListe(Ref(Chemin("lib.kiv")), ElemBddListe::kAbsolu, BddListe::kAcc3);
    ASSERT_EQ(l.AjouterNouveau(), 1u);
    l.Unlock();
    services.lever = true;
    EXPECT_EQ(l.GetAccBase(1), nullptr);
    EXPECT_EQ(gProfondeurBibliotheque, 0);
    // With the depth back where it was, the next request loads the library.
    services.lever = false;
    EXPECT_NE(l.GetAccBase(1), nullptr);
}

TEST_F(BddListeChargement, ACopiedListLoadsItsOwnDatabases) {
    Document("lib.kiv", "");
    auto source = std::make_unique<BddListe>(BddListe::kAcc3);
    ElemBddListe* e = source->Construire<ElemBddListe>();
    e->IElemBddListe(Ref(Chemin("lib.kiv")), ElemBddListe::kAbsolu, BddListe::kAcc3);
    ASSERT_EQ(source->AjouterNouveau(), 1u);
    source->Unlock();
    BaseDD* premiere = source->GetAccBase(1);
    ASSERT_NE(premiere, nullptr);
    auto copie = std::make_unique<BddListe>(source.get());
    EXPECT_FALSE(copie->GetEntree(1)->IsCharge());
    copie->Unlock();
    BaseDD* seconde = copie->GetAccBase(1);
    ASSERT_NE(seconde, nullptr);
    EXPECT_NE(seconde, premiere);
    // Each list deletes only its own.
    copie.reset();
    EXPECT_EQ(source->GetAccBase(1), premiere);
}

TEST_F(BddListeChargement, AnAccessoryMovedToAnotherDatabaseTakesItsLibraryAlong) {
    auto entree = [&](BaseDD& b, const char* nom, bool cadre) {
        auto* l = static_cast<BddListe*>(cadre ? b.GetHuiListe() : b.GetAcc3Liste());
        ElemBddListe* e = l->Construire<ElemBddListe>();
        e->IElemBddListe(Ref(Chemin(nom)), ElemBddListe::kAbsolu, l->GetType());
        const uint32_t id = l->AjouterNouveau();
        l->Unlock();
        return id;
    };
    BaseDD source;
    ASSERT_EQ(source.IBaseDD(nullptr, 0, 1), 0);
    entree(source, "chaise.kiv", false);
    ASSERT_EQ(entree(source, "table.kiv", false), 2u);
    ASSERT_EQ(entree(source, "porte.kiv", true), 1u);
    // The lists came after the fixture's database: a target of its own.
    BaseDD cible;
    ASSERT_EQ(cible.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(entree(cible, "table.kiv", false), 1u);

    struct Cas {
        uint32_t bib;
        bool cadre;
        uint32_t attendu;
    };
    // The same library is found again; a frame goes to the frame list; an
    // entry the source lacks becomes entry 1.
    for (const Cas& c : {Cas{2, false, 1}, Cas{1, true, 1}, Cas{9, false, 1}}) {
        auto* a = cible.Nouveau<Accessoire3D>();
        a->IAccessoire(&cible, nullptr, c.bib);
        a->SetFlag(Accessoire::kCadre, c.cadre);
        ASSERT_EQ(cible.AjouterElement(a, 0, 0), 0);
        a->MajListeAnnexe(&source);
        EXPECT_EQ(a->GetBibID(), c.attendu) << c.bib;
        cible.Unlock();
    }
    auto* acc = static_cast<BddListe*>(cible.GetAcc3Liste());
    auto* hui = static_cast<BddListe*>(cible.GetHuiListe());
    EXPECT_EQ(acc->GetNbElem(), 1u);
    EXPECT_EQ(hui->GetNbElem(), 1u);
    char nom[kTailleNomElem] = {};
    hui->GetEntree(1)->GetFullName(nom);
    hui->Unlock();
    EXPECT_EQ(std::string(nom), kiv::platform::FromPosixPath(Chemin("porte.kiv")));
}

}  // namespace

// The two drawings of accessories the fuzzing of the document reader found:
// one history parameter damaged into a huge negative number (one byte of the
// file), and a plane construction whose parameter is not a number. Each
// reads, and its replay refuses that accessory's history instead of
// converting the number; the sound accessories of the drawing still replay.
TEST_F(BddListeChargement, ADamagedAccessoryParameterIsRefusedByTheReplay) {
    for (const char* nom : {"accessory-parameter-out-of-range.kiv", "accessory-plane-parameter-nan.kiv"}) {
        SCOPED_TRACE(nom);
        const fs::path fichier = fs::path(KIV_TEST_DATA_DIR) / nom;
        auto doc = std::make_unique<BaseDD>();
        ASSERT_EQ(doc->IBaseDD(nullptr, 0, 1), 0);
        ASSERT_EQ(DocumentBDD::OpenDocument(*doc, fichier, nullptr), 0);
        Regeneration::ExecuteAllHistorique(*doc, 1);
        int refuses = 0, construits = 0;
        for (uint32_t id = 1; id <= doc->GetNbElem(); ++id) {
            ElemBase* e = doc->GetElem(id);
            if (e == nullptr || e->GetType() != ElemType::kAccessoire3D || !e->HasHistorique())
                continue;
            (e->ExecuteHistos() == -1 ? refuses : construits) += 1;
        }
        doc->Unlock();
        EXPECT_EQ(refuses, 1);
        EXPECT_GE(construits, 1);
    }
}
