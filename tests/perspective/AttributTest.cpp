// Drawing attributes of perspective primitives, attribute overrides, the
// run-wide grey-out pen and the face values that travel with them.
#include "perspective/Attribut.h"

#include <gtest/gtest.h>

#include "MoteurPers.h"
#include "RunPersFixture.h"
#include "perspective/PCotation.h"
#include "perspective/PHachure.h"
#include "perspective/PTexte.h"
#include "values/ParamServices.h"

namespace {

// A palette whose entry i is colour 0x010203 * (i + 1).
class Palette : public kiv::values::HeadlessParamServices {
public:
    // Different entries give different colours, so a test can tell which one was read: entry 4 is
    // 0x050A0F and entry 15 is 0x102030.
    uint32_t ColorFromClut(int16_t i) override { return 0x010203u * static_cast<uint32_t>(i + 1); }
};

class AttributTest : public MoteurPersTest {
protected:
    void SetUp() override {
        MoteurPersTest::SetUp();
        // The services keep a pointer to a member of the fixture, which is why TearDown must
        // withdraw it before the fixture is destroyed.
        kiv::values::SetParamServices(&fPalette);
    }
    void TearDown() override {
        kiv::values::SetParamServices(nullptr);
        // The grey-out pen is static and takes its colour from the current services. Recomputing
        // it after the palette is withdrawn keeps this palette's colour from leaking into later
        // tests.
        ModifAttribut::GrisailleStandard();
        MoteurPersTest::TearDown();
    }
    Palette fPalette;
};

// The values are all different and none is zero, so a property that an override changes, or
// wrongly leaves alone, shows up in the checks.
Attribut Exemple() {
    Attribut a;
    a.SetTexture(3).SetEpais(2).SetBrosse(4);
    a.SetCouleurSeg(0x111111);
    a.SetCouleurFac(0x222222);
    a.SetLayer(6);
    a.SetId(12);
    a.SetSousId(-2);
    return a;
}

TEST_F(AttributTest, AnInitialisedOverrideFixesEverythingAtZero) {
    ModifAttribut m;
    m.Init();
    Attribut a = Exemple();
    m.Modifier(a);
    EXPECT_EQ(a.GetTexture(), 0);
    EXPECT_EQ(a.GetEpais(), 0);
    EXPECT_EQ(a.GetBrosse(), 0u);
    EXPECT_EQ(a.GetCouleurSeg(), 0u);
    EXPECT_EQ(a.GetCouleurFac(), 0u);
    // The layer is the exception to the zeros: an initialised override puts primitives on layer 1.
    EXPECT_EQ(a.GetLayer(), 1u);
    // Identity is never overridden.
    EXPECT_EQ(a.GetId(), 12u);
    EXPECT_FALSE(m.EstVide());
    EXPECT_FALSE(m.CacheTout());
}

TEST_F(AttributTest, OneColourFlagAloneCountsAsEmptyYetStillApplies) {
    ModifAttribut m;
    m.SetFlagsVariable();
    EXPECT_TRUE(m.EstVide());
    m.SetAttribut();
    m.SetCouleurSegFixe(0xFF0000);
    // Storing either colour fixes both.
    EXPECT_TRUE(m.IsCouleurFixe());
    EXPECT_FALSE(m.EstVide());
    m.CouleurFacVariable();
    EXPECT_TRUE(m.EstVide());
    Attribut a = Exemple();
    // The override still writes the segment colour although EstVide has just answered true:
    // 0x111111 becomes 0xFF0000, while the freed face colour stays 0x222222. EstVide is therefore
    // no reason to skip Modifier.
    m.Modifier(a);
    EXPECT_EQ(a.GetCouleurSeg(), 0xFF0000u);
    EXPECT_EQ(a.GetCouleurFac(), 0x222222u);
    EXPECT_EQ(a.GetTexture(), 3);

    // The per-property getters answer the default while variable.
    EXPECT_EQ(m.GetCouleurFac(0x42u), 0x42u);
    EXPECT_EQ(m.GetCouleurSeg(0x42u), 0xFF0000u);
    // SetHachure stores the hatch without fixing it. The getter with a default then answers 9, the
    // one without an argument answers the stored 5, and after HachureFixe both answer 5.
    m.SetHachure(5, nullptr);
    EXPECT_EQ(m.GetHachure(9), 9u);
    EXPECT_EQ(m.GetHachure(), 5u);
    m.HachureFixe();
    EXPECT_EQ(m.GetHachure(9), 5u);
    EXPECT_FALSE(m.EstVide());

    // Six flags in argument order: texture, thickness, colours, layer,
    // brush, hatch.
    m.SetFlags(0, 1, 0, 1, 0, 0);
    EXPECT_FALSE(m.IsTextureFixe());
    EXPECT_TRUE(m.IsEpaisFixe());
    EXPECT_FALSE(m.IsCouleurSegFixe());
    EXPECT_TRUE(m.IsLayerFixe());
    EXPECT_FALSE(m.IsBrosseFixe());
    EXPECT_FALSE(m.IsHachureFixe());
}

TEST_F(AttributTest, HidingEverythingTakesAFixedTextureOrThicknessOfMinusOne) {
    ModifAttribut m;
    m.SetTextureFixe(-1);
    EXPECT_TRUE(m.CacheTout());
    // The value -1 counts only while the property is fixed, so freeing the texture is enough to
    // show things again.
    m.TextureVariable();
    EXPECT_FALSE(m.CacheTout());
    m.SetEpaisFixe(-1);
    EXPECT_TRUE(m.CacheTout());
    // The test is for exactly -1, not for any negative thickness.
    m.SetEpaisFixe(-2);
    EXPECT_FALSE(m.CacheTout());
}

TEST_F(AttributTest, GreyOutTakesTheStandardPenAndKeepsTheLayer) {
    // The pen colour is read from the palette at this call, so the palette has to be installed
    // first; here it becomes entry 4, 0x050A0F.
    ModifAttribut::GrisailleStandard();
    EXPECT_EQ(ModifAttribut::fGrisailleCouleur, fPalette.ColorFromClut(4));
    ModifAttribut g;
    // The hatch is fixed beforehand to show that InitGrisaille leaves that flag standing.
    g.SetHachureFixe(3, nullptr);
    g.InitGrisaille();
    Attribut a = Exemple();
    g.Modifier(a);
    EXPECT_EQ(a.GetTexture(), 1);
    EXPECT_EQ(a.GetEpais(), 5);
    EXPECT_EQ(a.GetBrosse(), 0u);
    EXPECT_EQ(a.GetCouleurSeg(), fPalette.ColorFromClut(4));
    EXPECT_EQ(a.GetCouleurFac(), fPalette.ColorFromClut(4));
    EXPECT_EQ(a.GetLayer(), 6u);
    EXPECT_TRUE(g.IsHachureFixe());
}

TEST_F(AttributTest, BackgroundColouredPrimitivesWithoutOriginAreEmpty) {
    // Entry 15 of the palette is the background colour against which emptiness is judged.
    const uint32_t fond = fPalette.ColorFromClut(15);
    Attribut a;
    EXPECT_FALSE(a.EstVideSeg());
    a.SetCouleurSeg(fond);
    EXPECT_TRUE(a.EstVideSeg());
    EXPECT_FALSE(a.EstVideFac());
    // An origin is enough to keep a primitive, even one drawn in the background colour; resetting
    // the identity to 0 below makes it empty again.
    a.SetId(4);
    EXPECT_FALSE(a.EstVideSeg());
    a.SetCouleurFac(fond);
    EXPECT_FALSE(a.EstVideFac());
    a.SetId(0);
    EXPECT_TRUE(a.EstVideFac());
    // Colour 0 differs from the background, 0x102030, so the emptiness checked next comes from the
    // negative thickness alone.
    a.SetCouleur(0);
    a.SetEpais(-3);
    EXPECT_TRUE(a.EstVideSeg());
    EXPECT_TRUE(a.EstVideFac());

    a.InitRoof();
    EXPECT_EQ(a.GetCouleurSeg(), fPalette.ColorFromClut(0));
    EXPECT_EQ(a.GetCouleurFac(), fPalette.ColorFromClut(4));
    EXPECT_EQ(a.GetLayer(), 1u);
}

TEST_F(AttributTest, WithoutADatabaseThereIsNoOriginAndDefaultParameters) {
    Attribut a = Exemple();
    EXPECT_EQ(a.GetElemOrigine(), nullptr);
    EXPECT_TRUE(Signale(143));
    const ElemParam p = a.GetElemParam();
    // The parameters are const here, while the conversions of their value types need a non-const
    // object, hence the casts.
    EXPECT_EQ(static_cast<uint16_t>(const_cast<EUShort&>(p.fCalque)), 1);
    EXPECT_EQ(static_cast<int32_t>(const_cast<ELong&>(p.fReference)), 0);
    EXPECT_EQ(static_cast<uint32_t>(const_cast<EULong&>(p.fNumPlan)), 0u);
    EXPECT_FALSE(p.fDrawingFlags.IsOn(1));
}

// The parameters of an element made from a primitive come from its origin
// element, whose lookup leaves the database unlocked; a primitive whose
// origin is gone takes the defaults and leaves the caller's locks alone.
class AttributOrigineTest : public RunPersTest {};

TEST_F(AttributOrigineTest, TheOriginsParametersAndTheDatabaseLocks) {
    const uint32_t id = Elem(0);
    ElemBase* e = base->GetElem(id);
    ASSERT_NE(e, nullptr);
    e->SetReference(31);
    base->Unlock();
    Attribut a;
    // With no database set, GetElemParam would give the defaults without looking for any origin.
    a.SetBase(base.get());

    // A caller walking the database holds a lock.
    ASSERT_NE(base->GetElem(id), nullptr);
    const int32_t tenus = base->GetLockCount();
    ASSERT_GT(tenus, 0);
    // No element bears this number: the database holds far fewer than 100 more.
    a.SetId(id + 100);
    ElemParam p = a.GetElemParam();
    EXPECT_EQ(static_cast<int32_t>(p.fReference), 0);
    EXPECT_EQ(static_cast<uint16_t>(p.fCalque), 1);
    EXPECT_EQ(base->GetLockCount(), tenus);

    a.SetId(id);
    p = a.GetElemParam();
    EXPECT_EQ(static_cast<int32_t>(p.fReference), 31);
    // The count falls to 0, the caller's own lock included. A caller walking the database must
    // take its lock again after a successful lookup.
    EXPECT_EQ(base->GetLockCount(), 0);
}

TEST_F(AttributTest, OverrideCopies) {
    Attribut a = Exemple();
    ModifAttribut m;
    // A hatch is set first so that the copy from an attribute, which carries none, can be seen to
    // erase it.
    m.SetHachureFixe(8, nullptr);
    m.Init(a);
    // From an attribute: its values, all flags, no hatch.
    EXPECT_EQ(m.GetCouleurFac(), 0x222222u);
    EXPECT_EQ(m.GetHachure(), 0u);
    EXPECT_TRUE(m.IsHachureFixe());

    ModifAttribut n;
    n.SetHachure(4, nullptr);
    n.CouleurVariable();
    ModifAttribut o;
    // Copying from another override takes its flags along with its values, so the freed colours
    // stay free.
    o.Init(n);
    EXPECT_EQ(o.GetHachure(), 4u);
    EXPECT_FALSE(o.IsCouleurSegFixe());
    EXPECT_TRUE(o.IsTextureFixe());
}

TEST_F(AttributTest, FaceValues) {
    PCotation c;
    XPoint3 p[1] = {XPoint3(1.5, -2, 7)};
    // The matrix of a new dimension is the identity, which is why the coordinates can be compared
    // exactly.
    c.GetMatrice().Transforme(p, 1);
    EXPECT_EQ(p[0].x, 1.5);
    EXPECT_EQ(p[0].y, -2);
    EXPECT_EQ(p[0].z, 7);

    int base = 0;
    PHachure h;
    // The address of an int serves as a recognisable pointer; the test compares it and does not
    // use it as a database.
    h.Init(3, reinterpret_cast<BaseDD*>(&base));
    const PHachure k(h);
    EXPECT_EQ(k.GetStyle(), 3u);
    EXPECT_EQ(k.GetBase(), reinterpret_cast<BaseDD*>(&base));

    PTexte t;
    t.Init(XPoint3(1, 2, 3), XVecteur3(0, 0, 10), XVecteur3(5, 0, 0), 80);
    PTexte u(t);
    EXPECT_EQ(u.GetLargeurParagraphe(), 80);
    EXPECT_EQ(u.GetHauteur().z, 10);
    u.Init();
    EXPECT_EQ(u.GetLargeurParagraphe(), 0);
}

}  // namespace
