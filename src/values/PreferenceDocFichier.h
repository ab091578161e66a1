// The default document preference files and the file operations of a
// document's preference set: made from the built-in defaults and the user's
// default file when a document is made, restored from and saved to a named
// preference file on command.
//
// A file holds the header gPrefUserDocHead, the 29 parameter blocks, the tag
// 'LSTP', the document's named lists as the database writes them for
// preferences (text, dimension and hatch styles, then 'FINI'), and 'FINI'.
//
// The named lists belong to the document's database, which lies above this
// library: the database installs the ListesPreference service that reads and
// writes them. Without it the list chunks of a file are skipped by their
// lengths and a saved file holds no list.
#pragma once

#include <cstdint>
#include <filesystem>

#include "foundation/TKivFile.h"

class PreferenceDoc;
class TKivDoc;

extern const FileHead gPrefUserDocHead;

// The default files of drawings and page layouts.
inline constexpr char PreferenceDocFile[] = ":KiV:KiVUserDoc.prf";
inline constexpr char PreferenceDocLayoutFile[] = ":KiV:KiVUserDocLY.prf";

inline constexpr uint32_t kTagListesPref = 0x4C535450;  // 'LSTP'
inline constexpr uint32_t kTagFini = 0x46494E49;        // 'FINI'

// The named lists of a preference file, for one document.
class ListesPreference {
public:
    virtual ~ListesPreference() = default;
    // Reads list chunks up to and including their 'FINI'; 0 or the code
    // that stopped the reading.
    virtual int16_t ReadListes(TKivFile* file) = 0;
    // Reads the same chunks without keeping them (the document's lists stay
    // as they are): what ReadListes would answer. By default they are
    // passed over by their lengths.
    virtual int16_t EssayerListes(TKivFile* file);
    // Writes the list chunks and 'FINI'; the OR of the codes.
    virtual int16_t WriteListePref(TKivFile* file) = 0;
};

// The lists of a document (null document: the set has no owner); null when
// it has none. Installed by the database.
using ListesDuDocument = ListesPreference* (*)(TKivDoc* document);
void SetListesDuDocument(ListesDuDocument fonction);
ListesPreference* GetListesDuDocument(TKivDoc* document);
// The function installed; null without one.
ListesDuDocument GetFonctionListesDuDocument();

// Reads list chunks by their lengths up to 'FINI' without keeping them; 0,
// or -39 for a chunk that does not fit the file.
int16_t SauterListes(TKivFile* file);

class PreferenceDocFichier {
public:
    // A new set for a document: the built-in defaults overlaid by the named
    // preference file. A missing or unreadable file gives the built-in
    // defaults; null only when even those cannot be had.
    static PreferenceDoc* InitDocumentPrefs(TKivDoc* document, const char* name);
    static void ReleaseDocumentPrefs(PreferenceDoc* prefs);

    // Header, blocks, 'LSTP', the lists and 'FINI': -1 at once for another
    // header; 1 for a misplaced tag; else the OR of the results. The
    // document's lists are read only once the whole file has read without
    // fault: a refused file leaves them as they were.
    static int16_t Read(PreferenceDoc& prefs, TKivFile* file);
    // The OR of the header's, the blocks' and the two tags' results.
    static int16_t Write(PreferenceDoc& prefs, TKivFile* file);
    // The header's size and the blocks' sizes.
    static void DoNeedDiskSpace(PreferenceDoc& prefs, int32_t& size);

    // Reads the named file over the set; the set changes only when the
    // whole file reads (the code of the reading, -43 without file).
    static int16_t RestoreDocumentPrefs(PreferenceDoc& prefs, const char* name);
    // Writes the set into the named file: a new file beside the old one
    // replaces it only when every write succeeded; the code.
    static int16_t SaveDocumentPrefs(PreferenceDoc& prefs, const char* name);

    // Copies a set with its named lists into another, in memory, as a save
    // and a restore through a file would: the target changes only when the
    // whole copy reads back (its code).
    static int16_t CopierPrefs(PreferenceDoc& source, PreferenceDoc& cible);

    // Reads the 29 blocks into a scratch set and takes them over only when
    // all were read: the set is never left half overwritten.
    static int16_t ReadParamSur(PreferenceDoc& prefs, TKivFile* file);
    // Exchanges the 29 stored blocks of two sets.
    static void EchangerBlocs(PreferenceDoc& a, PreferenceDoc& b);

    // Where a named preference file lies: ":KiV:KiVUserDoc.prf" and
    // "KiVUserDoc.prf" both name the file of the preferences folder; empty
    // for a name that would leave the folder.
    static std::filesystem::path Chemin(const char* name);
};
