// The advanced schedule's file: any content parses, what the program writes reads back as
// the same entries, and no entry names a per-entry file outside the schedule folder.
#include "FuzzFile.h"
#include "core/Gbk.h"
#include "timing/AdvancedSchedule.h"

#include <QDateTime>

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<ScheduleEntry> entries = parseScheduleFile(bytes);
    const QByteArray written = formatScheduleFile(entries);
    FUZZ_CHECK(fuzz::onlyCrLf(written));

    const ScheduleFolders folders{fuzz::scratchFolder() + QStringLiteral("/program/")};
    QStringList codes;
    for (const ScheduleEntry& entry : entries) {
        FUZZ_CHECK(entry.number >= 0 && entry.number <= 65535);
        const QString code = entry.code();
        codes << code;
        const QString name = entryFileName(code, entry.number);
        if (isTaskCodeForm(code)) {
            FUZZ_CHECK(isEntryFileName(name));
            FUZZ_CHECK(!name.contains(u'/') && !name.contains(QStringLiteral("..")));
        } else {
            FUZZ_CHECK(!isEntryFileName(name));
        }
        if (const std::optional<TaskCode> parsed = TaskCode::parse(code)) {
            FUZZ_CHECK(isTaskCodeForm(code));
            FUZZ_CHECK(parsed->text() == code);
            parsed->latestMoment();
        }
        QStringList list;
        LoadEntryList(list, name, folders);
        FUZZ_CHECK(!list.isEmpty());
    }
    AllEntriesPast(codes, QDateTime(QDate(2026, 2, 1), QTime(4, 30)));

    // An entry whose text is shorter than two characters makes a line that reading skips.
    QList<ScheduleEntry> kept;
    for (const ScheduleEntry& entry : entries) {
        if (trimBlanks(entry.text).size() >= 2)
            kept << entry;
    }
    // GB18030 bytes that happen to form valid UTF-8 are read as UTF-8 (see fuzz_listfile).
    bool utf8 = false;
    if (hasHighBytes(written))
        fromUtf8Strict(written, &utf8);
    if (!utf8)
        FUZZ_CHECK(formatScheduleFile(parseScheduleFile(written)) == formatScheduleFile(kept));

    const QString path = fuzz::writeScratch(QStringLiteral("schedule.txt"), bytes);
    FUZZ_CHECK(loadScheduleFile(path).size() == entries.size());
    return 0;
}
