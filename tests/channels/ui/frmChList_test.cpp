/*
 * Tests the channel-list import preview and the export path end to end. Each import writes CSV
 * text to a temporary file and queues that path as the file picker's answer. It then runs
 * importChannelList with a callback that shows the preview, lets the test inspect it, and clicks
 * Apply or Cancel. The channel table is compared before and after to show that only an accepted
 * preview changes it, as a single undo step. Exports go through a scripted save dialog and queued
 * message answers, and both directions share the remembered list folder setting.
 */
#include "channels/ui/frmChList.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "base/builtin_settings.h"
#include "base/path_text.h"
#include "channels/ch_mem.h"
#include "channels/ch_name.h"
#include "support/test_support.h"
#include "text/ui/mnemonics.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/passes.h"

namespace rq810 {
namespace {

// Header line of the program's own 25-column layout. A file starting with it names the group on
// every row, so the preview offers no group choice for it.
const std::string Header =
    "group,pos,label,open,rx_mhz,mode,tx_mhz,offset_mhz,rx_step_khz,tx_step_khz,reverse,dec_tone,"
    "enc_tone,power,name,lockout,beat_shift,narrow,scrambler,compander,tt_enc,tt_dec,sp_unmute,"
    "ptt_id,msk_call\n";
// One left-group row at pos 1 that the import adjusts rather than refuses. 145.1234 MHz is off the
// 12.5 kHz step, and REPEATER is longer than six characters, which gives the two warnings the
// tests expect.
const std::string ChangedRow =
    "L,1,01,1,145.1234,simplex,,,12.5,,0,OFF,OFF,High,REPEATER,0,0,0,Off,0,0,0,QT/DQT,DTMF,0\n";

// The save dialog answers with a file and the filter the test chose.
class ScriptedSave : public ChListSaveDialog {
  public:
    // Returned as the chosen file on every call until the test changes it.
    std::string path;
    int filter = 0;
    // Every request is kept, so tests can check the suggested initial path and the filter string
    // of the latest one.
    std::vector<FileDialogRequest> requests;
    // Logs the request, then answers with the scripted pair. No real dialog is shown.
    std::pair<std::string, int> saveFileNameAndFilter(const FileDialogRequest& request) override {
        requests.push_back(request);
        return {path, filter};
    }
};

// LanguageCode is set before the loaders because both the soft-face text and the channel info are
// read for it. NewFileSol then builds the fresh image the tests start from.
struct ListBench : test::TestBench {
    explicit ListBench(int language = lang::English)
        : TestBench(std::string(builtinSettingsTemplate())) {
        ws.LanguageCode = language;
        LoadSoftFaceText(ws.SoftFaceText, ws.LanguageCode);
        ReadChInfo(ws.chMem, ws.ini, ws.LanguageCode, ws.BandIndex, ws.log);
        NewFileSol(ws);
    }
    // Imports text through the menu command; look sees the preview before press is clicked.
    bool import(const std::string& text, const char* press,
                const std::function<void(frmChList&)>& look = {}) {
        // Every import rewrites the same in.csv in the bench's temporary folder. Its path is
        // queued as the next answer of the scripted open-file dialog.
        const auto path = dir / "in.csv";
        test::writeFile(path, text);
        files.answers.push_back(path.string());
        Services s = services();
        // The callback's return value tells importChannelList whether to apply. applied receives
        // its result, which holds the status text only when the rows were applied.
        applied = importChannelList(ws, s, nullptr, [&](frmChList& preview) {
            // The dialog is shown and events are processed so that layout and visibility have
            // settled before look checks isVisible.
            preview.show();
            QApplication::processEvents();
            if (look) {
                look(preview);
            }
            // click() on a disabled button does nothing, so pressing a disabled Apply leaves the
            // dialog not Accepted.
            preview.findChild<QPushButton*>(press)->click();
            return preview.result() == QDialog::Accepted;
        });
        return applied.has_value();
    }
    // The status bar's confirmation of the last import, if it was applied.
    std::optional<std::string> applied;
};

// Texts of the issue list in display order, so tests can compare the whole list, order included.
QStringList items(frmChList& preview) {
    QStringList list;
    auto* issues = preview.findChild<QListWidget*>("listIssues");
    for (int i = 0; i < issues->count(); ++i) {
        list << issues->item(i)->text();
    }
    return list;
}

// Cancel must leave the table as it was. The same file applied afterwards changes record 1 and no
// record from 2 up.
TEST(ChListPreview, ShowsTheChangesAndAppliesOnlyOnApply) {
    ListBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    const auto look = [](frmChList& preview) {
        EXPECT_EQ(preview.windowTitle(), "Import Channels");
        EXPECT_EQ(preview.findChild<QLabel*>("lblSummary")->text().toStdString(),
                  "Channels that will change: 1\n"
                  "1 rows imported (0 replaced occupied positions), 0 skipped, 2 warnings");
        EXPECT_EQ(
            items(preview),
            (QStringList{"line 2: rx_mhz: '145.1234' stored as '145.11250' (12.5 kHz step; the "
                         "nearest value the step holds is 145.12500)",
                         "line 2: name: 'REPEATER' stored as 'REPEAT' (six characters of 0-9, "
                         "A-Z, -, / and space)"}));
        EXPECT_TRUE(preview.findChild<QPushButton*>("cmdApply")->isEnabled());
        EXPECT_EQ(withoutMnemonic(preview.findChild<QPushButton*>("cmdApply")->text()), "Apply");
    };
    EXPECT_FALSE(b.import(Header + ChangedRow, "cmdCancel", look));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    // Applied: the stored frequency is in 10 Hz units, so the 145.11250 MHz named in the warning
    // is 14511250.
    EXPECT_TRUE(b.import(Header + ChangedRow, "cmdApply", look));
    EXPECT_EQ(b.ws.chMem.ChInfo[1].rxFrequency(), 14511250u);
    for (int record = 2; record < ChRecordCount; ++record) {
        EXPECT_EQ(b.ws.chMem.ChInfo[static_cast<std::size_t>(record)],
                  before[static_cast<std::size_t>(record)]);
    }
}

TEST(ChListPreview, AnAppliedImportIsOneUndoStep) {
    ListBench b;
    // restart makes the current image the clean base. An applied import is then exactly one undo
    // step, and undoing it returns to the unmodified state.
    b.ws.history().restart(b.ws);
    const ChTable before = b.ws.chMem.ChInfo;
    ASSERT_TRUE(b.import(Header + ChangedRow, "cmdApply"));
    const ChTable imported = b.ws.chMem.ChInfo;
    ASSERT_NE(imported, before);
    EXPECT_TRUE(b.ws.history().modified(b.ws));
    EXPECT_EQ(b.ws.history().undoCount(), 1u);
    ASSERT_TRUE(b.ws.history().undo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
    EXPECT_FALSE(b.ws.history().modified(b.ws));
    ASSERT_TRUE(b.ws.history().redo(b.ws));
    EXPECT_EQ(b.ws.chMem.ChInfo, imported);
}

// 435 MHz is passed with a 5 kHz step and an empty name, and the summary reports exactly one
// error. Apply is disabled, so the forced click is not accepted and the table is untouched.
TEST(ChListPreview, AFileWithErrorsCannotBeApplied) {
    ListBench b;
    const ChTable before = b.ws.chMem.ChInfo;
    EXPECT_FALSE(b.import(Header + "L,1,01,1,435,simplex,,,5,,0,OFF,OFF,High,,0,0,0,Off,0,0,0,"
                                   "QT/DQT,DTMF,0\n",
                          "cmdApply", [](frmChList& preview) {
                              EXPECT_FALSE(
                                  preview.findChild<QPushButton*>("cmdApply")->isEnabled());
                              EXPECT_EQ(preview.findChild<QLabel*>("lblSummary")->text(),
                                        "The file has errors; nothing was applied. Errors: 1");
                              EXPECT_EQ(items(preview).size(), 1);
                          }));
    EXPECT_EQ(b.ws.chMem.ChInfo, before);
}

// In Simplified Chinese the title, the buttons and the warning all come from the translated texts.
// The import is cancelled, so its result is ignored.
TEST(ChListPreview, SpeaksTheInterfaceLanguage) {
    ListBench b(lang::SimplifiedChinese);
    b.import(Header + ChangedRow, "cmdCancel", [](frmChList& preview) {
        EXPECT_EQ(preview.windowTitle(), "导入信道");
        EXPECT_EQ(withoutMnemonic(preview.findChild<QPushButton*>("cmdApply")->text()), "应用");
        EXPECT_EQ(withoutMnemonic(preview.findChild<QPushButton*>("cmdCancel")->text()), "取消");
        EXPECT_EQ(items(preview).value(0),
                  "第 2 行: rx_mhz: “145.1234”存为“145.11250”（步进 12.5 kHz；该步进最接近的值为 "
                  "145.12500）");
    });
}

// A community file carries one group: it goes into the group the preview's choice names, and
// our own layout (which names its groups) offers no choice.
TEST(ChListPreview, ACommunityFileGoesIntoTheChosenGroup) {
    // A community file carries no group column. The row at Location 3 is expected at position 2 of
    // whichever group is chosen.
    const std::string community =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
        "3,RIGHT,146.525000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,\n";
    // Each pass uses a fresh bench. Group 0 is the preset choice, and group 1 needs a click on the
    // right radio button.
    for (const int group : {0, 1}) {
        ListBench b;
        const ChTable before = b.ws.chMem.ChInfo;
        ASSERT_TRUE(b.import(community, "cmdApply", [group](frmChList& preview) {
            auto* right = preview.findChild<QRadioButton*>("optImportGrp_1");
            EXPECT_TRUE(right->isVisible());
            EXPECT_EQ(withoutMnemonic(right->text()), "Right Channel");
            // One of the pair is ticked from the start.
            EXPECT_TRUE(preview.findChild<QRadioButton*>("optImportGrp_0")->isChecked());
            EXPECT_FALSE(right->isChecked());
            if (group == 1) {
                right->click();
            }
            EXPECT_EQ(preview.findChild<QLabel*>("lblSummary")->text().toStdString(),
                      "Channels that will change: 1\n"
                      "1 rows imported (0 replaced occupied positions), 0 skipped, 0 warnings");
        }));
        // Location 3 maps to position 2, so the default Location base is 1: Location n lands at
        // position n - 1.
        const auto index = [](int g) { return static_cast<std::size_t>(recordIndexOf(g, 2)); };
        EXPECT_EQ(b.ws.chMem.ChInfo[index(group)].rxFrequency(), 14652500u) << group;
        // The group that was not chosen keeps its slot byte for byte.
        EXPECT_EQ(b.ws.chMem.ChInfo[index(1 - group)], before[index(1 - group)]) << group;
    }
    // An own-layout file names its groups, so both radio buttons stay hidden.
    ListBench b;
    b.import(Header + ChangedRow, "cmdCancel", [](frmChList& preview) {
        EXPECT_FALSE(preview.findChild<QRadioButton*>("optImportGrp_0")->isVisible());
        EXPECT_FALSE(preview.findChild<QRadioButton*>("optImportGrp_1")->isVisible());
    });
}

// A community row replaces a channel whole; the preview names the positions that held one.
TEST(ChListPreview, NamesTheOccupiedPositionsACommunityFileReplaces) {
    // Record 2 is opened with reverse on, so the community row for that position must replace it
    // whole and not merge into it.
    ListBench b;
    ChRecord occupied = b.ws.chMem.DefChInfo;
    occupied.setClosed(false);
    occupied.setReverse(true);
    b.ws.chMem.ChInfo[2] = occupied;
    const std::string community =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
        "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n"
        "2,NEW,146.525000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,\n"
        "3,RPT,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,\n";
    ASSERT_TRUE(b.import(community, "cmdApply", [](frmChList& preview) {
        auto* replaced = preview.findChild<QLabel*>("lblReplaced");
        EXPECT_TRUE(replaced->isVisible());
        EXPECT_EQ(withoutMnemonic(replaced->text()), "Occupied positions, replaced whole: 02");
        // In the fresh right group no target position is occupied, so the label hides. Switching
        // back to the left group shows it again.
        preview.findChild<QRadioButton*>("optImportGrp_1")->click();
        EXPECT_FALSE(replaced->isVisible());
        preview.findChild<QRadioButton*>("optImportGrp_0")->click();
        EXPECT_TRUE(replaced->isVisible());
    }));
    // The reverse flag is gone, and record 2 now holds RPT's 146.52 MHz from Location 3.
    EXPECT_FALSE(b.ws.chMem.ChInfo[2].reverse());
    EXPECT_EQ(b.ws.chMem.ChInfo[2].rxFrequency(), 14652000u);
    b.import(Header + ChangedRow, "cmdCancel", [](frmChList& preview) {
        EXPECT_FALSE(preview.findChild<QLabel*>("lblReplaced")->isVisible());
    });
}

// Left position 4 is closed and right position 4 is opened at 146.525 MHz, so only the
// right-channel export has a row for position 4.
TEST(ChListPreview, ExportWritesTheLayoutOfTheChosenFilter) {
    ListBench b;
    ScriptedSave save;
    auto& left = b.ws.chMem.ChInfo[static_cast<std::size_t>(recordIndexOf(0, 4))];
    auto& right = b.ws.chMem.ChInfo[static_cast<std::size_t>(recordIndexOf(1, 4))];
    left.setClosed(true);
    right.setRxFrequency(14652500);
    right.setClosed(false);
    for (int filter : {0, 1, 2}) {
        save.filter = filter;
        save.path = (b.dir / ("out" + std::to_string(filter) + ".csv")).string();
        // One Yes is queued per pass for the leave-out question that a community export may ask.
        b.messages.answers.push_back(MsgAnswer::Yes);
        ASSERT_TRUE(exportChannelList(b.ws, save, b.messages));
        const std::string text = test::readFile(save.path);
        // The own layout starts with its "group,pos" header, and both community variants start
        // with "Location,".
        EXPECT_EQ(text.substr(0, 9), filter == 0 ? "group,pos" : "Location,");
        // Only the right group's export has its channel 04 (Location 5).
        EXPECT_EQ(text.find("\n5,") != std::string::npos, filter == 2) << text;
        // Pairs of description and pattern separated by '|', in the same order as the filter
        // indexes.
        EXPECT_EQ(save.requests.back().filter,
                  "Channel list|*.csv|Community CSV (CHIRP)|*.csv|Community CSV (CHIRP), right "
                  "channels|*.csv");
    }
}

// A list named in any script, in a folder with a blank: exported, imported back, and its
// folder remembered in the settings as typed, where the next dialog starts.
TEST(ChListPreview, ListsNamedInAnyScriptGoOutAndComeBack) {
    ListBench b;
    // The folder mixes CJK characters with a blank, and the file names below add a non-ASCII Latin
    // letter. This checks that paths go through utf8Of whole.
    const std::filesystem::path folder = b.dir.path() / std::filesystem::path(u8"测试 数据");
    std::filesystem::create_directories(folder);
    for (const char8_t* name : {u8"电台.csv", u8"Müller.csv"}) {
        const std::filesystem::path list = folder / std::filesystem::path(name);
        ScriptedSave save;
        save.path = utf8Of(list);
        ASSERT_TRUE(exportChannelList(b.ws, save, b.messages));
        ASSERT_TRUE(std::filesystem::exists(list));
        // After each export the folder is stored as the same UTF-8 text that utf8Of gives for it.
        EXPECT_EQ(b.ws.setting("ChannelListFolder", "", 1024), utf8Of(folder));

        b.files.answers.push_back(utf8Of(list));
        Services s = b.services();
        EXPECT_TRUE(
            importChannelList(b.ws, s, nullptr, [](frmChList&) { return true; }).has_value());
        // The next open dialog starts in the remembered folder.
        EXPECT_EQ(b.files.requests.back().initialPath, utf8Of(folder));
    }
    // The default filter is the own layout, so no export asks a question and no message appears at
    // all.
    EXPECT_TRUE(b.messages.shown.empty());
}

// Each row of the changes table as one string of its cells joined by " | ", so whole rows compare
// at once.
std::vector<std::string> rowsOf(frmChList& preview) {
    std::vector<std::string> rows;
    auto* table = preview.findChild<QTableWidget*>("tblChanges");
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            cells << table->item(r, c)->text();
        }
        rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
    }
    return rows;
}

const std::string CommunityHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n";

// The table names each position that changes, before and after; each choice runs the import
// again and the table follows it.
TEST(ChListPreview, TheTableFollowsEachChoice) {
    // Record 4 is made an open channel named OLD at 145 MHz with reverse on. Location 5 then
    // overwrites it, and the table must show each changed field as old -> new.
    ListBench b;
    ChRecord occupied = b.ws.chMem.DefChInfo;
    occupied.setClosed(false);
    occupied.setRxFrequency(14500000);
    occupied.setReverse(true);
    occupied.setNameBytes(ChNameToIic("OLD"));
    b.ws.chMem.ChInfo[4] = occupied;
    // Four rows: Locations 5 and 9 fit, CCC is at 446 MHz, and Location 120 maps past position 99.
    const std::string text =
        CommunityHeader +
        "5,AAA,146.520000,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,High,,,,,\n"
        "9,BBB,146.540000,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,High,,,,,\n"
        "99,CCC,446.000000,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,High,,,,,\n"
        "120,DDD,146.560000,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,High,,,,,\n";
    ASSERT_TRUE(b.import(text, "cmdApply", [](frmChList& preview) {
        auto* table = preview.findChild<QTableWidget*>("tblChanges");
        QStringList captions;
        for (int c = 0; c < table->columnCount(); ++c) {
            captions << table->horizontalHeaderItem(c)->text();
        }
        EXPECT_EQ(captions.join(QStringLiteral(" | ")).toStdString(),
                  "Position | receive frequency | offset | QT/DQT decode | QT/DQT encode | power | "
                  "memory name | Other fields");
        EXPECT_TRUE(preview.findChild<QWidget*>("fraChoices")->isVisible());
        // L 04 replaces an occupied channel, so it shows old -> new values and is bold. L 08 was
        // empty and shows only the new values.
        EXPECT_EQ(rowsOf(preview),
                  (std::vector<std::string>{
                      "L 04 | 145.00000 -> 146.52000 | Simplex | OFF | OFF | High | OLD -> AAA | "
                      "reverse On -> Off",
                      "L 08 | 146.54000 | Simplex | OFF | OFF | High | BBB | "}));
        EXPECT_TRUE(table->item(0, 0)->font().bold());
        EXPECT_FALSE(table->item(1, 0)->font().bold());
        // The out-of-band row and the one past the group, each with its word.
        EXPECT_EQ(items(preview).size(), 2);
        // Packed from 10: in file order, the rows of other bands left out.
        auto* start = preview.findChild<QSpinBox*>("spnStartPosition");
        // The start spinbox is disabled while Locations are kept. Choosing packing enables it and
        // disables the Location base instead.
        EXPECT_FALSE(start->isEnabled());
        preview.findChild<QRadioButton*>("optPack")->click();
        EXPECT_TRUE(start->isEnabled());
        EXPECT_FALSE(preview.findChild<QSpinBox*>("spnLocationBase")->isEnabled());
        // Packing from 10 places AAA, BBB and DDD at 10, 11 and 12 in file order. CCC is left out
        // as out of band.
        start->setValue(10);
        EXPECT_EQ(rowsOf(preview), (std::vector<std::string>{
                                       "L 10 | 146.52000 | Simplex | OFF | OFF | High | AAA | ",
                                       "L 11 | 146.54000 | Simplex | OFF | OFF | High | BBB | ",
                                       "L 12 | 146.56000 | Simplex | OFF | OFF | High | DDD | "}));
        // The columns still fill the window after the table was filled again.
        EXPECT_GE(table->horizontalHeader()->length(), table->viewport()->width());
        // Only the out-of-band row is still an issue, because DDD now fits.
        EXPECT_EQ(items(preview).size(), 1);
        // Kept Locations from base 5: Location 5 is channel 00.
        preview.findChild<QRadioButton*>("optKeepLocations")->click();
        // With base 5, Location 5 goes to 00 and Location 9 goes to 04, which replaces OLD.
        // Locations 99 and 120 fall past the group.
        preview.findChild<QSpinBox*>("spnLocationBase")->setValue(5);
        ASSERT_EQ(rowsOf(preview).size(), 2u);
        EXPECT_EQ(rowsOf(preview)[0], "L 00 | 146.52000 | Simplex | OFF | OFF | High | AAA | ");
        EXPECT_EQ(rowsOf(preview)[1],
                  "L 04 | 145.00000 -> 146.54000 | Simplex | OFF | OFF | High | OLD -> BBB | "
                  "reverse On -> Off");
        // The right group gives the same placement under R.
        preview.findChild<QRadioButton*>("optImportGrp_1")->click();
        EXPECT_EQ(rowsOf(preview).at(0), "R 00 | 146.52000 | Simplex | OFF | OFF | High | AAA | ");
        // The last choices made are the ones Apply uses: left group, packed from the start value
        // 10 that the spinbox kept. So DDD lands in record 12 and record 4 keeps OLD.
        preview.findChild<QRadioButton*>("optImportGrp_0")->click();
        preview.findChild<QRadioButton*>("optPack")->click();
    }));
    EXPECT_EQ(b.applied, "Channels imported: 3");
    EXPECT_EQ(IicToChName(b.ws.chMem.ChInfo[12].nameBytes()), "DDD");
    EXPECT_EQ(b.ws.chMem.ChInfo[4], occupied);
}

// Two rows are refused and one is adjusted. Errors are listed before warnings whatever their line
// order, and the changes table stays empty.
TEST(ChListPreview, ErrorsComeFirstWithTheirCount) {
    ListBench b;
    const std::string text =
        CommunityHeader +
        "1,A,146.520000,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,5W,,,,,\n"
        "2,B,abc,,0.000000,,88.5,88.5,023,NN,023,,FM,5.00,,,,,,,\n"
        "3,C,146.520000,,0.000000,DTCS,88.5,88.5,25623,NN,023,,FM,5.00,,,,,,,\n";
    EXPECT_FALSE(b.import(text, "cmdApply", [](frmChList& preview) {
        EXPECT_EQ(preview.findChild<QLabel*>("lblSummary")->text(),
                  "The file has errors; nothing was applied. Errors: 2");
        EXPECT_EQ(items(preview),
                  (QStringList{"line 3: Frequency: 'abc' is not a number of MHz",
                               "line 4: DtcsCode: unknown tone '25623'",
                               "line 2: Power: '5W' is no power level of this radio: the default "
                               "'High' taken"}));
        EXPECT_EQ(preview.findChild<QTableWidget*>("tblChanges")->rowCount(), 0);
    }));
}

// The file dialogs start in the data folder, then in the folder last used; an export suggests a
// name after the data file and says what the community layout leaves out before writing.
TEST(ChListPreview, FileDialogsRememberTheFolderAndExportSaysWhatItLeavesOut) {
    ListBench b;
    const std::filesystem::path data = dataFolder(b.ws);
    std::filesystem::create_directories(data);
    // The first import's dialog starts in the data folder, which exists at that point. After it,
    // the folder of the file just picked is remembered.
    b.import(Header + ChangedRow, "cmdCancel");
    EXPECT_EQ(b.files.requests.back().initialPath, data.string());
    b.import(Header + ChangedRow, "cmdCancel");
    EXPECT_EQ(b.files.requests.back().initialPath, b.dir.path().string());

    ScriptedSave save;
    // The suggested export name is the data file's stem with .csv, placed in the folder last used:
    // first the bench folder that the imports used, then the folder of the export.
    b.ws.DatFilePath = b.dir / "Shop.dat";
    const std::filesystem::path elsewhere = b.dir / "lists";
    std::filesystem::create_directories(elsewhere);
    save.path = (elsewhere / "out.csv").string();
    save.filter = 1;
    // Open channel 3 with a scrambler value other than the default. The community layout cannot
    // carry it, so the question names the field and position 03.
    b.ws.chMem.ChInfo[3].setClosed(false);
    b.ws.chMem.ChInfo[3].setScrambler(b.ws.chMem.DefChInfo.scrambler() + 1);
    // Declined: nothing written.
    b.messages.answers.push_back(MsgAnswer::No);
    // Answered No: the export returns false and writes no file.
    EXPECT_FALSE(exportChannelList(b.ws, save, b.messages));
    EXPECT_FALSE(std::filesystem::exists(save.path));
    EXPECT_EQ(save.requests.back().initialPath, (b.dir / "Shop.csv").string());
    ASSERT_FALSE(b.messages.shown.empty());
    const std::string question = b.messages.shown.back().text;
    EXPECT_NE(question.find("scrambler: not carried by the community layout (03)\n"),
              std::string::npos)
        << question;
    // The question also mentions CALL and VFO and ends by asking whether to save anyway.
    EXPECT_NE(question.find("CALL, VFO"), std::string::npos) << question;
    EXPECT_NE(question.find("Save anyway?"), std::string::npos) << question;
    b.messages.answers.push_back(MsgAnswer::Yes);
    EXPECT_TRUE(exportChannelList(b.ws, save, b.messages));
    EXPECT_TRUE(std::filesystem::exists(save.path));
    EXPECT_EQ(save.requests.back().initialPath, (elsewhere / "Shop.csv").string());
    // Our own layout carries everything: no question.
    const std::size_t asked = b.messages.shown.size();
    // Filter 0 is the own layout, which carries every field, so no new message is shown.
    save.filter = 0;
    EXPECT_TRUE(exportChannelList(b.ws, save, b.messages));
    EXPECT_EQ(b.messages.shown.size(), asked);
}

}  // namespace
}  // namespace rq810
