// new, resave: images exactly as the desktop tool saves them.

#include <iostream>

#include "base/path_text.h"
#include "cli/cli.h"
#include "workspace/passes.h"

namespace rq810::cli {

int runNew(std::vector<std::string> args) {
    const int band = parseBand(takeOption(args, "--band"));
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 0);
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    Session session(band, settings);
    // Start-up ended with the new-image pass; saving collects first, as the desktop tool does.
    SetConvIicDat(session.ws());
    saveImage(pathFromUtf8(*out), session.ws().TempData);
    return 0;
}

int runResave(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto settings = takeOption(args, "--settings");
    expectPositionals(args, 1);
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    MemoryImage image = loadImage(pathFromUtf8(args[0]));
    Session session(std::nullopt, settings);
    session.ws().TempData = image;
    SoftDisplay(session.ws());
    SetConvIicDat(session.ws());
    saveImage(pathFromUtf8(*out), session.ws().TempData);
    return 0;
}

}  // namespace rq810::cli
