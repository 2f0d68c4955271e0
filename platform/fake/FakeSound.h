#pragma once

#include "platform/Sound.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace tavrin {

/// Records what was played, closed and sounded ("play BaoShi /a.wav", "close BaoShi",
/// "tone 400 1000"); a test ends or breaks a sound when it wants.
class FakeSound final : public SoundOutput {
public:
    std::optional<SoundError> play(const QString& alias, const QString& path) override
    {
        calls << QStringLiteral("play %1 %2").arg(alias, path);
        m_states.remove(alias);
        if (const auto refused = m_refused.constFind(path); refused != m_refused.cend())
            return *refused;
        m_states.insert(alias, State::Playing);
        return std::nullopt;
    }
    void close(const QString& alias) override
    {
        calls << QStringLiteral("close %1").arg(alias);
        m_states.remove(alias);
    }
    State state(const QString& alias) const override { return m_states.value(alias, State::Closed); }
    void tone(int hz, int ms) override { calls << QStringLiteral("tone %1 %2").arg(hz).arg(ms); }
    void prepare() override { ++prepared; }

    /// The sound under \a alias has played to its end.
    void finish(const QString& alias)
    {
        if (m_states.contains(alias))
            m_states.insert(alias, State::Stopped);
    }
    /// The sound under \a alias turned out to be unplayable after it started.
    void fail(const QString& alias, SoundError error)
    {
        m_states.remove(alias);
        reportFailure(alias, error);
    }
    /// Playing \a path fails at once with \a error from now on.
    void refuse(const QString& path, SoundError error) { m_refused.insert(path, error); }

    /// Only the calls that start with \a prefix ("play", "tone", ...).
    QStringList callsOf(const QString& prefix) const
    {
        return calls.filter(QRegularExpression(u'^' + prefix));
    }

    QStringList calls;
    /// How often the output was asked to get ready.
    int prepared = 0;

private:
    QHash<QString, State> m_states;
    QHash<QString, SoundError> m_refused;
};

} // namespace tavrin
