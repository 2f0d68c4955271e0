/*
 * Keeps the advanced schedule window's state, meaning the year text, the six indexed combo boxes,
 * the 16-character TaskCode they spell and the entry list, and mirrors it in a private working
 * folder of per-entry list files. The constructor first finishes any interrupted store, then
 * claims a working folder and fills it from the stored schedule folder. Edits, setUp and import
 * work only on that copy. store() commits it through commitScheduleStore, and the destructor
 * deletes it. Every touch of the schedule or working folders happens under the schedule file's
 * lock, which is never held across a dialog.
 */
#include "timing/ScheduleEditor.h"

#include "core/AtomicFile.h"
#include "core/FileIo.h"
#include "core/Gbk.h"
#include "core/Log.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "lists/ListContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

namespace tavrin {

namespace {

// Item counts per box, each being the "every" item plus the values comboText maps, for example 25
// hours: index 0 for every hour, then 1 to 24 showing 0 to 23. The 39 days are every day, 31 dates
// and 7 weekdays.
constexpr std::array<int, ScheduleEditor::ComboCount> Counts = {102, 13, 39, 25, 61, 61, 12};

QString blanks(qsizetype n)
{
    // Guards zero and negative widths, which entryText produces when a value is wider than its
    // column.
    return n > 0 ? QString(n, u' ') : QString();
}

QString two(int n)
{
    // Two zero-padded digits, so 7 becomes "07". Combo indexes past month never exceed 60, so each
    // part of the code stays two wide.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool isAllDigits(const QString& text)
{
    // Empty text counts as all digits; setYearText rejects empty text before calling this.
    for (QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return true;
}

// Copies the per-entry files (never folders named like one) from \a from into \a to.
void copyLists(const QString& from, const QString& to)
{
    const QFileInfoList files = QDir(from).entryInfoList({QStringLiteral("*.txt")}, QDir::Files);
    // Nothing is created when there is nothing to copy, so callers make the target folder
    // themselves afterwards.
    if (files.isEmpty())
        return;
    QDir().mkpath(to);
    for (const QFileInfo& f : files) {
        // An existing name would make the link or copy fail, so it is removed first.
        QFile::remove(to + f.fileName());
        linkOrCopy(f.absoluteFilePath(), to + f.fileName());
    }
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return writeFileAtomically(path, toGbk(text));
}

QString lockPath(const QString& folder)
{
    QString path = folder;
    // The lock sits beside the folder ("temp.lock") rather than inside it, so removing the folder
    // recursively leaves the lock alone.
    if (path.endsWith(u'/'))
        path.chop(1);
    return path + QStringLiteral(".lock");
}

} // namespace

ScheduleEditor::ScheduleEditor(SettingsFile& settings, ListContext& lists, Ui& ui, const QDateTime& now)
    : m_settings(settings), m_lists(lists), m_ui(ui), m_folders{lists.programFolder}
{
    // Uniform in 0 to 65535, the range add() searches for entry numbers.
    random = [] { return int(QRandomGenerator::global()->bounded(65536)); };

    // Used when the stored code is unusable: every year and month, today's date and the current
    // time as combo indexes (hour 9 is index 10), and task 0. Its 4+6×2 characters give 16.
    const QString fallback = QStringLiteral("----00") + two(now.date().day()) + two(now.time().hour() + 1) +
                             two(now.time().minute() + 1) + two(now.time().second() + 1) +
                             QStringLiteral("00");
    QString code = m_settings.read(Setting::ScheduleCode);
    // Sixteen characters is 4 for the year plus 2 each for the six indexed boxes, the form
    // updateTaskCode writes.
    if (code.size() != 16 || !TaskCode::parse(code))
        code = fallback;
    const TaskCode c = *TaskCode::parse(code);
    m_yearText = c.year == 0 ? comboText(CboYear, 0) : QString::number(c.year);
    // Slot 0 stays 0 because the year is kept as text. m_WorkingCodes starts empty, so the first
    // code change of each task kind renames nothing.
    m_cbo = {0, c.month, c.day, c.hour, c.minute, c.second, c.task};
    m_setUpEnabled = hasEntryList(c.task);
    m_TaskCode = code;

    // A store cut short elsewhere is finished or undone before anything is read.
    const FileLock lock(scheduleLockPath(m_folders));
    // Recovery runs before the working folder is chosen and before the entries are read, so both
    // see one whole schedule.
    recoverScheduleStore(m_folders);
    prepareWorkingFolder();
    entries = loadScheduleFile(m_folders.scheduleFile());
    // Runs after prepareWorkingFolder because that picks the folder name and empties the folder.
    copyLists(m_folders.scheduleFolder(), m_folders.workingFolder());
    // copyLists creates no folder when the schedule holds no lists.
    QDir().mkpath(m_folders.workingFolder());
}

ScheduleEditor::~ScheduleEditor()
{
    // A store of another instance moves the working folders for a moment.
    const FileLock lock(scheduleLockPath(m_folders));
    // The working folder is removed before its own lock is released, so no other instance claims
    // it half deleted. m_lock is empty when neither name could be locked.
    QDir(m_folders.workingFolder()).removeRecursively();
    if (m_lock)
        m_lock->unlock();
}

void ScheduleEditor::prepareWorkingFolder()
{
    // A working folder whose lock nobody holds was left by a crash.
    const QDir schedule(m_folders.scheduleFolder());
    // Any "temp" folder whose lock this instance can take is held by no running instance, so it is
    // deleted and the lock given back at once.
    for (const QFileInfo& f :
         schedule.entryInfoList({QStringLiteral("temp*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        QLockFile lock(lockPath(f.absoluteFilePath()));
        lock.setStaleLockTime(0);
        if (lock.tryLock(0)) {
            QDir(f.absoluteFilePath()).removeRecursively();
            lock.unlock();
        }
    }
    // The lock files live in the schedule folder, so it must exist before any tryLock below.
    if (!schedule.exists())
        QDir().mkpath(m_folders.scheduleFolder());
    // Another instance with the window open keeps "temp"; this one works beside it.
    for (const QString& name :
         {QStringLiteral("temp"), QStringLiteral("temp-%1").arg(QCoreApplication::applicationPid())}) {
        // The first name whose lock is won becomes the working folder. That lock stays held in
        // m_lock until the destructor.
        m_folders.workingName = name;
        auto lock = std::make_unique<QLockFile>(lockPath(m_folders.workingFolder()));
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            QDir(m_folders.workingFolder()).removeRecursively();
            return;
        }
    }
}

int ScheduleEditor::comboCount(int k)
{
    // Out-of-range boxes report no items.
    return k >= 0 && k < ComboCount ? Counts[k] : 0;
}

QString ScheduleEditor::comboText(int k, int index)
{
    // Index 0 of every box shows an "every" word: the first for the year and the rest, split at
    // '|', for month to second.
    static const QStringList every =
        QStringList{LoadResText(Text::EveryYear)} + LoadResText(Text::EveryPeriods).split(u'|');
    if (k == CboTask)
        return taskName(index);
    if (index == 0)
        return every[k];
    switch (k) {
    case CboYear:
        return QString::number(1999 + index);
    case CboDay:
        // Indexes 32 to 38 show weekday names. value() gives an empty string past the end of the
        // list.
        return index <= 31 ? QString::number(index)
                           : LoadResText(Text::Weekdays).split(u'|').value(index - 32);
    case CboHour:
    case CboMinute:
    case CboSecond:
        // Index 0 is "every", so index h+1 shows h, and 00:00:00 is indexes 1, 1, 1.
        return QString::number(index - 1);
    default:
        return QString::number(index);
    }
}

void ScheduleEditor::setYearText(const QString& text)
{
    const QString trimmed = text.trimmed();
    m_yearText = trimmed;
    // Empty text, or text equal to the "every year" item, means every year. Anything else must be
    // 1 to 4 digits and not zero, so "0012" passes and is coded as 0012.
    if (trimmed.isEmpty() || trimmed == comboText(CboYear, 0)) {
        m_yearText = comboText(CboYear, 0);
    } else if (trimmed.size() > 4 || !isAllDigits(trimmed) || trimmed.toInt() == 0) {
        m_ui.information(LoadResText(Text::EnterWholeNumberTo9999));
        m_yearText = comboText(CboYear, 0);
    }
    updateTaskCode();
}

void ScheduleEditor::setCombo(int k, int index)
{
    // The year box is edited only as text, and bad indexes are dropped silently with the code
    // unchanged.
    if (k < CboMonth || k >= ComboCount || index < 0 || index >= Counts[k])
        return;
    m_cbo[k] = index;
    if (k == CboTask)
        m_setUpEnabled = hasEntryList(index);
    updateTaskCode();
}

void ScheduleEditor::updateTaskCode()
{
    // Example: year 2024, month 3, day 15, hour index 10, minute 1, second 1, task 2 gives
    // "2024031510010102".
    const QString year = m_yearText == comboText(CboYear, 0)
                             ? QStringLiteral("----")
                             : QStringLiteral("%1").arg(m_yearText.toInt(), 4, 10, QLatin1Char('0'));
    QString code = year;
    for (int k = CboMonth; k < ComboCount; ++k)
        code += two(m_cbo[k]);
    // m_WorkingCodes holds, per task kind (12, as Counts[CboTask]), the code its working list file
    // is currently named after.
    const QString old = m_WorkingCodes[m_cbo[CboTask]];
    m_TaskCode = code;
    // Each task kind's working list follows the combo boxes.
    if (old != code) {
        const FileLock lock(scheduleLockPath(m_folders));
        if (!old.isEmpty() && QFileInfo(workingList(old)).isFile()) {
            // rename() does not replace an existing target, so a list already under the new code
            // is dropped and the renamed one takes its place.
            QFile::remove(workingList(code));
            QFile::rename(workingList(old), workingList(code));
        }
        m_WorkingCodes[m_cbo[CboTask]] = code;
    }
}

QString ScheduleEditor::workingList(const QString& code) const
{
    return m_folders.workingFolder() + code + QStringLiteral(".txt");
}

QString ScheduleEditor::entryFile(const QString& code, int number) const
{
    return m_folders.workingFolder() + entryFileName(code, number) + QStringLiteral(".txt");
}

QString ScheduleEditor::entryText() const
{
    // Pads each part to a fixed width so the lines of the list line up. A day "5" gets three
    // blanks and "15" two.
    const QString year = m_yearText == comboText(CboYear, 0) ? m_yearText + blanks(2)
                                                             : m_yearText + LoadResText(Text::YearUnit);
    const QString monthText = comboText(CboMonth, m_cbo[CboMonth]);
    const QString month = m_cbo[CboMonth] == 0
                              ? monthText
                              : monthText + LoadResText(Text::MonthUnit) + blanks(2 - monthText.size());
    const QString dayText = comboText(CboDay, m_cbo[CboDay]);
    const QString day = m_cbo[CboDay] == 0 ? dayText + blanks(2)
                        : m_cbo[CboDay] > 31
                            ? dayText
                            : dayText + LoadResText(Text::DayUnit) + blanks(4 - dayText.size());
    const auto unit = [this](int k, int resource, int width) {
        const QString t = comboText(k, m_cbo[k]);
        return m_cbo[k] == 0 ? t : t + LoadResText(resource) + blanks(width - t.size());
    };
    const QString task = comboText(CboTask, m_cbo[CboTask]);
    const QString dot = LoadResText(Text::ListSeparatorDot);
    return QStringList{year,
                       month,
                       day,
                       unit(CboHour, Text::HourUnit, 4),
                       unit(CboMinute, Text::MinuteUnitShort, 2),
                       unit(CboSecond, Text::SecondUnitShort, 2),
                       task + blanks(10 - 2 * task.size()),
                       LoadResText(Text::TaskCodeLabel) + m_TaskCode}
        .join(dot);
}

void ScheduleEditor::add()
{
    ScheduleEntry entry{entryText(), true, 0};
    const FileLock lock(scheduleLockPath(m_folders));
    if (hasEntryList(m_cbo[CboTask]) && QFileInfo(workingList(m_TaskCode)).isFile()) {
        // The per-entry file is a copy of the working list as it is now, named by the code and a
        // number free in the working folder. Tasks without a list keep number 0.
        int number = random();
        // Bounded: a full range of 65 536 taken numbers falls back to a free one by search.
        for (int tries = 0; QFileInfo::exists(entryFile(m_TaskCode, number)) && tries < 1000; ++tries)
            number = random();
        // When 1000 random draws all hit taken numbers, the lowest free number is used instead.
        for (int n = 0; QFileInfo::exists(entryFile(m_TaskCode, number)) && n < 65536; ++n)
            number = n;
        QFile::copy(workingList(m_TaskCode), entryFile(m_TaskCode, number));
        entry.number = number;
    }
    entries << entry;
}

void ScheduleEditor::replace()
{
    if (currentEntry < 0 || currentEntry >= entries.size())
        return;
    ScheduleEntry& entry = entries[currentEntry];
    const FileLock lock(scheduleLockPath(m_folders));
    if (hasEntryList(m_cbo[CboTask]) && QFileInfo(workingList(m_TaskCode)).isFile()) {
        // The entry keeps its number. copy() does not overwrite, so the old file goes first.
        const QString target = entryFile(m_TaskCode, entry.number);
        QFile::remove(target);
        QFile::copy(workingList(m_TaskCode), target);
    }
    entry.text = entryText();
}

void ScheduleEditor::setUp()
{
    // The lock is never held across the modal list window.
    {
        // Edits happen in the modal window with the lock released, so another instance can store
        // meanwhile.
        const FileLock lock(scheduleLockPath(m_folders));
        LoadEntryList(m_lists.EntryList, m_TaskCode, m_folders);
    }
    m_lists.EntryListMode = true;
    if (openListWindow)
        openListWindow(m_cbo[CboTask]);
    m_lists.EntryListMode = false;
    if (m_lists.EntryListSaved) {
        m_lists.EntryListSaved = false;
        const FileLock lock(scheduleLockPath(m_folders));
        // The working folder may have been removed while the window was open.
        QDir().mkpath(m_folders.workingFolder());
        writeLines(workingList(m_TaskCode), m_lists.EntryList);
    }
}

void ScheduleEditor::presentDate(const QDateTime& now)
{
    m_yearText = QString::number(now.date().year());
    m_cbo[CboMonth] = now.date().month();
    m_cbo[CboDay] = now.date().day();
    // The +1 matches comboText's shift of hours, minutes and seconds; month and day indexes equal
    // their values.
    m_cbo[CboHour] = now.time().hour() + 1;
    m_cbo[CboMinute] = now.time().minute() + 1;
    m_cbo[CboSecond] = now.time().second() + 1;
    updateTaskCode();
}

void ScheduleEditor::loadEntry(int index)
{
    if (index < 0 || index >= entries.size())
        return;
    const std::optional<TaskCode> c = TaskCode::parse(entries[index].code());
    if (!c)
        return;
    // A year outside 2000 to 2100 leaves the current year text as it is.
    if (c->year == 0)
        m_yearText = comboText(CboYear, 0);
    else if (c->year >= 2000 && c->year <= 2100)
        m_yearText = QString::number(c->year);
    m_cbo = {0, c->month, c->day, c->hour, c->minute, c->second, c->task};
    m_setUpEnabled = hasEntryList(c->task);
    // Renames the loaded task kind's working list to the loaded code, replacing any list already
    // under it.
    updateTaskCode();
}

std::optional<QByteArray> ScheduleEditor::scheduleFileToWrite()
{
    const QFileInfo info(m_folders.scheduleFile());
    const bool readOnly = info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
    if (readOnly && !m_ui.askYesNo(LoadResText(Text::ListFileReadOnlyQuestion) +
                                   QDir::toNativeSeparators(info.absoluteFilePath())))
        return std::nullopt;
    // A nullopt return makes the store keep the schedule file while still committing the folder;
    // its journal is then empty and finishStore writes nothing.
    return formatScheduleFile(entries);
}

bool ScheduleEditor::checkWorkingFolder()
{
    if (QFileInfo(m_folders.workingFolder()).isDir())
        return true;
    qCWarning(lcTiming) << "The working folder" << m_folders.workingFolder()
                        << "was removed; lists read again";
    copyLists(m_folders.scheduleFolder(), m_folders.workingFolder());
    QDir().mkpath(m_folders.workingFolder());
    // The lists of the working folder are the stored ones again, so false lets the store warn the
    // user.
    return false;
}

void ScheduleEditor::store()
{
    // The settings are written before any lock or question, so the combo boxes' code is kept even
    // if the user then declines the file.
    m_settings.write(Setting::ScheduleCode, m_TaskCode);
    if (storeStep)
        storeStep(StoreStep::Settings);
    const std::optional<QByteArray> file = scheduleFileToWrite();
    // Shown once the lock is released: a message box must not hold up another instance.
    for (const QString& message : storeLocked(file))
        m_ui.information(message);
}

QStringList ScheduleEditor::storeLocked(const std::optional<QByteArray>& file)
{
    // Files and folder under one lock: another instance stores before or after, never between.
    const FileLock lock(scheduleLockPath(m_folders));
    if (storeStep)
        storeStep(StoreStep::Locked);
    // A store another instance left unfinished is completed first, so this one builds on a whole
    // schedule.
    recoverScheduleStore(m_folders);
    QStringList messages;
    const QString folder = m_folders.scheduleFolder().chopped(1);
    // With a file where the folder belongs, no folder can be swapped in. Only the schedule file is
    // written, and the folder is reported as not saved.
    if (QFileInfo(folder).exists() && !QFileInfo(folder).isDir()) {
        qCWarning(lcTiming) << "The schedule folder" << folder << "is a file";
        if (file && !writeFileAtomically(m_folders.scheduleFile(), *file))
            messages
                << LoadResText(Text::FileNotSaved).arg(QDir::toNativeSeparators(m_folders.scheduleFile()));
        return messages << LoadResText(Text::FileNotSaved).arg(QDir::toNativeSeparators(folder));
    }
    if (!checkWorkingFolder())
        messages << LoadResText(Text::ScheduleFolderRemoved);
    QStringList names;
    for (const ScheduleEntry& e : std::as_const(entries)) {
        // A code of another form is kept as text but never names a file.
        if (isTaskCodeForm(e.code()))
            names << entryFileName(e.code(), e.number) + QStringLiteral(".txt");
    }
    // Only names listed here move into the new folder, so lists of removed or recoded entries are
    // dropped.
    if (const std::optional<QString> failed = commitScheduleStore(m_folders, file, names, storeStep)) {
        qCWarning(lcTiming) << "Store of" << entries.size() << "entries failed at" << *failed;
        messages << LoadResText(Text::FileNotSaved).arg(QDir::toNativeSeparators(*failed));
    }
    return messages;
}

void ScheduleEditor::exportTo(const QString& path)
{
    if (entries.isEmpty()) {
        m_ui.information(LoadResText(Text::NothingToExport));
        return;
    }
    // The entry files go into a folder named like the schedule folder beside the exported file,
    // which importFrom looks for.
    QFile::remove(path);
    const QString side = QFileInfo(path).absolutePath() + u'/' + ScheduleFolders::name() + u'/';
    {
        const FileLock lock(scheduleLockPath(m_folders));
        for (const ScheduleEntry& e : std::as_const(entries)) {
            const QString name = entryFileName(e.code(), e.number) + QStringLiteral(".txt");
            if (isTaskCodeForm(e.code()) && QFileInfo(m_folders.workingFolder() + name).isFile()) {
                QDir().mkpath(side);
                QFile::remove(side + name);
                QFile::copy(m_folders.workingFolder() + name, side + name);
            }
        }
    }
    if (!writeFileAtomically(path, formatScheduleFile(entries))) {
        qCWarning(lcTiming) << "Cannot export the schedule to" << path;
        m_ui.information(LoadResText(Text::FileNotSaved).arg(QDir::toNativeSeparators(path)));
    }
}

void ScheduleEditor::importFrom(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    const QList<ScheduleEntry> read = loadScheduleFile(path);
    const QString side = QFileInfo(path).absolutePath() + u'/' + ScheduleFolders::name() + u'/';
    // Another instance's store moves the working folders for a moment.
    const FileLock lock(scheduleLockPath(m_folders));
    for (const ScheduleEntry& e : read) {
        // Imported entries are appended to the current list. Their files replace same-named ones
        // in the working folder.
        entries << e;
        const QString name = entryFileName(e.code(), e.number) + QStringLiteral(".txt");
        if (isTaskCodeForm(e.code()) && QFileInfo(side + name).isFile()) {
            QDir().mkpath(m_folders.workingFolder());
            QFile::remove(m_folders.workingFolder() + name);
            QFile::copy(side + name, m_folders.workingFolder() + name);
        }
    }
}

} // namespace tavrin
