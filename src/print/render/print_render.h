#pragma once
// Puts a printed document on paper: page header with file, band and date, the tables with their
// column titles repeated on every page they span, and page numbers. The desktop tool (printer and
// preview) and the command line (PDF files) both draw through here.

#include <QPageSize>
#include <QString>
#include <filesystem>
#include <system_error>

#include "print/print_document.h"

class QPagedPaintDevice;

namespace rq810 {

// The family the document is set in: one that draws Chinese as well as Latin text, so both
// languages print with the same font the windows fall back to.
QString printFontFamily();

// Draws the document on the device, starting a page where the last one is full. Returns the
// number of pages drawn, 0 when the device cannot be painted on (a file that cannot be written).
int renderPrintDocument(const PrintDocument& document, QPagedPaintDevice& device);

// A PDF file of the document on A4 or Letter paper, saved through the safe save routine; the
// number of pages, 0 on failure (with the save's reason in saveError when given).
int writePrintPdf(const PrintDocument& document, const std::filesystem::path& path,
                  QPageSize::PageSizeId size, std::error_code* saveError = nullptr);

// Margins of every page, in millimetres.
constexpr double PrintMarginMm = 12.0;

}  // namespace rq810
