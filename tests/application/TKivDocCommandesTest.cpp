// The document's command dispatch, its two tool slots and its command
// families, driven headless with a fake tool factory.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <set>

#include "application/DocumentFixture.h"
#include "application/InterfaceFonction.h"
#include "application/ProcExploseTaille.h"
#include "application/TKiVView.h"
#include "database/BaseDD.h"
#include "database/ElemFabrique.h"
#include "database/UndoBDD.h"
#include "elements/Cercle.h"
#include "elements/MultiFace.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "fakes/FonctionFake.h"
#include "foundation/Alerte.h"
#include "foundation/TMemo.h"
#include "platform/Folders.h"
#include "platform/ListDialogs.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "platform/qt/WindowIds.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"

namespace {

class Commandes : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        fabrique.fRepetitif = {{9998, true}, {1600, true}, {1601, true}, {9997, true}, {31029, false},
                               {1500, false}};
        SetFabriqueFonctions(&fabrique);
        // Record dialogs (27014 names a new drawing) are cancelled.
        kiv::platform::SetListDialogs(&sansDialogue);
    }
    void TearDown() override {
        kiv::platform::SetListDialogs(nullptr);
        DocumentFixture::TearDown();
        SetFabriqueFonctions(nullptr);
    }
    std::string Message(TKivDoc* doc) { return (*driver)->MessageLine(doc); }

    static uint32_t Segment(BaseDD* base, XPoint3 a, XPoint3 b, bool choisi) {
        Segment3* s = base->Nouveau<Segment3>();
        s->ISegment3(a, b, base, nullptr);
        if (choisi) s->FlagON(ElemFlag::kSelection);
        base->AjouterElement(s, 0, 0);
        const uint32_t id = s->GetID();
        base->Unlock();
        return id;
    }
    static uint32_t Vivants(BaseDD* base) {
        uint32_t n = 0;
        for (uint32_t id = 1; id <= base->GetNbElem(); ++id)
            if (ElemBase* e = base->GetElem(id); e != nullptr && (e->GetFlags() & ElemFlag::kMort) == 0) ++n;
        base->Unlock();
        return n;
    }

    FabriqueFake fabrique;
    kiv::platform::HeadlessListDialogs sansDialogue;
};

// An unknown number: message 161 and answer 2, the framework gets it.
TEST_F(Commandes, AnUnknownNumberShowsMessage161AndAnswers2) {
    TKivDoc* doc = New();
    EXPECT_EQ(doc->DoMenuChoice(4242), TKivDoc::kPasPourMoi);
    EXPECT_EQ(Message(doc), "Command 4242 is not available yet.");
    EXPECT_FALSE(doc->DoMenuCommand(4243));
}

// A new drawing answers clicks at once: the plain tool is active.
TEST_F(Commandes, ANewDocumentStartsWithThePlainTool) {
    TKivDoc* doc = New();
    EXPECT_EQ(doc->ActiveToolCommand(), 9998);
    EXPECT_EQ(doc->FonctionRepetitive(), doc->FonctionActive());
}

// The message line is pink while histories are kept, pale yellow otherwise.
TEST_F(Commandes, MessageLineColours) {
    TKivDoc* doc = New();
    auto* ligne = dynamic_cast<kiv::qt::TStaticText*>(doc->GetKiVWin()->FindSubView(kiv::qt::kMessageLine));
    ASSERT_NE(ligne, nullptr);
    auto fond = [&] { return ligne->Label()->palette().color(QPalette::Window).rgba64(); };
    doc->SetCouleurMessage(true);
    EXPECT_EQ(fond(), QRgba64::fromRgba64(0xFFFF, 0xBBBB, 0xBBBB, 0xFFFF));
    doc->SetCouleurMessage(false);
    EXPECT_EQ(fond(), QRgba64::fromRgba64(0xFFFF, 0xFFFF, 0xAAAA, 0xFFFF));
}

// Every command frees the perspective result but 27011 and 27014.
TEST_F(Commandes, OnlyTwoCommandsKeepThePerspectiveMemory) {
    TKivDoc* doc = New();
    struct Cas {
        int16_t commande;
        bool garde;
    };
    for (const Cas& c : {Cas{27011, true}, Cas{27014, true}, Cas{104, false}, Cas{4242, false}, Cas{1600, false}}) {
        doc->SetMemoirePers(std::make_unique<TMemo>());
        doc->DoMenuChoice(c.commande);
        EXPECT_EQ(doc->HasMemoirePers(), c.garde) << c.commande;
    }
}

// A repetitive tool replaces the repetitive one (which hears of it first); a
// one-shot tool takes its own slot; 32767 hands back to the repetitive one,
// and with a repetitive tool active rebuilds the idle tool; message 175.
TEST_F(Commandes, OneShotAndRepetitiveSlots) {
    TKivDoc* doc = New();
    ASSERT_EQ(doc->DoMenuChoice(1600), 0);
    InterfaceFonction* seg = doc->FonctionActive();
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(doc->ActiveToolCommand(), 1600);
    EXPECT_EQ(Message(doc), "Command 1600 fake tool");

    ASSERT_EQ(doc->DoMenuChoice(31029), 0);
    EXPECT_EQ(doc->ActiveToolCommand(), 31029);
    EXPECT_EQ(doc->FonctionRepetitive(), seg);

    ASSERT_EQ(doc->DoMenuChoice(TKivDoc::kCmdFinOutil), 0);
    EXPECT_EQ(doc->FonctionActive(), seg);
    EXPECT_EQ(doc->FonctionUnique(), nullptr);
    EXPECT_EQ(Message(doc), GetKivMessage(175));

    fabrique.fJournal.clear();
    ASSERT_EQ(doc->DoMenuChoice(TKivDoc::kCmdFinOutil), 0);
    EXPECT_EQ(doc->ActiveToolCommand(), 9998);
    EXPECT_EQ(fabrique.fJournal, std::vector<int16_t>{9998});  // the segment tool heard of its successor
}

// A refused initialisation goes up unchanged and the tools stay; a tool
// that cannot be allocated answers 0 with nothing changed; a state command
// that changes no tool shows message 160 with its own number.
TEST_F(Commandes, RefusedAndMissingToolsChangeNothing) {
    TKivDoc* doc = New();
    ASSERT_EQ(doc->DoMenuChoice(1600), 0);
    InterfaceFonction* avant = doc->FonctionActive();
    fabrique.fRefus = -108;
    EXPECT_EQ(doc->DoMenuChoice(1601), -108);
    EXPECT_EQ(doc->FonctionActive(), avant);
    fabrique.fRefus = 0;
    fabrique.fEchec = true;
    EXPECT_EQ(doc->DoMenuChoice(1601), 0);
    EXPECT_EQ(doc->FonctionActive(), avant);
    fabrique.fEchec = false;
    EXPECT_EQ(doc->DoMenuChoice(32242), 0);
    EXPECT_EQ(Message(doc), "Command 32242 fake tool");
}

// A family whose tools the program does not have keeps its items disabled
// and answers 161; once the factory knows a tool, its item is enabled.
TEST_F(Commandes, MenusFollowTheToolsTheProgramHas) {
    TKivDoc* doc = New();
    kiv::qt::CommandEnabler e;
    doc->DoSetupMenus(e);
    EXPECT_TRUE(e.IsEnabled(1600));
    EXPECT_FALSE(e.IsEnabled(1000));  // walls: not in this factory
    EXPECT_TRUE(e.IsEnabled(103));
    EXPECT_FALSE(e.IsEnabled(10101));  // nothing to undo
    EXPECT_EQ(doc->DoMenuChoice(1000), TKivDoc::kPasPourMoi);
    SetFabriqueFonctions(nullptr);
    kiv::qt::CommandEnabler sans;
    doc->DoSetupMenus(sans);
    EXPECT_FALSE(sans.IsEnabled(1600));
}

// Cut keeps an undo snapshot: undo brings the elements back.
TEST_F(Commandes, CutCanBeUndone) {
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    Segment(base, {0, 0, 0}, {1000, 0, 0}, true);
    Segment(base, {0, 0, 0}, {0, 1000, 0}, false);
    ASSERT_EQ(Vivants(base), 2u);
    ASSERT_EQ(doc->DoMenuChoice(103), 0);
    EXPECT_EQ(Vivants(base), 1u);
    ASSERT_TRUE(UndoBDD::IsUndoable(*base));
    ASSERT_EQ(doc->DoMenuChoice(10101), 0);
    EXPECT_EQ(Vivants(base), 2u);
}

// Every direct change of the database first takes a snapshot; select all,
// undo and redo do not.
TEST_F(Commandes, DirectChangesTakeASnapshotFirst) {
    for (int16_t c : {106, 318, 333, 335, 336, 337, 338, 9995, 23005, 23006, 23011, 11021, 11022, 11023, 1025}) {
        TKivDoc* doc = New();
        BaseDD* base = doc->GetBase();
        Segment(base, {0, 0, 0}, {1000, 0, 0}, true);
        const int32_t avant = base->GetNbUndo();
        EXPECT_EQ(doc->DoMenuChoice(c), 0) << c;
        EXPECT_EQ(base->GetNbUndo(), avant + 1) << c;
        app->CloseDocument(doc);
        (*driver)->Drain();
    }
}

// 11022 repeats the translation as many times as the copy count asks.
TEST_F(Commandes, RepeatedTranslationMakesCopies) {
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    Segment(base, {0, 0, 0}, {1000, 0, 0}, true);
    doc->GetPreferences()->fDepParam->fDepX.Set(500.0);
    doc->GetPreferences()->fSelectParam->fRepetition.Set(3);
    ASSERT_EQ(doc->DoMenuChoice(11022), 0);
    EXPECT_EQ(Vivants(base), 3u);
    ASSERT_EQ(doc->DoMenuChoice(11021), 0);
    EXPECT_EQ(Vivants(base), 3u);
}

// The explosion's estimate uses the sizes the explosion gives its records:
// on this build they are not the 32-bit sizes.
TEST_F(Commandes, ExplosionEstimateUsesTheRecordsOwnSizes) {
    ProcExploseTaille t;
    t.ActionSeg({}, {});
    t.ActionArc({}, {}, {});
    t.ActionTxt({}, {}, {}, 1, 1, "a");
    t.ActionFac4({}, {}, {}, {});
    EXPECT_EQ(t.GetNbNewElem(), 3u);
    EXPECT_EQ(t.GetTaille(), ElemFabrique::Trouver(ElemType::kSegment3)->taille +
                                 ElemFabrique::Trouver(ElemType::kCercle)->taille +
                                 ElemFabrique::Trouver(ElemType::kTexte)->taille);
    EXPECT_GE(ElemFabrique::Trouver(ElemType::kTexte)->taille, sizeof(Texte));
}

// 9995 leaves segments and circles as they are.
TEST_F(Commandes, ExplodingSegmentsChangesNothing) {
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    const uint32_t id = Segment(base, {0, 0, 0}, {1000, 0, 0}, true);
    ASSERT_EQ(doc->DoMenuChoice(9995), 0);
    EXPECT_EQ(Vivants(base), 1u);
    EXPECT_NE(base->GetElem(id), nullptr);
    base->Unlock();
}

// 1025 makes one mesh of the contour lines of the selection, of the mesh's
// own size; an empty selection gives a mesh with no points.
TEST_F(Commandes, ContourLineMeshHasItsOwnSize) {
    TKivDoc* doc = New();
    BaseDD* base = doc->GetBase();
    ASSERT_EQ(doc->DoMenuChoice(1025), 0);
    ASSERT_EQ(base->GetNbElem(), 1u);
    auto* vide = dynamic_cast<MultiFace*>(base->GetElem(1));
    ASSERT_NE(vide, nullptr);
    EXPECT_EQ(vide->GetNbPoint(), 0u);
    EXPECT_EQ(vide->GetNbSegment(), 0u);
    base->Unlock();
    // A selected mesh of 40 edges lying in the work plane.
    const uint32_t P = 80, S = 40;
    MultiFace* source = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(P, S, 0, 0));
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->IMultiFace(base, nullptr, P, S, 0, 0), 0);
    for (uint32_t i = 0; i < S; ++i) {
        source->SetPoint(2 * i, XPoint3(i * 100.0, 0, 0));
        source->SetPoint(2 * i + 1, XPoint3(i * 100.0, 1000, 0));
        source->SetSegment(i, 2 * i, 2 * i + 1);
    }
    source->FlagON(ElemFlag::kSelection);
    ASSERT_GE(base->AjouterElement(source, 0, 0), 0);
    base->Unlock();
    ASSERT_EQ(doc->DoMenuChoice(1025), 0);
    auto* mesh = dynamic_cast<MultiFace*>(base->GetElem(base->GetNbElem()));
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetNbSegment(), 40u);
    EXPECT_GE(mesh->GetNbPoint(), 40u);
    XPoint3 a, b;
    mesh->GetSegment(39, a, b);
    EXPECT_NEAR(a.x, 3900.0, 1e-6);
    base->Unlock();
}

// A work-plane step of distance 0 leaves the plane where it is but records
// it as the previous one.
TEST_F(Commandes, WorkPlaneStepOfZeroKeepsThePlane) {
    TKivDoc* doc = New();
    TDessin* d = doc->GetDessin();
    ASSERT_NE(d, nullptr);
    doc->GetPreferences()->fGreenParam->fPas.Set(0.0);
    XPoint3 o0;
    XVecteur3 n0;
    d->GetPlanTravail(o0, n0);
    ASSERT_EQ(doc->DoMenuChoice(32223), 0);
    XPoint3 o1;
    XVecteur3 n1;
    d->GetPlanTravail(o1, n1);
    EXPECT_EQ(o1, o0);
    doc->GetPreferences()->fGreenParam->fPas.Set(250.0);
    ASSERT_EQ(doc->DoMenuChoice(32223), 0);
    d->GetPlanTravail(o1, n1);
    const double norme = n0.Norme();
    EXPECT_NEAR(o1.x - o0.x, 250.0 * n0.x / norme, 1e-6);
    EXPECT_NEAR(o1.z - o0.z, 250.0 * n0.z / norme, 1e-6);
}

// The palette commands go from the application to the front document; a
// document that doesn't take them must not hand them back for ever.
TEST_F(Commandes, PaletteCommandsThroughTheHandlerChainEnd) {
    for (int32_t c : {31004, 31005}) {
        (*driver)->PostCommand(c);
        (*driver)->Drain();
        EXPECT_TRUE(app->DoMenuCommand(c));
    }
    TKivDoc* doc = New();
    for (int32_t c : {31004, 31005}) {
        (*driver)->PostCommand(c, doc);
        (*driver)->Drain();
        (*driver)->PostCommand(c);
        (*driver)->Drain();
        (*driver)->Command(c);
        EXPECT_TRUE(app->DoMenuCommand(c));
    }
}

// Every number the menus and palettes know, posted in an empty document and
// in one with a selection, with and without the tools: nothing crashes or
// hangs. The application's own commands (new, open, quit, save dialogs)
// are not the document's.
std::set<int32_t> CommandesDesRessources() {
    std::set<int32_t> out(CommandesConnues().begin(), CommandesConnues().end());
    QDir dir(QString::fromStdString(kiv::platform::ResourceFile("templates").string()));
    const QRegularExpression re(QStringLiteral("command (\\d+)"));
    for (const QString& f : dir.entryList({QStringLiteral("*.txt")})) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString texte = QTextStream(&file).readAll();
        for (auto it = re.globalMatch(texte); it.hasNext();) out.insert(it.next().captured(1).toInt());
    }
    return out;
}

TEST_F(Commandes, EveryKnownCommandRunsWithoutHarm) {
    const std::set<int32_t> commandes = CommandesDesRessources();
    ASSERT_GT(commandes.size(), 100u);
    for (bool outils : {false, true}) {
        fabrique.fTous = outils;
        SetFabriqueFonctions(outils ? &fabrique : nullptr);
        for (bool selection : {false, true}) {
            TKivDoc* doc = New();
            if (selection) {
                Segment(doc->GetBase(), {0, 0, 0}, {1000, 0, 0}, true);
                Segment(doc->GetBase(), {0, 0, 0}, {0, 1000, 0}, true);
            }
            for (int32_t c : commandes) {
                if (c < 100 || TApplicationKiV::CommandeApplication(c)) continue;
                // Page set-up and printing pose their dialogs: the user cancels.
                if (c == 32304) (*driver)->Printing().Script(kiv::qt::ScriptedPrintDialogs::Kind::PageSetup, false);
                if (c == 32306) (*driver)->Printing().Script(kiv::qt::ScriptedPrintDialogs::Kind::PrintJob, false);
                if (c == 31031) (*driver)->User().ScriptQuestion(kiv::platform::kCommandNo);
                doc->PostCommand(c);
                (*driver)->Drain();
            }
            app->CloseDocument(doc);
            (*driver)->Drain();
        }
    }
}

}  // namespace

// Every state-command number, sent through the document's handler chain (so
// that what the document leaves goes on to the application) in an empty
// document: each ends, none loops between the two.
TEST_F(Commandes, EveryStateNumberThroughTheChainEnds) {
    fabrique.fTous = true;
    TKivDoc* doc = New();
    for (int32_t c = 31000; c <= 32767; ++c) {
        if (TApplicationKiV::CommandeApplication(c)) continue;
        // Page set-up and printing pose their dialogs: the user cancels.
        if (c == 32304) (*driver)->Printing().Script(kiv::qt::ScriptedPrintDialogs::Kind::PageSetup, false);
        if (c == 32306) (*driver)->Printing().Script(kiv::qt::ScriptedPrintDialogs::Kind::PrintJob, false);
        // Restoring the default settings asks first: the user says no.
        if (c == 31031) (*driver)->User().ScriptQuestion(kiv::platform::kCommandNo);
        (*driver)->PostCommand(c, doc);
        (*driver)->Drain();
    }
    // The visible box changed: the changes are not kept.
    (*driver)->User().ScriptQuestion(kiv::platform::kCommandNo);
    app->FermerDocument(doc);
    (*driver)->Drain();
}
