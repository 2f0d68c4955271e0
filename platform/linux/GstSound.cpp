/*
 * Plays sound files and sine tones through GStreamer pipelines without blocking Qt's event loop.
 * GStreamer is initialised on a detached thread. Until that thread finishes, play and tone queue
 * their requests, and a 20 ms timer calls finishInitialise, which then starts them or reports them
 * as failed. Each playback is a shared Channel held by the GstSound maps and by the state-change
 * jobs that run on GStreamer's worker threads. End-of-stream and error messages arrive through a
 * bus watch when Qt runs on the GLib loop, otherwise through a 50 ms poll, and handle turns them
 * into states, releases and failure reports.
 */
#include "platform/linux/GstSound.h"

#include "core/Log.h"

#include <QAbstractEventDispatcher>
#include <QFileInfo>

#include <atomic>
#include <gst/gst.h>
#include <mutex>
#include <thread>

namespace tavrin {

// Shared ownership lets each pending async job keep the pipeline alive after the maps drop the
// channel; the destructor unrefs the bus and pipeline when the last holder lets go.
struct GstSound::Channel {
    GstSound* owner = nullptr;
    QString alias; // empty for a tone
    GstElement* pipeline = nullptr;
    GstBus* bus = nullptr;
    guint watch = 0;
    // handle sets Stopped on end of stream and Closed on an error.
    State state = State::Playing;
    // Set on the event loop when the channel is let go; the worker that starts playback
    // reads it under the lock so that a quick close never loses to a slow start.
    std::atomic<bool> released{false};
    // Serialises the worker jobs of one channel. A PLAYING job that began before release finishes
    // before the NULL job runs, and one that begins later sees released.
    std::mutex stateChange;

    Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel()
    {
        if (bus)
            gst_object_unref(bus);
        if (pipeline)
            gst_object_unref(pipeline);
    }
};

namespace {

using ChannelPtr = std::shared_ptr<GstSound::Channel>;

// Resource errors count as the device unless a non-sink element reports not-found or a read
// failure, which then concern the file. Decode and demux errors mean a damaged file, other stream
// errors and a missing plugin mean an unsupported one, and anything else keeps SoundError's
// default kind. detail joins the message with the debug text in parentheses.
SoundError errorOf(const GError* error, const gchar* debug, GstObject* source)
{
    SoundError result;
    result.detail = QString::fromUtf8(error ? error->message : "") +
                    (debug ? QStringLiteral(" (%1)").arg(QString::fromUtf8(debug)) : QString());
    if (!error)
        return result;
    const bool fromSink =
        source && GST_IS_ELEMENT(source) && GST_OBJECT_FLAG_IS_SET(source, GST_ELEMENT_FLAG_SINK);
    if (error->domain == GST_RESOURCE_ERROR) {
        // A sink's resource is the sound device; a source's is the file.
        const bool readFailed =
            error->code == GST_RESOURCE_ERROR_OPEN_READ || error->code == GST_RESOURCE_ERROR_READ;
        result.kind = SoundError::Kind::Device;
        if (!fromSink && error->code == GST_RESOURCE_ERROR_NOT_FOUND)
            result.kind = SoundError::Kind::NotFound;
        else if (!fromSink && readFailed)
            result.kind = SoundError::Kind::Unreadable;
    } else if (error->domain == GST_STREAM_ERROR) {
        if (error->code == GST_STREAM_ERROR_DECODE || error->code == GST_STREAM_ERROR_DEMUX)
            result.kind = SoundError::Kind::Damaged;
        else
            result.kind = SoundError::Kind::Unsupported;
    } else if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        result.kind = SoundError::Kind::Unsupported;
    }
    return result;
}

// Runs a state change on one of GStreamer's worker threads.
void changeStateLater(const ChannelPtr& channel, GstState target)
{
    struct Job {
        ChannelPtr channel;
        GstState target;
    };
    // The destroy function deletes the Job after it has run, which drops its reference to the
    // channel.
    gst_element_call_async(
        channel->pipeline,
        [](GstElement*, gpointer data) {
            auto* job = static_cast<Job*>(data);
            std::lock_guard lock(job->channel->stateChange);
            // PLAYING is skipped once the channel is released, but NULL is always applied so the
            // pipeline frees its device.
            if (job->target != GST_STATE_NULL && job->channel->released)
                return;
            gst_element_set_state(job->channel->pipeline, job->target);
        },
        new Job{channel, target}, [](gpointer data) { delete static_cast<Job*>(data); });
}

// Loading a plugin's library is the rest of the first sound's delay; every sound needs these.
void loadPlaybackPlugins()
{
    // This runs on the start-up thread. A factory that is not installed is skipped, and the
    // references taken here are dropped again.
    for (const char* name : {"playbin", "uridecodebin", "decodebin", "audioconvert", "audioresample",
                             "autoaudiosink", "pulsesink", "wavparse", "audiotestsrc"}) {
        GstElementFactory* factory = gst_element_factory_find(name);
        if (!factory)
            continue;
        if (GstPluginFeature* loaded = gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)))
            gst_object_unref(loaded);
        gst_object_unref(factory);
    }
}

} // namespace

// Shared with the start-up thread. done is atomic and set last, so ok and error are read only
// after done is seen.
struct GstSound::Start {
    std::atomic<bool> done{false};
    bool ok = false;
    QString error;
};

GstSound::GstSound(QString sink, QObject* parent) : QObject(parent), m_sink(std::move(sink))
{
    // The bus poll is used only when there is no bus watch; the faster timer only waits for
    // start-up to end.
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &GstSound::pollBuses);
    m_startPoll.setInterval(20);
    connect(&m_startPoll, &QTimer::timeout, this, [this] {
        if (m_start && m_start->done)
            finishInitialise();
    });
}

// Releasing removes each bus watch and leaves the NULL state change to the workers, whose jobs
// keep their channels alive.
GstSound::~GstSound()
{
    for (const ChannelPtr& channel : std::as_const(m_channels))
        release(channel);
    for (const ChannelPtr& channel : m_tones)
        release(channel);
}

bool GstSound::beginInitialise()
{
    // True means start-up has ended, whether or not it succeeded; callers then check m_initError.
    if (m_initialised || !m_initError.isEmpty())
        return true;
    // When GStreamer is already initialised in this process, the thread is not needed.
    if (gst_is_initialized()) {
        finishInitialise();
        return true;
    }
    // Only one start-up thread is made; later calls return false until its result is in.
    if (!m_start) {
        m_start = std::make_shared<Start>();
        std::thread([start = m_start] {
            GError* failure = nullptr;
            start->ok = gst_init_check(nullptr, nullptr, &failure);
            if (!start->ok)
                start->error = QString::fromUtf8(failure ? failure->message : "gst_init failed");
            else
                loadPlaybackPlugins();
            g_clear_error(&failure);
            start->done = true;
        }).detach();
        m_startPoll.start();
    }
    return false;
}

void GstSound::finishInitialise()
{
    m_startPoll.stop();
    if (m_start && !m_start->ok) {
        m_initError = m_start->error;
    } else {
        m_initialised = true;
        // A bus watch needs the GLib main loop under Qt's event loop; without it the buses
        // are read by a short timer while something plays.
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        // Qt's GLib-based dispatcher is recognised by "Glib" in its class name.
        m_useWatch = dispatcher && QByteArray(dispatcher->metaObject()->className()).contains("Glib");
    }
    m_start.reset();

    // The queues are emptied before their requests are handled, so nothing started here ends up
    // back in them.
    const QHash<QString, QString> plays = std::exchange(m_pendingPlays, {});
    const auto tones = std::exchange(m_pendingTones, {});
    for (auto it = plays.cbegin(); it != plays.cend(); ++it) {
        // If start-up failed, each queued play is reported as a device error with its reason, and
        // queued tones are dropped.
        const std::optional<SoundError> error = m_initialised
                                                    ? startPlay(it.key(), it.value())
                                                    : SoundError{SoundError::Kind::Device, m_initError};
        if (error)
            reportFailure(it.key(), *error);
    }
    if (m_initialised)
        for (const auto& [hz, ms] : tones)
            startTone(hz, ms);
}

std::shared_ptr<GstSound::Channel> GstSound::makeChannel(void* pipeline, const QString& alias)
{
    auto channel = std::make_shared<Channel>();
    channel->owner = this;
    channel->alias = alias;
    channel->pipeline = static_cast<GstElement*>(pipeline);
    // This is a new reference, which ~Channel releases.
    channel->bus = gst_element_get_bus(channel->pipeline);
    return channel;
}

void GstSound::start(const ChannelPtr& channel)
{
    if (m_useWatch) {
        // The watch gets a raw pointer, not an owner; release removes the watch, and the callback
        // also checks released.
        channel->watch = gst_bus_add_watch(
            channel->bus,
            [](GstBus*, GstMessage* message, gpointer data) -> gboolean {
                auto* ch = static_cast<Channel*>(data);
                if (!ch->released)
                    ch->owner->handle(ch, message);
                return G_SOURCE_CONTINUE;
            },
            channel.get());
    } else {
        m_poll.start();
    }
    // Returns before the pipeline plays; the state change happens on a worker thread.
    changeStateLater(channel, GST_STATE_PLAYING);
}

void GstSound::release(const ChannelPtr& channel)
{
    // exchange makes a second release of the same channel do nothing, for example the destructor
    // after close.
    if (channel->released.exchange(true))
        return;
    if (channel->watch) {
        g_source_remove(channel->watch);
        channel->watch = 0;
    }
    changeStateLater(channel, GST_STATE_NULL);
}

std::optional<SoundError> GstSound::play(const QString& alias, const QString& path)
{
    // Any sound already under this alias is stopped, or its queued request dropped, so an alias
    // has at most one channel.
    close(alias);

    const QFileInfo file(path);
    // These checks run at once, so the common file problems are returned directly rather than
    // reported later.
    if (path.trimmed().isEmpty() || !file.exists())
        return SoundError{SoundError::Kind::NotFound, path};
    if (!file.isFile())
        return SoundError{SoundError::Kind::NotAFile, path};
    if (!file.isReadable())
        return SoundError{SoundError::Kind::Unreadable, path};

    // While start-up runs, the request waits in a hash keyed by alias, and nullopt is returned; a
    // later failure goes through reportFailure.
    if (!beginInitialise()) {
        m_pendingPlays.insert(alias, path);
        return std::nullopt;
    }
    if (!m_initError.isEmpty())
        return SoundError{SoundError::Kind::Device, m_initError};
    return startPlay(alias, path);
}

std::optional<SoundError> GstSound::startPlay(const QString& alias, const QString& path)
{
    const QFileInfo file(path);
    SoundError error;
    GError* failure = nullptr;
    // The absolute path is encoded as a local file name before it becomes a URI.
    gchar* uri = gst_filename_to_uri(QFile::encodeName(file.absoluteFilePath()).constData(), &failure);
    if (!uri) {
        error = SoundError{SoundError::Kind::NotFound, QString::fromUtf8(failure ? failure->message : "")};
        g_clear_error(&failure);
        return error;
    }
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) {
        g_free(uri);
        return SoundError{SoundError::Kind::Unsupported, QStringLiteral("no playbin element")};
    }
    // Sound only: a picture inside an MP3 must not open a video window.
    constexpr guint PlayAudio = 0x2;
    constexpr guint PlaySoftVolume = 0x10;
    g_object_set(playbin, "uri", uri, "flags", PlayAudio | PlaySoftVolume, nullptr);
    g_free(uri);
    if (!m_sink.isEmpty()) {
        // m_sink is a pipeline description; TRUE ghosts its unlinked pads so that the bin can
        // serve as playbin's audio sink.
        GstElement* sink = gst_parse_bin_from_description(m_sink.toUtf8().constData(), TRUE, &failure);
        if (!sink) {
            error = SoundError{SoundError::Kind::Device, QString::fromUtf8(failure ? failure->message : "")};
            g_clear_error(&failure);
            gst_object_unref(playbin);
            return error;
        }
        g_object_set(playbin, "audio-sink", sink, nullptr);
    }

    // Sinking the floating reference leaves the channel owning one reference to the pipeline.
    ChannelPtr channel = makeChannel(gst_object_ref_sink(playbin), alias);
    m_channels.insert(alias, channel);
    start(channel);
    return std::nullopt;
}

void GstSound::close(const QString& alias)
{
    m_pendingPlays.remove(alias);
    const ChannelPtr channel = m_channels.take(alias);
    if (channel)
        release(channel);
}

SoundOutput::State GstSound::state(const QString& alias) const
{
    // A queued play counts as playing, so a caller never sees it closed before it has started.
    if (m_pendingPlays.contains(alias))
        return State::Playing;
    const ChannelPtr channel = m_channels.value(alias);
    return channel ? channel->state : State::Closed;
}

void GstSound::prepare()
{
    beginInitialise();
}

void GstSound::tone(int hz, int ms)
{
    // A frequency or duration of zero or less is ignored.
    if (hz <= 0 || ms <= 0)
        return;
    // If start-up failed, m_initialised stays false and the tone is not played.
    if (!beginInitialise()) {
        m_pendingTones.emplace_back(hz, ms);
        return;
    }
    if (m_initialised)
        startTone(hz, ms);
}

void GstSound::startTone(int hz, int ms)
{
    // 441 samples at 44100 Hz are 10 ms a buffer.
    const QString description =
        QStringLiteral("audiotestsrc wave=sine freq=%1 num-buffers=%2 samplesperbuffer=441 ! "
                       "audio/x-raw,rate=44100,channels=1 ! audioconvert ! audioresample ! %3")
            .arg(hz)
            .arg(qMax(1, (ms + 5) / 10))
            .arg(m_sink.isEmpty() ? QStringLiteral("autoaudiosink") : m_sink);
    GError* failure = nullptr;
    GstElement* pipeline = gst_parse_launch(description.toUtf8().constData(), &failure);
    if (!pipeline)
        qCWarning(lcSound) << "Cannot build a tone pipeline:"
                           << (failure ? failure->message : "no reason given");
    g_clear_error(&failure);
    if (!pipeline)
        return;
    // Tones have an empty alias and stay in m_tones until they end or fail.
    ChannelPtr channel = makeChannel(gst_object_ref_sink(pipeline), QString());
    m_tones.push_back(channel);
    start(channel);
}

void GstSound::handle(Channel* channel, void* rawMessage)
{
    auto* message = static_cast<GstMessage*>(rawMessage);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    // Only end of stream and errors matter here; every other message is ignored.
    if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR)
        return;

    SoundError error;
    if (type == GST_MESSAGE_ERROR) {
        GError* failure = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &failure, &debug);
        error = errorOf(failure, debug, GST_MESSAGE_SRC(message));
        g_clear_error(&failure);
        g_free(debug);
    }

    // Let the channel go outside the bus callback; a failed alias closes in the same step
    // that reports it, so nobody sees it closed before its failure is known.
    ChannelPtr owned;
    // The message counts only if its channel is still the registered one, so messages from a
    // closed or replaced channel are dropped. Tones leave m_tones at once, while an alias stays in
    // the map.
    if (channel->alias.isEmpty()) {
        for (auto it = m_tones.begin(); it != m_tones.end(); ++it) {
            if (it->get() == channel) {
                owned = *it;
                m_tones.erase(it);
                break;
            }
        }
    } else if (m_channels.value(channel->alias).get() == channel) {
        owned = m_channels.value(channel->alias);
    }
    if (!owned)
        return;
    if (type == GST_MESSAGE_EOS)
        owned->state = State::Stopped; // stays open until asked, but frees the output now
    // Queued, so the release and any map changes happen after the bus callback or poll has
    // returned; owned keeps the channel alive until then.
    QMetaObject::invokeMethod(
        this,
        [this, owned, type, error] {
            release(owned);
            if (type != GST_MESSAGE_ERROR || owned->alias.isEmpty())
                return;
            owned->state = State::Closed;
            if (m_channels.value(owned->alias) != owned)
                return; // closed or replaced meanwhile
            m_channels.remove(owned->alias);
            reportFailure(owned->alias, error);
        },
        Qt::QueuedConnection);
}

void GstSound::pollBuses()
{
    // Live channels are copied first because handle can erase from m_tones during the loop.
    std::vector<ChannelPtr> active;
    for (const ChannelPtr& channel : std::as_const(m_channels))
        if (!channel->released)
            active.push_back(channel);
    for (const ChannelPtr& channel : m_tones)
        if (!channel->released)
            active.push_back(channel);
    // With no live channel the timer stops, and the next start starts it again.
    if (active.empty()) {
        m_poll.stop();
        return;
    }
    for (const ChannelPtr& channel : active) {
        // Each bus is drained, and every popped message is unreffed after handling.
        while (GstMessage* message = gst_bus_pop(channel->bus)) {
            if (!channel->released)
                handle(channel.get(), message);
            gst_message_unref(message);
        }
    }
}

} // namespace tavrin
