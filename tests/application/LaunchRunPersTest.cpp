// The document's perspective run, its result as a new document or as another
// database's elements, the current view kept as a named drawing, and the
// document's side of named drawings and saved view states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "LaunchFixture.h"
#include "application/ElemDDocumentKiv.h"
#include "database/ECalque.h"
#include "database/KbArret.h"
#include "database/ServicesElements.h"
#include "elements/Contour.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/Texte.h"
#include "fakes/MaisonGrille.h"
#include "foundation/Alerte.h"
#include "foundation/TMemo.h"
#include "geometry/PVec3.h"
#include "perspective/PersFace.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "perspective/RapportPers.h"
#include "platform/Folders.h"
#include "platform/Keyboard.h"
#include "platform/ListDialogs.h"
#include "platform/qt/InputState.h"
#include "values/PreferenceDoc.h"
#include "views/DListe.h"
#include "views/Photo.h"
#include "views/TDessin.h"

namespace {

using kiv::tests::Launch;

TEST_F(Launch, NamedDrawingsAskTheDocument) {
    EXPECT_EQ(GetElemDDocument(), &GetElemDDocumentKiv());
}

TEST_F(Launch, SavedViewStatesCaptureTheDocumentsView) {
    EXPECT_EQ(GetEnvListeDocument(), &GetEnvListeDocumentKiv());
}

// The light of shadow mode 2: straight above the target the frame turns on
// (0, 1, 0) whatever the height; elsewhere the view direction is flattened.
TEST(DirectionLumiereVue, FollowsTheObserverAroundTheTarget) {
    const double s44 = std::sin(0.767944870877505), c44 = std::cos(0.767944870877505);
    const double r = std::sqrt(0.5);
    struct Cas {
        XPoint3 oeil;
        XVecteur3 attendu;
    };
    const XPoint3 cible(100, 200, 300);
    const Cas cas[] = {
        // V = (0, 0, 1), U = (0, 1, 0), W = (1, 0, 0).
        {XPoint3(100, 200, 301), XVecteur3(c44 * r, s44 * r, r)},
        {XPoint3(100, 200, 5000), XVecteur3(c44 * r, s44 * r, r)},
        // V = (1, 0, 0) after flattening, U = (0, 0, 1), W = (0, 1, 0).
        {XPoint3(600, 200, 900), XVecteur3(r, c44 * r, s44 * r)},
        // V = (0, -1, 0), W = (1, 0, 0).
        {XPoint3(100, -50, 300), XVecteur3(c44 * r, -r, s44 * r)},
    };
    for (const Cas& c : cas) {
        PVec3 obs;
        obs.Init(c.oeil);
        const XVecteur3 l = DirectionLumiereVue(obs, cible);
        EXPECT_NEAR(l.x, c.attendu.x, 1e-12);
        EXPECT_NEAR(l.y, c.attendu.y, 1e-12);
        EXPECT_NEAR(l.z, c.attendu.z, 1e-12);
    }
}

// A document whose run never gets a result block.
class DocSansBloc : public TKivDoc {
protected:
    std::unique_ptr<TMemo> NouvelleMemoirePers() override { return nullptr; }
};

// A document whose result never finds room in another database.
class DocSansPlace : public TKivDoc {
protected:
    bool ReserverPers(BaseDD&, uint32_t) override { return false; }
};

// Makes the first new document of kind D, the others as usual.
template <class D>
class AppPremier : public TApplicationKiV {
public:
    std::unique_ptr<kiv::qt::TDocument> DoMakeDocument(int32_t command, const std::filesystem::path* file) override {
        if (command == kCmdNouveau && file == nullptr && !fait) {
            fait = true;
            return std::make_unique<D>();
        }
        return TApplicationKiV::DoMakeDocument(command, file);
    }
    bool fait = false;
};

// The drawing dialogs: answered with a name and a kind, or cancelled.
struct DialoguesDessin : kiv::platform::ListDialogs {
    bool RenameRecord(TKivDoc*, std::string&, int) override { return false; }
    bool EditRecord(TKivDoc*, int16_t templateNumber, std::string& name, int maxLength,
                    std::vector<kiv::platform::DialogField>& fields) override {
        modeles.push_back(templateNumber);
        nomsProposes.push_back(name);
        longueurs.push_back(maxLength);
        if (!ok)
            return false;
        name = nom;
        for (auto& [id, valeur] : valeurs)
            if (auto* f = kiv::platform::FindField(fields, id))
                f->value = valeur;
        return true;
    }
    bool ok = true;
    std::string nom = "Facade";
    std::vector<std::pair<uint32_t, int32_t>> valeurs;
    std::vector<int16_t> modeles;
    std::vector<std::string> nomsProposes;
    std::vector<int> longueurs;
};

class RunPersDoc : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        kiv::platform::SetListDialogs(&dialogues);
    }
    void TearDown() override {
        kiv::platform::SetListDialogs(nullptr);
        DocumentFixture::TearDown();
    }
    // A new document holding a floor of n x n rooms, seen in a conic view.
    TKivDoc* Maison(int n = 1) {
        TKivDoc* doc = New();
        if (doc == nullptr)
            return nullptr;
        maison::Remplit(*doc->GetBase(), n);
        return doc;
    }
    std::vector<std::string>& Lignes() { return (*driver)->User().messageLines; }
    bool Montre(int message) const {
        const std::string texte = GetKivMessage(static_cast<int16_t>(message));
        const std::string debut = texte.substr(0, texte.find('%'));
        const auto& l = (*driver)->User().messageLines;
        return std::any_of(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(debut, 0) == 0; });
    }
    static int64_t Segments(const PersGroupe* g) {
        int64_t n = 0;
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m))
            n += m->GetType() == kPersGroupe ? Segments(static_cast<const PersGroupe*>(m))
                                             : (m->GetType() == kPersSeg ? 1 : 0);
        return n;
    }
    // The faces of a result group, nested groups included.
    static void Faces(const PersGroupe* g, std::vector<const PersFace*>& faces) {
        const PersObj* m = g->GetFirst();
        for (int32_t i = 0; i < g->GetNbElem(); ++i, m = g->GetNext(m)) {
            if (m->GetType() == kPersGroupe)
                Faces(static_cast<const PersGroupe*>(m), faces);
            else if (m->GetType() == kPersFace)
                faces.push_back(static_cast<const PersFace*>(m));
        }
    }
    static int Compte(const std::vector<const PersFace*>& faces, TypePersFace type) {
        return static_cast<int>(std::count_if(faces.begin(), faces.end(), [&](const PersFace* f) {
            return f->GetTypeFace() == type && !f->EstVide();
        }));
    }
    // The elements of a database by kind.
    static int Elements(BaseDD& b, int32_t genre, uint32_t flags = 0) {
        int n = 0;
        for (uint32_t i = 1; i <= b.GetNbElem(); ++i) {
            auto* e = static_cast<ElemBase*>(b.GetElement(i));
            n += e != nullptr && e->GetType() == genre && (flags == 0 || e->Is(flags)) ? 1 : 0;
        }
        b.Unlock();
        return n;
    }
    // In front of the house's south wall, facing the eye: a standing text,
    // and on the ground a linear and an angular dimension.
    static void TextesEtCotes(BaseDD& b) {
        Texte* t = b.Nouveau<Texte>();
        ASSERT_NE(t, nullptr);
        t->IElemBase(&b, nullptr);
        ASSERT_EQ(kiv::database::GetServicesElements().SetTexte(t, "SOUTH FRONT", {60000, -60000, 80000},
                                                                 {0, 0, 40000}, {1, 0, 0}, 1),
                  0);
        t->FlagON(Texte::kHauteurPropre);
        maison::Ajouter(b, t);

        CotationL* l = CotationL::Nouveau(b, 1);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(l->ICotationL(&b, nullptr, 1), 0);
        l->SetStyleIndex(1);
        l->SetCotation({0, -150000, 0}, {1000, -150000, 0}, {0, 0, 1}, -1);
        l->Init3(1, maison::kPiece, -20000.0, nullptr, "^0");
        maison::Ajouter(b, l);

        CotationA* a = b.Nouveau<CotationA>();
        ASSERT_NE(a, nullptr);
        a->ICotationA(&b, nullptr);
        const XPoint3 c(300000, -250000, 0);
        a->SetCotation(c + XVecteur3(80000, 0, 0), c + XVecteur3(0, 80000, 0), {0, 0, 1}, 1);
        a->Init(50000, 1.5, 50000, c, {10000, 10000}, 0);
        maison::Ajouter(b, a);
    }
    static int Encre(const QImage& im) {
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                n += (im.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        return n;
    }
    // A hidden-line perspective of the document from the south-west; the
    // ink of the result on screen.
    int VuePers(TKivDoc* doc) {
        const double l = maison::kPiece;
        return VuePers(doc, 2, Photo(XPoint3(l / 2, l / 2, maison::kHauteur / 2),
                                     XPoint3(-0.4 * l, -1.2 * l, 0.6 * l), 1, 2000, XPoint2(0, 0)));
    }
    int VuePers(TKivDoc* doc, int16_t fente, const Photo& photo) {
        doc->GetDessin()->SelectPhoto(fente, photo);
        EXPECT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
        (*driver)->Drain();
        TKiVView* vue = Vue(doc);
        vue->InvalidateAll(false, true);
        vue->repaint();
        return Encre(*vue->BackingImage());
    }

    // The text of the alert the run posted, once the queue ran.
    std::string Alerte() {
        (*driver)->User().ScriptQuestion(kiv::platform::kCommandOK);
        (*driver)->Drain();
        const auto& a = (*driver)->User().questions;
        return a.empty() ? std::string() : a.back().text;
    }

    DialoguesDessin dialogues;
};

TEST_F(RunPersDoc, ARunDrawsTheHiddenLinesAndReportsItsStepsAndTimings) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    TDessin* dessin = doc->GetDessin();
    ASSERT_NE(dessin, nullptr);
    dessin->SetTypeClip(TDessin::kClipCoupe);
    Lignes().clear();
    EXPECT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
    EXPECT_TRUE(doc->HasMemoirePers());
    EXPECT_TRUE(dessin->IsPers());
    // The clip type comes back after the run.
    EXPECT_EQ(dessin->GetTypeClip(), TDessin::kClipCoupe);
    ASSERT_NE(dessin->GetPrmPers(), nullptr);
    ASSERT_NE(dessin->GetPrmPers()->GetObjet(), nullptr);
    EXPECT_GT(Segments(dessin->GetPrmPers()->GetObjet()), 0);
    for (int m : {145, 146, 147, 165})
        EXPECT_TRUE(Montre(m)) << m;
    EXPECT_FALSE(Montre(297));
    EXPECT_FALSE(Montre(174));
    // Message 165 last: the run's elements out of the database's records,
    // then the five durations.
    ASSERT_FALSE(Lignes().empty());
    const std::string& fin = Lignes().back();
    const std::string attendu = "out of " + std::to_string(doc->GetBase()->GetNbElem()) + ": elements ";
    EXPECT_NE(fin.find(attendu), std::string::npos) << fin;
    for (const char* etape : {"hidden lines ", "lights ", "drawing ", "total "})
        EXPECT_NE(fin.find(etape), std::string::npos) << fin;
    // The view redraws from the result while the document holds it.
    (*driver)->Drain();
    Vue(doc)->repaint();
    EXPECT_TRUE(dessin->IsPers());
    // Another command frees the result.
    doc->DoMenuChoice(32099);
    EXPECT_FALSE(doc->HasMemoirePers());
    EXPECT_FALSE(dessin->IsPers());
    EXPECT_EQ(dessin->GetPrmPers()->GetObjet(), nullptr);
}

// A full redraw of a view that holds a result draws the result again, not
// the database's edges, hidden ones included, that it drew before the run.
TEST_F(RunPersDoc, AFullRedrawOfTheViewDrawsTheResultAgain) {
    TKivDoc* doc = Maison(2);
    ASSERT_NE(doc, nullptr);
    const double l = 2 * maison::kPiece;
    doc->GetDessin()->SelectPhoto(2, Photo(XPoint3(l / 2, l / 2, maison::kHauteur / 2),
                                           XPoint3(-0.4 * l, -0.7 * l, 0.5 * l), 1, 2000, XPoint2(0, 0)));
    ASSERT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
    (*driver)->Drain();
    TKiVView* vue = Vue(doc);
    const QImage resultat = vue->BackingImage()->copy();
    const auto encre = [](const QImage& im) {
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                n += (im.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        return n;
    };
    const int traits = encre(resultat);
    ASSERT_GT(traits, 0);
    vue->InvalidateAll(false, true);
    vue->repaint();
    const QImage& redessin = *vue->BackingImage();
    int differents = 0;
    for (int y = 0; y < redessin.height(); ++y)
        for (int x = 0; x < redessin.width(); ++x)
            differents += redessin.pixel(x, y) != resultat.pixel(x, y) ? 1 : 0;
    // Only the target's mark and the frames may differ.
    EXPECT_LT(differents, traits / 100);
    // Without the result the same redraw shows far more edges.
    doc->LibereMemoirePers();
    vue->InvalidateAll(false, true);
    vue->repaint();
    EXPECT_GT(encre(*vue->BackingImage()), traits * 3 / 2);
}

// Message 165 takes the run's element count, the database's records and
// five durations, each between its own two readings.
TEST_F(RunPersDoc, TheEndMessageGivesEachPhaseItsOwnDuration) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    const uint64_t s = 1000000;
    UnsignedWide t[5];
    const uint64_t lectures[5] = {5 * s, 6 * s, 8 * s, 11 * s, 15 * s};
    for (int i = 0; i < 5; ++i)
        t[i] = U64ToWide(lectures[i]);
    Lignes().clear();
    doc->PrintMessageFinPers(t, 3);
    ASSERT_FALSE(Lignes().empty());
    const std::string attendu = "Perspective of 3 elements out of " + std::to_string(doc->GetBase()->GetNbElem()) +
                                ": elements 1 s 0 '', hidden lines 2 s 0 '', lights 3 s 0 '', drawing 4 s 0 '', "
                                "total 10 s 0 ''";
    EXPECT_EQ(Lignes().back(), attendu);
}

// Lights run, with message 297, only when faces and a shadow mode are both
// on.
TEST_F(RunPersDoc, LightsRunOnlyWithFacesAndAShadowMode) {
    struct Cas {
        uint8_t faces, ombre;
        bool lumieres;
    };
    for (const Cas c : {Cas{0, 2, false}, Cas{1, 0, false}, Cas{1, 2, true}, Cas{1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << int(c.faces) << " " << int(c.ombre));
        TKivDoc* doc = Maison();
        ASSERT_NE(doc, nullptr);
        doc->GetPreferences()->fPersParam->fFace = c.faces;
        doc->GetPreferences()->fPersParam->fModeOmbre = c.ombre;
        Lignes().clear();
        EXPECT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
        EXPECT_EQ(Montre(297), c.lumieres);
        EXPECT_TRUE(Montre(165));
    }
}

// Escape during the sizing: nothing is allocated, message 174, and the
// alert tells code 1.
TEST_F(RunPersDoc, AStopByTheUserEndsWithCode1AndNoResult) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    kiv::platform::ScriptedKeyboard clavier;
    clavier.Press(53);  // Escape
    kiv::platform::SetKeyboard(&clavier);
    SetKbArretIntervalleSource([] { return 0.0; });
    Lignes().clear();
    const int16_t r = doc->CalculPers();
    SetKbArretIntervalleSource(nullptr);
    kiv::platform::SetKeyboard(nullptr);
    EXPECT_EQ(r, TKivDoc::kPersArret);
    EXPECT_TRUE(Montre(174));
    EXPECT_FALSE(Montre(165));
    EXPECT_FALSE(doc->HasMemoirePers());
    EXPECT_FALSE(doc->GetDessin()->IsPers());
    const std::string alerte = Alerte();
    EXPECT_NE(alerte.find(" for "), std::string::npos) << alerte;
    EXPECT_NE(alerte.find("Pb=1"), std::string::npos) << alerte;
}

// A result block that cannot be made is a failure of its own, not a stop.
TEST_F(RunPersDoc, NoResultBlockIsNotTakenForAStop) {
    app.reset();
    app = std::make_unique<AppPremier<DocSansBloc>>();
    TKivDoc* doc = Maison();
    ASSERT_NE(dynamic_cast<DocSansBloc*>(doc), nullptr);
    Lignes().clear();
    EXPECT_EQ(doc->CalculPers(), TKivDoc::kPersSansBloc);
    EXPECT_FALSE(Montre(174));
    EXPECT_FALSE(Montre(145));
    EXPECT_FALSE(doc->HasMemoirePers());
    const std::string alerte = Alerte();
    EXPECT_NE(alerte.find("Pb=3"), std::string::npos) << alerte;
}

// The commands: 27001 runs as set, 27002 and 27003 clear and set the
// section switch first (with the Option key they only open the settings);
// others are not theirs.
TEST_F(RunPersDoc, CommandsSetTheSectionSwitchAndRun) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    PersParam& p = *doc->GetPreferences()->fPersParam;
    p.SetCoupe(1);
    EXPECT_EQ(doc->DoCmdPers(27002), TKivDoc::kFait);
    EXPECT_EQ(p.GetCoupe(), 0);
    EXPECT_TRUE(doc->HasMemoirePers());
    EXPECT_EQ(doc->DoCmdPers(27003), TKivDoc::kFait);
    EXPECT_EQ(p.GetCoupe(), 1);
    EXPECT_EQ(doc->DoCmdPers(27004), TKivDoc::kPasPourMoi);
    EXPECT_TRUE(doc->CommandeDisponible(27001));
    doc->LibereMemoirePers();
    kiv::qt::Modifiers option;
    option.option = true;
    kiv::qt::InputState::Get().SetModifiers(option);
    EXPECT_EQ(doc->DoCmdPers(27002), TKivDoc::kFait);
    EXPECT_EQ(doc->DoCmdPers(27003), TKivDoc::kFait);
    kiv::qt::InputState::Get().Reset();
    EXPECT_EQ(p.GetCoupe(), 1);
    EXPECT_FALSE(doc->HasMemoirePers());
}

// The result as a new document: the run comes first when there is none; the
// preferences go across in memory (no file "tempPref"); the source lets its
// result go.
TEST_F(RunPersDoc, ANewDocumentTakesTheResultAndThePreferences) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    doc->GetPreferences()->fPersParam->fOnbr.Set(uint16_t(33));
    doc->GetPreferences()->fEchelleNum = 7;
    const std::filesystem::path temp = kiv::platform::GetFolders().PreferencesFolder() / "tempPref";
    std::filesystem::remove(temp);
    ASSERT_FALSE(doc->HasMemoirePers());
    TKivDoc* nouveau = doc->CreateNewDocForPers();
    ASSERT_NE(nouveau, nullptr);
    ASSERT_NE(nouveau, doc);
    EXPECT_GT(nouveau->GetBase()->GetNbElem(), 0u);
    EXPECT_TRUE(nouveau->GetBase()->IsModified());
    EXPECT_EQ(nouveau->GetPreferences()->fPersParam->fOnbr.Get(), 33);
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_FALSE(doc->HasMemoirePers());
    // Every layer of the new document shows, and every element.
    LCalque* calques = nouveau->GetBase()->GetListeCalque();
    for (uint32_t i = 1; i <= calques->GetNbElem(); ++i) {
        auto* c = static_cast<ECalque*>(calques->GetElement(i));
        if (c != nullptr && !c->IsEfface()) {
            EXPECT_TRUE(c->IsAffichable()) << i;
        }
    }
    calques->Unlock();
    BaseDD* b = nouveau->GetBase();
    for (uint32_t i = 1; i <= b->GetNbElem(); ++i)
        EXPECT_TRUE(static_cast<ElemBase*>(b->GetElement(i))->Is(ElemFlag::kCalqueAffiche)) << i;
    b->Unlock();
    (*driver)->Drain();
}

// A result the new document has no room for: the document stays empty and
// the user is told, with the bytes asked.
TEST_F(RunPersDoc, ANewDocumentWithoutRoomForTheResultIsReported) {
    app.reset();
    app = std::make_unique<AppPremier<DocSansPlace>>();
    TKivDoc* doc = Maison();
    ASSERT_NE(dynamic_cast<DocSansPlace*>(doc), nullptr);
    ASSERT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
    TKivDoc* nouveau = doc->CreateNewDocForPers();
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->GetBase()->GetNbElem(), 0u);
    EXPECT_FALSE(doc->HasMemoirePers());
    const std::string alerte = Alerte();
    EXPECT_NE(alerte.find("Pb=2"), std::string::npos) << alerte;
}

// Into another database: nothing without a result; with one, the target gets
// the elements, its layers all active, and the source's length unit.
TEST_F(RunPersDoc, PersToBaseDDNeedsAResult) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    auto cible = std::make_unique<BaseDD>();
    ASSERT_EQ(cible->IBaseDD(nullptr, 1, 1), 0);
    cible->Modified(0);
    PrmPers vide;
    EXPECT_EQ(doc->GetBase()->PersToBaseDD(cible.get(), &vide, doc->GetPreferences()->fPersParam, nullptr), -1);
    EXPECT_FALSE(cible->IsModified());
    EXPECT_EQ(cible->GetNbElem(), 0u);

    ASSERT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
    TDessin* dessin = doc->GetDessin();
    EXPECT_EQ(doc->GetBase()->PersToBaseDD(cible.get(), dessin->GetPrmPers(), doc->GetPreferences()->fPersParam,
                                           dessin->GetProj()),
              0);
    EXPECT_TRUE(cible->IsModified());
    EXPECT_GT(cible->GetNbElem(), 0u);
    EXPECT_EQ(cible->GetUniteLongeurIndex(), doc->GetBase()->GetUniteLongeurIndex());
    LCalque* calques = cible->GetListeCalque();
    ASSERT_GT(calques->GetNbElem(), 0u);
    for (uint32_t i = 1; i <= calques->GetNbElem(); ++i)
        EXPECT_EQ(static_cast<ECalque*>(calques->GetElement(i))->GetState(), ECalque::kActif);
    calques->Unlock();
}

// The view as a named drawing: through the short dialog, kind 0 without a
// result and 1 with one; the visible elements join it.
TEST_F(RunPersDoc, ANamedDrawingOfTheViewRecordsItsKindAndTakesTheVisibleElements) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    doc->GetPreferences()->fPersParam->fModeOmbre = 2;
    const uint32_t sans = doc->CreateNewDrawing();
    ASSERT_NE(sans, 0u);
    ASSERT_EQ(dialogues.modeles.size(), 1u);
    EXPECT_EQ(dialogues.modeles[0], ElemDDocumentKiv::kTemplateCourt);
    EXPECT_EQ(dialogues.longueurs[0], 31);
    auto* dessins = static_cast<DListe*>(doc->GetBase()->GetDrawingListe());
    ElemD* d = dessins->GetDessin(sans);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetKind(), ElemD::kPlan);
    EXPECT_EQ(d->GetPerspective().ombre, 2);
    char nom[ElemD::kTailleNom];
    d->GetName(nom);
    EXPECT_STREQ(nom, "Facade");
    dessins->Unlock();

    ASSERT_EQ(doc->CalculPers(), TKivDoc::kPersFait);
    dialogues.nom = "Perspective";
    const uint32_t avec = doc->CreateNewDrawing();
    ASSERT_NE(avec, 0u);
    EXPECT_EQ(dessins->GetDessin(avec)->GetKind(), ElemD::kPerspective);
    dessins->Unlock();
    BaseDD* b = doc->GetBase();
    uint32_t membres = 0;
    for (uint32_t i = 1; i <= b->GetNbElem(); ++i) {
        auto* e = static_cast<ElemBase*>(b->GetElement(i));
        if (e->Is(0x7E0)) {
            EXPECT_TRUE(e->GetDrawingFlag().IsOn(avec)) << i;
        }
        membres += e->GetDrawingFlag().IsOn(avec) ? 1 : 0;
    }
    b->Unlock();
    EXPECT_GT(membres, 0u);

    // Cancelled: nothing added.
    dialogues.ok = false;
    EXPECT_EQ(doc->CreateNewDrawing(), 0u);
}

// A new document gets drawing 1 from its view; applying a drawing sets the
// view and makes it the document's current drawing.
TEST_F(RunPersDoc, DrawingsTakeAndGiveTheDocumentsView) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    TDessin* dessin = doc->GetDessin();
    auto* dessins = static_cast<DListe*>(doc->GetBase()->GetDrawingListe());
    ASSERT_EQ(dessins->GetNbElem(), 1u);
    ElemD* premier = dessins->GetDessin(1);
    EXPECT_EQ(premier->GetIndexPhoto(), dessin->GetIndexPhoto());
    EXPECT_TRUE(premier->GetPhoto() == dessin->GetCurrentPhoto());
    ElemD copie;
    copie.SetElemD(premier);
    copie.SetID(1);
    dessins->Unlock();

    const XPoint3 cible(1000, 2000, 0), oeil(50000, -80000, 30000);
    copie.SetIndexPhoto(2);
    copie.SetPhoto(Photo(cible, oeil, 1, 50, XPoint2(0, 0)));
    copie.SetCoupe(3);
    copie.Reset(dessin, doc);
    EXPECT_EQ(dessin->GetIndexPhoto(), 2);
    EXPECT_EQ(dessin->GetCurrentPhoto().GetObs().x, oeil.x);
    EXPECT_EQ(doc->GetPreferences()->fPersParam->GetCoupeNommee(), 3);
    EXPECT_EQ(doc->fDessinCourant, 1u);
}

// The full dialog edits a copy: on OK its kind, saved state, reversal and
// cut go in, and the view's viewpoint and the document's perspective
// settings when asked; cancelled, the drawing stays as it was.
TEST_F(RunPersDoc, TheFullDialogEditsTheDrawing) {
    TKivDoc* doc = New();
    ASSERT_NE(doc, nullptr);
    doc->GetPreferences()->fPersParam->fOnbr.Set(uint16_t(12));
    ElemD d;
    d.IElemD("Plan");
    dialogues.ok = false;
    EXPECT_FALSE(d.Edit(doc));
    EXPECT_EQ(dialogues.modeles.back(), ElemDDocumentKiv::kTemplateComplet);
    EXPECT_EQ(dialogues.nomsProposes.back(), "Plan");
    EXPECT_EQ(d.GetKind(), ElemD::kPlan);

    dialogues.ok = true;
    dialogues.nom = std::string(40, 'n');
    dialogues.valeurs = {{ElemDDocumentKiv::kChampGenre, 3},
                         {ElemDDocumentKiv::kChampPlan, 4},
                         {ElemDDocumentKiv::kChampSens, 1},
                         {ElemDDocumentKiv::kChampCoupe, 2},
                         {ElemDDocumentKiv::kChampPers, 1}};
    EXPECT_TRUE(d.Edit(doc));
    EXPECT_EQ(d.GetKind(), ElemD::kCoupe);
    EXPECT_EQ(d.GetPlanEnv(), 4);
    EXPECT_EQ(d.GetPlanInverse(), 1);
    EXPECT_EQ(d.GetCoupe(), 2);
    EXPECT_EQ(d.GetPerspective().attenuationOmbre, 12);
    char nom[ElemD::kTailleNom];
    d.GetName(nom);
    EXPECT_EQ(std::string(nom), std::string(31, 'n'));
}

}  // namespace

namespace {

// Texts and dimensions in a run become faces of their own: drawn over the
// hidden lines, and turned back into texts and dimensions of the new
// document, flattened into the view. A dimension facing a parallel view is
// copied whole; in a perspective, or seen askew, it comes as its strokes and
// its text.
TEST_F(RunPersDoc, TextsAndDimensionsShowInTheRunAndBecomeElementsAgain) {
    const double l = maison::kPiece;
    struct Cas {
        const char* vue;
        int16_t fente;
        XPoint3 oeil;
        int textes, cotes, cotesL, cotesA;
        std::vector<std::u16string> chaines;
    };
    const Cas cas[] = {
        {"perspective", 2, XPoint3(-0.4 * l, -1.2 * l, 0.6 * l), 1, 2, 0, 0, {u"SOUTH FRONT", u"400,0"}},
        {"south elevation", 1, XPoint3(l / 2, -3 * l, maison::kHauteur / 2), 1, 0, 0, 0, {u"SOUTH FRONT"}},
        {"seen from above", 1, XPoint3(l / 2, l / 2, 3 * l), 0, 2, 1, 1, {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vue);
        const Photo photo(XPoint3(l / 2, l / 2, maison::kHauteur / 2), c.oeil, 1, 2000, XPoint2(0, 0));
        TKivDoc* nu = Maison();
        ASSERT_NE(nu, nullptr);
        const int sansTextes = VuePers(nu, c.fente, photo);
        TKivDoc* doc = Maison();
        ASSERT_NE(doc, nullptr);
        TextesEtCotes(*doc->GetBase());
        const int avecTextes = VuePers(doc, c.fente, photo);

        std::vector<const PersFace*> faces;
        Faces(doc->GetDessin()->GetPrmPers()->GetObjet(), faces);
        EXPECT_EQ(Compte(faces, kFaceTexte), c.textes);
        EXPECT_EQ(Compte(faces, kFaceCotation), c.cotes);
        // The text and the dimensions add their strokes to the same view,
        // and leave the database as they found it: unlocked, with no
        // transform switched on.
        EXPECT_GT(avecTextes, sansTextes + 200) << sansTextes;
        EXPECT_FALSE(doc->GetBase()->IsLocked());
        EXPECT_FALSE(doc->GetBase()->UseMatrice());

        TKivDoc* nouveau = doc->CreateNewDocForPers();
        ASSERT_NE(nouveau, nullptr);
        BaseDD& b = *nouveau->GetBase();
        EXPECT_FALSE(doc->GetBase()->IsLocked());
        EXPECT_FALSE(b.IsLocked());
        EXPECT_EQ(Elements(b, ElemType::kCotationL), c.cotesL);
        EXPECT_EQ(Elements(b, ElemType::kCotationA), c.cotesA);
        std::vector<std::u16string> chaines;
        for (uint32_t i = 1; i <= b.GetNbElem(); ++i) {
            auto* e = static_cast<ElemBase*>(b.GetElement(i));
            if (e->GetType() == ElemType::kTexte && !static_cast<Texte*>(e)->IsEmpty()) {
                chaines.push_back(static_cast<Texte*>(e)->GetTexte());
                EXPECT_NEAR(static_cast<Texte*>(e)->GetOrigine().z, 0.0, 1e-6);
            }
        }
        b.Unlock();
        for (const std::u16string& attendu : c.chaines)
            EXPECT_NE(std::find(chaines.begin(), chaines.end(), attendu), chaines.end());
        (*driver)->Drain();
    }
}

// A text half behind a wall is left out of the picture but still converted.
TEST_F(RunPersDoc, ATextPartlyHiddenIsNotDrawnButConverted) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    BaseDD& base = *doc->GetBase();
    Texte* t = base.Nouveau<Texte>();
    ASSERT_NE(t, nullptr);
    t->IElemBase(&base, nullptr);
    // Standing inside the room, its left half behind the south wall's
    // solid part, its right half seen through the window.
    ASSERT_EQ(kiv::database::GetServicesElements().SetTexte(t, "BEHIND", {100000, 100000, 100000},
                                                             {0, 0, 40000}, {1, 0, 0}, 1),
              0);
    t->FlagON(Texte::kHauteurPropre);
    maison::Ajouter(base, t);
    const int avec = VuePers(doc);
    std::vector<const PersFace*> faces;
    Faces(doc->GetDessin()->GetPrmPers()->GetObjet(), faces);
    ASSERT_EQ(Compte(faces, kFaceTexte), 1);
    const auto texte = std::find_if(faces.begin(), faces.end(),
                                    [](const PersFace* f) { return f->GetTypeFace() == kFaceTexte; });
    EXPECT_NE((*texte)->VisibleGlobal(), kVI);
    TKivDoc* nu = Maison();
    ASSERT_NE(nu, nullptr);
    EXPECT_EQ(avec, VuePers(nu));
    TKivDoc* nouveau = doc->CreateNewDocForPers();
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(Elements(*nouveau->GetBase(), ElemType::kTexte), 1);
    (*driver)->Drain();
}

// A section through the walls: the cut faces carry the plane's hatch and
// become hatched contours of the new document.
TEST_F(RunPersDoc, ASectionsHatchedFacesBecomeHatchedContours) {
    TKivDoc* doc = Maison();
    ASSERT_NE(doc, nullptr);
    PreferenceDoc& prefs = *doc->GetPreferences();
    prefs.fPersParam->SetCoupe(1);
    prefs.fCoupeParam->fPlans[0].fDistance = ELBDD(100000.0);
    prefs.fCoupeParam->fPlans[0].fAvecHachure = 1;
    prefs.fCoupeParam->fPlans[0].fHachure = EULong(1);
    VuePers(doc);
    std::vector<const PersFace*> faces;
    Faces(doc->GetDessin()->GetPrmPers()->GetObjet(), faces);
    const int hachures = Compte(faces, kFaceHachure);
    ASSERT_GT(hachures, 0);
    for (const PersFace* f : faces)
        if (f->GetTypeFace() == kFaceHachure) {
            EXPECT_EQ(f->GetHachure().GetStyle(), 1u);
        }
    TKivDoc* nouveau = doc->CreateNewDocForPers();
    ASSERT_NE(nouveau, nullptr);
    BaseDD& b = *nouveau->GetBase();
    int contours = 0;
    for (uint32_t i = 1; i <= b.GetNbElem(); ++i) {
        auto* e = static_cast<ElemBase*>(b.GetElement(i));
        if (e->GetType() == ElemType::kContour) {
            ++contours;
            EXPECT_EQ(static_cast<Contour*>(e)->GetBrosse(), 1u);
        }
    }
    b.Unlock();
    EXPECT_GE(contours, hachures);
    (*driver)->Drain();
}

}  // namespace
