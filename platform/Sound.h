#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

/// Why a sound file could not be played. The caller turns it into the text the user sees.
struct SoundError {
    enum class Kind {
        NotFound,    ///< no file at the path (or an empty path)
        NotAFile,    ///< a folder or something else that is no regular file
        Unreadable,  ///< the file exists but cannot be read
        Unsupported, ///< nothing can decode it (not a sound, or a missing decoder or soundfont)
        Damaged,     ///< the decoder gave up inside the file
        Device,      ///< the audio output could not be opened
        Other,
    };
    Kind kind = Kind::Other;
    /// The backend's own words, for the log; not shown to the user.
    QString detail;
};

/// Sound files played under names ("aliases"), several at once, and plain tones. Nothing
/// here waits for the audio system: playback starts, ends and fails on its own, and the
/// state is read when it is wanted.
class SoundOutput {
public:
    /// What an alias is doing.
    enum class State {
        Closed,  ///< never opened, closed, or failed
        Playing, ///< starting or playing
        Stopped, ///< played to its end and still open
    };

    virtual ~SoundOutput() = default;

    /// Closes whatever plays under \a alias and starts \a path under it. A failure that is
    /// known at once is returned and leaves the alias closed; one found later (the file
    /// does not decode) closes the alias and is reported through the failure handler.
    virtual std::optional<SoundError> play(const QString& alias, const QString& path) = 0;

    /// Stops and forgets \a alias; nothing happens when it is not open.
    virtual void close(const QString& alias) = 0;

    /// The state of \a alias.
    virtual State state(const QString& alias) const = 0;

    /// A sine tone of \a hz for \a ms through the normal audio output, without waiting for it.
    virtual void tone(int hz, int ms) = 0;

    /// Gets the audio system ready in the background so that a first sound due at a given
    /// moment starts on time; nothing waits for it.
    virtual void prepare() {}

    /// Called (from the event loop, never inside play()) when a started sound failed.
    void setFailureHandler(std::function<void(const QString& alias, const SoundError&)> handler)
    {
        m_failed = std::move(handler);
    }

protected:
    void reportFailure(const QString& alias, const SoundError& error) const
    {
        if (m_failed)
            m_failed(alias, error);
    }

private:
    std::function<void(const QString&, const SoundError&)> m_failed;
};

} // namespace tavrin
