#pragma once

#include "lists/ListFile.h"
#include "timing/ScheduleTick.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tavrin {

class Ui;

/// One entry's date-and-time pattern and task, read from its 16-character TaskCode. Each
/// two-digit field is the position in the window's list, whose item 0 means "every".
struct TaskCode {
    int year = 0; ///< 0 for "----" (every year)
    int month = 0;
    int day = 0;  ///< 1 to 31 the day of the month, 32 to 38 Monday to Sunday
    int hour = 0; ///< hour + 1
    int minute = 0;
    int second = 0;
    int task = 0;

    /// Nothing when \a code is not 16 characters of the right form.
    static std::optional<TaskCode> parse(const QString& code);
    QString text() const;

    /// Whether every field but the second matches \a now.
    bool matchesMinute(const QDateTime& now) const;
    /// Whether the entry fires in a tick answering for \a tick.
    bool fires(const ScheduleTick& tick) const;
    /// The last moment the code can match; nothing for a code of every year.
    std::optional<QDateTime> latestMoment() const;
};

/// True when none of \a codes can match at any second after \a now (codes that cannot be
/// read never match).
bool AllEntriesPast(const QStringList& codes, const QDateTime& now);

/// An entry of the schedule: its text (ending in its TaskCode), checked state and number.
struct ScheduleEntry {
    QString text;
    bool checked = true;
    int number = 0;

    QString code() const { return text.right(16); }
    friend bool operator==(const ScheduleEntry&, const ScheduleEntry&) = default;
};

/// Whether \a code has a TaskCode's form: 16 ASCII digits, or "----" and 12 digits. Only such a
/// code may name a per-entry file; the schedule file may hold anything.
bool isTaskCodeForm(const QString& code);
/// Whether \a name is a code of that form, alone or with "-" and a 5-digit number.
bool isEntryFileName(const QString& name);

/// Task kinds that carry a list of their own: 锁定, 关闭程序, 打开文件, 文字提示.
bool hasEntryList(int kind);
/// "CODE-NNNNN".
QString entryFileName(const QString& code, int number);

/// The schedule file's lines: flag, number in 5 digits, entry text; GBK, CR LF.
QList<ScheduleEntry> parseScheduleFile(const QByteArray& content);
QByteArray formatScheduleFile(const QList<ScheduleEntry>& entries);
/// Reads the schedule file at \a path; a missing file or folder is an empty list.
QList<ScheduleEntry> loadScheduleFile(const QString& path);

/// Where the schedule lives below the program folder (ending in "/").
struct ScheduleFolders {
    QString programFolder;
    /// The working folder's name inside the schedule folder: "temp", or a name of this
    /// instance's own while another instance has the schedule window open.
    QString workingName = QStringLiteral("temp");

    static QString name(); ///< "定时多次(高级)"
    QString scheduleFile() const { return programFolder + name() + QStringLiteral(".txt"); }
    QString scheduleFolder() const { return programFolder + name() + u'/'; }
    QString workingFolder() const { return scheduleFolder() + workingName + u'/'; }
};

/// Fills \a list from the per-entry file \a name (a TaskCode, or a code, "-" and number),
/// looked for in the working folder, then in the schedule folder; the task's starting items
/// when neither holds it or the file is empty.
void LoadEntryList(QStringList& list, const QString& name, const ScheduleFolders& folders);

/// What one TmrTask3 tick fired.
struct FiredEntries {
    /// One flag per task kind.
    std::array<bool, 12> kinds{};
    /// Entries with a list of their own, in list order (code and number).
    std::vector<std::pair<QString, int>> listEntries;
    bool any = false;
};

/// The codes and numbers of the checked entries, fixed when a run starts.
class AdvancedRun {
public:
    void set(const QStringList& codes, const std::vector<int>& numbers);
    void clear();
    bool isEmpty() const { return m_codes.isEmpty(); }
    const QStringList& codes() const { return m_codes; }
    bool allPast(const QDateTime& now) const;
    FiredEntries fire(const ScheduleTick& tick) const;

private:
    QStringList m_codes;
    std::vector<int> m_numbers;
    std::vector<std::optional<TaskCode>> m_parsed;
};

} // namespace tavrin
