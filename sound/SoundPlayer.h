#pragma once

#include "core/TextIds.h"
#include "platform/Sound.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>

namespace tavrin {

class Ui;

/// The string-table ids of the six sound aliases, in the order shut-down closes them.
enum SoundAliasId : int {
    AliasBackWave = Text::AliasBackgroundMusic,
    AliasTaskTip = Text::AliasPromptSound,
    AliasBaoShi = Text::AliasHourlyChime,
    AliasBaoShi1 = Text::AliasHalfHourChime,
    AliasWenZiTiShi = Text::AliasReminderSound,
    AliasWenZiTiShi1 = Text::AliasReminderSoundLoop,
};
constexpr std::array<int, 6> SoundAliasIds = {AliasBackWave, AliasTaskTip,    AliasBaoShi,
                                              AliasBaoShi1,  AliasWenZiTiShi, AliasWenZiTiShi1};

/// The alias named by string-table text \a id ("BackWave" ...).
QString soundAlias(int id);

/// Sound by alias: every feature plays through these, each under an alias of its own, so
/// that different features never cut each other off.
class SoundPlayer final {
public:
    SoundPlayer(SoundOutput& output, Ui& ui);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    /// Stops what plays under \a alias and plays \a path under it. A file that cannot be
    /// played is reported in one notice that nothing waits for, and leaves the alias closed.
    void PlaySoundFile(const QString& path, const QString& alias);
    /// Stops and closes \a alias.
    void CloseSound(const QString& alias);
    /// True when \a alias has played to its end (it is closed then) or is not open.
    bool IsSoundStopped(const QString& alias);
    /// The PC-speaker sound: a tone of \a hz for \a ms through the audio output, not waited for.
    void Beep(int hz, int ms);
    /// Whether the last file asked of \a alias could not be played.
    bool hasFailed(const QString& alias) const { return m_failed.contains(alias); }
    /// Closes the six aliases, "BackWave" first.
    void closeAll();

    /// The text the user sees when \a path could not be played.
    static QString failureText(const QString& path, const SoundError& error);

private:
    void report(const QString& alias, const SoundError& error);

    SoundOutput& m_output;
    Ui& m_ui;
    QHash<QString, QString> m_paths; // what each alias was last asked to play
    QSet<QString> m_failed;
};

} // namespace tavrin
