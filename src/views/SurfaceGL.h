// The OpenGL context of a drawing view.
//
// A view's frames are rendered offscreen, into a framebuffer of the drawing
// area's size, and read back into the view's backing image at the end of
// the frame: the picture then reaches the window, the print frame and the
// cursor cross (drawn on its own overlay above the view) as every screen
// drawing does. All views share one OpenGL context, so that the display
// lists of a document's elements are valid in each of its views.
#pragma once

#include <cstdint>
#include <memory>

class SurfaceDessin;

class SurfaceGL {
public:
    virtual ~SurfaceGL() = default;
    // Makes the shared context current; false when it cannot be.
    virtual bool RendreCourant() = 0;
    // Current, with a drawing buffer of width x height pixels bound and the
    // viewport over it; false on any failure.
    virtual bool Preparer(int32_t largeur, int32_t hauteur) = 0;
    // Shows the frame drawn: onto the drawing area of the surface, whose
    // device rectangle is (0, 0, width, height).
    virtual void Echanger(SurfaceDessin* cible, double largeur, double hauteur) = 0;
};

// Whether this process can draw with OpenGL: false while the OpenGL switch
// is off, without a window system (the offscreen platform of the tests) or
// when no OpenGL context can be made. Probed once.
bool HasOpenGL();
// The OpenGL switch, on from the start.
extern uint8_t gUseOpenGL;

namespace kiv::views {

// A view's OpenGL context on the shared one; null when it cannot be made.
std::unique_ptr<SurfaceGL> CreerSurfaceGL();
// Makes the shared context current, when there is one (to release lists).
bool RendreCourantGL();
// Releases the shared context; the next view makes it again.
void LibererContexteGL();

}  // namespace kiv::views
