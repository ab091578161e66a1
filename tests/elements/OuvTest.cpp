// The opening element: its identity and flags, the split of a width about a
// point, its drawing, explosion and picking, its record in the native file,
// its edits through the element services and the clean-up of openings left
// outside their block.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "BaseOuvertures.h"
#include "database/CleanUp.h"
#include "database/DessinEnregistreur.h"
#include "database/ProcAction.h"
#include "database/ServicesElements.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;

namespace {

// The opening of a 200 thick wall along x: 900 wide from x = 0 to 900,
// face 0 at y = 100, 2150 high; face 1 is the jamb at x = 0.
const XPoint3 kBas[4] = {{900, 100, 0}, {0, 100, 0}, {0, -100, 0}, {900, -100, 0}};
const XPoint3 kHaut[4] = {{900, 100, 2150}, {0, 100, 2150}, {0, -100, 2150}, {900, -100, 2150}};

// A frame placed in an opening: it explodes into one segment.
class Cadre : public Element3D {
public:
    Cadre() { taille = tailleMax = sizeof(Cadre); }
    int32_t GetType() override { return ElemType::kAccessoire3D; }
    int16_t DoExplosion(ProcAction& v) override {
        v.ActionSeg(XPoint3(GetID(), 0, 0), XPoint3(0, 0, 0));
        return 7;
    }
};

struct Segments : ProcAction {
    std::vector<XPoint3> debuts;
    int16_t ActionSeg(const XPoint3& a, const XPoint3&) override {
        debuts.push_back(a);
        return 0;
    }
};

// Keeps the block it is asked to draw.
struct DessinBloc : DessinEnregistreur {
    int32_t type = 0;
    uint32_t visibilite = 0;
    XPoint3 b0{0, 0, 0};
    void DrawBloc(ElemBase* e) override {
        DessinEnregistreur::DrawBloc(e);
        type = e->GetType();
        visibilite = static_cast<Bloc*>(e)->GetVisibilite();
        b0 = static_cast<Bloc*>(e)->GetPtBas(0);
    }
};

TEST(Ouv, SplitOfAWidthAboutAPointFollowsModeAndFace) {
    const XVecteur3 u(0, 1000, 0);
    const XVecteur3 v(0, 0, 1);
    struct Cas {
        int32_t mode;
        int16_t face;
        double a;  // along u ^ v = +x
        double b;
    };
    const Cas cas[] = {
        {2, 0, 150, 150}, {2, 7, 150, 150}, {1, 0, 300, 0}, {1, 4, 300, 0},     {1, 2, 0, 300},
        {1, 5, 0, 300},   {3, 1, 0, 300},   {3, 3, 300, 0}, {0, 0, 1000, 1000}, {1, 6, 1000, 1000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " face " << c.face);
        XVecteur3 a(9, 9, 9);
        XVecteur3 b(9, 9, 9);
        Ouv::GetPlan2Vec(300, c.mode, c.face, u, v, a, b);
        EXPECT_EQ(a, XVecteur3(c.a, 0, 0));
        EXPECT_EQ(b, XVecteur3(c.b, 0, 0));
    }
}

class OuvElement : public BaseOuvertures {
protected:
    // A wall and, as its child, the opening above.
    void SetUp() override {
        BaseOuvertures::SetUp();
        mur = Mur({-5000, 0, 0}, {5000, 0, 0});
        ouv = Libre(mur, kBas, kHaut);
    }
    uint32_t Libre(uint32_t pere, const XPoint3* bas, const XPoint3* haut) {
        Ouv* o = base->Nouveau<Ouv>();
        EXPECT_EQ(o->IOuv(bas, haut, base.get(), nullptr, 1234, pere), 0);
        EXPECT_EQ(base->AjouterElement(o, 0, 0), 0);
        const uint32_t id = o->GetID();
        base->Unlock();
        B(pere)->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
    uint32_t mur = 0;
    uint32_t ouv = 0;
};

TEST_F(OuvElement, IdentityFatherAndFlags) {
    Ouv* o = O(ouv);
    EXPECT_EQ(o->GetType(), 6);
    char nom[32];
    std::memset(nom, 'x', sizeof nom);
    o->GetName(nom);
    EXPECT_STREQ(nom, "Ouverture");
    EXPECT_EQ(o->GetIDPere(), mur);
    EXPECT_FALSE(o->Is(ElemFlag::kIndependant));
    EXPECT_TRUE(o->Is(ElemFlag::kAffichageEcran));
    EXPECT_EQ(o->GetComposition(), 0u);
    EXPECT_EQ(o->GetVisibilite(), 0u);
    EXPECT_EQ(o->GetHistoriquePos(), int32_t(sizeof(Ouv)));
    EXPECT_EQ(B(mur)->GetFirstOuverture()->GetID(), ouv);
    base->Unlock();
    // No reveals: only its own flag moves.
    const uint32_t avant = o->GetFlags();
    o->SetOuvSansTab(5);
    EXPECT_EQ(o->GetFlags(), avant | Ouv::kSansTableau);
    EXPECT_TRUE(o->IsOuvSansTab());
    o->SetOuvSansTab(0);
    EXPECT_EQ(o->GetFlags(), avant);
    // The face 0 outline and the depth from face 2.
    XPoint3 quatre[4];
    XVecteur3 profondeurs[4];
    o->GetFaceDef(quatre, profondeurs);
    EXPECT_EQ(quatre[2], kHaut[1]);
    EXPECT_EQ(quatre[3], kHaut[0]);
    for (const XVecteur3& p : profondeurs)
        EXPECT_EQ(p, XVecteur3(0, 200, 0));
    // A fresh opening has its corners at the origin.
    Ouv vide;
    EXPECT_EQ(vide.GetPtBasStocke(2), XPoint3(0, 0, 0));
    EXPECT_EQ(vide.GetPtHautStocke(3), XPoint3(0, 0, 0));
}

TEST_F(OuvElement, PickingTakesAnyPointInsideAndTheNearestBottomCorner) {
    struct Cas {
        XPoint3 p;
        double d;
    };
    const Cas cas[] = {
        {{-0.5, 0, 1000}, 0},    {{-1.5, 0, 1000}, 2e20}, {{450, 0, 1000}, 0},
        {{450, 100.9, 1000}, 0}, {{450, 0, 2152}, 2e20},  {{450, 500, 1000}, 2e20},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
        XPoint3 p = c.p;
        EXPECT_EQ(O(ouv)->DistPtElem(&p), c.d);
    }
    // Equally near bottom corners 1 and 2: the lower number; the top
    // corners are not candidates.
    XPoint3 entre(-50, 0, 0);
    EXPECT_EQ(O(ouv)->CoinProche(&entre), 1u);
    XPoint3 haut(0, -100, 2150);
    EXPECT_EQ(O(ouv)->CoinProche(&haut), 2u);
    XPoint3 pres(880, -90, 5);
    EXPECT_EQ(O(ouv)->CoinProche(&pres), 3u);
}

TEST_F(OuvElement, DrawnAsABlockWithEveryEdgeOnlyWhenShown) {
    ConvertisseurInstalle convertisseur;
    DessinBloc dessin;
    O(ouv)->SetVisibilite(0x5);
    O(ouv)->Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.Compte("bloc"), 1u);
    EXPECT_EQ(dessin.type, ElemType::kBloc);
    EXPECT_EQ(dessin.visibilite, Bloc::kVisibiliteTout);
    EXPECT_EQ(dessin.b0, kBas[0]);
    // Without any one of the six display flags nothing is drawn.
    for (uint32_t drapeau : {ElemFlag::kGenreAffiche, ElemFlag::kDansClip, ElemFlag::kVivant}) {
        SCOPED_TRACE(drapeau);
        dessin.appels.clear();
        O(ouv)->FlagOFF(drapeau);
        O(ouv)->Trace(dessin.AsTDessin());
        EXPECT_TRUE(dessin.appels.empty());
        O(ouv)->FlagON(drapeau);
    }
}

TEST_F(OuvElement, ExplodesIntoItsFramesOnly) {
    Segments rien;
    EXPECT_EQ(O(ouv)->DoExplosion(rien), 0);
    EXPECT_TRUE(rien.debuts.empty());
    // Two frames and a third child of another kind.
    std::vector<uint32_t> cadres;
    for (int k = 0; k < 3; ++k) {
        ElemBase* e =
            k == 1 ? static_cast<ElemBase*>(base->Nouveau<Segment3>()) : base->Nouveau<Cadre>();
        e->IElemBase(base.get(), nullptr);
        e->SetIDPere(ouv);
        ASSERT_EQ(base->AjouterElement(e, 0, 0), 0);
        if (k != 1)
            cadres.push_back(e->GetID());
        base->Unlock();
    }
    O(ouv)->MiseAJourFamille(0);
    base->Unlock();
    Segments deux;
    EXPECT_EQ(O(ouv)->DoExplosion(deux), 0);
    ASSERT_EQ(deux.debuts.size(), 2u);
    EXPECT_EQ(deux.debuts[0].x, double(cadres[0]));
    EXPECT_EQ(deux.debuts[1].x, double(cadres[1]));
}

TEST_F(OuvElement, EditsThroughTheElementServices) {
    auto& s = kiv::database::GetServicesElements();
    // The jamb (face 1) moved through a point, then the opening carried
    // 100 along the wall and 50 up by four of its faces.
    EXPECT_EQ(s.Elargir(O(ouv), XPoint3(-300, 0, 0), 0, 1, 0), 0);
    ExpectPoint(O(ouv)->GetPtBasStocke(1), -300, 100, 0);
    ExpectPoint(O(ouv)->GetPtBasStocke(0), 900, 100, 0);
    EXPECT_EQ(s.Dep4Faces(O(ouv), XPoint3(0, 0, 0), XPoint3(100, 0, 50)), 0);
    ExpectPoint(O(ouv)->GetPtBasStocke(1), -200, 100, 50);
    ExpectPoint(O(ouv)->GetPtHautStocke(3), 1000, -100, 2200);
    // Dep4Faces is an opening's edit only.
    EXPECT_EQ(s.Dep4Faces(B(mur), XPoint3(0, 0, 0), XPoint3(100, 0, 0)), -1);
}

TEST_F(OuvElement, CleanUpKillsOpeningsLeftOutsideTheirBlock) {
    // One opening far from the wall, one touching its end face from
    // outside, one still crossing it.
    XPoint3 bas[4];
    XPoint3 haut[4];
    auto decaler = [&](XVecteur3 d) {
        for (int k = 0; k < 4; ++k) {
            bas[k] = kBas[k] + d;
            haut[k] = kHaut[k] + d;
        }
    };
    decaler({0, 5000, 0});
    const uint32_t loin = Libre(mur, bas, haut);
    decaler({5000.05, 0, 0});
    const uint32_t bord = Libre(mur, bas, haut);
    decaler({4500, 0, 0});
    const uint32_t dedans = Libre(mur, bas, haut);
    auto& v = kiv::database::GetVerificationsCleanUp();
    EXPECT_TRUE(v.OuvertureHorsBloc(O(loin), B(mur)));
    EXPECT_FALSE(v.OuvertureHorsBloc(O(bord), B(mur)));
    EXPECT_FALSE(v.OuvertureHorsBloc(O(dedans), B(mur)));
    EXPECT_FALSE(v.OuvertureHorsBloc(O(ouv), B(mur)));
    EXPECT_FALSE(v.OuvertureHorsBloc(B(mur), B(mur)));
    const std::filesystem::path rapport =
        std::filesystem::temp_directory_path() / "kiv-ouv-cleanup.txt";
    CleanUp(base.get(), rapport);
    std::filesystem::remove(rapport);
    // The clean-up compacts the database: count the openings left.
    uint32_t n = 0;
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        if (e->GetType() == ElemType::kOuv && !e->Is(ElemFlag::kMort)) {
            ++n;
            EXPECT_NE(static_cast<Ouv*>(e)->GetPtBasStocke(0).y, 5100);
        }
    }
    base->Unlock();
    EXPECT_EQ(n, 3u);
}

class FichierOuv : public BaseOuvertures, protected ScratchKivFile {
protected:
    FichierOuv() : ScratchKivFile("kiv-ouv", "data.kiv") {}

    std::vector<unsigned char> Ecrire(BaseDD& b) {
        TKivFile f;
        Nouveau(f);
        EXPECT_EQ(b.WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
        return Bytes();
    }
    int16_t Lire(BaseDD& b) {
        TKivFile f;
        Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    using ScratchKivFile::SetBytes;
    using ScratchKivFile::Truncate;
};

TEST_F(FichierOuv, RecordReadsBackByteExactAndReplays) {
    const uint32_t mur = Mur({0, 0, 0}, {10000, 0, 0});
    int16_t code = 99;
    const uint32_t o =
        Ouverture(1100, mur, {Pnt::Libre({5000, 100, 1000})}, {900, 2150, 0, 0, 2}, &code);
    ASSERT_EQ(code, 0);
    O(o)->SetComposition(0x0A0B0C0D);
    O(o)->SetVisibilite(0x11223344);
    O(o)->SetOuvSansTab(1);
    int32_t taille = 0;
    base->DoNeedDataDiskSpace(taille);
    const std::vector<unsigned char> octets = Ecrire(*base);
    ASSERT_EQ(int32_t(octets.size()), taille);
    // Behind the wall's record: Element3D part (84), eight corners B0 T0 B1
    // T1 ... (192), composition, visibility, then the history of one point
    // and five values.
    const size_t histoMur = 12 + 3 * 68 + 7 * 8;
    const size_t debut = 12 + 84 + 200 + histoMur;
    const size_t histo = 12 + 68 + 5 * 8;
    EXPECT_EQ(Lit32LE(octets, debut), uint32_t(ElemType::kOuv));
    EXPECT_EQ(Lit32LE(octets, debut + 4), uint32_t(84 + 200 + histo - 8));
    EXPECT_EQ(Lit32LE(octets, debut + 8), Ouv::kTailleOrigine + histo);
    EXPECT_EQ(LitDoubleLE(octets, debut + 84), 5450.0);            // B0.x
    EXPECT_EQ(LitDoubleLE(octets, debut + 84 + 24 + 16), 2150.0);  // T0.z
    EXPECT_EQ(LitDoubleLE(octets, debut + 84 + 48), 4550.0);       // B1.x
    EXPECT_EQ(Lit32LE(octets, debut + 84 + 192), 0x0A0B0C0Du);
    EXPECT_EQ(Lit32LE(octets, debut + 84 + 196), 0x11223344u);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    auto* r = static_cast<Ouv*>(retour.GetElem(o));
    ASSERT_EQ(r->GetType(), ElemType::kOuv);
    EXPECT_EQ(r->GetComposition(), 0x0A0B0C0Du);
    EXPECT_EQ(r->GetVisibilite(), 0x11223344u);
    EXPECT_TRUE(r->IsOuvSansTab());
    EXPECT_EQ(r->GetIDPere(), mur);
    retour.Unlock();
    std::filesystem::remove(path);
    EXPECT_EQ(Ecrire(retour), octets);
    // Replayed in the database read back, it fits the wall as before.
    r = static_cast<Ouv*>(retour.GetElem(o));
    EXPECT_EQ(r->ExecuteHistos(), 0);
    ExpectPoint(r->GetPtHautStocke(2), 4550, -100, 2150, 1e-6);
    retour.Unlock();
}

TEST_F(FichierOuv, TruncatedRecordsAreRefused) {
    const uint32_t mur = Mur({0, 0, 0}, {10000, 0, 0});
    int16_t code = 99;
    Ouverture(1100, mur, {Pnt::Libre({5000, 100, 1000})}, {900, 2150, 0, 0, 2}, &code);
    const std::vector<unsigned char> octets = Ecrire(*base);
    const size_t debut = 12 + 84 + 200 + 12 + 3 * 68 + 7 * 8;
    for (size_t coupe : {debut + 84 + 100, debut + 84 + 194, octets.size() - 2}) {
        SCOPED_TRACE(coupe);
        Truncate(coupe);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        EXPECT_NE(Lire(retour), 0);
        SetBytes(octets);
    }
}

}  // namespace
