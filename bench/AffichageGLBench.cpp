// OpenGL frames of a plan of 100,000 walls in a 256 x 256 view (small, so
// that Mesa's pixel work does not hide the cost of the lists):
//   - the first frame, which records every element's display lists;
//   - a frame after one wall changed, which records that wall's lists and
//     the database list again and calls the others;
//   - a frame after nothing changed, with the work plane moved, which
//     records every work-plane list again.
// On an X server (DISPLAY set) the frames go through Mesa; without one the
// OpenGL calls go to a table that does nothing, and the label says so.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <memory>

#include "database/BaseDD.h"
#include "elements/Bloc.h"
#include "elements/ServicesElementsKiv.h"
#include "perspective/BlocPers.h"
#include "perspective/InitPers.h"
#include "perspective/PFace4.h"
#include "perspective/PFace4Bloc.h"
#include "views/InterfaceGL.h"
#include "views/SurfaceGL.h"
#include "views/SurfaceQImage.h"
#include "views/TDessin.h"

namespace {

// Times whole frames of one scene seen from one camera, changing only what is marked as out of
// date between frames. Systeme does the process-wide set-up once and picks real or null OpenGL;
// Murs calls it before building the scene, and LaBase keeps that scene for the three benchmarks.
// Each benchmark then makes its own Vue and draws through Vue::Image. The database outlasts a
// benchmark, so each one brings it to its starting state: the first flags every wall, the two
// others draw an untimed frame before their loop.
constexpr int kCote = 256;
constexpr uint32_t kNbMurs = 100000;

// OpenGL that does nothing but hand out list numbers.
class GLNul final : public kiv::views::InterfaceGL {
public:
    void Begin(GLenum) override {}
    void End() override {}
    void Vertex3d(double, double, double) override {}
    void Normal3d(double, double, double) override {}
    void Color3us(uint16_t, uint16_t, uint16_t) override {}
    void TexCoord2f(float, float) override {}
    void LineWidth(float) override {}
    void LineStipple(int, uint16_t) override {}
    void DepthMask(bool) override {}
    void Enable(GLenum) override {}
    void Disable(GLenum) override {}
    void Materialfv(GLenum, GLenum, const float*) override {}
    void Materialf(GLenum, GLenum, float) override {}
    void Lightfv(GLenum, GLenum, const float*) override {}
    void Lightf(GLenum, GLenum, float) override {}
    void LightModeli(GLenum, int) override {}
    void ColorMaterial(GLenum, GLenum) override {}
    void PolygonMode(GLenum, GLenum) override {}
    void MatrixMode(GLenum) override {}
    void LoadMatrixd(const double*) override {}
    void MultMatrixd(const double*) override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void Scaled(double, double, double) override {}
    void ClearColor(float, float, float, float) override {}
    void Clear(GLbitfield) override {}
    void ClipPlane(GLenum, const double*) override {}
    void Viewport(int, int, int, int) override {}
    // Gives out the first of n consecutive numbers and moves past them: from the start,
    // GenLists(3) returns 1 and the next call returns 4. Counting starts at 1 because glGenLists
    // uses 0 to report a failure.
    uint32_t GenLists(int n) override {
        const uint32_t l = fProchaine;
        fProchaine += static_cast<uint32_t>(n);
        return l;
    }
    void NewList(uint32_t, GLenum) override {}
    void EndList() override {}
    void CallList(uint32_t) override {}
    void DeleteLists(uint32_t, int) override {}
    // One integer is written whatever the query, so the caller reads 0 and not an unset variable.
    void GetIntegerv(GLenum, int* v) override { *v = 0; }
    void PixelStorei(GLenum, int) override {}
    void TexParameteri(GLenum, GLenum, int) override {}
    void TexEnvi(GLenum, GLenum, int) override {}
    void Build2DMipmaps(int, int, const uint8_t*) override {}
    void Flush() override {}
    GLenum GetError() override { return GL_NO_ERROR; }

private:
    uint32_t fProchaine = 1;
};

// Goes with GLNul when Mesa is absent: both preparation steps report success although no context
// is made current, and showing the frame does nothing.
class SurfaceNulle final : public SurfaceGL {
public:
    bool RendreCourant() override { return true; }
    bool Preparer(int32_t, int32_t) override { return true; }
    void Echanger(SurfaceDessin*, double, double) override {}
};

// The order of the members matters. QGuiApplication keeps references to argc and argv, so these
// are declared before app and are destroyed after it.
struct Systeme {
    Systeme() {
        // Qt reads this variable when the application is constructed, so it has to be set before
        // the next statement.
        if (std::getenv("DISPLAY") == nullptr)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        kiv::elements::InstallerElements();
        kiv::views::InstallerDessin();
        InitPers();
        InstallerPFace4();
        InstallerTestsFace4Bloc();
        SetServicesBlocPers(&kiv::perspective::GetServicesBlocPersKiv());
        mesa = HasOpenGL();
        if (!mesa)
            kiv::views::SetInterfaceGL(&nul);
    }
    // The table installed may be the member nul, so it is withdrawn here, before the members are
    // destroyed.
    ~Systeme() {
        // The shared OpenGL context goes before the application.
        kiv::views::SetInterfaceGL(nullptr);
        kiv::views::LibererContexteGL();
    }
    int argc = 1;
    char nom[8] = "bench";
    char* argv[2] = {nom, nullptr};
    std::unique_ptr<QGuiApplication> app;
    GLNul nul;
    bool mesa = false;
};

// Built on the first call and destroyed at exit. Murs calls it while the static of LaBase is still
// being initialised, so Systeme is complete first and, statics being destroyed in reverse order,
// the walls go before the application.
Systeme& LeSysteme() {
    static Systeme s;
    return s;
}

// Walls 3 m long on a 4 m grid, about 1.3 km square.
std::unique_ptr<BaseDD> Murs() {
    LeSysteme();
    std::unique_ptr<BaseDD> base(new BaseDD());
    base->IBaseDD(nullptr, 0, 1);
    for (uint32_t i = 0; i < kNbMurs; ++i) {
        // Column i % 316 and row i / 316, shifted by half of 316 x 4000 to centre the grid on the
        // origin: i = 317 is column 1 of row 1, so x = y = -628000. The walls fill 316 rows and
        // leave 144 for one more.
        const double x = double(i % 316) * 4000.0 - 632000.0;
        const double y = double(i / 316) * 4000.0 - 632000.0;
        const XPoint3 bas[4] = {{x, y, 0}, {x + 3000, y, 0}, {x + 3000, y + 200, 0}, {x, y + 200, 0}};
        // Each upper corner stands 2500 above the lower corner of the same index.
        const XPoint3 haut[4] = {bas[0] + XVecteur3(0, 0, 2500), bas[1] + XVecteur3(0, 0, 2500),
                                 bas[2] + XVecteur3(0, 0, 2500), bas[3] + XVecteur3(0, 0, 2500)};
        Bloc* b = base->Nouveau<Bloc>();
        b->IBloc(bas, haut, base.get(), nullptr, 9);
        base->AjouterElement(b, 0, 0);
        base->Unlock();
    }
    return base;
}

// surface takes the address of image, so image is declared first; dessin, which is given the
// surface, comes last and is destroyed first.
struct Vue {
    explicit Vue(BaseDD& base) : image(CreerImageDessin(kCote, kCote, 1.0)), surface(&image) {
        dessin.ITDessinDevice(nullptr, 0, 0);
        dessin.SetDrawArea(kCote, kCote);
        dessin.GetDrawPort(&surface, 0);
        dessin.SetModeAffichage(2);
        // Follows the choice made in Systeme, so that the null surface and the null table are used
        // together.
        if (!LeSysteme().mesa)
            dessin.SetSurfaceGL(std::make_unique<SurfaceNulle>());
        // p is a local Photo: the target and the observer are set on it and reach the view through
        // SelectPhoto. It aims at the origin, the centre of the grid.
        Photo p = dessin.GetPhoto(1);
        p.SetCible(XPoint3(0, 0, 0));
        p.SetObs(XPoint3(-1000000, -2000000, 1500000));
        dessin.SelectPhoto(1, p);
        dessin.SetAutoScale(&base);
    }
    void Image(BaseDD& base) {
        dessin.GetDessinBDD().BeginDrawing(0);
        base.Trace(&dessin, nullptr, 1);
        dessin.GetDessinBDD().EndDrawing(&base);
    }
    QImage image;
    SurfaceQImage surface;
    TDessin dessin;
};

BaseDD& LaBase() {
    static std::unique_ptr<BaseDD> base = Murs();
    return *base;
}

// Counts every wall for each frame, even where one wall changed: 10 frames give 1,000,000 items.
void Label(benchmark::State& state) {
    state.SetLabel(LeSysteme().mesa ? "Mesa" : "no OpenGL: null table");
    state.SetItemsProcessed(int64_t(state.iterations()) * kNbMurs);
}

void BM_GLPremiereImage100000Murs(benchmark::State& state) {
    BaseDD& base = LaBase();
    Vue vue(base);
    const uint32_t n = base.GetNbElem();
    for (auto _ : state) {
        state.PauseTiming();
        // Identifiers run from 1 to n inclusive. Both flags are raised again before each frame,
        // outside the timing, so that every iteration measures a first frame.
        for (uint32_t i = 1; i <= n; ++i)
            base.GetElem(i)->FlagON(ElemFlag::kListeGL | ElemFlag::kListeGreenGL);
        base.Unlock();
        state.ResumeTiming();
        vue.Image(base);
    }
    Label(state);
}
BENCHMARK(BM_GLPremiereImage100000Murs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GLImageApresUnMur100000Murs(benchmark::State& state) {
    BaseDD& base = LaBase();
    Vue vue(base);
    // Pays for the first recording of the lists before the loop starts the clock.
    vue.Image(base);
    uint32_t id = 1;
    for (auto _ : state) {
        base.GetElem(id)->FlagON(ElemFlag::kModifie);
        base.Unlock();
        vue.Image(base);
        // Steps to the next wall and keeps id within 1 to the number of elements: 1 gives 2, and
        // 100000 gives 1. The ten iterations change walls 1 to 10.
        id = id % base.GetNbElem() + 1;
    }
    Label(state);
}
BENCHMARK(BM_GLImageApresUnMur100000Murs)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GLImagePlanDeTravailDeplace100000Murs(benchmark::State& state) {
    BaseDD& base = LaBase();
    Vue vue(base);
    vue.Image(base);
    for (auto _ : state) {
        // No element is flagged in this loop; this call is all that sets the frame apart from
        // drawing the same view again.
        vue.dessin.SetGreenChange(1);
        vue.Image(base);
    }
    Label(state);
}
BENCHMARK(BM_GLImagePlanDeTravailDeplace100000Murs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
