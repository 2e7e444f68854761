#pragma once

namespace engine {

// Turns off ALSA's own error printing (the "ALSA lib ..." lines it writes to the terminal while
// SDL probes devices on a machine without a sound card). SDL reports what matters itself; the
// audio backend logs one line when no device opens. Does nothing where ALSA is not installed.
void SilenceAlsaErrors();

}  // namespace engine
