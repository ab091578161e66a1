/*
 * Saves an element database as a file of tagged chunks and loads it back. Writing puts down the
 * environment, the parameters, the lists, the elements and an end tag, and compares the lengths
 * computed beforehand with the bytes written. Reading dispatches on each tag until the end tag;
 * parameters and elements are decoded aside and handed to the database once their chunk has been
 * read. Library lists can nest, so level counters and a stack of the files being read are shared
 * by the nested reads.
 */
#include "database/DocumentBDD.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/EReglageCalque.h"
#include "database/ElemBase.h"
#include "database/ElemFabrique.h"
#include "database/FileEntete.h"
#include "database/ListeAnnexe.h"
#include "database/ServicesBDD.h"
#include "foundation/Alerte.h"
#include "foundation/ListeTrier.h"
#include "platform/DataFork.h"
#include "values/ELBDD.h"
#include "values/PreferenceApp.h"
#include "values/PreferenceDoc.h"
#include "values/PreferenceDocFichier.h"

namespace pf = kiv::platform;

const FileHead gPrefDataHead(FourCC("KF01"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"), FourCC("2000"),
                             FourCC("0006"), FourCC("0008"), 0);
const FileHead gPrefDataHeadLay(FourCC("KFLY"), FourCC("KIV1"), FourCC("DATA"), FourCC("0001"), FourCC("2000"),
                                FourCC("0006"), FourCC("0008"), 0);

// Nesting state of the library lists, kept by ReadListes: the current level, the deepest level
// reached, and a value of 0 or 1 derived from the level. The first and last are put back after
// each library chunk; the maximum is only raised.
int32_t gNiveau = 0;
int32_t gNiveauMax = 0;
int32_t gNiveauBuf = 0;

namespace {

constexpr uint32_t kDocType = FourCC("KF01");
constexpr uint32_t kLayType = FourCC("KFLY");
constexpr uint32_t kCreateur = FourCC("KIV1");

// Bytes of each parameter chunk version before the block size word.
constexpr int32_t kTailleVersion[9] = {0, 4, 13, 62, 86, 210, 214, 218, 218};

// The list chunks in the order they are written, with the slot that holds
// each (the layers and their settings are the database's own).
struct ChunkListe {
    uint32_t chunk;
    int slot;  // an Annexe, or -1 layers, -2 layer settings
};
// WriteListes follows this order, and the reader also uses the table to recognise a list chunk
// whose kind is not registered.
constexpr ChunkListe kOrdre[] = {
    {FourCC("ENV1"), int(Annexe::kEnvTrv)},   {FourCC("CUT2"), int(Annexe::kCoupe)},
    {FourCC("ACC1"), int(Annexe::kAcc3)},     {FourCC("HUI1"), int(Annexe::kHui)},
    {FourCC("AC21"), int(Annexe::kAcc2)},     {ChunkTag::kCalques, -1},
    {FourCC("STX1"), int(Annexe::kStyleTxt)}, {FourCC("SCO1"), int(Annexe::kStyleCot)},
    {ChunkTag::kReglages, -2},                {FourCC("DLS5"), int(Annexe::kDrawing)},
    {FourCC("HAC1"), int(Annexe::kHachure)},
};
// Older list chunks that the reader knows.
constexpr uint32_t kDLS3 = FourCC("DLS3");
constexpr uint32_t kDLS4 = FourCC("DLS4");

// The negative slots must be tested before the cast, because they are not Annexe values. The
// result can be null, and callers then leave the list out or skip its chunk.
Liste* ListeDuSlot(BaseDD& base, int slot) {
    if (slot == -1)
        return static_cast<Liste*>(base.GetListeCalque());
    if (slot == -2)
        return static_cast<Liste*>(base.GetReglageCalque());
    return base.GetAnnexe(static_cast<Annexe>(slot));
}

// The chunk this program writes a slot under (the registered kind's, else
// the table's).
uint32_t ChunkDuSlot(const ChunkListe& c) {
    if (c.slot >= 0) {
        const GenreAnnexe* g = ListeAnnexe::Genre(static_cast<Annexe>(c.slot));
        if (g != nullptr && g->chunk != 0)
            return g->chunk;
    }
    return c.chunk;
}

int32_t Position(TKivFile* file) {
    int32_t pos = 0;
    file->GetDataMark(&pos);
    return pos;
}

// Reads a chunk length and checks that the chunk lies in the file.
int16_t LireLongueur(TKivFile* file, int32_t* length) {
    int16_t err = file->Read(length);
    if (err != 0)
        return err;
    // Both tests come before the length is used to move the mark: a negative length would send a
    // relative move backwards and let the same chunk be read again.
    if (*length < 0 || file->CheckLength(*length) != 0)
        return pf::eofErr;
    return 0;
}

int16_t Sauter(TKivFile* file) {
    int32_t length = 0;
    int16_t err = LireLongueur(file, &length);
    if (err != 0)
        return err;
    return file->SetDataMark(length, pf::fsFromMark);
}

// Runs a list reader on a chunk whose tag was read: the reader reads length,
// count and records. The chunk must end where its length says; a chunk
// without list to read it is skipped.
template <class F>
int16_t LireChunkListe(TKivFile* file, bool hasList, F&& reader) {
    // The mark stands on the length word here, not after it, because the list reader expects to
    // read that word itself.
    const int32_t start = Position(file);
    int32_t length = 0;
    int16_t err = LireLongueur(file, &length);
    if (err != 0)
        return err;
    // The 4 is the length word, which the length does not count. With start = 100 and length = 20
    // the chunk ends at 124. The sum is made in 64 bits so that it cannot overflow.
    const int64_t end = int64_t(start) + 4 + length;
    if (!hasList)
        return file->SetDataMark(length, pf::fsFromMark);
    // Goes back to the length word, which was read above only to find the end of the chunk.
    err = file->SetDataMark(start, pf::fsFromStart);
    if (err != 0)
        return err;
    err = reader();
    if (err != 0)
        return err;
    const int32_t here = Position(file);
    // Reading past the end means the following tag was consumed as data, so it is an error.
    // Stopping short is accepted, and the rest of the chunk is skipped.
    if (here > end)
        return pf::eofErr;
    if (here < end)
        return file->SetDataMark(static_cast<int32_t>(end), pf::fsFromStart);
    return 0;
}

// The parameters of a parameter chunk, read aside.
struct ParamAnnexe {
    // Every field has a starting value or belongs to a version test: ReadAnnexParam hands over
    // only the groups its chunk version contains.
    uint32_t indexUnite = 0;
    unsigned char couleurForcee = 0;
    uint32_t couleur = 0;
    uint32_t couleurFond = 0;
    XPoint3 boiteAccMin, boiteAccMax;
    unsigned char boiteAccVisible = 0;
    double origineX = 0, origineY = 0, echelle = 0;
    int32_t indexPhoto = 0;
    PhotoBDD photo;
    XPoint3 origineTravail;
    XVecteur3 normaleTravail;
    int32_t commandeActive = 0;
};

int16_t LireVecteur(TKivFile* file, XVecteur3* v) {
    // Goes through a point because the file stores a vector as one point record. The vector is
    // left as it was when the read fails.
    XPoint3 p;
    int16_t err = file->Read(&p, 1);
    if (err == 0) {
        v->x = p.x;
        v->y = p.y;
        v->z = p.z;
    }
    return err;
}

int16_t EcrireVecteur(TKivFile* file, const XVecteur3& v) {
    const XPoint3 p(v.x, v.y, v.z);
    return file->Write(&p, 1);
}

// Walks the elements of a database in identifier order.
template <class F>
void PourChaqueElement(BaseDD& base, F&& f) {
    // The lock state is noted first so that a walk started by a caller who already holds the
    // database does not release it under that caller.
    const bool wasLocked = base.IsLocked();
    const uint32_t n = base.GetNbElem();
    // Identifiers start at 1, and a record that cannot be had is passed over.
    for (uint32_t id = 1; id <= n; ++id) {
        ElemBase* e = static_cast<ElemBase*>(base.GetElement(id));
        if (e != nullptr)
            f(e);
    }
    if (!wasLocked)
        base.Unlock();
}

}  // namespace

// The answer may be null, and the callers here test for it: sizes then count no preference blocks
// and the block size is written as 0.
PreferenceDoc* DocumentBDD::Preferences(TKivDoc* document) {
    return kiv::database::GetServicesBDD().PreferencesDocument(document);
}

// ---------------------------------------------------------------------------
// Writing.

int16_t DocumentBDD::WriteKiVFile(BaseDD& base, TKivFile* file) {
    if (file == nullptr)
        return -1;
    // Results are combined with OR and the writing goes on after an error, so a nonzero total
    // means failure but need not be one particular error code.
    int16_t total = file->Write(ChunkTag::kEnvironnement);
    total |= file->Write(FileEntete::kTailleDisque);
    total |= gFileEntete.Write(file);
    // This preference leaves the whole parameter chunk out; a reader then meets no such tag and
    // the parameters of its database stay as they are.
    const bool sansParam = gPref != nullptr && gPref->fSwitches9[1] != 0;
    if (!sansParam) {
        int32_t size = 0;
        DoNeedDiskSpaceAnnexParam(base, size);
        total |= file->Write(ChunkTag::kPRM8);
        total |= file->Write(size);
        // Taken after the tag and length words, because size counts only the contents of the
        // chunk.
        const int32_t start = Position(file);
        total |= WriteAnnexParam(base, file);
        // A chunk that does not hold what its length says would make the
        // whole file unreadable: the save fails instead.
        if (total == 0 && Position(file) - start != size)
            total |= -1;
    }
    total |= WriteListes(base, file);
    // The modified state is cleared only when every write succeeded. SaveDocument sets it again if
    // the save fails after this point.
    if (total == 0)
        base.Modified(0);
    return total;
}

int16_t DocumentBDD::WriteListes(BaseDD& base, TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t total = 0;
    for (const ChunkListe& c : kOrdre) {
        Liste* list = ListeDuSlot(base, c.slot);
        if (list == nullptr)
            continue;
        int32_t size = 0;
        list->DoNeedDiskSpace(size);
        // Taken before the tag, unlike in WriteKiVFile: a list's own size covers its tag and
        // length words too.
        const int32_t start = Position(file);
        total |= list->WriteListe(file, ChunkDuSlot(c));
        if (total == 0 && Position(file) - start != size)
            total |= -1;
    }
    total |= WriteElements(base, file);
    total |= file->Write(ChunkTag::kFini);
    return total;
}

int16_t DocumentBDD::WriteListePref(BaseDD& base, TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t total = 0;
    for (const ChunkListe& c : kOrdre) {
        // Keeps just the two style lists and the hatch list, in table order. The end tag still
        // follows, so ReadListes can read the result as a complete sequence.
        if (c.slot != int(Annexe::kStyleTxt) && c.slot != int(Annexe::kStyleCot) && c.slot != int(Annexe::kHachure))
            continue;
        Liste* list = ListeDuSlot(base, c.slot);
        if (list != nullptr)
            total |= list->WriteListe(file, ChunkDuSlot(c));
    }
    total |= file->Write(ChunkTag::kFini);
    return total;
}

void DocumentBDD::DoNeedDiskSpaceAnnexParam(BaseDD& base, int32_t& size) {
    // Adds to the caller's total, as the other size methods do, so the caller must start it at 0
    // to get this chunk alone.
    size += kTailleAnnexe;
    if (PreferenceDoc* prefs = Preferences(base.GetProprietaire()))
        prefs->DoNeedDiskSpaceParam(size);
}

int16_t DocumentBDD::WriteAnnexParam(BaseDD& base, TKivFile* file) {
    if (file == nullptr)
        return -1;
    // The order and width of these fields are the file format: ReadAnnexParam reads them in the
    // same sequence, and a change in one method needs the same change in the other and in the
    // sizes.
    int16_t err = file->Write(base.GetUniteLongeurIndex());
    if (err == 0 && base.GetUniteLongeur() != nullptr)
        ELBDD::SetUnit(base.GetUniteLongeur());
    err |= file->Write(static_cast<unsigned char>(base.CouleurForcee() ? 1 : 0));
    err |= file->Write(base.GetCouleurForcee());
    err |= file->Write(base.GetCouleurFond());
    err |= file->Write(&base.boiteAccMin, 1);
    err |= file->Write(&base.boiteAccMax, 1);
    err |= file->Write(base.boiteAccVisible);
    err |= file->Write(base.origineImpressionX.Get());
    err |= file->Write(base.origineImpressionY.Get());
    err |= file->Write(base.echelleImpression.Get());
    err |= file->Write(base.indexPhoto);
    err |= file->Write(&base.photo.oeil, 1);
    err |= file->Write(&base.photo.cible, 1);
    err |= file->Write(base.photo.numerateur);
    err |= file->Write(base.photo.denominateur);
    err |= file->Write(base.photo.origineX);
    err |= file->Write(base.photo.origineY);
    err |= file->Write(&base.origineTravail, 1);
    err |= EcrireVecteur(file, base.normaleTravail);
    err |= file->Write(base.commandeActive);
    PreferenceDoc* prefs = Preferences(base.GetProprietaire());
    // The block size is written even without preferences, as 0, because the reader expects this
    // word from version 7 on. It must equal what WriteParam then writes, or the length check in
    // WriteKiVFile fails the save.
    int32_t s = 0;
    if (prefs != nullptr)
        prefs->DoNeedDiskSpaceParam(s);
    err |= file->Write(s);
    if (prefs != nullptr)
        err |= prefs->WriteParam(file);
    return err;
}

void DocumentBDD::DoNeedDataDiskSpace(BaseDD& base, int32_t& size) {
    // Three words of 4 bytes: the tag, the length and the element count.
    size += 12;
    PourChaqueElement(base, [&](ElemBase* e) {
        e->DoNeedDiskSpace(size);
        e->DoNeedDiskSpaceHistoriques(size);
    });
}

int16_t DocumentBDD::WriteElements(BaseDD& base, TKivFile* file, uint32_t tag) {
    if (file == nullptr)
        return -1;
    int32_t size = 0;
    DoNeedDataDiskSpace(base, size);
    int16_t err = file->Write(tag);
    // The length leaves out the tag and itself but includes the count. For 100 bytes of records,
    // size is 112, the length written is 104, and the check below expects 112 - 12 = 100 bytes.
    err |= file->Write(size - 8);
    err |= file->Write(static_cast<int32_t>(base.GetNbElem()));
    const int32_t start = Position(file);
    // This walk must visit the same elements as the one that computed the size. Both go through
    // PourChaqueElement, and neither filters by element state.
    PourChaqueElement(base, [&](ElemBase* e) { err |= e->WriteElemBase(file); });
    if (err == 0 && Position(file) - start != size - 12)
        err |= -1;
    return err;
}

void DocumentBDD::DoNeedDiskListesSpace(BaseDD& base, int32_t& size) {
    for (const ChunkListe& c : kOrdre) {
        if (Liste* list = ListeDuSlot(base, c.slot))
            list->DoNeedDiskSpace(size);
    }
    DoNeedDataDiskSpace(base, size);
    // The end tag that closes the sequence.
    size += 4;
}

void DocumentBDD::DoNeedDiskSpace(BaseDD& base, int32_t& size) {
    size += FileEntete::kTailleDisque;
    DoNeedDiskListesSpace(base, size);
}

// ---------------------------------------------------------------------------
// Reading.

int16_t DocumentBDD::ReadKiVFile(BaseDD& base, TKivFile* file, TKivDoc* document) {
    // Tells a file without an element chunk from one whose chunk holds no element. In the second
    // case ReadElements has already replaced the contents.
    bool elementsLus = false;
    int16_t err = ReadListes(base, file, document, &elementsLus);
    // The environment chunk was read into the same global header that WriteKiVFile writes, so it
    // is initialised again here, after success and failure alike.
    gFileEntete.IFileEntete();
    if (err == 0 && !elementsLus) {
        // A document without elements: none of those held before stay.
        base.Vider();
        base.Unlock();
    }
    return err;
}

// Versions are cumulative: each adds fields behind those of the one before. The chunk is decoded
// into local storage first, so a failure leaves both the database and the preferences unchanged.
int16_t DocumentBDD::ReadAnnexParam(BaseDD& base, TKivFile* file, int version, int32_t length) {
    if (file == nullptr || version < 1 || version > 8)
        return -1;
    // The version is checked just above because it indexes this table, whose entry 0 is only a
    // filler. Version 2, for example, needs 13 bytes: 4 for the unit, 1 for the switch and 4 for
    // each of two colours.
    if (length < kTailleVersion[version] || file->CheckLength(length) != 0)
        return pf::eofErr;
    ParamAnnexe a;
    int16_t err = file->Read(&a.indexUnite);
    if (version >= 2) {
        err |= file->Read(&a.couleurForcee);
        err |= file->ReadColor(&a.couleur);
        err |= file->ReadColor(&a.couleurFond);
    }
    if (version >= 3) {
        err |= file->Read(&a.boiteAccMin, 1);
        err |= file->Read(&a.boiteAccMax, 1);
        err |= file->Read(&a.boiteAccVisible);
    }
    if (version >= 4) {
        err |= file->Read(&a.origineX);
        err |= file->Read(&a.origineY);
        err |= file->Read(&a.echelle);
    }
    if (version >= 5) {
        err |= file->Read(&a.indexPhoto);
        err |= file->Read(&a.photo.oeil, 1);
        err |= file->Read(&a.photo.cible, 1);
        err |= file->Read(&a.photo.numerateur);
        err |= file->Read(&a.photo.denominateur);
        err |= file->Read(&a.photo.origineX);
        err |= file->Read(&a.photo.origineY);
        err |= file->Read(&a.origineTravail, 1);
        err |= LireVecteur(file, &a.normaleTravail);
    }
    if (version >= 6)
        err |= file->Read(&a.commandeActive);
    // The reads above only accumulate their errors; this one test covers them all before any value
    // is used.
    if (err != 0)
        return err;
    // The blocks are read aside and taken with the rest of the chunk.
    std::unique_ptr<PreferenceDoc> blocs;
    // Null when the document has no preferences, in which case the stored blocks are skipped.
    PreferenceDoc* prefs = Preferences(base.GetProprietaire());
    if (version >= 7) {
        int32_t s = 0;
        err = file->Read(&s);
        if (err != 0)
            return err;
        // The block size comes from the file, so it is held against the chunk length before it
        // moves the mark or starts a read.
        if (s < 0 || int64_t(kTailleAnnexe) + s > length)
            return pf::eofErr;
        int32_t current = 0;
        if (prefs != nullptr)
            prefs->DoNeedDiskSpaceParam(current);
        // Equal total size is the test for blocks of the same layout. With any other size they are
        // stepped over and the rest of the chunk still counts.
        if (prefs != nullptr && s == current) {
            const int32_t start = Position(file);
            blocs = std::make_unique<PreferenceDoc>();
            err = blocs->InitPreference(prefs->fDoc);
            if (err == 0)
                err = blocs->ReadParam(file);
            if (err == 0 && Position(file) - start != s)
                err = -1;
            if (err != 0)
                return err;
        } else {
            // Another program's blocks: the document keeps its own.
            err = file->SetDataMark(s, pf::fsFromMark);
            if (err != 0)
                return err;
        }
    }

    // Everything read: the database takes the values of this version.
    if (blocs != nullptr)
        PreferenceDocFichier::EchangerBlocs(*prefs, *blocs);
    // No step from here on returns an error, so the database takes the whole group of values.
    // Fields newer than the chunk's version keep what the database already had.
    base.SetUniteLongeur(a.indexUnite);
    if (version >= 2) {
        base.SetCouleurForcee(a.couleurForcee, a.couleur);
        base.SetCouleurFond(a.couleurFond);
    }
    if (version >= 3) {
        base.boiteAccMin = a.boiteAccMin;
        base.boiteAccMax = a.boiteAccMax;
        base.boiteAccVisible = a.boiteAccVisible;
    }
    if (version >= 4) {
        base.origineImpressionX = ELBDD(a.origineX);
        base.origineImpressionY = ELBDD(a.origineY);
        base.echelleImpression = EReel(a.echelle);
    }
    if (version >= 5) {
        base.indexPhoto = a.indexPhoto;
        base.photo = a.photo;
        base.origineTravail = a.origineTravail;
        base.normaleTravail = a.normaleTravail;
    }
    if (version >= 6)
        base.commandeActive = a.commandeActive;
    return 0;
}

namespace {
DocumentBDD::SuiviLecture gSuiviLecture = nullptr;
}  // namespace

void DocumentBDD::SetSuiviLecture(SuiviLecture suivi) { gSuiviLecture = suivi; }
DocumentBDD::SuiviLecture DocumentBDD::GetSuiviLecture() { return gSuiviLecture; }

int16_t DocumentBDD::ReadElements(BaseDD& base, TKivFile* file) {
    if (file == nullptr)
        return -1;
    int32_t length = 0;
    int16_t err = LireLongueur(file, &length);
    if (err != 0)
        return err;
    // The count alone takes 4 bytes.
    if (length < 4)
        return pf::eofErr;
    const int64_t end = int64_t(Position(file)) + length;
    // The count is bounded by the chunk before any room is asked for. With a length of 1000, 996
    // bytes remain for records, so 83 records pass (83 * 12 = 996) and 84 are refused.
    int32_t count = 0;
    err = file->Read(&count);
    if (err != 0)
        return err;
    // Every record holds at least its type, length and size words.
    if (count < 0 || int64_t(count) * 12 > int64_t(length) - 4)
        return pf::eofErr;

    // The records are read aside: the database keeps its elements unless
    // the whole chunk reads.
    Liste fresh;
    err = fresh.IListe(BaseDD::kTag, base.GetProprietaire(), 0);
    if (err != 0)
        return err;
    // Room told ahead for the records as the chunk holds them and half as
    // much again (their memory form is a little larger): the list then
    // takes its pages in large steps. A hint only: the list grows past it.
    fresh.PrevoirPlace(static_cast<uint32_t>(count), uint64_t(length) + uint64_t(length) / 2);
    // The records are appended with the list held from first to last.
    RemplissageListe remplir(fresh);
    // A large chunk is read ahead while its records are decoded.
    struct Anticipation {
        // Ends the read-ahead on every way out of the function, including the early returns.
        TKivFile* file;
        ~Anticipation() { file->FinirAnticipation(); }
    } anticipation{file};
    file->Anticiper(end - Position(file));
    // Starts from the database's own number and is raised by the births and deaths read, so it
    // ends up no lower than any of them.
    uint32_t noFonc = base.GetNOFonc();
    int32_t typeTrouve = 0;
    const GenreElem* genreTrouve = nullptr;
    // Needed besides the type: typeTrouve starts at 0, and a first record of type 0 would
    // otherwise pass for already looked up.
    bool dejaTrouve = false;
    for (int32_t i = 0; err == 0 && i < count; ++i) {
        int32_t type = 0, recLength = 0;
        uint32_t sizeWord = 0;
        const int64_t debut = Position(file);
        if (debut + 12 > end) {
            err = pf::eofErr;
            break;
        }
        // Takes the three header words straight from the read buffer when it can; the separate
        // reads below do the same work when it answers null.
        if (const unsigned char* p = file->Prendre(12)) {
            type = TKivFile::I32(p);
            recLength = TKivFile::I32(p + 4);
            sizeWord = TKivFile::U32(p + 8);  // the writer's size: a hint only
        } else {
            err = file->Read(&type);
            err |= file->Read(&recLength);
            err |= file->Read(&sizeWord);
            if (err != 0)
                break;
        }
        // The record ends `recLength` bytes past its length word.
        const int64_t recEnd = debut + 8 + int64_t(recLength);
        // The record length counts from behind its own word, so it includes the 4-byte size word.
        // A record at 500 with length 40 ends at 548. Less than 4, or an end beyond the chunk,
        // leaves no reliable start for the next record, so the whole read fails.
        if (recLength < 4 || recEnd > end) {
            err = pf::eofErr;
            break;
        }
        // Records of one kind follow one another: the kind found last
        // serves again.
        if (type != typeTrouve || !dejaTrouve) {
            genreTrouve = ElemFabrique::Trouver(type);
            typeTrouve = type;
            dejaTrouve = true;
        }
        const GenreElem* genre = genreTrouve;
        const bool connu = genre != nullptr;
        // An unknown type still takes a place, as a dead group: identifiers are positions in the
        // list, and dropping a record would shift those after it.
        if (!connu)
            genre = ElemFabrique::Trouver(ElemType::kGroupe);
        // Without even a registered group kind, a plain ElemBase is built.
        const uint32_t fixe = genre != nullptr ? genre->taille : uint32_t(sizeof(ElemBase));
        // Room for the record as the file holds it, twice over: the memory
        // form of a history is a little larger than its stored form.
        const uint64_t want = std::max<uint64_t>(kPlaceMin, 2 * (uint64_t(fixe) + uint64_t(recLength)) + 64);
        // For a fixed part of 200 bytes and a record of 150 the wish is 2 * 350 + 64 = 764 bytes,
        // or kPlaceMin if that is larger. The cap keeps a huge length within 32 bits before
        // rounding.
        const uint32_t room = Liste::Arrondi(static_cast<uint32_t>(std::min<uint64_t>(want, INT32_MAX / 2)));
        void* place = remplir.Place(room);
        if (place == nullptr) {
            err = -1;
            break;
        }
        // Builds in the place already reserved, and may run twice for one record. The element is
        // attached to the final database although it lies in the aside list, because the contents
        // are swapped into that database at the end.
        auto construire = [&]() -> ElemBase* {
            ElemBase* e = genre != nullptr ? genre->construire(place) : ::new (place) ElemBase();
            e->SetTaille(fixe);
            e->SetTailleMax(room);
            e->SetBase(&base);
            return e;
        };
        ElemBase* e = construire();
        int16_t recErr = connu ? 0 : -1;
        // Where the history lies behind the fixed part just read (asked
        // once: a virtual call).
        int32_t pos = -1;
        uint32_t tailleHistorique = 0;
        if (connu) {
            // The kind's own reading function goes first when it has one; otherwise the element's
            // virtual Read is used.
            recErr = genre->lire != nullptr ? genre->lire(e, file) : e->Read(file);
            if (recErr == 0) {
                pos = e->GetHistoriquePos();
                // Must follow the fixed part: the position of the history is asked of the element
                // once its fields are filled.
                recErr = e->ReadHistoriques(file, pos, tailleHistorique);
            }
        }
        // Where the reading of the record stopped.
        const int32_t lu = Position(file);
        if (recErr == 0 && lu > recEnd)
            recErr = -1;  // it read into the next record
        // The real size is the end of the history when there is one, else the history position
        // when it is positive, else the fixed size. A history at 200 taking 60 bytes gives 260.
        uint32_t size = fixe;
        if (recErr == 0) {
            // A history read has its place and its room checked.
            if (e->HasHistorique())
                size = uint32_t(pos) + tailleHistorique;
            else if (pos > 0)
                size = uint32_t(pos);
            // Checked before SetTaille, so that no record claims less than its base class or more
            // than the room reserved.
            if (size < sizeof(ElemBase) || size > room)
                recErr = -1;
        }
        if (recErr != 0) {
            // Kept as a dead record, nothing of what was read trusted: a
            // default record of its kind (a group for an unknown type).
            e->~ElemBase();
            // The half-read object is destroyed first and a new one is built in the same place, so
            // no field from the failed read survives.
            e = construire();
            e->FlagON(ElemFlag::kMort);
            size = fixe;
        }
        // The next record starts where this one's length says (moving the
        // mark drops the read buffer: only when needed).
        if (lu != recEnd) {
            // Also what lets the reading go on after a bad record: the mark moves to the next one
            // wherever the decoding stopped.
            err = file->SetDataMark(static_cast<int32_t>(recEnd), pf::fsFromStart);
            if (err != 0)
                break;
        }
        e->FlagON(ElemFlag::kDansClip | ElemFlag::kDansDessin);
        e->SetTaille(size);
        // Gives up the generous room reserved for decoding, which must happen before Poser enters
        // the record in the list.
        e->SetTailleMax(size);
        e->Modified();
        // Dead and replaced records count too; a replaced one contributes only the values of a
        // default record.
        noFonc = std::max({noFonc, e->GetNaissance(), e->GetDeces()});
        if (remplir.Poser() == 0)
            err = -1;
        // The follower is called after each record with the number done and the total. When it
        // answers false the reading stops with its own code and the database keeps its elements.
        if (err == 0 && gSuiviLecture != nullptr && !gSuiviLecture(i + 1, count, nullptr))
            err = kLectureArretee;
    }
    // Reached from every break in the loop, so the list is no longer held when its contents are
    // swapped or it is destroyed.
    remplir.Finir();
    if (err == 0 && Position(file) != end)
        err = file->SetDataMark(static_cast<int32_t>(end), pf::fsFromStart);
    if (err != 0)
        return err;
    // The old elements go only now that the whole chunk has been read. Emptying and unlocking come
    // before the swap with the aside list.
    base.Vider();
    base.Unlock();
    base.EchangerContenu(fresh);
    base.SetNOFonc(noFonc);
    // The reserve stays one above the highest number in use.
    base.SetNOFoncReserve(noFonc + 1);
    return 0;
}

int16_t DocumentBDD::ReadListes(BaseDD& base, TKivFile* file, TKivDoc* document, bool* elementsLus) {
    if (elementsLus != nullptr)
        *elementsLus = false;
    if (file == nullptr)
        return -1;
    bool prm8Signale = false;
    for (;;) {
        uint32_t tag = 0;
        int16_t err = file->Read(&tag);
        if (err != 0)
            return err;
        // The end tag is the only successful way out: a file that stops without it ends in the
        // read error above.
        if (tag == ChunkTag::kFini)
            return 0;

        if (tag == ChunkTag::kEnvironnement) {
            int32_t length = 0;
            err = LireLongueur(file, &length);
            if (err == 0)
                err = gFileEntete.Read(file, length);
        } else if (tag >= ChunkTag::kPRM1 && tag <= ChunkTag::kPRM8) {
            // Works because the eight tags are consecutive values: the third one gives 2 + 1 =
            // version 3.
            const int version = int(tag - ChunkTag::kPRM1) + 1;
            int32_t length = 0;
            err = LireLongueur(file, &length);
            if (err != 0)
                return err;
            const int32_t start = Position(file);
            err = ReadAnnexParam(base, file, version, length);
            if (err == 0 && Position(file) - start > length)
                err = pf::eofErr;
            // Only the current version is forgiven, which is possible because ReadAnnexParam
            // changes nothing on failure. An error in an older version ends the reading.
            if (version == 8 && err != 0) {
                // The document keeps its parameters; the rest is read.
                if (document != nullptr && !prm8Signale)
                    Alerte(kAlerteChunk);
                // Set even without a document, and it also silences the alert for unknown chunks
                // met later in this call.
                prm8Signale = true;
                err = 0;
            }
            // The next chunk starts where this one's length says.
            if (err == 0)
                err = file->SetDataMark(start + length, pf::fsFromStart);
        } else if (tag == ChunkTag::kCUT1) {
            err = Sauter(file);
        } else if (tag == ChunkTag::kDonnees) {
            err = ReadElements(base, file);
            // Set only after a full read, since ReadKiVFile empties the database when it stays
            // false.
            if (err == 0 && elementsLus != nullptr)
                *elementsLus = true;
        } else if (tag == ChunkTag::kCalques || tag == ChunkTag::kReglages) {
            Liste* list = ListeDuSlot(base, tag == ChunkTag::kCalques ? -1 : -2);
            err = LireChunkListe(file, list != nullptr, [&] { return list->ReadListe(file); });
        } else {
            // A side list of the registered kinds, or a list chunk this
            // program knows without the kind to read it.
            Annexe slot = Annexe::kEnvTrv;
            bool registered = ListeAnnexe::SlotDuChunk(tag, &slot);
            bool known = registered || tag == kDLS3 || tag == kDLS4;
            // A list chunk from the table counts as known even when no kind is registered for it:
            // it is skipped without an alert.
            for (const ChunkListe& c : kOrdre)
                known = known || c.chunk == tag;
            if (!known) {
                err = Sauter(file);
                if (err == 0 && document != nullptr && !prm8Signale)
                    Alerte(kAlerteChunk);
            } else {
                // A null list makes LireChunkListe skip the chunk, and the cases below use this to
                // refuse one.
                ListeTrier* list = registered ? base.GetAnnexe(slot) : nullptr;
                const GenreAnnexe* genre = registered ? ListeAnnexe::Genre(slot) : nullptr;
                // The kind is registered but the tag is an earlier one of its own, which needs the
                // kind's separate reader; without such a reader the chunk is skipped.
                const bool ancien = genre != nullptr && tag != genre->chunk;
                if (ancien && genre->lireAncien == nullptr)
                    list = nullptr;
                const bool bibliotheque = registered && (slot == Annexe::kAcc3 || slot == Annexe::kHui ||
                                                         slot == Annexe::kAcc2);
                if (bibliotheque && gNiveau >= kNiveauMaxLecture)
                    list = nullptr;  // libraries nested too deep are not opened
                auto lire = [&]() -> int16_t {
                    return ancien ? genre->lireAncien(list, file, tag) : list->ReadListe(file);
                };
                if (!bibliotheque) {
                    err = LireChunkListe(file, list != nullptr, lire);
                } else {
                    // The level is raised around the reader because reading a library can lead
                    // back into ReadListes. Every result passes through the lines that restore it,
                    // as errors are returned as codes.
                    ++gNiveau;
                    gNiveauMax = std::max(gNiveauMax, gNiveau);
                    const int32_t niveauAvant = gNiveauBuf;
                    // Gives 0 at the first level and 1 at each deeper one: level 1 gives min(1, 0)
                    // = 0, level 3 gives min(1, 2) = 1.
                    gNiveauBuf = std::min(1, gNiveau - 1);
                    err = LireChunkListe(file, list != nullptr, lire);
                    gNiveauBuf = niveauAvant;
                    --gNiveau;
                }
            }
        }
        if (err != 0)
            return err;
    }
}

// ---------------------------------------------------------------------------
// The whole file.

int16_t DocumentBDD::ReadDocument(BaseDD& base, TKivFile* file, TKivDoc* document) {
    if (file == nullptr)
        return -1;
    FileHead head;
    int16_t err = head.Read(file);
    if (err != 0)
        return err;
    // The header is checked before any chunk, so an incompatible file leaves the database
    // untouched.
    if (!head.IsCompatible(gPrefDataHead))
        return -1;
    return ReadKiVFile(base, file, document);
}

int16_t DocumentBDD::OpenDocument(BaseDD& base, const std::filesystem::path& path, TKivDoc* document) {
    TKivFile file(kDocType, kCreateur);
    file.Specify(path);
    int16_t err = file.OpenDataFork(pf::fsRdPerm);
    if (err != 0)
        return err;
    err = ReadDocument(base, &file, document);
    // Closed whether or not the reading succeeded; the earlier return is for a file that was not
    // opened.
    file.CloseDataFork();
    return err;
}

// ---------------------------------------------------------------------------
// Library documents.

namespace {

// One stack for the whole program, made at first use: the last path is that of the innermost read.
std::vector<std::filesystem::path>& DocumentsEnLecture() {
    static std::vector<std::filesystem::path> chemins;
    return chemins;
}

}  // namespace

bool DocumentBDD::LectureEnCours::EnCours(const std::filesystem::path& canonique) {
    // The same file may be reached by more than one canonical path (hard
    // links): compare the files themselves too.
    for (const std::filesystem::path& p : DocumentsEnLecture()) {
        std::error_code ec;
        // The error form of equivalent answers false when the files cannot be compared, so such a
        // pair counts as different unless the paths are equal.
        if (p == canonique || std::filesystem::equivalent(p, canonique, ec))
            return true;
    }
    return false;
}

DocumentBDD::LectureEnCours::LectureEnCours(const std::filesystem::path& chemin) {
    std::error_code ec;
    std::filesystem::path canonique = std::filesystem::canonical(chemin, ec);
    // With no canonical path the object records nothing: neither flag is set and the destructor
    // leaves the stack alone.
    if (ec)
        return;
    fDeja = EnCours(canonique);
    if (!fDeja) {
        DocumentsEnLecture().push_back(std::move(canonique));
        fMarque = true;
    }
}

DocumentBDD::LectureEnCours::~LectureEnCours() {
    // Removes the last path, not a searched one, so these objects must be destroyed in the reverse
    // order of their creation, as local variables are. One that found its file already listed
    // added nothing and removes nothing.
    if (fMarque)
        DocumentsEnLecture().pop_back();
}

int16_t DocumentBDD::LireBaseDetachee(const std::filesystem::path& path, BaseDD** out) {
    // The result is null on every failure; on success the caller owns the database and must delete
    // it.
    if (out == nullptr)
        return -1;
    *out = nullptr;
    std::error_code ec;
    const std::filesystem::path canonique = std::filesystem::canonical(path, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory ? pf::fnfErr : int16_t(-1);
    // Directories and devices are refused here, before a size is asked for or the file is opened.
    if (!std::filesystem::is_regular_file(canonique, ec) || ec)
        return -1;
    const uintmax_t taille = std::filesystem::file_size(canonique, ec);
    if (ec || taille > kTailleMaxBibliotheque)
        return -1;
    // Stays alive until the function returns, so a library that leads back to a file still being
    // read gets -1 instead of recursing without end.
    LectureEnCours lecture(canonique);
    if (lecture.DejaEnCours())
        return -1;
    // Held by a unique_ptr so that a failed initialisation or read deletes it; ownership is given
    // up only in the last step.
    auto base = std::make_unique<BaseDD>();
    int16_t err = base->IBaseDD(nullptr, 0, 1);
    if (err == 0)
        err = OpenDocument(*base, canonique, nullptr);
    if (err != 0)
        return err;
    base->Unlock();
    *out = base.release();
    return 0;
}

int16_t DocumentBDD::SaveDocument(BaseDD& base, const std::filesystem::path& path, bool layout) {
    // Both forms have the same contents; layout changes only the file type and the header. The
    // content is written through the callback, whose combined result tells SaveByReplacing whether
    // it worked.
    const int16_t err = SaveByReplacing(path, ".kivsave", layout ? kLayType : kDocType, kCreateur,
                                        [&base, layout](TKivFile* file) {
                                            int16_t e = (layout ? gPrefDataHeadLay : gPrefDataHead).Write(file);
                                            return static_cast<int16_t>(e | WriteKiVFile(base, file));
                                        });
    // Nothing was saved: the database stays modified.
    if (err != 0)
        base.Modified(1);
    return err;
}
