// The convex volume of a face mesh: its faces gathered into one plane set
// that hides what lies behind the mesh's outline.
#include "perspective/VolConvexe.h"

#include <gtest/gtest.h>

#include <new>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/Faclip.h"
#include "perspective/VolFac3.h"

namespace {

PVec3 Oeil(const XPoint3& p) {
    PVec3 o;
    o.Init(p);
    return o;
}

// The two slopes of a roof ridge along y, seen from an eye above.
const XPoint3 kPenteA[4] = {{0, 0, 0}, {0, 100, 0}, {50, 100, 50}, {50, 0, 50}};
const XPoint3 kPenteB[4] = {{50, 0, 50}, {50, 100, 50}, {100, 100, 0}, {100, 0, 0}};
const XPoint3 kTri[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};

class VolConvexeTest : public MoteurPersTest {
protected:
    TamponPers fVolumes{8192};
    TamponPers fMasques{32768};
    VolConvexe* Volume(uint32_t taille = 8192u) {
        auto* v = new (fVolumes.Debut()) VolConvexe();
        v->Init(taille);
        return v;
    }
    // A list whose global mask answers '__PA', so its masks decide.
    EqListe* Liste(uint32_t taille = 32768u) {
        EqListe* l = new (fMasques.Debut()) EqListe();
        l->Init(taille, kCA);
        l->AjouteFixe(kPA);
        return l;
    }
    static const Faclip* Masque(const EqListe& l) {
        return l.GetNbElem() < 2 ? nullptr : static_cast<const Faclip*>(l.GetFirst());
    }
    VolConvexe* Toit() {
        VolConvexe* v = Volume();
        v->AjouteFac4(kPenteA);
        v->AjouteFac4(kPenteB);
        return v;
    }
};

TEST_F(VolConvexeTest, FacesAreCountedSizedAndBoxed) {
    VolConvexe* v = Volume();
    EXPECT_TRUE(v->EstVide());
    EXPECT_FALSE(v->EstPlat());
    EXPECT_EQ(v->GetTaille(), VolConvexe::EvalueTaille());
    v->AjouteFac4(kPenteA);
    v->AjouteFac4(kPenteB);
    v->AjouteFac3(kTri);
    EXPECT_EQ(v->GetNbElem(), 3);
    EXPECT_EQ(v->GetTaille(),
              VolConvexe::EvalueTaille() + 2 * VolFac4::EvalueTaille() + VolFac3::EvalueTaille());
    EXPECT_EQ(v->CalculTaille(), v->GetTaille());
    const Envelope e = v->GetVolume();
    EXPECT_DOUBLE_EQ(e.GetMin().x, 0);
    EXPECT_DOUBLE_EQ(e.GetMax().x, 100);
    EXPECT_DOUBLE_EQ(e.GetMax().z, 50);
    // Side of a plane: wholly above, wholly below, across.
    EXPECT_EQ(v->Voir(Plan(XPoint3(0, 0, -10), XVecteur3(0, 0, 1000))), kVI);
    EXPECT_EQ(v->Voir(Plan(XPoint3(0, 0, 60), XVecteur3(0, 0, 1000))), kCA);
    EXPECT_EQ(v->Voir(Plan(XPoint3(0, 0, 25), XVecteur3(0, 0, 1000))), kPA);
    EXPECT_FALSE(gBilanPers.GetNbEntree() > 0);
}

TEST_F(VolConvexeTest, FacesWithoutRoomAreRefused) {
    VolConvexe* v = Volume(VolConvexe::EvalueTaille() + VolFac4::EvalueTaille() - 1);
    v->AjouteFac4(kPenteA);
    EXPECT_TRUE(Signale(353));
    v->AjouteFac3(kTri);
    EXPECT_EQ(v->GetNbElem(), 1);
    v->AjouteFac3(kTri);
    EXPECT_TRUE(Signale(351));
    EXPECT_EQ(v->GetNbElem(), 1);
}

TEST_F(VolConvexeTest, TheMaskHidesWhatLiesBehindTheOutline) {
    VolConvexe* v = Toit();
    const PVec3 oeil = Oeil(XPoint3(50, 50, 1000));
    EqListe* l = Liste();
    v->CalculEqV(*l, oeil);
    ASSERT_NE(Masque(*l), nullptr);
    // Each slope: its plane and the three edges on the outline.
    EXPECT_EQ(Masque(*l)->GetNbEq(), 8);
    struct Cas {
        XPoint3 p;
        int32_t attendu;
    } cas[] = {
        {{50, 50, -100}, kCA},  // under the ridge, inside the outline
        {{20, 50, -100}, kCA},
        {{300, 50, -100}, kVI},  // outside the outline
        {{50, 50, 200}, kVI},    // between the eye and the roof
    };
    for (const Cas& c : cas)
        EXPECT_EQ(l->ExactVoirP(c.p), c.attendu) << c.p.x << " " << c.p.z;

    // The complement shows only that region.
    EqListe* a = Liste();
    v->CalculAntiEq(*a, oeil);
    EXPECT_EQ(a->ExactVoirP(XPoint3(50, 50, -100)), kVI);
    EXPECT_EQ(a->ExactVoirP(XPoint3(300, 50, -100)), kCA);
    // The faces in the buffer keep their edge flags.
    EXPECT_FALSE(static_cast<const VolFac4*>(v->GetFirst())->IsBord(0));
}

TEST_F(VolConvexeTest, AFlatVolumeTakesOnlyFacesWithMoreThanTheirPlane) {
    // Seen from no observer every face gives its plane alone.
    for (bool plat : {false, true}) {
        VolConvexe* v = Volume();
        v->AjouteFac3(kTri);
        v->SetPlat(plat);
        EqListe* l = Liste();
        v->CalculEqV(*l, PVec3());
        if (plat) {
            EXPECT_EQ(Masque(*l), nullptr);
        } else {
            ASSERT_NE(Masque(*l), nullptr);
            EXPECT_EQ(Masque(*l)->GetNbEq(), 1);
        }
    }
}

TEST_F(VolConvexeTest, EmptyVolumesAndFullListsAddNothing) {
    struct Cas {
        bool vide;
        uint32_t place;  // bytes of the list behind its global mask
        int32_t eqv, anti;
    } cas[] = {
        {true, 32768u, 355, 357},
        // Not even a four-plane set fits.
        {false, Faclip::EvalueTaille(4) - 8, 356, 358},
        // A four-plane set fits, the roof's eight planes do not.
        {false, Faclip::EvalueTaille(6), 356, 358},
    };
    for (const Cas& c : cas) {
        VolConvexe* v = c.vide ? Volume() : Toit();
        for (bool anti : {false, true}) {
            gBilanPers.RAZGenerale();
            EqListe* l = Liste(EqListe::EvalueTaille() + EqFixe::EvalueTaille() + c.place);
            if (anti)
                v->CalculAntiEq(*l, Oeil(XPoint3(50, 50, 1000)));
            else
                v->CalculEqV(*l, Oeil(XPoint3(50, 50, 1000)));
            EXPECT_TRUE(Signale(anti ? c.anti : c.eqv)) << c.place;
            EXPECT_EQ(l->GetNbElem(), 1);
        }
    }
}

}  // namespace
