/*
 * Moves a document's parameter set between memory and a preference file, and always builds or
 * reads a fresh set before anything replaces the old one. Restoring and copying fill a scratch set
 * and then exchange block pointers, so a failed read leaves the target's blocks alone. The named
 * lists do not belong to the set: they are reached through an installed function with the set's
 * document as key. That function must be installed before a read or write if lists are to be
 * transferred.
 */
#include "values/PreferenceDocFichier.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/DataFork.h"
#include "platform/Folders.h"
#include "values/PreferenceDoc.h"

namespace pf = kiv::platform;

const FileHead gPrefUserDocHead(FourCC("pref"), FourCC("KIV1"), FourCC("USRD"), FourCC("0001"), FourCC("2001"),
                                FourCC("0007"), FourCC("0018"), 0);

namespace {

constexpr uint32_t kTypePref = 0x70726566;  // 'pref'
constexpr uint32_t kCreateur = 0x4B495631;  // 'KIV1'

ListesDuDocument gListesDuDocument = nullptr;

}  // namespace

void SetListesDuDocument(ListesDuDocument fonction) {
    gListesDuDocument = fonction;
}

ListesDuDocument GetFonctionListesDuDocument() {
    return gListesDuDocument;
}

ListesPreference* GetListesDuDocument(TKivDoc* document) {
    return gListesDuDocument != nullptr ? gListesDuDocument(document) : nullptr;
}

// A chunk is a tag, a 32-bit length and that many bytes. With a length of 12 the mark moves 12
// bytes past the length field, onto the next tag. 'FINI' has no length and ends the walk with the
// mark just behind it.
int16_t SauterListes(TKivFile* file) {
    if (file == nullptr)
        return -1;
    for (;;) {
        uint32_t tag = 0;
        int16_t err = file->Read(&tag);
        if (err != 0)
            return err;
        if (tag == kTagFini)
            return 0;
        int32_t length = 0;
        err = file->Read(&length);
        if (err != 0)
            return err;
        // The length comes from the file, so it is checked before the mark is moved by it.
        if (file->CheckLength(length) != 0)
            return pf::eofErr;
        // Each chunk moves the position forward: the walk ends.
        err = file->SetDataMark(length, pf::fsFromMark);
        if (err != 0)
            return err;
    }
}

PreferenceDoc* PreferenceDocFichier::InitDocumentPrefs(TKivDoc* document, const char* name) {
    PreferenceDoc* prefs = new PreferenceDoc();
    if (prefs == nullptr)
        return nullptr;
    // Without every block there are no defaults to fall back to: no set.
    if (prefs->InitPreference(document) != 0) {
        delete prefs;
        return nullptr;
    }
    // Starting from "file not found" sends an empty path down the same fallback as a file that
    // cannot be opened.
    int16_t err = pf::fnfErr;
    const std::filesystem::path path = Chemin(name);
    if (!path.empty()) {
        TKivFile file(kTypePref, kCreateur);
        file.Specify(path);
        err = file.OpenDataFork(pf::fsRdPerm);
        if (err == 0) {
            err = Read(*prefs, &file);
            file.CloseDataFork();
        }
    }
    if (err == 0)
        return prefs;
    // No file, another version or a damaged one: the built-in defaults.
    delete prefs;
    // The failed read may have overwritten some blocks, so the defaults come from a new set and
    // not from the one just used.
    prefs = new PreferenceDoc();
    if (prefs == nullptr)
        return nullptr;
    if (prefs->InitPreference(document) != 0) {
        delete prefs;
        return nullptr;
    }
    return prefs;
}

void PreferenceDocFichier::ReleaseDocumentPrefs(PreferenceDoc* prefs) {
    delete prefs;
}

int16_t PreferenceDocFichier::Read(PreferenceDoc& prefs, TKivFile* file) {
    if (file == nullptr)
        return -1;
    FileHead head;
    int16_t err = head.Read(file);
    if (err != 0 || head != gPrefUserDocHead)
        return -1;
    // A failed block does not end the reading here. Its code is kept in err, and the tag check
    // that follows tells whether the mark still stands where the lists begin.
    err |= prefs.ReadParam(file);
    uint32_t tag = 0;
    err |= file->Read(&tag);
    if (tag != kTagListesPref)
        return 1;
    ListesPreference* listes = GetListesDuDocument(prefs.fDoc);
    // The lists are tried first without being kept; the document's own are
    // read only when the whole file is sound.
    int32_t debutListes = 0;
    // The start of the lists is needed only for the second pass, so the mark is not asked for when
    // the document has none.
    if (listes != nullptr && file->GetDataMark(&debutListes) != 0)
        return -1;
    int16_t listErr = listes != nullptr ? listes->EssayerListes(file) : SauterListes(file);
    if (listErr != 0)
        return err != 0 ? err : listErr;
    tag = 0;
    err |= file->Read(&tag);
    if (tag != kTagFini)
        return 1;
    // Up to this point the document's lists are unchanged. An earlier block error ends here too,
    // before the second pass can alter them.
    if (err != 0 || listes == nullptr)
        return err;
    // The second pass goes back to the first list chunk and stops behind the lists' own 'FINI'.
    // The mark is then put back behind the file's closing 'FINI', where a caller expects it after
    // a complete read.
    int32_t fin = 0;
    err = file->GetDataMark(&fin);
    if (err == 0)
        err = file->SetDataMark(debutListes, pf::fsFromStart);
    if (err == 0)
        err = listes->ReadListes(file);
    if (err == 0)
        err = file->SetDataMark(fin, pf::fsFromStart);
    return err;
}

int16_t ListesPreference::EssayerListes(TKivFile* file) {
    return SauterListes(file);
}

int16_t PreferenceDocFichier::Write(PreferenceDoc& prefs, TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = gPrefUserDocHead.Write(file);
    err |= prefs.WriteParam(file);
    err |= file->Write(kTagListesPref);
    ListesPreference* listes = GetListesDuDocument(prefs.fDoc);
    // The lists' own result is not part of the answer, as the format has
    // always had it; their chunks are whole or the 'FINI' below stays the
    // marker a reader finds.
    if (listes != nullptr)
        listes->WriteListePref(file);
    else
        file->Write(kTagFini);
    // Two 'FINI' tags end a file: the first closes the lists, this one the file. A set without
    // lists gives 'LSTP', 'FINI', 'FINI', and the reader consumes both.
    err |= file->Write(kTagFini);
    return err;
}

void PreferenceDocFichier::DoNeedDiskSpace(PreferenceDoc& prefs, int32_t& size) {
    gPrefUserDocHead.DoNeedDiskSpace(size);
    prefs.DoNeedDiskSpaceParam(size);
}

int16_t PreferenceDocFichier::RestoreDocumentPrefs(PreferenceDoc& prefs, const char* name) {
    const std::filesystem::path path = Chemin(name);
    if (path.empty())
        return pf::fnfErr;
    TKivFile file(kTypePref, kCreateur);
    file.Specify(path);
    int16_t err = file.OpenDataFork(pf::fsRdPerm);
    if (err != 0)
        return err;
    // The scratch set gets the same document, so Read finds that document's own lists and reads
    // them in place. Only the blocks go through the scratch set.
    PreferenceDoc scratch;
    err = scratch.InitPreference(prefs.fDoc);
    if (err == 0)
        err = Read(scratch, &file);
    file.CloseDataFork();
    // After the exchange the scratch set owns the old blocks and deletes them on return. A pointer
    // to a block taken from prefs before this call is then invalid.
    if (err == 0)
        EchangerBlocs(prefs, scratch);
    return err;
}

int16_t PreferenceDocFichier::SaveDocumentPrefs(PreferenceDoc& prefs, const char* name) {
    const std::filesystem::path path = Chemin(name);
    if (path.empty())
        return pf::fnfErr;
    return SaveByReplacing(path, ".new", kTypePref, kCreateur,
                           [&prefs](TKivFile* file) { return Write(prefs, file); });
}

// The lists travel with the blocks: Write takes them from the source's document, and Read hands
// them to the target's, because the scratch set is made for cible.fDoc.
int16_t PreferenceDocFichier::CopierPrefs(PreferenceDoc& source, PreferenceDoc& cible) {
    if (&source == &cible)
        return 0;
    TKivFile file(kTypePref, kCreateur);
    int16_t err = file.OpenMemoire();
    if (err != 0)
        return err;
    err = Write(source, &file);
    // Writing left the mark at the end; reading has to begin at the header again.
    if (err == 0)
        err = file.SetDataMark(0, 1);
    PreferenceDoc scratch;
    if (err == 0)
        err = scratch.InitPreference(cible.fDoc);
    if (err == 0)
        err = Read(scratch, &file);
    file.CloseDataFork();
    if (err == 0)
        EchangerBlocs(cible, scratch);
    return err;
}

// Expects the mark on the first block, as no header or tag is read here. After a failure the mark
// stays where the reading stopped.
int16_t PreferenceDocFichier::ReadParamSur(PreferenceDoc& prefs, TKivFile* file) {
    PreferenceDoc scratch;
    int16_t err = scratch.InitPreference(prefs.fDoc);
    if (err != 0)
        return err;
    err = scratch.ReadParam(file);
    if (err == 0)
        EchangerBlocs(prefs, scratch);
    return err;
}

// Only pointers change hands; the document, the scale, the two flags and the OpenGL block stay
// with their set. The list must match PourChaqueBloc: a stored block left out here would be read
// into a scratch set and lost with it.
void PreferenceDocFichier::EchangerBlocs(PreferenceDoc& a, PreferenceDoc& b) {
    std::swap(a.fElemParam, b.fElemParam);
    std::swap(a.fBlocParam, b.fBlocParam);
    std::swap(a.fOuvParam, b.fOuvParam);
    std::swap(a.fPntBParam, b.fPntBParam);
    std::swap(a.fAcc3Param, b.fAcc3Param);
    std::swap(a.fAcc2Param, b.fAcc2Param);
    std::swap(a.fHuiParam, b.fHuiParam);
    std::swap(a.fMltFaceParam, b.fMltFaceParam);
    std::swap(a.fSegParam, b.fSegParam);
    std::swap(a.fCercleParam, b.fCercleParam);
    std::swap(a.fContourParam, b.fContourParam);
    std::swap(a.fTexteParam, b.fTexteParam);
    std::swap(a.fCotaParam, b.fCotaParam);
    std::swap(a.fRaccordParam, b.fRaccordParam);
    std::swap(a.fTrame, b.fTrame);
    std::swap(a.fProjParam, b.fProjParam);
    std::swap(a.fGreenParam, b.fGreenParam);
    std::swap(a.fPrefSnap, b.fPrefSnap);
    std::swap(a.fPrefAff, b.fPrefAff);
    std::swap(a.fElargirBlocParam, b.fElargirBlocParam);
    std::swap(a.fSelectParam, b.fSelectParam);
    std::swap(a.fPersParam, b.fPersParam);
    std::swap(a.fCoupeParam, b.fCoupeParam);
    std::swap(a.fPrintingParam, b.fPrintingParam);
    std::swap(a.fRotParam, b.fRotParam);
    std::swap(a.fDepParam, b.fDepParam);
    std::swap(a.fBaseParam, b.fBaseParam);
    std::swap(a.fWindowParam, b.fWindowParam);
    std::swap(a.fTriParam, b.fTriParam);
}

// ":KiV:KiVUserDoc.prf" splits into "KiV" and "KiVUserDoc.prf"; the first is dropped and the
// second is looked up in the preferences folder. "Sub:a.prf" becomes "Sub/a.prf".
std::filesystem::path PreferenceDocFichier::Chemin(const char* name) {
    if (name == nullptr)
        return {};
    // ':'-joined inside the system; the leading "KiV" folder is the
    // preferences folder of the platform itself.
    std::vector<std::string> parts;
    std::string part;
    // The closing zero is treated as a separator, so the last part is stored too. Empty parts are
    // dropped, which makes a leading or doubled ':' harmless.
    for (const char* p = name;; ++p) {
        if (*p == ':' || *p == '\0') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part += *p;
        }
    }
    // The folder name is removed only when something follows it; "KiV" alone remains as a file
    // name.
    if (!parts.empty() && parts.size() > 1 && parts.front() == "KiV")
        parts.erase(parts.begin());
    if (parts.empty())
        return {};
    std::string relative;
    for (const std::string& s : parts) {
        // Parts are tested one by one before joining, since a '/' inside a part would add path
        // steps of its own.
        if (s == "." || s == ".." || s.find('/') != std::string::npos)
            return {};
        if (!relative.empty())
            relative += '/';
        relative += s;
    }
    return pf::PreferenceFile(relative);
}
