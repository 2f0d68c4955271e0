// The first sound of a process on a fresh GStreamer registry: how long PlaySoundFile holds its
// caller, and the longest stretch the event loop then goes without running a 10 ms timer
// while GStreamer starts and the file plays. The tests only catch a hang of a second or more;
// these are the figures to keep small (a few milliseconds on an idle machine).
#include "platform/linux/GstSound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace tavrin;

namespace {

void appendLe(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

QByteArray wav(double seconds, int hz = 440, int rate = 8000)
{
    const int samples = int(seconds * rate);
    QByteArray out("RIFF");
    appendLe(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    appendLe(out, 16, 4);
    appendLe(out, 1, 2);
    appendLe(out, 1, 2);
    appendLe(out, rate, 4);
    appendLe(out, rate * 2, 4);
    appendLe(out, 2, 2);
    appendLe(out, 16, 2);
    out += "data";
    appendLe(out, samples * 2, 4);
    for (int i = 0; i < samples; ++i)
        appendLe(out, quint16(qint16(8000 * std::sin(2 * M_PI * hz * i / rate))), 2);
    return out;
}

} // namespace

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
