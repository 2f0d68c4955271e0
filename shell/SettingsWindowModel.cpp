/*
 * Holds the settings window's state apart from its widgets. load() copies the option stores into
 * local arrays; clicks, choices and key presses change those arrays, except for the hotkey entries
 * and the loop flag, which are written straight into Options. apply() runs the checks, sets the
 * login marker, stores and saves everything in one file batch, then calls the host's
 * ApplySettings. Two timers watch playback: a 100 ms one for the prompt sound's test play and a
 * 500 ms one for background music, which keeps the music buttons disabled while it runs.
 * restoreDefaults() resets the controls, deletes chosen sections and list files, and has the host
 * reset both windows.
 */
#include "shell/SettingsWindowModel.h"

#include "core/HotkeyCombo.h"
#include "core/Log.h"
#include "core/PasswordStore.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/FilePicker.h"
#include "lists/FileUtils.h"
#include "lists/ListChecks.h"
#include "lists/ListContext.h"
#include "platform/AutoLogon.h"
#include "shell/LogonSettings.h"
#include "sound/Sounds.h"
#include "timing/AdvancedSchedule.h"

#include <QFileInfo>

#include <algorithm>

namespace tavrin {

namespace {

// Maps each sound row to the player alias it plays under; the two chime rows share the chime
// aliases the chimes module watches.
constexpr std::array<int, SettingsWindowModel::SoundRowCount> RowAliases = {AliasTaskTip, AliasBaoShi,
                                                                            AliasBaoShi1};

/// The sections the restore deletes, in its order; "注意" and "关于" stay.
constexpr int RestoredSections[] = {
    Text::MethodRegularSchedule,  Text::SectionMemoryHistory, Text::MethodMemory,  Text::MethodCpu,
    Text::SectionNetworkHistory,  Text::MethodNetwork,        Text::MethodProgram, Text::ListLockPictures,
    Text::MethodAdvancedSchedule, Text::TaskTextReminder,     Text::TaskTimeSync,
};

/// The list files the restore deletes, in its order.
constexpr int RestoredListFiles[] = {Text::MusicListFile, Text::OpenFilesListFile, Text::LockPicturesListFile,
                                     Text::CloseProgramsListFile, Text::AdvancedScheduleListFile};

/// Two entries that are both in use and hold the same combination; switched-off entries and
/// entries of an unknown form are never compared, as neither takes a key.
bool hasRepeatedHotkeys(const std::array<QString, HotkeyCount>& entries)
{
    // An entry only counts if it has the combination form, so switched-off entries may repeat
    // freely. The check compares whole strings, so two entries that differ in any character are
    // different combinations.
    for (int i = 0; i < HotkeyCount; ++i) {
        if (HotkeyCombo::entryForm(entries[i]) != HotkeyEntryForm::Combination)
            continue;
        if (std::count(entries.begin(), entries.end(), entries[i]) > 1)
            return true;
    }
    return false;
}

} // namespace

SettingsWindowModel::SettingsWindowModel(const SettingsLinks& links, FilePicker& picker, QObject* parent)
    : QObject(parent), m_options(links.options), m_settings(links.settings), m_lists(links.lists),
      m_ui(links.ui), m_sounds(links.sounds), m_passwords(links.passwords), m_autoLogon(links.autoLogon),
      m_host(links.host), m_picker(picker)
{
    // The prompt test play is polled every 100 ms so its stop shows quickly; music is polled every
    // 500 ms.
    m_TmrIsTaskTip.setInterval(100);
    m_TmrIsBackWave.setInterval(500);
    connect(&m_TmrIsTaskTip, &QTimer::timeout, this, &SettingsWindowModel::tickIsTaskTip);
    connect(&m_TmrIsBackWave, &QTimer::timeout, this, &SettingsWindowModel::tickIsBackWave);
}

SettingsWindowModel::~SettingsWindowModel()
{
    m_sounds.player.CloseSound(soundAlias(AliasTaskTip));
    m_TmrIsBackWave.stop();
    m_TmrIsTaskTip.stop();
}

void SettingsWindowModel::load()
{
    for (int k = 0; k < OptionFlagCount; ++k)
        m_boxes[k] = m_options.OptionFlags[k] != 0;
    for (int row = 0; row < SoundRowCount; ++row)
        m_soundPaths[row] = m_options.SoundPaths[row];
    // Clamps each stored choice into its list; for example a stored 200 for Cbo(0), which has 158
    // entries, becomes 157. This also keeps the hotkey selector a valid index into Hotkeys.
    for (int j = 0; j < 4; ++j)
        m_choices[j] = std::clamp(m_options.OptionChoices[j], 0, ChoiceCounts[j] - 1);
    for (int i = 0; i < 2; ++i)
        m_opacity[i] = std::clamp(m_options.Opacity[i], 0, 255);
    // Music that was already playing when the window opened holds the music buttons, as if it had
    // been started here.
    if (m_sounds.music.isRunning())
        m_TmrIsBackWave.start();
    emit changed();
}

QString& SettingsWindowModel::selectedHotkey()
{
    // The selector is always within the hotkey count, because load clamps it and choose rejects
    // positions outside the list.
    return m_options.Hotkeys[m_choices[ChoiceHotkeySelector]];
}

const QString& SettingsWindowModel::selectedHotkey() const
{
    return m_options.Hotkeys[m_choices[ChoiceHotkeySelector]];
}

bool SettingsWindowModel::box(int k) const
{
    // Modifier boxes are read from the first three characters of the selected entry, one '1' or
    // '0' each. For example, box 98 (Alt) reads character 1; a shorter entry reads as unchecked.
    if (k >= ChkCtrl && k <= ChkShift) {
        const QString& entry = selectedHotkey();
        return entry.size() > k - ChkCtrl && entry[k - ChkCtrl] == u'1';
    }
    return k >= 0 && k < OptionFlagCount && m_boxes[k];
}

QString SettingsWindowModel::keyText() const
{
    bool number = false;
    // The key number follows the three modifier flags. An entry with no valid number there shows
    // an empty box.
    const int vk = selectedHotkey().mid(3).toInt(&number);
    return number ? HotkeyCombo::keyText(vk) : QString();
}

QString SettingsWindowModel::waitUnit() const
{
    // Cbo(0) positions 0–58 are in seconds and 59 onward in minutes; for example position 58 shows
    // "秒" and position 59 shows "分".
    return LoadResText(m_choices[ChoicePromptWait] < FirstMinutePosition ? Text::SecondUnit
                                                                         : Text::MinuteUnit);
}

bool SettingsWindowModel::isBoxEnabled(int k) const
{
    switch (k) {
    case OptPromptSound:
        return box(OptPromptBeforeTasks);
    case OptBackgroundMusic:
        // The music boxes are locked while the music watch timer runs, so the playlist cannot be
        // switched off in the middle of playback.
        return !isMusicHeld();
    case OptLoopMusic:
        return box(OptBackgroundMusic) && !isMusicHeld();
    case OptAutoLogon:
        return m_autoLogon.supported();
    default:
        return true;
    }
}

bool SettingsWindowModel::isSoundPathEnabled(int row) const
{
    switch (row) {
    case RowPromptSound:
        return isBoxEnabled(OptPromptSound) && box(OptPromptSound);
    case RowHourlyChime:
        return box(OptHourlyChime);
    default:
        return box(OptHalfHourChime);
    }
}

bool SettingsWindowModel::isButtonEnabled(int k) const
{
    // Buttons 0–8 come in groups of three per sound row, so k / 3 is the row; for example Btn(4),
    // which tests the hourly chime, gives row 1.
    if (k >= BtnAddPromptSound && k <= BtnStopHalfHourChime)
        return isSoundPathEnabled(k / 3);
    switch (k) {
    case BtnAddMusic:
    case BtnPlayMusic:
        return box(OptBackgroundMusic) && !isMusicHeld();
    case BtnStopMusic:
        return box(OptBackgroundMusic);
    case BtnAutoLogon:
        return box(OptAutoLogon) && m_autoLogon.supported();
    case BtnPassword:
        return box(OptOpenPassword);
    default:
        return true;
    }
}

bool SettingsWindowModel::isChoiceEnabled(int j) const
{
    if (j == ChoicePromptWait)
        return box(OptPromptBeforeTasks);
    if (j == ChoiceAutoHideEdge)
        return box(OptAutoHideMain);
    return true;
}

bool SettingsWindowModel::isKeyBoxEnabled() const
{
    // A key can only be typed once at least one modifier is set, which keeps a bare key from
    // becoming a hotkey.
    return box(ChkCtrl) || box(ChkAlt) || box(ChkShift);
}

void SettingsWindowModel::clickBox(int k, bool checked)
{
    if (k >= ChkCtrl && k <= ChkShift) {
        // Straight into the store: 取消 keeps it, and the next 确定 or 应用 registers it.
        QString& entry = selectedHotkey();
        // Pads the entry with '0' to six characters or cuts it to six, so an empty entry becomes
        // "000000" before its flag is set.
        entry = entry.leftJustified(6, u'0', true);
        entry[k - ChkCtrl] = checked ? u'1' : u'0';
    } else if (k >= 0 && k < OptionFlagCount) {
        m_boxes[k] = checked;
        // A playing list loops, or stops looping, without 应用.
        if (k == OptLoopMusic)
            m_options.OptionFlags[OptLoopMusic] = checked ? 1 : 0;
    }
    emit changed();
}

void SettingsWindowModel::setSoundPath(int row, const QString& path)
{
    // Emits no changed(), unlike add(), because the text comes from the box the user is typing
    // into.
    m_soundPaths[row] = path;
}

void SettingsWindowModel::choose(int j, int position)
{
    // Out-of-range positions are ignored, which keeps every choice a valid index.
    if (position < 0 || position >= ChoiceCounts[j])
        return;
    m_choices[j] = position;
    emit changed();
}

void SettingsWindowModel::setOpacity(int i, int value)
{
    m_opacity[i] = std::clamp(value, 0, 255);
}

bool SettingsWindowModel::pressKey(int qtKey)
{
    int vk = 0;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16)
        vk = 112 + (qtKey - Qt::Key_F1);
    else if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        vk = qtKey; // Qt's codes of digits and letters are the capitals' character codes
    else
        return false;
    QString& entry = selectedHotkey();
    // Keeps the three modifier flags, padding them with '0' if short, and replaces whatever
    // followed with the new key number.
    entry = entry.left(3).leftJustified(3, u'0') + PadNumber(vk, 3);
    emit changed();
    return true;
}

void SettingsWindowModel::press(int k)
{
    if (k >= BtnAddPromptSound && k <= BtnStopHalfHourChime) {
        const int row = k / 3;
        // Within a row's group of three, the remainder picks the button: 0 is 添加, 1 is 试听 and 2 is
        // 停止.
        switch (k % 3) {
        case 0:
            return add(row);
        case 1:
            return testPlay(row);
        default:
            return stop(row);
        }
    }
    switch (k) {
    case BtnAddMusic:
        return m_ui.openWindow(Ui::Window::BackgroundMusic);
    case BtnPlayMusic:
        return playMusic();
    case BtnStopMusic:
        return stopMusic();
    case BtnApply:
        apply();
        return;
    case BtnAutoLogon:
        return m_ui.openWindow(Ui::Window::AutoLogonAccount);
    case BtnPassword:
        return m_ui.openWindow(Ui::Window::OpenProgramPassword);
    case BtnRestore:
        return restoreDefaults();
    default:
        return;
    }
}

void SettingsWindowModel::add(int row)
{
    QStringList paths;
    // Changes the path only when a file was actually chosen; a cancelled dialog leaves the old
    // path in place.
    if (m_picker.pickFiles(FileDialogMode::OpenOne, Text::SoundFileFilter, paths) && !paths.isEmpty()) {
        m_soundPaths[row] = paths.first();
        emit changed();
    }
}

void SettingsWindowModel::testPlay(int row)
{
    const QString path = m_soundPaths[row].trimmed();
    if (path.isEmpty()) {
        if (m_ui.askYesNo(LoadResText(Text::NoSoundsToPlay)))
            add(row);
        return;
    }
    // A file that is not there is told by the player; the path stays as typed.
    m_sounds.player.PlaySoundFile(path, soundAlias(RowAliases[row]));
    // The prompt sound is watched by this model's own timer. The chime rows hand their alias to
    // the chimes module's watch.
    if (row == RowPromptSound)
        m_TmrIsTaskTip.start();
    else
        m_sounds.chimes.startWatch(RowAliases[row]);
}

void SettingsWindowModel::stop(int row)
{
    // Stop closes the row's alias whether or not it is playing.
    m_sounds.player.CloseSound(soundAlias(RowAliases[row]));
}

void SettingsWindowModel::tickIsTaskTip()
{
    if (m_sounds.player.IsSoundStopped(soundAlias(AliasTaskTip)))
        m_TmrIsTaskTip.stop();
}

void SettingsWindowModel::playMusic()
{
    // The playlist check may show its own message; playback starts only if it passes.
    if (!CheckBackgroundMusic(m_lists, m_ui, Text::NoSoundsToPlay, Text::NoSoundSelected))
        return;
    m_sounds.music.StartBackgroundMusic();
    m_TmrIsBackWave.start();
    emit changed();
}

void SettingsWindowModel::stopMusic()
{
    m_sounds.music.stop();
    m_TmrIsBackWave.stop();
    emit changed();
}

void SettingsWindowModel::tickIsBackWave()
{
    if (!m_sounds.music.isRunning())
        stopMusic();
}

bool SettingsWindowModel::checkSounds()
{
    // With the PC speaker chosen, the sound files are never needed, so all three path checks are
    // skipped.
    if (box(OptPcSpeaker))
        return true;
    struct Check {
        bool wanted;
        int row;
        int question;
    };
    const Check checks[] = {
        {box(OptPromptBeforeTasks) && box(OptPromptSound), RowPromptSound, Text::PromptSoundWithoutFile},
        {box(OptHourlyChime), RowHourlyChime, Text::HourlyChimeWithoutSound},
        {box(OptHalfHourChime), RowHalfHourChime, Text::HalfHourChimeWithoutSound},
    };
    // Only the first missing path is reported. Answering yes opens the file picker, but the
    // command still ends and must be pressed again.
    for (const Check& check : checks) {
        if (check.wanted && m_soundPaths[check.row].trimmed().isEmpty()) {
            if (m_ui.askYesNo(LoadResText(check.question)))
                add(check.row);
            return false;
        }
    }
    return true;
}

bool SettingsWindowModel::passesChecks()
{
    if (!checkSounds())
        return false;
    if (box(OptBackgroundMusic) &&
        !CheckBackgroundMusic(m_lists, m_ui, Text::MusicWithoutSounds, Text::MusicWithoutSelection))
        return false;
    // The hotkeys are read from Options rather than a local copy, because modifier and key edits
    // go straight into the store.
    if (hasRepeatedHotkeys(m_options.Hotkeys)) {
        m_ui.information(LoadResText(Text::HotkeysRepeated));
        return false;
    }
    return true;
}

bool SettingsWindowModel::apply()
{
    if (!passesChecks())
        return false;
    // The login marker goes on before the option is stored, and off (in ApplySettings) only
    // after: a kill in between leaves a start that asks, never one that opens without asking.
    QString reason;
    // When the marker cannot be set, nothing is stored and the reason is shown.
    if (box(OptOpenPassword) && !m_passwords.setLoginMarker(true, &reason)) {
        m_ui.information(reason);
        return false;
    }
    {
        const SettingsFile::Batch batch(m_settings); // one replacement of the file
        store();
    }
    m_host.ApplySettings();
    // Restarts the music watch if applying started the playlist, and refreshes the controls.
    afterApply();
    return true;
}

void SettingsWindowModel::afterApply()
{
    // The playlist applying started holds the music buttons until it ends.
    if (m_options.flag(OptBackgroundMusic))
        m_TmrIsBackWave.start();
    emit changed();
}

void SettingsWindowModel::store()
{
    // The flags are saved as 1 or 0, and the sound paths trimmed, so a path of spaces is stored
    // empty.
    for (int k = 0; k < OptionFlagCount; ++k)
        m_options.OptionFlags[k] = m_boxes[k] ? 1 : 0;
    for (int row = 0; row < SoundRowCount; ++row)
        m_options.SoundPaths[row] = m_soundPaths[row].trimmed();
    for (int j = 0; j < 4; ++j)
        m_options.OptionChoices[j] = m_choices[j];
    for (int i = 0; i < 2; ++i)
        m_options.Opacity[i] = m_opacity[i];
    // The log-on account is written before Options::save, and both land inside the caller's batch.
    saveAutoLogonAccount(m_settings, m_options);
    m_options.save(m_settings);
}

void SettingsWindowModel::restoreDefaults()
{
    if (!m_ui.askYesNo(LoadResText(Text::ConfirmRestoreDefaults), Ui::Icon::Question))
        return;
    // The main window is reset first, before any option is touched, and also if the checks below
    // fail.
    m_host.restoreMainWindow();
    const Options first = Options::defaults();
    for (int k = 0; k < OptionFlagCount; ++k)
        m_boxes[k] = first.OptionFlags[k] != 0;
    // Defaults have no sound paths, so each row is emptied rather than copied.
    m_soundPaths.fill(QString());
    for (int j = 0; j < 4; ++j)
        m_choices[j] = first.OptionChoices[j];
    for (int i = 0; i < 2; ++i)
        m_opacity[i] = first.Opacity[i];
    m_options.Hotkeys = first.Hotkeys; // the account of the automatic log-on is kept
    emit changed();
    bool stored = false;
    {
        const SettingsFile::Batch batch(m_settings); // one replacement of the file
        // If a check fails, the defaults are not stored, but the listed sections are still deleted
        // and the floating window and files still reset.
        stored = passesChecks();
        if (stored)
            store();
        // Writing with no key and no value removes the whole section, in the order of
        // RestoredSections.
        for (int section : RestoredSections)
            m_settings.WriteSetting(LoadResText(section), std::nullopt, std::nullopt);
    }
    // Only once the file says the password is off does its marker go.
    restorePasswordDefaults(m_passwords, m_ui);
    if (stored) {
        m_host.ApplySettings();
        afterApply();
    }
    m_host.restoreFloatingWindow();
    // The list files go last, after everything reading the settings has been reapplied.
    removeRestoredFiles();
}

void SettingsWindowModel::removeRestoredFiles()
{
    QStringList paths;
    for (int name : RestoredListFiles)
        paths << m_lists.programFolder + LoadResText(name);
    QString folder = ScheduleFolders{m_lists.programFolder}.scheduleFolder();
    // Drops the last character of the schedule folder's path before it is checked and deleted.
    folder.chop(1);
    paths << folder;
    for (const QString& path : std::as_const(paths)) {
        const QFileInfo info(path);
        // isSymLink also catches a broken link, which exists() reports as missing. A failed delete
        // is only logged and the rest go on.
        if ((info.exists() || info.isSymLink()) && !FileOperation(FoDelete, path))
            qCWarning(lcLists) << "The restore could not delete" << info.fileName();
    }
}

} // namespace tavrin
