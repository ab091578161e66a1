// The index of masks of the hidden-line pass changes only which masks each
// result object is tested against: every run gives the same result, byte
// for byte, with the index and with the full walk of the mask list. The
// grid houses of the benchmarks and a table of random scenes, seen from
// random eyes (outside, above, inside the building), with and without faces.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DocumentFixture.h"
#include "fakes/MaisonGrille.h"
#include "perspective/IndexMasques.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "values/PreferenceDoc.h"
#include "views/Photo.h"
#include "views/TDessin.h"

namespace {

class IndexMasquesRun : public DocumentFixture {
protected:
    void TearDown() override {
        IndexMasques::fActif = true;
        DocumentFixture::TearDown();
    }
    // The result of a hidden-line run of the document seen from the eye,
    // with or without the index.
    std::string Resultat(TKivDoc* doc, const XPoint3& cible, const XPoint3& oeil, int32_t echelle,
                         bool index) {
        IndexMasques::fActif = index;
        doc->GetDessin()->SelectPhoto(2, Photo(cible, oeil, 1, echelle, XPoint2(0, 0)));
        std::string r;
        if (doc->CalculPers() != TKivDoc::kPersFait) {
            ADD_FAILURE() << "run failed";
            return r;
        }
        const PrmPers* prm = doc->GetDessin()->GetPrmPers();
        if (prm == nullptr || prm->GetObjet() == nullptr) {
            ADD_FAILURE() << "no result";
            return r;
        }
        IndexMasques::Empreinte(*prm->GetObjet(), r);
        doc->LibereMemoirePers();
        IndexMasques::fActif = true;
        return r;
    }
    void Compare(TKivDoc* doc, const XPoint3& cible, const XPoint3& oeil, int32_t echelle) {
        const std::string plein = Resultat(doc, cible, oeil, echelle, false);
        const std::string indexe = Resultat(doc, cible, oeil, echelle, true);
        EXPECT_GT(plein.size(), 100u);
        EXPECT_TRUE(plein == indexe) << "eye " << oeil.x << " " << oeil.y << " " << oeil.z;
    }
};

TEST_F(IndexMasquesRun, GridHousesGiveTheSameResultAsTheFullWalk) {
    for (int n : {8, 16, 32}) {
        SCOPED_TRACE(n);
        TKivDoc* doc = New();
        ASSERT_NE(doc, nullptr);
        maison::Remplit(*doc->GetBase(), n);
        const double l = n * maison::kPiece;
        const XPoint3 cible(l / 2, l / 2, maison::kHauteur / 2);
        // The benchmarks' view from a corner above the walls.
        Compare(doc, cible, XPoint3(-0.4 * l, -0.7 * l, 0.5 * l), 1000 * n);
        if (n == 8) {
            // Low over the ground, and from inside a room.
            Compare(doc, cible, XPoint3(-0.3 * l, 0.2 * l, 0.3 * maison::kHauteur), 1000 * n);
            Compare(doc, cible, XPoint3(1.5 * maison::kPiece, 2.5 * maison::kPiece, 160000), 1000 * n);
        }
    }
}

// Random walls with windows, random floors, random eyes and faces on or off.
TEST_F(IndexMasquesRun, RandomScenesGiveTheSameResultAsTheFullWalk) {
    std::mt19937 g(95);
    std::uniform_real_distribution<double> u(0, 1);
    for (int cas = 0; cas < 12; ++cas) {
        SCOPED_TRACE(cas);
        TKivDoc* doc = New();
        ASSERT_NE(doc, nullptr);
        BaseDD& base = *doc->GetBase();
        const int n = 1 + cas % 4;
        maison::Remplit(base, n);
        const double l = (n + 2) * maison::kPiece;
        const int murs = 3 + cas * 2;
        const XVecteur3 x(1, 0, 0), y(0, 1, 0);
        for (int i = 0; i < murs; ++i) {
            const XPoint3 p(-maison::kPiece + u(g) * l, -maison::kPiece + u(g) * l, 0);
            if (u(g) < 0.5)
                maison::MurFenetre(base, p, x, y);
            else
                maison::MurFenetre(base, p, y, x * -1.0);
        }
        doc->GetPreferences()->fPersParam->fFace = cas % 3 == 0 ? 1 : 0;
        const XPoint3 cible(u(g) * l, u(g) * l, u(g) * maison::kHauteur);
        XPoint3 oeil;
        switch (cas % 3) {
        case 0:  // far outside, above
            oeil = XPoint3(-l * (0.5 + u(g)), -l * u(g), l * (0.2 + u(g)));
            break;
        case 1:  // low, near the walls
            oeil = XPoint3(l * (1.1 + u(g)), l * u(g), maison::kHauteur * (0.2 + u(g)));
            break;
        default:  // within the floor's extent, at any height
            oeil = XPoint3(u(g) * l, u(g) * l, maison::kHauteur * 2 * u(g));
            break;
        }
        Compare(doc, cible, oeil, 2000 * (n + 2));
    }
}

}  // namespace
