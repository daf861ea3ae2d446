#include "channels/ui/frmChList.h"

#include <QFileDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <array>

#include "app/ui/qt_platform.h"
#include "base/errors.h"
#include "base/safe_file.h"
#include "channels/ch_mem_face.h"
#include "text/ui/mnemonics.h"
#include "ui_frmChList.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The channel editor's captions of the left and right group.
constexpr int GroupFace = 70;

std::string filterText(const Workspace& ws) {
    return ws.SoftFaceText[csvtext::NativeFilter] + "|*.csv|" +
           ws.SoftFaceText[csvtext::CommunityFilter] + "|*.csv";
}

// The export's filters: our layout, the community layout of the left group, of the right group.
enum ExportFilter { NativeExport, CommunityLeftExport, CommunityRightExport };

// A menu text without its accelerator and dots, as a window title.
QString titleOf(const std::string& menuText) {
    QString t = qs(menuText);
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
    return t.trimmed();
}

}  // namespace

frmChList::frmChList(const Workspace& ws, ImportRun run, QWidget* parent)
    : QDialog(parent), ws_(ws), run_(std::move(run)), ui_(std::make_unique<Ui::frmChList>()) {
    ui_->setupUi(this);
    const SoftFaceCatalogue& texts = ws.SoftFaceText;
    setWindowTitle(titleOf(texts[csvtext::ImportMenu]));
    ui_->cmdApply->setText(qs(texts[csvtext::Apply]));
    ui_->cmdCancel->setText(qs(texts[64]));
    connect(ui_->cmdApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    const std::array<QRadioButton*, 2> groups{ui_->optImportGrp_0, ui_->optImportGrp_1};
    for (int k = 0; k < static_cast<int>(groups.size()); ++k) {
        groups[k]->setText(qs(ws.chMem.ChMemFaceText.at(static_cast<std::size_t>(GroupFace + k))));
        connect(groups[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) {
                showImport(run_(k));
            }
        });
    }
    showImport(run_(0));
    assignMnemonics(this);
    const bool oneGroup = result_.format == ChCsvFormat::Community;
    for (QRadioButton* group : groups) {
        group->setVisible(oneGroup);
    }
}

void frmChList::showImport(ChImportResult result) {
    result_ = std::move(result);
    const SoftFaceCatalogue& texts = ws_.SoftFaceText;
    ui_->lblSummary->setText(
        result_.ok()
            ? qs(texts[csvtext::WillChange])
                  .replace(QStringLiteral("%1"), QString::number(result_.changedRecords.size()))
            : qs(texts[csvtext::HasErrors]));
    const std::string replaced = result_.ok() ? replacedNotice(result_, texts) : std::string{};
    ui_->lblReplaced->setText(qs(replaced));
    ui_->lblReplaced->setVisible(!replaced.empty());
    ui_->listIssues->clear();
    for (const CsvIssue& issue : result_.issues) {
        auto* item = new QListWidgetItem(qs(describeIssue(issue, texts)), ui_->listIssues);
        if (issue.error) {
            item->setForeground(Qt::red);
        }
    }
    ui_->cmdApply->setEnabled(result_.ok() && !result_.changedRecords.empty());
}

frmChList::~frmChList() = default;

bool importChannelList(Workspace& ws, Services& services, QWidget* parent,
                       const std::function<bool(frmChList&)>& decide) {
    FileDialogRequest request;
    request.filter = filterText(ws);
    const std::string path = services.files.openFileName(request);
    if (path.empty()) {
        return false;
    }
    std::string text;
    if (const std::error_code ec = loadFileCapped(path, CsvFileCap, text)) {
        raiseFileError(path, ec);
    }
    const ChMemState& ch = ws.chMem;
    const ChImportInput input{ch.ChInfo,   ch.ChInfo,   ch.DefChInfo,
                              ch.RxFreMin, ch.RxFreMax, ws.BandIndex};
    // The group captions come from the channel window's texts, which may not be loaded yet.
    InitChMemFaceSeq(ws.chMem, ws.LanguageCode, ws.log);
    frmChList preview(
        ws,
        [&](int group) {
            ChImportOptions options;
            options.group = group;
            return importChannels(text, input, options);
        },
        parent);
    const bool apply = decide ? decide(preview) : preview.exec() == QDialog::Accepted;
    if (!apply || !preview.importResult().ok()) {
        return false;
    }
    applyChannelImport(ws, preview.importResult().table);
    return true;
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
    const QString filters = qtFilter(request.filter);
    QFileDialog dialog(parent_, {}, QString::fromStdString(request.initialPath), filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const auto filter = filters.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter());
    return {dialog.selectedFiles().constFirst().toStdString(), std::max<int>(filter, 0)};
}

void exportChannelList(Workspace& ws, ChListSaveDialog& dialog) {
    FileDialogRequest request;
    request.filter =
        filterText(ws) + "|" + ws.SoftFaceText[csvtext::CommunityRightFilter] + "|*.csv";
    request.defaultSuffix = "csv";
    const auto [path, filter] = dialog.saveFileNameAndFilter(request);
    if (path.empty()) {
        return;
    }
    const ChCsvFormat format =
        filter == NativeExport ? ChCsvFormat::Native : ChCsvFormat::Community;
    const std::string text =
        exportChannels(ws.chMem.ChInfo, format, false, filter == CommunityRightExport ? 1 : 0);
    if (const std::error_code ec = saveFileSafely(path, text)) {
        raiseFileError(path, ec);
    }
}

}  // namespace rq810
