#pragma once

#include "lists/FilePicker.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace tavrin {

struct Options;

/// Shows the open dialog (one file or several) or the save dialog, modal to \a owner, with
/// the filters of \a filter (a text of the "description|patterns|..." form) and the first one
/// chosen. On confirmation \a paths is replaced by the full paths in the dialog's order and the
/// result is true; on cancel it stays as it was. With \a resolveShortcuts a chosen shortcut
/// gives its target (in the save dialog only a symbolic link, so that a launcher's program is
/// never overwritten); otherwise the shortcut itself. The save dialog asks before it lets an
/// existing file be chosen. The dialog starts in \a startFolder, or in the home folder when
/// that is empty or no folder.
bool ShowFileDialog(QWidget* owner, FileDialogMode mode, const QString& filter, QStringList& paths,
                    bool resolveShortcuts, const QString& startFolder = {});

/// Shows the colour dialog, modal to \a owner, starting from \a colour (0x00BBGGRR, red in the
/// low byte, as the settings keep colours). On confirmation \a colour takes the choice and the
/// result is true. Custom colours start empty every time.
bool ShowColorDialog(QWidget* owner, quint32& colour);

/// The file dialogs for a list window.
class QtFilePicker final : public FilePicker {
public:
    /// The save dialog starts in \a listFolder, the others in the home folder.
    QtFilePicker(QWidget* owner, const Options& options, QString listFolder = {})
        : m_owner(owner), m_options(options), m_listFolder(std::move(listFolder))
    {
    }

    bool pickFiles(FileDialogMode mode, int filterId, QStringList& paths) override;

private:
    QWidget* m_owner;
    const Options& m_options;
    QString m_listFolder;
};

} // namespace tavrin
