// Shading rules, lights and shadows: the colour each rule gives a vertex,
// the lights' initialisers and clip lists, and the shadow pass that splits a
// result into parts outside the light's reach, lit parts and shadowed parts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <new>

#include "MoteurPers.h"
#include "perspective/EqListe.h"
#include "perspective/Heliodon.h"
#include "perspective/Light.h"
#include "perspective/PersFac.h"
#include "perspective/PersGroupe.h"
#include "perspective/PrmPers.h"
#include "perspective/VolBloc.h"
#include "perspective/VolGroupe.h"
#include "platform/Memory.h"
#include "values/ParamServices.h"

namespace {

// A palette whose entry i is 0x0A0A0A * (i + 1), so that entries differ.
class PaletteFausse : public kiv::values::HeadlessParamServices {
public:
    uint32_t ColorFromClut(int16_t i) override { return 0x0A0A0Au * static_cast<uint32_t>(i + 1); }
};

class ColorLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        kiv::values::SetParamServices(&palette);
        gBilanPers.RAZGenerale();
    }
    void TearDown() override {
        kiv::values::SetParamServices(nullptr);
        gBilanPers.RAZGenerale();
    }
    PaletteFausse palette;
};

constexpr uint32_t kGris = 0x808080;
constexpr uint32_t kAttenue = 0x404040;   // 32896 * 50 / 100 = 16448
constexpr uint32_t kAmplifie = 0xC0C0C0;  // 32896 + 32639 * 50 / 100 = 49215

class LightTest : public MoteurPersTest {
protected:
    void SetUp() override {
        MoteurPersTest::SetUp();
        resultat = new (res.Debut()) PersGroupe();
        resultat->Init(kTailleRes);
        volumes = new (vol.Debut()) VolGroupe();
        volumes->Init(kTailleVol);
    }

    // A floor 10000 by 10000 at z = 0, facing up.
    void Sol(uint32_t couleur = kGris) {
        const XPoint3 q[4] = {{-5000, -5000, 0}, {5000, -5000, 0}, {5000, 5000, 0}, {-5000, 5000, 0}};
        Attribut a;
        a.Init();
        a.SetCouleur(couleur);
        resultat->AjouteFac(q, a);
        ASSERT_EQ(resultat->GetNbElem(), 1);
    }
    // A block 2000 by 2000 from z = 1000 to 2000 above the floor's centre.
    void Bloc() {
        const XPoint3 bas[4] = {{-1000, -1000, 1000}, {1000, -1000, 1000}, {1000, 1000, 1000}, {-1000, 1000, 1000}};
        const XPoint3 haut[4] = {{-1000, -1000, 2000}, {1000, -1000, 2000}, {1000, 1000, 2000}, {-1000, 1000, 2000}};
        VolBloc* b = new (volumes->GetSuivant()) VolBloc();
        b->SetTaille(volumes->GetTailleDispo());
        b->Init(bas, haut);
        volumes->AjouteLeSuivant();
        ASSERT_EQ(volumes->GetNbElem(), 1);
    }

    // The visible area of every facet of a group, by the lit colour its
    // corners share (0xFFFFFFFF when the corners differ); every facet's
    // sub-facets' centres with their colour.
    static void Aires(const PersGroupe& g, std::map<uint32_t, double>& aires) {
        const PersObj* m = g.GetFirst();
        for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
            if (const auto* s = dynamic_cast<const PersGroupe*>(m)) {
                Aires(*s, aires);
            } else if (const auto* f = dynamic_cast<const PersSur*>(m)) {
                uint32_t c = f->GetLum(0);
                for (int32_t k = 1; k < 4; ++k)
                    if (f->GetLum(k) != c)
                        c = 0xFFFFFFFF;
                aires[c] += f->GetAire();
            }
        }
    }
    std::map<uint32_t, double> Aires() const {
        std::map<uint32_t, double> a;
        Aires(*resultat, a);
        return a;
    }

    static constexpr uint32_t kTailleRes = 1 << 20;
    static constexpr uint32_t kTailleVol = 1 << 16;
    TamponPers res{kTailleRes};
    TamponPers vol{kTailleVol};
    PersGroupe* resultat = nullptr;
    VolGroupe* volumes = nullptr;
};

// A sun straight overhead with attenuation and amplification 50.
Light Zenith() {
    Light l;
    l.InitInfini(XVecteur3(0, 0, 1));
    ColorLight a;
    a.InitAttenue(50);
    ColorLight b;
    b.InitAmplifie(50);
    l.SetCouleurOmbre(a);
    l.SetCouleurClaire(b);
    return l;
}

TEST_F(ColorLightTest, EachRuleGivesItsColour) {
    const XPoint3 p(300, 0, 0);
    struct Cas {
        TypeColorLight type;
        int32_t coeff;
        uint32_t lumiere, courante, propre, attendu;
    };
    const Cas cas[] = {
        {kLumAucune, 0, 0x112233, 0x445566, 0x778899, 0x445566},
        {kLumObjet, 0, 0x112233, 0x445566, 0x778899, 0x778899},
        {kLumFixe, 0, 0x112233, 0x445566, 0x778899, 0x112233},
        // (light + own) / 2 per 16-bit channel.
        {kLumSourcePlusObjet, 0, 0xFF0000, 0, 0x0000FF, 0x7F007F},
        // White attenuated by 50: 65535 * 50 / 100 = 32767 per channel.
        {kLumAttenuee, 50, 0, 0, 0xFFFFFF, 0x7F7F7F},
        {kLumAttenuee, 0, 0, 0, 0xFFFFFF, 0x000000},
        // Black amplified by 50: 32767; white stays white.
        {kLumAmplifiee, 50, 0, 0, 0x000000, 0x7F7F7F},
        {kLumAmplifiee, 50, 0, 0, 0xFFFFFF, 0xFFFFFF},
        // Distance 300 from the origin, radius 100: light x 3 + current.
        {kLumDistance, 0, 0x101010, 0x101010, 0, 0x404040},
        // A bright sum holds at full brightness instead of wrapping dark.
        {kLumDistance, 0, 0xFFFFFF, 0x808080, 0, 0xFFFFFF},
        {kLumDistanceCarre, 0, 0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF},
    };
    for (const Cas& c : cas) {
        ColorLight r;
        r.InitFixe(c.lumiere);
        r.SetType(c.type).SetCoeff(c.coeff);
        r.SetPosition(XPoint3(0, 0, 0), 100);
        EXPECT_EQ(r.GetCouleur(p, c.courante, c.propre), c.attendu) << c.type << " " << c.coeff;
    }
    // Within the radius a distance rule gives the light's own colour; the
    // squared form divides by the radius squared.
    ColorLight r;
    r.InitFixe(0x101010);
    r.SetType(kLumDistanceCarre);
    r.SetPosition(XPoint3(0, 0, 0), 10);
    EXPECT_EQ(r.GetCouleur(XPoint3(5, 0, 0), 0x777777, 0), 0x101010u);
    EXPECT_EQ(r.GetCouleur(XPoint3(200, 0, 0), 0x202020, 0), 0x404040u);
    // A direction has no distance: every vertex is within reach.
    r.SetPosition(XVecteur3(0, 0, 1));
    EXPECT_EQ(r.GetCouleur(XPoint3(1e6, 0, 0), 0x777777, 0), 0x101010u);
}

TEST_F(ColorLightTest, SettersAndBadTypesAreReported) {
    ColorLight r;
    // The standard colour is palette entry 1.
    EXPECT_EQ(r.GetCouleur(), 0x141414u);
    EXPECT_EQ(r.SetRayon(0).GetRayon(), 100.0);
    EXPECT_EQ(r.SetRayon(-5).GetRayon(), 100.0);
    EXPECT_EQ(r.SetRayon(7).GetRayon(), 7.0);
    r.SetPosition(XPoint3(1, 2, 3), -1);
    EXPECT_EQ(r.GetRayon(), 100.0);

    r.InitFixe();
    r.SetAttenuation(30);
    EXPECT_TRUE(Signale(696));
    EXPECT_TRUE(r.IsType(kLumAttenuee));
    EXPECT_EQ(r.GetCoeff(), 30);
    r.SetAmplification(20);
    EXPECT_TRUE(Signale(697));
    EXPECT_TRUE(r.IsType(kLumAmplifiee));

    EXPECT_TRUE(r.IsAmbiante());
    r.SetType(kLumDistance);
    EXPECT_FALSE(r.IsAmbiante());
    // Forms without a point cannot serve the distance rules.
    EXPECT_EQ(r.GetCouleur(0x123456, 0x654321), 0x282828u);
    gBilanPers.RAZGenerale();
    r.SetType(static_cast<TypeColorLight>(9));
    EXPECT_TRUE(r.IsAmbiante());
    EXPECT_TRUE(Signale(698));
    EXPECT_EQ(r.GetCouleur(XPoint3(), 0x123456, 0x654321), 0x1E1E1Eu);
    EXPECT_TRUE(Signale(706));
    EXPECT_EQ(r.GetCouleur(0x123456), 0x1E1E1Eu);
    EXPECT_TRUE(Signale(715));
}

TEST_F(LightTest, AFaceTakesOneColourPerCorner) {
    const XPoint3 q[4] = {{0, 0, 0}, {400, 0, 0}, {400, 200, 0}, {0, 200, 0}};
    Attribut a;
    a.Init();
    resultat->AjouteFac(q, a);
    ColorLight r;
    r.InitFixe(0x101010);
    r.SetType(kLumDistance);
    r.SetPosition(XPoint3(0, 0, 0), 100);
    r.Colorer(*resultat);
    const auto* f = static_cast<const PersSur*>(resultat->GetFirst());
    std::map<uint32_t, int> vus;
    for (int32_t k = 0; k < 4; ++k) {
        const double d = std::sqrt(f->GetCoin(k).x * f->GetCoin(k).x + f->GetCoin(k).y * f->GetCoin(k).y);
        const uint32_t canal = static_cast<uint32_t>(4112 * (d <= 100 ? 1 : d / 100)) >> 8;
        const uint32_t attendu = d <= 100 ? 0x101010 : (canal << 16 | canal << 8 | canal);
        EXPECT_EQ(f->GetLum(k), attendu) << k;
        ++vus[f->GetLum(k)];
    }
    EXPECT_EQ(vus.size(), 4u);
}

TEST_F(LightTest, SunRulesFollowTheHorizon) {
    PaletteFausse palette;
    kiv::values::SetParamServices(&palette);
    Light jour;
    jour.InitHeliodon(BDate(2024, 3, 21, 12, 0), 1, 40, 60);
    EXPECT_TRUE(jour.GetCouleurOmbre().IsType(kLumAttenuee));
    EXPECT_EQ(jour.GetCouleurOmbre().GetCoeff(), 40);
    EXPECT_TRUE(jour.GetCouleurClaire().IsType(kLumAmplifiee));
    EXPECT_EQ(jour.GetCouleurClaire().GetCoeff(), 60);
    // Outside the reach: fixed palette grey (entry 7).
    EXPECT_TRUE(jour.GetCouleurClip().IsType(kLumFixe));
    EXPECT_EQ(jour.GetCouleurClip().GetCouleur(), 0x505050u);
    EXPECT_GT(jour.GetSource().GetVecteur().z, 0.0);
    EXPECT_TRUE(jour.IsClipVide());

    // Below the horizon lit parts are attenuated like shadowed ones.
    Light nuit;
    nuit.InitHeliodon(BDate(2024, 3, 21, 0, 30), 1, 40, 60);
    EXPECT_LT(nuit.GetSource().GetVecteur().z, 0.0);
    EXPECT_TRUE(nuit.GetCouleurClaire().IsType(kLumAttenuee));
    EXPECT_EQ(nuit.GetCouleurClaire().GetCoeff(), 40);
    kiv::values::SetParamServices(nullptr);
}

TEST_F(LightTest, ACopyOwnsItsClipList) {
    Light* original = new Light;
    original->InitSpot(XPoint3(0, 0, 3000), XVecteur3(0, 0, -1));
    ASSERT_FALSE(original->IsClipVide());
    Light copie(*original);
    Light affectee;
    affectee = *original;
    for (const Light* l : {&copie, &affectee}) {
        ASSERT_NE(l->GetClip(), nullptr);
        EXPECT_NE(l->GetClip(), original->GetClip());
        // The list lies inside the light itself.
        const char* debut = reinterpret_cast<const char*>(l);
        const char* liste = reinterpret_cast<const char*>(l->GetClip());
        EXPECT_TRUE(liste >= debut && liste < debut + sizeof(Light));
        EXPECT_EQ(l->GetClip()->GetNbElem(), original->GetClip()->GetNbElem());
    }
    const XPoint3 dehors(9000, 0, 0);
    const XPoint3 dedans(0, 0, 0);
    EXPECT_EQ(original->GetClip()->ExactVoirP(dehors), kCA);
    EXPECT_NE(original->GetClip()->ExactVoirP(dedans), kCA);
    const int32_t reponse = original->GetClip()->ExactVoirP(dedans);
    delete original;
    // The copies answer as the copied light did, after it is gone.
    for (const Light* l : {&copie, &affectee}) {
        EXPECT_EQ(l->GetClip()->ExactVoirP(dehors), kCA);
        EXPECT_EQ(l->GetClip()->ExactVoirP(dedans), reponse);
    }
}

TEST_F(LightTest, ShadowsSplitTheResultIntoLitAndShadowedParts) {
    Sol();
    Bloc();
    // A result of one face is smaller than the least shadow block, and is
    // shadowed all the same.
    EXPECT_LT(resultat->GetTaille(), 1024u);
    Light l = Zenith();
    l.Ombrer(*volumes, *resultat);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    const auto aires = Aires();
    ASSERT_EQ(aires.count(kAttenue), 1u);
    ASSERT_EQ(aires.count(kAmplifie), 1u);
    EXPECT_EQ(aires.size(), 2u);
    // The block's 2000 by 2000 shadow straight below it.
    EXPECT_NEAR(aires.at(kAttenue), 4e6, 4e4);
    EXPECT_NEAR(aires.at(kAmplifie), 1e8 - 4e6, 4e5);
    // Lit parts first, then the shadow group.
    ASSERT_EQ(resultat->GetNbElem(), 2);
}

TEST_F(LightTest, WithoutVolumesEverythingIsLit) {
    Sol();
    Light l = Zenith();
    l.Ombrer(*volumes, *resultat);
    const auto aires = Aires();
    ASSERT_EQ(aires.size(), 1u);
    EXPECT_NEAR(aires.at(kAmplifie), 1e8, 1e4);
}

TEST_F(LightTest, PartsOutsideASpotTakeTheClipRule) {
    Sol();
    Bloc();
    Light l;
    l.InitSpot(XPoint3(0, 0, 3000), XVecteur3(0, 0, -1));
    ColorLight clip;
    clip.InitFixe(0x0000FF);
    ColorLight ombre;
    ombre.InitFixe(0x00FF00);
    ColorLight claire;
    claire.InitFixe(0xFF0000);
    l.SetCouleurClip(clip);
    l.SetCouleurOmbre(ombre);
    l.SetCouleurClaire(claire);
    l.Ombrer(*volumes, *resultat);
    const auto aires = Aires();
    ASSERT_EQ(aires.count(0x0000FF), 1u);
    ASSERT_EQ(aires.count(0x00FF00), 1u);
    ASSERT_EQ(aires.count(0xFF0000), 1u);
    // The cone of half-opening 60 degrees from 3000 up reaches a nine-sided
    // polygon of radius about 5196 on the floor (about 7.8e7 of it on the
    // floor); the block, from 1000 to 2000 below the spot, casts a shadow
    // three times its width, 6000 by 6000, wholly within that reach.
    EXPECT_NEAR(aires.at(0x00FF00), 3.6e7, 3.6e5);
    EXPECT_NEAR(aires.at(0xFF0000), 7.8e7 - 3.6e7, 1e6);
    EXPECT_NEAR(aires.at(0x0000FF), 1e8 - 7.8e7, 1e6);
    EXPECT_NEAR(aires.at(0x0000FF) + aires.at(0x00FF00) + aires.at(0xFF0000), 1e8, 1e5);
}

TEST_F(LightTest, ShortOfMemoryTheResultIsLitPlainly) {
    Sol();
    Bloc();
    Light l = Zenith();
    {
        kiv::platform::ScopedMemoryBudget budget(600);
        l.Ombrer(*volumes, *resultat);
    }
    EXPECT_TRUE(Signale(735));
    ASSERT_EQ(resultat->GetNbElem(), 1);
    const auto aires = Aires();
    ASSERT_EQ(aires.size(), 1u);
    EXPECT_NEAR(aires.at(kGris), 1e8, 1e4);

    // The same for the pass that rebuilds a destination from a source.
    gBilanPers.RAZGenerale();
    TamponPers dest(1 << 16);
    auto* d = new (dest.Debut()) PersGroupe();
    d->Init(1 << 16);
    {
        kiv::platform::ScopedMemoryBudget budget(600);
        l.Ombrer(*volumes, *resultat, *d);
    }
    EXPECT_TRUE(Signale(728));
    EXPECT_TRUE(Signale(729));
    std::map<uint32_t, double> a;
    Aires(*d, a);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a.at(kGris), 1e8, 1e4);
}

}  // namespace
