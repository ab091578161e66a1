// The document's state commands, driven headless as the menus and the bottom
// bar post them: the switches and their buttons, the shown named drawing,
// the hidden-line display, the visible box, regeneration, further windows
// and the database information with its dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/ElemDDocumentKiv.h"
#include "application/InterfaceFonction.h"
#include "application/MenusKiV.h"
#include "application/TPictButton.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/UndoBDD.h"
#include "elements/BddListe.h"
#include "elements/Segment3.h"
#include "foundation/TFileName.h"
#include "foundation/Alerte.h"
#include "platform/Folders.h"
#include "platform/FourCharCode.h"
#include "platform/PosixPath.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TWindow.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::FourCharCode;

class Etat : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        TKivDoc::RAZDernieresPages();
        doc = New();
        ASSERT_NE(doc, nullptr);
        prefs = doc->GetPreferences();
        base = doc->GetBase();
    }
    void TearDown() override {
        kiv::qt::InputState::Get().Reset();
        DocumentFixture::TearDown();
    }
    int16_t Commande(int16_t c) {
        const int16_t r = doc->DoMenuChoice(c);
        (*driver)->Drain();
        return r;
    }
    std::string Message() { return (*driver)->MessageLine(doc); }
    static std::string Texte(int16_t n) { return GetKivMessage(n); }
    TPictButton* Bouton(const char (&code)[5]) {
        for (kiv::qt::TWindow* w : doc->Windows())
            for (QWidget* c : w->findChildren<QWidget*>())
                if (auto* b = dynamic_cast<TPictButton*>(c); b != nullptr && b->Identifier() == FourCharCode(code))
                    return b;
        return nullptr;
    }
    uint32_t Segment(XPoint3 a, XPoint3 b, uint32_t dessin) {
        Segment3* s = base->Nouveau<Segment3>();
        s->ISegment3(a, b, base, nullptr);
        if (dessin != 0) {
            DFlag f;
            f.SetON(dessin);
            s->SetDrawingFlags(f);
        }
        base->AjouterElement(s, 0, 0);
        const uint32_t id = s->GetID();
        base->Unlock();
        return id;
    }
    bool Montre(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        const bool montre = e != nullptr && e->Is(ElemFlag::kDansDessin);
        base->Unlock();
        return montre;
    }
    void Option(bool on) {
        kiv::qt::Modifiers m;
        m.option = on;
        kiv::qt::InputState::Get().SetModifiers(m);
    }

    TKivDoc* doc = nullptr;
    PreferenceDoc* prefs = nullptr;
    BaseDD* base = nullptr;
};

// Each snap switch flips its byte and its button, both ways; the message
// line names the command.
TEST_F(Etat, EachSnapCommandFlipsItsSwitchAndItsButton) {
    const struct {
        int16_t commande;
        int snap;
        const char* bouton;
    } cas[] = {
        {31026, PrefSnap::kSnap, "SNAP"},          {31043, PrefSnap::kAutoHist, "AHIS"},
        {31045, PrefSnap::kZSnap, "SNPZ"},         {31046, PrefSnap::kXSnap, "SNPX"},
        {31047, PrefSnap::kPSnap, "SNPP"},         {31048, PrefSnap::kOSnap, "SNPO"},
        {31049, PrefSnap::kLSnap, "SNPL"},         {31050, PrefSnap::kSnapExtremite, "SNPK"},
        {31051, PrefSnap::kSnapGreen1, "SNPI"},    {31052, PrefSnap::kSnapGreen2, "SNPY"},
        {31056, PrefSnap::kVSnap, "SNPV"},
    };
    PrefSnap& snap = *prefs->fPrefSnap;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        const PrefSnap avant = snap;
        for (int fois = 1; fois <= 2; ++fois) {
            EXPECT_EQ(Commande(c.commande), TKivDoc::kFait);
            for (int i = 0; i < PrefSnap::kNbSwitches; ++i)
                EXPECT_EQ(snap.fSwitch[i] != avant.fSwitch[i], i == c.snap && fois == 1) << i;
        }
        EXPECT_EQ(Message().rfind("Command " + std::to_string(c.commande), 0), 0u) << Message();
    }
    // The bottom bar's snap button follows its switch.
    TPictButton* b = Bouton("SNAP");
    ASSERT_NE(b, nullptr);
    Commande(31026);
    EXPECT_EQ(b->IsEnfonce(), snap.fSwitch[PrefSnap::kSnap] != 0);
    Commande(31026);
    EXPECT_EQ(b->IsEnfonce(), snap.fSwitch[PrefSnap::kSnap] != 0);
}

// The history switch tells its new state with a sound; with Option it asks
// for the snap page instead and stays as it was.
TEST_F(Etat, TheHistorySwitchSaysItsStateAndOptionAsksForTheSnapPage) {
    PrefSnap& snap = *prefs->fPrefSnap;
    const bool avant = snap.fSwitch[PrefSnap::kHist] != 0;
    // Sound code 0x50000 is the program's sound 130.
    (*driver)->User().availableSounds = {130};
    (*driver)->User().sounds.clear();
    EXPECT_EQ(Commande(31025), TKivDoc::kFaitSansMessage);
    EXPECT_EQ(snap.fSwitch[PrefSnap::kHist] != 0, !avant);
    EXPECT_EQ(Message(), Texte(avant ? 185 : 184));
    EXPECT_EQ((*driver)->User().sounds, std::vector<int16_t>{130});
    EXPECT_EQ(Bouton("HIST")->IsEnfonce(), !avant);
    EXPECT_EQ(Commande(31025), TKivDoc::kFaitSansMessage);
    EXPECT_EQ(Message(), Texte(avant ? 184 : 185));
    Option(true);
    Commande(31025);
    EXPECT_EQ(snap.fSwitch[PrefSnap::kHist] != 0, avant);
    EXPECT_EQ(TKivDoc::DernierePageDoc(), 32102);
    EXPECT_EQ(Message(), "Command 32102 is not available yet.");
}

// The grid command switches grid snapping, which its button shows from the
// start; with Option it asks for the grid page.
TEST_F(Etat, TheGridCommandSwitchesGridSnapping) {
    Trame& t = *prefs->fTrame;
    TPictButton* b = Bouton("GRID");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->IsEnfonce(), t.fCalage != 0);
    const uint8_t visible = t.fVisible;
    const uint8_t avant = t.fCalage;
    Commande(31027);
    EXPECT_NE(t.fCalage, avant);
    EXPECT_EQ(b->IsEnfonce(), t.fCalage != 0);
    EXPECT_EQ(t.fVisible, visible);
    Option(true);
    Commande(31027);
    EXPECT_NE(t.fCalage, avant);
    EXPECT_EQ(TKivDoc::DernierePageDoc(), 32101);
}

// The current named drawing 5 shown alone becomes -5 with every element
// shown, then 5 again with only its elements.
TEST_F(Etat, TheDrawingSwitchShowsAllThenOnlyTheCurrentDrawing) {
    const uint32_t dans = Segment({0, 0, 0}, {1000, 0, 0}, 5);
    const uint32_t hors = Segment({0, 0, 0}, {0, 1000, 0}, 2);
    // Drawing 5 applied (as its list does) is the database's current one.
    GetElemDDocumentKiv().SetDessinCourant(doc, 5);
    EXPECT_EQ(base->dessinCourant, 5);
    EXPECT_TRUE(Bouton("DRWG")->IsEnfonce());
    EXPECT_EQ(Commande(31039), TKivDoc::kFaitSansMessage);
    EXPECT_EQ(base->dessinCourant, -5);
    EXPECT_TRUE(Montre(dans));
    EXPECT_TRUE(Montre(hors));
    EXPECT_FALSE(Bouton("DRWG")->IsEnfonce());
    EXPECT_EQ(Message(), Texte(225));
    EXPECT_EQ(Commande(31039), TKivDoc::kFaitSansMessage);
    EXPECT_EQ(base->dessinCourant, 5);
    EXPECT_EQ(Message(), Texte(226));
    EXPECT_TRUE(Montre(dans));
    EXPECT_FALSE(Montre(hors));
    EXPECT_TRUE(Bouton("DRWG")->IsEnfonce());
    // Without a current drawing it asks for the named-drawing page, which
    // becomes the last list page.
    base->dessinCourant = 0;
    Commande(31039);
    EXPECT_EQ(base->dessinCourant, 0);
    EXPECT_EQ(Message(), "Command 32108 is not available yet.");
    EXPECT_EQ(TKivDoc::DernierePageListe(), 32108);
}

// The display commands go round: off, perspective, section, off; the
// window's button offers the next one and posts it.
TEST_F(Etat, TheHiddenLineDisplayGoesRoundItsThreeStates) {
    PersParam& p = *prefs->fPersParam;
    TPictButton* b = Bouton("PERS");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(p.fAffichePers, 0);
    EXPECT_EQ(b->CommandNumber(), 31042u);
    const struct {
        int16_t commande;
        uint8_t affiche;
        uint8_t coupe;
        uint32_t suivante;
    } cycle[] = {{31042, 1, 0, 31041}, {31041, 1, 1, 31057}, {31057, 0, 1, 31042}};
    for (const auto& c : cycle) {
        SCOPED_TRACE(c.commande);
        EXPECT_EQ(Commande(static_cast<int16_t>(b->CommandNumber())), TKivDoc::kFait);
        EXPECT_EQ(p.fAffichePers, c.affiche);
        EXPECT_EQ(p.GetCoupe(), c.coupe);
        EXPECT_EQ(b->CommandNumber(), c.suivante);
        EXPECT_EQ(b->PictureId(), static_cast<int16_t>(c.suivante));
        EXPECT_TRUE(b->HasPicture());
        EXPECT_EQ(doc->AffichagePers(), c.affiche != 0);
    }
}

// The screen-buffer switch says "enabled" first.
TEST_F(Etat, TheScreenBufferSwitchIsEnabledFirst) {
    Commande(32225);
    EXPECT_EQ(Message(), "Screen Buffer : enabled");
    Commande(32225);
    EXPECT_EQ(Message(), "Screen Buffer : disabled");
}

// The visible box: its definition shows it; it fits the drawing or is
// cleared, in the database and the preferences, and the document changes.
TEST_F(Etat, TheVisibleBoxFitsTheDrawingOrIsCleared) {
    Segment({-100, 200, 0}, {3000, 4000, 500}, 0);
    base->Modified(0);
    EXPECT_EQ(Commande(32255), TKivDoc::kFait);
    XPoint3 min, max;
    ASSERT_TRUE(base->GetEncombrement(&min, &max));
    const BaseParam& b = *prefs->fBaseParam;
    EXPECT_EQ(base->boiteAccMin, min);
    EXPECT_EQ(base->boiteAccMax, max);
    EXPECT_EQ(b.fXMin.Get(), min.x);
    EXPECT_EQ(b.fYMax.Get(), max.y);
    EXPECT_EQ(b.fZMax.Get(), max.z);
    EXPECT_TRUE(base->IsModified());
    base->Modified(0);
    EXPECT_EQ(Commande(32209), TKivDoc::kFait);
    EXPECT_EQ(base->boiteAccMin, XPoint3(0, 0, 0));
    EXPECT_EQ(base->boiteAccMax, XPoint3(0, 0, 0));
    EXPECT_EQ(b.fXMax.Get(), 0.0);
    EXPECT_TRUE(base->IsModified());
}

// The preference windows hear of the visible box: its definition refreshes
// the switch 'bvis', fitting and clearing every value they show.
static std::vector<std::pair<kiv::qt::TView*, uint32_t>> gRafraichis;
static void Rafraichir(kiv::qt::TView* v, uint32_t id) { gRafraichis.emplace_back(v, id); }

// Knows the visible box's tool but cannot make it, as when memory runs out.
class SansBoite : public FabriqueFonctions {
public:
    bool Connait(int16_t c) const override { return c == 32208; }
    InterfaceFonction* Creer(int16_t) override { return nullptr; }
    const char* GetTexte(int32_t, int32_t) override { return "?"; }
};

TEST_F(Etat, TheVisibleBoxCommandsRefreshThePreferenceWindows) {
    Segment({-100, 200, 0}, {3000, 4000, 500}, 0);
    const TKivDoc::RafraichirValeurs avant = TKivDoc::GetRafraichirValeurs();
    FabriqueFonctions* fabrique = GetFabriqueFonctions();
    SansBoite sansBoite;
    SetFabriqueFonctions(&sansBoite);
    TKivDoc::SetRafraichirValeurs(&Rafraichir);
    auto prf1 = std::make_unique<kiv::qt::TWindow>();
    prf1->SetIdentifier(FourCharCode("PRF1"));
    doc->AddWindow(prf1.get());
    gRafraichis.clear();
    Commande(32255);
    Commande(32209);
    // The box is shown, and says so, before its tool is asked for.
    prefs->fBaseParam->fVisible = 0;
    Commande(32208);
    EXPECT_EQ(prefs->fBaseParam->fVisible, 1);
    EXPECT_EQ(base->boiteAccVisible, 1);
    using Appel = std::pair<kiv::qt::TView*, uint32_t>;
    EXPECT_EQ(gRafraichis, (std::vector<Appel>{{prf1.get(), 0}, {prf1.get(), 0}, {prf1.get(), FourCharCode("bvis")}}));
    prf1.reset();
    TKivDoc::SetRafraichirValeurs(avant);
    SetFabriqueFonctions(fabrique);
}

// Squaring the grid to the work plane (31037, and 31038 for it) sets its
// angle to 0 and refreshes what the preference windows show.
TEST_F(Etat, SquaringTheGridRefreshesThePreferenceWindows) {
    const TKivDoc::RafraichirValeurs avant = TKivDoc::GetRafraichirValeurs();
    TKivDoc::SetRafraichirValeurs(&Rafraichir);
    auto prf2 = std::make_unique<kiv::qt::TWindow>();
    prf2->SetIdentifier(FourCharCode("PRF2"));
    doc->AddWindow(prf2.get());
    for (const int16_t c : {31037, 31038}) {
        SCOPED_TRACE(c);
        prefs->fTrame->fAngle.Set(0.5);
        gRafraichis.clear();
        EXPECT_EQ(Commande(c), TKivDoc::kFait);
        EXPECT_EQ(prefs->fTrame->fAngle.Get(), 0.0);
        using Appel = std::pair<kiv::qt::TView*, uint32_t>;
        EXPECT_EQ(gRafraichis, (std::vector<Appel>{{prf2.get(), 0}}));
    }
    prf2.reset();
    TKivDoc::SetRafraichirValeurs(avant);
}

// Regeneration is one undo step.
TEST_F(Etat, RegenerationIsOneUndoStep) {
    Segment({0, 0, 0}, {1000, 0, 0}, 0);
    ASSERT_FALSE(UndoBDD::IsUndoable(*base));
    EXPECT_EQ(Commande(32229), TKivDoc::kFait);
    EXPECT_TRUE(UndoBDD::IsUndoable(*base));
    Commande(10101);
    EXPECT_FALSE(UndoBDD::IsUndoable(*base));
}

// A further window shows what the main window shows.
TEST_F(Etat, ANewWindowShowsTheSameView) {
    TDessin* d = doc->GetDessin();
    ASSERT_NE(d, nullptr);
    d->SelectPhoto(1u);
    const Photo axo = d->GetPhoto(1);
    EXPECT_EQ(Commande(32260), TKivDoc::kFait);
    EXPECT_EQ(doc->GetNbKiVWin(), 2);
    TDessin* n = doc->GetDessin();
    ASSERT_NE(n, d);
    EXPECT_EQ(n->GetIndexPhoto(), 1);
    EXPECT_EQ(n->GetPhoto(1).GetObs(), axo.GetObs());
    EXPECT_EQ(n->GetPhoto(1).GetCible(), axo.GetCible());
}

// The information: message 162 and the dump in the diagnostic folder;
// with Option the counts of message 330 and no dump.
TEST_F(Etat, InformationShowsTheCountsAndWritesTheDump) {
    Segment({0, 0, 0}, {1000, 0, 0}, 0);
    Segment({0, 0, 0}, {0, 1000, 0}, 0);
    const std::filesystem::path dump = kiv::platform::DiagnosticFile("InfoBDD.txt");
    std::filesystem::remove(dump);
    EXPECT_EQ(Commande(32227), TKivDoc::kFaitSansMessage);
    EXPECT_EQ(Message().rfind("Drawing: 2 elements in ", 0), 0u) << Message();
    std::ifstream in(dump);
    ASSERT_TRUE(in.good());
    std::stringstream s;
    s << in.rdbuf();
    const std::string texte = s.str();
    EXPECT_EQ(texte.rfind("tp=type, id=identifier", 0), 0u);
    EXPECT_NE(texte.find("flag++++PERSuuuuu----vvvvvv-----"), std::string::npos);
    EXPECT_EQ(texte.substr(texte.size() - 5), "\nFIN\n");
    EXPECT_FALSE(std::filesystem::exists(dump.string() + ".tmp"));

    std::filesystem::remove(dump);
    Option(true);
    Commande(32227);
    EXPECT_EQ(Message().rfind("Blocks 0, openings 0, segments 2, circles 0", 0), 0u) << Message();
    EXPECT_FALSE(std::filesystem::exists(dump));
}

// A dump that cannot be written is skipped with a message; the last one
// stays as it was.
TEST_F(Etat, ADumpThatCannotBeWrittenLeavesTheLastOne) {
    const std::filesystem::path dump = kiv::platform::DiagnosticFile("InfoBDD.txt");
    { std::ofstream(dump) << "last dump\n"; }
    // Nothing can be made where the new dump is written first.
    const std::filesystem::path bouche = dump.string() + ".tmp";
    std::filesystem::create_directory(bouche);
    Commande(32227);
    std::filesystem::remove(bouche);
    EXPECT_EQ(Message(), "The database information could not be written to " + dump.string() + ".");
    std::ifstream in(dump);
    std::string ligne;
    std::getline(in, ligne);
    EXPECT_EQ(ligne, "last dump");
}

// Saving the settings as the defaults says so when the file cannot be
// written, and is otherwise done.
TEST_F(Etat, SavingTheDefaultsSaysWhenTheFileCannotBeWritten) {
    const std::filesystem::path chemin = PreferenceDocFichier::Chemin(PreferenceDocFile);
    ASSERT_FALSE(chemin.empty());
    // The defaults a test before may have saved are put back afterwards.
    const std::filesystem::path garde = chemin.string() + ".garde";
    const bool avait = std::filesystem::is_regular_file(chemin);
    if (avait)
        std::filesystem::rename(chemin, garde);
    // A folder where the file should be: nothing can replace it.
    std::filesystem::create_directories(chemin);
    EXPECT_EQ(Commande(31030), TKivDoc::kFaitSansMessage);
    EXPECT_EQ(Message().rfind("The file \"" + chemin.string() + "\" could not be written", 0), 0u) << Message();
    std::filesystem::remove(chemin);
    EXPECT_EQ(Commande(31030), TKivDoc::kFait);
    EXPECT_TRUE(std::filesystem::is_regular_file(chemin));
    std::filesystem::remove(chemin);
    if (avait)
        std::filesystem::rename(garde, chemin);
}

// Pages: a second 31028 closes the layer page it opened; 32189 and 32199
// stand for the last pages, the display and layer pages at first.
TEST_F(Etat, PageCommandsKeepTheirLastPages) {
    Commande(32189);
    EXPECT_EQ(Message(), "Command 32100 is not available yet.");
    Commande(32199);
    EXPECT_EQ(Message(), "Command 32114 is not available yet.");
    Commande(32106);
    Commande(32121);
    EXPECT_EQ(TKivDoc::DernierePageListe(), 32106);
    EXPECT_EQ(TKivDoc::DernierePageDoc(), 32121);
    Commande(32194);
    EXPECT_EQ(TKivDoc::DernierePageListe(), 32106);
    Commande(31028);
    EXPECT_EQ(TKivDoc::DernierePageListe(), 31028);
    Commande(32199);
    EXPECT_EQ(Message(), "Command 32114 is not available yet.");
}

}  // namespace

// Each reload command walks its own library list again: a library whose
// file has gone is asked about (the user stops there), the others' lists
// are left alone.
TEST_F(Etat, TheReloadCommandsWalkTheirOwnLibraryList) {
    const std::filesystem::path dossier = std::filesystem::path(testing::TempDir()) / "kiv-reload";
    std::filesystem::create_directories(dossier);
    const struct {
        int16_t commande;
        ListeTrier* liste;
        const char* fichier;
    } cas[] = {
        {31033, base->GetAcc3Liste(), "objets.kiv"},
        {31034, base->GetHuiListe(), "cadres.kiv"},
        {31035, base->GetAcc2Liste(), "dessins.kiv"},
    };
    for (const auto& c : cas) {
        auto* l = dynamic_cast<BddListe*>(c.liste);
        ASSERT_NE(l, nullptr) << c.commande;
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(dossier / c.fichier).c_str(), 0, 0);
        ElemBddListe* e = l->Construire<ElemBddListe>();
        e->IElemBddListe(f, ElemBddListe::kAbsolu, l->GetType());
        l->AjouterNouveau();
        l->Unlock();
    }
    for (const auto& c : cas) {
        SCOPED_TRACE(c.commande);
        const size_t avant = (*driver)->User().questions.size();
        (*driver)->User().ScriptQuestion(FourCharCode("stop"));
        EXPECT_EQ(Commande(c.commande), TKivDoc::kFait);
        ASSERT_EQ((*driver)->User().questions.size(), avant + 1);
        EXPECT_NE((*driver)->User().questions.back().text.find(c.fichier), std::string::npos)
            << (*driver)->User().questions.back().text;
        EXPECT_FALSE(c.liste->IsLocked());
    }
    std::filesystem::remove_all(dossier);
}

// The user reaches every state command, the eyedropper, the wall pick-up and
// the grid commands from a menu or a window's button; the numbers that only
// stand for another one (the last pages, the second grid and drawing
// commands) through that one. The key table posts the same numbers.
TEST_F(Etat, EveryStateCommandIsOnAMenuOrAButton) {
    std::set<int32_t> atteints;
    for (const MenuKiV& m : ChargerMenusKiV())
        for (const ItemMenuKiV& i : m.items)
            atteints.insert(i.commande);
    const std::filesystem::path modeles = kiv::platform::ResourceFile("templates");
    for (const auto& f : std::filesystem::directory_iterator(modeles)) {
        std::ifstream in(f.path());
        std::string mot;
        while (in >> mot)
            if (mot == "command") {
                int32_t c = 0;
                if (in >> c) atteints.insert(c);
            }
    }
    const std::map<int32_t, int32_t> alias = {
        {31036, 31029}, {31038, 31037}, {31040, 32108}, {32190, 32110}, {32191, 32121}, {32192, 32120},
        {32193, 32104}, {32194, 32106}, {32196, 32117}, {32197, 32111}, {32263, 32112}};
    const int32_t commandes[] = {
        31000, 31004, 31005, 31025, 31026, 31027, 31028, 31029, 31030, 31031, 31033, 31034, 31035, 31036,
        31037, 31038, 31039, 31040, 31041, 31042, 31043, 31045, 31046, 31047, 31048, 31049, 31050, 31051,
        31052, 31054, 31055, 31056, 31057, 32100, 32101, 32102, 32103, 32104, 32105, 32106, 32107, 32108,
        32109, 32110, 32111, 32112, 32113, 32114, 32117, 32118, 32120, 32121, 32123, 32126, 32189, 32190, 32191,
        32192, 32193, 32194, 32196, 32197, 32199, 32208, 32209, 32225, 32227, 32228, 32229, 32230, 32235,
        32255, 32260, 32263, 1002};
    for (const int32_t c : commandes) {
        const auto a = alias.find(c);
        const int32_t vu = a != alias.end() ? a->second : c;
        EXPECT_TRUE(atteints.count(vu) != 0) << c;
    }
}
