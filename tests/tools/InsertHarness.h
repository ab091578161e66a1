// The library drawing tools as the program has them: a page layout, a
// library document saved with one named drawing (a segment across a
// 2000 x 1000 rectangle centred on the origin) entered in the layout's 2D
// library list, and the inserts of the layout read back.
#pragma once

#include <filesystem>

#include "application/TApplicationKiV.h"
#include "database/DocumentBDD.h"
#include "elements/Accessoire2D.h"
#include "tools/AccessoireHarness.h"
#include "views/DListe.h"
#include "views/ElemD.h"

class InsertHarness : public AccessoireHarness {
protected:
    void SetUp() override {
        AccessoireHarness::SetUp();
        doc = dynamic_cast<TKivDoc*>((*driver)->NewDocument(kCmdNouveauLayout));
        (*driver)->Drain();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsLayout());
        base = doc->GetBase();
        prefs = doc->GetPreferences();
        for (uint8_t& b : prefs->fPrefSnap->fSwitch) b = 0;
        entree = Bibliotheque(dir / "lib" / "plan.kiv");
        prefs->fAcc2Param->fInsert.Set(entree);
    }

    // A library document at `fichier` with named drawing 1, entered in the
    // 2D list; the entry's identifier.
    uint32_t Bibliotheque(const std::filesystem::path& fichier) {
        std::filesystem::create_directories(fichier.parent_path());
        {
            BaseDD b;
            EXPECT_EQ(b.IBaseDD(nullptr, 1, 1), 0);
            ElemD d;
            d.IElemD("plan");
            EXPECT_EQ(static_cast<DListe*>(b.GetDrawingListe())->AjouterDessin(d), 1u);
            auto* s = b.Nouveau<Segment3>();
            s->ISegment3({-1000, -500, 0}, {1000, 500, 0}, &b, nullptr);
            s->SetDrawingFlag(1, 1);
            EXPECT_GE(b.AjouterElement(s, 0, 0), 0);
            b.Unlock();
            EXPECT_EQ(DocumentBDD::SaveDocument(b, fichier, false), 0);
        }
        auto* liste = dynamic_cast<BddListe*>(base->GetAcc2Liste());
        EXPECT_NE(liste, nullptr);
        TFileName nom;
        nom.IFileName(kiv::platform::FromPosixPath(fichier).c_str(), 0, 0);
        ElemBddListe* e = liste->Construire<ElemBddListe>();
        e->IElemBddListe(nom, ElemBddListe::kAbsolu, BddListe::kAcc2);
        const uint32_t id = liste->AjouterNouveau();
        liste->Unlock();
        EXPECT_NE(id, 0u);
        return id;
    }

    std::vector<uint32_t> Inserts() { return DuType(ElemType::kAccessoire2D); }
    Accessoire2D& Insert(uint32_t id) {
        auto* a = static_cast<Accessoire2D*>(base->GetElem(id));
        base->Unlock();
        return *a;
    }
    // The insert's clip outline; false without one.
    bool Clip(uint32_t id, XPoint3* q) {
        ClipAccessoire2D* c = Insert(id).GetClipAccessoire2D();
        if (c == nullptr) return false;
        for (uint32_t i = 0; i < 4; ++i) q[i] = c->GetPt(i);
        return true;
    }
    void ExpectClip(uint32_t id, std::initializer_list<XPoint3> coins) {
        XPoint3 q[4];
        ASSERT_TRUE(Clip(id, q));
        uint32_t i = 0;
        for (const XPoint3& c : coins) ExpectPt(q[i++], c);
    }
    // A release of the active tool at p, away from the press's pixel.
    int16_t Lacher(const XPoint3& p) {
        PntC c;
        c.Init(&p);
        InterfaceFonction* t = doc->FonctionActive();
        fPixel += 7;
        t->SetLastPntS(XPoint2(fPixel, fPixel), c, base, nullptr);
        return t->DoMouseUp();
    }
    // A drag of the active tool from a to b.
    int16_t Glisser(const XPoint3& a, const XPoint3& b) {
        const int16_t r = Clic(a);
        return r != 0 ? r : Lacher(b);
    }
    // An insert fitted by 2105 into the rectangle from a to b; its
    // identifier.
    uint32_t Ajuste(const XPoint3& a, const XPoint3& b) {
        Outil<FonctionT>(2105);
        Glisser(a, b);
        const auto v = Inserts();
        return v.empty() ? 0 : v.back();
    }
    // The tool hovers p before its press.
    void Viser(const XPoint3& p) { Survoler(p); }

    uint32_t entree = 0;
};
