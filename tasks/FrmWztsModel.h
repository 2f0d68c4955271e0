#pragma once

#include "tasks/TextReminder.h"

#include <QObject>
#include <QTimer>

namespace tavrin {

class FilePicker;
class SettingsFile;
class SoundPlayer;
class Ui;
struct ListContext;
struct Options;

/// The text reminder's settings window FrmWzts without the window: the six values, the
/// sound test play with its watch timer, and what 确定, 应用 and 添加 do.
class FrmWztsModel final : public QObject {
    Q_OBJECT
public:
    FrmWztsModel(SettingsFile& file, ListContext& lists, const Options& options, Ui& ui, SoundPlayer& sound,
                 FilePicker& picker, QObject* parent = nullptr);
    /// The unload: a test play still sounding stops with the window.
    ~FrmWztsModel() override;

    /// Reads the values from EntryList in entry mode, else from the settings file.
    void load();

    /// The values as the controls show them; the window keeps them current.
    TextReminderSettings values;

    /// chk(2), txt(1) and cb(3) to cb(5) are usable exactly while play sound is checked.
    bool soundControlsEnabled() const { return values.playSound; }

    /// cb(3) 添加: the chosen sound file goes into the path.
    void add();
    /// cb(4) 试听: plays the path under "WenZiTiShi", or offers to add a file when there is none.
    void testPlay();
    /// cb(5) 停止.
    void stopTest();
    /// One tick of the watch timer: off once the test play has ended.
    void watchTick();
    bool isWatching() const { return m_watch.isActive(); }

    /// 应用 (and the first half of 确定): checks, then saves. False when nothing was saved
    /// and the window is to stay open.
    bool apply();

signals:
    /// The values changed from inside (a file was chosen).
    void changed();

private:
    SettingsFile& m_file;
    ListContext& m_lists;
    const Options& m_options;
    Ui& m_ui;
    SoundPlayer& m_sound;
    FilePicker& m_picker;
    QTimer m_watch;
};

} // namespace tavrin
