/*
 * Ties menu items to command numbers and lets the application decide which are enabled. SetupMenus
 * fills a CommandEnabler just before a menu opens and once more when a command is chosen, so the
 * state shown on an item is never what permits a command. A chosen action passes through Choose to
 * the application's DispatchMenuCommand.
 */
#include "platform/qt/CommandMenus.h"

#include "platform/qt/TApplication.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kiv::qt {

CommandMenus::CommandMenus(QMenuBar* bar) : fBar(bar) {}

QMenu* CommandMenus::AddMenu(const std::string& title) {
    QMenu* menu = fBar->addMenu(QString::fromStdString(title));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { Update(); });
    // Closed menus keep their shortcuts working; Choose checks again.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this] {
        // Qt ignores the shortcut of a disabled action. Update sets the items of all menus, so all
        // are enabled again, not just this menu's.
        for (auto& [command, action] : fItems)
            action->setEnabled(true);
    });
    return menu;
}

QString ShortcutLabel(const QKeySequence& shortcut) {
    QString label = shortcut.toString(QKeySequence::NativeText);
    if (shortcut.isEmpty())
        return label;
    const Qt::Key key = shortcut[0].key();
    if (key != Qt::Key_Enter && key != Qt::Key_Space)
        return label;
    const QString name = QKeySequence(key).toString(QKeySequence::NativeText);
    // Only the key's name at the end is exchanged, so the modifiers stay: "Ctrl+Space" becomes
    // "Ctrl+" and the glyph U+2423.
    if (label.endsWith(name))
        label = label.left(label.size() - name.size()) + QChar(key == Qt::Key_Enter ? 0x2324 : 0x2423);
    return label;
}

QAction* CommandMenus::AddItem(QMenu* menu, const std::string& text, int32_t command, const QKeySequence& shortcut) {
    QAction* action = menu->addAction(QString::fromStdString(text));
    action->setData(command);
    if (!shortcut.isEmpty()) {
        const QKeyCombination keys = shortcut[0];
        if (keys.key() == Qt::Key_Enter || keys.key() == Qt::Key_Space) {
            // Shown with the key's glyph; Enter also answers the Return key,
            // which stands for it on keyboards without a keypad.
            QList<QKeySequence> all{shortcut};
            if (keys.key() == Qt::Key_Enter)
                all << QKeySequence(QKeyCombination(keys.keyboardModifiers(), Qt::Key_Return));
            action->setShortcuts(all);
            // A menu shows text after a tab in its shortcut column, in place of the label Qt would
            // make.
            action->setText(action->text() + QLatin1Char('\t') + ShortcutLabel(shortcut));
        } else {
            action->setShortcut(shortcut);
        }
    }
    // The lambda holds this, so the CommandMenus object must outlive its actions.
    QObject::connect(action, &QAction::triggered, action, [this, command] { Choose(command); });
    // A second item with the same command takes over the entry, and Find and Update then reach
    // only the newer one.
    fItems[command] = action;
    return action;
}

QAction* CommandMenus::Find(int32_t command) const {
    const auto it = fItems.find(command);
    return it == fItems.end() ? nullptr : it->second;
}

void CommandMenus::Update() {
    // A fresh enabler each time, so nothing enabled in an earlier round carries over.
    CommandEnabler enabler;
    if (TApplication* app = TApplication::Get())
        app->SetupMenus(enabler);
    for (auto& [command, action] : fItems)
        action->setEnabled(enabler.IsEnabled(command));
}

bool CommandMenus::IsEnabled(int32_t command) const {
    CommandEnabler enabler;
    if (TApplication* app = TApplication::Get())
        app->SetupMenus(enabler);
    return enabler.IsEnabled(command);
}

bool CommandMenus::Choose(int32_t command) {
    TApplication* app = TApplication::Get();
    // Needed because a shortcut can fire while its menu is closed and its item was left enabled.
    if (app == nullptr || !IsEnabled(command))
        return false;
    return app->DispatchMenuCommand(command);
}

}  // namespace kiv::qt
