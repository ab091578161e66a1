// The OpenGL calls of the views, as one table of virtual operations.
//
// The OpenGL visitors and the display lists of a view issue every call
// through the table in use: by default the system's OpenGL (compatibility
// profile) and GLU, called in whatever context is current; tests put a
// table of their own in its place to record the calls.
#pragma once

#include <GL/gl.h>

#include <cstdint>

namespace kiv::views {

class InterfaceGL {
public:
    virtual ~InterfaceGL() = default;

    virtual void Begin(GLenum mode) = 0;
    virtual void End() = 0;
    virtual void Vertex3d(double x, double y, double z) = 0;
    virtual void Normal3d(double x, double y, double z) = 0;
    virtual void Color3us(uint16_t r, uint16_t g, uint16_t b) = 0;
    virtual void TexCoord2f(float s, float t) = 0;
    virtual void LineWidth(float largeur) = 0;
    virtual void LineStipple(int facteur, uint16_t motif) = 0;
    virtual void DepthMask(bool ecrire) = 0;
    virtual void Enable(GLenum cap) = 0;
    virtual void Disable(GLenum cap) = 0;
    virtual void Materialfv(GLenum face, GLenum nom, const float* valeurs) = 0;
    virtual void Materialf(GLenum face, GLenum nom, float valeur) = 0;
    virtual void Lightfv(GLenum lumiere, GLenum nom, const float* valeurs) = 0;
    virtual void Lightf(GLenum lumiere, GLenum nom, float valeur) = 0;
    virtual void LightModeli(GLenum nom, int valeur) = 0;
    virtual void ColorMaterial(GLenum face, GLenum mode) = 0;
    virtual void PolygonMode(GLenum face, GLenum mode) = 0;
    virtual void MatrixMode(GLenum mode) = 0;
    virtual void LoadMatrixd(const double* m) = 0;
    virtual void MultMatrixd(const double* m) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Scaled(double x, double y, double z) = 0;
    virtual void ClearColor(float r, float g, float b, float a) = 0;
    virtual void Clear(GLbitfield masque) = 0;
    virtual void ClipPlane(GLenum plan, const double* equation) = 0;
    virtual void Viewport(int x, int y, int largeur, int hauteur) = 0;
    virtual uint32_t GenLists(int n) = 0;
    virtual void NewList(uint32_t liste, GLenum mode) = 0;
    virtual void EndList() = 0;
    virtual void CallList(uint32_t liste) = 0;
    virtual void DeleteLists(uint32_t liste, int n) = 0;
    virtual void GetIntegerv(GLenum nom, int* valeurs) = 0;
    virtual void PixelStorei(GLenum nom, int valeur) = 0;
    virtual void TexParameteri(GLenum cible, GLenum nom, int valeur) = 0;
    virtual void TexEnvi(GLenum cible, GLenum nom, int valeur) = 0;
    // gluBuild2DMipmaps of an RGBA image of 8-bit components.
    virtual void Build2DMipmaps(int largeur, int hauteur, const uint8_t* pixels) = 0;
    virtual void Flush() = 0;
    virtual GLenum GetError() = 0;
};

// The table in use; the system's OpenGL unless another was installed.
InterfaceGL& GL();
// The object stays owned by the caller; nullptr restores the system's.
void SetInterfaceGL(InterfaceGL* table);
// The system's OpenGL and GLU.
InterfaceGL& InterfaceGLSysteme();

}  // namespace kiv::views
