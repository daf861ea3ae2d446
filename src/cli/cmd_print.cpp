// print: the printed document of a data file as a PDF file, drawn as the desktop tool prints it.

#include <QGuiApplication>

#include "base/path_text.h"
#include "base/safe_file.h"
#include "cli/cli.h"
#include "print/print_document.h"
#include "print/render/print_render.h"
#include "text/soft_face.h"
#include "workspace/passes.h"

namespace rq810::cli {

namespace {

// No --paper means A4. Only the exact lowercase words "a4" and "letter" are accepted, so "A4" is a
// usage error.
QPageSize::PageSizeId parsePaper(const std::optional<std::string>& text) {
    if (!text || *text == "a4") {
        return QPageSize::A4;
    }
    if (*text == "letter") {
        return QPageSize::Letter;
    }
    throw UsageError("--paper must be a4 or letter");
}

}  // namespace

int runPrint(std::vector<std::string> args) {
    const auto out = takeOption(args, "-o");
    const auto what = takeOption(args, "--what");
    const auto language = takeOption(args, "--language");
    const auto paper = takeOption(args, "--paper");
    const auto settings = takeOption(args, "--settings");
    const bool all = takeFlag(args, "--all");
    expectPositionals(args, 1);
    if (!out) {
        throw UsageError("-o FILE is required");
    }
    PrintChoice choice;
    if (what) {
        const auto parsed = parsePrintChoice(*what);
        // A list that parses but selects nothing gets the same usage message as a list that does
        // not parse.
        if (!parsed || !parsed->anything()) {
            throw UsageError(
                "--what takes info, channels, left, right, settings, dtmf, 2tone "
                "and msk, separated by commas");
        }
        choice = *parsed;
    }
    // --all can only add to the choice: it turns allPositions on but never clears what --what set.
    choice.allPositions = choice.allPositions || all;
    const QPageSize::PageSizeId size = parsePaper(paper);

    typedPath(*out, "-o");
    const MemoryImage image = loadImage(pathFromUtf8(args[0]));
    Session session(std::nullopt, settings, DiskUse::ReadOnly);
    Workspace& ws = session.ws();
    // The session's language is the fallback. The soft-face texts are reloaded only when the code
    // changes, so the document's words follow --language.
    const int code = parseLanguage(language, normalLanguage(ws.LanguageCode));
    if (code != ws.LanguageCode) {
        ws.LanguageCode = code;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
    }
    // As the desktop tool has it after opening the file.
    ws.TempData = image;
    ws.DatFilePath = pathFromUtf8(args[0]);
    // SoftDisplay runs on the loaded image before BuildPrintDocument reads the workspace.
    SoftDisplay(ws);
    const PrintDocument document = BuildPrintDocument(ws, choice);

    // No display is needed: the document is drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "rq810-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    std::error_code ec;
    const std::filesystem::path pdf = pathFromUtf8(*out);
    // A return of 0 from writePrintPdf means failure. The message names the file error when ec was
    // set, and otherwise gives just the -o text.
    if (writePrintPdf(document, pdf, size, &ec) == 0) {
        throw Failure("cannot write " + (ec ? fileErrorText(pdf, ec) : *out));
    }
    return 0;
}

}  // namespace rq810::cli
