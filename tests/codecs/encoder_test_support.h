/*
 * Builds single-channel 16-bit sine tones for encoder tests and brings in their shared tool,
 * command and scratch-file helpers.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/required_tools.h"
#include "support/run_command.h"
#include "support/scratch_files.h"

namespace sonalto::test {

// A sine tone at `amplitude` (of full scale 32767).
inline std::vector<int16_t> Sine(int32_t samples, double frequency, int32_t rate,
                                 double amplitude) {
    std::vector<int16_t> out(static_cast<std::size_t>(samples));
    for (int32_t i = 0; i < samples; ++i) {
        // Amplitude 1 peaks at 32767; anything larger could leave the int16_t range.
        out[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * i / rate)));
    }
    return out;
}

}  // namespace sonalto::test
