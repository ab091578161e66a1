// The text element: its file records old and new, its characters in Mac
// Roman, its constructions from history, its edits, its style across
// databases and its services to the database.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BaseTextes.h"
#include "database/ServicesElements.h"
#include "elements/ContourSalle.h"
#include "elements/IndexStyles.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"
#include "platform/UserInteraction.h"

using namespace elemtest;

namespace {

class TexteTest : public BaseTextes, protected ScratchKivFile {
protected:
    TexteTest() : ScratchKivFile("kiv-texte", "data.kiv") {}

    // Removes the file of an earlier call, writes the whole list under the DATA tag and closes the
    // data fork before Bytes() reads the file back, so one test can write several times and
    // compare the results.
    std::vector<unsigned char> Ecrire(BaseDD& b) {
        std::filesystem::remove(path);
        TKivFile f;
        ScratchKivFile::Nouveau(f);
        EXPECT_EQ(b.WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
        return Bytes();
    }
    // Reads whatever stands at path, so Ecrire or SetBytes must have run first. The four-byte tag
    // is consumed here, unchecked, because ReadListe starts after it; the result is ReadListe's
    // own code.
    int16_t Lire(BaseDD& b) {
        TKivFile f;
        Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    std::unique_ptr<BaseDD> NouvelleBase() {
        auto b = std::make_unique<BaseDD>();
        EXPECT_EQ(b->IBaseDD(nullptr, 0, 1), 0);
        return b;
    }
    // A text built from a history, own height or not; the replay's code.
    uint32_t Histo(uint32_t fonction, const std::vector<Pnt>& points,
                   const std::vector<double>& params, bool propre, int16_t* code) {
        // The counts of points and parameters are given here and again to GetNewHistorique; both
        // must match what the loops below fill in.
        Texte* e = base->Nouveau<Texte>(uint32_t(points.size()), uint32_t(params.size()));
        e->IElemBase(base.get(), nullptr);
        // These four letters are what a construction that finds no text of its own leaves behind;
        // the room label test relies on them.
        e->SetTexte(u"abcd");
        e->SetFlag(Texte::kHauteurPropre, propre);
        Historique* h = nullptr;
        EXPECT_EQ(
            e->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        // History points and parameters are numbered from 1, the vectors from 0, hence i + 1.
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        *code = e->ExecuteHistos();
        // The text is added even when the replay failed, so a caller always gets a number back and
        // must look at code to know how the construction went. The number is read after the adding
        // and before Unlock; e is not used beyond that.
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
    using ScratchKivFile::SetBytes;
};

// Offsets are from the start of the file. The record's type stands at kRecord and its length at
// kRecord + 4; the length at offset 4 also covers the record, so a test that resizes a record has
// to correct both.
constexpr size_t kRecord = 12;            // first record of the chunk
constexpr size_t kPropre = kRecord + 84;  // after the Element3D part, its record header included

TEST_F(TexteTest, RecordLayoutAndReadBack) {
    const uint32_t s = Style(1000, 1250);
    const uint32_t id = NouveauTexte(u"ab\rcd", {1, 2, 3}, {0, 1000, 0}, {1, 0, 0}, s, 7);
    Txt(id)->SetEncadrement(2);
    Txt(id)->SetLargeurParagraphe(12345.5);
    Txt(id)->SetFlag(Texte::kHauteurPropre, true);
    int32_t taille = 0;
    // The space announced beforehand must equal the bytes really written, tag and headers
    // included; a field added to the writer alone breaks the equality below.
    base->DoNeedDataDiskSpace(taille);
    const auto octets = Ecrire(*base);
    ASSERT_EQ(int32_t(octets.size()), taille);
    EXPECT_EQ(Lit32LE(octets, kRecord), uint32_t(ElemType::kTexte));
    EXPECT_EQ(octets.at(kPropre), 3);      // revision
    EXPECT_EQ(octets.at(kPropre + 1), 1);  // second header byte
    EXPECT_EQ(Lit16LE(octets, kPropre + 2), 7);
    EXPECT_EQ(Lit16LE(octets, kPropre + 4), 2);
    // The origin and the two vectors take three doubles each, 72 bytes from + 6, which puts the
    // style number at 6 + 72 = 78 and the paragraph width at 82.
    EXPECT_EQ(LitDoubleLE(octets, kPropre + 6), 1.0);
    EXPECT_EQ(Lit32LE(octets, kPropre + 78), s);
    EXPECT_EQ(LitDoubleLE(octets, kPropre + 82), 12345.5);
    EXPECT_EQ(Lit16LE(octets, kPropre + 110), 0);
    EXPECT_EQ(Lit16LE(octets, kPropre + 112), 6);  // characters + 1
    // The length 6 is given explicitly so that the closing zero is compared too; a plain C string
    // would stop before it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&octets.at(kPropre + 114)), 6),
              std::string("ab\rcd\0", 6));

    // Reading into a second base shows that the values come from the file and not from the base
    // that wrote it. The text is the sole element, hence number 1.
    auto lu = NouvelleBase();
    ASSERT_EQ(Lire(*lu), 0);
    auto* t = static_cast<Texte*>(lu->GetElem(1));
    ASSERT_EQ(t->GetType(), ElemType::kTexte);
    EXPECT_EQ(t->GetTexte(), u"ab\rcd");
    EXPECT_EQ(t->GetAttachPt(), 7);
    EXPECT_EQ(t->GetEncadrement(), 2);
    EXPECT_EQ(t->GetStyleIndex(), s);
    EXPECT_EQ(t->GetLargeurParagraphe(), 12345.5);
    EXPECT_TRUE(t->Is(Texte::kHauteurPropre));
    ExpectPoint(t->GetOrigineStockee(), 1, 2, 3);
    EXPECT_EQ(t->GetVecHauteurStocke(), XVecteur3(0, 1000, 0));
    lu->Unlock();
    // Written again, the same bytes.
    EXPECT_EQ(Ecrire(*lu), octets);
}

TEST_F(TexteTest, EmptyAndLongestTexts) {
    const uint32_t vide = NouveauTexte(u"", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
    const auto octets = Ecrire(*base);
    // The count includes the closing zero, so an empty text is written as count 1 followed by a
    // single zero byte, not as count 0.
    EXPECT_EQ(Lit16LE(octets, kPropre + 112), 1);
    EXPECT_EQ(octets.at(kPropre + 114), 0);
    EXPECT_TRUE(Txt(vide)->IsEmpty());

    // At most 2047 characters are kept, whatever is given.
    Texte t;
    // The limit of 2047 leaves one byte of the 2048-byte buffer for the closing zero. The extra
    // characters are dropped silently and the text stays coherent.
    t.SetTexte(std::u16string(3000, u'x'));
    EXPECT_EQ(t.Length(), Texte::kMaxCaracteres);
    EXPECT_TRUE(t.IsCoherent());
    // A null width vector alone makes the text incoherent, as it was coherent just before.
    t.SetVecLargeur({0, 0, 0});
    EXPECT_FALSE(t.IsCoherent());
}

TEST_F(TexteTest, CharactersWithoutAMacRomanFormBecomeQuestionMarksAndTheUserIsTold) {
    // The interaction object is local while the pointer to it is global, so it has to be reset
    // before the test returns. No ASSERT stands between the two calls here, since a failing one
    // would leave the function early and the pointer dangling.
    kiv::platform::HeadlessUserInteraction ui;
    ui.frontDocument = true;
    kiv::platform::SetUserInteraction(&ui);
    const uint32_t id =
        NouveauTexte(u"\u00e9\u20ac \u4e2d\U0001F600!", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
    char tampon[Texte::kTailleTampon];
    // The result counts the replaced characters: the ideograph and the emoji make 2. The emoji is
    // two UTF-16 units but becomes one question mark.
    EXPECT_EQ(Txt(id)->GetCharTexte(tampon), 2);
    EXPECT_STREQ(tampon,
                 "\x8e\xdb ?"
                 "?!");
    const auto octets = Ecrire(*base);
    kiv::platform::SetUserInteraction(nullptr);
    // Six Mac Roman bytes and the zero: e acute, euro, space, two question marks and the
    // exclamation mark.
    EXPECT_EQ(Lit16LE(octets, kPropre + 112), 7);
    // Two characters were replaced, yet the user gets one message, not one for each.
    ASSERT_EQ(ui.messageLines.size(), 1u);
    EXPECT_NE(ui.messageLines[0].find("'?'"), std::string::npos);

    auto lu = NouvelleBase();
    ASSERT_EQ(Lire(*lu), 0);
    EXPECT_EQ(static_cast<Texte*>(lu->GetElem(1))->GetTexte(),
              u"\u00e9\u20ac ?"
              u"?!");
    lu->Unlock();
}

TEST_F(TexteTest, OlderRecordsOfTypeThirteen) {
    for (int revision : {1, 2}) {
        SCOPED_TRACE(revision);
        // A fresh base for each revision makes the text number 1 again, which Txt(1) and
        // GetElem(1) count on.
        base = NouvelleBase();
        const uint32_t s = Style(1000, 1000);
        NouveauTexte(u"old", {1, 2, 3}, {0, 50, 0}, {50, 0, 0}, s, 9);
        Txt(1)->SetEncadrement(3);
        // The older layouts have no room for this width. A value other than 0 here shows that the
        // 0.0 read back comes from the reader's default.
        Txt(1)->SetLargeurParagraphe(77);
        auto octets = Ecrire(*base);
        // The current record's own fields, rewritten in the older layout.
        std::vector<unsigned char> ancien = {static_cast<unsigned char>(revision), 1};
        // Revision 2 has the attach point and the frame, two bytes each; revision 1 goes straight
        // to the origin, so its reader must fall back on attach point 0 and frame 1.
        if (revision == 2)
            ancien.insert(ancien.end(), octets.begin() + long(kPropre + 2),
                          octets.begin() + long(kPropre + 6));
        // 76 bytes: nine doubles for the origin and the vectors, then the four-byte style number.
        // What the current record holds from + 82 to + 111 is left out.
        ancien.insert(ancien.end(), octets.begin() + long(kPropre + 6),
                      octets.begin() + long(kPropre + 82));
        // Six bytes: the two-byte count, then "old" and its zero. A longer sample text would need
        // these bounds and finPropre moved.
        ancien.insert(ancien.end(), octets.begin() + long(kPropre + 112),
                      octets.begin() + long(kPropre + 118));
        const size_t finPropre = kPropre + 118;
        // The current part takes 118 bytes. Revision 1 takes 2 + 76 + 6 = 84, a difference of 34;
        // revision 2 has four bytes more, a difference of 30.
        const uint32_t ecart = uint32_t(finPropre - kPropre - ancien.size());
        std::vector<unsigned char> nouveau(octets.begin(), octets.begin() + long(kPropre));
        nouveau.insert(nouveau.end(), ancien.begin(), ancien.end());
        nouveau.insert(nouveau.end(), octets.begin() + long(finPropre), octets.end());
        // Both lengths shrink by the bytes removed, otherwise the reader would look for the end of
        // the record and of the list in the wrong place. The type becomes 13, the one these older
        // records carry.
        Pose32LE(nouveau, 4, Lit32LE(octets, 4) - ecart);
        Pose32LE(nouveau, kRecord, 13);
        Pose32LE(nouveau, kRecord + 4, Lit32LE(octets, kRecord + 4) - ecart);
        SetBytes(nouveau);

        auto lu = NouvelleBase();
        ASSERT_EQ(Lire(*lu), 0);
        auto* t = static_cast<Texte*>(lu->GetElem(1));
        ASSERT_EQ(t->GetType(), ElemType::kTexte);
        EXPECT_FALSE(t->Is(ElemFlag::kMort));
        // The revision is that of the current layout and not the one on file: an old text is
        // brought up to date as it is read.
        EXPECT_EQ(t->GetRevision(), 3);
        EXPECT_EQ(t->GetTexte(), u"old");
        EXPECT_EQ(t->GetAttachPt(), revision == 2 ? 9 : 0);
        EXPECT_EQ(t->GetEncadrement(), revision == 2 ? 3 : 1);
        EXPECT_EQ(t->GetLargeurParagraphe(), 0.0);
        EXPECT_EQ(t->GetStyleIndex(), s);
        EXPECT_EQ(t->GetVecLargeurStocke(), XVecteur3(50, 0, 0));
        lu->Unlock();
    }
}

// A record whose character count is negative or beyond the 2048-byte
// buffer: the reader neither overruns nor loses the records after it.
TEST_F(TexteTest, CharacterCountsOutsideTheBuffer) {
    NouveauTexte(std::u16string(2047, u'a'), {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1);
    // The segment is there to show that the reader finds the next record whatever happened in the
    // text before it.
    Segment({0, 0, 0}, {5, 0, 0});
    const auto octets = Ecrire(*base);
    const size_t compte = kPropre + 112;
    // An ASSERT, because the splices below are placed on the assumption that the count is here and
    // that 2048 bytes follow it.
    ASSERT_EQ(Lit16LE(octets, compte), 2048);

    // 3000 characters on file: the first 2047 are kept.
    std::vector<unsigned char> long_ = octets;
    // Low byte first: 3000 is 0x0BB8, so B8 then 0B.
    long_[compte] = 3000 & 0xFF;
    long_[compte + 1] = 3000 >> 8;
    // 3000 - 2048 = 952 bytes bring the record up to the count it claims. They go in after the
    // existing zero, and both lengths grow by the same amount, so the file is consistent and just
    // the buffer is too small.
    const std::vector<unsigned char> plus(952, 'b');
    long_.insert(long_.begin() + long(compte + 2 + 2048), plus.begin(), plus.end());
    Pose32LE(long_, 4, Lit32LE(octets, 4) + 952);
    Pose32LE(long_, kRecord + 4, Lit32LE(octets, kRecord + 4) + 952);
    SetBytes(long_);
    auto lu = NouvelleBase();
    ASSERT_EQ(Lire(*lu), 0);
    auto* t = static_cast<Texte*>(lu->GetElem(1));
    EXPECT_FALSE(t->Is(ElemFlag::kMort));
    EXPECT_EQ(t->Length(), 2047);
    EXPECT_EQ(lu->GetElem(2)->GetType(), ElemType::kSegment3);
    EXPECT_FALSE(lu->GetElem(2)->Is(ElemFlag::kMort));
    lu->Unlock();

    // A negative count reads nothing: the text is kept as a dead record and
    // the segment after it reads.
    std::vector<unsigned char> negatif = octets;
    // FF FF is -1 as a signed 16-bit number. The lengths are left alone since no byte was added or
    // removed.
    negatif[compte] = 0xFF;
    negatif[compte + 1] = 0xFF;
    SetBytes(negatif);
    auto lu2 = NouvelleBase();
    ASSERT_EQ(Lire(*lu2), 0);
    EXPECT_TRUE(lu2->GetElem(1)->Is(ElemFlag::kMort));
    EXPECT_EQ(static_cast<Texte*>(lu2->GetElem(1))->Length(), 0);
    EXPECT_FALSE(lu2->GetElem(2)->Is(ElemFlag::kMort));
    lu2->Unlock();
}

TEST_F(TexteTest, ConstructionAtAPointWithOrWithoutItsOwnHeight) {
    // Starts at a value the replay does not give in this test, so that a 0 or -1 afterwards was
    // really stored by it.
    int16_t code = 9;
    // The first point carries the normal of the text's plane, the second its position; the
    // parameter is the height, used here because the text has its own height.
    const uint32_t propre =
        Histo(Texte::kCreaTxt1Pt, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({10, 20, 30})}, {5000}, true,
              &code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(Txt(propre)->GetVecHauteurStocke().Norme(), 5000.0, 1e-9);
    ExpectPoint(Txt(propre)->GetOrigineStockee(), 10, 20, 30);
    // The same parameter of 5000 is given, but without the own-height flag the style's height
    // wins.
    const uint32_t style = Histo(
        Texte::kCreaTxt1Pt, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0})}, {5000}, false, &code);
    EXPECT_EQ(code, 0);
    EXPECT_NEAR(Txt(style)->GetVecHauteurStocke().Norme(), 20000.0, 1e-9);  // the default style's
    // The product of two vectors is the scalar product, so 0 means that height and width are
    // perpendicular.
    EXPECT_NEAR(Txt(style)->GetVecHauteurStocke() * Txt(style)->GetVecLargeurStocke(), 0.0, 1e-6);
    // An unknown construction fails with -1, yet the text is still added as the third element of
    // the base.
    EXPECT_EQ(Histo(9999, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0})}, {}, false, &code), 3u);
    EXPECT_EQ(code, -1);
}

TEST_F(TexteTest, AttachPointFollowsTheDirectionPoint) {
    // Attach points are numbered in rows of three from the top left: 1 to 3 on top, 7 to 9 at the
    // bottom. The text extends towards the direction point, so it is held by the opposite side: a
    // point to the right gives 4, middle left, and one to the lower left gives 3, top right.
    const struct {
        XPoint3 direction;
        int16_t attache;
    } cas[] = {
        {{100, 0, 0}, 4},                        // right of the origin along the first axis
        {{-100, 0, 0}, 6},    {{0, 100, 0}, 8},  // straight above
        {{0, -100, 0}, 2},    {{0, 0, 0}, 8},    // on the origin
        {{-100, -100, 0}, 3}, {{100, 100, 0}, 7},
    };
    for (const auto& c : cas) {
        int16_t code = 9;
        const uint32_t id =
            Histo(Texte::kCreaTxtLTexte,
                  {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre(c.direction)}, {},
                  false, &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Txt(id)->GetAttachPt(), c.attache) << c.direction.x << "," << c.direction.y;
    }
}

TEST_F(TexteTest, ConstructionAlongTwoPoints) {
    int16_t code = 9;
    // The parameters are the height and the offset from the line. The points are 500 apart along
    // (300, 400), and the height vector is perpendicular to that line.
    const uint32_t libre =
        Histo(Texte::kCreaTxt2Pt,
              {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({300, 400, 0})},
              {1000, 50}, true, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Txt(libre)->GetLargeurParagraphe(), 0.0);
    XVecteur3 h = Txt(libre)->GetVecHauteurStocke();
    EXPECT_NEAR(h.Norme(), 1000.0, 1e-9);
    EXPECT_NEAR(h * XVecteur3(300, 400, 0), 0.0, 1e-6);
    EXPECT_NEAR(Distance(Txt(libre)->GetOrigineStockee(), XPoint3(0, 0, 0)), 50.0,
                1e-9);  // moved by the offset

    const uint32_t paragraphe =
        Histo(Texte::kCreaTxt2PtParagraphe,
              {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({300, 400, 0})}, {1000},
              true, &code);
    EXPECT_EQ(code, 0);
    // Here the distance between the points becomes the paragraph width: the root of 300² + 400² is
    // 500. There is no offset, so the origin stays on the first point.
    EXPECT_EQ(Txt(paragraphe)->GetLargeurParagraphe(), 500.0);
    ExpectPoint(Txt(paragraphe)->GetOrigineStockee(), 0, 0, 0);

    // Two equal points give no direction to write along, so the replay answers -1.
    Histo(Texte::kCreaTxt2Pt,
          {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({7, 7, 0}), Pnt::Libre({7, 7, 0})}, {1000}, true,
          &code);
    EXPECT_EQ(code, -1);
}

// A label text reads the room its third point lies on; a point on another
// kind, or a label that does not fit, leaves the text as it was.
TEST_F(TexteTest, RoomLabelFromTheRoomItsPointLiesOn) {
    auto piece = [&](const std::string& gabarit) {
        ContourPiece* p = base->Nouveau<ContourPiece>();
        p->IElemBase(base.get(), nullptr);
        p->SetTexteBase(gabarit.c_str());
        EXPECT_EQ(base->AjouterElement(p, 0, 0), 0);
        const uint32_t id = p->GetID();
        base->Unlock();
        return id;
    };
    // Room labels are held as Mac Roman bytes: 8E is read back as e acute in the UTF-16 text.
    const uint32_t cuisine = piece("Kitchen \x8e");
    const uint32_t segment = Segment({0, 0, 0}, {5, 0, 0});
    const uint32_t tropLong = piece(std::string(250, 'a') + "^S^S^S");
    struct Cas {
        uint32_t sur;
        std::u16string attendu;
    };
    const Cas cas[] = {{cuisine, u"Kitchen \u00e9"}, {segment, u"abcd"}, {tropLong, u"abcd"}};
    for (const Cas& c : cas) {
        int16_t code = 9;
        const uint32_t id =
            Histo(Texte::kCreaTxtPiece,
                  {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({10, 20, 0}), Pnt::Sur(c.sur, {0, 0, 0})},
                  {}, false, &code);
        // An unusable label is not a failed construction: the code is 0 in the three cases, and
        // position and height are set as usual.
        EXPECT_EQ(code, 0) << c.sur;
        EXPECT_EQ(Txt(id)->GetTexte(), c.attendu) << c.sur;
        ExpectPoint(Txt(id)->GetOrigineStockee(), 10, 20, 0);
        EXPECT_NEAR(Txt(id)->GetVecHauteurStocke().Norme(), 20000.0, 1e-9);
    }
}

TEST_F(TexteTest, OrientationAndMirror) {
    const uint32_t s = Style(1000, 1000);
    // Height vector not perpendicular to the width vector.
    const uint32_t id = NouveauTexte(u"abc", {10, 0, 0}, {200, 1000, 0}, {1500, 0, 0}, s, 0, true);
    double avant = 0.0;
    // The angle is 0 although the height vector leans, so it is measured along the width vector.
    Txt(id)->GetOrientation(&avant);
    EXPECT_NEAR(avant, 0.0, 1e-12);
    const XVecteur3 h0 = Txt(id)->GetVecHauteurStocke();
    const XVecteur3 w0 = Txt(id)->GetVecLargeurStocke();
    // Setting the angle just read must change neither vector; a version that rebuilt the height at
    // a right angle would lose the slant here.
    Txt(id)->SetOrientation(avant);
    EXPECT_NEAR((Txt(id)->GetVecHauteurStocke() - h0).Norme(), 0.0, 1e-9);
    EXPECT_NEAR((Txt(id)->GetVecLargeurStocke() - w0).Norme(), 0.0, 1e-9);
    Txt(id)->SetOrientation(M_PI / 2);
    double apres = 0.0;
    Txt(id)->GetOrientation(&apres);
    EXPECT_NEAR(apres, M_PI / 2, 1e-9);
    const XVecteur3 h1 = Txt(id)->GetVecHauteurStocke();
    const XVecteur3 w1 = Txt(id)->GetVecLargeurStocke();
    // The angle between the vectors, about 78.7 degrees for (200, 1000) against the horizontal,
    // must survive the quarter turn.
    EXPECT_NEAR(std::acos(h1 * w1 / h1.Norme() / w1.Norme()),
                std::acos(h0 * w0 / h0.Norme() / w0.Norme()), 1e-9);

    // Mirrored twice, the same text. (Measuring gives the width vector the
    // width of the box first.)
    Txt(id)->CalculEncombrement();
    const XVecteur3 h2 = Txt(id)->GetVecHauteurStocke();
    const XVecteur3 w2 = Txt(id)->GetVecLargeurStocke();
    // A null vector product means that measuring changed the length of the width vector and not
    // its direction. The reference values are taken after it, so that this change does not upset
    // the comparison below.
    EXPECT_NEAR((w2 ^ w1).Norme(), 0.0, 1e-6);
    const XPoint3 o = Txt(id)->GetOrigineStockee();
    Txt(id)->Retourner();
    // Without this check a Retourner that did nothing would pass the test of the double mirror.
    EXPECT_GT((Txt(id)->GetOrigineStockee() - o).Norme(), 1.0);
    Txt(id)->Retourner();
    ExpectPoint(Txt(id)->GetOrigineStockee(), o.x, o.y, o.z, 1e-6);
    EXPECT_NEAR((Txt(id)->GetVecHauteurStocke() - h2).Norme(), 0.0, 1e-6);
    EXPECT_NEAR((Txt(id)->GetVecLargeurStocke() - w2).Norme(), 0.0, 1e-6);
}

TEST_F(TexteTest, StyleFollowsTheTextIntoAnotherDatabase) {
    const uint32_t s = Style(1234, 1500);
    const uint32_t id = NouveauTexte(u"x", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, s);
    auto autre = NouvelleBase();
    Texte* t = autre->Nouveau<Texte>();
    *t = *Txt(id);
    // A style number has a meaning only within one base. The text is attached to its new base
    // first, then MajListeAnnexe looks up the style in the old one given to it and makes the
    // number valid in the new one.
    t->SetBase(autre.get());
    t->MajListeAnnexe(base.get());
    auto* styles = static_cast<STxtListe*>(autre->GetListeStyleTxt());
    ASSERT_NE(t->GetStyleIndex(), 0u);
    StyleTexte* copie = styles->GetStyle(t->GetStyleIndex());
    EXPECT_EQ(copie->GetHauteurTexte(), 1234.0);
    styles->Unlock();
    // From a database that lacks the style: style 1.
    t->SetStyleIndex(999);
    t->MajListeAnnexe(base.get());
    EXPECT_EQ(t->GetStyleIndex(), 1u);
    // The text was never given to AjouterElement, so the test ends it itself; the destructor is
    // called without delete because the storage came from Nouveau.
    t->~Texte();
    autre->Unlock();
}

TEST_F(TexteTest, ServicesOfTheDatabase) {
    auto& services = kiv::database::GetServicesElements();
    Texte* t = base->Nouveau<Texte>();
    t->IElemBase(base.get(), nullptr);
    // A value other than 0, to show that SetTexte of the services puts the attach point back to 0.
    t->SetAttachPt(5);
    EXPECT_EQ(services.SetTexte(t, "ab\x8e", {1, 2, 3}, {0, 10, 0}, {10, 0, 0}, 4), 0);
    EXPECT_EQ(t->GetTexte(), u"ab\u00e9");
    EXPECT_EQ(t->GetAttachPt(), 0);
    EXPECT_EQ(t->GetStyleIndex(), 4u);
    EXPECT_EQ(services.IndexStyleTexte(t), 4u);
    // One byte too many once the closing zero is counted. The service refuses it and leaves the
    // text unchanged, whereas the element's own SetTexte shortens what it is given.
    const std::string tropLong(Texte::kTailleTampon, 'x');
    EXPECT_NE(services.SetTexte(t, tropLong.c_str(), {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1), 0);
    EXPECT_EQ(t->GetTexte(), u"ab\u00e9");
    t->~Texte();
    base->Unlock();

    StyleTexte style;
    style.IStyleTexte("Plans", 900, 1000, 1, 0, 1, 1, "Helvetica", "Arial");
    const uint32_t a = services.AjouterStyleTexte(base.get(), style);
    EXPECT_NE(a, 0u);
    // Adding an identical style again gives the number of the first and no second entry.
    EXPECT_EQ(services.AjouterStyleTexte(base.get(), style), a);
}

TEST_F(TexteTest, StyleUsedOnlyByADeletedTextCountsAsUsed) {
    kiv::elements::IndexStylesKiv index;
    // The index is installed before the text is created and removed before it goes out of scope,
    // because the global pointer does not own it.
    kiv::elements::SetIndexStyles(&index);
    const uint32_t s = Style(1000, 1000);
    const uint32_t libre = Style(2000, 2000);
    const uint32_t id = NouveauTexte(u"x", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, s);
    // The dead text still holds its style, so IsNotUsed must answer false for it; the second
    // style, which no text ever had, shows that the answer can be true.
    Txt(id)->Tuer(base->GetNOFonc());
    EXPECT_FALSE(StyleDe(s)->IsNotUsed(base.get()));
    EXPECT_TRUE(StyleDe(libre)->IsNotUsed(base.get()));
    kiv::elements::SetIndexStyles(nullptr);
}

}  // namespace
