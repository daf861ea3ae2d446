/*
 * Checks that the typed path dialogs return a chosen name unchanged, leading and trailing blanks
 * included. A name holding a newline or NUL is refused: the dialog returns an empty name and shows
 * a warning with those bytes written as \x0a or \x00. The bench's file service is given a list of
 * answers, and the calls below use them in order. That order decides which answer each dialog
 * gets. The second test runs the open command with a refused name in two languages and checks that
 * neither the workspace path nor the disk changes.
 */
#include "app/typed_path_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/data_file.h"
#include "workspace/workspace.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

TEST(TypedPathDialogs, ANameIsTakenAsChosenOrRefusedWithAMessage) {
    test::TestBench bench;
    Workspace& ws = bench.ws;
    TypedPathDialogs dialogs(bench.files, bench.messages, ws.SoftFaceText);
    const std::string blanks = (bench.dir / " radio A .dat ").string();
    // Five answers, one for each call below: the blank-padded path twice, a name with a newline,
    // and a name with a NUL. The explicit length 7 keeps the NUL inside the string, where a plain
    // literal would end. Last is an empty answer.
    bench.files.answers = {blanks, blanks, "a\nb.dat", std::string("a\0b.dat", 7), ""};

    EXPECT_EQ(dialogs.openFileName({}), blanks);
    EXPECT_EQ(dialogs.saveFileName({}), blanks);
    EXPECT_TRUE(bench.messages.shown.empty());
    // The third and fourth answers are refused, so both calls return an empty name and each adds
    // one message.
    EXPECT_EQ(dialogs.openFileName({}), "");
    EXPECT_EQ(dialogs.saveFileName({}), "");
    ASSERT_EQ(bench.messages.shown.size(), 2u);
    // The warning is the language's PathWithLineBreak text, a newline, then the name with its
    // newline byte escaped.
    EXPECT_EQ(bench.messages.shown[0].text,
              ws.SoftFaceText[text::PathWithLineBreak] + "\na\\x0ab.dat");
    EXPECT_EQ(bench.messages.shown[1].text,
              ws.SoftFaceText[text::PathWithLineBreak] + "\na\\x00b.dat");
    EXPECT_EQ(bench.messages.shown[0].icon, MsgIcon::Warning);
    // A cancelled dialog is no refusal.
    EXPECT_EQ(dialogs.openFileName({}), "");
    EXPECT_EQ(bench.messages.shown.size(), 2u);
}

TEST(TypedPathDialogs, OpenWithARefusedNameTouchesNothing) {
    // Language codes 1 and 3, each loading its own text, so the warning is checked in both.
    for (int language : {1, 3}) {
        test::TestBench bench;
        Workspace& ws = bench.ws;
        ws.LanguageCode = language;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        EXPECT_FALSE(ws.SoftFaceText[text::PathWithLineBreak].empty()) << language;
        TypedPathDialogs dialogs(bench.files, bench.messages, ws.SoftFaceText);
        const fs::path before = ws.DatFilePath;
        const std::string refused = (bench.dir / "radio\n.dat").string();
        bench.files.answers = {refused};
        OpenFile(ws, {bench.messages, dialogs, bench.locale});
        EXPECT_EQ(ws.DatFilePath, before);
        // Neither the refused path nor the part of it before the newline is created on disk.
        EXPECT_FALSE(fs::exists(refused));
        EXPECT_FALSE(fs::exists(bench.dir / "radio"));
        ASSERT_EQ(bench.messages.shown.size(), 1u);
        EXPECT_NE(bench.messages.shown[0].text.find("radio\\x0a.dat"), std::string::npos);
    }
}

}  // namespace
}  // namespace rq810
