// Menus whose items carry command numbers. Items are enabled on demand: each
// time a menu opens, the target chain says which numbers it takes; a chosen
// item (or its shortcut) is checked again the same way before its number is
// sent to the target.
#pragma once

#include <QKeySequence>

#include <cstdint>
#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace kiv::qt {

// What a menu shows for `shortcut`: as Qt writes it, except that the Enter
// key and the space bar show as their glyphs (Ctrl+⌤, Ctrl+␣).
QString ShortcutLabel(const QKeySequence& shortcut);

class CommandMenus {
public:
    explicit CommandMenus(QMenuBar* bar);

    QMenu* AddMenu(const std::string& title);
    // An item sending `command`; a shortcut on the Enter key or the space
    // bar shows its glyph, and Enter also answers Return.
    QAction* AddItem(QMenu* menu, const std::string& text, int32_t command, const QKeySequence& shortcut = {});
    QAction* Find(int32_t command) const;

    // Asks the target chain and enables or disables every item.
    void Update();
    // Whether the target chain takes `command` now.
    bool IsEnabled(int32_t command) const;
    // Sends `command` to the target when it is enabled; false otherwise.
    bool Choose(int32_t command);

private:
    QMenuBar* fBar;
    std::map<int32_t, QAction*> fItems;
};

}  // namespace kiv::qt
