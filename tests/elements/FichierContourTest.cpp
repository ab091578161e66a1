// Contours and rooms in the element chunk of the native file: record
// layout, the older layouts, histories, byte-exact reading back, and
// damaged records refused.
#include <gtest/gtest.h>

#include <cstring>

#include "BaseContours.h"
#include "fakes/FichierOctets.h"
#include "fakes/ScratchKivFile.h"
#include "values/ParamServices.h"

using namespace elemtest;

namespace {

// Where a record's fields lie, from the start of the chunk.
constexpr size_t kPremier = 12;         // the first record
// Offsets here count from the start of a record, while kPremier counts from the start of the
// chunk, so a field of the first record lies at the sum of both: the interior colour is at 12 + 92
// = 104.
constexpr size_t kPropre = 92;          // the contour's own fields in a record
// The 46 bytes before the length are the colour (4), three 16-bit types (6), the ext value (8),
// the normal (24) and a reserved word (4).
constexpr size_t kLongueur = 92 + 46;   // its array length
constexpr size_t kTableau = 92 + 50;    // its first sub-element

// Fixture that writes a BaseDD to a scratch file, hands the raw bytes to the test and reads a file
// back into another BaseDD. Ecrire leaves on disk the file whose bytes it returns, so a Lire
// straight after it reads what was just written. A test that patches the bytes works on a copy in
// memory and has to store it with SetBytes before calling Lire. Retirer and Pose16LE do the
// patching.
class FichierContour : public BaseContours, protected ScratchKivFile {
protected:
    FichierContour() : ScratchKivFile("kiv-contour", "data.kiv") {}

    // Each call starts from a removed file, so the bytes returned belong to this write alone. The
    // data fork is closed before Bytes reads the file. The call to Nouveau is qualified because
    // BaseContours has a Nouveau of its own.
    std::vector<unsigned char> Ecrire(BaseDD& b) {
        std::filesystem::remove(path);
        TKivFile f;
        ScratchKivFile::Nouveau(f);
        EXPECT_EQ(b.WriteListe(&f, FourCC("DATA")), 0);
        f.CloseDataFork();
        return Bytes();
    }
    // Takes the four-byte chunk tag off the file first, because ReadListe starts at the chunk
    // length behind it. Returns the reader's code, 0 on success.
    int16_t Lire(BaseDD& b) {
        TKivFile f;
        Ouvre(f);
        uint32_t tag = 0;
        f.Read(&tag);
        return b.ReadListe(&f);
    }
    // Drops n bytes at `at` of the record that starts at `record`, with its
    // length and the chunk's.
    static void Retirer(std::vector<unsigned char>& b, size_t record, size_t at, size_t n) {
        // The erase comes first, which is harmless to the two length fields only while `at` lies
        // behind them, at record + 8 or later. Both lengths shrink by the same n, so the next
        // record is still found and the chunk still ends where its bytes do. The size word at
        // record + 8 is not adjusted.
        b.erase(b.begin() + long(at), b.begin() + long(at + n));
        Pose32LE(b, record + 4, Lit32LE(b, record + 4) - uint32_t(n));
        Pose32LE(b, 4, Lit32LE(b, 4) - uint32_t(n));
    }
    static void Pose16LE(std::vector<unsigned char>& b, size_t at, uint16_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    }
};

// Three records cover the main forms: a free contour with two sub-elements, a contour built by a
// history, and a room with a history and a template text. The bytes are first checked against
// hand-computed offsets, then read into a second base, replayed and written again.
TEST_F(FichierContour, RecordsReadBackByteExact) {
    Contour* libre = BaseContours::Nouveau<Contour>(7);
    libre->FlagON(Contour::kFerme | Contour::kTrace);
    libre->AddNewType(Contour::kPoints, 2);
    libre->AddPt({1, 2, 3});
    libre->AddPt({4, 5, 6});
    // The count is in arcs, and an arc takes two points here, so two arcs need the four AddPt
    // calls of the loop. With the two points before them, GetNbPt gives 6 after reading.
    libre->AddNewType(Contour::kArcs, 2);
    for (int i = 0; i < 4; ++i)
        libre->AddPt({10.0 * i, 7, 8});
    libre->SetCouleurInt(0x102030);
    libre->SetExt0Type(3);
    libre->SetExt1Type(4);
    libre->SetExt2Type(5);
    libre->SetExtVal(250);
    // Deliberately not of unit length: the 2.0 expected at offset 34 of the own fields shows that
    // the normal is stored as given, not normalised.
    libre->SetNormal({0, 0, 2});
    libre->SetBrosse(2);
    const uint32_t l = Ajoute(libre);
    // Starts at a value other than 0, so that the assertion below passes only if Histo really
    // reports success.
    int16_t code = 9;
    const uint32_t r = Histo(Contour::kRectangle,
                             {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({200, 100, 0})}, {}, 4, &code);
    ASSERT_EQ(code, 0);
    const uint32_t p = Histo<ContourPiece>(ContourPiece::kPolyligne,
                                           {Pnt::Libre({0, 0, 0}), Pnt::Libre({500, 0, 0}), Pnt::Libre({500, 400, 0})},
                                           {}, 3, &code);
    ASSERT_EQ(code, 0);
    Piece(p)->SetTexteBase("Room ^S");
    Piece(p)->SetHauteurMoyenne(250000);
    base->Unlock();

    int32_t taille = 0;
    base->DoNeedDataDiskSpace(taille);
    const std::vector<unsigned char> octets = Ecrire(*base);
    // The space announced by DoNeedDataDiskSpace has to match the file to the byte, chunk header
    // included.
    ASSERT_EQ(int32_t(octets.size()), taille);
    // The free contour: its own fields, then two sub-elements.
    EXPECT_EQ(Lit32LE(octets, kPremier), uint32_t(ElemType::kContour));
    // The record length leaves out its own first 8 bytes, the type and the length itself. Here 92
    // + 50 + 152 of array makes 294 bytes, so the field holds 286.
    EXPECT_EQ(Lit32LE(octets, kPremier + 4), uint32_t(92 + 50 + 4 + 48 + 4 + 96 - 8));
    // The size word: the fixed part and the array.
    EXPECT_EQ(Lit32LE(octets, kPremier + 8), Contour::kTailleOrigine + 4 + 48 + 4 + 96);
    EXPECT_EQ(Lit32LE(octets, kPremier + kPropre), 0x102030u);
    EXPECT_EQ(Lit16LE(octets, kPremier + kPropre + 4), 3u);
    EXPECT_EQ(LitDoubleLE(octets, kPremier + kPropre + 10), 250.0);
    EXPECT_EQ(LitDoubleLE(octets, kPremier + kPropre + 34), 2.0);
    EXPECT_EQ(Lit32LE(octets, kPremier + kLongueur), uint32_t(4 + 48 + 4 + 96));
    EXPECT_EQ(Lit16LE(octets, kPremier + kTableau), 1u);
    EXPECT_EQ(Lit16LE(octets, kPremier + kTableau + 2), 2u);
    // Skips the sub-element's type and count (4 bytes) and its first point (3 doubles, 24 bytes)
    // to reach the x of the second point, {4, 5, 6}.
    EXPECT_EQ(LitDoubleLE(octets, kPremier + kTableau + 4 + 24), 4.0);
    // The second sub-element follows without padding: 4 + 2 x 24 = 52 bytes after the first.
    EXPECT_EQ(Lit16LE(octets, kPremier + kTableau + 52), 2u);

    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    ASSERT_EQ(retour.GetNbElem(), 3u);
    auto* rl = static_cast<Contour*>(retour.GetElem(l));
    EXPECT_EQ(rl->GetNbPt(), 6);
    EXPECT_EQ(rl->GetExt1Type(), 4);
    EXPECT_EQ(rl->GetBrosse(), 2u);
    auto* rr = static_cast<Contour*>(retour.GetElem(r));
    Historique* h = nullptr;
    ASSERT_EQ(rr->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), uint32_t(Contour::kRectangle));
    // The replay must give back the corner at 200, 100, 0 from the stored history, and must not
    // disturb the record, since the base is written again below and compared with the first bytes.
    EXPECT_EQ(rr->ExecuteHistos(), 0);
    ExpectPoint(Points(rr)[2], 200, 100, 0);
    auto* rp = static_cast<ContourPiece*>(retour.GetElem(p));
    ASSERT_EQ(rp->GetType(), ElemType::kContourPiece);
    EXPECT_STREQ(rp->GetTexteBase(), "Room ^S");
    EXPECT_EQ(rp->GetHauteurMoyenne(), 250000.0);
    EXPECT_EQ(rp->GetNbPt(), 3);
    EXPECT_EQ(rp->ExecuteHistos(), 0);
    retour.Unlock();
    EXPECT_EQ(Ecrire(retour), octets);
}

// The record's size word is the writer's record size as the file format's 32-bit
// layout has it: the fixed part (212 for a contour, 508 for a room), the
// packed array behind it, then the history (12 bytes, 68 per constrained
// point, 8 per parameter). A record read back writes the same word.
TEST_F(FichierContour, TheSizeWordCountsTheArrayAndTheHistory) {
    // This contour has no history, which leaves its size word at the fixed part plus the array.
    Libre({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    int16_t code = 9;
    Histo(Contour::kRectangleArrondi, {Pnt::Vecteur({0, 0, 1}), Pnt::Libre({0, 0, 0}), Pnt::Libre({200, 100, 0})},
          {10}, 28, &code);
    ASSERT_EQ(code, 0);
    Histo<ContourPiece>(ContourPiece::kPolyligne,
                        {Pnt::Libre({0, 0, 0}), Pnt::Libre({500, 0, 0}), Pnt::Libre({500, 400, 0})}, {}, 3, &code);
    ASSERT_EQ(code, 0);
    // With the fixed parts of 212 and 508 these come to 288, then 212 + 676 + 224 = 1112 for the
    // rounded rectangle of 28 points and one parameter, then 508 + 76 + 216 = 800 for the room.
    const std::vector<uint32_t> attendu = {
        Contour::kTailleOrigine + 4 + 3 * 24,
        Contour::kTailleOrigine + 4 + 28 * 24 + (12 + 3 * 68 + 8),
        ContourPiece::kTailleOrigine + 4 + 3 * 24 + (12 + 3 * 68),
    };
    // Steps from record to record by the length at offset 4, which counts file bytes, and not by
    // the size word it collects. The two differ: the first contour fills 92 + 50 + 76 = 218 bytes,
    // so the next record starts at 12 + 218 = 230, while its size word is 288. The chunk must hold
    // at least three records, because the loop ends only after three words.
    auto mots = [](const std::vector<unsigned char>& octets) {
        std::vector<uint32_t> v;
        for (size_t at = kPremier; v.size() < 3; at += 8 + Lit32LE(octets, at + 4))
            v.push_back(Lit32LE(octets, at + 8));
        return v;
    };
    EXPECT_EQ(mots(Ecrire(*base)), attendu);
    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    EXPECT_EQ(mots(Ecrire(retour)), attendu);
}

// Older records are made from a current one by cutting out the fields they lack and setting the
// older type. Reading must fill the missing fields with defaults and turn the element into the
// current kind, so that writing it gives a current record.
TEST_F(FichierContour, OlderLayoutsReadBackAsCurrentRecords) {
    const uint32_t c = Libre({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    // The colour, ext value and normal all differ from the defaults expected below, so a default
    // found after reading cannot be a value left from the original record.
    Cont(c)->SetCouleurInt(0xFEDCBA);
    Cont(c)->SetExtVal(7);
    Cont(c)->SetNormal({1, 0, 0});
    base->Unlock();
    const std::vector<unsigned char> courant = Ecrire(*base);
    const uint32_t palette0 = kiv::values::CouleurPalette(0);

    // Without the interior colour.
    std::vector<unsigned char> b = courant;
    // Cuts just the colour at the head of the contour's own fields; what follows moves up by four
    // bytes. The ext value of 7 must therefore survive while the colour falls back to palette
    // entry 0.
    Retirer(b, kPremier, kPremier + kPropre, 4);
    Pose32LE(b, kPremier, uint32_t(Contour::kType190606));
    SetBytes(b);
    {
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        ASSERT_EQ(Lire(retour), 0);
        auto* r = static_cast<Contour*>(retour.GetElem(1));
        EXPECT_EQ(r->GetType(), ElemType::kContour);
        EXPECT_EQ(r->GetCouleurIntStockee(), palette0);
        EXPECT_EQ(r->GetExtVal(), 7.0);
        EXPECT_EQ(r->GetNbPt(), 3);
        retour.Unlock();
        const std::vector<unsigned char> ecrit = Ecrire(retour);
        EXPECT_EQ(Lit32LE(ecrit, kPremier), uint32_t(ElemType::kContour));
        // The four bytes of colour are back, so the rewritten file is as long as the current one.
        EXPECT_EQ(ecrit.size(), courant.size());
    }
    // Type 11: the ElementTEB part, then the reserved word and the array.
    b = courant;
    // The 42 bytes are the colour (4), the three types (6), the ext value (8) and the normal (24).
    // The reserved word then lies directly at offset 92, followed by the array length, and the
    // record length drops from 210 to 168.
    Retirer(b, kPremier, kPremier + kPropre, 42);
    Pose32LE(b, kPremier, uint32_t(Contour::kType170200));
    SetBytes(b);
    {
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        ASSERT_EQ(Lire(retour), 0);
        auto* r = static_cast<Contour*>(retour.GetElem(1));
        // Without stored fields the reader supplies an ext value of 100, a type of 0 and the
        // normal 0, 0, 1, not the 7 and 1, 0, 0 set above.
        EXPECT_EQ(r->GetExtVal(), 100.0);
        EXPECT_EQ(r->GetExt0Type(), 0);
        ExpectPoint(XPoint3(r->GetNormalStockee().x, r->GetNormalStockee().y, r->GetNormalStockee().z), 0, 0, 1);
        EXPECT_EQ(r->GetNbPt(), 3);
        retour.Unlock();
        const std::vector<unsigned char> ecrit = Ecrire(retour);
        EXPECT_EQ(Lit32LE(ecrit, kPremier), uint32_t(ElemType::kContour));
        EXPECT_EQ(Lit32LE(ecrit, kPremier + kPropre), palette0);
    }
}

TEST_F(FichierContour, OlderRoomRecord) {
    const uint32_t p = Libre<ContourPiece>({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    Piece(p)->SetTexteBase("Kitchen");
    Piece(p)->SetCouleurInt(0xFEDCBA);
    base->Unlock();
    std::vector<unsigned char> b = Ecrire(*base);
    // A room keeps the interior colour at the same offset as a contour, so the same cut makes its
    // older layout. The template text lies behind the point array, so reading "Kitchen" shows that
    // the reader followed the shift through the whole record.
    Retirer(b, kPremier, kPremier + kPropre, 4);
    Pose32LE(b, kPremier, uint32_t(ContourPiece::kType190606));
    SetBytes(b);
    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    auto* r = static_cast<ContourPiece*>(retour.GetElem(1));
    ASSERT_EQ(r->GetType(), ElemType::kContourPiece);
    EXPECT_FALSE(r->Is(ElemFlag::kMort));
    EXPECT_STREQ(r->GetTexteBase(), "Kitchen");
    EXPECT_EQ(r->GetCouleurIntStockee(), kiv::values::CouleurPalette(0));
    retour.Unlock();
    EXPECT_EQ(Lit32LE(Ecrire(retour), kPremier), uint32_t(ElemType::kContourPiece));
}

// Damage inside a record kills that record alone, while a chunk that ends too early fails as a
// whole. Contour, room and segment are elements 1, 2 and 3, so a damaged record has a neighbour to
// prove that reading went on.
TEST_F(FichierContour, DamagedRecordsAreRefused) {
    Libre({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    const uint32_t p = Libre<ContourPiece>({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    Piece(p)->SetTexteBase("Hall");
    base->Unlock();
    Segment({0, 0, 0}, {1, 0, 0});
    const std::vector<unsigned char> octets = Ecrire(*base);
    // The first record is 8 + 210 bytes long, which puts the room at 12 + 218 = 230.
    const size_t piece = kPremier + 8 + Lit32LE(octets, kPremier + 4);
    // The template follows the room's array of 4 + 3 x 24 = 76 bytes, at 230 + 142 + 76 = 448. It
    // opens with a 16-bit length.
    const size_t gabarit = piece + kTableau + 4 + 72;
    // Guards the offset computed above: "Hall" is stored with its final zero, hence 5 and not 4.
    ASSERT_EQ(Lit16LE(octets, gabarit), 5u);
    struct Cas {
        const char* nom;
        size_t at;
        uint32_t valeur;
        bool mot16;
        size_t mort;  // the record read back dead
    };
    // The intact array length is 76 and the count is 3. A length of 74 cuts the last double, 52
    // leaves room for two points only, and a count of 4 would need 100 bytes. 0xFFFFFFFC and
    // 0xFFFF are -4 and -1 as signed values, and 0x8000 is the lowest signed 16-bit number.
    const std::vector<Cas> cas = {
        {"array longer than the record", kPremier + kLongueur, 0x7FFFFFF0, false, 1},
        {"array length not whole", kPremier + kLongueur, 4 + 72 - 2, false, 1},
        {"negative array length", kPremier + kLongueur, 0xFFFFFFFC, false, 1},
        {"array shorter than its points", kPremier + kLongueur, 4 + 48, false, 1},
        {"negative count", kPremier + kTableau + 2, 0xFFFF, true, 1},
        {"count past the array", kPremier + kTableau + 2, 4, true, 1},
        {"template longer than its field", gabarit, 300, true, 2},
        {"negative template length", gabarit, 0x8000, true, 2},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        std::vector<unsigned char> b = octets;
        if (k.mot16)
            Pose16LE(b, k.at, uint16_t(k.valeur));
        else
            Pose32LE(b, k.at, k.valeur);
        SetBytes(b);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        // The reader still returns 0, because the record lengths are untouched and lead it past
        // the damaged record. The refusal shows in the kMort flag and the emptied array.
        ASSERT_EQ(Lire(retour), 0);
        ASSERT_EQ(retour.GetNbElem(), 3u);
        auto* mort = static_cast<Contour*>(retour.GetElem(uint32_t(k.mort)));
        EXPECT_TRUE(mort->Is(ElemFlag::kMort));
        EXPECT_EQ(mort->GetLongueurTableau(), 0);
        // The records around it read whole.
        auto* autre = static_cast<Contour*>(retour.GetElem(k.mort == 1 ? 2 : 1));
        EXPECT_FALSE(autre->Is(ElemFlag::kMort));
        EXPECT_EQ(autre->GetNbPt(), 3);
        EXPECT_FALSE(retour.GetElem(3)->Is(ElemFlag::kMort));
        retour.Unlock();
    }
    // A chunk cut short is refused whole.
    for (size_t coupe : {kPremier + kTableau + 30, piece + kTableau + 80, octets.size() - 3}) {
        // The cuts fall at 12 + 142 + 30 = 184, among the contour's points; at 230 + 142 + 80 =
        // 452, four bytes into the room's template; and three bytes before the end of the file.
        SCOPED_TRACE(coupe);
        // The whole file is put back on each pass, since Truncate works on the file and the pass
        // before has shortened it.
        SetBytes(octets);
        Truncate(coupe);
        BaseDD retour;
        ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
        EXPECT_NE(Lire(retour), 0);
        // Records that were complete before the cut are not kept either.
        EXPECT_EQ(retour.GetNbElem(), 0u);
    }
}

// Builds one element per construction, reads them all back and replays each. The points must be
// the same before and after the replay, and the base written afterwards must match the first file.
TEST_F(FichierContour, EveryContourHistoryReplaysAfterReadingBack) {
    // The two segments and the square are created before the cases, which refer to them by number
    // through Pnt::Sur. The numbers must still hold in the base read back, where the replay looks
    // them up.
    const uint32_t s1 = Segment({0, 0, 0}, {100, 0, 0});
    const uint32_t s2 = Segment({0, 50, 0}, {100, 50, 0});
    const uint32_t source = Libre(Carre(0, 0, 100));
    // As reading leaves it: marked modified, its box to compute.
    Cont(source)->Modified();
    base->Unlock();
    const XVecteur3 haut(0, 0, 1);
    // One row per construction: `piece` chooses between a room and a contour, and `place` is
    // handed to Histo as its fourth argument.
    struct Cas {
        bool piece;
        uint32_t fonction;
        std::vector<Pnt> points;
        std::vector<double> params;
        int32_t place;
    };
    const std::vector<Cas> cas = {
        {false, 1600, {Pnt::Libre({0, 0, 0}), Pnt::Libre({5, 0, 0}), Pnt::Libre({5, 5, 0})}, {}, 3},
        {false, 1605, {Pnt::Libre({0, 0, 0}), Pnt::Libre({5, 0, 0})}, {}, 2},
        {false, 1601, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 10, 0})}, {}, 4},
        {false, 1603,
         {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 10, 0}), Pnt::Vecteur({1, 1, 0})},
         {},
         4},
        {false, 1602, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 10, 0})}, {3}, 28},
        {false, 1604, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 10, 0})}, {3}, 28},
        {false, 1613, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 0, 0})}, {5}, 5},
        {false, 1614, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 0, 0})}, {5}, 5},
        {false, 1615, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 0, 0}), Pnt::Libre({0, 9, 0})}, {12},
         12},
        {false, 1616, {Pnt::Vecteur(haut), Pnt::Libre({0, 0, 0}), Pnt::Libre({20, 0, 0}), Pnt::Libre({0, 9, 0})}, {12},
         12},
        {false, 1619, {Pnt::Sur(s1, {0, 0, 0}), Pnt::Sur(s2, {0, 0, 0})}, {}, 4},
        {false, 1621, {Pnt::Sur(source, {0, 0, 0})}, {3, 1}, 4},
        {true, 1607, {Pnt::Libre({0, 0, 0}), Pnt::Libre({5, 0, 0}), Pnt::Libre({5, 5, 0})}, {}, 3},
        {true, 1617, {Pnt::Libre({0, 0, 0}), Pnt::Libre({5, 0, 0}), Pnt::Libre({5, 5, 0})}, {}, 3},
        {true, 1608, {Pnt::Vecteur(haut), Pnt::Libre({5, 5, 0}), Pnt::Libre({6, 5, 0})}, {}, 100},
        {true, 1618, {Pnt::Vecteur(haut), Pnt::Libre({5, 5, 0}), Pnt::Libre({6, 5, 0})}, {}, 100},
        {true, 1621, {Pnt::Sur(source, {0, 0, 0})}, {1, 3}, 3},
    };
    // Has to be set before the loop below, which builds the rooms.
    services.piece = Carre(0, 0, 10);
    std::vector<uint32_t> ids;
    for (const Cas& c : cas) {
        int16_t code = 9;
        ids.push_back(c.piece ? Histo<ContourPiece>(c.fonction, c.points, c.params, c.place, &code)
                              : Histo(c.fonction, c.points, c.params, c.place, &code));
        EXPECT_EQ(code, 0) << c.fonction;
    }
    const std::vector<unsigned char> octets = Ecrire(*base);
    BaseDD retour;
    ASSERT_EQ(retour.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(Lire(retour), 0);
    for (size_t i = 0; i < cas.size(); ++i) {
        auto* e = static_cast<Contour*>(retour.GetElem(ids[i]));
        const std::vector<XPoint3> avant = Points(e);
        // Two empty point lists would compare as equal, so a contour read back without points has
        // to fail here.
        ASSERT_FALSE(avant.empty()) << cas[i].fonction;
        EXPECT_EQ(e->ExecuteHistos(), 0) << cas[i].fonction;
        const std::vector<XPoint3> apres = Points(e);
        ASSERT_EQ(apres.size(), avant.size()) << cas[i].fonction;
        for (size_t k = 0; k < avant.size(); ++k)
            EXPECT_EQ(apres[k], avant[k]) << cas[i].fonction;
        retour.Unlock();
    }
    const std::vector<unsigned char> ecrit = Ecrire(retour);
    // The sizes are settled first so that the loop can index both vectors; going byte by byte lets
    // a failure name the offset of the first difference.
    ASSERT_EQ(ecrit.size(), octets.size());
    for (size_t i = 0; i < ecrit.size(); ++i)
        ASSERT_EQ(ecrit[i], octets[i]) << "byte " << i;
}

}  // namespace
