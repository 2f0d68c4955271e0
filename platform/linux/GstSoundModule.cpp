// The entry of the GStreamer sound module that LoadedSound loads on the first sound.
#include "platform/linux/GstSound.h"

extern "C" Q_DECL_EXPORT tavrin::SoundOutput* tavrinMakeSound()
{
    return new tavrin::GstSound();
}
