#include "channels/ui/frmChList.h"

#include <QFileDialog>
#include <QRegularExpression>

#include "app/ui/qt_platform.h"
#include "base/errors.h"
#include "base/safe_file.h"
#include "ui_frmChList.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::string filterText(const Workspace& ws) {
    return ws.SoftFaceText[csvtext::NativeFilter] + "|*.csv|" +
           ws.SoftFaceText[csvtext::CommunityFilter] + "|*.csv";
}

// A menu text without its accelerator and dots, as a window title.
QString titleOf(const std::string& menuText) {
    QString t = qs(menuText);
    t.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
    return t.trimmed();
}

}  // namespace

frmChList::frmChList(const Workspace& ws, const ChImportResult& result, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmChList>()) {
    ui_->setupUi(this);
    const SoftFaceCatalogue& texts = ws.SoftFaceText;
    setWindowTitle(titleOf(texts[csvtext::ImportMenu]));
    QString summary = result.ok() ? qs(texts[csvtext::WillChange])
                                        .replace(QStringLiteral("%1"),
                                                 QString::number(result.changedRecords.size()))
                                  : qs(texts[csvtext::HasErrors]);
    ui_->lblSummary->setText(summary);
    for (const CsvIssue& issue : result.issues) {
        auto* item = new QListWidgetItem(qs(describeIssue(issue, texts)), ui_->listIssues);
        if (issue.error) {
            item->setForeground(Qt::red);
        }
    }
    ui_->cmdApply->setText(qs(texts[csvtext::Apply]));
    ui_->cmdApply->setEnabled(result.ok() && !result.changedRecords.empty());
    ui_->cmdCancel->setText(qs(texts[64]));
    connect(ui_->cmdApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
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
    const ChImportResult result = importChannels(text, input, {});
    frmChList preview(ws, result, parent);
    const bool apply = decide ? decide(preview) : preview.exec() == QDialog::Accepted;
    if (!apply || !result.ok()) {
        return false;
    }
    applyChannelImport(ws, result.table);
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
    request.filter = filterText(ws);
    request.defaultSuffix = "csv";
    const auto [path, filter] = dialog.saveFileNameAndFilter(request);
    if (path.empty()) {
        return;
    }
    const ChCsvFormat format = filter == 1 ? ChCsvFormat::Community : ChCsvFormat::Native;
    const std::string text = exportChannels(ws.chMem.ChInfo, format);
    if (const std::error_code ec = saveFileSafely(path, text)) {
        raiseFileError(path, ec);
    }
}

}  // namespace rq810
