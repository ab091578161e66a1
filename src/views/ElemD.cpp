/*
 * Builds a named drawing from a document's current view and settings, applies it back to them,
 * counts the elements that carry its flag, and reads and writes its file record. The document is
 * reached through one installed pointer, tested for null before use. IElemD(TKivDoc*) gathers the
 * viewpoint, slot, plane and cut numbers, and Reset sends them back. The perspective settings
 * travel apart, through PersVersDessin and DessinVersPers. Read and Read220405 share LireDebut and
 * LireSuite, which must follow the field order of Write.
 */
#include "views/ElemD.h"

#include <cstdint>
#include <cstring>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "elements/ChampNom.h"
#include "foundation/Chaine.h"
#include "foundation/TKivFile.h"
#include "views/ContexteVue.h"
#include "views/Couleur.h"
#include "views/EnvListe.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"

namespace {
ElemDDocument* gElemDDocument = nullptr;
}

ElemDDocument* GetElemDDocument() {
    return gElemDDocument;
}

void SetElemDDocument(ElemDDocument* source) {
    gElemDDocument = source;
}

ElemD::ElemD()
    : fEfface(0),
      fVersion(kVersion),
      fNom{},
      fPhoto(XPoint3(0, 0, 0), XPoint3(0, 0, 1), 1, 1, XPoint2(0, 0)),
      fIndexPhoto(0),
      fPlanEnv(0),
      fPlanInverse(0),
      fCoupe(1),
      fKind(kPlan),
      fPers{},
      fTailleElem(0) {
    taille = tailleMax = sizeof(ElemD);
    fPlan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    fPers.option = 1;
    fPers.segments = 1;
    fPers.mono = 0;
    fPers.couleur = ColorFromClut(0);
    fPers.couleurGris = ColorFromClut(4);
    fPers.faces = 0;
    fPers.ombre = 0;
    fPers.option1 = 1;
    fPers.option2 = 1;
    fPers.date[0] = 14;
    fPers.date[1] = 7;
    fPers.date[2] = 2000;
    fPers.date[3] = 15;
    fPers.date[4] = 1;
    fPers.latitude = 45.0;
    fPers.attenuationOmbre = 75;
    fPers.attenuationLumiere = 0;
    fPers.nord = 0.0;
    fPers.visi = 1.5707963267948966;
    fPers.section = 0;
    fPers.option3 = 0;
}

ElemD::~ElemD() = default;

int16_t ElemD::IElemD(const char* name) {
    SetName(name);
    return 0;
}

// Leaves the name and fPers alone. The current view wins over the preferences: their scale is used
// only when there is no context, and 1/1 serves when there are no preferences either.
int16_t ElemD::IElemD(TKivDoc* document) {
    ElemDDocument* source = GetElemDDocument();
    ContexteVue* context = source != nullptr ? source->GetContexte(document) : nullptr;
    PreferenceDoc* prefs = source != nullptr ? source->GetPreferenceDoc(document) : nullptr;
    if (context != nullptr) {
        fIndexPhoto = context->GetIndexPhoto();
        fPhoto = context->GetCurrentPhoto();
    } else {
        int32_t numerator = prefs != nullptr ? prefs->fEchelleNum : 1;
        int32_t denominator = prefs != nullptr ? prefs->fEchelleDen : 1;
        fPhoto = Photo(XPoint3(0, 0, 0), XPoint3(0, 0, 1000), numerator, denominator, XPoint2(0, 0));
        fIndexPhoto = 0;
    }
    fTailleElem = 0;
    if (prefs != nullptr && prefs->fPersParam != nullptr) {
        const PersParam& p = *prefs->fPersParam;
        fPlanEnv = p.fPlan.Get();
        fPlanInverse = p.GetInverseNormale();
        if (p.fStig.Get() != 0)
            fCoupe = p.fStig.Get();
    }
    return 0;
}

void ElemD::SetElemD(const ElemD* other) {
    if (other == nullptr || other == this)
        return;
    // Assignment also overwrites the record header, so the sizes and identifier are saved and put
    // back. The identifier is the number of the drawing's flag on the elements: drawing 7 copying
    // drawing 3 must stay 7, or it would claim the elements of 3. The deleted flag and the name do
    // come from the other drawing.
    uint32_t t = taille, tm = tailleMax, i = id;
    int32_t total = fTailleElem;
    *this = *other;
    taille = t;
    tailleMax = tm;
    id = i;
    fTailleElem = total;
}

void ElemD::Reset(ContexteVue* context, TKivDoc* document) {
    ElemDDocument* source = GetElemDDocument();
    // A state number replaces the drawing's own plane, so fPlan itself changes here; with number 0
    // the stored plane is used as it is.
    if (fPlanEnv != 0) {
        EnvListe* states = source != nullptr ? source->GetEnvListe(document) : nullptr;
        EnvironnementTrv* state = states != nullptr ? states->GetEnv(fPlanEnv) : nullptr;
        if (state != nullptr)
            fPlan.Init(state->GetOriginePlan(), state->GetNormalePlan());
        else
            fPlan.Init();
        if (states != nullptr)
            states->Unlock();
    }
    if (context != nullptr) {
        context->SetPlanTravail(fPlan.GetOrigine(), fPlan.GetNormal());
        context->SetScale(fPhoto.GetOrigine(), fPhoto.GetNumerateur(), fPhoto.GetDenominateur(), 1);
        context->InitProjectionPhoto(fIndexPhoto, fPhoto);
    }
    PreferenceDoc* prefs = source != nullptr ? source->GetPreferenceDoc(document) : nullptr;
    if (prefs != nullptr && prefs->fPersParam != nullptr) {
        PersParam& p = *prefs->fPersParam;
        p.fPlan.Set(fPlanEnv);
        p.SetInverseNormale(fPlanInverse);
        p.fStig.Set(fCoupe);
    }
    // Comes after the plane, scale, viewpoint and preferences are in place, so that the clipping
    // is rebuilt from the new settings.
    if (context != nullptr)
        context->MiseAJourClipVol();
    if (source != nullptr)
        source->SetDessinCourant(document, GetID());
}

bool ElemD::Edit(TKivDoc* document) {
    ElemDDocument* source = GetElemDDocument();
    return source != nullptr && source->Editer(document, *this, false);
}

bool ElemD::Edit2(TKivDoc* document) {
    ElemDDocument* source = GetElemDDocument();
    return source != nullptr && source->Editer(document, *this, true);
}

void ElemD::GetName(char* out) {
    if (out == nullptr)
        return;
    // The caller's buffer must hold kTailleNom (32) bytes: the whole field is copied however short
    // the name is.
    std::memcpy(out, fNom, kTailleNom);
    out[kTailleNom - 1] = '\0';
}

void ElemD::SetName(const char* name) {
    CopierChamp(fNom, name, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
}

bool ElemD::EstEffacable() {
    return fEfface != 0;
}

int16_t ElemD::Effacer() {
    fEfface = 1;
    return 1;
}

namespace {
// Running totals handed to the callback through its void pointer, since the lambda captures
// nothing. The 64-bit size lets the sum pass the 32-bit limit before it is capped.
struct Compte {
    uint32_t drapeau;
    int32_t nombre;
    int64_t taille;
};
}  // namespace

int32_t ElemD::CompterElemD(BaseDD* base, int32_t* total) {
    Compte c{GetID(), 0, 0};
    if (base != nullptr && c.drapeau != 0) {
        base->DoToAll(
            [](ElemListe* r, void* data) {
                auto* compte = static_cast<Compte*>(data);
                auto* e = static_cast<ElemBase*>(r);
                if (e->GetDrawingFlagPtr()->IsOn(compte->drapeau)) {
                    ++compte->nombre;
                    compte->taille += e->GetTaille();
                }
            },
            &c);
    }
    // The total is capped to fit the 32-bit result: a sum of 3,000,000,000 bytes is returned as
    // 2,147,483,647. The count is not affected.
    if (total != nullptr)
        *total = c.taille > INT32_MAX ? INT32_MAX : static_cast<int32_t>(c.taille);
    return c.nombre;
}

bool ElemD::IsNotUsed(void* owner) {
    // The cast requires owner to be a BaseDD pointer. A null owner, or a drawing whose identifier
    // is still 0, counts no elements and so gives true.
    return CompterElemD(static_cast<BaseDD*>(owner), nullptr) == 0;
}

void ElemD::DoNeedDiskSpace(int32_t& size) {
    // Must equal what Write puts out: 34 bytes of flag, version and name, 72 of viewpoint, 48 of
    // plane, 13 from the slot to the kind and 58 of perspective settings make 225. A field added
    // to Write changes this constant too.
    size += kTailleFichier;
}

// The field order is the file format. The codes are ORed and writing goes on after a failure, so a
// nonzero result tells that something failed but not which field.
int16_t ElemD::Write(TKivFile* file) {
    if (file == nullptr)
        return -1;
    CompleterChaine(fNom, kTailleNom, '\0');
    int16_t err = file->Write(fEfface);
    // The current version is written whatever fVersion holds, since the layout below is that of
    // version 3.
    err |= file->Write(kVersion);
    err |= file->Write(fNom, kTailleNom);
    err |= fPhoto.Write(file);
    XPoint3 origine = fPlan.GetOrigine();
    XVecteur3 n = fPlan.GetNormal();
    XPoint3 normale(n.x, n.y, n.z);
    err |= file->Write(&origine, 1);
    err |= file->Write(&normale, 1);
    err |= file->Write(fIndexPhoto);
    err |= file->Write(fPlanEnv);
    err |= file->Write(fPlanInverse);
    err |= file->Write(fCoupe);
    err |= file->Write(fKind);
    err |= file->Write(fPers.option);
    err |= file->Write(fPers.segments);
    err |= file->Write(fPers.mono);
    err |= file->Write(fPers.couleur);
    err |= file->Write(fPers.couleurGris);
    err |= file->Write(fPers.faces);
    err |= file->Write(fPers.ombre);
    err |= file->Write(fPers.option1);
    err |= file->Write(fPers.option2);
    for (int16_t v : fPers.date)
        err |= file->Write(v);
    err |= file->Write(fPers.latitude);
    err |= file->Write(fPers.attenuationOmbre);
    err |= file->Write(fPers.attenuationLumiere);
    err |= file->Write(fPers.nord);
    err |= file->Write(fPers.visi);
    err |= file->Write(fPers.section);
    err |= file->Write(fPers.option3);
    return err;
}

// Deleted flag and version byte.
int16_t ElemD::LireDebut(TKivFile* file) {
    int16_t err = file->Read(&fEfface);
    unsigned char version = 0;
    err |= file->Read(&version);
    if (err == 0)
        fVersion = version;
    return err;
}

// What follows the version byte, for versions 1, 2 and (when version3) 3.
int16_t ElemD::LireSuite(TKivFile* file, int version) {
    // The blocks are cumulative: version 1 reads the first, version 2 adds the kind, version 3
    // adds the perspective settings. Another number reads nothing and returns 0, leaving the
    // fields as they were.
    int16_t err = 0;
    if (version >= 1 && version <= 3) {
        err |= file->Read(fNom, kTailleNom);
        CompleterChaine(fNom, kTailleNom, '\0');
        err |= fPhoto.Read(file);
        XPoint3 origine;
        XPoint3 normale;
        int16_t e = file->Read(&origine, 1);
        e |= file->Read(&normale, 1);
        // The plane is set only when both points were read, so a failed read leaves the earlier
        // plane.
        if (e == 0)
            fPlan.Init(origine, XVecteur3(normale.x, normale.y, normale.z));
        err |= e;
        err |= file->Read(&fIndexPhoto);
        err |= file->Read(&fPlanEnv);
        err |= file->Read(&fPlanInverse);
        err |= file->Read(&fCoupe);
        // Version 1 records hold no kind, so it is set here instead of being read.
        if (version == 1)
            fKind = kCoupe;
    }
    if (version >= 2 && version <= 3)
        err |= file->Read(&fKind);
    if (version == 3) {
        // Colours are converted according to the version of the file, not of the record. Each goes
        // through a local first, so a failed read keeps the drawing's present colour.
        const uint32_t format = static_cast<uint32_t>(file->GetVersionFichier());
        err |= file->Read(&fPers.option);
        err |= file->Read(&fPers.segments);
        err |= file->Read(&fPers.mono);
        uint32_t couleur = 0;
        if (int16_t c = file->Read(&couleur); c == 0)
            fPers.couleur = TestIndex2BColor(couleur, format);
        else
            err |= c;
        if (int16_t c = file->Read(&couleur); c == 0)
            fPers.couleurGris = TestIndex2BColor(couleur, format);
        else
            err |= c;
        err |= file->Read(&fPers.faces);
        err |= file->Read(&fPers.ombre);
        err |= file->Read(&fPers.option1);
        err |= file->Read(&fPers.option2);
        for (int16_t& v : fPers.date)
            err |= file->Read(&v);
        err |= file->Read(&fPers.latitude);
        err |= file->Read(&fPers.attenuationOmbre);
        err |= file->Read(&fPers.attenuationLumiere);
        err |= file->Read(&fPers.nord);
        err |= file->Read(&fPers.visi);
        err |= file->Read(&fPers.section);
        err |= file->Read(&fPers.option3);
    }
    fVersion = kVersion;
    return err;
}

int16_t ElemD::Read(TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = LireDebut(file);
    if (err != 0)
        return err;
    return LireSuite(file, fVersion);
}

int16_t ElemD::Read220405(TKivFile* file) {
    if (file == nullptr)
        return -1;
    int16_t err = LireDebut(file);
    if (err != 0)
        return err;
    // A version 3 byte is passed on as 0, so nothing after the two leading bytes is read and the
    // code returned is 0.
    return LireSuite(file, fVersion == 3 ? 0 : fVersion);
}

int16_t ElemD::Read260300(TKivFile* file) {
    if (file == nullptr)
        return -1;
    // The version byte is consumed but does not choose a layout here. An error does not stop the
    // reading; it stays in the returned code.
    int16_t err = LireDebut(file);
    fVersion = kVersion;
    fKind = kPlan;
    err |= file->Read(fNom, kTailleNom);
    CompleterChaine(fNom, kTailleNom, '\0');
    // Consumes the rest of the fixed record so that the file is left at the next one: 264 - 2 - 32
    // = 230 bytes.
    char ignore[kTailleFichier260300 - 2 - kTailleNom];
    err |= file->Read(ignore, static_cast<int32_t>(sizeof ignore));
    return err;
}

// The plane, cut and reversal numbers are not copied here; IElemD and Reset handle them. A setting
// added here needs its counterpart in DessinVersPers, or it would be lost on the way back.
void PersVersDessin(const PersParam& p, ElemD::Perspective& d) {
    d.option = p.fEntier;
    d.segments = p.fSegm;
    d.mono = p.fMono;
    d.couleur = p.fCouleur.Get();
    d.couleurGris = p.fCouleur2.Get();
    d.faces = p.fFace;
    d.ombre = p.fModeOmbre;
    d.option1 = p.fCercles;
    d.option2 = p.fPoints;
    d.date[0] = p.fJour.Get();
    d.date[1] = p.fMois.Get();
    d.date[2] = p.fAnnee.Get();
    d.date[3] = p.fHeure.Get();
    d.date[4] = p.fMinute.Get();
    d.latitude = p.fLatitude.Get();
    d.attenuationOmbre = p.fOnbr.Get();
    d.attenuationLumiere = p.fUShort18.Get();
    d.nord = p.fNord.Get();
    d.visi = p.fVisi.Get();
    d.section = p.GetCoupe();
    d.option3 = p.fOptionsFin[4];
}

void DessinVersPers(const ElemD::Perspective& d, PersParam& p) {
    p.fEntier = d.option;
    p.fSegm = d.segments;
    p.fMono = d.mono;
    p.fCouleur.Set(d.couleur);
    p.fCouleur2.Set(d.couleurGris);
    p.fFace = d.faces;
    p.fModeOmbre = d.ombre;
    // The menu value is not kept in the drawing but derived from the shading mode, one higher:
    // mode 0 gives 1, mode 2 gives 3.
    p.fMenuOmbre.Set(static_cast<uint16_t>(d.ombre + 1));
    p.fCercles = d.option1;
    p.fPoints = d.option2;
    p.fJour.Set(d.date[0]);
    p.fMois.Set(d.date[1]);
    p.fAnnee.Set(d.date[2]);
    p.fHeure.Set(d.date[3]);
    p.fMinute.Set(d.date[4]);
    p.fLatitude.Set(d.latitude);
    p.fOnbr.Set(d.attenuationOmbre);
    p.fUShort18.Set(d.attenuationLumiere);
    p.fNord.Set(d.nord);
    p.fVisi.Set(d.visi);
    p.SetCoupe(d.section);
    p.fOptionsFin[4] = d.option3;
}
