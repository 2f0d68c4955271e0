/*
 * Runs Sounds and SoundPlayer against real GStreamer output through a fakesink with sync=true, so
 * sounds take their real length without a speaker. The tests check that starting a sound, a tone
 * or a chime never holds the caller or the event loop for HangMs, that playlists play in order,
 * and that a bad file shows one box. GstRig wires GstSound through Recording into Sounds, together
 * with a fake clock, default options and its own list folder. Sound files come from the wav()
 * helper, from midi(), or from sox when sox is installed.
 */
#include "core/Options.h"
#include "lists/ListContext.h"
#include "lists/ListFile.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/GstSound.h"
#include "sound/Sounds.h"
#include "support/ScriptedUi.h"
#include "support/Wav.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tavrin;
using tavrin::test::ScriptedUi;
using tavrin::test::wav;

namespace {

// What the tests below guard against is a call or an event loop held for the seconds a sound
// server or a plugin scan can take; their finer figures are in bench/sound_bench.cpp.
constexpr int HangMs = 1000;

// Forwards to the real output and keeps the order in which files were started.
class Recording final : public SoundOutput {
public:
    // Sounds is given the Recording, not the GstSound, so failures raised by the real output have
    // to be passed on through this object's reportFailure.
    explicit Recording(SoundOutput& real) : m_real(real)
    {
        m_real.setFailureHandler(
            [this](const QString& alias, const SoundError& e) { reportFailure(alias, e); });
    }
    // The name is recorded before the call is forwarded, so a file that fails still appears in
    // played, as the bad-file test expects.
    std::optional<SoundError> play(const QString& alias, const QString& path) override
    {
        played << QFileInfo(path).fileName();
        return m_real.play(alias, path);
    }
    void close(const QString& alias) override { m_real.close(alias); }
    State state(const QString& alias) const override { return m_real.state(alias); }
    void tone(int hz, int ms) override { m_real.tone(hz, ms); }
    void prepare() override { m_real.prepare(); }

    QStringList played;

private:
    // A reference only: the real output must outlive this object, which GstRig's member order
    // ensures.
    SoundOutput& m_real;
};

// Three short notes as a standard MIDI file.
QByteArray midi()
{
    const QByteArray track = QByteArray::fromHex("00c000" // piano
                                                 "00903c60"
                                                 "30803c00" // C
                                                 "00904060"
                                                 "30804000" // E
                                                 "00904360"
                                                 "30804300" // G
                                                 "00ff2f00");
    QByteArray out = QByteArray::fromHex("4d54686400000006000000010060") + "MTrk";
    const quint32 size = quint32(track.size());
    // Appends the track length most significant byte first; the track above is 31 bytes, so this
    // adds 00 00 00 1f.
    out.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    return out + track;
}

// The members depend on each other in declaration order: out wraps real, lists takes its path from
// folder, and sounds uses all of them. Destruction runs in reverse, so sounds goes first.
struct GstRig {
    GstSound real{QStringLiteral("fakesink sync=true")};
    Recording out{real};
    FakeClock clock;
    Options options = Options::defaults();
    ScriptedUi ui;
    QTemporaryDir folder;
    ListContext lists{folder.path() + u'/', {}, false, false};
    Sounds sounds{out, clock, options, lists, ui};

    // Returns the full path of the file, or an empty string if the file could not be opened for
    // writing.
    QString write(const QString& name, const QByteArray& content)
    {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(content);
        return f.fileName();
    }
    void musicList(const QStringList& paths)
    {
        QList<ListEntry> entries;
        for (const QString& p : paths)
            entries.append({p, true});
        // Every entry is written as checked, so the music plays all the given paths in their
        // order.
        writeListFile(lists.programFolder + QStringLiteral("背景音乐.txt"), entries);
    }
    // Polls every 20 ms and succeeds as soon as the alias is in any state other than Playing,
    // either Stopped or Closed.
    bool waitStopped(const QString& alias, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (out.state(alias) != SoundOutput::State::Playing)
                return true;
            QTest::qWait(20);
        }
        return false;
    }
};

} // namespace

class TestGstSound : public QObject {
    Q_OBJECT
    QTemporaryDir m_registry;

private slots:
    void initTestCase()
    {
        // As on a fresh machine: GStreamer has to scan its plugins before the first sound.
        qputenv("GST_REGISTRY", m_registry.filePath("registry.bin").toUtf8());
    }

    void theFirstSoundDoesNotWaitForGStreamerToStart()
    {
        GstRig rig;
        const QString path = rig.write("first.wav", wav(0.3));
        QElapsedTimer since;
        since.start();
        qint64 longest = 0;
        QTimer beat;
        beat.setInterval(10);
        // Records the longest gap between ticks of a 10 ms timer; a gap of HangMs or more means
        // something blocked the event loop.
        connect(&beat, &QTimer::timeout, this, [&] { longest = qMax(longest, since.restart()); });
        beat.start();
        // Lets the beat timer start ticking before the sound is started.
        QTest::qWait(30);
        QElapsedTimer call;
        call.start();
        rig.sounds.player.PlaySoundFile(path, QStringLiteral("TaskTip"));
        // The tone is started within the same timed span, so neither call may wait for GStreamer
        // to finish its plugin scan.
        rig.sounds.player.Beep(200, 100);
        QVERIFY2(call.elapsed() < HangMs, qPrintable(QString::number(call.elapsed())));
        QCOMPARE(rig.out.state(QStringLiteral("TaskTip")), SoundOutput::State::Playing);
        // The generous limit covers a first sound that has to wait in the background for the
        // plugin scan to finish.
        QVERIFY(rig.waitStopped(QStringLiteral("TaskTip"), 60000));
        QCOMPARE(rig.out.state(QStringLiteral("TaskTip")), SoundOutput::State::Stopped);
        QVERIFY2(longest < HangMs,
                 qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longest)));
        QVERIFY(rig.ui.shown.isEmpty());
        // The 100 ms tone must end and drop its count without any further call from the test.
        QTRY_COMPARE_WITH_TIMEOUT(rig.real.activeTones(), 0, 5000);
    }

    void playlistOfThreeFilesPlaysInOrderAndStops()
    {
        GstRig rig;
        const QStringList files = {rig.write("a.wav", wav(0.3)), rig.write("b.wav", wav(0.3, 660)),
                                   rig.write("c.wav", wav(0.3, 880))};
        rig.musicList(files);
        QElapsedTimer clock;
        clock.start();
        rig.sounds.music.StartBackgroundMusic();
        QVERIFY(rig.sounds.music.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!rig.sounds.music.isRunning(), 15000);
        QCOMPARE(rig.out.played, (QStringList{"a.wav", "b.wav", "c.wav"}));
        // 800 ms rather than 900 ms leaves some slack for timing on top of the three 0.3 s files.
        QVERIFY2(clock.elapsed() >= 800, "the files played in real time"); // 3 × 0.3 s
        QVERIFY(rig.ui.shown.isEmpty());
        // Once the last file ends, the alias is closed, not just stopped.
        QCOMPARE(rig.out.state(QStringLiteral("BackWave")), SoundOutput::State::Closed);
    }

    void playlistWithLoopStartsAgain()
    {
        GstRig rig;
        rig.options.OptionFlags[OptLoopMusic] = 1;
        rig.musicList({rig.write("a.wav", wav(0.2)), rig.write("b.wav", wav(0.2))});
        rig.sounds.music.StartBackgroundMusic();
        // A third start can only come from the list wrapping back round to a.wav.
        QTRY_VERIFY_WITH_TIMEOUT(rig.out.played.size() >= 3, 10000);
        QCOMPARE(rig.out.played.mid(0, 3), (QStringList{"a.wav", "b.wav", "a.wav"}));
        QVERIFY(rig.sounds.music.isRunning());
        // stop() closes BackWave at once, without waiting for the current file to end.
        rig.sounds.music.stop();
        QVERIFY(!rig.sounds.music.isRunning());
        QCOMPARE(rig.out.state(QStringLiteral("BackWave")), SoundOutput::State::Closed);
    }

    void aBadSecondFileShowsOneBoxAndTheThirdPlays_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("text named .mp3") << QStringLiteral("text");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("truncated wav") << QStringLiteral("truncated");
    }
    void aBadSecondFileShowsOneBoxAndTheThirdPlays()
    {
        QFETCH(QString, bad);
        GstRig rig;
        // The "missing" row keeps this path, which nothing ever writes.
        QString second = rig.folder.filePath("gone.wav");
        if (bad == "text")
            second = rig.write("notes.mp3", QByteArray("this is not a sound file\n").repeated(40));
        else if (bad == "folder") {
            QVERIFY(QDir(rig.folder.path()).mkdir("songs.mp3"));
            second = rig.folder.filePath("songs.mp3");
        } else if (bad == "truncated")
            second = rig.write("cut.wav", wav(0.3).left(30));
        rig.musicList({rig.write("a.wav", wav(0.2)), second, rig.write("c.wav", wav(0.2))});
        rig.sounds.music.StartBackgroundMusic();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.sounds.music.isRunning(), 15000);
        // The bad file still shows up in played because Recording logs it before forwarding, and
        // the list then goes on to c.wav.
        QCOMPARE(rig.out.played, (QStringList{"a.wav", QFileInfo(second).fileName(), "c.wav"}));
        // Exactly one box, and its text must name the path of the bad file.
        QCOMPARE(rig.ui.shown.size(), 1);
        QVERIFY2(rig.ui.shown.first().contains(second), qPrintable(rig.ui.shown.first()));
    }

    void formatsPlayToTheirEnd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("wav") << QStringLiteral("tone.wav");
        QTest::newRow("mp3") << QStringLiteral("tone.mp3");
        QTest::newRow("ogg") << QStringLiteral("tone.ogg");
        QTest::newRow("midi") << QStringLiteral("notes.mid");
    }
    void formatsPlayToTheirEnd()
    {
        QFETCH(QString, name);
        GstRig rig;
        QString path;
        if (name.endsWith(".mid")) {
            // MIDI playback needs a General MIDI soundfont at one of these two paths; without one,
            // the row is skipped.
            if (!QFile::exists("/usr/share/sounds/sf2/TimGM6mb.sf2") &&
                !QFile::exists("/usr/share/sounds/sf2/default-GM.sf2"))
                QSKIP("no General MIDI soundfont installed");
            path = rig.write(name, midi());
        } else if (name.endsWith(".wav")) {
            path = rig.write(name, wav(0.3));
        } else {
            // sox writes the compressed formats.
            const QString sox = QStandardPaths::findExecutable("sox");
            if (sox.isEmpty())
                QSKIP("sox is not installed");
            const QString source = rig.write("source.wav", wav(0.3, 440, 44100));
            path = rig.folder.filePath(name);
            QProcess p;
            // sox picks the output format from the file extension of the target path.
            p.start(sox, {source, path});
            QVERIFY(p.waitForFinished(20000));
            // A sox build that cannot write this format causes a skip, not a failure.
            if (p.exitCode() != 0)
                QSKIP(qPrintable("sox cannot write " + name + ": " + p.readAllStandardError()));
        }
        QElapsedTimer t;
        t.start();
        rig.sounds.player.PlaySoundFile(path, QStringLiteral("TaskTip"));
        QVERIFY2(t.elapsed() < HangMs, "starting a sound does not wait for it");
        QCOMPARE(rig.out.state(QStringLiteral("TaskTip")), SoundOutput::State::Playing);
        QVERIFY(rig.waitStopped(QStringLiteral("TaskTip")));
        QVERIFY2(rig.ui.shown.isEmpty(), qPrintable(rig.ui.shown.join(u'\n')));
        QCOMPARE(rig.out.state(QStringLiteral("TaskTip")), SoundOutput::State::Stopped);
        // IsSoundStopped closes the alias once it finds it stopped, which is why the state is
        // Closed afterwards.
        QVERIFY(rig.sounds.player.IsSoundStopped(QStringLiteral("TaskTip")));
        QCOMPARE(rig.out.state(QStringLiteral("TaskTip")), SoundOutput::State::Closed);
    }

    void severalAliasesPlayAtOnceAndCloseIndependently()
    {
        GstRig rig;
        const QString longer = rig.write("long.wav", wav(2.0));
        // A 2 s file on BaoShi and a 0.2 s file on BaoShi1: once the short one stops, the long one
        // must still be playing.
        rig.sounds.player.PlaySoundFile(longer, QStringLiteral("BaoShi"));
        rig.sounds.player.PlaySoundFile(rig.write("short.wav", wav(0.2)), QStringLiteral("BaoShi1"));
        QVERIFY(rig.waitStopped(QStringLiteral("BaoShi1")));
        QCOMPARE(rig.out.state(QStringLiteral("BaoShi")), SoundOutput::State::Playing);
        rig.sounds.player.CloseSound(QStringLiteral("BaoShi"));
        QCOMPARE(rig.out.state(QStringLiteral("BaoShi")), SoundOutput::State::Closed);
        // Playing again under the same alias starts over without a box.
        rig.sounds.player.PlaySoundFile(longer, QStringLiteral("BaoShi"));
        // The second call lands while the alias is already playing, and it must restart the sound
        // without a box.
        rig.sounds.player.PlaySoundFile(longer, QStringLiteral("BaoShi"));
        QCOMPARE(rig.out.state(QStringLiteral("BaoShi")), SoundOutput::State::Playing);
        rig.sounds.shutDown();
        QCOMPARE(rig.out.state(QStringLiteral("BaoShi")), SoundOutput::State::Closed);
        // Gives any late failure report from the closed pipelines time to reach the UI before it
        // is checked.
        QTest::qWait(200);
        QVERIFY(rig.ui.shown.isEmpty());
    }

    void noOrAHungAudioServerNeverHoldsTheEventLoop_data()
    {
        QTest::addColumn<bool>("hung");
        QTest::newRow("no server") << false;
        QTest::newRow("server that never answers") << true;
    }
    void noOrAHungAudioServerNeverHoldsTheEventLoop()
    {
        QFETCH(bool, hung);
        QTemporaryDir dir;
        const QString socket = dir.filePath("pulse.sock");
        // In the "no server" row nothing listens on the socket, so connecting fails; in the hung
        // row the connection is accepted but never answered.
        QLocalServer silent; // accepts and never says a word
        if (hung)
            QVERIFY(silent.listen(socket));
        // The old value is saved so it can be restored afterwards; if it was empty, the variable
        // is removed instead, so later tests see the usual server.
        const QByteArray oldServer = qgetenv("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + socket.toUtf8());
        {
            GstSound real; // the desktop's default output
            ScriptedUi ui;
            SoundPlayer player(real, ui);
            QFile f(dir.filePath("tone.wav"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(wav(0.3));
            f.close();

            // The longest stretch the event loop went without running a 10 ms timer.
            QElapsedTimer since;
            since.start();
            qint64 longest = 0;
            QTimer beat;
            beat.setInterval(10);
            connect(&beat, &QTimer::timeout, this, [&] { longest = qMax(longest, since.restart()); });
            beat.start();
            QTest::qWait(50);
            QElapsedTimer call;
            call.start();
            player.PlaySoundFile(f.fileName(), QStringLiteral("TaskTip"));
            real.tone(200, 300);
            QVERIFY2(call.elapsed() < HangMs, qPrintable(QString::number(call.elapsed())));
            // The longer wait in the hung row leaves room for a stalled connection attempt to show
            // up as a gap in the beat timer.
            QTest::qWait(hung ? 3000 : 1500);
            QVERIFY2(longest < HangMs,
                     qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longest)));
            // Up to one box is allowed, because with no usable server a device error may be
            // reported.
            QVERIFY(ui.shown.size() <= 1);
            player.CloseSound(QStringLiteral("TaskTip"));
        }
        qputenv("PULSE_SERVER", oldServer);
        if (oldServer.isEmpty())
            qunsetenv("PULSE_SERVER");
    }

    void aToneSoundsForItsLengthWithoutHoldingTheCaller()
    {
        GstSound real{QStringLiteral("fakesink sync=true")};
        QElapsedTimer t;
        t.start();
        // Longer than the hang bound, so that a caller held for the tone's length fails.
        real.tone(400, 2 * HangMs);
        QVERIFY(t.elapsed() < HangMs);
        // The tone counts as active as soon as tone() returns, even though it is still sounding.
        QCOMPARE(real.activeTones(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(real.activeTones(), 0, 10 * HangMs);
        // The tone must last its full 2000 ms, less 50 ms of slack for timing.
        QVERIFY2(t.elapsed() >= 2 * HangMs - 50, "the tone lasted its length");
    }

    void switchingAChimeOnStartsGStreamerBeforeAnySound()
    {
        GstRig rig;
        // With default options, apply() leaves GStreamer uninitialised, as the next check
        // confirms.
        rig.sounds.apply();
        QVERIFY(!rig.real.isReady());
        rig.options.OptionFlags[OptHalfHourChime] = 1;
        QElapsedTimer call;
        call.start();
        // Switching the half-hour chime on makes apply() prepare the output; readiness arrives
        // later in the background, so the call itself stays short.
        rig.sounds.apply();
        QVERIFY2(call.elapsed() < HangMs, qPrintable(QString::number(call.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(rig.real.isReady(), 60000);
        QVERIFY(rig.out.played.isEmpty());
        // Preparing opens nothing: the half-hour chime's alias stays closed and no file is played.
        QCOMPARE(rig.real.state(QStringLiteral("BaoShi1")), SoundOutput::State::Closed);
    }
};

QTEST_GUILESS_MAIN(TestGstSound)
#include "tst_gstsound.moc"
