// Drawings for the benchmarks: a database of n segments on a grid (rows of
// 1000, each segment with its own length), and a plan view of a whole
// database onto a square backing image.
#pragma once

#include <cstdint>
#include <memory>

#include <QImage>

#include "database/BaseDD.h"
#include "elements/Segment3.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

inline std::unique_ptr<BaseDD> GrilleSegments(int64_t n) {
    auto base = std::make_unique<BaseDD>();
    base->IBaseDD(nullptr, 0, 1);
    for (int64_t i = 0; i < n; ++i) {
        Segment3* s = base->Nouveau<Segment3>();
        s->IElemBase(base.get(), nullptr);
        const double x = double(i % 1000) * 1000.0, y = double(i / 1000) * 1000.0;
        s->SetPt1(XPoint3(x, y, 0.0));
        s->SetPt2(XPoint3(x + 700.0 + double(i % 7), y + 300.0, 0.0));
        base->AjouterElement(s, 0, 0);
    }
    base->Unlock();
    base->CalculEncombrement(true);
    return base;
}

// A plan view of the whole database onto a cote x cote image.
struct VuePlan {
    VuePlan(BaseDD& base, int cote) : image(CreerImageDessin(cote, cote, 1.0)), surface(&image) {
        dessin.ITDessinDevice(nullptr, 0, 0);
        dessin.SetDrawArea(cote, cote);
        dessin.GetDrawPort(&surface, 0);
        Photo p = dessin.GetPhoto(0);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetEchelle(1, 100);
        dessin.SelectPhoto(0, p);
        dessin.SetAutoScale(&base);
    }
    void Redessiner(BaseDD& base) {
        dessin.GetDessinBDD().BeginDrawing(1);
        base.Trace(&dessin, nullptr, 1);
        dessin.GetDessinBDD().EndDrawing(&base);
    }
    QImage image;
    SurfaceQImage surface;
    TDessin dessin;
};
