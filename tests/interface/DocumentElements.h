// A new drawing with the program's dialogs installed, and helpers that
// build the drafting elements the property dialogs edit: free segments,
// circles, contours and rooms, points (free or from a history), texts,
// chains and angular dimensions, face meshes; and helpers that work the
// controls of a dialog as a user would.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cstring>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/ContourSalle.h"
#include "elements/CotationA.h"
#include "elements/CotationL.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/StyleCotation.h"
#include "elements/Texte.h"
#include "fakes/LiaisonStricte.h"
#include "interface/BCheckBox.h"
#include "interface/BEditVal.h"
#include "interface/ElementEdit.h"
#include "interface/InterfaceAtLaunch.h"
#include "platform/FourCharCode.h"
#include "platform/MacRoman.h"
#include "platform/qt/TWindow.h"
#include "tools/OutilsAtLaunch.h"
#include "values/Unite.h"

// The OK and Cancel buttons of the dialogs, and a control's identifier.
inline constexpr uint32_t kOK = kiv::platform::FourCharCode("okok");
inline constexpr uint32_t kCancel = kiv::platform::FourCharCode("cncl");
constexpr uint32_t Id(const char (&s)[5]) { return kiv::platform::FourCharCode(s); }

// Tests hold elements by id and look them up when needed. doc and base are null until
// OuvrirDocument has run, and the builders and lookups here go through base, so it must come
// first.
class DocumentElements : public DocumentFixture {
protected:
    // Call after DocumentFixture::SetUp.
    void OuvrirDocument() {
        TInterface_AtLaunch();
        TOutils_AtLaunch();
        OublierEmplacementsEdition();
        doc = New();
        // A fatal assertion leaves only this function, so after a failed New the caller carries on
        // with base still null.
        ASSERT_NE(doc, nullptr);
        base = doc->GetBase();
    }
    // Resets the driver before the app and calls TOutils_AtExit last, the counterpart of
    // TOutils_AtLaunch. doc and base keep their old values, so nothing may use them until
    // OuvrirDocument sets them again.
    void FermerDocument() {
        driver.reset();
        app.reset();
        TOutils_AtExit();
    }

    uint32_t Ajouter(ElemBase* e) {
        EXPECT_EQ(base->AjouterElement(e, 0, 0), 0);
        // The id is read before Unlock, while the element just added is still held.
        const uint32_t id = e->GetID();
        base->Unlock();
        return id;
    }
    // The lock is released before the pointer is returned, so use the pointer at once and look the
    // id up again after adding elements or running a dialog.
    ElemBase* Elem(uint32_t id) {
        ElemBase* e = base->GetElem(id);
        base->Unlock();
        return e;
    }
    template <class K>
    K* E(uint32_t id) {
        // The cast is unchecked: the caller must know that the id names a K.
        return static_cast<K*>(Elem(id));
    }

    uint32_t Segment(XPoint3 a, XPoint3 b) {
        auto* s = base->Nouveau<Segment3>();
        s->ISegment3(a, b, base, nullptr);
        return Ajouter(s);
    }
    uint32_t Arc(XPoint3 s, XPoint3 i, XPoint3 f, bool plein) {
        auto* c = base->Nouveau<Cercle>();
        // The last two points change places here: Arc takes its middle argument second, ICercle
        // takes it third.
        c->ICercle(s, f, i, base, nullptr);
        c->SetFlag(ElemFlag::kPleinCercle, plein);
        return Ajouter(c);
    }
    template <class K>
    uint32_t Contour4(uint32_t flags) {
        // Room behind the object for the points: 4 bytes plus 24 for each of the four, 100 bytes
        // beyond sizeof(K). Adding a fifth point to the list below means raising this size and the
        // count given to AddNewType.
        const uint32_t taille = uint32_t(sizeof(K)) + 4 + 24 * 4;
        // Built in place in memory obtained from the base, so the contour must not be deleted by
        // the caller.
        K* c = ::new (base->GetNouveau(taille)) K();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base, nullptr);
        c->FlagON(flags);
        EXPECT_EQ(c->AddNewType(Contour::kPoints, 4), 0);
        for (XPoint3 p : {XPoint3(0, 0, 0), XPoint3(100000, 0, 0), XPoint3(100000, 50000, 0), XPoint3(0, 50000, 0)})
            EXPECT_EQ(c->AddPt(p), 0);
        // Comes after the last AddPt so that the extent takes in all four corners.
        c->CalculEncombrement();
        return Ajouter(c);
    }
    // A point from history `fonction` between (0,0,0) and (1000,0,0), or a
    // free one.
    uint32_t Point(uint32_t fonction, double force, double r2) {
        // A free point takes only force; r2 is ignored.
        if (fonction == 0) {
            auto* p = base->Nouveau<PntB>();
            p->IPntB(XPoint3(10, 20, 0), base, nullptr, force);
            return Ajouter(p);
        }
        // The room reserved here, two points and two parameters, must match the counts given to
        // GetNewHistorique below.
        auto* p = base->Nouveau<PntB>(2, 2);
        p->IElemBase(base, nullptr);
        Historique* h = nullptr;
        EXPECT_EQ(p->GetNewHistorique(&h, fonction, 2, 2), 0);
        XPoint3 a(0, 0, 0), b(1000, 0, 0);
        PntC c1, c2;
        c1.Init(&a);
        c2.Init(&b);
        h->SetPntC(c1, 1);
        h->SetPntC(c2, 2);
        h->SetParam(force, 1);
        h->SetParam(r2, 2);
        // Run once both points and both parameters are in, since the replay works from them.
        // History indices start at 1.
        EXPECT_EQ(p->ExecuteHistos(), 0);
        return Ajouter(p);
    }
    uint32_t Text(const std::u16string& chaine, bool histo = false) {
        auto* t = histo ? base->Nouveau<Texte>(1, 0) : base->Nouveau<Texte>();
        t->IElemBase(base, nullptr);
        t->SetTexte(chaine);
        t->SetOrigine(XPoint3(0, 0, 0));
        t->SetVecHauteur(XVecteur3(0, 500, 0));
        t->SetVecLargeur(XVecteur3(1000, 0, 0));
        t->SetStyleIndex(1);
        // The history is attached but neither filled nor replayed, so the text keeps the origin
        // and vectors set above.
        if (histo) {
            Historique* h = nullptr;
            EXPECT_EQ(t->GetNewHistorique(&h, 1400, 1, 0), 0);
        }
        return Ajouter(t);
    }
    uint32_t StyleCot(uint16_t flag) {
        auto* l = static_cast<SCotListe*>(base->GetListeStyleCot());
        // flag is stored as given; its being zero or not also picks the style's name.
        const uint32_t id = l->AddStyleCotation(0, flag != 0 ? "Test cumulated" : "Test plain", 1, 0, 1, 15000.0, flag);
        l->Unlock();
        EXPECT_NE(id, 0u);
        return id;
    }
    // A free chain along x from `origine` (with room for a history when
    // `histo`).
    uint32_t Chaine(XPoint3 origine, const std::vector<double>& longueurs, uint32_t style, bool histo = false) {
        const uint32_t n = uint32_t(longueurs.size());
        // The count of lengths is fixed at allocation, and ICotationL and the Init3 loop must use
        // the same n.
        CotationL* c = CotationL::Nouveau(*base, n, histo ? 1 : 0, 0);
        EXPECT_EQ(c->ICotationL(base, nullptr, n), 0);
        c->SetStyleIndex(style);
        c->SetCotation(origine, origine + XVecteur3(1000, 0, 0), {0, 0, 1}, -1);
        c->Init2(-500.0);
        // Init3 counts from 1: lengths {1000, 2000} become entry 1 with 1000 and entry 2 with
        // 2000.
        for (uint32_t i = 0; i < n; ++i)
            c->Init3(i + 1, longueurs[i], -500.0, nullptr, "^0");
        if (histo) {
            Historique* h = nullptr;
            EXPECT_EQ(c->GetNewHistorique(&h, 1500, 1, 0), 0);
        }
        return Ajouter(c);
    }
    uint32_t Angulaire() {
        auto* c = base->Nouveau<CotationA>();
        c->ICotationA(base, nullptr);
        c->SetStyleIndex(1);
        c->SetTexte("^0");
        c->SetAngle(0.5);
        return Ajouter(c);
    }
    uint32_t Maillage() {
        // The size is worked out from the same four counts that SetNbPointSegFac3Fac4 receives;
        // change both together.
        MultiFace* m = MultiFace::Nouveau(*base, MultiFace::EvalueTaille(3, 3, 1, 0));
        EXPECT_NE(m, nullptr);
        m->IElemBase(base, nullptr);
        EXPECT_EQ(m->SetNbPointSegFac3Fac4(3, 3, 1, 0), 0);
        return Ajouter(m);
    }

    // Copies the element's full stored size, which can exceed its C++ type, as with the points
    // behind a contour. The copy is independent, so it can be compared with the element after a
    // dialog has run.
    static std::vector<unsigned char> Octets(ElemBase* e) {
        std::vector<unsigned char> v(e->GetTaille());
        std::memcpy(v.data(), static_cast<const void*>(e), v.size());
        return v;
    }
    static void Taper(kiv::qt::TWindow& w, uint32_t id, const char* texte) {
        auto* champ = dynamic_cast<BEditVal*>(w.FindSubView(id));
        // A missing field fails the test but ends only this helper; the rest of the dialog script
        // still runs.
        ASSERT_NE(champ, nullptr) << LiaisonStricte::Code(id);
        champ->Edit()->setText(QString::fromUtf8(texte));
    }
    static std::string Lu(kiv::qt::TWindow& w, uint32_t id) {
        kiv::qt::TView* v = w.FindSubView(id);
        return v != nullptr ? kiv::platform::MacRomanToUtf8(v->Text()) : std::string("<none>");
    }
    static void Cocher(kiv::qt::TWindow& w, uint32_t id, bool on) {
        auto* box = dynamic_cast<BCheckBox*>(w.FindSubView(id));
        ASSERT_NE(box, nullptr) << LiaisonStricte::Code(id);
        // The state is set before the hit is sent, so whatever handles the event reads the new
        // state.
        box->SetChecked(on);
        box->DoEvent(kiv::qt::kCheckBoxHit);
    }
    static bool Visible(kiv::qt::TWindow& w, uint32_t id) {
        kiv::qt::TView* v = w.FindSubView(id);
        // isHidden tells whether the control itself was hidden, whether or not its window is on
        // screen. A missing control also gives false, and a control inside a hidden group can
        // still give true.
        return v != nullptr && !v->isHidden();
    }

    // How many undo snapshots were taken since the ring's first entry was
    // `avant` (up to the ring's size).
    int Instantanes(Liste* avant) {
        // Take `avant` from GetUndo(0) before the action. One snapshot later it stands at index 1,
        // so the answer is 1; with no snapshot it is still at 0.
        for (int i = 0; i < 4; ++i)
            if (base->GetUndo(i) == avant)
                return i;
        // No longer among the four entries looked at, so 4 means four or more.
        return 4;
    }

    // Formats a length in the drawing's own unit, so a test can type it into a field or compare it
    // with one without assuming which unit is set.
    std::string EnUnite(double l) { return base->GetUniteLongeur()->NumToPouce(l); }

    TKivDoc* doc = nullptr;
    BaseDD* base = nullptr;
};
