// The KiV program: makes the window system's application, registers the
// shell's view classes, runs the launch, opens the documents named on the
// command line (or a new drawing), runs the event loop, then the exit.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <vector>

#include "application/AtLaunch.h"
#include "application/TApplicationKiV.h"
#include "exchange/EchangeAtLaunch.h"
#include "interface/InterfaceAtLaunch.h"
#include "tools/OutilsAtLaunch.h"
#include "views/TDessinDevice.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    QApplication::setApplicationName("KiV");
    QApplication::setDesktopFileName("kiv");
    // The last document closed quits; palettes alone keep nothing open.
    QApplication::setQuitOnLastWindowClosed(false);

    InitUClassesKiV();
    // The dialog controls' classes, before any window is made.
    TInterface_AtLaunch();
    TDessinDevice::InitDessinSystem();
    if (TKivDoc_AtLaunch() != 0) {
        QMessageBox::critical(nullptr, "KiV",
                              QString("KiV cannot start.\n\n%1").arg(QString::fromUtf8(TKivDoc_LaunchFailure())));
        TKivDoc_AtExit();
        TDessinDevice::ReleaseDessinSystem();
        return 1;
    }
    // The tools sit above the application: their factory and command
    // handlers are installed once the document launch has run.
    TOutils_AtLaunch();
    // The exports and the text-style file, above the tools.
    TEchange_AtLaunch();
    int code = 0;
    {
        TApplicationKiV application;
        std::vector<std::filesystem::path> files;
        for (const QString& a : QApplication::arguments().mid(1))
            if (!a.startsWith('-'))
                files.emplace_back(a.toStdString());
        QTimer::singleShot(0, &qt, [&application, files] {
            if (files.empty() || application.OuvrirDocuments(files) == 0)
                application.NewDocument(kCmdNouveau);
        });
        QTimer idle;
        QObject::connect(&idle, &QTimer::timeout, &qt, [&application] { application.Idle(); });
        idle.start(100);
        code = QApplication::exec();
    }
    TEchange_AtExit();
    TOutils_AtExit();
    TKivDoc_AtExit();
    TDessinDevice::ReleaseDessinSystem();
    return code;
}
