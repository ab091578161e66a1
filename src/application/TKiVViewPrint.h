// The view a document prints through ('bvpr'): never shown, sized to the
// printed pages (pages across x pages down), with a printing context in
// place of the drawing view's screen context. It keeps no picture of its
// own: each page is drawn straight onto the job.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/qt/TView.h"
#include "views/TDessinPrinter.h"

class TKivDoc;

class TKiVViewPrint : public kiv::qt::TView, public ProprietaireDessin {
public:
    static constexpr uint32_t kSignature = 0x62767072;  // 'bvpr'

    TKiVViewPrint();
    ~TKiVViewPrint() override;

    void SetKivDoc(TKivDoc* doc) { fDoc = doc; }
    TKivDoc* GetKivDoc() const { return fDoc; }
    TDessinPrinter* GetDessin() const { return fDessin.get(); }

    // The printed area in device units (a hidden widget's size).
    void SetTaille(int32_t largeur, int32_t hauteur);
    int32_t Largeur() const { return fLargeur; }
    int32_t Hauteur() const { return fHauteur; }

    // ProprietaireDessin
    PreferenceDoc* GetPreference() override;

private:
    TKivDoc* fDoc = nullptr;
    std::unique_ptr<TDessinPrinter> fDessin;
    int32_t fLargeur = 0;
    int32_t fHauteur = 0;
};
