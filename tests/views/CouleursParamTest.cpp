#include "views/CouleursParam.h"

#include <gtest/gtest.h>

#include "values/ParamServices.h"
#include "views/Couleur.h"

// Default colours of the parameter blocks are named by base-palette index;
// once the drawing layer is up they must be the palette's colours, not 0.
TEST(CouleursParam, PaletteColoursReachTheParameterBlocks) {
    EXPECT_EQ(kiv::values::CouleurPalette(15), 0u);  // headless: none yet

    kiv::views::InstallerCouleursParam();
    EXPECT_EQ(kiv::values::CouleurPalette(15), 0xFFFFFFu);  // default background, white
    EXPECT_EQ(kiv::values::CouleurPalette(12), ColorFromClut(12));
    EXPECT_EQ(kiv::values::CouleurPalette(12), 0xFF0000u);   // base palette red
    EXPECT_EQ(kiv::values::CouleurPalette(0), 0x000000u);    // default pen, black

    kiv::views::RetirerCouleursParam();
    EXPECT_EQ(kiv::values::CouleurPalette(15), 0u);
}
