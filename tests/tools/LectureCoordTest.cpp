// The coordinate read-out and the snap label beside the cursor cross.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include <QFontMetrics>
#include <QLabel>

#include "database/BaseDD.h"
#include "database/PntC.h"
#include "elements/Segment3.h"
#include "tools/LectureCoord.h"
#include "platform/FourCharCode.h"
#include "platform/qt/TControl.h"
#include "platform/qt/TWindow.h"
#include "tools/FonctionT.h"
#include "tools/OutilHarness.h"
#include "application/TKivDoc.h"
#include "geometry/Projection.h"
#include "platform/qt/WindowIds.h"
#include "values/PrefSnap.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Work plane z = 0 along x and y: the plane coordinates are x and y.
LectureCoord Lire(const XPoint3& p, const XPoint3& ref, double grille = 0.0, bool layout = false) {
    return CalculLectureCoord(p, ref, grille, XPoint2(p.x, p.y), XPoint2(ref.x, ref.y), p.z, 1, 50, nullptr, layout);
}

TEST(LectureCoord, RelativeMoveDistanceAndDirection) {
    const XPoint3 ref(1000, 2000, 0), p(1300, 2400, 0);
    const LectureCoord l = Lire(p, ref);
    EXPECT_EQ(l.x3, "300");
    EXPECT_EQ(l.y3, "400");
    EXPECT_EQ(l.z3, "0");
    EXPECT_EQ(l.x2, "300");
    EXPECT_EQ(l.y2, "400");
    EXPECT_EQ(l.d, "500");
    EXPECT_EQ(l.a, "53.1");
    EXPECT_EQ(l.zoom, "1 / 50");
    // The grid angle turns the plane axes, not the direction.
    const LectureCoord t = Lire(p, ref, 90 * kDeg);
    EXPECT_EQ(t.x2, "400");
    EXPECT_EQ(t.y2, "-300");
    EXPECT_EQ(t.a, "53.1");
    EXPECT_EQ(Lire(ref, ref).a, "0");
    // Less than half a unit away, below the reference: still no direction.
    for (const XPoint3& d : {XPoint3(-0.3, 0.2, 0), XPoint3(-0.3, -0.2, 0), XPoint3(0.2, -0.4, 0)}) {
        const LectureCoord z = Lire(ref + XVecteur3(d.x, d.y, d.z), ref);
        EXPECT_EQ(z.a, "0") << d.x << " " << d.y;
        EXPECT_EQ(z.d, "0");
    }
}

TEST(LectureCoord, HeightLayoutAndHugeValues) {
    EXPECT_EQ(Lire(XPoint3(0, 0, 250), XPoint3()).z2, "250");
    EXPECT_EQ(Lire(XPoint3(0, 0, -250), XPoint3()).z2, "-250");
    const LectureCoord l = Lire(XPoint3(10, 20, 30), XPoint3(), 0, true);
    EXPECT_EQ(l.x2, " ");
    EXPECT_EQ(l.y2, " ");
    EXPECT_EQ(l.z2, " ");
    EXPECT_EQ(l.x3, "10");
    const LectureCoord g = Lire(XPoint3(2e20, 0, 0), XPoint3());
    EXPECT_EQ(g.x3, "********");
    EXPECT_EQ(g.d, "********");
    EXPECT_EQ(g.y3, "0");
}

class Etiquette : public OutilHarness {};

// The label names the snap's kind and its elements; an element that is gone
// gives no label; the database is left unlocked.
TEST_F(Etiquette, ByKindOfSnap) {
    doc = New();
    BaseDD* base = doc->GetBase();
    Segment3* s = base->Nouveau<Segment3>();
    s->ISegment3(XPoint3(0, 0, 0), XPoint3(100, 0, 0), base, nullptr);
    base->AjouterElement(s, 0, 0);
    const uint32_t id = s->GetID();
    base->Unlock();
    struct Cas {
        PntCType type;
        uint32_t id1, id2;
        const char* texte;
    };
    const XPoint3 o;
    for (const Cas& c : {Cas{eALaVole, 0, 0, ""}, Cas{eSurElement, id, 0, "R"}, Cas{ePointNumero, id, 0, "E Segment"},
                         Cas{eIntersection, id, id, "X Segment Segment"}, Cas{eIntersection, id, 999999, ""},
                         Cas{ePointProche, 999999, 0, ""}, Cas{eCoinProche, id, 0, "EA Segment"},
                         Cas{eSurFace, id, 0, "D2 Segment"}}) {
        PntC p;
        p.Init(c.type, &o, c.id1, 0, c.id2, 0, nullptr, 0, 0);
        char t[kTailleEtiquette];
        EtiquetteSnap(p, base, t, sizeof t);
        EXPECT_STREQ(t, c.texte) << int(c.type);
        EXPECT_FALSE(base->IsLocked());
    }
}

// The window's fields, relative to the last click or absolute; a tool's own
// plane serves for the read-out only and the work plane comes back.
TEST_F(Etiquette, WindowFieldsAndTheToolsOwnPlane) {
    struct Outil : FonctionT {
        bool UseAutreGreen(XPoint3& o, XVecteur3& n) override {
            if (!fAutre) return false;
            o = XPoint3(0, 0, 0);
            n = XVecteur3(1, 0, 0);
            return true;
        }
        bool fAutre = false;
    };
    auto* outil = new Outil;
    fabrique.faire = [outil] { return outil; };
    doc = New();
    ASSERT_TRUE((*driver)->Command(1600));
    (*driver)->Drain();
    ASSERT_EQ(doc->FonctionActive(), outil);
    kiv::qt::TWindow fenetre;
    auto* abs = new kiv::qt::TCheckBox(&fenetre);
    abs->SetIdentifier(kiv::platform::FourCharCode("abs-"));
    auto champ = [&](uint32_t id) {
        auto* t = new kiv::qt::TStaticText(&fenetre);
        t->SetIdentifier(id);
        return t;
    };
    auto* x3 = champ(kiv::platform::FourCharCode("3xxx"));
    auto* d = champ(kiv::platform::FourCharCode("dddd"));
    auto* z2 = champ(kiv::platform::FourCharCode("2zzz"));
    TDessin* dessin = doc->GetDessin();
    const XPoint3 ref(1000, 2000, 0), p(1300, 2400, 0);
    PntC c;
    c.Init(&ref);
    outil->SetLastPntS(XPoint2(), c, doc->GetBase(), nullptr);
    outil->ChangeLastClickPt();
    EcrireLectureCoord(*outil, *doc, *dessin, p, fenetre);
    const std::string relatif = d->Text();
    EXPECT_NE(relatif, "");
    abs->SetChecked(true);
    EcrireLectureCoord(*outil, *doc, *dessin, p, fenetre);
    EXPECT_NE(d->Text(), relatif);
    EXPECT_NE(x3->Text(), "");
    XPoint3 o0, o1;
    XVecteur3 n0, n1;
    dessin->GetPlanTravail(o0, n0);
    outil->fAutre = true;
    EcrireLectureCoord(*outil, *doc, *dessin, p, fenetre);
    dessin->GetPlanTravail(o1, n1);
    EXPECT_EQ(o1, o0);
    EXPECT_EQ(n1, n0);
    EXPECT_NE(z2->Text(), "");
}

// A real document opens its read-out palette; moving the cursor of a tool
// fills it from the template's own fields, relative to the last click.
TEST_F(Etiquette, MovingTheCursorFillsTheDocumentsReadOut) {
    struct Outil : FonctionT {
        Outil() { fNbClicsVoulus = 3; }
    };
    auto* outil = Choisir(new Outil);
    for (uint8_t& b : doc->GetPreferences()->fPrefSnap->fSwitch) b = 0;
    kiv::qt::TWindow* palette = doc->GetPal(kPalCoordonnees);
    ASSERT_NE(palette, nullptr);
    auto texte = [&](uint32_t id) {
        kiv::qt::TView* v = palette->FindSubView(id);
        EXPECT_NE(v, nullptr);
        return v != nullptr ? v->Text() : std::string("missing");
    };
    using namespace kiv::qt;
    Cliquer({40, 40});
    Bouger({160, 100});
    const XPoint3 ref = outil->LastClickPt(), p = outil->GetLastPnt3();
    ASSERT_NE(ref, p);
    Projection* P = doc->GetDessin()->GetProj();
    const XPoint2 r = P->Trav3ToTrav2(ref), c = P->Trav3ToTrav2(p);
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.1f",
                  std::atan2(std::rint(c.y - r.y), std::rint(c.x - r.x)) * 180.0 / std::numbers::pi);
    EXPECT_EQ(texte(kCoordAngle), angle);
    for (uint32_t id : {kCoordX3, kCoordY3, kCoordZ3, kCoordZoom, kCoordU, kCoordV, kCoordH, kCoordDistance})
        EXPECT_NE(texte(id), "") << kiv::platform::FourCharText(id);
    const std::string relatif = texte(kCoordX3);

    // Absolute values measure from the origin.
    auto* abs = dynamic_cast<TCheckBox*>(palette->FindSubView(kCoordAbsolute));
    ASSERT_NE(abs, nullptr);
    abs->SetChecked(true);
    Bouger({160, 100});
    EXPECT_EQ(std::rint(p.x) == std::rint(p.x - ref.x), texte(kCoordX3) == relatif);
    abs->SetChecked(false);

    // Back on the last click: no distance and no direction.
    Bouger({40, 40});
    EXPECT_EQ(texte(kCoordAngle), "0");
    EXPECT_EQ(texte(kCoordDistance), texte(kCoordZ3));
}

// The read-out palette shows its title and the longest texts of a large
// site whole: coordinates of kilometres, a small scale, a full angle.
TEST_F(Etiquette, TheReadOutShowsItsTitleAndLongTextsWhole) {
    doc = New();
    kiv::qt::TWindow* palette = doc->GetPal(kPalCoordonnees);
    ASSERT_NE(palette, nullptr);
    using namespace kiv::qt;
    const struct {
        uint32_t id;
        const char* texte;
    } cases[] = {{kCoordX3, "-1234567,8"}, {kCoordY3, "-1234567,8"}, {kCoordZ3, "-1234567,8"},
                 {kCoordU, "-1234567,8"},  {kCoordV, "-1234567,8"},  {kCoordH, "-1234567,8"},
                 {kCoordDistance, "1234567,8"}, {kCoordAngle, "-179.9"}, {kCoordZoom, "1 / 2000000"},
                 {kCoordZoom, "125 / 39290"}};
    for (const auto& c : cases) {
        auto* champ = dynamic_cast<TStaticText*>(palette->FindSubView(c.id));
        ASSERT_NE(champ, nullptr) << kiv::platform::FourCharText(c.id);
        champ->SetText(c.texte);
        EXPECT_LE(champ->Label()->sizeHint().width(), champ->width()) << c.texte;
    }
    // The title beside the window manager's icon and three buttons.
    QFont gras = palette->font();
    gras.setBold(true);
    constexpr int kDecor = 4 * 24;
    EXPECT_LE(QFontMetrics(gras).horizontalAdvance(palette->windowTitle()) + kDecor, palette->width());
}

}  // namespace

