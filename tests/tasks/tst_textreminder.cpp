/*
 * Tests the text reminder end to end: how its settings are stored in the 文字提示 section of the
 * settings file or in an advanced-schedule entry list, the settings model FrmWztsModel (checks,
 * saving, test play) and the display model FrmWzts2Model (auto-close countdown, looping sound, PC
 * speaker tones, the shared sound alias). Bench wires a temporary settings file, scripted ui, fake
 * sound output and file picker together for the model tests. Rig drives TaskExecutor for the runs,
 * with its reminder display swapped for a callback.
 */
#include "core/StringTable.h"
#include "lists/FilePicker.h"
#include "platform/fake/FakeSound.h"
#include "sound/SoundPlayer.h"
#include "support/Rig.h"
#include "tasks/FrmWzts2Model.h"
#include "tasks/FrmWztsModel.h"
#include "tasks/TextReminder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace tavrin;
using tavrin::test::Rig;
using tavrin::test::ScriptedUi;

namespace {

// Section every reminder key in these tests is read from and written to.
const QString Section = QStringLiteral("文字提示");

/// Hands over the given path once, or nothing.
class OnePathPicker final : public FilePicker {
public:
    // Every call records the filter it was asked with; with no path set it returns false and
    // leaves paths untouched.
    bool pickFiles(FileDialogMode, int filterId, QStringList& paths) override
    {
        asked << filterId;
        if (path.isEmpty())
            return false;
        paths = {path};
        return true;
    }
    QString path;
    QList<int> asked;
};

/// A settings file, the sound and the ui the reminder works with, on fakes.
struct Bench {
    QTemporaryDir folder;
    // The file lives in the temporary folder, so every Bench starts with nothing stored; folder is
    // declared first, which ensures it exists when this member is built.
    SettingsFile file{folder.filePath(QStringLiteral("tavrin.ini"))};
    ListContext lists{folder.path() + u'/', {}, false, false};
    Options options = Options::defaults();
    ScriptedUi ui;
    FakeSound output;
    // The player sends its sounds to the fake output and its messages to the scripted ui.
    SoundPlayer player{output, ui};
    OnePathPicker picker;

    // Reads back through loadTextReminder, so in entry-list mode it reads the entry list just as
    // the store wrote it.
    TextReminderSettings stored() const { return loadTextReminder(file, lists); }
};

TextReminderSettings reminder(const QString& text, int seconds = 0, bool sound = false, bool loop = false,
                              const QString& path = {})
{
    // Fields left out keep the TextReminderSettings defaults, including onTop.
    TextReminderSettings s;
    s.text = text;
    s.autoClose = seconds;
    s.playSound = sound;
    s.loop = loop;
    s.soundPath = path;
    return s;
}

} // namespace

class TestTextReminder : public QObject {
    Q_OBJECT
private slots:
    void textSurvivesTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inFile");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("two lines") << "第一行\n第二行"
                                   << "第一行||第二行"
                                   << "第一行\n第二行";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a||b"
                               << "a\nb";
        QTest::newRow("empty line kept") << "a\n\nb"
                                         << "a||||b"
                                         << "a\n\nb";
        QTest::newRow("typed || becomes a break") << "A||B"
                                                  << "A||B"
                                                  << "A\nB";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void textSurvivesTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, inFile);
        QFETCH(QString, readBack);
        Bench b;
        QVERIFY(storeTextReminder(reminder(typed), b.file, b.lists));
        QCOMPARE(b.file.ReadSettingText(Section, QStringLiteral("文本框1"), QStringLiteral("?")), inFile);
        QCOMPARE(b.stored().text, readBack);
    }

    void checkboxDigits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<bool>>("boxes");
        QTest::newRow("none stored") << QString() << QList<bool>{true, false, false};
        QTest::newRow("011") << "011" << QList<bool>{false, true, true};
        QTest::newRow("two digits read as 100") << "10" << QList<bool>{true, false, false};
        // 复选框 holds three digits for on-top, sound and loop; a missing value or one of the wrong
        // length falls back to 100, on top only.
        QTest::newRow("four digits read as 100") << "0111" << QList<bool>{true, false, false};
    }
    void checkboxDigits()
    {
        QFETCH(QString, stored);
        QFETCH(QList<bool>, boxes);
        Bench b;
        if (!stored.isNull())
            b.file.WriteSetting(Section, QStringLiteral("复选框"), stored);
        const TextReminderSettings s = b.stored();
        QCOMPARE((QList<bool>{s.onTop, s.playSound, s.loop}), boxes);
    }

    void autoCloseOutOfRangeIsToldAndZero()
    {
        Bench b;
        b.file.WriteSetting(Section, QStringLiteral("组合框"), QStringLiteral("75"));
        // 75 is outside the range the loader accepts: it tells the ui once and uses 0.
        QCOMPARE(loadTextReminder(b.file, b.lists, &b.ui).autoClose, 0);
        QCOMPARE(b.ui.shown.size(), 1);
    }

    void entryModeUsesTheEntryListOnly()
    {
        Bench b;
        storeTextReminder(reminder(QStringLiteral("主窗口的提示")), b.file, b.lists);
        b.lists.EntryListMode = true;
        // What a new advanced-schedule entry starts with.
        b.lists.EntryList = {QString(),           QStringLiteral("0"), QStringLiteral("1"),
                             QStringLiteral("0"), QStringLiteral("0"), QString()};
        QCOMPARE(b.stored(), TextReminderSettings{});

        const TextReminderSettings own =
            reminder(QStringLiteral("条目\n自己的"), 5, true, true, QStringLiteral("/s.wav"));
        QVERIFY(storeTextReminder(own, b.file, b.lists));
        QVERIFY(b.lists.EntryListSaved);
        // The entry holds the text with "||" breaks, 5, the digits 1, 1, 1 (on-top keeps its
        // default) and the path.
        QCOMPARE(b.lists.EntryList, (QStringList{"条目||自己的", "5", "1", "1", "1", "/s.wav"}));
        QCOMPARE(b.stored(), own);
        b.lists.EntryListMode = false;
        // Storing in entry mode left the file's own text untouched.
        QCOMPARE(b.stored().text, QStringLiteral("主窗口的提示"));
    }

    // What the file cannot hold is stored as far as it goes, told once, and nothing else suffers.
    void badTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cutAtTheEnd");
        // 100 000 characters are more than the file holds, so only the beginning is kept.
        QTest::newRow("100 000 characters") << QString(100000, u'字') << true;
        // The emoji row only checks that something is kept and that the notice appears exactly
        // when the text changed.
        QTest::newRow("emoji") << QStringLiteral("开会 \U0001F600 别迟到") << false;
    }
    void badTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, cutAtTheEnd);
        Bench b;
        // An unrelated section is written first to show that a bad text does not damage the rest
        // of the file.
        b.file.WriteSetting(QStringLiteral("时间同步"), QStringLiteral("服务器"),
                            QStringLiteral("time.example"));
        FrmWztsModel model(b.file, b.lists, b.options, b.ui, b.player, b.picker);
        model.load();
        model.values.text = text;
        model.values.autoClose = 7;
        QVERIFY(model.apply());
        const TextReminderSettings back = b.stored();
        const bool whole = back.text == text;
        QCOMPARE(b.ui.shown, whole ? QStringList{} : QStringList{reminderTruncatedText()});
        QVERIFY(!back.text.isEmpty());
        if (cutAtTheEnd)
            QVERIFY2(whole || text.startsWith(back.text.chopped(1)), "what is kept is the text's beginning");
        QCOMPARE(back.autoClose, 7);
        QCOMPARE(b.file.ReadSettingText(QStringLiteral("时间同步"), QStringLiteral("服务器"), {}),
                 QStringLiteral("time.example"));
    }

    void checkTextReminder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("speaker");
        QTest::addColumn<int>("question");
        QTest::newRow("ready") << "起来走走" << false << false << 0;
        QTest::newRow("blank text") << "  \n " << false << false << Text::AskAddReminderText;
        // Asking for a sound without a sound file is refused unless the PC speaker option is on.
        QTest::newRow("sound without file") << "起来走走" << true << false << Text::ReminderSoundWithoutFile;
        QTest::newRow("speaker needs no file") << "起来走走" << true << true << 0;
    }
    void checkTextReminder()
    {
        QFETCH(QString, text);
        QFETCH(bool, sound);
        QFETCH(bool, speaker);
        QFETCH(int, question);
        // Each row runs twice: the same question is shown and the same result returned, but only a
        // yes opens the reminder window.
        for (const bool yes : {true, false}) {
            Bench b;
            b.options.OptionFlags[OptPcSpeaker] = speaker;
            storeTextReminder(reminder(text, 0, sound), b.file, b.lists);
            b.ui.answers = {yes};
            QCOMPARE(CheckTextReminder(b.file, b.lists, b.options, b.ui), question == 0);
            QCOMPARE(b.ui.shown, question ? QStringList{LoadResText(question)} : QStringList{});
            const bool opened = question != 0 && yes;
            QCOMPARE(b.ui.opened, opened ? QList<Ui::Window>{Ui::Window::TextReminder} : QList<Ui::Window>{});
        }
    }

    void soundWithoutFileSavesNothing()
    {
        Bench b;
        FrmWztsModel model(b.file, b.lists, b.options, b.ui, b.player, b.picker);
        model.load();
        model.values = reminder(QStringLiteral("提示"), 0, true);
        b.ui.answers = {false};
        // The user declines, so apply fails and the settings file is never created.
        QVERIFY(!model.apply());
        QCOMPARE(b.ui.shown, QStringList{LoadResText(Text::PlaySoundWithoutFile)});
        QVERIFY(!QFile::exists(b.file.path()));

        // Yes opens the file dialog; the chosen file is there, still nothing is saved.
        b.picker.path = QStringLiteral("/music/ding.wav");
        b.ui.answers = {true};
        QVERIFY(!model.apply());
        // Yes opens the picker with the sound-file filter and puts the choice into values; that
        // apply still returns false, and only the next one saves.
        QCOMPARE(b.picker.asked, QList<int>{Text::SoundFileFilter});
        QCOMPARE(model.values.soundPath, QStringLiteral("/music/ding.wav"));
        QVERIFY(!QFile::exists(b.file.path()));
        QVERIFY(model.apply());
        QCOMPARE(b.stored(), model.values);
    }

    void testPlay()
    {
        Bench b;
        FrmWztsModel model(b.file, b.lists, b.options, b.ui, b.player, b.picker);
        model.load();
        b.ui.answers = {false};
        // With no sound path, test play shows a notice and plays nothing.
        model.testPlay();
        QCOMPARE(b.ui.shown, QStringList{LoadResText(Text::NoSoundsToPlay)});
        QVERIFY(b.output.callsOf("play").isEmpty());

        model.values.soundPath = QStringLiteral(" /music/ding.wav ");
        model.testPlay();
        // The spaces around the path are trimmed before playing, and test play uses the alias
        // WenZiTiShi.
        QCOMPARE(b.output.callsOf("play"), QStringList{"play WenZiTiShi /music/ding.wav"});
        QVERIFY(model.isWatching());
        model.watchTick();
        // Watching goes on while the sound plays; once the fake says it has finished, the next
        // tick stops watching and the alias is closed.
        QVERIFY(model.isWatching());
        b.output.finish(QStringLiteral("WenZiTiShi"));
        model.watchTick();
        QVERIFY(!model.isWatching());
        QCOMPARE(b.output.state(QStringLiteral("WenZiTiShi")), SoundOutput::State::Closed);
    }

    void autoCloseCountsDownInTheCaption()
    {
        Bench b;
        FrmWzts2Model display(reminder(QStringLiteral("喝水")), b.options, b.player);
        display.load();
        QCOMPARE(display.caption(), QStringLiteral("关闭(&A)"));
        // Without auto-close the caption shows no count and the timer stays off.
        QVERIFY(!display.TmrAutoClose.isActive());

        FrmWzts2Model timed(reminder(QStringLiteral("喝水"), 3), b.options, b.player);
        QSignalSpy closing(&timed, &FrmWzts2Model::closeRequested);
        timed.load();
        QCOMPARE(timed.TmrAutoClose.interval(), 1000);
        QStringList captions{timed.caption()};
        int seconds = 0;
        while (!timed.isClosed() && seconds < 10) {
            timed.autoCloseTick();
            ++seconds;
            if (!timed.isClosed())
                captions << timed.caption();
        }
        // Three seconds: the caption starts at 3 and each tick takes one off; the tick after 0
        // closes the window, so four ticks in all and one closeRequested.
        QCOMPARE(captions, (QStringList{"关闭(&3)", "关闭(&2)", "关闭(&1)", "关闭(&0)"}));
        QCOMPARE(seconds, 4);
        QCOMPARE(closing.size(), 1);
        QVERIFY(!timed.TmrAutoClose.isActive());
    }

    void loopPlaysAgainUntilClosed_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::newRow("loop") << true;
        QTest::newRow("once") << false;
    }
    void loopPlaysAgainUntilClosed()
    {
        QFETCH(bool, loop);
        Bench b;
        const QString alias = QStringLiteral("WenZiTiShi1");
        FrmWzts2Model display(reminder(QStringLiteral("开会"), 0, true, loop, QStringLiteral(" /a.wav")),
                              b.options, b.player);
        display.load();
        // The display plays under WenZiTiShi1, not the test-play alias, with the leading space
        // trimmed.
        QCOMPARE(b.output.callsOf("play"), QStringList{"play WenZiTiShi1 /a.wav"});
        QCOMPARE(display.TmrSound.interval(), 100);
        display.soundTick(); // still playing
        QCOMPARE(b.output.callsOf("play").size(), 1);
        for (int end = 1; end <= 2; ++end) {
            b.output.finish(alias);
            display.soundTick();
        }
        // Each finish followed by a tick plays the file again when looping, 1 + 2 = 3 plays;
        // played once, the count stays at 1.
        QCOMPARE(b.output.callsOf("play").size(), loop ? 3 : 1);
        display.unload();
        QCOMPARE(b.output.calls.last(), QStringLiteral("close WenZiTiShi1"));
        QVERIFY(!display.TmrSound.isActive());
        const int before = b.output.calls.size();
        display.soundTick();
        // After unload the alias is closed and the timer stopped, so a late tick touches no sound.
        QCOMPARE(b.output.calls.size(), before);
    }

    void unplayableLoopIsToldOnce()
    {
        Bench b;
        b.output.refuse(QStringLiteral("/bad.wav"), SoundError{SoundError::Kind::Unsupported, {}});
        FrmWzts2Model display(reminder(QStringLiteral("开会"), 0, true, true, QStringLiteral("/bad.wav")),
                              b.options, b.player);
        display.load();
        for (int tick = 0; tick < 5; ++tick)
            display.soundTick();
        QCOMPARE(b.ui.shown.size(), 1);
        // The file is refused as unsupported; with loop on, five ticks neither try to play again
        // nor repeat the message.
        QCOMPARE(b.output.callsOf("play").size(), 1);
    }

    void speakerTonesEveryTwoSecondsUntilClosed()
    {
        Bench b;
        b.options.OptionFlags[OptPcSpeaker] = 1;
        FrmWzts2Model display(reminder(QStringLiteral("开会"), 0, true, true), b.options, b.player);
        display.load();
        // With the PC speaker option a tone sounds at load instead of the file, and the loop is
        // driven by a 2000 ms timer.
        QCOMPARE(b.output.calls, QStringList{"tone 200 1000"});
        QVERIFY(display.TmrSound.isActive());
        QCOMPARE(display.TmrSound.interval(), 2000);
        for (int tick = 0; tick < 3; ++tick)
            display.soundTick();
        // One tone at load and one per tick gives 4; after unload a tick adds none.
        QCOMPARE(b.output.callsOf("tone").size(), 4);
        display.unload();
        display.soundTick();
        QCOMPARE(b.output.callsOf("tone").size(), 4);
        QVERIFY(b.output.callsOf("play").isEmpty());

        FrmWzts2Model once(reminder(QStringLiteral("开会"), 0, true, false), b.options, b.player);
        once.load();
        // Without loop, one tone sounds at load and no timer runs.
        QCOMPARE(b.output.callsOf("tone").size(), 5);
        QVERIFY(!once.TmrSound.isActive());
    }

    void secondDisplayTakesTheSharedAlias()
    {
        Bench b;
        FrmWzts2Model first(reminder(QStringLiteral("一"), 0, true, false, QStringLiteral("/1.wav")),
                            b.options, b.player);
        first.load();
        FrmWzts2Model second(reminder(QStringLiteral("二"), 0, true, false, QStringLiteral("/2.wav")),
                             b.options, b.player);
        second.load();
        // Playing under the same alias ends the first one's sound.
        QCOMPARE(b.output.calls, (QStringList{"play WenZiTiShi1 /1.wav", "play WenZiTiShi1 /2.wav"}));
        // A silent reminder closing leaves the other's sound alone.
        {
            FrmWzts2Model silent(reminder(QStringLiteral("三")), b.options, b.player);
            silent.load();
        }
        // A display without sound does not close the shared alias when it goes away.
        QCOMPARE(b.output.state(QStringLiteral("WenZiTiShi1")), SoundOutput::State::Playing);
    }

    // The run: the reminder and the lock in the firing's order, the start check first.
    void runShowsTheReminderAndLocks()
    {
        Rig rig;
        // The real display is replaced by a callback that logs into the rig's calls, so its order
        // against Lock can be compared.
        rig.executor.setTextReminder(&rig.settings, [&rig](const TextReminderSettings& s) {
            rig.calls() << QStringLiteral("reminder ") + s.text;
        });
        rig.countdown(0, 0, 1, {TextReminder, Lock});
        rig.ui.answers = {false};
        // The start check refuses while no reminder text is stored and asks for one; the answer is
        // no.
        QVERIFY(!rig.model.pressStart()); // nothing to show yet
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskAddReminderText)});

        storeTextReminder(reminder(QStringLiteral("该休息了")), rig.settings, rig.lists);
        QVERIFY(rig.model.pressStart());
        // Ticks at most three times, stopping as soon as something has been logged.
        for (int tick = 0; tick < 3 && rig.calls().isEmpty(); ++tick)
            rig.run.tickTask();
        // In the log Lock comes before the reminder.
        QCOMPARE(rig.calls(), (QStringList{"Lock", "reminder 该休息了"}));
    }

    void entryRunShowsTheEntrysText()
    {
        Rig rig;
        QStringList shown;
        rig.executor.setTextReminder(&rig.settings,
                                     [&shown](const TextReminderSettings& s) { shown << s.text; });
        storeTextReminder(reminder(QStringLiteral("主窗口的")), rig.settings, rig.lists);
        rig.lists.EntryListMode = true;
        rig.lists.EntryList = reminderToEntryList(reminder(QStringLiteral("条目的\n两行")));
        // In entry-list mode the entry's own text is shown, with its lines kept.
        rig.executor.RunTask(TextReminder);
        rig.lists.EntryListMode = false;
        // showTextReminder shows settings handed to it directly, here built from a one-field entry
        // list whose "||" becomes a break.
        rig.executor.showTextReminder(reminderFromEntryList({QStringLiteral("直接||给的")}));
        // Back out of entry mode, the task shows the text stored in the file.
        rig.executor.RunTask(TextReminder);
        QCOMPARE(shown, (QStringList{"条目的\n两行", "直接\n给的", "主窗口的"}));
        QVERIFY(rig.executor.TaskReturned());
    }

    void runNowChecksFirst()
    {
        Rig rig;
        int shown = 0;
        rig.executor.setTextReminder(&rig.settings, [&shown](const TextReminderSettings&) { ++shown; });
        rig.ui.answers = {false};
        // runTaskNow runs the same check first: with no text stored nothing is shown and the
        // question appears.
        rig.executor.runTaskNow(TextReminder);
        QCOMPARE(shown, 0);
        QCOMPARE(rig.ui.shown, QStringList{LoadResText(Text::AskAddReminderText)});
        storeTextReminder(reminder(QStringLiteral("x")), rig.settings, rig.lists);
        rig.executor.runTaskNow(TextReminder);
        // Once text is stored, the reminder is shown once.
        QCOMPARE(shown, 1);
    }
};

QTEST_GUILESS_MAIN(TestTextReminder)
#include "tst_textreminder.moc"
