// The fixed document of DessinDocument.h drawn on the screen back end, in
// plan, axonometric and conic views, compared with the pictures kept in
// tests/views/data/.
#include "DessinDocument.h"

using namespace elemtest;

namespace {

TEST_F(DessinDocument, PlanMatchesItsPicture) {
    Dessiner(0, {3000, 2000, 0}, {3000, 2000, 100000});
    Comparer("document-plan");
}

TEST_F(DessinDocument, AxonometricViewMatchesItsPicture) {
    Dessiner(1, {3000, 2000, 0}, {-6000, -12000, 9000});
    Comparer("document-axo");
}

TEST_F(DessinDocument, ConicViewMatchesItsPicture) {
    Dessiner(2, {3000, 2000, 0}, {-4000, -9000, 6000});
    Comparer("document-conique");
}

}  // namespace

namespace {

// Where no OpenGL context can be made (the offscreen platform here), a view
// asked to draw through OpenGL draws the same picture on screen and says
// so, never a blank view.
TEST_F(DessinDocument, AnOpenGLModeWithoutOpenGLDrawsOnScreen) {
    ASSERT_FALSE(HasOpenGL());
    for (uint32_t mode : {1u, 2u}) {
        SCOPED_TRACE(mode);
        dessin->SetModeAffichage(mode);
        image.fill(Qt::white);
        Dessiner(1, {3000, 2000, 0}, {-6000, -12000, 9000});
        EXPECT_EQ(dessin->GetModeAffichage(), 0u);
        EXPECT_TRUE(dessin->EchecOpenGL());
        EXPECT_FALSE(dessin->EchecOpenGL());  // told once
        Comparer("document-axo");
    }
}

}  // namespace
