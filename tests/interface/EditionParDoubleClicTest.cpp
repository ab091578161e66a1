// The property dialogs open from the selection tool: a double click on the
// one selected element runs its dialog, and what OK writes back is undone
// by the snapshot the click took.
#include <gtest/gtest.h>

#include "database/UndoBDD.h"
#include "interface/BEditVal.h"
#include "interface/ElementEdit.h"
#include "interface/InterfaceAtLaunch.h"
#include "platform/FourCharCode.h"
#include "platform/qt/InputState.h"
#include "platform/qt/TWindow.h"
#include "tools/SelectionHarness.h"

#include <QLineEdit>

namespace {

using kiv::platform::FourCharCode;

class EditionParDoubleClic : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        TInterface_AtLaunch();
    }
};

TEST_F(EditionParDoubleClic, ADoubleClickOnTheSelectedSegmentOpensItsDialog) {
    const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    Outil<FoncSelect>(9997);
    Pointer(XPoint3(50000, 0, 0));
    ASSERT_EQ(Selection(), std::vector<uint32_t>{a});
    (*driver)->Dialogs().Script(kTemplateSegment3Edit, FourCharCode("okok"), [](kiv::qt::TWindow& w) {
        auto* refe = dynamic_cast<BEditVal*>(w.FindSubView(FourCharCode("refe")));
        ASSERT_NE(refe, nullptr);
        refe->Edit()->setText("33");
    });
    kiv::qt::InputState::Get().SetDoubleClick(true);
    Pointer(XPoint3(50000, 0, 0));
    ASSERT_EQ((*driver)->Dialogs().posed.size(), 1u);
    EXPECT_EQ((*driver)->Dialogs().posed[0], kTemplateSegment3Edit);
    ElemBase* e = base->GetElem(a);
    EXPECT_EQ(e->GetReference(), 33);
    base->Unlock();
    // One step back brings the reference back.
    UndoBDD::Undo(*base);
    e = base->GetElem(a);
    EXPECT_NE(e->GetReference(), 33);
    base->Unlock();
}

}  // namespace
