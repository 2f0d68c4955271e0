#pragma once

#include "sound/BackgroundMusic.h"
#include "sound/Chimes.h"
#include "sound/SoundPlayer.h"

namespace tavrin {

/// The program's sound: the player of the six aliases, the chimes and the background music.
class Sounds final {
public:
    Sounds(SoundOutput& output, const Clock& clock, const Options& options, const ListContext& lists, Ui& ui);
    Sounds(const Sounds&) = delete;
    Sounds& operator=(const Sounds&) = delete;

    /// Puts the sound options into effect: the chime checks run exactly when their options
    /// are on; the background music starts when its option is on and it is not running yet.
    /// With any of them on the audio output is readied at once.
    void apply();
    /// Shut-down: closes the six aliases in order and switches every sound timer off.
    void shutDown();

    SoundPlayer player;
    Chimes chimes;
    BackgroundMusic music;

private:
    const Options& m_options;
    SoundOutput& m_output;
};

} // namespace tavrin
