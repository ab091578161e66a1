// The native document file of a database: the 32-byte header, then a body of
// tagged chunks (environment record, document parameters, every side list,
// the element records) ending with the bare tag 'FINI'. The same chunk loop
// reads the list part of the document preference files.
//
// Every length and count read from a file is checked against what remains
// of its chunk and of the file before it is trusted: a record that cannot be
// read becomes a dead record; a chunk whose framing is broken fails the read
// with a code. The element records and the parameter blocks of a chunk are
// read aside and take the place of the database's only once read whole.
#pragma once

#include <cstdint>
#include <filesystem>

#include "foundation/TKivFile.h"

class BaseDD;
class PreferenceDoc;
class TKivDoc;

// The program's headers: a drawing and a page layout.
extern const FileHead gPrefDataHead;
extern const FileHead gPrefDataHeadLay;

// Nesting of library documents read while a document is read: the current
// depth, the deepest reached, and the level index (0 the document, 1
// deeper) while a library list is read. The missing entries of each level
// are counted by the library lists themselves.
extern int32_t gNiveau;
extern int32_t gNiveauMax;
extern int32_t gNiveauBuf;

namespace ChunkTag {
inline constexpr uint32_t kEnvironnement = FourCC("KF01");
inline constexpr uint32_t kPRM1 = FourCC("PRM1");
inline constexpr uint32_t kPRM7 = FourCC("PRM7");
inline constexpr uint32_t kPRM8 = FourCC("PRM8");
inline constexpr uint32_t kCUT1 = FourCC("CUT1");
inline constexpr uint32_t kCalques = FourCC("CAL1");
inline constexpr uint32_t kReglages = FourCC("RCAL");
inline constexpr uint32_t kDonnees = FourCC("DATA");
inline constexpr uint32_t kFini = FourCC("FINI");
}  // namespace ChunkTag

class DocumentBDD {
public:
    // Alert posted to the document for an unknown chunk or unreadable
    // parameters.
    static constexpr int kAlerteChunk = 423;
    // Room reserved for each element while it is read, at least.
    static constexpr uint32_t kPlaceMin = 37152;
    // Deepest nesting of library documents read.
    static constexpr int32_t kNiveauMaxLecture = 16;
    // Stored bytes of the parameter chunk without its blocks.
    static constexpr int32_t kTailleAnnexe = 218;

    // The document's parameter blocks, through the database's services
    // (null: the chunk carries no blocks).
    static PreferenceDoc* Preferences(TKivDoc* document);

    // --- the body ---
    // Environment record, parameters (unless the application leaves them
    // out), the lists, the elements and 'FINI'; the OR of every code. The
    // database is marked unmodified when it is 0.
    static int16_t WriteKiVFile(BaseDD& base, TKivFile* file);
    // Reads the body, then resets the environment record; the chunk loop's
    // code. A body read whole leaves the database with the elements of the
    // file only: none when it has no element chunk.
    static int16_t ReadKiVFile(BaseDD& base, TKivFile* file, TKivDoc* document);
    // The chunk loop: 0 after 'FINI', else the code that stopped it. Alerts
    // go to the document only when one is given. `elementsLus`, when given,
    // tells whether an element chunk was read.
    static int16_t ReadListes(BaseDD& base, TKivFile* file, TKivDoc* document, bool* elementsLus = nullptr);
    // Every list chunk in order, the elements and 'FINI'.
    static int16_t WriteListes(BaseDD& base, TKivFile* file);
    // The list part of a preference file: text, dimension and hatch styles
    // and 'FINI'.
    static int16_t WriteListePref(BaseDD& base, TKivFile* file);

    // --- the parameter chunk ---
    static int16_t WriteAnnexParam(BaseDD& base, TKivFile* file);
    // Reads the content of a parameter chunk of version 1 to 8 and chunk
    // length `length` into the database and the document's blocks: all or
    // nothing. A block sequence of another size than the current one is
    // skipped.
    static int16_t ReadAnnexParam(BaseDD& base, TKivFile* file, int version, int32_t length);
    static void DoNeedDiskSpaceAnnexParam(BaseDD& base, int32_t& size);

    // --- the element chunk ---
    // The 'DATA' chunk: tag, length, count, every record. The element list
    // writer of BaseDD passes the tag it is asked for.
    static int16_t WriteElements(BaseDD& base, TKivFile* file, uint32_t tag = ChunkTag::kDonnees);
    // Its content (the tag already read).
    static int16_t ReadElements(BaseDD& base, TKivFile* file);
    static void DoNeedDataDiskSpace(BaseDD& base, int32_t& size);
    static void DoNeedDiskListesSpace(BaseDD& base, int32_t& size);
    static void DoNeedDiskSpace(BaseDD& base, int32_t& size);

    // --- the whole file ---
    // Writes header and body into a new file beside `path` and puts it in
    // the place of the old one only when every write succeeded.
    static int16_t SaveDocument(BaseDD& base, const std::filesystem::path& path, bool layout);
    // Header test and body: -1 for a header this program does not read.
    static int16_t ReadDocument(BaseDD& base, TKivFile* file, TKivDoc* document);
    static int16_t OpenDocument(BaseDD& base, const std::filesystem::path& path, TKivDoc* document);

    // --- library documents ---
    // Library paths come from documents: a library is read only when its
    // path leads (links followed) to a regular file of at most this size.
    static constexpr uintmax_t kTailleMaxBibliotheque = uintmax_t(1) << 30;
    // Reads the native document `path` into a new database that belongs to
    // no document and hands it over in *out: 0; -43 when the file does not
    // exist; -1 when it is not a regular file, is too large, or is being
    // read already (a library that names itself, directly or through other
    // libraries); else the open or read error, and then nothing is handed
    // over: a document read only in part is never taken for a library.
    static int16_t LireBaseDetachee(const std::filesystem::path& path, BaseDD** out);

    // Marks a document as being read for the time of its reading, so that
    // the libraries it names cannot read it again; the document window
    // brackets its own reads with it.
    class LectureEnCours {
    public:
        // `chemin` is canonicalised; a path that cannot be is not marked.
        explicit LectureEnCours(const std::filesystem::path& chemin);
        ~LectureEnCours();
        LectureEnCours(const LectureEnCours&) = delete;
        LectureEnCours& operator=(const LectureEnCours&) = delete;
        // True when that document was being read already.
        bool DejaEnCours() const { return fDeja; }
        // True when the canonical path leads to a document being read.
        static bool EnCours(const std::filesystem::path& canonique);

    private:
        bool fMarque = false;
        bool fDeja = false;
    };

    // --- following a long read ---
    // Told after each element record read: the records read so far, the
    // chunk's count, and what the read is doing when a reader says it (null
    // otherwise; system text encoding). Answering false stops the read,
    // which then fails with kLectureArretee and leaves the database as it
    // was. None (the default): nothing is told and nothing stops a read.
    using SuiviLecture = bool (*)(int32_t lus, int32_t total, const char* libelle);
    static constexpr int16_t kLectureArretee = -128;
    static void SetSuiviLecture(SuiviLecture suivi);
    static SuiviLecture GetSuiviLecture();
};
