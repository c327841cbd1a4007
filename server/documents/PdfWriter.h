#pragma once
// Renders a simple business document to PDF with QPdfWriter: a title, lines
// of header information, one table that flows over as many A4 pages as it
// needs (its header repeated on each), and closing lines. DejaVu Sans
// carries every Turkish letter. Needs a QGuiApplication (fonts); safe to
// call from any thread.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace nervalo {

struct PdfDocument {
    QString title;
    QStringList info;         // lines under the title
    QStringList headers;      // the table's column titles
    QList<int> weights;       // relative column widths, one per header
    QList<bool> rightAligned; // per column: numbers are right-aligned
    QList<QStringList> rows;  // the table's rows
    QStringList closing;      // lines after the table (totals, notes)
};

QByteArray RenderPdf(const PdfDocument& document);

} // namespace nervalo
