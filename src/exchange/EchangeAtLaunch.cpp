#include "exchange/EchangeAtLaunch.h"

#include "application/TKivDoc.h"
#include "database/BaseDD.h"
#include "exchange/ConversionACAD.h"
#include "exchange/ExportMetre.h"
#include "exchange/ExportPICT.h"
#include "exchange/FichierStylesTexte.h"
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

int16_t ExporterHPGL2(TKivDoc& doc, TKivFile* file) {
    BaseDD* base = doc.GetBase();
    if (base == nullptr)
        return -1;
    ReglagesHPGL2 reglages;
    // The view's projection; the plan without a view.
    if (TDessin* dessin = doc.GetDessin())
        reglages.projection = dessin->GetProj();
    if (PreferenceDoc* prefs = doc.GetPreferences(); prefs != nullptr && prefs->fPrintingParam != nullptr)
        for (int i = 0; i < PrintingParam::kNbEpaisseurs; ++i)
            reglages.largeurs[i] = prefs->fPrintingParam->fLargeurs[i].Get();
    return WriteHPGL2File(*base, file, reglages);
}

int16_t ExporterMetre(TKivDoc& doc, TKivFile* file) {
    BaseDD* base = doc.GetBase();
    return base != nullptr ? WriteMetreFile(*base, file) : -1;
}

}  // namespace kiv::exchange

namespace {

struct Installe {
    int16_t format;
    TKivDoc::Exporteur writer;
};
const Installe kExporteurs[] = {
    {TKivDoc::kFormatMetre, &kiv::exchange::ExporterMetre},
    {TKivDoc::kFormatHPGL2, &kiv::exchange::ExporterHPGL2},
    {TKivDoc::kFormatVRML, &kiv::exchange::ExporterVRML},
    {TKivDoc::kFormatPICTbmp, &kiv::exchange::WritePICTbmpFile},
    {TKivDoc::kFormatJPEG, &kiv::exchange::WriteJPGFile},
    {TKivDoc::kFormatPICTvec, &kiv::exchange::WritePICTvecFile},
    {TKivDoc::kFormatQ3DB, &kiv::exchange::WriteQd3dFile},
    {TKivDoc::kFormatQ3DT, &kiv::exchange::WriteQd3dFile},
};

}  // namespace

int16_t TEchange_AtLaunch() {
    for (const Installe& i : kExporteurs)
        TKivDoc::SetExporteur(i.format, i.writer);
    TKivDoc::SetFichierStylesTexte(&kiv::exchange::TextStylesImportExportText);
    TKivDoc::SetPontDWG(&kiv::exchange::ODRead);
    return 0;
}

void TEchange_AtExit() {
    for (const Installe& i : kExporteurs)
        if (TKivDoc::GetExporteur(i.format) == i.writer)
            TKivDoc::SetExporteur(i.format, nullptr);
    if (TKivDoc::GetFichierStylesTexte() == &kiv::exchange::TextStylesImportExportText)
        TKivDoc::SetFichierStylesTexte(nullptr);
    if (TKivDoc::GetPontDWG() == &kiv::exchange::ODRead)
        TKivDoc::SetPontDWG(nullptr);
}
