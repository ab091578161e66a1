// The drawing hooks at launch: the database reaches a view's 3D context, the
// drawing of elements asks the application's services, and hexadecimal
// digits are drawn into the open drawing pass.
#include <gtest/gtest.h>

#include <typeinfo>

#include "LaunchFixture.h"
#include "application/ServicesTraceKiv.h"
#include "database/DessinBDD.h"
#include "fakes/SurfaceEnregistreur.h"
#include "foundation/Chaine.h"
#include "views/TDessin.h"

namespace {

using kiv::tests::Launch;

TEST_F(Launch, TheDatabaseDrawsThroughTheViewsContext) {
    TDessin dessin;
    EXPECT_EQ(kiv::database::Contexte(&dessin), &dessin.GetDessinBDD());
}

TEST_F(Launch, ElementsDrawWithTheApplicationsServices) {
    kiv::database::ServicesTrace& s = kiv::database::GetServicesTrace();
    EXPECT_EQ(typeid(s), typeid(ServicesTraceKiv));
    EXPECT_EQ(s.GetDessin(nullptr), nullptr);
    // A text's extent is measured line by line: the second line, one
    // spacing down, grows the box.
    XPoint3 lo(0, 0, 0);
    XPoint3 hi(0, 0, 0);
    s.EncombrementText(XPoint3(0, 0, 0), XVecteur3(0, 10, 0), XVecteur3(10, 0, 0), 15, "ab\rcd",
                       &lo, &hi);
    EXPECT_DOUBLE_EQ(lo.y, -15.0);
    EXPECT_DOUBLE_EQ(hi.y, 10.0);
}

TEST_F(Launch, HexadecimalDigitsAreDrawnAtThePenOfTheOpenPass) {
    SurfaceEnregistreur surface;
    TDessin dessin;
    ASSERT_EQ(dessin.ITDessinDevice(nullptr, 0, 0), 0);
    dessin.SetDrawArea(400, 300);
    dessin.GetDrawPort(&surface, 0);
    // Outside a pass nothing is drawn.
    DrawHex(0xAB, 2);
    EXPECT_EQ(surface.Compte(SurfaceEnregistreur::Op::Texte), 0);
    dessin.GetDessinBDD().BeginDrawing(0);
    dessin.MoveTo2(0, 0, 1);
    DrawHex(0xAB, 2);
    DrawHex(0x1F, 4);
    dessin.GetDessinBDD().EndDrawing(nullptr);
    ASSERT_EQ(surface.textes.size(), 2u);
    EXPECT_EQ(surface.textes[0], u"AB");
    EXPECT_EQ(surface.textes[1], u"001F");
    // The pen moved past the first digits.
    const auto textes = surface.De(SurfaceEnregistreur::Op::Texte);
    EXPECT_GT(textes[1].v[0], textes[0].v[0]);
    EXPECT_EQ(kiv::views::GetSortieTexte(), nullptr);
}

}  // namespace
