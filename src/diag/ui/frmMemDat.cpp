/*
 * Runs the memory data window: a table view over MemDatModel, which reads the shared MemDatGrid,
 * together with the part-fill dialog that writes into the same grid. Refreshing goes through
 * TableFreDat. It updates the grid from the workspace's TempData, tells the model its cells
 * changed, and moves the current cell to the last changed byte. The window observes the workspace
 * and refreshes on restored working copies only while visible. Closing only hides it, unless the
 * application is closing.
 */
#include "diag/ui/frmMemDat.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "diag/ui/frmPartFill.h"
#include "diag/ui/mem_dat_model.h"
#include "text/ui/mnemonics.h"
#include "ui_frmMemDat.h"
#include "workspace/transfers.h"

namespace rq810 {

namespace {

constexpr int GridFontPoints = 10;
// Added to measured text widths: once for the row-label column, and on both sides for each byte
// column.
constexpr int CellPadding = 10;
// The highlight behind the selected cell, used in place of the style's own.
const QColor SelectedCell(204, 228, 247);

// A cell takes one byte: at most two hexadecimal digits.
class ByteCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // If the base editor is not a QLineEdit, it is returned unchanged.
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setMaxLength(2);
            // The validator is parented to the editor and allows empty text up to two hex digits;
            // editCell still checks what is stored.
            editor->setValidator(
                new QRegularExpressionValidator(QRegularExpression("[0-9A-Fa-f]{0,2}"), editor));
            editor->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }

  protected:
    // A selected cell keeps its text colour, so a changed byte stays red where the refresh put
    // the selection.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // HighlightedText first takes the normal text colour and then the cell's own foreground if
        // the model gives one, such as red for a changed byte.
        option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
        if (const QVariant fg = index.data(Qt::ForegroundRole); fg.canConvert<QColor>()) {
            option->palette.setColor(QPalette::HighlightedText, fg.value<QColor>());
        }
        option->palette.setColor(QPalette::Highlight, SelectedCell);
    }
};

}  // namespace

frmMemDat::frmMemDat(Workspace& ws, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui_(std::make_unique<Ui::frmMemDat>()),
      ws_(ws),
      grid_(ws.bounds.tableMax),
      model_(new MemDatModel(ws, grid_, this)),
      partFill_(new frmPartFill(ws, grid_, this)) {
    ui_->setupUi(this);
    assignMnemonics(this);
    QTableView* view = ui_->vsfgGridMemDat;
    // The view setup runs inside guard, so a failure is logged under this label and the window is
    // still built.
    guard(ws_.log, "modMemDat->SetGridMemDat", [&] {
        QFont font = view->font();
        font.setPointSize(GridFontPoints);
        view->setFont(font);
        view->setModel(model_);
        view->setItemDelegate(new ByteCellDelegate(view));
        view->verticalHeader()->hide();
        const QFontMetrics metrics(font);
        // Rows are the font height plus 4 pixels, fixed so they cannot be resized.
        const int rowHeight = metrics.height() + 4;
        view->verticalHeader()->setMinimumSectionSize(rowHeight);
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        // Column 0 holds the row label, and columns 1 to 16 one byte each.
        view->setColumnWidth(0, metrics.horizontalAdvance("0000H") + CellPadding);
        for (int c = 1; c <= MemDatColumns; ++c) {
            view->setColumnWidth(c, metrics.horizontalAdvance("FF") + 2 * CellPadding);
        }
        // The minimum width fits all 17 columns, the frame on both sides and a vertical scroll
        // bar, so the bytes never need horizontal scrolling.
        int width = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c <= MemDatColumns; ++c) {
            width += view->columnWidth(c);
        }
        view->setMinimumWidth(width);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        // Needed for entered to fire while no button is held.
        view->setMouseTracking(true);
        // Column 1 of row 0 is address 0's cell.
        view->setCurrentIndex(model_->index(0, 1));
    });
    connect(view, &QAbstractItemView::entered, this, &frmMemDat::cellEntered);
    connect(ui_->cmdPartFill, &QPushButton::clicked, this, &frmMemDat::cmdPartFill_Click);
    connect(ui_->cmdFillGrid, &QPushButton::clicked, this, &frmMemDat::cmdFillGrid_Click);
    connect(ui_->cmdSetDefCol, &QPushButton::clicked, this, &frmMemDat::cmdSetDefCol_Click);
    // After a part fill the model repaints cells that showRange has already updated.
    connect(partFill_, &frmPartFill::filled, model_, &MemDatModel::cellsChanged);
    ws_.addObserver(this);
}

frmMemDat::~frmMemDat() {
    ws_.removeObserver(this);
}

void frmMemDat::workingCopiesRestored() {
    // A hidden window skips the refresh. Its next refresh compares the image with the bytes shown
    // before, so changes made meanwhile turn red then.
    if (isVisible()) {
        TableFreDat();
    }
}

void frmMemDat::TableFreDat() {
    // The rq810:: qualifier calls the free function rather than this member.
    const int lastChanged = rq810::TableFreDat(ws_.TempData, ws_.log, grid_);
    model_->cellsChanged();
    if (lastChanged >= 0) {
        const QModelIndex cell = model_->indexOf(lastChanged);
        ui_->vsfgGridMemDat->setCurrentIndex(cell);
        ui_->vsfgGridMemDat->scrollTo(cell);
    }
}

void frmMemDat::cmdPartFill_Click() {
    guard(ws_.log, "frmMemDat->cmdPartFill_Click", [&] { partFill_->open(); });
}

void frmMemDat::cmdFillGrid_Click() {
    guard(ws_.log, "frmMemDat->cmdFillGrid_Click", [&] {
        collectForWrite(ws_);
        TableFreDat();
    });
}

void frmMemDat::cmdSetDefCol_Click() {
    // Clears every red mark without rereading the image.
    grid_.setDefaultColour();
    model_->cellsChanged();
}

// The cell under the pointer becomes the selected one, as its tip describes it.
void frmMemDat::cellEntered(const QModelIndex& index) {
    guard(ws_.log, "frmMemDat->vsfgGridMemDat_MouseMove", [&] {
        QTableView* view = ui_->vsfgGridMemDat;
        // An open cell editor lives on the viewport; moving the selection would close it.
        const bool editing =
            !view->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).isEmpty();
        // A negative address means no byte cell, such as the row-label column.
        if (model_->addressAt(index) >= 0 && !editing) {
            view->setCurrentIndex(index);
        }
    });
}

void frmMemDat::closeEvent(QCloseEvent* event) {
    // During application close the window really closes. Otherwise it only hides, keeping grid_
    // and its shown bytes for the next opening.
    if (ws_.AppClosing) {
        event->accept();
        return;
    }
    event->ignore();
    guard(ws_.log, "frmMemDat->Form_QueryUnload", [&] { hide(); });
}

}  // namespace rq810
