/*
 * Lays a PdfDocument out top to bottom on QPdfWriter pages. RenderPdf sets up an A4, 300 dpi
 * writer over an in-memory buffer and hands it to a Renderer. The Renderer splits the page width
 * into columns by weight, then draws the title, the info lines, a table whose header repeats after
 * each page break, and the closing lines, tracking a running vertical position in y_. A
 * process-wide mutex serialises rendering, so only one document is drawn at a time.
 */
#include "PdfWriter.h"
#include <QBuffer>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <mutex>
#include <numeric>

namespace nervalo {

namespace {
// The font database is shared by all threads; one document at a time.
std::mutex g_renderMutex;

// Device dots per inch; every coordinate and lineHeight() below is in these device units.
constexpr int kDpi = 300;

QFont Font(int points, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

class Renderer final {
public:
    Renderer(QPdfWriter& writer, const PdfDocument& d) : writer_(writer), painter_(&writer), doc_(d) {
        page_ = painter_.viewport();
        // Each column gets an integer share of the page width. With weights {2,3,3,2,2,2} (total
        // 14) and a 1400-unit page, the first column is 200 wide at x 0 and the second 300 wide at
        // x 200. A zero total gives zero-width columns, and rounding down can leave a few units
        // unused at the right.
        const int total = std::accumulate(d.weights.begin(), d.weights.end(), 0);
        int x = 0;
        for (const int w : d.weights) {
            const int width = total > 0 ? page_.width() * w / total : 0;
            columns_.append({x, width});
            x += width;
        }
    }

    void run() {
        y_ = 0;
        painter_.setFont(Font(16, true));
        line(doc_.title, 1.6);
        painter_.setFont(Font(9));
        for (const QString& l : doc_.info)
            line(l);
        y_ += lineHeight();
        tableHeader();
        painter_.setFont(Font(8));
        for (const QStringList& row : doc_.rows) {
            // Breaks the page before a row that would reach into the bottom three lines, leaving
            // room for the footer. The row font is set again because tableHeader switches to bold.
            if (y_ + lineHeight() * 1.4 > page_.height() - lineHeight() * 3) {
                newPage();
                tableHeader();
                painter_.setFont(Font(8));
            }
            cells(row);
        }
        painter_.drawLine(0, y_, page_.width(), y_);
        y_ += lineHeight() / 2;
        painter_.setFont(Font(9, true));
        for (const QString& l : doc_.closing) {
            if (y_ + lineHeight() > page_.height() - lineHeight() * 2)
                newPage();
            line(l);
        }
        footer();
    }

private:
    // Measured against the writer so the height is in device units; it follows whatever font was
    // last set.
    int lineHeight() const { return QFontMetrics(painter_.font(), &writer_).height(); }

    void line(const QString& text, double scale = 1.2) {
        // The rectangle is two lines tall so wrapped text gets a second line, but y_ advances only
        // by `scale` lines.
        painter_.drawText(QRect(0, y_, page_.width(), lineHeight() * 2), Qt::AlignLeft | Qt::TextWordWrap,
                          text);
        y_ += static_cast<int>(lineHeight() * scale);
    }

    void tableHeader() {
        painter_.setFont(Font(8, true));
        cells(doc_.headers);
        painter_.drawLine(0, y_, page_.width(), y_);
        y_ += lineHeight() / 4;
    }

    void cells(const QStringList& row) {
        const int h = static_cast<int>(lineHeight() * 1.3);
        for (int i = 0; i < columns_.size() && i < row.size(); ++i) {
            const bool right = i < doc_.rightAligned.size() && doc_.rightAligned[i];
            // 8 units of padding on each side; text wider than the cell is elided on the right,
            // and cells beyond the column count are skipped.
            const QRect cell(columns_[i].first + 8, y_, columns_[i].second - 16, h);
            painter_.drawText(
                cell, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                QFontMetrics(painter_.font(), &writer_).elidedText(row[i], Qt::ElideRight, cell.width()));
        }
        y_ += h;
    }

    void footer() {
        painter_.setFont(Font(7));
        painter_.drawText(QRect(0, page_.height() - lineHeight(), page_.width(), lineHeight()),
                          Qt::AlignRight, QStringLiteral("Sayfa %1").arg(pageNumber_));
    }

    void newPage() {
        // The footer goes on the current page before the writer moves to the next one, so each
        // page carries its own number.
        footer();
        writer_.newPage();
        ++pageNumber_;
        y_ = 0;
    }

    QPdfWriter& writer_;
    QPainter painter_;
    const PdfDocument& doc_;
    QRect page_;
    QList<std::pair<int, int>> columns_; // x, width
    int y_ = 0;
    int pageNumber_ = 1;
};
} // namespace

QByteArray RenderPdf(const PdfDocument& document) {
    const std::lock_guard lock(g_renderMutex);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("nervalo-server"));
        Renderer(writer, document).run();
    }
    return buffer.data();
}

} // namespace nervalo
