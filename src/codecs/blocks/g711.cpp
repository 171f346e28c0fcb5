#include "codecs/blocks/adpcm.h"

namespace sonalto {

// A-law inverts every other bit on the wire (XOR 0x55) and stores the sign as 1 = positive.
int16_t ALawToLinear(uint8_t code) {
    const int a = code ^ 0x55;
    int magnitude = (a & 0x0F) << 4;
    const int segment = (a >> 4) & 7;
    if (segment == 0) {
        magnitude += 8;
    } else {
        magnitude += 0x108;
        if (segment > 1) magnitude <<= segment - 1;
    }
    return static_cast<int16_t>((code & 0x80) ? magnitude : -magnitude);
}

// Mu-law is stored inverted; 0x84 is the bias the encoder added before finding the segment.
int16_t MuLawToLinear(uint8_t code) {
    const int u = static_cast<uint8_t>(~code);
    const int biased = (((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7);
    return static_cast<int16_t>((u & 0x80) ? (0x84 - biased) : (biased - 0x84));
}

}  // namespace sonalto
