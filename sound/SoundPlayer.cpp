/*
 * Plays sounds under named aliases and reports each failure. PlaySoundFile records what each alias
 * was asked to play and clears its failed mark. A failure, whether returned by play() or sent
 * later through the output's failure handler, goes to report(). report() marks the alias as
 * failed, logs the cause with file names removed and shows the user one notice.
 */
#include "sound/SoundPlayer.h"

#include "core/Log.h"
#include "core/StringTable.h"
#include "core/Ui.h"

#include <QFileInfo>
#include <QUrl>

namespace tavrin {

namespace {

// The backend's words may name the file; the log keeps the cause and leaves out every name,
// which comes from a list entry or a setting.
QString withoutFileName(QString detail, const QString& path)
{
    // With no path there is no name to hide.
    if (path.isEmpty())
        return detail;
    const QFileInfo file(path);
    const QString absolute = file.absoluteFilePath();
    // Longest first: the URI, the whole path, the path as given, then the bare name.
    for (const QString& form :
         {QString::fromUtf8(QUrl::fromLocalFile(absolute).toEncoded()), absolute, path,
          QString::fromUtf8(QUrl::toPercentEncoding(file.fileName())), file.fileName()}) {
        // Empty forms are skipped. The longer forms are replaced before the bare name, because
        // replacing the name first would break a longer match and leave its folder part in the
        // log.
        if (!form.isEmpty())
            detail.replace(form, QStringLiteral("<file>"));
    }
    return detail;
}

} // namespace

QString soundAlias(int id)
{
    return LoadResText(id);
}

SoundPlayer::SoundPlayer(SoundOutput& output, Ui& ui) : m_output(output), m_ui(ui)
{
    // Failures that the output finds after playing has started take the same path as those
    // returned by play().
    m_output.setFailureHandler(
        [this](const QString& alias, const SoundError& error) { report(alias, error); });
}

void SoundPlayer::PlaySoundFile(const QString& path, const QString& alias)
{
    // The path is recorded first so that report() can name it, and the failed mark is cleared so
    // that hasFailed describes only this attempt.
    m_paths.insert(alias, path);
    m_failed.remove(alias);
    if (const std::optional<SoundError> error = m_output.play(alias, path)) {
        // Closing the alias makes IsSoundStopped return true at once, so a poller such as the
        // background music's step moves on.
        m_output.close(alias);
        report(alias, *error);
    }
}

void SoundPlayer::CloseSound(const QString& alias)
{
    m_output.close(alias);
}

bool SoundPlayer::IsSoundStopped(const QString& alias)
{
    switch (m_output.state(alias)) {
    case SoundOutput::State::Closed:
        return true;
    // A sound that has finished is closed by whoever polls it.
    case SoundOutput::State::Stopped:
        m_output.close(alias);
        return true;
    case SoundOutput::State::Playing:
        break;
    }
    return false;
}

void SoundPlayer::Beep(int hz, int ms)
{
    m_output.tone(hz, ms);
}

void SoundPlayer::closeAll()
{
    for (int id : SoundAliasIds)
        CloseSound(soundAlias(id));
}

QString SoundPlayer::failureText(const QString& path, const SoundError& error)
{
    // SoundError::Kind::Other keeps the unknown-error reason.
    int reason = Text::SoundUnknownError;
    switch (error.kind) {
    case SoundError::Kind::NotFound:
        reason = Text::SoundFileMissing;
        break;
    case SoundError::Kind::NotAFile:
        reason = Text::SoundNotAFile;
        break;
    case SoundError::Kind::Unreadable:
        reason = Text::SoundFileUnreadable;
        break;
    case SoundError::Kind::Unsupported:
        reason = Text::SoundFormatUnknown;
        break;
    case SoundError::Kind::Damaged:
        reason = Text::SoundFileDamaged;
        break;
    case SoundError::Kind::Device:
        reason = Text::AudioDeviceUnavailable;
        break;
    case SoundError::Kind::Other:
        break;
    }
    return LoadResText(Text::SoundNotPlayed)
        .arg(path.trimmed().isEmpty() ? LoadResText(Text::NoFileGiven) : path, LoadResText(reason));
}

void SoundPlayer::report(const QString& alias, const SoundError& error)
{
    // The mark is set before the notice, so hasFailed is already true for the next step of a
    // playlist.
    m_failed.insert(alias);
    const QString path = m_paths.value(alias);
    qCWarning(lcSound) << "Cannot play a file as" << alias << ": kind" << int(error.kind)
                       << withoutFileName(error.detail, path);
    // Whatever plays the sound goes on: a prompt counts down, a reminder shows its text.
    m_ui.notice(failureText(m_paths.value(alias), error));
}

} // namespace tavrin
