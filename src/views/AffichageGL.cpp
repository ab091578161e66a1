/*
 * Draws a database through OpenGL display lists. FlushGL is the full redraw: it prepares the
 * surface, sets matrices and lighting, rebuilds the lists flagged as out of date, calls them and
 * swaps the buffers. CreerGL first has a visitor trace the element lists, then compiles the
 * database list, whose content CreateGL emits as calls to them. Init_KiV, PrepareFenetreGL,
 * MatricesFenetreGL and Draw serve a second path, built on the single global list gKIVList. Both
 * paths work on the state of the current context, so the order of calls matters.
 */
#include "views/AffichageGL.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcDessin.h"
#include "database/ProcExplose.h"
#include "database/TraceFamille.h"
#include "foundation/Chaine.h"
#include "values/PreferenceDoc.h"
#include "values/ProjParam.h"
#include "values/Trame.h"
#include "views/Couleur.h"
#include "views/InterfaceGL.h"
#include "views/ProcDessinGL.h"
#include "views/SurfaceGL.h"
#include "views/TDessin.h"
#include "views/TrameDessin.h"

namespace kiv::views {

// List state that FlushGL reads back from OpenGL just before it calls the database list.
int32_t gListeBaseGL = 0;
int32_t gListeIndexGL = 0;
int32_t gListeModeGL = 0;

namespace {

// The lists of a database beside its own, in its four view slots.
enum { kListeTrame = 0, kListeFeedback = 1, kListeBoite = 2, kListeReserve = 3 };

// Bits 5 to 9. Appele wants all five set, so flags of 0x1E0, with bit 9 missing, leave the element
// out.
constexpr uint32_t kVisible = 0x3E0;
constexpr uint32_t kCache = 0x800;
constexpr double kLimite = 1e20;

// Whether the database list calls the element.
bool Appele(const ElemBase& e) {
    return (e.GetFlags() & kVisible) == kVisible && e.GetIDPere() == 0 && e.GetIDMere() == 0 &&
           (e.GetFlags() & kCache) == 0;
}

// Returns a reference, either into the document's preferences or to a static default that outlives
// the call, so the result must not be kept after the preferences go away.
const OpenGLParam& Reglages(TDessin& dessin) {
    PreferenceDoc* prefs = dessin.GetPreference();
    if (prefs != nullptr && prefs->fOpenGLParam != nullptr)
        return *prefs->fOpenGLParam;
    static const OpenGLParam defaut;
    return defaut;
}

void CouleurFond(BaseDD& base) {
    // The mask keeps the low 24 bits of the colour. RGBColor components run to 65535, so the
    // division brings them into the 0 to 1 range ClearColor takes.
    const RGBColor c = BColor2RGBColor(base.GetCouleurFond() & 0xFFFFFF);
    GL().ClearColor(c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f, 1.0f);
}

double Borne(double v) {
    return std::clamp(v, -kLimite, kLimite);
}

// The modelview and projection matrices of the context's current viewpoint
// over the box from `bas` to `haut`; the modelview one is left current.
void MatricesPhoto(TDessin& dessin, const Photo& photo, int32_t largeur, int32_t hauteur, const XPoint3& bas,
                   const XPoint3& haut) {
    InterfaceGL& gl = GL();
    double m[16];
    const auto genre = static_cast<uint32_t>(dessin.GetIndexPhoto());
    gl.MatrixMode(GL_MODELVIEW);
    photo.MatriceVue(genre, m);
    gl.LoadMatrixd(m);
    gl.MatrixMode(GL_PROJECTION);
    photo.MatriceProjection(genre, largeur, hauteur, bas, haut, m);
    gl.LoadMatrixd(m);
    gl.MatrixMode(GL_MODELVIEW);
}

}  // namespace

// Must run with the viewpoint's modelview matrix loaded, because OpenGL transforms the light
// position by the matrix current at the Lightfv call.
void SetLighting(const OpenGLParam& r, TDessin& dessin) {
    const Photo photo = dessin.GetCurrentPhoto();
    // Twice the drawing scale, or 1 when the denominator is 0: a scale of 1/2 gives 1.0, 1/1 gives
    // 2.0. It multiplies the diffuse and specular light and divides the linear attenuation; the
    // ambient light does not depend on it.
    const double s = photo.GetDenominateur() != 0
                         ? 2.0 * photo.GetNumerateur() / photo.GetDenominateur()
                         : 1.0;
    // A fourth coordinate of 0 makes the light directional, as if infinitely far; 1 places it at
    // the point itself.
    const float position[4] = {static_cast<float>(r.fLumiereX.Get()), static_cast<float>(r.fLumiereY.Get()),
                               static_cast<float>(r.fLumiereZ.Get()), r.fInfini != 0 ? 0.0f : 1.0f};
    const auto a = static_cast<float>(r.fAmbiante.Get());
    const auto d = static_cast<float>(r.fDiffuse.Get() * s);
    const auto p = static_cast<float>(r.fSpeculaire.Get() * s);
    const float ambiante[4] = {a, a, a, 1.0f};
    const float diffuse[4] = {d, d, d, 1.0f};
    const float speculaire[4] = {p, p, p, 1.0f};
    InterfaceGL& gl = GL();
    gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 0);
    gl.Lightfv(GL_LIGHT0, GL_POSITION, position);
    gl.Lightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    gl.Lightfv(GL_LIGHT0, GL_AMBIENT, ambiante);
    gl.Lightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, static_cast<float>(r.fLigne.Get() / s / 100000.0));
    gl.Lightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, static_cast<float>(r.fConstante.Get()));
    gl.Lightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
    // The tracked properties are chosen before GL_COLOR_MATERIAL is enabled, since enabling it
    // copies the current colour into them at once. Specular is not tracked and so is set
    // separately.
    gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, speculaire);
    gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, static_cast<float>(r.fBrillance.Get()));
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.Enable(GL_LIGHT0);
    gl.Enable(GL_LIGHTING);
    gl.Enable(GL_COLOR_MATERIAL);
    gl.Enable(GL_LINE_SMOOTH);
}

// Returns 1 when the drawing was made or when feedback is in progress, in which case nothing is
// touched; 0 when there is no surface or it cannot be prepared.
int16_t FlushGL(BaseDD& base, TDessin& dessin) {
    if (dessin.FeedbackEnCours())
        return 1;
    SurfaceGL* surface = dessin.GetSurfaceGL();
    int32_t largeur = 0, hauteur = 0;
    dessin.GetGLWidthHeight(&largeur, &hauteur);
    if (surface == nullptr || !surface->Preparer(largeur, hauteur))
        return 0;
    InterfaceGL& gl = GL();
    // Reserves the view lists still missing and compiles each one empty, so calling it before it
    // is filled draws nothing. A slot stays 0 when GenLists fails and is tried again at the next
    // redraw.
    for (int i = kListeTrame; i <= kListeReserve; ++i) {
        if (base.GetGLListeVue(i) != 0)
            continue;
        const uint32_t n = gl.GenLists(1);
        if (n != 0) {
            gl.NewList(n, GL_COMPILE);
            gl.EndList();
        }
        base.SetGLListeVue(i, n);
    }
    const OpenGLParam& reglages = Reglages(dessin);
    const Photo photo = dessin.GetCurrentPhoto();

    XPoint3 bas, haut;
    // The bounding box is recomputed only when there is none or when it is reduced to a point.
    if (!base.GetEncombrement(&bas, &haut) || bas == haut) {
        base.CalculEncombrement(false);
        base.GetEncombrement(&bas, &haut);
    }
    // Widens the box by its own size on both sides, to three times its extent: 0 to 10 becomes -10
    // to 20. The size is taken first, because haut changes before bas is moved.
    const XVecteur3 taille = haut - bas;
    haut = haut + taille;
    bas = bas - taille;
    // Keeps the corners within 1e20 either way, so that extreme extents do not reach the matrix
    // computation.
    bas = XPoint3(Borne(bas.x), Borne(bas.y), Borne(bas.z));
    haut = XPoint3(Borne(haut.x), Borne(haut.y), Borne(haut.z));

    // Loaded before SetLighting, which needs this modelview matrix for the light position.
    MatricesPhoto(dessin, photo, largeur, hauteur, bas, haut);

    // Mode 1 draws front faces as outlines without lighting. The Disable calls are needed because
    // the context keeps what SetLighting enabled in an earlier redraw.
    if (dessin.GetModeAffichage() == 1) {
        gl.PolygonMode(GL_FRONT, GL_LINE);
        gl.Disable(GL_LIGHT0);
        gl.Disable(GL_LIGHTING);
        gl.Disable(GL_COLOR_MATERIAL);
        gl.Disable(GL_LINE_SMOOTH);
    } else {
        SetLighting(reglages, dessin);
    }
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_POLYGON_SMOOTH);
    // The clear colour must be set before Clear, which uses it.
    CouleurFond(base);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Lists are rebuilt only when flagged, and before they are called below; otherwise a redraw
    // just replays the existing ones.
    if (base.GLAFaire())
        CreerGL(base, dessin);
    if (base.GLTrameAFaire())
        CreerTrameGL(base, dessin);

    PreferenceDoc* prefs = dessin.GetPreference();
    const bool grille = prefs != nullptr && prefs->fTrame != nullptr && prefs->fTrame->fVisible != 0;
    if (grille && base.GetGLListeVue(kListeTrame) != 0)
        gl.CallList(base.GetGLListeVue(kListeTrame));
    if (base.GetGLListeVue(kListeFeedback) != 0)
        gl.CallList(base.GetGLListeVue(kListeFeedback));
    if (base.GLMontreBoite() && base.GetGLListeVue(kListeBoite) != 0)
        gl.CallList(base.GetGLListeVue(kListeBoite));

    gl.GetIntegerv(GL_LIST_BASE, &gListeBaseGL);
    gl.GetIntegerv(GL_LIST_INDEX, &gListeIndexGL);
    gl.GetIntegerv(GL_LIST_MODE, &gListeModeGL);
    if (base.GetGLListe() != 0)
        gl.CallList(base.GetGLListe());
    dessin.SwapBuffers();
    return 1;
}

// The element lists are traced before the database list is opened, because OpenGL does not allow
// one list to be compiled inside another. The database list refers to them by number. Returns 0
// without a surface, else 1.
int16_t CreerGL(BaseDD& base, TDessin& dessin) {
    if (dessin.GetSurfaceGL() == nullptr)
        return 0;
    InterfaceGL& gl = GL();
    CouleurFond(base);
    gl.Enable(GL_DEPTH_TEST);
    ProcDessin* visiteur = dessin.TDessin2D::GetProcDessin();
    base.SetGLNbModif(static_cast<uint32_t>(base.ModifiedCount()));
    if (visiteur != nullptr) {
        const bool planBouge = dessin.IsGreenChange();
        const uint32_t n = base.GetNbElem();
        // Only the elements the database list calls need lists: the others
        // are drawn within their family's.
        for (uint32_t i = 1; i <= n; ++i) {
            ElemBase* e = base.GetElem(i);
            if (e == nullptr || !Appele(*e))
                continue;
            // Traced when the element has no list yet or its flag asks for a new one; other lists
            // are reused.
            if (e->GetIndexGL() == 0 || e->Is(ElemFlag::kListeGL))
                e->TraceGL(visiteur);
        }
        for (uint32_t i = 1; i <= n; ++i) {
            ElemBase* e = base.GetElem(i);
            if (e == nullptr || !Appele(*e))
                continue;
            // A change reported by IsGreenChange concerns every called element, so it forces all
            // these lists to be rebuilt. The change is cleared after the loop.
            if (planBouge || e->GetIndexGreenGL() == 0 || e->Is(ElemFlag::kListeGreenGL))
                kiv::database::TraceGreenGL(*e, visiteur);
        }
        base.Unlock();
    }
    dessin.SetGreenChange(0);
    // The list number is obtained once and kept; NewList on the same number replaces the previous
    // content.
    if (base.GetGLListe() == 0)
        base.SetGLListe(gl.GenLists(1));
    if (base.GetGLListe() != 0) {
        gl.NewList(base.GetGLListe(), GL_COMPILE);
        CreateGL(base, dessin);
        gl.EndList();
    }
    base.SetGLAFaire(0);
    return 1;
}

// Runs between NewList and EndList, so the OpenGL drawing and state calls are recorded and take
// effect when the list is called.
void CreateGL(BaseDD& base, TDessin& dessin) {
    InterfaceGL& gl = GL();
    gDebug130598ObjetsDessines = 0;
    gDebug130598ObjetsNonDessines = 0;
    const int16_t clip = dessin.GetTypeClip();
    if (clip == TDessin::kClipCoupe) {
        XPoint3 o;
        XVecteur3 n;
        dessin.GetPlanTravail(o, n);
        // Keeps the side of the work plane opposite its normal. With n = (0,0,1) and o = (0,0,5)
        // the equation is (0,0,-1,5): z = 3 gives 2 and is kept, z = 8 gives -3 and is cut.
        const double equation[4] = {-n.x, -n.y, -n.z, n.x * o.x + n.y * o.y + n.z * o.z};
        gl.ClipPlane(GL_CLIP_PLANE0, equation);
        gl.Enable(GL_CLIP_PLANE0);
    }
    gl.Begin(GL_LINES);
    gl.End();
    gl.Enable(GL_LINE_SMOOTH);
    const OpenGLParam& reglages = Reglages(dessin);
    // Shows the light direction as a mid-grey line from the light position to the origin.
    if (reglages.fDirectionnelle != 0) {
        gl.LineStipple(1, 0xFFFF);
        gl.LineWidth(1.0f);
        gl.Color3us(0x7FFF, 0x7FFF, 0x7FFF);
        gl.Begin(GL_LINES);
        gl.Vertex3d(reglages.fLumiereX.Get(), reglages.fLumiereY.Get(), reglages.fLumiereZ.Get());
        gl.Vertex3d(0.0, 0.0, 0.0);
        gl.End();
    }
    gl.LineStipple(1, 0xFFFF);
    gl.LineWidth(3.0f);
    dessin.InitPrmPers();
    gl.LineWidth(1.0f);
    gl.Disable(GL_LINE_SMOOTH);
    const uint32_t n = base.GetNbElem();
    // In section mode the element lists are skipped and only the green lists below are drawn.
    if (clip != TDessin::kClipSection) {
        for (uint32_t i = 1; i <= n; ++i) {
            ElemBase* e = base.GetElem(i);
            if (e == nullptr)
                continue;
            if (!Appele(*e)) {
                ++gDebug130598ObjetsNonDessines;
                continue;
            }
            ++gDebug130598ObjetsDessines;
            if (e->GetIndexGL() != 0)
                gl.CallList(e->GetIndexGL());
        }
        // The clip plane is switched off here so that the green lists that follow are drawn uncut.
        if (clip == TDessin::kClipCoupe)
            gl.Disable(GL_CLIP_PLANE0);
    }
    for (uint32_t i = 1; i <= n; ++i) {
        ElemBase* e = base.GetElem(i);
        if (e != nullptr && Appele(*e) && e->GetIndexGreenGL() != 0)
            gl.CallList(e->GetIndexGreenGL());
    }
    base.Unlock();
}

void ServicesBDDGL::SupprimerListeGL(uint32_t liste) {
    if (liste == 0)
        return;
    // The system interface needs its context made current before a list can be deleted; any other
    // interface is called directly. If the context cannot be made current, the list is not
    // deleted.
    if (&GL() != &InterfaceGLSysteme() || RendreCourantGL())
        GL().DeleteLists(liste, 1);
}

void CreerTrameGL(BaseDD& base, TDessin& dessin) {
    const uint32_t liste = base.GetGLListeVue(kListeTrame);
    if (!dessin.UseOpenGL() || liste == 0)
        return;
    PreferenceDoc* prefs = dessin.GetPreference();
    ProcDessin* visiteur = dessin.TDessin2D::GetProcDessin();
    // The list is opened even when preferences or visitor are missing, so the old grid is then
    // replaced by an empty list. With no list number the function has already returned, leaving
    // the rebuild flag set.
    GL().NewList(liste, GL_COMPILE);
    if (prefs != nullptr && prefs->fTrame != nullptr && visiteur != nullptr)
        DoExplosionTrame(*prefs->fTrame, *visiteur, dessin);
    GL().EndList();
    base.SetGLTrameAFaire(0);
}

uint32_t gKIVList = 0;

// Replaces gKIVList with a fresh trace of the whole database. Returns the modification count read
// on entry, even when no list could be obtained.
uint32_t Init_KiV(BaseDD& base, TDessin& dessin) {
    InterfaceGL& gl = GL();
    const auto modifications = static_cast<uint32_t>(base.ModifiedCount());
    if (gKIVList != 0)
        gl.DeleteLists(gKIVList, 1);
    gKIVList = gl.GenLists(1);
    if (gKIVList == 0)
        return modifications;
    ProcDessinGL visiteur(&dessin, 2);
    (void)gl.GetError();
    gl.NewList(gKIVList, GL_COMPILE);
    kiv::database::Do(&base, visiteur);
    gl.EndList();
    (void)gl.GetError();
    return modifications;
}

void LibererKIVList() {
    if (gKIVList != 0 && (&GL() != &InterfaceGLSysteme() || RendreCourantGL()))
        GL().DeleteLists(gKIVList, 1);
    // The number is forgotten even if the context could not be made current, so later calls
    // neither draw nor delete it.
    gKIVList = 0;
}

void PrepareFenetreGL(BaseDD& base, TDessin& dessin) {
    InterfaceGL& gl = GL();
    CouleurFond(base);
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_CLIP_PLANE0);
    const OpenGLParam& reglages = Reglages(dessin);
    // Comes before the smoothing choices because SetLighting always enables GL_LINE_SMOOTH, which
    // would override fLissage. The light position is fixed by the modelview matrix current at this
    // call.
    SetLighting(reglages, dessin);
    if (reglages.fLissage != 0)
        gl.Enable(GL_LINE_SMOOTH);
    else
        gl.Disable(GL_LINE_SMOOTH);
    if (reglages.fOption1 != 0)
        gl.Enable(GL_POLYGON_SMOOTH);
    else
        gl.Disable(GL_POLYGON_SMOOTH);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void MatricesFenetreGL(TDessin& dessin, int32_t largeur, int32_t hauteur, const XPoint3& bas, const XPoint3& haut) {
    MatricesPhoto(dessin, dessin.GetCurrentPhoto(), largeur, hauteur, bas, haut);
}

// Needs the window state and matrices set beforehand; without a gKIVList it only clears. Returns
// the OpenGL error code.
GLenum Draw() {
    InterfaceGL& gl = GL();
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    static const float kVert[4] = {0.1f, 0.8f, 0.1f, 1.0f};
    gl.Materialfv(GL_FRONT, GL_DIFFUSE, kVert);
    // The same green as the material, for when GL_COLOR_MATERIAL is on and the current colour
    // replaces the diffuse material. The cast truncates: 0.1 gives 6553.
    gl.Color3us(static_cast<uint16_t>(0.1 * 65535), static_cast<uint16_t>(0.8 * 65535),
                static_cast<uint16_t>(0.1 * 65535));
    if (gKIVList != 0)
        gl.CallList(gKIVList);
    gl.Flush();
    return gl.GetError();
}

}  // namespace kiv::views
