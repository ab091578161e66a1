// The eyedropper and the wall pick-up as the program has them: the real tool
// factory over a new document, walls and segments drawn with their tools,
// the document's parameter blocks read back.
#include <gtest/gtest.h>

#include "elements/Accessoire3D.h"
#include "elements/Segment3.h"
#include "fakes/MaisonGrille.h"
#include "tools/FoncPipette.h"
#include "tools/MurHarness.h"
#include "values/ElemParam.h"

namespace {

class Pipette : public MurHarness {
protected:
    // Every block with a layer, and the colour of those that have one.
    struct Bloc {
        ElemParam* p;
        EULong* couleur;
    };
    std::vector<Bloc> TousLesBlocs() {
        PreferenceDoc& d = *prefs;
        return {{d.fAcc2Param, nullptr},       {d.fAcc3Param, nullptr},
                {d.fBlocParam, &d.fBlocParam->fCouleur},     {d.fCercleParam, &d.fCercleParam->fCouleur},
                {d.fContourParam, &d.fContourParam->fCouleur}, {d.fCotaParam, &d.fCotaParam->fCouleur},
                {d.fPntBParam, &d.fPntBParam->fCouleur},     {d.fSegParam, &d.fSegParam->fCouleur},
                {d.fTexteParam, &d.fTexteParam->fCouleur},   {d.fElemParam, nullptr}};
    }
    std::string Message() { return (*driver)->MessageLine(doc); }
    // A click and its release, after which a one-shot tool hands back.
    void ClicRelache(const XPoint3& p) {
        Clic(p);
        doc->DoTrackMouse(p, 2);
    }
};

// The wall pick-up on a wall 2.7 m high and 20 cm thick takes its sizes,
// hands back to the wall tool, and the next wall is drawn like it.
TEST_F(Pipette, TheWallPickUpTakesAWallsSizesAndHandsBack) {
    Params().fHauteur.Set(270000.0);
    Params().fLargeur.Set(20000.0);
    Params().fCouleur.Set(5u);
    const uint32_t mur = Mur({0, 0, 0}, {500000, 0, 0});
    ASSERT_NE(mur, 0u);
    Params().fHauteur.Set(100000.0);
    Params().fLargeur.Set(10000.0);
    Params().fCouleur.Set(1u);
    Params().fCalque.Set(uint16_t(4));
    const double base0 = Params().fBase.Get();

    Outil<FoncReprendBloc>(1002);
    // Nothing under the click: nothing changes, and the wall tool is back.
    ClicRelache(XPoint3(250000, 900000, 0));
    EXPECT_EQ(Params().fHauteur.Get(), 100000.0);
    EXPECT_EQ(doc->ActiveToolCommand(), 1000);

    Outil<FoncReprendBloc>(1002);
    ClicRelache(XPoint3(250000, 0, 0));
    EXPECT_EQ(Params().fHauteur.Get(), 270000.0);
    EXPECT_EQ(Params().fLargeur.Get(), 20000.0);
    EXPECT_EQ(Params().fCouleur.Get(), B(mur)->GetCouleur(1));
    EXPECT_EQ(Params().fCalque.Get(), B(mur)->GetCalque());
    EXPECT_EQ(Params().fBase.Get(), base0);
    EXPECT_EQ(doc->ActiveToolCommand(), 1000);

    const uint32_t suivant = Mur({0, 300000, 0}, {500000, 300000, 0});
    ASSERT_NE(suivant, 0u);
    EXPECT_NEAR(B(suivant)->GetPtHaut(0).z - B(suivant)->GetPtBas(0).z, 270000.0, 1e-6);
}

// 31054 on a wall fills the block settings and opens their palette, which
// the program has no template for yet; the eyedropper stays active. An
// opening gives nothing.
TEST_F(Pipette, TheEyedropperTakesEverySettingOfTheKindPicked) {
    Params().fHauteur.Set(270000.0);
    Params().fLargeur.Set(20000.0);
    const uint32_t mur = Mur({0, 0, 0}, {500000, 0, 0});
    ASSERT_NE(mur, 0u);
    Params().fHauteur.Set(100000.0);
    Params().fLargeur.Set(10000.0);
    auto* pipette = Outil<FoncPipette>(31054);
    ASSERT_NE(pipette, nullptr);
    Clic(XPoint3(250000, 0, 0));
    (*driver)->Drain();
    EXPECT_NEAR(Params().fHauteur.Get(), 270000.0, 1e-6);
    EXPECT_NEAR(Params().fLargeur.Get(), 20000.0, 1e-6);
    EXPECT_EQ(Message(), "Command 32236 is not available yet.");
    EXPECT_EQ(doc->ActiveToolCommand(), 31054);
    EXPECT_EQ(pipette->GetNbClics(), 0);
    // No reference to the wall is left in the tool.
    EXPECT_EQ(pipette->GetLastPntC().GetId1(), 0u);

    // An opening picked under the cursor has no settings to give.
    maison::MurFenetre(*base, XPoint3(0, 600000, 0), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0));
    const std::vector<uint32_t> ouvertures = Vivants(ElemType::kOuv);
    ASSERT_FALSE(ouvertures.empty());
    Params().fHauteur.Set(1.0);
    pipette->fPickID = ouvertures.front();
    Clic(XPoint3(0, 600000, 0));
    (*driver)->Drain();
    EXPECT_EQ(Params().fHauteur.Get(), 1.0);
    EXPECT_EQ(pipette->fPickID, 0u);
}

// A 3D object gives its library entry and sizes to the object settings; a
// door or window frame is part of its opening and gives nothing: its entry
// numbers a frame library, not the object library.
TEST_F(Pipette, TheEyedropperTakesAnObjectsSettingsButNotAFramesOnes) {
    Acc3Param& a = *prefs->fAcc3Param;
    auto accessoire = [&](uint32_t flags, uint32_t bib, double dilatation) {
        Accessoire3D* e = base->Nouveau<Accessoire3D>();
        e->IElemBase(base, nullptr);
        e->FlagON(flags);
        e->SetBibID(bib);
        e->SetDirX(XVecteur3(1000.0 * dilatation, 0, 0));
        base->AjouterElement(e, 0, 0);
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    };
    const struct {
        uint32_t flags;
        uint32_t bib;
        uint32_t bibAttendue;
        double dilatationAttendue;
    } cas[] = {{Accessoire::kCadre, 2, 1, 1.0}, {0, 3, 3, 2.0}};
    auto* pipette = Outil<FoncPipette>(31054);
    ASSERT_NE(pipette, nullptr);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.flags);
        a.fAccessoire.Set(1u);
        a.fDilX.Set(1.0);
        pipette->fPickID = accessoire(c.flags, c.bib, 2.0);
        Clic(XPoint3(0, 900000, 0));
        (*driver)->Drain();
        EXPECT_EQ(a.fAccessoire.Get(), c.bibAttendue);
        EXPECT_NEAR(a.fDilX.Get(), c.dilatationAttendue, 1e-9);
        EXPECT_EQ(doc->ActiveToolCommand(), 31054);
    }
}

// 31055 on a red segment of layer 3: layer 3 in every block, the colour only
// in those of blocks, circles, contours, segments and texts.
TEST_F(Pipette, TheGeneralEyedropperGivesLayerToAllAndColourToSome) {
    SegParam& s = *prefs->fSegParam;
    s.fCalque.Set(uint16_t(3));
    s.fCouleur.Set(0xFF0000u);
    const uint32_t id = Segment({0, 0, 0}, {100000, 0, 0});
    ASSERT_NE(id, 0u);
    ElemBase* e = base->GetElem(id);
    const uint32_t rouge = e->GetCouleur(1);
    base->Unlock();
    for (Bloc& b : TousLesBlocs()) {
        b.p->fCalque.Set(uint16_t(1));
        if (b.couleur != nullptr)
            b.couleur->Set(7u);
    }
    Outil<FoncPipette>(31055);
    Clic(XPoint3(50000, 0, 0));
    const std::vector<Bloc> blocs = TousLesBlocs();
    for (size_t i = 0; i < blocs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocs[i].p->fCalque.Get(), 3);
    }
    for (EULong* c : {&prefs->fBlocParam->fCouleur, &prefs->fCercleParam->fCouleur, &prefs->fContourParam->fCouleur,
                      &prefs->fSegParam->fCouleur, &prefs->fTexteParam->fCouleur})
        EXPECT_EQ(c->Get(), rouge);
    EXPECT_EQ(prefs->fCotaParam->fCouleur.Get(), 7u);
    EXPECT_EQ(prefs->fPntBParam->fCouleur.Get(), 7u);
    EXPECT_EQ(doc->ActiveToolCommand(), 31055);
}

}  // namespace
