// The property dialogs of the building elements: each binds every control
// it names, only OK changes the element (after one undo snapshot), and the
// rules of each: the block's edges and its three heights, the opening's
// frame group, the accessory's repeat fields and history, the insert's
// scale about its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DocumentBatiment.h"
#include "database/Historique.h"
#include "elements/BddListe.h"
#include "foundation/TFileName.h"
#include "platform/PosixPath.h"
#include "interface/BPopMenu.h"
#include "platform/qt/TCommand.h"

namespace {

using kiv::platform::FourCharCode;
using kiv::qt::TWindow;

class DialoguesBatiment : public DocumentBatiment {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        OuvrirDocument();
        OublierEmplacementsBatiment();
        kiv::qt::CommandQueue::Get().Clear();
    }
    void TearDown() override {
        kiv::qt::CommandQueue::Get().Clear();
        FermerDocument();
        DocumentFixture::TearDown();
    }
    static int32_t DerniereCommande() {
        const kiv::qt::TCommand* c = kiv::qt::CommandQueue::Get().Dernier();
        return c != nullptr ? c->Number() : 0;
    }
};

// Every dialog finds every control it binds; any answer but OK leaves the
// element byte for byte with no undo step; OK writes after one snapshot.
TEST_F(DialoguesBatiment, EveryDialogBindsItsControlsAndOnlyOkChangesTheElement) {
    LiaisonStricte stricte;
    const uint32_t bloc = Bloc4m();
    uint32_t cadre = 0;
    const uint32_t sans = Ouverture(bloc, false);
    const uint32_t avec = Ouverture(Bloc4m(), true, true, &cadre);
    const struct {
        const char* nom;
        int16_t modele;
        uint32_t id;
    } cas[] = {
        {"block", kTemplateBlocEdit, bloc},
        {"opening", kTemplateOuvEdit, sans},
        {"opening with a frame", kTemplateOuvEdit, avec},
        {"frame", kTemplateHuiEdit, cadre},
        {"accessory", kTemplateAccessoire3DEdit, AccessoireLibre(5000)},
        {"accessory by vectors", kTemplateAccessoire3DEdit, AccessoireParVecteurs()},
        {"insert", kTemplateAccessoire2DEdit, Insert(0.01)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const uint32_t reponse : {kCancel, uint32_t(0), FourCharCode("clos")}) {
            const std::vector<unsigned char> avant = Octets(Elem(c.id));
            Liste* undo = base->GetUndo(0);
            (*driver)->Dialogs().Script(c.modele, reponse, [&](TWindow& w) { Taper(w, Id("refe"), "4711"); });
            EXPECT_FALSE(Elem(c.id)->Edit(doc));
            EXPECT_EQ(Octets(Elem(c.id)), avant);
            EXPECT_EQ(Instantanes(undo), 0);
        }
        Liste* undo = base->GetUndo(0);
        (*driver)->Dialogs().Script(c.modele, kOK, [&](TWindow& w) { Taper(w, Id("refe"), "4711"); });
        EXPECT_TRUE(Elem(c.id)->Edit(doc));
        EXPECT_EQ(Elem(c.id)->GetReference(), 4711);
        EXPECT_EQ(Instantanes(undo), 1);
    }
    EXPECT_EQ((*driver)->Dialogs().Pending(), 0u);
}

// The block's dialog and its heights dialog share one place: moved in one,
// the other opens there.
TEST_F(DialoguesBatiment, TheBlockDialogsShareTheirPlace) {
    const uint32_t b = Bloc4m();
    (*driver)->Dialogs().Script(kTemplateBlocEdit, kCancel, [&](TWindow& w) { w.move(QPoint(151, 127)); });
    Elem(b)->Edit(doc);
    QPoint vu;
    (*driver)->Dialogs().Script(kTemplateBlocEdit3Z, kCancel, [&](TWindow& w) { vu = w.pos(); });
    E<Bloc>(b)->Edit3Z(doc, 0, 1, 2);
    EXPECT_EQ(vu, QPoint(151, 127));
    EXPECT_EQ(gOuvEditLocation, QPoint(0, 0));
}

// A block whose edges were all hidden shows 'nseg' on; switched off, all
// twelve edges show and the whole drawing is regenerated (32229). Switched
// on, they are hidden and nothing is posted.
TEST_F(DialoguesBatiment, TheBlocksEdgeSwitch) {
    const uint32_t b = Bloc4m(Bloc::kVisibiliteInit & ~4095u);
    bool coche = false;
    std::string info;
    (*driver)->Dialogs().Script(kTemplateBlocEdit, kOK, [&](TWindow& w) {
        auto* box = dynamic_cast<BCheckBox*>(w.FindSubView(Id("nseg")));
        ASSERT_NE(box, nullptr);
        coche = box->Checked();
        info = Lu(w, Id("info"));
        EXPECT_FALSE(Visible(w, Id("bros")));
        Cocher(w, Id("nseg"), false);
    });
    EXPECT_TRUE(Elem(b)->Edit(doc));
    EXPECT_TRUE(coche);
    EXPECT_EQ(info, "( " + EnUnite(20000) + " / " + EnUnite(400000) + " )");
    EXPECT_TRUE(E<Bloc>(b)->VisibiliteIs(4095));
    EXPECT_EQ(DerniereCommande(), 32229);

    kiv::qt::CommandQueue::Get().Clear();
    (*driver)->Dialogs().Script(kTemplateBlocEdit, kOK, [&](TWindow& w) { Cocher(w, Id("nseg"), true); });
    EXPECT_TRUE(Elem(b)->Edit(doc));
    EXPECT_EQ(E<Bloc>(b)->GetVisibilite() & 4095u, 0u);
    EXPECT_EQ(DerniereCommande(), 0);
}

// The heights of three edges: typed heights lay the top on their plane in
// one undo step; heights the block cannot take leave it as it was, with no
// snapshot, and the dialog still answers true.
TEST_F(DialoguesBatiment, TheThreeHeightsAreTriedOnACopyFirst) {
    const uint32_t b = Bloc4m();
    std::string vus[3];
    Liste* undo = base->GetUndo(0);
    (*driver)->Dialogs().Script(kTemplateBlocEdit3Z, kOK, [&](TWindow& w) {
        vus[0] = Lu(w, Id("zzz1"));
        Taper(w, Id("zzz3"), EnUnite(300000).c_str());
    });
    EXPECT_TRUE(E<Bloc>(b)->Edit3Z(doc, 0, 1, 2));
    EXPECT_EQ(vus[0], EnUnite(250000));
    EXPECT_NEAR((E<Bloc>(b)->GetPtHaut(2) - E<Bloc>(b)->GetPtBas(2)).Norme(), 300000, 1e-6);
    EXPECT_NEAR((E<Bloc>(b)->GetPtHaut(0) - E<Bloc>(b)->GetPtBas(0)).Norme(), 250000, 1e-6);
    EXPECT_EQ(Instantanes(undo), 1);

    const std::vector<unsigned char> avant = Octets(Elem(b));
    undo = base->GetUndo(0);
    (*driver)->Dialogs().Script(kTemplateBlocEdit3Z, kOK, [&](TWindow& w) { Taper(w, Id("zzz2"), "0"); });
    EXPECT_TRUE(E<Bloc>(b)->Edit3Z(doc, 0, 1, 2));
    EXPECT_EQ(Octets(Elem(b)), avant);
    EXPECT_EQ(Instantanes(undo), 0);

    // Typed nonsense keeps the height shown.
    (*driver)->Dialogs().Script(kTemplateBlocEdit3Z, kOK, [&](TWindow& w) { Taper(w, Id("zzz1"), "abc"); });
    (*driver)->User().ScriptQuestion(kOK);
    E<Bloc>(b)->Edit3Z(doc, 0, 1, 2);
    (*driver)->Drain();
    EXPECT_NEAR((E<Bloc>(b)->GetPtHaut(0) - E<Bloc>(b)->GetPtBas(0)).Norme(), 250000, 1e-6);
    EXPECT_EQ(Octets(Elem(b)), avant);
}

// An opening without a frame shows neither frame group; with one whose x
// follows the opening, 'dilx' is hidden and the x scale stays computed.
TEST_F(DialoguesBatiment, TheOpeningsFrameGroup) {
    const uint32_t bloc = Bloc4m();
    const uint32_t sans = Ouverture(bloc, false);
    bool disa = true, disb = true, keep = true;
    (*driver)->Dialogs().Script(kTemplateOuvEdit, kCancel, [&](TWindow& w) {
        disa = Visible(w, Id("DISA"));
        disb = Visible(w, Id("DISB"));
        keep = Visible(w, Id("keep"));
    });
    Elem(sans)->Edit(doc);
    EXPECT_FALSE(disa);
    EXPECT_FALSE(disb);
    EXPECT_FALSE(keep);  // no history

    uint32_t cadre = 0;
    const uint32_t avec = Ouverture(Bloc4m(), true, true, &cadre);
    const double x0 = E<Accessoire3D>(cadre)->GetDirX().Norme();
    bool dilx = true, dily = false;
    (*driver)->Dialogs().Script(kTemplateOuvEdit, kOK, [&](TWindow& w) {
        disa = Visible(w, Id("DISA"));
        auto* dx = dynamic_cast<BEditVal*>(w.FindSubView(Id("dilx")));
        dilx = dx != nullptr && !dx->isHidden();
        dily = !w.FindSubView(Id("dily"))->isHidden();
        Taper(w, Id("dilx"), "7");
        Taper(w, Id("dily"), "2");
        Cocher(w, Id("stab"), true);
    });
    EXPECT_TRUE(Elem(avec)->Edit(doc));
    EXPECT_TRUE(disa);
    EXPECT_FALSE(dilx);
    EXPECT_TRUE(dily);
    EXPECT_TRUE(E<Ouv>(avec)->IsOuvSansTab());
    EXPECT_TRUE(E<Accessoire3D>(cadre)->Is(Accessoire3D::kAjusteX));
    EXPECT_NE(E<Accessoire3D>(cadre)->GetDirX().Norme(), 7000.0);
    EXPECT_NEAR(E<Accessoire3D>(cadre)->GetDirY().Norme(), 2000.0, 1e-6);
    (void)x0;
}

// An accessory placed by vectors (1700) shows no step or repeat field; OK
// writes the scaled vectors into its history and replays it. A free one
// shows its repeats, kept within 1 to 1000.
TEST_F(DialoguesBatiment, TheAccessorysRepeatFieldsAndHistory) {
    const uint32_t v = AccessoireParVecteurs();
    std::vector<bool> vus;
    (*driver)->Dialogs().Script(kTemplateAccessoire3DEdit, kOK, [&](TWindow& w) {
        for (uint32_t id : {Id("repx"), Id("repy"), Id("pasx"), Id("pasy"), Id("stax"), Id("stay"), Id("stas"),
                            Id("stac")})
            vus.push_back(Visible(w, id));
        Taper(w, Id("prox"), "2");
    });
    EXPECT_TRUE(Elem(v)->Edit(doc));
    EXPECT_EQ(vus, std::vector<bool>(8, false));
    Historique* h = nullptr;
    ASSERT_EQ(Elem(v)->GetHistorique(&h), 0);
    PntC* p = nullptr;
    ASSERT_EQ(h->GetPntCPtr(&p, 2), 0);
    XVecteur3 vx;
    ASSERT_EQ(p->GetVec(&vx), 0);
    EXPECT_NEAR(vx.Norme(), 2000.0, 1e-6);
    EXPECT_NEAR(E<Accessoire3D>(v)->GetDirX().Norme(), 2000.0, 1e-6);

    const uint32_t libre = AccessoireLibre(5000);
    vus.clear();
    (*driver)->Dialogs().Script(kTemplateAccessoire3DEdit, kOK, [&](TWindow& w) {
        for (uint32_t id : {Id("repx"), Id("repy"), Id("pasx"), Id("pasy")})
            vus.push_back(Visible(w, id));
        Taper(w, Id("repx"), "5000");
        Taper(w, Id("pasx"), EnUnite(8000).c_str());
    });
    EXPECT_TRUE(Elem(libre)->Edit(doc));
    EXPECT_EQ(vus, (std::vector<bool>{true, false, true, false}));
    EXPECT_LE(E<Accessoire3D>(libre)->GetNbRepX(), 1000u);
    EXPECT_GE(E<Accessoire3D>(libre)->GetNbRepX(), 1u);
    EXPECT_NEAR(E<Accessoire3D>(libre)->GetPasX().Norme(), 8000.0, 1e-6);
}

// An insert at factor 0.01 shows 100; set to 200 it keeps the centre of its
// box and halves its extent. 0 keeps the factor; an insert of factor 0
// opens without dividing by it.
TEST_F(DialoguesBatiment, TheInsertsScaleKeepsTheCentreOfItsBox) {
    const uint32_t id = Insert(0.01, {5000, 7000, 300});
    const XPoint3 c0 = Centre(Elem(id));
    const XVecteur3 e0 = Etendue(Elem(id));
    ASSERT_GT(e0.x, 0.0);
    std::string vu;
    (*driver)->Dialogs().Script(kTemplateAccessoire2DEdit, kOK, [&](TWindow& w) {
        vu = Lu(w, Id("echl"));
        Taper(w, Id("echl"), "200");
    });
    EXPECT_TRUE(Elem(id)->Edit(doc));
    EXPECT_EQ(std::stod(vu), 100.0);
    EXPECT_NEAR(E<Accessoire2D>(id)->GetEchelle(), 0.005, 1e-12);
    const XPoint3 c1 = Centre(Elem(id));
    const XVecteur3 e1 = Etendue(Elem(id));
    EXPECT_NEAR(c1.x, c0.x, 1e-6);
    EXPECT_NEAR(c1.y, c0.y, 1e-6);
    EXPECT_NEAR(e1.x, e0.x / 2, 1e-6);
    EXPECT_NEAR(e1.y, e0.y / 2, 1e-6);
    EXPECT_NEAR(E<Accessoire2D>(id)->GetOrigineStockee().z, 300.0, 1e-9);

    (*driver)->Dialogs().Script(kTemplateAccessoire2DEdit, kOK, [&](TWindow& w) { Taper(w, Id("echl"), "0"); });
    EXPECT_TRUE(Elem(id)->Edit(doc));
    EXPECT_NEAR(E<Accessoire2D>(id)->GetEchelle(), 0.005, 1e-12);

    const uint32_t zero = Insert(0.0);
    (*driver)->Dialogs().Script(kTemplateAccessoire2DEdit, kOK, [&](TWindow& w) { vu = Lu(w, Id("echl")); });
    EXPECT_TRUE(Elem(zero)->Edit(doc));
    EXPECT_EQ(std::stod(vu), 0.0);
    EXPECT_EQ(E<Accessoire2D>(zero)->GetEchelle(), 0.0);
}

// The print-scale pop-up: "1/20" puts 20 in 'echl'; an item without a
// slash changes nothing.
TEST_F(DialoguesBatiment, TheScalePopupFillsTheScaleField) {
    const uint32_t id = Insert(0.01);
    std::string apres20, apresTexte;
    (*driver)->Dialogs().Script(kTemplateAccessoire2DEdit, kCancel, [&](TWindow& w) {
        auto* scal = dynamic_cast<BPopMenu*>(w.FindSubView(Id("scal")));
        ASSERT_NE(scal, nullptr);
        int item = 0;
        for (int i = 1; i <= scal->CountItems(); ++i)
            if (scal->ItemText(i) == "1/20")
                item = i;
        ASSERT_NE(item, 0);
        scal->SetValue(item);
        scal->DoEvent(kiv::qt::kPopupHit);
        apres20 = Lu(w, Id("echl"));
        scal->AppendItem("Fit");
        scal->SetValue(scal->CountItems());
        scal->DoEvent(kiv::qt::kPopupHit);
        apresTexte = Lu(w, Id("echl"));
    });
    EXPECT_FALSE(Elem(id)->Edit(doc));
    EXPECT_EQ(std::stod(apres20), 20.0);
    EXPECT_EQ(apresTexte, apres20);
}

// A drawing insert shows the drawing's controls and not the PDF page's.
TEST_F(DialoguesBatiment, TheInsertShowsTheControlsOfItsContentKind) {
    const uint32_t id = Insert(0.01);
    std::vector<bool> vus;
    (*driver)->Dialogs().Script(kTemplateAccessoire2DEdit, kCancel, [&](TWindow& w) {
        for (uint32_t c : {Id("popr"), Id("lset"), Id("notx"), Id("fnbc"), Id("aclc"), Id("calc"), Id("nump"),
                           Id("sta1"), Id("mdia"), Id("bmml"), Id("vfrm")})
            vus.push_back(Visible(w, c));
    });
    Elem(id)->Edit(doc);
    const bool cadre = Elem(id)->Is(Accessoire2D::kMontrerClip);
    EXPECT_EQ(vus, (std::vector<bool>{true, true, true, true, true, true, false, false, false, false, cadre}));
    EXPECT_EQ(gEditedAccIsPdf, 0);
    EXPECT_EQ(gEditedAccIsExt, 0);
}

// An insert of a picture file, told by the insert's own test (a PNG, which
// no ".jpg" in its name would tell), shows neither the drawing's nor the
// PDF page's controls; a PDF document shows the page and its switches.
TEST_F(DialoguesBatiment, TheInsertTellsItsContentByItsOwnTests) {
    auto* liste = static_cast<BddListe*>(base->GetAcc2Liste());
    ASSERT_NE(liste, nullptr);
    auto entree = [&](const char* chemin) {
        ElemBddListe e;
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(chemin).c_str(), 0, 0);
        e.IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc2);
        const uint32_t id = liste->AddElem(e);
        liste->Unlock();
        return id;
    };
    const uint32_t png = entree("/tmp/kiv-insert/plan.png");
    const uint32_t pdf = entree("/tmp/kiv-insert/notice.pdf");
    for (const auto& [numero, estPdf] : {std::pair{png, false}, std::pair{pdf, true}}) {
        SCOPED_TRACE(estPdf);
        const uint32_t id = Insert(0.01);
        E<Accessoire2D>(id)->SetBibID(numero);
        std::vector<bool> dessin, page;
        (*driver)->Dialogs().Script(kTemplateAccessoire2DEdit, kCancel, [&](TWindow& w) {
            for (uint32_t c : {Id("popr"), Id("lset"), Id("notx"), Id("fnbc"), Id("aclc"), Id("calc")})
                dessin.push_back(Visible(w, c));
            for (uint32_t c : {Id("nump"), Id("sta1"), Id("mdia"), Id("bmml")})
                page.push_back(Visible(w, c));
        });
        Elem(id)->Edit(doc);
        EXPECT_EQ(dessin, std::vector<bool>(6, false));
        EXPECT_EQ(page, std::vector<bool>(4, estPdf));
    }
}

}  // namespace
