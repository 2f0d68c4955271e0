/*
 * Drives one reminder display: the auto-close countdown shown in the button caption and the sound,
 * played once, looped from a file or beeped on the PC speaker. load starts both timers as the
 * settings ask; autoCloseTick and soundTick do the later work; unload stops everything once and
 * marks the model closed, after which both ticks do nothing.
 */
#include "tasks/FrmWzts2Model.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "sound/SoundPlayer.h"

namespace tavrin {

namespace {

constexpr int ToneHz = 200;
constexpr int ToneMs = 1000;
constexpr int ToneEveryMs = 2000;
constexpr int WatchMs = 100;

QString displayAlias()
{
    return soundAlias(AliasWenZiTiShi1);
}

} // namespace

FrmWzts2Model::FrmWzts2Model(TextReminderSettings settings, const Options& options, SoundPlayer& sound,
                             QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_options(options), m_sound(sound),
      m_caption(LoadResText(Text::ReminderCloseButton).arg(QStringLiteral("A")))
{
    // One tick is one second of the countdown.
    TmrAutoClose.setInterval(1000);
    TmrSound.setInterval(WatchMs);
    connect(&TmrAutoClose, &QTimer::timeout, this, &FrmWzts2Model::autoCloseTick);
    connect(&TmrSound, &QTimer::timeout, this, &FrmWzts2Model::soundTick);
}

FrmWzts2Model::~FrmWzts2Model()
{
    unload();
}

void FrmWzts2Model::load()
{
    // An auto-close of 0 starts no countdown, and the caption keeps its first form.
    if (m_settings.autoClose > 0) {
        m_remaining = m_settings.autoClose;
        TmrAutoClose.start();
        setCountdownCaption();
    }
    if (!m_settings.playSound)
        return;
    m_loop = m_settings.loop;
    // The speaker path never sets m_path, so unload closes no sound afterwards.
    if (m_options.flag(OptPcSpeaker)) {
        m_sound.Beep(ToneHz, ToneMs);
        if (m_loop) {
            // Looping on the speaker beeps again every ToneEveryMs instead of watching a file.
            TmrSound.setInterval(ToneEveryMs);
            TmrSound.start();
        }
        return;
    }
    m_path = m_settings.soundPath.trimmed();
    if (!m_path.isEmpty()) {
        m_sound.PlaySoundFile(m_path, displayAlias());
        // The watch runs without looping too: it stops itself once the file has ended.
        TmrSound.start();
    }
}

void FrmWzts2Model::autoCloseTick()
{
    if (m_closed)
        return;
    // With autoClose 3 the caption shows 3, then 2, 1 and 0 one second apart, and the fourth tick
    // closes.
    if (m_remaining != 0) {
        --m_remaining;
        setCountdownCaption();
        return;
    }
    unload();
    emit closeRequested();
}

void FrmWzts2Model::soundTick()
{
    if (m_closed)
        return;
    if (m_options.flag(OptPcSpeaker)) {
        m_sound.Beep(ToneHz, ToneMs);
        return;
    }
    if (m_sound.IsSoundStopped(displayAlias())) {
        // A file that could not be played is told once, not at every tick of a loop.
        if (m_loop && !m_path.isEmpty() && !m_sound.hasFailed(displayAlias()))
            m_sound.PlaySoundFile(m_path, displayAlias());
        else
            TmrSound.stop(); // nothing more to watch for
    }
}

void FrmWzts2Model::unload()
{
    if (m_closed)
        return;
    // Set first, so a second call and any tick still queued do nothing.
    m_closed = true;
    TmrAutoClose.stop();
    TmrSound.stop();
    // A silent reminder leaves alone what another one plays under the shared alias.
    if (!m_path.isEmpty())
        m_sound.CloseSound(displayAlias());
}

void FrmWzts2Model::setCountdownCaption()
{
    m_caption = LoadResText(Text::ReminderCloseButton).arg(m_remaining);
    emit captionChanged();
}

} // namespace tavrin
