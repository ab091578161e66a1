// Stored forms, defaults and bounds of the parameter blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Alerte.h"
#include "foundation/BDate.h"
#include "ParamOutils.h"
#include "values/ElemParam.h"
#include "values/PersParam.h"
#include "values/PrefSnap.h"
#include "values/PreferenceApp.h"
#include "values/ProjParam.h"
#include "values/Trame.h"

namespace {

// Checks parameter blocks from two sides: their stored bytes and their values in memory. Layout
// tests build a block, write it with Ecrit and look at fixed byte offsets. Round-trip tests pass
// those bytes to Lit on a second block and compare members or a second write. Colour expectations
// come from the same services the blocks use, so no colour value is fixed here. A few tests
// replace program-wide state, namely the services, the colour converter or gPref, and there the
// order of the steps matters.
constexpr double kPi = 3.141592653589793;
double Rad(double degres) { return degres / 180.0 * kPi; }

class ParamBlocTest : public ParamFichierTest {
protected:
    // A fresh block: DoNeedDiskSpace and Write agree with the stored size,
    // Read takes exactly that many bytes and gives back the same bytes, and
    // one byte less is an error.
    template <class B>
    void VerifieStockage(const char* nom, int32_t attendu) {
        // Puts the block name in failure messages, since the same lines run for more than thirty
        // types.
        SCOPED_TRACE(nom);
        B* bloc = new B();
        ASSERT_NE(bloc, nullptr);
        // Starts at zero because the size comes back through the reference, so the result is the
        // same whether the call sets it or adds to it.
        int32_t taille = 0;
        bloc->DoNeedDiskSpace(taille);
        EXPECT_EQ(taille, attendu);
        // Starts at an error value, so the 0 expected below has to come from the write.
        int16_t err = -1;
        const std::vector<uint8_t> octets = Ecrit(*bloc, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(static_cast<int32_t>(octets.size()), attendu);

        // The bytes go into a second block which is written again. Comparing the two writes avoids
        // the need for an equality operator on the blocks.
        B* relu = new B();
        int32_t lus = -1;
        EXPECT_EQ(Lit(*relu, octets, &lus), 0);
        EXPECT_EQ(lus, attendu);
        EXPECT_EQ(Ecrit(*relu), octets);
        // OpenGLParam stores no bytes, so it has no shorter form to try, and end() - 1 on its
        // empty vector would be undefined.
        if (attendu > 0) {
            // Drops the last byte: ElemParam is offered 47 bytes instead of 48. Any nonzero code
            // is accepted, as the test does not fix which error a short read gives.
            std::vector<uint8_t> court(octets.begin(), octets.end() - 1);
            EXPECT_NE(Lit(*relu, court), 0);
        }
        delete relu;
        delete bloc;
    }
};

// A changed number here means files already written no longer match the block, because members are
// found by position alone.
TEST_F(ParamBlocTest, EveryBlockStoresItsSize) {
    // 48 = layer 6 + reference 12 + flags 16 + plane number 12 + two option bytes. Other element
    // blocks start with these same 48 bytes.
    VerifieStockage<ElemParam>("ElemParam", 48);
    VerifieStockage<BlocParam>("BlocParam", 229);
    VerifieStockage<OuvParam>("OuvParam", 178);
    VerifieStockage<PntBParam>("PntBParam", 144);
    VerifieStockage<Acc3Param>("Acc3Param", 214);
    VerifieStockage<Acc2Param>("Acc2Param", 114);
    VerifieStockage<HuiParam>("HuiParam", 118);
    VerifieStockage<MltFaceParam>("MltFaceParam", 48);
    VerifieStockage<SegParam>("SegParam", 164);
    VerifieStockage<CercleParam>("CercleParam", 144);
    // Of these bytes 2052 are the text: a fixed field of 2048 characters and two 16-bit bounds,
    // whatever the length of the string.
    VerifieStockage<ContourParam>("ContourParam", 2224);
    VerifieStockage<TexteParam>("TexteParam", 175);
    VerifieStockage<CotaParam>("CotaParam", 169);
    VerifieStockage<RaccordParam>("RaccordParam", 73);
    VerifieStockage<Trame>("Trame", 252);
    VerifieStockage<ProjParam>("ProjParam", 52);
    VerifieStockage<GreenParam>("GreenParam", 55);
    // This 48 is not the common element part but two bounded reals of 24 bytes each: value, lower
    // bound, upper bound.
    VerifieStockage<ElargirBlocParam>("ElargirBlocParam", 48);
    VerifieStockage<SelectParam>("SelectParam", 187);
    VerifieStockage<RotParam>("RotParam", 84);
    VerifieStockage<DepParam>("DepParam", 108);
    VerifieStockage<BaseParam>("BaseParam", 1);
    VerifieStockage<WindowParam>("WindowParam", 502);
    VerifieStockage<TriParam>("TriParam", 6);
    // Its members live in memory only, so writing and reading must succeed without moving any
    // bytes.
    VerifieStockage<OpenGLParam>("OpenGLParam", 0);
    VerifieStockage<PrefSnap>("PrefSnap", 10);
    VerifieStockage<PrefAff>("PrefAff", 62);
    VerifieStockage<PrefDess>("PrefDess", 4);
    VerifieStockage<PersParam>("PersParam", 184);
    VerifieStockage<CoupeParam>("CoupeParam", 421);
    VerifieStockage<PrintingParam>("PrintingParam", 207);
    VerifieStockage<ImportParam>("ImportParam", 69);
    VerifieStockage<DWGDXFParam>("DWGDXFParam", 54);
}

TEST_F(ParamBlocTest, BlocksWithoutFileFail) {
    BlocParam b;
    PrefSnap s;
    Trame t;
    WindowParam w;
    EXPECT_EQ(b.Write(nullptr), -1);
    EXPECT_EQ(b.Read(nullptr), -1);
    EXPECT_EQ(s.Read(nullptr), -1);
    EXPECT_EQ(t.Write(nullptr), -1);
    EXPECT_EQ(w.Read(nullptr), -1);
    // A block that needs no bytes must still report a null file instead of succeeding because
    // there is nothing to write.
    FoncParam f;
    int32_t taille = 0;
    f.DoNeedDiskSpace(taille);
    EXPECT_EQ(taille, 0);
    EXPECT_EQ(f.Write(nullptr), -1);
}

// ------------------------------------------------------------ stored order

TEST_F(ParamBlocTest, ElemParamLayout) {
    ElemParam e;
    e.fCalque.Set(7);
    // A negative value checks the signed form: Lit32 gives an unsigned word, so the expectation
    // casts it back before comparing with -3.
    e.fReference.Set(-3);
    // Flag n is bit (n - 1) % 32 of word (n - 1) / 32. Flag 33 is therefore bit 0 of the second
    // word, at 18 + 4 = 22, while the first word keeps flag 1, which a fresh block has on.
    e.fDrawingFlags.SetON(33);
    e.fNumPlan.Set(9);
    e.fOptions[0] = 4;
    e.fOptions[1] = 5;
    const std::vector<uint8_t> o = Ecrit(e);
    EXPECT_EQ(Lit16(o, 0), 7);                          // layer, then its bounds
    EXPECT_EQ(static_cast<int32_t>(Lit32(o, 6)), -3);    // reference
    EXPECT_EQ(Lit32(o, 18), 1u);                        // named drawings: word 1 holds flag 1
    EXPECT_EQ(Lit32(o, 22), 1u);                        // flag 33
    EXPECT_EQ(Lit32(o, 34), 9u);                        // plane number
    EXPECT_EQ(o.at(46), 4);
    EXPECT_EQ(o.at(47), 5);
}

TEST_F(ParamBlocTest, BlocParamLayoutAfterTheCommonPart) {
    BlocParam b;
    const std::vector<uint8_t> o = Ecrit(b);
    EXPECT_EQ(Lit32(o, 48), services.ColorFromClut(0));   // colour
    // The common part, the colour, a plain integer and one length come first: 48 + 12 + 4 + 24 =
    // 88. A bounded real stores its value, then its lower bound 8 bytes on and its upper bound 16
    // bytes on.
    EXPECT_DOUBLE_EQ(LitDouble(o, 48 + 12 + 4 + 24), 250000);       // height
    EXPECT_DOUBLE_EQ(LitDouble(o, 48 + 12 + 4 + 24 + 8), 1);        // its lower bound
    // Four reals lie between offset 64 and the angle: one length, the height and two more lengths,
    // so 64 + 96 = 160. The angle is stored in radians.
    EXPECT_DOUBLE_EQ(LitDouble(o, 48 + 12 + 4 + 24 * 4), Rad(45));  // angle
    // Past the angle come a 4-byte integer and a 2-byte one without padding, which puts the three
    // alignment integers at 190, 194 and 198.
    const size_t alignement = 48 + 12 + 4 + 24 * 5 + 4 + 2;
    EXPECT_EQ(Lit32(o, alignement), 2u);
    EXPECT_EQ(Lit32(o, alignement + 4), 2u);
    EXPECT_EQ(Lit32(o, alignement + 8), 2u);
}

TEST_F(ParamBlocTest, ContourTextComesAfterTheNumberOfSides) {
    ContourParam c;
    c.fTexte.SetStr("Salon");
    c.fNbCotes.Set(8);
    const std::vector<uint8_t> o = Ecrit(c);
    // The terms follow the members in stored order and add up to 148. The number of sides takes 12
    // bytes with its bounds, so the text starts at 160.
    const size_t cotes = 48 + 6 + 6 + 12 + 12 + 4 + 12 + 24 + 24;
    EXPECT_EQ(Lit32(o, cotes), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&o.at(cotes + 12)), 5), "Salon");
    // The text field ends at 160 + 2052 = 2212. The colour there takes the last 12 bytes of the
    // 2224.
    EXPECT_EQ(Lit32(o, cotes + 12 + 2052), services.ColorFromClut(0));
}

TEST_F(ParamBlocTest, SelectParamStoredOrder) {
    SelectParam s;
    const std::vector<uint8_t> o = Ecrit(s);
    EXPECT_EQ(Lit32(o, 0), 2u);      // count first
    EXPECT_EQ(Lit32(o, 4), 1u);
    EXPECT_EQ(Lit32(o, 8), 1000u);
    // Three reals fill 12 to 83, the two lengths start at 84 and 108, and the pick radius at 132
    // takes 6 bytes with its bounds.
    EXPECT_DOUBLE_EQ(LitDouble(o, 12), 2);
    EXPECT_DOUBLE_EQ(LitDouble(o, 12 + 72), 400000);
    EXPECT_DOUBLE_EQ(LitDouble(o, 12 + 72 + 24), -100000);
    EXPECT_EQ(Lit16(o, 12 + 72 + 48), 20);  // pick radius
    EXPECT_EQ(o.at(12 + 72 + 48 + 6), 1);   // 'mvwp'
    // The single byte at 138 pushes this angle to the odd offset 139: members are packed, with no
    // alignment.
    EXPECT_DOUBLE_EQ(LitDouble(o, 12 + 72 + 48 + 7), Rad(5));
}

TEST_F(ParamBlocTest, SmallBlocksStoredOrder) {
    TriParam t;
    t.fTriCalques = 1;
    t.fTriDessins = 2;
    t.fTriCoupes = 3;
    // The stored order is not the order of the assignments above: the drawings' value 2 comes
    // first, then layers 1, then sections 3, each as a 16-bit number with its low byte first.
    EXPECT_EQ(Ecrit(t), (std::vector<uint8_t>{2, 0, 1, 0, 3, 0}));

    DWGDXFParam d;
    // Two different values are needed to see that the second byte is stored before the first;
    // equal ones would hide a swap.
    d.fOctet1 = 0xA1;
    d.fOctet2 = 0xB2;
    d.fUnites = 3;
    d.fIprm.Set(4);
    const std::vector<uint8_t> o = Ecrit(d);
    EXPECT_DOUBLE_EQ(LitDouble(o, 0), 4);
    EXPECT_DOUBLE_EQ(LitDouble(o, 24), 1);
    EXPECT_EQ(Lit32(o, 48), 3u);
    EXPECT_EQ(o.at(52), 0xB2);
    EXPECT_EQ(o.at(53), 0xA1);

    PrefAff a;
    const std::vector<uint8_t> p = Ecrit(a);
    // ASSERT stops at the first nonzero byte instead of reporting up to 48 failures.
    for (size_t i = 0; i < 48; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(p[48], 1);
    EXPECT_EQ(p[49], 0);
    EXPECT_EQ(Lit32(p, 50), services.ColorFromClut(0));
}

TEST_F(ParamBlocTest, TrameLayoutAndDefaults) {
    Trame t;
    EXPECT_EQ(t.fCouleur.Get(), services.ColorFromClut(5));
    EXPECT_EQ(t.fNombre.Get(), 10u);
    EXPECT_EQ(t.fGenre, Trame::kRectangulaire);
    EXPECT_DOUBLE_EQ(t.fPasAngulaire.Get(), Rad(5));
    EXPECT_EQ(t.fCourtReserve.Get(), 5);
    // A list element takes 24 bytes, but the list is empty here and the 252-byte stored form has
    // no room for it.
    EXPECT_EQ(t.fPoints.GetTailleElem(), 24);
    EXPECT_EQ(t.fPoints.GetNbElem(), 0u);
    t.fGenre = Trame::kPolaire;
    // Cleared first so that the result of SwapTrame is known: the toggle must turn 0 into 1, which
    // is then found at offset 97.
    t.fCalage = 0;
    t.SwapTrame();
    const std::vector<uint8_t> o = Ecrit(t);
    EXPECT_EQ(o.at(24 + 24 + 12 + 1 + 12 + 24), 1);                 // snapping
    // The kind is a 4-byte integer straight after the snapping byte, at 98. Polar is stored as 3,
    // so renumbering the enumeration would change files.
    EXPECT_EQ(Lit32(o, 24 + 24 + 12 + 1 + 12 + 24 + 1), 3u);         // kind
    // 102 is the end of the kind. Four lengths follow, so the angular step is at 198; one more
    // length puts the spare short at 246, whose 6 bytes end the block at 252.
    EXPECT_DOUBLE_EQ(LitDouble(o, 102 + 24 * 4), Rad(5));             // angular step
    EXPECT_EQ(Lit16(o, 102 + 24 * 6), 5);                             // spare short
}

TEST_F(ParamBlocTest, PersParamLayoutEnd) {
    PersParam p;
    const std::vector<uint8_t> o = Ecrit(p);
    // The sum is 158 for the first closing option byte, and + 5 gives the last one at 163. The
    // integer at 164 and four flag words from 168 complete the 184 bytes.
    EXPECT_EQ(o.at(4 + 24 + 4 + 30 + 24 + 12 + 48 + 12 + 5), 1);  // last option byte
    EXPECT_EQ(Lit32(o, 164), 1u);
    EXPECT_EQ(Lit32(o, 168), 0u);          // flags 1 to 32: flag 1 off
    // Flag 128 is bit 127 % 32 = 31 of the fourth word, at 168 + 12 = 180, hence only the top bit.
    EXPECT_EQ(Lit32(o, 180), 0x80000000u);  // flag 128 on
}

TEST_F(ParamBlocTest, PersParamPlaneReversalIsTheSecondClosingOptionByte) {
    PersParam p;
    p.SetInverseNormale(1);
    const std::vector<uint8_t> o = Ecrit(p);
    const size_t premier = 4 + 24 + 4 + 30 + 24 + 12 + 48 + 12;  // first closing option byte
    // The reversal shows at index 1. The 1 at index 5 is already there in a fresh block, so the
    // check also proves that the setter leaves its neighbours alone.
    const uint8_t attendus[6] = {0, 1, 0, 0, 0, 1};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(o.at(premier + i), attendus[i]) << i;
    EXPECT_EQ(p.GetInverseNormale(), 1);
}

// ------------------------------------------------------------ defaults and bounds

TEST_F(ParamBlocTest, ElementDefaults) {
    BlocParam b;
    EXPECT_EQ(b.fGenre, ElemParam::kGenreBloc);
    EXPECT_EQ(b.fCalque.Get(), 1);
    EXPECT_TRUE(b.fDrawingFlags.IsOn(1));
    EXPECT_FALSE(b.fDrawingFlags.IsOn(2));
    EXPECT_EQ(b.fCouleur.Get(), services.ColorFromClut(0));
    EXPECT_DOUBLE_EQ(b.fLargeur.Get(), 40000);
    EXPECT_DOUBLE_EQ(b.fAngleMini.GetAngleDegres(), -180);
    // The upper bound stays under 180, so -180 and 180, which are the same direction, are not both
    // in range. The tolerance absorbs the rounding of the conversion from radians.
    EXPECT_NEAR(b.fAngleMaxi.GetAngleDegres(), 179.99, 1e-9);
    // Set does not refuse a value out of range but brings it to the nearest bound: 0 becomes the
    // lower bound 1.
    b.fHauteur.Set(0);
    EXPECT_DOUBLE_EQ(b.fHauteur.Get(), 1);

    RaccordParam r;
    EXPECT_EQ(r.fCalque.Get(), 2);
    EXPECT_EQ(r.fGenre, ElemParam::kGenreRaccord);

    OuvParam ouv;
    EXPECT_EQ(ouv.fOptionsOuv[3], 1);
    // This length may be zero, unlike the width below, whose lower bound is 1.
    EXPECT_DOUBLE_EQ(ouv.fLongueur5.Min(), 0);
    EXPECT_DOUBLE_EQ(ouv.fLargeur.Min(), 1);

    PntBParam pnt;
    // The lower bound is a tiny positive number instead of 0, so a position of exactly zero cannot
    // be set.
    EXPECT_DOUBLE_EQ(pnt.fPosition.Min(), EValue::gEpsilonAbsReel);
    pnt.fNombre.Set(1000);
    EXPECT_EQ(pnt.fNombre.Get(), 100u);

    Acc2Param a2;
    EXPECT_FALSE(a2.fDessins.IsOn(1));
    HuiParam h;
    EXPECT_EQ(h.fPointInsertion.Get(), 8);
    CercleParam c;
    // This angle is kept in degrees, unlike the angles compared through Rad elsewhere.
    EXPECT_DOUBLE_EQ(c.fAngleDebut.Get(), -90);
    MltFaceParam m;
    EXPECT_EQ(m.fGenre, ElemParam::kGenreMltFace);
    CotaParam co;
    EXPECT_EQ(co.fHistorique, 1);
    EXPECT_EQ(co.fStyle.Get(), 1u);
}

TEST_F(ParamBlocTest, ContourTextIsMessage305) {
    ContourParam c;
    EXPECT_STREQ(c.fTexte.Texte(), GetKivMessage(305));
    // The upper bound counts characters; 2047 leaves one byte of the 2048-byte field for the
    // terminator.
    EXPECT_DOUBLE_EQ(c.fTexte.Max(), 2047);
}

TEST_F(ParamBlocTest, ReadKeepsTheBoundsOfCountsNotTheStoredOnes) {
    SegParam s;
    // The limits are widened before the value is set, otherwise Set(500) would stop at 100 and the
    // test would prove nothing.
    s.fNombre.SetLimits(0, 1000);
    s.fNombre.Set(500);
    const std::vector<uint8_t> o = Ecrit(s);
    SegParam lu;
    EXPECT_EQ(Lit(lu, o), 0);
    // Reading takes the value without clamping it to the reader's own bounds. A count of 500 can
    // therefore stand in a block whose maximum is 100 until the next Set.
    EXPECT_EQ(lu.fNombre.Get(), 500u);
    EXPECT_DOUBLE_EQ(lu.fNombre.Min(), 0);
    EXPECT_DOUBLE_EQ(lu.fNombre.Max(), 100);

    SelectParam sel;
    // Here the stored bounds are narrower than the usual ones, so a reader that took them from the
    // file would end with 5 instead of 1000.
    sel.fRepetition.SetLimits(1, 5);
    SelectParam sl;
    EXPECT_EQ(Lit(sl, Ecrit(sel)), 0);
    EXPECT_DOUBLE_EQ(sl.fRepetition.Min(), 1);
    EXPECT_DOUBLE_EQ(sl.fRepetition.Max(), 1000);
}

TEST_F(ParamBlocTest, ColoursOfOlderFilesAreConverted) {
    // Stands in for the converter of old palette indices. Adding 0xAB0000 makes a converted colour
    // easy to tell from an untouched one: 7 becomes 0xAB0007.
    SetColorConversion([](uint32_t value, uint32_t version) -> uint32_t {
        return version <= 2 && value <= 255 ? 0xAB0000u + value : value;
    });
    SegParam s;
    s.fCouleur = EULong(7u);
    PntBParam p;
    p.fCouleur = EULong(7u);
    // Each block is written once. The same bytes are then read under different versions, given as
    // Lit's last argument, so only the version can explain a different colour.
    const std::vector<uint8_t> so = Ecrit(s);
    const std::vector<uint8_t> po = Ecrit(p);

    SegParam s2;
    EXPECT_EQ(Lit(s2, so, nullptr, 2), 0);
    EXPECT_EQ(s2.fCouleur.Get(), 0xAB0007u);
    SegParam s3;
    EXPECT_EQ(Lit(s3, so, nullptr, 3), 0);
    EXPECT_EQ(s3.fCouleur.Get(), 7u);
    // The construction points' colour is read as it is.
    PntBParam p2;
    EXPECT_EQ(Lit(p2, po, nullptr, 2), 0);
    EXPECT_EQ(p2.fCouleur.Get(), 7u);
}

TEST_F(ParamBlocTest, ToolDefaultsAndBounds) {
    ProjParam p;
    // Exact comparison, since bounds are part of the stored bytes. The values are 1 and 30 degrees
    // in radians.
    EXPECT_EQ(p.fPasAngle.Min(), 0.017453292519943295);
    EXPECT_EQ(p.fPasAngle.Max(), 0.5235987755982988);
    p.fPasAngle.Set(1.0);
    p.fPas.Set(5e6);
    EXPECT_DOUBLE_EQ(p.fPas.Get(), 1000000);

    GreenParam g;
    // 0.01 and 90 degrees in radians, a wider range than the one of ProjParam.
    EXPECT_EQ(g.fPasAngle.Min(), 0.00017453292519943294);
    EXPECT_EQ(g.fPasAngle.Max(), 1.5707963267948966);

    SelectParam s;
    // Checks both ends of the 128 flags, the first bit of the first word and the last bit of the
    // fourth.
    EXPECT_TRUE(s.fDessinsTous.IsOn(1));
    EXPECT_TRUE(s.fDessinsTous.IsOn(128));
    EXPECT_FALSE(s.fDessins.IsOn(2));
    s.fRayon.Set(500);
    EXPECT_EQ(s.fRayon.Get(), 100);

    RotParam r;
    r.fNombre.Set(0);
    EXPECT_EQ(r.fNombre.Get(), 1u);

    OpenGLParam gl;
    EXPECT_EQ(gl.fGenre, ElemParam::kGenreElem);
    // The default lies below the member's own lower bound: construction does not clamp, Set does.
    // Setting the value just read therefore changes it from 0 to 0.0001.
    EXPECT_DOUBLE_EQ(gl.fBrillance.Get(), 0);
    gl.fBrillance.Set(0);
    EXPECT_DOUBLE_EQ(gl.fBrillance.Get(), 0.0001);
    EXPECT_DOUBLE_EQ(gl.fLumiereY.Get(), -3000000);
}

TEST_F(ParamBlocTest, PickRadiusFollowsTheViewScale) {
    SelectParam s;
    // Only the address of this integer is used, as a non-null view to hand to the services.
    // Nothing may read a TDessin through it.
    int fausseVue = 0;
    TDessin* vue = reinterpret_cast<TDessin*>(&fausseVue);
    // The default radius 20 is multiplied by the scale the test services give, 25 / 2, which makes
    // 250.
    EXPECT_DOUBLE_EQ(s.GetRayonCalage(vue), 20 * 25 / 2.0);
    // Without services there is no scale to ask for, and the radius must come back as it is
    // instead of following a null pointer.
    kiv::values::SetParamServices(nullptr);
    EXPECT_DOUBLE_EQ(s.GetRayonCalage(vue), 20);
}

TEST_F(ParamBlocTest, WindowFrameEightIsShared) {
    PreferenceApp app;
    gPref = &app;
    WindowParam doc1;
    // The document's own eighth frame gets values that must not reach the file, so a 10 at its
    // place can only come from the application.
    doc1.fCadres[7] = CLongRect_AC{1, 2, 3, 4};
    doc1.fCadres[6] = CLongRect_AC{5, 6, 7, 8};
    doc1.fEtats[18] = -2;
    app.fCadrePartage = CLongRect_AC{10, 20, 30, 40};
    // Writing takes the shared frame.
    const std::vector<uint8_t> o = Ecrit(doc1);
    // Frames take 16 bytes each, four 32-bit numbers, so index 7 starts at 112.
    EXPECT_EQ(Lit32(o, 7 * 16), 10u);
    EXPECT_EQ(Lit16(o, 500), -2);

    // Reading gives it to the application preferences, and another
    // document then writes the frame read last.
    app.fCadrePartage = CLongRect_AC{};
    WindowParam lu;
    EXPECT_EQ(Lit(lu, o), 0);
    EXPECT_EQ(app.fCadrePartage, (CLongRect_AC{10, 20, 30, 40}));
    EXPECT_EQ(lu.fCadres[6], (CLongRect_AC{5, 6, 7, 8}));
    WindowParam doc2;
    // The last number of the eighth frame is at 112 + 12 = 124. doc2 never had a frame set, so its
    // 40 comes from the application.
    EXPECT_EQ(Lit32(Ecrit(doc2), 7 * 16 + 12), 40u);
    // app is local: the global pointer must be dropped before it goes out of scope, or later
    // window blocks would follow a dangling pointer.
    gPref = nullptr;

    lu.Reset();
    EXPECT_EQ(lu.fCadres[6], CLongRect_AC{});
    EXPECT_EQ(lu.fEtats[18], 0);
}

// ------------------------------------------------------------ snapping and display

TEST_F(ParamBlocTest, IPrefSnapMasks) {
    PrefSnap s;
    // 0x1FFF sets the thirteen mask bits 0 to 12. The loop skips the two switches which this test
    // does not expect the mask to turn on.
    EXPECT_EQ(s.IPrefSnap(0x1FFF), 0);
    for (int i = 0; i < PrefSnap::kNbSwitches; ++i)
        if (i != PrefSnap::kFlye && i != PrefSnap::kAutoHist) {
            EXPECT_EQ(s.fSwitch[i], 1) << i;
        }
    // Cleared by hand so that the next loop, which does include this switch, starts from a known
    // 0.
    s.fSwitch[PrefSnap::kFlye] = 0;
    s.IPrefSnap(0);
    for (int i = 0; i < PrefSnap::kNbSwitches; ++i)
        if (i != PrefSnap::kAutoHist) {
            EXPECT_EQ(s.fSwitch[i], 0) << i;
        }
    // The automatic history switch keeps its 1 through a mask of zero: IPrefSnap does not drive
    // it.
    EXPECT_EQ(s.fSwitch[PrefSnap::kAutoHist], 1);

    // 0x80 is bit 7 and must turn on the Z switch alone, whose index is not 7. Mask bits and
    // switch indices are two separate numberings.
    s.IPrefSnap(0x80);
    for (int i = 0; i < PrefSnap::kNbSwitches; ++i)
        if (i != PrefSnap::kAutoHist) {
            EXPECT_EQ(s.fSwitch[i], i == PrefSnap::kZSnap ? 1 : 0) << i;
        }

    struct Cas { uint32_t bit; int sw; };
    // Pairs of mask bit and switch index. Bit 3 matches its index, but from bit 8 on they part: 1
    // << 9 turns on switch 11 and 1 << 12 switch 14.
    for (Cas c : {Cas{8, 7}, Cas{9, 11}, Cas{10, 8}, Cas{11, 9}, Cas{12, 14}, Cas{3, 3}}) {
        s.IPrefSnap(1u << c.bit);
        EXPECT_EQ(s.fSwitch[c.sw], 1) << c.bit;
    }
}

TEST_F(ParamBlocTest, PrefSnapStoresTenSwitches) {
    PrefSnap s;
    // Each switch holds its index plus one, so a stored byte tells which switch it came from: 11,
    // 13 and 14 are switches 10, 12 and 13.
    for (int i = 0; i < PrefSnap::kNbSwitches; ++i) s.fSwitch[i] = static_cast<uint8_t>(i + 1);
    const std::vector<uint8_t> o = Ecrit(s);
    EXPECT_EQ(o, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 11, 13, 14}));

    PrefSnap lu;
    lu.fSwitch[PrefSnap::kSnapGreen1] = 1;
    EXPECT_EQ(Lit(lu, o), 0);
    EXPECT_EQ(lu.fSwitch[PrefSnap::kSnapGreen1], 1);  // not stored: as it was
    // The byte is taken as it is, not reduced to 0 or 1.
    EXPECT_EQ(lu.fSwitch[PrefSnap::kZSnap], 11);
    EXPECT_EQ(lu.fSwitch[PrefSnap::kVSnap], 0);

    // The toggles work on zero or nonzero: the Z switch goes from 11 to 0 and the V switch from 0
    // to 1.
    lu.SwapHist();
    lu.SwapVSnap();
    lu.SwapZSnap();
    EXPECT_EQ(lu.fSwitch[PrefSnap::kHist], 0);
    EXPECT_EQ(lu.fSwitch[PrefSnap::kVSnap], 1);
    EXPECT_EQ(lu.fSwitch[PrefSnap::kZSnap], 0);
}

// ------------------------------------------------------------ perspective, section, print

TEST_F(ParamBlocTest, PersParamLatitudeIs45Degrees) {
    PersParam p;
    char texte[EValue::kTailleTexteReel];
    // ASSERT because the buffer is not initialised and must not be compared if the call fails. The
    // text form is in degrees, while Get without a buffer gives radians.
    ASSERT_EQ(p.fLatitude.Get(texte, sizeof texte), 0);
    EXPECT_STREQ(texte, "45.000000");
    EXPECT_DOUBLE_EQ(p.fLatitude.Get(), Rad(45));
    EXPECT_DOUBLE_EQ(p.fVisi.Get(), Rad(90));
    EXPECT_EQ(p.fMenuOmbre.Get(), 1);
    EXPECT_DOUBLE_EQ(p.fDistances[1], 168000);
}

TEST_F(ParamBlocTest, SunDateOfAFreshBlock) {
    PersParam p;
    const BDate d = p.GetDateHeliodon();
    EXPECT_EQ(d.GetAn(), 2000);
    EXPECT_EQ(d.GetMois(), 7);
    EXPECT_EQ(d.GetJour(), 14);
    // The hour and minute members count from 1: a fresh block holds 15 and 1, which the date turns
    // into 14:00.
    EXPECT_EQ(d.GetHeure(), 14);
    EXPECT_EQ(d.GetMinute(), 0);
    EXPECT_EQ(d.GetSeconde(), 0);
    p.fJour.Set(40);
    EXPECT_EQ(p.fJour.Get(), 31);
}

TEST_F(ParamBlocTest, ShadowMenuFollowsTheShadowModeRead) {
    PersParam p;
    p.fModeOmbre = 2;
    PersParam lu;
    EXPECT_EQ(Lit(lu, Ecrit(p)), 0);
    EXPECT_EQ(lu.fModeOmbre, 2);
    // The menu entry is not taken from the file but set from the mode on reading; entries count
    // from 1, so mode 2 selects entry 3.
    EXPECT_EQ(lu.fMenuOmbre.Get(), 3);
}

TEST_F(ParamBlocTest, CoupeParamDefaultsAndCopy) {
    CoupeParam c;
    EXPECT_EQ(c.fCategories[0].fMode, 3);
    EXPECT_EQ(c.fCategories[4].fMode, 1);
    EXPECT_EQ(c.fCategories[1].fAvecCouleur, 1);
    EXPECT_EQ(c.fCategories[1].fCouleur.Get(), services.ColorFromClut(7));
    EXPECT_EQ(c.fPlans[3].fCouleur.Get(), services.ColorFromClut(53));
    // Default distances grow by 50000 for each plane, so index 3 gives 150000.
    EXPECT_DOUBLE_EQ(c.fPlans[3].fDistance.Get(), 150000);
    EXPECT_EQ(c.fPlans[0].fHachure.Get(), 1u);
    EXPECT_EQ(c.fPlans[1].fHachure.Get(), 0u);
    EXPECT_EQ(c.fNbPlans.Get(), 1);

    // The changes touch a plain member and both nested arrays, so a copy that left out one of them
    // would write other bytes.
    c.fNbPlans.Set(3);
    c.fPlans[2].fDistance.Set(123);
    c.fCategories[3].fType.Set(4);
    c.fCategories[3].fMode = 2;
    CoupeParam copie(c);
    // Compares stored forms, which covers the members that go to the file.
    EXPECT_EQ(Ecrit(copie), Ecrit(c));
    CoupeParam affecte;
    affecte = c;
    EXPECT_EQ(Ecrit(affecte), Ecrit(c));
    EXPECT_EQ(affecte.fCategories[3].fMode, 2);
}

TEST_F(ParamBlocTest, PrintingDefaults) {
    PrintingParam p;
    EXPECT_EQ(p.fCadre, 0);
    EXPECT_EQ(p.fSepa, 1);
    EXPECT_EQ(p.fCouleurCadre.Get(), services.ColorFromClut(3));
    EXPECT_DOUBLE_EQ(p.fLargeurs[3].Get(), 0.35);
    EXPECT_EQ(p.fCouleurs[4].Get(), services.ColorFromClut(254));
    const std::vector<uint8_t> o = Ecrit(p);
    // 27 bytes come first: two shorts with bounds 12, a byte, a colour 12, two bytes. Each pen
    // then takes 36, a width of 24 and a colour of 12, and five pens end at 207.
    EXPECT_DOUBLE_EQ(LitDouble(o, 27), 0.13);
    EXPECT_EQ(Lit32(o, 27 + 24), services.ColorFromClut(250));
}

TEST_F(ParamBlocTest, ImporterFontsFromTheFontTable) {
    // The constructor looks the fonts up, so this block has to be built before the table is
    // switched on and the next one after it. Without a table both fonts fall back to 1.
    ImportParam sans;
    EXPECT_EQ(sans.fPolice1.Get(), 1);
    EXPECT_EQ(sans.fPolice2.Get(), 1);
    services.fontes = true;
    ImportParam avec;
    EXPECT_EQ(avec.fPolice1.Get(), 3);
    EXPECT_EQ(avec.fPolice2.Get(), 2);
    EXPECT_DOUBLE_EQ(avec.fLongueur.Get(), 1000);
    EXPECT_EQ(avec.fImporter[8], 1);
}

}  // namespace
