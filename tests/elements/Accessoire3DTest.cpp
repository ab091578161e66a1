// 3D accessories: the file record, the placement of the library object, the
// constructions from history with their repeat counts, and frames fitted to
// their opening, mirrored and turned.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "BaseOuvertures.h"
#include "database/DessinEnregistreur.h"
#include "database/ElemFabrique.h"
#include "elements/Accessoire3D.h"
#include "database/ProcAction.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/Alerte.h"
#include "foundation/TKivFile.h"

using namespace elemtest;

namespace {

class Accessoires : public BaseOuvertures, protected ScratchKivFile {
protected:
    Accessoires() : ScratchKivFile("kiv-acc3d", "data.kiv") {}

    void SetUp() override {
        // The 3D object list: a stand-in whose entry 1 is the same library.
        GenreAnnexe g;
        g.tag = 0x41434333;  // 'ACC3'
        g.chunk = 0x41434331;
        g.complet = true;
        g.creer = [](BaseDD*, TKivDoc* owner, int16_t* err) -> ListeTrier* {
            auto* l = new ListeTrier;
            *err = l->IListe(0x41434333, owner, 4);
            return l;
        };
        g.copier = [](ListeTrier* source) -> ListeTrier* { return new ListeTrier(source); };
        g.baseBibliotheque = [](ListeTrier*, uint32_t n) -> BaseDD* { return n == 1 ? Bibliotheque() : nullptr; };
        ListeAnnexe::Enregistrer(Annexe::kAcc3, g);
        BaseOuvertures::SetUp();
        bib = std::make_unique<BaseDD>();
        ASSERT_EQ(bib->IBaseDD(nullptr, 0, 1), 0);
        Bibliotheque() = bib.get();
    }
    void TearDown() override {
        BaseOuvertures::TearDown();
        bib.reset();
        ListeAnnexe::Retirer(Annexe::kAcc3);
    }

    // The library object's defined box.
    void Boite(XPoint3 min, XPoint3 max) {
        bib->boiteAccMin = min;
        bib->boiteAccMax = max;
    }

    // A 3D accessory of entry 1 set down at `origine` (its library's origin
    // there), on screen.
    Accessoire3D* APoser(const XPoint3& origine) {
        auto* a = base->Nouveau<Accessoire3D>();
        a->IAccessoire(base.get(), nullptr, 1);
        EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
        const uint32_t id = a->GetID();
        base->Unlock();
        a = static_cast<Accessoire3D*>(base->GetElem(id));
        base->Unlock();
        a->SetInsertPtType(-1);
        a->SetOrigine(origine);
        a->FlagON(ElemFlag::kAffichageEcran);
        return a;
    }

    // A 3D accessory of entry 1 built from a history; the replay's code in
    // *code. `avant` runs before the replay.
    template <class F>
    Accessoire3D* AccAvec(uint32_t fonction, const std::vector<Pnt>& points, const std::vector<double>& params,
                      int16_t* code, F avant) {
        auto* a = base->Nouveau<Accessoire3D>(uint32_t(points.size()), uint32_t(params.size()));
        EXPECT_NE(a, nullptr);
        a->IAccessoire(base.get(), nullptr, 1);
        Historique* h = nullptr;
        EXPECT_EQ(a->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        avant(*a);
        *code = a->ExecuteHistos();
        EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
        const uint32_t id = a->GetID();
        base->Unlock();
        return static_cast<Accessoire3D*>(base->GetElem(id));
    }
    Accessoire3D* Acc(uint32_t fonction, const std::vector<Pnt>& points, const std::vector<double>& params,
                      int16_t* code, int16_t type = 0) {
        return AccAvec(fonction, points, params, code, [type](Accessoire3D& a) { a.SetInsertPtType(type); });
    }
    // An opening of 900 along x, 200 across, 2100 high, at the origin.
    uint32_t Ouverture900() {
        const XPoint3 bas[4] = {{0, 0, 0}, {900, 0, 0}, {900, 200, 0}, {0, 200, 0}};
        const XPoint3 haut[4] = {{0, 0, 2100}, {900, 0, 2100}, {900, 200, 2100}, {0, 200, 2100}};
        Ouv* o = base->Nouveau<Ouv>();
        o->IOuv(bas, haut, base.get(), nullptr, 0, 0);
        EXPECT_EQ(base->AjouterElement(o, 0, 0), 0);
        const uint32_t id = o->GetID();
        base->Unlock();
        return id;
    }

    std::unique_ptr<BaseDD> bib;
};

void ExpectPt(const XPoint3& p, const XPoint3& q) {
    EXPECT_NEAR(p.x, q.x, 1e-6);
    EXPECT_NEAR(p.y, q.y, 1e-6);
    EXPECT_NEAR(p.z, q.z, 1e-6);
}

void ExpectVec(const XVecteur3& v, double x, double y, double z) {
    EXPECT_NEAR(v.x, x, 1e-6);
    EXPECT_NEAR(v.y, y, 1e-6);
    EXPECT_NEAR(v.z, z, 1e-6);
}

TEST(Accessoire3DRegle, CountRuleClampsTruncatesWrapsAndCaps) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        double q;
        uint32_t n;
    };
    const Cas cas[] = {{-5, 1},  {0, 1},   {0.99, 1},   {2.4, 3},   {98.5, 99}, {99, 100},
                       {250, 100}, {4294967294.0, 100}, {4294967295.0, 0}, {1e300, 0}, {inf, 0},
                       {-inf, 1}, {nan, 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(Accessoire3D::NbRepetitions(c.q), c.n) << c.q;
}

TEST_F(Accessoires, RecordRoundTripsWithItsSizeWord) {
    Boite({0, 0, 0}, {600, 400, 800});
    int16_t code = 99;
    Accessoire3D* a = Acc(1701, {Pnt::Libre({10, 20, 30}), Pnt::Libre({3010, 20, 30}), Pnt::Vecteur({1000, 0, 0}),
                                 Pnt::Vecteur({0, 1000, 0}), Pnt::Vecteur({0, 0, 1000})},
                          {45000, 0, 0, 1000}, &code, int16_t(-1));
    ASSERT_EQ(code, 0);
    a->SetBibID(3);
    const uint32_t id = a->GetID();
    int32_t taille = 0;
    a->DoNeedDiskSpace(taille);
    int32_t taille3D = 0;
    a->Element3D::DoNeedDiskSpace(taille3D);
    EXPECT_EQ(taille - taille3D, 194);
    EXPECT_EQ(ElemFabrique::TailleOrigine(a), 540u);

    TKivFile f;
    Nouveau(f);
    ASSERT_EQ(base->WriteListe(&f, FourCC("DATA")), 0);
    f.CloseDataFork();
    const std::vector<unsigned char> octets = Bytes();
    EXPECT_EQ(Lit32LE(octets, 20), 540u + Historique::TailleDisque(5, 4));

    BaseDD relue;
    ASSERT_EQ(relue.IBaseDD(nullptr, 0, 1), 0);
    TKivFile g;
    Ouvre(g);
    uint32_t tag = 0;
    g.Read(&tag);
    ASSERT_EQ(relue.ReadListe(&g), 0);
    auto* r = static_cast<Accessoire3D*>(relue.GetElem(id));
    a = static_cast<Accessoire3D*>(base->GetElem(id));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->GetType(), ElemType::kAccessoire3D);
    EXPECT_EQ(r->GetBibID(), 3u);
    EXPECT_EQ(r->GetOrigineStockee(), a->GetOrigineStockee());
    EXPECT_EQ(r->GetDirX(), a->GetDirX());
    EXPECT_EQ(r->GetDirY(), a->GetDirY());
    EXPECT_EQ(r->GetDirZ(), a->GetDirZ());
    EXPECT_EQ(r->GetPasX(), a->GetPasX());
    EXPECT_EQ(r->GetPasY(), a->GetPasY());
    EXPECT_EQ(r->GetPasZ(), a->GetPasZ());
    EXPECT_EQ(r->GetOrientation(), 45.0);
    EXPECT_EQ(r->GetNbRepX(), a->GetNbRepX());
    EXPECT_EQ(r->GetInsertPtType(), -1);
    Historique* h = nullptr;
    ASSERT_EQ(r->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), 1701u);
    relue.Unlock();
    base->Unlock();
}

TEST_F(Accessoires, PlacementPutsTheInsertionPointOnTheOriginScaledAndTurned) {
    Boite({100, 200, 0}, {700, 600, 800});
    auto* a = base->Nouveau<Accessoire3D>();
    a->IAccessoire(base.get(), nullptr, 1);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    a->SetOrigine({1000, 2000, 0});
    TMatrice4 m;
    auto image = [&](XPoint3 q) {
        a->GetMatriceTrans(&m, 0, 0, XVecteur3(1, 1, 1));
        m.Transforme(&q, 1);
        return q;
    };
    // Box corner 0 (minimum x, maximum y, minimum z) lands on the origin.
    ExpectPt(image({100, 600, 0}), {1000, 2000, 0});
    ExpectPt(image({700, 600, 0}), {1600, 2000, 0});
    // Type -1: the library's own origin.
    a->SetInsertPtType(-1);
    ExpectPt(image({0, 0, 0}), {1000, 2000, 0});
    // A double length along x and a quarter turn about the insertion point.
    a->SetInsertPtType(0);
    a->SetDirX({2000, 0, 0});
    a->SetOrientation(90);
    ExpectPt(image({100, 600, 0}), {1000, 2000, 0});
    // Turned about the insertion point first, then placed: the turned x
    // lies along Y, which keeps scale 1.
    ExpectPt(image({200, 600, 0}), {1000, 2100, 0});
    // Repetitions step from the origin; the keep-size flag undoes the owner's scale.
    a->SetOrientation(0);
    a->SetDirX({1000, 0, 0});
    a->SetPasX({0, 5000, 0});
    a->SetPasY({0, 0, 3000});
    XPoint3 q(100, 600, 0);
    a->GetMatriceTrans(&m, 2, 1, XVecteur3(1, 1, 1));
    m.Transforme(&q, 1);
    ExpectPt(q, {1000, 12000, 3000});
    a->FlagON(Accessoire3D::kGardeX);
    q = XPoint3(700, 600, 0);
    a->GetMatriceTrans(&m, 0, 0, XVecteur3(2, 1, 1));
    m.Transforme(&q, 1);
    ExpectPt(q, {1300, 2000, 0});
    base->Unlock();
}

TEST_F(Accessoires, BoxComesFromTheFourCornerCopiesAndAMissingLibraryKeepsIt) {
    Boite({0, 0, 0}, {100, 100, 100});
    // Content so that the library's own box is not empty.
    Segment3* s = bib->Nouveau<Segment3>();
    s->ISegment3({0, 0, 0}, {100, 100, 100}, bib.get(), nullptr);
    ASSERT_EQ(bib->AjouterElement(s, 0, 0), 0);
    bib->Unlock();
    auto* a = base->Nouveau<Accessoire3D>();
    a->IAccessoire(base.get(), nullptr, 1);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    a->SetInsertPtType(-1);
    a->SetNbRep(3, 2);
    a->SetPasX({1000, 0, 0});
    a->SetPasY({0, 1000, 0});
    EXPECT_EQ(a->CalculEncombrement(), 1);
    XPoint3 min, max;
    a->GetEncombrement(&min, &max);
    ExpectPt(min, {0, 0, 0});
    ExpectPt(max, {2100, 1100, 100});
    // The library's matrix is put back off.
    EXPECT_FALSE(bib->UseMatrice());
    a->SetBibID(2);  // no such entry
    EXPECT_EQ(a->CalculEncombrement(), 0);
    a->GetEncombrement(&min, &max);
    ExpectPt(max, {2100, 1100, 100});
    base->Unlock();
}

// The segments a visitor receives.
struct Segments : ProcAction {
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        debuts.push_back(a);
        fins.push_back(b);
        return 0;
    }
    std::vector<XPoint3> debuts, fins;
};

TEST_F(Accessoires, ExplosionGivesEveryCopyPlacedAndADamagedCountIsBounded) {
    Segment3* s = bib->Nouveau<Segment3>();
    s->ISegment3({0, 0, 0}, {100, 0, 0}, bib.get(), nullptr);
    ASSERT_EQ(bib->AjouterElement(s, 0, 0), 0);
    bib->Unlock();
    auto* a = base->Nouveau<Accessoire3D>();
    a->IAccessoire(base.get(), nullptr, 1);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    a->SetInsertPtType(-1);
    a->SetOrigine({0, 0, 500});
    a->SetDirX({0, 2000, 0});
    a->SetNbRep(3, 2);
    a->SetPasX({1000, 0, 0});
    a->SetPasY({0, 0, 3000});
    Segments v;
    EXPECT_EQ(a->DoExplosion(v), 0);
    ASSERT_EQ(v.debuts.size(), 6u);
    ExpectPt(v.debuts[0], {0, 0, 500});
    ExpectPt(v.fins[0], {0, 200, 500});
    ExpectPt(v.debuts[5], {2000, 0, 3500});  // copy (2, 1)
    EXPECT_FALSE(bib->UseMatrice());
    // Counts no construction gives, as a damaged record may hold.
    a->SetNbRep(0xFFFFFFFF, 0xFFFFFFFF);
    Segments w;
    a->DoExplosion(w);
    EXPECT_EQ(w.debuts.size(), 100u * 100u);
    base->Unlock();
}

// On a view every copy draws the library placed where it stands; hidden,
// nothing; simplified, the box of the library object per copy (its bottom
// outline only in plan); selected, the library in the selection colour.
TEST_F(Accessoires, EveryCopyDrawsOnTheViewAndAHiddenOneNothing) {
    using kiv::database::test::ConvertisseurInstalle;
    using kiv::database::test::DessinEnregistreur;
    ConvertisseurInstalle convertisseur;
    Segment3* s = bib->Nouveau<Segment3>();
    s->ISegment3({0, 0, 0}, {100, 0, 0}, bib.get(), nullptr);
    ASSERT_EQ(bib->AjouterElement(s, 0, 0), 0);
    bib->Unlock();
    Boite({0, 0, 0}, {100, 50, 30});
    Accessoire3D* a = APoser({0, 0, 500});
    a->SetNbRep(2, 1);
    a->SetPasX({1000, 0, 0});

    DessinEnregistreur d;
    a->Trace(d.AsTDessin());
    EXPECT_EQ(d.Compte("seg (0,0,500) (100,0,500)"), 1u);
    EXPECT_EQ(d.Compte("seg (1000,0,500) (1100,0,500)"), 1u);
    EXPECT_FALSE(bib->UseMatrice());  // the library is left as it was

    d.appels.clear();
    a->FlagOFF(ElemFlag::kNonCache);
    a->Trace(d.AsTDessin());
    EXPECT_EQ(d.Compte("seg"), 0u);
    a->FlagON(ElemFlag::kNonCache);

    a->FlagON(ElemFlag::kSimplifie);
    for (const bool plan : {true, false}) {
        d.appels.clear();
        d.projVerticale = plan;
        a->Trace(d.AsTDessin());
        EXPECT_EQ(d.Compte("seg"), plan ? 2u * 4u : 2u * 12u) << plan;
        EXPECT_EQ(d.Compte("start"), 2u) << plan;
    }
    a->FlagOFF(ElemFlag::kSimplifie);

    d.appels.clear();
    a->FlagON(ElemFlag::kSelection);
    a->Trace(d.AsTDessin());
    EXPECT_EQ(d.Compte("seg"), 2u);
    EXPECT_TRUE(bib->CouleurForcee());
    EXPECT_EQ(bib->GetCouleurForcee(), kiv::database::GetServicesTrace().CouleurSelection());
}

// An accessory whose library holds nothing draws a marker at the middle of
// its box and says the library is empty there, once, however many copies.
TEST_F(Accessoires, AnEmptyLibraryDrawsAMarkerAndSaysSo) {
    using kiv::database::test::ConvertisseurInstalle;
    using kiv::database::test::DessinEnregistreur;
    struct Messages : KivStringList {
        int16_t GetNbMax() const override { return 300; }
        void Line(uint16_t n, char* out) override { std::snprintf(out, 256, "%s", n == 283 ? "Empty library" : ""); }
    } messages;
    SetKivStringLists(&messages, nullptr);
    ConvertisseurInstalle convertisseur;
    Accessoire3D* a = APoser({1000, 2000, 500});
    a->SetNbRep(2, 1);
    a->SetPasX({1000, 0, 0});
    a->CalculEncombrement();
    DessinEnregistreur d;
    a->Trace(d.AsTDessin());
    SetKivStringLists(nullptr, nullptr);
    EXPECT_EQ(d.Compte("marker (1000,2000,500) 3 "), 1u);
    EXPECT_EQ(d.Compte("seg"), 0u);
    std::string texte;
    for (const std::string& appel : d.appels)
        if (appel.rfind("text ", 0) == 0)
            texte += appel;
    EXPECT_NE(texte.find("Empty library"), std::string::npos) << texte;
    // The box is a point: the text is 10 cm high, upright in plan.
    EXPECT_NE(texte.find("(0,10000,0)"), std::string::npos) << texte;
}

// Inside a database that is itself placed (an accessory in a library drawn
// by another accessory), the simplified box is placed once by that
// database's matrix, as the library's elements are.
TEST_F(Accessoires, ASimplifiedBoxInAPlacedDatabaseIsPlacedOnce) {
    using kiv::database::test::ConvertisseurInstalle;
    using kiv::database::test::DessinEnregistreur;
    ConvertisseurInstalle convertisseur;
    Boite({0, 0, 0}, {100, 50, 30});
    Accessoire3D* a = APoser({0, 0, 500});
    a->FlagON(ElemFlag::kSimplifie);

    TMatrice4 place;
    place.InitTranslate(0, 0, 1000);
    const XVecteur3 unite(1.0, 1.0, 1.0);
    base->SetMatrice(&place, &unite);
    base->SetUseMatrice(1);
    DessinEnregistreur d;
    d.projVerticale = true;
    a->Trace(d.AsTDessin());
    base->SetUseMatrice(0);
    EXPECT_EQ(d.Compte("seg (0,50,1500) (100,50,1500)"), 1u);
    EXPECT_EQ(d.Compte("seg"), 4u);
}

TEST_F(Accessoires, LineRepeatsAndSpreadsToTheEnd) {
    Boite({0, 0, 0}, {600, 400, 800});
    const std::vector<Pnt> points = {Pnt::Libre({0, 0, 0}), Pnt::Libre({3000, 0, 0}), Pnt::Vecteur({1000, 0, 0}),
                                     Pnt::Vecteur({0, 1000, 0}), Pnt::Vecteur({0, 0, 1000})};
    int16_t code = 99;
    Accessoire3D* a = Acc(1701, points, {0, 0, 0, 1000}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(a->GetNbRepX(), 3u);
    EXPECT_EQ(a->GetNbRepY(), 1u);
    ExpectVec(a->GetPasX(), 1000, 0, 0);
    EXPECT_FALSE(a->Is(Accessoire::kCadre));
    base->Unlock();

    a = Acc(1709, points, {0, 0, 0, 1000}, &code, 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(a->GetNbRepX(), 3u);
    ExpectVec(a->GetPasX(), 1200, 0, 0);  // copies at 0, 1200, 2400
    base->Unlock();

    // A zero step: no copy, and no fault from the division.
    a = Acc(1701, points, {0, 0, 0, 0}, &code);
    EXPECT_EQ(a->GetNbRepX(), 0u);
    base->Unlock();
    // A line of no length is degenerate.
    a = Acc(1701, {points[0], points[0], points[2], points[3], points[4]}, {0, 0, 0, 1000}, &code);
    EXPECT_EQ(code, 1);
    base->Unlock();
}

TEST_F(Accessoires, PlaneCountsPerAxisUpToTheCap) {
    Boite({0, 0, 0}, {600, 400, 800});
    int16_t code = 99;
    auto plan = [&](XPoint3 e, XPoint3 f, double sx, double sy) {
        return Acc(1702, {Pnt::Libre({0, 0, 0}), Pnt::Libre(e), Pnt::Libre(f), Pnt::Vecteur({1000, 0, 0}),
                          Pnt::Vecteur({0, 1000, 0}), Pnt::Vecteur({0, 0, 1000})},
                   {0, 0, 0, sx, sy}, &code);
    };
    Accessoire3D* a = plan({500, 0, 0}, {500, 20000, 0}, 100, 100);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(a->GetNbRepX(), 1u);    // shorter than the object
    EXPECT_EQ(a->GetNbRepY(), 100u);  // 196 steps, capped
    ExpectVec(a->GetPasY(), 0, 100, 0);
    base->Unlock();
}

TEST_F(Accessoires, TwoPointsSizeTheAxesFromParametersOrTheVector) {
    int16_t code = 99;
    Accessoire3D* a = Acc(1703, {Pnt::Libre({0, 0, 0}), Pnt::Libre({0, 500, 0}), Pnt::Vecteur({0, 0, 1500})},
                          {0, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    ExpectVec(a->GetDirX(), 0, 1500, 0);
    ExpectVec(a->GetDirY(), -1500, 0, 0);
    ExpectVec(a->GetDirZ(), 0, 0, 1500);
    base->Unlock();
    a = Acc(1703, {Pnt::Libre({0, 0, 0}), Pnt::Libre({0, 500, 0}), Pnt::Vecteur({0, 0, 1500})},
            {0, 0, 0, 1000, 2000, 3000}, &code);
    ExpectVec(a->GetDirX(), 0, 1000, 0);
    ExpectVec(a->GetDirY(), -2000, 0, 0);
    ExpectVec(a->GetDirZ(), 0, 0, 3000);
    base->Unlock();
}

TEST_F(Accessoires, ThreePointsScaleTheWidthBySide) {
    Boite({0, 0, 0}, {500, 250, 800});
    int16_t code = 99;
    // Origin, end of x at 1000, third point 300 to the right of the line.
    auto trois = [&](uint32_t f, XPoint3 F, int16_t type) {
        return Acc(f, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 0, 0}), Pnt::Libre(F), Pnt::Vecteur({0, 0, 1})},
                   {0, 0, 900}, &code, type);
    };
    Accessoire3D* a = trois(1705, {1000, 300, 0}, 3);
    EXPECT_EQ(code, 0);
    ExpectVec(a->GetDirX(), 2000, 0, 0);
    ExpectVec(a->GetDirY(), 0, 1200, 0);  // 300 / 250
    ExpectVec(a->GetDirZ(), 0, 0, 900);
    base->Unlock();
    a = trois(1705, {1000, 300, 0}, 0);  // the other side for type 0
    ExpectVec(a->GetDirY(), 0, -1200, 0);
    base->Unlock();
    a = trois(1705, {1000, 300, 0}, 26);  // twice the distance from a middle point
    ExpectVec(a->GetDirY(), 0, -2400, 0);
    base->Unlock();
    a = trois(1704, {1000, -300, 0}, 0);  // proportional, on the side of F
    EXPECT_EQ(code, 0);
    ExpectVec(a->GetDirY(), 0, -2000, 0);
    base->Unlock();
    trois(1704, {1000, 0.0005, 0}, 0);
    EXPECT_EQ(code, 1);
    base->Unlock();
    // A library flat along x or y cannot be fitted: degenerate, nothing
    // divided by zero.
    Boite({0, 0, 0}, {0, 250, 800});
    a = trois(1704, {1000, 300, 0}, 0);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(std::isfinite(a->GetDirX().Norme()));
    base->Unlock();
    Boite({0, 0, 0}, {500, 0, 800});
    a = trois(1705, {1000, 300, 0}, 3);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(std::isfinite(a->GetDirY().Norme()));
    base->Unlock();
}

TEST_F(Accessoires, FrameFillsItsOpeningOnTheFlaggedAxes) {
    Boite({0, 0, 0}, {800, 100, 2000});
    const uint32_t ouv = Ouverture900();
    int16_t code = 99;
    Accessoire3D* a = AccAvec(1750, {Pnt::Sur(ouv, {0, 0, 0})}, {90000, 0, 1000}, &code, [](Accessoire3D& e) {
        e.FlagON(Accessoire3D::kAjusteX | Accessoire3D::kAjusteZ);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(a->GetIDPere(), ouv);
    EXPECT_TRUE(a->Is(Accessoire::kCadre));
    EXPECT_EQ(a->GetOrientation(), 90.0);
    ExpectVec(a->GetDirX(), 1125, 0, 0);
    ExpectVec(a->GetDirY(), 0, 1000, 0);
    ExpectVec(a->GetDirZ(), 0, 0, 1050);
    base->Unlock();

    // Without a defined box the library's content gives its size.
    Boite({0, 0, 0}, {0, 0, 0});
    Segment3* s = bib->Nouveau<Segment3>();
    s->ISegment3({0, 0, 0}, {450, 100, 700}, bib.get(), nullptr);
    ASSERT_EQ(bib->AjouterElement(s, 0, 0), 0);
    bib->Unlock();
    a = static_cast<Accessoire3D*>(base->GetElem(a->GetID()));
    a->CalculVecteurDirAuto();
    ExpectVec(a->GetDirX(), 2000, 0, 0);
    ExpectVec(a->GetDirZ(), 0, 0, 3000);
    EXPECT_FALSE(bib->IsLocked());
    base->Unlock();
}

TEST_F(Accessoires, FrameHistoryNeedsAnOpening) {
    Boite({0, 0, 0}, {800, 100, 2000});
    const uint32_t seg = Segment({0, 0, 0}, {100, 0, 0});
    int16_t code = 99;
    struct Cas {
        Pnt point;
        int16_t code;
        uint32_t pere;
    };
    const Cas cas[] = {
        {Pnt::Libre({0, 0, 0}), 1, 0},     // references nothing
        {Pnt::Sur(seg, {0, 0, 0}), -1, 0},  // not an opening: left unbound
        {Pnt::Sur(999, {0, 0, 0}), -1, 999},  // gone
    };
    for (const Cas& c : cas) {
        Accessoire3D* a = Acc(1750, {c.point}, {0, 0, 1000}, &code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(a->GetIDPere(), c.pere);
        base->Unlock();
    }
    // Without its point the history's own code.
    Accessoire3D* a = Acc(1750, {}, {0, 0, 1000}, &code);
    EXPECT_NE(code, 0);
    EXPECT_EQ(a->GetIDPere(), 0u);
    base->Unlock();
}

TEST_F(Accessoires, MirrorAndHalfTurnOfAFrame) {
    Boite({0, 0, 0}, {800, 100, 2000});
    const uint32_t ouv = Ouverture900();
    int16_t code = 99;
    Accessoire3D* a = Acc(1750, {Pnt::Sur(ouv, {0, 0, 0})}, {270000, 0, 1000}, &code, 0);
    ASSERT_EQ(code, 0);
    a->RotHui(0);
    EXPECT_TRUE(a->Is(Accessoire3D::kMiroir));
    ExpectVec(a->GetDirX(), -1000, 0, 0);
    EXPECT_EQ(a->GetOrientation(), 270.0);
    a->RotHui(1);
    EXPECT_FALSE(a->Is(Accessoire3D::kMiroir));
    EXPECT_EQ(a->GetOrientation(), 90.0);
    EXPECT_EQ(a->GetInsertPtType(), 3);
    Historique* h = nullptr;
    ASSERT_EQ(a->GetHistorique(&h), 0);
    double p1 = 0;
    h->GetParam(&p1, 1);
    EXPECT_EQ(p1, 90000.0);
    a->SetOrientation(180);
    a->RotHui(3);
    EXPECT_EQ(a->GetOrientation(), 360.0);  // only values above 360 are reduced
    // The replay applies the mirror flag.
    a->FlagON(Accessoire3D::kMiroir);
    EXPECT_EQ(a->ExecuteHistos(), 0);
    ExpectVec(a->GetDirX(), -1000, 0, 0);
    base->Unlock();
}

TEST_F(Accessoires, FourQuarterTurnsGiveBackTheOpening) {
    Boite({0, 0, 0}, {800, 100, 2000});
    const uint32_t ouv = Ouverture900();
    int16_t code = 99;
    Accessoire3D* a = Acc(1750, {Pnt::Sur(ouv, {0, 0, 0})}, {0, 0, 1000}, &code, 4);
    ASSERT_EQ(code, 0);
    auto* o = static_cast<Ouv*>(base->GetElem(ouv));
    XPoint3 b0[4], t0[4];
    o->GetPtBasHaut(b0, t0);
    a->Rot2Hui(0);
    EXPECT_EQ(a->GetInsertPtType(), 5);
    // The opening now stands on its side: bottom 0 is the old B1.
    ExpectPt(o->GetPtBas(0), b0[1]);
    ExpectPt(o->GetPtHaut(0), b0[0]);
    for (int i = 1; i < 4; ++i)
        a->Rot2Hui(i);
    EXPECT_EQ(a->GetInsertPtType(), 4);
    for (uint32_t n = 0; n < 4; ++n) {
        ExpectPt(o->GetPtBas(n), b0[n]);
        ExpectPt(o->GetPtHaut(n), t0[n]);
    }
    base->Unlock();
}

TEST_F(Accessoires, UprightTurnsAnObjectLyingOnItsSide) {
    int16_t code = 99;
    Accessoire3D* a = Acc(1700, {Pnt::Libre({0, 0, 0}), Pnt::Vecteur({0, 1000, 0}), Pnt::Vecteur({0, 0, 1000}),
                                 Pnt::Vecteur({1000, 0, 0})},
                          {0, 0, 1}, &code);
    EXPECT_EQ(code, 0);
    ExpectVec(a->GetDirY(), 1000, 0, 0);
    ExpectVec(a->GetDirZ(), 0, 0, 1000);
    ExpectVec(a->GetDirX(), 0, -1000, 0);
    base->Unlock();
}

}  // namespace

// A parameter read from a file may be anything: one that is not a number,
// is infinite or lies beyond the 32-bit integers is refused by every
// construction before it is used, and the accessory is left as it was.
TEST_F(Accessoires, EveryConstructionRefusesAParameterBeyondTheIntegers) {
    Boite({0, 0, 0}, {600, 400, 800});
    const uint32_t ouv = Ouverture900();
    const Pnt o = Pnt::Libre({0, 0, 0});
    const Pnt vx = Pnt::Vecteur({1000, 0, 0}), vy = Pnt::Vecteur({0, 1000, 0}), vz = Pnt::Vecteur({0, 0, 1000});
    struct Construction {
        uint32_t fonction;
        std::vector<Pnt> points;
        std::vector<double> params;
    };
    const Construction constructions[] = {
        {1700, {o, vx, vy, vz}, {0, 0, 1}},
        {1701, {o, Pnt::Libre({3000, 0, 0}), vx, vy, vz}, {0, 0, 1, 1000}},
        {1709, {o, Pnt::Libre({3000, 0, 0}), vx, vy, vz}, {0, 0, 1, 1000}},
        {1702, {o, Pnt::Libre({500, 0, 0}), Pnt::Libre({500, 2000, 0}), vx, vy, vz}, {0, 0, 1, 100, 100}},
        {1703, {o, Pnt::Libre({0, 500, 0}), vz}, {0, 0, 1, 1000, 2000, 3000}},
        {1704, {o, Pnt::Libre({1000, 0, 0}), Pnt::Libre({1000, 300, 0}), vz}, {0, 0, 900}},
        {1705, {o, Pnt::Libre({1000, 0, 0}), Pnt::Libre({1000, 300, 0}), vz}, {0, 0, 900}},
        {1750, {Pnt::Sur(ouv, {0, 0, 0})}, {0, 0, 1000}},
    };
    const double mauvais[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), -1e300, 3e9, -2147483649.0};
    const XPoint3 avant(7, 8, 9);
    int16_t code = 99;
    for (const Construction& c : constructions) {
        SCOPED_TRACE(c.fonction);
        // The sound history builds.
        Accessoire3D* a = Acc(c.fonction, c.points, c.params, &code);
        EXPECT_EQ(code, 0);
        base->Unlock();
        for (size_t i = 0; i < c.params.size(); ++i) {
            for (double v : mauvais) {
                SCOPED_TRACE(testing::Message() << "parameter " << i + 1 << " = " << v);
                std::vector<double> params = c.params;
                params[i] = v;
                a = AccAvec(c.fonction, c.points, params, &code, [&](Accessoire3D& x) {
                    x.SetInsertPtType(0);
                    x.SetOrigine(avant);
                });
                EXPECT_EQ(code, -1);
                ExpectPt(a->GetOrigineStockee(), avant);
                EXPECT_EQ(a->GetIDPere(), 0u);
                base->Unlock();
            }
        }
    }
}
