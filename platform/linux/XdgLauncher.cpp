#include "platform/linux/XdgLauncher.h"

#include "core/Log.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <unistd.h>

namespace tavrin {

namespace {

/// xdg-open's exit status as an answer: 3 is its "no method available for opening".
OpenResult openerAnswer(int code, QProcess::ExitStatus status)
{
    constexpr int NoMethodAvailable = 3;
    if (status != QProcess::NormalExit)
        return {OpenResult::Failed, -1};
    if (code == 0)
        return {OpenResult::Opened, 0};
    if (code == NoMethodAvailable)
        return {OpenResult::NoHandler, code};
    return {OpenResult::Failed, code};
}

} // namespace

void XdgLauncher::openFile(const QString& path, const QString& folder, std::function<void(OpenResult)> done)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        done({OpenResult::Missing, 0});
        return;
    }
    // An absolute path never begins with "-", so the opener cannot take it for an option.
    start(file.absoluteFilePath(), folder, std::move(done));
}

void XdgLauncher::openLink(const QString& link, const QString& folder, std::function<void(OpenResult)> done)
{
    // A link begins with its scheme; anything else could be taken for an option or a file.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || link.startsWith(u'-')) {
        qCWarning(lcTasks) << "Not a link to open:" << link;
        done({OpenResult::Failed, 0});
        return;
    }
    start(link, folder, std::move(done));
}

void XdgLauncher::start(const QString& target, const QString& folder, std::function<void(OpenResult)> done)
{
    // No parent and no deletion while it runs: destroying a QProcess kills its program, and an
    // opener that waits for the application it started must outlive us.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    process->setWorkingDirectory(folder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Its own session, as a detached start would give: the terminal's signals are not its own.
    process->setChildProcessModifier([] { ::setsid(); });
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, done = std::move(done)](OpenResult result) {
        if (*answered)
            return;
        *answered = true;
        done(result);
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         qCWarning(lcTasks) << "Cannot start the opener" << process->program() << ":"
                                            << process->errorString();
                         answer({OpenResult::NoOpener, 0});
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int code, QProcess::ExitStatus status) {
                         answer(openerAnswer(code, status));
                         process->deleteLater();
                     });
    QTimer::singleShot(answerWithinMs, process, [answer] { answer({OpenResult::Opened, 0}); });
    process->start();
}

} // namespace tavrin
