/*
 * Checks element records first alone on the stack, then inside a database, against exact values
 * for flags, links, histories and stored bytes. The database tests add elements with Ajoute, keep
 * the id it returns, and fetch the record again with Seg or GetElem. Family tests set father or
 * mother ids first and then call MiseAJourFamille, because the chain of children is built from
 * those ids. Work on database elements is closed with Unlock on the base, and layer lists have an
 * Unlock of their own.
 */
#include "database/ElemBase.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "FakeElements.h"

using namespace dbtest;

TEST(ElemBaseRecord, NewRecordDefaults) {
    SegTest e;
    EXPECT_EQ(e.GetTaille(), sizeof(SegTest));
    EXPECT_EQ(e.GetFlags(), 0u);
    EXPECT_TRUE(e.GetDrawingFlagPtr()->IsOn(1));
    EXPECT_FALSE(e.GetDrawingFlagPtr()->IsOn(2));
    EXPECT_EQ(e.GetTexture(), 0);
    EXPECT_TRUE(e.EstVide());  // both corners equal
    TEBTest t;
    EXPECT_EQ(t.GetBrosse(), 1u);
    ElemBase b;
    EXPECT_EQ(b.GetHistoriquePos(), -1);
    EXPECT_EQ(b.GetType(), 0);
    // The base class has no points or faces, so its geometry queries answer with fixed values: the
    // largest signed 32-bit integer as distance, -1 as index, and the z axis as normal.
    EXPECT_EQ(b.DistPtElem(nullptr), 2147483647.0);
    XPoint3 p(1, 2, 3);
    EXPECT_EQ(b.GetPt(&p, 1), -1);
    EXPECT_EQ(b.FaceProche(&p, nullptr, 0), -1);
    EXPECT_EQ(b.GetNormal(0), XVecteur3(0, 0, 1));
}

TEST(ElemBaseRecord, InitialiserStampsTheElement) {
    BaseDD base;
    base.SetNOFonc(7);
    SegTest e;
    e.IElemBase(&base, nullptr);
    // The whole flag word is compared, so a change to any starting flag shows up here. The birth
    // number below is the 7 given to the base beforehand.
    EXPECT_EQ(e.GetFlags(), 0x697F2u);
    EXPECT_EQ(e.GetNaissance(), 7u);
    EXPECT_EQ(e.GetBase(), &base);
    EXPECT_FALSE(e.HasHistorique());
}

TEST(ElemBaseRecord, SameLineTypeWeightOrBrushDoesNotMarkTheDisplayList) {
    TEBTest e;
    // These three values equal the ones a new element already holds, so the setters must leave the
    // display list flag alone.
    e.SetTexture(0);
    e.SetEpaisseur(0);
    e.SetBrosse(1);
    EXPECT_FALSE(e.Is(ElemFlag::kListeGL));
    e.SetTexture(3);
    EXPECT_TRUE(e.Is(ElemFlag::kListeGL));
    EXPECT_EQ(e.GetTexture(), 3);
    // The flag is cleared so that the next check can only pass through the brush change, not
    // through the earlier texture change.
    e.FlagOFF(ElemFlag::kListeGL);
    e.SetBrosse(4);
    EXPECT_TRUE(e.Is(ElemFlag::kListeGL));
}

TEST(ElemBaseRecord, BoxRadiusIsTheSumOfHalfExtents) {
    SegTest e;
    e.Set({0, 0, 0}, {100, 100, 0});
    e.FlagON(ElemFlag::kBoiteACalculer);
    XPoint3 c;
    double r = 0;
    EXPECT_EQ(e.GetCentreRayonEncombrement(&c, &r), 1);
    EXPECT_EQ(c, XPoint3(50, 50, 0));
    // The half extents are 50, 50 and 0, and their sum is 100. The half diagonal would be about
    // 70.7, so this radius is larger than the tightest sphere around the box.
    EXPECT_EQ(r, 100.0);
    EXPECT_FALSE(e.EstVide());
}

TEST(ElemBaseRecord, FlagOperations) {
    ElemBase e;
    e.FlagON(0x3);
    EXPECT_TRUE(e.Is(0x3));
    e.FlagONOFF(0x1);
    // Bit 0x1 was on and is now off, leaving 0x2. Is(0x3) then fails, which shows that Is wants
    // every bit of its mask and not just one of them.
    EXPECT_FALSE(e.Is(0x3));
    e.SetFlag(0x100, true);
    EXPECT_TRUE(e.Is(0x102));
    e.Modified();
    EXPECT_TRUE(e.Is(ElemFlag::kModifie));
}

TEST(ElemBaseRecord, NearestSegmentWithoutADevice) {
    SegTest e;
    e.Set({0, 0, 0}, {100, 0, 0});
    XPoint3 p(50, 10, 0);
    EXPECT_EQ(e.SegProche(&p, nullptr), 0);
    ElemBase none;
    EXPECT_EQ(none.SegProche(&p, nullptr), -1);
}

TEST(ElemBaseRecord, DumpLine) {
    SegTest e;
    e.SetID(3);
    e.SetIDPere(1);
    // The highest and lowest bits are set so that the binary column must show all 32 digits, with
    // the zeros between them kept.
    e.FlagON(0x80000001);
    char buf[512] = {};
    FILE* out = fmemopen(buf, sizeof buf, "w");
    e.PrintElem(out);
    // The stream is buffered, so it has to be closed before buf is read.
    std::fclose(out);
    std::string line = buf;
    EXPECT_NE(line.find("SegTest\t"), std::string::npos);
    // Both ids are right-aligned in six columns: five spaces and one digit.
    EXPECT_NE(line.find("     3\t     1\t"), std::string::npos);
    EXPECT_NE(line.find("80000001\t10000000000000000000000000000001\t"), std::string::npos);
}

// --- families and layers, in a database ---

TEST_F(BaseTest, ChildReportsItsTopmostFathersLayerAndDrawingSet) {
    uint32_t top = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t mid = Ajoute({0, 0, 0}, {2, 0, 0});
    uint32_t low = Ajoute({0, 0, 0}, {3, 0, 0});
    Seg(top)->SetCalque(2);
    Seg(top)->SetDrawingFlag(5, 1);
    Seg(mid)->SetIDPere(top);
    Seg(low)->SetIDPere(mid);
    Seg(low)->SetCalque(1);
    // The climb goes from low to mid to top and returns the layer of top, 2, although low has its
    // own layer 1.
    EXPECT_EQ(Seg(low)->GetCalque(), 2);
    EXPECT_TRUE(Seg(low)->GetDrawingFlag().IsOn(5));
    // GetDrawingFlagPtr gives the element's own set, while GetDrawingFlag gives that of the
    // topmost father. Flag 5 was set on top only.
    EXPECT_FALSE(Seg(low)->GetDrawingFlagPtr()->IsOn(5));
    // A father that does not exist: the element's own values.
    Seg(mid)->SetIDPere(99);
    // The break is at the second step: low still has mid as father, but the father of mid is
    // missing. The answer is still the layer of low.
    EXPECT_EQ(Seg(low)->GetCalque(), 1);
    // Fathers that loop do not hang.
    Seg(mid)->SetIDPere(low);
    Seg(low)->SetIDPere(mid);
    // No value is compared, since two elements that are each other's father have no topmost one.
    // Returning at all is the result.
    Seg(low)->GetCalque();
    base->Unlock();
}

TEST_F(BaseTest, LayerStatesReachTheElementFlags) {
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    LCalque* layers = base->GetListeCalque();
    struct Cas {
        int16_t state;
        bool shown;
        bool active;
    } cases[] = {{ECalque::kActif, true, true}, {ECalque::kVisible, true, false}, {ECalque::kCache, false, false}};
    for (const Cas& c : cases) {
        layers->GetCalque(1)->SetState(c.state);
        layers->Unlock();
        SegTest* e = Seg(a);
        // Selection is raised again in each round, because UpdateCalque takes it away when the
        // layer is not active.
        e->FlagON(ElemFlag::kSelection);
        e->UpdateCalque();
        EXPECT_EQ(e->Is(ElemFlag::kCalqueAffiche), c.shown) << c.state;
        EXPECT_EQ(e->Is(ElemFlag::kCalqueActif), c.active) << c.state;
        EXPECT_EQ(e->Is(ElemFlag::kSelection), c.active) << c.state;
    }
    // No such layer: shown and active.
    Seg(a)->SetCalque(40);
    // The last round left both flags off, and UpdateCalque is not called here, so SetCalque itself
    // must have refreshed them.
    EXPECT_TRUE(Seg(a)->Is(ElemFlag::kCalqueAffiche | ElemFlag::kCalqueActif));
    base->Unlock();
}

TEST_F(BaseTest, ChildChainAndKilling) {
    // Father 1 with children 2, 3, 4 (3 by its mother link).
    uint32_t f = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t c2 = Ajoute({0, 0, 0}, {2, 0, 0});
    uint32_t c3 = Ajoute({0, 0, 0}, {3, 0, 0});
    uint32_t c4 = Ajoute({0, 0, 0}, {4, 0, 0});
    Seg(c2)->SetIDPere(f);
    Seg(c3)->SetIDMere(f);
    Seg(c4)->SetIDPere(f);
    // Builds the chain from the father and mother ids. Until this call the children name their
    // father, but he does not lead to them.
    Seg(f)->MiseAJourFamille(0);
    SegTest* father = Seg(f);
    EXPECT_EQ(father->GetIDFils(), c2);
    // Which link leads on depends on how the child belongs to the family. Child c2 has f as
    // father, so its P link names c3; c3 has f as mother, so its M link names c4.
    EXPECT_EQ(Seg(c2)->GetIDFrereP(), c3);
    EXPECT_EQ(Seg(c3)->GetIDFrereM(), c4);
    EXPECT_EQ(father->GetLastEnfantID(), c4);
    // The count includes the father himself: 1 + 3 children = 4.
    EXPECT_EQ(father->GetNbElemFamille(), 4u);
    EXPECT_EQ(father->GetTailleFamille(), 4 * Seg(c2)->GetTaille());
    EXPECT_TRUE(father->IsChefDeFamille());

    // Killing the middle child relinks the chain around it.
    Seg(c3)->Tuer(9);
    EXPECT_EQ(Seg(c2)->GetIDFrereP(), c4);
    EXPECT_EQ(Seg(c3)->GetIDFrereM(), c4);  // its own links stay
    EXPECT_EQ(Seg(c3)->GetDeces(), 9u);
    EXPECT_FALSE(Seg(c3)->Is(ElemFlag::kVivant));
    // Killing again with op 0 keeps the death number; reviving keeps it too.
    Seg(c3)->Tuer(0);
    EXPECT_EQ(Seg(c3)->GetDeces(), 9u);
    Seg(c3)->Ressuciter();
    EXPECT_FALSE(Seg(c3)->Is(ElemFlag::kMort));
    EXPECT_EQ(Seg(c3)->GetDeces(), 9u);
    // A rebuilt chain skips records whose death number is not 0.
    Seg(f)->MiseAJourFamille(0);
    // Child c3 is alive again but still carries death number 9, so c2 keeps pointing past it to
    // c4.
    EXPECT_EQ(Seg(c2)->GetIDFrereP(), c4);

    // Killing an element its father's chain does not contain changes
    // nothing in the chain.
    uint32_t stray = Ajoute({0, 0, 0}, {5, 0, 0});
    // The stray names f as father, but MiseAJourFamille is not run again, so the chain never gets
    // it.
    Seg(stray)->SetIDPere(f);
    Seg(stray)->Tuer(10);
    EXPECT_EQ(Seg(f)->GetIDFils(), c2);
    EXPECT_EQ(Seg(c2)->GetIDFrereP(), c4);
    EXPECT_EQ(Seg(c4)->GetIDFrereP(), 0u);

    // The first child killed: the father's first child moves on.
    Seg(f)->TuerFamille(11);
    EXPECT_TRUE(Seg(c2)->Is(ElemFlag::kMort));
    EXPECT_TRUE(Seg(c4)->Is(ElemFlag::kMort));
    EXPECT_EQ(Seg(c4)->GetDeces(), 11u);
    base->Unlock();
}

TEST_F(BaseTest, ChildrenByType) {
    uint32_t f = Ajoute({0, 0, 0}, {1, 0, 0});
    ActionTest* a = base->Nouveau<ActionTest>();
    a->IElemBase(base, nullptr);
    a->SetIDPere(f);
    base->AjouterElement(a, 0, 0);
    uint32_t s = Ajoute({0, 0, 0}, {2, 0, 0});
    Seg(s)->SetIDPere(f);
    Seg(f)->MiseAJourFamille(0);
    // The action comes before the segment in the chain, so the search by type has to step over it.
    EXPECT_EQ(Seg(f)->GetFirstEnfant(kTypeSeg)->GetID(), s);
    EXPECT_EQ(Seg(f)->GetFirstEnfant(kTypeAction)->GetID(), 2u);
    // The search goes on from the given child, passes the segment and ends with null at the end of
    // the chain.
    EXPECT_EQ(Seg(f)->GetNextEnfant(Seg(f)->GetFirstEnfant(kTypeAction), kTypeAction), nullptr);
    base->Unlock();
}

TEST_F(BaseTest, EffaceHistOnAReplayElementKillsItsFamily) {
    ActionTest* a = base->Nouveau<ActionTest>();
    a->IElemBase(base, nullptr);
    base->AjouterElement(a, 0, 0);
    uint32_t child = Ajoute({0, 0, 0}, {1, 0, 0});
    Seg(child)->SetIDPere(1);
    base->GetElem(1)->MiseAJourFamille(0);
    base->GetElem(1)->EffaceHist(5);
    EXPECT_TRUE(base->GetElem(1)->Is(ElemFlag::kMort));
    EXPECT_TRUE(Seg(child)->Is(ElemFlag::kMort));
    // A generated part keeps its history.
    uint32_t gen = Ajoute({0, 0, 0}, {0, 0, 0}, {{0, 0}});
    Seg(gen)->FlagON(ElemFlag::kPartieGeneree);
    Seg(gen)->EffaceHist(5);
    EXPECT_TRUE(Seg(gen)->HasHistorique());
    base->Unlock();
}

TEST_F(BaseTest, HistoryPlaceAndFailedReplay) {
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    SegTest* e = Seg(a);
    Historique* h = nullptr;
    // The answer is 1 when the element has no history, against 0 when it has one. The pointer is
    // filled in either case, with the place just behind the fixed part.
    EXPECT_EQ(e->GetHistorique(&h), 1);
    EXPECT_EQ(reinterpret_cast<char*>(h), reinterpret_cast<char*>(e) + sizeof(SegTest));
    EXPECT_EQ(e->GetTailleHistorique(), 0u);
    // No room behind the fixed part: refused.
    EXPECT_EQ(e->GetNewHistorique(&h, 1, 1, 0), -1);
    EXPECT_FALSE(e->HasHistorique());
    base->Unlock();

    // Room for the history is reserved when the record is created. The counts 1 and 0 are the same
    // ones passed to GetNewHistorique below, which is why it succeeds here.
    SegTest* f = base->Nouveau<SegTest>(1, 0);
    f->IElemBase(base, nullptr);
    ASSERT_EQ(f->GetNewHistorique(&h, 666, 1, 0), 0);
    EXPECT_EQ(f->GetTailleHistorique(), Historique::TailleMemoire(1, 0));
    // Replaying operation 666 fails with -5, and the failure also removes the history from the
    // element.
    EXPECT_EQ(f->ExecuteHistos(), -5);
    EXPECT_FALSE(f->HasHistorique());
    base->AjouterElement(f, 0, 0);
    base->Unlock();
}

TEST_F(BaseTest, LargeHistoriesReplayThroughTheirOwnBlock) {
    std::vector<std::pair<uint32_t, int32_t>> refs(150, {0, 0});
    uint32_t id = Ajoute({1, 2, 3}, {4, 5, 6}, refs);
    SegTest* e = Seg(id);
    EXPECT_TRUE(e->HasHistorique());
    EXPECT_EQ(e->fP1, XPoint3(1, 2, 3));
    Historique* h = nullptr;
    ASSERT_EQ(e->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNbPntC(), 150u);
    base->Unlock();
}

TEST_F(BaseTest, CutAwayElementTurnsLaterPointsFree) {
    uint32_t a = Ajoute({0, 0, 0}, {10, 0, 0});
    // The history of b refers to a, which raises the use count of a to 1.
    uint32_t b = Ajoute({0, 0, 0}, {0, 0, 0}, {{a, 2}});
    EXPECT_EQ(Seg(a)->GetNbUtilisation(), 1);
    // Called on a, but the effect is in b: its reference becomes a free point, and a is left with
    // no uses.
    Seg(a)->EffaceUtilisation();
    Historique* h = nullptr;
    Seg(b)->GetHistorique(&h);
    PntC* p = nullptr;
    h->GetPntCPtr(&p, 1);
    EXPECT_TRUE(p->ALaVole());
    EXPECT_EQ(p->GetPtStocke(), XPoint3(0, 0, 0));
    EXPECT_EQ(Seg(a)->GetNbUtilisation(), 0);
    base->Unlock();
}

TEST_F(BaseTest, CopiesAndClonesNameNoDisplayList) {
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0}, {{0, 0}});
    Seg(a)->SetIndexGL(12);
    Seg(a)->SetIndexGreenGL(13);
    ElemBase* dup = nullptr;
    ASSERT_EQ(base->CreerDupliquer(a, &dup), 0);
    EXPECT_EQ(dup->GetIndexGL(), 0u);
    EXPECT_TRUE(dup->HasHistorique());
    EXPECT_EQ(base->AjouterElement(dup, 0, 0), 0);
    SegTest* copy = Seg(2);
    EXPECT_EQ(copy->fP2, XPoint3(1, 0, 0));
    // Cleared first, so that the check after MakeCln proves the call raised it.
    copy->FlagOFF(ElemFlag::kModifie);
    Seg(a)->MakeCln(copy);
    EXPECT_TRUE(copy->Is(ElemFlag::kModifie));
    EXPECT_EQ(copy->GetIndexGL(), 0u);
    base->Unlock();
    // The database releases the display lists its records name.
    delete base;
    // The base is deleted inside the test because the release happens in its destructor. The
    // pointer is nulled so that nothing later uses it.
    base = nullptr;
    // Exactly 12 and 13, once each: the duplicate and the clone target added no release of their
    // own.
    EXPECT_EQ(services.releasedGL, (std::vector<uint32_t>{12, 13}));
}

TEST_F(BaseTest, LayerMapsIntoAnotherDatabaseByName) {
    BaseDD target;
    ASSERT_EQ(target.IBaseDD(nullptr, 0, 0), 0);
    base->GetListeCalque()->AddECalque("Walls");
    base->GetListeCalque()->AddECalque("Doors");
    SegTest* e = target.Nouveau<SegTest>();
    e->IElemBase(&target, nullptr);
    // The two added layers became 3 and 4 in the source, so 4 is Doors. In the target, Doors is
    // created as layer 3, because Walls is not brought along.
    e->SetCalque(4);
    e->MajListeAnnexe(base);
    EXPECT_EQ(e->GetCalquePropre(), 3);
    char name[kTailleNomElem] = {};
    target.GetListeCalque()->GetCalque(3)->GetName(name);
    EXPECT_STREQ(name, "Doors");
    target.GetListeCalque()->Unlock();
    target.AjouterElement(e, 0, 0);
    target.Unlock();
}

TEST_F(BaseTest, ElementRecordStoredForm) {
    Fichier fichier;
    TEBTest* e = base->Nouveau<TEBTest>();
    e->IElemBase(base, nullptr);
    e->SetCalque(2);
    // Four different bytes, so that a swapped byte order or a shifted offset cannot pass
    // unnoticed.
    e->SetNumPlan(0x01020304);
    e->SetIDPere(5);
    e->SetIDFrereP(6);
    e->SetIDMere(7);
    e->SetIDFrereM(8);
    e->SetIDFils(9);
    e->SetReference(-3);
    e->SetOption(1, 0xAB);
    e->SetCouleur(0x123456);
    e->SetTexture(2);
    e->SetEpaisseur(3);
    e->SetBrosse(0x0A0B0C0D);
    e->SetDrawingFlag(33, 1);
    base->AjouterElement(e, 0, 0);
    // The record is fetched again by its id after being added, and the remaining values are set on
    // that one.
    e = static_cast<TEBTest*>(base->GetElem(1));
    e->IncNbUtilisation();
    e->IncNbUtilisation();
    e->SetNaissance(0x11223344);
    e->SetDeces(0x55667788);
    e->SetOption(0, 0xCD);
    int32_t size = 0;
    e->DoNeedDiskSpace(size);
    EXPECT_EQ(size, 92);
    {
        TKivFile f;
        fichier.Nouveau(f);
        EXPECT_EQ(e->WriteElemBase(&f), 0);
        f.CloseDataFork();
    }
    std::vector<unsigned char> b = fichier.Octets();
    ASSERT_EQ(b.size(), 92u);
    EXPECT_EQ(LitU32(b, 0), uint32_t(kTypeTEB));
    // The stored length leaves out the type and the length itself: 92 - 8 = 84.
    EXPECT_EQ(LitU32(b, 4), 84u);
    EXPECT_EQ(LitU32(b, 8), 160u);
    EXPECT_EQ(LitU16(b, 12), 2);
    EXPECT_EQ(LitU32(b, 14), 0x01020304u);
    EXPECT_EQ(LitU32(b, 18), 5u);
    EXPECT_EQ(LitU32(b, 22), 6u);
    EXPECT_EQ(LitU32(b, 26), 7u);
    EXPECT_EQ(LitU32(b, 30), 8u);
    EXPECT_EQ(LitU32(b, 34), 9u);
    EXPECT_EQ(LitU32(b, 38), 2u);  // use count
    EXPECT_EQ(LitU16(b, 42), 0);   // the reserved short
    EXPECT_EQ(LitU32(b, 44), e->GetFlags());
    EXPECT_EQ(LitU32(b, 48), 0x11223344u);
    EXPECT_EQ(LitU32(b, 52), 0x55667788u);
    EXPECT_EQ(b[56], 0xCD);
    EXPECT_EQ(b[57], 0xAB);
    EXPECT_EQ(LitU16(b, 78), 0);  // the Element3D reserved short
    EXPECT_EQ(LitU32(b, 58), uint32_t(-3));
    EXPECT_EQ(LitU32(b, 62), 1u);
    // Drawing flags count from 1 in 32-bit words, so flag 33 is the lowest bit of the second word.
    // The first word holds 1 because flag 1 is on by default.
    EXPECT_EQ(LitU32(b, 66), 1u);  // flag 33
    EXPECT_EQ(LitU32(b, 80), 0x123456u);
    EXPECT_EQ(LitU16(b, 84), 2);
    EXPECT_EQ(LitU16(b, 86), 3);
    EXPECT_EQ(LitU32(b, 88), 0x0A0B0C0Du);

    TEBTest back;
    TKivFile f;
    fichier.Ouvre(f);
    f.SetVersionFichier(3);
    // Read expects to start at the fields, so the 12 bytes of type, length and the value after
    // them are skipped.
    f.SetDataMark(12, kiv::platform::fsFromStart);
    EXPECT_EQ(back.Read(&f), 0);
    EXPECT_EQ(back.GetCalquePropre(), 2);
    EXPECT_EQ(back.GetIDFrereM(), 8u);
    EXPECT_EQ(back.GetNbUtilisation(), 2);
    EXPECT_EQ(back.GetNaissance(), 0x11223344u);
    EXPECT_EQ(back.GetDeces(), 0x55667788u);
    EXPECT_EQ(back.GetOption(0), 0xCD);
    EXPECT_EQ(back.GetReference(), -3);
    EXPECT_EQ(back.GetOption(1), 0xAB);
    EXPECT_EQ(back.GetCouleurStockee(), 0x123456u);
    EXPECT_EQ(back.GetBrosse(), 0x0A0B0C0Du);
    EXPECT_TRUE(back.GetDrawingFlagPtr()->IsOn(33));
    EXPECT_TRUE(back.Is(ElemFlag::kModifie));
    // A short record answers an error and leaves the fields alone.
    TEBTest shortRead;
    // From byte 80 only 12 of the 92 bytes remain, far fewer than the 80 bytes of fields, so the
    // read must run out.
    f.SetDataMark(80, kiv::platform::fsFromStart);
    EXPECT_NE(shortRead.Read(&f), 0);
    EXPECT_EQ(shortRead.GetCalquePropre(), 0);
    base->Unlock();
}

TEST_F(BaseTest, LoopingFamilyLinksEndEveryWalk) {
    // Damaged links: 1 is its own child and brother, 2 and 3 each other's.
    uint32_t a = Ajoute({0, 0, 0}, {1, 0, 0});
    uint32_t b = Ajoute({0, 0, 0}, {2, 0, 0});
    uint32_t c = Ajoute({0, 0, 0}, {3, 0, 0});
    Seg(a)->SetIDFils(a);
    Seg(a)->SetIDPere(a);
    Seg(a)->SetIDFrereP(a);
    Seg(b)->SetIDFils(c);
    Seg(c)->SetIDPere(b);
    Seg(c)->SetIDFils(b);
    Seg(b)->SetIDPere(c);
    // With three elements the bound is 4 * 3 + 8 = 20. A loop may make the count too high, but the
    // walk has to stop by then.
    EXPECT_LE(Seg(a)->GetNbElemFamille(), 4 * 3 + 8u);
    EXPECT_LE(Seg(b)->GetTailleFamille(), (4 * 3 + 8u) * Seg(b)->GetTaille());
    Seg(b)->SetCalqueFamille(2);
    Seg(a)->EffaceHist(3);
    TMatrice4 m;
    m.Identite();
    EXPECT_EQ(Seg(b)->ModifierFamille(&m, 0), 1);
    Seg(b)->TuerFamille(4);
    EXPECT_TRUE(Seg(c)->Is(ElemFlag::kMort));
    Seg(a)->Tuer(5);
    base->Unlock();
    // Compaction runs last, on a base that holds dead elements and whose family links were looped,
    // and it has to finish as well.
    base->Compacter();
}
