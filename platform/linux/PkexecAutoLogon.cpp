/*
 * Reads and changes the display manager's automatic log-on. Reading is done directly: detect the
 * display manager under root, read its configuration file (at most 1 MiB) and compare its
 * auto-login user. Changing runs the helper program through pkexec with "on" or "off" and the
 * user, waits for it without blocking the user interface, and turns its exit code into an
 * ActionResult with a localized message.
 */
#include "platform/linux/PkexecAutoLogon.h"

#include "core/FileIo.h"
#include "core/Log.h"
#include "core/StringTable.h"
#include "platform/linux/DisplayManagerConfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <pwd.h>
#include <unistd.h>

namespace tavrin {

namespace {

using namespace autologin;

constexpr int PkexecDismissed = 126; // the user cancelled the question
constexpr int PkexecNotAuthorized = 127;
constexpr qint64 MaxConfigBytes = qint64(1024) * 1024;

} // namespace

bool PkexecAutoLogon::supported() const
{
    return detectDisplayManager(QFile::encodeName(root).toStdString()) != DisplayManager::None;
}

QString PkexecAutoLogon::ownUser() const
{
    const passwd* entry = ::getpwuid(::getuid());
    // Empty when the uid has no passwd entry or the entry has no name.
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

bool PkexecAutoLogon::isOn(const QString& user) const
{
    const std::string base = QFile::encodeName(root).toStdString();
    const DisplayManager manager = detectDisplayManager(base);
    // An empty user never counts as on, so an empty auto-login name read from the file cannot
    // match it.
    if (manager == DisplayManager::None || user.isEmpty())
        return false;
    const FileRead read =
        readRegularFile(QFile::decodeName(configPath(manager, base).c_str()), MaxConfigBytes);
    // Any read status other than Ok counts as off.
    if (read.status != FileReadStatus::Ok)
        return false;
    return autoLoginUser(manager, read.content.toStdString()) == user.toLocal8Bit().toStdString();
}

QString PkexecAutoLogon::helperPath() const
{
    if (!helper.isEmpty())
        return helper;
    // Installed: bin/tavrin and libexec/tavrin/tavrin-autologin under one prefix, the path
    // polkit's action names. In the build tree: beside the executable.
    const QString folder = QCoreApplication::applicationDirPath();
    const QString installed = folder + QStringLiteral("/" TAVRIN_HELPER_FROM_BINDIR "/tavrin-autologin");
    // canonicalFilePath resolves the relative steps and symbolic links, so pkexec is handed the
    // resolved path of the installed helper.
    if (QFileInfo(installed).isExecutable())
        return QFileInfo(installed).canonicalFilePath();
    return folder + QStringLiteral("/tavrin-autologin");
}

ActionResult PkexecAutoLogon::set(bool on, const QString& user)
{
    if (!supported())
        return ActionResult::failure(LoadResText(Text::AutoLogonNoDisplayManager));
    const QString program = helperPath();
    if (!QFileInfo(program).isExecutable())
        return ActionResult::failure(LoadResText(Text::AutoLogonHelperMissing).arg(program));
    QProcess process;
    process.setProgram(pkexec);
    process.setArguments({program, on ? QStringLiteral("on") : QStringLiteral("off"), user});
    // Standard input is empty so the helper can never wait on terminal input; its standard output
    // is forwarded to the program's own.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // The question can wait for the user as long as they like: the windows keep painting meanwhile.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failure to start ends the wait here: then finished never comes, while other errors
    // such as a crash are followed by finished.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    // If start() failed at once the process is already NotRunning and the quit has already
    // happened, so loop.exec() would block; the wait is skipped instead.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    if (process.error() == QProcess::FailedToStart) {
        qCWarning(lcShell) << "Cannot start" << pkexec << ":" << process.errorString();
        return ActionResult::failure(LoadResText(Text::AutoLogonNoPkexec));
    }
    // A crash has no exit code and is reported as -1.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    qCInfo(lcShell) << "Automatic log-on helper ended with" << code;
    switch (code) {
    case ExitDone:
        return ActionResult::success();
    case PkexecDismissed:
    case PkexecNotAuthorized:
        return ActionResult::failure(LoadResText(Text::AutoLogonRefused));
    case ExitOtherUser:
        return ActionResult::failure(LoadResText(Text::AutoLogonOtherUser).arg(ownUser()));
    case ExitNoDisplayManager:
        return ActionResult::failure(LoadResText(Text::AutoLogonNoDisplayManager));
    case ExitFileFailed: {
        // The file is located the same way as in isOn, only to name it in the message.
        const std::string base = QFile::encodeName(root).toStdString();
        const QString file = QFile::decodeName(configPath(detectDisplayManager(base), base).c_str());
        return ActionResult::failure(LoadResText(Text::AutoLogonFileFailed).arg(file));
    }
    default:
        return ActionResult::failure(LoadResText(Text::AutoLogonFailed).arg(code));
    }
}

} // namespace tavrin
