/*
 * Tests the workspace's undo history and the question asked before unsaved edits are lost. The
 * History fixture starts from a new image with nothing to undo. Each test edits a working copy or
 * writes image bytes, then calls commit, undo, redo, restart or adopt, and compares states by the
 * text of the collected image. The order of calls matters: an edit is a step only once commit
 * records it, restart drops every step and takes the current image as saved, and adopt folds a
 * change into the history without a step of its own. OpenedDocument runs whole sequences of
 * actions on an opened file, and the Question fixture drives MayDiscardEdits, NewFile and
 * ChooseBand through scripted message-box and file-dialog answers.
 */
#include "workspace/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "channels/band_table.h"
#include "comm/band.h"
#include "comm/com_date.h"
#include "comm/radio_info.h"
#include "signalling/msk.h"
#include "support/test_support.h"
#include "text/soft_face.h"
#include "workspace/cross_subsystem.h"
#include "workspace/data_file.h"
#include "workspace/passes.h"
#include "workspace/unsaved_edits.h"

namespace rq810 {
namespace {

namespace fs = std::filesystem;

using test::imageText;

// A workspace as start-up leaves it: texts, data folder, a new image, nothing to undo.
class History : public ::testing::Test {
  protected:
    // restart comes last so that the finished new image is the saved state and the undo list
    // starts empty.
    History() {
        ws().LanguageCode = 3;
        LoadSoftFaceText(ws().SoftFaceText, ws().LanguageCode);
        GenerateDatFolder(ws());
        NewFileSol(ws());
        history().restart(ws());
    }
    Workspace& ws() { return bench.ws; }
    EditHistory& history() { return bench.ws.history(); }
    // Comparing collected text rather than raw TempData means that two states which collect to the
    // same bytes count as equal, even where the stored image still holds bytes a collect would
    // rewrite.
    std::string collected() { return imageText(collectedImage(ws())); }

    test::TestBench bench;
};

// A byte written straight into the image, as the MSK window and the power-on message box do.
void flip(MemoryImage& image, std::size_t address) {
    // Any nonzero byte becomes 0 and 0 becomes 1, so every call changes the byte: 5 gives 0, and a
    // second flip gives 1, not 5 again.
    image.set(address, image.at(address) == 0 ? 1 : 0);
}

// One edit of each kind a window makes, through the working copy or the image it changes.
struct Edit {
    const char* name;
    std::function<void(Workspace&)> apply;
};

// The order matters: the walk test names the edit just undone by its index, so entry k-1 must be
// the edit that produced state k.
const Edit Edits[] = {
    {"channel record", [](Workspace& ws) { ws.chMem.ChInfo[3].setPower(1); }},
    {"radio-wide option", [](Workspace& ws) { ws.sysset.OptSel[slot::FirstScrFre] = 3500; }},
    {"DTMF field", [](Workspace& ws) { ws.dtmf.DtmfSet.pause = 3; }},
    {"DTMF code",
     [](Workspace& ws) { SetDtmfCodeText(ws.dtmf, ws.log, DtmfCodeBox::IdCode, "123"); }},
    {"2-Tone encode table", [](Workspace& ws) { ws.twoTone.TwoToneEncTbl.set(2, 0, 0x12); }},
    {"2-Tone decode", [](Workspace& ws) { ws.twoTone.TwoToneDecSet.autoReset = 7; }},
    {"MSK byte", [](Workspace& ws) { flip(ws.TempData, addr::MskBeep); }},
    {"power-on message", [](Workspace& ws) { flip(ws.TempData, 0x1C18); }},
};

// Modified is checked before commit, so it compares the live state with the saved one whether or
// not a step was recorded yet.
TEST_F(History, EveryKindOfEditIsModifiedAndItsUndoIsNot) {
    const std::string start = collected();
    for (const Edit& edit : Edits) {
        SCOPED_TRACE(edit.name);
        edit.apply(ws());
        EXPECT_TRUE(history().modified(ws()));
        ASSERT_TRUE(history().commit(ws()));
        ASSERT_TRUE(history().undo(ws()));
        EXPECT_FALSE(history().modified(ws()));
        EXPECT_EQ(collected(), start);
        ASSERT_TRUE(history().redo(ws()));
        EXPECT_TRUE(history().modified(ws()));
        // The final undo brings the workspace back to start, so every later edit is checked
        // against the same start text.
        ASSERT_TRUE(history().undo(ws()));
    }
    // Setting a DTMF code goes through the log, and none of the edits may write a line there.
    EXPECT_TRUE(ws().log.lines().empty());
}

TEST_F(History, NothingIsModifiedRightAfterNewOpenReadOrSave) {
    EXPECT_FALSE(history().modified(ws()));

    // A file whose fixed bytes (markers, the bytes the collect writes) differ from what a
    // collect would write: opening it is no edit.
    std::string raw(ImageSize, '\x07');
    const fs::path file = bench.dir / "odd.dat";
    test::writeFile(file, raw);
    // Every byte of the file is 0x07, so a collect is bound to change some fixed bytes.
    ASSERT_TRUE(OpenFileNamed(ws(), bench.services(), file.string()));
    EXPECT_NE(imageText(ws().TempData), collected())
        << "the fixture must hold bytes a collect moves";
    // Opening must not count as an edit even though the image differs from its collect; the
    // assertion above makes sure the fixture really has such bytes.
    EXPECT_FALSE(history().modified(ws()));

    ws().chMem.ChInfo[0].setPower(1);
    ASSERT_TRUE(history().modified(ws()));
    // The file dialog stub hands back this path as the chosen name.
    bench.files.answers = {(bench.dir / "saved.dat").string()};
    ASSERT_TRUE(SaveAsFile(ws(), bench.services()));
    EXPECT_FALSE(history().modified(ws()));
    EXPECT_TRUE(history().canUndo()) << "a save keeps the steps";

    // A read replaces the image and distributes it, then starts afresh as Open does.
    ws().TempData.fill(0, ImageSize, 0x33);
    SoftDisplay(ws());
    history().restart(ws());
    EXPECT_FALSE(history().modified(ws()));
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(history().undo(ws())) << "nothing before a read can be undone";
}

TEST_F(History, UndoAndRedoWalkASequenceOfEditsInDifferentWindows) {
    // states[0] is the start and states[k] the text after the k-th edit, so undo k must lead back
    // to states[k-1].
    std::vector<std::string> states{collected()};
    for (const Edit& edit : Edits) {
        edit.apply(ws());
        ASSERT_TRUE(history().commit(ws()));
        states.push_back(collected());
    }
    // Committing again with nothing changed records no step and returns false.
    EXPECT_FALSE(history().commit(ws())) << "no change, no step";
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(history().undo(ws()));
        EXPECT_EQ(collected(), states[k - 1]) << "after undoing " << Edits[k - 1].name;
    }
    EXPECT_FALSE(history().undo(ws()));
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(history().redo(ws()));
        EXPECT_EQ(collected(), states[k]);
    }
    EXPECT_FALSE(history().redo(ws()));

    // A new edit after an undo drops what could be redone.
    ASSERT_TRUE(history().undo(ws()));
    ws().chMem.ChInfo[9].setPower(1);
    ASSERT_TRUE(history().commit(ws()));
    EXPECT_FALSE(history().canRedo());
}

TEST_F(History, UndoOfABandChangeBringsTheBandBackWithTheBytes) {
    ws().chMem.ChInfo[0].setPower(1);
    // The edit is committed but not saved, so the band change first meets the unsaved question.
    history().commit(ws());
    const EditState before = captureEditState(ws());
    const std::string collectedBefore = collected();

    // Answers are used in order: Discard for the unsaved question, then Yes for the band change's
    // own question.
    bench.messages.answers = {MsgAnswer::Discard, MsgAnswer::Yes};
    ASSERT_TRUE(ChooseBand(ws(), bench.services(), 2, true).renewed);
    EXPECT_EQ(ws().BandIndex, 2);
    EXPECT_EQ(ws().TempData.at(addr::BandMarker), bandByte(2));

    // One undo restores the band as a whole: the index, the stored Model setting, the band's
    // frequency limits and default record, the channel records and the band byte of the collected
    // image.
    ASSERT_TRUE(history().undo(ws()));
    EXPECT_EQ(ws().BandIndex, 0);
    EXPECT_EQ(ws().setting("Model", "", 9), "0");
    EXPECT_EQ(ws().chMem.RxFreMin, before.band.rxFreMin);
    EXPECT_EQ(ws().chMem.RxFreMax, before.band.rxFreMax);
    EXPECT_EQ(ws().chMem.DefChInfo, before.band.defaultRecord);
    EXPECT_EQ(ws().chMem.ChInfo, before.channels);
    EXPECT_EQ(collected(), collectedBefore);
    EXPECT_EQ(collectedImage(ws()).at(addr::BandMarker), bandByte(0))
        << "the band byte and the band in force agree";

    ASSERT_TRUE(history().redo(ws()));
    EXPECT_EQ(ws().BandIndex, 2);
    EXPECT_EQ(ws().setting("Model", "", 9), "2");
    EXPECT_EQ(collectedImage(ws()).at(addr::BandMarker), bandByte(2));
}

TEST_F(History, AWriteBetweenTwoEditsKeepsItsDateStampThroughTheUndos) {
    // The MSK byte is kept so the end can check that the edit made before the write was undone.
    const uint8_t beep = ws().TempData.at(addr::MskBeep);
    flip(ws().TempData, addr::MskBeep);
    history().commit(ws());

    // What a write does to the tool's image: collect and stamp. It saves no file.
    bench.clock.set({2031, 7, 9, 12, 0, 0});
    // adopt takes in the collect and the date stamp the write makes without recording a step, so
    // the image changes but the undo list does not grow.
    history().adopt(ws(), [&] {
        SetConvIicDat(ws());
        WriteComDat(ws().TempData, ws().clock, ws().log);
    });
    const uint8_t year = ws().TempData.at(addr::LastWriteYear);
    // The year is stored in two digits, 31 here from the clock set above.
    ASSERT_EQ(year, 31);
    // Still modified, because the MSK edit was never saved; a write saves no file.
    EXPECT_TRUE(history().modified(ws()));

    ws().chMem.ChInfo[1].setPower(1);
    history().commit(ws());
    ASSERT_TRUE(history().undo(ws()));
    // The two undos take back the channel edit and then the MSK flip, which leaves nothing to undo
    // and shows that adopt added no step.
    ASSERT_TRUE(history().undo(ws()));
    EXPECT_FALSE(history().canUndo());
    // The date stamp survives both undos because adopt made it part of the state the undos return
    // to.
    EXPECT_EQ(ws().TempData.at(addr::LastWriteYear), 31);
    EXPECT_EQ(ws().TempData.at(addr::LastWriteMonth), 7);
    EXPECT_EQ(ws().TempData.at(addr::LastWriteDay), 9);
    EXPECT_EQ(ws().TempData.at(addr::MskBeep), beep) << "the edit before the write is undone";
    EXPECT_FALSE(history().modified(ws())) << "the date stamp alone is no edit";
}

// What the open image is (the file it belongs to) and whether it is modified, along every
// sequence of the actions that change either, starting from base.dat opened.
enum class Act { Edit, Read, Write, SaveAs, New, Band, Undo, Redo };

// A plain struct rather than a gtest fixture, so one test can build a fresh document for each
// case. It saves a collected new image as base.dat and opens it.
struct OpenedDocument {
    OpenedDocument() {
        ws().LanguageCode = 3;
        LoadSoftFaceText(ws().SoftFaceText, ws().LanguageCode);
        GenerateDatFolder(ws());
        NewFileSol(ws());
        history().restart(ws());
        test::writeFile(base, imageText(collectedImage(ws())));
        // EXPECT is used because the constructor is not a test body, and ASSERT cannot return
        // early from it.
        EXPECT_TRUE(OpenFileNamed(ws(), bench.services(), base.string()));
    }
    Workspace& ws() { return bench.ws; }
    EditHistory& history() { return bench.ws.history(); }

    // A complete read: the image comes from the radio, as the transfer hands it over.
    void read() {
        // Changing a run of image bytes makes the read's image differ from base.dat before it is
        // distributed.
        ws().TempData.fill(0x100, 0x40, 0x33);
        SoftDisplay(ws());
        // The image no longer belongs to base.dat after a read, though the path panel keeps naming
        // it (see the "read" case).
        DetachDatFile(ws());
        history().restart(ws());
    }
    // Unsaved edits are let go before New and a band change; their own question gets Yes.
    void answerDiscardThenYes() {
        bench.messages.answers.clear();
        // The unsaved question only appears when there are unsaved edits, so Discard is queued
        // only then; otherwise Yes would be used up by a question that never comes.
        if (history().modified(ws())) {
            bench.messages.answers.push_back(MsgAnswer::Discard);
        }
        bench.messages.answers.push_back(MsgAnswer::Yes);
    }
    void run(Act act) {
        switch (act) {
            case Act::Edit:
                // The same field of channel 5 is set each time, so a second Edit in one sequence
                // would change nothing; no case runs Edit twice.
                ws().chMem.ChInfo[5].setPower(1);
                history().commit(ws());
                break;
            case Act::Read:
                read();
                break;
            case Act::Write:
                // The same collect-and-stamp a write does, adopted so that it is no edit of its
                // own (the "write" case stays unmodified).
                history().adopt(ws(), [&] {
                    SetConvIicDat(ws());
                    WriteComDat(ws().TempData, ws().clock, ws().log);
                });
                break;
            case Act::SaveAs:
                bench.files.answers = {copy.string()};
                EXPECT_TRUE(SaveAsFile(ws(), bench.services()));
                break;
            case Act::New:
                answerDiscardThenYes();
                NewFile(ws(), bench.services());
                break;
            case Act::Band:
                answerDiscardThenYes();
                EXPECT_TRUE(ChooseBand(ws(), bench.services(), 1, true).renewed);
                break;
            case Act::Undo:
                EXPECT_TRUE(history().undo(ws()));
                break;
            case Act::Redo:
                EXPECT_TRUE(history().redo(ws()));
                break;
        }
    }

    test::TestBench bench;
    // bench is declared before these members, so bench.dir already exists when they are
    // initialised; moving the declarations would break that.
    fs::path base = bench.dir / "base.dat";
    fs::path copy = bench.dir / "copy.dat";
};

TEST(Document, TheFileAndTheModifiedMarkFollowEveryAction) {
    enum class File { Base, Copy, Default };
    struct Case {
        const char* name;
        std::vector<Act> acts;
        bool modified;
        // nullopt when the image belongs to no file, as after a read, New or band change.
        std::optional<File> file;  // the file the image belongs to
        File panel;                // the path panel 3 and the dialogs name
    };
    using enum Act;
    const Case cases[] = {
        {"opened", {}, false, File::Base, File::Base},
        {"edit", {Edit}, true, File::Base, File::Base},
        {"edit, undo", {Edit, Undo}, false, File::Base, File::Base},
        {"edit, save as", {Edit, SaveAs}, false, File::Copy, File::Copy},
        {"edit, save as, undo", {Edit, SaveAs, Undo}, true, File::Copy, File::Copy},
        {"read", {Read}, false, std::nullopt, File::Base},
        {"read, edit", {Read, Edit}, true, std::nullopt, File::Base},
        {"read, edit, save as", {Read, Edit, SaveAs}, false, File::Copy, File::Copy},
        {"write", {Write}, false, File::Base, File::Base},
        {"edit, write", {Edit, Write}, true, File::Base, File::Base},
        {"edit, write, undo", {Edit, Write, Undo}, false, File::Base, File::Base},
        {"edit, write, save as", {Edit, Write, SaveAs}, false, File::Copy, File::Copy},
        {"new", {New}, false, std::nullopt, File::Default},
        {"edit, new", {Edit, New}, false, std::nullopt, File::Default},
        {"band change", {Band}, true, std::nullopt, File::Default},
        {"band change, undo", {Band, Undo}, false, File::Base, File::Base},
        {"band change, undo, redo", {Band, Undo, Redo}, true, std::nullopt, File::Default},
        {"save as, band change, undo", {SaveAs, Band, Undo}, false, File::Copy, File::Copy},
        {"read, band change, undo", {Read, Band, Undo}, false, std::nullopt, File::Base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh OpenedDocument per case keeps every sequence starting from base.dat opened and
        // unmodified.
        OpenedDocument doc;
        for (Act act : c.acts) {
            doc.run(act);
        }
        const auto path = [&](File f) {
            // Default is the workspace's default data path, which the panel names after New or a
            // band change.
            return f == File::Base   ? doc.base
                   : f == File::Copy ? doc.copy
                                     : doc.ws().DefaultDatFilePath;
        };
        EXPECT_EQ(doc.history().modified(doc.ws()), c.modified);
        // The image's own file and the path the panel shows can differ: after a read the image has
        // none while the panel still shows base.dat.
        EXPECT_EQ(imageFile(doc.ws()), c.file ? std::optional(path(*c.file)) : std::nullopt);
        EXPECT_EQ(doc.ws().DatFilePath, path(c.panel));
    }
}

TEST(Document, AfterAReadSaveAsksForANameAndNeverWritesTheOpenedFile) {
    OpenedDocument doc;
    Workspace& ws = doc.ws();
    test::TestBench& bench = doc.bench;
    const std::string opened = test::readFile(doc.base);
    doc.read();
    doc.run(Act::Edit);

    // The question names no file; its Save opens the Save As dialog, here cancelled.
    bench.messages.answers = {MsgAnswer::Save};
    // An empty name stands for a cancelled Save As dialog.
    bench.files.answers = {""};
    // Save with no file of its own opens Save As, and cancelling it counts as Cancel, so nothing
    // is discarded.
    EXPECT_FALSE(MayDiscardEdits(ws, bench.services(), DiscardKind::Replace));
    EXPECT_EQ(bench.messages.shown.back().text,
              "The data has been changed. Save the changes first?");
    ASSERT_EQ(bench.files.requests.size(), 1u);
    EXPECT_EQ(bench.files.requests[0].defaultSuffix, "dat") << "the Save As dialog";
    EXPECT_EQ(bench.files.requests[0].initialPath, doc.base.string()) << "in the old file's folder";
    // SaveEdits also opens the dialog rather than writing base.dat, which makes two requests, and
    // base.dat keeps its bytes.
    EXPECT_FALSE(SaveEdits(ws, bench.services()));
    EXPECT_EQ(bench.files.requests.size(), 2u);
    EXPECT_EQ(test::readFile(doc.base), opened);
    EXPECT_TRUE(doc.history().modified(ws));
}

TEST_F(History, KeepsTheLatestHundredSteps) {
    // Five edits beyond the limit, so the oldest five steps must be dropped.
    const int edits = static_cast<int>(EditHistory::Levels) + 5;
    std::vector<std::string> states{collected()};
    for (int k = 1; k <= edits; ++k) {
        // Each edit changes a different channel, so every commit records a step.
        ws().chMem.ChInfo[static_cast<std::size_t>(k)].setPower(1);
        ws().chMem.ChInfo[static_cast<std::size_t>(k)].setTwoToneEncode(
            static_cast<unsigned>(k % 10));
        ASSERT_TRUE(history().commit(ws()));
        states.push_back(collected());
    }
    EXPECT_EQ(history().undoCount(), EditHistory::Levels);
    for (std::size_t n = 0; n < EditHistory::Levels; ++n) {
        ASSERT_TRUE(history().undo(ws())) << n;
    }
    EXPECT_FALSE(history().undo(ws()));
    // states holds Levels+6 texts; after Levels undos the image is states[5], the state after the
    // first five edits, which can no longer be undone.
    EXPECT_EQ(collected(), states[states.size() - 1 - EditHistory::Levels]);
}

TEST_F(History, AStepHoldsOnlyWhatTheActionChanged) {
    // Both changes come before the first capture, so neither may show up in the step.
    ws().chMem.ChInfo[4].setPower(1);
    flip(ws().TempData, addr::MskBeep);
    const EditState before = captureEditState(ws());
    ws().chMem.ChInfo[7].setNarrow(true);
    const EditStep step = diffEditStates(before, captureEditState(ws()));
    ASSERT_EQ(step.channels.size(), 1u);
    EXPECT_EQ(step.channels[0].index, 7);
    // The narrow flag is a channel-record change, so the step holds no image bytes for it.
    EXPECT_TRUE(step.image.empty());
    EXPECT_FALSE(step.options || step.dtmf || step.twoTone || step.band || step.file);
}

// The question before anything discards unsaved edits, in the core.
class Question : public History {
  protected:
    Question() {
        ws().chMem.ChInfo[2].setPower(1);
        edited = collected();
    }
    std::string edited;
};

TEST_F(Question, CancelKeepsEverythingAndDiscardGoesOn) {
    bench.messages.answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Replace));
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    const auto& box = bench.messages.shown[0];
    EXPECT_EQ(box.title, "Notice");
    EXPECT_EQ(box.text, "The data has been changed. Save the changes first?");
    // The first answer is Cancel: MayDiscardEdits returns false and the edit stays.
    EXPECT_EQ(box.buttons, MsgButtons::SaveDiscardCancel);
    EXPECT_EQ(collected(), edited);

    bench.messages.answers = {MsgAnswer::Discard};
    // Discard allows the discard with no file dialog, and the Exit kind changes the question text.
    EXPECT_TRUE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Exit));
    EXPECT_EQ(bench.messages.shown.back().text,
              "The data has been changed. Save the changes before exiting?");
    EXPECT_TRUE(bench.files.requests.empty());
}

TEST_F(Question, SaveWritesTheCurrentFileOrAsksForOne) {
    // No file yet: Save As; a cancelled dialog counts as Cancel.
    bench.messages.answers = {MsgAnswer::Save};
    // The new image has no file yet, so Save opens Save As; the empty answer cancels it and the
    // result is false, as for Cancel.
    bench.files.answers = {""};
    EXPECT_FALSE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Clear));
    EXPECT_EQ(bench.files.requests.size(), 1u);
    EXPECT_TRUE(history().modified(ws()));

    const fs::path file = bench.dir / "mine.dat";
    bench.messages.answers = {MsgAnswer::Save};
    bench.files.answers = {file.string()};
    EXPECT_TRUE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Clear));
    // The saved file holds exactly the collected text of the edited image, and saving clears the
    // modified mark.
    EXPECT_EQ(test::readFile(file), edited);
    EXPECT_FALSE(history().modified(ws()));

    // With a file of its own, Save writes it without a dialog or the save question, and the
    // question says so.
    ws().chMem.ChInfo[3].setPower(1);
    const std::string again = collected();
    bench.messages.shown.clear();
    bench.messages.answers = {MsgAnswer::Save};
    EXPECT_TRUE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Replace));
    // The count stays at two: with a file of its own, Save writes it without a dialog and the
    // question names that file.
    EXPECT_EQ(bench.files.requests.size(), 2u);
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.messages.shown[0].text,
              "The data has been changed. Save the changes first?\n\nSave writes the changes to " +
                  file.string() + ".");
    EXPECT_EQ(test::readFile(file), again);

    // A write that fails is shown and counts as Cancel.
    ws().chMem.ChInfo[4].setPower(1);
    // A directory in the file's place makes the write fail.
    fs::remove(file);
    fs::create_directory(file);
    bench.messages.answers = {MsgAnswer::Save};
    EXPECT_FALSE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Replace));
    EXPECT_EQ(bench.messages.shown.back().text, "Save file failed!");
    EXPECT_TRUE(history().modified(ws()));
}

TEST_F(Question, UnmodifiedAsksNothingNew) {
    // Marking the current state as saved leaves nothing unsaved, so no box is shown.
    history().saved(ws());
    EXPECT_TRUE(MayDiscardEdits(ws(), bench.services(), DiscardKind::Replace));
    EXPECT_TRUE(bench.messages.shown.empty());
}

TEST_F(Question, NewAsksTheUnsavedQuestionInsteadOfItsOwn) {
    bench.messages.answers = {MsgAnswer::Cancel};
    // With unsaved edits New asks the unsaved question worded for clearing, and Cancel keeps the
    // data.
    NewFile(ws(), bench.services());
    ASSERT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(bench.messages.shown[0].text,
              "The data has been changed, and all data will be cleared. Save the changes first?");
    EXPECT_EQ(collected(), edited);

    bench.messages.answers = {MsgAnswer::Discard};
    NewFile(ws(), bench.services());
    // After Discard, New goes on without asking its own clearing question.
    EXPECT_EQ(bench.messages.shown.size(), 2u) << "no second question after Discard";
    EXPECT_FALSE(history().modified(ws()));
    EXPECT_FALSE(history().canUndo());

    // Now unmodified, New asks its own question, and No stops it.
    bench.messages.answers = {MsgAnswer::No};
    NewFile(ws(), bench.services());
    EXPECT_EQ(bench.messages.shown.back().text, "All data will be cleared,continue?");
}

TEST_F(Question, ABandChangeAsksFirstAndItsOwnQuestionFollows) {
    bench.messages.answers = {MsgAnswer::Cancel};
    // Cancel at the unsaved question stops the band change before the band's own question.
    EXPECT_EQ(ChooseBand(ws(), bench.services(), 1, true).shown, 0);
    EXPECT_EQ(bench.messages.shown.size(), 1u);
    EXPECT_EQ(collected(), edited);

    bench.messages.answers = {MsgAnswer::Discard, MsgAnswer::No};
    EXPECT_EQ(ChooseBand(ws(), bench.services(), 1, true).shown, 0);
    // Three boxes in all: the cancelled question from before, the unsaved question answered
    // Discard and the band's own question answered No, which keeps the data.
    ASSERT_EQ(bench.messages.shown.size(), 3u);
    EXPECT_EQ(bench.messages.shown[2].text, "All data will be cleared,continue?");
    EXPECT_EQ(collected(), edited);
}

TEST_F(Question, ChineseTextsAndLanguageTwoKeepsItsEmptyTexts) {
    ws().LanguageCode = 1;
    LoadSoftFaceText(ws().SoftFaceText, ws().LanguageCode);
    bench.messages.answers = {MsgAnswer::Cancel};
    MayDiscardEdits(ws(), bench.services(), DiscardKind::Replace);
    EXPECT_EQ(bench.messages.shown.back().text, "数据已被修改，是否先保存修改?");
    EXPECT_EQ(ws().SoftFaceText[text::UnsavedDiscardButton], "不保存(&D)");
    // With the image held by its data file the question also names that file, in the language's
    // own wording.
    ws().DatFileHoldsImage = true;
    MayDiscardEdits(ws(), bench.services(), DiscardKind::Replace);
    EXPECT_EQ(
        bench.messages.shown.back().text,
        "数据已被修改，是否先保存修改?\n\n“保存”将把修改写入 " + ws().DatFilePath.string() + "。");

    // A second bench set to language 2 through its settings text.
    test::TestBench two("[Setting]\nFirRun=0\nLanguage=2\nDatNum=8191\n");
    two.ws.LanguageCode = 2;
    LoadSoftFaceText(two.ws.SoftFaceText, two.ws.LanguageCode);
    // Every entry from UnsavedReplaceQuestion to OpenFileWrongSize stays empty for language 2.
    for (int entry = text::UnsavedReplaceQuestion; entry <= text::OpenFileWrongSize; ++entry) {
        EXPECT_EQ(two.ws.SoftFaceText[entry], "");
    }
}

}  // namespace
}  // namespace rq810
