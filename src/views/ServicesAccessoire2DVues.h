// The views' side of the 2D insert: the named drawings of a library, which
// the views own.
#pragma once

#include "elements/Accessoire2D.h"

namespace kiv::views {

class ServicesAccessoire2DVues : public ServicesAccessoire2D {
public:
    // The kind and the viewpoint slot (the projection type) of drawing n of
    // the library's drawing list; false without list, for a number outside
    // it or a deleted drawing.
    bool GetGenreDessin(BaseDD* bibliotheque, int16_t n, int32_t& genre, int32_t& typeProjection) override;
    // The hidden-line projection or section of the insert's named drawing
    // of the library, run with the drawing's viewpoint, work plane, stored
    // perspective settings and named cut, lit as those settings ask, and
    // turned into the content's elements. Without enough memory alert 239
    // is posted. -1 without drawing list, cut list, saved view states,
    // drawing or projection.
    static constexpr uint32_t kAlerteMemoire = 239;
    int16_t CalculerProjection(Accessoire2D& insert, BaseDD* bibliotheque, BaseDD* contenu) override;
};

ServicesAccessoire2DVues& GetServicesAccessoire2DVues();
void InstallerAccessoire2D();
void RetirerAccessoire2D();

}  // namespace kiv::views
