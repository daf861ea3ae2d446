// File > Open on arbitrary file contents, through the one load routine: no crash; only a file of
// one image size is taken, and anything else leaves the image as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/safe_file.h"
#include "fresh_workspace.h"
#include "workspace/data_file.h"

namespace {

class NoBoxes : public rq810::MessageBoxes {
  public:
    rq810::MsgAnswer show(const std::string&, const std::string&, rq810::MsgIcon,
                          rq810::MsgButtons) override {
        return rq810::MsgAnswer::Ok;
    }
};

class OneFile : public rq810::FileDialogs {
  public:
    explicit OneFile(std::string path) : path_(std::move(path)) {}
    std::string openFileName(const rq810::FileDialogRequest&) override { return path_; }
    std::string saveFileName(const rq810::FileDialogRequest&) override { return {}; }

  private:
    std::string path_;
};

// Removed at exit; constructed before main, so it outlives the exit handler.
std::filesystem::path leftBehind;

const std::filesystem::path& scratch() {
    static const std::filesystem::path path = [] {
        leftBehind = std::filesystem::temp_directory_path() /
                     ("rq810-fuzz-open-" + std::to_string(getpid()) + ".dat");
        std::atexit([] { std::filesystem::remove(leftBehind); });
        return leftBehind;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (rq810::saveFileSafely(scratch(), bytes)) {
        return 0;
    }
    const std::unique_ptr<rq810::Workspace> fresh = rq810::fuzz::freshWorkspace();
    rq810::Workspace& ws = *fresh;
    const rq810::MemoryImage before = ws.TempData;
    NoBoxes boxes;
    OneFile files(scratch().string());
    rq810::FixedLocale locale;
    rq810::OpenFile(ws, {boxes, files, locale});
    const bool imageSized = size == rq810::ImageSize;
    if (imageSized != (ws.DatFilePath == scratch())) {
        std::abort();
    }
    if (!imageSized && !(ws.TempData == before)) {
        std::abort();
    }
    return 0;
}
