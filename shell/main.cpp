#include "core/ProgramInfo.h"
#include "core/StringTable.h"
#include "platform/linux/DBusInstanceLink.h"
#include "platform/linux/LinuxPlatform.h"
#include "shell/Application.h"
#include "shell/ProgramFolder.h"
#include "shell/QtUi.h"
#include "shell/RemoteControl.h"
#include "shell/SignalBridge.h"
#include "shell/TrayAndHotkeys.h"
#include "shell/Usage.h"
#include "shell/WindowFactory.h"
#include "timing/frmZhu.h"
#include "widgets/WindowRules.h"

#include <QApplication>
#include <QSettings>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

/// A second start in the session: the running instance takes the command line (or brings its
/// window forward) and this one ends, with a status that tells a script whether it was taken.
/// Nothing when the other instance ended meanwhile and this one now serves the session.
std::optional<int> handOver(tavrin::InstanceLink& instance, const QString& commandLine)
{
    const tavrin::ActionResult handed = instance.handOver(commandLine);
    if (handed.ok)
        return 0;
    if (instance.claim() == tavrin::InstanceLink::Claim::First)
        return std::nullopt;
    const QString text = tavrin::LoadResText(tavrin::Text::HandOverFailed).arg(handed.error);
    std::fputs((text + u'\n').toUtf8().constData(), stderr);
    tavrin::QtUi().information(text);
    return 1;
}

} // namespace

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

    // The command line is one command, as typed after the program's name.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    tavrin::DBusInstanceLink instance;
    tavrin::InstanceLink::Claim claim = instance.claim();
    if (claim == tavrin::InstanceLink::Claim::Running) {
        if (const std::optional<int> status = handOver(instance, commandLine))
            return *status;
        claim = tavrin::InstanceLink::Claim::First;
    }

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

    tavrin::RemoteControl remote(program, instance, [&ui](QStringList* sink) { ui.captureInto(sink); });
    remote.applyCommandLine = [&program](const QString& line) { program.applyCommandLine(line); };
    remote.showMainWindow = [&program] { program.trayAndHotkeys().showMainWindow(); };
    remote.askPassword = [&program] { return program.askPassword(); };
    if (claim == tavrin::InstanceLink::Claim::First)
        instance.serve(remote);

    program.startup(commandLine);
    if (program.isDone())
        return 0;
    remote.setReady();
    return app.exec();
}
