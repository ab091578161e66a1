// A drawing context for the benchmarks that only counts what it is given:
// texts with characters, segments and markers.
#pragma once

#include "database/DessinBDD.h"

// Elements draw into this through the handle from AsTDessin, which Convertir, once installed as
// the converter, turns back into the same object; most overrides do nothing.
class DessinCompteur : public kiv::database::DessinBDD {
public:
    // The counts are never reset here, so they add up over all redraws, and Retracer divides by
    // the iterations.
    uint64_t textes = 0;
    uint64_t segments = 0;
    uint64_t marqueurs = 0;
    void SelectPen(int16_t, int16_t, uint32_t) override {}
    void SelectBrush(uint32_t, uint32_t) override {}
    void RestartDash() override {}
    int16_t SetWrMode(int16_t m) override { return m; }
    void StartPath() override {}
    void EndPath() override {}
    bool UseOpenGL() override { return false; }
    void DrawMarker(const XPoint3*, int16_t, uint32_t) override { ++marqueurs; }
    void DrawSeg(const XPoint3*, const XPoint3*, unsigned char) override { ++segments; }
    void DrawCercle(const XPoint3&, const XPoint3&, const XPoint3&, bool) override {}
    void DrawText(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                  const char* t) override {
        // The comparison adds 0 or 1 whatever the length: "" adds 0, "abc" adds 1. The pointer
        // must not be null.
        textes += t[0] != '\0';
    }
    void EncombrementText(const XPoint3&, const XVecteur3&, const XVecteur3&, double, const char*,
                          XPoint3*, XPoint3*) override {}
    void GetPlanTravail(XPoint3& o, XVecteur3& n) override {
        o = XPoint3(0, 0, 0);
        n = XVecteur3(0, 0, 1);
    }
    bool EstCache(const XPoint3&) override { return false; }
    ProcDessin* GetProcDessin() override { return nullptr; }
    bool ModeImmediat() override { return false; }
    uint32_t GenListeGL() override { return 0; }
    void NewListeGL(uint32_t) override {}
    void EndListeGL() override {}
    void BeginDrawing(int16_t) override {}
    void EndDrawing(BaseDD*) override {}

    // The inner cast reaches the DessinBDD base first, so that Convertir gets back exactly that
    // address; the result is a handle, not a real TDessin.
    TDessin* AsTDessin() { return reinterpret_cast<TDessin*>(static_cast<DessinBDD*>(this)); }
    // Valid only for pointers that AsTDessin made.
    static DessinBDD* Convertir(TDessin* t) { return reinterpret_cast<DessinBDD*>(t); }
};
