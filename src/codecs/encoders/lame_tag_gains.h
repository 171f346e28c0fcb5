#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace sonalto {

// The ReplayGain fields of LAME's extension of the Info (or Xing) frame: the peak, the "radio"
// (track) gain and the "audiophile" (album) gain. LAME fills them only when it analyses the
// samples itself; a target measured as it is written carries the measured figures there too.
struct LameTagGains {
    std::optional<double> peak;       // linear, 1.0 full scale
    std::optional<double> trackGain;  // dB
    std::optional<double> albumGain;  // dB
};

// Puts `gains` into the LAME extension of `frame`, the header frame lame_get_lametag_frame
// gives, and sets the extension's CRC anew. Gains are held to the field's +-51.0 dB. False,
// leaving the frame as it was, when the frame holds no LAME extension.
bool PutLameTagGains(std::span<uint8_t> frame, const LameTagGains& gains);

}  // namespace sonalto
