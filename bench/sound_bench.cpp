// The first sound of a process on a fresh GStreamer registry: how long PlaySoundFile holds its
// caller, and the longest stretch the event loop then goes without running a 10 ms timer
// while GStreamer starts and the file plays. The tests only catch a hang of a second or more;
// these are the figures to keep small (a few milliseconds on an idle machine).
#include "platform/linux/GstSound.h"
#include "support/Wav.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace tavrin;
using tavrin::test::wav;

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    // A registry of its own, as on a fresh machine: GStreamer scans its plugins first.
    qputenv("GST_REGISTRY", dir.filePath("registry.bin").toUtf8());
    QCoreApplication app(argc, argv);
    QFile f(dir.filePath("first.wav"));
    if (!f.open(QIODevice::WriteOnly) || f.write(wav(0.3)) < 0)
        return 1;
    f.close();

    GstSound sound{QStringLiteral("fakesink sync=true")};
    QElapsedTimer since;
    since.start();
    qint64 longest = 0;
    QTimer beat;
    beat.setInterval(10);
    QObject::connect(&beat, &QTimer::timeout, [&] { longest = qMax(longest, since.restart()); });
    beat.start();

    qint64 callMs = 0;
    QTimer::singleShot(30, [&] {
        QElapsedTimer call;
        call.start();
        sound.play(QStringLiteral("TaskTip"), f.fileName());
        callMs = call.elapsed();
    });
    QElapsedTimer total;
    total.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const bool done =
            total.elapsed() > 200 && sound.state(QStringLiteral("TaskTip")) != SoundOutput::State::Playing;
        if (done || total.elapsed() > 60000)
            app.quit();
    });
    poll.start();
    app.exec();
    std::printf("first_sound_call_ms %lld\nevent_loop_longest_stall_ms %lld\nuntil_stopped_ms %lld\n",
                static_cast<long long>(callMs), static_cast<long long>(longest),
                static_cast<long long>(total.elapsed()));
    return 0;
}
