#include "views/ServicesAccessoire2DVues.h"

#include "database/BaseDD.h"
#include "views/DListe.h"
#include "views/ElemD.h"

namespace kiv::views {

bool ServicesAccessoire2DVues::GetGenreDessin(BaseDD* bibliotheque, int16_t n, int32_t& genre,
                                             int32_t& typeProjection) {
    if (bibliotheque == nullptr || n < 1)
        return false;
    ListeTrier* liste = bibliotheque->GetDrawingListe();
    if (liste == nullptr || liste->GetType() != DListe::kType || uint32_t(n) > liste->GetNbElem())
        return false;
    auto* dessins = static_cast<DListe*>(liste);
    const bool verrouillee = dessins->IsLocked();
    bool trouve = false;
    if (ElemD* d = dessins->GetDessin(uint32_t(n)); d != nullptr && !d->IsDeleted()) {
        genre = d->GetKind();
        typeProjection = d->GetIndexPhoto();
        trouve = true;
    }
    if (!verrouillee)
        dessins->Unlock();
    return trouve;
}

int16_t ServicesAccessoire2DVues::CalculerProjection(Accessoire2D&, BaseDD*, BaseDD*) {
    return -1;
}

ServicesAccessoire2DVues& GetServicesAccessoire2DVues() {
    static ServicesAccessoire2DVues services;
    return services;
}

void InstallerAccessoire2D() {
    SetServicesAccessoire2D(&GetServicesAccessoire2DVues());
}

void RetirerAccessoire2D() {
    if (&GetServicesAccessoire2D() == &GetServicesAccessoire2DVues())
        SetServicesAccessoire2D(nullptr);
}

}  // namespace kiv::views
