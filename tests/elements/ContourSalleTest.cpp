// Rooms: number formats, area and volume units, the generated label, the
// size without history and the outline found round a click.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BaseContours.h"
#include "database/Regeneration.h"
#include "elements/Texte.h"
#include "foundation/Alerte.h"
#include "values/ElemParam.h"
#include "values/PreferenceApp.h"

using namespace elemtest;

namespace {

// The unit words of the message list.
class Mots : public KivStringList {
public:
    int16_t GetNbMax() const override { return 400; }
    void Line(uint16_t n, char* out) override {
        const char* mot = n == 280 ? "sq m" : n == 281 ? "sq ft" : n == 282 ? "sq yd" : n == 306 ? "cu m"
                        : n == 307 ? "cu ft" : n == 308 ? "cu yd" : "?";
        std::snprintf(out, 256, "%s", mot);
    }
};

class Pieces : public BaseContours {
protected:
    void SetUp() override {
        BaseContours::SetUp();
        ASSERT_EQ(prefs.InitPreference(), 0);
        gPref = &prefs;
        SetKivStringLists(&mots, nullptr);
    }
    void TearDown() override {
        SetKivStringLists(nullptr, nullptr);
        gPref = nullptr;
        BaseContours::TearDown();
    }
    Mots mots;
    // A room of area `m2` square metres (a square) with that template.
    uint32_t Piece(double m2, const char* gabarit, double hauteur = 0.0) {
        const double cote = std::sqrt(m2 * 1e10);
        const uint32_t id = Libre<ContourPiece>(Carre(0, 0, cote));
        BaseContours::Piece(id)->SetTexteBase(gabarit);
        BaseContours::Piece(id)->SetHauteurMoyenne(hauteur);
        base->Unlock();
        return id;
    }
    std::string Label(uint32_t id, const char* avant = "unchanged") {
        char out[256];
        std::strcpy(out, avant);
        BaseContours::Piece(id)->GenererTexte(out);
        base->Unlock();
        return out;
    }
    PreferenceApp prefs;
};

TEST(GetTexteValue, DecimalsByFormatCode) {
    struct Cas {
        double x;
        int32_t code;
        const char* attendu;
    };
    const Cas cas[] = {
        {0.05, 0, "0.0500"},  {12.3456, 0, "12.3"}, {150.4, 0, "150"},   {0.0005, 0, "0.000500"},
        {-3, 0, "-3.000000"}, {0.456, 2, "0.46"},   {3.7, 2, "4"},       {1.5, 3, "1.500000"},
        {399.96, 4, "400.0"}, {400.4, 4, "400"},    {12.5, 5, "12.5"},   {12.5, 6, "12.50"},
    };
    for (const Cas& c : cas) {
        char out[64];
        GetTexteValue(c.x, out, sizeof out, c.code);
        EXPECT_STREQ(out, c.attendu) << c.x << " code " << c.code;
    }
}

TEST_F(Pieces, LabelOfTheArea) {
    prefs.fSystemeUnites = 0;
    prefs.fOptionSurface = 5;
    const uint32_t id = Piece(12.5, "Kitchen ^S");
    EXPECT_EQ(Label(id), "Kitchen 12.5 sq m");
}

TEST_F(Pieces, FeetForAreaAndVolumeWhateverTheVolumeUnitWas) {
    prefs.fSystemeUnites = 1;
    prefs.fOptionSurface = 6;
    prefs.fOptionVolume = 2;
    prefs.fOption4 = 3;
    // 10 m2, 2.5 m high.
    const uint32_t id = Piece(10.0, "^S|^V|^L", 250000.0);
    const double pieds2 = 10.0 / 0.0254 / 12 / 0.0254 / 12;
    const double pieds3 = 25.0 / 0.0254 / 12 / 0.0254 / 12 / 0.0254 / 12;
    char a[64], v[64], p[128];
    GetTexteValue(pieds2, a, sizeof a, 6);
    GetTexteValue(pieds3, v, sizeof v, 6);
    BaseContours::Piece(id)->GetTextePerimetre(p, sizeof p);
    base->Unlock();
    EXPECT_EQ(Label(id), std::string(a) + " sq ft|" + v + " cu ft|" + p);
    EXPECT_EQ(prefs.fOptionVolume, 1);
    EXPECT_EQ(prefs.fOption4, 6);
    EXPECT_NEAR(BaseContours::Piece(id)->GetValeurVolume(), pieds3, 1e-9);
    prefs.fSystemeUnites = 2;
    EXPECT_NEAR(BaseContours::Piece(id)->GetValeurSurface(), pieds2 / 9, 1e-9);
    EXPECT_NEAR(BaseContours::Piece(id)->GetValeurVolume(), pieds3 / 27, 1e-9);
    // An unknown unit: no value, empty texts.
    prefs.fSystemeUnites = 7;
    EXPECT_EQ(BaseContours::Piece(id)->GetValeurSurface(), 0.0);
    char t[64] = "x";
    BaseContours::Piece(id)->GetTexteSurface(t, sizeof t);
    EXPECT_STREQ(t, "");
    base->Unlock();
}

TEST_F(Pieces, CaretsThatAreNoPlaceholderStay) {
    const uint32_t id = Piece(1.0, "50^% off ^x^");
    EXPECT_EQ(Label(id), "50^% off ^x^");
}

TEST_F(Pieces, LabelsThatDoNotFitLeaveTheOutputUnchanged) {
    prefs.fSystemeUnites = 0;
    prefs.fOptionSurface = 6;
    // 250 characters and an area text of 10: over 255 before expansion.
    const uint32_t long_ = Piece(12.5, std::string(250, 'a').c_str());
    EXPECT_EQ(Label(long_), "unchanged");
    // Short enough before, too long once the placeholders are expanded.
    const uint32_t expanse = Piece(12.5, (std::string(200, 'b') + "^S^S^S^S^S^S").c_str());
    EXPECT_EQ(Label(expanse), "unchanged");
    const uint32_t juste = Piece(12.5, (std::string(230, 'c') + "^S").c_str());
    EXPECT_EQ(Label(juste).size(), 230u + 10u);
}

TEST_F(Pieces, SizeWithoutHistory) {
    std::vector<XPoint3> quarante;
    for (int i = 0; i < 40; ++i)
        quarante.push_back({double(i), double(i % 3), 0});
    const uint32_t id = Libre<ContourPiece>(quarante);
    ContourPiece* p = BaseContours::Piece(id);
    p->SetTailleMax(sizeof(ContourPiece) + 2000);
    p->EffaceHistorique(0);
    EXPECT_EQ(p->GetTaille(), sizeof(ContourPiece) + 28 + 960);
    EXPECT_EQ(p->GetTailleMax(), sizeof(ContourPiece) + 28 + 960);
    // Never more than the room the record has.
    p->EffaceHistorique(50000);
    EXPECT_EQ(p->GetTaille(), sizeof(ContourPiece) + 28 + 960);
    base->Unlock();
}

TEST_F(Pieces, OutlineFoundRoundTheClick) {
    services.piece = {{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {0, 400, 0}};
    int16_t code = 9;
    const uint32_t id = Histo<ContourPiece>(ContourPiece::kAuto,
                                            {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({100, 100, 0}), Pnt::Libre({200, 100, 0})},
                                            {}, ContourPiece::kMaxPointsAuto, &code);
    ASSERT_EQ(code, 0);
    ContourPiece* p = BaseContours::Piece(id);
    EXPECT_EQ(p->GetNbPt(), 4);
    Historique* h = nullptr;
    ASSERT_EQ(p->GetHistorique(&h), 0);
    // The record's size (the list rounds it to 8 bytes).
    const uint32_t attendue = p->CalculTailleSansHist() + h->GetTaille();
    EXPECT_GE(p->GetTaille(), attendue);
    EXPECT_LT(p->GetTaille(), attendue + 8);
    // Nothing found: an empty room, still a success.
    services.piece.clear();
    EXPECT_EQ(p->ExecuteHistos(), 0);
    EXPECT_EQ(p->GetNbPt(), 0);
    // Added, the record keeps only the room it had (about four points): a
    // much larger outline found later is refused, the room's points
    // unchanged.
    services.piece.assign(10, XPoint3(1, 2, 3));
    EXPECT_EQ(p->ExecuteHistos(), -1);
    EXPECT_EQ(p->GetNbPt(), 0);
    base->Unlock();
    // Before it is added, a detector answering more than 100 points gives
    // the first 100.
    services.piece.assign(150, XPoint3(1, 2, 3));
    const uint32_t grand = Histo<ContourPiece>(
        ContourPiece::kAuto, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({100, 100, 0}), Pnt::Libre({200, 100, 0})}, {},
        ContourPiece::kMaxPointsAuto, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(BaseContours::Piece(grand)->GetNbPt(), 100);
    base->Unlock();
}

// The room tool's label: a text whose history (1607) names the room by its
// third point takes the room's label whenever it is replayed; a label that
// does not fit leaves the text as it was, and a point on anything else
// leaves the text alone.
TEST_F(Pieces, LabelTextsTakeTheLabelOfTheirRoom) {
    prefs.fSystemeUnites = 0;
    prefs.fOptionSurface = 5;
    const uint32_t piece = Piece(12.5, "Kitchen ^S");
    const uint32_t autre = Libre(Carre(0, 0, 10));
    auto texte = [&](uint32_t sur) {
        Texte* t = base->Nouveau<Texte>(3, 1);
        t->IElemBase(base.get(), nullptr);
        t->SetTexte(u"old");
        Historique* h = nullptr;
        EXPECT_EQ(t->GetNewHistorique(&h, Texte::kCreaTxtPiece, 3, 1), 0);
        h->SetPntC(Pnt::Vecteur({0, 0, 1}).Construire(), 1);
        h->SetPntC(Pnt::Libre({10, 10, 0}).Construire(), 2);
        h->SetPntC(Pnt::Sur(sur, {0, 0, 0}).Construire(), 3);
        h->SetParam(1000, 1);
        EXPECT_EQ(t->ExecuteHistos(), 0);
        return Ajoute(t);
    };
    const uint32_t label = texte(piece);
    const uint32_t ailleurs = texte(autre);
    auto chaine = [&](uint32_t id) {
        const std::u16string s = static_cast<Texte*>(base->GetElem(id))->GetTexte();
        base->Unlock();
        return std::string(s.begin(), s.end());
    };
    EXPECT_EQ(chaine(label), "Kitchen 12.5 sq m");
    EXPECT_EQ(chaine(ailleurs), "old");
    // Too long a label: the text keeps the last one.
    BaseContours::Piece(piece)->SetTexteBase(std::string(250, 'a').c_str());
    base->Unlock();
    EXPECT_EQ(base->GetElem(label)->ExecuteHistos(), 0);
    base->Unlock();
    EXPECT_EQ(chaine(label), "Kitchen 12.5 sq m");
}

// A regeneration replays texts in its first pass and rooms in its last: the
// label of a room whose corners moved is that of the moved room all the same.
TEST_F(Pieces, TheLabelFollowsItsRoomThroughARegeneration) {
    prefs.fSystemeUnites = 0;
    prefs.fOptionSurface = 5;
    int16_t code = 9;
    const uint32_t piece = Histo<ContourPiece>(
        ContourPiece::kPolyligne,
        {Pnt::Libre({0, 0, 0}), Pnt::Libre({100000, 0, 0}), Pnt::Libre({100000, 100000, 0}), Pnt::Libre({0, 100000, 0})},
        {}, 4, &code);
    ASSERT_EQ(code, 0);
    BaseContours::Piece(piece)->SetTexteBase("^S");
    base->Unlock();
    Texte* t = base->Nouveau<Texte>(3, 1);
    t->IElemBase(base.get(), nullptr);
    Historique* h = nullptr;
    ASSERT_EQ(t->GetNewHistorique(&h, Texte::kCreaTxtPiece, 3, 1), 0);
    h->SetPntC(Pnt::Vecteur({0, 0, 1}).Construire(), 1);
    h->SetPntC(Pnt::Libre({10, 10, 0}).Construire(), 2);
    h->SetPntC(Pnt::Sur(piece, {0, 0, 0}).Construire(), 3);
    h->SetParam(1000, 1);
    ASSERT_EQ(t->ExecuteHistos(), 0);
    const uint32_t label = Ajoute(t);
    ASSERT_EQ(BaseContours::Piece(piece)->GetHistorique(&h), 0);
    h->SetPntC(Pnt::Libre({200000, 0, 0}).Construire(), 2);
    h->SetPntC(Pnt::Libre({200000, 100000, 0}).Construire(), 3);
    base->Unlock();
    EXPECT_EQ(Regeneration::ExecuteAllHistorique(*base, 1), 0);
    const std::u16string s = static_cast<Texte*>(base->GetElem(label))->GetTexte();
    base->Unlock();
    EXPECT_EQ(std::string(s.begin(), s.end()), "2.0 sq m");
}

TEST_F(Pieces, ParametersCarryTheHeight) {
    const uint32_t id = Piece(1.0, "x", 280000.0);
    ContourParam param;
    BaseContours::Piece(id)->GetVElemParam(&param);
    EXPECT_EQ(param.fHauteur.Get(), 280000.0);
    EXPECT_EQ(param.fOptionsContour[0], 1);
    base->Unlock();
}

}  // namespace
