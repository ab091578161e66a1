/*
 * Connects the exchange readers and writers to the rest of the program through static slots held
 * by the document, the drawing kit's database and the loaders. At launch each slot is filled
 * without looking at what it held; at exit a slot is emptied only while it still holds what the
 * launch put there. One table of formats and writers drives the export part of both passes. The
 * small adapters above it get the database out of the document, answer -1 when there is none, and
 * otherwise hand back the writer's own code.
 */
#include "exchange/EchangeAtLaunch.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "exchange/ConversionACAD.h"
#include "exchange/ExportACAD.h"
#include "exchange/ProcSaveOd.h"
#include "elements/Bloc.h"
#include "exchange/ExportMetre.h"
#include "exchange/ExportPICT.h"
#include "exchange/FichierStylesTexte.h"
#include "exchange/ImportAnciens.h"
#include "exchange/KnowLoader.h"
#include "exchange/LoadBiblioAcc.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "platform/dxf/OdDbDatabase.h"
#include "platform/dxf/OdDwgReader.h"
#include "exchange/Old3DPcLoader.h"
#include "application/InterfaceFonction.h"
#include "exchange/ProcExport.h"
#include "exchange/ProcExportHPGL2.h"
#include "values/PersParam.h"
#include "values/PreferenceDoc.h"
#include "views/TDessin.h"

namespace kiv::exchange {

int16_t ExporterVRML(TKivDoc& doc, TKivFile* file) {
    BaseDD* base = doc.GetBase();
    return base != nullptr ? WriteVarnelFile(*base, file) : -1;
}

// Settings that cannot be read from the document keep the defaults of ReglagesHPGL2, so neither a
// view nor preferences are needed to export; only a missing database fails.
int16_t ExporterHPGL2(TKivDoc& doc, TKivFile* file) {
    BaseDD* base = doc.GetBase();
    if (base == nullptr)
        return -1;
    ReglagesHPGL2 reglages;
    // The view's projection; the plan without a view.
    if (TDessin* dessin = doc.GetDessin())
        reglages.projection = dessin->GetProj();
    // Both the preferences and their printing part may be absent. The same index serves both width
    // tables, so largeurs must hold at least kNbEpaisseurs entries.
    if (PreferenceDoc* prefs = doc.GetPreferences(); prefs != nullptr && prefs->fPrintingParam != nullptr)
        for (int i = 0; i < PrintingParam::kNbEpaisseurs; ++i)
            reglages.largeurs[i] = prefs->fPrintingParam->fLargeurs[i].Get();
    return WriteHPGL2File(*base, file, reglages);
}

int16_t ExporterMetre(TKivDoc& doc, TKivFile* file) {
    BaseDD* base = doc.GetBase();
    return base != nullptr ? WriteMetreFile(*base, file) : -1;
}

// The reader's result is positive when points were added and is reduced here to a code: 12 gives
// 0, while 0 or a negative result gives -1, so a file that yields no point counts as a failure.
int16_t LirePointsImport(TKivDoc& doc, const std::filesystem::path& file) {
    return ReadTextPointFile(doc, file) > 0 ? 0 : -1;
}

namespace {

int16_t TraiterFichier(TKivDoc& doc, int16_t command) { return DoCmdFile(doc, command); }
// Those commands are gone: the menus never offer them.
bool ConnaitFichier(int16_t) { return false; }

}  // namespace

// The pair is built anew on each call, so two results can be compared only through their function
// pointers.
GestionnaireCommandes GestionnaireFichier() { return {&TraiterFichier, &ConnaitFichier}; }

}  // namespace kiv::exchange

namespace {

struct Installe {
    int16_t format;
    TKivDoc::Exporteur writer;
};
// The format is the key and a writer may serve several: WriteQd3dFile stands in two rows, and the
// exit checks and clears each of them separately. A writer added here is installed and removed
// without other changes.
const Installe kExporteurs[] = {
    {TKivDoc::kFormatMetre, &kiv::exchange::ExporterMetre},
    {TKivDoc::kFormatHPGL2, &kiv::exchange::ExporterHPGL2},
    {TKivDoc::kFormatVRML, &kiv::exchange::ExporterVRML},
    {TKivDoc::kFormatPICTbmp, &kiv::exchange::WritePICTbmpFile},
    {TKivDoc::kFormatJPEG, &kiv::exchange::WriteJPGFile},
    {TKivDoc::kFormatPICTvec, &kiv::exchange::WritePICTvecFile},
    {TKivDoc::kFormatQ3DB, &kiv::exchange::WriteQd3dFile},
    {TKivDoc::kFormatQ3DT, &kiv::exchange::WriteQd3dFile},
    {TKivDoc::kFormatDXF, &kiv::exchange::ExporterDXF},
    {TKivDoc::kFormatDXFBinaire, &kiv::exchange::ExporterDXFBinaire},
};

}  // namespace

int16_t TEchange_AtLaunch() {
    for (const Installe& i : kExporteurs)
        TKivDoc::SetExporteur(i.format, i.writer);
    TKivDoc::SetFichierStylesTexte(&kiv::exchange::TextStylesImportExportText);
    TKivDoc::SetPontDWG(&kiv::exchange::ODRead);
    // The stop hook is set before the reader is handed to the database, so no read can start
    // through it without a way to be stopped.
    kiv::exchange::LecteurDWG().setStopHook(&kiv::exchange::ArretDWG);
    OdDbDatabase::setDwgReader(&kiv::exchange::LecteurDWG());
    SetExportBlocOd(&kiv::exchange::OdWriteBloc);
    // The exit repeats these four indices with the same factories; a pair changed here must be
    // changed there too, or its slot stays filled.
    KnowLoader::SetFormat(0, &Old2DMacLoader::Fabriquer);
    KnowLoader::SetFormat(1, &Old3DMacLoader::Fabriquer);
    KnowLoader::SetFormat(2, &Old2DPcLoader::Fabriquer);
    KnowLoader::SetFormat(3, &Old3DPcLoader::Fabriquer);
    kiv::exchange::SetImportercAccessory(&kiv::exchange::ImportercAccessory);
    TKivDoc::SetImportateurAnciens(&kiv::exchange::LireAnciens);
    TKivDoc::SetLecteurImport(TKivDoc::kFormatAncien, &kiv::exchange::ImporterAncien);
    TKivDoc::SetLecteurImport(TKivDoc::kFormatPointsTexte, &kiv::exchange::LirePointsImport);
    SetGestionnaireCommandes(Gestionnaire::kFile, kiv::exchange::GestionnaireFichier());
    return 0;
}

// Each test keeps a replacement installed since the launch: if another writer has taken the DXF
// format, for example, it stays in place.
void TEchange_AtExit() {
    for (const Installe& i : kExporteurs)
        if (TKivDoc::GetExporteur(i.format) == i.writer)
            TKivDoc::SetExporteur(i.format, nullptr);
    if (TKivDoc::GetFichierStylesTexte() == &kiv::exchange::TextStylesImportExportText)
        TKivDoc::SetFichierStylesTexte(nullptr);
    if (TKivDoc::GetPontDWG() == &kiv::exchange::ODRead)
        TKivDoc::SetPontDWG(nullptr);
    if (OdDbDatabase::dwgReader() == &kiv::exchange::LecteurDWG())
        OdDbDatabase::setDwgReader(nullptr);
    if (GetExportBlocOd() == &kiv::exchange::OdWriteBloc)
        SetExportBlocOd(nullptr);
    if (KnowLoader::GetFormat(0) == &Old2DMacLoader::Fabriquer)
        KnowLoader::SetFormat(0, nullptr);
    if (KnowLoader::GetFormat(1) == &Old3DMacLoader::Fabriquer)
        KnowLoader::SetFormat(1, nullptr);
    if (KnowLoader::GetFormat(2) == &Old2DPcLoader::Fabriquer)
        KnowLoader::SetFormat(2, nullptr);
    if (KnowLoader::GetFormat(3) == &Old3DPcLoader::Fabriquer)
        KnowLoader::SetFormat(3, nullptr);
    if (kiv::exchange::GetImportercAccessory() == &kiv::exchange::ImportercAccessory)
        kiv::exchange::SetImportercAccessory(nullptr);
    kiv::exchange::OublierBiblioAcc();
    if (TKivDoc::GetImportateurAnciens() == &kiv::exchange::LireAnciens)
        TKivDoc::SetImportateurAnciens(nullptr);
    if (TKivDoc::GetLecteurImport(TKivDoc::kFormatAncien) == &kiv::exchange::ImporterAncien)
        TKivDoc::SetLecteurImport(TKivDoc::kFormatAncien, nullptr);
    if (TKivDoc::GetLecteurImport(TKivDoc::kFormatPointsTexte) == &kiv::exchange::LirePointsImport)
        TKivDoc::SetLecteurImport(TKivDoc::kFormatPointsTexte, nullptr);
    // Comparing the handling function alone is enough to recognise the pair installed at launch;
    // the empty braces then clear both of its functions.
    if (GetGestionnaireCommandes(Gestionnaire::kFile).traiter == kiv::exchange::GestionnaireFichier().traiter)
        SetGestionnaireCommandes(Gestionnaire::kFile, {});
}
