#pragma once

#include "lists/ListChecks.h"
#include "lists/ListFile.h"
#include "lists/ListKinds.h"
#include "lists/ListModel.h"

#include <QObject>

namespace tavrin {

class FilePicker;
class Ui;
struct ListContext;
struct Options;

/// What a list window does, without the window: loading, storing and the list buttons.
class ListWindowModel final : public QObject {
    Q_OBJECT
public:
    /// A model of the \a kind list; nothing is loaded until load().
    ListWindowModel(ListKind kind, ListContext& lists, const Options& options, Ui& ui, FilePicker& picker,
                    QObject* parent = nullptr);

    /// Which of the four lists this is.
    ListKind kind() const { return m_kind; }
    /// The entries, as the window's list shows them.
    ListModel& list() { return m_list; }
    const ListModel& list() const { return m_list; }

    /// The entry 替换 works on (the one that last had the focus); -1 for none.
    int current() const { return m_current; }
    /// Follows the list's current entry.
    void setCurrent(int row) { m_current = row; }

    /// The lock-pictures interval: the index of its list "1" to "60" (seconds).
    int interval() const { return m_interval; }
    /// Follows the interval list.
    void setInterval(int index) { m_interval = index; }

    /// The list file in the program folder.
    QString listFilePath() const;
    /// Whether loading and storing go through EntryList (read anew at every call).
    bool inEntryMode() const;

    /// Fills the list from EntryList or from the list file.
    void load();
    /// 确定 and 应用: stores the list into its file, or into EntryList in entry mode (where an
    /// empty list stores nothing). False when nothing was stored.
    bool store();

    /// 添加 with the file dialog: appends the chosen files as checked entries.
    void add();
    /// 替换 with the file dialog: the current entry takes the chosen path.
    void replace();
    /// 添加 of the close-programs window: appends \a text, trimmed, as a checked entry.
    void addText(const QString& text);
    /// 替换 of the close-programs window: the current entry takes \a text, trimmed.
    void replaceText(const QString& text);
    /// 删除未选.
    void deleteUnchecked();
    /// 删除已选.
    void deleteChecked();
    /// 清空.
    void clearList();
    /// 导出: writes the list to a file the user chooses.
    void exportList();
    /// 导入: appends the entries of a list file the user chooses.
    void importList();
    /// 全部选中 (true) and 取消全部选中 (false).
    void checkAll(bool checked);
    /// Files dropped on the list, in the order given; returns how many were added.
    int dropFiles(const QStringList& paths);

signals:
    /// The widest entry may have changed: the list's sideways extent is to be measured again.
    void extentNeeded();

private:
    bool storeToFile();

    ListKind m_kind;
    ListContext& m_lists;
    const Options& m_options;
    Ui& m_ui;
    FilePicker& m_picker;
    ListModel m_list;
    int m_current = -1;
    int m_interval = 0;
    bool refuseLineBreak(const QString& text);

    ListFileRead m_fileRead = ListFileRead::Missing;
};

} // namespace tavrin
