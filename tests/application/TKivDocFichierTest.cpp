// Opening, saving, saving as, saving a copy and reverting documents through
// the file dialogs, driven headless; reads of other kinds of files; the
// automatic save; a long read stopped with Escape.
#include <gtest/gtest.h>

#include <QTest>

#include "fakes/FonctionFake.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/KbArret.h"
#include "elements/Bloc.h"
#include "elements/BddListe.h"
#include "elements/Segment3.h"
#include "fakes/FichierOctets.h"
#include "foundation/Alerte.h"
#include "foundation/TFileName.h"
#include "platform/Keyboard.h"
#include "platform/PosixPath.h"
#include "platform/UserInteraction.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "views/DListe.h"
#include "views/ElemD.h"
#include "views/EnvListe.h"
#include "views/EnvironnementTrv.h"
#include "views/Photo.h"
#include "views/TDessin.h"
#include "views/TDessin.h"

namespace {

using kiv::platform::kCommandOK;

class DocumentFiles : public DocumentFixture {
protected:
    // n segments more in the document (a change).
    static void Ajouter(TKivDoc* doc, int n) {
        BaseDD* base = doc->GetBase();
        for (int i = 0; i < n; ++i) {
            Segment3* s = base->Nouveau<Segment3>();
            ASSERT_NE(s, nullptr);
            s->IElemBase(base, nullptr);
            s->SetPt2(XPoint3(100.0 * i, 50, 0));
            ASSERT_EQ(base->AjouterElement(s, 0, 0), 0);
        }
        base->Unlock();
        base->Modified(1);
    }
    kiv::platform::HeadlessUserInteraction& User() { return (*driver)->User(); }
    TKivDoc* Ouvrir(const std::filesystem::path& file) {
        const size_t avant = app->Documents().size();
        User().ScriptOpen(file);
        (*driver)->Command(kCmdOuvrir);
        (*driver)->Drain();
        if (app->Documents().size() != avant + 1 || app->Documents().back()->File() != file)
            return nullptr;
        return dynamic_cast<TKivDoc*>(app->Documents().back());
    }
    static bool Natif(const std::filesystem::path& file) {
        uint32_t mot = 0;
        return TApplicationKiV::PremierMot(file, mot) && mot == kTypeDessin;
    }
};

// Save on an untitled drawing asks where (save as); the document takes the
// chosen file and title, the file opens again with its elements, and a
// later save writes without a dialog.
TEST_F(DocumentFiles, SaveAsThenOpenThenSave) {
    TKivDoc* doc = New();
    Ajouter(doc, 3);
    EXPECT_TRUE(doc->IsUntitled());
    User().ScriptSave(path);
    (*driver)->Command(kCmdEnregistrer);
    EXPECT_EQ(doc->File(), path);
    EXPECT_EQ(doc->Title(), "plan.kiv");
    EXPECT_FALSE(doc->IsChanged());
    ASSERT_TRUE(Natif(path));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.kiv.kivsave"));

    TKivDoc* lu = Ouvrir(path);
    ASSERT_NE(lu, nullptr);
    EXPECT_NE(lu, doc);
    EXPECT_EQ(lu->ElementCount(), 3);
    EXPECT_FALSE(lu->IsChanged());
    // Remembered as the last document read.
    int16_t volume = 0;
    int32_t dossier = 0;
    unsigned char nom[256] = {};
    ASSERT_EQ(GetLastOpen(&volume, &dossier, nom), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(nom + 1), nom[0]), "plan.kiv");

    Ajouter(doc, 2);
    doc->GetKiVView()->BecomeTarget();
    (*driver)->Command(kCmdEnregistrer);  // no dialog scripted: none may open
    TKivDoc* relu = Ouvrir(path);
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->ElementCount(), 5);
}

// What the program writes it opens again through the open command: walls
// and segments with a saved view state and a named drawing of its own
// kinds beside them.
TEST_F(DocumentFiles, ADocumentWithItsSideListsOpensAgain) {
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    for (int i = 0; i < 2; ++i) {
        const double y = 500000.0 * i;
        const XPoint3 bas[4] = {{0, y + 10000, 0}, {1000000, y + 10000, 0}, {1000000, y - 10000, 0}, {0, y - 10000, 0}};
        const XPoint3 haut[4] = {{0, y + 10000, 250000},
                                 {1000000, y + 10000, 250000},
                                 {1000000, y - 10000, 250000},
                                 {0, y - 10000, 250000}};
        Bloc* b = base->Nouveau<Bloc>();
        ASSERT_NE(b, nullptr);
        b->IBloc(bas, haut, base, nullptr, 0);
        ASSERT_EQ(base->AjouterElement(b, 0, 0), 0);
        base->Unlock();
    }
    Ajouter(doc, 3);
    auto* etats = dynamic_cast<EnvListe*>(base->GetListeEnvTrv());
    auto* dessins = dynamic_cast<DListe*>(base->GetDrawingListe());
    ASSERT_NE(etats, nullptr);
    ASSERT_NE(dessins, nullptr);
    EnvironnementTrv etat;
    etat.IEnvironnementTrv(doc->GetDessin(), "plan");
    ASSERT_NE(etats->AjouterEnv(etat), 0u);
    ElemD dessin;
    dessin.IElemD(doc);
    dessin.IElemD("ground floor");
    ASSERT_NE(dessins->AjouterDessin(dessin), 0u);
    const uint32_t nbDessins = dessins->GetNbElem();
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());

    TKivDoc* lu = Ouvrir(path);
    ASSERT_NE(lu, nullptr);
    EXPECT_TRUE(User().questions.empty());
    EXPECT_EQ(lu->ElementCount(), 5);
    EXPECT_EQ(lu->GetBase()->GetListeEnvTrv()->GetNbElem(), 1u);
    EXPECT_EQ(lu->GetBase()->GetDrawingListe()->GetNbElem(), nbDessins);
}

// A native file whose side lists hold records of another layout (saved view
// states of 36 bytes where the program keeps 198) is refused whole, by the
// open command and from the command line alike, and the user is told why
// in words, once: no list of the files not opened repeats it, and no
// question of the reading path is empty.
TEST_F(DocumentFiles, AFileItCannotReadIsRefusedWithAQuestionThatSaysSo) {
    const auto etranger = std::filesystem::path(KIV_TEST_DATA_DIR) / "foreign-side-lists.kiv";
    ASSERT_TRUE(Natif(etranger));
    const size_t avant = app->Documents().size();
    for (bool commande : {true, false}) {
        SCOPED_TRACE(commande ? "open command" : "command line");
        User().questions.clear();
        if (commande)
            User().ScriptOpen(etranger);
        User().ScriptQuestion(kCommandOK);  // 176
        if (commande) {
            (*driver)->Command(kCmdOuvrir);
            (*driver)->Drain();
        } else {
            EXPECT_EQ(app->OuvrirDocuments({etranger}), 0);
        }
        EXPECT_EQ(app->Documents().size(), avant);
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_EQ(User().questions[0].text, GetKivMessage(176));
        EXPECT_EQ(User().PendingAnswers(), 0u);
    }

    // Every message the reading and saving of documents may show has words.
    for (int16_t n : {176, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 213, 216, 217, 218, 223, 423}) {
        SCOPED_TRACE(n);
        EXPECT_STRNE(GetKivMessage(n), "");
    }
}

namespace {
// Whether the dialog a template makes offers Cancel beside its OK.
bool OffreAnnuler(int16_t templateId) {
    std::unique_ptr<kiv::qt::TWindow> w(kiv::qt::TWindow::MakeFromTemplate(templateId, nullptr));
    if (w == nullptr || w->FindSubView(kiv::qt::kButtonOK) == nullptr) {
        ADD_FAILURE() << "template " << templateId << " has no OK button";
        return false;
    }
    return w->FindSubView(kiv::qt::kButtonCancel) != nullptr;
}
}  // namespace

// A save that fails leaves the file on the disk as it was, and the
// document keeps its changes; the alert only informs.
TEST_F(DocumentFiles, AFailedSaveLeavesTheOldFileIntact) {
    TKivDoc* doc = New();
    Ajouter(doc, 2);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    const auto avant = LireOctets(path);
    Ajouter(doc, 4);
    // The new file cannot be made beside the old one.
    std::filesystem::create_directories(dir / "plan.kiv.kivsave" / "occupied");
    User().ScriptQuestion(kCommandOK);  // could not be saved
    EXPECT_FALSE(doc->Save());
    ASSERT_FALSE(User().questions.empty());
    EXPECT_NE(User().questions.back().text.find("could not be saved"), std::string::npos);
    EXPECT_FALSE(OffreAnnuler(User().questions.back().templateId));
    EXPECT_EQ(LireOctets(path), avant);
    EXPECT_TRUE(doc->IsChanged());
    EXPECT_EQ(doc->File(), path);
    // A cancelled save as changes nothing either.
    User().ScriptSave(std::nullopt);
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_EQ(doc->File(), path);
}

// A document saved in perspective opens in perspective again: the viewpoint
// slot and its projection come back, with the observer and target it had.
TEST_F(DocumentFiles, ADocumentSavedInPerspectiveOpensInPerspective) {
    TKivDoc* doc = New();
    Ajouter(doc, 1);
    TDessin* dessin = doc->GetDessin();
    ASSERT_NE(dessin, nullptr);
    const XPoint3 cible(0, 0, 100000), oeil(2000000, -1500000, 300000);
    dessin->SelectPhoto(2, Photo(cible, oeil, 1, 200, XPoint2(0, 0)));
    ASSERT_TRUE(dessin->EstDeTypeConique());
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());

    TKivDoc* lu = Ouvrir(path);
    ASSERT_NE(lu, nullptr);
    TDessin* relu = lu->GetDessin();
    ASSERT_NE(relu, nullptr);
    EXPECT_EQ(relu->GetIndexPhoto(), 2);
    EXPECT_TRUE(relu->EstDeTypeConique());
    const XPoint3 o = relu->GetObsClic();
    EXPECT_NEAR(o.x, oeil.x, 1e-6);
    EXPECT_NEAR(o.y, oeil.y, 1e-6);
    EXPECT_NEAR(o.z, oeil.z, 1e-6);
    // A document saved in plan opens in plan.
    TKivDoc* plan = New();
    Ajouter(plan, 1);
    const auto chemin = path.parent_path() / "plan.kiv";
    User().ScriptSave(chemin);
    ASSERT_TRUE(plan->SaveAs());
    TKivDoc* pluLu = Ouvrir(chemin);
    ASSERT_NE(pluLu, nullptr);
    EXPECT_EQ(pluLu->GetDessin()->GetIndexPhoto(), 0);
    EXPECT_FALSE(pluLu->GetDessin()->EstDeTypeConique());
}

// A save keeps the view the document shows: its scale, window origin and
// work plane are in the file, and the document opens on them.
TEST_F(DocumentFiles, ASaveKeepsTheViewInTheDocument) {
    TKivDoc* doc = New();
    Ajouter(doc, 1);
    TDessin* dessin = doc->GetDessin();
    ASSERT_NE(dessin, nullptr);
    ContexteVue& vue = *dessin;
    ASSERT_EQ(vue.SetScale(XPoint2(1234.0, -567.0), 1, 200, 0), 0);
    vue.SetPlanTravail(XPoint3(0, 0, 250), XVecteur3(0, 0, 1));
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());

    TKivDoc* lu = Ouvrir(path);
    ASSERT_NE(lu, nullptr);
    const BaseDD& b = *lu->GetBase();
    EXPECT_EQ(b.photo.numerateur, 1);
    EXPECT_EQ(b.photo.denominateur, 200);
    EXPECT_DOUBLE_EQ(b.photo.origineX, 1234.0);
    EXPECT_DOUBLE_EQ(b.photo.origineY, -567.0);
    EXPECT_DOUBLE_EQ(b.origineTravail.z, 250.0);
    EXPECT_EQ(b.indexPhoto, vue.GetIndexPhoto());
    // ...and the document opens on it again.
    XPoint2 o;
    int32_t num = 0, den = 0;
    lu->GetDessin()->GetEchelle(o, num, den);
    EXPECT_EQ(std::tie(num, den), std::make_tuple(1, 200));
    EXPECT_DOUBLE_EQ(o.x, 1234.0);
    EXPECT_DOUBLE_EQ(o.y, -567.0);
    XPoint3 plan;
    XVecteur3 normale;
    lu->GetDessin()->GetPlanTravail(plan, normale);
    EXPECT_DOUBLE_EQ(plan.z, 250.0);
    // A new document, and one whose file holds no view (the database's
    // default viewpoint), keep the scale of their preferences.
    const auto prefs = std::make_tuple(doc->GetPreferences()->fEchelleNum, doc->GetPreferences()->fEchelleDen);
    New()->GetDessin()->GetEchelle(o, num, den);
    EXPECT_EQ(std::tie(num, den), prefs);
    // So does one whose stored view is not a view: an origin or a work
    // plane that is not a number, a scale that is not a positive quotient.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int cas = 0; cas < 4; ++cas) {
        SCOPED_TRACE(cas);
        BaseDD sansVue;
        ASSERT_EQ(sansVue.IBaseDD(nullptr, 1, 1), 0);
        if (cas > 0) {
            sansVue.photo.oeil = XPoint3(0, 0, 1000);
            sansVue.photo.denominateur = 200;
        }
        if (cas == 1)
            sansVue.photo.origineX = nan;
        if (cas == 2)
            sansVue.photo.denominateur = -200;
        if (cas == 3) {
            sansVue.photo.numerateur = 0;
            sansVue.origineTravail = XPoint3(nan, 0, 0);
            sansVue.normaleTravail = XVecteur3(0, 0, 0);
        }
        const auto fichier = dir / ("sans-vue" + std::to_string(cas) + ".kiv");
        ASSERT_EQ(DocumentBDD::SaveDocument(sansVue, fichier, false), 0);
        TKivDoc* ancien = Ouvrir(fichier);
        ASSERT_NE(ancien, nullptr);
        ancien->GetDessin()->GetEchelle(o, num, den);
        EXPECT_EQ(std::tie(num, den), prefs);
        EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y));
        ancien->GetDessin()->GetPlanTravail(plan, normale);
        EXPECT_TRUE(std::isfinite(plan.x));
        EXPECT_NE(normale.z, 0.0);
    }
}

// The document opens in the viewpoint slot it was saved in, looking from
// the same eye at the same target; a slot number that is none keeps the
// plan.
TEST_F(DocumentFiles, TheDocumentOpensInTheViewpointItWasSavedIn) {
    const XPoint3 cible(1000, 2000, 300), oeil(50000, -80000, 30000);
    for (const int32_t slot : {1, 2}) {
        SCOPED_TRACE(slot);
        TKivDoc* doc = New();
        Ajouter(doc, 1);
        doc->GetDessin()->SelectPhoto(int16_t(slot), Photo(cible, oeil, 1, 100, XPoint2(0, 0)));
        const auto fichier = dir / ("vue" + std::to_string(slot) + ".kiv");
        User().ScriptSave(fichier);
        ASSERT_TRUE(doc->SaveAs());
        TKivDoc* lu = Ouvrir(fichier);
        ASSERT_NE(lu, nullptr);
        TDessin* d = lu->GetDessin();
        EXPECT_EQ(d->GetIndexPhoto(), slot);
        const Photo p = d->GetCurrentPhoto();
        for (const auto& [vu, attendu] : {std::pair{p.GetCible(), cible}, std::pair{p.GetObs(), oeil}}) {
            EXPECT_NEAR(vu.x, attendu.x, 1e-6);
            EXPECT_NEAR(vu.y, attendu.y, 1e-6);
            EXPECT_NEAR(vu.z, attendu.z, 1e-6);
        }
    }
    BaseDD horsSlot;
    ASSERT_EQ(horsSlot.IBaseDD(nullptr, 1, 1), 0);
    horsSlot.photo.oeil = XPoint3(0, 0, 1000);
    horsSlot.photo.denominateur = 200;
    horsSlot.indexPhoto = 9;
    const auto fichier = dir / "hors-slot.kiv";
    ASSERT_EQ(DocumentBDD::SaveDocument(horsSlot, fichier, false), 0);
    TKivDoc* lu = Ouvrir(fichier);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->GetDessin()->GetIndexPhoto(), 0);
}

// Libraries the document names that are gone: the document opens all the
// same, and the user is told which kinds are missing.
TEST_F(DocumentFiles, MissingLibrariesAreToldByKindAndTheDocumentOpens) {
    const struct {
        std::vector<uint32_t> genres;
        std::vector<int> questions;
    } cas[] = {
        {{BddListe::kAcc3}, {216}},
        {{BddListe::kHui3}, {217}},
        {{BddListe::kAcc3, BddListe::kHui3}, {213}},
        {{BddListe::kAcc2}, {218}},
        {{BddListe::kHui3, BddListe::kAcc2}, {217, 218}},
    };
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(n);
        TKivDoc* doc = New();
        Ajouter(doc, 1);
        const auto bibliotheque = dir / ("bibliotheque" + std::to_string(n) + ".kiv");
        EcrireOctets(bibliotheque, {'x'});
        for (uint32_t genre : c.genres) {
            BaseDD* base = doc->GetBase();
            auto* liste = dynamic_cast<BddListe*>(genre == BddListe::kAcc3   ? base->GetAcc3Liste()
                                                  : genre == BddListe::kHui3 ? base->GetHuiListe()
                                                                             : base->GetAcc2Liste());
            ASSERT_NE(liste, nullptr);
            TFileName nom;
            nom.IFileName(kiv::platform::FromPosixPath(bibliotheque).c_str(), 0, 0);
            ElemBddListe* e = liste->Construire<ElemBddListe>();
            e->IElemBddListe(nom, ElemBddListe::kAbsolu, genre);
            ASSERT_NE(liste->AjouterNouveau(), 0u);
            liste->Unlock();
        }
        const auto fichier = dir / ("plan" + std::to_string(n++) + ".kiv");
        User().ScriptSave(fichier);
        ASSERT_TRUE(doc->SaveAs());
        std::filesystem::remove(bibliotheque);
        User().questions.clear();
        User().ScriptOpen(fichier);
        for (size_t i = 0; i < c.questions.size(); ++i)
            User().ScriptQuestion(kCommandOK);
        (*driver)->Command(kCmdOuvrir);
        (*driver)->Drain();
        auto* lu = dynamic_cast<TKivDoc*>(app->Documents().back());
        ASSERT_NE(lu, nullptr);
        EXPECT_EQ(lu->File(), fichier);
        EXPECT_EQ(lu->ElementCount(), 1);
        std::vector<std::string> attendues, vues;
        for (int q : c.questions)
            attendues.push_back(GetKivMessage(static_cast<int16_t>(q)));
        for (const auto& q : User().questions)
            vues.push_back(q.text);
        EXPECT_EQ(vues, attendues);
    }
}

// The tool that was active when the document was saved is asked for again
// once it is open: its command is posted for the document. The number comes
// from the file, so a command the program has no tool for (quit, a state
// command, nonsense) is not posted.
TEST_F(DocumentFiles, TheToolActiveAtSaveIsPostedWhenTheDocumentOpens) {
    FabriqueFake fabrique;
    fabrique.fRepetitif[1100] = true;
    FabriqueFonctions* avant = GetFabriqueFonctions();
    SetFabriqueFonctions(&fabrique);
    struct Cas {
        int32_t commande;
        bool postee;
    };
    for (const Cas c : {Cas{0, false}, Cas{1100, true}, Cas{1200, false}, Cas{-5, false}, Cas{70000, false}}) {
        const int32_t commande = c.commande;
        SCOPED_TRACE(commande);
        BaseDD base;
        ASSERT_EQ(base.IBaseDD(nullptr, 1, 1), 0);
        base.commandeActive = commande;
        ASSERT_EQ(DocumentBDD::SaveDocument(base, path, false), 0);
        kiv::qt::CommandQueue::Get().Clear();
        auto* doc = dynamic_cast<TKivDoc*>((*driver)->OpenDocument(path));
        ASSERT_NE(doc, nullptr);
        const size_t pendantes = kiv::qt::CommandQueue::Get().Pending();
        kiv::qt::CommandQueue::Get().Clear();
        base.commandeActive = 0;
        ASSERT_EQ(DocumentBDD::SaveDocument(base, path, false), 0);
        ASSERT_NE((*driver)->OpenDocument(path), nullptr);
        EXPECT_EQ(pendantes - kiv::qt::CommandQueue::Get().Pending(), c.postee ? 1u : 0u);
        kiv::qt::CommandQueue::Get().Clear();
    }
    SetFabriqueFonctions(avant);
}

// Revert reads the saved file back: the changes since are gone.
TEST_F(DocumentFiles, RevertReadsTheSavedDocumentBack) {
    TKivDoc* doc = New();
    Ajouter(doc, 2);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    Ajouter(doc, 5);
    EXPECT_EQ(doc->ElementCount(), 7);
    // Reverting throws changes away: it asks first, and Cancel keeps them.
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    (*driver)->Command(kCmdRevenir);
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(User().questions[0].templateId, kiv::qt::kRevertTemplate);
    EXPECT_NE(User().questions[0].text.find("plan.kiv"), std::string::npos);
    EXPECT_EQ(doc->ElementCount(), 7);
    EXPECT_TRUE(doc->IsChanged());
    User().ScriptQuestion(kCommandOK);
    (*driver)->Command(kCmdRevenir);
    EXPECT_EQ(doc->ElementCount(), 2);
    EXPECT_FALSE(doc->IsChanged());
    EXPECT_EQ(doc->File(), path);
    // Nothing to lose: no question.
    EXPECT_TRUE(doc->Revert());
    EXPECT_EQ(User().questions.size(), 2u);

    // A file cut short, or no longer a document: nothing is read back and
    // nothing of the changes is lost.
    Ajouter(doc, 1);
    auto coupe = LireOctets(path);
    coupe.resize(coupe.size() - 40);
    for (const auto& contenu : {coupe, std::vector<unsigned char>{'j', 'u', 'n', 'k'}}) {
        EcrireOctets(path, contenu);
        User().ScriptQuestion(kCommandOK);  // revert
        User().ScriptQuestion(kCommandOK);  // cannot be read
        EXPECT_FALSE(doc->Revert());
        EXPECT_EQ(doc->ElementCount(), 3);
        EXPECT_TRUE(doc->IsChanged());
    }
}

// Every way of closing a changed document, and of quitting, asks first:
// Cancel keeps the document open and unchanged, Don't Save closes it and
// leaves the file as it was, Save writes it then closes, and a save that
// fails keeps the document open with its changes.
TEST_F(DocumentFiles, ClosingOrQuittingWithChangesAsksFirst) {
    // The menu item a key stands for, as the menu bar binds it.
    auto parTouche = [this](TKivDoc* doc, QKeySequence touches) {
        for (QAction* a : doc->GetKiVWin()->findChildren<QAction*>())
            if (a->shortcut() == touches) {
                a->trigger();
                (*driver)->Drain();
                return;
            }
        ADD_FAILURE() << "no menu item has the key " << touches.toString().toStdString();
    };
    struct Chemin {
        const char* nom;
        std::function<void(TKivDoc*)> fermer;
        bool quitte;
    };
    const Chemin chemins[] = {
        {"close command", [this](TKivDoc*) { (*driver)->Command(kCmdFermer); (*driver)->Drain(); }, false},
        {"Ctrl+W", [&](TKivDoc* doc) { parTouche(doc, QKeySequence(Qt::CTRL | Qt::Key_W)); }, false},
        {"close box", [this](TKivDoc* doc) { doc->GetKiVWin()->close(); (*driver)->Drain(); }, false},
        {"quit command", [this](TKivDoc*) { (*driver)->Command(kCmdQuitter); (*driver)->Drain(); }, true},
        {"Ctrl+Q", [&](TKivDoc* doc) { parTouche(doc, QKeySequence(Qt::CTRL | Qt::Key_Q)); }, true},
    };
    enum class Reponse { Annuler, NePasEnregistrer, Enregistrer, EnregistrementRate };
    const Reponse reponses[] = {Reponse::Annuler, Reponse::NePasEnregistrer, Reponse::Enregistrer,
                                Reponse::EnregistrementRate};
    int cas = 0;
    for (const Chemin& chemin : chemins)
        for (Reponse reponse : reponses) {
            const std::string quoi = std::string(chemin.nom) + " answered " + std::to_string(int(reponse));
            const std::filesystem::path sous = dir / ("cas" + std::to_string(++cas));
            std::filesystem::create_directories(sous);
            const std::filesystem::path fichier = sous / "plan.kiv";
            TKivDoc* doc = New();
            ASSERT_NE(doc, nullptr);
            Ajouter(doc, 2);
            User().ScriptSave(fichier);
            ASSERT_TRUE(doc->SaveAs());
            const auto avant = LireOctets(fichier);
            Ajouter(doc, 3);
            User().questions.clear();
            switch (reponse) {
                case Reponse::Annuler: User().ScriptQuestion(kiv::platform::kCommandCancel); break;
                case Reponse::NePasEnregistrer: User().ScriptQuestion(kiv::platform::kCommandNo); break;
                case Reponse::Enregistrer: User().ScriptQuestion(kiv::qt::kButtonYes); break;
                case Reponse::EnregistrementRate:
                    User().ScriptQuestion(kiv::qt::kButtonYes);
                    User().ScriptQuestion(kCommandOK);  // could not be saved
                    std::filesystem::remove_all(sous);
                    break;
            }
            chemin.fermer(doc);
            ASSERT_GE(User().questions.size(), 1u) << quoi;
            EXPECT_EQ(User().questions[0].templateId, kiv::qt::kSaveChangesTemplate) << quoi;
            EXPECT_NE(User().questions[0].text.find("plan.kiv"), std::string::npos) << quoi;
            EXPECT_NE(User().questions[0].text.find(chemin.quitte ? "quitting" : "closing"), std::string::npos)
                << quoi;
            const bool ouvert = reponse == Reponse::Annuler || reponse == Reponse::EnregistrementRate;
            const auto docs = app->Documents();
            EXPECT_EQ(std::find(docs.begin(), docs.end(), doc) != docs.end(), ouvert) << quoi;
            if (ouvert) {
                EXPECT_EQ(doc->ElementCount(), 5) << quoi;
                EXPECT_TRUE(doc->IsChanged()) << quoi;
                EXPECT_TRUE(doc->GetKiVWin()->isVisible()) << quoi;
            }
            if (reponse == Reponse::EnregistrementRate)
                EXPECT_FALSE(std::filesystem::exists(fichier)) << quoi;
            else if (reponse == Reponse::Enregistrer)
                EXPECT_NE(LireOctets(fichier), avant) << quoi;
            else
                EXPECT_EQ(LireOctets(fichier), avant) << quoi;
            for (kiv::qt::TDocument* d : app->Documents())
                app->CloseDocument(d);
        }
}

// Quitting asks about every changed document before it closes any: one
// Cancel keeps them all open (those saved before it stay saved), and
// documents without changes ask nothing.
TEST_F(DocumentFiles, OneCancelKeepsEveryDocumentOpenWhenQuitting) {
    TKivDoc* premier = New();
    TKivDoc* tranquille = New();
    TKivDoc* second = New();
    ASSERT_TRUE(premier && tranquille && second);
    Ajouter(premier, 1);
    Ajouter(second, 1);
    User().ScriptQuestion(kiv::qt::kButtonYes);
    User().ScriptSave(path);
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    EXPECT_FALSE(app->Quitter());
    EXPECT_EQ(app->Documents().size(), 3u);
    EXPECT_EQ(User().questions.size(), 2u);
    // The document last asked about came forward alone: the palettes of the
    // others are not left over it.
    for (TKivDoc* autre : {premier, tranquille}) {
        kiv::qt::TWindow* palette = autre->GetPal(kPalOutils);
        ASSERT_NE(palette, nullptr);
        EXPECT_TRUE(palette->isHidden());
    }
    EXPECT_FALSE(premier->IsChanged());
    EXPECT_EQ(premier->File(), path);
    EXPECT_TRUE(second->IsChanged());
    // Without changes the documents close without a word.
    EXPECT_TRUE(app->FermerDocument(tranquille));
    User().ScriptQuestion(kiv::platform::kCommandNo);
    EXPECT_TRUE(app->Quitter());
    EXPECT_TRUE(app->Documents().empty());
}

// The menu items' keys work while a palette of the document is the active
// window: Ctrl+W asks about the changes as from the document's window.
TEST_F(DocumentFiles, TheMenuKeysWorkFromAPalette) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    Ajouter(doc, 1);
    kiv::qt::TWindow* palette = doc->GetPal(kPalOutils);
    ASSERT_NE(palette, nullptr);
    palette->activateWindow();
    (*driver)->Drain();
    ASSERT_EQ(QApplication::activeWindow(), palette);
    User().questions.clear();
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    QTest::keyClick(palette, Qt::Key_W, Qt::ControlModifier);
    (*driver)->Drain();
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_EQ(User().questions[0].templateId, kiv::qt::kSaveChangesTemplate);
    const auto docs = app->Documents();
    EXPECT_NE(std::find(docs.begin(), docs.end(), doc), docs.end());
}

// The desktop session ending (log out, shut down) asks about every changed
// document as a quit does, and closes none: the session closes the program.
// Cancel, or a save that fails, asks the session to stay.
TEST_F(DocumentFiles, EndOfTheDesktopSessionAsksFirst) {
    TKivDoc* premier = New();
    TKivDoc* second = New();
    ASSERT_TRUE(premier && second);
    Ajouter(premier, 1);
    Ajouter(second, 2);
    struct Cas {
        const char* quoi;
        std::vector<uint32_t> reponses;
        bool fin;
    };
    const Cas cas[] = {
        {"Cancel", {kiv::platform::kCommandCancel}, false},
        {"Don't Save then Cancel", {kiv::platform::kCommandNo, kiv::platform::kCommandCancel}, false},
        // Save, into a folder that is not there; then the failure's alert.
        {"a save that fails", {kiv::qt::kButtonYes, kCommandOK}, false},
        {"Don't Save twice", {kiv::platform::kCommandNo, kiv::platform::kCommandNo}, true},
    };
    for (const Cas& c : cas) {
        User().questions.clear();
        for (uint32_t r : c.reponses) {
            User().ScriptQuestion(r);
            if (r == kiv::qt::kButtonYes)
                User().ScriptSave(dir / "absent" / "plan.kiv");
        }
        EXPECT_EQ(app->FinDeSession(), c.fin) << c.quoi;
        EXPECT_EQ(User().questions.size(), c.reponses.size()) << c.quoi;
        EXPECT_EQ(app->Documents().size(), 2u) << c.quoi;
        EXPECT_TRUE(premier->IsChanged() && second->IsChanged()) << c.quoi;
        EXPECT_EQ(premier->ElementCount(), 1) << c.quoi;
    }
    // The window system's request reaches the application: it is connected
    // while the application lives.
    EXPECT_TRUE(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, nullptr, nullptr));
}

// Save As offers the document's kind of file with its extension, keeps
// "All files", and gives a name typed without one the document's
// extension; a file of that name is only replaced with the user's word.
TEST_F(DocumentFiles, SaveAsProposesAndAddsTheDocumentsExtension) {
    TKivDoc* doc = New();
    Ajouter(doc, 1);
    User().ScriptSave(dir / "maison");
    ASSERT_TRUE(doc->SaveAs());
    ASSERT_EQ(User().savedKinds.size(), 1u);
    EXPECT_EQ(User().savedKinds[0], (kiv::platform::FileKind{"KiV drawings", ".kiv"}));
    EXPECT_EQ(User().proposedNames.back(), "Untitled.kiv");
    EXPECT_EQ(doc->File(), dir / "maison.kiv");
    EXPECT_EQ(doc->Title(), "maison.kiv");
    EXPECT_TRUE(Natif(dir / "maison.kiv"));
    EXPECT_FALSE(std::filesystem::exists(dir / "maison"));

    // The title already has its extension, and the dialog opens in the
    // document's folder; another extension typed is kept.
    User().ScriptSave(dir / "maison.old");
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_EQ(User().proposedNames.back(), (dir / "maison.kiv").string());
    EXPECT_EQ(doc->File(), dir / "maison.old");

    // "maison" again: maison.kiv exists, and Cancel leaves it alone.
    const auto avant = LireOctets(dir / "maison.kiv");
    Ajouter(doc, 2);
    User().ScriptSave(dir / "maison");
    User().ScriptQuestion(kiv::platform::kCommandCancel);
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_TRUE(OffreAnnuler(User().questions.back().templateId));
    EXPECT_EQ(LireOctets(dir / "maison.kiv"), avant);
    EXPECT_EQ(doc->File(), dir / "maison.old");
    User().ScriptSave(dir / "maison");
    User().ScriptQuestion(kCommandOK);
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_NE(LireOctets(dir / "maison.kiv"), avant);

    // A page layout offers its own kind.
    auto* layout = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
    ASSERT_NE(layout, nullptr);
    (*driver)->Drain();
    User().ScriptSave(dir / "feuille");
    ASSERT_TRUE(layout->SaveAs());
    EXPECT_EQ(User().savedKinds.back(), (kiv::platform::FileKind{"KiV page layouts", ".kivl"}));
    EXPECT_EQ(layout->File(), dir / "feuille.kivl");
}

// The save format goes with each save: a copy in an export format that
// cannot be written yet says so, writes nothing, and the next Save still
// writes the native document into the document's own file.
TEST_F(DocumentFiles, TheFormatOfASaveIsNotKeptForTheNext) {
    TKivDoc* doc = New();
    Ajouter(doc, 1);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    Ajouter(doc, 1);
    EXPECT_EQ(doc->NomPropose(TKivDoc::kFormatVRML), "plan.WRL");
    EXPECT_EQ(doc->NomPropose(TKivDoc::kFormatNatif), "plan.kiv");
    for (int16_t format : {TKivDoc::kFormatMetre, TKivDoc::kFormatVRML}) {
        User().ScriptSave(dir / "export");
        User().ScriptQuestion(kCommandOK);  // not available
        EXPECT_FALSE(doc->SaveCopy(format));
        EXPECT_FALSE(std::filesystem::exists(dir / "export"));
    }
    User().ScriptSave(std::nullopt);  // a copy given up
    EXPECT_FALSE(doc->SaveCopy(TKivDoc::kFormatHPGL2));
    EXPECT_TRUE(doc->IsChanged());
    ASSERT_TRUE(doc->Save());
    EXPECT_TRUE(Natif(path));
    EXPECT_EQ(Ouvrir(path)->ElementCount(), 2);

    // A native copy: written, the document stays with its own file.
    Ajouter(doc, 1);
    User().ScriptSave(dir / "copie.kiv");
    EXPECT_TRUE(doc->SaveCopy(TKivDoc::kFormatNatif));
    EXPECT_TRUE(Natif(dir / "copie.kiv"));
    EXPECT_EQ(doc->File(), path);
    EXPECT_TRUE(doc->IsChanged());
}

// Files that are not documents: pictures and PDF open as empty drawings
// that belong to no file, titled without the file's extension, so a save
// never writes over them nor proposes their name; an exact extension
// decides, and DWG/DXF need the bridge.
TEST_F(DocumentFiles, OtherFilesOpenUntitledOrNotAtAll) {
    const std::vector<unsigned char> contenu = {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'x'};
    const auto pdf = dir / "plan.pdf";
    EcrireOctets(pdf, contenu);
    const size_t avant = app->Documents().size();
    User().ScriptOpen(pdf);
    (*driver)->Command(kCmdOuvrir);
    (*driver)->Drain();
    ASSERT_EQ(app->Documents().size(), avant + 1);
    auto* doc = dynamic_cast<TKivDoc*>(app->Documents().back());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->ElementCount(), 0);
    EXPECT_TRUE(doc->IsUntitled());
    EXPECT_EQ(doc->Title(), "plan");
    Ajouter(doc, 1);
    User().ScriptSave(std::nullopt);  // save asks where; the user gives up
    (*driver)->Command(kCmdEnregistrer);
    EXPECT_EQ(User().proposedNames.back(), "plan.kiv");
    EXPECT_EQ(LireOctets(pdf), contenu);

    for (const char* nom : {"x.Dxf", "x.dxf", "x.DWG", "notes", "x.txt"}) {
        SCOPED_TRACE(nom);
        EcrireOctets(dir / nom, {'0', '\n', 'S', 'E', 'C'});
        User().ScriptQuestion(kCommandOK);  // 176: cannot be read
        EXPECT_EQ((*driver)->OpenDocument(dir / nom), nullptr);
    }
    EXPECT_EQ(app->Documents().size(), avant + 1);
}

// A broken native document is not offered to other readers even with a
// picture's extension.
TEST_F(DocumentFiles, ABrokenNativeFileFailsWhateverItsName) {
    TKivDoc* doc = New();
    Ajouter(doc, 3);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    auto b = LireOctets(path);
    b.resize(b.size() / 2);
    EcrireOctets(dir / "moitie.png", b);
    User().ScriptQuestion(kCommandOK);
    EXPECT_EQ((*driver)->OpenDocument(dir / "moitie.png"), nullptr);
}

// Automatic saving: only a titled, changed document, when the preferences
// ask, and at most one check every 600 ticks; an untitled one is skipped
// (a save dialog in the middle of a command).
TEST_F(DocumentFiles, AutoSaveSkipsUntitledDocumentsAndWaitsBetweenChecks) {
    ASSERT_NE(gPref, nullptr);
    gPref->fSwitches9[5] = 1;
    TKivDoc* sansTitre = New();
    Ajouter(sansTitre, 1);
    TKivDoc::ResetAutoSaveClock();
    sansTitre->AutoSave();
    EXPECT_EQ((*driver)->Drain(), 0u);  // nothing posted, no dialog

    TKivDoc* doc = New();
    Ajouter(doc, 1);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    Ajouter(doc, 2);
    TKivDoc::ResetAutoSaveClock();
    doc->AutoSave();
    EXPECT_EQ((*driver)->Drain(), 1u);
    EXPECT_FALSE(doc->IsChanged());
    Ajouter(doc, 1);
    doc->AutoSave();  // within 600 ticks of the last check
    EXPECT_EQ((*driver)->Drain(), 0u);
    EXPECT_TRUE(doc->IsChanged());
    gPref->fSwitches9[5] = 0;
}

// A long read stops on Escape: no document, no question, and the database
// hook is gone afterwards. Opened from the command line, the file the
// reader said nothing about is named in the list of what was not opened.
TEST_F(DocumentFiles, EscapeStopsALongRead) {
    TKivDoc* doc = New();
    Ajouter(doc, 9000);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    kiv::platform::ScriptedKeyboard clavier;
    clavier.Press(kiv::platform::kKeyEscape);
    kiv::platform::Keyboard* avant = &kiv::platform::GetKeyboard();
    kiv::platform::SetKeyboard(&clavier);
    SetKbArretIntervalleSource([] { return 0.0; });
    EXPECT_EQ((*driver)->OpenDocument(path), nullptr);
    EXPECT_GT(clavier.reads, 0);
    EXPECT_EQ(DocumentBDD::GetSuiviLecture(), nullptr);
    EXPECT_TRUE(User().questions.empty());
    User().ScriptQuestion(kCommandOK);
    EXPECT_EQ(app->OuvrirDocuments({path}), 0);
    ASSERT_EQ(User().questions.size(), 1u);
    EXPECT_NE(User().questions[0].text.find(path.filename().string()), std::string::npos);
    EXPECT_EQ(User().PendingAnswers(), 0u);
    clavier.ReleaseAll();
    TKivDoc* lu = dynamic_cast<TKivDoc*>((*driver)->OpenDocument(path));
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->ElementCount(), 9000);
    SetKbArretIntervalleSource(nullptr);
    kiv::platform::SetKeyboard(avant);
}

// A read that takes long shows its progress in a window of its own, gone
// once the read is over.
TEST_F(DocumentFiles, ALongReadShowsItsProgress) {
    TKivDoc* doc = New();
    Ajouter(doc, 9000);
    User().ScriptSave(path);
    ASSERT_TRUE(doc->SaveAs());
    // A keyboard slow to answer: the read takes its time.
    struct Lent : kiv::platform::Keyboard {
        kiv::platform::KeyMap GetKeys() override {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p != nullptr && p->isVisible())
                    valeurs.push_back(p->value());
            return {};
        }
        std::vector<int> valeurs;
    } clavier;
    kiv::platform::Keyboard* avant = &kiv::platform::GetKeyboard();
    kiv::platform::SetKeyboard(&clavier);
    SetKbArretIntervalleSource([] { return 0.0; });
    TKivDoc* lu = dynamic_cast<TKivDoc*>((*driver)->OpenDocument(path));
    SetKbArretIntervalleSource(nullptr);
    kiv::platform::SetKeyboard(avant);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(lu->ElementCount(), 9000);
    ASSERT_FALSE(clavier.valeurs.empty());
    EXPECT_GT(clavier.valeurs.back(), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QProgressDialog*>(w), nullptr);
}

}  // namespace
