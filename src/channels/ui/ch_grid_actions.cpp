/*
 * Runs the channel grid's context menu and its keys: cut, copy, paste, paste into the other group,
 * delete, move, insert and sort. Each action first asks refused whether the workspace lock allows
 * it. Each change to the channel table runs through gridOperation, which wraps it in guard with a
 * log label and between two history commits. Copy puts the records on the clipboard twice: as
 * encoded clips under a private MIME type and as CSV text. Paste prefers the clips and otherwise
 * imports the text with the CSV import's rules and messages. selectedPositions gives the rows an
 * action works on, and selectPositions selects them again afterwards.
 */
#include "channels/ui/ch_grid_actions.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTableWidget>
#include <algorithm>
#include <optional>

#include "base/error_log.h"
#include "base/platform.h"
#include "channels/ch_mem.h"
#include "channels/ch_mem_face_entries.h"
#include "channels/channel_csv.h"
#include "channels/channel_table_ops.h"
#include "channels/ui/frmChList.h"
#include "text/fill_in.h"
#include "text/soft_face_entries.h"
#include "workspace/edit_history.h"
#include "workspace/workspace.h"

namespace rq810 {

namespace {

// Catalogue entries of the grid's menu and messages.
namespace entry {
constexpr int DeleteChannel = 110;
constexpr int Cut = 590;
constexpr int Copy = 591;
constexpr int Paste = 592;
constexpr int PasteOtherGroup = 593;
constexpr int MoveUp = 594;
constexpr int MoveDown = 595;
constexpr int Insert = 596;
constexpr int Sort = 597;
constexpr int PasteStopped = 598;
constexpr int InsertRefused = 599;
constexpr int ClipboardErrors = 653;
constexpr int NoClipboardRows = 654;
constexpr int PastedWithWarnings = 822;
}  // namespace entry

// More issues than a message box shows whole go to the import's scrolling list with their count.
constexpr std::size_t MessageIssueLimit = 20;

// The clipboard type of whole records; a paste prefers it to the CSV text beside it.
constexpr const char* ChannelMimeType = "application/x-rq810-channels";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

ChGridActions::ChGridActions(Workspace& ws, QTableWidget* grid, Window& window, QWidget* parent)
    : QObject(parent), ws_(ws), grid_(grid), window_(window) {
    // The menu is parented to parent, not to this object.
    buildMenu(parent);
}

void ChGridActions::popUpMenu(const QPoint& at) {
    enableMenu();
    // enableMenu runs first so the enabled states match the selection at this moment; at is in
    // viewport coordinates.
    menu_->popup(grid_->viewport()->mapToGlobal(at));
}

const std::string& ChGridActions::catalogue(int entry) const {
    return ws_.SoftFaceText[entry];
}

void ChGridActions::buildMenu(QWidget* parent) {
    menu_ = new QMenu(parent);
    menu_->setObjectName("mnuGrid");
    // An item with a null name stands for a separator.
    struct Item {
        const char* name;
        int text;
        QKeySequence keys;
        std::function<void()> run;
    };
    const Item items[] = {
        {"mnuGridCut", entry::Cut, QKeySequence::Cut, [this] { cutRows(); }},
        {"mnuGridCopy", entry::Copy, QKeySequence::Copy, [this] { copyRows(); }},
        {"mnuGridPaste", entry::Paste, QKeySequence::Paste, [this] { pasteRows(); }},
        {"mnuGridPasteOther", entry::PasteOtherGroup, {}, [this] { pasteIntoOtherGroup(); }},
        {"mnuGridDelete", entry::DeleteChannel, QKeySequence(Qt::Key_Delete),
         [this] { deleteRows(); }},
        {nullptr, 0, {}, {}},
        {"mnuGridMoveUp", entry::MoveUp, QKeySequence(Qt::CTRL | Qt::Key_Up),
         [this] { moveRows(-1); }},
        {"mnuGridMoveDown", entry::MoveDown, QKeySequence(Qt::CTRL | Qt::Key_Down),
         [this] { moveRows(1); }},
        {"mnuGridInsert", entry::Insert, QKeySequence(Qt::Key_Insert), [this] { insertRow(); }},
    };
    for (const Item& item : items) {
        if (!item.name) {
            menu_->addSeparator();
            continue;
        }
        // The keys are the grid's own (see gridKey); the menu only shows them.
        QString text = qs(catalogue(item.text));
        if (!item.keys.isEmpty()) {
            text += '\t' + item.keys.toString(QKeySequence::NativeText);
        }
        QAction* action = menu_->addAction(text);
        action->setObjectName(item.name);
        // Each action keeps its own copy of the item's function, so the items array may end with
        // this method.
        connect(action, &QAction::triggered, this, item.run);
    }
    // The sort submenu takes its labels from the channel face texts for the receive frequency and
    // the memory name.
    QMenu* sort = menu_->addMenu(qs(catalogue(entry::Sort)));
    sort->setObjectName("mnuGridSort");
    QAction* byFrequency = sort->addAction(qs(ws_.chMem.ChMemFaceText.at(chface::RxFrequency)));
    byFrequency->setObjectName("mnuGridSortFrequency");
    connect(byFrequency, &QAction::triggered, this, [this] { sortRows(false); });
    QAction* byName = sort->addAction(qs(ws_.chMem.ChMemFaceText.at(chface::MemoryName)));
    byName->setObjectName("mnuGridSortName");
    connect(byName, &QAction::triggered, this, [this] { sortRows(true); });
}

// A move or an insert the table would refuse here is shown disabled; an insert refused for an
// occupied channel 99 stays enabled, so the user hears why.
void ChGridActions::enableMenu() {
    const std::vector<int> positions = selectedPositions();
    for (const auto& [name, step] : {std::pair{"mnuGridMoveUp", -1}, {"mnuGridMoveDown", 1}}) {
        // Each trial runs on a copy of the table, so asking whether a move or an insert would
        // succeed changes nothing stored.
        ChTable probe = ws_.chMem.ChInfo;
        menu_->findChild<QAction*>(name)->setEnabled(
            moveChannels(probe, window_.group(), positions, step));
    }
    ChTable probe = ws_.chMem.ChInfo;
    menu_->findChild<QAction*>("mnuGridInsert")
        ->setEnabled(insertChannel(probe, window_.group(), window_.position()) !=
                     ChInsertResult::NotMemory);
}

// Under the lock the keys stay the grid's: a copy runs, the others are refused.
bool ChGridActions::gridKey(QKeyEvent* event, bool perform) {
    // ctrl is true only for Control alone, so Ctrl+Shift+Up is not a move.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    std::function<void()> run;
    if (event->matches(QKeySequence::Copy)) {
        run = [this] { copyRows(); };
    } else if (event->matches(QKeySequence::Cut)) {
        run = [this] { cutRows(); };
    } else if (event->matches(QKeySequence::Paste)) {
        run = [this] { pasteRows(); };
    } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        run = [this] { deleteRows(); };
    } else if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        run = [this] { insertRow(); };
    } else if (ctrl && event->key() == Qt::Key_Up) {
        run = [this] { moveRows(-1); };
    } else if (ctrl && event->key() == Qt::Key_Down) {
        run = [this] { moveRows(1); };
    } else {
        return false;
    }
    // With perform false a caller learns whether the key belongs to the grid without running it;
    // the return value is the same either way.
    if (perform) {
        run();
    }
    return true;
}

std::vector<int> ChGridActions::selectedPositions() const {
    std::vector<int> rows;
    // selectedIndexes gives one index per cell, so rows repeat until sort and unique remove them.
    // Rows at or past ChGroupSize are dropped.
    for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) {
        if (i.row() < ChGroupSize) {
            rows.push_back(i.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        // Every action gets at least one position; sortRows relies on this when it reads front().
        rows.push_back(window_.position());
    }
    return rows;
}

void ChGridActions::selectPositions(const std::vector<int>& positions) {
    if (grid_->selectionMode() == QAbstractItemView::NoSelection) {
        return;
    }
    QItemSelection selection;
    for (int p : positions) {
        // One cell per row is enough, since the Rows flag widens it to the whole row and
        // ClearAndSelect drops the old selection.
        const QModelIndex cell = grid_->model()->index(p, chgrid::FrequencyColumn);
        selection.select(cell, cell);
    }
    grid_->selectionModel()->select(
        selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ChGridActions::tell(const std::string& text) {
    // Without a message sink the text is dropped.
    if (messages_) {
        messages_->show(catalogue(text::ChannelInfo), text, MsgIcon::Information, MsgButtons::Ok);
    }
}

bool ChGridActions::refused(ChGridAction action) {
    if (!lockRefuses(ws_, action)) {
        return false;
    }
    // The window is told, so the user learns why nothing happened.
    window_.lockRefused();
    return true;
}

void ChGridActions::gridOperation(const char* label, const std::function<void()>& operation) {
    guard(ws_.log, label, [&] {
        // The change sits between two commits, so it is kept as a history step of its own;
        // notifyRestored then runs once the table is changed.
        ws_.history().commit(ws_);
        operation();
        ws_.history().commit(ws_);
        ws_.notifyRestored();
    });
}

void ChGridActions::copyRows() {
    if (refused(ChGridAction::Copy)) {
        return;
    }
    guard(ws_.log, "frmChMem->CopyChannels", [&] {
        const std::vector<int> positions = selectedPositions();
        std::vector<int> records;
        records.reserve(positions.size());
        for (int p : positions) {
            // Positions become record indexes for the CSV export, which names records rather than
            // grid rows.
            records.push_back(recordIndexOf(window_.group(), p));
        }
        const std::string raw =
            encodeClips(copyChannels(ws_.chMem.ChInfo, window_.group(), positions));
        auto* data = new QMimeData;
        data->setData(ChannelMimeType, QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
        data->setText(qs(exportChannelRecords(ws_.chMem.ChInfo, records)));
        // The clipboard takes ownership of the QMimeData.
        QApplication::clipboard()->setMimeData(data);
    });
}

void ChGridActions::cutRows() {
    if (refused(ChGridAction::Cut)) {
        return;
    }
    // Copy and delete each ask the lock again; the selection does not change between them, so both
    // work on the same rows.
    copyRows();
    deleteRows();
}

void ChGridActions::deleteRows() {
    if (refused(ChGridAction::Delete)) {
        return;
    }
    const std::vector<int> positions = selectedPositions();
    gridOperation("frmChMem->DeleteChannels", [&] {
        // Closed channels take the default record's contents.
        closeChannels(ws_.chMem.ChInfo, window_.group(), positions, ws_.chMem.DefChInfo);
    });
    // Positions were read before the delete, so the same rows are selected again.
    selectPositions(positions);
}

void ChGridActions::pasteRows() {
    if (refused(ChGridAction::Paste)) {
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) {
        return;
    }
    // Pasting starts at the shown channel, not at the selection.
    const int start = window_.position();
    std::vector<int> written;
    const std::optional<std::vector<ChClip>> clips =
        data->hasFormat(ChannelMimeType) ? decodeClips(data->data(ChannelMimeType).toStdString())
                                         : std::nullopt;
    // Clips that fail to decode leave clips empty, so the paste falls back to the clipboard text.
    if (clips) {
        std::optional<int> stoppedAt;
        gridOperation("frmChMem->PasteChannels", [&] {
            const ChPasteResult r = pasteChannels(ws_.chMem.ChInfo, window_.group(), start, *clips);
            written = r.written;
            stoppedAt = r.stoppedAt;
        });
        selectPositions(written);
        // stoppedAt is set when the paste ran out of room before every clip was written; the
        // message gives the written count, the total and where it stopped.
        if (stoppedAt) {
            tell(fillIn(catalogue(entry::PasteStopped),
                        {std::to_string(written.size()), std::to_string(clips->size()),
                         positionLabel(*stoppedAt)}));
        }
        return;
    }
    if (!data->hasText()) {
        return;
    }
    // Text from elsewhere: rows from the current one down, with the import's rules and words.
    const ChCsvRetarget text =
        retargetChannelCsv(data->text().toStdString(), window_.group(), start);
    // Text that retargetChannelCsv does not recognise as channel rows is refused with a message.
    if (!text.recognised) {
        tell(catalogue(entry::NoClipboardRows));
        return;
    }
    const ChMemState& ch = ws_.chMem;
    ChImportOptions options;
    options.group = window_.group();
    options.locationBase = 1;
    ChImportResult result = importChannels(
        text.text, {ch.ChInfo, ch.ChInfo, ch.DefChInfo, ch.RxFreMin, ch.RxFreMax, ws_.BandIndex},
        options);
    // The import read the rewritten rows: its lines are named as the user pasted them.
    text.namePastedLines(result.issues);
    // Past the limit no issue text is collected, and the whole list goes to showImportIssues.
    const bool longList = result.issues.size() > MessageIssueLimit;
    std::string words;
    for (const CsvIssue& issue : result.issues) {
        words += longList ? std::string{} : describeIssue(issue, ws_.SoftFaceText) + "\n";
    }
    // With any error nothing is written to the table.
    if (!result.ok()) {
        if (longList) {
            const std::string summary =
                catalogue(entry::ClipboardErrors) + " " +
                fillIn(catalogue(csvtext::ErrorCount), {std::to_string(result.errorCount())});
            showImportIssues(ws_, std::move(result), catalogue(entry::Paste), summary,
                             grid_->window());
        } else {
            tell(catalogue(entry::ClipboardErrors) + "\n\n" + words);
        }
        return;
    }
    // The imported table replaces the whole table in one history step.
    gridOperation("frmChMem->PasteChannels", [&] { ws_.chMem.ChInfo = result.table; });
    // The pasted rows are taken as consecutive from start.
    for (int k = 0; k < text.rows; ++k) {
        written.push_back(start + k);
    }
    selectPositions(written);
    // dropped counts pasted rows that did not fit.
    if (text.dropped > 0) {
        const int last = start + text.rows - 1;
        words += fillIn(catalogue(entry::PasteStopped),
                        {std::to_string(text.rows), std::to_string(text.rows + text.dropped),
                         positionLabel(std::max(last, start))}) +
                 "\n";
    }
    if (longList) {
        words +=
            fillIn(catalogue(entry::PastedWithWarnings), {std::to_string(result.issues.size())});
        showImportIssues(ws_, std::move(result), catalogue(entry::Paste), words, grid_->window());
    } else if (!words.empty()) {
        tell(words);
    }
}

void ChGridActions::pasteIntoOtherGroup() {
    if (refused(ChGridAction::Paste)) {
        return;
    }
    // Groups are 0 and 1, so this switches to the other one. The lock is asked again inside
    // pasteRows.
    window_.showGroup(1 - window_.group());
    pasteRows();
}

void ChGridActions::moveRows(int step) {
    if (refused(ChGridAction::Move)) {
        return;
    }
    std::vector<int> positions = selectedPositions();
    bool moved = false;
    gridOperation("frmChMem->MoveChannels", [&] {
        moved = moveChannels(ws_.chMem.ChInfo, window_.group(), positions, step);
        if (!moved) {
            return;
        }
        // The shown channel travels with its record.
        const int shown = window_.position();
        if (std::find(positions.begin(), positions.end(), shown) != positions.end()) {
            window_.shownMoved(step);
        }
        // The positions follow their records, so the moved rows stay selected.
        for (int& p : positions) {
            p += step;
        }
    });
    if (moved) {
        grid_->scrollToItem(grid_->item(window_.position(), chgrid::LabelColumn));
    }
    // When the move fails the positions are unchanged and the same rows are selected again.
    selectPositions(positions);
}

void ChGridActions::insertRow() {
    if (refused(ChGridAction::Insert)) {
        return;
    }
    // If gridOperation's guard stops the insert, result stays NotMemory and no message follows.
    ChInsertResult result = ChInsertResult::NotMemory;
    gridOperation("frmChMem->InsertChannel", [&] {
        result = insertChannel(ws_.chMem.ChInfo, window_.group(), window_.position());
    });
    // Only an occupied last channel is explained; other outcomes stay silent.
    if (result == ChInsertResult::LastOccupied) {
        tell(catalogue(entry::InsertRefused));
    }
}

void ChGridActions::sortRows(bool byName) {
    if (refused(ChGridAction::Sort)) {
        return;
    }
    const std::vector<int> positions = selectedPositions();
    // A selection of one row sorts its whole block; a range sorts within the block it starts in.
    const ChBlock block = blockOf(positions.front());
    const int first = positions.size() > 1 ? positions.front() : block.first;
    // Example: rows 12 and 30 selected in a block that ends at 19 sort rows 12 to 19. Every row
    // from first to last is sorted, not only the selected ones.
    const int last = positions.size() > 1 ? std::min(positions.back(), block.last) : block.last;
    gridOperation("frmChMem->SortChannels", [&] {
        sortChannels(ws_.chMem.ChInfo, window_.group(), first, last,
                     byName ? ChSortKey::Name : ChSortKey::RxFrequency);
    });
    // Only a range is selected again after the sort; a single row keeps whatever selection the
    // grid has.
    if (positions.size() > 1) {
        std::vector<int> range;
        for (int p = first; p <= last; ++p) {
            range.push_back(p);
        }
        selectPositions(range);
    }
}

}  // namespace rq810
