// The document's side of the named drawings and of the saved view states:
// its current view, its preferences, its saved states, the drawings'
// property dialogs and its current drawing.
#pragma once

#include <cstdint>

#include "views/ElemD.h"
#include "views/EnvListe.h"

class ElemDDocumentKiv : public ElemDDocument {
public:
    // Property dialogs of a drawing: the full one and the short one (name
    // and kind only).
    static constexpr int16_t kTemplateComplet = 1009;
    static constexpr int16_t kTemplateCourt = 1063;
    // Their controls: the kind pop-up (item = kind + 1), the saved view
    // state and named cut numbers, the plane-reversal check box, and two
    // check boxes standing for the buttons that take the view's viewpoint
    // and the document's perspective settings into the drawing.
    static constexpr uint32_t kChampGenre = 0x67656E72;    // 'genr'
    static constexpr uint32_t kChampPlan = 0x706C616E;     // 'plan'
    static constexpr uint32_t kChampSens = 0x73656E73;     // 'sens'
    static constexpr uint32_t kChampCoupe = 0x73746967;    // 'stig'
    static constexpr uint32_t kChampVue = 0x70727675;      // 'prvu'
    static constexpr uint32_t kChampPers = 0x70727065;     // 'prpe'

    ContexteVue* GetContexte(TKivDoc* document) override;
    PreferenceDoc* GetPreferenceDoc(TKivDoc* document) override;
    EnvListe* GetEnvListe(TKivDoc* document) override;
    // Edits a copy of the drawing; on OK the copy (name cut to 31
    // characters, kind kept within 0 to 2) replaces the drawing.
    bool Editer(TKivDoc* document, ElemD& drawing, bool court) override;
    void SetDessinCourant(TKivDoc* document, uint32_t id) override;

    // The drawings' dialogs of the dialogs' library, installed at launch;
    // without them Editer asks the fields above through the record dialog.
    using EditeurDessin = bool (*)(TKivDoc* document, ElemD& drawing, bool court);
    static void SetEditeurDessin(EditeurDessin editeur);
    static EditeurDessin GetEditeurDessin();
};

class EnvListeDocumentKiv : public EnvListeDocument {
public:
    ContexteVue* GetContexte(TKivDoc* document) override;
};

// The ones the launch installs.
ElemDDocumentKiv& GetElemDDocumentKiv();
EnvListeDocumentKiv& GetEnvListeDocumentKiv();
