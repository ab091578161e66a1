// The projected primitives of the 3D context that go beyond segments (arcs,
// polylines, box outlines, fills, texts) and the drawing of the element
// kinds.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ProcDessin.h"
#include "database/TraceFamille.h"
#include "elements/Bloc.h"
#include "elements/BlocGeo.h"
#include "elements/Contour.h"
#include "elements/MultiFace.h"
#include "elements/StyleHachure.h"
#include "geometry/Envelope.h"
#include "geometry/Intersection.h"
#include "geometry/PlanProj.h"
#include "perspective/CoupSeg.h"
#include "perspective/EqListe.h"
#include "platform/MacRoman.h"
#include "platform/MiseEnPageTexte.h"
#include "platform/qt/ImagesExternesQt.h"
#include "views/ProjAxo.h"
#include "views/SurfaceDessin.h"
#include "views/TDessin.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pi = 2.0 * kPi;

// The remainder of fmod keeps the sign of a, so one turn is added to a negative result: -π/2
// becomes 3π/2. Angles that differ by whole turns thus become comparable.
double Normaliser(double a) {
    a = std::fmod(a, k2Pi);
    return a < 0.0 ? a + k2Pi : a;
}

// Whether angle a lies on the counter-clockwise sweep from debut to fin.
bool SurBalayage(double a, double debut, double fin) {
    // Both angles are measured from debut, so a sweep that crosses zero needs no special case.
    // From 350° to 10°, an angle of 0° gives 10 <= 20 and is inside, while 180° gives 190 <= 20
    // and is outside. A full turn normalises to 0 and would refuse nearly every angle, which is
    // why DrawArc skips this test for whole circles.
    return Normaliser(a - debut) <= Normaliser(fin - debut) + 1e-12;
}

// Lines one text is broken into at most: one more than its characters.
constexpr int32_t kMaxLignesTexte = 2048;
// Size in points at which lines are broken.
constexpr double kTailleReference = 20.0;
// Characters of one text drawn at most.
constexpr int32_t kMaxCaracteres = 2047;
static_assert(kMaxLignesTexte > kMaxCaracteres);

}  // namespace

// --- polylines, boxes, fills -----------------------------------------------------------

void TDessin::DrawPLine(const XPoint3* points, int32_t n, bool ferme) {
    if (points == nullptr || n < 1)
        return;
    // A closed outline starts on the last point, so the loop itself draws the closing side: four
    // points give 3-0, 0-1, 1-2, 2-3. No path is opened here, unlike in DrawOptBlocTrav.
    if (ferme) {
        MoveTo(points[n - 1]);
        for (int32_t i = 0; i < n; ++i)
            LineTo(points[i]);
    } else {
        MoveTo(points[0]);
        for (int32_t i = 1; i < n; ++i)
            LineTo(points[i]);
    }
}

// Draws the twelve edges of a box given by eight corners: 0 to 3 go round one face, 4 to 7 round
// the opposite one, and corner i is joined to i + 4. The edges are first filtered on their
// projections and then drawn from their 3D ends, so edges that fall on one another are drawn once.
void TDessin::DrawOptBlocTrav(const XPoint3* p) {
    static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                           {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    XPoint2 debuts2[12];
    XPoint2 fins2[12];
    XPoint3 debuts3[12];
    XPoint3 fins3[12];
    int n = 0;
    for (const auto& a : kAretes) {
        const XPoint3& d = p[a[0]];
        const XPoint3& f = p[a[1]];
        // A flat or empty box has edges of no length in space; they are dropped before they cost a
        // projection.
        if (d.x == f.x && d.y == f.y && d.z == f.z)
            continue;
        const XPoint2 pd = Projette(d);
        const XPoint2 pf = Projette(f);
        bool double_ = false;
        for (int i = 0; i < n && !double_; ++i) {
            // Two edges are the same when their projected ends match exactly, in either direction.
            // If corners i and i + 4 project to the same points, edges 0-1 to 3-0 are kept, 4-5 to
            // 7-4 are dropped as doubles, and the four joining edges stay as single points: eight
            // of twelve remain.
            double_ = (debuts2[i].x == pd.x && debuts2[i].y == pd.y && fins2[i].x == pf.x &&
                       fins2[i].y == pf.y) ||
                      (debuts2[i].x == pf.x && debuts2[i].y == pf.y && fins2[i].x == pd.x &&
                       fins2[i].y == pd.y);
        }
        if (double_)
            continue;
        debuts2[n] = pd;
        fins2[n] = pf;
        debuts3[n] = d;
        fins3[n] = f;
        ++n;
    }
    StartPath();
    for (int i = 0; i < n; ++i)
        DrawSegTrav(debuts3[i], fins3[i]);
    EndPath();
}

void TDessin::FillArea(const XPoint3* points, int32_t n) {
    if (points == nullptr || n < 3)
        return;
    // The buffer is a member shared with DrawContourPatBit and grows without shrinking here. It
    // may hold points of an earlier, larger polygon past n, so the count passed on must be n and
    // not the buffer's size.
    if (fPolygone2D.size() < static_cast<size_t>(n))
        fPolygone2D.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        fPolygone2D[static_cast<size_t>(i)] = Projette(points[i]);
    TDessin2D::FillArea(fPolygone2D.data(), n);
}

// Converts every point even after one has failed and merges the codes with a bitwise or, so 0
// means that all n points were converted. Without a projection it returns 1 and leaves device
// untouched.
int16_t TDessin::User3ToDeviceCoord(const XPoint3* points, DevPointReel* device, int32_t n) {
    if (fProj == nullptr)
        return 1;
    int16_t code = 0;
    for (int32_t i = 0; i < n; ++i) {
        const XPoint2 q = Projette(points[i]);
        code = static_cast<int16_t>(code | TDessin2D::UserToDeviceCoord(&q, &device[i], 1));
    }
    return code;
}

// --- arcs ----------------------------------------------------------------------------------

void TDessin::DrawArc(const XPoint3& a1, const XPoint3& a2, const XPoint3& p3, bool plein) {
    XPoint3 c;
    if (!CentreCercle3Pt(&a1, &a2, &p3, &c)) {
        DrawMarker(a1, 4, GetCouleur());
        return;
    }
    XPoint3 p1 = a1;
    XPoint3 p2 = plein ? a1 : a2;
    XVecteur3 N = (a1 - p3) ^ (a2 - p3);
    XPoint3 oProj(0.0, 0.0, 0.0);
    XVecteur3 nProj(0.0, 0.0, 1.0);
    if (fProj != nullptr)
        fProj->GetPlanProj(oProj, nProj);
    // The sign of N against the projection's normal tells which way the arc turns. With ends (1,0)
    // and (-1,0) through (0,1), N is (0,0,-2): negative, and the arc already runs
    // counter-clockwise. In the other case the ends are exchanged, and N is negated to stay the
    // normal that matches them.
    if (!plein && (N * nProj) >= 0.0) {
        std::swap(p1, p2);
        N = -N;
    }

    StartPath();
    // Stays true without a projection, so the angled case further down is reached with fProj set
    // and can use it untested.
    bool parallele = true;
    PlanProj sauve;
    if (fProj != nullptr) {
        // The view's work plane is borrowed to ask whether the arc's plane is parallel to the
        // projection, then put back before anything is drawn. A way out between the two
        // InitTravail calls would leave the view on the arc's plane.
        fProj->GetPlanTravail(sauve);
        fProj->InitTravail(c, N);
        parallele = fProj->TravProjParallele();
        fProj->InitTravail(sauve);
    }

    if (parallele) {
        const XPoint2 c2 = Projette(c);
        const XPoint2 d2 = Projette(p1);
        const XPoint2 f2 = Projette(p2);
        const XPoint2 m2 = Projette(p3);
        XPoint2 debut;
        XPoint2 fin;
        double a0 = 0.0;
        double a1d = 0.0;
        double r = 0.0;
        // Each early return from here on closes the path opened above, so StartPath and EndPath
        // stay paired.
        if (DefArc(&c2, &d2, &f2, &debut, &fin, &a0, &a1d, &r) != 0) {
            EndPath();
            return;
        }
        // The sweep runs counter-clockwise from start to end; it must pass
        // through the middle point.
        if (!plein && !SurBalayage(std::atan2(m2.y - c2.y, m2.x - c2.x), a0, a1d)) {
            DefArc(&c2, &f2, &d2, &debut, &fin, &a0, &a1d, &r);
        }
        // Two opposite corners of the square around the circle give its size on the device. Below
        // 0.1 device unit in width or height the arc shrinks to a marker. The test needs both
        // corners converted, since a failed conversion gives no size to judge.
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        const bool coin0 = TDessin2D::UserToDeviceCoord(c2.x - r, c2.y + r, &x0, &y0) == 0;
        const bool coin1 = TDessin2D::UserToDeviceCoord(c2.x + r, c2.y - r, &x1, &y1) == 0;
        if (coin0 && coin1 && (std::fabs(x1 - x0) < 0.1 || std::fabs(y1 - y0) < 0.1)) {
            EndPath();
            DrawMarker(c, 4, GetCouleur());
            return;
        }
        double cx = 0.0;
        double cy = 0.0;
        // The back end takes the arc whole when there is a drawing context and the centre and both
        // corners lie within the device range. The radius goes through the same scale as the
        // points: 100 at 1/50 gives 2, times GetEchelleX.
        if (GetCurrentCGContext() != nullptr && coin0 && coin1 &&
            TDessin2D::UserToDeviceCoord(c2.x, c2.y, &cx, &cy) == 0) {
            XPoint2 o;
            int32_t num = 1;
            int32_t den = 1;
            TDessin2D::GetEchelle(&o, &num, &den);
            DrawArcRc(DevPointReel{cx, cy}, r * num / den * GetEchelleX(), a0, a1d);
            EndPath();
            return;
        }
        // Far beyond the device range: chords through the 2D layer, which
        // keeps what crosses the window.
        const double pas0 = ArcInc(a1d - a0, r);
        // A step that is not positive would keep the loop from ever reaching a1d, so an eighth of
        // the sweep replaces it: π/16 for a quarter circle.
        const double pas = pas0 > 0.0 ? pas0 : (a1d - a0) / 8.0;
        MoveTo2(debut.x, debut.y, 1);
        for (double a = a0 + pas; a < a1d; a += pas)
            LineTo2(c2.x + r * std::cos(a), c2.y + r * std::sin(a));
        // The loop stops short of a1d, and the last chord goes to the computed end point, so
        // rounding in the added steps cannot leave a gap there.
        LineTo2(fin.x, fin.y);
        EndPath();
        return;
    }

    // Seen at an angle: the arc is cut into chords in its own plane, each
    // point projected through the view's projection.
    ProjectionAxo propre;
    // This private projection lies in the arc's plane. Projette turns the 3D points into plane
    // coordinates in which the arc is a true circle, and DeProjette brings each chord's end back
    // to space, without touching the view's own projection.
    propre.Init(N, c);
    propre.InitTravail(c, N);
    if (plein && fProj->EstDeTypeAxo() && !fProj->EstDeTypeConique()) {
        PlanProj travail;
        travail.Init(c, N);
        // The work plane is borrowed a second time, to learn whether the circle is seen edge-on,
        // and restored from the copy saved above before the result is used.
        fProj->InitTravail(c, N);
        const bool deChamp = fProj->TravProjOrtho();
        fProj->InitTravail(sauve);
        if (deChamp) {
            const double r = std::round((a1 - c).Norme());
            DrawSeg(travail.Converti(XPoint2(-r, -r)), travail.Converti(XPoint2(r, r)), 1);
            EndPath();
            return;
        }
    }
    const XPoint2 c2 = propre.Projette(c);
    // The ends are taken in reverse for an arc: N now points against the projection's normal, so a
    // sweep that is counter-clockwise for the view is clockwise around N. The middle-point test
    // below still exchanges them if the sweep misses p3.
    const XPoint2 d2 = propre.Projette(p2);
    const XPoint2 f2 = propre.Projette(p1);
    const XPoint2 m2 = propre.Projette(p3);
    XPoint2 debut;
    XPoint2 fin;
    double a0 = 0.0;
    double a1d = 0.0;
    double r = 0.0;
    if (DefArc(&c2, &d2, plein ? &d2 : &f2, &debut, &fin, &a0, &a1d, &r) != 0) {
        EndPath();
        return;
    }
    if (!plein && !SurBalayage(std::atan2(m2.y - c2.y, m2.x - c2.x), a0, a1d))
        DefArc(&c2, &f2, &d2, &debut, &fin, &a0, &a1d, &r);
    const double pas0 = ArcInc(a1d - a0, r);
    const double pas = pas0 > 0.0 ? pas0 : (a1d - a0) / 8.0;
    MoveTo(propre.DeProjette(debut));
    for (double a = a0 + pas; a < a1d; a += pas)
        LineTo(propre.DeProjette(XPoint2(c2.x + r * std::cos(a), c2.y + r * std::sin(a))));
    LineTo(propre.DeProjette(fin));
    EndPath();
}

// --- text ----------------------------------------------------------------------------------------

void TDessin::DrawLigneTexte(const XPoint3& origine, const XVecteur3& h, const XVecteur3& w,
                             const XVecteur3& v, bool justifier, const char16_t* texte,
                             int32_t longueur) {
    const XPoint2 p0 = Projette(origine);
    const XPoint2 ph = Projette(origine + h);
    const XPoint2 pw = Projette(origine + w);
    const XPoint2 pv = Projette(origine + v);
    const double lh = std::hypot(ph.x - p0.x, ph.y - p0.y);
    const double lw = std::hypot(pw.x - p0.x, pw.y - p0.y);
    // Written as negated comparisons so that NaN is refused along with zero. A height or baseline
    // seen end-on has no projected length and would lead to a division by zero below.
    if (!(lh > 0.0) || !(lw > 0.0) || !(w.Norme() > 0.0))
        return;
    const double A = Normaliser(std::atan2(pv.y - p0.y, pv.x - p0.x));
    const double B = Normaliser(std::atan2(ph.y - p0.y, ph.x - p0.x));
    // The slant is the angle from the baseline to the projected height, 90° for upright text.
    // Mirrored text gives 270°; the absolute sine keeps the size positive while incl still carries
    // the sense.
    const double incl = Normaliser(B - A);
    const double sinus = std::fabs(std::sin(incl));
    // Height and baseline projected onto one line leave the text no visible thickness, and the
    // stretch would divide by almost zero.
    if (!(sinus > 1e-9))
        return;
    XPoint2 o;
    int32_t num = 1;
    int32_t den = 1;
    TDessin2D::GetEchelle(&o, &num, &den);
    StyleTexte style;
    GetStyleTexte(&style);
    const double rapport = style.GetLargeurSurHauteur() > 0.0 ? style.GetLargeurSurHauteur() : 1.0;

    LigneTexteDevice ligne;
    double vx = 0.0, vy = 0.0, hx = 0.0, hy = 0.0;
    // The line is dropped as a whole if its origin, the end of its baseline or the top of its
    // height cannot be converted to the device.
    if (TDessin2D::UserToDeviceCoord(p0.x, p0.y, &ligne.x, &ligne.y) != 0 ||
        TDessin2D::UserToDeviceCoord(pv.x, pv.y, &vx, &vy) != 0 ||
        TDessin2D::UserToDeviceCoord(ph.x, ph.y, &hx, &hy) != 0)
        return;
    // The size is the height measured square to the baseline: a projected height of 10 slanted at
    // 30° counts as 5 before the scale is applied.
    ligne.taille = sinus * lh * num / den * GetEchelleX();
    // The stretch makes up for height and width being shortened differently. If the view halves
    // the height and leaves the width alone, the size is halved and this factor is 2, so the
    // letters keep their width. The style's own ratio multiplies it.
    ligne.etirement = (lw / w.Norme()) * (h.Norme() / lh) / sinus * rapport;
    ligne.angle = A;
    ligne.inclinaison = incl;
    // Device length of v, which DrawText sets to the paragraph's width, or 0 for a line that is
    // not to be spread.
    ligne.justification = justifier ? std::hypot(vx - ligne.x, vy - ligne.y) : 0.0;
    ligne.police = style.GetPoliceName();
    ligne.face = style.GetFace();
    ligne.texte = texte;
    ligne.longueur = longueur;
    // The size as a 16.16 value must not be 0.
    if (ligne.taille * 65536.0 < 1.0)
        return;
    DrawTextRc(ligne);
}

// Cuts the text into lines at a fixed reference size, then places each line one step further
// against h and draws it with DrawLigneTexte. The breaks depend on the paragraph's width relative
// to the text height, not on zoom or projection, so the same text breaks alike in each view.
void TDessin::DrawText(const XPoint3& origine, const XVecteur3& h, const XVecteur3& w,
                       double interligne, double paragraphe, const char16_t* texte,
                       int32_t longueur) {
    if (texte == nullptr || longueur <= 0 || !(h.Norme() > 0.0))
        return;
    // This limit keeps the line table large enough even when every character is a return.
    longueur = std::min(longueur, kMaxCaracteres);
    StyleTexte style;
    GetStyleTexte(&style);
    std::array<kiv::platform::LigneTexte, kMaxLignesTexte> lignes;
    // The paragraph's width expressed at the reference size: a paragraph of 100 with text of
    // height 5 is broken at 100 / 5 * 20 = 400 points.
    const double largeur = paragraphe > 0.0 ? paragraphe / h.Norme() * kTailleReference : 0.0;
    // Without a paragraph width lines end only at returns: no font needs
    // to lay the text out for that.
    static kiv::platform::MiseEnPageAvanceFixe auxRetours;
    kiv::platform::MiseEnPageTexte& miseEnPage =
        largeur > 0.0 ? kiv::platform::GetMiseEnPageTexte() : auxRetours;
    const int32_t n =
        std::min(kMaxLignesTexte,
                 miseEnPage.Couper(texte, longueur, style.GetPoliceName(), style.GetFace(),
                                   kTailleReference, largeur, lignes.data(), kMaxLignesTexte));
    XVecteur3 pas = -h;
    // The step between lines takes its direction from h and its length from interligne; 0 is
    // replaced by a length of 1, so that the lines do not all fall on one another.
    pas.Normer(interligne != 0.0 ? interligne : 1.0);
    XVecteur3 v = w;
    if (paragraphe > 0.0)
        v.Normer(paragraphe);
    XPoint3 debut = origine;
    for (int32_t i = 0; i < n; ++i) {
        // A line runs up to the start of the next one, the last up to the end of the text. The
        // clamps keep a <= b <= longueur whatever starts the layout returns. For "ab", a return
        // and "cd", the starts 0 and 3 give the ranges 0-3 and 3-5.
        const int32_t a = std::clamp(lignes[static_cast<size_t>(i)].debut, 0, longueur);
        const int32_t b = i + 1 < n
                              ? std::clamp(lignes[static_cast<size_t>(i) + 1].debut, a, longueur)
                              : longueur;
        // A line ended by a return or a line feed is not spread.
        const bool finParagraphe = b > a && (texte[b - 1] == u'\r' || texte[b - 1] == u'\n');
        int32_t fin = b;
        // Trailing returns and line feeds are cut off before drawing. In the range 0-3 of the
        // example, fin goes from 3 to 2 and "ab" is drawn.
        while (fin > a && (texte[fin - 1] == u'\r' || texte[fin - 1] == u'\n'))
            --fin;
        if (fin > a)
            DrawLigneTexte(debut, h, w, v, paragraphe > 0.0 && !finParagraphe, texte + a, fin - a);
        // The step is taken for empty lines too, so blank lines in the text keep their height.
        debut = debut + pas;
    }
}

// --- blocks ------------------------------------------------------------------------------------

bool TDessin::SegmentDevice(const XPoint3& a, const XPoint3& b, DevPointReel& da,
                            DevPointReel& db) {
    XPoint3 debut = a;
    XPoint3 fin = b;
    if (fMasque != nullptr && !fMasque->EstVide()) {
        const XPoint3 deux[2] = {a, b};
        CoupSeg coup;
        fMasque->Couper(deux, coup);
        if (coup.GetNbSousSegment() != 1)
            return false;
        if (coup == kPA) {
            // The mask gives the visible piece as whole numbers out of kPleineEchelle. A start at
            // a quarter of that value moves debut a quarter of the way from a to b.
            const double echelle = static_cast<double>(CoupSeg::kPleineEchelle);
            const XVecteur3 ab = b - a;
            debut = a + ab * (coup.GetDebutSousSegment(0) / echelle);
            fin = a + ab * (coup.GetFinSousSegment(0) / echelle);
        }
    }
    const XPoint2 p = Projette(debut);
    const XPoint2 q = Projette(fin);
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    const bool ok0 = TDessin2D::UserToDeviceCoord(p.x, p.y, &x0, &y0) == 0;
    const bool ok1 = TDessin2D::UserToDeviceCoord(q.x, q.y, &x1, &y1) == 0;
    if (!ok0 && !ok1)
        return false;
    if (!ok0 || !ok1) {
        // One end beyond the device range: the 2D layer keeps the part in
        // the window.
        MoveTo2(p.x, p.y, 1);
        LineTo2(q.x, q.y);
        return false;
    }
    // Rounding to whole device positions lets DrawBloc compare ends exactly when it looks for
    // segments already drawn.
    da = DevPointReel{std::round(x0), std::round(y0)};
    db = DevPointReel{std::round(x1), std::round(y1)};
    return da.x != db.x || da.y != db.y;
}

// Gathers the block's section segments and edges with their colours, then sends them through
// SegmentDevice and draws each resulting device segment once. The pen is changed for every
// segment, so type, thickness and colour are read first and selected again at the end.
void TDessin::DrawBloc(ElemBase& element) {
    auto* bloc = dynamic_cast<BlocGeo*>(&element);
    if (bloc == nullptr)
        return;
    const uint32_t typeAvant = GetTypeLigne();
    const int32_t epaisAvant = GetEpaisseur();
    const uint32_t couleur = GetCouleur();
    const uint32_t couleurSection = element.Is(ElemFlag::kSelection)
                                        ? kiv::database::GetServicesTrace().CouleurSelection()
                                        : kiv::database::GetServicesTrace().CouleurPlanTravail();
    // Room for the 6 section segments and 12 edges that the clamps below let through.
    constexpr int kMax = 18;
    XPoint3 debuts[kMax];
    XPoint3 fins[kMax];
    uint32_t couleurs[kMax];
    int n = 0;
    // The clip type chooses the content: 1 leaves out the section segments, kClipSection leaves
    // out the edges, and other values give both. Section segments are stored first, so where an
    // edge lands on the same pixels the section's colour stays and the edge is dropped as a
    // double.
    if (fTypeClip != 1) {
        XPoint3 d[6];
        XPoint3 f[6];
        const int32_t k = std::clamp(bloc->GetSegGreen(this, d, f), 0, 6);
        for (int32_t i = 0; i < k; ++i) {
            debuts[n] = d[i];
            fins[n] = f[i];
            couleurs[n++] = couleurSection;
        }
    }
    if (fTypeClip != kClipSection) {
        uint32_t id[12];
        uint32_t ifin[12];
        // The qualified call uses BlocGeo's own edge table for a simplified element, even if a
        // derived class overrides GetSegIndice.
        const uint32_t k = std::min<uint32_t>(element.Is(ElemFlag::kSimplifie)
                                                  ? bloc->BlocGeo::GetSegIndice(id, ifin)
                                                  : bloc->GetSegIndice(id, ifin),
                                              12);
        for (uint32_t i = 0; i < k && n < kMax; ++i) {
            // n advances once both corners are obtained, so an edge with a missing corner leaves
            // its slot to be overwritten by the next.
            if (bloc->GetPt8(&debuts[n], id[i]) != 0 || bloc->GetPt8(&fins[n], ifin[i]) != 0)
                continue;
            couleurs[n++] = couleur;
        }
    }
    DevPointReel faits[kMax][2];
    int nbFaits = 0;
    for (int i = 0; i < n; ++i) {
        // Each segment in its own path and colour, the part the 2D layer
        // keeps of one reaching beyond the device range included.
        TDessinDevice::SelectPen(0, 0, couleurs[i]);
        StartPath();
        DevPointReel a;
        DevPointReel b;
        if (SegmentDevice(debuts[i], fins[i], a, b)) {
            bool vu = false;
            for (int j = 0; j < nbFaits && !vu; ++j) {
                vu = (faits[j][0].x == a.x && faits[j][0].y == a.y && faits[j][1].x == b.x &&
                      faits[j][1].y == b.y) ||
                     (faits[j][0].x == b.x && faits[j][0].y == b.y && faits[j][1].x == a.x &&
                      faits[j][1].y == a.y);
            }
            if (!vu) {
                faits[nbFaits][0] = a;
                faits[nbFaits][1] = b;
                ++nbFaits;
                MoveToRc(a.x, a.y);
                LineToRc(b.x, b.y);
            }
        }
        EndPath();
    }
    TDessinDevice::SelectPen(static_cast<int32_t>(typeAvant), epaisAvant, couleur);
}

// --- face meshes --------------------------------------------------------------------------------

void TDessin::DrawMultiFace(ElemBase& element) {
    auto* mesh = dynamic_cast<MultiFace*>(&element);
    if (mesh == nullptr)
        return;
    StartPath();
    // The pass splits the work: 1 leaves out the faces, 2 leaves out the segments, and other
    // values do both. Faces are also left out for generated parts, whose segments can still be
    // drawn.
    if (fPasse != 1 && !element.Is(ElemFlag::kPartieGeneree)) {
        const bool aretes = element.Is(ElemFlag::kSimplifie);
        const uint32_t couleur = GetCouleur();
        // The pattern is kept because faces are filled with pattern 0 in the pen's colour; it is
        // selected again once the faces are done.
        const uint32_t brosse = fPattern;
        TDessinDevice::SelectBrush(0, couleur);
        auto face = [&](const XPoint3* pts, int32_t k) {
            if (aretes) {
                // A simplified mesh shows the outline of its faces instead of filling them. The
                // modulo joins the last corner to the first: 0-1, 1-2, 2-0 for a triangle.
                for (int32_t i = 0; i < k; ++i)
                    DrawSeg(pts[i], pts[(i + 1) % k], 1);
                return;
            }
            // A face wholly hidden by the mask is not filled.
            if (fMasque != nullptr && !fMasque->EstVide() && fMasque->ExactVoirNP(k, pts) == kCA)
                return;
            FillArea(pts, k);
        };
        for (uint32_t i = 0; i < mesh->GetNbFacette3(); ++i) {
            XPoint3 t[3];
            mesh->GetFacette3(i, t);
            face(t, 3);
        }
        for (uint32_t i = 0; i < mesh->GetNbFacette4(); ++i) {
            XPoint3 q[4];
            mesh->GetFacette4(i, q);
            face(q, 4);
        }
        TDessinDevice::SelectBrush(brosse, couleur);
    }
    if (fPasse != 2) {
        for (uint32_t i = 0; i < mesh->GetNbSegment(); ++i) {
            XPoint3 a;
            XPoint3 b;
            mesh->GetSegment(i, a, b);
            // A segment whose ends coincide exactly has no length and is skipped.
            if (a.x != b.x || a.y != b.y || a.z != b.z)
                DrawSeg(a, b, 1);
        }
    }
    EndPath();
}

// --- contours --------------------------------------------------------------------------------

void TDessin::DrawContourHachure(ElemBase& element, const StyleHachure* style) {
    // The cast is unchecked and relies on DrawContour, which tests the element's type before it
    // calls the fill methods.
    auto& contour = static_cast<Contour&>(element);
    // Without a style the hatching uses the pen as it stands. With one, a spacing that is zero,
    // negative or NaN draws nothing, since hatch lines need a positive distance to advance by. The
    // pen chosen here is left selected; DrawContour puts the former one back.
    if (style != nullptr) {
        if (!(style->GetEspacement() > 0.0))
            return;
        TDessinDevice::SelectPen(style->GetTypeTrait(), style->GetEpaisseur(),
                                 style->GetCouleur(element.GetBase(), 0));
    }
    ProcDessin visiteur(this, 1);
    contour.DoExplosionHachure(visiteur);
}

void TDessin::DrawContourPatVec(ElemBase& element, const StyleHachure& style) {
    auto& contour = static_cast<Contour&>(element);
    // Both values of the style must be positive before the pattern is laid out; otherwise nothing
    // is drawn and the pen is not changed.
    if (!(style.GetReel(0) > 0.0) || !(style.GetReel(1) > 0.0))
        return;
    TDessinDevice::SelectPen(style.GetTypeTrait(), style.GetEpaisseur(),
                             style.GetCouleur(element.GetBase(), 0));
    ProcDessin visiteur(this, 1);
    contour.DoExplosionPatVec(visiteur);
}

// Fills the contour as one polygon made from its first sub-element, which must be a list of at
// least three points. The full-colour flag comes before the style, and without either the brush is
// pattern 0 in colour 0. Points are projected into the shared polygon buffer while the mask is
// being tested.
void TDessin::DrawContourPatBit(ElemBase& element, const StyleHachure* style) {
    auto& contour = static_cast<Contour&>(element);
    SousElContour* s = nullptr;
    if (!contour.GetSousElem(nullptr, &s) || s == nullptr || s->genre != Contour::kPoints ||
        s->nb < 3)
        return;
    AllouerBuffersFillArea(s->nb);
    if (element.Is(Contour::kCouleurPleine))
        TDessinDevice::SelectBrush(0, contour.GetCouleurInt());
    else if (style != nullptr)
        TDessinDevice::SelectBrush(static_cast<uint32_t>(style->GetMotif()),
                                   style->GetCouleur(element.GetBase(), 0));
    else
        TDessinDevice::SelectBrush(0, 0);
    if (fPolygone2D.size() < static_cast<size_t>(s->nb))
        fPolygone2D.resize(static_cast<size_t>(s->nb));
    // Assumes the contour hidden when there is a mask and clears that at the first point not found
    // hidden, which also ends the mask tests. The polygon is left out if every one of its points
    // is hidden; with one visible point it is filled entire.
    bool cache = fMasque != nullptr && !fMasque->EstVide();
    for (int32_t i = 0; i < s->nb; ++i) {
        XPoint3 p;
        contour.GetPnt(s, p, i);
        if (cache && fMasque->ExactVoirP(p) != kCA)
            cache = false;
        fPolygone2D[static_cast<size_t>(i)] = Projette(p);
    }
    if (!cache)
        TDessin2D::FillArea(fPolygone2D.data(), s->nb);
    TDessinDevice::SelectBrush(0, element.GetCouleur(0));
}

// Settles first whether to fill and whether to outline, then fills before outlining. A simplified
// element is outlined without fill, and a selected one is outlined even if its own flag is off, so
// that the selection can be seen.
void TDessin::DrawContour(ElemBase& element) {
    auto* contour = dynamic_cast<Contour*>(&element);
    if (contour == nullptr)
        return;
    bool remplir = element.Is(Contour::kRempli);
    bool contourVisible = element.Is(Contour::kTrace);
    if (element.Is(ElemFlag::kSimplifie)) {
        remplir = false;
        contourVisible = true;
    }
    if (element.Is(ElemFlag::kSelection))
        contourVisible = true;
    if (remplir) {
        const uint32_t type = GetTypeLigne();
        const int32_t epais = GetEpaisseur();
        const uint32_t couleur = GetCouleur();
        TDessinDevice::SelectBrush(0, couleur);
        if (element.Is(Contour::kCouleurPleine)) {
            DrawContourPatBit(element, nullptr);
        } else {
            StyleHachure style;
            // A contour marked as filled but without a style is still hatched, with the current
            // pen. Otherwise the style's kind picks the method, and a kind other than 1, 2 or 3
            // fills nothing.
            if (!contour->GetStyle(style)) {
                DrawContourHachure(element, nullptr);
            } else if (style.GetGenre() == 1) {
                DrawContourHachure(element, &style);
            } else if (style.GetGenre() == 3) {
                DrawContourPatVec(element, style);
            } else if (style.GetGenre() == 2) {
                DrawContourPatBit(element, &style);
            }
        }
        // The fill methods may have selected the style's pen; the outline must be drawn with the
        // one that was set on entry.
        TDessinDevice::SelectPen(static_cast<int32_t>(type), epais, couleur);
    }
    if (contourVisible) {
        ProcDessin visiteur(this, 3);
        contour->DoExplosionContour(visiteur);
    }
}

// --- the context as the database draws through it ------------------------------------------

void TDessin::CoteBDD::DrawSegment3(const XPoint3& a, const XPoint3& b) {
    fD.RestartDash();
    DessinBDD::DrawSegment3(a, b);
}

// A construction point as the context draws it: a square of half-side
// force, or a dot when the force is below a pixel.
void TDessin::CoteBDD::DrawPntB(const XPoint3& p, double force) {
    fD.DrawPntB(p, force);
}

void TDessin::CoteBDD::DrawContour(ElemBase& contour, TDessin*) {
    fD.DrawContour(contour);
}

void TDessin::CoteBDD::SelectStyleTexte(StyleTexte& style) {
    fD.SetStyleTexte(&style);
}

// Without a projection the view counts as seen from above, so the normal is the z axis, the same
// default as in DrawArc and DrawVecteur.
XVecteur3 TDessin::CoteBDD::NormaleProjection() {
    if (fD.fProj == nullptr)
        return XVecteur3(0.0, 0.0, 1.0);
    XPoint3 o;
    XVecteur3 n;
    fD.fProj->GetPlanProj(o, n);
    return n;
}

void TDessin::CoteBDD::DrawSegTrav(const XPoint3* p1, const XPoint3* p2) {
    if (p1 != nullptr && p2 != nullptr)
        fD.DrawSegTrav(*p1, *p2);
}

void TDessin::CoteBDD::GetPen(int16_t& type, int16_t& epaisseur, uint32_t& couleur) {
    type = static_cast<int16_t>(fD.GetTypeLigne());
    epaisseur = static_cast<int16_t>(fD.GetEpaisseur());
    couleur = fD.GetCouleur();
}

bool TDessin::CoteBDD::IsProjVerticale() {
    return fD.IsProjVerticale();
}

int16_t TDessin::CoteBDD::GetTypeClip() {
    return fD.GetTypeClip();
}

int16_t TDessin::CoteBDD::SetModeMultiFace(int16_t mode) {
    return fD.SetModeMultiFace(mode);
}

void TDessin::CoteBDD::DrawMultiFace(ElemBase* mesh) {
    if (mesh != nullptr)
        fD.DrawMultiFace(*mesh);
}

void TDessin::CoteBDD::DrawBloc(ElemBase* bloc) {
    if (bloc != nullptr)
        fD.DrawBloc(*bloc);
}

int16_t TDessin::CoteBDD::GetPasse() {
    return fD.GetPasse();
}

void TDessin::CoteBDD::SetPasse(int16_t passe) {
    fD.SetPasse(passe);
}

void TDessin::CoteBDD::SetPers(unsigned char on) {
    fD.SetPers(on);
}

bool TDessin::CoteBDD::IsNewClip() {
    return fD.IsNewClip();
}

void TDessin::CoteBDD::SetNewClip(unsigned char on) {
    fD.SetNewClip(on);
}

bool TDessin::CoteBDD::AMasque() {
    return fD.fMasque != nullptr;
}

// True if the mask hides the whole box, which lets a caller skip its content. A partly hidden box
// gives false, and so does a context without a mask.
bool TDessin::CoteBDD::BoiteCachee(const XPoint3& min, const XPoint3& max) {
    if (fD.fMasque == nullptr)
        return false;
    Envelope e;
    e.InitMinMax(min, max);
    return fD.fMasque->ExactVoir(e) == kCA;
}

bool TDessin::CoteBDD::BoiteHorsClipVol(const XPoint3& min, const XPoint3& max) {
    // The clip volume's list is consulted when a mask is present; without a mask no box is
    // reported as outside.
    const EqListe* l = fD.fMasque != nullptr ? fD.fListes[kListeClipVol] : nullptr;
    if (l == nullptr)
        return false;
    Envelope e;
    e.InitMinMax(min, max);
    return l->ExactVoir(e) == kCA;
}

// Adds a list to the current mask for a while. Each call that returns true must be matched by one
// EnleveMasque, in reverse order, because that method removes the last element. After false
// nothing was added and nothing may be removed.
bool TDessin::CoteBDD::AjouteMasque(EqListe* masque) {
    if (fD.fMasque == nullptr || masque == nullptr)
        return false;
    // A full list takes nothing: then nothing is to be taken away after.
    const int32_t avant = fD.fMasque->GetNbElem();
    fD.fMasque->AjouteAlias(masque);
    if (fD.fMasque->GetNbElem() != avant + 1)
        return false;
    ++fD.fMasquesAjoutes;
    return true;
}

void TDessin::CoteBDD::EnleveMasque() {
    // The counter keeps an unmatched call from removing elements of the mask that were not added
    // through AjouteMasque.
    if (fD.fMasquesAjoutes <= 0)
        return;
    --fD.fMasquesAjoutes;
    if (fD.fMasque != nullptr)
        fD.fMasque->EnleveLeDernier();
}

void TDessin::CoteBDD::MiseAJourClipVol() {
    fD.MiseAJourClipVol();
}

// Moves the origin to zero and keeps the scale: num and den are read back and set again unchanged.
void TDessin::CoteBDD::RecadrerOrigine() {
    XPoint2 o;
    int32_t num = 1;
    int32_t den = 1;
    fD.TDessin2D::GetEchelle(&o, &num, &den);
    const XPoint2 zero(0.0, 0.0);
    fD.SetScale(&zero, num, den, 1);
}

int16_t TDessin::CoteBDD::FlushPixMap(unsigned char force) {
    return fD.FlushPixMap(force);
}

void TDessin::CoteBDD::DrawBoite(const XPoint3& lo, const XPoint3& hi) {
    // The order is the one DrawOptBlocTrav expects: round the lower face, then round the upper
    // face from the same corner, so that corner i + 4 stands above corner i.
    const XPoint3 coins[8] = {XPoint3(lo.x, lo.y, lo.z), XPoint3(hi.x, lo.y, lo.z),
                              XPoint3(hi.x, hi.y, lo.z), XPoint3(lo.x, hi.y, lo.z),
                              XPoint3(lo.x, lo.y, hi.z), XPoint3(hi.x, lo.y, hi.z),
                              XPoint3(hi.x, hi.y, hi.z), XPoint3(lo.x, hi.y, hi.z)};
    fD.DrawOptBlocTrav(coins);
}

// --- clipped drawing and external pictures -----------------------------------------------

namespace {

// The device point of a database point. The view's conversion refuses
// points past its device limit, but a picture or an outline that reaches
// far beyond the window still needs its true corners (the back end clips
// them): those come from the inverse of the view's affine map, which never
// fails. False only when that map is degenerate.
bool Device(TDessin& d, const XPoint3& p, double* xy) {
    const XPoint2 q = d.Projette(p);
    if (d.UserToDeviceCoord(q.x, q.y, &xy[0], &xy[1]) == 0)
        return true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Three device points show where the device's origin and its two unit steps fall in user
    // coordinates. With a = (2, 0), b = (0, -2) and the origin at zero, the point (100, -40) gives
    // det = -4, then x = -200 / -4 = 50 and y = -80 / -4 = 20.
    d.DeviceToUserCoord(0.0, 0.0, &x0, &y0);
    d.DeviceToUserCoord(1.0, 0.0, &x1, &y1);
    d.DeviceToUserCoord(0.0, 1.0, &x2, &y2);
    const double ax = x1 - x0, ay = y1 - y0, bx = x2 - x0, by = y2 - y0;
    const double det = ax * by - ay * bx;
    const double dx = q.x - x0, dy = q.y - y0;
    xy[0] = (dx * by - dy * bx) / det;
    xy[1] = (ax * dy - ay * dx) / det;
    // The division comes before this test: with floating-point numbers a zero determinant gives
    // infinity or NaN, which is refused here.
    return det != 0.0 && std::isfinite(xy[0]) && std::isfinite(xy[1]);
}

}  // namespace

// Opens a clip on the polygon's projected outline. All corners are converted before the context is
// touched, so false means that no clip was opened and FinClip must not follow. Fewer than three
// points or drawing through OpenGL also give false.
bool TDessin::CoteBDD::DebutClip(const XPoint3* points, int n) {
    if (points == nullptr || n < 3 || fD.UseOpenGL())
        return false;
    std::vector<double> xy(size_t(2 * n));
    for (int i = 0; i < n; ++i) {
        if (!Device(fD, points[i], &xy[size_t(2 * i)]))
            return false;
    }
    fD.DebutClipRc(xy.data(), n);
    return true;
}

void TDessin::CoteBDD::FinClip() {
    fD.FinClipRc();
}

// Places a picture by three device corners, which also carry any turn or skew from the projection.
// Page 0 stands for a plain image, drawn straight into them. Another page number is a PDF page:
// its crop box is placed within the rectangle, then rendered whole, or in part when the whole
// would take too many pixels.
void TDessin::CoteBDD::DrawImageExterne(const ImageExterne& image) {
    if (image.fichier == nullptr || fD.UseOpenGL() || !(image.largeur > 0.0) || !(image.hauteur > 0.0))
        return;
    const std::filesystem::path fichier(image.fichier);
    // Half axes of the picture's rectangle, turned by the orientation.
    const double c = std::cos(image.orientation), s = std::sin(image.orientation);
    const XVecteur3 u(c * image.largeur / 2.0, s * image.largeur / 2.0, 0.0);
    const XVecteur3 v(-s * image.hauteur / 2.0, c * image.hauteur / 2.0, 0.0);
    double coins[6];
    if (!Device(fD, image.centre - u + v, &coins[0]) ||  // top left
        !Device(fD, image.centre + u + v, &coins[2]) ||  // top right
        !Device(fD, image.centre - u - v, &coins[4]))    // bottom left
        return;
    if (image.page == 0) {
        fD.DrawImageRc(kiv::qt::ImagesExternesQt::Image(fichier), coins, image.multiplier);
        return;
    }
    double crop[4], media[4];
    if (!kiv::qt::ImagesExternesQt::BoitesPDF(fichier, image.page, crop, media))
        return;
    // The rectangle covers the crop box, or the media box in which the crop
    // box (what the page shows) takes its place.
    const double* boite = image.media ? media : crop;
    const double bw = boite[2] - boite[0], bh = boite[3] - boite[1];
    if (!(bw > 0.0) || !(bh > 0.0))
        return;
    // Fractions of the rectangle taken by the crop box, vertically from the top because page
    // coordinates rise upwards. A media box of 0, 0, 600, 800 with a crop box of 60, 80, 540, 720
    // gives 0.1 and 0.9 both ways. When the rectangle stands for the crop box itself, they are 0
    // and 1.
    const double fx0 = (crop[0] - boite[0]) / bw, fx1 = (crop[2] - boite[0]) / bw;
    const double fy0 = (boite[3] - crop[3]) / bh, fy1 = (boite[3] - crop[1]) / bh;
    const double ax = coins[2] - coins[0], ay = coins[3] - coins[1];
    const double bx = coins[4] - coins[0], by = coins[5] - coins[1];
    double place[6] = {coins[0] + fx0 * ax + fy0 * bx, coins[1] + fx0 * ay + fy0 * by,
                       coins[0] + fx1 * ax + fy0 * bx, coins[1] + fx1 * ay + fy0 * by,
                       coins[0] + fx0 * ax + fy1 * bx, coins[1] + fx0 * ay + fy1 * by};
    // Rendered at the device's resolution: as many pixels across as the
    // crop box takes on the device.
    const double largeurDevice = std::hypot(place[2] - place[0], place[3] - place[1]);
    const double cw = crop[2] - crop[0], ch = crop[3] - crop[1];
    // Page units are 1/72 inch. A crop box 600 wide that covers 1200 device units gives 144 dots
    // per inch, hence 1200 pixels across; with a height of 800, 1600 pixels down.
    const double resolution = 72.0 * largeurDevice / cw;
    const double wpx = cw * resolution / 72.0, hpx = ch * resolution / 72.0;
    // A crop box without width or height, or a rectangle seen end-on, ends here as zero, infinity
    // or NaN.
    if (!(wpx > 0.0) || !(hpx > 0.0) || !std::isfinite(wpx) || !std::isfinite(hpx))
        return;
    using kiv::qt::ImagesExternesQt;
    if (wpx <= ImagesExternesQt::kCoteMaxPixels && hpx <= ImagesExternesQt::kCoteMaxPixels) {
        fD.DrawImageRc(ImagesExternesQt::PagePDF(fichier, image.page, resolution), place, image.multiplier);
        return;
    }
    // Zoomed in past a whole rendering: only the part of the page that the
    // drawing area shows. One rendered pixel across (p) and down (q) in
    // device units; the area's corners taken back into page pixels.
    if (wpx > 1e9 || hpx > 1e9)
        return;
    const double px = (place[2] - place[0]) / wpx, py = (place[3] - place[1]) / wpx;
    const double qx = (place[4] - place[0]) / hpx, qy = (place[5] - place[1]) / hpx;
    const double det = px * qy - py * qx;
    if (det == 0.0 || !std::isfinite(det))
        return;
    const DevRectReel& zone = fD.GetDrawArea();
    // The bounds start reversed and each corner of the area widens them. All four corners are
    // needed, because on a turned page any of them may be the extreme one.
    double u0 = wpx, v0 = hpx, u1 = 0.0, v1 = 0.0;
    for (const double X : {zone.left, zone.right}) {
        for (const double Y : {zone.top, zone.bottom}) {
            const double dx = X - place[0], dy = Y - place[1];
            const double u = (dx * qy - dy * qx) / det, v = (px * dy - py * dx) / det;
            u0 = std::min(u0, u);
            u1 = std::max(u1, u);
            v0 = std::min(v0, v);
            v1 = std::max(v1, v);
        }
    }
    // Whole pixels with one more on each side, held within the page, so rounding leaves no
    // uncovered strip at the area's border. A range of 1200.4 to 2700.2 becomes 1199 to 2702.
    const double x0 = std::max(0.0, std::floor(u0) - 1.0), y0 = std::max(0.0, std::floor(v0) - 1.0);
    const double x1 = std::min(std::ceil(wpx), std::ceil(u1) + 1.0);
    const double y1 = std::min(std::ceil(hpx), std::ceil(v1) + 1.0);
    if (!(x1 > x0) || !(y1 > y0))
        return;
    const QRect partie(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    // The corners are computed from the rounded pixel bounds, not from the drawing area, so the
    // part lies exactly where it would in a rendering of the whole page.
    const double coinsPartie[6] = {place[0] + x0 * px + y0 * qx, place[1] + x0 * py + y0 * qy,
                                   place[0] + x1 * px + y0 * qx, place[1] + x1 * py + y0 * qy,
                                   place[0] + x0 * px + y1 * qx, place[1] + x0 * py + y1 * qy};
    fD.DrawImageRc(ImagesExternesQt::PagePDF(fichier, image.page, resolution, &partie), coinsPartie,
                   image.multiplier);
}

// --- arrows, target and cursor cross ------------------------------------------------------

namespace {

// The segments of an arrow, in drawing order, to `seg`.
template <class Seg>
void Fleche(const XPoint3& p, XVecteur3 v, int32_t num, int32_t den, const XVecteur3& normaleProj,
            const XVecteur3& axeX, Seg&& seg) {
    // v gives the direction alone; the length is 30 units at drawing scale, so arrows look the
    // same size at any scale: at 1/50 it is 1500 in user units. The product is formed in 64 bits
    // so that a large den does not overflow, and num = 0 gives 0 instead of a division by zero.
    const int64_t longueur = num != 0 ? (int64_t{30} * den) / num : 0;
    v.Normer(static_cast<double>(longueur));
    const XPoint3 q = p + v;
    seg(p, q);
    XVecteur3 s = v ^ normaleProj;
    // An arrow along the line of sight has no sideways direction in the view, so the supplied axis
    // gives the head its width.
    if (s.EstPresqueVide())
        s = axeX;
    // The head's sides measure a fifth of the arrow: 300 for 1500. Half of that sideways and 0.866
    // of it backwards, the sine and cosine of 30°, give 150 and 259.8, so the head is an
    // equilateral triangle.
    const double L = v.Norme() / 5.0;
    s.Normer(L * 0.5);
    XVecteur3 arriere = -v;
    arriere.Normer(L * 0.866);
    XVecteur3 t = v ^ s;
    t.Normer(L * 0.5);
    seg(q + arriere - s, q);
    seg(q + arriere + s, q);
    // An arrow pointing against the projection's normal gets a cone: eight chords of 45° round the
    // base of the head, each with a line to the tip. The ring starts at +s, its point for angle 0,
    // and closes there at i = 8.
    if ((normaleProj * v) < -0.1) {
        XPoint3 precedent = q + arriere + s;
        for (int i = 1; i <= 8; ++i) {
            const double a = i * kPi / 4.0;
            const XPoint3 r = q + arriere + (t * std::sin(a) + s * std::cos(a));
            seg(precedent, r);
            seg(r, q);
            precedent = r;
        }
    }
}

// The two ends of the line through a along d inside the rectangle; false
// when it misses it.
bool LigneDansRect(const XPoint2& a, const XPoint2& d, const Rect2& r, XPoint2& e0, XPoint2& e1) {
    double t0 = -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    auto borne = [&](double o, double dir, double lo, double hi) {
        // A line parallel to these two sides never crosses them, so it is either between them for
        // every t or outside altogether.
        if (dir == 0.0)
            return o >= lo && o <= hi;
        double ta = (lo - o) / dir;
        double tb = (hi - o) / dir;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        return true;
    };
    if (!borne(a.x, d.x, r.xMin, r.xMax) || !borne(a.y, d.y, r.yMin, r.yMax) || !(t0 < t1))
        return false;
    e0 = XPoint2(a.x + t0 * d.x, a.y + t0 * d.y);
    e1 = XPoint2(a.x + t1 * d.x, a.y + t1 * d.y);
    return true;
}

}  // namespace

void TDessin::DrawVecteur(const XPoint3& p, const XVecteur3& v) {
    XPoint2 o;
    int32_t num = 1;
    int32_t den = 1;
    TDessin2D::GetEchelle(&o, &num, &den);
    XPoint3 po;
    XVecteur3 n(0.0, 0.0, 1.0);
    XVecteur3 x(1.0, 0.0, 0.0);
    if (fProj != nullptr) {
        fProj->GetPlanProj(po, n);
        XVecteur3 y;
        fProj->GetPlanTravail().GetVecDir(x, y);
    }
    StartPath();
    Fleche(p, v, num, den, n, x, [&](const XPoint3& a, const XPoint3& b) { DrawSeg(a, b, 1); });
    EndPath();
}

// Gives a visitor the same segments that DrawVecteur draws. Both prepare scale, normal and axis
// alike for Fleche, so a change to one belongs in the other too, or the exploded arrow would
// differ from the drawn one.
void TDessin::DoExplosionVecteur(ProcDessin& visiteur, const XPoint3& p, const XVecteur3& v) {
    XPoint2 o;
    int32_t num = 1;
    int32_t den = 1;
    TDessin2D::GetEchelle(&o, &num, &den);
    XPoint3 po;
    XVecteur3 n(0.0, 0.0, 1.0);
    XVecteur3 x(1.0, 0.0, 0.0);
    if (fProj != nullptr) {
        fProj->GetPlanProj(po, n);
        XVecteur3 y;
        fProj->GetPlanTravail().GetVecDir(x, y);
    }
    Fleche(p, v, num, den, n, x,
           [&](const XPoint3& a, const XPoint3& b) { visiteur.ActionSeg(a, b); });
}

void TDessin::VisualiseCible() {
    // The target point belongs to the projection, so there is none to show without one.
    if (fProj == nullptr)
        return;
    const uint32_t couleur = kiv::database::GetServicesTrace().CouleurSelection();
    TDessinDevice::SelectPen(2, 0, couleur);
    const XPoint3 cible = fProj->GetCible();
    StartPath();
    DrawSeg(cible, cible, 1);
    EndPath();
    DrawMarker(cible, 1, couleur);
}

// Draws an optional label beside p, then two crossing lines through p in the work plane that reach
// the edges of the clip rectangle. The label needs a drawing context and a point within the device
// range; the lines are drawn independently of it.
void TDessin::LineVH(const XPoint3& p, double angle, const char* label) {
    if (label != nullptr && label[0] != '\0' && GetCurrentCGContext() != nullptr) {
        const XPoint2 q = Projette(p);
        double x = 0.0;
        double y = 0.0;
        if (TDessin2D::UserToDeviceCoord(q.x, q.y, &x, &y) == 0) {
            char16_t texte[256];
            int32_t n = 0;
            // At most 255 characters are converted, which keeps within the buffer. No end mark is
            // written, so the length n has to go along with the text.
            while (n < 255 && label[n] != '\0') {
                texte[n] = kiv::platform::MacRomanToUnicode(static_cast<unsigned char>(label[n]));
                ++n;
            }
            // The background is sized before the text is measured, at 8 units per character: ten
            // characters reach from x + 3 to x + 89.
            GetCurrentCGContext()->EffacerRect(x + 3, y - 17, x + 9 + 8.0 * n, y + 3, 0x00CC00);
            const uint32_t couleur = GetCouleur();
            TDessinDevice::SelectPen(static_cast<int32_t>(GetTypeLigne()), GetEpaisseur(),
                                     0x000000);
            LigneTexteDevice ligne;
            ligne.x = x + 6;
            ligne.y = y - 6;
            ligne.taille = 14;
            ligne.police = "Times New Roman";
            ligne.texte = texte;
            ligne.longueur = n;
            DrawTextRc(ligne);
            TDessinDevice::SelectPen(static_cast<int32_t>(GetTypeLigne()), GetEpaisseur(), couleur);
        }
    }
    if (fProj == nullptr)
        return;
    const PlanProj& travail = fProj->GetPlanTravail();
    const PlanProj& proj = fProj->GetPlanProj();
    const Rect2& clip = GetClip();
    StartPath();
    const XPoint2 q = Projette(p);
    // Without a rotation and with the work plane parallel to the projection, the lines are simply
    // the vertical and the horizontal through q, across the whole clip rectangle.
    if (angle == 0.0 && (fProj->TravProjEgal() || fProj->TravProjParallele())) {
        MoveTo2(q.x, clip.yMin, 1);
        LineTo2(q.x, clip.yMax);
        MoveTo2(clip.xMin, q.y, 1);
        LineTo2(clip.xMax, q.y);
    } else if (travail.EstPresqueOrtho(proj) && fProj->EstDeTypeAxo()) {
        // The path opened above is closed before the marker that stands in for the cross when the
        // work plane is seen almost edge-on.
        EndPath();
        DrawMarker(p, 3, GetCouleur());
        return;
    } else {
        XPoint3 o;
        XVecteur3 n;
        fProj->GetPlanTravail(o, n);
        n.Normer(1.0);
        const XVecteur3 z(0.0, 0.0, 1.0);
        XVecteur3 d1;
        XVecteur3 d2;
        // n has length 1, so this is the sine of its angle to the vertical. In a tilted plane n ^
        // z gives the horizontal direction and n ^ d1 the line of steepest slope. In a level plane
        // that product vanishes, and the plane's own axes are used.
        if ((n ^ z).Norme() > 1e-5) {
            d1 = n ^ z;
            d2 = n ^ d1;
        } else {
            travail.GetVecDir(d1, d2);
        }
        if (angle != 0.0) {
            // Both turned directions are computed from the old d1 and d2 before either is
            // replaced.
            const XVecteur3 a = d1 * std::cos(angle) + d2 * std::sin(angle);
            const XVecteur3 b = d2 * std::cos(angle) - d1 * std::sin(angle);
            d1 = a;
            d2 = b;
        }
        for (const XVecteur3& d : {d1, d2}) {
            const XPoint2 r = Projette(p + d);
            XPoint2 e0;
            XPoint2 e1;
            // A direction seen end-on projects p + d onto q and gives no line; testing it here
            // also keeps a zero direction out of LigneDansRect.
            if ((r.x != q.x || r.y != q.y) &&
                LigneDansRect(q, XPoint2(r.x - q.x, r.y - q.y), clip, e0, e1)) {
                MoveTo2(e0.x, e0.y, 1);
                LineTo2(e1.x, e1.y);
            }
        }
    }
    EndPath();
}
