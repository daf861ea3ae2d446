// diff: the differing bytes of two data files, by region, or with --explain the differences in
// words, field by field, a channel or list row empty on one side as one line.

#include <cstdio>
#include <iostream>

#include "base/error_log.h"
#include "base/path_text.h"
#include "base/shown_text.h"
#include "channels/csv_text.h"
#include "cli/cli.h"
#include "compare/image_compare.h"
#include "image/memory_image.h"
#include "image/regions.h"

namespace rq810::cli {

namespace {
constexpr int DiffSame = 0;
constexpr int DiffDifferent = 1;
constexpr int DiffTrouble = 2;

bool listBytes(const MemoryImage& a, const MemoryImage& b) {
    bool differ = false;
    for (std::size_t address = 0; address < ImageSize; ++address) {
        if (a.at(address) == b.at(address)) {
            continue;
        }
        differ = true;
        char head[8];
        std::snprintf(head, sizeof head, "0x%04zX", address);
        std::cout << head << " " << regionName(address) << " " << FormatByteDat(a.at(address))
                  << " -> " << FormatByteDat(b.at(address)) << "\n";
    }
    return differ;
}

// The CSV keys stay English whatever the language of the values.
void printCsv(const std::vector<CompareEntry>& entries, const MemoryImage& a,
              const MemoryImage& b) {
    std::cout << csvLine({"area", "item", "field", "a", "b", "bits"});
    for (const CompareEntry& e : entries) {
        std::cout << csvLine(
            {e.areaText, e.item, e.field, e.valueA, e.valueB, entryBitsText(e, a, b)});
    }
}

CompareOptions takeCompareOptions(std::vector<std::string>& args) {
    CompareOptions options;
    options.ignoreDate = takeFlag(args, "--ignore-date");
    options.ignoreIds = takeFlag(args, "--ignore-ids");
    options.all = takeFlag(args, "--all");
    return options;
}
}  // namespace

int runDiff(std::vector<std::string> args) {
    const bool explain = takeFlag(args, "--explain");
    const auto format = takeOption(args, "--format");
    const auto language = takeOption(args, "--language");
    const CompareOptions options = takeCompareOptions(args);
    expectPositionals(args, 2);
    if (format && *format != "csv" && *format != "text") {
        throw UsageError("--format must be text or csv");
    }
    const bool words =
        explain || format || language || options.ignoreDate || options.ignoreIds || options.all;
    const int code = parseLanguage(language, lang::English);
    MemoryImage a;
    MemoryImage b;
    try {
        a = loadImage(pathFromUtf8(args[0]));
        b = loadImage(pathFromUtf8(args[1]));
    } catch (const Failure& e) {
        // 1 means "the files differ"; a file that cannot be compared is trouble, as bad usage is.
        std::cerr << "rq810-cli diff: " << escapeControls(e.what()) << "\n";
        return DiffTrouble;
    }
    if (!words) {
        return listBytes(a, b) ? DiffDifferent : DiffSame;
    }
    SoftFaceCatalogue texts;
    int loaded = code;
    LoadSoftFaceText(texts, loaded);
    SystemClock clock;
    ErrorLog log(clock);
    const std::vector<CompareEntry> entries = compareImages(a, b, texts, code, log, options);
    // The status counts the differences left out as well: files that differ still differ.
    CompareOptions every = options;
    every.all = true;
    const bool differ =
        options.all ? !entries.empty() : !compareImages(a, b, texts, code, log, every).empty();
    if (format == "csv") {
        printCsv(entries, a, b);
    } else {
        for (const CompareEntry& e : entries) {
            std::cout << escapeControls(explainLine(e)) << "\n";
        }
    }
    return differ ? DiffDifferent : DiffSame;
}

}  // namespace rq810::cli
