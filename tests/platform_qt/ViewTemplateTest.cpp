/*
 * Tests the text format of view templates, first by parsing strings held in the tests, then by
 * loading numbered templates from the resource folder. Parsing returns an error code with a line
 * and fills a template passed by reference, and the tests hold it to leaving that template
 * unchanged on a refusal. The loading tests also check the program's own templates against the
 * identifiers the code looks up. The last test swaps in a temporary resource folder through a
 * global setting and must put the default back before it ends.
 */
#include "platform/ViewTemplate.h"
#include "platform/FourCharCode.h"
#include "platform/qt/WindowIds.h"
#include "platform/Folders.h"
#include "foundation/Alerte.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <string>

using kiv::platform::FourCharCode;
using kiv::platform::ParseViewTemplate;
using kiv::platform::TemplateError;
using kiv::platform::ViewTemplate;

TEST(ViewTemplate, ReadsWindowViewsAndAttributes) {
    // Covers a comment, a blank line, indentation, numeric and four-character identifiers, and
    // both kinds of line end. The doubled backslashes mean the parser itself sees \" and \n as two
    // characters each and has to decode them.
    const char* text =
        "# a dialog\n"
        "\n"
        "template 1056 'ques' 'wind' 10 -20 360 120 text \"Say \\\"hi\\\"\\nnow\" hcentre\n"
        "view 'cont' 'view' 0 0 200 100\n"
        "  view 'vol ' 'text' 4 4 192 16 in 'cont' hidden\n"
        "view 1001 'butn' 268 88 80 22 text \"OK\" command 'okok' default cancel picture 7 disabled\n"
        "view 0 'text' 1 2 3 4\n"
        "view 0 'text' 1 2 3 4\r\n";
    ViewTemplate t;
    const auto r = ParseViewTemplate(text, t);
    ASSERT_TRUE(r.ok()) << kiv::platform::TemplateErrorText(r.error) << " line " << r.line;
    EXPECT_EQ(t.number, 1056);
    EXPECT_EQ(t.window.id, FourCharCode("ques"));
    EXPECT_EQ(t.window.signature, FourCharCode("wind"));
    EXPECT_EQ(t.window.left, 10);
    EXPECT_EQ(t.window.top, -20);
    EXPECT_EQ(t.window.text, "Say \"hi\"\nnow");
    EXPECT_TRUE(t.window.centreH);
    EXPECT_FALSE(t.window.centreV);
    // The window is held apart from the views; the five are 'cont', 'vol ', 1001 and the two
    // numbered 0.
    ASSERT_EQ(t.views.size(), 5u);
    const auto* inner = t.Find(FourCharCode("vol "));
    ASSERT_NE(inner, nullptr);
    // A parent is an index into views, not an identifier: 'cont' was read first, so it is 0. A
    // view without "in", such as 1001, has -1.
    EXPECT_EQ(inner->parent, 0);
    EXPECT_TRUE(inner->hidden);
    const auto* button = t.Find(1001);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent, -1);
    EXPECT_EQ(button->command, FourCharCode("okok"));
    EXPECT_EQ(button->picture, 7);
    EXPECT_TRUE(button->isDefault && button->isCancel && button->disabled);
    EXPECT_EQ(button->width, 80);
    // Anonymous views may repeat; they are never found by identifier.
    EXPECT_EQ(t.Find(0), nullptr);
}

TEST(ViewTemplate, RefusesMalformedTemplatesWithTheirLine) {
    const std::string head = "template 1 'WIND' 'wind' 0 0 10 10\n";
    // Lines count from 1; 0 means the text held no statement to point at. The cases also fix some
    // less obvious rules: the window and its views share one set of identifiers, so a view called
    // 'WIND' is a duplicate; a view cannot be its own parent; a bare "centre" is refused for
    // window and view alike; and an overlong line is an error even if it is all blanks.
    struct Case {
        std::string text;
        TemplateError error;
        int line;
    } cases[] = {
        {"", TemplateError::MissingHeader, 0},
        {"# only a comment\n", TemplateError::MissingHeader, 0},
        {"view 'VKIV' 'bvie' 0 0 1 1\n" + head, TemplateError::MissingHeader, 1},
        {head + head, TemplateError::DuplicateHeader, 2},
        {head + "window 'x' 'y'\n", TemplateError::UnknownStatement, 2},
        {"template 0 'WIND' 'wind' 0 0 10 10\n", TemplateError::BadNumber, 1},
        {"template 40000 'WIND' 'wind' 0 0 10 10\n", TemplateError::BadNumber, 1},
        {head + "view 'VKI' 'bvie' 0 0 1 1\n", TemplateError::BadId, 2},
        {head + "view 'VKIVX' 'bvie' 0 0 1 1\n", TemplateError::BadId, 2},
        {head + "view -3 'bvie' 0 0 1 1\n", TemplateError::BadId, 2},
        {head + "view 99999999999 'bvie' 0 0 1 1\n", TemplateError::BadId, 2},
        {head + "view 'VKIV' bvie 0 0 1 1\n", TemplateError::BadClass, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1\n", TemplateError::BadFrame, 2},
        {head + "view 'VKIV' 'bvie' 0 0 -1 1\n", TemplateError::BadFrame, 2},
        {head + "view 'VKIV' 'bvie' 40000 0 1 1\n", TemplateError::BadFrame, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1x 1\n", TemplateError::BadFrame, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1\nview 'VKIV' 'text' 0 0 1 1\n", TemplateError::DuplicateId, 3},
        {head + "view 'WIND' 'text' 0 0 1 1\n", TemplateError::DuplicateId, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 in 'cont'\n", TemplateError::UnknownParent, 2},
        {head + "view 'cont' 'view' 0 0 1 1 in 'cont'\n", TemplateError::UnknownParent, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 colour 3\n", TemplateError::BadAttribute, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 hidden hidden\n", TemplateError::BadAttribute, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 picture\n", TemplateError::BadAttribute, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 command 'ok'\n", TemplateError::BadAttribute, 2},
        {"template 1 'WIND' 'wind' 0 0 10 10 in 'x'\n", TemplateError::BadAttribute, 1},
        {"template 1 'WIND' 'wind' 0 0 10 10 centre vcentre\n", TemplateError::BadAttribute, 1},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 centre\n", TemplateError::BadAttribute, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 text \"open\n", TemplateError::BadText, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 text \"a\\tb\"\n", TemplateError::BadText, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 text \"a\"b\n", TemplateError::BadText, 2},
        {head + "view 'VKIV' 'bvie' 0 0 1 1 text noquote\n", TemplateError::BadText, 2},
        {head + std::string(5000, ' ') + "\n", TemplateError::TooLarge, 2},
    };
    for (const Case& c : cases) {
        ViewTemplate t;
        // A marker that no case's text contains. If it is still there after the refusal, the
        // parser did not write the number before finding the fault.
        t.number = 77;
        const auto r = ParseViewTemplate(c.text, t);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_EQ(t.number, 77) << "a refused template changes nothing: " << c.text;
    }
}

TEST(ViewTemplate, LimitsTheNumberOfViews) {
    std::string text = "template 1 'WIND' 'wind' 0 0 10 10\n";
    // Runs one past the limit because of the <=. Identifier 0 may repeat, so no DuplicateId error
    // can come before the limit is reached.
    for (size_t i = 0; i <= kiv::platform::kMaxTemplateViews; ++i)
        text += "view 0 'text' 0 0 1 1\n";
    ViewTemplate t;
    EXPECT_EQ(ParseViewTemplate(text, t).error, TemplateError::TooManyViews);
}

TEST(ViewTemplate, LoadsFromTheResourceFolderAndChecksTheNumber) {
    ViewTemplate t;
    // Reads a template from the program's resources, so the test needs the resource folder to be
    // found.
    EXPECT_TRUE(kiv::platform::LoadViewTemplate(1000, t).ok());
    EXPECT_EQ(t.number, 1000);
    // A number without a file gives NotFound, which is kept apart from the errors in a file's
    // content.
    EXPECT_EQ(kiv::platform::LoadViewTemplate(31999, t).error, TemplateError::NotFound);
}

// Every identifier the code looks up exists in the template it looks in.
TEST(ViewTemplate, EveryLookedUpIdExistsInItsTemplate) {
    for (const auto& [number, id] : kiv::qt::kLookedUpIds) {
        ViewTemplate t;
        const auto r = kiv::platform::LoadViewTemplate(number, t);
        // Stops at the first template that fails to load, since looking for views in it would mean
        // nothing. A missing view below only records a failure and lets the loop go on to the next
        // pair.
        ASSERT_TRUE(r.ok()) << "template " << number << ": " << kiv::platform::TemplateErrorText(r.error)
                            << " line " << r.line;
        EXPECT_NE(t.Find(id), nullptr) << "template " << number << " has no view "
                                       << kiv::platform::FourCharText(id);
    }
}

// The message whose answer nobody reads offers OK alone; the question whose
// answer is read offers Cancel beside OK.
TEST(ViewTemplate, AMessageOffersOKAloneAQuestionCancelToo) {
    const struct {
        int16_t number;
        bool cancel;
    } cases[] = {{kQuestion1Template, false}, {kQuestion2Template, true}};
    for (const auto& c : cases) {
        ViewTemplate t;
        ASSERT_TRUE(kiv::platform::LoadViewTemplate(c.number, t).ok()) << c.number;
        EXPECT_NE(t.Find(kiv::qt::kButtonOK), nullptr) << c.number;
        // Compares presence with the flag, so a Cancel button too many fails just like a missing
        // one.
        EXPECT_EQ(t.Find(kiv::qt::kButtonCancel) != nullptr, c.cancel) << c.number;
    }
}

namespace {
// Replaces the resource folder only; the other folders remain those of XdgFolders.
class ResourceFolderAt : public kiv::platform::XdgFolders {
public:
    explicit ResourceFolderAt(std::filesystem::path p) : fPath(std::move(p)) {}
    std::filesystem::path ResourceFolder() override { return fPath; }
    std::filesystem::path fPath;
};
}  // namespace

TEST(ViewTemplate, RefusesFilesThatAreTooLargeOrCarryAnotherNumber) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "resources";
    std::filesystem::create_directories(root / "templates");
    {
        // The temporary stream closes at the end of this statement. The stream for 9.txt closes
        // with the enclosing block, so both files are fully written before anything is loaded.
        std::ofstream(root / "templates/7.txt") << "template 8 'WIND' 'wind' 0 0 1 1\n";
        std::ofstream big(root / "templates/9.txt");
        big << "template 9 'WIND' 'wind' 0 0 1 1\n";
        // Each line is 33 bytes, so the file grows to about 1.3 million. The lines are valid
        // comments, which leaves the size as the only fault.
        for (int i = 0; i < 40000; ++i)
            big << "# " << std::string(30, 'x') << "\n";
        // The path exists under a template's name but is a folder, so a test for existence alone
        // would not be enough to give NotFound.
        std::filesystem::create_directories(root / "templates/10.txt");
    }
    ResourceFolderAt folders(root);
    // The setting keeps a pointer to this local object. The checks below use EXPECT, which does
    // not leave the function on failure, so the call that restores the default is still reached.
    kiv::platform::SetFolders(&folders);
    ViewTemplate t;
    t.number = 77;
    // The file is named 7 but declares 8; the number inside has to agree with the one asked for.
    EXPECT_EQ(kiv::platform::LoadViewTemplate(7, t).error, TemplateError::BadNumber);
    EXPECT_EQ(kiv::platform::LoadViewTemplate(9, t).error, TemplateError::TooLarge);
    EXPECT_EQ(kiv::platform::LoadViewTemplate(10, t).error, TemplateError::NotFound) << "a folder is no template";
    // One check after three refusals: none of them wrote to the template.
    EXPECT_EQ(t.number, 77);
    // Must come before folders goes out of scope, or later loads in this process would use a
    // dangling pointer.
    kiv::platform::SetFolders(nullptr);
}
