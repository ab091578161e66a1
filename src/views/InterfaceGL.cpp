/*
 * Forwards each operation of the table to the OpenGL or GLU function that does it, and keeps the
 * choice of which table is in use. Callers go through GL(), which looks at one file-level pointer
 * and falls back on the system table when that pointer is null. SetInterfaceGL changes the pointer
 * and nothing else, so no OpenGL state is touched by a change of table.
 */
#include "views/InterfaceGL.h"

#include <GL/glu.h>

namespace kiv::views {

namespace {

// Holds no state of its own: what a call changes lives in the current OpenGL context, so one
// shared object serves all callers. Pointers are passed on as they come.
class SystemeGL final : public InterfaceGL {
public:
    void Begin(GLenum mode) override { glBegin(mode); }
    void End() override { glEnd(); }
    void Vertex3d(double x, double y, double z) override { glVertex3d(x, y, z); }
    void Normal3d(double x, double y, double z) override { glNormal3d(x, y, z); }
    void Color3us(uint16_t r, uint16_t g, uint16_t b) override { glColor3us(r, g, b); }
    void TexCoord2f(float s, float t) override { glTexCoord2f(s, t); }
    void LineWidth(float largeur) override { glLineWidth(largeur); }
    void LineStipple(int facteur, uint16_t motif) override { glLineStipple(facteur, motif); }
    void Enable(GLenum cap) override { glEnable(cap); }
    void Disable(GLenum cap) override { glDisable(cap); }
    void Materialfv(GLenum face, GLenum nom, const float* valeurs) override { glMaterialfv(face, nom, valeurs); }
    void Materialf(GLenum face, GLenum nom, float valeur) override { glMaterialf(face, nom, valeur); }
    void Lightfv(GLenum lumiere, GLenum nom, const float* valeurs) override { glLightfv(lumiere, nom, valeurs); }
    void Lightf(GLenum lumiere, GLenum nom, float valeur) override { glLightf(lumiere, nom, valeur); }
    void LightModeli(GLenum nom, int valeur) override { glLightModeli(nom, valeur); }
    void ColorMaterial(GLenum face, GLenum mode) override { glColorMaterial(face, mode); }
    void PolygonMode(GLenum face, GLenum mode) override { glPolygonMode(face, mode); }
    void MatrixMode(GLenum mode) override { glMatrixMode(mode); }
    // As glLoadMatrixd expects, m holds 16 doubles column by column; the translation is in m[12]
    // to m[14].
    void LoadMatrixd(const double* m) override { glLoadMatrixd(m); }
    void MultMatrixd(const double* m) override { glMultMatrixd(m); }
    void PushMatrix() override { glPushMatrix(); }
    void PopMatrix() override { glPopMatrix(); }
    void Scaled(double x, double y, double z) override { glScaled(x, y, z); }
    void ClearColor(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
    void Clear(GLbitfield masque) override { glClear(masque); }
    void ClipPlane(GLenum plan, const double* equation) override { glClipPlane(plan, equation); }
    void Viewport(int x, int y, int largeur, int hauteur) override { glViewport(x, y, largeur, hauteur); }
    // The n names are consecutive, starting at the returned one; 0 means that none were made.
    uint32_t GenLists(int n) override { return glGenLists(n); }
    void NewList(uint32_t liste, GLenum mode) override { glNewList(liste, mode); }
    void EndList() override { glEndList(); }
    void CallList(uint32_t liste) override { glCallList(liste); }
    void DeleteLists(uint32_t liste, int n) override { glDeleteLists(liste, n); }
    // The number of integers written depends on nom, and valeurs must have room for them:
    // GL_VIEWPORT, for one, writes four.
    void GetIntegerv(GLenum nom, int* valeurs) override { glGetIntegerv(nom, valeurs); }
    void DepthMask(bool ecrire) override { glDepthMask(ecrire ? GL_TRUE : GL_FALSE); }
    void PixelStorei(GLenum nom, int valeur) override { glPixelStorei(nom, valeur); }
    void TexParameteri(GLenum cible, GLenum nom, int valeur) override { glTexParameteri(cible, nom, valeur); }
    void TexEnvi(GLenum cible, GLenum nom, int valeur) override { glTexEnvi(cible, nom, valeur); }
    // Loads the texture bound to GL_TEXTURE_2D, reading the pixels under the unpack settings last
    // given through PixelStorei.
    void Build2DMipmaps(int largeur, int hauteur, const uint8_t* pixels) override {
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, largeur, hauteur, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    void Flush() override { glFlush(); }
    // Reading an error flag also clears it, so a second call does not give the same error again.
    GLenum GetError() override { return glGetError(); }
};

// Not owned; null selects the system table.
InterfaceGL* gTable = nullptr;

}  // namespace

InterfaceGL& InterfaceGLSysteme() {
    static SystemeGL systeme;
    return systeme;
}

// The pointer is read at each call, so a change shows at the next GL(); a reference kept from
// before still leads to the former table.
InterfaceGL& GL() {
    return gTable != nullptr ? *gTable : InterfaceGLSysteme();
}

void SetInterfaceGL(InterfaceGL* table) {
    gTable = table;
}

}  // namespace kiv::views
