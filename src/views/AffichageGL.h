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

#include <GL/gl.h>

#include <cstdint>

#include "database/ServicesBDD.h"

class BaseDD;
class OpenGLParam;
class TDessin;
class XPoint3;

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

// The separate OpenGL window of a document: the whole database recorded
// once into one list (gKIVList) by a shaded visitor, each frame of it drawn
// in a plain green.
extern uint32_t gKIVList;
// Records gKIVList anew (the old one released); answers the database's
// modification counter at that time.
uint32_t Init_KiV(BaseDD& base, TDessin& dessin);
// Releases gKIVList in the shared context.
void LibererKIVList();
// The window's state before each of its frames (the context is shared
// with the views, whose frames set their own): clear colour, depth test,
// lighting, smoothing as the settings say, filled faces.
void PrepareFenetreGL(BaseDD& base, TDessin& dessin);
// The matrices of the context's current viewpoint over the box from `bas`
// to `haut`.
void MatricesFenetreGL(TDessin& dessin, int32_t largeur, int32_t hauteur, const XPoint3& bas, const XPoint3& haut);
// One frame of the window: cleared, green, gKIVList called, flushed; the
// OpenGL error, which clears it.
GLenum Draw();

// What the last frame found, for inspection: list base, list index and
// list mode.
extern int32_t gListeBaseGL;
extern int32_t gListeIndexGL;
extern int32_t gListeModeGL;

}  // namespace kiv::views
