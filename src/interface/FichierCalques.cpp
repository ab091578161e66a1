/*
 * Reads and writes a document's layers and layer set-ups as text, and copies layers from another
 * document. The Ecrire... and Lire... functions for sessions and set-ups work on text in memory;
 * thin wrappers add the file, and ExportLayerSetup and ImportLayerSetup add the file dialogs and
 * the error message. Names are Mac Roman in the lists and UTF-8 in the text written, and reading
 * accepts either. Readers skip lines they cannot use instead of failing, and they leave the
 * destination list unlocked once filled, except for a session list that was already locked on
 * entry.
 */
#include "interface/FichierCalques.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/DocumentBDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "foundation/Alerte.h"
#include "foundation/BDate.h"
#include "foundation/TFileText.h"
#include "foundation/TKivFile.h"
#include "platform/MacRoman.h"
#include "platform/Memory.h"
#include "platform/UserInteraction.h"

namespace pf = kiv::platform;

namespace {

// Lines are read 253 characters at a time at most, as the format always
// was: a longer line goes on as a line of its own.
constexpr size_t kLigneMax = 253;
// Name lengths in Mac Roman bytes, without the terminator; the buffers are one byte larger.
constexpr size_t kNomSessionMax = 32;
constexpr size_t kNomReglageMax = 31;
constexpr uint32_t kTypeTexte = FourCC("TEXT");
constexpr uint32_t kCreateur = FourCC("KIV1");

constexpr int16_t kMessageExporterReglages = 303;
constexpr int16_t kMessageNomReglages = 304;
constexpr int16_t kMessageImporterReglages = 310;

// Tests the six blanks by value, so accented Mac Roman characters, which may be negative as char,
// never count as blank.
bool Blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The text as the program stores it, cut to `max` characters: a UTF-8 text
// is converted ('?' for a character Mac Roman lacks), any other is taken as
// Mac Roman already. `out` holds max + 1 bytes.
void VersMacRoman(std::string_view texte, char* out, size_t max) {
    // The cut is made after the conversion, where one character is one byte, so it cannot split a
    // converted character.
    const std::string converti = pf::IsUtf8(texte) ? pf::Utf8ToMacRoman(texte) : std::string(texte);
    const size_t w = std::min(converti.size(), max);
    std::memcpy(out, converti.data(), w);
    out[w] = '\0';
}

// The first word of the line, as scanf's "%s" finds it; `pos` after it.
std::string_view PremierMot(std::string_view ligne, size_t& pos) {
    // For a line beginning "\tLAYERS[]: 00001" the word is "LAYERS[]:" and pos is 10. A blank line
    // gives an empty word with pos at its end.
    pos = 0;
    while (pos < ligne.size() && Blanc(ligne[pos]))
        ++pos;
    const size_t debut = pos;
    while (pos < ligne.size() && !Blanc(ligne[pos]))
        ++pos;
    return ligne.substr(debut, pos - debut);
}

// A number as scanf's "%ld" (base 10) or "%li" (base 0) reads it from `p`:
// false when there is none or it does not fit.
bool Nombre(const char*& p, int base, long& v) {
    char* fin = nullptr;
    // strtol sets errno on overflow but does not clear it otherwise, so an older error would be
    // taken for this one. On failure p and v keep their values.
    errno = 0;
    const long x = std::strtol(p, &fin, base);
    if (fin == p || errno == ERANGE)
        return false;
    v = x;
    p = fin;
    return true;
}

// A layer line: the state and where the name starts; false for a line that
// the format does not allow (no number, or nothing after the state).
bool LigneCalque(std::string_view ligne, size_t apresMot, long& etat, size_t& nom) {
    // strtol needs a terminated text, hence the copy. The line must not exceed kLigneMax, which
    // the limit given to NextTextLine ensures.
    char tampon[kLigneMax + 1];
    std::memcpy(tampon, ligne.data(), ligne.size());
    tampon[ligne.size()] = '\0';
    const char* p = tampon + apresMot;
    // The index is read only to get past it; the order of the lines decides which layer is meant.
    // In "\tLAYERS[]: 00002\t0x1\tMurs" the index ends at 16, the state 1 at 20, and the name
    // starts at 21. Base 0 lets the state be written in hexadecimal or decimal.
    long index = 0;
    if (!Nombre(p, 10, index) || !Nombre(p, 0, etat))
        return false;
    const size_t consomme = static_cast<size_t>(p - tampon);
    // The one character that separates the state from the name.
    if (consomme >= ligne.size())
        return false;
    nom = consomme + 1;
    return true;
}

// The word must not be empty, or size() - 1 would wrap round; the caller tests this first.
// "LAYERS[]:" and the shorter "LAY:" are accepted, "FIN" is not.
bool EstMotCalques(std::string_view mot) {
    // The word without its colon: "LAYERS[]" or a beginning of it.
    const std::string_view sans = mot.substr(0, mot.size() - 1);
    constexpr std::string_view kCle = "LAYERS[]";
    return sans.size() <= kCle.size() && kCle.substr(0, sans.size()) == sans;
}

int16_t LireFichierEntier(const std::filesystem::path& file, std::string& texte) {
    return ReadWholeFile(file, kTypeTexte, kCreateur, kTailleMaxFichierCalques, kFichierCalquesTropGrand, texte);
}

int16_t EcrireTexte(const std::string& texte, const std::filesystem::path& file) {
    return SaveTextByReplacing(file, ".kivsave", kTypeTexte, kCreateur, texte);
}

void Prevenir(const std::filesystem::path& file, const char* action, int16_t err) {
    Question1("\"%s\" could not be %s (error %d).", file.filename().string().c_str(), action,
              static_cast<int>(err));
}

}  // namespace

// ---------------------------------------------------------------------------
// The session file

std::string EcrireSessionCalques(LCalque& calques, const char* date) {
    std::string t;
    const uint32_t n = calques.GetNbElem();
    // A rough size to spare reallocations; the text still grows if the names need more.
    t.reserve(160 + size_t(n) * 64);
    t += "//Session : ";
    t += date != nullptr ? date : "";
    t += "\n\n//\t'state': enabled=1|shown=2|hidden=3\n//\t'name' : 32 characters max \n"
         "//\tLAYERS[]: index\tstate name\n";
    // Held until the function returns, beyond the last use of a layer pointer.
    VerrouListe verrou(&calques);
    char tete[64];
    char nom[ECalque::kTailleNom];
    for (uint32_t i = 1; i <= n; ++i) {
        ECalque* c = calques.GetCalque(i);
        if (c == nullptr)
            continue;
        // A deleted layer is written in its stored form, which reading skips.
        const long etat = c->IsEfface() ? ECalque::kEfface : c->GetState();
        // Layer 3 in state 2 gives "\tLAYERS[]: 00003\t0x2\t", followed by its name.
        const int k = std::snprintf(tete, sizeof tete, "\tLAYERS[]: %05ld\t%#lx\t", static_cast<long>(i), etat);
        // snprintf returns the length it wanted, or a negative number on error; the clamp keeps
        // the count within what tete really holds.
        t.append(tete, static_cast<size_t>(std::clamp(k, 0, int(sizeof tete) - 1)));
        c->GetName(nom);
        // strnlen stops at the end of the buffer, so the length is bounded even without a
        // terminator.
        t += pf::MacRomanToUtf8(std::string_view(nom, strnlen(nom, sizeof nom)));
        t += '\n';
    }
    // Reading stops at this word, so text placed after it is ignored.
    t += "\nFIN\n";
    return t;
}

LectureSessionCalques LireSessionCalques(LCalque& calques, const char* texte, size_t taille, bool ajout) {
    LectureSessionCalques lu;
    // Remembered so that a list the caller had already locked is still locked on return.
    const bool verrouillee = calques.IsLocked();
    // Accepted lines go to consecutive layers from here on. With five layers and three lines,
    // replacing changes layers 1 to 3 and leaves 4 and 5 as they were; adding creates 6 to 8.
    uint32_t suivant = ajout ? calques.GetNbElem() + 1 : 1;
    size_t pos = 0;
    char nom[kNomSessionMax + 1];
    while (pos < taille) {
        const std::string_view ligne = NextTextLine(texte, taille, pos, kLigneMax);
        if (ligne.size() < 4)
            continue;
        size_t apres = 0;
        const std::string_view mot = PremierMot(ligne, apres);
        // The empty test also protects front() here and the size() - 1 in EstMotCalques.
        if (mot.empty() || mot.front() == '/')
            continue;
        if (!EstMotCalques(mot)) {
            if (mot.substr(0, 3) == "FIN")
                break;
            continue;
        }
        long etat = 0;
        size_t debutNom = 0;
        // The state is checked before a layer is looked up or created, so a refused line uses up
        // no place.
        if (!LigneCalque(ligne, apres, etat, debutNom) || etat < ECalque::kActif || etat > ECalque::kCache)
            continue;
        ECalque* c = suivant <= calques.GetNbElem() ? calques.GetCalque(suivant) : nullptr;
        if (c == nullptr) {
            // A null pointer for an index inside the list is a failure, not a sign that a layer
            // must be added. A new layer must also receive exactly the expected index, or the line
            // is dropped.
            if (suivant <= calques.GetNbElem() || calques.AddECalque("") != suivant)
                continue;
            c = calques.GetCalque(suivant);
            if (c == nullptr)
                continue;
            ++lu.ajoutes;
        }
        // Moves on only once a layer is in hand, so skipped lines leave no gap.
        ++suivant;
        std::string_view reste = ligne.substr(debutNom);
        while (!reste.empty() && (reste.back() == '\n' || reste.back() == '\r'))
            reste.remove_suffix(1);
        // UTF-8 uses at most four bytes per character, so 32 * 4 = 128 bytes cover a full name of
        // 32 characters; VersMacRoman makes the final cut.
        VersMacRoman(reste.substr(0, std::min(reste.size(), kNomSessionMax * 4)), nom, kNomSessionMax);
        c->SetName(nom);
        c->SetState(static_cast<int16_t>(etat));
        ++lu.lus;
    }
    if (!verrouillee)
        calques.Unlock();
    if (lu.lus != 0)
        calques.Modified(1);
    return lu;
}

int16_t EcrireFichierSessionCalques(LCalque& calques, const std::filesystem::path& file) {
    return EcrireTexte(EcrireSessionCalques(calques, DateAndTimeStr()), file);
}

int16_t LireFichierSessionCalques(LCalque& calques, const std::filesystem::path& file, bool ajout,
                                  LectureSessionCalques* lu) {
    // When the file cannot be read, neither the layers nor *lu are touched.
    std::string texte;
    if (const int16_t err = LireFichierEntier(file, texte); err != 0)
        return err;
    const LectureSessionCalques r = LireSessionCalques(calques, texte.data(), texte.size(), ajout);
    if (lu != nullptr)
        *lu = r;
    return 0;
}

// ---------------------------------------------------------------------------
// Layers of another document

bool EstDocumentNatif(const std::filesystem::path& file) {
    TKivFile f(kTypeTexte, kCreateur);
    f.Specify(file);
    if (f.OpenDataFork(pf::fsRdPerm) != 0)
        return false;
    FileHead head;
    // The result is kept in a variable so that the file is closed whether or not the header could
    // be read and matched.
    const bool natif = head.Read(&f) == 0 && (head.IsCompatible(gPrefDataHead) || head.IsCompatible(gPrefDataHeadLay));
    f.CloseDataFork();
    return natif;
}

int16_t LireCalquesDocument(BaseDD& base, const std::filesystem::path& file, bool ajout, uint32_t* pris) {
    // Cleared first, so an early return reports no layer taken.
    if (pris != nullptr)
        *pris = 0;
    LCalque* calques = base.GetListeCalque();
    if (calques == nullptr)
        return -1;
    BaseDD* lue = nullptr;
    if (const int16_t err = DocumentBDD::LireBaseDetachee(file, &lue); err != 0 || lue == nullptr)
        return err != 0 ? err : int16_t(-1);
    // Owns the other database from here on, so every return frees it. source belongs to it, which
    // is why the fields are copied and not the pointers.
    const std::unique_ptr<BaseDD> autre(lue);
    LCalque* source = autre->GetListeCalque();
    const uint32_t n = source != nullptr ? source->GetNbElem() : 0;
    // The room for every copy first: the layers change all at once or not.
    if (!calques->PrevoirPlace(n, uint64_t(n) * sizeof(ECalque)))
        return pf::memFullErr;
    // Emptied only after the other document has been read and the room secured; the failures above
    // leave the current layers in place.
    if (!ajout)
        calques->Vider();
    uint32_t copies = 0;
    for (uint32_t i = 1; i <= n; ++i) {
        ECalque* c = source->GetCalque(i);
        // Skipped layers leave no gap: if the second of three is deleted, the third becomes the
        // second copy, so numbers can differ from those in the source.
        if (c == nullptr || c->IsEfface() || c->GetState() < ECalque::kActif || c->GetState() > ECalque::kCache)
            continue;
        ECalque* copie = calques->Construire<ECalque>();
        if (copie == nullptr)
            break;
        copie->CopierChamps(*c);
        // Counts the copies the list accepted, which may be fewer than the layers read.
        if (calques->AjouterNouveau() != 0)
            ++copies;
    }
    if (source != nullptr)
        source->Unlock();
    calques->Unlock();
    calques->Modified(1);
    if (pris != nullptr)
        *pris = copies;
    return 0;
}

// ---------------------------------------------------------------------------
// The set-up file

std::string EcrireReglagesCalques(LReglageCalque& reglages, const char* date) {
    const uint32_t n = reglages.GetNbElem();
    // No set-up gives an empty text, without even the heading; ExportLayerSetup returns earlier in
    // that case and writes no file.
    if (n == 0)
        return {};
    std::string t = "LAYERSETUP\n//Layer setup : ";
    t += date != nullptr ? date : "";
    t += "\n\n//name, state [actif:1 visible:2 cache:3] \n";
    VerrouListe verrou(&reglages);
    char nom[EReglageCalque::kTailleNom + 32];
    for (uint32_t i = 1; i <= n; ++i) {
        auto* r = static_cast<EReglageCalque*>(reglages.GetElement(i));
        if (r == nullptr)
            continue;
        r->GetName(nom);
        t += pf::MacRomanToUtf8(nom);
        t += '\t';
        // One digit per position, with no separator, so the place in the row tells which entry it
        // belongs to: states 1, 3 and 0 give "130".
        for (uint32_t j = 1; j <= r->GetNbCalque(); ++j) {
            // Every layer keeps its place: its state without the listing
            // flag, or 0 (which reads back as "keep the current state").
            const uint16_t e = static_cast<uint16_t>(*r->GetCalquePos(j) & ~uint16_t(ECalque::kNonAffichable));
            t += e >= 1 && e <= 3 ? static_cast<char>('0' + e) : '0';
        }
        t += '\n';
    }
    // Begins with '/', so reading passes over it as a comment; it does not end the reading.
    t += "//THE END";
    return t;
}

int32_t LireReglagesCalques(LCalque* calques, LReglageCalque& destination, const char* texte, size_t taille) {
    if (taille >= kTailleMaxFichierCalques)
        return -1;
    std::string propre(texte, taille);
    // One more byte, so the buffer handed to Nettoyer is terminated beyond its last character.
    propre.push_back('\0');
    uint32_t fins = 0;
    // The parsing below relies on the cleaned text having its lines ended by '\0' and a space
    // between name and states.
    const int32_t n = TFileText::Nettoyer(propre.data(), static_cast<int32_t>(taille), &fins);
    const std::string_view tout(propre.data(), static_cast<size_t>(n));
    size_t pos = 0;
    const auto ligneSuivante = [&tout, &pos]() {
        // On the last line find returns npos and the end becomes the size of the text; pos then
        // passes that size, which ends the loop below before substr could be given a bad start.
        const size_t fin = std::min(tout.find('\0', pos), tout.size());
        const std::string_view l = tout.substr(pos, fin - pos);
        pos = fin + 1;
        return l;
    };
    // -1 means the text is not a layer set-up, and it is returned before destination is touched.
    // Zero is a valid result: the heading was right but nothing was added.
    if (ligneSuivante() != "LAYERSETUP")
        return -1;
    int32_t ajoutes = 0;
    char nom[kNomReglageMax + 1];
    while (pos <= tout.size()) {
        const std::string_view ligne = ligneSuivante();
        if (ligne.empty() || ligne.front() == '/')
            continue;
        // "Murs 130" splits at 4 into the name "Murs" and three states. A line without a space, or
        // with nothing after it, is skipped.
        const size_t blanc = ligne.find(' ');
        if (blanc == std::string_view::npos || blanc + 1 >= ligne.size())
            continue;
        const std::string_view etats = ligne.substr(blanc + 1);
        if (etats.size() > EReglageCalque::kMaxEtats)
            continue;
        const auto nb = static_cast<uint32_t>(etats.size());
        // The record's size depends on its number of states, so the same TailleMemoire(nb) is
        // asked of the list and given to the object built in that memory. If there is no room, the
        // records already added stay.
        void* place = destination.GetNouveau(EReglageCalque::TailleMemoire(nb));
        if (place == nullptr)
            break;
        auto* r = ::new (place) EReglageCalque();
        r->SetTailleMax(EReglageCalque::TailleMemoire(nb));
        VersMacRoman(ligne.substr(0, std::min(blanc, kNomReglageMax * 4)), nom, kNomReglageMax);
        if (r->IEReglageCalque(nom, calques, nb) != 0) {
            // Built by placement new in the list's memory, so it is destroyed by hand and not
            // deleted. AjouterNouveau has not run, so the list does not count it.
            r->~EReglageCalque();
            destination.Unlock();
            continue;
        }
        // Characters other than '1' to '3' leave the entry as IEReglageCalque set it.
        for (uint32_t j = 1; j <= nb; ++j)
            if (const char c = etats[j - 1]; c >= '1' && c <= '3')
                *r->GetCalquePos(j) = static_cast<uint16_t>(c - '0');
        if (destination.AjouterNouveau() != 0)
            ++ajoutes;
        destination.Unlock();
    }
    if (ajoutes != 0)
        destination.Modified(1);
    return ajoutes;
}

int16_t ExportLayerSetup(TKivDoc& doc) {
    BaseDD* base = doc.GetBase();
    LReglageCalque* reglages = base != nullptr ? base->GetReglageCalque() : nullptr;
    // Nothing to export and a cancelled dialog both return 0, as a successful save does.
    if (reglages == nullptr || reglages->GetNbElem() == 0)
        return 0;
    std::filesystem::path chosen;
    if (pf::GetUserInteraction().SaveFile(GetKivMessage(kMessageExporterReglages), GetKivMessage(kMessageNomReglages),
                                          chosen) != pf::DialogResult::Chosen)
        return 0;
    const int16_t err = EcrireTexte(EcrireReglagesCalques(*reglages, DateAndTimeStr()), chosen);
    if (err != 0)
        Prevenir(chosen, "saved", err);
    return err;
}

int16_t ImportLayerSetup(TKivDoc& doc, bool merge) {
    BaseDD* base = doc.GetBase();
    if (base == nullptr || base->GetReglageCalque() == nullptr)
        return 0;
    std::filesystem::path chosen;
    if (pf::GetUserInteraction().OpenFile(GetKivMessage(kMessageImporterReglages), {}, chosen) !=
        pf::DialogResult::Chosen)
        return 0;
    std::string texte;
    int16_t err = LireFichierEntier(chosen, texte);
    if (err == 0) {
        // Merging adds straight to the existing list. This is harmless for a wrong file, because
        // LireReglagesCalques refuses it before adding anything.
        if (merge) {
            if (LireReglagesCalques(base->GetListeCalque(), *base->GetReglageCalque(), texte.data(), texte.size()) < 0)
                err = kPasUnFichierLayerSetup;
        } else {
            // Replacing fills a separate list first, and the document's set-ups change only once
            // it has been read. Until SetReglageCalque takes it, the new list belongs to this
            // function, which deletes it on failure.
            auto* nouvelle = new LReglageCalque();
            nouvelle->IListe(LReglageCalque::kTag, &doc, 0);
            if (LireReglagesCalques(base->GetListeCalque(), *nouvelle, texte.data(), texte.size()) < 0) {
                delete nouvelle;
                err = kPasUnFichierLayerSetup;
            } else {
                base->SetReglageCalque(nouvelle);
            }
        }
    }
    if (err != 0) {
        Prevenir(chosen, "read", err);
        return err;
    }
    base->Modified(1);
    return 0;
}
