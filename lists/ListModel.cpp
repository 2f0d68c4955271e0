/*
 * Holds a window's entries as a flat Qt list model. The view reads text and check state through
 * data, and a click on a checkbox comes back through setData. The window's buttons change the list
 * through the editing methods, and each of them sends the matching model signals so the view stays
 * in step.
 */
#include "lists/ListModel.h"

#include "lists/ListChecks.h"

namespace tavrin {

ListModel::ListModel(QObject* parent) : QAbstractListModel(parent) {}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a row is being asked for its children; the list is flat, so the answer
    // is 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const ListEntry& entry = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.text;
    case Qt::CheckStateRole:
        return entry.checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the checkbox can be changed from the view: text edits are refused here, and flags
    // offers no ItemIsEditable.
    if (!index.isValid() || index.row() >= m_entries.size() || role != Qt::CheckStateRole)
        return false;
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QStringList ListModel::checkedTexts() const
{
    return tavrin::checkedTexts(m_entries);
}

void ListModel::append(const ListEntry& entry)
{
    append(QList<ListEntry>{entry});
}

void ListModel::append(const QList<ListEntry>& entries)
{
    // An empty append returns early, because an insert whose last row lies before its first would
    // be invalid.
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_entries << entries;
    endInsertRows();
}

void ListModel::setText(int row, const QString& text)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries[row].text = text;
    emit dataChanged(index(row), index(row), {Qt::DisplayRole, Qt::EditRole});
}

void ListModel::setChecked(int row, bool checked)
{
    // An unchanged state sends no dataChanged, so setAllChecked signals only the rows that
    // actually change.
    if (row < 0 || row >= m_entries.size() || m_entries[row].checked == checked)
        return;
    m_entries[row].checked = checked;
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
}

void ListModel::setAllChecked(bool checked)
{
    for (int row = 0; row < m_entries.size(); ++row)
        setChecked(row, checked);
}

void ListModel::removeWhere(bool checked)
{
    // Rows are removed from the end, so each removal leaves the rows still to be visited at their
    // indices.
    for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
        if (m_entries[row].checked != checked)
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
    }
}

void ListModel::clear()
{
    if (m_entries.isEmpty())
        return;
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

} // namespace tavrin
