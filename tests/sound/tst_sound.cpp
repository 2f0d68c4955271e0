/*
 * Tests the sound logic on FakePlatform's FakeSound, which logs each call as text such as "play
 * alias path" or "close alias". It also lets a test decide when an alias finishes (finish), when a
 * play is refused at once (refuse), and when a failure is reported later (fail). SoundRig wires
 * Sounds to that fake, to the fake clock, to default options and to its own list folder. Tests set
 * the clock by hand and call tickHourly, watchHourly and step directly instead of waiting for
 * timers, so every outcome is deterministic.
 */
#include "core/Options.h"
#include "lists/ListContext.h"
#include "lists/ListFile.h"
#include "platform/fake/FakePlatform.h"
#include "sound/Sounds.h"
#include "support/ScriptedUi.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrin;
using tavrin::test::ScriptedUi;

namespace {

// The sound part of the program on the fake backend, with a list folder of its own.
struct SoundRig {
    // As in GstRig, declaration order matters: lists takes its path from folder, and sounds needs
    // every member above it.
    FakePlatform fake;
    Options options = Options::defaults();
    ScriptedUi ui;
    QTemporaryDir folder;
    ListContext lists{folder.path() + u'/', {}, false, false};
    Sounds sounds{fake.sound, fake.clock, options, lists, ui};

    FakeSound& out() { return fake.sound; }

    void writeMusicList(const QList<ListEntry>& entries)
    {
        QVERIFY(writeListFile(lists.programFolder + QStringLiteral("背景音乐.txt"), entries));
    }
    // Sets the fake clock to the given time of day on one fixed day.
    void at(int h, int m, int s) { fake.clock.setNow(QDateTime(QDate(2026, 12, 12), QTime(h, m, s))); }
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void playingUnderAnAliasFirstClosesWhatPlayedThere()
    {
        SoundRig rig;
        SoundPlayer& p = rig.sounds.player;
        p.PlaySoundFile(QStringLiteral("/a.wav"), QStringLiteral("BaoShi"));
        p.PlaySoundFile(QStringLiteral("/b.wav"), QStringLiteral("BaoShi1"));
        // Only the play calls are compared; callsOf drops the closes that come between them.
        p.PlaySoundFile(QStringLiteral("/a.wav"), QStringLiteral("BaoShi"));
        // The second chime keeps playing; the first starts again from the beginning.
        QCOMPARE(rig.out().state(QStringLiteral("BaoShi1")), SoundOutput::State::Playing);
        QCOMPARE(rig.out().callsOf(QStringLiteral("play")),
                 (QStringList{"play BaoShi /a.wav", "play BaoShi1 /b.wav", "play BaoShi /a.wav"}));
        QVERIFY(rig.ui.shown.isEmpty());
    }

    void stoppedStateAndItsClosing()
    {
        SoundRig rig;
        SoundPlayer& p = rig.sounds.player;
        // An alias that was never opened counts as stopped, and checking it makes no call on the
        // output.
        QVERIFY(p.IsSoundStopped(QStringLiteral("TaskTip"))); // never opened
        QVERIFY(rig.out().calls.isEmpty());

        p.PlaySoundFile(QStringLiteral("/tip.wav"), QStringLiteral("TaskTip"));
        QVERIFY(!p.IsSoundStopped(QStringLiteral("TaskTip")));
        rig.out().finish(QStringLiteral("TaskTip"));
        QVERIFY(p.IsSoundStopped(QStringLiteral("TaskTip")));
        // Finding the alias finished makes IsSoundStopped close it.
        QCOMPARE(rig.out().calls.last(), QStringLiteral("close TaskTip"));
        QCOMPARE(rig.out().state(QStringLiteral("TaskTip")), SoundOutput::State::Closed);
    }

    void aFileThatCannotPlayShowsOneBoxAndLeavesTheAliasClosed_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        // Rows with atOnce use refuse(), so play() itself returns the error; the others use
        // fail(), which reports the error through the failure handler after play() has returned.
        // Each kind maps to its own reason text.
        QTest::newRow("missing") << true << int(SoundError::Kind::NotFound)
                                 << QStringLiteral("找不到该文件。");
        QTest::newRow("folder") << true << int(SoundError::Kind::NotAFile)
                                << QStringLiteral("这不是一个文件。");
        QTest::newRow("not a sound") << false << int(SoundError::Kind::Unsupported)
                                     << QStringLiteral("无法识别该文件的格式，或缺少播放它所需的组件。");
        QTest::newRow("no output") << false << int(SoundError::Kind::Device)
                                   << QStringLiteral("无法打开音频设备。");
    }
    void aFileThatCannotPlayShowsOneBoxAndLeavesTheAliasClosed()
    {
        QFETCH(bool, atOnce);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        SoundRig rig;
        const QString path = QStringLiteral("/music/坏.mp3");
        const SoundError error{SoundError::Kind(kind), QStringLiteral("detail")};
        if (atOnce)
            rig.out().refuse(path, error);
        rig.sounds.player.PlaySoundFile(path, QStringLiteral("BaoShi"));
        if (!atOnce)
            rig.out().fail(QStringLiteral("BaoShi"), error);
        // The message holds the path and the reason, but never the error's detail string.
        QCOMPARE(rig.ui.shown, QStringList{QStringLiteral("无法播放声音文件“%1”：%2").arg(path, reason)});
        QCOMPARE(rig.out().state(QStringLiteral("BaoShi")), SoundOutput::State::Closed);
        QVERIFY(rig.sounds.player.IsSoundStopped(QStringLiteral("BaoShi")));
    }

    void chimesOnTheHourAndHalfHour_data()
    {
        QTest::addColumn<bool>("speaker");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("expected");
        // With the speaker option the half hour gives tone 400 and the hour gives tone 300; only
        // the exact :00:00 or :30:00 second chimes, so 14:30:01 and 14:59:59 give nothing. Both
        // ticks run in every row, and the one whose time does not match does nothing.
        QTest::newRow("14:30:00 speaker") << true << QTime(14, 30, 0) << QStringList{"tone 400 1000"};
        QTest::newRow("15:00:00 speaker") << true << QTime(15, 0, 0) << QStringList{"tone 300 1000"};
        QTest::newRow("14:30:01") << true << QTime(14, 30, 1) << QStringList{};
        QTest::newRow("14:59:59") << true << QTime(14, 59, 59) << QStringList{};
        QTest::newRow("15:00:00 file") << false << QTime(15, 0, 0) << QStringList{"play BaoShi /hour.wav"};
        QTest::newRow("14:30:00 file") << false << QTime(14, 30, 0) << QStringList{"play BaoShi1 /half.wav"};
    }
    void chimesOnTheHourAndHalfHour()
    {
        QFETCH(bool, speaker);
        QFETCH(QTime, time);
        QFETCH(QStringList, expected);
        SoundRig rig;
        rig.options.OptionFlags[OptHourlyChime] = 1;
        rig.options.OptionFlags[OptHalfHourChime] = 1;
        rig.options.OptionFlags[OptPcSpeaker] = speaker ? 1 : 0;
        // Index 1 holds the hourly file and index 2 the half-hour file.
        rig.options.SoundPaths = {QString(), QStringLiteral("/hour.wav"), QStringLiteral("/half.wav")};
        rig.sounds.apply();
        QVERIFY(rig.sounds.chimes.isHourlyOn());
        QVERIFY(rig.sounds.chimes.isHalfHourlyOn());
        rig.fake.clock.setNow(QDateTime(QDate(2026, 12, 12), time));
        rig.sounds.chimes.tickHourly();
        rig.sounds.chimes.tickHalfHour();
        QCOMPARE(rig.out().calls, expected);
        // A watcher runs only after a file was played, never after a speaker tone.
        QCOMPARE(rig.sounds.chimes.isWatchingHourly(), !speaker && time.minute() == 0);
        QCOMPARE(rig.sounds.chimes.isWatchingHalfHour(), !speaker && time.minute() == 30);
    }

    void aChimeWatcherClosesTheSoundWhenItEndsAndStops()
    {
        SoundRig rig;
        // The hourly option is not switched on here, yet calling tickHourly directly still plays
        // the file.
        rig.options.SoundPaths[1] = QStringLiteral("/hour.wav");
        rig.at(15, 0, 0);
        rig.sounds.chimes.tickHourly();
        QVERIFY(rig.sounds.chimes.isWatchingHourly());
        // While the sound is still playing, a watch pass keeps the watcher running.
        rig.sounds.chimes.watchHourly();
        QVERIFY(rig.sounds.chimes.isWatchingHourly()); // still playing
        rig.out().finish(QStringLiteral("BaoShi"));
        rig.sounds.chimes.watchHourly();
        QVERIFY(!rig.sounds.chimes.isWatchingHourly());
        QCOMPARE(rig.out().calls.last(), QStringLiteral("close BaoShi"));
    }

    void aMissingChimeFileShowsOneBoxAndTheWatcherStops()
    {
        SoundRig rig;
        rig.options.SoundPaths[1] = QStringLiteral("/gone.wav");
        // refuse() makes play() fail at once, so the next watch pass finds the alias stopped and
        // ends.
        rig.out().refuse(QStringLiteral("/gone.wav"), {SoundError::Kind::NotFound, {}});
        rig.at(15, 0, 0);
        rig.sounds.chimes.tickHourly();
        rig.sounds.chimes.watchHourly();
        QVERIFY(!rig.sounds.chimes.isWatchingHourly());
        QCOMPARE(rig.ui.shown.size(), 1);
    }

    // The first chime of a run sounds at its second: the output is readied when the
    // settings are applied, not at the chime.
    void chimesOrMusicReadyTheOutputAtOnce_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("prepared");
        QTest::newRow("hourly chime") << int(OptHourlyChime) << 1;
        QTest::newRow("half-hour chime") << int(OptHalfHourChime) << 1;
        QTest::newRow("background music") << int(OptBackgroundMusic) << 1;
        // The speaker option alone never prepares the output.
        QTest::newRow("speaker only") << int(OptPcSpeaker) << 0;
    }

    void chimesOrMusicReadyTheOutputAtOnce()
    {
        QFETCH(int, option);
        QFETCH(int, prepared);
        SoundRig rig;
        rig.sounds.apply();
        // Applying the defaults prepares nothing; only the option switched on next makes a
        // difference.
        QCOMPARE(rig.out().prepared, 0);
        rig.options.OptionFlags[option] = 1;
        rig.sounds.apply();
        QCOMPARE(rig.out().prepared, prepared);
        QVERIFY(rig.out().callsOf(QStringLiteral("play")).isEmpty());
    }

    void optionsSwitchTheChimesOffAgain()
    {
        SoundRig rig;
        rig.options.OptionFlags[OptHourlyChime] = 1;
        rig.sounds.apply();
        QVERIFY(rig.sounds.chimes.isHourlyOn());
        QVERIFY(!rig.sounds.chimes.isHalfHourlyOn());
        rig.options.OptionFlags[OptHourlyChime] = 0;
        rig.sounds.apply();
        QVERIFY(!rig.sounds.chimes.isHourlyOn());
    }

    void playlistStepsOverTheCheckedEntries_data()
    {
        QTest::addColumn<bool>("loop");
        QTest::newRow("once") << false;
        QTest::newRow("loop") << true;
    }
    void playlistStepsOverTheCheckedEntries()
    {
        QFETCH(bool, loop);
        SoundRig rig;
        rig.options.OptionFlags[OptBackgroundMusic] = 1;
        rig.options.OptionFlags[OptLoopMusic] = loop ? 1 : 0;
        rig.writeMusicList(
            {{"/m/一.mp3", true}, {"/m/skip.wav", false}, {"/m/二.wav", true}, {"/m/三.mid", true}});
        BackgroundMusic& music = rig.sounds.music;
        QSignalSpy ended(&music, &BackgroundMusic::ended);
        rig.sounds.apply();
        QVERIFY(music.isRunning());
        QCOMPARE(music.BackgroundMusicList, (QStringList{"/m/一.mp3", "/m/二.wav", "/m/三.mid"}));

        music.step(); // still playing: nothing happens
        // Each pass finishes the current file and steps on: the first two passes start 二 and 三,
        // and the third either wraps back to 一 at index 0 (loop) or ends the list, clears it and
        // emits ended once.
        for (int i = 0; i < 3; ++i) {
            rig.out().finish(QStringLiteral("BackWave"));
            music.step();
        }
        QStringList expected{"play BackWave /m/一.mp3", "play BackWave /m/二.wav", "play BackWave /m/三.mid"};
        if (loop) {
            expected << QStringLiteral("play BackWave /m/一.mp3");
            QVERIFY(music.isRunning());
            QCOMPARE(music.BackgroundMusicIndex, 0);
            QCOMPARE(ended.count(), 0);
        } else {
            QVERIFY(!music.isRunning());
            QVERIFY(music.BackgroundMusicList.isEmpty());
            QCOMPARE(ended.count(), 1);
        }
        QCOMPARE(rig.out().callsOf(QStringLiteral("play")), expected);
        if (!loop)
            return;
        // Applying again while it runs does not start it over.
        const int plays = rig.out().callsOf(QStringLiteral("play")).size();
        // apply() sees the music already running and leaves it alone.
        rig.sounds.apply();
        QCOMPARE(rig.out().callsOf(QStringLiteral("play")).size(), plays);
    }

    void aBadFileInThePlaylistShowsOneBoxAndTheNextPlays()
    {
        SoundRig rig;
        rig.writeMusicList({{"/m/1.wav", true}, {"/m/2.wav", true}, {"/m/3.wav", true}});
        rig.out().refuse(QStringLiteral("/m/2.wav"), {SoundError::Kind::NotFound, {}});
        BackgroundMusic& music = rig.sounds.music;
        music.StartBackgroundMusic();
        rig.out().finish(QStringLiteral("BackWave"));
        // /m/2.wav is refused at play, so a box appears right away.
        music.step(); // 2 fails at once
        QCOMPARE(rig.ui.shown.size(), 1);
        // The failed alias already counts as stopped, so this step moves on to the third file
        // without any finish().
        music.step(); // the alias counts as stopped: on to 3
        QCOMPARE(rig.out().callsOf(QStringLiteral("play")).last(), QStringLiteral("play BackWave /m/3.wav"));
        QCOMPARE(rig.ui.shown.size(), 1);
        QVERIFY(music.isRunning());
    }

    void aLoopOfWhichNothingPlaysEndsInsteadOfShowingBoxesForEver()
    {
        SoundRig rig;
        rig.options.OptionFlags[OptLoopMusic] = 1;
        rig.writeMusicList({{"/m/x.wav", true}, {"/m/y.wav", true}});
        rig.out().refuse(QStringLiteral("/m/x.wav"), {SoundError::Kind::NotFound, {}});
        rig.out().refuse(QStringLiteral("/m/y.wav"), {SoundError::Kind::NotFound, {}});
        BackgroundMusic& music = rig.sounds.music;
        music.StartBackgroundMusic();
        // The cap of 10 steps makes a loop that never ends fail the test instead of hanging it;
        // the music should stop after each file has failed once, which gives two boxes.
        for (int i = 0; i < 10 && music.isRunning(); ++i)
            music.step();
        QVERIFY(!music.isRunning());
        QCOMPARE(rig.ui.shown.size(), 2);
    }

    void nothingCheckedStartsNothing()
    {
        SoundRig rig;
        // With only unchecked entries the list is empty, so nothing starts and no call at all
        // reaches the output.
        rig.writeMusicList({{"/m/1.wav", false}});
        rig.sounds.music.StartBackgroundMusic();
        QVERIFY(!rig.sounds.music.isRunning());
        QVERIFY(rig.out().calls.isEmpty());
    }

    void shutDownClosesTheSixAliasesInOrderAndStopsTheTimers()
    {
        SoundRig rig;
        rig.options.OptionFlags[OptHourlyChime] = 1;
        rig.options.OptionFlags[OptHalfHourChime] = 1;
        rig.options.OptionFlags[OptBackgroundMusic] = 1;
        rig.writeMusicList({{"/m/1.wav", true}});
        rig.sounds.apply();
        // Clearing the log keeps only the calls made by shutDown().
        rig.out().calls.clear();
        rig.sounds.shutDown();
        // All six aliases are closed in this fixed order, even those that were never opened.
        QCOMPARE(rig.out().calls, (QStringList{"close BackWave", "close TaskTip", "close BaoShi",
                                               "close BaoShi1", "close WenZiTiShi", "close WenZiTiShi1"}));
        QVERIFY(!rig.sounds.music.isRunning());
        QVERIFY(!rig.sounds.chimes.isHourlyOn());
        QVERIFY(!rig.sounds.chimes.isHalfHourlyOn());
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
