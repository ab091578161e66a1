/*
 * Turns an accessory record of an old drawing into an Accessoire3D placed in the document.
 * ImportercAccessory fetches the record's point and calls LoadBiblioAcc, which finds the matching
 * 'ACC1' resource in the old library, converts it to a file of its own and enters that file in the
 * database's accessory list. The user is asked for the library and the destination folder once;
 * the answer is kept in gChoix until OublierBiblioAcc. A failed step gives entry 0 and no element,
 * and the import goes on.
 */
#include "exchange/LoadBiblioAcc.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "exchange/KnowLoader.h"
#include "exchange/Old2DMacLoader.h"
#include "foundation/Alerte.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "platform/DataFork.h"
#include "platform/MacRoman.h"
#include "platform/PosixPath.h"
#include "platform/ResourceFork.h"
#include "platform/UserInteraction.h"
#include "values/ElemParam.h"
#include "values/PreferenceDoc.h"

namespace kiv::exchange {

namespace {

constexpr int16_t kMessageBiblio = 314;
constexpr int16_t kMessageBiblioTexte = 315;
constexpr int16_t kMessageDossier = 1001;
// The converted elements: data files of the system holding an old 2D
// drawing.
constexpr uint32_t kCreateur = FourCC("KIV1");
constexpr uint32_t kTypeAncien2D = FourCC("KIV2");
// The accessory's insertion point: the origin of its box.
constexpr int16_t kPointInsertion = 20;
// A resource fork is at most 16 MB.
constexpr uintmax_t kTailleMaxFourche = 16u << 20;

struct Choix {
    bool fait = false;
    std::filesystem::path bibliotheque;
    std::filesystem::path dossier;
};
Choix gChoix;

// Reads a signed big-endian 16-bit word: bytes 01 2C give 300, FF FE give -2. Data too short gives
// 0, which LoadBiblioAcc replaces by a default.
int32_t Mot(const std::vector<uint8_t>& d, size_t at) {
    return d.size() >= at + 2 ? int16_t((d[at] << 8) | d[at + 1]) : 0;
}

// The converted file of the element: made when missing; true when it is
// there to use.
bool Convertir(const std::filesystem::path& chemin, const std::vector<uint8_t>& ressource) {
    TKivFile f(kTypeAncien2D, kCreateur);
    f.Specify(chemin);
    // Opening for reading serves as the test of existence. A file already there is used as it is,
    // without comparing it with the resource.
    if (f.OpenDataFork(kiv::platform::fsRdPerm) == 0) {
        f.CloseDataFork();
        return true;
    }
    if (f.CreateFile() != 0)
        return false;
    int16_t err = f.OpenDataFork(kiv::platform::fsRdWrPerm);
    if (err == 0) {
        err = WriteOutFromACC1(ressource, &f);
        // The fork is closed even after a failed write, and the first error is the one kept.
        if (const int16_t e = f.CloseDataFork(); err == 0)
            err = e;
    }
    // A file that did not come out whole is not left to be used next time.
    if (err != 0)
        f.DeleteFile();
    return err == 0;
}

// The fork when the file chosen is the fork itself, plain or as an
// AppleDouble file (a library copied from a Mac may come so).
bool OuvrirFourche(kiv::platform::ResourceFork& fork, const std::filesystem::path& chemin) {
    std::error_code ec;
    const uintmax_t taille = std::filesystem::file_size(chemin, ec);
    // Checked before the buffer is allocated, so a large file chosen by mistake is not read into
    // memory.
    if (ec || taille > kTailleMaxFourche)
        return false;
    std::ifstream in(chemin, std::ios::binary);
    std::vector<uint8_t> octets(size_t(taille), 0);
    if (!in.read(reinterpret_cast<char*>(octets.data()), std::streamsize(taille)))
        return false;
    return fork.OpenAppleDouble(octets.data(), octets.size()) == 0 || fork.OpenBytes(octets.data(), octets.size()) == 0;
}

}  // namespace

void OublierBiblioAcc() { gChoix = Choix(); }

std::string NomFichierAccessoire(const std::string& nomMacRoman) {
    std::string nom = kiv::platform::MacRomanToUtf8(nomMacRoman);
    // These characters would split the path or end the name: "Table/Chaise" becomes
    // "Table-Chaise". Going byte by byte is sound in UTF-8, where the bytes of a multi-byte
    // character are all 0x80 or above.
    for (char& c : nom)
        if (c == '/' || c == ':' || c == '\0')
            c = '-';
    // Such a name would designate a folder or nothing; the empty result makes LoadBiblioAcc give
    // up on the accessory.
    if (nom.empty() || nom == "." || nom == "..")
        return {};
    return nom;
}

uint32_t LoadBiblioAcc(BaseDD& base, const TCanAccessory& record, double* sx, double* sy) {
    namespace pf = kiv::platform;
    if (!gChoix.fait) {
        pf::UserInteraction& ui = pf::GetUserInteraction();
        // One message at a time: each look-up reuses the same buffer.
        const std::string titre = GetKivMessage(kMessageBiblio);
        // 0xD0 is the en dash in Mac Roman, so the parts are joined before the conversion to
        // UTF-8.
        const std::string invite = pf::MacRomanToUtf8(titre + " \xD0 " + GetKivMessage(kMessageBiblioTexte));
        std::filesystem::path bibliotheque, dossier;
        // Cancelling either dialog leaves gChoix unset, so the next accessory asks again.
        if (ui.OpenFile(invite, {}, bibliotheque) != pf::DialogResult::Chosen)
            return 0;
        if (ui.ChooseFolder(pf::MacRomanToUtf8(GetKivMessage(kMessageDossier)), dossier) !=
            pf::DialogResult::Chosen)
            return 0;
        gChoix = {true, bibliotheque, dossier};
    }
    pf::ResourceFork fork;
    // The file's own resource fork is tried first, then its contents taken as a fork.
    if (fork.Open(gChoix.bibliotheque) != 0 && !OuvrirFourche(fork, gChoix.bibliotheque))
        return 0;
    const pf::ResourceFork::Resource* r = fork.Get(FourCC("ACC1"), int16_t(record.numeroBiblio));
    // The look-up narrows the number to 16 bits, so 65537 would find resource 1; the range test
    // rejects that false match.
    if (r == nullptr || record.numeroBiblio < INT16_MIN || record.numeroBiblio > INT16_MAX)
        return 0;
    const std::string nom = NomFichierAccessoire(r->name);
    if (nom.empty())
        return 0;
    const std::filesystem::path chemin = gChoix.dossier / nom;
    if (!Convertir(chemin, r->data))
        return 0;
    // The first two words are the element's width and height; a zero is taken as 100.
    int32_t w = Mot(r->data, 0), h = Mot(r->data, 2);
    if (w == 0)
        w = 100;
    if (h == 0)
        h = 100;
    // The factors stretch the element to the recorded size: width 200 at scale 0.5 gives 100, so a
    // recorded width of 150 gives 1.5. A zero product gives 1.0 and avoids the division.
    const double ex = w * record.echelle, ey = h * record.echelle;
    *sx = ex != 0 ? record.largeur / ex : 1.0;
    *sy = ey != 0 ? record.profondeur / ey : 1.0;
    // The name and data of r have been used by now; r points into the fork and must not be read
    // after this.
    fork.Close();
    auto* liste = static_cast<BddListe*>(base.GetAcc3Liste());
    if (liste == nullptr)
        return 0;
    TFileName fichier;
    fichier.IFileName(pf::FromPosixPath(chemin).c_str(), 0, 0);
    const uint32_t entree = liste->AddAcc(fichier);
    liste->Unlock();
    return entree;
}

// Returns 0 in every case, so an accessory that cannot be made is skipped without stopping the
// import. The points buffer must have room for one point.
int16_t ImportercAccessory(TKivDoc& doc, TCanonique* record, XPoint3* points, KnowLoader& loader, bool premier,
                           ObjTyp& groupe) {
    auto* r = static_cast<TCanAccessory*>(record);
    BaseDD* base = doc.GetBase();
    if (r->nbPoints != 1 || base == nullptr || loader.GetPt(r, 0, points, 1) != 0)
        return 0;
    double sx = 1, sy = 1;
    const uint32_t entree = LoadBiblioAcc(*base, *r, &sx, &sy);
    if (entree == 0)
        return 0;
    Accessoire3D* a = base->Nouveau<Accessoire3D>();
    if (a == nullptr) {
        // Once Nouveau has been called, both ways out unlock the base.
        base->Unlock();
        return 0;
    }
    PreferenceDoc* prefs = doc.GetPreferences();
    a->IAccessoire(base, prefs != nullptr ? prefs->fAcc3Param : nullptr, entree);
    a->SetOrigine(points[0]);
    // Layers outside 1 to 65535 go to layer 1, since the cast would wrap: 65537 would become 1,
    // but 70000 would become 4464.
    a->SetCalque(static_cast<uint16_t>(r->calque > 0 && r->calque <= 0xFFFF ? r->calque : 1));
    a->SetInsertPtType(kPointInsertion);
    // From radians to degrees: a quarter turn, pi/2, gives 90.
    a->SetOrientation(r->orientation.GetAngleRadian() * 180.0 / 3.14159265358979323846);
    // The axes carry the scale in their length: a factor of 1.5 gives a vector of 1500 against
    // 1000 unscaled. Height has no factor.
    a->SetDirX(XVecteur3(1000 * sx, 0, 0));
    a->SetDirY(XVecteur3(0, 1000 * sy, 0));
    a->SetDirZ(XVecteur3(0, 0, 1000));
    a->Modified();
    a->FlagOFF(Accessoire::kCadre);
    base->AjouterElement(a, premier ? 1 : 0, 0);
    base->Unlock();
    // Set only once the element is added; the earlier returns leave the caller's value alone.
    groupe = -1;
    return 0;
}

}  // namespace kiv::exchange
