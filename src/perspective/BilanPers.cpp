/*
 * Tallies the engine's anomalies in a table keyed by reporting place and prints that table as
 * text. A report reaches SetBug on gBilanPers either directly or through the small forwarder that
 * InstallerBilanPers hands to the geometry code. EnregistreBug then finds or opens the entry, and
 * SetBug moves the state from -1 to 1. Ecrire reads the same totals and entries back, so Init has
 * to come before a new run, or its counts add to the old ones.
 */
#include "perspective/BilanPers.h"

#include "foundation/BDate.h"
#include "geometry/Anomalie.h"
#include "platform/Folders.h"

#include <cstring>
#include <string>

BilanPers gBilanPers;

namespace {

// Forwards the geometry kernel's anomalies to the engine's report.
class RapportBilanPers final : public AnomalieRapport {
public:
    int32_t SetBug(int32_t code, int32_t ligne, const char* fichier, const char* classe) override {
        return gBilanPers.SetBug(code, ligne, fichier, classe);
    }
};

// Holds no data and has static storage, so the pointer given to SetAnomalieRapport stays valid
// while the program runs.
RapportBilanPers gRapportBilanPers;

// Copies the first 32 characters of a text, zero-padded behind it.
void CopieTexte(char (&dest)[BilanPers::kTailleTexte], const char* source) {
    int32_t i = 0;
    if (source != nullptr)
        for (; i < BilanPers::kTailleTexte && source[i] != '\0'; ++i)
            dest[i] = source[i];
    // The padding gives MemeFichier a zero to stop a longer text against; without it, leftovers of
    // an earlier text could still match.
    for (; i < BilanPers::kTailleTexte; ++i)
        dest[i] = '\0';
}

// The stored file text matches the given one when the given text ends before
// any difference, or when the first 32 characters are equal.
bool MemeFichier(const char (&stocke)[BilanPers::kTailleTexte], const char* donne) {
    if (donne == nullptr)
        donne = "";
    // With "abcd" stored, "ab" matches at its end, while "abcde" fails when its fifth character
    // meets the zero padding.
    for (int32_t i = 0; i < BilanPers::kTailleTexte; ++i) {
        if (donne[i] == '\0')
            return true;
        if (donne[i] != stocke[i])
            return false;
    }
    return true;
}

}  // namespace

void BilanPers::Init() {
    fEtat = -1;
    fNbBug = 0;
    fNbEntree = 0;
    for (Entree& e : fEntree)
        e.nombre = 0;
}

void BilanPers::Init(const BilanPers& autre) {
    // memcpy must not be given overlapping blocks, which a self-copy would do.
    if (&autre == this)
        return;
    fEtat = autre.fEtat;
    fNbBug = autre.fNbBug;
    fNbEntree = autre.fNbEntree;
    std::memcpy(fEntree, autre.fEntree, sizeof(fEntree));
}

const BilanPers::Entree* BilanPers::GetEntree(int32_t i) const {
    if (i < 0 || i >= fNbEntree)
        return nullptr;
    return &fEntree[i];
}

int32_t BilanPers::SetBug(int32_t reference, int32_t ligne, const char* fichier, const char* classe) {
    const int32_t enregistre = EnregistreBug(reference, ligne, fichier, classe);
    // A report that found no room leaves the state alone, and so does a state other than -1.
    if (enregistre != 0 && fEtat == -1)
        fEtat = 1;
    return enregistre;
}

int32_t BilanPers::EnregistreBug(int32_t reference, int32_t ligne, const char* fichier,
                                 const char* classe) {
    // The total is a tally; it saturates rather than wrap.
    if (fNbBug < INT32_MAX)
        ++fNbBug;
    Entree* trouvee = nullptr;
    for (int32_t i = 0; i < fNbEntree; ++i) {
        if (fEntree[i].ligne == ligne && MemeFichier(fEntree[i].fichier, fichier)) {
            trouvee = &fEntree[i];
            break;
        }
    }
    if (trouvee == nullptr) {
        // The call is already counted in fNbBug, so once the table is full the total can exceed
        // the sum of the entries' counts.
        if (fNbEntree >= kNbEntreeMax)
            return 0;
        trouvee = &fEntree[fNbEntree++];
        trouvee->nombre = 0;
    }
    if (trouvee->nombre < INT32_MAX)
        ++trouvee->nombre;
    // Reference and class are not part of the key: the entry shows those of its latest report.
    trouvee->reference = reference;
    trouvee->ligne = ligne;
    CopieTexte(trouvee->fichier, fichier);
    CopieTexte(trouvee->classe, classe);
    return 1;
}

void BilanPers::WriteFile(std::FILE* f, int32_t nombre) {
    // Cells are filled to six characters: 42 gets four spaces, and from 100000 on the number
    // stands alone.
    int espaces = 0;
    if (nombre < 10)
        espaces = 5;
    else if (nombre < 100)
        espaces = 4;
    else if (nombre < 1000)
        espaces = 3;
    else if (nombre < 10000)
        espaces = 2;
    else if (nombre < 100000)
        espaces = 1;
    for (int i = 0; i < espaces; ++i)
        std::fputc(' ', f);
    std::fprintf(f, "%ld\t", static_cast<long>(nombre));
}

void BilanPers::Ecrire(std::FILE* f) const {
    BDate date;
    date.Now();
    std::fprintf(f, "\n%d/%d/%d - ", date.GetJour(), date.GetMois(), date.GetAn());
    std::fprintf(f, "%d:%d\n\n", date.GetHeure(), date.GetMinute());
    if (fNbEntree == 0) {
        std::fputs("Pas d'erreur d\216tect\216e", f);
        return;
    }
    std::fputs("    N\241\t  Ref.\tNombre\t Ligne\tFichier\t\t\tClass\n\n", f);
    for (int32_t i = 0; i < fNbEntree; ++i) {
        const Entree& e = fEntree[i];
        WriteFile(f, i);
        WriteFile(f, e.reference);
        WriteFile(f, e.nombre);
        WriteFile(f, e.ligne);
        // The texts are fixed fields with no terminator when full: never
        // read past their 32 characters.
        std::fprintf(f, "%12.32s", e.fichier);
        std::fprintf(f, "\t%.32s\n", e.classe);
    }
    std::fprintf(f, "\n%ld annomalie", static_cast<long>(fNbBug));
    if (fNbBug > 1)
        std::fputc('s', f);
    std::fprintf(f, "\n%ld type", static_cast<long>(fNbEntree));
    if (fNbEntree > 1)
        std::fputc('s', f);
    std::fputs("\n\n", f);
}

void BilanPers::WriteFile() const {
    const std::string chemin = kiv::platform::DiagnosticFile("BilanPers.txt").string();
    std::FILE* f = std::fopen(chemin.c_str(), "w");
    if (f == nullptr)
        return;
    Ecrire(f);
    std::fclose(f);
}

void InstallerBilanPers() { SetAnomalieRapport(&gRapportBilanPers); }

void RetirerBilanPers() {
    // Another report installed in the meantime is left in place.
    if (&GetAnomalieRapport() == &gRapportBilanPers)
        SetAnomalieRapport(nullptr);
}
