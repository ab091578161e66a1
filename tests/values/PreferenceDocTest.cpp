// The document's block sequence.
#include <gtest/gtest.h>

#include <vector>

#include "ParamOutils.h"
#include "platform/Memory.h"
#include "values/PreferenceDoc.h"

namespace {

// The fixture adds nothing of its own. The helpers Ecrit and Lit and the services object used in
// the tests come from what it inherits or includes.
class PreferenceDocTest : public ParamFichierTest {};

// The stored sizes of the 29 blocks, in the stored order.
constexpr int32_t kTailles[PreferenceDoc::kNbBlocs] = {48,  229, 178, 144, 214, 114, 118, 48,  164, 144,
                                                       2224, 175, 169, 73,  252, 52,  55,  10,  62,  48,
                                                       187, 184, 421, 207, 84,  108, 1,   502, 6};

// With the sizes above this gives 6221 bytes, the length of one whole sequence. The tests compare
// it with the size asked for, the bytes written and the bytes read back.
int32_t Total() {
    int32_t t = 0;
    for (int32_t n : kTailles) t += n;
    return t;
}

// PreferenceDoc's file transfers under the names the fixture calls.
struct Sequence {
    // Held by reference, so a write stores the document as it is at that moment and a read changes
    // the test's own object. The document must outlive the Sequence.
    PreferenceDoc& p;
    int16_t Write(TKivFile* f) { return p.WriteParam(f); }
    int16_t Read(TKivFile* f) { return p.ReadParam(f); }
};

// The stored length is checked three ways: as the document announces it, as it is really written,
// and block by block. Two wrong sizes that cancel out in the total are still caught by the last.
TEST_F(PreferenceDocTest, SequenceSizeIsTheSumOfTheBlocks) {
    PreferenceDoc p;
    ASSERT_EQ(p.InitPreference(nullptr), 0);
    int32_t taille = 0;
    p.DoNeedDiskSpaceParam(taille);
    EXPECT_EQ(taille, Total());
    // Starts at a non-zero value, so the later check for 0 passes only if the write really
    // reported its result.
    int16_t err = -1;
    Sequence s{p};
    EXPECT_EQ(static_cast<int32_t>(Ecrit(s, &err).size()), Total());
    EXPECT_EQ(err, 0);

    // Each block in its place: walking the sequence block by block gives
    // the sizes above in order.
    std::vector<int32_t> tailles;
    // The blocks are of different types, hence the generic lambda. Each size is taken from a fresh
    // zero because DoNeedDiskSpace adds to its argument, and true is returned for each block so
    // that the walk goes on to the end.
    p.PourChaqueBloc([&](auto* bloc) {
        int32_t n = 0;
        bloc->DoNeedDiskSpace(n);
        tailles.push_back(n);
        return true;
    });
    EXPECT_EQ(tailles, std::vector<int32_t>(std::begin(kTailles), std::end(kTailles)));
}


// The fields set here belong to four different blocks and are given values to look for after the
// read, so a block read at the wrong offset shows up as a wrong value.
TEST_F(PreferenceDocTest, SequenceRoundTrips) {
    PreferenceDoc p;
    ASSERT_EQ(p.InitPreference(nullptr), 0);
    p.fBlocParam->fHauteur.Set(300000);
    p.fTrame->fGenre = Trame::kTriangulaire;
    p.fPersParam->fModeOmbre = 1;
    p.fTriParam->fTriCoupes = 2;
    Sequence s{p};
    const std::vector<uint8_t> o = Ecrit(s);

    PreferenceDoc lu;
    ASSERT_EQ(lu.InitPreference(nullptr), 0);
    Sequence l{lu};
    int32_t lus = 0;
    EXPECT_EQ(Lit(l, o, &lus), 0);
    EXPECT_EQ(lus, Total());
    EXPECT_DOUBLE_EQ(lu.fBlocParam->fHauteur.Get(), 300000);
    EXPECT_EQ(lu.fTrame->fGenre, Trame::kTriangulaire);
    // This looks at another field than the one set: a stored fModeOmbre of 1 must come back as
    // entry 2 of fMenuOmbre.
    EXPECT_EQ(lu.fPersParam->fMenuOmbre.Get(), 2);
    EXPECT_EQ(lu.fTriParam->fTriCoupes, 2);
    // Writing the document just read must give the same bytes, which also covers the fields not
    // compared one by one.
    EXPECT_EQ(Ecrit(l), o);
}

TEST_F(PreferenceDocTest, ReadingStopsAtTheFirstFailingBlock) {
    PreferenceDoc p;
    ASSERT_EQ(p.InitPreference(nullptr), 0);
    p.fElemParam->fCalque.Set(5);
    p.fTriParam->fTriDessins = 9;
    Sequence s{p};
    std::vector<uint8_t> o = Ecrit(s);
    // The first block takes 48 bytes and the second 229, so 52 bytes of the second remain and its
    // read must fail.
    o.resize(100);  // inside the second block

    PreferenceDoc lu;
    ASSERT_EQ(lu.InitPreference(nullptr), 0);
    Sequence l{lu};
    EXPECT_NE(Lit(l, o), 0);
    EXPECT_EQ(lu.fElemParam->fCalque.Get(), 5);  // read before the failure
    EXPECT_EQ(lu.fTriParam->fTriDessins, 0);     // never reached
}

// The same call gives two sets of defaults, chosen by services.layout: scale 1/5000 without a
// frame for a drawing, 50 as denominator with a frame for a layout.
TEST_F(PreferenceDocTest, DrawingAndLayoutDefaults) {
    PreferenceDoc dessin;
    ASSERT_EQ(dessin.InitPreference(nullptr), 0);
    EXPECT_EQ(dessin.fEchelleNum, 1);
    EXPECT_EQ(dessin.fEchelleDen, 5000);
    EXPECT_EQ(dessin.fPrintingParam->fCadre, 0);
    EXPECT_DOUBLE_EQ(dessin.fTrame->fPasU.Get(), 100000);
    EXPECT_EQ(dessin.fRetracerCalque, 1);
    EXPECT_EQ(dessin.fDessinPers, 1);
    ASSERT_NE(dessin.fOpenGLParam, nullptr);

    services.layout = true;
    int faux = 0;
    // A non-null address to recognise later. It is really an int, so nothing in this test may
    // follow it as a document.
    TKivDoc* document = reinterpret_cast<TKivDoc*>(&faux);
    PreferenceDoc page;
    ASSERT_EQ(page.InitPreference(document), 0);
    EXPECT_EQ(page.fDoc, document);
    EXPECT_EQ(page.fEchelleDen, 50);
    EXPECT_EQ(page.fPrintingParam->fCadre, 1);
    EXPECT_DOUBLE_EQ(page.fTrame->fPasU.Get(), 1000);
    EXPECT_DOUBLE_EQ(page.fTrame->fPasV.Get(), 1000);
    EXPECT_DOUBLE_EQ(page.fTrame->fPasReserve.Get(), 1000);
    // The triangular step keeps 100000 while the three steps above drop to 1000 for a layout.
    EXPECT_DOUBLE_EQ(page.fTrame->fPasTriangle.Get(), 100000);
    EXPECT_DOUBLE_EQ(page.fTrame->fPasU.Min(), 0);
}

TEST_F(PreferenceDocTest, UseCalque) {
    PreferenceDoc p;
    ASSERT_EQ(p.InitPreference(nullptr), 0);
    EXPECT_TRUE(p.UseCalque(1));
    EXPECT_TRUE(p.UseCalque(2));  // junctions go to layer 2
    EXPECT_FALSE(p.UseCalque(6));
    p.fTexteParam->fCalque.Set(6);
    EXPECT_TRUE(p.UseCalque(6));
    p.fOpenGLParam->fCalque.Set(7);
    // The layer of the OpenGL block does not count as used, unlike that of the text block just
    // above.
    EXPECT_FALSE(p.UseCalque(7));
}

TEST_F(PreferenceDocTest, MissingBlockFailsTheSequence) {
    PreferenceDoc p;
    ASSERT_EQ(p.InitPreference(nullptr), 0);
    delete p.fCoupeParam;
    // Cleared at once, so that the walk over the blocks meets a null pointer and not freed memory.
    p.fCoupeParam = nullptr;
    Sequence s{p};
    int16_t err = 0;
    const std::vector<uint8_t> o = Ecrit(s, &err);
    EXPECT_NE(err, 0);
    int32_t taille = 0;
    // Asked for after the block is gone: the announced size must still equal what was written,
    // even though the write reports an error.
    p.DoNeedDiskSpaceParam(taille);
    EXPECT_EQ(static_cast<int32_t>(o.size()), taille);
}

}  // namespace

namespace {

TEST_F(PreferenceDocTest, ShortOfMemoryTheLaterBlocksAreMissing) {
    services.layout = true;
    int faux = 0;
    PreferenceDoc p;
    {
        // The budget holds only inside these braces; the checks and the write that follow run with
        // normal memory again.
        kiv::platform::ScopedMemoryBudget budget(3000);
        EXPECT_EQ(p.InitPreference(reinterpret_cast<TKivDoc*>(&faux)), 1);
    }
    EXPECT_NE(p.fElemParam, nullptr);
    EXPECT_EQ(p.fOpenGLParam, nullptr);
    // Creation stopped at the first block that could not be had.
    bool manquant = false;
    p.PourChaqueBloc([&](auto* bloc) {
        if (bloc == nullptr) manquant = true;
        // The flag is raised before this check, so the first null block passes, and so do further
        // null ones. A block present after a null one fails: present, null, present breaks at the
        // third.
        EXPECT_TRUE(bloc == nullptr || !manquant);
        return true;
    });
    EXPECT_TRUE(manquant);
    // The layout scale is set even though the creation of the blocks failed.
    EXPECT_EQ(p.fEchelleDen, 50);
    Sequence s{p};
    int16_t err = 0;
    Ecrit(s, &err);
    EXPECT_NE(err, 0);
}

}  // namespace
