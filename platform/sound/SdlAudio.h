#pragma once
// Sound output through SDL2_mixer, for the window program (library platform_sdl_audio).
namespace platform {

// Opens the audio device and makes it the sound output. When the device cannot be opened the
// silent mixer stays in place, one trace line says why, and the result is false. Call
// SoundMixer::useSilent() before SDL_Quit to close the device.
bool useSdlAudio();

}  // namespace platform
