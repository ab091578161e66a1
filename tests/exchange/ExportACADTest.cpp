// The DXF export: the drawing's set-up (version, encoding, units, line
// types, layers, line weights), the log and the audit report, the element
// writers (lines, groups, contours, texts, arcs, what is left out), and its
// failures (DWG, a full device).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/Groupe.h"
#include "elements/Accessoire2D.h"
#include "elements/Bloc.h"
#include "elements/Cercle.h"
#include "elements/Contour.h"
#include "elements/CotationL.h"
#include "elements/MultiFace.h"
#include "elements/Segment3.h"
#include "elements/Texte.h"
#include "exchange/ConversionACAD.h"
#include "exchange/DbDumper.h"
#include "exchange/DessinDxf.h"
#include "exchange/EchangeAtLaunch.h"
#include "exchange/ExportACAD.h"
#include "exchange/ProcSaveOd.h"
#include "platform/dxf/OdDbBlockReference.h"
#include "platform/dxf/OdDbCurve.h"
#include "platform/dxf/OdDbFace.h"
#include "platform/dxf/OdDbHatch.h"
#include "platform/dxf/OdDbText.h"
#include "platform/dxf/OdFileBuf.h"
#include "platform_dxf/DxfFixtures.h"
#include "platform_dxf/KitConsole.h"
#include "values/EValue.h"
#include "values/PreferenceApp.h"

namespace {

using namespace kiv::exchange;
namespace fs = std::filesystem;

class ExportDXF : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ASSERT_EQ(TEchange_AtLaunch(), 0);
        doc = New();
        ASSERT_NE(doc, nullptr);
        gOdExportVersion.Set(1);
        ASSERT_NE(gPref, nullptr);
        ASSERT_NE(gPref->fDWGDXF, nullptr);
        gPref->fDWGDXF->fUnites = 1;
    }
    void TearDown() override {
        gOdExportVersion.Set(1);
        gPref->fDWGDXF->fUnites = 1;
        TEchange_AtExit();
        DocumentFixture::TearDown();
    }
    BaseDD* Base() { return doc->GetBase(); }
    uint32_t Ajouter(ElemBase* e) {
        EXPECT_EQ(Base()->AjouterElement(e, 0, 0), 0);
        const uint32_t id = e->GetID();
        Base()->Unlock();
        return id;
    }
    ElemBase* Elem(uint32_t id) {
        ElemBase* e = Base()->GetElem(id);
        Base()->Unlock();
        return e;
    }
    uint32_t Segment(const XPoint3& a, const XPoint3& b) {
        Segment3* s = Base()->Nouveau<Segment3>();
        s->IElemBase(Base(), nullptr);
        s->SetPt1(a);
        s->SetPt2(b);
        return Ajouter(s);
    }
    uint32_t NouveauContour(const std::vector<XPoint3>& pts, uint32_t flags, uint32_t interieur) {
        const uint32_t taille = uint32_t(sizeof(Contour)) + 4 + 24 * uint32_t(pts.size());
        void* place = Base()->GetNouveau(taille);
        auto* c = ::new (place) Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(Base(), nullptr);
        c->FlagON(flags);
        c->SetCouleurInt(interieur);
        EXPECT_EQ(c->AddNewType(Contour::kPoints, int16_t(pts.size())), 0);
        for (const XPoint3& p : pts)
            EXPECT_EQ(c->AddPt(p), 0);
        c->CalculEncombrement();
        return Ajouter(c);
    }
    uint32_t NouveauTexte(const std::u16string& chaine, const XPoint3& o) {
        Texte* t = Base()->Nouveau<Texte>();
        t->IElemBase(Base(), nullptr);
        t->SetTexte(chaine);
        t->SetOrigine(o);
        t->SetVecHauteur({0, 500, 0});
        t->SetVecLargeur({500, 0, 0});
        t->SetStyleIndex(1);
        t->SetLargeurParagraphe(10000);
        return Ajouter(t);
    }
    // A block of 1000 x 2000 x 3000 from `o`.
    uint32_t NouveauBloc(const XPoint3& o) {
        const XPoint3 bas[4] = {o, o + XVecteur3(1000, 0, 0), o + XVecteur3(1000, 2000, 0), o + XVecteur3(0, 2000, 0)};
        XPoint3 haut[4];
        for (int i = 0; i < 4; ++i)
            haut[i] = bas[i] + XVecteur3(0, 0, 3000);
        Bloc* b = Base()->Nouveau<Bloc>();
        b->IBloc(bas, haut, Base(), nullptr, 0);
        b->CalculEncombrement();
        return Ajouter(b);
    }
    // A linear dimension of one length along x from `o`, in style 1.
    uint32_t NouvelleCotation(const XPoint3& o, double longueur) {
        CotationL* c = CotationL::Nouveau(*Base(), 1);
        EXPECT_NE(c, nullptr);
        EXPECT_EQ(c->ICotationL(Base(), nullptr, 1), 0);
        c->SetStyleIndex(1);
        c->SetCotation(o, o + XVecteur3(1000, 0, 0), {0, 0, 1}, -1);
        c->Init2(-500.0);
        c->Init3(1, longueur, -500.0, nullptr, "^0");
        return Ajouter(c);
    }
    uint32_t NouveauGroupe(std::initializer_list<uint32_t> enfants) {
        Groupe* g = Base()->Nouveau<Groupe>();
        g->IElemBase(Base(), nullptr);
        const uint32_t id = Ajouter(g);
        uint32_t precedent = 0;
        for (uint32_t e : enfants) {
            Elem(e)->SetIDPere(id);
            if (precedent == 0)
                Elem(id)->SetIDFils(e);
            else
                Elem(precedent)->SetIDFrereP(e);
            precedent = e;
        }
        return id;
    }
    // Exports, then reads the file back with the kit.
    std::unique_ptr<OdDbDatabase> Exporter(int16_t format = kOdFormatDXF, const char* nom = "plan.dxf") {
        fichier = dir / nom;
        resultat = ODWrite(*doc, fichier, format);
        if (resultat != 0)
            return nullptr;
        return dxftest::ReadPath(fichier);
    }
    // The entities of a block as their class names, an insertion as the
    // name of the block it inserts.
    static std::vector<std::string> Decrire(const OdDbDatabase& db, std::string_view bloc = "*Model_Space") {
        std::vector<std::string> out;
        for (OdDbEntity* e : Entites(db, bloc)) {
            if (auto* r = OdDbBlockReference::cast(e)) {
                auto* b = OdDbBlockTableRecord::cast(r->blockTableRecord().openObject());
                out.emplace_back(b != nullptr ? b->getName() : "?");
            } else {
                out.emplace_back(e->isA()->name());
            }
        }
        return out;
    }
    static std::vector<OdDbEntity*> Entites(const OdDbDatabase& db, std::string_view bloc = "*Model_Space") {
        std::vector<OdDbEntity*> out;
        auto* b = OdDbBlockTableRecord::cast(db.blockTable().getAt(bloc).openObject());
        if (b != nullptr)
            for (OdDbObjectId id : b->entities())
                out.push_back(OdDbEntity::cast(id.openObject()));
        return out;
    }
    kiv::platform::HeadlessUserInteraction& User() { return (*driver)->User(); }

    // A drawing as ezdxf reads it (data/dessin_exporte.py): its version,
    // each block's entities by type (an insertion as INSERT=name), the
    // plain texts by block, line breaks as |.
    struct VuParEzdxf {
        bool lisible = false;
        std::string sortie, version;
        std::map<std::string, std::vector<std::string>> blocs;
        std::multiset<std::pair<std::string, std::string>> textes;
    };
    VuParEzdxf DessinVuParEzdxf(const fs::path& dessin) {
        VuParEzdxf vu;
        const fs::path texte = dir / "ezdxf.txt";
        const std::string commande = "/usr/bin/python3 '" KIV_EXCHANGE_DATA_DIR "/dessin_exporte.py' '" +
                                     dessin.string() + "' > '" + texte.string() + "' 2>&1";
        vu.lisible = std::system(commande.c_str()) == 0;
        vu.sortie = dxftest::Slurp(texte);
        std::istringstream in(vu.sortie);
        for (std::string ligne; std::getline(in, ligne);) {
            const size_t deux = ligne.find(": ");
            if (ligne.rfind("version ", 0) == 0) {
                vu.version = ligne.substr(8, ligne.find(' ', 8) - 8);
            } else if (ligne.rfind("block ", 0) == 0 && deux != std::string::npos) {
                auto& types = vu.blocs[ligne.substr(6, deux - 6)];
                std::istringstream mots(ligne.substr(deux + 2));
                for (std::string m; mots >> m;)
                    types.push_back(m);
            } else if (ligne.rfind("text ", 0) == 0 && deux != std::string::npos) {
                vu.textes.emplace(ligne.substr(5, deux - 5), ligne.substr(deux + 2));
            }
        }
        return vu;
    }

    TKivDoc* doc = nullptr;
    fs::path fichier;
    int16_t resultat = 0;
};

// The version preference, the format and the unit choice give the file's
// signature, its encoding and its units.
TEST_F(ExportDXF, VersionFormatAndUnitsSetUpTheDrawing) {
    Segment({0, 0, 0}, {10000, 0, 0});
    const struct {
        int16_t preference;
        int16_t format;
        const char* signature;
        bool binaire;
    } cas[] = {{5, kOdFormatDXF, "AC1015", false}, {0, kOdFormatDXF, "AC1027", false},
               {9, kOdFormatDXB, "AC1027", true},  {8, kOdFormatDXF, "AC1009", false},
               {6, kOdFormatDXB, "AC1015", true},  {2, kOdFormatDXF, "AC1024", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.preference);
        gOdExportVersion.Set(c.preference);
        auto db = Exporter(c.format);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->acadVer(), c.signature);
        std::ifstream in(fichier, std::ios::binary);
        std::string debut(18, '\0');
        in.read(debut.data(), 18);
        EXPECT_EQ(debut == "AutoCAD Binary DXF", c.binaire);
    }
    gOdExportVersion.Set(1);
    const struct {
        int32_t choix;
        int16_t measurement, lunits;
        double x;  // the segment's end in drawing units
    } unites[] = {{1, 1, 2, 100}, {2, 0, 4, 10000 / 2540.0}};
    for (const auto& u : unites) {
        gPref->fDWGDXF->fUnites = u.choix;
        auto db = Exporter();
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->getMEASUREMENT(), u.measurement);
        EXPECT_EQ(db->getLUNITS(), u.lunits);
        auto* l = OdDbLine::cast(Entites(*db).at(0));
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->endPoint().x, u.x, 1e-9);
    }
    // Automatic: a unit without fractions gives the English set-up.
    gPref->fDWGDXF->fUnites = 3;
    ASSERT_TRUE(Base()->GetUniteLongeur() == nullptr || Base()->GetUniteLongeur()->IsMetric());
    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->getMEASUREMENT(), Base()->GetUniteLongeur() != nullptr ? 0 : 1);
}

TEST_F(ExportDXF, LineTypesLayersAndWeightsAreMapped) {
    LCalque* calques = Base()->GetListeCalque();
    const uint32_t vide = calques->AddECalque("");
    const uint32_t murs = calques->AddECalque(" [Walls]");
    const uint32_t a = calques->AddECalque("x/y");
    const uint32_t b = calques->AddECalque("xDy");
    const uint32_t s = Segment({0, 0, 0}, {100, 0, 0});
    Elem(s)->SetCalque(uint16_t(a));
    const uint32_t t = Segment({0, 0, 0}, {0, 100, 0});
    Elem(t)->SetCalque(uint16_t(b));
    auto db = Exporter();
    ASSERT_NE(db, nullptr);

    auto* hidden = OdDbLinetypeTableRecord::cast(db->linetypeTable().getAt("HIDDEN").openObject());
    ASSERT_NE(hidden, nullptr);
    EXPECT_NEAR(hidden->dashLengthAt(0), -0.09375, 1e-12);
    EXPECT_NEAR(hidden->dashLengthAt(1), 0.09375, 1e-12);
    EXPECT_NEAR(hidden->patternLength(), 0.1875, 1e-12);
    auto* iso07 = OdDbLinetypeTableRecord::cast(db->linetypeTable().getAt("ACAD_ISO07W100").openObject());
    ASSERT_NE(iso07, nullptr);
    EXPECT_NEAR(iso07->dashLengthAt(0), -0.05, 1e-12);
    EXPECT_NEAR(iso07->dashLengthAt(1), 0.75, 1e-12);
    EXPECT_EQ(hidden->comments(), "- - - - - - - - - - - - - - - - - - - - -");
    EXPECT_EQ(db->linetypeTable().records().size(), 3u + 15u);

    // The unnamed layer takes its number, in the document too.
    const std::string numero = std::to_string(vide);
    EXPECT_TRUE(db->layerTable().has(numero));
    char nom[256] = {};
    ECalque* c = calques->GetCalque(vide);
    c->GetName(nom);
    calques->Unlock();
    EXPECT_EQ(std::string(nom), numero);
    EXPECT_TRUE(db->layerTable().has("AWallsB"));
    (void)murs;
    // "x/y" and "xDy" are one layer once corrected.
    auto ms = Entites(*db);
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(ms[0]->layer(), "xDy");
    EXPECT_EQ(ms[1]->layer(), "xDy");

    const struct {
        double largeur;
        int poids;
    } poids[] = {{35, 35}, {36, 35}, {38, 40}, {250, 211}, {19, 20}, {0, 0}, {205.5, 211}, {205.4, 200}};
    for (const auto& p : poids)
        EXPECT_EQ(OdLineWeight(p.largeur), p.poids) << p.largeur;
}

TEST_F(ExportDXF, TheLogAndTheAuditReportFollowTheWrite) {
    Segment({0, 0, 0}, {100, 0, 0});
    KitConsole console;
    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    const auto& lignes = KitConsole::lines();
    ASSERT_GE(lignes.size(), 2u);
    std::string tout;
    for (const std::string& l : lignes)
        tout += l + "\n";
    EXPECT_NE(tout.find("Database has been saved as " + fichier.string()), std::string::npos) << tout;
    EXPECT_NE(lignes.back().find("Audit : ok."), std::string::npos) << tout;
    EXPECT_TRUE(fs::exists(dir / "AuditReport.txt"));

    // The versions the kit writes as 2000 are said so, by their signatures,
    // in the log and in the report; the others say nothing of it.
    const struct {
        int16_t preference;
        const char* ligne;
    } versions[] = {{6, "Version AC1014 is written as AC1015."},
                    {7, "Version AC1012 is written as AC1015."},
                    {5, nullptr},
                    {8, nullptr}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.preference);
        gOdExportVersion.Set(v.preference);
        KitConsole::lines().clear();
        ASSERT_NE(Exporter(), nullptr);
        std::string log;
        for (const std::string& l : KitConsole::lines())
            log += l + "\n";
        const std::string rapport = dxftest::Slurp(dir / "AuditReport.txt");
        const size_t ligne = log.find("is written as");
        if (v.ligne == nullptr) {
            EXPECT_EQ(ligne, std::string::npos) << log;
            EXPECT_EQ(rapport.find("is written as"), std::string::npos) << rapport;
            continue;
        }
        EXPECT_NE(log.find(v.ligne), std::string::npos) << log;
        EXPECT_NE(rapport.find(v.ligne), std::string::npos) << rapport;
        EXPECT_LT(ligne, log.find("Database has been saved as")) << log;
        EXPECT_NE(KitConsole::lines().back().find("Audit : ok."), std::string::npos) << log;
    }
}

// A text's backslashes, braces and carets are its own characters, not
// formatting: every reader shows them as typed, line breaks apart.
TEST_F(ExportDXF, TextsKeepTheirBackslashesBracesAndCarets) {
    NouveauTexte(u"C:\\Plans {A}^2\r50%", {0, 0, 0});
    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    const auto ms = Entites(*db);
    ASSERT_EQ(ms.size(), 1u);
    auto* mt = OdDbMText::cast(ms[0]);
    ASSERT_NE(mt, nullptr);
    EXPECT_EQ(mt->contents(), "C:\\\\Plans \\{A\\}^2\\P50%");
    // The texts of an explosion the same.
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    auto kit = OdDbDatabase::createDatabase();
    {
        ProcSaveOd w(Base(), kit.get());
        w.ActionTxt({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, "a\\Pb{c}^J");
    }
    FinConversionACAD(false);
    ASSERT_EQ(Entites(*kit).size(), 1u);
    EXPECT_EQ(OdDbMText::cast(Entites(*kit)[0])->contents(), "a\\\\Pb\\{c\\}^J");

    SKIP_WITHOUT_FIXTURES();
    for (int16_t preference : {8, 7, 6, 5, 4, 3, 2, 1}) {
        for (int16_t format : {kOdFormatDXF, kOdFormatDXB}) {
            SCOPED_TRACE(testing::Message() << preference << " " << format);
            gOdExportVersion.Set(preference);
            ASSERT_EQ(ODWrite(*doc, dir / "textes.dxf", format), 0);
            const auto lu = DessinVuParEzdxf(dir / "textes.dxf");
            ASSERT_TRUE(lu.lisible) << lu.sortie;
            // R12 has one single-line text per line.
            const std::multiset<std::pair<std::string, std::string>> attendu =
                preference == 8 ? std::multiset<std::pair<std::string, std::string>>{{"*Model_Space", "C:\\Plans {A}^2"},
                                                                                  {"*Model_Space", "50%"}}
                                : std::multiset<std::pair<std::string, std::string>>{{"*Model_Space", "C:\\Plans {A}^2|50%"}};
            EXPECT_EQ(lu.textes, attendu) << lu.sortie;
            // And the kit reads back what it wrote.
            auto relu = dxftest::ReadPath(dir / "textes.dxf");
            ASSERT_NE(relu, nullptr);
            if (preference != 8) {
                auto* t = OdDbMText::cast(Entites(*relu).at(0));
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->contents(), "C:\\\\Plans \\{A\\}^2\\P50%");
            }
        }
    }
}

TEST_F(ExportDXF, DwgAndAFullDeviceAreRefusedWithAMessage) {
    Segment({0, 0, 0}, {100, 0, 0});
    User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(ODWrite(*doc, dir / "plan.dwg", kOdFormatDWG), -1);
    ASSERT_FALSE(User().questions.empty());
    EXPECT_NE(User().questions.back().text.find("DWG"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "plan.dwg"));
    // The kit's text is shown as it is: the per cent signs of a file name
    // are no format.
    User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(ODWrite(*doc, dir / "no such folder" / "100%s%n.dxf", kOdFormatDXF), -1);
    ASSERT_FALSE(User().questions.empty());
    EXPECT_NE(User().questions.back().text.find("100%s%n.dxf"), std::string::npos) << User().questions.back().text;
    // Any other failure is told in the program's own words.
    {
        OdWrFileBuf out((dir / "autre.dxf").string());
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ(ODWriteStream(*doc, out, dir / "autre.dxf", kOdFormatDXF,
                                [] { throw std::runtime_error("not a kit error"); }),
                  -2);
        ASSERT_FALSE(User().questions.empty());
        EXPECT_EQ(User().questions.back().text, "Unexpected error.");
    }
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    KitConsole console;
    User().ScriptQuestion(kiv::platform::kCommandOK);
    EXPECT_EQ(ODWrite(*doc, "/dev/full", kOdFormatDXF), -1);
    for (const std::string& l : KitConsole::lines())
        EXPECT_EQ(l.find("has been saved"), std::string::npos) << l;
    ASSERT_FALSE(User().questions.empty());
}

TEST_F(ExportDXF, ElementsBecomeEntitiesAndNamedBlocks) {
    const uint32_t seul = Segment({0, 0, 0}, {100, 0, 0});
    const uint32_t enfant = Segment({0, 0, 0}, {0, 200, 0});
    const uint32_t texte = NouveauTexte(u"Plan\rRez", {1000, 1000, 0});
    const uint32_t groupe = NouveauGroupe({enfant, texte});
    const std::vector<XPoint3> carre = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    const uint32_t plein = NouveauContour(carre, Contour::kFerme | Contour::kTrace | Contour::kCouleurPleine, 0x00FF00);
    const uint32_t cache = Segment({0, 0, 0}, {5, 5, 5});
    Elem(cache)->FlagOFF(ElemFlag::kNonCache);
    const uint32_t genere = Segment({0, 0, 0}, {6, 6, 6});
    Elem(genere)->FlagON(ElemFlag::kPartieGeneree);
    (void)seul;

    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    // The lone segment, the group's insertion, the contour's insertion;
    // nothing of the hidden or generated.
    EXPECT_EQ(Decrire(*db), (std::vector<std::string>{"AcDbLine", "Group" + std::to_string(groupe),
                                                      "Cont" + std::to_string(plein)}));

    // The group's text stays in the group's block.
    const auto g = Entites(*db, "Group" + std::to_string(groupe));
    EXPECT_EQ(Decrire(*db, "Group" + std::to_string(groupe)), (std::vector<std::string>{"AcDbLine", "AcDbMText"}));
    ASSERT_EQ(g.size(), 2u);
    auto* ref = OdDbBlockReference::cast(Entites(*db)[1]);
    EXPECT_EQ(ref->position(), (OdGePoint3d{0, 0, 0}));

    auto* mt = OdDbMText::cast(g[1]);
    ASSERT_NE(mt, nullptr);
    EXPECT_EQ(mt->contents(), "Plan\\PRez");
    EXPECT_NEAR(mt->textHeight(), 5 * 0.75, 1e-9);
    EXPECT_NEAR(mt->width(), 100, 1e-9);  // 10000 hundredths of a millimetre

    (void)texte;
    const auto c = Entites(*db, "Cont" + std::to_string(plein));
    ASSERT_EQ(c.size(), 2u);
    auto* pl = OdDb3dPolyline::cast(c[0]);
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_EQ(pl->vertices().size(), 4u);
    EXPECT_NEAR(pl->vertices()[2].position.x, 10, 1e-9);
    auto* h = OdDbHatch::cast(c[1]);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->isSolidFill());
    EXPECT_EQ(h->color().green(), 255);
    EXPECT_EQ(h->color().red(), 0);

    // Another CAD program's reader finds nothing to mend, in every version
    // and both encodings.
    SKIP_WITHOUT_FIXTURES();
    for (int16_t preference : {8, 7, 6, 5, 4, 3, 2, 1}) {
        for (int16_t format : {kOdFormatDXF, kOdFormatDXB}) {
            SCOPED_TRACE(testing::Message() << preference << " " << format);
            gOdExportVersion.Set(preference);
            ASSERT_EQ(ODWrite(*doc, dir / "ezdxf.dxf", format), 0);
            const fs::path juge = fs::path(KIV_DXF_FIXTURE_SCRIPT).parent_path() / "audit_written.py";
            const std::string commande = "/usr/bin/python3 '" + juge.string() + "' '" + (dir / "ezdxf.dxf").string() +
                                         "' > '" + (dir / "ezdxf.txt").string() + "'";
            EXPECT_EQ(std::system(commande.c_str()), 0) << dxftest::Slurp(dir / "ezdxf.txt");
        }
    }
}

// A hatched contour writes its outline in "Cont<id>" and its hatching in a
// "Hach<id>" of its own, its pen as the nearest standard line weight (0.19
// mm as 0.20 mm); a construction point is written as the lines of its cross.
TEST_F(ExportDXF, HatchingsPensAndPointsAsOtherProgramsDrawThem) {
    const std::vector<XPoint3> carre = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    const uint32_t hachure = NouveauContour(carre, Contour::kFerme | Contour::kTrace | Contour::kRempli, 0);
    Elem(hachure)->SetEpaisseur(1);
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    ASSERT_EQ(ImportercPoint({5000, 5000, 0}, 1, 0), 0);
    FinConversionACAD(false);
    const uint32_t point = Base()->GetNbElem();
    ASSERT_EQ(Elem(point)->GetType(), ElemType::kPntB);

    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    const std::string cont = "Cont" + std::to_string(hachure), hach = "Hach" + std::to_string(hachure);
    EXPECT_EQ(Decrire(*db), (std::vector<std::string>{cont, hach, "AcDbLine", "AcDbLine", "AcDbLine"}));
    EXPECT_EQ(Decrire(*db, cont), (std::vector<std::string>{"AcDb3dPolyline"}));
    EXPECT_FALSE(Decrire(*db, hach).empty());
    auto* contour = OdDb3dPolyline::cast(Entites(*db, cont)[0]);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->lineWeight(), 20);
    // The cross: three lines about the point (5000 hundredths: 50 mm).
    const auto ms = Entites(*db);
    for (size_t i = 2; i < ms.size(); ++i) {
        auto* l = OdDbLine::cast(ms[i]);
        ASSERT_NE(l, nullptr) << i;
        EXPECT_NE(l->startPoint(), l->endPoint()) << i;
        EXPECT_NEAR((l->startPoint().x + l->endPoint().x) / 2, 50, 1e-9) << i;
        EXPECT_NEAR((l->startPoint().y + l->endPoint().y) / 2, 50, 1e-9) << i;
        EXPECT_NEAR((l->startPoint().z + l->endPoint().z) / 2, 0, 1e-9) << i;
    }
}

// A 2D insert is its own block "AccDra<id>", inserted once into model
// space, holding what its drawing shows inside its clip outline and the
// outline's four sides when the insert shows them.
TEST_F(ExportDXF, A2DInsertIsABlockOfItsOwn) {
    Accessoire2D* a = Accessoire2D::Nouveau(*Base(), true);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->IAccessoire2D(Base(), nullptr, 1, 4), 0);
    const XPoint3 cadre[4] = {{0, 0, 0}, {10000, 0, 0}, {10000, 5000, 0}, {0, 5000, 0}};
    a->GetClipAccessoire2D()->IClipAccessoire2D(4, cadre);
    const uint32_t insert = Ajouter(a);
    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    const std::string nom = "AccDra" + std::to_string(insert);
    EXPECT_EQ(Decrire(*db), (std::vector<std::string>{nom}));
    auto* ref = OdDbBlockReference::cast(Entites(*db)[0]);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->position(), (OdGePoint3d{0, 0, 0}));
    // The four sides of the outline, whole (100 by 50 millimetres), though
    // they lie on the outline that clips the block.
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> cotes;
    for (OdDbEntity* e : Entites(*db, nom)) {
        auto* l = OdDbLine::cast(e);
        ASSERT_NE(l, nullptr) << e->isA()->name();
        cotes.emplace_back(l->startPoint(), l->endPoint());
    }
    ASSERT_EQ(cotes.size(), 4u);
    double longueur = 0;
    for (const auto& [p, q] : cotes)
        longueur += std::hypot(q.x - p.x, q.y - p.y);
    EXPECT_NEAR(longueur, 300, 1e-9);
    // A text on the outline is kept with what is inside.
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    gKivToAcadUnits = 1.0;
    auto seul = OdDbDatabase::createDatabase();
    {
        ProcSaveOd base(Base(), seul.get());
        ProcSaveOdGClip w(base, cadre, 4);
        w.ActionTxt({5000, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, "bord");
        w.ActionSeg({10000, -100, 0}, {10000, 6000, 0});  // along the right side, beyond both ends
    }
    FinConversionACAD(false);
    const auto ms = Entites(*seul);
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_NE(OdDbMText::cast(ms[0]), nullptr);
    auto* droite = OdDbLine::cast(ms[1]);
    ASSERT_NE(droite, nullptr);
    EXPECT_NEAR(droite->startPoint().y, 0, 1e-9);
    EXPECT_NEAR(droite->endPoint().y, 5000, 1e-9);
}

// A family's block holds all that its members write outside blocks of
// their own, texts included: a group's text element, a dimension's texts. A
// block inside a group is written as its own block, inserted once into model
// space, and the members after it stay in the group's block. Another CAD
// program reads the same, in every version and both encodings.
TEST_F(ExportDXF, AFamilysBlockKeepsItsTextsAndTheBlocksInside) {
    const uint32_t avant = Segment({0, 0, 0}, {100, 0, 0});
    const uint32_t mur = NouveauBloc({0, 0, 0});
    const uint32_t texte = NouveauTexte(u"Salon", {500, 500, 0});
    const uint32_t apres = Segment({0, 0, 0}, {0, 100, 0});
    const uint32_t groupe = NouveauGroupe({avant, mur, texte, apres});
    const uint32_t cote = NouvelleCotation({0, -2000, 0}, 1000);
    const std::string nomGroupe = "Group" + std::to_string(groupe);
    const std::string nomMur = "Bloc" + std::to_string(mur);
    const std::string nomCote = "Cot" + std::to_string(cote);

    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Decrire(*db), (std::vector<std::string>{nomGroupe, nomMur, nomCote}));
    EXPECT_EQ(Decrire(*db, nomGroupe), (std::vector<std::string>{"AcDbLine", "AcDbMText", "AcDbLine"}));
    // The wall's block: its edges and faces.
    const auto murs = Decrire(*db, nomMur);
    EXPECT_EQ(std::count(murs.begin(), murs.end(), "AcDbLine"), 12) << testing::PrintToString(murs);
    EXPECT_EQ(std::count(murs.begin(), murs.end(), "AcDbFace"), 6) << testing::PrintToString(murs);
    const auto cotes = Decrire(*db, nomCote);
    EXPECT_EQ(std::count(cotes.begin(), cotes.end(), "AcDbMText"), 1) << testing::PrintToString(cotes);

    SKIP_WITHOUT_FIXTURES();
    const struct {
        int16_t preference;
        const char* signature;
    } versions[] = {{8, "AC1009"}, {7, "AC1015"}, {6, "AC1015"}, {5, "AC1015"},
                    {4, "AC1018"}, {3, "AC1021"}, {2, "AC1024"}, {1, "AC1027"}};
    for (const auto& v : versions) {
        for (int16_t format : {kOdFormatDXF, kOdFormatDXB}) {
            SCOPED_TRACE(testing::Message() << v.preference << " " << format);
            gOdExportVersion.Set(v.preference);
            ASSERT_EQ(ODWrite(*doc, dir / "familles.dxf", format), 0);
            const auto lu = DessinVuParEzdxf(dir / "familles.dxf");
            ASSERT_TRUE(lu.lisible) << lu.sortie;
            EXPECT_EQ(lu.version, v.signature);
            EXPECT_EQ(lu.blocs.at("*Model_Space"),
                      (std::vector<std::string>{"INSERT=" + nomGroupe, "INSERT=" + nomMur, "INSERT=" + nomCote}));
            const char* type = v.preference == 8 ? "TEXT" : "MTEXT";
            EXPECT_EQ(lu.blocs.at(nomGroupe), (std::vector<std::string>{"LINE", type, "LINE"}));
            EXPECT_EQ(lu.blocs.at(nomMur).size(), 18u);
            const auto& c = lu.blocs.at(nomCote);
            EXPECT_EQ(std::count(c.begin(), c.end(), type), 1) << lu.sortie;
            EXPECT_EQ(lu.textes.size(), 2u) << lu.sortie;
            EXPECT_EQ(lu.textes.count({nomGroupe, "Salon"}), 1u) << lu.sortie;
        }
    }
}

// A text member of a family is written in its own colour, not in the colour
// of the member before it; every member is on the family's layer, as it is
// in the document.
TEST_F(ExportDXF, AFamilysTextKeepsItsColourOnTheFamilysLayer) {
    LCalque* calques = Base()->GetListeCalque();
    const uint32_t murs = calques->AddECalque("Murs");
    const uint32_t notes = calques->AddECalque("Notes");
    const uint32_t tous = calques->AddECalque("Groupes");
    const uint32_t segment = Segment({0, 0, 0}, {100, 0, 0});
    Elem(segment)->SetCalque(uint16_t(murs));
    Elem(segment)->SetCouleur(0xFF0000);
    const uint32_t texte = NouveauTexte(u"Salon", {500, 500, 0});
    Elem(texte)->SetCalque(uint16_t(notes));
    Elem(texte)->SetCouleur(0x0000FF);
    const uint32_t groupe = NouveauGroupe({segment, texte});
    Elem(groupe)->SetCalque(uint16_t(tous));
    auto db = Exporter();
    ASSERT_NE(db, nullptr);
    const auto g = Entites(*db, "Group" + std::to_string(groupe));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0]->layer(), "Groupes");
    EXPECT_EQ(g[1]->layer(), "Groupes");
    ASSERT_NE(OdDbMText::cast(g[1]), nullptr);
    EXPECT_EQ(g[1]->color().blue(), 255);
    EXPECT_EQ(g[1]->color().red(), 0);
}

// A text of an explosion (a dimension's value, a label) is drawn from its
// base line: the multi-line text, hung from its top left corner, is raised
// by its height so that its first line sits on that base line, turned
// texts along their own upright.
TEST_F(ExportDXF, AnExplodedTextSitsOnItsBaseLine) {
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    gKivToAcadUnits = 1.0;
    auto db = OdDbDatabase::createDatabase();
    {
        ProcSaveOd w(Base(), db.get());
        w.ActionTxt({10, 20, 0}, {0, 4, 0}, {4, 0, 0}, 0, 0, "1,20");
        w.ActionTxt({10, 20, 0}, {-4, 0, 0}, {0, 4, 0}, 0, 0, "turned");
    }
    FinConversionACAD(false);
    const auto ms = Entites(*db);
    ASSERT_EQ(ms.size(), 2u);
    const struct {
        OdGePoint3d location;
        double rotation;
    } attendu[] = {{{10, 23, 0}, 0}, {{7, 20, 0}, std::numbers::pi / 2}};
    for (size_t i = 0; i < 2; ++i) {
        auto* t = OdDbMText::cast(ms[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->textHeight(), 3, 1e-12) << i;
        EXPECT_EQ(t->attachment(), OdDbMText::kTopLeft) << i;
        EXPECT_NEAR(t->location().x, attendu[i].location.x, 1e-12) << i;
        EXPECT_NEAR(t->location().y, attendu[i].location.y, 1e-12) << i;
        EXPECT_NEAR(t->rotation(), attendu[i].rotation, 1e-12) << i;
    }
}

// Arcs given both ways round are the same arc; an arc whose ends meet is
// nothing; an arc through aligned points is its chord. Circles, arcs and
// faces without a current layer go on layer "0".
TEST_F(ExportDXF, ArcsAreWrittenCounterclockwiseAboutAnUpwardNormal) {
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    gKivToAcadUnits = 1.0;
    auto db = OdDbDatabase::createDatabase();
    {
        gCurOdLayer = {};
        ProcSaveOd w(Base(), db.get());
        w.ActionArc({1, 0, 0}, {-1, 0, 0}, {0, 1, 0});
        w.ActionArc({-1, 0, 0}, {1, 0, 0}, {0, 1, 0});
        w.ActionArc({2, 2, 0}, {2, 2, 0}, {3, 3, 0});
        w.ActionArc({0, 0, 0}, {2, 0, 0}, {1, 0, 0});
        w.ActionCer({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
        w.ActionFac3({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    }
    FinConversionACAD(false);
    const auto ms = Entites(*db);
    ASSERT_EQ(ms.size(), 5u);
    for (int i = 0; i < 2; ++i) {
        auto* a = OdDbArc::cast(ms[size_t(i)]);
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->normal(), (OdGeVector3d{0, 0, 1})) << i;
        EXPECT_NEAR(a->startAngle(), 0, 1e-12) << i;
        EXPECT_NEAR(a->endAngle(), std::numbers::pi, 1e-12) << i;
        EXPECT_NEAR(a->radius(), 1, 1e-12) << i;
    }
    auto* corde = OdDbLine::cast(ms[2]);
    ASSERT_NE(corde, nullptr);
    EXPECT_EQ(corde->endPoint(), (OdGePoint3d{2, 0, 0}));
    for (OdDbEntity* e : ms)
        EXPECT_EQ(e->layer(), "0") << e->isA()->name();
}

}  // namespace

namespace {

// What KiV writes it reads back: segments, circles and arcs in every
// version, ASCII and binary, within 1e-9 of a millimetre's hundredth.
TEST_F(ExportDXF, TheImportReadsBackWhatTheExportWrote) {
    Segment({120, -340, 50}, {98765.4321, 12345.678, -5});
    auto cercle = [&](const XPoint3& a, const XPoint3& b, const XPoint3& c, bool plein) {
        auto* e = Base()->Nouveau<::Cercle>();
        e->ICercle(a, b, c, Base(), nullptr);
        e->SetFlag(ElemFlag::kPleinCercle, plein);
        return Ajouter(e);
    };
    cercle({1000, 0, 0}, {0, 1000, 0}, {-1000, 0, 0}, true);
    cercle({5000, 0, 0}, {3000, 2000, 0}, {3000 + 2000 * std::sqrt(0.5), 2000 * std::sqrt(0.5), 0}, false);
    TKivDoc* relu = New();
    ASSERT_NE(relu, nullptr);
    for (int16_t preference : {8, 7, 6, 5, 4, 3, 2, 1}) {
        for (int16_t format : {kOdFormatDXF, kOdFormatDXB}) {
            SCOPED_TRACE(testing::Message() << preference << " " << format);
            gOdExportVersion.Set(preference);
            fichier = dir / "aller-retour.dxf";
            ASSERT_EQ(ODWrite(*doc, fichier, format), 0);
            relu->GetBase()->Vider();
            ASSERT_EQ(ODRead(*relu, fichier), 0);
            BaseDD* base = relu->GetBase();
            std::vector<Segment3*> segments;
            std::vector<::Cercle*> cercles;
            for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
                ElemBase* e = base->GetElem(i);
                if (e != nullptr && e->GetType() == ElemType::kSegment3)
                    segments.push_back(static_cast<Segment3*>(e));
                if (e != nullptr && e->GetType() == ElemType::kCercle)
                    cercles.push_back(static_cast<::Cercle*>(e));
            }
            base->Unlock();
            ASSERT_EQ(segments.size(), 1u);
            EXPECT_NEAR(segments[0]->GetPt2Stocke().x, 98765.4321, 1e-9);
            EXPECT_NEAR(segments[0]->GetPt2Stocke().y, 12345.678, 1e-9);
            EXPECT_NEAR(segments[0]->GetPt1Stocke().z, 50, 1e-9);
            ASSERT_EQ(cercles.size(), 2u);
            XPoint3 c;
            cercles[0]->GetCentre(c);
            EXPECT_NEAR(c.x, 0, 1e-9);
            EXPECT_NEAR(cercles[0]->GetRayon(), 1000, 1e-9);
            cercles[1]->GetCentre(c);
            EXPECT_NEAR(c.x, 3000, 1e-9);
            EXPECT_NEAR(cercles[1]->GetRayon(), 2000, 1e-9);
        }
    }
}


// Faces, polylines and texts come back as they went: a drawing imported,
// then exported in every version and both encodings and imported again,
// gives the same face meshes, contours and texts, within 1e-9 of a
// hundredth of a millimetre; in R12 a text comes back as a text, not where
// it was.
TEST_F(ExportDXF, FacesPolylinesAndTextsComeBack) {
    Dxf d;
    d.Begin("ENTITIES");
    d.Pair(0, "3DFACE").Pair(8, "0").Pair(10, 0).Pair(20, 0).Pair(30, 0).Pair(11, 100.25).Pair(21, 0)
        .Pair(31, 0).Pair(12, 100.25).Pair(22, 50.5).Pair(32, 12.125).Pair(13, 0).Pair(23, 50.5).Pair(33, 12.125);
    d.Pair(0, "POLYLINE").Pair(8, "0").Pair(66, 1).Pair(70, 1);
    for (const auto& [x, y] : {std::pair{10.5, 20.25}, {310.75, 20.25}, {310.75, 220.125}})
        d.Pair(0, "VERTEX").Pair(8, "0").Pair(10, x).Pair(20, y).Pair(30, 0);
    d.Pair(0, "SEQEND").Pair(8, "0");
    d.Pair(0, "TEXT").Pair(8, "0").Pair(10, 12.5).Pair(20, -7.25).Pair(30, 0).Pair(40, 2.5).Pair(1, "Salon");
    d.End();
    const auto source = dir / "source.dxf";
    {
        const std::string t = d.Text();
        EcrireOctets(source, std::vector<unsigned char>(t.begin(), t.end()));
    }
    // Each element of those kinds: its kind and its points (a text's origin).
    const auto empreinte = [](BaseDD* base) {
        std::vector<std::pair<int32_t, std::vector<XPoint3>>> out;
        for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
            ElemBase* e = base->GetElem(i);
            std::vector<XPoint3> pts;
            if (e == nullptr)
                continue;
            if (e->GetType() == ElemType::kMultiFace) {
                auto* m = static_cast<MultiFace*>(e);
                for (uint32_t k = 0; k < m->GetNbPoint(); ++k)
                    pts.push_back(m->GetPointStocke(k));
            } else if (e->GetType() == ElemType::kContour) {
                auto* c = static_cast<Contour*>(e);
                for (int32_t k = 0; k < c->GetNbPt(); ++k) {
                    XPoint3 p;
                    c->GetPt(&p, uint32_t(k));
                    pts.push_back(p);
                }
            } else if (e->GetType() == ElemType::kTexte) {
                // Where it is drawn: a text read back from a multi-line
                // text keeps its attach point and its frame's corner.
                pts.push_back(static_cast<Texte*>(e)->GetOrigineTrace());
            } else {
                continue;
            }
            out.emplace_back(e->GetType(), pts);
        }
        base->Unlock();
        return out;
    };
    ASSERT_EQ(ODRead(*doc, source), 0);
    const auto avant = empreinte(Base());
    ASSERT_EQ(avant.size(), 3u);
    TKivDoc* relu = New();
    ASSERT_NE(relu, nullptr);
    for (int16_t preference : {8, 7, 6, 5, 4, 3, 2, 1}) {
        for (int16_t format : {kOdFormatDXF, kOdFormatDXB}) {
            SCOPED_TRACE(testing::Message() << preference << " " << format);
            gOdExportVersion.Set(preference);
            fichier = dir / "aller-retour.dxf";
            ASSERT_EQ(ODWrite(*doc, fichier, format), 0);
            relu->GetBase()->Vider();
            ASSERT_EQ(ODRead(*relu, fichier), 0);
            const auto apres = empreinte(relu->GetBase());
            ASSERT_EQ(apres.size(), avant.size());
            for (size_t i = 0; i < avant.size(); ++i) {
                EXPECT_EQ(apres[i].first, avant[i].first) << i;
                // R12 has no multi-line texts: the kit writes the text as a
                // single-line text whose baseline lies one text height
                // below the frame's corner, so the frame's margins are lost.
                if (preference == 8 && avant[i].first == ElemType::kTexte)
                    continue;
                ASSERT_EQ(apres[i].second.size(), avant[i].second.size()) << i;
                for (size_t k = 0; k < avant[i].second.size(); ++k) {
                    EXPECT_NEAR(apres[i].second[k].x, avant[i].second[k].x, 1e-9) << i << " " << k;
                    EXPECT_NEAR(apres[i].second[k].y, avant[i].second[k].y, 1e-9) << i << " " << k;
                    EXPECT_NEAR(apres[i].second[k].z, avant[i].second[k].z, 1e-9) << i << " " << k;
                }
            }
        }
    }
}

}  // namespace

namespace {

// A 2D insert's writer keeps what its outline leaves visible from above:
// the inside parts of segments (a concave outline may cut one in two),
// texts whose origin is inside; without an outline everything.
TEST_F(ExportDXF, TheInsertsOutlineClipsItsSegmentsAndTexts) {
    ASSERT_EQ(DebutConversionACAD(*doc), 0);
    gKivToAcadUnits = 1.0;
    auto db = OdDbDatabase::createDatabase();
    // A dart: concave at (5, 4).
    const XPoint3 dard[4] = {{0, 0, 0}, {5, 4, 0}, {10, 0, 0}, {5, 10, 0}};
    {
        ProcSaveOd base(Base(), db.get());
        ProcSaveOdGClip w(base, dard, 4);
        w.ActionSeg({3, 5, 1}, {7, 5, 1});      // inside whole
        w.ActionSeg({-5, 5, 0}, {5, 5, 0});     // enters through the left side
        w.ActionSeg({0, 2, 0}, {10, 2, 0});     // out, in, out, in, out: two pieces
        w.ActionSeg({20, 20, 0}, {30, 30, 0});  // outside
        w.ActionTxt({5, 6, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, "in");
        w.ActionTxt({50, 6, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, "out");
        ProcSaveOdGClip tout(base, nullptr, 0);
        tout.ActionSeg({20, 20, 0}, {30, 30, 0});
    }
    FinConversionACAD(false);
    const auto ms = Entites(*db);
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lignes;
    int textes = 0;
    for (OdDbEntity* e : ms) {
        if (auto* l = OdDbLine::cast(e))
            lignes.emplace_back(l->startPoint(), l->endPoint());
        else if (auto* t = OdDbMText::cast(e)) {
            ++textes;
            EXPECT_EQ(t->contents(), "in");
        }
    }
    EXPECT_EQ(textes, 1);
    ASSERT_EQ(lignes.size(), 5u);
    EXPECT_EQ(lignes[0].first, (OdGePoint3d{3, 5, 1}));
    EXPECT_EQ(lignes[0].second, (OdGePoint3d{7, 5, 1}));
    // The left side runs from (0, 0) to (5, 10): y = 5 at x = 2.5.
    EXPECT_NEAR(lignes[1].first.x, 2.5, 1e-12);
    EXPECT_NEAR(lignes[1].second.x, 5, 1e-12);
    // y = 2 meets the sides at x = 1, 2.5, 7.5 and 9.
    EXPECT_NEAR(lignes[2].first.x, 1, 1e-12);
    EXPECT_NEAR(lignes[2].second.x, 2.5, 1e-12);
    EXPECT_NEAR(lignes[3].first.x, 7.5, 1e-12);
    EXPECT_NEAR(lignes[3].second.x, 9, 1e-12);
    EXPECT_EQ(lignes[4].first, (OdGePoint3d{20, 20, 0}));
}

}  // namespace
