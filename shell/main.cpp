#include "core/ProgramInfo.h"
#include "platform/linux/LinuxPlatform.h"
#include "shell/Application.h"
#include "shell/ProgramFolder.h"
#include "shell/QtUi.h"
#include "shell/SignalBridge.h"
#include "shell/Usage.h"
#include "shell/WindowFactory.h"
#include "timing/frmZhu.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QSettings>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Answered before any window system is needed, so they work without a display too.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto info = tavrin::infoText(arguments, QString::fromLatin1(tavrin::ProgramInfo::Version))) {
        std::fputs(info->toUtf8().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    tavrin::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    // The desktop matches the windows to the installed desktop file and its icon by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(tavrin::ProgramInfo::AppId));
    QApplication::setQuitOnLastWindowClosed(false);
    tavrin::installProgramStyle();

    const QString executable = QCoreApplication::applicationFilePath();
    // What Qt keeps of its own (the file dialog's history and view) stays in our folder.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, tavrin::resolveProgramFolder(executable));
    tavrin::LinuxPlatform backend;
    tavrin::Platform platform = backend.platform();
    tavrin::QtUi ui;
    tavrin::Application program(platform, ui, tavrin::resolveProgramFolder(executable),
                                tavrin::settingsFileName(executable));
    ui.setOwner(program.mainWindow());
    ui.opener = [&program](tavrin::Ui::Window window) { program.windows().openWindow(window); };

    // The end of a desktop session sends SIGTERM: save as the 退出 button would, then exit 0.
    tavrin::SignalBridge endSignals([&program](int) { program.endOnRequest(); });

    // The command line is one command, as typed after the program's name.
    program.startup(QCoreApplication::arguments().mid(1).join(u' '));
    if (program.isDone())
        return 0;
    return app.exec();
}
