#include "sound/Sounds.h"

#include "core/Options.h"

namespace tavrin {

Sounds::Sounds(SoundOutput& output, const Clock& clock, const Options& options, const ListContext& lists,
               Ui& ui)
    : player(output, ui), chimes(clock, options, player), music(options, player, lists), m_options(options),
      m_output(output)
{
}

void Sounds::apply()
{
    // A chime is due at second 0: the audio system starts now, not at the first chime.
    if (m_options.flag(OptHourlyChime) || m_options.flag(OptHalfHourChime) ||
        m_options.flag(OptBackgroundMusic))
        m_output.prepare();
    chimes.setHourly(m_options.flag(OptHourlyChime));
    chimes.setHalfHourly(m_options.flag(OptHalfHourChime));
    if (m_options.flag(OptBackgroundMusic) && !music.isRunning())
        music.StartBackgroundMusic();
}

void Sounds::shutDown()
{
    player.closeAll();
    music.stopTimer();
    chimes.stop();
}

} // namespace tavrin
