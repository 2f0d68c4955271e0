#pragma once

#include "core/Options.h"
#include "core/ProgramControl.h"
#include "core/SettingsFile.h"
#include "lists/ListContext.h"
#include "platform/fake/FakePlatform.h"
#include "support/FakeProbes.h"
#include "support/ScriptedUi.h"
#include "tasks/TaskExecutor.h"
#include "timing/MainWindowModel.h"
#include "timing/TimingRun.h"

#include <QDir>
#include <QTemporaryDir>

namespace tavrin::test {

/// The timing run and the executor on the fake backend. Program-level requests are recorded
/// in the same list as the machine's calls, so tests can check their order.
class Rig final : public ProgramControl {
public:
    FakePlatform fake;
    Platform platform = fake.platform();
    Options options = Options::defaults();
    ScriptedUi ui;
    ListContext lists{QDir::tempPath() + QStringLiteral("/tavrin-rig-no-lists/"), {}, false, false};
    TaskExecutor executor{platform, options, *this, ui, lists};
    FakeProbes probes;
    QTemporaryDir folder;
    SettingsFile settings{folder.filePath(QStringLiteral("tavrin.ini"))};
    TimingRun run{fake.clock, options, executor, *this, ui, probes, settings, lists};
    MainWindowModel model{fake.clock, ui, probes, run};

    void pressCancel() override
    {
        fake.machine.calls << QStringLiteral("cancel");
        model.pressCancel();
    }
    bool unloadMainWindow() override
    {
        fake.machine.calls << QStringLiteral("unload");
        return true;
    }
    void reviveMainWindow() override { fake.machine.calls << QStringLiteral("revive"); }
    void processEvents() override {}

    QStringList& calls() { return fake.machine.calls; }

    /// Sets the countdown lists and checks the given tasks.
    void countdown(int h, int m, int s, std::initializer_list<int> tasks)
    {
        model.setCombo(MainWindowModel::CboMethod, Countdown);
        model.setCombo(MainWindowModel::CboCountdownHours, h);
        model.setCombo(MainWindowModel::CboCountdownMinutes, m);
        model.setCombo(MainWindowModel::CboCountdownSeconds, s);
        for (int k : tasks)
            model.clickTask(k, true);
    }
};

} // namespace tavrin::test
