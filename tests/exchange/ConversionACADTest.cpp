// Opening DXF drawings: units, layers, text styles, the attribute mapping,
// the model space walk with its block references and groups, and what a
// conversion leaves behind, with the import's own handlers and converters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/TApplicationKiV.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/MultiFace.h"
#include "elements/PntB.h"
#include "elements/Segment3.h"
#include "elements/StyleCotation.h"
#include "elements/StyleTexte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/DessinDxf.h"
#include "foundation/Table.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbSymbolTableRecord.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdError.h"
#include "platform/dxf/OdStreamBuf.h"
#include "platform/qt/TCommand.h"
#include "values/ElemParam.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"

namespace {

using namespace kiv::exchange;

class ImportDXF : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ASSERT_EQ(TEchange_AtLaunch(), 0);
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        TEchange_AtExit();
        DocumentFixture::TearDown();
    }
    int16_t Import(const std::string& text) {
        const auto file = dir / "drawing.dxf";
        EcrireOctets(file, std::vector<unsigned char>(text.begin(), text.end()));
        return ODRead(*doc, file);
    }
    BaseDD* Base() { return doc->GetBase(); }
    std::vector<Segment3*> Segments() { return Segments(doc); }
    static std::vector<Segment3*> Segments(TKivDoc* d) {
        BaseDD* base = d->GetBase();
        std::vector<Segment3*> r;
        for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
            ElemBase* e = base->GetElem(i);
            if (e != nullptr && e->GetType() == ElemType::kSegment3)
                r.push_back(static_cast<Segment3*>(e));
        }
        base->Unlock();
        return r;
    }
    ElemBase* Elem(uint32_t id) {
        ElemBase* e = Base()->GetElem(id);
        Base()->Unlock();
        return e;
    }
    kiv::platform::HeadlessUserInteraction& User() { return (*driver)->User(); }

    TKivDoc* doc = nullptr;
};

}  // namespace

namespace {

std::string Line1000(int measurement) {
    Dxf d(measurement);
    return d.Begin("ENTITIES").Line({0, 0, 0}, {1000, 0, 0}).Line({0, 0, 0}, {1, 0, 0}).End().Text();
}

// The unit of a drawing and the import factor: lengths in hundredths of a
// millimetre. A factor that is not a positive number counts as 1.0.
TEST_F(ImportDXF, UnitsFollowMeasurementAndTheImportFactor) {
    ASSERT_NE(gPref, nullptr);
    ASSERT_NE(gPref->fDWGDXF, nullptr);
    struct Cas {
        int measurement;
        double factor;
        double longueur1000;  // the line 1000 units long
    } const cas[] = {
        {1, 1.0, 100000}, {0, 1.0, 2540000}, {1, 2.0, 200000},
        {1, 0.0, 100000}, {1, -2.0, 100000}, {1, std::nan(""), 100000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.measurement << " " << c.factor);
        Base()->Vider();
        gPref->fDWGDXF->fIprm.Set(c.factor);
        ASSERT_EQ(Import(Line1000(c.measurement)), 0);
        const auto s = Segments();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_DOUBLE_EQ(s[0]->GetPt2().x, c.longueur1000);
        EXPECT_DOUBLE_EQ(s[1]->GetPt2().x, c.longueur1000 / 1000);
    }
    gPref->fDWGDXF->fIprm.Set(1.0);
}

// File > Import… with "DXF drawing": the drawing opens in a new untitled
// document whatever the case of its extension, titled with the file's name
// without its extension, and a later save asks for a name (proposing a
// document of that title) instead of writing over it. Cancel opens nothing; a file that is not
// a drawing gets the unreadable-file question and no document.
TEST_F(ImportDXF, ImportOpensTheDrawingInANewUntitledDocument) {
    const std::string texte = Dxf().Begin("ENTITIES").Line({0, 0, 0}, {1000, 0, 0}).End().Text();
    const std::vector<unsigned char> octets(texte.begin(), texte.end());
    const auto importer = [&](std::optional<std::filesystem::path> fichier, bool illisible = false) {
        User().ScriptOpenInFormat(std::move(fichier), 0);
        if (illisible)
            User().ScriptQuestion(kiv::platform::kCommandOK);  // the file cannot be read
        const bool pris = (*driver)->Command(kCmdImporter);
        (*driver)->Drain();
        return pris;
    };
    for (const char* nom : {"plan.dxf", "PLAN.DXF", "Plan.Dxf"}) {
        SCOPED_TRACE(nom);
        const auto fichier = dir / nom;
        EcrireOctets(fichier, octets);
        const size_t avant = app->Documents().size();
        EXPECT_TRUE(importer(fichier));
        ASSERT_EQ(app->Documents().size(), avant + 1);
        EXPECT_EQ(User().prompts.back(), "Import a drawing from the file:");
        ASSERT_FALSE(User().formatsOffered.back().empty());
        EXPECT_EQ(User().formatsOffered.back()[0].label, "DXF drawing");
        EXPECT_EQ(User().formatsOffered.back()[0].extension, ".dxf");
        auto* importe = dynamic_cast<TKivDoc*>(app->Documents().back());
        ASSERT_NE(importe, nullptr);
        EXPECT_NE(importe, doc);
        EXPECT_TRUE(importe->IsUntitled());
        EXPECT_FALSE(importe->IsChanged());
        const std::string titre = std::filesystem::path(nom).stem().string();
        EXPECT_EQ(importe->Title().substr(0, titre.size()), titre);
        EXPECT_EQ(importe->Title().find('.'), std::string::npos);
        const auto s = Segments(importe);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_DOUBLE_EQ(s[0]->GetPt2().x, 100000);
        EXPECT_TRUE(Segments().empty());  // the document in front is left alone
        User().ScriptSave(std::nullopt);  // the save asks where; the user gives up
        EXPECT_FALSE(importe->Save());
        EXPECT_EQ(User().proposedNames.back(), importe->Title() + ".kiv");
        EXPECT_EQ(LireOctets(fichier), octets);
        EXPECT_EQ(User().PendingAnswers(), 0u);
    }

    const size_t avant = app->Documents().size();
    EXPECT_TRUE(importer(std::nullopt));  // cancelled
    EXPECT_EQ(app->Documents().size(), avant);

    const auto notes = dir / "notes.dxf";
    EcrireOctets(notes, {'n', 'o', 't', 'e', 's', '\n'});
    EXPECT_TRUE(importer(notes, true));
    EXPECT_EQ(app->Documents().size(), avant);
    EXPECT_EQ(User().PendingAnswers(), 0u);
}

// The drawing's layers replace the document's, in order, with their states;
// an entity whose layer the table lacks gets that layer.
TEST_F(ImportDXF, LayersReplaceTheDocumentsWithTheirStates) {
    Base()->GetListeCalque()->AddECalque("Ancien");
    Dxf d;
    d.Begin("TABLES").Pair(0, "TABLE").Pair(2, "LAYER").Pair(70, 4);
    d.Layer("0").Layer("Eteint", 0, -7).Layer("Gele", 1).Layer("Verrou", 4);
    d.Pair(0, "ENDTAB").End();
    d.Begin("ENTITIES").Line({0, 0, 0}, {1, 0, 0}, "Gele").Line({0, 0, 0}, {1, 0, 0}, "Manquant").End();
    ASSERT_EQ(Import(d.Text()), 0);

    LCalque* calques = Base()->GetListeCalque();
    const char* const noms[] = {"0", "Eteint", "Gele", "Verrou", "Manquant"};
    const int16_t etats[] = {1, 3, 2, 2, 1};
    ASSERT_EQ(calques->GetNbElem(), 5u);
    for (uint32_t i = 1; i <= 5; ++i) {
        ECalque* c = calques->GetCalque(i);
        ASSERT_NE(c, nullptr);
        char nom[256] = {};
        c->GetName(nom);
        EXPECT_STREQ(nom, noms[i - 1]);
        EXPECT_EQ(c->GetState(), etats[i - 1]) << nom;
        calques->Unlock();
    }
    const auto s = Segments();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->GetCalquePropre(), 3);
    EXPECT_EQ(s[1]->GetCalquePropre(), 5);
}

// Two styles of one font and size make one system style; a style without a
// fixed size gets 10 mm.
TEST_F(ImportDXF, TextStylesAreReusedAndGetADefaultHeight) {
    Dxf d;
    d.Begin("TABLES").Pair(0, "TABLE").Pair(2, "STYLE").Pair(70, 3);
    d.Style("A", 2.5, "arial.ttf").Style("B", 2.5, "arial.ttf").Style("Z", 0, "arial.ttf");
    d.Pair(0, "ENDTAB").End();
    ASSERT_EQ(Import(d.Text()), 0);
    auto* styles = static_cast<STxtListe*>(Base()->GetListeStyleTxt());
    ASSERT_EQ(styles->GetNbElem(), 2u);
    auto* a = static_cast<StyleTexte*>(styles->GetElement(1));
    auto* z = static_cast<StyleTexte*>(styles->GetElement(2));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(z, nullptr);
    char nom[256] = {};
    a->GetName(nom);
    EXPECT_STREQ(nom, "A");
    EXPECT_DOUBLE_EQ(z->GetHauteurTexte(), 1000.0);
    EXPECT_DOUBLE_EQ(a->GetHauteurTexte(), 250.0);
    styles->Unlock();
}

// Dimension styles join the document's: their arrow blocks become end-mark
// types; separate arrows with one block missing make no style. A text style
// made for a dimension style without a size gets 12 mm.
TEST_F(ImportDXF, DimensionStylesTakeTheirArrowBlocks) {
    Dxf d;
    auto dimstyle = [&](const char* name, bool sah, const char* b1, const char* b2) {
        d.Pair(0, "DIMSTYLE").Pair(2, name).Pair(70, 0).Pair(6, b1).Pair(7, b2).Pair(41, 2.5)
            .Pair(173, sah ? 1 : 0);
    };
    d.Begin("TABLES").Pair(0, "TABLE").Pair(2, "DIMSTYLE").Pair(70, 4);
    dimstyle("Simple", false, "", "");
    dimstyle("Deux", true, "_OBLIQUE", "_DOT");
    dimstyle("Pareil", true, "_DOT", "_DOT");
    dimstyle("Manque", true, "_OBLIQUE", "_ABSENT");
    d.Pair(0, "ENDTAB").End();
    d.Begin("BLOCKS").Block("_OBLIQUE").EndBlock().Block("_DOT").EndBlock().End();
    auto* styles = static_cast<SCotListe*>(Base()->GetListeStyleCot());
    const uint32_t avant = styles->GetNbElem();
    ASSERT_EQ(Import(d.Text()), 0);
    ASSERT_EQ(styles->GetNbElem(), avant + 3);
    const struct {
        int16_t ext1, ext2;
        uint16_t flag;
    } attendus[] = {{0, 1, 0x0001}, {7, 6, 0x0101}, {0, 6, 0x0001}};
    for (uint32_t i = 0; i < 3; ++i) {
        auto* c = static_cast<StyleCotation*>(styles->GetElement(avant + 1 + i));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetExt1Type(), attendus[i].ext1) << i;
        EXPECT_EQ(c->GetExt2Type(), attendus[i].ext2) << i;
        EXPECT_EQ(c->GetFlag(), attendus[i].flag) << i;
        EXPECT_DOUBLE_EQ(c->GetExtVal(), 250.0);
    }
    styles->Unlock();

    Dxf t;
    const std::string text = t.Begin("TABLES").Pair(0, "TABLE").Pair(2, "STYLE").Pair(70, 1)
                                 .Style("Cote", 0, "arial.ttf").Pair(0, "ENDTAB").End().Text();
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    auto db = OdDbDatabase::readFile(in);
    ASSERT_NE(db, nullptr);
    const auto* cote = OdDbTextStyleTableRecord::cast(db->textStyleTable().getAt("Cote").openObject());
    ASSERT_NE(cote, nullptr);
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    const uint16_t n = ODCreeKiVStyleText(*cote, 1200.0);
    auto* textes = static_cast<STxtListe*>(Base()->GetListeStyleTxt());
    auto* st = static_cast<StyleTexte*>(textes->GetElement(n));
    ASSERT_NE(st, nullptr);
    EXPECT_DOUBLE_EQ(st->GetHauteurTexte(), 1200.0);
    textes->Unlock();
    FinConversionACAD();
}

// Line style, colour and pen of an entity: by layer, by block in model
// space and inside a reference.
TEST_F(ImportDXF, LineStylesColoursAndPensFollowLayersAndReferences) {
    Dxf d;
    d.Begin("TABLES").Pair(0, "TABLE").Pair(2, "LTYPE").Pair(70, 2).Ltype("HIDDEN2").Ltype("Continuous")
        .Pair(0, "ENDTAB");
    d.Pair(0, "TABLE").Pair(2, "LAYER").Pair(70, 3).Layer("0").Layer("Cache", 0, 7, "HIDDEN2")
        .Layer("Plein", 0, 7, "Continuous").Pair(0, "ENDTAB").End();
    d.Begin("BLOCKS").Block("B").Line({0, 0, 0}, {1, 0, 0}, "0", 0, "BYBLOCK").EndBlock().End();
    d.Begin("ENTITIES")
        .Line({0, 0, 0}, {1, 0, 0}, "Cache", 256, "BYLAYER")  // style 2
        .Line({0, 0, 0}, {1, 0, 0}, "Plein", 256, "BYLAYER")  // style 0
        .Line({0, 0, 0}, {1, 0, 0}, "0", 0, "BYBLOCK")        // style 2, magenta
        .Line({0, 0, 0}, {1, 0, 0}, "0", 1)                   // red
        .Insert("B", {0, 0, 0}, 1, 0, "0", 1)                 // red inside
        .End();
    ASSERT_EQ(Import(d.Text()), 0);
    const auto s = Segments();
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0]->GetTexture(), 2);
    // Colour 7 of the layers, the drawing's foreground, shows on the white
    // drawing: black.
    EXPECT_EQ(s[0]->GetCouleur(1), 0u);
    EXPECT_EQ(s[1]->GetTexture(), 0);
    EXPECT_EQ(s[2]->GetTexture(), 2);
    EXPECT_EQ(s[2]->GetCouleur(1), 0xFF00FFu);
    const uint32_t rouge = s[3]->GetCouleur(1);
    EXPECT_NE(rouge, 0xFF00FFu);
    EXPECT_NE(rouge, 0u);
    EXPECT_EQ(s[4]->GetCouleur(1), rouge);
}

// Pen classes from line weights and thickness classes, with the default
// pens 0.13 to 0.5 mm.
TEST_F(ImportDXF, PenAndThicknessClasses) {
    Dxf d;
    const std::string text = d.Begin("ENTITIES").Line({0, 0, 0}, {1, 0, 0}).End().Text();
    OdFlatMemStream in({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    auto db = OdDbDatabase::readFile(in);
    ASSERT_NE(db, nullptr);
    auto* espace = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    ASSERT_NE(espace, nullptr);
    auto* ligne = OdDbEntity::cast(espace->entities()[0].openObject());
    ASSERT_NE(ligne, nullptr);

    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    const BlockContext modele = ContexteEspaceObjet();
    const struct {
        int poids;
        int32_t classe;
    } poids[] = {{25, 2}, {21, 1}, {22, 2}, {50, 4}, {0, 0}, {OdDb::kLnWtByLwDefault, 0},
                 {OdDb::kLnWtByBlock, 0}};
    for (const auto& p : poids) {
        ligne->setLineWeight(static_cast<OdDb::LineWeight>(p.poids));
        EXPECT_EQ(ODToKivEpaisseur(*ligne, modele), p.classe) << p.poids;
    }
    ODFixeUnites(*db, 1.0);  // English: R12 without MEASUREMENT
    gAcadToKivUnits = 100.0;
    EXPECT_EQ(ThickNess2PenW(1.0), 5);
    EXPECT_EQ(ThickNess2PenW(0.9), 4);
    EXPECT_EQ(ThickNess2PenW(0.0), 0);
    FinConversionACAD();
    EXPECT_EQ(ThickNess2PenW(1.0), 0);
}

Dxf ReferenceDrawing(XPoint3 origine, XPoint3 debut) {
    Dxf d;
    d.Begin("BLOCKS").Block("B", origine).Line(debut, {debut.x + 1, debut.y, debut.z}).EndBlock().End();
    d.Begin("ENTITIES").Insert("B", {100, 0, 0}, 2, 90).End();
    return d;
}

// A reference scales, rotates and moves its block, after taking the block's
// origin off.
TEST_F(ImportDXF, AReferencePlacesItsBlock) {
    for (const XPoint3 origine : {XPoint3(0, 0, 0), XPoint3(5, 3, 0)}) {
        Base()->Vider();
        ASSERT_EQ(Import(ReferenceDrawing(origine, origine).Text()), 0);
        const auto s = Segments();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(s[0]->GetPt1().x, 10000, 1e-6);
        EXPECT_NEAR(s[0]->GetPt1().y, 0, 1e-6);
        EXPECT_NEAR(s[0]->GetPt2().x, 10000, 1e-6);
        EXPECT_NEAR(s[0]->GetPt2().y, 200, 1e-6);
        EXPECT_EQ(gMatAcadActive, 0);
        EXPECT_TRUE(gMat4Acad.IsIdentite());
    }
}

// What one reference makes is grouped from three elements on, on the
// reference's layer, unselected; a nested reference's group is a child of
// the outer one, and its points carry both transforms, inner first.
TEST_F(ImportDXF, ReferencesGroupWhatTheyMake) {
    Dxf d;
    d.Begin("TABLES").Pair(0, "TABLE").Pair(2, "LAYER").Pair(70, 2).Layer("0").Layer("Refs")
        .Pair(0, "ENDTAB").End();
    d.Begin("BLOCKS");
    d.Block("Deux").Line({0, 0, 0}, {1, 0, 0}).Line({0, 0, 0}, {0, 1, 0}).EndBlock();
    d.Block("Trois").Line({0, 0, 0}, {1, 0, 0}).Line({0, 0, 0}, {0, 1, 0}).Line({0, 0, 0}, {0, 0, 1})
        .EndBlock();
    d.Block("Dehors").Insert("Trois", {10, 0, 0}).Line({0, 0, 0}, {2, 0, 0}).EndBlock();
    d.End();
    d.Begin("ENTITIES").Insert("Deux", {0, 0, 0}, 1, 0, "Refs").Insert("Trois", {0, 0, 0}, 1, 0, "Refs")
        .Insert("Dehors", {0, 100, 0}, 1, 0, "Refs").End();
    ASSERT_EQ(Import(d.Text()), 0);

    // 2 segments; 3 segments and their group; 3 segments, a group, a
    // segment and the outer group.
    ASSERT_EQ(Base()->GetNbElem(), 2u + 4u + 6u);
    for (uint32_t id : {1u, 2u})
        EXPECT_EQ(Elem(id)->GetIDPere(), 0u) << id;
    ElemBase* g = Elem(6);
    ASSERT_EQ(g->GetType(), ElemType::kGroupe);
    EXPECT_EQ(g->GetCalquePropre(), 2);
    EXPECT_EQ(g->GetFlags() & ElemFlag::kSelection, 0u);
    EXPECT_NE(g->GetFlags() & ElemFlag::kListeGL, 0u);
    for (uint32_t id : {3u, 4u, 5u})
        EXPECT_EQ(Elem(id)->GetIDPere(), 6u) << id;

    ASSERT_EQ(Elem(10)->GetType(), ElemType::kGroupe);
    ASSERT_EQ(Elem(12)->GetType(), ElemType::kGroupe);
    EXPECT_EQ(Elem(10)->GetIDPere(), 12u);
    EXPECT_EQ(Elem(11)->GetIDPere(), 12u);
    auto* interieur = static_cast<Segment3*>(Elem(7));
    EXPECT_NEAR(interieur->GetPt1().x, 1000, 1e-6);
    EXPECT_NEAR(interieur->GetPt1().y, 10000, 1e-6);
    for (uint32_t id = 1; id <= Base()->GetNbElem(); ++id)
        EXPECT_EQ(Elem(id)->GetFlags() & ElemFlag::kSelection, 0u) << id;
}

// A file the kit refuses fails without a dialog; a kit error in the walk
// keeps what was made before it; either way the conversion is closed.
TEST_F(ImportDXF, FailuresCloseTheConversion) {
    User().questions.clear();
    EXPECT_EQ(Import("not a drawing"), 1);
    EXPECT_TRUE(User().questions.empty());
    EXPECT_EQ(Base()->GetNbElem(), 0u);

    // A kit error after the ninth entity.
    Dxf d;
    d.Begin("ENTITIES");
    for (int i = 0; i < 14; ++i)
        d.Line({0, 0, 0}, {1.0 + i, 0, 0});
    d.End();
    const DocumentBDD::SuiviLecture avant = DocumentBDD::GetSuiviLecture();
    DocumentBDD::SetSuiviLecture([](int32_t lus, int32_t, const char*) -> bool {
        if (lus == 9)
            throw OdError(eInvalidInput);
        return true;
    });
    EXPECT_EQ(Import(d.Text()), 0);
    DocumentBDD::SetSuiviLecture(avant);
    EXPECT_EQ(Segments().size(), 9u);
    EXPECT_TRUE(User().questions.empty());

    EXPECT_EQ(gNewKivDoc, nullptr);
    EXPECT_EQ(gNewKivBDD, nullptr);
    for (Table* t : {gMFacPts, gMFacSseg, gMFacSfac3, gMFacSfac4})
        EXPECT_EQ(t, nullptr);
    EXPECT_EQ(OdDbEntity_Dumper::desc(), nullptr);
}

// A drawing opened is fitted in its view by the zoom posted for its
// document when the conversion closes; a document read as a library is not.
TEST_F(ImportDXF, TheOpenedDrawingIsFittedUnlessReadAsALibrary) {
    auto& file = kiv::qt::CommandQueue::Get();
    file.Clear();
    ASSERT_EQ(Import(Line1000(1)), 0);
    ASSERT_EQ(file.Pending(), 1u);
    EXPECT_EQ(file.Dernier()->Number(), 31022);
    EXPECT_EQ(file.Dernier()->Context(), doc);
    file.Clear();
    ++gNiveau;
    const int16_t r = Import(Line1000(1));
    --gNiveau;
    EXPECT_EQ(r, 0);
    EXPECT_EQ(file.Pending(), 0u);
    EXPECT_EQ(Segments().size(), 4u);  // both reads converted their lines
}

// A block that inserts itself, directly or through another, never runs the
// walk into the ground.
TEST_F(ImportDXF, SelfInsertingBlocksEnd) {
    Dxf d;
    d.Begin("BLOCKS").Block("A").Line({0, 0, 0}, {1, 0, 0}).Insert("B", {1, 0, 0}).EndBlock();
    d.Block("B").Insert("A", {1, 0, 0}).EndBlock().End();
    d.Begin("ENTITIES").Insert("A", {0, 0, 0}).Line({0, 0, 0}, {1, 0, 0}).End();
    const int16_t r = Import(d.Text());
    EXPECT_TRUE(r == 0 || r == 1);
    EXPECT_LE(Segments().size(), 2u);
    EXPECT_EQ(gMatAcadActive, 0);
}

// Opening a conversion starts from no transform, whatever an earlier walk
// left.
TEST_F(ImportDXF, OpeningAConversionResetsTheTransform) {
    gMat4Acad.SetTranslate(5, 6, 7);
    gMatAcadActive = 1;
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    EXPECT_TRUE(gMat4Acad.IsIdentite());
    EXPECT_EQ(gMatAcadActive, 0);
    EXPECT_EQ(gAcadToKivUnits, 1000.0);
    EXPECT_NE(gMFacPts, nullptr);
    FinConversionACAD();
    EXPECT_EQ(gMFacPts, nullptr);
}

}  // namespace

namespace {

// A file may nest blocks and dictionaries far deeper than any drawing: the
// walk expands references to a fixed depth and walks the dictionaries
// without running out of stack.
TEST_F(ImportDXF, DeepChainsFromAFileEnd) {
    constexpr int kProfondeur = 50000;
    Dxf d;
    d.Begin("BLOCKS");
    for (int i = 0; i < kProfondeur; ++i) {
        const std::string nom = "B" + std::to_string(i), suivant = "B" + std::to_string(i + 1);
        d.Block(nom.c_str()).Line({0, 0, 0}, {1, 0, 0});
        if (i + 1 < kProfondeur)
            d.Insert(suivant.c_str(), {0, 0, 0});
        d.EndBlock();
    }
    d.End().Begin("ENTITIES").Insert("B0", {0, 0, 0}).End();
    d.Begin("OBJECTS");
    for (int i = 1; i <= kProfondeur; ++i) {
        std::ostringstream h, suivant;
        h << std::hex << std::uppercase << 0x100000 + i;
        suivant << std::hex << std::uppercase << 0x100000 + i + 1;
        d.Pair(0, "DICTIONARY").Pair(5, h.str());
        if (i < kProfondeur)
            d.Pair(3, "D").Pair(350, suivant.str());
    }
    d.End();
    EXPECT_EQ(Import(d.Text()), 0);
    EXPECT_EQ(Segments().size(), static_cast<size_t>(DbDumper::kProfondeurMax));
    EXPECT_EQ(gMatAcadActive, 0);
}

// The user stops the walk (the read's progress, told what the walk is
// doing, answers no): the walk ends there, inside a reference as well, what was made stays and the
// conversion is closed.
TEST_F(ImportDXF, StoppingTheWalkKeepsWhatWasMade) {
    Dxf d;
    d.Begin("BLOCKS").Block("A");
    for (int i = 0; i < 5; ++i)
        d.Line({0, 0, 0}, {1.0 + i, 0, 0});
    d.EndBlock().End().Begin("ENTITIES");
    for (int i = 0; i < 3; ++i)
        d.Line({0, 0, 0}, {1.0 + i, 0, 0});
    d.Insert("A", {0, 0, 0});
    for (int i = 0; i < 3; ++i)
        d.Line({0, 0, 0}, {1.0 + i, 0, 0});
    d.End();
    static int32_t vus;
    static std::string libelle;
    vus = 0;
    const DocumentBDD::SuiviLecture avant = DocumentBDD::GetSuiviLecture();
    DocumentBDD::SetSuiviLecture([](int32_t lus, int32_t total, const char* dit) {
        vus = lus;
        libelle = dit != nullptr ? dit : "";
        EXPECT_EQ(total, 7);
        return lus < 5;
    });
    EXPECT_EQ(Import(d.Text()), 0);
    DocumentBDD::SetSuiviLecture(avant);
    EXPECT_EQ(vus, 5);
    // The read's progress says what the walk is doing.
    EXPECT_EQ(libelle, "Converting the drawing's entities into elements");
    EXPECT_TRUE(ImportArrete());
    EXPECT_EQ(Segments().size(), 5u);
    EXPECT_EQ(gMatAcadActive, 0);
    EXPECT_EQ(gNewKivBDD, nullptr);
    EXPECT_EQ(gMFacPts, nullptr);
}

// A small file whose references multiply (ten inserts of a block of ten
// inserts, twelve levels down) would walk 10^12 entities: the walk stops
// at its entity budget and keeps what was made.
TEST_F(ImportDXF, MultiplyingReferencesStopAtTheBudget) {
    Dxf d;
    d.Begin("BLOCKS").Block("L0").Line({0, 0, 0}, {1, 0, 0}).EndBlock();
    for (int i = 1; i <= 12; ++i) {
        const std::string nom = "L" + std::to_string(i), dessous = "L" + std::to_string(i - 1);
        d.Block(nom.c_str());
        for (int k = 0; k < 10; ++k)
            d.Insert(dessous.c_str(), {double(k), 0, 0});
        d.EndBlock();
    }
    d.End().Begin("ENTITIES").Insert("L12", {0, 0, 0}).End();
    const int32_t avant = gEntitesMax;
    gEntitesMax = 5000;
    EXPECT_EQ(Import(d.Text()), 0);
    gEntitesMax = avant;
    EXPECT_GT(Segments().size(), 0u);
    EXPECT_LE(Segments().size(), 5000u);
    EXPECT_FALSE(ImportArrete());
    EXPECT_EQ(gMatAcadActive, 0);
    EXPECT_EQ(gNewKivBDD, nullptr);
}

}  // namespace

namespace {

// The elements of a document of one kind, in order.
template <class K>
std::vector<K*> DeType(BaseDD* base, int32_t type) {
    std::vector<K*> r;
    for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
        ElemBase* e = base->GetElem(i);
        if (e != nullptr && e->GetType() == type)
            r.push_back(static_cast<K*>(e));
    }
    base->Unlock();
    return r;
}

bool Proche(const XPoint3& a, const XPoint3& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

// Circles, arcs, points, polylines, solids, 3D faces and polyface meshes of
// a drawing written by ezdxf become circles, arcs, construction points,
// contours and face meshes with the document's defaults; a zero circle and a
// polyline of one vertex make nothing.
TEST_F(ImportDXF, PlainEntitiesBecomeTheirElements) {
    const auto fichier = dir / "formes.dxf";
    const std::string script = R"(import sys, ezdxf
doc = ezdxf.new('R2000')
doc.header['$MEASUREMENT'] = 1
doc.layers.add('Formes')
msp = doc.modelspace()
msp.add_circle((1, 2, 0), 3, dxfattribs={'layer': 'Formes', 'color': 1})
msp.add_circle((0, 0, 0), 0)
msp.add_arc((0, 0, 0), 1, 0, 90)
msp.add_point((5, 6, 7), dxfattribs={'color': 1})
msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], close=True, dxfattribs={'color': 1})
msp.add_lwpolyline([(4, 4)])
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
f = msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
f.dxf.invisible = 4
pf = msp.add_polyface()
pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
pf.append_face([(0, 0, 0), (1, 1, 0), (0, 1, 0), (-1, 0, 0)])
b = doc.blocks.new('C')
b.add_circle((0, 0, 0), 1)
msp.add_blockref('C', (100, 0, 0), dxfattribs={'rotation': 90})
doc.saveas(sys.argv[1])
)";
    if (!Ezdxf(dir, script, fichier))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    PreferenceDoc* prefs = doc->GetPreferences();
    prefs->fContourParam->fHachure.Set(3);
    prefs->fPntBParam->fForce.Set(77);
    ASSERT_EQ(ODRead(*doc, fichier), 0);

    const auto cercles = DeType<Cercle>(Base(), ElemType::kCercle);
    ASSERT_EQ(cercles.size(), 3u);
    XPoint3 centre;
    EXPECT_TRUE(cercles[0]->IsPlein());
    EXPECT_TRUE(Proche(cercles[0]->GetCentre(centre), XPoint3(100, 200, 0)));
    EXPECT_NEAR(cercles[0]->GetRayon(), 300, 1e-6);
    EXPECT_EQ(cercles[0]->GetCalquePropre(), Base()->GetListeCalque()->GetNamedElementIndex("Formes", 1));
    EXPECT_FALSE(cercles[0]->HasHistorique());
    EXPECT_EQ(cercles[0]->GetTaille(), sizeof(Cercle));
    const uint32_t rouge = cercles[0]->GetCouleur(1);
    // The arc from 0 to 90 degrees through 45.
    EXPECT_FALSE(cercles[1]->IsPlein());
    EXPECT_TRUE(Proche(cercles[1]->GetPDepStocke(), XPoint3(100, 0, 0)));
    EXPECT_TRUE(Proche(cercles[1]->GetPFinStocke(), XPoint3(0, 100, 0)));
    EXPECT_TRUE(Proche(cercles[1]->GetPInterStocke(), XPoint3(100 / std::sqrt(2.0), 100 / std::sqrt(2.0), 0)));
    // The reference's circle, placed.
    EXPECT_TRUE(Proche(cercles[2]->GetCentre(centre), XPoint3(10000, 0, 0)));
    EXPECT_NEAR(cercles[2]->GetRayon(), 100, 1e-6);

    const auto points = DeType<PntB>(Base(), ElemType::kPntB);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(Proche(points[0]->GetPntStocke(), XPoint3(500, 600, 700)));
    EXPECT_EQ(points[0]->GetCouleur(1), rouge);
    EXPECT_DOUBLE_EQ(points[0]->GetForce(), 77);

    const auto contours = DeType<Contour>(Base(), ElemType::kContour);
    ASSERT_EQ(contours.size(), 2u);
    const uint32_t kFlags = Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine | Contour::kFace |
                            Contour::kTrace;
    EXPECT_EQ(contours[0]->GetFlags() & kFlags, Contour::kFerme | Contour::kTrace);
    EXPECT_EQ(contours[0]->GetNbPt(), 3);
    XPoint3 p;
    ASSERT_EQ(contours[0]->GetPtStocke(&p, 2), 0);
    EXPECT_TRUE(Proche(p, XPoint3(1000, 1000, 0)));
    EXPECT_EQ(contours[0]->GetCouleur(1), rouge);
    EXPECT_EQ(contours[0]->GetCouleurIntStockee(), rouge);
    EXPECT_EQ(contours[0]->GetBrosse(), 3u);
    EXPECT_EQ(contours[1]->GetFlags() & kFlags,
              Contour::kFerme | Contour::kRempli | Contour::kCouleurPleine | Contour::kTrace);
    EXPECT_EQ(contours[1]->GetNbPt(), 4);

    const auto faces = DeType<MultiFace>(Base(), ElemType::kMultiFace);
    ASSERT_EQ(faces.size(), 2u);
    // The 3D face with its third edge hidden: three segments, each stored
    // end first.
    EXPECT_EQ(faces[0]->GetNbPoint(), 4u);
    EXPECT_EQ(faces[0]->GetNbFacette4(), 1u);
    ASSERT_EQ(faces[0]->GetNbSegment(), 3u);
    uint32_t a = 0, b = 0;
    faces[0]->GetSegment(0, a, b);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 0u);
    faces[0]->GetSegment(2, a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);
    EXPECT_EQ(faces[1]->GetNbPoint(), 5u);  // shared corners written once
    EXPECT_EQ(faces[1]->GetNbFacette3(), 1u);
    EXPECT_EQ(faces[1]->GetNbFacette4(), 1u);

    // Counted by kind: circles and arcs, contours, face meshes.
    EXPECT_EQ(gNbRead[2], 3);
    EXPECT_EQ(gNbRead[4], 2);
    EXPECT_EQ(gNbRead[9], 2);
    EXPECT_EQ(Base()->GetNbElem(), 3u + 1u + 2u + 2u);
}

// The creators on their own: a contour of fewer than two points is not
// made, nor one beyond a run's 32767; a mesh of one or two points is a
// point or a segment, one whose indices leave its points or its tables is
// dropped, and every call leaves the tables empty; a circle without radius
// or without direction and an arc whose points coincide are not added.
TEST_F(ImportDXF, CreatorsDropWhatDoesNotHoldTogether) {
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    const XPoint3 deux[2] = {XPoint3(0, 0, 0), XPoint3(1, 0, 0)};
    const XVecteur3 z(0, 0, 1);
    EXPECT_EQ(ImportercOdContour(deux, 0, 0, 0, z, 1, 0, 0, 0), 0);
    EXPECT_EQ(ImportercOdContour(deux, 1, 0, 0, z, 1, 0, 0, 0), 0);
    EXPECT_EQ(ImportercOdContour(nullptr, 5, 0, 0, z, 1, 0, 0, 0), 0);
    EXPECT_EQ(ImportercOdContour(deux, INT16_MAX + 1, 0, 0, z, 1, 0, 0, 0), -1);
    EXPECT_EQ(Base()->GetNbElem(), 0u);
    EXPECT_EQ(ImportercOdContour(deux, 2, 0, 0, z, 1, 0, 0, 0), 0);
    EXPECT_EQ(Base()->GetNbElem(), 1u);

    const XPoint3 coins[4] = {XPoint3(0, 0, 0), XPoint3(100, 0, 0), XPoint3(100, 100, 0), XPoint3(0, 100, 0)};
    struct Cas {
        const char* nom;
        uint16_t np, ns, nt, nq;
        uint32_t indice;  // of the triangle's last corner
        int32_t type;     // of the element made, 0 for none
    } const cas[] = {
        {"no point", 0, 0, 0, 0, 2, 0},
        {"one point", 1, 0, 0, 0, 2, ElemType::kPntB},
        {"two points", 2, 0, 0, 0, 2, ElemType::kSegment3},
        {"a triangle", 4, 1, 1, 0, 2, ElemType::kMultiFace},
        {"an index beyond the points", 4, 1, 1, 0, 4, 0},
        {"more triangles than the table holds", 4, 1, 2, 0, 2, 0},
        {"more points than the table holds", 5, 1, 1, 0, 2, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const XPoint3& q : coins)
            gMFacPts->Ajouter(&q);
        const uint32_t segment[2] = {0, 1}, triangle[3] = {0, 1, c.indice};
        gMFacSseg->Ajouter(segment);
        gMFacSfac3->Ajouter(triangle);
        const uint32_t avant = Base()->GetNbElem();
        EXPECT_EQ(ImportercMFace(c.np, c.ns, c.nt, c.nq, 1, 0), 0);
        for (Table* t : {gMFacPts, gMFacSseg, gMFacSfac3, gMFacSfac4})
            EXPECT_EQ(t->GetNbElem(), 0u);
        ASSERT_EQ(Base()->GetNbElem(), avant + (c.type != 0 ? 1 : 0));
        if (c.type != 0) {
            EXPECT_EQ(Elem(avant + 1)->GetType(), c.type);
        }
    }

    const uint32_t avant = Base()->GetNbElem();
    // The construction of a circle without radius fails, with its code.
    EXPECT_NE(ImportercOdCercle(coins[0], z, 0, 1, 0, 0, 0), 0);
    EXPECT_NE(ImportercOdCercle(coins[0], z, std::nan(""), 1, 0, 0, 0), 0);
    EXPECT_EQ(ImportercOdCercle(coins[0], XVecteur3(0, 0, 0), 50, 1, 0, 0, 0), 0);
    EXPECT_EQ(ImportercOdCercle(coins[0], XVecteur3(std::nan(""), 0, 1), 50, 1, 0, 0, 0), 0);
    EXPECT_EQ(ImportercOdArc3(coins[0], coins[1], coins[1], 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(Base()->GetNbElem(), avant);
    // A circle about another axis keeps it.
    EXPECT_EQ(ImportercOdCercle(coins[1], XVecteur3(1, 0, 0), 50, 1, 0, 0, 0), 0);
    ASSERT_EQ(Base()->GetNbElem(), avant + 1);
    auto* c = static_cast<Cercle*>(Elem(avant + 1));
    XPoint3 d;
    c->GetPDep(d);
    EXPECT_NEAR(d.x, 100, 1e-9);
    EXPECT_NEAR(Distance(d, coins[1]), 50, 1e-9);
    FinConversionACAD();
}

}  // namespace

namespace {

// The elements an import makes of a drawing, by kind, as ezdxf counts
// them (data/elements_attendus.py); false when ezdxf cannot be run.
struct Comptes {
    int n[7] = {-1, -1, -1, -1, -1, -1, -1};
    bool operator==(const Comptes&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Comptes& c) {
    return o << "segments " << c.n[0] << ", circles " << c.n[1] << ", points " << c.n[2] << ", contours "
             << c.n[3] << ", meshes " << c.n[4] << ", texts " << c.n[5] << ", dimensions " << c.n[6];
}

bool Attendus(const std::filesystem::path& dessin, Comptes& c) {
    const std::string commande =
        "/usr/bin/python3 '" KIV_TEST_DATA_DIR "/elements_attendus.py' '" + dessin.string() + "' 2>/dev/null";
    FILE* sortie = popen(commande.c_str(), "r");
    if (sortie == nullptr)
        return false;
    int* n = c.n;
    const int lus = std::fscanf(sortie, "%d %d %d %d %d %d %d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6]);
    return pclose(sortie) == 0 && lus == 7;
}

Comptes Faits(BaseDD* base) {
    Comptes c;
    const int32_t types[7] = {ElemType::kSegment3, ElemType::kCercle,   ElemType::kPntB,    ElemType::kContour,
                              ElemType::kMultiFace, ElemType::kTexte, ElemType::kCotationL};
    for (int i = 0; i < 7; ++i)
        c.n[i] = int(DeType<ElemBase>(base, types[i]).size());
    return c;
}

// Real drawings of other programs: what their model space and the
// references it places make, kind by kind, as ezdxf counts it.
TEST_F(ImportDXF, SampleDrawingsMakeTheirElements) {
    const std::filesystem::path dossier = "/work/shared/dwg-samples";
    if (!std::filesystem::exists(dossier / "example_2000.dxf"))
        GTEST_SKIP() << "no sample drawings here";
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    int vus = 0;
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        const auto fichier = entree.path();
        if (fichier.extension() != ".dxf")
            continue;
        SCOPED_TRACE(fichier.filename().string());
        Comptes attendu;
        ASSERT_TRUE(Attendus(fichier, attendu));
        Base()->Vider();
        ASSERT_EQ(ODRead(*doc, fichier), 0);
        EXPECT_EQ(Faits(Base()), attendu);
        ++vus;
    }
    EXPECT_GE(vus, 10);
}

}  // namespace
