#pragma once

#include "tasks/TextReminder.h"

#include <QObject>
#include <QTimer>

namespace tavrin {

class SoundPlayer;
struct Options;

/// The reminder's display window FrmWzts2 without the window: the text, the auto-close
/// countdown in the button's caption and the sound, once, looped or on the PC speaker.
class FrmWzts2Model final : public QObject {
    Q_OBJECT
public:
    FrmWzts2Model(TextReminderSettings settings, const Options& options, SoundPlayer& sound,
                  QObject* parent = nullptr);
    ~FrmWzts2Model() override;

    /// Starts the countdown and the sound as the settings ask.
    void load();
    /// One second of TmrAutoClose: counts down, and at 0 closes.
    void autoCloseTick();
    /// One tick of TmrSound: the speaker tone, or the file again once it ended when looping.
    void soundTick();
    /// The window goes: the sound under "WenZiTiShi1" stops. Safe to call more than once.
    void unload();

    const QString& text() const { return m_settings.text; }
    bool onTop() const { return m_settings.onTop; }
    /// "关闭(&A)", or "关闭(&n)" while the countdown runs.
    const QString& caption() const { return m_caption; }
    bool isClosed() const { return m_closed; }
    qint32 remainingSeconds() const { return m_remaining; }

    QTimer TmrAutoClose;
    QTimer TmrSound;

signals:
    void captionChanged();
    /// The countdown ran out: the window is to close.
    void closeRequested();

private:
    void setCountdownCaption();

    TextReminderSettings m_settings;
    const Options& m_options;
    SoundPlayer& m_sound;
    QString m_caption;
    qint32 m_remaining = 0;
    bool m_loop = false;
    QString m_path;
    bool m_closed = false;
};

} // namespace tavrin
