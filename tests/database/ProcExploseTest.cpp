/*
 * Checks how the explosion visitors turn an element into simple pieces stored as new records.
 * DoExplosion on the source calls the visitor's Action methods, and the pieces are appended to the
 * receiving database in the order of those calls, so the tests find them by counting on from the
 * last id. ProcExplose writes selected pieces, while ProcExploseElem can send them to another
 * database through a projection or masks. The walk over a whole database is covered too, and the
 * tests check that operations leave the database unlocked.
 */
#include <gtest/gtest.h>

#include "database/FakeFamilles.h"
#include "database/ProcDessin.h"
#include "database/ProcEnregistreur.h"
#include "database/ProcExplose.h"
#include "database/ProcExploseElem.h"
#include "fakes/ProjectionFake.h"
#include "geometry/Projection.h"
#include "values/ElemParam.h"

namespace visittest {
namespace {

using kiv::database::test::ProcEnregistreur;

// A style the services answer for; never read here.
StyleTexte& UnStyle() {
    // Static, so the reference stays valid after the function returns.
    alignas(16) static unsigned char octets[64] = {};
    return *reinterpret_cast<StyleTexte*>(octets);
}

TEST(ProcExploseSansBaseTest, EveryPieceAnswersMinusOneWithoutAReceivingDatabase) {
    ProcExplose v;
    EXPECT_EQ(v.GetMode(), ProcAction::kExplose);
    EXPECT_EQ(v.GetCouleurPropre(), 1);
    const XPoint3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // An answer of -1 reports a piece that could not be stored, whereas 0 is also the answer for
    // primitives the visitor ignores, such as points and faces.
    EXPECT_EQ(v.ActionSeg(a, b), -1);
    EXPECT_EQ(v.ActionArc(a, b, c), -1);
    EXPECT_EQ(v.ActionCer(a, b, c), -1);
    EXPECT_EQ(v.ActionTxt(a, XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 1, 1, "t"), -1);
    EXPECT_EQ(v.ActionStyleTxt(UnStyle()), -1);
    // Points and faces are not exploded.
    EXPECT_EQ(v.ActionPnt(a), 0);
    EXPECT_EQ(v.ActionFac3(a, b, c), 0);
    EXPECT_EQ(v.ActionFac4(a, b, c, a), 0);
}

class ExploseTest : public FamilleTest {};

TEST_F(ExploseTest, ExplodesIntoSelectedPiecesWithTheOriginsParametersAndThePen) {
    uint32_t src = Nouveau<MixteF>([](MixteF& m) {
        m.SetReference(42);
        m.SetNumPlan(3);
        m.SetOption(1, 9);
    });
    E(src)->SetCalque(2);
    ProcExplose v(base);
    // The origin supplies the layer, reference, plan number and option checked on the segment
    // below.
    v.SetOrigine(src);
    EXPECT_EQ(E(src)->DoExplosion(v), 0);
    // The four pieces follow the source directly: segment, arc, circle and text at src + 1 to src
    // + 4. The casts below depend on this order.
    ASSERT_EQ(base->GetNbElem(), src + 4);
    auto* seg = E<SegF>(src + 1);
    EXPECT_EQ(seg->GetType(), 3);
    EXPECT_EQ(seg->p1, XPoint3(0, 0, 0));
    EXPECT_EQ(seg->p2, XPoint3(10, 0, 0));
    EXPECT_TRUE(seg->Is(ElemFlag::kSelection));
    EXPECT_EQ(seg->GetTexture(), 1);
    EXPECT_EQ(seg->GetEpaisseur(), 2);
    EXPECT_EQ(seg->GetCouleur(1), 0x123456u);
    EXPECT_EQ(seg->GetCalquePropre(), 2);
    EXPECT_EQ(seg->GetReference(), 42);
    EXPECT_EQ(seg->GetNumPlan(), 3u);
    EXPECT_EQ(seg->GetOption(1), 9);
    // The piece is dated one function number before the one the database now holds.
    EXPECT_EQ(seg->GetNaissance(), base->GetNOFonc() - 1);
    // The arc keeps its start and end; its intermediate point is the third.
    auto* arc = E<CercleF>(src + 2);
    EXPECT_FALSE(arc->Is(ElemFlag::kPleinCercle));
    EXPECT_EQ(arc->dep, XPoint3(10, 0, 0));
    EXPECT_EQ(arc->fin, XPoint3(-10, 0, 0));
    EXPECT_EQ(arc->inter, XPoint3(0, 10, 0));
    EXPECT_EQ(arc->GetBrosse(), 3u);
    // The full circle is flagged: start a, intermediate b, end c.
    auto* cer = E<CercleF>(src + 3);
    EXPECT_TRUE(cer->Is(ElemFlag::kPleinCercle));
    EXPECT_EQ(cer->dep, XPoint3(1, 0, 0));
    EXPECT_EQ(cer->inter, XPoint3(0, 1, 0));
    EXPECT_EQ(cer->fin, XPoint3(-1, 0, 0));
    auto* txt = E<TexteF>(src + 4);
    EXPECT_STREQ(txt->texte, "abc");
    // The kPleinCercle bit is set on texts as well, so it marks a full circle only when the
    // element is known to be a circle.
    EXPECT_TRUE(txt->Is(ElemFlag::kSelection | ElemFlag::kPleinCercle));
    EXPECT_FALSE(base->IsLocked());
}

TEST_F(ExploseTest, TextThatCannotBeSetAddsNothingAndStylesAreRemembered) {
    ProcExplose v(base);
    // Makes the element services refuse the text, so the piece has to be abandoned after it was
    // begun.
    elements.texteOK = false;
    const uint32_t avant = base->GetNbElem();
    EXPECT_EQ(v.ActionTxt(XPoint3(), XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 1, 1, "x"), -1);
    EXPECT_EQ(base->GetNbElem(), avant);
    // The next piece takes the room the text left.
    EXPECT_EQ(v.ActionSeg(XPoint3(), XPoint3(1, 1, 1)), 0);
    EXPECT_EQ(base->GetNbElem(), avant + 1);
    EXPECT_EQ(E(avant + 1)->GetType(), 3);
    elements.texteOK = true;
    // The services answer 6 for the style; the visitor keeps that number and gives it to the texts
    // that follow.
    elements.styleIndex = 6;
    EXPECT_EQ(v.ActionStyleTxt(UnStyle()), 0);
    EXPECT_EQ(v.GetStyle(), 6u);
    EXPECT_EQ(v.ActionTxt(XPoint3(), XVecteur3(0, 1, 0), XVecteur3(1, 0, 0), 1, 1, "x"), 0);
    EXPECT_EQ(E<TexteF>(avant + 2)->style, 6u);
    // Without the kind registered, no piece can be made.
    ElemFabrique::Retirer(ElemType::kSegment3);
    EXPECT_EQ(v.ActionSeg(XPoint3(), XPoint3(1, 1, 1)), -1);
    // The lock must be released on the failing path too.
    EXPECT_FALSE(base->IsLocked());
}

// A projection onto the plane y = 0 seen from the front: (x, z).
class ProjectionFace : public ProjectionFake {
public:
    // The depth y is dropped and z becomes the second coordinate, so (1,2,3) gives (1,3,0).
    XPoint3 DeplaceProj(const XPoint3& p) override { return XPoint3(p.x, p.z, 0.0); }
};

TEST_F(ExploseTest, ExplosionThroughAProjectionIntoAnotherDatabase) {
    uint32_t src = Segment(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
    E(src)->SetTexture(7);
    E(src)->SetCouleur(0xABCDEF);
    BaseDD cible;
    ASSERT_EQ(cible.IBaseDD(nullptr, 0, 1), 0);
    ProjectionFace proj;
    // The view's own shift and turn stay out of the exploded copy.
    proj.SetDepRot(XVecteur2(50, -50), 0.5);
    ProcExploseElem v(E(src), &cible, &proj, nullptr);
    E(src)->DoExplosion(v);
    ASSERT_EQ(cible.GetNbElem(), 1u);
    auto* seg = static_cast<SegF*>(cible.GetElem(1));
    // Only the projection has acted: (1,2,3) becomes (1,3,0), with no trace of the (50,-50) shift
    // or the turn.
    EXPECT_EQ(seg->p1, XPoint3(1, 3, 0));
    EXPECT_EQ(seg->p2, XPoint3(4, 6, 0));
    EXPECT_EQ(seg->GetTexture(), 7);
    EXPECT_EQ(seg->GetCouleur(1), 0xABCDEFu);
    // Unlike the pieces of ProcExplose, these are not selected.
    EXPECT_FALSE(seg->Is(ElemFlag::kSelection));
    // Released after the last read through seg.
    cible.Unlock();
    // Circles, arcs and texts.
    v.ActionArc(XPoint3(0, 9, 0), XPoint3(2, 9, 0), XPoint3(1, 9, 1));
    auto* arc = static_cast<CercleF*>(cible.GetElem(2));
    EXPECT_FALSE(arc->Is(ElemFlag::kPleinCercle));
    EXPECT_EQ(arc->inter, XPoint3(1, 1, 0));
    v.ActionTxt(XPoint3(1, 1, 1), XVecteur3(0, 0, 2), XVecteur3(3, 0, 0), 1, 1, "abc");
    auto* txt = static_cast<TexteF*>(cible.GetElem(3));
    EXPECT_EQ(txt->origine, XPoint3(1, 1, 0));
    // The text vectors are projected like the points: a height of 2 along z becomes 2 along y,
    // while the width along x is unchanged.
    EXPECT_EQ(txt->h, XVecteur3(0, 2, 0));
    EXPECT_EQ(txt->w, XVecteur3(3, 0, 0));
    EXPECT_TRUE(txt->Is(ElemFlag::kPleinCercle));
    // The source is a segment, so there is no text style to take over and the index stays 0.
    EXPECT_EQ(v.GetStyle(), 0u);
    // Degenerate text vectors make nothing.
    v.ActionTxt(XPoint3(1, 1, 1), XVecteur3(0, 0, 0), XVecteur3(3, 0, 0), 1, 1, "abc");
    EXPECT_EQ(cible.GetNbElem(), 3u);
    cible.Unlock();
}

TEST_F(ExploseTest, MasksCutSegmentsIntoTheirVisiblePieces) {
    uint32_t src = Segment(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
    BaseDD cible;
    ASSERT_EQ(cible.IBaseDD(nullptr, 0, 1), 0);
    auto* masques = reinterpret_cast<EqListe*>(&cible);  // any non-null list; the services answer
    // Sets how many visible pieces the services report for a segment. With 0 the target stays
    // empty; with 2 the one source segment gives two records.
    elements.visibles = 0;
    ProcExploseElem cache(E(src), &cible, nullptr, masques);
    E(src)->DoExplosion(cache);
    EXPECT_EQ(cible.GetNbElem(), 0u);
    elements.visibles = 2;
    ProcExploseElem deux(E(src), &cible, nullptr, masques);
    E(src)->DoExplosion(deux);
    EXPECT_EQ(cible.GetNbElem(), 2u);
    // The style index of a text comes from the text.
    uint32_t t = Nouveau<TexteF>([](TexteF& x) { x.style = 4; });
    ProcExploseElem texte(E(t), &cible, nullptr, nullptr);
    // The index is already there after construction, without any explosion.
    EXPECT_EQ(texte.GetStyle(), 4u);
}

// Notes the id of every element offered but accepts segments only, so vus shows what the walk
// visits and segs what it explodes.
struct Compteur : ProcAction {
    std::vector<uint32_t> vus;
    int16_t ActionOnElem(ElemBase* e) override {
        vus.push_back(e->GetID());
        return e->GetType() == ElemType::kSegment3 ? 1 : 0;
    }
    int segs = 0;
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
        ++segs;
        return 0;
    }
};

TEST_F(ExploseTest, DatabaseWalkOffersEveryRecordAndExplodesThoseAccepted) {
    uint32_t a = Segment(XPoint3(), XPoint3(1, 0, 0));
    uint32_t m = Mur();
    uint32_t b = Segment(XPoint3(), XPoint3(0, 1, 0));
    Attache(b, m);
    E(a)->Tuer(base->GetNOFonc());
    Compteur v;
    EXPECT_EQ(kiv::database::Do(base, v), 0);
    // The killed segment a, the wall m and its attached segment b are all offered, in id order.
    // Only the wall is declined, which leaves two segments to explode.
    EXPECT_EQ(v.vus, (std::vector<uint32_t>{a, m, b}));
    EXPECT_EQ(v.segs, 2);
    EXPECT_FALSE(base->IsLocked());
    // Mode 3 draws through DoTrace; only drawing visitors walk in it.
    v.SetMode(ProcAction::kTrace);
    v.segs = 0;
    kiv::database::Do(base, v);
    // Compteur is not a drawing visitor, so the same walk in trace mode brings it no segment.
    EXPECT_EQ(v.segs, 0);
    ProcDessin d(T(), ProcAction::kTrace);
    kiv::database::Do(base, d);
    EXPECT_EQ(dessin.Compte("seg"), 2u);
}

}  // namespace
}  // namespace visittest

namespace visittest {
namespace {

TEST_F(ExploseTest, ElementParametersOfTheOrigin) {
    uint32_t src = Segment(XPoint3(), XPoint3(1, 0, 0));
    E(src)->SetReference(12);
    E(src)->SetCalque(2);
    ProcExplose v(base);
    ElemParam params;
    // A value unlike the origin's 12, so it shows whether GetElemParam wrote to the field.
    params.fReference.Set(99);
    v.SetOrigine(500);  // absent: the parameters stay as they are
    v.GetElemParam(&params);
    EXPECT_EQ(params.fReference.Get(), 99);
    v.SetOrigine(src);
    v.GetElemParam(&params);
    // With an origin that exists, the 99 is overwritten by the element's own reference, and the
    // layer is filled in as well.
    EXPECT_EQ(params.fReference.Get(), 12);
    EXPECT_EQ(params.fCalque.Get(), 2);
    EXPECT_FALSE(base->IsLocked());
}

}  // namespace
}  // namespace visittest
