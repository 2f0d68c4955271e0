/*
 * Holds the settings dialog's values and does its work apart from the widgets: loading and saving
 * the reminder, choosing a sound file and test-playing it under its own alias, with a 100 ms timer
 * that notices when the test play has ended.
 */
#include "tasks/FrmWztsModel.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "core/Ui.h"
#include "lists/FilePicker.h"
#include "sound/SoundPlayer.h"

namespace tavrin {

namespace {

constexpr int SoundFilterId = Text::SoundFileFilter;

QString testAlias()
{
    return soundAlias(AliasWenZiTiShi);
}

} // namespace

FrmWztsModel::FrmWztsModel(SettingsFile& file, ListContext& lists, const Options& options, Ui& ui,
                           SoundPlayer& sound, FilePicker& picker, QObject* parent)
    : QObject(parent), m_file(file), m_lists(lists), m_options(options), m_ui(ui), m_sound(sound),
      m_picker(picker)
{
    m_watch.setInterval(100);
    connect(&m_watch, &QTimer::timeout, this, &FrmWztsModel::watchTick);
}

FrmWztsModel::~FrmWztsModel()
{
    // Only a test play that may still be sounding is closed.
    if (m_watch.isActive())
        m_sound.CloseSound(testAlias());
}

void FrmWztsModel::load()
{
    values = loadTextReminder(m_file, m_lists, &m_ui);
}

void FrmWztsModel::add()
{
    QStringList paths;
    // A cancelled or empty choice leaves the path as it was.
    if (m_picker.pickFiles(FileDialogMode::OpenOne, SoundFilterId, paths) && !paths.isEmpty()) {
        values.soundPath = paths.first();
        emit changed();
    }
}

void FrmWztsModel::testPlay()
{
    const QString path = values.soundPath.trimmed();
    // Without a path nothing plays; a yes opens the file picker instead.
    if (path.isEmpty()) {
        if (m_ui.askYesNo(LoadResText(Text::NoSoundsToPlay)))
            add();
        return;
    }
    m_sound.PlaySoundFile(path, testAlias());
    m_watch.start();
}

void FrmWztsModel::stopTest()
{
    m_sound.CloseSound(testAlias());
    m_watch.stop();
}

void FrmWztsModel::watchTick()
{
    if (m_sound.IsSoundStopped(testAlias()))
        m_watch.stop();
}

bool FrmWztsModel::apply()
{
    // With the PC speaker no file is needed, so the check is skipped.
    if (values.playSound && !m_options.flag(OptPcSpeaker) && values.soundPath.trimmed().isEmpty()) {
        if (m_ui.askYesNo(LoadResText(Text::PlaySoundWithoutFile)))
            add();
        return false;
    }
    // A store that reports truncation still counts as saved: the user is told, and true is
    // returned.
    if (!storeTextReminder(values, m_file, m_lists))
        m_ui.information(reminderTruncatedText());
    return true;
}

} // namespace tavrin
