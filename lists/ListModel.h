#pragma once

#include "lists/ListFile.h"

#include <QAbstractListModel>

namespace tavrin {

/// The entries of a list window, each with its checkbox, as the list view shows them.
class ListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    /// An empty list.
    explicit ListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The entries in list order.
    const QList<ListEntry>& entries() const { return m_entries; }
    /// The texts of the checked entries, in list order.
    QStringList checkedTexts() const;

    /// Appends \a entry at the end.
    void append(const ListEntry& entry);
    /// Appends several entries at the end.
    void append(const QList<ListEntry>& entries);
    /// Gives entry \a row the text \a text; its checkbox stays as it was.
    void setText(int row, const QString& text);
    /// Checks or unchecks entry \a row.
    void setChecked(int row, bool checked);
    /// Checks or unchecks every entry.
    void setAllChecked(bool checked);
    /// Removes every entry whose checked state is \a checked.
    void removeWhere(bool checked);
    /// Removes every entry.
    void clear();

private:
    QList<ListEntry> m_entries;
};

} // namespace tavrin
