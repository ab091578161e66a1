// Dimensions and construction points in the element chunk of the native
// file: record layouts and sizes, byte-exact reading back, damaged counts
// and the older angular record.
#include <gtest/gtest.h>

#include <filesystem>

#include "BaseCotations.h"
#include "elements/PntB.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"

using namespace elemtest;

namespace {

// Fixture for dimensions and construction points. Ecrire writes a base to a fresh scratch file and
// returns its bytes. Lire takes a byte vector, stores it as the file and reads it into the given
// base, so tests can pass either the original bytes or a patched copy. Tests go from base to bytes
// to a second base, and where the layout is current they write that one again and compare.
class FichierCotations : public BaseCotations, protected ScratchKivFile {
protected:
    FichierCotations() : ScratchKivFile("kiv-cotation", "data.kiv") {}

    std::vector<unsigned char> Ecrire(BaseDD& b) {
        std::filesystem::remove(path);
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(b.WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
        return Bytes();
    }
    // The chunk tag is read here because ReadListe expects the file to stand just behind it. The
    // value returned is the reader's code, 0 on success.
    int16_t Lire(BaseDD& b, const std::vector<unsigned char>& octets) {
        SetBytes(octets);
        TKivFile f;
        Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    static constexpr size_t kPremier = 12;
};

TEST_F(FichierCotations, RecordsReadBackByteExact) {
    int16_t code = 99;
    // Seven constrained points for three sub-dimensions: two vectors, the four measured points and
    // the point that places the line. The measured points at 0, 100, 300 and 600 give lengths of
    // 100, 200 and 300.
    const uint32_t chaine = Lineaire(CotationL::kChaine, 3,
                                     {Pnt::Vecteur({0, 0, 1}), Pnt::Vecteur({1, 0, 0}), Pnt::Libre({0, 0, 0}),
                                      Pnt::Libre({100, 0, 0}), Pnt::Libre({300, 0, 0}), Pnt::Libre({600, 0, 0}),
                                      Pnt::Libre({0, 50, 0})},
                                     &code, 4);
    ASSERT_EQ(code, 0);
    // Sub-dimensions are numbered from 1, so this text belongs to the one of length 200, the
    // second block of 64 bytes in the file.
    CL(chaine)->SetTexte(2, "Fixed");
    const uint32_t angle = Angulaire({0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}, {50000, 0, 0}, &code);
    ASSERT_EQ(code, 0);
    CA(angle)->SeTextePos({123, 456});
    int16_t c2 = 99;
    // The two parameters are the force, 20000, and the percentage, 25. A quarter of the way from 0
    // to 1000 puts the point at x = 250.
    const uint32_t point = Histo<PntB>(PntB::kPourcentage, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 0, 0})},
                                       {20000, 25}, &c2);
    ASSERT_EQ(c2, 0);

    int32_t taille = 0;
    base->DoNeedDataDiskSpace(taille);
    const std::vector<unsigned char> octets = Ecrire(*base);
    ASSERT_EQ(int32_t(octets.size()), taille);
    ASSERT_EQ(Lit32LE(octets, 8), 3u);

    // Linear: 84 + 86 + 3 x 64 bytes, then the history of 7 points.
    const size_t histoL = 12 + 7 * 68;
    EXPECT_EQ(Lit32LE(octets, kPremier), uint32_t(ElemType::kCotationL));
    EXPECT_EQ(Lit32LE(octets, kPremier + 4), uint32_t(84 + 86 + 3 * 64 + histoL - 8));
    // The size word has a fixed part of its own, 240, and not the 84 + 86 bytes that the file
    // uses: 240 + 192 + 488 = 920, against a record length of 842.
    EXPECT_EQ(Lit32LE(octets, kPremier + 8), 240u + 3 * 64 + histoL);
    EXPECT_EQ(octets[kPremier + 84 + 72], 4);  // style, 16 bits
    EXPECT_EQ(octets[kPremier + 84 + 73], 0);
    EXPECT_EQ(Lit32LE(octets, kPremier + 84 + 74), 3u);          // count
    // Passes the fixed 84 + 86 bytes and one block of 64 to reach the second sub-dimension, which
    // starts with its length. Its text begins 32 bytes further on.
    EXPECT_DOUBLE_EQ(LitDoubleLE(octets, kPremier + 84 + 86 + 64), 200.0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&octets[kPremier + 84 + 86 + 64 + 32])), "Fixed");
    // Angular: 84 + 186 bytes, then the history of 6 points.
    const size_t a = kPremier + 84 + 86 + 3 * 64 + histoL;
    const size_t histoA = 12 + 6 * 68;
    EXPECT_EQ(Lit32LE(octets, a), uint32_t(ElemType::kCotationA));
    EXPECT_EQ(Lit32LE(octets, a + 4), uint32_t(84 + 186 + histoA - 8));
    EXPECT_EQ(Lit32LE(octets, a + 8), 340u + histoA);
    // The text position is the last pair of doubles in the 48 bytes that start at 84 + 74, hence
    // the step back by 16 to its x.
    EXPECT_DOUBLE_EQ(LitDoubleLE(octets, a + 84 + 74 + 48 - 16), 123.0);
    // Construction point: 78 + 36 bytes; force, position, colour.
    const size_t p = a + 84 + 186 + histoA;
    const size_t histoP = 12 + 2 * 68 + 2 * 8;
    EXPECT_EQ(Lit32LE(octets, p), uint32_t(ElemType::kPntB));
    EXPECT_EQ(Lit32LE(octets, p + 4), uint32_t(78 + 36 + histoP - 8));
    EXPECT_EQ(Lit32LE(octets, p + 8), 132u + histoP);
    EXPECT_DOUBLE_EQ(LitDoubleLE(octets, p + 78), 20000.0);
    EXPECT_DOUBLE_EQ(LitDoubleLE(octets, p + 78 + 8), 250.0);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(retour, octets), 0);
    ASSERT_EQ(retour.GetNbElem(), 3u);
    auto* l = static_cast<CotationL*>(retour.GetElem(chaine));
    ASSERT_EQ(l->GetType(), ElemType::kCotationL);
    EXPECT_FALSE(l->Is(ElemFlag::kMort));
    ASSERT_EQ(l->GetNbSousCotL(), 3u);
    EXPECT_STREQ(l->GetSousCotL(2)->texte, "Fixed");
    // The replay depends on the reader having consumed exactly three blocks of 64 bytes before the
    // history.
    EXPECT_EQ(l->GetStyleIndex(), 4);
    // The history reads back behind the sub-dimensions and replays.
    EXPECT_EQ(l->ExecuteHistos(), 0);
    EXPECT_DOUBLE_EQ(l->GetSousCotL(3)->longueur, 300.0);
    ExpectPoint(static_cast<PntB*>(retour.GetElem(point))->GetPnt(), 250, 0, 0);
    auto* pa = static_cast<CotationA*>(retour.GetElem(angle));
    EXPECT_DOUBLE_EQ(pa->GetTextePos().y, 456.0);
    EXPECT_STREQ(pa->GetTexte(), "^0");
    retour.Unlock();
    // The linear dimension has been replayed by now, so this also shows that a replay leaves the
    // stored record as it was.
    EXPECT_EQ(Ecrire(retour), octets);
}

// The count alone is changed, while the record length stays right. The reader must therefore drop
// the dimension, keep none of its blocks and still find the segment behind it.
TEST_F(FichierCotations, SubDimensionCountsBeyondTheRecordAreRefused) {
    Chaine({0, 0, 0}, {100, 200});
    Segment({0, 0, 0}, {5, 0, 0});
    const std::vector<unsigned char> bon = Ecrire(*base);
    // The counts run from slightly too many to extreme values. 0x7FFFFFFF and 0xFFFFFFFF blocks of
    // 64 bytes both wrap to -64 in 32-bit arithmetic, so a bound check on the wrapped product
    // would let them through.
    for (uint32_t n : {3u, 1000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        std::vector<unsigned char> octets = bon;
        Pose32LE(octets, kPremier + 84 + 74, n);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 1), 0);
        ASSERT_EQ(Lire(retour, octets), 0);
        ASSERT_EQ(retour.GetNbElem(), 2u);
        auto* l = static_cast<CotationL*>(retour.GetElem(1));
        EXPECT_TRUE(l->Is(ElemFlag::kMort));
        EXPECT_EQ(l->GetNbSousCotL(), 0u);
        EXPECT_EQ(static_cast<Segment3*>(retour.GetElem(2))->GetPt2Stocke(), XPoint3(5, 0, 0));
        retour.Unlock();
    }
}

TEST_F(FichierCotations, OlderAngularRecordReadsIntoTheCurrentKind) {
    CotationA* c = base->Nouveau<CotationA>();
    c->ICotationA(base.get(), nullptr);
    c->SetCotation({50000, 0, 0}, {0, 50000, 0}, {0, 0, 1}, 9);
    // The text angle of 45 is there to be lost: the older layout has no place for it, and the
    // reader must give 0 instead.
    c->Init(1000.0, 7.0, -2000.0, {0, 0, 0}, {11, 22}, 45.0);
    c->SetTexte("^0 deg");
    ASSERT_EQ(base->AjouterElement(c, 0, 0), 0);
    base->Unlock();
    const std::vector<unsigned char> courant = Ecrire(*base);
    // The older layout: one double of radians, no text angle.
    const size_t propre = kPremier + 84 + 74;
    // Keeps the chunk header and the part of the record that both layouts share; the dimension's
    // own fields are then put together piece by piece.
    std::vector<unsigned char> ancien(courant.begin(), courant.begin() + long(propre));
    // More than a full turn on purpose: the angle read back is expected as 7 - 2 pi, about 0.717.
    const double radians = 7.0;
    const auto* r = reinterpret_cast<const unsigned char*>(&radians);
    ancien.insert(ancien.end(), r, r + 8);
    // The 32 bytes from 16 to 48 hold the two extension values and the text position, which are
    // the same in both layouts.
    ancien.insert(ancien.end(), courant.begin() + long(propre + 16), courant.begin() + long(propre + 48));
    // Leaves out the 8 bytes at offset 48 and copies the rest up to the end of the own fields at
    // 112.
    ancien.insert(ancien.end(), courant.begin() + long(propre + 56), courant.begin() + long(propre + 112));
    // The new record is 16 bytes shorter: 8 because one double replaces the first 16 bytes, and 8
    // for those left out. The chunk length and the record length must both follow, or the reader
    // would look for bytes that are not there.
    Pose32LE(ancien, 4, Lit32LE(courant, 4) - 16);
    Pose32LE(ancien, kPremier, uint32_t(CotationA::kTypeAncien));
    Pose32LE(ancien, kPremier + 4, Lit32LE(courant, kPremier + 4) - 16);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(Lire(retour, ancien), 0);
    auto* lu = static_cast<CotationA*>(retour.GetElem(1));
    ASSERT_EQ(lu->GetType(), ElemType::kCotationA);
    EXPECT_FALSE(lu->Is(ElemFlag::kMort));
    EXPECT_NEAR(lu->GetAngle(), 7.0 - 2 * 3.141592653589793, 1e-12);
    EXPECT_DOUBLE_EQ(lu->GetRappel1(), 1000.0);
    EXPECT_DOUBLE_EQ(lu->GetRappel2(), -2000.0);
    EXPECT_DOUBLE_EQ(lu->GetTextePos().x, 11.0);
    EXPECT_DOUBLE_EQ(lu->GetAngleTexte(), 0.0);
    EXPECT_STREQ(lu->GetTexte(), "^0 deg");
    ExpectPoint(lu->GetOrigine(), 50000, 0, 0);
    retour.Unlock();
}

}  // namespace
