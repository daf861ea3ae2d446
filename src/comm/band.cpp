#include "comm/band.h"

#include "diag/errors.h"

namespace rq810 {

int normalBand(int bandIndex) {
    if (bandIndex < 0) {
        raiseError(err::IndexOutOfRange, "BandIndex");
    }
    return bandIndex < BandCount ? bandIndex : BandCount - 1;
}

uint8_t bandByte(int bandIndex) {
    return Bands[static_cast<std::size_t>(normalBand(bandIndex))].marker;
}

}  // namespace rq810
