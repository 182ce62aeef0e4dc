#pragma once
// Writes a clip as a 16-bit PCM WAV file.
#include <string>

namespace wk {
class AudioClip;
}

namespace wk::content {

// False (with `error` set) when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error = nullptr);

}  // namespace wk::content
