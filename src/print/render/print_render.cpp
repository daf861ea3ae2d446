/*
 * Lays a PrintDocument out on a paged Qt device and draws it, or writes it to a PDF file.
 * renderPrintDocument opens a painter and builds a Layout. The Layout first places every title,
 * column header and row on pages, so the page count is known before any footer is drawn, and then
 * draws page by page. Column widths are worked out once per table and cached, so the measuring of
 * row heights and the drawing use the same widths. writePrintPdf renders into memory and saves the
 * file only after every page was drawn.
 */
#include "print/render/print_render.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "base/safe_file.h"
#include "text/cjk_families.h"

namespace rq810 {

namespace {

constexpr double BodyPoints = 8.0;
constexpr double HeaderPoints = 7.5;
constexpr double TitlePoints = 10.5;
constexpr double CellPaddingMm = 0.8;
constexpr double TableGapMm = 5.0;
// Used both to measure cells in rowHeight and to draw them in drawItem, so a measured row height
// matches the text that is drawn.
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// What goes where on one page, found before drawing so that every footer knows the page count.
struct Placed {
    // The y position and height are in device units from the top of the page; row only counts for
    // Row items and stays 0 for a Title or Header.
    enum Kind { Title, Header, Row } kind;
    std::size_t table;
    std::size_t row;
    double y;
    double height;
};

class Layout {
  public:
    Layout(const PrintDocument& doc, QPagedPaintDevice& device)
        : doc_(doc), device_(device), mm_(device.logicalDpiY() / 25.4) {
        const QString family = printFontFamily();
        body_ = QFont(family);
        body_.setPointSizeF(BodyPoints);
        bold_ = body_;
        bold_.setBold(true);
        small_ = QFont(family);
        small_.setPointSizeF(HeaderPoints);
        title_ = QFont(family);
        title_.setPointSizeF(TitlePoints);
        title_.setBold(true);
        width_ = device.width();
        height_ = device.height();
        const double smallLine = QFontMetricsF(small_, &device).height();
        // This leaves 1.6 small-font lines above and below for the page header and footer that
        // drawFrame draws.
        top_ = smallLine * 1.6;
        bottom_ = height_ - smallLine * 1.6;
    }

    int pageCount() const { return static_cast<int>(pages_.size()); }

    void place() {
        // The layout starts with one empty page, because the painter has already begun the first
        // page when place runs.
        pages_.assign(1, {});
        double y = top_;
        for (std::size_t t = 0; t < doc_.tables.size(); ++t) {
            const PrintTable& table = doc_.tables[t];
            const double titleH = QFontMetricsF(title_, &device_).height() * 1.5;
            const double headerH = rowHeight(table, table.header, bold_);
            const double firstRowH =
                table.rows.empty() ? 0 : rowHeight(table, table.rows.front(), body_);
            // A title stays with its column titles and first row.
            if (y > top_ && y + titleH + headerH + firstRowH > bottom_) {
                y = newPage();
            }
            add({Placed::Title, t, 0, y, titleH});
            y += titleH;
            add({Placed::Header, t, 0, y, headerH});
            y += headerH;
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                const double h = rowHeight(table, table.rows[r], body_);
                // A row is never split: when it does not fit, it moves whole onto a new page,
                // below a repeated copy of the column titles.
                if (y + h > bottom_) {
                    y = newPage();
                    add({Placed::Header, t, 0, y, headerH});
                    y += headerH;
                }
                add({Placed::Row, t, r, y, h});
                y += h;
            }
            y += TableGapMm * mm_;
        }
    }

    // False when the device refused a new page.
    bool draw(QPainter& p) {
        for (std::size_t page = 0; page < pages_.size(); ++page) {
            // The first page is the one opened by QPainter::begin, and each later page must be
            // asked for from the device.
            if (page > 0 && !device_.newPage()) {
                return false;
            }
            drawFrame(p, static_cast<int>(page) + 1);
            for (const Placed& item : pages_[page]) {
                drawItem(p, item);
            }
        }
        return true;
    }

  private:
    double newPage() {
        pages_.emplace_back();
        return top_;
    }
    void add(const Placed& item) { pages_.back().push_back(item); }

    // The widths of a table's columns, found once per table.
    const std::vector<double>& columnWidths(const PrintTable& table) const {
        // The cache is keyed by the table's address inside doc_.tables. It is mutable so that the
        // const rowHeight can fill it.
        const auto known = widths_.find(&table);
        if (known != widths_.end()) {
            return known->second;
        }
        return widths_[&table] = fitColumns(table);
    }

    // The column weights spread over the page, but never narrower than the widest word a column
    // holds: a word that cannot wrap would be cut off.
    std::vector<double> fitColumns(const PrintTable& table) const {
        // There is one column for each header title or each weight, whichever count is larger.
        // Missing weights count as 1, and cells beyond n are ignored.
        const std::size_t n = std::max(table.header.size(), table.widths.size());
        std::vector<double> weights(n, 1.0);
        for (std::size_t i = 0; i < table.widths.size() && i < n; ++i) {
            weights[i] = table.widths[i];
        }
        const double pad = 2 * CellPaddingMm * mm_;
        // Each column needs at least its padding on both sides, plus its widest space-separated
        // word. Header words are measured in bold.
        std::vector<double> least(n, pad);
        const auto widen = [&](const std::vector<std::string>& cells, const QFont& font) {
            const QFontMetricsF fm(font, &device_);
            for (std::size_t c = 0; c < cells.size() && c < n; ++c) {
                const QStringList words = qs(cells[c]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                for (const QString& word : words) {
                    least[c] = std::max(least[c], fm.horizontalAdvance(word) + pad);
                }
            }
        };
        widen(table.header, bold_);
        for (const auto& row : table.rows) {
            widen(row, body_);
        }
        // Columns that need more than their share take it; the rest share what is left.
        std::vector<double> widths(n, 0.0);
        std::vector<bool> fixed(n, false);
        // Each pass shares the room left by the fixed columns among the other columns, by weight.
        // A column that gets less than its least width is fixed at that width, and the pass
        // repeats. For example, with a width of 1000, weights 1, 1, 2 and least 300, 0, 0, the
        // first pass gives 250, 250, 500, so column 0 is fixed at 300. The second pass shares 700
        // by weights 1 and 2, giving 233.3 and 466.7. The loop ends because every pass either
        // fixes one more column or changes nothing.
        for (bool changed = true; changed;) {
            changed = false;
            double room = width_;
            double weight = 0;
            for (std::size_t c = 0; c < n; ++c) {
                if (fixed[c]) {
                    room -= widths[c];
                } else {
                    weight += weights[c];
                }
            }
            for (std::size_t c = 0; c < n; ++c) {
                if (fixed[c]) {
                    continue;
                }
                // Fixed columns can already take more than the page width; clamping the room at 0
                // keeps the other columns from getting negative widths.
                widths[c] = weight > 0 ? std::max(0.0, room) * weights[c] / weight : 0;
                if (widths[c] < least[c]) {
                    widths[c] = least[c];
                    fixed[c] = changed = true;
                }
            }
        }
        // Too many wide words for the page: every column shrinks alike.
        const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
        if (total > width_) {
            for (double& w : widths) {
                // For example, with a total of 1200 on a width of 1000, every column is scaled by
                // 5/6, so the table spans exactly the page width.
                w = w * width_ / total;
            }
        }
        return widths;
    }

    double rowHeight(const PrintTable& table, const std::vector<std::string>& cells,
                     const QFont& font) const {
        const QFontMetricsF fm(font, &device_);
        const std::vector<double>& widths = columnWidths(table);
        const double pad = CellPaddingMm * mm_;
        double h = fm.height();
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            // The very tall rectangle leaves the height unbounded, so only wrapping at the column
            // width counts. The width never drops below 1, so a column narrower than its padding
            // can still be measured.
            const QRectF room(0, 0, std::max(1.0, widths[c] - 2 * pad), 1e6);
            h = std::max(h, fm.boundingRect(room, TextFlags, qs(cells[c])).height());
        }
        // The row height is the tallest wrapped cell, and at least one line, plus padding above
        // and below.
        return h + 2 * pad;
    }

    void drawFrame(QPainter& p, int page) {
        p.setFont(small_);
        p.setPen(Qt::black);
        const double line = QFontMetricsF(small_, &device_).height();
        const QRectF head(0, 0, width_, line);
        p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, qs(doc_.fileText));
        p.drawText(head, Qt::AlignHCenter | Qt::AlignVCenter, qs(doc_.bandText));
        p.drawText(head, Qt::AlignRight | Qt::AlignVCenter, qs(doc_.dateText));
        // The rule under the header sits at 1.2 lines, inside the 1.6 lines that top_ keeps clear.
        p.drawLine(QPointF(0, line * 1.2), QPointF(width_, line * 1.2));
        const QRectF foot(0, height_ - line, width_, line);
        p.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter,
                   qs(pageFooterText(doc_, page, pageCount())));
    }

    void drawItem(QPainter& p, const Placed& item) {
        const PrintTable& table = doc_.tables[item.table];
        if (item.kind == Placed::Title) {
            p.setFont(title_);
            p.setPen(Qt::black);
            p.drawText(QRectF(0, item.y, width_, item.height), Qt::AlignLeft | Qt::AlignVCenter,
                       qs(table.title));
            return;
        }
        const bool header = item.kind == Placed::Header;
        const std::vector<std::string>& cells = header ? table.header : table.rows[item.row];
        const std::vector<double>& widths = columnWidths(table);
        const double pad = CellPaddingMm * mm_;
        p.setFont(header ? bold_ : body_);
        double x = 0;
        // This loop follows the columns, not the cells, so a short row still gets a bordered box
        // in every column with the missing cells left empty.
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, item.y, widths[c], item.height);
            if (header) {
                p.fillRect(cell, QColor(225, 225, 225));
            }
            // The border pen is 0.2 mm wide at any resolution.
            p.setPen(QPen(QColor(120, 120, 120), 0.2 * mm_));
            p.drawRect(cell);
            p.setPen(Qt::black);
            if (c < cells.size()) {
                p.drawText(cell.adjusted(pad, pad, -pad, -pad), TextFlags, qs(cells[c]));
            }
            x += widths[c];
        }
    }

    const PrintDocument& doc_;
    QPagedPaintDevice& device_;
    double mm_;
    QFont body_, bold_, small_, title_;
    double width_ = 0, height_ = 0, top_ = 0, bottom_ = 0;
    std::vector<std::vector<Placed>> pages_;
    mutable std::map<const PrintTable*, std::vector<double>> widths_;
};

QString installedFamily(const QString& wanted) {
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Qt may list a family with a foundry suffix in brackets. The match ignores that suffix
        // and letter case, but it returns the full listed name so that QFont gets the exact
        // family.
        if (family.section(QLatin1String(" ["), 0, 0).compare(wanted, Qt::CaseInsensitive) == 0) {
            return family;
        }
    }
    return {};
}

}  // namespace

QString printFontFamily() {
    // The preferred families are tried in list order, and a family counts only if it is installed
    // and reports Simplified Chinese. Otherwise the first family that supports Simplified Chinese
    // is used, and failing that the application font.
    for (const char* name : ChineseFontFamilies) {
        QString family = installedFamily(QString::fromLatin1(name));
        if (!family.isEmpty() &&
            QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese)) {
            return family;
        }
    }
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return chinese.isEmpty() ? QGuiApplication::font().family() : chinese.constFirst();
}

int renderPrintDocument(const PrintDocument& document, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) {
        // 0 stands for nothing printed; it is also returned when the device cannot be painted on.
        return 0;
    }
    Layout layout(document, device);
    layout.place();
    const bool drawn = layout.draw(painter);
    // The page count is returned only when both drawing and ending the painter succeeded.
    return painter.end() && drawn ? layout.pageCount() : 0;
}

int writePrintPdf(const PrintDocument& document, const std::filesystem::path& path,
                  QPageSize::PageSizeId size, std::error_code* saveError) {
    // Drawn in memory first, then saved like every other file, so a device, a link or a
    // write-protected file is handled the same way and a failed save leaves the old file.
    QBuffer pdf;
    // The buffer must be open for writing before the PDF writer draws into it.
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setPageSize(QPageSize(size));
    writer.setPageMargins(QMarginsF(PrintMarginMm, PrintMarginMm, PrintMarginMm, PrintMarginMm),
                          QPageLayout::Millimeter);
    // The resolution sets the device units that Layout measures in, about 11.8 per millimetre
    // here.
    writer.setResolution(300);
    writer.setTitle(QString::fromStdString(document.name));
    writer.setCreator(QStringLiteral("rq810"));
    const int pages = renderPrintDocument(document, writer);
    if (pages == 0) {
        // A failed render returns before the save, so the file on disk is not touched and
        // saveError is left unset.
        return 0;
    }
    const std::error_code ec = saveFileSafely(
        path,
        std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())));
    // The caller may pass null to ignore the error; otherwise the save result is stored, whether
    // it succeeded or not.
    if (saveError) {
        *saveError = ec;
    }
    return ec ? 0 : pages;
}

}  // namespace rq810
