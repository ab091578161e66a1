// Dimensions at launch: the database's dimension services (splitting a
// chain, projected copies), the dimension side of the style use counts and
// the null-dimension check of the clean-up are the real ones.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "LaunchFixture.h"
#include "database/CleanUp.h"
#include "database/CopieBDD.h"
#include "database/ElemFabrique.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/IndexStyles.h"
#include "elements/PntB.h"
#include "elements/StyleCotation.h"
#include "platform/Folders.h"
#include "views/ProjAxo.h"

namespace {

// Runs linear and angular dimensions through splitting, projected copying, style counting and
// clean-up, each on a fresh database. The chain helper returns an identifier, with 0 for failure,
// and the tests fetch the element again through it. They rely on elements being numbered from 1 in
// the order they are added, so literal identifiers such as 1 or 2 stand for the first or second
// element.
class LaunchCotation : public LaunchElements {
protected:
    // A free chain along x from the origin with these lengths; its
    // identifier.
    uint32_t Chaine(std::initializer_list<double> longueurs, uint32_t style = 2,
                    XPoint3 extremite = {1000, 0, 0}) {
        // The number of lengths is needed at allocation, because each one takes its own record in
        // the element's block.
        CotationL* c = CotationL::Nouveau(*base, uint32_t(longueurs.size()));
        if (c == nullptr || c->ICotationL(base.get(), nullptr, uint32_t(longueurs.size())) != 0) return 0;
        c->SetStyleIndex(style);
        c->SetCotation({0, 0, 0}, extremite, {0, 0, 1}, -1);
        uint32_t i = 0;
        // Sub-dimensions are numbered from 1, hence the increment before the call: {100, 200}
        // fills records 1 and 2.
        for (double l : longueurs) c->Init3(++i, l, -100.0, nullptr, "^0");
        // A negative result from the insertion becomes 0, which the callers can tell from a real
        // identifier.
        const uint32_t id = base->AjouterElement(c, 0, 0) < 0 ? 0 : c->GetID();
        base->Unlock();
        return id;
    }
    // The lock is released before returning, so callers must not unlock again.
    ElemBase* Elem(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
};

TEST_F(LaunchCotation, SplittingAChainIsInstalled) {
    const uint32_t id = Chaine({100, 200, 300});
    ASSERT_NE(id, 0u);
    const uint32_t avant = base->GetNbElem();
    // The chain is element 1, and its three parts become elements 2, 3 and 4. The original is
    // flagged dead but keeps its place, so the count grows by three, not two, and avant + 2 is the
    // middle part.
    ASSERT_EQ(ExploseCotationL(base.get(), id), 0);
    EXPECT_EQ(base->GetNbElem(), avant + 3);
    EXPECT_TRUE(Elem(id)->Is(ElemFlag::kMort));
    EXPECT_EQ(static_cast<CotationL*>(Elem(avant + 2))->GetNbSousCotL(), 1u);
}

TEST_F(LaunchCotation, ProjectedCopiesOfDimensionsAreInstalled) {
    const uint32_t id = Chaine({100, 200});
    ProjZ plan;
    std::unique_ptr<BaseDD> cible = Base();
    ASSERT_EQ(CreerCotaL(cible.get(), Elem(id), &plan), 0);
    // The whole dimension, not its exploded primitives.
    ASSERT_EQ(cible->GetNbElem(), 1u);
    auto* copie = static_cast<CotationL*>(cible->GetElem(1));
    ASSERT_EQ(copie->GetType(), ElemType::kCotationL);
    EXPECT_EQ(copie->GetNbSousCotL(), 2u);
    EXPECT_DOUBLE_EQ(copie->GetSousCotL(2)->longueur, 200.0);
    cible->Unlock();

    CotationA* a = base->Nouveau<CotationA>();
    a->ICotationA(base.get(), nullptr);
    a->SetCotation({100, 0, 0}, {0, 100, 0}, {0, 0, 1}, 9);
    // The second argument, 1.5, is the angle expected back from the copy.
    a->Init(50, 1.5, 50, {0, 0, 0}, {10, 10}, 0);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    const uint32_t ida = a->GetID();
    base->Unlock();
    ASSERT_EQ(CreerCotaA(cible.get(), Elem(ida), &plan), 0);
    // The target already holds the copied chain, so the angular copy becomes its element 2.
    ASSERT_EQ(cible->GetNbElem(), 2u);
    auto* angle = static_cast<CotationA*>(cible->GetElem(2));
    ASSERT_EQ(angle->GetType(), ElemType::kCotationA);
    EXPECT_DOUBLE_EQ(angle->GetAngle(), 1.5);
    cible->Unlock();
}

TEST_F(LaunchCotation, DimensionStylesCountTheirDimensions) {
    Chaine({100}, 4);
    Chaine({100}, 4);
    CotationA* a = base->Nouveau<CotationA>();
    a->ICotationA(base.get(), nullptr);
    a->SetStyleIndex(4);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    base->Unlock();
    EXPECT_EQ(kiv::elements::GetIndexStyles().StyleDeCotation(Elem(1)), 4u);
    auto* styles = static_cast<SCotListe*>(base->GetListeStyleCot());
    // Two chains and one angular dimension use style 4, so 3 is reached only if both kinds are
    // counted.
    EXPECT_EQ(styles->GetStyle(4)->Utilisations(base.get()), 3);
    styles->Unlock();
}

TEST_F(LaunchCotation, NullDimensionsAreKilledByTheCleanUp) {
    // The end point equals the origin where the chain starts. That makes the dimension null, even
    // though its one record has a length of 100.
    const uint32_t nulle = Chaine({100}, 1, {0, 0, 0});
    ASSERT_EQ(nulle, 1u);
    Chaine({100});
    const auto rapport = kiv::platform::DiagnosticFile("CleanUpCotation.txt");
    CleanUp(base.get(), rapport);
    std::ifstream lu(rapport);
    const std::string texte((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
    EXPECT_NE(texte.find("Null dimension (1)"), std::string::npos);
    // The null one is gone; the other stays.
    ASSERT_EQ(base->GetNbElem(), 1u);
    // The surviving chain was added second; once the null one is removed it answers to identifier
    // 1, so identifiers taken before a clean-up can't be reused after it.
    EXPECT_EQ(static_cast<CotationL*>(Elem(1))->GetExtremite(), XPoint3(1000, 0, 0));
}

TEST_F(LaunchCotation, DimensionAndPointKindsAreRegistered) {
    EXPECT_EQ(ElemFabrique::TailleOrigine(ElemType::kCotationA), CotationA::kTailleOrigine);
    EXPECT_EQ(ElemFabrique::TailleOrigine(ElemType::kPntB), PntB::kTailleOrigine);
    const uint32_t id = Chaine({100, 200, 300});
    // A chain's size depends on its number of records, so the element itself is passed instead of
    // its type: three records add 3 * 64 = 192 bytes to the fixed part.
    EXPECT_EQ(ElemFabrique::TailleOrigine(Elem(id)), CotationL::kTailleOrigine + 3 * 64);
    const GenreElem* ancien = ElemFabrique::Trouver(CotationA::kTypeAncien);
    ASSERT_NE(ancien, nullptr);
    // The older record type has a reading function of its own.
    EXPECT_NE(ancien->lire, nullptr);
}

}  // namespace
