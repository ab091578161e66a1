// The tool library's launch makes the wall commands known to the real tool
// factory, which the document's block command handler asks.
#include <gtest/gtest.h>

#include <memory>

#include "application/InterfaceFonction.h"
#include "application/LaunchFixture.h"
#include "tools/FabriqueFonctionsKiv.h"
#include "tools/FoncCouperBloc.h"
#include "tools/FoncRaccord0.h"
#include "tools/FoncRaccordL.h"
#include "tools/FoncRaccordT.h"
#include "tools/FoncBloc2Pt.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncDeformerBloc.h"
#include "tools/FoncDeformerBlocLasso.h"
#include "tools/FoncPipette.h"
#include "tools/OutilsAtLaunch.h"

namespace {

// Brings up the tool library over the base launch, then asks the installed factory for wall and
// block tools by command number. The tests go from number to tool class, then to the tool's own
// command number, its repetitive flag and its prompt text. TOutils_AtExit comes before the base
// teardown, mirroring the launch order.
class LaunchMurs : public kiv::tests::Launch {
protected:
    void SetUp() override {
        Launch::SetUp();
        ASSERT_EQ(TOutils_AtLaunch(), 0);
    }
    void TearDown() override {
        TOutils_AtExit();
        Launch::TearDown();
    }
};

TEST_F(LaunchMurs, TheToolFactoryMakesTheWallTools) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    // The casts make the list deduce int16_t, the type of the command numbers used here; bare
    // literals would give a list of int.
    for (int16_t c : {int16_t(1000), int16_t(1001)}) {
        EXPECT_TRUE(f->Connait(c));
        std::unique_ptr<InterfaceFonction> outil(f->Creer(c));
        // dynamic_cast of a null pointer is null, so one assertion covers both a factory that
        // built nothing and one that built another class. It also guards the dereferences below.
        ASSERT_NE(dynamic_cast<FoncCrBloc*>(outil.get()), nullptr) << c;
        EXPECT_EQ(outil->fCommande, c);
        EXPECT_TRUE(outil->EstRepetitive());
        // The text "?" stands for a missing prompt, so step 1 of both wall commands must have a
        // real one. The comparison is on characters, not on pointers.
        EXPECT_STRNE(f->GetTexte(c, 1), "?");
    }
    // 1002 takes a wall's settings and hands back to the wall tool.
    ASSERT_TRUE(f->Connait(1002));
    std::unique_ptr<InterfaceFonction> reprise(f->Creer(1002));
    ASSERT_NE(dynamic_cast<FoncReprendBloc*>(reprise.get()), nullptr);
    // Being non-repetitive is what separates 1002 from 1000 and 1001 above.
    EXPECT_FALSE(reprise->EstRepetitive());
}

// The block construction and deformation tools and the lasso move: each
// command makes its own repetitive tool with a prompt.
TEST_F(LaunchMurs, TheToolFactoryMakesTheBlockTools) {
    FabriqueFonctions* f = GetFabriqueFonctions();
    ASSERT_EQ(f, &GetFabriqueFonctionsKiv());
    // Each row pairs a number with a class test. The lambdas capture nothing, so they convert to
    // plain function pointers and rows for different classes fit in one array. Since dynamic_cast
    // also accepts derived classes, a row states the least the tool must be, not its exact type: a
    // class derived from FoncDeformerBloc would still pass for 1006.
    const struct {
        int16_t commande;
        bool (*genre)(InterfaceFonction*);
    } cas[] = {
        {1003, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc4Pt*>(o) != nullptr; }},
        {1024, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc4Pt*>(o) != nullptr; }},
        {1004, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc2Pt*>(o) != nullptr; }},
        {1012, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc2Pt*>(o) != nullptr; }},
        {1005, [](InterfaceFonction* o) { return dynamic_cast<FoncBlocCentre*>(o) != nullptr; }},
        {1020, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc3Pt*>(o) != nullptr; }},
        {1021, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc3Pt*>(o) != nullptr; }},
        {1022, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc3Pt*>(o) != nullptr; }},
        {1023, [](InterfaceFonction* o) { return dynamic_cast<FoncBloc3Pt*>(o) != nullptr; }},
        {1006, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1007, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1008, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1009, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1010, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1013, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1015, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1016, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1017, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1019, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBloc*>(o) != nullptr; }},
        {1018, [](InterfaceFonction* o) { return dynamic_cast<FoncEdit3Z*>(o) != nullptr; }},
        {1014, [](InterfaceFonction* o) { return dynamic_cast<FoncDeformerBlocLasso*>(o) != nullptr; }},
        {330, [](InterfaceFonction* o) { return dynamic_cast<FoncRaccordL*>(o) != nullptr; }},
        {23008, [](InterfaceFonction* o) { return dynamic_cast<FoncRaccordL*>(o) != nullptr; }},
        {331, [](InterfaceFonction* o) { return dynamic_cast<FoncRaccordT*>(o) != nullptr; }},
        {23009, [](InterfaceFonction* o) { return dynamic_cast<FoncRaccordT*>(o) != nullptr; }},
        {332, [](InterfaceFonction* o) { return dynamic_cast<FoncRaccord0*>(o) != nullptr; }},
        {23000, [](InterfaceFonction* o) { return dynamic_cast<FoncCouperBloc*>(o) != nullptr; }},
        {23001, [](InterfaceFonction* o) { return dynamic_cast<FoncCouperBloc*>(o) != nullptr; }},
        {23002, [](InterfaceFonction* o) { return dynamic_cast<FoncCouperBloc*>(o) != nullptr; }},
        {23010, [](InterfaceFonction* o) { return dynamic_cast<FoncCouperBloc*>(o) != nullptr; }},
    };
    for (const auto& c : cas) {
        // Puts the command number in the message of any failure in this pass, which is why the
        // checks below don't print it themselves.
        SCOPED_TRACE(c.commande);
        ASSERT_TRUE(f->Connait(c.commande));
        std::unique_ptr<InterfaceFonction> outil(f->Creer(c.commande));
        // A null tool makes the row's dynamic_cast return null and the assertion fail, so the
        // dereferences that follow are reached with a real object. An assertion ends the whole
        // test: rows after the first failing one are not tried.
        ASSERT_TRUE(c.genre(outil.get()));
        EXPECT_EQ(outil->fCommande, c.commande);
        EXPECT_TRUE(outil->EstRepetitive());
        // Step 0 is asked for here, whereas the wall test above asks for step 1.
        EXPECT_STRNE(f->GetTexte(c.commande, 0), "?");
    }
    // 1011 is the one hole between 1000 and 1024: the two tests of this fixture cover the other
    // numbers in that range.
    EXPECT_FALSE(f->Connait(1011));
}

}  // namespace
