/*
 * Opens the program's help page with the desktop's opener, first copying it from the program's
 * resources into the program folder if it is not there yet. Opening is asynchronous, and a failure
 * is logged and told to the user.
 */
#include "shell/HelpPage.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "platform/Launcher.h"
#include "tasks/TaskExecutor.h"

#include <QFile>
#include <QPointer>

namespace tavrin {

namespace {
const QString HelpFileName = QStringLiteral("help.html");
} // namespace

HelpPage::HelpPage(Launcher& launcher, Ui& ui, QString programFolder)
    : m_launcher(launcher), m_ui(ui), m_programFolder(std::move(programFolder))
{
}

void HelpPage::show()
{
    const QString path = m_programFolder + HelpFileName;
    // The page ships inside the program and is put beside the settings on first use.
    if (!QFile::exists(path)) {
        // A failed copy is only logged; the open below still runs and its failure is reported in
        // turn.
        if (!QFile::copy(QStringLiteral(":/tavrin/help.html"), path))
            qCWarning(lcShell) << "Cannot put the help page in" << path;
        // Makes the copied file writable by its owner, so it can later be replaced or removed.
        QFile::setPermissions(path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The callback may run after this object is gone: the warning is logged either way, but the
    // message is shown only while the page object still exists.
    QPointer<HelpPage> self(this);
    m_launcher.openFile(path, m_programFolder, [self, path](OpenResult result) {
        if (result.status != OpenResult::Opened)
            qCWarning(lcShell) << "Cannot open the help page" << path << ": status" << result.status
                               << "exit code" << result.exitCode;
        if (self && result.status != OpenResult::Opened)
            self->m_ui.information(
                LoadResText(Text::HelpNotOpened).arg(path, TaskExecutor::openFailureText(result)));
    });
}

} // namespace tavrin
