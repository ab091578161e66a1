// The block element: its edge visibility, its record in the native file, its
// children (openings, face meshes, junctions), its drawing and its picking.
#include <gtest/gtest.h>

#include <filesystem>

#include "BaseElements.h"
#include "database/CleanUp.h"
#include "database/DessinEnregistreur.h"
#include "database/ElemRelation.h"
#include "database/ProcDessin.h"
#include "database/ServicesBDD.h"
#include "elements/Bloc.h"
#include "elements/MultiFace.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"
#include "values/ElemParam.h"

using namespace elemtest;
using kiv::database::test::ConvertisseurInstalle;
using kiv::database::test::DessinEnregistreur;

namespace {

// Records the segments a visitor receives.
struct Segments : ProcDessin {
    using ProcDessin::ProcDessin;
    std::vector<std::pair<XPoint3, XPoint3>> recus;
    // Keeps the segments in order of arrival, which the drawing test checks. Returning 0 lets the
    // walk go on to the next one.
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        recus.emplace_back(a, b);
        return 0;
    }
};

TEST(Bloc, VisibilityWordSaysWhichEdgesAreDrawn) {
    // This constructor numbers the corners clockwise from above: B1 is (0, 200, 0) and B3 (100, 0,
    // 0), so B0-B1 runs along y. It sets 18 visibility bits where IBloc below sets 20; in both,
    // the low twelve stand for the edges.
    Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
    EXPECT_EQ(b.GetVisibilite(), 0x3ffffu);
    ExpectPoint(b.GetPtBasStocke(1), 0, 200, 0);
    ExpectPoint(b.GetPtHautStocke(3), 100, 0, 300);
    uint32_t d[12];
    uint32_t f[12];
    EXPECT_EQ(b.GetSegIndice(d, f), 12u);
    Bloc c;
    XPoint3 bas[4];
    XPoint3 haut[4];
    b.GetPtBasHaut(bas, haut);
    c.IBloc(bas, haut, nullptr, nullptr, 9);
    EXPECT_EQ(c.GetVisibilite(), 0xfffffu);
    EXPECT_EQ(c.GetComposition(), 9u);
    EXPECT_EQ(c.GetSegIndice(d, f), 12u);
    c.VisibiliteOFF(0xFFFFFFFF);
    EXPECT_EQ(c.GetSegIndice(d, f), 0u);
    // Bit 8 is T0-T1. The visible pairs are packed from index 0 instead of keeping their places,
    // so only as many entries as the returned count may be read.
    c.VisibiliteON(0x100);
    ASSERT_EQ(c.GetSegIndice(d, f), 1u);
    EXPECT_EQ(d[0], 4u);
    EXPECT_EQ(f[0], 5u);
    c.VisibiliteOFF(0xFFFFFFFF);
    c.VisibiliteON(0x10);
    // The whole mask must be set: with bit 4 alone, 0x30 (bits 4 and 5) is refused.
    EXPECT_FALSE(c.VisibiliteIs(0x30));
    EXPECT_TRUE(c.VisibiliteIs(0x10));

    struct Cas {
        int16_t face;
        uint32_t reste;
    };
    // Hiding a face clears its four edge bits. Face 0 has edges 0, 4, 5 and 8, so 0x131 goes and
    // 0xECE remains; face 3 has edges 3, 4, 7 and 11, so 0x898 goes and 0x767 remains. An edge is
    // shared by two faces, so the neighbours lose it too. 6 and -1 are no faces and change
    // nothing.
    for (const Cas& cas : {Cas{0, 0xECE}, Cas{3, 0x767}, Cas{4, 0xFF0}, Cas{5, 0x0FF}, Cas{6, 0xFFF}, Cas{-1, 0xFFF}}) {
        SCOPED_TRACE(cas.face);
        Bloc v;
        v.VisibiliteOFF(0xFFFFFFFF);
        v.VisibiliteON(0xFFF);
        v.VisibiliteFaceOFF(cas.face);
        EXPECT_EQ(v.GetVisibilite(), cas.reste);
        v.VisibiliteFaceON(cas.face);
        EXPECT_EQ(v.GetVisibilite(), 0xFFFu);
    }
}

TEST(Bloc, DrawingThroughAVisitorFollowsTheVisibilityWord) {
    Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
    b.VisibiliteOFF(0xFFFFFFFF);
    Segments aucun;
    b.DoTrace(aucun);
    EXPECT_TRUE(aucun.recus.empty());
    // Bits 1 (B1-B2), 8 (T0-T1) and 4 (B0-T0): bottom ring, top ring, verticals.
    b.VisibiliteON(0x112);
    Segments trois;
    // Segments come out ring by ring and not by bit number: edge 1, then 8, then the vertical 4.
    b.DoTrace(trois);
    ASSERT_EQ(trois.recus.size(), 3u);
    EXPECT_EQ(trois.recus[0].first, b.GetPtBasStocke(1));
    EXPECT_EQ(trois.recus[1].first, b.GetPtHautStocke(0));
    EXPECT_EQ(trois.recus[2].second, b.GetPtHautStocke(0));
    // A selected block is exploded whole, through the perspective run.
    struct Run : HeadlessServicesBlocPers {
        int appels = 0;
        int16_t DoSegFac34(Bloc&, ProcAction& v) override {
            ++appels;
            // A segment that is not an edge of the block, so its origin can be recognised in what
            // the visitor received.
            v.ActionSeg(XPoint3(1, 1, 1), XPoint3(2, 2, 2));
            return 0;
        }
    } run;
    SetServicesBlocPers(&run);
    // With this flag DoTrace leaves the walk to DoSegFac34, and the visibility word, still 0x112,
    // plays no part: one segment arrives instead of three.
    b.FlagON(ElemFlag::kSelection);
    Segments selection;
    b.DoTrace(selection);
    // The installed service is a local object, so it is taken out before it goes out of scope.
    SetServicesBlocPers(nullptr);
    EXPECT_EQ(run.appels, 1);
    ASSERT_EQ(selection.recus.size(), 1u);
    EXPECT_EQ(selection.recus[0].first, XPoint3(1, 1, 1));
}

TEST(Bloc, ASelectedBlockInAPlanShowsItsBoxBeforeItsEdges) {
    // The preference that outlines selected elements, and the box drawing,
    // noted on the context.
    struct Preference : kiv::database::HeadlessServicesTrace {
        uint32_t CouleurSelection() override { return 0xFF00FF; }
        bool BoiteSelection() override { return true; }
    } preference;
    struct Boites : kiv::database::HeadlessServicesBDD {
        // Logs the box as a pen call with values the block's own drawing does not use here, so
        // that its place in the sequence can be read. Convertir gets the recorder back from the
        // TDessin.
        void TraceBoite(TDessin* d, const XPoint3&, const XPoint3&) override {
            DessinEnregistreur::Convertir(d)->SelectPen(9, 9, 0);
        }
    } boites;
    kiv::database::SetServicesTrace(&preference);
    kiv::database::SetServicesBDD(&boites);
    ConvertisseurInstalle convertisseur;
    DessinEnregistreur dessin;
    Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
    b.FlagON(ElemFlag::kInitial | ElemFlag::kSelection);
    // This setting makes the view a plan. The selection pen comes first, then the box, then the
    // block, so the edges are drawn after the box.
    dessin.projVerticale = true;
    b.Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.appels, (std::vector<std::string>{"pen 0 0 FF00FF", "pen 9 9 000000", "bloc"}));
    // Outside a plan view the box is not drawn.
    dessin.appels.clear();
    dessin.projVerticale = false;
    b.Trace(dessin.AsTDessin());
    EXPECT_EQ(dessin.appels, (std::vector<std::string>{"pen 0 0 FF00FF", "bloc"}));
    kiv::database::SetServicesBDD(nullptr);
    kiv::database::SetServicesTrace(nullptr);
    // Without all six display bits nothing is drawn.
    dessin.appels.clear();
    // Taking away kDansClip alone is enough: Trace stops before it even selects a pen.
    b.FlagOFF(ElemFlag::kDansClip);
    b.Trace(dessin.AsTDessin());
    EXPECT_TRUE(dessin.appels.empty());
}

TEST(Bloc, PickingDistancesAndNearestPoints) {
    Bloc b(XPoint3(0, 0, 0), XPoint3(1000, 400, 300));
    b.FlagON(ElemFlag::kBoiteACalculer);
    // The answer is hit or miss and not a true distance: 0 inside the box or within a small
    // margin, 2e20 beyond. Half a unit above the top is a hit and two units is a miss, so the
    // margin lies between the two.
    XPoint3 dehors(500, 200, 300.5);
    EXPECT_EQ(b.DistPtElem(&dehors), 0.0);
    XPoint3 loin(500, 200, 302);
    EXPECT_EQ(b.DistPtElem(&loin), 2e20);
    XPoint3 dedans(10, 10, 10);
    EXPECT_EQ(b.DistPtElem(&dedans), 0.0);
    XPoint3 cote(1000.5, 200, 150);
    EXPECT_EQ(b.DistPtElem(&cote), 0.0);
    XPoint3 centre(500, 200, 150);
    EXPECT_EQ(b.CoinProche(&centre), 26u);
    // Halfway between B0 (0) and the midpoint of edge B0-B1 (8): the lower.
    XPoint3 milieu(0, 100, 0);
    // B0 is at y = 0 and the edge midpoint at y = 200, both 100 away. An upward search that also
    // replaced its candidate on equal distance would answer 8.
    EXPECT_EQ(b.CoinProche(&milieu), 0u);
    XPoint3 pres(990, 390, 290);
    // The nearest corner is (1000, 400, 300), T2, numbered 4 + 2 = 6.
    EXPECT_EQ(b.CoinProche8(&pres), 6u);
    XPoint3 p(1, 2, 3);
    b.PointProche(&p);
    EXPECT_EQ(p, XPoint3(1, 2, 3));
}

TEST(Bloc, InASelectionVolumeWithAtLeastFourCorners) {
    // The volume holds the points below a height.
    struct Volume : HeadlessServicesBlocPers {
        double z = 0;
        int32_t ExactVoirP(EqListe*, const XPoint3& p) override { return p.z <= z ? kCA : kVI; }
    } volume;
    SetServicesBlocPers(&volume);
    Bloc b(XPoint3(0, 0, 0), XPoint3(1000, 400, 300));
    // This address is no EqListe. It only has to be non-null, and works because the service above
    // ignores it; code that read through it would break the test.
    auto* masques = reinterpret_cast<EqListe*>(&volume);
    // With z = 0 the four bottom corners are in and the four top ones out, which is just enough.
    // Raising B0 to 10 leaves three, and the block is out.
    EXPECT_TRUE(b.IsIn(masques));
    b.SetPtBas(XPoint3(0, 0, 10), 0);
    EXPECT_FALSE(b.IsIn(masques));
    EXPECT_FALSE(b.IsIn(nullptr));
    SetServicesBlocPers(nullptr);
}

class BlocBase : public BaseElements {
protected:
    // Builds a wall from a history, so that it can be replayed. The points a and b are the ends of
    // its axis, with the width of 200 split between both sides: from (0, 0, 0) to (1000, 0, 0) the
    // long faces lie at y = 100 and y = -100. `code` starts at 99 so that a result left unwritten
    // fails.
    uint32_t Mur(XPoint3 a, XPoint3 b) {
        int16_t code = 99;
        const uint32_t id = Histo<Bloc>(1000, {Pnt::Libre(a), Pnt::Libre(b), Pnt::Vecteur({0, 0, 1000})},
                                        {200, 0, 300, 2, 0, 1, 0}, &code);
        EXPECT_EQ(code, 0);
        return id;
    }
    // The cast is unchecked, so `id` must name a block. The base is unlocked before the pointer is
    // returned, and the tests fetch the block again for each call instead of keeping it.
    Bloc* B(uint32_t id) {
        auto* b = static_cast<Bloc*>(base->GetElem(id));
        base->Unlock();
        return b;
    }
    template <class R>
    uint32_t Jonction(uint32_t pere, uint32_t mere, int16_t f1, int16_t f2) {
        // Only the initialiser that suits R is compiled. The identifier is read once the junction
        // is in the base, then both walls refresh their family, since the junction names them
        // both.
        R* r = base->Nouveau<R>();
        if constexpr (std::is_same_v<R, RaccordT>) r->IRaccordT(base.get(), nullptr, pere, mere, f1, f2);
        if constexpr (std::is_same_v<R, RaccordL>) r->IRaccordL(base.get(), nullptr, pere, mere, f1, f2);
        EXPECT_EQ(base->AjouterElement(r, 0, 0), 0);
        const uint32_t id = r->GetID();
        base->Unlock();
        B(pere)->MiseAJourFamille(0);
        B(mere)->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
    uint32_t Maille(uint32_t bloc, int16_t face) {
        // The mesh names one parent only, so a single family is refreshed, against two for a
        // junction.
        MultiFace* m = base->Nouveau<MultiFace>();
        m->IElemBase(base.get(), nullptr);
        m->SetTypeMF(face);
        m->SetIDPere(bloc);
        EXPECT_EQ(base->AjouterElement(m, 0, 0), 0);
        const uint32_t id = m->GetID();
        base->Unlock();
        B(bloc)->MiseAJourFamille(0);
        base->Unlock();
        return id;
    }
};

TEST_F(BlocBase, JunctionLookupHonoursTheMotherSideFlag) {
    const uint32_t a = Mur({0, 0, 0}, {1000, 0, 0});
    const uint32_t b = Mur({1000, -100, 0}, {1000, 1000, 0});
    const uint32_t c = Mur({0, 2000, 0}, {0, 3000, 0});
    // Wall b is the mother in both junctions, with the T on its face 3 and the L on its face 0, so
    // any difference between the lookups comes from the junction type.
    const uint32_t t = Jonction<RaccordT>(a, b, 1, 3);
    const uint32_t l = Jonction<RaccordL>(c, b, 2, 0);
    ElemBase* j = nullptr;
    // The T junction reaches b only as its mother: found with the flag.
    EXPECT_EQ(B(b)->GetEnfantRaccord(3, &j, 0), 0);
    EXPECT_EQ(B(b)->GetEnfantRaccord(3, &j, 1), ElemType::kRaccordT);
    EXPECT_EQ(j->GetID(), t);
    // An L junction is found from both sides without it.
    EXPECT_EQ(B(b)->GetEnfantRaccord(0, &j, 0), ElemType::kRaccordL);
    EXPECT_EQ(j->GetID(), l);
    EXPECT_EQ(B(a)->GetEnfantRaccord(1, &j, 0), ElemType::kRaccordT);
    // The flag widens the search to the mother side, not to other faces: nothing joins face 2 of
    // a.
    EXPECT_EQ(B(a)->GetEnfantRaccord(2, &j, 1), 0);
    // The count includes the T although b is its mother, with no flag to pass, and leaves out the
    // L on face 0.
    EXPECT_EQ(B(b)->GetNbEnfantRacT(3), 1u);
    EXPECT_EQ(B(b)->GetNbEnfantRacT(0), 0u);
    base->Unlock();
}

TEST_F(BlocBase, ColourGoesToTheFaceMeshesAndTheFamilyRevivesTogether) {
    const uint32_t a = Mur({0, 0, 0}, {1000, 0, 0});
    const uint32_t m = Maille(a, 2);
    EXPECT_EQ(B(a)->GetEnfantMultiFace(2)->GetID(), m);
    EXPECT_EQ(B(a)->GetEnfantMultiFace(3), nullptr);
    EXPECT_EQ(B(a)->GetNbOuverture(), 0u);
    EXPECT_EQ(B(a)->GetFirstOuverture(), nullptr);
    B(a)->SetCouleur(0xABCDEF);
    EXPECT_EQ(static_cast<MultiFace*>(base->GetElem(m))->GetCouleurStockee(), 0xABCDEFu);
    base->Unlock();
    // A dead child that is still in the block's chain (killing it would
    // take it out).
    B(a)->Tuer(5);
    // Dead and living are separate flags, so both are changed to imitate a dead child. Ressuciter
    // then has to reach the mesh through the block's chain.
    base->GetElem(m)->FlagON(ElemFlag::kMort);
    base->GetElem(m)->FlagOFF(ElemFlag::kVivant);
    base->Unlock();
    B(a)->Ressuciter();
    EXPECT_FALSE(B(a)->Is(ElemFlag::kMort));
    EXPECT_FALSE(base->GetElem(m)->Is(ElemFlag::kMort));
    base->Unlock();
}

TEST_F(BlocBase, ParametersReportTheSizesCompositionAndColour) {
    const uint32_t a = Mur({0, 0, 0}, {1000, 0, 0});
    B(a)->SetComposition(12);
    // The qualified name calls the base class version, which skips the block's forwarding of the
    // colour to its face meshes.
    B(a)->Element3D::SetCouleur(77);
    BlocParam p;
    B(a)->GetVElemParam(&p);
    EXPECT_EQ(p.fEntier1, 12);
    EXPECT_EQ(p.fHauteur.Get(), 300);
    EXPECT_EQ(p.fLongueur.Get(), 1000);
    EXPECT_EQ(p.fLargeur.Get(), 200);
    EXPECT_EQ(p.fCouleur.Get(), 77u);
    // The transparency byte becomes the transparent flag.
    p.fTransparent = 1;
    Bloc n;
    n.IBloc(base.get(), &p);
    EXPECT_TRUE(n.Is(ElemFlag::kTransparent));
}

TEST_F(BlocBase, CleanUpRemovesFaceMeshesWithoutAJunctionAndTheJunctionHidesItsFace) {
    const uint32_t a = Mur({0, 0, 0}, {1000, 0, 0});
    const uint32_t b = Mur({1000, -100, 0}, {1000, 1000, 0});
    Jonction<RaccordL>(a, b, 1, 3);
    Maille(a, 1);
    Maille(a, 2);
    // The edges are hidden beforehand, so finding them visible below shows that the clean-up
    // turned them on again.
    B(a)->VisibiliteOFF(0xFFF);
    const std::filesystem::path rapport = std::filesystem::temp_directory_path() / "kiv-bloc-cleanup.txt";
    CleanUp(base.get(), rapport);
    std::filesystem::remove(rapport);
    // The mesh on face 2, which no junction joins, is gone (the clean-up
    // compacts the database); the one on the joined face 1 stays.
    std::vector<int16_t> faces;
    // Identifiers run from 1 to GetNbElem inclusive. The scan goes by type, because identifiers
    // noted before the compaction may no longer name the same elements.
    for (uint32_t id = 1; id <= base->GetNbElem(); ++id) {
        ElemBase* e = base->GetElem(id);
        if (e->GetType() == ElemType::kMultiFace && !e->Is(ElemFlag::kMort))
            faces.push_back(static_cast<MultiFace*>(e)->GetTypeMF());
    }
    base->Unlock();
    EXPECT_EQ(faces, std::vector<int16_t>{1});
    // Every edge is shown again, then the live junction, replayed with the
    // histories, hides the face it joins.
    EXPECT_TRUE(B(a)->VisibiliteIs(Bloc::kVisibiliteTout & ~Bloc::BitsFace(1)));
    // Face 1 is bounded by edges 1, 5, 6 and 9, which must all be hidden; the check before this
    // one covers the other bits.
    EXPECT_EQ(B(a)->GetVisibilite() & Bloc::BitsFace(1), 0u);
}

class FichierBloc : public BlocBase, protected ScratchKivFile {
protected:
    FichierBloc() : ScratchKivFile("kiv-bloc", "data.kiv") {}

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
        // ReadListe starts after the tag, so the tag is consumed here. The result is returned
        // unchecked, which lets the truncation test expect a failure.
        uint32_t tag = 0;
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    using ScratchKivFile::SetBytes;
    using ScratchKivFile::Truncate;
};

TEST_F(FichierBloc, RecordReadsBackByteExactAndReplays) {
    const uint32_t a = Mur({0, 0, 0}, {1000, 0, 0});
    // Four different bytes, so a wrong byte order would show in the file.
    B(a)->SetComposition(0x01020304);
    B(a)->VisibiliteFaceOFF(0);
    int32_t taille = 0;
    base->DoNeedDataDiskSpace(taille);
    const std::vector<unsigned char> octets = Ecrire(*base);
    ASSERT_EQ(int32_t(octets.size()), taille);
    // Element3D part (84), eight corners B0 T0 B1 T1 ... (192), composition,
    // visibility, then the history of 3 points and 7 values.
    const size_t histo = 12 + 3 * 68 + 7 * 8;
    // The record starts at offset 12, and its three header words are counted in the 84 bytes. The
    // length word leaves out the first two: the history takes 12 + 204 + 56 = 272 bytes, so the
    // length is 84 + 200 + 272 - 8 = 548.
    EXPECT_EQ(Lit32LE(octets, 12), uint32_t(ElemType::kBloc));
    EXPECT_EQ(Lit32LE(octets, 16), uint32_t(84 + 200 + histo - 8));
    EXPECT_EQ(Lit32LE(octets, 20), Bloc::kTailleOrigine + histo);
    EXPECT_EQ(LitDoubleLE(octets, 12 + 84 + 8), 100.0);        // B0.y
    EXPECT_EQ(LitDoubleLE(octets, 12 + 84 + 24 + 16), 300.0);  // T0.z
    EXPECT_EQ(LitDoubleLE(octets, 12 + 84 + 48), 1000.0);      // B1.x
    EXPECT_EQ(Lit32LE(octets, 12 + 84 + 192), 0x01020304u);
    // Hiding face 0 took away bits 0, 4, 5 and 8 from the 18 set by the history, leaving 0x3FECE.
    EXPECT_EQ(Lit32LE(octets, 12 + 84 + 196), 0x3ffffu & ~0x131u);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    auto* r = static_cast<Bloc*>(retour.GetElem(a));
    ASSERT_EQ(r->GetType(), ElemType::kBloc);
    EXPECT_EQ(r->GetComposition(), 0x01020304u);
    EXPECT_FALSE(r->VisibiliteIs(0x1));
    retour.Unlock();
    // With the first file gone, the bytes compared can only come from the second write. That write
    // has to precede the replay, which resets the visibility word and would change the record.
    std::filesystem::remove(path);
    EXPECT_EQ(Ecrire(retour), octets);
    // Replayed, it shows every edge again and keeps its corners.
    r = static_cast<Bloc*>(retour.GetElem(a));
    EXPECT_EQ(r->ExecuteHistos(), 0);
    EXPECT_EQ(r->GetVisibilite(), Bloc::kVisibiliteTout);
    ExpectPoint(r->GetPtHautStocke(2), 1000, -100, 300);
    retour.Unlock();
}

TEST_F(FichierBloc, TruncatedRecordsAreRefused) {
    Mur({0, 0, 0}, {1000, 0, 0});
    const std::vector<unsigned char> octets = Ecrire(*base);
    // The cuts fall 4 bytes into the fifth corner (the first four take 96), in the middle of the
    // composition word at 192, and two bytes before the end.
    for (size_t coupe : {size_t(12 + 84 + 100), size_t(12 + 84 + 194), octets.size() - 2}) {
        SCOPED_TRACE(coupe);
        Truncate(coupe);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        EXPECT_NE(Lire(retour), 0);
        // The cuts grow, so the whole file is put back; otherwise the next cut would start from
        // one that is already too short.
        SetBytes(octets);
    }
}

}  // namespace
