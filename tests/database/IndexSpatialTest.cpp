// The finders read the elements near a click through the database's grid:
// every answer must be the one a walk of every element gives, through
// additions, moves, kills, compaction and undo, on random documents.
#include "database/IndexSpatial.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "FakeSnap.h"
#include "database/Recherche.h"
#include "database/UndoBDD.h"
#include "geometry/TMatrice4.h"
#include "values/PrefSnap.h"

using namespace snaptest;

namespace {

// A circle in plan whose distance runs to the whole circle while its box
// holds only its first quarter, as an arc's does.
class FakeArc : public Element3D {
public:
    int32_t GetType() override { return ElemType::kCercle; }
    void GetName(char* out) override { std::strcpy(out, "Arc"); }
    // The box runs from the centre to centre plus radius: centre (5000, 5000) with radius 1000
    // gives 5000 to 6000 on both axes, though the circle reaches back to 4000.
    int16_t CalculEncombrement() override {
        XPoint3 mn(c.x, c.y, c.z), mx(c.x + r, c.y + r, c.z);
        SetEncombrement(&mn, &mx);
        return 1;
    }
    // Measured in plan to the full circle, ignoring height; the centre itself is r away. A finder
    // that trusted the box alone would therefore miss three quarters of the places where this is
    // zero.
    double DistPtElem(XPoint3* p) override { return std::fabs(std::hypot(p->x - c.x, p->y - c.y) - r); }
    // The centre is point 0 and the only one; any higher number returns -1, which ends an
    // enumeration.
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        if (n > 0) return -1;
        *out = c;
        return 0;
    }
    XPoint3 c;
    double r = 0;
};

// The geometry is set before Modified and before the element is added, so the database never
// receives an arc without its radius. The identifier returned is the element count after the
// addition, and 0 means it failed.
uint32_t AjouterArc(BaseDD* base, XPoint3 c, double r) {
    FakeArc* a = base->Nouveau<FakeArc>();
    a->IElemBase(base, nullptr);
    a->c = c;
    a->r = r;
    a->Modified();
    const int32_t err = base->AjouterElement(a, 0, 0);
    base->Unlock();
    return err == 0 ? base->GetNbElem() : 0;
}

// Everything one click answers, and the lock the finders leave behind.
struct Reponse {
    // Identifiers, with 0 for nothing found; num is the point number ChercherPt reports on element
    // pt.
    uint32_t un = 0, unBloc = 0, premier = 0, second = 0, pt = 0, num = 0;
    bool trouvePt = false;
    // One bit for each of the first three searches that left the database locked: 1, 2 and 4. A
    // value of 5 means the first and third did.
    int verrou = 0;
    XPoint3 p;
    int16_t snap = 0;
    PntC resultat;

    // Positions are compared exactly, without tolerance: both ways of searching must end in the
    // same arithmetic on the same element, so a rounding difference already means another choice
    // was made.
    bool operator==(const Reponse& o) const {
        return un == o.un && unBloc == o.unBloc && premier == o.premier && second == o.second && pt == o.pt &&
               num == o.num && trouvePt == o.trouvePt && verrou == o.verrou && p == o.p && snap == o.snap &&
               resultat.GetType() == o.resultat.GetType() && resultat.GetId1() == o.resultat.GetId1() &&
               resultat.GetId2() == o.resultat.GetId2() && resultat.GetMod1() == o.resultat.GetMod1() &&
               resultat.GetMod2() == o.resultat.GetMod2() && resultat.GetPtStocke() == o.resultat.GetPtStocke();
    }
};

class IndexSpatialTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = new BaseDD();
        ASSERT_EQ(base->IBaseDD(nullptr, 1, 1), 0);
        // The converter is set for the whole process, not for this database, so TearDown has to
        // take it out again.
        kiv::database::SetConvertisseurVueSnap(&Convertir);
        // All switches are cleared first so that only the five snaps set below can influence an
        // answer.
        for (uint8_t& s : sw.fSwitch) s = 0;
        sw.fSwitch[PrefSnap::kSnap] = 1;
        sw.fSwitch[PrefSnap::kXSnap] = 1;
        sw.fSwitch[PrefSnap::kOSnap] = 1;
        sw.fSwitch[PrefSnap::kSnapExtremite] = 1;
        sw.fSwitch[PrefSnap::kPSnap] = 1;
    }
    void TearDown() override {
        // Also process-wide: a test must not leave the grid turned off for the next one.
        SetIndexRecherche(true);
        kiv::database::SetConvertisseurVueSnap(nullptr);
        delete base;
    }

    // Runs the same click through each finder, using the grid or walking every element as grille
    // says, and gathers the answers for comparison. The database is unlocked before each search
    // whose lock is recorded, so that each bit reflects that search alone. The grid is turned on
    // again before returning.
    Reponse Cliquer(XPoint3 c, double rayon, bool grille) {
        SetIndexRecherche(grille);
        Reponse r;
        base->Unlock();
        if (ElemBase* e = ChercherUn(base, &c, rayon, ElemFlag::kAffichageEcran, nullptr)) r.un = e->GetID();
        r.verrou = base->IsLocked() ? 1 : 0;
        base->Unlock();
        // A second search with no display flag and a filter, so that the nearest element overall
        // may have to be passed over for a farther one.
        if (ElemBase* e = ChercherUn(base, &c, rayon, 0, &BlocSeul)) r.unBloc = e->GetID();
        r.verrou |= base->IsLocked() ? 2 : 0;
        base->Unlock();
        ElemBase *a = nullptr, *b = nullptr;
        ChercherDeuxSegCer(base, &c, &a, &b, rayon, ElemFlag::kAffichageEcran);
        r.premier = a != nullptr ? a->GetID() : 0;
        r.second = b != nullptr ? b->GetID() : 0;
        r.verrou |= base->IsLocked() ? 4 : 0;
        base->Unlock();
        r.trouvePt = ChercherPt(base, &c, Dessin(&vue), &r.p, &r.pt, &r.num, rayon);
        r.snap = ChercherPntC(base, Dessin(&vue), &c, &r.resultat, &sw, rayon, ElemFlag::kAffichageEcran, 0, nullptr);
        base->Unlock();
        SetIndexRecherche(true);
        return r;
    }

    // Random clicks near and away from the elements; each answer compared.
    void Comparer(std::mt19937& g, int clics, const char* etape) {
        // Elements start between 0 and 10000, so this wider range also puts clicks outside the
        // drawing, where the grid may have nothing near.
        std::uniform_real_distribution<double> xy(-2000.0, 12000.0);
        std::uniform_real_distribution<double> rayons(1.0, 900.0);
        for (int i = 0; i < clics; ++i) {
            XPoint3 c(xy(g), xy(g), (i % 5 == 0) ? 200.0 : 0.0);
            // Some clicks right on an element's end, where ties are made.
            if (i % 3 == 0 && base->GetNbElem() > 0) {
                // Identifiers run from 1 to GetNbElem(), hence the 1 added to the remainder. If
                // the element gives no point 0, the random position is kept.
                ElemBase* e = E(base, 1 + g() % base->GetNbElem());
                XPoint3 q;
                if (e->GetPt(&q, 0) == 0) c = q;
            }
            const double rayon = rayons(g);
            // Alternate which walk comes first: a box computed by one is
            // then seen by the other.
            const bool grilleAvant = (i % 2) == 0;
            // Both calls use the same point and radius and nothing is changed in between, so any
            // difference comes from the way of searching.
            const Reponse r1 = Cliquer(c, rayon, grilleAvant);
            const Reponse r2 = Cliquer(c, rayon, !grilleAvant);
            ASSERT_TRUE(r1 == r2) << etape << " click " << i << " at " << c.x << "," << c.y << " r " << rayon
                                  << ": " << r1.un << "/" << r2.un << " " << r1.premier << "/" << r2.premier << " "
                                  << r1.second << "/" << r2.second << " " << r1.pt << "/" << r2.pt << " "
                                  << r1.resultat.GetId1() << "/" << r2.resultat.GetId1();
        }
    }

    // Adds a random mix in n passes; a pass that draws the doubled segment adds two elements, so
    // the count can exceed n. Half of the draws, 4 to 7, give ordinary segments.
    void Remplir(std::mt19937& g, int n) {
        std::uniform_real_distribution<double> xy(0.0, 10000.0);
        std::uniform_real_distribution<double> l(-600.0, 600.0);
        for (int i = 0; i < n; ++i) {
            // Rounding to multiples of 50 makes elements share coordinates, so equal distances
            // come up often: 1234 becomes 1250.
            const XPoint3 p(std::round(xy(g) / 50) * 50, std::round(xy(g) / 50) * 50, 0);
            switch (g() % 8) {
            case 0:
                AjouterBoite<FakeBloc>(base, p, p + XVecteur3(std::fabs(l(g)), std::fabs(l(g)), 300));
                break;
            case 1:
                // The added 10 keeps the radius above zero, between 10 and 610.
                AjouterArc(base, p, std::fabs(l(g)) + 10);
                break;
            case 2:
                // The same segment twice: equal distances everywhere.
            {
                // With two identical segments, only the order in which candidates are examined can
                // decide the winner, so the grid must keep the order of the walk.
                const XVecteur3 v(l(g), 0, 0);
                AjouterSeg(base, p, p + v);
                AjouterSeg(base, p, p + v);
                break;
            }
            case 3:
                // A long wall across the drawing.
                AjouterSeg(base, XPoint3(0, p.y, 0), XPoint3(10000, p.y, 0));
                break;
            default:
                // About one in four climbs by 300, so that heights matter and not just the plan.
                AjouterSeg(base, p, p + XVecteur3(l(g), l(g), (g() % 4 == 0) ? 300.0 : 0.0));
                break;
            }
        }
    }

    BaseDD* base = nullptr;
    VuePlan vue;
    PrefSnap sw;
};

TEST_F(IndexSpatialTest, EveryAnswerIsTheWalksThroughChangesCompactionAndUndo) {
    for (uint32_t graine : {1u, 7u, 1234u}) {
        SCOPED_TRACE(graine);
        // Each seed starts from an empty database; the one made by SetUp or the previous seed is
        // freed first.
        delete base;
        base = new BaseDD();
        ASSERT_EQ(base->IBaseDD(nullptr, 1, 1), 0);
        std::mt19937 g(graine);
        Remplir(g, 600);
        Comparer(g, 150, "built");

        // Moves: a few elements go elsewhere, boxes to compute again.
        for (int i = 0; i < 40; ++i) {
            ElemBase* e = E(base, 1 + g() % base->GetNbElem());
            if (e->GetType() == ElemType::kSegment3) {
                auto* s = static_cast<FakeSeg*>(e);
                // Both ends shift by the same amount, so the segment keeps its shape but belongs
                // to other cells of the grid.
                s->Pose(s->a + XVecteur3(3000, -2000, 0), s->b + XVecteur3(3000, -2000, 0));
            }
        }
        // A record copied over another takes its place and box.
        for (int i = 0; i < 10; ++i) {
            const uint32_t de = 1 + g() % base->GetNbElem(), vers = 1 + g() % base->GetNbElem();
            ElemBase* source = E(base, de);
            ElemBase* cible = E(base, vers);
            // The copy is made only between segments, and only if the target record has room for
            // the source's bytes.
            if (source->GetType() == ElemType::kSegment3 && cible->GetType() == ElemType::kSegment3 &&
                cible->GetTailleMax() >= source->GetTaille())
                source->MakeCln(cible);
        }
        Comparer(g, 100, "moved");
        // Enough moves that the grid is built again.
        for (uint32_t id = 1; id <= base->GetNbElem(); id += 2) {
            // Every second identifier is visited, far more than the 40 draws above.
            ElemBase* e = E(base, id);
            if (e->GetType() == ElemType::kSegment3) {
                auto* s = static_cast<FakeSeg*>(e);
                s->Pose(s->b, s->a + XVecteur3(0, 500, 0));
                XPoint3 a, b;
                // Asks for the box at once, so that it is already computed when the next search
                // runs.
                s->GetEncombrement(&a, &b);
            }
        }
        Comparer(g, 100, "moved many");

        // Additions after the grid was built, with a snapshot before them.
        ASSERT_EQ(base->ReserveData(), 0);
        Remplir(g, 60);
        Comparer(g, 100, "added");

        // Undo takes the additions back.
        UndoBDD::Undo(*base);
        Comparer(g, 100, "undone");

        // Kills and compaction renumber the elements.
        for (int i = 0; i < 80; ++i) E(base, 1 + g() % base->GetNbElem())->Tuer(base->GetNOFonc());
        Comparer(g, 60, "killed");
        base->Compacter();
        Comparer(g, 100, "compacted");
    }
}

TEST_F(IndexSpatialTest, ArcsAreFoundWhereTheirBoxIsNot) {
    // The arc's box holds its first quarter; the point lies on its far side.
    const uint32_t arc = AjouterArc(base, {5000, 5000, 0}, 1000);
    // Small segments all over, for small cells.
    for (int i = 0; i < 400; ++i)
        AjouterSeg(base, XPoint3((i % 20) * 500.0, (i / 20) * 500.0, 0), XPoint3((i % 20) * 500.0 + 10, (i / 20) * 500.0, 0));
    // Boxes computed, so that the grid files the arc by its box.
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) E(base, id)->GetEncombrement(nullptr, nullptr);
    // Exactly 1000 from the centre, so at distance 0 from the arc, yet 1000 away from its box and
    // far outside the 50 searched. The small segment made for i = 208 also starts at this point;
    // the arc, added first, must still come out as the first of the two.
    XPoint3 c(4000, 5000, 0);
    ElemBase *a = nullptr, *b = nullptr;
    ChercherDeuxSegCer(base, &c, &a, &b, 50.0, 0);
    base->Unlock();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetID(), arc);
}

TEST_F(IndexSpatialTest, APlacementMatrixSendsTheFindersBackToTheWalk) {
    std::mt19937 g(99);
    Remplir(g, 200);
    Comparer(g, 30, "before");
    TMatrice4 m;
    m.SetTranslate(500, 500, 0);
    // Setting the matrix and putting it into use are separate steps; the refusal is checked with
    // both done.
    base->SetMatrice(&m, nullptr);
    base->SetUseMatrice(1);
    XPoint3 c(100, 100, 0);
    std::vector<uint32_t> candidats;
    // False means the grid gives no usable candidate list, and the caller has to read every
    // element instead.
    EXPECT_FALSE(base->GetIndexSpatial().Candidats(*base, c.x, c.y, 10.0, IndexSpatial::Usage::kBoite, candidats));
    // The matrix stays set; taking it out of use is enough to make the grid answer again.
    base->SetUseMatrice(0);
    EXPECT_TRUE(base->GetIndexSpatial().Candidats(*base, c.x, c.y, 10.0, IndexSpatial::Usage::kBoite, candidats));
}

TEST_F(IndexSpatialTest, TiltedAndConicViewsFindTheSameNumberedPoints) {
    std::mt19937 g(5);
    Remplir(g, 400);
    // Together with the two lines below, this leaves kSnap and kPSnap on, so the comparison
    // concentrates on numbered points.
    sw.fSwitch[PrefSnap::kXSnap] = 0;
    sw.fSwitch[PrefSnap::kOSnap] = 0;
    sw.fSwitch[PrefSnap::kSnapExtremite] = 0;
    // Seen at a slant, points at different heights shift against each other on screen, so
    // closeness in plan no longer equals closeness to the click.
    vue.direction = XVecteur3(-700, 300, -1000);
    Comparer(g, 120, "tilted");
    // A horizontal direction is the extreme case: the line of sight runs parallel to the plan and
    // never meets a given height at a single place.
    vue.direction = XVecteur3(1, 0, 0);
    Comparer(g, 60, "level");
    // The level direction set above stays in force while the view becomes conic, with its eye
    // outside the drawing and above it.
    vue.conique = true;
    vue.oeil = XPoint3(5000, -8000, 3000);
    Comparer(g, 120, "conic");
}

TEST_F(IndexSpatialTest, TheGridHoldsFewBytesPerElement) {
    for (uint32_t i = 0; i < 20000; ++i) {
        // Rows of 150 elements, 1000 apart; i / 150 is a whole-number division, so element 151
        // stands at (1000, 1000). Odd elements are diagonal and even ones flat.
        const double x = (i % 150) * 1000.0, y = (i / 150) * 1000.0;
        AjouterSeg(base, {x, y, 0}, {x + 800, y + (i % 2) * 800, 0});
    }
    XPoint3 c(500, 500, 0);
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        XPoint3 a, b;
        // All boxes are computed before the grid is rebuilt, so that elements are filed by their
        // boxes when size and candidates are measured.
        E(base, id)->GetEncombrement(&a, &b);
    }
    // Drops any grid made so far; the Candidats call below then has to build one from the full
    // set.
    base->GetIndexSpatial().Invalider();
    std::vector<uint32_t> candidats;
    ASSERT_TRUE(base->GetIndexSpatial().Candidats(*base, c.x, c.y, 100.0, IndexSpatial::Usage::kBoite, candidats));
    // For 20000 elements the limit is 640000 bytes.
    EXPECT_LE(base->GetIndexSpatial().Taille(), 32u * base->GetNbElem());
    // The square searched spans 400 to 600 on both axes, less than one spacing of the layout, so a
    // list of 20 or more out of 20000 would mean the cells are too coarse.
    EXPECT_LT(candidats.size(), 20u);
}

}  // namespace
