#include <gtest/gtest.h>

#include "database/ServicesPers.h"
#include "perspective/PersGenre.h"
#include "perspective/PrmPers.h"
#include "ElemPersFaux.h"

using kiv::database::OpPers;
using namespace kiv::perspective;

namespace {

// A kind that gives its own segment count and leaves the rest to the shared
// behaviour.
class GenreCompteur : public PersGenre {
public:
    int32_t Operation(OpPers op, ElemBase& e, PrmPers* prm, EqListe* m, int32_t arg) override {
        ++appels;
        if (op == OpPers::kGetTailleFac)
            return 77;
        return PersGenre::Operation(op, e, prm, m, arg);
    }
    int appels = 0;
};

// A plain element of the test kind, without overrides of its own.
class ElemNu : public Element3D {
public:
    ElemNu() { taille = tailleMax = sizeof(ElemNu); }
    int32_t GetType() override { return 0x7E51; }
};

}  // namespace

TEST(PersGenreTest, ElementBaseRequestsReachTheRegisteredKind) {
    GenreCompteur genre;
    ASSERT_TRUE(SetPersGenre(0x7E51, &genre));
    kiv::database::SetServicesPers(&GetServicesPersKiv());
    ElemNu e;
    EXPECT_EQ(e.GetTailleFac(), 77);
    EXPECT_EQ(genre.appels, 1);
    // Another kind, and an operation the kind leaves alone, get the shared
    // behaviour.
    EXPECT_EQ(e.GetTailleCer(), 0);
    EXPECT_EQ(genre.appels, 2);
    kiv::database::SetServicesPers(nullptr);
    ASSERT_TRUE(SetPersGenre(0x7E51, nullptr));
    EXPECT_EQ(GetPersGenre(0x7E51), nullptr);
}

TEST(PersGenreTest, TableRefusesKindsBeyondItsSize) {
    GenreCompteur genre;
    int32_t n = 0;
    while (SetPersGenre(0x50000 + n, &genre))
        ++n;
    EXPECT_GT(n, 16);
    // Re-registering a kind already there still works when full.
    EXPECT_TRUE(SetPersGenre(0x50000, &genre));
    for (int32_t i = 0; i < n; ++i)
        SetPersGenre(0x50000 + i, nullptr);
    EXPECT_EQ(GetPersGenre(0x50000), nullptr);
}
