// The 3D object placing tools through the document: the object at a point,
// in a row, on a grid, by two and three points; the insertion-point keys,
// the previews and the missing library.
#include <gtest/gtest.h>

#include "foundation/Alerte.h"
#include "tools/AccessoireHarness.h"
#include "tools/FoncPoseAcc.h"
#include "platform/qt/TWindow.h"

namespace {

class PoseAcc : public AccessoireHarness {
protected:
    void SetUp() override {
        AccessoireHarness::SetUp();
        Objet(XVecteur3(90000, 50000, 80000));
    }
    // The live 3D objects that are not frames.
    std::vector<uint32_t> Objets3D() {
        std::vector<uint32_t> out;
        for (uint32_t id : Cadres())
            if (!Acc(id).Is(Accessoire::kCadre))
                out.push_back(id);
        return out;
    }
};

// "A" steps the insertion point forwards along the box's points, "a"
// backwards, from either end of the cycle; a point outside the cycle stays.
TEST_F(PoseAcc, TheKeysWalkTheInsertionPoints) {
    Outil<FoncPoseAcc>(1700);
    struct Cas {
        int16_t depart;
        const char* touche;
        int16_t attendu;
    } cas[] = {
        {25, "A", -1}, {25, "a", 19}, {-1, "a", 25}, {-1, "A", 0}, {0, "A", 8},
        {26, "A", 4},  {26, "a", 24}, {27, "A", 27}, {27, "a", 27},
    };
    for (const Cas& c : cas) {
        Objets().fPointInsertion.Set(c.depart);
        Touche(Qt::Key_A, c.touche);
        EXPECT_EQ(Objets().fPointInsertion.Get(), c.attendu) << c.depart << " " << c.touche;
    }
    // The cycle holds every point of the box once, and the object's origin.
    int16_t t = -1;
    std::vector<int> vus(28, 0);
    for (int k = 0; k < 28; ++k) {
        ++vus[size_t(t + 1)];
        EXPECT_EQ(FoncPoseAcc::PointInsertionVoisin(FoncPoseAcc::PointInsertionVoisin(t, true), false), t);
        t = FoncPoseAcc::PointInsertionVoisin(t, true);
    }
    EXPECT_EQ(t, -1);
    EXPECT_EQ(std::count(vus.begin(), vus.end(), 1), 28);
}

// Every press of "A" or "a" refreshes the open object palette, also when the
// insertion point outside the cycle stays as it was.
TEST_F(PoseAcc, TheKeysRefreshTheObjectPalette) {
    static int rafraichis = 0;
    rafraichis = 0;
    const TKivDoc::RafraichirValeurs avant = TKivDoc::GetRafraichirValeurs();
    TKivDoc::SetRafraichirValeurs([](kiv::qt::TView* v, uint32_t) {
        if (v != nullptr && v->Identifier() == 1021) ++rafraichis;
    });
    auto* palette = new kiv::qt::TWindow();
    palette->SetIdentifier(1021);
    doc->AddWindow(palette);
    Outil<FoncPoseAcc>(1700);
    Objets().fPointInsertion.Set(27);
    Touche(Qt::Key_A, "A");
    Touche(Qt::Key_A, "a");
    EXPECT_EQ(Objets().fPointInsertion.Get(), 27);
    EXPECT_EQ(rafraichis, 2);
    Objets().fPointInsertion.Set(25);
    Touche(Qt::Key_A, "a");
    EXPECT_EQ(Objets().fPointInsertion.Get(), 19);
    EXPECT_EQ(rafraichis, 3);
    TKivDoc::SetRafraichirValeurs(avant);
    doc->ForgetWindow(palette);
    delete palette;
}

// 1700 places the object at the click with the work plane's axes scaled by
// the settings, and the history holds the click, the axes and the values;
// one undo takes it away. The tool stays for the next one.
TEST_F(PoseAcc, OneClickPlacesTheObjectAndOneUndoRemovesIt) {
    Historiques(true);
    Objets().fDilX.Set(2.0);
    Objets().fAngle.Set(30.0);
    Objets().fPointInsertion.Set(9);
    auto* t = Outil<FoncPoseAcc>(1700);
    EXPECT_EQ(Clic(XPoint3(100000, 200000, 0)), 0);
    const auto a = Objets3D();
    ASSERT_EQ(a.size(), 1u);
    Accessoire3D& o = Acc(a[0]);
    EXPECT_EQ(NumFonction(a[0]), 1700u);
    EXPECT_EQ(o.GetBibID(), Objets().fAccessoire.Get());
    EXPECT_EQ(o.GetInsertPtType(), 9);
    EXPECT_NEAR(o.GetOrientation(), 30.0, 1e-9);
    EXPECT_NEAR(o.GetDirX().Norme(), 2000.0, 1e-9);
    EXPECT_NEAR(o.GetDirZ().Norme(), 1000.0, 1e-9);
    EXPECT_NEAR(o.GetOrigineStockee().x, 100000, 1e-9);
    EXPECT_NEAR(o.GetOrigineStockee().y, 200000, 1e-9);
    EXPECT_NEAR(Valeur(a[0], 1), 30000.0, 1e-9);
    EXPECT_EQ(Valeur(a[0], 2), 9.0);
    EXPECT_EQ(t->GetNbClics(), 0);
    EXPECT_EQ(doc->ActiveToolCommand(), 1700);
    Annuler();
    EXPECT_TRUE(Objets3D().empty());
}

// With histories off the object keeps only its placement.
TEST_F(PoseAcc, WithoutHistoriesTheObjectKeepsNone) {
    Historiques(false);
    Outil<FoncPoseAcc>(1700);
    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    const auto a = Objets3D();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FALSE(Acc(a[0]).HasHistorique());
}

// A row: one copy more than the whole steps in the line less the object's
// length; a line shorter than the object gives one copy at click 1. 1709
// spreads its copies evenly; 1702 repeats the row every step Y.
TEST_F(PoseAcc, RowsAndGridsCountTheirCopies) {
    Historiques(true);
    Objets().fPasX.Set(100000.0);
    Objets().fPasY.Set(100000.0);
    Objets().fPointInsertion.Set(0);
    struct Cas {
        int16_t commande;
        std::vector<XPoint3> clics;
        uint32_t nx, ny;
    } cas[] = {
        {1701, {{0, 0, 0}, {50000, 0, 0}}, 1, 1},
        {1701, {{0, 0, 0}, {350000, 0, 0}}, 3, 1},
        {1709, {{0, 0, 0}, {390000, 0, 0}}, 4, 1},
        {1702, {{0, 0, 0}, {350000, 0, 0}, {350000, 200000, 0}}, 3, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        auto* t = Outil<FoncPoseAcc>(c.commande);
        for (const XPoint3& p : c.clics)
            EXPECT_EQ(Clic(p), 0);
        EXPECT_EQ(t->GetNbClics(), 0);
        const auto a = Objets3D();
        ASSERT_FALSE(a.empty());
        Accessoire3D& o = Acc(a.back());
        EXPECT_EQ(NumFonction(a.back()), uint32_t(c.commande));
        EXPECT_EQ(o.GetNbRepX(), c.nx);
        EXPECT_EQ(o.GetNbRepY(), c.ny);
        EXPECT_NEAR(o.GetOrigineStockee().x, 0, 1e-9);
        Annuler();
    }
    EXPECT_TRUE(Objets3D().empty());
}

// 1703 turns the object towards click 2 and keeps its scales; click 2 on
// click 1 places nothing and says nothing. 1704 and 1705 stretch it onto
// the three clicks.
TEST_F(PoseAcc, PlacingByTwoAndThreePoints) {
    Historiques(true);
    Outil<FoncPoseAcc2Pt>(1703);
    (*driver)->User().messageLines.clear();
    const std::string avant = Message();
    EXPECT_EQ(Clic(XPoint3(100000, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(100000, 0, 0)), 0);
    EXPECT_TRUE(Objets3D().empty());
    EXPECT_EQ(Message(), avant);

    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    EXPECT_EQ(Clic(XPoint3(0, 500000, 0)), 0);
    auto a = Objets3D();
    ASSERT_EQ(a.size(), 1u);
    XVecteur3 x = Acc(a[0]).GetDirX();
    EXPECT_NEAR(x.Norme(), 1000.0, 1e-9);
    EXPECT_NEAR(x.y, 1000.0, 1e-9);

    for (int16_t commande : {int16_t(1704), int16_t(1705)}) {
        Outil<FoncPose1Acc3Pt>(commande);
        EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(180000, 0, 0)), 0);
        EXPECT_EQ(Clic(XPoint3(180000, 100000, 0)), 0);
        a = Objets3D();
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(NumFonction(a.back()), uint32_t(commande));
        // Twice the library's length.
        EXPECT_NEAR(Acc(a.back()).GetDirX().Norme(), 2000.0, 1e-6) << commande;
    }
}

// The previews show what the click would place without adding it: in the
// plain pen for 1700 to 1703 and 1709 (1702 the row of its first two clicks
// until then), in the element's own for 1704 and 1705.
TEST_F(PoseAcc, PreviewsAreNeverAddedAndUseTheirPen) {
    Objets().fPasX.Set(100000.0);
    struct Cas {
        int16_t commande;
        std::vector<XPoint3> clics;  // before the cursor moves
        uint32_t fonction;           // of the preview
        bool simple;
    } cas[] = {
        {1700, {}, 1700, true},
        {1701, {{0, 0, 0}}, 1701, true},
        {1709, {{0, 0, 0}}, 1709, true},
        {1702, {{0, 0, 0}}, 1701, true},
        {1702, {{0, 0, 0}, {300000, 0, 0}}, 1702, true},
        {1703, {{0, 0, 0}}, 1703, true},
        {1704, {{0, 0, 0}, {300000, 0, 0}}, 1704, false},
        {1705, {{0, 0, 0}, {300000, 0, 0}}, 1705, false},
    };
    Historiques(true);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.commande);
        auto* t = Outil<FoncPoseAcc>(c.commande);
        for (const XPoint3& p : c.clics)
            Clic(p);
        const uint32_t n = base->GetNbElem();
        Survoler(XPoint3(300000, 200000, 0));
        EXPECT_EQ(base->GetNbElem(), n);
        PntC curseur;
        const XPoint3 p(300000, 200000, 0);
        curseur.Init(&p);
        Accessoire3D* a = t->Apercu(curseur);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Is(ElemFlag::kSimplifie), c.simple);
        Historique* h = nullptr;
        ASSERT_EQ(a->GetHistorique(&h), 0);
        EXPECT_EQ(h->GetNumFonction(), c.fonction);
        base->Unlock();
        EXPECT_FALSE(base->IsLocked());
        EXPECT_EQ(base->GetNbElem(), n);
    }
}

// A library that no longer loads: no preview, and never a file dialog for
// one (an unscripted dialog fails the test); the click lets the user choose
// a library, and cancelling places nothing.
TEST_F(PoseAcc, AMissingLibraryAsksOnlyAtTheClick) {
    (*driver)->User().fileDialogs = true;
    Outil<FoncPoseAcc>(1700);
    Objets().fAccessoire.Set(7u);
    Survoler(XPoint3(0, 0, 0));
    (*driver)->User().ScriptOpen(std::nullopt);
    EXPECT_EQ(Clic(XPoint3(0, 0, 0)), 0);
    EXPECT_TRUE(Objets3D().empty());
    EXPECT_EQ(Objets().fAccessoire.Get(), 0u);
}

// Choosing a placing command without a loadable library shows message 170,
// makes no tool and asks for the object palette.
TEST_F(PoseAcc, ACommandWithoutLibraryShowsItsMessage) {
    Objets().fAccessoire.Set(7u);
    const int32_t avant = doc->ActiveToolCommand();
    for (int16_t commande : {1700, 1701, 1702, 1703, 1704, 1705, 1709}) {
        doc->DoMenuChoice(commande);
        EXPECT_EQ(Message(), GetKivMessage(170)) << commande;
        (*driver)->Drain();
        EXPECT_EQ(Message(), "Command 32236 is not available yet.");
        EXPECT_EQ(doc->ActiveToolCommand(), avant);
    }
}

}  // namespace
