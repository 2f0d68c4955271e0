/*
 * The model behind a list window fills a ListModel either from the schedule entry's EntryList or
 * from the kind's list file in the program folder, and writes it back the same way. The button
 * operations edit that list and emit extentNeeded when an entry's text may have changed width.
 * m_current is the row replace works on, and it is kept in step with row removals and resets.
 * m_fileRead is set by load and by a successful store, and it decides whether a later store to the
 * file is refused or must first be confirmed.
 */
#include "lists/ListWindowModel.h"

#include "core/Log.h"
#include "core/Options.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/FilePicker.h"
#include "lists/FileUtils.h"
#include "lists/ListChecks.h"
#include "lists/ListContext.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin {

namespace {

constexpr int AnyFileFilter = Text::AllFilesFilter;

} // namespace

ListWindowModel::ListWindowModel(ListKind kind, ListContext& lists, const Options& options, Ui& ui,
                                 FilePicker& picker, QObject* parent)
    : QObject(parent), m_kind(kind), m_lists(lists), m_options(options), m_ui(ui), m_picker(picker)
{
    // The picked entry follows its row; once deleted, nothing is picked.
    connect(&m_list, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        // For example, if rows 2 to 4 are removed (three rows), a current row of 7 becomes 4, a
        // current row of 3 falls inside the removed range and becomes -1, and a current row of 1
        // is left as it is.
        if (m_current > last)
            m_current -= last - first + 1;
        else if (m_current >= first)
            m_current = -1;
    });
    // After a reset no row index from before still names the same entry.
    connect(&m_list, &QAbstractItemModel::modelReset, this, [this] { m_current = -1; });
}

QString ListWindowModel::listFilePath() const
{
    return m_lists.programFolder + listFileName(m_kind);
}

bool ListWindowModel::inEntryMode() const
{
    return usesEntryList(m_kind, m_lists);
}

void ListWindowModel::load()
{
    m_list.clear();
    m_current = -1;
    // In entry mode m_fileRead stays Missing; store then goes through EntryList and never consults
    // it.
    m_fileRead = ListFileRead::Missing;
    if (inEntryMode()) {
        // The address of m_interval goes along so the entry's interval can be read together with
        // its items.
        m_list.append(entriesOf(m_kind, m_lists, &m_interval));
    } else {
        m_list.append(loadListEntries(m_kind, m_lists, &m_fileRead));
        // A file that fails to read says so when the user stores; the rest say so now.
        if (m_fileRead != ListFileRead::Failed) {
            // A message appears only when listReadText has something to say for this read state;
            // an empty text means the read needs no remark.
            if (const QString text = listReadText(listFilePath(), m_fileRead); !text.isEmpty())
                m_ui.information(text);
        }
    }
    // Emitted after every load, so the window measures the widest entry of what was just loaded.
    emit extentNeeded();
}

bool ListWindowModel::store()
{
    if (!inEntryMode())
        return storeToFile();
    // An empty list leaves the schedule entry's previous list in place.
    if (m_list.rowCount() == 0)
        return false;
    // Each entry becomes one item; for lock pictures the interval index comes last, so two
    // pictures with interval index 4 give three items, the last being "4".
    QStringList items;
    for (const ListEntry& entry : m_list.entries())
        items << formatEntryItem(entry);
    if (m_kind == ListKind::LockPictures)
        items << QString::number(m_interval);
    m_lists.EntryList = items;
    // Marks that EntryList now holds a stored list.
    m_lists.EntryListSaved = true;
    return true;
}

bool ListWindowModel::storeToFile()
{
    const QString path = listFilePath();
    const QFileInfo info(path);
    // What could not be read was never shown, so writing the list would throw it away.
    if (listFileRefused(m_fileRead) && (info.exists() || info.isSymLink())) {
        qCWarning(lcLists) << "Not storing the list in" << path << ": the file could not be read before";
        // A Failed read gets the not-saved-because-unreadable text; the other refused states
        // repeat the message from reading.
        m_ui.information(m_fileRead == ListFileRead::Failed
                             ? listWriteFailedText(path, LoadResText(Text::ListNotSavedUnreadable))
                             : listReadText(path, m_fileRead));
        return false;
    }
    // The characters shown as U+FFFD are lost for good once the file is replaced.
    if (m_fileRead == ListFileRead::Undecodable && info.exists() &&
        !m_ui.askYesNo(LoadResText(Text::ListFileUnknownCharacters).arg(QDir::toNativeSeparators(path))))
        return false;
    QString error;
    switch (storeListFile(path, m_list.entries(), m_ui, &error)) {
    case ListFileStore::Stored:
        // The file now matches the list, so later stores neither refuse nor ask again.
        m_fileRead = ListFileRead::Read;
        return true;
    case ListFileStore::Declined:
        return false;
    case ListFileStore::Failed:
        m_ui.information(listWriteFailedText(path, error));
        return false;
    }
    // Reached only if storeListFile returns a value outside the three handled above.
    return false;
}

bool ListWindowModel::refuseLineBreak(const QString& text)
{
    if (!hasLineBreak(text))
        return false;
    // Returns true after telling the user, so callers skip that text.
    m_ui.information(lineBreakRefusedText(text));
    return true;
}

void ListWindowModel::add()
{
    QStringList paths;
    if (!m_picker.pickFiles(FileDialogMode::OpenSeveral, listKindInfo(m_kind).filterId, paths))
        return;
    // Each path is checked on its own: one with a line break is reported and skipped, and the rest
    // are still appended.
    for (const QString& path : std::as_const(paths)) {
        if (!refuseLineBreak(path))
            m_list.append(ListEntry{path, true});
    }
    emit extentNeeded();
}

void ListWindowModel::replace()
{
    // The row is checked before the dialog opens, so no dialog is shown when there is nothing to
    // replace.
    if (m_current < 0 || m_current >= m_list.rowCount())
        return;
    QStringList paths;
    if (!m_picker.pickFiles(FileDialogMode::OpenOne, listKindInfo(m_kind).filterId, paths) ||
        paths.isEmpty() || refuseLineBreak(paths.front()))
        return;
    m_list.setText(m_current, paths.front());
    emit extentNeeded();
}

void ListWindowModel::addText(const QString& text)
{
    // Whitespace-only text trims to empty and adds nothing.
    const QString name = text.trimmed();
    if (name.isEmpty() || refuseLineBreak(name))
        return;
    m_list.append(ListEntry{name, true});
    emit extentNeeded();
}

void ListWindowModel::replaceText(const QString& text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || m_current < 0 || m_current >= m_list.rowCount() || refuseLineBreak(name))
        return;
    m_list.setText(m_current, name);
    emit extentNeeded();
}

void ListWindowModel::deleteUnchecked()
{
    // removeWhere(false) removes the entries whose check state is false.
    m_list.removeWhere(false);
}

void ListWindowModel::deleteChecked()
{
    m_list.removeWhere(true);
}

void ListWindowModel::clearList()
{
    m_list.clear();
    emit extentNeeded();
}

void ListWindowModel::exportList()
{
    // An empty list gets a message instead of a save dialog.
    if (m_list.rowCount() == 0) {
        m_ui.information(LoadResText(Text::NothingToExport));
        return;
    }
    QStringList paths;
    if (!m_picker.pickFiles(FileDialogMode::Save, AnyFileFilter, paths) || paths.isEmpty())
        return;
    const QString target = paths.front();
    // The user confirmed replacing it; a read-only one goes as well.
    if (QFileInfo(target).isFile() && !FileOperation(FoDelete, target))
        qCWarning(lcLists) << "Cannot delete" << target << "before exporting to it";
    QString error;
    if (!writeListFile(target, m_list.entries(), &error))
        m_ui.information(listWriteFailedText(target, error));
}

void ListWindowModel::importList()
{
    QStringList paths;
    if (!m_picker.pickFiles(FileDialogMode::OpenOne, AnyFileFilter, paths) || paths.isEmpty())
        return;
    QList<ListEntry> entries;
    const ListFileRead read = LoadListFile(paths.front(), entries);
    // The entries that were read are appended even when a message about the read is shown.
    if (const QString text = listReadText(paths.front(), read); !text.isEmpty())
        m_ui.information(text);
    m_list.append(entries);
    emit extentNeeded();
}

void ListWindowModel::checkAll(bool checked)
{
    m_list.setAllChecked(checked);
}

int ListWindowModel::dropFiles(const QStringList& paths)
{
    const ListKindInfo& info = listKindInfo(m_kind);
    // Kinds that take no drops add nothing and return 0.
    if (!info.acceptsDrops)
        return 0;
    int added = 0;
    for (const QString& dropped : paths) {
        // A shortcut is replaced by its target only when that option is on.
        const QString path =
            shortcutTargetIfAsked(dropped, m_options.flag(OptResolveShortcuts), Qt::CaseInsensitive);
        if (refuseLineBreak(path))
            continue;
        // The first path that is not acceptable ends the loop with one message: dropping a, then
        // an unacceptable b, then c adds only a and returns 1, whereas a path with a line break is
        // only skipped.
        if (!acceptsDroppedPath(m_kind, path)) {
            if (info.dropMessageId)
                m_ui.information(LoadResText(info.dropMessageId));
            break;
        }
        m_list.append(ListEntry{path, true});
        ++added;
        emit extentNeeded();
    }
    return added;
}

} // namespace tavrin
