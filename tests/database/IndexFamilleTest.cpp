// Rebuilding an element's chain of children reads only the records that
// name it: the chains must come out as a walk of every record makes them,
// through links changed in place, additions, kills, compaction and undo.
#include "database/IndexFamille.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "FakeSnap.h"
#include "database/UndoBDD.h"

using namespace snaptest;

namespace {

// The chain rebuilt by reading every record in identifier order.
void ChaineParTout(BaseDD* base, ElemBase* e, unsigned char autres) {
    e->SetIDFils(0);
    const uint32_t me = e->GetID();
    ElemBase* avant = nullptr;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* c = base->GetElem(id);
        if (c == nullptr || c->GetDeces() != 0 || c == e) continue;
        const bool pere = c->GetIDPere() == me, mere = c->GetIDMere() == me;
        if (!pere && !mere) continue;
        if (pere) c->SetIDFrereP(0);
        if (mere) c->SetIDFrereM(0);
        if (avant == nullptr)
            e->SetIDFils(id);
        else if (avant->GetIDPere() == me)
            avant->SetIDFrereP(id);
        else
            avant->SetIDFrereM(id);
        avant = c;
        if (autres == 1) {
            for (uint32_t o : {c->GetIDPere(), c->GetIDMere()})
                if (o != 0 && o != me)
                    if (ElemBase* x = base->GetElem(o)) ChaineParTout(base, x, 0);
        }
    }
}

struct Liens {
    uint32_t pere, frereP, mere, frereM, fils;
    bool operator==(const Liens&) const = default;
};

std::vector<Liens> TousLesLiens(BaseDD* base) {
    std::vector<Liens> v;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = E(base, id);
        v.push_back({e->GetIDPere(), e->GetIDFrereP(), e->GetIDMere(), e->GetIDFrereM(), e->GetIDFils()});
    }
    return v;
}

// Two databases put through the same random steps: the first rebuilds its
// chains through the index, the second by reading every record.
class IndexFamilleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (BaseDD*& b : bases) {
            b = new BaseDD();
            ASSERT_EQ(b->IBaseDD(nullptr, 1, 1), 0);
        }
    }
    void TearDown() override {
        for (BaseDD* b : bases) delete b;
    }

    template <class F>
    void LesDeux(F&& f) {
        f(bases[0], true);
        f(bases[1], false);
    }

    void Ajouter(std::mt19937& g, int n) {
        for (int i = 0; i < n; ++i) {
            const uint32_t nb = bases[0]->GetNbElem();
            const uint32_t pere = nb > 0 && g() % 3 != 0 ? 1 + g() % nb : 0;
            const uint32_t mere = nb > 0 && g() % 4 == 0 ? 1 + g() % nb : 0;
            LesDeux([&](BaseDD* b, bool) {
                const uint32_t id = AjouterBoite<FakeOuv>(b, XPoint3(i, 0, 0), XPoint3(i + 1, 1, 1));
                E(b, id)->SetIDPere(pere);
                E(b, id)->SetIDMere(mere);
            });
        }
    }

    void Reconstruire(std::mt19937& g, int n, const char* etape) {
        for (int i = 0; i < n; ++i) {
            const uint32_t id = 1 + g() % bases[0]->GetNbElem();
            const unsigned char autres = g() % 2;
            LesDeux([&](BaseDD* b, bool index) {
                if (index)
                    E(b, id)->MiseAJourFamille(autres);
                else
                    ChaineParTout(b, E(b, id), autres);
                b->Unlock();
            });
        }
        const std::vector<Liens> a = TousLesLiens(bases[0]), b = TousLesLiens(bases[1]);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_TRUE(a[i] == b[i]) << etape << ": record " << i + 1 << " father " << a[i].pere << "/" << b[i].pere
                                      << " next " << a[i].frereP << "/" << b[i].frereP << " mother " << a[i].mere
                                      << "/" << b[i].mere << " next " << a[i].frereM << "/" << b[i].frereM
                                      << " first child " << a[i].fils << "/" << b[i].fils;
    }

    BaseDD* bases[2] = {nullptr, nullptr};
};

TEST_F(IndexFamilleTest, ChainsComeOutAsAWalkOfEveryRecordMakesThem) {
    std::mt19937 g(42);
    Ajouter(g, 400);
    Reconstruire(g, 300, "built");

    // Links changed in place: openings moved to other walls.
    for (int i = 0; i < 100; ++i) {
        const uint32_t id = 1 + g() % bases[0]->GetNbElem();
        const uint32_t pere = g() % 5 == 0 ? 0 : 1 + g() % bases[0]->GetNbElem();
        LesDeux([&](BaseDD* b, bool) {
            E(b, id)->SetIDPere(pere);
        });
    }
    Reconstruire(g, 300, "moved");

    // Additions after the index was built, then a copy over a record.
    Ajouter(g, 100);
    LesDeux([&](BaseDD* b, bool) { E(b, 7)->MakeCln(E(b, 9)); });
    Reconstruire(g, 300, "added");

    // Kills leave dead records out of every chain.
    for (int i = 0; i < 60; ++i) {
        const uint32_t id = 1 + g() % bases[0]->GetNbElem();
        LesDeux([&](BaseDD* b, bool) { E(b, id)->SetDeces(b->GetNOFonc()); });
    }
    Reconstruire(g, 200, "killed");

    // A snapshot, more records, then undo takes them back.
    LesDeux([&](BaseDD* b, bool) { ASSERT_EQ(b->ReserveData(), 0); });
    Ajouter(g, 50);
    Reconstruire(g, 100, "snapshot");
    LesDeux([&](BaseDD* b, bool) { UndoBDD::Undo(*b); });
    Reconstruire(g, 200, "undone");

    // Compaction renumbers every link.
    LesDeux([&](BaseDD* b, bool) {
        for (uint32_t id = 1; id <= b->GetNbElem(); ++id)
            if (E(b, id)->GetDeces() != 0) E(b, id)->FlagON(ElemFlag::kMort);
        b->Compacter();
    });
    ASSERT_EQ(bases[0]->GetNbElem(), bases[1]->GetNbElem());
    Reconstruire(g, 300, "compacted");
}

TEST_F(IndexFamilleTest, ParentsBeyondTheRecordsStillFindTheirChildren) {
    // A child names a parent identifier no record has yet.
    BaseDD* b = bases[0];
    const uint32_t enfant = AjouterBoite<FakeOuv>(b, {0, 0, 0}, {1, 1, 1});
    E(b, enfant)->SetIDPere(3);
    AjouterBoite<FakeBloc>(b, {0, 0, 0}, {1, 1, 1});
    E(b, 2)->MiseAJourFamille(0);
    const uint32_t pere = AjouterBoite<FakeBloc>(b, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(pere, 3u);
    E(b, pere)->MiseAJourFamille(0);
    EXPECT_EQ(E(b, pere)->GetIDFils(), enfant);
    // Moved to a far identifier, then back.
    E(b, enfant)->SetIDPere(5000000);
    E(b, pere)->MiseAJourFamille(1);
    EXPECT_EQ(E(b, pere)->GetIDFils(), 0u);
    E(b, enfant)->SetIDPere(pere);
    E(b, pere)->MiseAJourFamille(1);
    EXPECT_EQ(E(b, pere)->GetIDFils(), enfant);
}

}  // namespace
