#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace tavrin {

class SoundPlayer;
struct ListContext;
struct Options;

/// The background music: the checked entries of the background music list, played one
/// after the other under "BackWave" and, with the loop option, over again. TmrBackWave
/// steps the playlist when a file has ended or could not be played.
class BackgroundMusic final : public QObject {
    Q_OBJECT
public:
    BackgroundMusic(const Options& options, SoundPlayer& player, const ListContext& lists,
                    QObject* parent = nullptr);

    /// Starts the playlist with the list's checked entries; nothing happens when none is
    /// checked.
    void StartBackgroundMusic();
    /// One tick of TmrBackWave.
    void step();
    /// Stops the music: closes "BackWave", switches TmrBackWave off, empties the playlist.
    void stop();
    /// Switches TmrBackWave off without touching what plays (shut-down closes the sounds).
    void stopTimer() { m_TmrBackWave.stop(); }
    /// Whether TmrBackWave runs.
    bool isRunning() const { return m_TmrBackWave.isActive(); }

    QStringList BackgroundMusicList;
    qint32 BackgroundMusicIndex = 0;

signals:
    /// The playlist came to its end without loop.
    void ended();

private:
    void playCurrent();

    const Options& m_options;
    SoundPlayer& m_player;
    const ListContext& m_lists;
    QTimer m_TmrBackWave;
    int m_failedInPass = 0;
    bool m_stepping = false;
};

} // namespace tavrin
