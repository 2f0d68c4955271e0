// The /proc parsers: any content of meminfo, stat and net/dev reads without harm, and the
// readings stay in their ranges. The input holds the three files separated by NUL bytes.
#include "FuzzFile.h"
#include "platform/fake/FakePlatform.h"
#include "probes/ClassLargeMem.h"
#include "probes/ClassNetSpeed2.h"
#include "probes/CpuCounters.h"

#include <cstdint>
#include <cstdio>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const auto part = [&](int i) { return parts.value(i); };
    const QString root = fuzz::scratchFolder();

    fuzz::writeScratch(QStringLiteral("proc/meminfo"), part(0));
    fuzz::writeScratch(QStringLiteral("proc/self/status"), part(1));
    fuzz::writeScratch(QStringLiteral("proc/self/limits"), part(2));
    fuzz::writeScratch(QStringLiteral("proc/self/maps"), part(3));
    ClassLargeMem memory(root);
    memory.Refresh();
    FUZZ_CHECK(memory.MemoryLoad() >= 0 && memory.MemoryLoad() <= 100);
    FUZZ_CHECK(memory.TotalPhys() >= 0 && memory.AvailPhys() >= 0 && memory.AvailVirtual() >= 0);

    // Two readings of each counter file: before and after.
    fuzz::writeScratch(QStringLiteral("proc/stat"), part(4));
    CpuCounters cpu(root);
    if (cpu.InitCpuCounters()) {
        cpu.CollectCpuCounters();
        fuzz::writeScratch(QStringLiteral("proc/stat"), part(5));
        const int usage = cpu.GetCpuUsage();
        FUZZ_CHECK(usage >= 0 && usage <= 100);
    }

    FakeClock clock;
    clock.setUptimeMs(1000);
    fuzz::writeScratch(QStringLiteral("proc/net/dev"), part(6));
    ClassNetSpeed2 net(clock, root);
    double up = 0;
    net.GetSpeed(up);
    clock.setUptimeMs(qint64(size) * 997 + 1001);
    fuzz::writeScratch(QStringLiteral("proc/net/dev"), part(7));
    const double down = net.GetSpeed(up);
    FUZZ_CHECK(down >= 0 && up >= 0);
    return 0;
}
