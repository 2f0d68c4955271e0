// The cost of each probe's once-a-second reading, of one process-list scan with 1 000 extra
// processes running (budget: 5 ms), and of the program monitor's tick with 1 000 extra
// processes and 50 client windows, reading everything afresh (before) and keeping the table
// and the titles between ticks (after). Run with DISPLAY set (a desktop with a window
// manager) to include the idle reading and the windows.
#include "platform/linux/IoctlOpticalDrives.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/linux/X11IdleSource.h"
#include "probes/ClassGetIdleTime.h"
#include "probes/ClassLargeMem.h"
#include "probes/ClassNetSpeed2.h"
#include "probes/CpuCounters.h"
#include "probes/ProcessList.h"
#include "probes/SystemProbes.h"
#include "probes/clsOpenCD.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace tavrin;

namespace {

constexpr double ScanBudgetMs = 5.0;

/// `sleep 600` children (or other programs) started by the benchmark, ended by their PIDs
/// and reaped.
class SleepingChildren final {
public:
    explicit SleepingChildren(int count, const char* program = "sleep")
    {
        std::string name = program;
        char seconds[] = "600";
        char* argv[] = {name.data(), name == "sleep" ? seconds : nullptr, nullptr};
        // Their complaints (xlogo's missing icon) would bury the figures.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        for (int i = 0; i < count; ++i) {
            pid_t pid = 0;
            if (posix_spawnp(&pid, program, &quiet, nullptr, argv, environ) != 0) {
                std::fprintf(stderr, "could start only %d of %d %s processes\n", i, count, program);
                break;
            }
            m_pids.push_back(pid);
        }
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~SleepingChildren()
    {
        for (const pid_t pid : m_pids)
            kill(pid, SIGTERM);
        for (const pid_t pid : m_pids)
            waitpid(pid, nullptr, 0);
    }
    SleepingChildren(const SleepingChildren&) = delete;
    SleepingChildren& operator=(const SleepingChildren&) = delete;

    int count() const { return int(m_pids.size()); }

private:
    std::vector<pid_t> m_pids;
};

/// Time per reading as a share of one core when read once a second.
void perSecondShare(benchmark::State& state, std::chrono::steady_clock::duration spent)
{
    const double seconds = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["core_pct_at_1Hz"] = seconds * 100.0;
}

void BM_ProcessListScan(benchmark::State& state)
{
    const SleepingChildren children(int(state.range(0)));
    QStringList names;
    QList<qint32> ids;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        GetProcessList(names, ids);
        benchmark::DoNotOptimize(names.size());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    state.counters["processes"] = double(ids.size());
    state.counters["x_budget_5ms"] = ms / ScanBudgetMs;
}
BENCHMARK(BM_ProcessListScan)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The program monitor's reading on every tick, for a name that neither a window nor a
/// process has (the whole table and every title are looked at). Arg 0: read afresh each tick
/// (the cost before the table and the titles were kept); 1: kept between ticks.
void BM_ProgramMonitorTick(benchmark::State& state)
{
    const bool kept = state.range(0) == 1;
    const SleepingChildren children(1000);
    const bool onX = qGuiApp != nullptr;
    const SleepingChildren windows(onX ? 50 : 0, "xlogo");
    if (onX) {
        // Until the window manager has taken the windows in.
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(100);
        }
    }
    X11Windows x11(kept);
    X11IdleSource idle;
    SystemClock clock;
    CpuCounters cpu;
    SystemProbes probes(idle, clock, cpu, onX ? &x11 : nullptr);
    const QString name = QStringLiteral("某个不存在的程序");
    const auto tick = [&] {
        if (!kept) {
            // As before: a fresh list of every process, every title read from the server.
            if (onX && x11.findWindow(name) != 0)
                return true;
            QStringList names;
            QList<qint32> ids;
            GetProcessList(names, ids);
            return names.contains(name);
        }
        return probes.programPresent(name);
    };
    tick(); // the first reading is a full one either way
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tick());
    }
    perSecondShare(state, std::chrono::steady_clock::now() - start);
    state.counters["windows"] = onX ? 50 : 0;
    if (kept)
        state.counters["x_round_trips_per_tick"] = double(x11.roundTrips()) / double(state.iterations() + 1);
}
BENCHMARK(BM_ProgramMonitorTick)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// One scan of the kept process table when nothing changed, beside the full list above.
void BM_ProcessTableRefresh(benchmark::State& state)
{
    const SleepingChildren children(int(state.range(0)));
    ProcessTable table;
    table.refresh();
    int read = 0;
    for (auto _ : state) {
        table.refresh();
        read += table.namesRead();
    }
    state.counters["processes"] = double(table.processes().size());
    state.counters["names_read_per_scan"] = double(read) / double(state.iterations());
}
BENCHMARK(BM_ProcessTableRefresh)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MemoryRefresh(benchmark::State& state)
{
    ClassLargeMem mem;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mem.Refresh();
        benchmark::DoNotOptimize(mem.AvailPhys());
    }
    perSecondShare(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_MemoryRefresh)->Unit(benchmark::kMicrosecond);

void BM_CpuUsage(benchmark::State& state)
{
    CpuCounters cpu;
    if (!cpu.InitCpuCounters()) {
        state.SkipWithError("no processor counters");
        return;
    }
    cpu.CollectCpuCounters();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(cpu.GetCpuUsage());
    perSecondShare(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_CpuUsage)->Unit(benchmark::kMicrosecond);

void BM_NetSpeed(benchmark::State& state)
{
    SystemClock clock;
    ClassNetSpeed2 net(clock);
    double up = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(net.GetSpeed(up));
    perSecondShare(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_NetSpeed)->Unit(benchmark::kMicrosecond);

void BM_IdleTime(benchmark::State& state)
{
    X11IdleSource source;
    SystemClock clock;
    if (!source.idleMs()) {
        state.SkipWithError("no X display (set DISPLAY)");
        return;
    }
    const ClassGetIdleTime idle(source, clock);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(idle.GetIdleTime());
    perSecondShare(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_IdleTime)->Unit(benchmark::kMicrosecond);

void BM_OpticalDriveList(benchmark::State& state)
{
    IoctlOpticalDrives doors;
    const clsOpenCD cd(doors);
    QStringList drives;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(cd.GetCDROM(drives));
    perSecondShare(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_OpticalDriveList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The idle reading needs the X connection that a Qt application on xcb holds.
    std::unique_ptr<QGuiApplication> app;
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
