/*
 * Tests the lists of accessory libraries: how entries are named, stored in a chunk, read back,
 * loaded, counted, freed, reused and repaired through questions to the user. The lists reach
 * documents, palettes and redraws through BddListeServices, so FakeServices answers from its
 * fields and records the calls for the tests to compare. BddListeTest builds the folders and
 * installs the fake before a list is used; two fixtures derived from it add a filled list and
 * scripted answers, which have to be queued before the call that asks for them. Entries are
 * reached with GetEntree, which leaves the list locked until Unlock.
 */
#include "elements/BddListe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemFabrique.h"
#include "platform/UserInteraction.h"
#include "fakes/FichierChunk.h"
#include "fakes/ScriptedUser.h"
#include "platform/PosixPath.h"

namespace fs = std::filesystem;
using kiv::platform::FromPosixPath;

namespace {

// Accessories of the tests: a library entry number and nothing else.
template <int32_t Type>
struct AccessoireTest : ElemBase {
    int32_t GetType() override { return Type; }
    uint32_t fBib = 0;
};
using Acc3 = AccessoireTest<ElemType::kAccessoire3D>;
using Acc2 = AccessoireTest<ElemType::kAccessoire2D>;

// Handed to the factory as the way to read an element's library number. The cast is unchecked, so
// it holds only because EnregistrerAccessoire registers it under the type number of the same A.
template <class A>
uint32_t Bibliotheque(ElemBase* e) {
    return static_cast<A*>(e)->fBib;
}

// Makes elements of type A known to the factory, which Nouveau<A> and the use counts rely on. The
// registration is global and outlives the test, so each user takes it out again with
// ElemFabrique::Retirer.
template <class A>
void EnregistrerAccessoire() {
    // GetType is a virtual member, not a static one, so an instance is needed just to read the
    // number.
    A modele;
    GenreElem g;
    g.type = modele.GetType();
    g.taille = sizeof(A);
    g.tailleOrigine = 300;
    g.construire = &ElemFabrique::Construire<A>;
    g.bibliotheque = &Bibliotheque<A>;
    ElemFabrique::Enregistrer(g);
}

// Places an accessory of entry `bib`; a frame when `cadre`.
template <class A>
uint32_t Placer(BaseDD& base, uint32_t bib, bool cadre = false) {
    A* a = base.Nouveau<A>();
    a->fBib = bib;
    // A frame has the same element type as a 3D accessory; this flag alone decides whether the
    // kHui3 or the kAcc3 list counts it.
    if (cadre)
        a->FlagON(ElemFlag::kPleinCercle);
    base.AjouterElement(a, 0, 0);
    // The element just added is the last one, so the count is also its number: the third accessory
    // placed in an empty database answers 3.
    return base.GetNbElem();
}

// The document reader's side: loads any existing file as an empty database
// and counts the loads.
struct FakeServices : BddListeServices {
    // The path and the nesting depth are recorded before the error check, so refused loads appear
    // in charges too. On an error *base is left untouched.
    int16_t ChargerBibliotheque(const TFileName& file, BaseDD** base) override {
        char path[kPathBufferSize] = {};
        file.GetFileName(path);
        charges.push_back(path);
        profondeurs.push_back(gProfondeurBibliotheque);
        if (erreur != 0)
            return erreur;
        *base = new BaseDD();
        // Runs while the load is still under way, with the depth still raised, which lets a test
        // start a nested load from inside this one.
        if (apres)
            apres(path, *base);
        return 0;
    }
    BaseDD* GetBaseDocument(TKivDoc*) override { return baseDocument; }
    void MiseAJourPalette(TKivDoc*, int16_t palette, int32_t value) override {
        // Packs both arguments into one number so that a test compares a single list: palette 1021
        // with value 0 is recorded as 10210. The packing is only unambiguous for values from 0 to
        // 9.
        palettes.push_back(palette * 10 + value);
    }
    void RetourOutilRepos(TKivDoc*) override { ++retours; }
    void OublierBibliothequeParDefaut(TKivDoc*, uint32_t quoi) override { oublis.push_back(quoi); }
    void Tracer(TKivDoc*, int16_t niveau) override { traces.push_back(niveau); }
    uint32_t QuestionEntree(TKivDoc*, const char* court, const char* chemin) override {
        vuCourt = court;
        vuChemin = chemin;
        return reponse;
    }
    int16_t OuvrirDocument(const TFileName& file) override {
        char p[kPathBufferSize] = {};
        file.GetFileName(p);
        ouverts.push_back(p);
        return 0;
    }
    BaseDD* baseDocument = nullptr;
    std::vector<int32_t> palettes;  // palette * 10 + value
    int retours = 0;
    std::vector<uint32_t> oublis;
    std::vector<int16_t> traces;
    uint32_t reponse = 0;
    std::string vuCourt, vuChemin;
    std::vector<std::string> ouverts;
    // An empty document field plays the unsaved document: the answer is false and the caller's
    // file name is not touched.
    bool FichierDocument(TKivDoc*, TFileName& file) override {
        if (document.empty())
            return false;
        file.IFileName(document.c_str(), 0, 0);
        return true;
    }
    // The path kind given to an entry the user adds. The default 0 is the application-relative
    // kind, which is why picked libraries are named "{KiV}..." unless a test sets another kind.
    int16_t CheminNouvelleEntree(uint32_t) override { return chemin; }
    std::string document;  // ':' path of the document's file, "" unsaved
    int16_t chemin = 0;
    std::vector<std::string> charges;
    std::vector<int16_t> profondeurs;
    int16_t erreur = 0;
    std::function<void(const std::string&, BaseDD*)> apres;
};

// Answers the text one of the name getters writes for an entry; the member pointer chooses the
// getter. The buffer starts as "?", so that answer means the entry was absent or the getter wrote
// nothing. It unlocks the list before returning, so pointers a test got earlier from GetEntree
// should be fetched again.
std::string Nom(BddListe& l, uint32_t id, void (ElemBddListe::*get)(char*) = &ElemBddListe::GetName) {
    char buf[kTailleNomElem] = "?";
    if (ElemBddListe* e = l.GetEntree(id))
        (e->*get)(buf);
    l.Unlock();
    return buf;
}

class BddListeTest : public FichierChunk {
protected:
    void SetUp() override {
        FichierChunk::SetUp();
        // Three places give the three path kinds something to differ on: App holds the
        // application's file, Docs the document, and Else is beside neither. Names relative to the
        // application start from gTFN_Application, so it has to be set before entries are built.
        root = dir / "root";
        for (const char* d : {"App/Lib", "Docs/Bib", "Else"})
            fs::create_directories(root / d);
        std::ofstream(root / "App" / "KiV") << "";
        gTFN_Application.IFileName(C(root / "App" / "KiV").c_str(), 0, 0);
        path = root / "Docs" / "plan.kiv";
        std::ofstream(path) << "";
        SetBddListeServices(&services);
        // These counters are global and keep their values from one test to the next; without the
        // reset the exact counts expected below would depend on test order.
        for (int32_t& n : gElemBddListeNotFound)
            n = 0;
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture and would dangle once the test
        // object is destroyed.
        SetBddListeServices(nullptr);
        gTFN_Application = TFileName();
        FichierChunk::TearDown();
    }
    static std::string C(const fs::path& p) { return FromPosixPath(p); }
    // Creates the file, or puts it back after a test has removed it. The folder has to exist
    // already, since opening a stream does not create folders. The content does not matter because
    // FakeServices never reads it.
    fs::path Lib(const char* rel) {
        fs::path p = root / rel;
        std::ofstream(p) << "library";
        return p;
    }
    TFileName Ref(const fs::path& p) {
        TFileName f;
        f.IFileName(C(p).c_str(), 0, 0);
        return f;
    }
    // Entry of a file with a path kind.
    uint32_t Ajouter(BddListe& l, const fs::path& p, int16_t kind) {
        // The entry is built in place first and becomes part of the list only with AjouterNouveau,
        // which answers its number, counted from 1. Nothing is loaded here: loading happens when a
        // chunk is read or a database is asked for.
        ElemBddListe* e = l.Construire<ElemBddListe>();
        e->IElemBddListe(Ref(p), kind, l.GetType());
        // A document-relative name is measured from the document's own file, so the entry has to
        // be told where that is. The other kinds need no such reference.
        if (kind == ElemBddListe::kRelatifDocument)
            e->SetFileNameRef(Ref(path));
        uint32_t id = l.AjouterNouveau();
        l.Unlock();
        return id;
    }
    int16_t LireListe(BddListe& l) { return LireChunk(l, BddListe::ChunkDuType(l.GetType())); }
    // Reads a stored name at its place in the chunk: 8 bytes of tag and length and a 4-byte count,
    // then 260 bytes per entry, of which the first 4 are the kind and counter. `entry` counts from
    // 0, unlike list numbers, so entry 1 is the list's second and its name starts at 12 + 260 + 4
    // = 276.
    static std::string NomStocke(const std::vector<unsigned char>& b, size_t entry) {
        return reinterpret_cast<const char*>(&b[12 + entry * 260 + 4]);
    }

    fs::path root;
    FakeServices services;
};

TEST_F(BddListeTest, ChunkHoldsKindCounterAndRelativeNames) {
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("App/Lib/chaise.kiv"), ElemBddListe::kRelatifApplication);
    Ajouter(l, Lib("Docs/Bib/table.kiv"), ElemBddListe::kRelatifDocument);
    Ajouter(l, Lib("Else/lampe.kiv"), ElemBddListe::kAbsolu);
    Ajouter(l, Lib("Else/libre.kiv"), ElemBddListe::kAbsolu);
    l.GetEntree(1)->SetCompteur(3);
    l.GetEntree(4)->Effacer();
    l.Unlock();
    EXPECT_EQ(Nom(l, 1), "{KiV}:Lib:chaise.kiv");
    EXPECT_EQ(Nom(l, 2), "{File}:Bib:table.kiv");
    EXPECT_EQ(Nom(l, 3), C(root / "Else" / "lampe.kiv"));
    EXPECT_EQ(Nom(l, 4), "Unused");
    EcrireListe(l);

    auto b = Octets();
    ASSERT_EQ(b.size(), 12u + 4 * 260);
    EXPECT_EQ(Mot(b, 0), BddListe::kChunkAcc3);
    // The length leaves out the tag and itself: 4 bytes of count and four entries make 1044, while
    // the whole file has 1052 bytes.
    EXPECT_EQ(Mot(b, 4), 4u + 4 * 260);
    // Each entry's first word holds the path kind in its top byte and the use counter in the low
    // 24 bits. Kind 0 with counter 3 is therefore plainly 3.
    EXPECT_EQ(Mot(b, 12), 3u);
    EXPECT_EQ(Mot(b, 12 + 260), 1u << 24);
    EXPECT_EQ(Mot(b, 12 + 520), 2u << 24);
    // A freed entry keeps its place and its kind, 2 here, with a counter of -1 cut to 24 bits.
    // Reading has to restore the sign, which the check for -1 further down confirms.
    EXPECT_EQ(Mot(b, 12 + 780), (2u << 24) | 0xFFFFFFu);
    EXPECT_EQ(NomStocke(b, 0), ":Lib:chaise.kiv");
    EXPECT_EQ(NomStocke(b, 1), ":Bib:table.kiv");
    EXPECT_EQ(NomStocke(b, 2), C(root / "Else" / "lampe.kiv"));
    // The name ":Lib:chaise.kiv" has 15 characters after the 4-byte word, so everything from its
    // terminator at byte 19 to the end of the entry must be zero, with no leftover memory written
    // to the file.
    for (size_t i = 4 + 15; i < 260; ++i)
        ASSERT_EQ(b[12 + i], 0) << i;

    BddListe r(BddListe::kAcc3);
    ASSERT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 4u);
    EXPECT_EQ(Nom(r, 1), "{KiV}:Lib:chaise.kiv");
    EXPECT_EQ(Nom(r, 2), "{File}:Bib:table.kiv");
    EXPECT_EQ(Nom(r, 3), C(root / "Else" / "lampe.kiv"));
    EXPECT_EQ(Nom(r, 4), "Unused");
    EXPECT_EQ(r.GetEntree(1)->GetCompteur(), 3);
    EXPECT_EQ(r.GetEntree(4)->GetCompteur(), -1);
    // Reading the chunk loads each live library at once, without waiting for GetAccBase.
    EXPECT_TRUE(r.GetEntree(1)->IsCharge());
    EXPECT_EQ(r.GetEntree(2)->GetQuoi(), BddListe::kAcc3);
    r.Unlock();
    EXPECT_EQ(services.charges.size(), 3u);  // the freed entry is not loaded
    EXPECT_NE(r.GetAccBase(1), nullptr);
    EXPECT_EQ(services.charges.size(), 3u);  // already loaded
    EXPECT_EQ(gElemBddListeNotFound[0], 0);
}

TEST_F(BddListeTest, MissingLibraryKeepsItsStoredNameAndCountsOnce) {
    BddListe l(BddListe::kHui3);
    fs::path p = Lib("Else/porte.kiv");
    Ajouter(l, p, ElemBddListe::kAbsolu);
    Ajouter(l, Lib("Else/libre.kiv"), ElemBddListe::kAbsolu);
    l.GetEntree(2)->Effacer();
    l.Unlock();
    EcrireListe(l);
    fs::remove(p);
    BddListe r(BddListe::kHui3);
    EXPECT_EQ(LireListe(r), 0);
    ASSERT_EQ(r.GetNbElem(), 2u);
    EXPECT_EQ(Nom(r, 1, &ElemBddListe::GetFullName), C(p));
    EXPECT_FALSE(r.GetEntree(1)->IsCharge());
    r.Unlock();
    // Only the missing library counts. The freed entry has no file either, but it is not looked
    // for.
    EXPECT_EQ(gElemBddListeNotFound[0], 1);
    EXPECT_EQ(r.GetAccBase(1), nullptr);  // tried again, still missing
    // The file's absence is noticed before the document reader is called, so neither the read nor
    // the later request reaches the service.
    EXPECT_TRUE(services.charges.empty());
}

TEST_F(BddListeTest, MissingLibrariesAreSavedAgainUnderTheirStoredNames) {
    // A document saved while its libraries are away keeps the names they
    // were stored under, so that they are found again once back.
    BddListe l(BddListe::kAcc3);
    fs::path a = Lib("App/Lib/chaise.kiv");
    fs::path b = Lib("Docs/Bib/table.kiv");
    Ajouter(l, a, ElemBddListe::kRelatifApplication);
    Ajouter(l, b, ElemBddListe::kRelatifDocument);
    EcrireListe(l);
    const auto avant = Octets();
    fs::remove(a);
    fs::remove(b);
    BddListe r(BddListe::kAcc3);
    EXPECT_EQ(LireListe(r), 0);
    EXPECT_EQ(gElemBddListeNotFound[0], 2);
    EXPECT_EQ(Nom(r, 1), "{KiV}:Lib:chaise.kiv");
    EXPECT_EQ(Nom(r, 2), "{File}:Bib:table.kiv");
    EcrireListe(r);
    // Compared byte for byte: kind, counter and relative name all survive a read and a save during
    // which neither library could be found.
    EXPECT_EQ(Octets(), avant);
    Lib("App/Lib/chaise.kiv");
    Lib("Docs/Bib/table.kiv");
    BddListe retour(BddListe::kAcc3);
    EXPECT_EQ(LireListe(retour), 0);
    EXPECT_TRUE(retour.GetEntree(1)->IsCharge());
    EXPECT_TRUE(retour.GetEntree(2)->IsCharge());
    retour.Unlock();
}

// An application-relative entry is also searched for beside the document when the application's
// folder lacks it. Finding it there changes the entry's kind, and the next save stores kind 1
// instead of 0.
TEST_F(BddListeTest, ApplicationRelativeFoundBesideTheDocumentBecomesDocumentRelative) {
    BddListe l(BddListe::kAcc2);
    fs::path p = Lib("App/Lib/plan2d.kiv");
    Ajouter(l, p, ElemBddListe::kRelatifApplication);
    EcrireListe(l);
    // The library now lies at the same relative place beside the document.
    fs::create_directories(root / "Docs" / "Lib");
    fs::rename(p, root / "Docs" / "Lib" / "plan2d.kiv");
    BddListe r(BddListe::kAcc2);
    ASSERT_EQ(LireListe(r), 0);
    EXPECT_EQ(r.GetEntree(1)->GetTypeChemin(), ElemBddListe::kRelatifDocument);
    r.Unlock();
    EXPECT_EQ(Nom(r, 1), "{File}:Lib:plan2d.kiv");
    EcrireListe(r);
    EXPECT_EQ(Mot(Octets(), 12) >> 24, 1u);
}

// The reverse case is not symmetrical. The library is found beside the application and loaded, and
// the full name follows it there, but the entry remains document-relative.
TEST_F(BddListeTest, DocumentRelativeMovedBesideTheApplicationKeepsItsKind) {
    BddListe l(BddListe::kAcc3);
    fs::path p = Lib("Docs/Bib/table.kiv");
    Ajouter(l, p, ElemBddListe::kRelatifDocument);
    EcrireListe(l);
    fs::create_directories(root / "App" / "Bib");
    fs::rename(p, root / "App" / "Bib" / "table.kiv");
    BddListe r(BddListe::kAcc3);
    ASSERT_EQ(LireListe(r), 0);
    ElemBddListe* e = r.GetEntree(1);
    EXPECT_EQ(e->GetTypeChemin(), ElemBddListe::kRelatifDocument);
    EXPECT_TRUE(e->IsCharge());
    r.Unlock();
    EXPECT_EQ(Nom(r, 1, &ElemBddListe::GetFullName), C(root / "App" / "Bib" / "table.kiv"));
}

// Valid numbers run from 1 to the number of entries, so with one entry both 0 and 2 answer null.
// GetAccBase also leaves no lock behind, whether it succeeds or not.
TEST_F(BddListeTest, EntryNumbersOutsideTheListHaveNoDatabase) {
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
    EXPECT_EQ(l.GetAccBase(0), nullptr);
    EXPECT_EQ(l.GetAccBase(2), nullptr);
    EXPECT_NE(l.GetAccBase(1), nullptr);
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(BddListeTest, FreeingIsRefusedInUseAndMakesEveryNameUnused) {
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
    ASSERT_NE(l.GetAccBase(1), nullptr);
    ElemBddListe* e = l.GetEntree(1);
    e->SetCompteur(2);
    // Effacer answers 0 and changes nothing while the counter shows accessories in use. At 0 it
    // answers 1, drops the loaded database and marks the entry freed.
    EXPECT_EQ(e->Effacer(), 0);
    EXPECT_TRUE(e->IsCharge());
    e->SetCompteur(0);
    EXPECT_EQ(e->Effacer(), 1);
    EXPECT_FALSE(e->IsCharge());
    EXPECT_TRUE(e->EstEffacable());
    l.Unlock();
    for (auto get : {&ElemBddListe::GetName, &ElemBddListe::GetFullName, &ElemBddListe::GetPathName,
                     &ElemBddListe::GetRelatifName, &ElemBddListe::GetShortName})
        EXPECT_EQ(Nom(l, 1, get), "Unused");
}

TEST_F(BddListeTest, ShortNameIsTheLastComponentBehindABlank) {
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/lampe.kiv"), ElemBddListe::kAbsolu);
    EXPECT_EQ(Nom(l, 1, &ElemBddListe::GetShortName), " lampe.kiv");
    // A name without folders leaves the buffer alone.
    ElemBddListe e;
    TFileName nu;
    nu.IFileName("nu", 0, 0);
    e.IElemBddListe(nu, ElemBddListe::kAbsolu, 0);
    char buf[kTailleNomElem] = "avant";
    e.GetShortName(buf);
    EXPECT_STREQ(buf, "avant");
}

TEST_F(BddListeTest, ThirdEntryUnreadableKeepsTheFirstTwo) {
    BddListe l(BddListe::kAcc3);
    for (const char* n : {"Else/a.kiv", "Else/b.kiv", "Else/c.kiv", "Else/d.kiv"})
        Ajouter(l, Lib(n), ElemBddListe::kAbsolu);
    EcrireListe(l);
    // Keeps 632 bytes: the 12 of the header, two whole entries and 100 of the third's 260. The
    // read reports -1 but keeps the entries that were complete.
    Tronque(12 + 2 * 260 + 100);
    BddListe r(BddListe::kAcc3);
    EXPECT_EQ(LireListe(r), -1);
    EXPECT_EQ(r.GetNbElem(), 2u);
    EXPECT_FALSE(r.IsLocked());
}

TEST_F(BddListeTest, BadCountsAreRefusedAndTheListKept) {
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
    EcrireListe(l);
    auto b = Octets();
    // The chunk holds one entry in its 264 bytes. A count of 2 is just one too many, and the two
    // large values would overflow a 32-bit size when multiplied by 260. Each must be refused
    // before the entries already in the list are touched.
    for (uint32_t count : {0xFFFFFFFFu, 2u, 0x7FFFFFFFu}) {
        SetMot(b, 8, count);
        Ecrit(b);
        BddListe r(BddListe::kAcc3);
        Ajouter(r, Lib("Else/garde.kiv"), ElemBddListe::kAbsolu);
        EXPECT_NE(LireListe(r), 0) << count;
        EXPECT_EQ(r.GetNbElem(), 1u);
    }
}

TEST_F(BddListeTest, AddingAListedLibraryAnswersItsEntry) {
    BddListe l(BddListe::kAcc3);
    fs::path a = Lib("App/Lib/a.kiv");
    uint32_t id = l.AddAcc(Ref(a));
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(Nom(l, 1), "{KiV}:Lib:a.kiv");
    EXPECT_EQ(l.AddAcc(Ref(a)), 1u);
    EXPECT_EQ(l.AddAcc(Ref(Lib("App/Lib/b.kiv"))), 2u);
    BddListe autre(BddListe::kAcc3);
    autre.AddAcc(Ref(Lib("App/Lib/c.kiv")));
    autre.AddAcc(Ref(a));
    ElemBddListe* e = autre.GetEntree(2);
    // Numbers belong to one list only: this library is entry 2 in `autre` but is recognised by its
    // file as entry 1 here. The other one is new to this list, so it is appended as 3, without its
    // database.
    EXPECT_EQ(l.AddElem(*e), 1u);
    e = autre.GetEntree(1);
    EXPECT_EQ(l.AddElem(*e), 3u);
    autre.Unlock();
    EXPECT_EQ(l.GetNbElem(), 3u);
    EXPECT_EQ(Nom(l, 3), "{KiV}:Lib:c.kiv");
    EXPECT_FALSE(l.GetEntree(3)->IsCharge());
    l.Unlock();
}

TEST_F(BddListeTest, LibrariesNestFourLevelsDeep) {
    // Library k holds an accessory from library k + 1.
    std::vector<fs::path> libs;
    for (int k = 1; k <= 5; ++k)
        {
        char n[32];
        std::snprintf(n, sizeof n, "Else/L%d.kiv", k);
        libs.push_back(Lib(n));
    }
    std::vector<bool> ontBase(6, false);
    services.apres = [&](const std::string& p, BaseDD*) {
        // Loading libs[k], which is library k + 1, asks for the next one from inside that load, so
        // the result belongs to library k + 2. With k = 3 the fourth library asks for the fifth,
        // the request is refused, and ontBase[5] stays false.
        for (size_t k = 0; k + 1 < libs.size(); ++k) {
            if (p == C(libs[k])) {
                BddListe inner(BddListe::kAcc3);
                Ajouter(inner, libs[k + 1], ElemBddListe::kAbsolu);
                ontBase[k + 2] = inner.GetAccBase(1) != nullptr;
            }
        }
    };
    BddListe l(BddListe::kAcc3);
    Ajouter(l, libs[0], ElemBddListe::kAbsolu);
    ontBase[1] = l.GetAccBase(1) != nullptr;
    EXPECT_TRUE(ontBase[1]);
    EXPECT_TRUE(ontBase[2]);
    EXPECT_TRUE(ontBase[3]);
    EXPECT_TRUE(ontBase[4]);
    EXPECT_FALSE(ontBase[5]);
    EXPECT_EQ(services.charges.size(), 4u);
    // The depth is raised before the service is called, so the first load sees 1, and it is back
    // at 0 when the outermost load ends.
    EXPECT_EQ(services.profondeurs, (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(gProfondeurBibliotheque, 0);
}

TEST_F(BddListeTest, LoadFailuresAnswerTheirCodes) {
    ElemBddListe e;
    EXPECT_EQ(e.IElemBddListe(BddListe::kAcc3), -1);  // no file
    EXPECT_EQ(e.GetQuoi(), BddListe::kAcc3);
    fs::path p = Lib("Else/x.kiv");
    e.IElemBddListe(Ref(p), ElemBddListe::kAbsolu, 0);
    services.erreur = -36;
    // The service's own error code is passed on unchanged, and the entry is left without a
    // database.
    EXPECT_EQ(e.IElemBddListe(0u), -36);
    EXPECT_EQ(e.GetBase(), nullptr);
    // Cleared so that the next failure can come only from the missing file, which has its own
    // code, -43.
    services.erreur = 0;
    fs::remove(p);
    EXPECT_EQ(e.IElemBddListe(0u), -43);
    SetBddListeServices(nullptr);
    Lib("Else/x.kiv");
    EXPECT_EQ(e.IElemBddListe(0u), -1);  // no document reader
}

TEST_F(BddListeTest, CopiesLoadTheirOwnLibraries) {
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
    BaseDD* source = l.GetAccBase(1);
    ASSERT_NE(source, nullptr);
    BddListe copie(&l);
    // Neither the copy constructor nor LClone carries the loaded database over. Each list loads
    // its own, so freeing one list cannot take a database away from another.
    EXPECT_FALSE(copie.GetEntree(1)->IsCharge());
    copie.Unlock();
    BaseDD* own = copie.GetAccBase(1);
    EXPECT_NE(own, nullptr);
    EXPECT_NE(own, source);
    EXPECT_EQ(l.GetAccBase(1), source);
    BddListe clone(BddListe::kAcc3);
    ASSERT_EQ(l.LClone(&clone), 0);
    EXPECT_FALSE(clone.GetEntree(1)->IsCharge());
    clone.Unlock();
}

TEST_F(BddListeTest, UseCountsComeFromTheAccessories) {
    EnregistrerAccessoire<Acc3>();
    EnregistrerAccessoire<Acc2>();
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    Placer<Acc3>(base, 1);
    Placer<Acc3>(base, 2);
    uint32_t mort = Placer<Acc3>(base, 2);
    Placer<Acc3>(base, 1, true);  // a frame
    Placer<Acc2>(base, 1);
    base.GetElem(mort)->TuerFamille(base.GetNOFonc());
    base.Unlock();
    BddListe l(BddListe::kAcc3);
    BddListe h(BddListe::kHui3);
    BddListe d(BddListe::kAcc2);
    for (BddListe* x : {&l, &h, &d}) {
        Ajouter(*x, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
        Ajouter(*x, Lib("Else/b.kiv"), ElemBddListe::kAbsolu);
    }
    l.GetEntree(2)->Effacer();
    l.Unlock();
    // Of the accessories above, this list counts one for entry 1, since the frame naming the same
    // number belongs to the kHui3 list, and two for entry 2, one living and one dead.
    l.MAJNbUsed(&base);  // a freed entry is recounted too; dead accessories count
    h.MAJNbUsed(&base);
    d.MAJNbUsed(&base);
    EXPECT_EQ(l.GetEntree(1)->GetCompteur(), 1);
    EXPECT_EQ(l.GetEntree(2)->GetCompteur(), 2);
    EXPECT_EQ(h.GetEntree(1)->GetCompteur(), 1);
    EXPECT_EQ(h.GetEntree(2)->GetCompteur(), 0);
    EXPECT_EQ(d.GetEntree(1)->GetCompteur(), 1);
    for (BddListe* x : {&l, &h, &d})
        x->Unlock();
    EXPECT_FALSE(base.IsLocked());
    ElemFabrique::Retirer(ElemType::kAccessoire3D);
    ElemFabrique::Retirer(ElemType::kAccessoire2D);
}

// Recounting must not turn a freed entry's -1 into 0, because 0 means a live entry that nothing
// uses at present. Compare the test above, where an accessory still names the freed entry and it
// does get a real count.
TEST_F(BddListeTest, AFreedEntryNothingNamesStaysFreedWhenRecounted) {
    EnregistrerAccessoire<Acc3>();
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    Placer<Acc3>(base, 1);
    base.Unlock();
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
    Ajouter(l, Lib("Else/b.kiv"), ElemBddListe::kAbsolu);
    ASSERT_EQ(l.GetEntree(2)->Effacer(), 1);  // freed
    l.Unlock();
    l.MAJNbUsed(&base);
    EXPECT_EQ(l.GetEntree(1)->GetCompteur(), 1);
    EXPECT_TRUE(l.GetEntree(2)->EstEffacable());  // still freed
    char name[kTailleNomElem] = {};
    l.GetEntree(2)->GetName(name);
    EXPECT_STREQ(name, "Unused");
    l.Unlock();
    ElemFabrique::Retirer(ElemType::kAccessoire3D);
}

TEST_F(BddListeTest, AddingAPickedLibraryAndPickingItAgain) {
    ScriptedUser user;
    user.ui.fileDialogs = true;
    BddListe l(BddListe::kAcc3);
    fs::path a = Lib("App/Lib/a.kiv");
    user->ScriptOpen(a);
    EXPECT_EQ(l.SetAccBase(nullptr), 1);
    EXPECT_EQ(Nom(l, 1), "{KiV}:Lib:a.kiv");
    EXPECT_TRUE(l.GetEntree(1)->IsCharge());
    // A picked library starts at 0, live but unused, because no accessory has been placed from it
    // yet.
    EXPECT_EQ(l.GetEntree(1)->GetCompteur(), 0);
    l.Unlock();
    EXPECT_TRUE(l.IsModified());
    user->ScriptOpen(a);
    EXPECT_EQ(l.SetAccBase(nullptr), 1);  // already listed
    EXPECT_EQ(l.GetNbElem(), 1u);
    user->ScriptOpen(std::nullopt);  // cancelled
    EXPECT_EQ(l.SetAccBase(nullptr), 0);
    services.erreur = -36;           // cannot be loaded
    user->ScriptOpen(Lib("App/Lib/b.kiv"));
    EXPECT_EQ(l.SetAccBase(nullptr), 0);
    // SetAccBase answers 0 both for a cancelled dialog and for a library that cannot be loaded,
    // and in the second case the entry being built does not stay in the list.
    EXPECT_EQ(l.GetNbElem(), 1u);
    EXPECT_FALSE(l.IsLocked());
}

TEST_F(BddListeTest, DocumentRelativeLibrariesNeedASavedDocument) {
    ScriptedUser user;
    user.ui.fileDialogs = true;
    services.chemin = ElemBddListe::kRelatifDocument;
    BddListe l(BddListe::kAcc2);
    user->ScriptQuestion(kiv::platform::kCommandOK);  // save the document first
    EXPECT_EQ(l.SetAccBase(nullptr), 0);
    EXPECT_EQ(l.GetNbElem(), 0u);
    services.document = C(path);
    user->ScriptOpen(Lib("Docs/Bib/t.kiv"));
    EXPECT_EQ(l.SetAccBase(nullptr), 1);
    EXPECT_EQ(l.GetEntree(1)->GetTypeChemin(), ElemBddListe::kRelatifDocument);
    l.Unlock();
    EXPECT_EQ(Nom(l, 1), "{File}:Bib:t.kiv");
    services.chemin = ElemBddListe::kAbsolu;
    fs::path abs = Lib("Else/abs.kiv");
    user->ScriptOpen(abs);
    EXPECT_EQ(l.SetAccBase(nullptr), 2);
    EXPECT_EQ(Nom(l, 2), C(abs));
}

TEST_F(BddListeTest, AFreedEntryIsReusedWithItsNumber) {
    ScriptedUser user;
    user.ui.fileDialogs = true;
    BddListe l(BddListe::kAcc3);
    Ajouter(l, Lib("Else/a.kiv"), ElemBddListe::kAbsolu);
    Ajouter(l, Lib("Else/b.kiv"), ElemBddListe::kAbsolu);
    ASSERT_EQ(l.GetEntree(1)->Effacer(), 1);
    l.Unlock();
    // Picking the file of a live entry answers that entry; the freed one
    // stays free.
    user->ScriptOpen(root / "Else" / "b.kiv");
    EXPECT_EQ(l.SetAccBase(nullptr), 2);
    EXPECT_TRUE(l.GetEntree(1)->EstEffacable());
    l.Unlock();
    user->ScriptOpen(Lib("Else/c.kiv"));
    // A new file takes the freed place instead of extending the list, so the list still has two
    // entries and b.kiv keeps number 2, on which placed accessories depend.
    EXPECT_EQ(l.SetAccBase(nullptr), 1);
    EXPECT_EQ(l.GetNbElem(), 2u);
    EXPECT_EQ(l.GetEntree(1)->GetCompteur(), 0);
    EXPECT_TRUE(l.GetEntree(1)->IsCharge());
    l.Unlock();
    EXPECT_EQ(Nom(l, 1), C(root / "Else" / "c.kiv"));
}

// Three entries for UpdateAll to walk in order: the first has its file and one accessory (element
// 1), the second has lost its file and has three accessories (elements 2 to 4), the third has lost
// its file and is unused. Only the two missing libraries raise questions, so the answers are
// scripted for entry 2 and then entry 3.
class BddListeUpdateAll : public BddListeTest {
protected:
    void SetUp() override {
        BddListeTest::SetUp();
        EnregistrerAccessoire<Acc3>();
        user.ui.fileDialogs = true;
        base.IBaseDD(nullptr, 0, 0);
        Ajouter(l, Lib("Else/present.kiv"), ElemBddListe::kAbsolu);
        Ajouter(l, Lib("Else/porte.kiv"), ElemBddListe::kAbsolu);
        Ajouter(l, Lib("Else/lampe.kiv"), ElemBddListe::kAbsolu);
        fs::remove(root / "Else" / "porte.kiv");
        fs::remove(root / "Else" / "lampe.kiv");
        Placer<Acc3>(base, 1);
        for (int i = 0; i < 3; ++i)
            Placer<Acc3>(base, 2);
    }
    void TearDown() override {
        ElemFabrique::Retirer(ElemType::kAccessoire3D);
        BddListeTest::TearDown();
    }
    static constexpr uint32_t kRepl = 0x7265706C, kRemo = 0x72656D6F, kSkip = 0x736B6970, kStop = 0x73746F70;
    ScriptedUser user;
    BaseDD base;
    BddListe l{BddListe::kAcc3};
};

TEST_F(BddListeUpdateAll, RemovingAUsedLibraryKillsItsAccessoriesWhenConfirmed) {
    user->ScriptQuestion(kRemo);  // porte.kiv
    user->ScriptQuestion(kRemo);  // and its three accessories
    user->ScriptQuestion(kSkip);  // lampe.kiv
    l.UpdateAll(&base, nullptr);
    EXPECT_EQ(base.GetNbUseAcc(2), 0u);
    // Of the four elements only the accessory of entry 1 remains. The dead ones are really
    // removed, not just marked.
    EXPECT_EQ(base.GetNbElem(), 1u);  // killed and compacted away
    EXPECT_EQ(base.GetNbUseAcc(1), 1u);
    EXPECT_EQ(services.palettes, (std::vector<int32_t>{10210}));
    EXPECT_EQ(services.retours, 1);
    EXPECT_EQ(services.oublis, (std::vector<uint32_t>{BddListe::kAcc3}));
    EXPECT_TRUE(l.GetEntree(2)->EstEffacable());
    // No accessory names entry 3, and still the answer is false: EstEffacable tells whether an
    // entry has been freed, not whether it could be.
    EXPECT_FALSE(l.GetEntree(3)->EstEffacable());
    EXPECT_TRUE(l.GetEntree(1)->IsCharge());
    l.Unlock();
    EXPECT_FALSE(l.IsLocked());
    EXPECT_FALSE(base.IsLocked());
}

TEST_F(BddListeUpdateAll, DecliningKeepsTheAccessoriesAndTheEntryInUse) {
    user->ScriptQuestion(kRemo);
    user->ScriptQuestion(kiv::platform::kCommandCancel);
    user->ScriptQuestion(kRemo);  // lampe.kiv: unused, freed at once
    l.UpdateAll(&base, nullptr);
    EXPECT_EQ(base.GetNbUseAcc(2), 3u);
    // Entry 3 was freed, yet nothing is refreshed: during the walk the palette and the default
    // library are only dealt with once accessories have been killed.
    EXPECT_TRUE(services.palettes.empty());
    EXPECT_TRUE(services.oublis.empty());
    EXPECT_FALSE(l.GetEntree(2)->EstEffacable());
    EXPECT_EQ(l.GetEntree(2)->GetCompteur(), 3);
    EXPECT_TRUE(l.GetEntree(3)->EstEffacable());
    l.Unlock();
}

TEST_F(BddListeUpdateAll, LocatingTheFileAgainRebuildsItsAccessories) {
    // Clears these flags everywhere first, so that those found set afterwards can only come from
    // UpdateAll. Element 1, whose library never moved, has to stay clear.
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
        base.GetElem(id)->FlagOFF(0x60000);
    base.Unlock();
    fs::path ailleurs = Lib("Docs/porte.kiv");
    user->ScriptQuestion(kRepl);
    user->ScriptOpen(ailleurs);
    user->ScriptQuestion(kStop);  // lampe.kiv: the walk ends
    l.UpdateAll(&base, nullptr);
    EXPECT_FALSE(base.GetElem(1)->Is(0x60000));
    for (uint32_t id = 2; id <= 4; ++id)
        EXPECT_TRUE(base.GetElem(id)->Is(0x60000)) << id;
    base.Unlock();
    EXPECT_EQ(services.palettes, (std::vector<int32_t>{10210}));
    EXPECT_EQ(services.retours, 1);
    // The library was replaced and not removed, so a default choice that points to entry 2 remains
    // valid and is not forgotten.
    EXPECT_TRUE(services.oublis.empty());
    EXPECT_TRUE(l.GetEntree(2)->IsCharge());
    l.Unlock();
    EXPECT_EQ(Nom(l, 2, &ElemBddListe::GetFullName), C(ailleurs));
    EXPECT_TRUE(l.IsModified());
}

// One entry in a list of frames, for the actions offered on a single entry. EditPlus gets the
// chosen action from QuestionEntree, so `reponse` selects it; the scripted user only answers the
// messages and file dialogs that follow.
class BddListeEditPlus : public BddListeTest {
protected:
    void SetUp() override {
        BddListeTest::SetUp();
        user.ui.fileDialogs = true;
        Ajouter(l, Lib("Else/table.kiv"), ElemBddListe::kAbsolu);
    }
    static constexpr uint32_t kOpen = 0x6F70656E, kRemo = 0x72656D6F, kRepl = 0x7265706C, kUpda = 0x75706461;
    ScriptedUser user;
    BddListe l{BddListe::kHui3};
};

TEST_F(BddListeEditPlus, OpeningShowsTheLibraryAsADocument) {
    services.reponse = kOpen;
    EXPECT_TRUE(l.GetEntree(1)->EditPlus(nullptr, &l));
    EXPECT_EQ(services.vuCourt, " table.kiv");
    EXPECT_EQ(services.vuChemin, C(root / "Else" / "table.kiv"));
    l.Unlock();
    EXPECT_EQ(services.ouverts, (std::vector<std::string>{C(root / "Else" / "table.kiv")}));
    EXPECT_TRUE(services.traces.empty());
}

TEST_F(BddListeEditPlus, RemovingFreesAnUnusedEntryAndRefusesOneInUse) {
    services.reponse = kRemo;
    ElemBddListe* e = l.GetEntree(1);
    e->SetCompteur(2);
    user->ScriptQuestion(kiv::platform::kCommandOK);  // message 201
    e->EditPlus(nullptr, &l);
    EXPECT_FALSE(e->EstEffacable());
    // The refusal leaves the entry and the palette as they were. Once the counter is 0 the same
    // action frees the entry, and here, unlike in UpdateAll, the palette is refreshed even though
    // no accessory was involved.
    EXPECT_TRUE(services.palettes.empty());
    e->SetCompteur(0);
    e->EditPlus(nullptr, &l);
    EXPECT_TRUE(e->EstEffacable());
    l.Unlock();
    EXPECT_EQ(services.palettes, (std::vector<int32_t>{10220}));  // the frames' palette
    EXPECT_TRUE(l.IsModified());
}

TEST_F(BddListeEditPlus, ReplacingAndReloadingRedrawTheDocument) {
    BaseDD doc;
    doc.IBaseDD(nullptr, 0, 0);
    services.baseDocument = &doc;
    services.reponse = kRepl;
    fs::path autre = Lib("Else/chaise.kiv");
    user->ScriptOpen(autre);
    ElemBddListe* e = l.GetEntree(1);
    e->EditPlus(nullptr, &l);
    char full[kTailleNomElem];
    e->GetFullName(full);
    EXPECT_EQ(std::string(full), C(autre));
    EXPECT_TRUE(e->IsCharge());
    services.reponse = kUpda;
    size_t avant = services.charges.size();
    e->EditPlus(nullptr, &l);
    // The library is already loaded, so exactly one more load shows that this action reads it
    // again and does not reuse the database in memory.
    EXPECT_EQ(services.charges.size(), avant + 1);
    l.Unlock();
    // Replacing and reloading each ask for one redraw, at the same level.
    EXPECT_EQ(services.traces, (std::vector<int16_t>{2, 2}));
}

}  // namespace
