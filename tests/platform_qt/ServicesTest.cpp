/*
 * Tests the Qt clipboard, drag and drop, PDF printing, overlay feedback and input state, mostly by
 * sending Qt events or painting into images and reading back the result. TestQApplication() comes
 * first in the tests that build widgets themselves; the input test gets it from the constructor of
 * test_shell::Application. Clipboard and InputState are reached through Get() and outlive a single
 * test, so the clipboard test discards any pending change before it starts and the input test
 * resets the state at its end. Drops are judged through the log of a small target, which keeps the
 * order of calls as well as their arguments.
 */
#include "TestShell.h"
#include "fakes/DrivenTest.h"
#include "platform/qt/Clipboard.h"
#include "platform/qt/DragDropAdapter.h"
#include "platform/qt/InputState.h"
#include "platform/qt/OverlayWidget.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/QtUserInteraction.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace kiv::qt;
using test_shell::FourCharCode;

TEST(Clipboard, CarriesFlavouredDataAndNoticesChanges) {
    TestQApplication();
    Clipboard& board = Clipboard::Get();
    // Asking consumes the pending change. One left by start-up or an earlier test is dropped here,
    // so the next check speaks for PutData alone.
    board.ChangedSinceLastCheck();
    // The explicit length keeps the leading zero byte; without it QByteArray would stop at the
    // first zero and hold nothing.
    board.PutData(FourCharCode("KIV1"), QByteArray("\x00\x01\x02", 3));
    EXPECT_TRUE(board.ChangedSinceLastCheck());
    EXPECT_FALSE(board.ChangedSinceLastCheck());
    EXPECT_TRUE(board.HasFlavour(FourCharCode("KIV1")));
    EXPECT_FALSE(board.HasFlavour(FourCharCode("TEXT")));
    EXPECT_EQ(board.GetData(FourCharCode("KIV1")), QByteArray("\x00\x01\x02", 3));
    board.PutText("plan été");
    EXPECT_EQ(board.Text(), "plan été");
    // PutText replaces the whole content, so the earlier flavour is gone, and its absence is an
    // empty optional rather than an empty byte array.
    EXPECT_FALSE(board.GetData(FourCharCode("KIV1")).has_value());

    // Flavours survive codes with characters a MIME type cannot hold.
    QMimeData data;
    data.setData(Clipboard::MimeType(FourCharCode("vol ")), "x");
    data.setData(Clipboard::MimeType(FourCharCode("KIV1")), "y");
    // Neither of the next two types may appear in the list: one is a standard type, the other has
    // a tail that is no four-character code.
    data.setData("text/plain", "z");
    data.setData("application/x-kiv-toolong", "w");
    auto flavours = Clipboard::Flavours(data);
    // The order of the flavours is not part of the check. After sorting, "KIV1" comes before "vol
    // " because 'K' is less than 'v'.
    std::sort(flavours.begin(), flavours.end());
    EXPECT_EQ(flavours, (std::vector<uint32_t>{FourCharCode("KIV1"), FourCharCode("vol ")}));
}

namespace {
// Turns each accepted call into one line of text, so a test can compare the whole sequence at
// once. WillAcceptDrop leaves no line, so an empty log means that nothing was passed on, not that
// nothing was asked.
class Target : public DropTarget {
public:
    bool WillAcceptDrop(const std::vector<uint32_t>& flavours, int items) override {
        // The size is tested before the first element is read, so an empty list is refused without
        // touching it.
        return items == 1 && flavours.size() == 1 && flavours[0] == FourCharCode("KIV1");
    }
    void DragEnter(QPoint p) override { log.push_back("enter " + std::to_string(p.x())); }
    void DragWithin(QPoint p) override { log.push_back("within " + std::to_string(p.x())); }
    void DragLeave() override { log.push_back("leave"); }
    bool Drop(QPoint p, const QMimeData& data, bool option) override {
        // Only x is logged. The option flag becomes "move" or "copy", and the payload is read back
        // under the type made from the code.
        log.push_back("drop " + std::to_string(p.x()) + (option ? " move " : " copy ") +
                      data.data(Clipboard::MimeType(FourCharCode("KIV1"))).toStdString());
        return true;
    }
    std::vector<std::string> log;
};
}  // namespace

TEST(DragDrop, TheAdapterPassesOnlyAcceptedDragsToTheTarget) {
    TestQApplication();
    QWidget widget;
    widget.resize(100, 100);
    Target target;
    // Declared after the widget and the target it points to, so it is destroyed before both.
    DragDropAdapter adapter(&widget, &target);
    EXPECT_TRUE(widget.acceptDrops());

    // Qt's drag events do not own their data; the pointer must live until the last event that uses
    // it has been sent.
    std::unique_ptr<QMimeData> other(DragDropAdapter::MakeData(FourCharCode("PICT"), "p"));
    QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, other.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &refused);
    EXPECT_FALSE(refused.isAccepted());
    // sendEvent delivers this drop although the enter was refused, so the adapter itself has to
    // hold it back.
    QDropEvent strayDrop(QPointF(2, 2), Qt::CopyAction, other.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &strayDrop);
    EXPECT_TRUE(target.log.empty());

    std::unique_ptr<QMimeData> data(DragDropAdapter::MakeData(FourCharCode("KIV1"), "sel"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(20, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    // Alt is held at the drop alone. It reaches the target as option = true, logged as "move", and
    // makes the event's action a move out of the two offered.
    QDropEvent drop(QPointF(30, 10), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(&widget, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    // There is no "leave" here: a drop ends the drag without one.
    EXPECT_EQ(target.log, (std::vector<std::string>{"enter 10", "within 20", "drop 30 move sel"}));
}

TEST(Print, PagesGoToAPdfFile) {
    TestQApplication();
    // Each test process has its own temporary folder.
    const std::filesystem::path pdfPath = std::filesystem::temp_directory_path() / "print.pdf";
    std::vector<QRect> areas;
    // Pages count from 0, so the printed number is page + 1. The left edge moves in by 10 units a
    // page, which makes the pages differ.
    ASSERT_TRUE(PrintService::PrintToPdf(pdfPath, 3, [&areas](QPainter& p, int page, const QRect& area) {
        areas.push_back(area);
        p.drawRect(area.adjusted(page * 10, 0, 0, 0));
        p.drawText(area.center(), QString::number(page + 1));
    }));
    ASSERT_EQ(areas.size(), 3u);
    // A4 less 10 mm margins at 300 dpi: 190 x 277 mm.
    EXPECT_NEAR(areas[0].width(), 190.0 / 25.4 * 300, 4);
    // 277 mm comes to about 3272 dots and 190 mm to about 2244; the tolerance of 4 leaves room for
    // rounding.
    EXPECT_NEAR(areas[0].height(), 277.0 / 25.4 * 300, 4);
    std::ifstream in(pdfPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string pdf = bytes.str();
    // Searching backwards from position 0 can match only at the very start of the file.
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    size_t pages = 0;
    // The line end in the search string keeps "/Type /Pages", the node above the pages, out of the
    // count. The second loop does the same for files with carriage returns.
    for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos; at = pdf.find("/Type /Page\n", at + 1))
        ++pages;
    for (size_t at = pdf.find("/Type /Page\r"); at != std::string::npos; at = pdf.find("/Type /Page\r", at + 1))
        ++pages;
    EXPECT_EQ(pages, 3u);
    EXPECT_FALSE(PrintService::PrintToPdf(pdfPath, 0, {}));
}

TEST(Overlay, FeedbackIsDrawnAboveTheViewWithoutTouchingItsPicture) {
    TestQApplication();
    test_shell::DrawingView view;
    view.resize(64, 64);
    view.show();
    OverlayWidget overlay(&view);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(overlay.geometry(), view.rect());
    overlay.SetColour(Qt::blue);
    // The cross runs through the whole view, along column 20 and row 30, which is why points far
    // from its centre, (20, 5) and (5, 30), are tested below.
    overlay.SetCross(QPointF(20, 30));
    overlay.SetRects({QRectF(40, 40, 10, 10)});
    // QImage shares its pixels until one copy is written to, so this keeps the old picture even if
    // the view's image were painted on later.
    const QImage before = view.fImage;
    // grab() renders the view together with its child widgets, so the overlay shows in this image
    // but not in fImage.
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 5), QColor(Qt::blue)) << "vertical line of the cross";
    EXPECT_EQ(shown.pixelColor(5, 30), QColor(Qt::blue)) << "horizontal line of the cross";
    EXPECT_EQ(shown.pixelColor(40, 45), QColor(Qt::blue)) << "rubber band";
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(view.fImage, before) << "the drawing's picture is untouched";
    overlay.Clear();
    EXPECT_FALSE(overlay.HasFeedback());
    EXPECT_EQ(view.grab().toImage().pixelColor(20, 5), QColor(Qt::white));
    // The overlay follows the view's size.
    view.resize(80, 50);
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 80, 50));
}

TEST(Input, CtrlIsCommandAndAltIsOption) {
    DrivenTest driver;
    test_shell::Application app;
    auto* view = test_shell::DrawingViewOf(driver->NewDocument());
    // With track off the view only counts the press and starts no tracker, leaving the input state
    // as the one thing under test.
    view->track = false;
    InputState& input = InputState::Get();
    // The outer two fields stand for Shift and Meta, the inner two for command and option.
    EXPECT_EQ(InputState::FromQt(Qt::ControlModifier | Qt::AltModifier), (Modifiers{false, true, true, false}));
    EXPECT_EQ(InputState::ToQt({true, false, false, true}), Qt::ShiftModifier | Qt::MetaModifier);

    driver->Press(view, {4, 4}, {.option = true});
    EXPECT_TRUE(input.OptionDown());
    EXPECT_TRUE(input.ButtonDown());
    // The platform interface and a newly made QtUserInteraction both answer from the same shared
    // state.
    EXPECT_TRUE(kiv::platform::GetUserInteraction().OptionKeyDown());
    EXPECT_TRUE(QtUserInteraction().OptionKeyDown());
    // This release carries no modifiers, so option goes up together with the button, while the
    // cursor position stays, in screen coordinates.
    driver->Release(view, {4, 4});
    EXPECT_FALSE(input.OptionDown());
    EXPECT_FALSE(input.ButtonDown());
    EXPECT_EQ(input.CursorPosition(), view->mapToGlobal(QPoint(4, 4)));

    // Tests may set the state outright.
    input.SetModifiers({.command = true});
    input.SetCursorPosition({7, 8});
    EXPECT_TRUE(input.CommandDown());
    EXPECT_EQ(input.CursorPosition(), QPoint(7, 8));
    // Leaves nothing set for a later test in the same process.
    input.Reset();
    EXPECT_FALSE(input.CommandDown());
}
