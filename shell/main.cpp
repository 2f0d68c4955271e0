#include "platform/linux/LinuxPlatform.h"
#include "shell/Application.h"
#include "shell/ProgramFolder.h"
#include "shell/QtUi.h"
#include "shell/SignalBridge.h"
#include "timing/frmZhu.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString executable = QCoreApplication::applicationFilePath();
    tavrin::LinuxPlatform backend;
    tavrin::Platform platform = backend.platform();
    tavrin::QtUi ui;
    tavrin::Application program(platform, ui, tavrin::resolveProgramFolder(executable),
                                tavrin::settingsFileName(executable));
    ui.setOwner(program.mainWindow());
    ui.opener = [&program](tavrin::Ui::Window window) { program.openWindow(window); };

    // The end of a desktop session sends SIGTERM: save as the 退出 button would, then exit 0.
    tavrin::SignalBridge endSignals([&program](int) { program.endOnRequest(); });

    // The command line is one command, as typed after the program's name.
    program.startup(QCoreApplication::arguments().mid(1).join(u' '));
    if (program.isUnloaded())
        return 0;
    return app.exec();
}
