// The schedules' costs: one TmrTask3 tick over 10 000 checked entries (budget 1 ms), loading
// and storing a 10 000-entry schedule with its per-entry lists, and a simulated day of both
// schedules' ticks that must fire every matching second exactly once.
#include "core/SettingsFile.h"
#include "core/Types.h"
#include "core/Ui.h"
#include "lists/ListContext.h"
#include "timing/AdvancedSchedule.h"
#include "timing/RegularSchedule.h"
#include "timing/ScheduleEditor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavrin;

namespace {

class SilentUi final : public Ui {
public:
    void information(const QString&) override {}
    bool askYesNo(const QString&, Icon) override { return true; }
    bool askOkCancel(const QString&) override { return true; }
    void openWindow(Window) override {}
};

// 10 000 codes, none of which fires at the tick and all but the last of which lie in the
// past, so that both the match and AllEntriesPast look at every one.
QStringList tenThousandCodes()
{
    QStringList codes;
    for (int i = 0; i < 9999; ++i)
        codes << QStringLiteral("2020%1%2%3%4%50%6")
                     .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 38 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 24 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 60 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i % 6 + 1)
                     .arg(i % 10);
    codes << QStringLiteral("----000009310100");
    return codes;
}

void BM_TmrTask3Tick10000(benchmark::State& state)
{
    AdvancedRun run;
    run.set(tenThousandCodes(), std::vector<int>(10000, 0));
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0, 0));
    QDateTime previous = now.addSecs(-1);
    for (auto _ : state) {
        const bool past = run.allPast(now);
        const FiredEntries fired = run.fire(ScheduleTick::between(previous, now));
        benchmark::DoNotOptimize(past);
        benchmark::DoNotOptimize(fired.any);
    }
}
BENCHMARK(BM_TmrTask3Tick10000)->Unit(benchmark::kMicrosecond);

void fillSchedule(const QString& folder, int count)
{
    const ScheduleFolders f{folder};
    QList<ScheduleEntry> entries;
    QDir().mkpath(f.scheduleFolder());
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("----00%1%2%3%405")
                                 .arg(i % 31 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i % 24 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i % 60 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i / 60 % 60 + 1, 2, 10, QLatin1Char('0'));
        const int number = i % 65536;
        entries << ScheduleEntry{QStringLiteral("每年   · 每月 · %1日 · 任务代码：").arg(i) + code, true,
                                 number};
        QFile list(f.scheduleFolder() + entryFileName(code, number) + QStringLiteral(".txt"));
        if (list.open(QIODevice::WriteOnly))
            list.write("1notepad\r\n0gedit\r\n");
    }
    QFile file(f.scheduleFile());
    if (file.open(QIODevice::WriteOnly))
        file.write(formatScheduleFile(entries));
}

void BM_LoadSchedule10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    fillSchedule(folder, 10000);
    SettingsFile settings(folder + QStringLiteral("tavrin.ini"));
    ListContext lists{folder, {}, false, false};
    SilentUi ui;
    for (auto _ : state) {
        auto editor = std::make_unique<ScheduleEditor>(settings, lists, ui, QDateTime::currentDateTime());
        benchmark::DoNotOptimize(editor->entries.size());
        state.PauseTiming(); // removing the working folder belongs to the unload
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSchedule10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreSchedule10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    fillSchedule(folder, 10000);
    SettingsFile settings(folder + QStringLiteral("tavrin.ini"));
    ListContext lists{folder, {}, false, false};
    SilentUi ui;
    ScheduleEditor editor(settings, lists, ui, QDateTime::currentDateTime());
    for (auto _ : state)
        editor.store();
    state.counters["entries"] = double(editor.entries.size());
}
BENCHMARK(BM_StoreSchedule10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A day of clock-aligned ticks, each landing 0 to 900 ms after its second, with every 97th
// tick 1.5 s late so that a second is passed over: every minute's second 0 fires the grid
// once, and an entry at 08:30:00 and one for every 7th second of every minute fire once each.
void BM_SimulatedDay(benchmark::State& state)
{
    RegularGrid grid;
    grid.boxes[RegularGrid::EveryDay] = grid.boxes[RegularGrid::EveryHour] =
        grid.boxes[RegularGrid::EveryMinute] = 1;
    AdvancedRun run;
    run.set({QStringLiteral("----000009310100"), QStringLiteral("----000000000809")}, {0, 0});
    const QDateTime start(QDate(2026, 1, 5), QTime(0, 0, 0));
    for (auto _ : state) {
        int regular = 0;
        int daily = 0;
        int seventh = 0;
        QDateTime previous = start.addSecs(-1);
        for (int s = 0; s < 86400; ++s) {
            if (s % 97 == 0 && s % 60 != 59)
                continue; // this tick is so late that the next one answers for its second
            const QDateTime now = start.addSecs(s).addMSecs((s * 37) % 900);
            const ScheduleTick tick = ScheduleTick::between(previous, now);
            previous = now;
            regular += grid.fires(tick) ? 1 : 0;
            const FiredEntries fired = run.fire(tick);
            daily += fired.kinds[ShutDown] ? 1 : 0;
            seventh += fired.kinds[MonitorOff] ? 1 : 0;
        }
        if (regular != 1440 || daily != 1 || seventh != 1440)
            state.SkipWithError(qPrintable(
                QStringLiteral("fired %1/%2/%3, expected 1440/1/1440").arg(regular).arg(daily).arg(seventh)));
        state.counters["grid_firings"] = regular;
        state.counters["entry_0830_firings"] = daily;
        state.counters["entry_second7_firings"] = seventh;
    }
}
BENCHMARK(BM_SimulatedDay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
