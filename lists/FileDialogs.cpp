#include "lists/FileDialogs.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "lists/FileFilter.h"
#include "lists/FileUtils.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tavrin {

bool ShowFileDialog(QWidget* owner, FileDialogMode mode, const QString& filter, QStringList& paths,
                    bool resolveShortcuts, const QString& startFolder)
{
    // Always the same place to start, whatever an earlier dialog or another Qt program left.
    const QString folder =
        !startFolder.isEmpty() && QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    QFileDialog dialog(owner, QString(), folder);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setDirectory(folder);
    dialog.setHistory({});
    dialog.setAcceptMode(mode == FileDialogMode::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mode == FileDialogMode::OpenSeveral ? QFileDialog::ExistingFiles
                       : mode == FileDialogMode::OpenOne   ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    // The descriptions already name their patterns; the ones Qt would add are left out.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = parseFilterText(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;

    QStringList result;
    for (const QString& path : chosen) {
        if (mode == FileDialogMode::Save)
            result << (resolveShortcuts && QFileInfo(path).isSymbolicLink() ? ResolveShortcut(path) : path);
        else
            result << shortcutTargetIfAsked(path, resolveShortcuts, Qt::CaseInsensitive);
    }
    paths = result;
    return true;
}

bool ShowColorDialog(QWidget* owner, quint32& colour)
{
    // The custom colours are shared by every colour dialog of the process and Qt even keeps
    // them between runs; each dialog here starts with none.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(0, 0, 0));
    const QColor start(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    QColorDialog dialog(start, owner);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor chosen = dialog.selectedColor();
    colour = quint32(chosen.red()) | quint32(chosen.green()) << 8 | quint32(chosen.blue()) << 16;
    return true;
}

bool QtFilePicker::pickFiles(FileDialogMode mode, int filterId, QStringList& paths)
{
    // A list is exported beside the list files; files to add are looked for from home.
    const QString start = mode == FileDialogMode::Save ? m_listFolder : QString();
    return ShowFileDialog(m_owner, mode, LoadResText(filterId), paths, m_options.flag(OptResolveShortcuts),
                          start);
}

} // namespace tavrin
