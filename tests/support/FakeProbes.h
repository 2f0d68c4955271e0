/*
 * Implements MethodProbes by returning public fields that a test assigns directly, so each reading
 * is whatever the test last set; only idle tracking starts are counted.
 */
#pragma once

#include "probes/MethodProbes.h"

#include <QStringList>

namespace tavrin::test {

/// Readings a test sets by hand; every reading is counted.
class FakeProbes final : public MethodProbes {
public:
    void startIdleTracking() override { ++idleTrackers; }
    void stopIdleTracking() override {}
    bool idleAvailable() const override { return idleWorks; }
    std::optional<int> idleSeconds() override
    {
        // With idleWorks false the idle reading is absent, matching idleAvailable, whatever idle
        // holds.
        if (!idleWorks)
            return std::nullopt;
        return idle;
    }
    MemoryReading memory() override { return mem; }
    int cpuUsage() override { return cpu; }
    NetReading netSpeed() override { return net; }
    bool programPresent(const QString& name) override { return running.contains(name); }

    bool idleWorks = true;
    int idle = 0;
    // Counts startIdleTracking calls; stopIdleTracking leaves it unchanged.
    int idleTrackers = 0;
    MemoryReading mem;
    int cpu = 0;
    NetReading net;
    QStringList running;
};

} // namespace tavrin::test
