// The user-interaction service on Qt: questions are dialog templates posed
// modally, alerts the one-button message dialog (an alert's number names an
// alert layout, not a window template: alert 1000 is not the document
// window); a plain message box stands in when the template is missing;
// the message line is the 'mess' view of the front document's main window,
// the open and save dialogs are Qt's file dialogs, sounds are the system
// beep, and the Option key is Alt.
#pragma once

#include "platform/UserInteraction.h"

namespace kiv::qt {

// The standard alert: the one-button message with `text`, then the window
// that was in front takes the keys again.
void StdAlert(int16_t alertId, const std::string& text);

class QtUserInteraction : public platform::UserInteraction {
public:
    void Alert(int16_t templateId, const std::string& text) override;
    uint32_t Question(int16_t templateId, const std::string& text, std::optional<platform::DialogLocation> where,
                      platform::DialogLocation& closedAt) override;
    bool ShowMessageLine(const std::string& text) override;
    bool FileDialogsAvailable() override { return true; }
    platform::DialogResult OpenFile(const std::string& prompt, const std::vector<uint32_t>& types,
                                    std::filesystem::path& chosen) override;
    platform::DialogResult OpenFileInFormat(const std::string& prompt,
                                            const std::vector<platform::FileFormatChoice>& formats, size_t& format,
                                            std::filesystem::path& chosen) override;
    platform::DialogResult SaveFileInFormat(const std::string& prompt, const std::string& proposedName,
                                            const std::vector<platform::FileFormatChoice>& formats, size_t& format,
                                            std::filesystem::path& chosen) override;
    platform::DialogResult SaveFile(const std::string& prompt, const std::string& proposedName,
                                    std::filesystem::path& chosen) override;
    platform::DialogResult SaveFileOfKind(const std::string& prompt, const std::string& proposedName,
                                          const platform::FileKind& kind, std::filesystem::path& chosen) override;
    // QInputDialog's whole-number dialog.
    // QColorDialog, on the window in front.
    platform::DialogResult ChooseColor(const std::string& prompt, uint32_t& rgb) override;
    // Qt's folder dialog.
    platform::DialogResult ChooseFolder(const std::string& prompt, std::filesystem::path& chosen) override;
    platform::DialogResult AskNumber(const std::string& prompt, int32_t minimum, int32_t maximum,
                                     int32_t& value) override;
    bool PlaySound(int16_t id) override;
    bool OptionKeyDown() override;
    std::string UserName() override;
};

}  // namespace kiv::qt
