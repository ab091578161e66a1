// The OpenGL display of a drawing view.
//
// Every top-level element records its drawing into a display list of its
// own, and its work-plane drawing into a second one; the database records
// one list that calls them all. The grid, the active tool's feedback and
// the box of the database extents have lists of their own. A frame sets the
// matrices from the current viewpoint and the lighting, clears, records
// again what is stale, calls the lists and shows the picture.
//
// An element's list is recorded again only when it is missing or the
// element changed (flag 0x20000); its work-plane list only when it changed
// (0x40000) or the work plane moved.
#pragma once

#include <cstdint>

#include "database/ServicesBDD.h"

class BaseDD;
class OpenGLParam;
class TDessin;

namespace kiv::views {

// Light 0 and the material from the document's OpenGL settings.
void SetLighting(const OpenGLParam& reglages, TDessin& dessin);
// One frame: 0 when the view has no OpenGL context, else 1; 1 and nothing
// drawn while the tool feedback is being recorded.
int16_t FlushGL(BaseDD& base, TDessin& dessin);
// Brings the element lists up to date and records the database list; 0
// without OpenGL context, else 1.
int16_t CreerGL(BaseDD& base, TDessin& dessin);
// The database list's content (called while it is being recorded).
void CreateGL(BaseDD& base, TDessin& dessin);
// Records the grid list and clears the grid flag.
void CreerTrameGL(BaseDD& base, TDessin& dessin);

// The database's side of the OpenGL display: display lists are released in
// the shared OpenGL context (when there is one; a recording table always
// sees the call).
class ServicesBDDGL : public kiv::database::HeadlessServicesBDD {
public:
    void SupprimerListeGL(uint32_t liste) override;
};

// What the last frame found, for inspection: list base, list index and
// list mode.
extern int32_t gListeBaseGL;
extern int32_t gListeIndexGL;
extern int32_t gListeModeGL;

}  // namespace kiv::views
