// Contours and rooms at launch: their kinds, older records included, are
// registered by the real launch.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "database/ElemFabrique.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"

namespace {

TEST_F(LaunchElements, ContoursAndRoomsAreRegisteredKindsWithTheirOlderRecords) {
    struct Cas {
        int32_t type;
        uint32_t taille;
        bool lecteurPropre;
    };
    const Cas cas[] = {
        {ElemType::kContour, sizeof(Contour), false},
        {Contour::kType190606, sizeof(Contour), true},
        {Contour::kType170200, sizeof(Contour), true},
        {ElemType::kContourPiece, sizeof(ContourPiece), false},
        {ContourPiece::kType190606, sizeof(ContourPiece), true},
    };
    for (const Cas& c : cas) {
        const GenreElem* g = ElemFabrique::Trouver(c.type);
        ASSERT_NE(g, nullptr) << c.type;
        EXPECT_EQ(g->taille, c.taille);
        EXPECT_EQ(g->lire != nullptr, c.lecteurPropre);
        // The size word counts the packed array.
        EXPECT_NE(g->tailleVariable, nullptr);
    }
    EXPECT_EQ(ElemFabrique::TailleOrigine(ElemType::kContour), Contour::kTailleOrigine);
}

}  // namespace
