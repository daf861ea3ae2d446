/*
 * Maps a stored band index onto the band table, clamping it so every index picks a band.
 */
#include "comm/band.h"

#include <algorithm>

namespace rq810 {

int normalBand(int bandIndex) {
    return std::clamp(bandIndex, 0, BandCount - 1);
}

uint8_t bandByte(int bandIndex) {
    // The clamped index, for example -1 as 0, keeps the table lookup within bounds.
    return Bands[static_cast<std::size_t>(normalBand(bandIndex))].marker;
}

}  // namespace rq810
