/*
 * Tests the prompt shown before tasks run. It covers PromptModel's countdown, task list, sound and
 * answers, which are driven directly through load(), tick() and press(). It also covers frmTx's
 * layout and keys, and how TimingRun and the executor consult a TaskPrompt before they fire.
 * PromptRig wraps a Rig, adds a SoundPlayer and a PromptWindowHost that share the rig's options
 * and a modalOpen flag, and turns the prompt option on. ScriptedPrompt replaces the real host
 * where only the question text and the returned answer matter. whenPromptOpens polls for the modal
 * frmTx, so keys can be sent while the host's blocking prompt call is still inside its window.
 */
#include "sound/SoundPlayer.h"
#include "support/Rig.h"
#include "timing/PromptModel.h"
#include "timing/frmTx.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tavrin;
using tavrin::test::Rig;

namespace {

// Answers prompts from a script and records what was asked.
class ScriptedPrompt final : public TaskPrompt {
public:
    // Records the selection's task names in the order PromptModel lists them, joined by '+'. For
    // example, MonitorOff with ShutDown gives "关闭显示器+关机". Answers are taken from the front of the
    // script, and once it is empty every prompt is answered PromptRun.
    int promptForRun(const TaskSelection& selection) override
    {
        asked << PromptModel::orderedTaskNames(selection).join(u'+');
        return answers.isEmpty() ? PromptRun : answers.takeFirst();
    }
    // Records "task " plus the single kind's name, e.g. "task 关机" for ShutDown, and answers the
    // same way as promptForRun.
    int promptForTask(int kind) override
    {
        asked << QStringLiteral("task %1").arg(taskName(kind));
        return answers.isEmpty() ? PromptRun : answers.takeFirst();
    }
    // Queued answers, used first-in first-out and shared by both prompt methods.
    QList<int> answers;
    QStringList asked;
};

// The reference members bind to base's fields, and player and host use base.ui, options and
// modalOpen. This works only because members are built in declaration order, so base must stay
// first and modalOpen must stay above host.
struct PromptRig {
    Rig base;
    Options& options = base.options;
    FakePlatform& fake = base.fake;
    MainWindowModel& model = base.model;
    TimingRun& run = base.run;
    SoundPlayer player{fake.sound, base.ui};
    bool modalOpen = false;
    // The host keeps references to options, player and modalOpen, so the tests read modalOpen to
    // see whether the host marked its modal window as open.
    PromptWindowHost host{options, player, modalOpen};

    PromptRig()
    {
        // Only PromptRig turns the prompt on; tests built on a plain Rig set the flag themselves
        // or leave it off.
        options.OptionFlags[OptPromptBeforeTasks] = 1;
        host.setTaskTimers(&run);
    }
    QStringList& calls() { return base.calls(); }
    void countdown(int h, int m, int s, std::initializer_list<int> tasks) { base.countdown(h, m, s, tasks); }
    // Puts a 1 at the index of each listed kind and leaves the rest zero; a repeated kind just
    // sets the same entry again.
    TaskSelection select(std::initializer_list<int> kinds)
    {
        TaskSelection s{};
        for (int k : kinds)
            s[k] = 1;
        return s;
    }
};

// Presses a key in the modal prompt once it is open; records whether ModalOpen was set.
void whenPromptOpens(std::function<void(frmTx&)> act)
{
    // The timer has no parent and keeps firing every 20 ms inside the host's nested modal loop
    // until a visible, active frmTx is in front.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // qobject_cast gives null when there is no modal widget or when the modal widget is not a
        // frmTx, and the poll then just waits for the next timeout.
        auto* w = qobject_cast<frmTx*>(QApplication::activeModalWidget());
        // Keys reach the window in front, as a user's would: on a loaded machine the window
        // shows before it is activated, and a mnemonic needs it active.
        if (!w || !w->isVisible() || !w->isActiveWindow())
            return;
        // The timer is stopped and queued for deletion before act runs, so act runs once even if
        // it spins the event loop or closes the window.
        poll->stop();
        poll->deleteLater();
        act(*w);
    });
    poll->start();
}

} // namespace

class TestPrompt : public QObject {
    Q_OBJECT
private slots:
    // ChoicePromptWait positions as the rows show them: position 0 is one second, 1 is two
    // seconds, 59 is one minute and 157 is ninety-nine minutes.
    void countdownFromTheWaitPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("shown"); // at load, then after each tick until it runs
        QTest::newRow("0: one second") << 0 << QStringList{"00分01秒", "00分00秒"};
        QTest::newRow("1: two seconds") << 1 << QStringList{"00分02秒", "00分01秒", "00分00秒"};
        QTest::newRow("59: one minute") << 59 << QStringList{"01分00秒", "00分59秒"};
        QTest::newRow("157: 99 minutes") << 157 << QStringList{"99分00秒", "98分59秒"};
    }
    // Each tick removes one second from the shown text. Only the short waits are followed to the
    // tick that closes with PromptRun; the longer rows check just the first step, e.g. 99分00秒 to
    // 98分59秒.
    void countdownFromTheWaitPosition()
    {
        QFETCH(int, position);
        QFETCH(QStringList, shown);
        PromptRig rig;
        rig.options.OptionChoices[ChoicePromptWait] = position;
        // A null run and kind 0 with a selection make a prompt for a run of the selected tasks.
        PromptModel m(rig.options, rig.player, nullptr, 0, rig.select({Lock}));
        QSignalSpy closed(&m, &PromptModel::closed);
        m.load();
        QVERIFY(m.isTimerActive());
        QCOMPARE(m.countdownText(), shown.first());
        for (int i = 1; i < shown.size(); ++i) {
            m.tick();
            QCOMPARE(m.countdownText(), shown[i]);
        }
        QCOMPARE(closed.count(), 0);
        if (position <= 1) {
            m.tick(); // the tick after 00分00秒 runs the tasks
            QCOMPARE(closed.count(), 1);
            QCOMPARE(m.PromptResult(), int(PromptRun));
            QVERIFY(!m.isTimerActive());
        }
    }

    // Position 58 shows 00分59秒. Fifty-nine ticks bring it to 00分00秒 without closing, and the
    // sixtieth tick closes it, so a wait of n seconds closes on tick n+1.
    void aWaitOf59SecondsRunsOnThe60thTick()
    {
        PromptRig rig;
        rig.options.OptionChoices[ChoicePromptWait] = 58;
        PromptModel m(rig.options, rig.player, nullptr, 0, rig.select({Lock}));
        m.load();
        QCOMPARE(m.countdownText(), QStringLiteral("00分59秒"));
        for (int i = 0; i < 59; ++i)
            m.tick();
        QCOMPARE(m.countdownText(), QStringLiteral("00分00秒"));
        QVERIFY(!m.isClosed());
        m.tick();
        QVERIFY(m.isClosed());
    }

    // The list order comes from the model, not from the order of selection. Lock comes before
    // ShutDown, and in the second row Hibernate is left out while Standby is listed after the
    // tasks that return.
    void taskListInFiringOrderAfterAnEmptyLine_data()
    {
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QString>("text");
        QTest::newRow("lock + shut down") << QList<int>{ShutDown, Lock} << QStringLiteral("\n锁定\n关机");
        QTest::newRow("returning ones in order, one system task")
            << QList<int>{TimeSync, MonitorOff, Hibernate, Standby, ClosePrograms}
            << QStringLiteral("\n关闭程序\n关闭显示器\n时间同步\n待机");
    }
    // Every list starts with "\n", the empty line the test name speaks of, and has each task on
    // its own line after it.
    void taskListInFiringOrderAfterAnEmptyLine()
    {
        QFETCH(QList<int>, kinds);
        QFETCH(QString, text);
        PromptRig rig;
        TaskSelection s{};
        for (int k : kinds)
            s[k] = 1;
        PromptModel m(rig.options, rig.player, nullptr, 1, s);
        m.load();
        QCOMPARE(m.taskListText(), text);
    }

    // The rows are: sound off, which plays nothing; a file, which plays the first sound path under
    // the alias TaskTip; and the PC speaker, which makes a single tone call.
    void soundOnOpenAndItsClosing_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("speaker");
        QTest::addColumn<QStringList>("atLoad");
        QTest::newRow("off") << false << true << QStringList{};
        QTest::newRow("file") << true << false << QStringList{"play TaskTip /tip.wav"};
        QTest::newRow("speaker") << true << true << QStringList{"tone 200 1000"};
    }
    // In every row, even with sound off, pressing a button ends with "close TaskTip". With a file,
    // the alias is also closed on the first tick after the player reports the end.
    void soundOnOpenAndItsClosing()
    {
        QFETCH(bool, sound);
        QFETCH(bool, speaker);
        QFETCH(QStringList, atLoad);
        PromptRig rig;
        rig.options.OptionFlags[OptPromptSound] = sound;
        rig.options.OptionFlags[OptPcSpeaker] = speaker;
        rig.options.SoundPaths[0] = QStringLiteral("/tip.wav");
        PromptModel m(rig.options, rig.player, nullptr, 0, rig.select({Lock}));
        m.load();
        QCOMPARE(rig.fake.sound.calls, atLoad);
        if (sound && !speaker) {
            // Makes the fake player report that the TaskTip alias finished playing.
            rig.fake.sound.finish(QStringLiteral("TaskTip"));
            m.tick(); // the tick notices the end and closes the alias
            QCOMPARE(rig.fake.sound.calls.last(), QStringLiteral("close TaskTip"));
        }
        m.press(PromptCancel);
        QCOMPARE(rig.fake.sound.calls.last(), QStringLiteral("close TaskTip"));
        QCOMPARE(m.PromptResult(), int(PromptCancel));
    }

    void aMissingSoundFileNeverHoldsTheCountdown()
    {
        // A box that waits for OK would hold the prompt (and an unattended machine's tasks)
        // until someone came by: the failure is told without waiting.
        struct NoticeUi final : Ui {
            void information(const QString& text) override { held << text; }
            void notice(const QString& text) override { told << text; }
            bool askYesNo(const QString& text, Icon) override { return !(held << text).isEmpty(); }
            bool askOkCancel(const QString& text) override { return !(held << text).isEmpty(); }
            void openWindow(Window) override {}
            QStringList held, told;
        } ui;
        PromptRig rig;
        // A separate player and host are built so the sound errors reach this NoticeUi instead of
        // the rig's own UI.
        SoundPlayer player{rig.fake.sound, ui};
        bool modalOpen = false;
        PromptWindowHost host{rig.options, player, modalOpen};
        rig.options.OptionFlags[OptPromptSound] = 1;
        rig.options.OptionFlags[OptPcSpeaker] = 0;
        rig.options.OptionChoices[ChoicePromptWait] = 0; // one second
        rig.options.SoundPaths[0] = QStringLiteral("/gone/tip.wav");
        // Makes the fake sound device fail to open that path with NotFound.
        rig.fake.sound.refuse(rig.options.SoundPaths[0], SoundError{SoundError::Kind::NotFound, {}});
        // No key is sent, so promptForRun stays in its modal loop until the one-second countdown
        // runs out and answers PromptRun by itself.
        QCOMPARE(host.promptForRun(rig.select({Lock})), int(PromptRun));
        QCOMPARE(ui.held, QStringList{});
        QCOMPARE(ui.told.size(), 1);
        QVERIFY(ui.told[0].contains(QStringLiteral("/gone/tip.wav")));
    }

    // A running ten-second countdown of Lock is held while the single-task prompt for MonitorOff
    // is open. Cancelling the prompt restarts the task timer, and the remaining seconds go on from
    // where they stopped.
    void singleTaskHoldsARunningCountdownAndGivesItBack()
    {
        PromptRig rig;
        rig.countdown(0, 0, 10, {Lock});
        QVERIFY(rig.model.pressStart());
        rig.run.tickTask();
        const QString remaining = rig.model.statusLine(MainWindowModel::TeRemainingSeconds);

        // The selection is empty; the task shown comes from the kind argument alone.
        PromptModel m(rig.options, rig.player, &rig.run, 100 + MonitorOff, TaskSelection{});
        m.load();
        QVERIFY(m.isSingleTask());
        QCOMPARE(m.taskListText(), QStringLiteral("\n关闭显示器"));
        QVERIFY(!rig.run.isTaskTimerActive());
        m.press(PromptRestartTiming); // no such button in this form
        QVERIFY(!m.isClosed());
        for (int i = 0; i < 5; ++i)
            m.tick();
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds), remaining);
        m.press(PromptCancel);
        // Only the cancel gives the task timer back; five prompt ticks left it stopped and the
        // remaining seconds unchanged.
        QVERIFY(rig.run.isTaskTimerActive());
        rig.run.tickTask();
        QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds),
                 QStringLiteral("还剩秒数：9秒")); // goes on where it was
        // Neither the held Lock nor the single task made any call.
        QVERIFY(rig.calls().isEmpty());
    }

    // Checks both forms of the window, the run form and the single-task form. The single-task form
    // hides 重新开始计时 and must be shorter than the run form.
    void windowControlsAndSize()
    {
        PromptRig rig;
        rig.options.OptionChoices[ChoicePromptWait] = 58;
        for (bool single : {false, true}) {
            PromptModel m(rig.options, rig.player, &rig.run, single ? 100 + MonitorOff : 0,
                          rig.select({Lock}));
            // The second argument is false, so the window is not kept on top; the end of this test
            // checks both values.
            frmTx w(m, false);
            QCOMPARE(w.windowTitle(), QStringLiteral("提示"));
            QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
            QVERIFY(!(w.windowFlags() & Qt::WindowSystemMenuHint));
            QCOMPARE(w.L[frmTx::LHeading]->text(), QStringLiteral("本程序将要执行以下任务"));
            QCOMPARE(w.L[frmTx::LCountdown]->text(), QStringLiteral("00分59秒"));
            QCOMPARE(w.L[frmTx::LCountdown]->font().pointSizeF(), 26.25);
            // A screen reader reads the countdown and the tasks themselves.
            for (QLabel* l : w.L)
                QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name), l->text());
            QCOMPARE(w.C[frmTx::CRun]->text(), QStringLiteral("确定(&A)"));
            QCOMPARE(w.C[frmTx::CCancel]->text(), QStringLiteral("取消(&B)"));
            QCOMPARE(w.C[frmTx::CRestartTiming]->text(), QStringLiteral("重新开始计时(&C)"));
            QVERIFY(w.C[frmTx::CRun]->isDefault());
            QCOMPARE(w.C[frmTx::CRestartTiming]->isHidden(), single);
            QCOMPARE(w.C[frmTx::CRun]->nextInFocusChain(), static_cast<QWidget*>(w.C[frmTx::CCancel]));
            // Nothing is cut: every text fits its label.
            w.show();
            for (QLabel* l : w.L)
                QVERIFY2(l->sizeHint().width() <= l->width(), qPrintable(l->text()));
            // The static variable carries the full form's height from the first pass of the loop
            // to the second. This relies on the loop visiting false before true.
            static int fullHeight = 0;
            if (!single)
                fullHeight = w.height();
            else
                QVERIFY(w.height() < fullHeight);
            // Clicking Cancel closes the shown window before the next pass builds another one.
            w.C[frmTx::CCancel]->click();
        }
        // The longest list (seven tasks that return and one system task) is not cut either.
        TaskSelection all{};
        // fill(1) selects every kind. Eight newlines means one before each of the eight listed
        // tasks, the first of them making the leading empty line.
        all.fill(1);
        PromptModel longest(rig.options, rig.player, nullptr, 0, all);
        frmTx tall(longest, false);
        tall.show();
        QCOMPARE(tall.L[frmTx::LTasks]->text().count(u'\n'), 8);
        // heightForWidth checks that the wrapped list fits the label's height, and not only its
        // width.
        QVERIFY(tall.L[frmTx::LTasks]->heightForWidth(tall.L[frmTx::LTasks]->width()) <=
                tall.L[frmTx::LTasks]->height());
        QVERIFY(tall.C[frmTx::CRestartTiming]->geometry().bottom() < tall.height());
        tall.C[frmTx::CCancel]->click();
        // Option 18 keeps it above the other windows.
        PromptModel m(rig.options, rig.player, nullptr, 0, rig.select({Lock}));
        QVERIFY(!(frmTx(m, false).windowFlags() & Qt::WindowStaysOnTopHint));
        PromptModel on(rig.options, rig.player, nullptr, 0, rig.select({Lock}));
        QVERIFY(frmTx(on, true).windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // Tab moves focus from the default 确定 button to 取消, so Enter then cancels. Alt+C and Alt+B are
    // the mnemonics of 重新开始计时 and 取消, and closing the window counts as a cancel.
    void keysAndClosingAnswer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter runs") << QStringLiteral("enter") << int(PromptRun);
        QTest::newRow("Esc cancels") << QStringLiteral("esc") << int(PromptCancel);
        QTest::newRow("Tab, Enter cancels") << QStringLiteral("tab+enter") << int(PromptCancel);
        QTest::newRow("Alt+C restarts") << QStringLiteral("alt+c") << int(PromptRestartTiming);
        QTest::newRow("Alt+B cancels") << QStringLiteral("alt+b") << int(PromptCancel);
        QTest::newRow("window closed: cancel") << QStringLiteral("close") << int(PromptCancel);
    }
    void keysAndClosingAnswer()
    {
        QFETCH(QString, how);
        QFETCH(int, answer);
        PromptRig rig;
        // Position 58 gives a 59-second countdown, so the key sent by whenPromptOpens decides the
        // answer before the countdown does.
        rig.options.OptionChoices[ChoicePromptWait] = 58;
        rig.host.PromptResult = PromptRun; // the previous prompt's answer must not stand
        whenPromptOpens([how](frmTx& w) {
            if (how == "enter")
                QTest::keyClick(&w, Qt::Key_Return);
            else if (how == "esc")
                QTest::keyClick(&w, Qt::Key_Escape);
            else if (how == "tab+enter") {
                // After Tab the keys go to whichever widget now has focus, not to the window.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (how == "alt+c")
                QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
            else if (how == "alt+b")
                QTest::keyClick(&w, Qt::Key_B, Qt::AltModifier);
            else
                w.close();
        });
        // Blocks in the modal loop until act answers. The answer must be both returned and stored
        // in PromptResult, and modalOpen must be cleared afterwards.
        QCOMPARE(rig.host.promptForRun(rig.select({Lock, ShutDown})), answer);
        QCOMPARE(rig.host.PromptResult, answer);
        QVERIFY(!rig.modalOpen);
    }

    void firingRunsCancelsOrRestartsByTheAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("runActive");
        // ShutDown shows up as the PowerOff call, made after MonitorOff in firing order.
        QTest::newRow("run") << int(PromptRun) << QStringList{"MonitorOff", "PowerOff"} << false;
        QTest::newRow("cancel") << int(PromptCancel) << QStringList{} << false;
        QTest::newRow("restart") << int(PromptRestartTiming) << QStringList{} << true;
    }
    // Uses a plain Rig with a ScriptedPrompt. Three ticks of a two-second countdown reach the
    // firing point, which asks the prompt exactly once.
    void firingRunsCancelsOrRestartsByTheAnswer()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, calls);
        QFETCH(bool, runActive);
        Rig rig;
        ScriptedPrompt prompt;
        prompt.answers << answer;
        rig.run.setPrompt(&prompt);
        rig.options.OptionFlags[OptPromptBeforeTasks] = 1;
        rig.countdown(0, 0, 2, {ShutDown, MonitorOff});
        QVERIFY(rig.model.pressStart());
        for (int i = 0; i < 3; ++i)
            rig.run.tickTask();
        QCOMPARE(prompt.asked, QStringList{"关闭显示器+关机"});
        QStringList made = rig.calls();
        // The cancel and unload calls are removed so that only the task calls are compared with
        // the row.
        made.removeAll(QStringLiteral("cancel"));
        made.removeAll(QStringLiteral("unload"));
        QCOMPARE(made, calls);
        QCOMPARE(rig.model.isRunActive(), runActive);
        // A restart keeps the run active and starts the countdown again from its full two seconds.
        if (runActive) {
            // Restarted from its full duration.
            rig.run.tickTask();
            QCOMPARE(rig.model.statusLine(MainWindowModel::TeRemainingSeconds),
                     QStringLiteral("还剩秒数：2秒"));
            QCOMPARE(rig.run.repeatState(), 1);
        }
    }

    // A plain Rig leaves the prompt option off, so a zero-second countdown fires Lock on its first
    // tick without asking anything.
    void noPromptWithoutItsOption()
    {
        Rig rig;
        ScriptedPrompt prompt;
        rig.run.setPrompt(&prompt);
        rig.countdown(0, 0, 0, {Lock});
        rig.model.pressStart();
        rig.run.tickTask();
        QVERIFY(prompt.asked.isEmpty());
        QCOMPARE(rig.calls(), QStringList{"Lock"});
    }

    // With the prompt option on, runTaskNow asks through promptForTask. OptNoPromptForDirectTasks
    // skips the question and runs the task; with the prompt option off, the task runs without
    // asking.
    void runTaskNowAsksUnlessTold_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("notForDirect");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("ran");
        QTest::newRow("run") << true << false << int(PromptRun) << true << true;
        QTest::newRow("cancel") << true << false << int(PromptCancel) << true << false;
        QTest::newRow("option 17") << true << true << int(PromptCancel) << false << true;
        QTest::newRow("no prompt") << false << false << int(PromptCancel) << false << true;
    }
    void runTaskNowAsksUnlessTold()
    {
        QFETCH(bool, prompt);
        QFETCH(bool, notForDirect);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, ran);
        Rig rig;
        ScriptedPrompt scripted;
        scripted.answers << answer;
        rig.executor.setPrompt(&scripted);
        rig.options.OptionFlags[OptPromptBeforeTasks] = prompt;
        rig.options.OptionFlags[OptNoPromptForDirectTasks] = notForDirect;
        rig.executor.runTaskNow(ShutDown);
        QCOMPARE(scripted.asked, asked ? QStringList{"task 关机"} : QStringList{});
        QCOMPARE(rig.calls().contains(QStringLiteral("PowerOff")), ran);
    }

    void aRealPromptOverMonitorOffAndShutDown()
    {
        // The whole path: the countdown fires, the modal prompt counts its one second and
        // runs the tasks by itself.
        PromptRig rig;
        rig.options.OptionChoices[ChoicePromptWait] = 0;
        // With the real host as the prompt, tickTask opens a modal frmTx and returns only after it
        // closes. Position 0 closes it after one second.
        rig.run.setPrompt(&rig.host);
        rig.countdown(0, 0, 0, {MonitorOff, ShutDown});
        QVERIFY(rig.model.pressStart());
        bool sawModal = false;
        QString listed;
        whenPromptOpens([&](frmTx& w) {
            // Read inside the open window: the host must mark the modal as open while it shows.
            sawModal = rig.modalOpen;
            listed = w.L[frmTx::LTasks]->text();
        });
        rig.run.tickTask();
        QVERIFY(sawModal);
        QCOMPARE(listed, QStringLiteral("\n关闭显示器\n关机"));
        // Only the two task calls are kept, so any other calls made during the run do not affect
        // the check.
        QCOMPARE(rig.calls().filter(QRegularExpression("^(MonitorOff|PowerOff)$")),
                 (QStringList{"MonitorOff", "PowerOff"}));
    }

    void aRealPromptCancelledWithEscMakesNoPowerCall()
    {
        PromptRig rig;
        // A wait of six seconds leaves time for the Esc key to answer first.
        rig.options.OptionChoices[ChoicePromptWait] = 5;
        rig.run.setPrompt(&rig.host);
        rig.countdown(0, 0, 0, {ShutDown});
        QVERIFY(rig.model.pressStart());
        whenPromptOpens([](frmTx& w) { QTest::keyClick(&w, Qt::Key_Escape); });
        rig.run.tickTask();
        QVERIFY(!rig.calls().contains(QStringLiteral("PowerOff")));
        // Cancelling ends the run rather than leaving the countdown going.
        QVERIFY(!rig.model.isRunActive());
    }
};

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
