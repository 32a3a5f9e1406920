/*
 * Breaks text into pages of lines and draws them on a paged device. Text is cut at form feeds,
 * then at newlines, then at the width inside the margins, and the lines are dealt out a page at a
 * time. Printing uses the same pagination that callers can use for counting pages, so page numbers
 * agree while text, font and paper are the same.
 */
#include "viewer/text_viewer/pagination.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace docviewer {
namespace {

/// Pages are laid out in units of their own, so that they break alike on every printer.
constexpr double kUnitsPerInch = 720;
constexpr double kUnitsPerPoint = kUnitsPerInch / 72;
constexpr double kMargin = 0.5 * kUnitsPerInch;
constexpr int kTabColumns = 8;

// A 10-point font becomes 100 units high, whatever the device's resolution.
QFont inPageUnits(QFont font) {
    font.setPixelSize(std::max(1, qRound(font.pointSizeF() * kUnitsPerPoint)));
    return font;
}

QString withoutTabs(QString line) {
    if (!line.contains('\t')) return line;
    QString spaced;
    for (const QChar character : line) {
        const bool isTab = character == '\t';
        // A tab fills up to the next multiple of 8: after 3 characters it adds 5 spaces, after 8
        // it adds 8.
        spaced += isTab ? QString(kTabColumns - spaced.size() % kTabColumns, ' ') : character;
    }
    return spaced;
}

QStringList wrapped(const QString& line, const QFont& font, double width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(line, font);
    layout.setTextOption(option);
    QStringList parts;
    layout.beginLayout();
    for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine()) {
        part.setLineWidth(width);
        parts.append(line.mid(part.textStart(), part.textLength()));
    }
    layout.endLayout();
    return parts;
}

// Summing single advances is a cheap test that spares short lines a QTextLayout. A line that fails
// it goes to wrapped().
bool surelyFits(const QString& line, const QFontMetricsF& metrics, double width) {
    for (const QChar character : line) width -= metrics.horizontalAdvance(character);
    return width >= 0;
}

}  // namespace

QList<QStringList> paginate(const QString& text, const QFont& font, const QSizeF& paper) {
    const QFont pageFont = inPageUnits(font);
    const QFontMetricsF metrics(pageFont);
    const QSizeF area = paper * kUnitsPerInch - QSizeF(2 * kMargin, 2 * kMargin);
    // At least one line a page, as a step of 0 would keep the loop below from ending.
    const int linesPerPage = std::max(1, int(area.height() / metrics.lineSpacing()));

    QList<QStringList> pages;
    for (QString section : text.split('\f')) {
        // A final newline closes the last line and opens no other. An empty section still splits
        // into one empty line, and so gets a page.
        if (section.endsWith('\n')) section.chop(1);
        QStringList lines;
        for (const QString& stored : section.split('\n')) {
            const QString line = withoutTabs(stored);
            const bool fits = surelyFits(line, metrics, area.width());
            lines += fits ? QStringList(line) : wrapped(line, pageFont, area.width());
        }
        for (qsizetype first = 0; first < lines.size(); first += linesPerPage) {
            pages.append(lines.mid(first, linesPerPage));
        }
    }
    return pages;
}

bool printText(QPagedPaintDevice& printer, const QString& text, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QSizeF paper(double(printer.width()) / printer.logicalDpiX(),
                       double(printer.height()) / printer.logicalDpiY());
    painter.scale(printer.logicalDpiX() / kUnitsPerInch, printer.logicalDpiY() / kUnitsPerInch);
    painter.setFont(inPageUnits(font));
    const QFontMetricsF metrics(inPageUnits(font));

    const QPageRanges chosen = printer.pageRanges();
    int number = 0;
    bool isFirst = true;
    for (const QStringList& page : paginate(text, font, paper)) {
        if (!chosen.isEmpty() && !chosen.contains(++number)) continue;
        // begin() has already opened the first sheet. With pages 3 to 4 chosen, page 3 goes there
        // and only page 4 needs newPage().
        if (!std::exchange(isFirst, false) && !printer.newPage()) return false;
        QPointF baseline(kMargin, kMargin + metrics.ascent());
        for (const QString& line : page) {
            painter.drawText(baseline, line);
            baseline.ry() += metrics.lineSpacing();
        }
    }
    return painter.end();
}

}  // namespace docviewer
