#pragma once

#include "core/Options.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>

namespace tavrin {

class AutoLogon;
class FilePicker;
class PasswordStore;
class SettingsFile;
class Sounds;
class Ui;
struct ListContext;

/// What the settings window reaches beyond the option stores.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;

    /// Puts the option stores into effect: chimes, music, auto-hide, tray, start with the
    /// session, hotkeys, opacity, automatic log-on and the login marker.
    virtual void ApplySettings() = 0;
    /// The restore's part of the main window: centred, its lists as at the first start and
    /// no task checked.
    virtual void restoreMainWindow() = 0;
    /// The restore's part of the floating window: the first start's options, colours, picture
    /// and place, applied.
    virtual void restoreFloatingWindow() = 0;
};

/// The parts the settings window works with.
struct SettingsLinks {
    Options& options;
    SettingsFile& settings;
    const ListContext& lists;
    Ui& ui;
    Sounds& sounds;
    PasswordStore& passwords;
    const AutoLogon& autoLogon;
    SettingsHost& host;
};

/// The settings window frmSz without the window: what its controls hold and which of them
/// are usable, the hotkey editor, the sound and music buttons with their watch timers
/// (TmrIsTaskTip, TmrIsBackWave), and what 确定, 应用 and 恢复到初始设置 do.
///
/// Controls by their indexes: the boxes 0 to 22 are OptionFlags' and 97 to 99 Ctrl, Alt and
/// Shift of the hotkey; Txt(0) to Txt(2) the sound paths of the rows, Txt(3) the hotkey's key;
/// Cbo(j) and HS(i) the OptionChoices and Opacity they show; Btn(0) to Btn(17).
class SettingsWindowModel final : public QObject {
    Q_OBJECT
public:
    enum ButtonIndex : int {
        BtnAddPromptSound = 0,
        BtnTestPromptSound,
        BtnStopPromptSound,
        BtnAddHourlyChime,
        BtnTestHourlyChime,
        BtnStopHourlyChime,
        BtnAddHalfHourChime,
        BtnTestHalfHourChime,
        BtnStopHalfHourChime,
        BtnAddMusic,
        BtnPlayMusic,
        BtnStopMusic,
        BtnOk,
        BtnApply,
        BtnCancel,
        BtnAutoLogon,
        BtnRestore,
        BtnPassword,
        ButtonCount
    };
    /// chk(97) to chk(99).
    enum ModifierIndex : int { ChkCtrl = 97, ChkAlt = 98, ChkShift = 99, CheckCount = 100 };
    /// The sound rows: Txt(row) with Btn(3 × row) 添加, 试听 and 停止.
    enum SoundRow : int { RowPromptSound, RowHourlyChime, RowHalfHourChime, SoundRowCount };
    /// Entries of the lists Cbo(0) to Cbo(3).
    static constexpr std::array<int, 4> ChoiceCounts = {158, 4, HotkeyCount, 100};
    /// Cbo(0) positions below this are seconds, from it on minutes.
    static constexpr int FirstMinutePosition = 59;

    SettingsWindowModel(const SettingsLinks& links, FilePicker& picker, QObject* parent = nullptr);
    /// The unload: the prompt sound's test play closes, both watch timers stop.
    ~SettingsWindowModel() override;

    /// Takes the option stores into the controls; the music buttons wait while music plays.
    void load();

    /// Checkbox \a k (0 to 22, or 97 to 99 for the selected hotkey's modifiers).
    bool box(int k) const;
    const QString& soundPath(int row) const { return m_soundPaths[row]; }
    int choice(int j) const { return m_choices[j]; }
    int opacity(int i) const { return m_opacity[i]; }
    /// Txt(3): the selected hotkey's key, "F5", "Q" or "7"; empty for a key the box never takes.
    QString keyText() const;
    /// la(4): "秒" or "分" for the prompt wait's position.
    QString waitUnit() const;

    bool isBoxEnabled(int k) const;
    bool isButtonEnabled(int k) const;
    bool isSoundPathEnabled(int row) const;
    bool isChoiceEnabled(int j) const;
    bool isKeyBoxEnabled() const;

    /// A click on checkbox \a k; the loop box (6) takes effect at once, a modifier goes
    /// straight into the hotkey entry.
    void clickBox(int k, bool checked);
    void setSoundPath(int row, const QString& path);
    /// A list's new position; Cbo(2) shows that hotkey's entry.
    void choose(int j, int position);
    void setOpacity(int i, int value);
    /// A key pressed in Txt(3), as a Qt key code: F1 to F16, A to Z and 0 to 9 become the
    /// selected entry's key; every other key is dropped (false).
    bool pressKey(int qtKey);

    /// Btn(k), except 确定 and 取消, which are the window's.
    void press(int k);
    /// 应用, the first half of 确定: the checks in order, then the options stored, saved and
    /// applied. False when a question ended the command.
    bool apply();
    /// 恢复到初始设置, after its question.
    void restoreDefaults();

    /// Whether the music buttons wait for the playlist (TmrIsBackWave runs).
    bool isMusicHeld() const { return m_TmrIsBackWave.isActive(); }
    bool isWatchingTestPlay() const { return m_TmrIsTaskTip.isActive(); }
    /// One tick of each watch timer.
    void tickIsTaskTip();
    void tickIsBackWave();

signals:
    /// Something the controls show changed from inside (a file chosen, the restore, the
    /// music ended).
    void changed();

private:
    QString& selectedHotkey();
    const QString& selectedHotkey() const;
    void add(int row);
    void testPlay(int row);
    void stop(int row);
    void playMusic();
    void stopMusic();
    /// The questions of 确定 and 应用 before anything is stored; false when one was asked.
    bool checkSounds();
    /// All the checks of 确定 and 应用 in their order; false when one ended the command.
    bool passesChecks();
    void store();
    void afterApply();
    void removeRestoredFiles();

    Options& m_options;
    SettingsFile& m_settings;
    const ListContext& m_lists;
    Ui& m_ui;
    Sounds& m_sounds;
    PasswordStore& m_passwords;
    const AutoLogon& m_autoLogon;
    SettingsHost& m_host;
    FilePicker& m_picker;

    std::array<bool, OptionFlagCount> m_boxes{};
    std::array<QString, SoundRowCount> m_soundPaths;
    std::array<int, 4> m_choices{};
    std::array<int, 2> m_opacity{};
    QTimer m_TmrIsTaskTip;
    QTimer m_TmrIsBackWave;
};

} // namespace tavrin
