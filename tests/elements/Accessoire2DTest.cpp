// 2D inserts: the record with its clip outline and stored content, the
// placement, box and picking, content ownership across copies, kills and
// undo, the constructions and the fitting of drawings, pictures and PDF
// pages into the clip outline.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BaseElements.h"
#include "database/CopieFamille.h"
#include "database/DocumentBDD.h"
#include "database/ElemFabrique.h"
#include "database/ListeAnnexe.h"
#include "database/ProcAction.h"
#include "database/UndoBDD.h"
#include "elements/Accessoire2D.h"
#include "elements/BddListe.h"
#include "elements/BddListeGenre.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/TKivFile.h"
#include "foundation/TObject.h"
#include "geometry/TAngle.h"
#include "platform/ImagesExternes.h"
#include "platform/PosixPath.h"
#include "values/ElemParam.h"

using namespace elemtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPt(const XPoint3& p, const XPoint3& q) {
    ExpectPoint(p, q.x, q.y, q.z, 1e-6);
}

BaseDD*& Bibliotheque() {
    static BaseDD* b = nullptr;
    return b;
}

// Pictures and PDF files by name: a picture's pixels, a PDF's boxes per page.
struct ImagesFaux : kiv::platform::ImagesExternes {
    bool TaillePixels(const std::filesystem::path& f, int32_t& w, int32_t& h) override {
        auto it = pixels.find(f.filename().string());
        if (it == pixels.end())
            return false;
        w = it->second.first;
        h = it->second.second;
        return true;
    }
    int32_t NbPagesPDF(const std::filesystem::path& f) override {
        auto it = pages.find(f.filename().string());
        return it == pages.end() ? 0 : int32_t(it->second.size());
    }
    bool TaillePagePDF(const std::filesystem::path& f, int32_t page, bool media, double& w, double& h) override {
        auto it = pages.find(f.filename().string());
        if (it == pages.end() || page < 1 || page > int32_t(it->second.size()))
            return false;
        demandes.push_back(page * (media ? -1 : 1));
        const Page& p = it->second[size_t(page - 1)];
        w = media ? p.mw : p.cw;
        h = media ? p.mh : p.ch;
        return true;
    }
    struct Page {
        double cw, ch, mw, mh;
    };
    std::map<std::string, std::pair<int32_t, int32_t>> pixels;
    std::map<std::string, std::vector<Page>> pages;
    std::vector<int32_t> demandes;  // pages asked, negative for the media box
};

// Named drawings of the library by number: kind and projection type. A
// projection adds one segment to the content unless told to fail.
struct DessinsFaux : ServicesAccessoire2D {
    bool GetGenreDessin(BaseDD* bib, int16_t n, int32_t& genre, int32_t& type) override {
        auto it = dessins.find(n);
        if (bib == nullptr || it == dessins.end())
            return false;
        genre = it->second.first;
        type = it->second.second;
        return true;
    }
    int16_t CalculerProjection(Accessoire2D&, BaseDD*, BaseDD* contenu) override {
        ++calculs;
        if (resultat != 0)
            return resultat;
        contenu->Vider();
        contenu->Unlock();
        auto* s = contenu->Nouveau<Segment3>();
        s->ISegment3({0, 0, 0}, {10, 0, 0}, contenu, nullptr);
        contenu->AjouterElement(s, 0, 0);
        contenu->Unlock();
        return 0;
    }
    std::map<int16_t, std::pair<int32_t, int32_t>> dessins{{1, {0, 0}}, {2, {1, 2}}};
    int16_t resultat = 0;
    int calculs = 0;
};

class Inserts : public BaseElements, protected ScratchKivFile {
protected:
    Inserts() : ScratchKivFile("kiv-acc2d", "data.kiv") {}

    void SetUp() override {
        EnregistrerBddListes();
        // The 2D drawing list is the real one; entry 1 loads the test's
        // library.
        GenreAnnexe g = *ListeAnnexe::Genre(Annexe::kAcc2);
        g.baseBibliotheque = [](ListeTrier*, uint32_t n) -> BaseDD* { return n == 1 ? Bibliotheque() : nullptr; };
        ListeAnnexe::Enregistrer(Annexe::kAcc2, g);
        BaseElements::SetUp();
        bib = std::make_unique<BaseDD>();
        ASSERT_EQ(bib->IBaseDD(nullptr, 0, 1), 0);
        Bibliotheque() = bib.get();
        // The library drawing: one segment across a 2000 square.
        auto* s = bib->Nouveau<Segment3>();
        s->ISegment3({0, 0, 0}, {2000, 2000, 0}, bib.get(), nullptr);
        s->SetDrawingFlag(1, 1);
        ASSERT_EQ(bib->AjouterElement(s, 0, 0), 0);
        bib->Unlock();
        for (const char* nom : {"lib.kiv", "pic.png", "doc.pdf"})
            Entree(nom);
        images.pixels["pic.png"] = {720, 360};
        images.pages["doc.pdf"] = {{612, 792, 700, 900}, {100, 50, 200, 100}, {300, 200, 400, 300}};
        kiv::platform::SetImagesExternes(&images);
        SetServicesAccessoire2D(&dessins);
    }
    void TearDown() override {
        SetServicesAccessoire2D(nullptr);
        kiv::platform::SetImagesExternes(nullptr);
        BaseElements::TearDown();
        Bibliotheque() = nullptr;
        bib.reset();
        ListeAnnexe::Retirer(Annexe::kAcc2);
        ListeAnnexe::Retirer(Annexe::kAcc3);
        ListeAnnexe::Retirer(Annexe::kHui);
    }

    void Entree(const char* nom) {
        auto* liste = static_cast<BddListe*>(base->GetAcc2Liste());
        ASSERT_NE(liste, nullptr);
        ElemBddListe e;
        TFileName f;
        f.IFileName(kiv::platform::FromPosixPath(dir / nom).c_str(), 0, 0);
        e.IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc2);
        liste->AddElem(e);
    }

    // An insert of entry `bib` added to the database, with n clip points.
    Accessoire2D* Insert(uint32_t entree, uint32_t n = 0) {
        Accessoire2D* a = Accessoire2D::Nouveau(*base, n != 0);
        EXPECT_NE(a, nullptr);
        EXPECT_EQ(a->IAccessoire2D(base.get(), nullptr, entree, n), 0);
        return Ajouter(a);
    }
    Accessoire2D* Ajouter(Accessoire2D* a) {
        EXPECT_EQ(base->AjouterElement(a, 0, 0), 0);
        const uint32_t id = a->GetID();
        base->Unlock();
        return static_cast<Accessoire2D*>(base->GetElem(id));
    }
    // An insert built from a history.
    Accessoire2D* Histo2D(uint32_t entree, uint32_t fonction, const std::vector<Pnt>& points,
                          const std::vector<double>& params, int16_t* code) {
        Accessoire2D* a = Accessoire2D::Nouveau(*base, true, uint32_t(points.size()), uint32_t(params.size()));
        EXPECT_NE(a, nullptr);
        a->IAccessoire2D(base.get(), nullptr, entree, 0);
        Historique* h = nullptr;
        EXPECT_EQ(a->GetNewHistorique(&h, fonction, uint32_t(points.size()), uint32_t(params.size())), 0);
        for (size_t i = 0; i < points.size(); ++i)
            h->SetPntC(points[i].Construire(), uint32_t(i + 1));
        for (size_t i = 0; i < params.size(); ++i)
            h->SetParam(params[i], uint32_t(i + 1));
        *code = a->ExecuteHistos();
        return Ajouter(a);
    }
    void Rectangle(Accessoire2D* a, double x0, double y0, double x1, double y1) {
        ClipAccessoire2D* c = a->GetClipAccessoire2D();
        ASSERT_NE(c, nullptr);
        const XPoint3 p[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
        c->IClipAccessoire2D(4, p);
        a->Modified();
    }

    // Writes the database's elements and reads them into a new database.
    std::unique_ptr<BaseDD> Relire() {
        {
            TKivFile f;
            Nouveau(f);
            EXPECT_EQ(base->WriteListe(&f, FourCC("DATA")), 0);
            f.CloseDataFork();
        }
        return RelireOctets();
    }
    std::unique_ptr<BaseDD> RelireOctets(int16_t* code = nullptr) {
        auto relue = std::make_unique<BaseDD>();
        EXPECT_EQ(relue->IBaseDD(nullptr, 0, 1), 0);
        // The read elements find entry 1 through the new database's list.
        Liste* l = base->GetAcc2Liste();
        relue->SetAnnexe(Annexe::kAcc2, ListeAnnexe::Genre(Annexe::kAcc2)->copier(static_cast<ListeTrier*>(l)));
        TKivFile g;
        Ouvre(g);
        uint32_t tag = 0;
        g.Read(&tag);
        const int16_t c = relue->ReadListe(&g);
        if (code != nullptr)
            *code = c;
        else
            EXPECT_EQ(c, 0);
        return relue;
    }

    ImagesFaux images;
    DessinsFaux dessins;
    std::unique_ptr<BaseDD> bib;
};

Accessoire2D* Premier(BaseDD& b) {
    for (uint32_t id = 1; id <= b.GetNbElem(); ++id) {
        ElemBase* e = b.GetElem(id);
        if (e != nullptr && e->GetType() == ElemType::kAccessoire2D)
            return static_cast<Accessoire2D*>(e);
    }
    return nullptr;
}

// The placed point of content point q.
XPoint3 Place(Accessoire2D* a, XPoint3 q) {
    TMatrice4 m;
    a->GetMatriceTrans(&m);
    m.Transforme(&q, 1);
    return q;
}

// --- the element and its record ---

TEST_F(Inserts, NewInsertHasItsDefaultsAndStoresNoContent) {
    Accessoire2D* a = Insert(7);
    EXPECT_EQ(a->GetEchelle(), 1.0);
    EXPECT_EQ(a->GetOrientation(), 0.0);
    EXPECT_EQ(a->GetNumDessin(), 1);
    EXPECT_TRUE(a->Is(Accessoire2D::kMontrerClip));
    EXPECT_EQ(a->GetClipAccessoire2D(), nullptr);
    EXPECT_EQ(a->GetAccBaseCourante(), nullptr);
    char nom[64] = {};
    a->GetName(nom);
    EXPECT_STREQ(nom, "Accessoire2D");
    a->SetEchelle(0.5);
    a->SetNumDessin(3);
    a->SetNumReglage(2);
    a->SetNumCoupe(4);
    Acc2Param params;
    a->GetVElemParam(&params);
    EXPECT_EQ(params.fEchelle.Get(), 0.5);
    EXPECT_EQ(params.fCourt.Get(), 3);
    EXPECT_EQ(params.fDessin.Get(), 4u);
    EXPECT_EQ(params.fReglage.Get(), 2u);
    a->SetNumCoupe(0);
    a->SetEchelle(1);
    a->SetNumDessin(1);

    TKivFile f;
    Nouveau(f);
    ASSERT_EQ(a->Write(&f), 0);
    f.CloseDataFork();
    const auto octets = Bytes();
    int32_t attendu = 0;
    a->DoNeedDiskSpace(attendu);
    ASSERT_EQ(int32_t(octets.size()), attendu);
    // The marker 'DRAR' (bytes 52 41 52 44) and L = 0 end the record.
    const size_t n = octets.size();
    EXPECT_EQ(Lit32LE(octets, n - 8), Accessoire2D::kMarqueur);
    EXPECT_EQ(octets[n - 8], 0x52);
    EXPECT_EQ(octets[n - 7], 0x41);
    EXPECT_EQ(Lit32LE(octets, n - 4), 0u);
}

TEST_F(Inserts, ClippedInsertWithContentRoundTrips) {
    Accessoire2D* a = Insert(1, 4);
    Rectangle(a, 0, 0, 1000, 500);
    a->SetEchelle(0.5);
    a->SetOrientation(0.25);
    a->SetNumCoupe(3);
    a->SetNumReglage(2);
    a->SetTexture(4);
    a->SetEpaisseur(2);
    a->SetOrigine({5, 6, 7});
    a->FlagON(Accessoire2D::kClipFixe);
    ASSERT_NE(a->GetAccBase(), nullptr);
    ASSERT_EQ(a->GetAccBaseCourante()->GetNbElem(), 1u);  // the library's segment
    EXPECT_EQ(ElemFabrique::TailleOrigine(a), Accessoire2D::kTailleOrigine + 100u);
    base->Unlock();
    // The stored content wins over a fresh copy of the library.
    bib->Unlock();
    auto* s = bib->Nouveau<Segment3>();
    s->ISegment3({0, 0, 0}, {1, 1, 0}, bib.get(), nullptr);
    bib->AjouterElement(s, 0, 0);
    bib->Unlock();

    std::unique_ptr<BaseDD> relue = Relire();
    Accessoire2D* r = Premier(*relue);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetEchelle(), 0.5);
    EXPECT_EQ(r->GetOrientation(), 0.25);
    EXPECT_EQ(r->GetNumCoupe(), 3);
    EXPECT_EQ(r->GetNumReglage(), 2);
    EXPECT_EQ(r->GetTexture(), 4);
    EXPECT_EQ(r->GetEpaisseur(), 2);
    EXPECT_TRUE(r->Is(Accessoire2D::kClipFixe));
    ExpectPt(r->GetOrigineStockee(), {5, 6, 7});
    ClipAccessoire2D* c = r->GetClipAccessoire2D();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetNbPt(), 4u);
    ExpectPt(c->GetPt(2), {1000, 500, 0});
    ASSERT_NE(r->GetAccBaseCourante(), nullptr);
    EXPECT_EQ(r->GetAccBaseCourante()->GetNbElem(), 1u);
}

TEST_F(Inserts, ReadingCopiesPlainDrawingsAndLeavesProjectionsEmpty) {
    // Records without content: a plain drawing copies the library, a
    // computed projection waits for its recomputation.
    Insert(1);
    Accessoire2D* p = Insert(1);
    p->SetNumDessin(2);
    std::unique_ptr<BaseDD> relue = Relire();
    auto* plain = static_cast<Accessoire2D*>(relue->GetElem(1));
    auto* proj = static_cast<Accessoire2D*>(relue->GetElem(2));
    ASSERT_NE(plain->GetAccBaseCourante(), nullptr);
    EXPECT_EQ(plain->GetAccBaseCourante()->GetNbElem(), 1u);
    ASSERT_NE(proj->GetAccBaseCourante(), nullptr);
    EXPECT_EQ(proj->GetAccBaseCourante()->GetNbElem(), 0u);
    EXPECT_EQ(dessins.calculs, 0);
}

TEST_F(Inserts, DamagedRecordsAreRefused) {
    Accessoire2D* a = Insert(7, 4);
    Rectangle(a, 0, 0, 10, 10);
    TKivFile f;
    Nouveau(f);
    ASSERT_EQ(base->WriteListe(&f, FourCC("DATA")), 0);
    f.CloseDataFork();
    const auto octets = Bytes();
    // The record of the element starts behind tag, length and count.
    int32_t avant = 0;
    a->Element3D::DoNeedDiskSpace(avant);
    const size_t clip = 12 + size_t(avant) + 28 + 36;
    const size_t marqueur = clip + 100 + 7;
    ASSERT_EQ(Lit32LE(octets, clip), 4u);
    ASSERT_EQ(Lit32LE(octets, marqueur), Accessoire2D::kMarqueur);
    struct Cas {
        const char* quoi;
        size_t ou;
        uint32_t valeur;
    };
    for (const Cas& c : {Cas{"clip count 3", clip, 3u}, Cas{"clip count 1000000", clip, 1000000u},
                         Cas{"marker", marqueur, 0x44524153u}, Cas{"negative length", marqueur + 4, 0xFFFFFFF0u},
                         Cas{"length past the record", marqueur + 4, 5000u}}) {
        auto b = octets;
        Pose32LE(b, c.ou, c.valeur);
        SetBytes(b);
        // Kept as a dead record of its kind, nothing of it trusted.
        std::unique_ptr<BaseDD> relue = RelireOctets();
        ElemBase* e = relue->GetElem(1);
        ASSERT_NE(e, nullptr) << c.quoi;
        EXPECT_TRUE(e->Is(ElemFlag::kMort)) << c.quoi;
        EXPECT_EQ(static_cast<Accessoire2D*>(e)->GetClipAccessoire2D(), nullptr) << c.quoi;
    }
}

TEST_F(Inserts, OlderRecordsReadTheirFieldsOnly) {
    // Type 17: the accessory part, scale, orientation, drawing, reserved
    // and cut numbers, then the clip outline; type 0x10000011 adds layer
    // settings, texture, thickness and the reserved real.
    for (int32_t type : {Accessoire2D::kType030300, Accessoire2D::kType040600}) {
        Accessoire2D* a = Insert(7, 4);
        Rectangle(a, 1, 2, 3, 4);
        a->SetEchelle(2);
        a->SetNumDessin(5);
        a->SetNumCoupe(6);
        a->SetNumReglage(8);
        a->SetTexture(9);
        {
            TKivFile f;
            Nouveau(f);
            ASSERT_EQ(a->Write(&f), 0);
            f.CloseDataFork();
        }
        auto octets = Bytes();
        int32_t element3D = 0;
        a->Element3D::DoNeedDiskSpace(element3D);
        // The old layouts: the fields they know, then the outline.
        std::vector<unsigned char> ancien(octets.begin(), octets.begin() + element3D + 28 + 22);
        if (type == Accessoire2D::kType040600)
            ancien.insert(ancien.end(), octets.begin() + element3D + 28 + 22, octets.begin() + element3D + 28 + 36);
        ancien.insert(ancien.end(), octets.begin() + element3D + 64, octets.begin() + element3D + 64 + 100);
        Pose32LE(ancien, 0, uint32_t(type));
        SetBytes(ancien);
        TKivFile g;
        Ouvre(g);
        // The database's reader has read the type, length and size words.
        ASSERT_EQ(g.SetDataMark(12, kiv::platform::fsFromStart), 0);
        alignas(8) unsigned char place[sizeof(Accessoire2D) + sizeof(ClipAccessoire2D)];
        auto* r = ::new (place) Accessoire2D();
        r->SetTailleMax(sizeof place);
        const GenreElem* genre = ElemFabrique::Trouver(type);
        ASSERT_NE(genre, nullptr);
        ASSERT_EQ(genre->lire(r, &g), 0);
        EXPECT_EQ(r->GetEchelle(), 2.0);
        EXPECT_EQ(r->GetNumDessin(), 5);
        EXPECT_EQ(r->GetNumCoupe(), 6);
        EXPECT_EQ(r->GetNumReglage(), type == Accessoire2D::kType040600 ? 8 : 0);
        EXPECT_EQ(r->GetTexture(), type == Accessoire2D::kType040600 ? 9 : 0);
        EXPECT_EQ(r->GetDate(), BDate());
        ASSERT_NE(r->GetClipAccessoire2D(), nullptr);
        ExpectPt(r->GetClipAccessoire2D()->GetPt(2), {3, 4, 0});
        EXPECT_EQ(r->GetAccBaseCourante(), nullptr);
        r->~Accessoire2D();
        std::filesystem::remove(path);
    }
}

// --- geometry ---

TEST_F(Inserts, TransformMovesOriginAndOutlineUnlessTheOutlineIsFixed) {
    TMatrice4 t;
    t.InitTranslate(100, 0, 0);
    for (bool fixe : {false, true}) {
        Accessoire2D* a = Insert(7, 4);
        Rectangle(a, 0, 0, 10, 10);
        a->SetFlag(Accessoire2D::kClipFixe, fixe);
        EXPECT_EQ(a->ModifierElem(&t, 1), 1);
        ExpectPt(a->GetOrigineStockee(), {100, 0, 0});
        ExpectPt(a->GetClipAccessoire2D()->GetPt(2), fixe ? XPoint3(10, 10, 0) : XPoint3(110, 10, 0));
    }
    // A rotation moves the origin but leaves the orientation alone.
    Accessoire2D* a = Insert(7);
    a->SetOrigine({100, 0, 0});
    TMatrice4 r;
    TAngle quart;
    quart.SetAngleDegres(90);
    r.SetRot(XPoint3(0, 0, 0), XVecteur3(0, 0, 1), quart);
    a->ModifierElem(&r, 1);
    ExpectPt(a->GetOrigineStockee(), {0, 100, 0});
    EXPECT_EQ(a->GetOrientation(), 0.0);
}

TEST_F(Inserts, BoxPointsAndPicking) {
    // Clipped: the outline's box whatever the content.
    Accessoire2D* a = Insert(1, 4);
    Rectangle(a, -5, -6, 7, 8);
    EXPECT_EQ(a->CalculEncombrement(), 1);
    XPoint3 lo, hi;
    a->GetEncombrement(&lo, &hi);
    ExpectPt(lo, {-5, -6, 0});
    ExpectPt(hi, {7, 8, 0});
    XPoint3 p(99, 99, 99);
    EXPECT_EQ(a->GetPt(&p, 3), 0);
    ExpectPt(p, {7, 8, 0});
    EXPECT_EQ(a->GetPt(&p, 5), -1);
    XPoint3 q(7, 8.1, 0);
    EXPECT_EQ(a->CoinProche(&q), 3u);
    EXPECT_EQ(a->DistPtElem(&q), std::hypot(7, 8.1));
    XPoint3 dedans(7, 8, 0);
    EXPECT_EQ(a->DistPtElem(&dedans), 0.0);

    // Without clip nor content: origin ± 1000; only point 0.
    Accessoire2D* b = Insert(9);
    b->SetOrigine({10, 20, 30});
    EXPECT_EQ(b->CalculEncombrement(), 0);
    b->GetEncombrement(&lo, &hi);
    ExpectPt(lo, {-990, -980, -970});
    ExpectPt(hi, {1010, 1020, 1030});
    p = XPoint3(1, 2, 3);
    EXPECT_EQ(b->GetPt(&p, 1), -1);
    ExpectPt(p, {1, 2, 3});
    EXPECT_EQ(b->CoinProche(&p), 0u);

    // With content: the placed content's box.
    Accessoire2D* c = Insert(1);
    c->SetEchelle(0.5);
    c->SetOrigine({100, 0, 0});
    EXPECT_EQ(c->CalculEncombrement(), 1);
    c->GetEncombrement(&lo, &hi);
    ExpectPt(lo, {100, 0, 0});
    ExpectPt(hi, {1100, 1000, 0});
}

TEST_F(Inserts, PlacementScalesThenTurnsThenMoves) {
    Accessoire2D* a = Insert(1);
    a->SetEchelle(2);
    a->SetOrientation(kPi / 2);
    a->SetOrigine({10, 20, 0});
    ExpectPt(Place(a, {1, 0, 0}), {10, 22, 0});
    ExpectPt(Place(a, {0, 0, 1}), {10, 20, 2});
}

// --- ownership of the content ---

TEST_F(Inserts, KilledInsertKeepsItsContent) {
    Accessoire2D* a = Insert(1);
    BaseDD* contenu = a->GetAccBase();
    ASSERT_NE(contenu, nullptr);
    a->Tuer(5);
    EXPECT_EQ(a->GetAccBaseCourante(), contenu);
    // Revived while the library is missing: it still shows its content.
    Bibliotheque() = nullptr;
    a->Ressuciter();
    EXPECT_EQ(a->GetAccBase(), contenu);
    EXPECT_EQ(contenu->GetNbElem(), 1u);
    // Dropped by the compaction, the content goes with it (no leak).
    a->Tuer(6);
    const uint32_t avant = base->GetNbElem();
    base->Unlock();
    const int32_t objets = gTObjectCount;
    base->Compacter();
    EXPECT_EQ(base->GetNbElem(), avant - 1);
    EXPECT_LT(gTObjectCount, objets);
}

TEST_F(Inserts, CopiesAndUndoSnapshotsGetTheirOwnContent) {
    Accessoire2D* a = Insert(1);
    BaseDD* contenu = a->GetAccBase();
    const uint32_t id = a->GetID();
    base->Unlock();
    // An undo snapshot clones the content into a database of its own.
    Liste cliche;
    ASSERT_EQ(cliche.IListe(BaseDD::kTagUndo, nullptr, 10), 0);
    ASSERT_EQ(base->LClone(&cliche), 0);
    auto* copie = static_cast<Accessoire2D*>(cliche.GetElement(id));
    cliche.Unlock();
    ASSERT_NE(copie->GetAccBaseCourante(), nullptr);
    EXPECT_NE(copie->GetAccBaseCourante(), contenu);
    EXPECT_EQ(copie->GetAccBaseCourante()->GetNbElem(), 1u);

    // A copy gets its own content and the copied insert keeps its: with the
    // library gone, both still show it.
    Bibliotheque() = nullptr;
    Accessoire2D* dest = Accessoire2D::Nouveau(*base, false);
    a = static_cast<Accessoire2D*>(base->GetElem(id));
    a->MakeCln(dest);
    EXPECT_EQ(a->GetAccBaseCourante(), contenu);
    ASSERT_NE(dest->GetAccBaseCourante(), nullptr);
    EXPECT_NE(dest->GetAccBaseCourante(), contenu);
    EXPECT_EQ(dest->GetAccBaseCourante()->GetNbElem(), 1u);
    base->AjouterElement(dest, 0, 0);
    base->Unlock();
}

TEST_F(Inserts, ContentSurvivesUndoCompactionAndCopiesWithoutLeakOrDoubleFree) {
    // A database with its undo ring, finding entry 1 like the fixture's.
    BaseDD doc;
    ASSERT_EQ(doc.IBaseDD(nullptr, 1, 1), 0);
    doc.SetAnnexe(Annexe::kAcc2,
                  ListeAnnexe::Genre(Annexe::kAcc2)->copier(static_cast<ListeTrier*>(base->GetAcc2Liste())));
    Accessoire2D* a = Accessoire2D::Nouveau(doc, false);
    ASSERT_EQ(a->IAccessoire2D(&doc, nullptr, 1, 0), 0);
    ASSERT_EQ(doc.AjouterElement(a, 0, 0), 0);
    const uint32_t id = a->GetID();
    doc.Unlock();
    auto insert = [&] { return static_cast<Accessoire2D*>(doc.GetElem(id)); };
    ASSERT_NE(insert()->GetAccBase(), nullptr);
    doc.Unlock();
    Bibliotheque() = nullptr;  // from here on only the held contents show

    // Snapshot, kill, compaction: the snapshot's content outlives the
    // dropped record's, and undo brings it back.
    ASSERT_EQ(doc.ReserveData(), 0);
    insert()->Tuer(doc.GetNOFonc() + 1);
    doc.Unlock();
    doc.Compacter();
    EXPECT_EQ(doc.GetNbElem(), 0u);
    UndoBDD::Undo(doc);
    ASSERT_EQ(doc.GetNbElem(), 1u);
    ASSERT_NE(insert()->GetAccBaseCourante(), nullptr);
    EXPECT_EQ(insert()->GetAccBaseCourante()->GetNbElem(), 1u);
    doc.Unlock();

    // A copy in the same database, a new snapshot of both, redo and undo
    // again: every record keeps a content of its own.
    ASSERT_EQ(Cln(insert(), &doc, &doc, 0), 0);
    doc.Unlock();
    ASSERT_EQ(doc.GetNbElem(), 2u);
    ASSERT_EQ(doc.ReserveData(), 0);
    auto* copie = static_cast<Accessoire2D*>(doc.GetElem(2));
    ASSERT_NE(copie->GetAccBaseCourante(), nullptr);
    EXPECT_NE(copie->GetAccBaseCourante(), insert()->GetAccBaseCourante());
    copie->Tuer(doc.GetNOFonc() + 1);
    doc.Unlock();
    doc.Compacter();
    UndoBDD::Undo(doc);
    UndoBDD::Redo(doc);
    for (uint32_t i = 1; i <= doc.GetNbElem(); ++i) {
        auto* e = static_cast<Accessoire2D*>(doc.GetElem(i));
        ASSERT_NE(e->GetAccBaseCourante(), nullptr);
        EXPECT_EQ(e->GetAccBaseCourante()->GetNbElem(), 1u);
    }
    doc.Unlock();
}

TEST_F(Inserts, MovingToAnotherDatabaseCarriesTheLibraryEntry) {
    // The insert of entry 3 (the PDF) moves into a database whose list
    // holds only its own entry: the PDF's entry is added there.
    BaseDD autre;
    ASSERT_EQ(autre.IBaseDD(nullptr, 0, 1), 0);
    auto* liste = static_cast<BddListe*>(autre.GetAcc2Liste());
    ASSERT_NE(liste, nullptr);
    ElemBddListe e;
    TFileName f;
    f.IFileName(kiv::platform::FromPosixPath(dir / "autre.png").c_str(), 0, 0);
    e.IElemBddListe(f, ElemBddListe::kAbsolu, BddListe::kAcc2);
    liste->AddElem(e);
    Accessoire2D* a = Accessoire2D::Nouveau(autre, false);
    a->IAccessoire2D(&autre, nullptr, 3, 0);
    ASSERT_EQ(autre.AjouterElement(a, 0, 0), 0);
    autre.Unlock();
    a = static_cast<Accessoire2D*>(autre.GetElem(1));
    a->MajListeAnnexe(base.get());
    EXPECT_EQ(a->GetBibID(), 2u);
    EXPECT_EQ(a->IsImagePDF(), 1);
    autre.Unlock();
}

// --- constructions and fitting ---

TEST_F(Inserts, InsertAtAPointReadsItsParameters) {
    int16_t code = 99;
    Accessoire2D* a =
        Histo2D(1, Accessoire2D::kAuPoint, {Pnt::Libre({1, 2, 3})}, {250, 90000, 4.9, 2, 3}, &code);
    EXPECT_EQ(code, 0);
    ExpectPt(a->GetOrigineStockee(), {1, 2, 3});
    EXPECT_DOUBLE_EQ(a->GetEchelle(), 0.25);
    EXPECT_NEAR(a->GetOrientation(), kPi / 2, 1e-12);
    EXPECT_EQ(a->GetNumDessin(), 4);
    EXPECT_EQ(a->GetNumReglage(), 2);
    EXPECT_EQ(a->GetNumCoupe(), 3);
    EXPECT_EQ(a->GetClipAccessoire2D(), nullptr);
    Historique h;
    h.Init(2101, 0, 0);
    EXPECT_EQ(a->ExecuteHisto(&h), -1);
}

TEST_F(Inserts, InsertInARectangleFitsTheDrawing) {
    // Content box 2000 square, rectangle 1000 by 500: scale 0.25, the
    // content's centre on the rectangle's.
    int16_t code = 99;
    Accessoire2D* a = Histo2D(1, Accessoire2D::kDansRectangle, {Pnt::Libre({0, 0, 0}), Pnt::Libre({1000, 500, 0})},
                              {0, 1, 0, 0}, &code);
    EXPECT_EQ(code, 0);
    ClipAccessoire2D* c = a->GetClipAccessoire2D();
    ASSERT_NE(c, nullptr);
    ExpectPt(c->GetPt(1), {0, 500, 0});
    ExpectPt(c->GetPt(3), {1000, 0, 0});
    EXPECT_DOUBLE_EQ(a->GetEchelle(), 0.25);
    ExpectPt(Place(a, {1000, 1000, 0}), {500, 250, 0});
    // The history lies behind the outline and survives the read.
    std::unique_ptr<BaseDD> relue = Relire();
    Accessoire2D* r = Premier(*relue);
    ASSERT_NE(r, nullptr);
    Historique* h = nullptr;
    ASSERT_EQ(r->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), uint32_t(Accessoire2D::kDansRectangle));
}

TEST_F(Inserts, FittingFailsWithoutOutlineOrContent) {
    EXPECT_EQ(Insert(1)->FitToClip(), -1);
    Accessoire2D* sansBib = Insert(9, 4);
    Rectangle(sansBib, 0, 0, 10, 10);
    EXPECT_EQ(sansBib->FitToClip(), -1);  // an empty content
    EXPECT_EQ(sansBib->GetEchelle(), 1.0);
}

TEST_F(Inserts, PicturesFitByTheirPixelSize) {
    // 720 by 360 pixels are 25511.81 by 12755.91; in a 10160 square the
    // width decides.
    Accessoire2D* a = Insert(2, 4);
    Rectangle(a, 0, 0, 10160, 10160);
    double W = 0, H = 0;
    int32_t page = -1;
    ASSERT_TRUE(a->TailleImageExterne(a->GetURLFromImageExt(), W, H, page));
    EXPECT_NEAR(W, 25511.81, 0.005);
    EXPECT_NEAR(H, 12755.91, 0.005);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(a->FitToClip(), 0);
    EXPECT_NEAR(a->GetEchelle(), 0.39825, 0.000005);
    ExpectPt(a->GetOrigineStockee(), {5080, 5080, 0});
    // In a wider outline the height decides, turned a quarter the width.
    Rectangle(a, 0, 0, 20000, 10160);
    a->FitToClip();
    EXPECT_NEAR(a->GetEchelle(), 20000 / W, 1e-9);
    a->SetOrientation(kPi / 2);
    a->FitToClip();
    EXPECT_NEAR(a->GetEchelle(), 10160 / W, 1e-9);
    // A picture that cannot be read changes nothing.
    images.pixels.clear();
    a->SetEchelle(3);
    EXPECT_EQ(a->FitToClip(), 0);
    EXPECT_EQ(a->GetEchelle(), 3.0);
    EXPECT_EQ(a->IsImageExt(), 1);
    EXPECT_EQ(a->IsImagePDF(), 0);
}

// A PDF file is known by its name's end in any case.
TEST(InsertsPdf, APdfFileIsKnownByItsEndInAnyCase) {
    for (const char* nom : {"plan.pdf", "PLAN.PDF", "Plan.Pdf", "a/b.c.pDf"})
        EXPECT_TRUE(Accessoire::EstPDF(nom)) << nom;
    for (const char* nom : {"pdf", "plan.pdfx", "plan.jpg", "plan_pdf", ""})
        EXPECT_FALSE(Accessoire::EstPDF(nom)) << nom;
}

TEST_F(Inserts, PdfPagesAreChosenAndMeasuredByTheirBox) {
    Accessoire2D* a = Insert(3, 4);
    Rectangle(a, 0, 0, 1000, 1000);
    EXPECT_EQ(a->IsImagePDF(), 1);
    struct Cas {
        int16_t dessin;
        bool media;
        int32_t page;
        double largeur;
    };
    for (const Cas& c : {Cas{9, false, 3, 300}, Cas{0, false, 1, 612}, Cas{-4, false, 1, 612},
                         Cas{2, false, 2, 100}, Cas{2, true, 2, 200}}) {
        a->SetNumDessin(c.dessin);
        a->SetFlag(Accessoire2D::kSansCouleur, c.media);
        double W = 0, H = 0;
        int32_t page = 0;
        ASSERT_TRUE(a->TailleImageExterne(a->GetURLFromImageExt(), W, H, page));
        EXPECT_EQ(page, c.page) << c.dessin;
        EXPECT_NEAR(W, c.largeur * 90 / 2.54, 1e-9) << c.dessin;
    }
}

// --- content ---

TEST_F(Inserts, RecomputingKeepsTheContentWhenTheProjectionFails) {
    Accessoire2D* a = Insert(1);
    a->SetNumDessin(2);
    BaseDD* contenu = a->GetAccBase();  // computed once
    ASSERT_NE(contenu, nullptr);
    EXPECT_EQ(dessins.calculs, 1);
    EXPECT_EQ(contenu->GetNbElem(), 1u);
    EXPECT_NE(a->GetDate(), BDate());
    const BDate date = a->GetDate();
    for (int16_t echec : {1, 2, -1}) {
        dessins.resultat = echec;
        a->RecalculPers();
        EXPECT_EQ(contenu->GetNbElem(), 1u);
        EXPECT_EQ(a->GetDate(), date);
    }
    // A plain drawing copies without dating.
    Accessoire2D* b = Insert(1);
    ASSERT_NE(b->GetAccBase(), nullptr);
    EXPECT_EQ(b->GetDate(), BDate());
}

// The segments a visitor receives.
struct Segments : ProcAction {
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
        segs.push_back({a, b});
        return 0;
    }
    std::vector<std::pair<XPoint3, XPoint3>> segs;
};

TEST_F(Inserts, ExplosionGivesPlacedContentAndOutlineOnlyWhenShown) {
    Accessoire2D* a = Insert(1, 4);
    Rectangle(a, 0, 0, 10, 10);
    a->SetEchelle(0.5);
    Segments contenu;
    a->DoExplosion(contenu);
    ASSERT_EQ(contenu.segs.size(), 1u);
    ExpectPt(contenu.segs[0].second, {1000, 1000, 0});
    Segments clip;
    a->DoExplosionClip(clip);
    ASSERT_EQ(clip.segs.size(), 4u);
    ExpectPt(clip.segs[3].first, {10, 0, 0});
    ExpectPt(clip.segs[3].second, {0, 0, 0});
    a->FlagOFF(Accessoire2D::kMontrerClip);
    Segments rien;
    a->DoExplosionClip(rien);
    EXPECT_TRUE(rien.segs.empty());
}

}  // namespace
