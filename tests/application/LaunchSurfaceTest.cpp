// The perspective surfaces at launch: the contours' area is the engine's
// facet area of their outline.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "LaunchFixture.h"
#include "elements/Contour.h"
#include "elements/ServicesContour.h"
#include "perspective/AireContour.h"

namespace {

using kiv::tests::LaunchElements;

class LaunchSurface : public LaunchElements {
protected:
    // A free closed contour of one run of points; its identifier.
    uint32_t Contour(const std::vector<XPoint3>& pts) {
        const uint32_t taille = uint32_t(sizeof(::Contour)) + 4 + 24 * uint32_t(pts.size());
        void* place = base->GetNouveau(taille);
        EXPECT_NE(place, nullptr);
        auto* c = ::new (place)::Contour();
        c->SetTaille(taille);
        c->SetTailleMax(taille);
        c->IElemBase(base.get(), nullptr);
        c->FlagON(::Contour::kFerme | ::Contour::kTrace);
        EXPECT_EQ(c->AddNewType(::Contour::kPoints, int16_t(pts.size())), 0);
        for (const XPoint3& p : pts)
            EXPECT_EQ(c->AddPt(p), 0);
        c->CalculEncombrement();
        EXPECT_EQ(base->AjouterElement(c, 0, 0), 0);
        const uint32_t id = c->GetID();
        base->Unlock();
        return id;
    }
    double Surface(uint32_t id) {
        auto* c = static_cast<::Contour*>(base->GetElem(id));
        const double s = c->GetSurface(nullptr);
        base->Unlock();
        return s;
    }
};

TEST_F(LaunchSurface, ContourAreasAreTheEngineFacetAreas) {
    EXPECT_EQ(&kiv::elements::GetServicesContour(), &GetServicesContourPers());
    // Database units are hundredths of a millimetre: a 4 m by 3 m rectangle.
    const std::vector<XPoint3> rect = {{0, 0, 0}, {400000, 0, 0}, {400000, 300000, 0}, {0, 300000, 0}};
    EXPECT_NEAR(Surface(Contour(rect)), 12.0, 1e-4);
    // Traced twice round, the inside winds twice: not inside, no area.
    std::vector<XPoint3> deux = rect;
    deux.insert(deux.end(), rect.begin(), rect.end());
    EXPECT_NEAR(Surface(Contour(deux)), 0.0, 1e-4);
    // An L of three 2 m squares.
    const std::vector<XPoint3> l = {{0, 0, 0},           {400000, 0, 0},      {400000, 200000, 0},
                                    {200000, 200000, 0}, {200000, 400000, 0}, {0, 400000, 0}};
    EXPECT_NEAR(Surface(Contour(l)), 12.0, 1e-4);
}

}  // namespace
