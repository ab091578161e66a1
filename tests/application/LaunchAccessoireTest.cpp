// The accessory hooks at launch: the database replaces 3D accessories
// through the accessory kind's own services, and the library lists read
// their documents through the document services; the 3D accessory kind is
// registered with its library entry.
#include <gtest/gtest.h>

#include <typeinfo>

#include "LaunchFixture.h"
#include "application/ServicesBddListeKiv.h"
#include "database/CopieBDD.h"
#include "database/ElemFabrique.h"
#include "elements/Accessoire3D.h"
#include "elements/BddListe.h"
#include "elements/ServicesElementsKiv.h"

namespace {

TEST_F(LaunchElements, AccessoryServicesAreTheAccessoryKinds) {
    ServicesAccessoire* s = GetServicesAccessoire();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, &kiv::elements::GetServicesAccessoireKiv());
    const GenreElem* g = ElemFabrique::Trouver(ElemType::kAccessoire3D);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->taille, sizeof(Accessoire3D));
    EXPECT_EQ(g->tailleOrigine, Accessoire3D::kTailleOrigine);
    ASSERT_NE(g->bibliotheque, nullptr);

    // The installed services answer a real accessory.
    auto* a = base->Nouveau<Accessoire3D>();
    ASSERT_NE(a, nullptr);
    a->IAccessoire(base.get(), nullptr, 7);
    a->SetNbRep(3, 2);
    ASSERT_EQ(base->AjouterElement(a, 0, 0), 0);
    base->Unlock();
    EXPECT_EQ(s->GetNbRepX(a), 3);
    EXPECT_EQ(s->GetNbRepY(a), 2);
    EXPECT_EQ(g->bibliotheque(a), 7u);
    EXPECT_EQ(s->GetAccBase(a), nullptr);  // entry 7 does not exist
}

TEST_F(Launch, LibraryListsReadThroughTheDocumentServices) {
    BddListeServices* s = GetBddListeServices();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s, &GetServicesBddListeKiv());
    EXPECT_EQ(typeid(*s), typeid(ServicesBddListeKiv));
    // A library that is not there is reported as such.
    TFileName absent;
    absent.IFileName("/nonexistent-kiv-folder/lib.kiv", 0, 0);
    BaseDD* b = nullptr;
    EXPECT_NE(s->ChargerBibliotheque(absent, &b), 0);
    EXPECT_EQ(b, nullptr);
}

}  // namespace
