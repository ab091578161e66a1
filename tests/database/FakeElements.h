// Small element kinds and side-list kinds of the tests' own, registered with
// the database's registries, and a fixture holding a new document database.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "database/Element3D.h"
#include "database/ElemFabrique.h"
#include "database/ListeAnnexe.h"
#include "database/ServicesBDD.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "foundation/TKivFile.h"
#include "geometry/Plan.h"
#include "geometry/TMatrice4.h"

namespace dbtest {

inline constexpr int32_t kTypeSeg = 0x7E01;
inline constexpr int32_t kTypeTEB = 0x7E02;
inline constexpr int32_t kTypeAction = ElemType::kAction;

// A segment-like element: two end points, one segment, numbered points 1
// and 2, a history replayed into the two ends (function 666 fails).
class SegTest : public ElementTE {
public:
    static constexpr uint32_t kTailleOrigine = 204;

    // Both sizes start at the full object, the same offset GetHistoriquePos returns, so a history
    // would begin exactly where the fixed part ends.
    SegTest() { taille = tailleMax = sizeof(SegTest); }

    int32_t GetType() override { return kTypeSeg; }
    void GetName(char* out) override { std::strcpy(out, "SegTest"); }
    int32_t GetHistoriquePos() override { return int32_t(sizeof(SegTest)); }
    // Fields come back in the order Write puts them: base part, first end, second end. Codes are
    // or-ed together, so a nonzero result says that something failed, not necessarily which code
    // it was.
    int16_t Read(TKivFile* f) override {
        int16_t err = ElementTE::Read(f);
        err |= f->Read(&fP1, 1);
        err |= f->Read(&fP2, 1);
        return err;
    }
    int16_t Write(TKivFile* f) override {
        int16_t err = ElementTE::Write(f);
        err |= f->Write(&fP1, 1);
        err |= f->Write(&fP2, 1);
        return err;
    }
    void DoNeedDiskSpace(int32_t& size) override {
        ElementTE::DoNeedDiskSpace(size);
        // Two points of 24 bytes each; this has to equal what Write adds after the base part.
        size += 48;
    }
    int16_t CalculEncombrement() override {
        // The ends may come in any order, so the box is taken coordinate by coordinate: ends
        // (5,0,0) and (0,3,0) give the corners (0,0,0) and (5,3,0).
        XPoint3 lo(std::min(fP1.x, fP2.x), std::min(fP1.y, fP2.y), std::min(fP1.z, fP2.z));
        XPoint3 hi(std::max(fP1.x, fP2.x), std::max(fP1.y, fP2.y), std::max(fP1.z, fP2.z));
        SetEncombrement(&lo, &hi);
        return 1;
    }
    uint32_t GetNbSegment() override { return 1; }
    void GetSegment(uint32_t, XPoint3& a, XPoint3& b) override {
        a = fP1;
        b = fP2;
    }
    // Points count from 1. Any other number returns -1 and leaves the output untouched.
    int16_t GetPt(XPoint3* out, uint32_t n) override {
        if (n == 1)
            *out = fP1;
        else if (n == 2)
            *out = fP2;
        else
            return -1;
        return 0;
    }
    // A tie goes to point 1: with ends at x = 0 and x = 10, a point at x = 5 answers 1 and one at
    // x = 6 answers 2.
    uint32_t CoinProche(XPoint3* p) override { return (*p - fP1).Norme() <= (*p - fP2).Norme() ? 1 : 2; }
    void PointProche(XPoint3* p) override { *p = p->PlusProche(fP1, fP2); }
    void GetPlan(XPlan& plane, uint32_t) override { plane.Init(fP1, XVecteur3(0.0, 0.0, 1000.0)); }
    int16_t ExecuteHisto(Historique* h) override {
        // Tested before anything is changed, so a failing replay leaves both ends as they were.
        if (h->GetNumFonction() == 666)
            return -5;
        // Starting from the present ends lets a short history work: with one point only the first
        // end is replaced, with none both stay.
        XPoint3 a = fP1;
        XPoint3 b = fP2;
        if (h->GetNbPntC() >= 1)
            h->GetPt(&a, 1, fBase);
        if (h->GetNbPntC() >= 2)
            h->GetPt(&b, 2, fBase);
        Set(a, b);
        return 0;
    }

    void Set(const XPoint3& a, const XPoint3& b) {
        fP1 = a;
        fP2 = b;
        // Called once both coordinates are in place, so whatever it triggers sees the new segment
        // and not half of it.
        Modified();
    }

    XPoint3 fP1;
    XPoint3 fP2;
};

// A filled element of no geometry.
class TEBTest : public ElementTEB {
public:
    TEBTest() { taille = tailleMax = sizeof(TEBTest); }
    int32_t GetType() override { return kTypeTEB; }
};

// A replay element: EffaceHist kills it.
class ActionTest : public ElemBase {
public:
    ActionTest() { taille = tailleMax = sizeof(ActionTest); }
    int32_t GetType() override { return kTypeAction; }
};

// A named record of the fake side lists.
class NomTest : public SElemListe {
public:
    NomTest() { taille = tailleMax = sizeof(NomTest); }
    void GetName(char* out) override {
        // Read fills all 32 bytes straight from the file, possibly with no terminator, so one is
        // forced here. The caller's buffer must hold at least 32 bytes.
        std::memcpy(out, nom, 32);
        out[31] = '\0';
    }
    void SetName(const char* n) override {
        // Clearing first keeps the tail of a longer old name out of the 32 bytes Write saves. The
        // copy stops at 31 characters, so a name of 40 loses its last 9 and a terminator always
        // remains.
        std::memset(nom, 0, 32);
        std::memcpy(nom, n, strnlen(n, 31));
    }
    int16_t Read(TKivFile* f) override { return f->Read(nom, 32); }
    int16_t Write(TKivFile* f) override { return f->Write(nom, 32); }
    void DoNeedDiskSpace(int32_t& size) override { size += 32; }
    char nom[32] = {};
};

class ListeTest : public ListeTrier {
public:
    ListeTest() = default;
    explicit ListeTest(ListeTest* source) : ListeTrier(source) { SetType(source->GetType()); }
    // The 32 is the size of one record on disk and must agree with Read, Write and DoNeedDiskSpace
    // of NomTest.
    int16_t ReadListe(TKivFile* f) override { return ReadRecords<NomTest>(f, 32); }
    // Returns the new record's number, or 0 when no room could be had. The name is set between
    // Construire and AjouterNouveau, while the record is still being prepared, and the list is
    // unlocked only after the last use of the pointer.
    uint32_t Ajouter(const char* name) {
        NomTest* r = Construire<NomTest>();
        if (r == nullptr)
            return 0;
        r->SetName(name);
        uint32_t id = AjouterNouveau();
        Unlock();
        return id;
    }
    // The name is copied out before the unlock, so the result does not depend on the record
    // staying in place. A number with no record gives an empty string.
    std::string Nom(uint32_t n) {
        char out[kTailleNomElem] = {};
        if (ElemListe* r = GetElement(n))
            r->GetName(out);
        Unlock();
        return out;
    }
};

// Default records of each fake kind, by slot.
inline std::map<int, std::vector<std::string>>& Defauts() {
    // Handed out by reference and kept for the whole process, so a change made by one test is seen
    // by the later ones unless it is put back.
    static std::map<int, std::vector<std::string>> d = {
        {int(Annexe::kStyleTxt), {"T1", "T2", "T3", "T5", "T8", "T10", "T16", "T20"}},
        {int(Annexe::kStyleCot), {"Standard", "Standard w/ Ext", "Cumulative", "Cumulative w/Ext", "Internal Radius",
                                  "External Radius", "Internal Diameter", "External Diameter", "Angle"}},
        {int(Annexe::kHachure), {"H45-100", "Solid Fill 1", "H45-200"}},
        {int(Annexe::kCoupe), {"Standard"}},
    };
    return d;
}

// The creation callback receives no slot, so the slot is fixed at compile time and each kind gets
// its own function.
template <int Slot>
ListeTrier* CreerTest(BaseDD*, TKivDoc* owner, int16_t* err) {
    auto* l = new ListeTest;
    *err = l->IListe(0x54455354 + Slot, owner, 10);
    // A slot without an entry, such as kAcc3, gets an empty vector from the map and so an empty
    // list. A failed addition marks the error and the loop goes on; the list is returned either
    // way.
    for (const std::string& n : Defauts()[Slot])
        if (l->Ajouter(n.c_str()) == 0)
            *err |= 1;
    return l;
}

inline ListeTrier* CopierTest(ListeTrier* source) {
    // The cast relies on the source being a ListeTest, which holds for lists made by CreerTest or
    // by this function.
    return new ListeTest(static_cast<ListeTest*>(source));
}

inline uint32_t AjouterCopieTest(ListeTrier* dest, ListeTrier* source, uint32_t n) {
    std::string name = static_cast<ListeTest*>(source)->Nom(n);
    // A record of the same name is reused, so copying "Standard" into a list that already has it
    // returns the existing number and adds nothing.
    uint32_t existing = dest->GetNamedElementIndex(name.c_str(), 1);
    return existing != 0 ? existing : static_cast<ListeTest*>(dest)->Ajouter(name.c_str());
}

inline int16_t PostCreerDessin(ListeTrier* list, BaseDD*) {
    // Defauts has no entry for kDrawing, so CreerTest leaves that list empty and the first drawing
    // is added here; a list that already has records is left alone.
    if (list->GetNbElem() == 0)
        static_cast<ListeTest*>(list)->Ajouter("Drawing 1");
    return 0;
}

inline uint32_t Tag(const char* s) {
    // The first character goes to the top byte: "ENV1" gives 0x454E5631. Going through uint8_t
    // keeps a negative char from spreading its sign over the other bytes. The string needs at
    // least four characters.
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

inline void EnregistrerAnnexes() {
    auto add = [](Annexe slot, ListeTrier* (*creer)(BaseDD*, TKivDoc*, int16_t*), const char* chunk, bool complet) {
        GenreAnnexe g;
        // Must stay equal to the type CreerTest gives its list for the same slot.
        g.tag = 0x54455354 + int(slot);
        g.chunk = Tag(chunk);
        g.complet = complet;
        g.creer = creer;
        g.copier = &CopierTest;
        g.ajouterCopie = &AjouterCopieTest;
        if (slot == Annexe::kDrawing)
            g.postCreer = &PostCreerDessin;
        ListeAnnexe::Enregistrer(slot, g);
    };
    // The slot is named twice, as argument and as template argument; the two must match, or the
    // list would carry another slot's type and default records.
    add(Annexe::kEnvTrv, &CreerTest<int(Annexe::kEnvTrv)>, "ENV1", false);
    add(Annexe::kCoupe, &CreerTest<int(Annexe::kCoupe)>, "CUT2", true);
    add(Annexe::kAcc3, &CreerTest<int(Annexe::kAcc3)>, "ACC1", true);
    add(Annexe::kHui, &CreerTest<int(Annexe::kHui)>, "HUI1", true);
    add(Annexe::kAcc2, &CreerTest<int(Annexe::kAcc2)>, "AC21", true);
    add(Annexe::kStyleCot, &CreerTest<int(Annexe::kStyleCot)>, "SCO1", false);
    add(Annexe::kStyleTxt, &CreerTest<int(Annexe::kStyleTxt)>, "STX1", false);
    add(Annexe::kDrawing, &CreerTest<int(Annexe::kDrawing)>, "DLS5", true);
    add(Annexe::kHachure, &CreerTest<int(Annexe::kHachure)>, "HAC1", false);
}

inline void RetirerAnnexes() {
    // Goes through the slots by number, so a slot added to EnregistrerAnnexes needs no change
    // here.
    for (int i = 0; i < kNbAnnexes; ++i)
        ListeAnnexe::Retirer(static_cast<Annexe>(i));
}

inline void EnregistrerGenres() {
    ElemFabrique::Enregistrer({kTypeSeg, sizeof(SegTest), SegTest::kTailleOrigine, &ElemFabrique::Construire<SegTest>});
    ElemFabrique::Enregistrer({kTypeTEB, sizeof(TEBTest), 160, &ElemFabrique::Construire<TEBTest>});
    ElemFabrique::Enregistrer({kTypeAction, sizeof(ActionTest), 96, &ElemFabrique::Construire<ActionTest>});
}

// Unlike the side lists, the kinds are removed by name: one added to EnregistrerGenres must be
// added here too.
inline void RetirerGenres() {
    ElemFabrique::Retirer(kTypeSeg);
    ElemFabrique::Retirer(kTypeTEB);
    ElemFabrique::Retirer(kTypeAction);
}

// The messages the database asks for.
class MessagesTest : public KivStringList {
public:
    int16_t GetNbMax() const override { return 500; }
    void Line(uint16_t n, char* out) override {
        // Numbers not listed below answer an empty string, so the caller's buffer is always
        // written.
        const char* t = "";
        switch (n) {
        case 3: t = "No undo"; break;
        case 222: t = "Duplicate layer"; break;
        case 232: t = "Layer %d"; break;
        case 401: t = "Layer 1"; break;
        case 402: t = "Layer 2"; break;
        default: break;
        }
        std::strcpy(out, t);
    }
};

// Services that remember the display lists released and answer the layer
// dialog from a script.
class ServicesTest : public kiv::database::HeadlessServicesBDD {
public:
    void SupprimerListeGL(uint32_t l) override { releasedGL.push_back(l); }
    // A refusal returns before the layer is touched. When accepted, an empty layerName means the
    // dialog was confirmed without renaming.
    bool EditCalque(TKivDoc*, ECalque& c) override {
        if (!layerDialogOK)
            return false;
        if (!layerName.empty())
            c.SetName(layerName.c_str());
        return true;
    }
    bool EditReglageCalque(TKivDoc*, EReglageCalque&) override { return settingDialogOK; }
    PreferenceDoc* PreferencesDocument(TKivDoc*) override { return prefs; }

    std::vector<uint32_t> releasedGL;
    bool layerDialogOK = false;
    std::string layerName;
    bool settingDialogOK = false;
    PreferenceDoc* prefs = nullptr;
};

// Scratch file helpers.
class Fichier : public ScratchKivFile {
public:
    Fichier() : ScratchKivFile("kiv-db", "data.kiv") {}
    using ScratchKivFile::Nouveau;
    using ScratchKivFile::Ouvre;
    std::vector<unsigned char> Octets() const { return Bytes(); }
    void Ecrit(const std::vector<unsigned char>& bytes) const { SetBytes(bytes); }
    using ScratchKivFile::dir;
    using ScratchKivFile::path;
};

inline uint32_t LitU32(const std::vector<unsigned char>& b, size_t at) { return Lit32LE(b, at); }
inline uint16_t LitU16(const std::vector<unsigned char>& b, size_t at) { return Lit16LE(b, at); }

// A new document database with the fake side lists and the test kinds.
class BaseTest : public ::testing::Test {
protected:
    // Messages, services, side lists and kinds are installed before the database is built, so they
    // are already there for its initialisation. If that fails, the test body is skipped but
    // TearDown still runs.
    void SetUp() override {
        SetKivStringLists(&messages, nullptr);
        kiv::database::SetServicesBDD(&services);
        EnregistrerAnnexes();
        EnregistrerGenres();
        base = new BaseDD;
        ASSERT_EQ(base->IBaseDD(nullptr, 1, 1), 0);
    }
    void TearDown() override {
        // The database goes first, while its kinds, lists and services are still registered. The
        // global pointers are then cleared because they refer to members of this fixture.
        delete base;
        RetirerGenres();
        RetirerAnnexes();
        kiv::database::SetServicesBDD(nullptr);
        SetKivStringLists(nullptr, nullptr);
    }

    // The five moves: room, construction, initialiser, history and replay,
    // adding. Points name (id, point number) pairs; id 0 is a free point.
    uint32_t Ajoute(XPoint3 a, XPoint3 b, std::vector<std::pair<uint32_t, int32_t>> refs = {},
                    unsigned char reserve = 0, uint32_t fonction = 100) {
        uint32_t nb = static_cast<uint32_t>(refs.size());
        // The room asked for here must match the history requested below: two references ask for
        // two points and one parameter, none asks for no history at all.
        SegTest* e = base->Nouveau<SegTest>(nb, nb == 0 ? 0 : 1);
        if (e == nullptr)
            return 0;
        e->IElemBase(base, nullptr);
        e->Set(a, b);
        e->SetCalque(1);
        if (nb != 0) {
            Historique* h = nullptr;
            EXPECT_EQ(e->GetNewHistorique(&h, fonction, nb, 1), 0);
            for (uint32_t i = 0; i < nb; ++i) {
                PntC p;
                // The first reference is placed at the first end and all later ones at the second.
                XPoint3 where = i == 0 ? a : b;
                if (refs[i].first == 0)
                    p.Init(&where);
                else
                    p.Init(ePointNumero, &where, refs[i].first, refs[i].second, 0, 0, nullptr, 0, 0);
                // History points count from 1, the references from 0.
                h->SetPntC(p, i + 1);
            }
            h->SetParam(1.5, 1);
            // The replay sets the ends again from the history points; with function 666 it stops
            // before that and the ends given by the caller remain.
            e->ExecuteHistos();
        }
        int32_t code = base->AjouterElement(e, reserve, 0);
        EXPECT_EQ(code, 0);
        // The number is read before the unlock, while the element pointer may still be used.
        uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }

    // The cast is unchecked, so the number must belong to a SegTest; unlocking is left to the
    // caller.
    SegTest* Seg(uint32_t id) { return static_cast<SegTest*>(base->GetElem(id)); }

    MessagesTest messages;
    ServicesTest services;
    BaseDD* base = nullptr;
};

}  // namespace dbtest
