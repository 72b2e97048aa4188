#include "intro_player/platform/sound_facility.h"

// Systems without a WAV player of ours: sound is never available.
const SoundFacility& platform_sound_facility()
{
    static const SoundFacility facility;
    return facility;
}
