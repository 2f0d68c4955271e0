#pragma once

#include "platform/Sound.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace tavrin {

/// Sound through GStreamer: one playbin per alias, several playing at once; tones from a
/// sine source. State changes run on GStreamer's own worker threads, so a slow or missing
/// audio server never holds up the event loop; the pipelines' messages arrive on it.
class GstSound final : public QObject, public SoundOutput {
    Q_OBJECT
public:
    /// \a sink is a GStreamer description of the audio output ("fakesink sync=true" in
    /// tests); empty for the desktop's default output.
    explicit GstSound(QString sink = QString(), QObject* parent = nullptr);
    ~GstSound() override;
    GstSound(const GstSound&) = delete;
    GstSound& operator=(const GstSound&) = delete;

    std::optional<SoundError> play(const QString& alias, const QString& path) override;
    void close(const QString& alias) override;
    State state(const QString& alias) const override;
    void tone(int hz, int ms) override;
    void prepare() override;

    /// GStreamer has started (or failed to): sounds start at once from here on.
    bool isReady() const { return m_initialised || !m_initError.isEmpty(); }

    /// Tones still sounding.
    int activeTones() const { return int(m_tones.size() + m_pendingTones.size()); }

    struct Channel;

private:
    struct Start;
    /// Starts GStreamer's initialisation on a thread of its own (the first one scans every
    /// plugin, which takes seconds on a fresh machine); true once it is done.
    bool beginInitialise();
    void finishInitialise();
    std::optional<SoundError> startPlay(const QString& alias, const QString& path);
    void startTone(int hz, int ms);
    std::shared_ptr<Channel> makeChannel(void* pipeline, const QString& alias);
    void start(const std::shared_ptr<Channel>& channel);
    void release(const std::shared_ptr<Channel>& channel);
    void handle(Channel* channel, void* message);
    void pollBuses();

    QString m_sink;
    bool m_initialised = false;
    bool m_useWatch = true;
    QString m_initError;
    std::shared_ptr<Start> m_start; // while the initialisation runs
    QTimer m_startPoll;
    QHash<QString, QString> m_pendingPlays; // alias -> path, asked before GStreamer was ready
    std::vector<std::pair<int, int>> m_pendingTones;
    QHash<QString, std::shared_ptr<Channel>> m_channels;
    std::vector<std::shared_ptr<Channel>> m_tones;
    QTimer m_poll;

    friend struct GstSoundAccess;
};

} // namespace tavrin
