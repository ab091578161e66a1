// The quantity take-off: section titles from the messages, one line a room,
// frame, accessory or block, tab-separated, every line ended by a carriage
// return.
#include <gtest/gtest.h>

#include "ExportFixture.h"
#include "database/ECalque.h"
#include "elements/Accessoire3D.h"
#include "elements/ContourSalle.h"
#include "exchange/ExportMetre.h"
#include "foundation/Alerte.h"

namespace {

using kiv::exchange::WriteMetreFile;

// Runs the quantity take-off writer on a small database built by each test and compares the text
// it produces. Texte writes the base through Sortie and insists on code 0, while Titres builds the
// expected frame of section titles around the lines a test supplies. Elements must be in the base
// before Texte is called, since the text is a picture of that moment. The last test bypasses these
// helpers to look at the code returned when the file cannot be written.
class Metre : public ExportTest {
protected:
    std::string Texte() {
        // Starting from -1 makes the check below fail if no result is ever stored.
        int16_t code = -1;
        const std::string s = Sortie([this](TKivFile* f) { return WriteMetreFile(*base, f); }, &code);
        EXPECT_EQ(code, 0);
        return s;
    }
    static std::string Titres(const std::string& pieces, const std::string& huisseries,
                              const std::string& accessoires, const std::string& blocs) {
        const auto m = [](int16_t n) { return std::string(GetKivMessage(n)); };
        // Each section argument must bring its own final carriage return; the one before the next
        // title then leaves a blank line. Title 427 is followed at once by 428, with no lines of
        // its own.
        return "\r" + m(309) + "\r" + pieces + "\r" + m(425) + "\r" + huisseries + "\r" + m(426) + "\r" +
               accessoires + "\r" + m(427) + "\r" + m(428) + "\r" + blocs;
    }
    uint32_t Accessoire(uint32_t flags) {
        Accessoire3D* a = base->Nouveau<Accessoire3D>();
        a->IElemBase(base.get(), nullptr);
        a->FlagON(flags);
        return Ajouter(a);
    }
};

TEST_F(Metre, AnEmptyDatabaseGivesTheTitlesOnly) {
    // Titres reads the same messages as the writer, so empty ones would let the comparison below
    // succeed with no titles at all.
    for (int16_t n : {309, 425, 426, 427, 428})
        EXPECT_STRNE(GetKivMessage(n), "") << n;
    EXPECT_EQ(Texte(), Titres("", "", "", ""));
}

// A deleted block, kept for the drawing's history, is no quantity.
TEST_F(Metre, ABlockGivesItsVolumeAndBottomAreaInMetres) {
    Elem(Boite(500000, 500000, 300000))->Tuer(0);
    const uint32_t id = Boite(1000000, 1000000, 300000);
    // 100000 units make a metre: 10 x 10 x 3 m gives a volume of 300 and a bottom area of 100.
    const std::string ligne = std::to_string(id) + "\t0\t" + std::to_string(Elem(id)->GetCalque()) +
                              "\t300.000000\t100.000000\t0.000000\r";
    EXPECT_EQ(Texte(), Titres("", "", "", ligne));
}

// Frames are the accessories flagged as frames: R for a mirrored one, S
// otherwise; the other accessories are listed with their layer.
TEST_F(Metre, FramesAreMirroredOrNotAndAccessoriesGiveTheirLayer) {
    Accessoire(Accessoire::kCadre | Accessoire3D::kMiroir);
    Accessoire(Accessoire::kCadre);
    const uint32_t objet = Accessoire(0);
    const uint32_t mobilier = base->GetListeCalque()->AddECalque("Mobilier");
    base->GetListeCalque()->Unlock();
    ASSERT_NE(mobilier, 0u);
    Elem(objet)->SetCalque(static_cast<uint16_t>(mobilier));
    const std::string s = Texte();
    const std::string huisseries = s.substr(s.find(GetKivMessage(425)));
    // The text was cut to start at title 425, so a match at the title's length means the mirrored
    // frame is the first line under it.
    EXPECT_EQ(huisseries.find("\rR\t"), std::string(GetKivMessage(425)).size());
    EXPECT_NE(huisseries.find("\rS\t"), std::string::npos);
    // Counted over the whole text: a third match would mean the plain accessory was listed as a
    // frame too.
    EXPECT_EQ(Compte(s, "\rR\t") + Compte(s, "\rS\t"), 2u);
    EXPECT_NE(s.find(std::string(GetKivMessage(426)) + "\r\tMobilier\r"), std::string::npos) << s;
}

// A room gives its height, perimeter, area, volume and label.
TEST_F(Metre, ARoomGivesItsValuesAndLabel) {
    // The block needs space behind the object for its points: 4 + 24 * 4 = 100 bytes for the four
    // corners added below.
    const uint32_t taille = uint32_t(sizeof(ContourPiece)) + 4 + 24 * 4;
    ContourPiece* p = ::new (base->GetNouveau(taille)) ContourPiece();
    p->SetTaille(taille);
    p->SetTailleMax(taille);
    p->IElemBase(base.get(), nullptr);
    p->FlagON(Contour::kFerme | Contour::kTrace);
    ASSERT_EQ(p->AddNewType(Contour::kPoints, 4), 0);
    for (const XPoint3& q : {XPoint3(0, 0, 0), XPoint3(400000, 0, 0), XPoint3(400000, 500000, 0),
                             XPoint3(0, 500000, 0)})
        ASSERT_EQ(p->AddPt(q), 0);
    p->SetHauteurMoyenne(250000);
    p->CalculEncombrement();
    const uint32_t id = Ajouter(p);
    auto* piece = static_cast<ContourPiece*>(Elem(id));
    const std::string s = Texte();
    const std::string titre = std::string("\r") + GetKivMessage(309) + "\r";
    ASSERT_EQ(s.rfind(titre, 0), 0u);
    // The cut keeps the closing carriage return, which is why the last field is compared with one
    // appended.
    const std::string ligne = s.substr(titre.size(), s.find('\r', titre.size()) + 1 - titre.size());
    char h[256] = "", per[256] = "", label[256] = "";
    piece->GetTexteHauteurMoyenne(h, sizeof h);
    piece->GetTextePerimetre(per, sizeof per);
    piece->GenererTexte(label);
    const auto champs = [](const std::string& l) {
        std::vector<std::string> c;
        size_t d = 0;
        for (size_t t = l.find('\t'); t != std::string::npos; t = l.find('\t', d)) {
            c.push_back(l.substr(d, t - d));
            d = t + 1;
        }
        c.push_back(l.substr(d));
        return c;
    };
    const auto c = champs(ligne);
    ASSERT_EQ(c.size(), 5u) << ligne;
    EXPECT_EQ(c[0], h);
    EXPECT_EQ(c[1], per);
    // 4 m by 5 m.
    EXPECT_EQ(c[2], "20.000000");
    EXPECT_EQ(c[4], std::string(label) + "\r");
}

TEST_F(Metre, AFailedWriteIsAnswered) {
    TKivFile f;
    ASSERT_EQ(f.OpenMemoire(), 0);
    // With its data fork closed again, the file has nothing to write to.
    ASSERT_EQ(f.CloseDataFork(), 0);
    EXPECT_NE(WriteMetreFile(*base, &f), 0);
}

}  // namespace
