#include "sound/BackgroundMusic.h"

#include "core/Options.h"
#include "lists/FileUtils.h"
#include "lists/ListChecks.h"
#include "lists/ListContext.h"
#include "sound/SoundPlayer.h"

namespace tavrin {

BackgroundMusic::BackgroundMusic(const Options& options, SoundPlayer& player, const ListContext& lists,
                                 QObject* parent)
    : QObject(parent), m_options(options), m_player(player), m_lists(lists)
{
    m_TmrBackWave.setInterval(100);
    connect(&m_TmrBackWave, &QTimer::timeout, this, &BackgroundMusic::step);
}

void BackgroundMusic::StartBackgroundMusic()
{
    // The list as its window would load it, from the list file only: the music never plays
    // an advanced-schedule entry's borrowed list.
    ListContext own = m_lists;
    own.EntryListMode = false;
    QStringList chosen;
    for (const ListEntry& entry : loadListEntries(ListKind::BackgroundMusic, own)) {
        if (!entry.checked)
            continue;
        // A launcher stands for the file it points to; a link plays as it is.
        QString path = entry.text;
        if (path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive)) {
            const QString target = ResolveShortcut(path);
            if (!target.isEmpty())
                path = target;
        }
        chosen << path;
    }
    if (chosen.isEmpty())
        return;
    BackgroundMusicList = chosen;
    BackgroundMusicIndex = 0;
    m_failedInPass = 0;
    m_TmrBackWave.start();
    playCurrent();
}

void BackgroundMusic::playCurrent()
{
    const bool wasStepping = m_stepping;
    m_stepping = true;
    m_player.PlaySoundFile(BackgroundMusicList.at(BackgroundMusicIndex), soundAlias(AliasBackWave));
    m_stepping = wasStepping;
}

void BackgroundMusic::step()
{
    // While an error box of this playlist is open the playlist waits for it.
    if (m_stepping || !m_player.IsSoundStopped(soundAlias(AliasBackWave)))
        return;
    m_stepping = true;
    if (m_player.hasFailed(soundAlias(AliasBackWave)))
        ++m_failedInPass;
    ++BackgroundMusicIndex;
    const bool wrap = BackgroundMusicIndex >= BackgroundMusicList.size();
    // A looping list of which no file plays would show its boxes for ever.
    const bool loop = m_options.flag(OptLoopMusic) && !BackgroundMusicList.isEmpty() &&
                      m_failedInPass < BackgroundMusicList.size();
    if (!wrap || loop) {
        if (wrap) {
            BackgroundMusicIndex = 0;
            m_failedInPass = 0;
        }
        playCurrent();
        m_stepping = false;
        return;
    }
    m_stepping = false;
    m_TmrBackWave.stop();
    BackgroundMusicList.clear();
    emit ended();
}

void BackgroundMusic::stop()
{
    m_player.CloseSound(soundAlias(AliasBackWave));
    m_TmrBackWave.stop();
    BackgroundMusicList.clear();
}

} // namespace tavrin
