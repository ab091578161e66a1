// Opening DWG drawings through the converter: a DWG and the DXF its program
// saved from the same drawing make the same elements, every sample opens
// with its own version in the session log, and a drawing the converter
// cannot read fails with its reason, leaving nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "application/DocumentFixture.h"
#include "application/TApplicationKiV.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "exchange/ConversionACAD.h"
#include "exchange/EchangeAtLaunch.h"
#include "fakes/FichierOctets.h"
#include "geometry/PtVecX3.h"
#include "platform/dxf/MyServices.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDwgReader.h"
#include "platform/dxf/OdError.h"

namespace {

using namespace kiv::exchange;

const std::filesystem::path kDessins = KIV_DWG_FIXTURE_DIR;

// Console lines caught while it lives.
class Console final : public OdConsoleSink {
public:
    Console() : previous_(odConsoleSink()) { odSetConsoleSink(this); }
    ~Console() { odSetConsoleSink(previous_); }
    char* lineRoom(size_t n) override {
        room_.assign(n, '\0');
        return room_.data();
    }
    void lineWritten(size_t n) override { lines.emplace_back(room_.data(), n); }
    bool Has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
    }
    std::vector<std::string> lines;

private:
    std::string room_;
    OdConsoleSink* previous_;
};

// What an element is, for comparing two imports of one drawing.
struct Trait {
    int32_t type;
    uint16_t calque;
    uint32_t couleur;
    int16_t epaisseur, texture;
    XPoint3 min, max;
};

std::vector<Trait> Traits(BaseDD* base) {
    std::vector<Trait> r;
    for (uint32_t i = 1; i <= base->GetNbElem(); ++i) {
        ElemBase* e = base->GetElem(i);
        if (e == nullptr)
            continue;
        Trait t{e->GetType(), e->GetCalque(), e->GetCouleur(0), e->GetEpaisseur(), e->GetTexture(), {}, {}};
        e->CalculEncombrement();
        e->GetEncombrement(&t.min, &t.max);
        r.push_back(t);
    }
    base->Unlock();
    return r;
}

double Taille(const std::vector<Trait>& traits) {
    double t = 0;
    for (const Trait& a : traits)
        t = std::max({t, std::fabs(a.min.x), std::fabs(a.min.y), std::fabs(a.min.z), std::fabs(a.max.x),
                      std::fabs(a.max.y), std::fabs(a.max.z)});
    return t;
}

bool Proches(const XPoint3& a, const XPoint3& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// The elements of `a` not found in `b` (same kind, layer, colour, pen and
// line style, extent within tol), as text.
std::vector<std::string> Manquants(const std::vector<Trait>& a, std::vector<Trait> b, double tol) {
    std::vector<std::string> manquants;
    for (const Trait& t : a) {
        const auto it = std::find_if(b.begin(), b.end(), [&](const Trait& u) {
            return u.type == t.type && u.calque == t.calque && u.couleur == t.couleur &&
                   u.epaisseur == t.epaisseur && u.texture == t.texture && Proches(u.min, t.min, tol) &&
                   Proches(u.max, t.max, tol);
        });
        if (it == b.end())
            manquants.push_back("type " + std::to_string(t.type) + " layer " + std::to_string(t.calque) +
                                " colour " + std::to_string(t.couleur) + " pen " + std::to_string(t.epaisseur) +
                                " style " + std::to_string(t.texture) + " from " + std::to_string(t.min.x) + "," +
                                std::to_string(t.min.y) + "," + std::to_string(t.min.z) + " to " +
                                std::to_string(t.max.x) + "," + std::to_string(t.max.y) + "," +
                                std::to_string(t.max.z));
        else
            b.erase(it);
    }
    return manquants;
}

std::vector<unsigned char> Octets(const std::filesystem::path& p) { return LireOctets(p); }

// The names of a list's records (layers, text or dimension styles), in order.
std::vector<std::string> Noms(Liste* liste) {
    std::vector<std::string> noms;
    if (liste == nullptr)
        return noms;
    for (uint32_t i = 1; i <= liste->GetNbElem(); ++i)
        if (ElemListe* e = liste->GetElementFast(i)) {
            char nom[256] = {};
            e->GetName(nom);
            noms.emplace_back(nom);
        }
    liste->Unlock();
    return noms;
}

// The layers and the text and dimension styles a drawing gave the document.
std::vector<std::vector<std::string>> Listes(BaseDD* base) {
    return {Noms(base->GetListeCalque()), Noms(base->GetListeStyleTxt()),
            Noms(base->GetListeStyleCot())};
}

class ImportDWG : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        ASSERT_EQ(TEchange_AtLaunch(), 0);
        // The tests need the converter: CI installs it, and a missing one
        // fails here instead of letting the tests pass unread.
        ASSERT_FALSE(OdDwgReader::converterScript().empty())
            << "the DWG converter is not installed: run tools/install-deps (npm ci in tools/dwg)";
        ASSERT_GE(OdDwgReader::nodeMajorVersion(OdDwgReader::nodeProgram()), 20)
            << "the DWG converter needs Node.js 20 or later on PATH";
        doc = New();
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override {
        TEchange_AtExit();
        DocumentFixture::TearDown();
    }
    kiv::platform::HeadlessUserInteraction& User() { return (*driver)->User(); }
    TKivDoc* doc = nullptr;
};

// The larger sample holds kinds the reading library gives otherwise or not
// at all: fit-point splines come without the control points their program
// saved (KiV draws them through the fit points), and the arc-length
// dimension is left out (two arcs, one of them in a group, are the DXF's
// alone). Those few elements may differ; every other one, its polyface mesh
// among them, has its twin.
TEST_F(ImportDWG, ADrawingAndItsDxfTwinMakeTheSameElements) {
    const struct {
        const char* nom;
        size_t ecartsDwg, ecartsDxf;
    } cas[] = {{"2000_entities-2d", 0, 0}, {"2007_Text", 0, 0}, {"example_2013", 3, 5}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each into a new document, whose lists of styles it adds to.
        TKivDoc* docDwg = New();
        TKivDoc* docDxf = New();
        ASSERT_TRUE(docDwg != nullptr && docDxf != nullptr);
        ASSERT_EQ(ODRead(*docDwg, kDessins / (std::string(c.nom) + ".dwg")), 0);
        ASSERT_EQ(ODRead(*docDxf, kDessins / (std::string(c.nom) + ".dxf")), 0);
        const std::vector<Trait> dwg = Traits(docDwg->GetBase()), dxf = Traits(docDxf->GetBase());
        ASSERT_FALSE(dxf.empty());
        EXPECT_EQ(Listes(docDwg->GetBase()), Listes(docDxf->GetBase()));
        EXPECT_EQ(dwg.size() + c.ecartsDxf, dxf.size() + c.ecartsDwg);
        const double tol = std::max(1.0, Taille(dxf)) * 1e-6;
        const auto seulsDwg = Manquants(dwg, dxf, tol), seulsDxf = Manquants(dxf, dwg, tol);
        EXPECT_EQ(seulsDwg.size(), c.ecartsDwg) << testing::PrintToString(seulsDwg);
        EXPECT_EQ(seulsDxf.size(), c.ecartsDxf) << testing::PrintToString(seulsDxf);
    }
}

// Each sample opens from Open… and from Import… "DWG drawing", and the
// session log names the version the DWG was saved in.
TEST_F(ImportDWG, EverySampleOpensWithItsOwnVersion) {
    const struct {
        const char* nom;
        int version;
    } cas[] = {
        {"r11_entities-2d.dwg", OdDb::vAC09}, {"r14_v.dwg", OdDb::vAC14},
        {"2000_entities-2d.dwg", OdDb::vAC15}, {"2007_Text.dwg", OdDb::vAC21},
        {"example_2013.dwg", OdDb::vAC27},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        for (const bool importe : {false, true}) {
            Console console;
            const size_t avant = app->Documents().size();
            if (importe) {
                User().ScriptOpenInFormat(kDessins / c.nom, 1);
                EXPECT_TRUE((*driver)->Command(kCmdImporter));
                (*driver)->Drain();
                EXPECT_EQ(User().formatsOffered.back()[1].label, "DWG drawing");
            } else {
                EXPECT_NE((*driver)->OpenDocument(kDessins / c.nom), nullptr);
                (*driver)->Drain();
            }
            ASSERT_EQ(app->Documents().size(), avant + 1);
            auto* ouvert = dynamic_cast<TKivDoc*>(app->Documents().back());
            ASSERT_NE(ouvert, nullptr);
            EXPECT_GT(ouvert->GetBase()->GetNbElem(), 0u);
            EXPECT_TRUE(console.Has("File Version: " + std::to_string(c.version))) << importe;
            EXPECT_TRUE(User().questions.empty());
        }
    }
}

// Import… with "All files" reads each file in the format it is, whatever
// the format proposed; the formats' own filters keep their meaning.
TEST_F(ImportDWG, AllFilesFindsTheFormatFromTheFile) {
    const std::filesystem::path anciens = KIV_EXCHANGE_DATA_DIR;
    const auto points = dir / "points.txt";
    std::ofstream(points) << "0 0 0\n100 0 0\n";
    const size_t kTousLesFichiers = 4;  // after DXF, DWG, earlier drawings, points
    // The 2D drawing asks where its old accessories are: none given.
    const struct {
        std::filesystem::path fichier;
        size_t format;
        bool accessoires;
    } cas[] = {
        {kDessins / "r14_v.dwg", kTousLesFichiers, false},
        {kDessins / "2000_entities-2d.dxf", kTousLesFichiers, false},
        {anciens / "old-2d-every-record", kTousLesFichiers, true},
        {anciens / "old-pc3d-two-layers", kTousLesFichiers, false},
        {points, kTousLesFichiers, false},
        {anciens / "old-2d-every-record", 2, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier.filename().string() + " in format " + std::to_string(c.format));
        const size_t avant = app->Documents().size();
        User().questions.clear();
        User().ScriptOpenInFormat(c.fichier, c.format);
        if (c.accessoires)
            User().ScriptOpen(std::nullopt);
        EXPECT_TRUE((*driver)->Command(kCmdImporter));
        (*driver)->Drain();
        EXPECT_EQ(User().formatsOffered.back().size(), kTousLesFichiers);
        EXPECT_TRUE(User().questions.empty());
        ASSERT_EQ(app->Documents().size(), avant + 1);
        auto* importe = dynamic_cast<TKivDoc*>(app->Documents().back());
        ASSERT_NE(importe, nullptr);
        EXPECT_TRUE(importe->IsUntitled());
        EXPECT_GT(importe->GetBase()->GetNbElem(), 0u);
    }
    // A filter of its own is the user's word: an earlier drawing taken as
    // DWG is refused, once, and so is a file no format recognises.
    EcrireOctets(dir / "inconnu", {'n', 'o', 't', 'h', 'i', 'n', 'g', '\n'});
    for (const auto& [fichier, format] : {std::pair{anciens / "old-2d-every-record", size_t{1}},
                                          std::pair{dir / "inconnu", kTousLesFichiers}}) {
        SCOPED_TRACE(fichier.filename().string());
        const size_t avant = app->Documents().size();
        User().questions.clear();
        User().ScriptOpenInFormat(fichier, format);
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_TRUE((*driver)->Command(kCmdImporter));
        (*driver)->Drain();
        EXPECT_EQ(app->Documents().size(), avant);
        EXPECT_EQ(User().questions.size(), 1u);
        EXPECT_EQ(User().PendingAnswers(), 0u);
    }
}

// A DWG that fails from Open… is told once, with the reader's reason: no
// list of the files not opened names it again.
TEST_F(ImportDWG, AFailedOpenIsToldOnce) {
    std::vector<unsigned char> abime = {'A', 'C', '1', '0', '1', '5'};
    abime.resize(4000, 0x5A);
    EcrireOctets(dir / "abime.dwg", abime);
    for (const bool ligneDeCommande : {false, true}) {
        SCOPED_TRACE(ligneDeCommande ? "command line" : "open command");
        const size_t avant = app->Documents().size();
        User().questions.clear();
        if (!ligneDeCommande)
            User().ScriptOpen(dir / "abime.dwg");
        User().ScriptQuestion(kiv::platform::kCommandOK);
        if (ligneDeCommande) {
            EXPECT_EQ(app->OuvrirDocuments({dir / "abime.dwg"}), 0);
        } else {
            EXPECT_TRUE((*driver)->Command(kCmdOuvrir));
            (*driver)->Drain();
        }
        EXPECT_EQ(app->Documents().size(), avant);
        ASSERT_EQ(User().questions.size(), 1u);
        EXPECT_NE(User().questions[0].text.find("\"abime.dwg\" is damaged"), std::string::npos)
            << User().questions[0].text;
        EXPECT_EQ(User().PendingAnswers(), 0u);
    }
}

// A warning of the reading library goes to the session log and the drawing
// is read all the same.
TEST_F(ImportDWG, WarningsGoToTheLogAndTheImportGoesOn) {
    Console console;
    ASSERT_EQ(ODRead(*doc, kDessins / "example_2013.dwg"), 0);
    EXPECT_TRUE(console.Has("DWG read with warning 68"));
    EXPECT_GT(doc->GetBase()->GetNbElem(), 0u);
}

// Whatever is wrong with it, a DWG gives its reason once, opens nothing, and
// the converter's temporary folder goes.
TEST_F(ImportDWG, BadDrawingsFailWithTheirReasonAndKeepNothing) {
    const std::vector<unsigned char> bon = Octets(kDessins / "2000_entities-2d.dwg");
    std::mt19937 alea(7);
    std::vector<unsigned char> hasard(20000);
    for (unsigned char& o : hasard)
        o = static_cast<unsigned char>(alea());
    std::vector<unsigned char> apresEntete = {'A', 'C', '1', '0', '1', '5'};
    apresEntete.insert(apresEntete.end(), hasard.begin(), hasard.end());
    std::vector<unsigned char> inverse = bon;
    for (size_t i = 6; i < inverse.size(); i += 7)
        inverse[i] ^= 0x10;
    const struct {
        const char* nom;
        std::vector<unsigned char> octets;
    } cas[] = {
        {"tronque.dwg", {bon.begin(), bon.begin() + bon.size() / 2}},
        {"vide.dwg", {}},
        {"entete.dwg", {'A', 'C', '1', '0', '1', '5'}},
        {"hasard.dwg", hasard},
        {"hasard-AC1015.dwg", apresEntete},
        {"inverse.dwg", inverse},
    };
    const std::filesystem::path tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    const char* ancien = std::getenv("TMPDIR");
    const std::string garde = ancien != nullptr ? ancien : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto fichier = dir / c.nom;
        EcrireOctets(fichier, c.octets);
        const size_t avant = app->Documents().size();
        const size_t questions = User().questions.size();
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ((*driver)->OpenDocument(fichier), nullptr);
        (*driver)->Drain();
        EXPECT_EQ(app->Documents().size(), avant);
        ASSERT_EQ(User().questions.size(), questions + 1);
        const std::string& texte = User().questions.back().text;
        // The whole text: the name, then the library's number.
        const std::string debut = std::string("\"") + c.nom + "\" is damaged or a DWG version KiV cannot read (error ";
        ASSERT_EQ(texte.substr(0, debut.size()), debut) << texte;
        const std::string numero = texte.substr(debut.size());
        EXPECT_TRUE(numero.size() >= 2 && numero.back() == ')' &&
                    numero.find_first_not_of("0123456789") == numero.size() - 1)
            << texte;
        EXPECT_EQ(User().PendingAnswers(), 0u);
        EXPECT_EQ(Octets(fichier), c.octets);  // the file is left as it was
        EXPECT_TRUE(std::filesystem::is_empty(tmp));
    }
    if (ancien != nullptr)
        setenv("TMPDIR", garde.c_str(), 1);
    else
        unsetenv("TMPDIR");
    // ODRead itself: 1, and the document keeps what it held.
    EcrireOctets(dir / "hasard.dwg", hasard);
    const uint32_t avant = doc->GetBase()->GetNbElem();
    EXPECT_EQ(ODRead(*doc, dir / "hasard.dwg"), 1);
    EXPECT_EQ(doc->GetBase()->GetNbElem(), avant);
}

// Without Node.js 20 the user is told what to do instead.
TEST_F(ImportDWG, NodeMissingOrTooOldSaysSo) {
    const std::filesystem::path sansNode = dir / "sans-node", vieux = dir / "vieux-node";
    std::filesystem::create_directories(sansNode);
    std::filesystem::create_directories(vieux);
    EcrireOctets(vieux / "node", {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n', 'e', 'c', 'h', 'o', ' ',
                                  'v', '1', '8', '.', '1', '9', '.', '0', '\n'});
    std::filesystem::permissions(vieux / "node", std::filesystem::perms::owner_all);
    const std::string chemin = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    for (const auto& d : {sansNode, vieux}) {
        SCOPED_TRACE(d.filename().string());
        setenv("PATH", d.c_str(), 1);
        const size_t questions = User().questions.size();
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ((*driver)->OpenDocument(kDessins / "r14_v.dwg"), nullptr);
        (*driver)->Drain();
        setenv("PATH", chemin.c_str(), 1);
        ASSERT_EQ(User().questions.size(), questions + 1);
        EXPECT_EQ(User().questions.back().text, "Reading DWG needs Node.js 20 or later; save the drawing as DXF");
    }
}

// The converter's limits reach the user as their own reasons; a stop asked
// for while it runs says nothing more.
TEST_F(ImportDWG, LimitsAndStopAreTold) {
    OdDwgReader& lecteur = LecteurDWG();
    const OdDwgReader::Limits normales = lecteur.limits();
    OdDwgReader::Limits courtes = normales;
    courtes.time = std::chrono::milliseconds(100);
    OdDwgReader::Limits petites = normales;
    petites.floor = 200;
    petites.bytesPerByte = 0;
    const struct {
        const char* quoi;
        OdDwgReader::Limits limites;
        const char* texte;
    } cas[] = {
        {"time", courtes, "The DWG converter took longer than 1 seconds on \"r14_v.dwg\" and was stopped."},
        {"size", petites, "The DWG converter's output for \"r14_v.dwg\" passed its size limit and was refused."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        lecteur.setLimits(c.limites);
        const size_t questions = User().questions.size();
        User().ScriptQuestion(kiv::platform::kCommandOK);
        EXPECT_EQ((*driver)->OpenDocument(kDessins / "r14_v.dwg"), nullptr);
        (*driver)->Drain();
        lecteur.setLimits(normales);
        ASSERT_EQ(User().questions.size(), questions + 1);
        EXPECT_EQ(User().questions.back().text, c.texte);
    }
    // The program's stop asks the read's progress, which Escape ends.
    const DocumentBDD::SuiviLecture suivi = DocumentBDD::GetSuiviLecture();
    DocumentBDD::SetSuiviLecture(nullptr);
    EXPECT_FALSE(ArretDWG());
    DocumentBDD::SetSuiviLecture([](int32_t, int32_t, const char*) { return false; });
    EXPECT_TRUE(ArretDWG());
    DocumentBDD::SetSuiviLecture(suivi);
    const OdDwgReader::StopHook arret = lecteur.stopHook();
    lecteur.setStopHook([] { return true; });
    const size_t questions = User().questions.size();
    EXPECT_EQ(ODRead(*doc, kDessins / "r14_v.dwg"), 1);
    lecteur.setStopHook(arret);
    EXPECT_EQ(User().questions.size(), questions);
}

}  // namespace
