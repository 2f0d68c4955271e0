#pragma once

#include "timing/AdvancedSchedule.h"
#include "timing/ScheduleStore.h"

#include <QLockFile>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace tavrin {

class SettingsFile;
class Ui;
struct ListContext;

/// The advanced schedule window's content without a screen: the entries, the combo boxes,
/// the TaskCode they describe and the working folder of per-entry lists.
class ScheduleEditor {
public:
    static constexpr int ComboCount = 7;
    /// The combo boxes, Cbo(0) to Cbo(6).
    enum ComboIndex : int {
        CboYear = 0,
        CboMonth = 1,
        CboDay = 2,
        CboHour = 3,
        CboMinute = 4,
        CboSecond = 5,
        CboTask = 6,
    };

    ScheduleEditor(SettingsFile& settings, ListContext& lists, Ui& ui, const QDateTime& now);
    ~ScheduleEditor();

    /// Number and text of the items of Cbo(k) (Cbo(0): "每年", then 2000 to 2100).
    static int comboCount(int k);
    static QString comboText(int k, int index);

    // The combo boxes. Cbo(0) is edited as text; the others by index.
    const QString& yearText() const { return m_yearText; }
    /// An edit of the year box: checks it (message 141 once) and updates the code.
    void setYearText(const QString& text);
    int combo(int k) const { return m_cbo[k]; }
    void setCombo(int k, int index);
    const QString& taskCode() const { return m_TaskCode; }
    /// "设置" is enabled for the tasks that carry a list.
    bool isSetUpEnabled() const { return m_setUpEnabled; }

    // The list
    QList<ScheduleEntry> entries;
    int currentEntry = -1;

    /// The entry text the combo boxes describe, ending in the TaskCode.
    QString entryText() const;
    void add();
    void replace();
    /// "设置": the working list of the current code through the task's list window in entry mode.
    void setUp();
    void presentDate(const QDateTime& now);
    /// Double click: the entry's code into the combo boxes.
    void loadEntry(int index);
    /// 确定 and 应用.
    void store();
    /// 导出 to \a path and 导入 from \a path (the chosen file).
    void exportTo(const QString& path);
    void importFrom(const QString& path);

    const ScheduleFolders& folders() const { return m_folders; }
    /// Opens the list window of a task kind modally (entry mode is on meanwhile).
    std::function<void(int kind)> openListWindow;
    /// Where random numbers come from (tests fix them).
    std::function<int()> random;
    /// Called after each step of a store (tests stop the program there).
    StoreStepHook storeStep;

private:
    void updateTaskCode();
    void prepareWorkingFolder();
    /// The schedule file to write at a store; nothing when the user keeps a read-only one.
    std::optional<QByteArray> scheduleFileToWrite();
    /// A working folder that someone removed meanwhile is filled again from the stored lists
    /// (false then).
    bool checkWorkingFolder();
    /// The store's work under the schedule's lock; the messages it has for the user.
    QStringList storeLocked(const std::optional<QByteArray>& file);
    QString workingList(const QString& code) const;
    QString entryFile(const QString& code, int number) const;

    SettingsFile& m_settings;
    ListContext& m_lists;
    Ui& m_ui;
    ScheduleFolders m_folders;
    std::unique_ptr<QLockFile> m_lock;
    QString m_yearText;
    std::array<int, ComboCount> m_cbo{};
    QString m_TaskCode;
    std::array<QString, 12> m_WorkingCodes;
    bool m_setUpEnabled = false;
};

} // namespace tavrin
