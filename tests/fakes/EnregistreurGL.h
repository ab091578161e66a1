// An OpenGL table that records every call (name and numeric arguments) in
// place of the system's, installed for the life of the object, and a view
// OpenGL context that is always ready and never shows anything.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "views/InterfaceGL.h"
#include "views/SurfaceGL.h"

// Turns OpenGL calls into data: each recorded override passes its name and numeric arguments,
// widened to double, to Note, which appends one entry to appels. Tests then query that list by
// name with De and Nombre, or by name and exact arguments with Appele. The list keeps call order,
// so sequences such as Begin, Vertex3d, End can be checked too. SurfaceGLFake works independently
// of the recorder and reports frames through a counter supplied by its creator.
struct AppelGL {
    std::string nom;
    std::vector<double> args;
};

class EnregistreurGL : public kiv::views::InterfaceGL {
public:
    // Construction installs this object globally and destruction passes nullptr, not the table
    // that was there before, so the lifetimes of two recorders must not overlap.
    EnregistreurGL() { kiv::views::SetInterfaceGL(this); }
    ~EnregistreurGL() override { kiv::views::SetInterfaceGL(nullptr); }

    std::vector<AppelGL> appels;
    // Starts at 1 because OpenGL reserves 0 as "no list".
    uint32_t prochaineListe = 1;

    // Forgets the calls but leaves prochaineListe alone, so list numbers handed out earlier are
    // not reused.
    void Vider() { appels.clear(); }
    // Calls of that name.
    std::vector<AppelGL> De(const std::string& nom) const {
        std::vector<AppelGL> r;
        for (const AppelGL& a : appels)
            if (a.nom == nom)
                r.push_back(a);
        return r;
    }
    size_t Nombre(const std::string& nom) const { return De(nom).size(); }
    // Arguments must match in number, order and exact value. Floats are widened, not rounded:
    // LineWidth(0.1f) matches {0.1f} but not {0.1}, whereas 0.5 matches either way.
    bool Appele(const std::string& nom, std::vector<double> args) const {
        return std::any_of(appels.begin(), appels.end(),
                           [&](const AppelGL& a) { return a.nom == nom && a.args == args; });
    }

    // Integer arguments need the explicit double because braces reject a narrowing conversion;
    // float to double is widening and needs none.
    void Begin(GLenum mode) override { Note("Begin", {double(mode)}); }
    void End() override { Note("End", {}); }
    void Vertex3d(double x, double y, double z) override { Note("Vertex3d", {x, y, z}); }
    void Normal3d(double x, double y, double z) override { Note("Normal3d", {x, y, z}); }
    void Color3us(uint16_t r, uint16_t g, uint16_t b) override { Note("Color3us", {double(r), double(g), double(b)}); }
    void TexCoord2f(float s, float t) override { Note("TexCoord2f", {s, t}); }
    void LineWidth(float l) override { Note("LineWidth", {l}); }
    void LineStipple(int f, uint16_t m) override { Note("LineStipple", {double(f), double(m)}); }
    void DepthMask(bool e) override { Note("DepthMask", {e ? 1.0 : 0.0}); }
    void Enable(GLenum c) override { Note("Enable", {double(c)}); }
    void Disable(GLenum c) override { Note("Disable", {double(c)}); }
    // Four floats are read whatever the parameter name, so v must point to at least four, even for
    // a property that uses fewer.
    void Materialfv(GLenum f, GLenum n, const float* v) override {
        Note("Materialfv", {double(f), double(n), v[0], v[1], v[2], v[3]});
    }
    void Materialf(GLenum f, GLenum n, float v) override { Note("Materialf", {double(f), double(n), v}); }
    void Lightfv(GLenum l, GLenum n, const float* v) override {
        Note("Lightfv", {double(l), double(n), v[0], v[1], v[2], v[3]});
    }
    void Lightf(GLenum l, GLenum n, float v) override { Note("Lightf", {double(l), double(n), v}); }
    void LightModeli(GLenum n, int v) override { Note("LightModeli", {double(n), double(v)}); }
    void ColorMaterial(GLenum f, GLenum m) override { Note("ColorMaterial", {double(f), double(m)}); }
    void PolygonMode(GLenum f, GLenum m) override { Note("PolygonMode", {double(f), double(m)}); }
    void MatrixMode(GLenum m) override { Note("MatrixMode", {double(m)}); }
    // All sixteen values are copied in memory order, so the caller may reuse its array afterwards
    // without altering the record.
    void LoadMatrixd(const double* m) override { Note("LoadMatrixd", std::vector<double>(m, m + 16)); }
    void MultMatrixd(const double* m) override { Note("MultMatrixd", std::vector<double>(m, m + 16)); }
    void PushMatrix() override { Note("PushMatrix", {}); }
    void PopMatrix() override { Note("PopMatrix", {}); }
    void Scaled(double x, double y, double z) override { Note("Scaled", {x, y, z}); }
    void ClearColor(float r, float g, float b, float a) override { Note("ClearColor", {r, g, b, a}); }
    void Clear(GLbitfield m) override { Note("Clear", {double(m)}); }
    void ClipPlane(GLenum p, const double* e) override { Note("ClipPlane", {double(p), e[0], e[1], e[2], e[3]}); }
    void Viewport(int x, int y, int l, int h) override { Note("Viewport", {double(x), double(y), double(l), double(h)}); }
    // Reserves n consecutive numbers and returns the first, as OpenGL does: on a new recorder
    // GenLists(3) returns 1 and the next call returns 4.
    uint32_t GenLists(int n) override {
        const uint32_t l = prochaineListe;
        prochaineListe += static_cast<uint32_t>(n);
        Note("GenLists", {double(n)});
        return l;
    }
    void NewList(uint32_t l, GLenum m) override { Note("NewList", {double(l), double(m)}); }
    void EndList() override { Note("EndList", {}); }
    void CallList(uint32_t l) override { Note("CallList", {double(l)}); }
    void DeleteLists(uint32_t l, int n) override { Note("DeleteLists", {double(l), double(n)}); }
    void GetIntegerv(GLenum n, int* v) override {
        *v = 0;
        Note("GetIntegerv", {double(n)});
    }
    void PixelStorei(GLenum n, int v) override { Note("PixelStorei", {double(n), double(v)}); }
    void TexParameteri(GLenum c, GLenum n, int v) override { Note("TexParameteri", {double(c), double(n), double(v)}); }
    void TexEnvi(GLenum c, GLenum n, int v) override { Note("TexEnvi", {double(c), double(n), double(v)}); }
    // Only the dimensions are kept; the pixels are never read.
    void Build2DMipmaps(int l, int h, const uint8_t*) override { Note("Build2DMipmaps", {double(l), double(h)}); }
    void Flush() override { Note("Flush", {}); }
    // Not recorded, and always clear, so a loop that drains errors ends at once without adding
    // entries.
    GLenum GetError() override { return GL_NO_ERROR; }

private:
    void Note(const char* nom, std::vector<double> args) { appels.push_back({nom, std::move(args)}); }
};

// A view OpenGL context that is always ready; it counts the frames shown.
class SurfaceGLFake : public SurfaceGL {
public:
    // The counter belongs to the caller and must outlive this object; with the default null,
    // frames are simply not counted.
    explicit SurfaceGLFake(int* echanges = nullptr) : fEchanges(echanges) {}
    bool RendreCourant() override { return true; }
    bool Preparer(int32_t, int32_t) override { return true; }
    void Echanger(SurfaceDessin*, double, double) override {
        if (fEchanges != nullptr)
            ++*fEchanges;
    }

private:
    int* fEchanges;
};
