// info: what a data file says about its radio, in four lines.

#include <cstdio>
#include <iostream>

#include "base/path_text.h"
#include "channels/band_table.h"
#include "channels/ch_mem.h"
#include "cli/cli.h"
#include "comm/radio_info.h"

namespace rq810::cli {

namespace {

std::string bandLine(uint8_t marker) {
    if (const std::optional<int> band = bandOfMarker(marker)) {
        return "band: " + std::to_string(*band) + " (" + findBand(*band)->listText + ")";
    }
    char text[32];
    std::snprintf(text, sizeof text, "band: unknown (0x%02X)", marker);
    return text;
}

// Memory channels 00-99 and L0 to U1; CALL and VFO are always there and not counted.
int openChannels(const ChTable& table, int group) {
    int open = 0;
    for (int pos = 0; pos < chpos::Call; ++pos) {
        open += table[static_cast<std::size_t>(recordIndexOf(group, pos))].closed() ? 0 : 1;
    }
    return open;
}

}  // namespace

int runInfo(std::vector<std::string> args) {
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 1);
    const MemoryImage image = loadImage(pathFromUtf8(args[0]));
    Session session(std::nullopt, settings, DiskUse::ReadOnly);
    Workspace& ws = session.ws();
    ws.TempData = image;
    ChInfoSaveSol(ws.chMem, ws.TempData, ws.log, 1);
    std::cout << bandLine(image.at(addr::BandMarker)) << "\n"
              << "software: " << softVersionText(image) << "\n"
              << "last write: " << comDateText(image, englishTexts()) << "\n"
              << "channels: left " << openChannels(ws.chMem.ChInfo, 0) << ", right "
              << openChannels(ws.chMem.ChInfo, 1) << "\n";
    return 0;
}

}  // namespace rq810::cli
