#include "elements/ServicesElementsKiv.h"

#include "database/ElemFabrique.h"
#include "database/PntC.h"
#include "elements/Cercle.h"
#include "elements/IntersectionElement.h"
#include "elements/ServicesContour.h"
#include "elements/Segment3.h"

namespace kiv::elements {

namespace {

Segment3* EnSegment(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kSegment3 ? static_cast<Segment3*>(e) : nullptr;
}

Cercle* EnCercle(ElemBase* e) {
    return e != nullptr && e->GetType() == ElemType::kCercle ? static_cast<Cercle*>(e) : nullptr;
}

}  // namespace

bool ServicesElementsKiv::GetExtremites(ElemBase* segment, XPoint3& p1, XPoint3& p2) {
    Segment3* s = EnSegment(segment);
    if (s == nullptr)
        return false;
    p1 = s->GetPt1Stocke();
    p2 = s->GetPt2Stocke();
    return true;
}

void ServicesElementsKiv::SetExtremites(ElemBase* segment, const XPoint3& p1, const XPoint3& p2) {
    if (Segment3* s = EnSegment(segment)) {
        s->SetPt1(p1);
        s->SetPt2(p2);
    }
}

bool ServicesElementsKiv::GetPointsCercle(ElemBase* cercle, XPoint3& depart, XPoint3& fin, XPoint3& inter) {
    Cercle* c = EnCercle(cercle);
    if (c == nullptr)
        return false;
    depart = c->GetPDepStocke();
    fin = c->GetPFinStocke();
    inter = c->GetPInterStocke();
    return true;
}

void ServicesElementsKiv::SetPointsCercle(ElemBase* cercle, const XPoint3& depart, const XPoint3& fin,
                                          const XPoint3& inter) {
    if (Cercle* c = EnCercle(cercle)) {
        c->SetPDep(depart);
        c->SetPFin(fin);
        c->SetPInter(inter);
    }
}

bool VerificationsCleanUpKiv::CercleCoherent(ElemBase* cercle) {
    Cercle* c = EnCercle(cercle);
    return c == nullptr || c->IsCoherent();
}

bool VerificationsCleanUpKiv::SegmentCoherent(ElemBase* segment) {
    Segment3* s = EnSegment(segment);
    return s == nullptr || s->IsCoherent();
}

void EnregistrerGenresElements() {
    ElemFabrique::Enregistrer({ElemType::kSegment3, sizeof(Segment3), Segment3::kTailleOrigine,
                               &ElemFabrique::Construire<Segment3>});
    ElemFabrique::Enregistrer(
        {ElemType::kCercle, sizeof(Cercle), Cercle::kTailleOrigine, &ElemFabrique::Construire<Cercle>});
    EnregistrerGenresContour();
}

void RetirerGenresElements() {
    ElemFabrique::Retirer(ElemType::kSegment3);
    ElemFabrique::Retirer(ElemType::kCercle);
    RetirerGenresContour();
}

ServicesElementsKiv& GetServicesElementsKiv() {
    static ServicesElementsKiv services;
    return services;
}

VerificationsCleanUpKiv& GetVerificationsCleanUpKiv() {
    static VerificationsCleanUpKiv verifications;
    return verifications;
}

void InstallerElements() {
    EnregistrerGenresElements();
    kiv::database::SetServicesElements(&GetServicesElementsKiv());
    kiv::database::SetVerificationsCleanUp(&GetVerificationsCleanUpKiv());
    SetIntersectionElement(&IntersectionElement);
}

void RetirerElements() {
    SetIntersectionElement(nullptr);
    kiv::database::SetVerificationsCleanUp(nullptr);
    kiv::database::SetServicesElements(nullptr);
    RetirerGenresElements();
}

}  // namespace kiv::elements
