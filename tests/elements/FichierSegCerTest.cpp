// Segments and circles in the element chunk of the native file: record
// layout, sizes, histories, and byte-exact reading back.
#include <gtest/gtest.h>

#include "BaseElements.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"

using namespace elemtest;

namespace {

// Fixture for segments and circles, going from base to bytes and into a second base. Ecrire writes
// a base and returns the bytes, and Lire reads whatever file is then on disk. Unlike a fixture
// that clears its file itself, Ecrire leaves this to the test, which removes the path before it
// writes a second time. SetBytes and Truncate change the file between the two steps.
class FichierSegCer : public BaseElements, protected ScratchKivFile {
protected:
    FichierSegCer() : ScratchKivFile("kiv-segcer", "data.kiv") {}

    std::vector<unsigned char> Ecrire(BaseDD& b) {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(b.WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
        return Bytes();
    }
    // Reads the chunk in the file into b; the reader's code.
    int16_t Lire(BaseDD& b) {
        // The tag is consumed first, since ReadListe begins with the chunk length that follows it.
        TKivFile f;
        Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    using ScratchKivFile::SetBytes;
    using ScratchKivFile::Truncate;
};

// One segment and one arc with histories, and one full circle without, so that record sizes are
// checked both with and without a history behind the fixed fields.
TEST_F(FichierSegCer, RecordsReadBackByteExact) {
    int16_t code = 99;
    // The value 250 sets the length along the direction of the two points, so the end lies at x =
    // 1 + 250 = 251 and not at the 10 that was given.
    const uint32_t s = Histo<Segment3>(1205, {Pnt::Libre({1, 2, 3}), Pnt::Libre({10, 2, 3})}, {250}, &code);
    ASSERT_EQ(code, 0);
    // Centre 5, 6, 7, radius 100, from 0 to 90 degrees: the arc starts at x = 5 + 100 = 105 and
    // ends at y = 6 + 100 = 106, the two values checked in the bytes below.
    const uint32_t c = Histo<Cercle>(1308, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({5, 6, 7})}, {100, 0, 90}, &code);
    ASSERT_EQ(code, 0);
    const uint32_t libre = Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, true);
    // Texture, reference and brush get values of their own so that their loss on the way through
    // the file would show.
    Seg(s)->SetTexture(4);
    Seg(s)->SetReference(77);
    Cer(libre)->SetBrosse(9);
    base->Unlock();

    int32_t taille = 0;
    base->DoNeedDataDiskSpace(taille);
    const std::vector<unsigned char> octets = Ecrire(*base);
    ASSERT_EQ(int32_t(octets.size()), taille);
    EXPECT_EQ(Lit32LE(octets, 8), 3u);
    // Segment: 88 + 48 bytes, then its history of 2 points and 1 value.
    const size_t histoSeg = 12 + 2 * 68 + 8;
    EXPECT_EQ(Lit32LE(octets, 12), uint32_t(ElemType::kSegment3));
    // The length does not count the type and itself: 88 + 48 + 156 - 8 = 284.
    EXPECT_EQ(Lit32LE(octets, 16), uint32_t(88 + 48 + histoSeg - 8));
    EXPECT_EQ(Lit32LE(octets, 20), Segment3::kTailleOrigine + histoSeg);
    EXPECT_EQ(LitDoubleLE(octets, 12 + 88), 1.0);
    EXPECT_DOUBLE_EQ(LitDoubleLE(octets, 12 + 88 + 24), 251.0);
    // Circle: 92 + 76 bytes; start, intermediate, end, reserved word 0.
    const size_t cercle = 12 + 88 + 48 + histoSeg;
    const size_t histoCer = 12 + 2 * 68 + 3 * 8;
    EXPECT_EQ(Lit32LE(octets, cercle), uint32_t(ElemType::kCercle));
    EXPECT_EQ(Lit32LE(octets, cercle + 4), uint32_t(92 + 76 + histoCer - 8));
    EXPECT_EQ(Lit32LE(octets, cercle + 8), Cercle::kTailleOrigine + histoCer);
    EXPECT_EQ(LitDoubleLE(octets, cercle + 92), 105.0);          // start x
    EXPECT_EQ(LitDoubleLE(octets, cercle + 92 + 48 + 8), 106.0);  // end y
    EXPECT_EQ(Lit32LE(octets, cercle + 92 + 72), 0u);
    const size_t troisieme = cercle + 92 + 76 + histoCer;
    // No history follows the third record, so its size word is the fixed part alone.
    EXPECT_EQ(Lit32LE(octets, troisieme + 8), Cercle::kTailleOrigine);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    ASSERT_EQ(retour.GetNbElem(), 3u);
    auto* rs = static_cast<Segment3*>(retour.GetElem(s));
    ASSERT_EQ(rs->GetType(), ElemType::kSegment3);
    ExpectPoint(rs->GetPt2Stocke(), 251, 2, 3);
    EXPECT_EQ(rs->GetTexture(), 4);
    EXPECT_EQ(rs->GetReference(), 77);
    // Elements read back must point to the base that read them, not to the one that wrote them.
    EXPECT_EQ(rs->GetBase(), &retour);
    auto* rc = static_cast<Cercle*>(retour.GetElem(c));
    EXPECT_FALSE(rc->IsPlein());
    Historique* h = nullptr;
    ASSERT_EQ(rc->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), 1308u);
    // The history replays to the same circle.
    const XPoint3 inter = rc->GetPInterStocke();
    EXPECT_EQ(rc->ExecuteHistos(), 0);
    EXPECT_EQ(rc->GetPInterStocke(), inter);
    auto* rl = static_cast<Cercle*>(retour.GetElem(libre));
    EXPECT_TRUE(rl->IsPlein());
    EXPECT_EQ(rl->GetBrosse(), 9u);
    retour.Unlock();

    // Written again: the same bytes.
    std::filesystem::remove(path);
    EXPECT_EQ(Ecrire(retour), octets);
}

// Runs each construction function of the table through the file and replays it in the base read
// back. Writing that base afterwards must give the first bytes again, which compares the results
// field by field without naming the fields.
TEST_F(FichierSegCer, EveryConstructionReplaysAfterReadingBack) {
    // These three are the targets of Pnt::Sur in the table. They are created first because the
    // cases store their numbers, and the replay resolves the same numbers in the base read back.
    const uint32_t ref = Segment({0, 0, 0}, {1000, 0, 0});
    const uint32_t autre = Segment({0, 500, 0}, {1000, 600, 0});
    const uint32_t cercle = Arc({100, 300, 0}, {0, 400, 0}, {-100, 300, 0}, true);
    const XVecteur3 haut(0, 0, 1);
    // `segment` selects the element type for Histo: true builds a Segment3, false a Cercle.
    struct Cas {
        bool segment;
        uint32_t fonction;
        std::vector<Pnt> points;
        std::vector<double> params;
    };
    const std::vector<Cas> cas = {
        {true, 1200, {Pnt::Libre({0, 0, 9}), Pnt::Libre({5, 5, 9})}, {}},
        {true, 1201, {Pnt::Libre({0, 0, 9}), Pnt::Libre({5, 5, 9})}, {}},
        {true, 1207, {Pnt::Libre({0, 0, 9}), Pnt::Libre({5, 5, 9})}, {}},
        {true, 1208, {Pnt::Libre({0, 0, 9}), Pnt::Libre({5, 5, 9})}, {}},
        {true, 1205, {Pnt::Libre({0, 0, 9}), Pnt::Libre({5, 5, 9})}, {70}},
        {true, 1206, {Pnt::Libre({0, 0, 9}), Pnt::Libre({5, 5, 9})}, {70}},
        {true, 1202, {Pnt::Sur(ref, {0, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Libre({70, 80, 5})}, {}},
        {true, 1203, {Pnt::Sur(ref, {0, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Libre({70, 80, 5})}, {}},
        {true, 1204, {Pnt::Sur(cercle, {50, 390, 0}), Pnt::Libre({400, 300, 0})}, {}},
        {false, 1300, {Pnt::Vecteur(haut), Pnt::Libre({1, 2, 3})}, {40}},
        {false, 1301, {Pnt::Vecteur(haut), Pnt::Libre({1, 2, 3}), Pnt::Libre({81, 2, 3})}, {}},
        {false, 1302, {Pnt::Libre({1, 0, 0}), Pnt::Libre({0, 1, 0}), Pnt::Libre({-1, 0, 0})}, {}},
        {false, 1303, {Pnt::Vecteur(haut), Pnt::Libre({1, 2, 3}), Pnt::Libre({81, 2, 3})}, {}},
        {false, 1304, {Pnt::Vecteur(haut), Pnt::Sur(ref, {30, 40, 0}), Pnt::Libre({30, 100, 0})}, {}},
        {false, 1305,
         {Pnt::Vecteur(haut), Pnt::Sur(ref, {0, 0, 0}), Pnt::Sur(autre, {0, 0, 0}), Pnt::Libre({300, 80, 0})},
         {}},
        {false, 1306, {Pnt::Vecteur(haut), Pnt::Libre({1, 2, 3}), Pnt::Libre({81, 2, 3})}, {}},
        {false, 1307, {Pnt::Libre({1, 0, 0}), Pnt::Libre({0, 1, 0}), Pnt::Libre({-1, 0, 0})}, {}},
        {false, 1308, {Pnt::Vecteur(haut), Pnt::Libre({1, 2, 3})}, {40, 10, 100}},
        {false, 1309, {Pnt::Vecteur(haut), Pnt::Sur(ref, {30, 40, 0}), Pnt::Libre({60, 100, 0})}, {}},
        {false, 1310,
         {Pnt::Vecteur(haut), Pnt::Sur(ref, {0, 0, 0}), Pnt::Sur(cercle, {0, 0, 0}), Pnt::Libre({300, 80, 0}),
          Pnt::Libre({300, -80, 0})},
         {}},
        {false, 1311, {Pnt::Vecteur(haut), Pnt::Libre({1, 2, 3}), Pnt::Libre({41, 2, 3})}, {10, 100}},
        {false, 1312, {Pnt::Libre({0, 0, 0}), Pnt::Libre({0, 50, 0}), Pnt::Libre({50, 0, 0}), Pnt::Vecteur(haut)}, {40}},
        {false, 1313, {Pnt::Libre({0, 0, 0}), Pnt::Libre({0, 50, 0}), Pnt::Libre({50, 0, 0}), Pnt::Vecteur(haut)}, {}},
    };
    std::vector<uint32_t> ids;
    for (const Cas& c : cas) {
        // Set to something other than 0 on each pass, so a success code left by the previous case
        // cannot hide a failure.
        int16_t code = 99;
        ids.push_back(c.segment ? Histo<Segment3>(c.fonction, c.points, c.params, &code)
                                : Histo<Cercle>(c.fonction, c.points, c.params, &code));
        EXPECT_EQ(code, 0) << c.fonction;
    }
    const std::vector<unsigned char> octets = Ecrire(*base);
    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    // Checked before the loop, which fetches elements by the numbers they had in the first base.
    ASSERT_EQ(retour.GetNbElem(), base->GetNbElem());
    for (size_t i = 0; i < cas.size(); ++i) {
        ElemBase* e = retour.GetElem(ids[i]);
        Historique* h = nullptr;
        ASSERT_EQ(e->GetHistorique(&h), 0);
        EXPECT_EQ(h->GetNumFonction(), cas[i].fonction);
        // The replay in the read-back database gives the same record.
        EXPECT_EQ(e->ExecuteHistos(), 0) << cas[i].fonction;
        retour.Unlock();
    }
    // The file of the first write is still there and has to go before Ecrire creates a new one.
    std::filesystem::remove(path);
    EXPECT_EQ(Ecrire(retour), octets);
}

// The writer puts 0 in this word, but a file may hold another value. The reader has to keep it in
// the element and the writer has to put it back, or reading and saving would alter the record.
TEST_F(FichierSegCer, ReadersKeepAReservedWordTheyFind) {
    Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0});
    std::vector<unsigned char> octets = Ecrire(*base);
    // The word lies behind the circle's three points, at 12 + 92 + 72 = 176 in the chunk. Its size
    // does not change, so no length needs correcting.
    Pose32LE(octets, 12 + 92 + 72, 0xDEADBEEF);
    SetBytes(octets);
    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    EXPECT_EQ(static_cast<Cercle*>(retour.GetElem(1))->GetReserveCercle(), 0xDEADBEEFu);
    retour.Unlock();
    std::filesystem::remove(path);
    EXPECT_EQ(Ecrire(retour), octets);
}

// A file that ends inside a record must make the reader return an error, whichever record the cut
// falls in.
TEST_F(FichierSegCer, TruncatedRecordsAreRefused) {
    Segment({0, 0, 0}, {1, 0, 0});
    Arc({100, 0, 0}, {0, 100, 0}, {-100, 0, 0});
    const std::vector<unsigned char> octets = Ecrire(*base);
    // The first cut, at 120, is 20 bytes into the segment's coordinates. The second leaves the
    // segment's 136 bytes whole and ends at 270, 30 bytes into the circle's points. The third
    // takes away only half of the final reserved word.
    for (size_t coupe : {size_t(12 + 88 + 20), size_t(12 + 136 + 92 + 30), octets.size() - 2}) {
        SCOPED_TRACE(coupe);
        Truncate(coupe);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        EXPECT_NE(Lire(retour), 0);
        // Restores the full file for the next pass, which needs more bytes than the shortened one
        // still has.
        SetBytes(octets);
    }
}

}  // namespace
