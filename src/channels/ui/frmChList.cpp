/*
 * Turns a channel list file into a previewed, undoable replacement of the channel table, and
 * writes the table back out as a list. frmChList holds an ImportRun and calls it with the options
 * read from its controls, once in the constructor and again on each change of a choice. It then
 * redraws the summary, the preview table and the issue list from the result it keeps.
 * importChannelList reads the file, runs the preview and hands an accepted table to
 * applyChannelImport, while showImportIssues reuses the window with a fixed result as a report.
 * Both file commands start in the folder remembered under one setting and update that setting
 * after each chosen file.
 */
#include "channels/ui/frmChList.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QHeaderView>
#include <QRadioButton>
#include <QRegularExpression>
#include <array>

#include "base/errors.h"
#include "base/path_text.h"
#include "base/safe_file.h"
#include "channels/ch_mem_face.h"
#include "channels/ch_mem_face_entries.h"
#include "comm/comm_texts.h"
#include "compare/channel_words.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "text/ui/mnemonics.h"
#include "ui_frmChList.h"
#include "widgets/qt_platform.h"
#include "workspace/data_file.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The filter text alternates caption and pattern, separated by bars: the native layout is filter 0
// and the community layout filter 1. The export appends a third pair, which is why ExportFilter
// counts 0, 1, 2 in that order.
std::string filterText(const Workspace& ws) {
    return ws.SoftFaceText[csvtext::NativeFilter] + "|*.csv|" +
           ws.SoftFaceText[csvtext::CommunityFilter] + "|*.csv";
}

// The export's filters: our layout, the community layout of the left group, of the right group.
enum ExportFilter { NativeExport, CommunityLeftExport, CommunityRightExport };

// A menu text without its accelerator and dots, as a window title.
QString titleOf(const std::string& menuText) {
    QString t = qs(menuText);
    // Removes a bracketed accelerator such as "(&I)", then any other ampersand, then three dots at
    // the end: "&Import Channels..." becomes "Import Channels" once trimmed.
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
    return t.trimmed();
}

// Where the file dialogs of channel lists start: the folder last used, else the data folder.
constexpr const char* ListFolderKey = "ChannelListFolder";
// Passed with the key when the folder setting is read.
constexpr int ListFolderLength = 1024;

std::filesystem::path listFolder(const Workspace& ws) {
    const std::filesystem::path last =
        pathFromUtf8(ws.setting(ListFolderKey, "", ListFolderLength));
    std::error_code ec;
    // A remembered folder that is empty, deleted or not a directory falls back to the data folder.
    // The error_code form of is_directory makes a failing check count as not a directory instead
    // of throwing.
    return !last.empty() && std::filesystem::is_directory(last, ec) ? last : dataFolder(ws);
}

void rememberListFolder(const Workspace& ws, const std::string& file) {
    // Stores the folder of the chosen file, not the file. Both commands call this as soon as a
    // name is chosen, so the folder is remembered even when reading or writing then fails.
    ws.writeSetting(ListFolderKey, utf8Of(pathFromUtf8(file).parent_path()));
}

}  // namespace

frmChList::frmChList(const Workspace& ws, ImportRun run, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      run_(std::move(run)),
      words_(ws.SoftFaceText, ws.LanguageCode),
      ui_(std::make_unique<Ui::frmChList>()) {
    ui_->setupUi(this);
    const SoftFaceCatalogue& texts = ws.SoftFaceText;
    setWindowTitle(titleOf(texts[csvtext::ImportMenu]));
    ui_->cmdApply->setText(qs(texts[csvtext::Apply]));
    ui_->cmdCancel->setText(qs(texts[text::CancelButton]));
    ui_->optKeepLocations->setText(qs(texts[csvtext::KeepLocations]));
    ui_->optPack->setText(qs(texts[csvtext::PackFrom]));
    ui_->lblLocationBase->setText(qs(texts[csvtext::LocationBase]));
    ui_->spnLocationBase->setSpecialValueText(qs(texts[csvtext::BaseAuto]));
    // The header is the position column, the captions of importPreviewCaptions, then the column of
    // other changes. showImport builds each row's cells in the same order, so the column count
    // matches every row.
    QStringList captions{qs(texts[csvtext::PreviewPosition])};
    for (const std::string& caption : importPreviewCaptions(words_)) {
        captions << qs(caption);
    }
    captions << qs(texts[csvtext::PreviewOther]);
    ui_->tblChanges->setColumnCount(static_cast<int>(captions.size()));
    ui_->tblChanges->setHorizontalHeaderLabels(captions);
    // Columns follow their contents on every run and the last one takes the rest of the width,
    // whatever the choices.
    ui_->tblChanges->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->tblChanges->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->cmdApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The two choices share a parent: each pair is exclusive on its own.
    auto* groups = new QButtonGroup(this);
    auto* placing = new QButtonGroup(this);
    const std::array<QRadioButton*, 2> groupButtons{ui_->optImportGrp_0, ui_->optImportGrp_1};
    // The button ids 0 and 1 are the group numbers. Their captions are the channel window's texts
    // from LeftGroup on, which is why importChannelList loads those texts before it builds the
    // preview.
    for (int k = 0; k < static_cast<int>(groupButtons.size()); ++k) {
        groupButtons[k]->setText(
            qs(ws.chMem.ChMemFaceText.at(static_cast<std::size_t>(chface::LeftGroup + k))));
        groups->addButton(groupButtons[k], k);
    }
    placing->addButton(ui_->optKeepLocations);
    placing->addButton(ui_->optPack);
    // The form's own exclusivity spans all four buttons and left the group unticked; the groups
    // now keep one of each pair.
    ui_->optImportGrp_0->setChecked(true);
    ui_->optKeepLocations->setChecked(true);
    for (QButtonGroup* choice : {groups, placing}) {
        // buttonToggled fires for the button turned off and for the one turned on; only the latter
        // reruns, so one click runs the import once.
        connect(choice, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
            if (on) {
                rerun();
            }
        });
    }
    for (QSpinBox* spin : {ui_->spnLocationBase, ui_->spnStartPosition}) {
        // Every value a spin box passes through, typed or stepped, runs the import again.
        connect(spin, &QSpinBox::valueChanged, this, &frmChList::rerun);
    }
    // The first run has to come before the choices are shown or hidden: the file's layout is only
    // known from its result.
    rerun();
    ui_->fraChoices->setVisible(result_.format == ChCsvFormat::Community);
    // Mnemonics are assigned once every caption is set, so they are picked from the final texts.
    assignMnemonics(this);
}

// Read straight from the controls: the spin boxes are read even while rerun has disabled them.
ChImportOptions frmChList::choices() const {
    ChImportOptions options;
    options.group = ui_->optImportGrp_1->isChecked() ? 1 : 0;
    options.pack = ui_->optPack->isChecked();
    options.startPosition = ui_->spnStartPosition->value();
    // A negative base leaves options.locationBase as ChImportOptions starts it.
    if (ui_->spnLocationBase->value() >= 0) {
        options.locationBase = ui_->spnLocationBase->value();
    }
    return options;
}

void frmChList::rerun() {
    // The start position belongs to packing, the base to kept Locations.
    ui_->spnStartPosition->setEnabled(ui_->optPack->isChecked());
    ui_->spnLocationBase->setEnabled(ui_->optKeepLocations->isChecked());
    // The result replaces result_ whole, so Apply and importResult reflect the last run and the
    // choices it was given.
    showImport(run_(choices()));
}

void frmChList::showImport(ChImportResult result) {
    result_ = std::move(result);
    const SoftFaceCatalogue& texts = ws_.SoftFaceText;
    // On failure the summary gives only the error count. The replaced notice and the preview rows
    // are produced only for a successful result, so an error leaves the table empty.
    ui_->lblSummary->setText(qs(
        result_.ok()
            ? fillIn(texts[csvtext::WillChange], {std::to_string(result_.changedRecords.size())}) +
                  "\n" + importSummary(result_, texts)
            : texts[csvtext::HasErrors] + " " +
                  fillIn(texts[csvtext::ErrorCount], {std::to_string(result_.errorCount())})));
    const std::string replaced = result_.ok() ? replacedNotice(result_, texts) : std::string{};
    ui_->lblReplaced->setText(qs(replaced));
    ui_->lblReplaced->setVisible(!replaced.empty());
    const std::vector<ImportPreviewRow> rows =
        result_.ok() ? importPreview(result_, ws_.chMem.ChInfo, words_)
                     : std::vector<ImportPreviewRow>{};
    // The row count is set first, which drops or keeps the rows of the previous run; setItem then
    // replaces each cell's item, and the table owns the new one.
    ui_->tblChanges->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const ImportPreviewRow& preview = rows[static_cast<std::size_t>(row)];
        std::vector<std::string> cells{preview.position};
        cells.insert(cells.end(), preview.cells.begin(), preview.cells.end());
        cells.push_back(preview.others);
        for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
            auto* item = new QTableWidgetItem(qs(cells[static_cast<std::size_t>(column)]));
            // An occupied position loses its channel: it stands out.
            QFont font = item->font();
            font.setBold(preview.occupied);
            item->setFont(font);
            ui_->tblChanges->setItem(row, column, item);
        }
    }
    // The list is rebuilt on every run; errors are shown red, other issues in the default colour.
    ui_->listIssues->clear();
    for (const CsvIssue& issue : result_.issues) {
        auto* item = new QListWidgetItem(qs(describeIssue(issue, texts)), ui_->listIssues);
        if (issue.error) {
            item->setForeground(Qt::red);
        }
    }
    // Apply needs a result without errors that changes at least one record: a file that changes
    // nothing cannot be applied.
    ui_->cmdApply->setEnabled(result_.ok() && !result_.changedRecords.empty());
}

frmChList::~frmChList() = default;

// Only the summary, the issue list and the Cancel button stay. Cancel becomes Close and the
// default button, so Enter closes the report, and mnemonics are assigned again because the
// button's caption changed.
void frmChList::showAsReport(const std::string& title, const std::string& summary) {
    setWindowTitle(titleOf(title));
    ui_->lblSummary->setText(qs(summary));
    const std::array<QWidget*, 4> unused{ui_->fraChoices, ui_->lblReplaced, ui_->tblChanges,
                                         ui_->cmdApply};
    for (QWidget* widget : unused) {
        widget->hide();
    }
    ui_->cmdCancel->setText(qs(ws_.SoftFaceText[text::CloseButton]));
    ui_->cmdCancel->setDefault(true);
    assignMnemonics(this);
}

frmChList* showImportIssues(const Workspace& ws, ChImportResult result, const std::string& title,
                            const std::string& summary, QWidget* parent) {
    // The run returns a copy of the fixed result on every call, so the constructor's first run
    // shows it and no choice can change it.
    auto* report = new frmChList(
        ws, [result = std::move(result)](const ChImportOptions&) { return result; }, parent);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->showAsReport(title, summary);
    // open is window-modal and returns at once; the returned window lives until it is closed, then
    // deletes itself.
    report->open();
    return report;
}

std::optional<std::string> importChannelList(Workspace& ws, Services& services, QWidget* parent,
                                             const std::function<bool(frmChList&)>& decide) {
    FileDialogRequest request;
    request.filter = filterText(ws);
    request.initialPath = utf8Of(listFolder(ws));
    // An empty name means the dialog was cancelled: nothing is read or changed.
    const std::string path = services.files.openFileName(request);
    if (path.empty()) {
        return std::nullopt;
    }
    rememberListFolder(ws, path);
    std::string text;
    // The file is read whole up to CsvFileCap, and a read error goes to raiseFileError before any
    // preview is built.
    if (const std::error_code ec = loadFileCapped(pathFromUtf8(path), CsvFileCap, text)) {
        raiseFileError(pathFromUtf8(path), ec);
    }
    const ChMemState& ch = ws.chMem;
    const ChImportInput input{ch.ChInfo,   ch.ChInfo,   ch.DefChInfo,
                              ch.RxFreMin, ch.RxFreMax, ws.BandIndex};
    // The group captions come from the channel window's texts, which may not be loaded yet.
    InitChMemFaceSeq(ws.chMem, ws.LanguageCode, ws.log);
    // The run captures text and input by reference; both outlive the preview, which lives only in
    // this function.
    frmChList preview(
        ws, [&](const ChImportOptions& options) { return importChannels(text, input, options); },
        parent);
    // decide replaces the modal run when given. Either way a result with errors is not applied,
    // even when the caller says yes.
    const bool apply = decide ? decide(preview) : preview.exec() == QDialog::Accepted;
    if (!apply || !preview.importResult().ok()) {
        return std::nullopt;
    }
    applyChannelImport(ws, preview.importResult().table);
    // The confirmation counts the records changed by the result that was applied.
    return fillIn(ws.SoftFaceText[csvtext::Imported],
                  {std::to_string(preview.importResult().changedRecords.size())});
}

void applyChannelImport(Workspace& ws, const ChTable& table) {
    // The import is one undo step of its own, and the windows keep their places as after an undo.
    ws.history().commit(ws);
    ws.chMem.ChInfo = table;
    ws.history().commit(ws);
    ws.notifyRestored();
}

std::pair<std::string, int> QtChListSaveDialog::saveFileNameAndFilter(
    const FileDialogRequest& request) {
    // qtFilter turns the caption and pattern text into Qt's filter list, whose entries are
    // separated by ";;", as the split below relies on.
    const QString filters = qtFilter(request.filter);
    QFileDialog dialog(parent_, {}, QString::fromStdString(request.initialPath), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    // A cancelled dialog yields an empty path and filter 0; the caller treats the empty path as
    // nothing to write.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // The chosen filter's position in the list is the request's filter number. A name not found
    // gives -1, which becomes 0, the native layout.
    const auto filter = filters.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter());
    return {dialog.selectedFiles().constFirst().toStdString(), std::max<int>(filter, 0)};
}

bool exportChannelList(Workspace& ws, ChListSaveDialog& dialog, MessageBoxes& messages) {
    FileDialogRequest request;
    // The third pair makes the filters 0 native, 1 community left, 2 community right, as
    // ExportFilter counts them.
    request.filter =
        filterText(ws) + "|" + ws.SoftFaceText[csvtext::CommunityRightFilter] + "|*.csv";
    request.defaultSuffix = "csv";
    // A list is named after the data file it comes from.
    const std::string stem = utf8Of(ws.DatFilePath.stem());
    // A working copy with no data file is offered as "channels.csv" in the start folder.
    request.initialPath =
        utf8Of(listFolder(ws) / pathFromUtf8((stem.empty() ? "channels" : stem) + ".csv"));
    const auto [path, filter] = dialog.saveFileNameAndFilter(request);
    if (path.empty()) {
        return false;
    }
    rememberListFolder(ws, path);
    // Filter 0 writes the native layout; filters 1 and 2 write the community layout of group 0 or
    // group 1.
    const ChCsvFormat format =
        filter == NativeExport ? ChCsvFormat::Native : ChCsvFormat::Community;
    const int group = filter == CommunityRightExport ? 1 : 0;
    if (format == ChCsvFormat::Community) {
        // Each loss is one line, followed by a blank line and the question. Only Yes goes on, and
        // any other answer writes nothing.
        const std::vector<std::string> lost = describeLosses(
            communityExportLosses(ws.chMem.ChInfo, group, ws.chMem.DefChInfo), ws.SoftFaceText);
        if (!lost.empty()) {
            std::string text;
            for (const std::string& line : lost) {
                text += line + "\n";
            }
            text += "\n" + ws.SoftFaceText[csvtext::ExportAnyway];
            if (messages.show(ws.SoftFaceText[text::NoticeTitle], text, MsgIcon::Question,
                              MsgButtons::YesNo) != MsgAnswer::Yes) {
                return false;
            }
        }
    }
    const std::string text = exportChannels(ws.chMem.ChInfo, format, false, group);
    // The text is built whole before the file is touched, and a write error is passed to
    // raiseFileError.
    if (const std::error_code ec = saveFileSafely(pathFromUtf8(path), text)) {
        raiseFileError(pathFromUtf8(path), ec);
    }
    return true;
}

}  // namespace rq810
