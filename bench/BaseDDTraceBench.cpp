// Full redraws of a database through the drawing walk and the 3D context
// onto a 2000 x 2000 backing image:
//   - a plan of 100,000 elements (rooms of two walls, one with a door, two
//     segments, a text and a contour, half of those hatched and half
//     filled);
//   - 1,000,000 segments, each redraw followed by raw QPainter drawing the
//     same lines with the same pen into an image of the same kind (their
//     device ends computed beforehand), so that the cost of the walk, the
//     element operations, clipping and projection shows against the bare
//     drawing in the same run, and both pictures are compared.
// Reports elements per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Bloc.h"
#include "elements/Contour.h"
#include "elements/Ouv.h"
#include "elements/Segment3.h"
#include "elements/ServicesElementsKiv.h"
#include "elements/StyleHachure.h"
#include "elements/StylesAnnexes.h"
#include "elements/Texte.h"
#include "fakes/GrilleSegments.h"
#include "platform/qt/MiseEnPageTexteQt.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

namespace {

constexpr int kCote = 2000;
// Rooms of seven elements each: 100,002 elements.
constexpr uint32_t kNbPieces = 14286;

// The process-wide set-up: a GUI application for the fonts, the element
// kinds and style lists, the text layout and the context converters.
struct Systeme {
    Systeme() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        kiv::elements::EnregistrerListesStyles();
        kiv::elements::InstallerElements();
        kiv::elements::InstallerTextes();
        kiv::platform::SetMiseEnPageTexte(&miseEnPage);
        kiv::views::InstallerDessin();
    }
    int argc = 1;
    char nom[8] = "bench";
    char* argv[2] = {nom, nullptr};
    std::unique_ptr<QGuiApplication> app;
    kiv::qt::MiseEnPageTexteQt miseEnPage;
};

Systeme& LeSysteme() {
    static Systeme s;
    return s;
}

uint32_t Ajoute(BaseDD& base, ElemBase* e) {
    base.AjouterElement(e, 0, 0);
    const uint32_t id = e->GetID();
    base.Unlock();
    return id;
}

void Segment(BaseDD& base, const XPoint3& a, const XPoint3& b) {
    Segment3* s = base.Nouveau<Segment3>();
    s->ISegment3(a, b, &base, nullptr);
    Ajoute(base, s);
}

// A door 800 wide in the wall, replayed from its history as the opening tool
// builds it (a point on the wall's first face, width, height, sill, face).
void Porte(BaseDD& base, uint32_t mur, const XPoint3& point) {
    const double params[5] = {800, 2100, 0, 0, 2};
    Ouv* o = base.Nouveau<Ouv>(1, 5);
    o->IOuv(&base, nullptr, 0, mur);
    Historique* h = nullptr;
    if (o->GetNewHistorique(&h, 1100, 1, 5) != 0)
        std::abort();
    PntC c;
    c.Init(&point);
    h->SetPntC(c, 1);
    for (uint32_t i = 0; i < 5; ++i)
        h->SetParam(params[i], i + 1);
    if (o->ExecuteHistos() != 0)
        std::abort();
    Ajoute(base, o);
    base.GetElem(mur)->MiseAJourFamille(0);
    base.Unlock();
}

// A plan about 170 m square: rooms on a 1.4 m grid, each with two walls, a
// door, two segments, a text and a contour.
std::unique_ptr<BaseDD> Plan() {
    LeSysteme();
    std::unique_ptr<BaseDD> base(new BaseDD());
    base->IBaseDD(nullptr, 0, 1);
    auto* styles = static_cast<STxtListe*>(base->GetListeStyleTxt());
    const uint32_t style =
        styles->AddStyleTexte(0, "Plan", 300, 400, 1.0, 0, 1, 1, "Helvetica", "Arial");
    styles->Unlock();
    auto* hachures = static_cast<SHachureListe*>(base->GetListeHachure());
    const double reels[6] = {500, 500, 0, 0, 500, 500};
    const uint32_t hachure = hachures->AddStyleHachure(0, 1, "H", 0.785, 250, 0, 0, 0, 0x008000, 0,
                                                       "A", 1, reels, 0, nullptr);
    hachures->Unlock();
    const uint32_t tailleContour = uint32_t(sizeof(Contour)) + 4 + 4 * 24;
    for (uint32_t i = 0; i < kNbPieces; ++i) {
        const double x = double(i % 141) * 1400.0 - 100000.0;
        const double y = double(i / 141) * 1400.0 - 100000.0;
        for (int m = 0; m < 2; ++m) {
            const XPoint3 bas[4] = {{x, y, 0},
                                    {m == 0 ? x + 1400 : x + 20, m == 0 ? y : y + 1400, 0},
                                    {m == 0 ? x + 1400 : x + 20, m == 0 ? y + 20 : y + 1400, 0},
                                    {m == 0 ? x : x, m == 0 ? y + 20 : y + 1400, 0}};
            const XPoint3 haut[4] = {bas[0] + XVecteur3(0, 0, 2500), bas[1] + XVecteur3(0, 0, 2500),
                                     bas[2] + XVecteur3(0, 0, 2500),
                                     bas[3] + XVecteur3(0, 0, 2500)};
            Bloc* b = base->Nouveau<Bloc>();
            b->IBloc(bas, haut, base.get(), nullptr, 9);
            const uint32_t mur = Ajoute(*base, b);
            if (m == 0)
                Porte(*base, mur, {x + 700, y, 1000});
        }
        Segment(*base, {x + 100, y + 100, 0}, {x + 1200, y + 900, 0});
        Segment(*base, {x + 1200, y + 100, 0}, {x + 100, y + 900, 0});
        Texte* t = base->Nouveau<Texte>();
        t->IElemBase(base.get(), nullptr);
        t->SetTexte(u"Chambre " + std::u16string(1, char16_t(u'A' + i % 26)));
        t->SetOrigine({x + 150, y + 1000, 0});
        t->SetVecHauteur({0, 150, 0});
        t->SetVecLargeur({150, 0, 0});
        t->SetStyleIndex(style);
        Ajoute(*base, t);
        auto* c = ::new (base->GetNouveau(tailleContour)) Contour();
        c->SetTaille(tailleContour);
        c->SetTailleMax(tailleContour);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(Contour::kFerme | Contour::kTrace | Contour::kRempli |
                  (i % 2 ? Contour::kCouleurPleine : 0));
        c->AddNewType(Contour::kPoints, 4);
        c->AddPt({x + 50, y + 50, 0});
        c->AddPt({x + 1300, y + 50, 0});
        c->AddPt({x + 1300, y + 1300, 0});
        c->AddPt({x + 50, y + 1300, 0});
        c->SetBrosse(hachure);
        c->SetCouleurInt(0xFFE0A0);
        c->CalculNormal();
        c->CalculEncombrement();
        Ajoute(*base, c);
    }
    return base;
}

std::unique_ptr<BaseDD> MillionSegments() {
    LeSysteme();
    std::unique_ptr<BaseDD> base(new BaseDD());
    base->IBaseDD(nullptr, 0, 1);
    std::mt19937 g(34);
    std::uniform_real_distribution<double> xy(-100000, 100000), d(-3000, 3000);
    for (int i = 0; i < 1000000; ++i) {
        const XPoint3 a(xy(g), xy(g), 0);
        Segment(*base, a, XPoint3(a.x + d(g), a.y + d(g), 0));
    }
    return base;
}

void BM_RedessinPlan100000Elements(benchmark::State& state) {
    static std::unique_ptr<BaseDD> base = Plan();
    VuePlan vue(*base, kCote);
    for (auto _ : state) {
        vue.Redessiner(*base);
        benchmark::DoNotOptimize(vue.image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(base->GetNbElem()));
}
BENCHMARK(BM_RedessinPlan100000Elements)->Unit(benchmark::kMillisecond);

BaseDD& Million() {
    static std::unique_ptr<BaseDD> base = MillionSegments();
    return *base;
}

// Each redraw of the million segments is followed, untimed, by raw QPainter
// drawing the same lines (their device ends computed once by the same view,
// each line from the end the view starts it at)
// with the pen the redraw drew them with, all in one call, into an image of
// the same kind: no walk, no clipping, no projection. The counters give both
// times of the same run, their ratio, and whether both pictures are the
// same (`differing_px` counts the pixels that are not).
void BM_Redessin1000000Segments(benchmark::State& state) {
    BaseDD& base = Million();
    VuePlan vue(base, kCote);
    std::vector<QLineF> lignes;
    lignes.reserve(base.GetNbElem());
    for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
        auto* s = static_cast<Segment3*>(base.GetElem(i));
        DevPointReel d[2];
        // From the end the view starts a segment at: the smaller in x,
        // then y, then z.
        const XPoint3 a = s->GetPt1(), b = s->GetPt2();
        const bool aPremier = a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z <= b.z);
        const XPoint3 p[2] = {aPremier ? a : b, aPremier ? b : a};
        vue.dessin.User3ToDeviceCoord(p, d, 2);
        lignes.emplace_back(d[0].x, d[0].y, d[1].x, d[1].y);
    }
    base.Unlock();
    QImage brute = CreerImageDessin(kCote, kCote, 1.0);
    double redessin = 0, qpainter = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        vue.Redessiner(base);
        benchmark::DoNotOptimize(vue.image.constBits());
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        const auto t2 = std::chrono::steady_clock::now();
        brute.fill(Qt::white);
        QPainter painter(&brute);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(vue.surface.GetPlume());
        painter.drawLines(lignes.data(), static_cast<int>(lignes.size()));
        painter.end();
        benchmark::DoNotOptimize(brute.constBits());
        const auto t3 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        redessin += std::chrono::duration<double>(t1 - t0).count();
        qpainter += std::chrono::duration<double>(t3 - t2).count();
    }
    int64_t differents = 0;
    for (int y = 0; y < brute.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(vue.image.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(brute.constScanLine(y));
        for (int x = 0; x < brute.width(); ++x)
            differents += a[x] != b[x] ? 1 : 0;
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations() * int64_t(base.GetNbElem()));
    state.counters["redraw_ms"] = 1000 * redessin / n;
    state.counters["qpainter_ms"] = 1000 * qpainter / n;
    state.counters["ratio"] = qpainter > 0 ? redessin / qpainter : 0;
    state.counters["same_image"] = differents == 0 ? 1 : 0;
    state.counters["differing_px"] = double(differents);
}
BENCHMARK(BM_Redessin1000000Segments)->Unit(benchmark::kMillisecond);

}  // namespace
