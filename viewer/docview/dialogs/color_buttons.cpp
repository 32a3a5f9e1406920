/*
 * Paints buttons in the colours of a palette and turns clicks on a grid into cells. Both kinds of
 * button get their colours through colorOf, and the setters only store a value and ask for a
 * repaint. The grid splits its size into cells of whole pixels; painting and hit testing must use
 * the same division, or a click would land in another cell than the one seen.
 */
#include "viewer/docview/dialogs/color_buttons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

constexpr int kSwatchSide = 24;
constexpr int kGridCellSide = 14;

void drawFocus(QAbstractButton& button, QPainter& painter) {
    if (!button.hasFocus()) return;
    QStyleOptionFocusRect option;
    option.initFrom(&button);
    option.rect = button.rect().adjusted(1, 1, -1, -1);
    button.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &button);
}

}  // namespace

CPaletteButton::CPaletteButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CPaletteButton::SetPalette(const CQvPalette* palette) {
    m_palette = palette;
    update();
}

void CPaletteButton::RealizePalette() {
    // Only a pointer is held, so colours that the owner changed in place show up with the next
    // paint.
    update();
}

QColor CPaletteButton::colorOf(int colorNumber) const {
    // A number outside the palette gives black too, so a grid may have more cells than there are
    // colours.
    const bool isKnown = m_palette && colorNumber >= 0 && colorNumber < CQvPalette::kColorCount;
    return isKnown ? QColor((*m_palette)[colorNumber]) : QColor(Qt::black);
}

CColorSwatchButton::CColorSwatchButton(QWidget* parent) : CPaletteButton(parent) {
    // Takes back the focus policy that the base constructor set, so neither Tab nor a click moves
    // the focus here.
    setFocusPolicy(Qt::NoFocus);
}

void CColorSwatchButton::SetColorIndex(int colorNumber) {
    m_colorNumber = colorNumber;
    update();
}

QSize CColorSwatchButton::sizeHint() const {
    return {kSwatchSide * 2, kSwatchSide};
}

void CColorSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, so the
    // area is smaller by that much.
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(area, colorOf(m_colorNumber));
    painter.setPen(palette().color(isDown() ? QPalette::Highlight : QPalette::WindowText));
    painter.drawRect(area);
    drawFocus(*this, painter);
}

CColorGridButton::CColorGridButton(QWidget* parent) : CPaletteButton(parent) {}

void CColorGridButton::SetGrid(int columns, int rows) {
    m_columns = columns;
    m_rows = rows;
    updateGeometry();
    update();
}

void CColorGridButton::SetCurrentIndex(int colorNumber) {
    m_currentIndex = colorNumber;
    update();
}

QSize CColorGridButton::sizeHint() const {
    if (m_columns <= 0 || m_rows <= 0) return {kGridCellSide, kGridCellSide};
    return {m_columns * kGridCellSide, m_rows * kGridCellSide};
}

// With 16 columns in 100 pixels a cell is 6 wide and the grid ends at 96, so x = 97 gives column
// 16 and is refused. Negative points are refused first, because -3 / 6 would round to cell 0. The
// outputs may be written even when the answer is false.
bool CColorGridButton::CellAt(QPoint point, int& column, int& row) const {
    if (m_columns <= 0 || m_rows <= 0) return false;
    const int cellWidth = width() / m_columns;
    const int cellHeight = height() / m_rows;
    if (cellWidth <= 0 || cellHeight <= 0 || point.x() < 0 || point.y() < 0) return false;
    column = point.x() / cellWidth;
    row = point.y() / cellHeight;
    return column < m_columns && row < m_rows;
}

// Divides by the counts, so a caller must first rule out a grid without columns or rows.
QRect CColorGridButton::cellRect(int column, int row) const {
    const int cellWidth = width() / m_columns;
    const int cellHeight = height() / m_rows;
    return {column * cellWidth, row * cellHeight, cellWidth, cellHeight};
}

void CColorGridButton::paintEvent(QPaintEvent*) {
    if (m_columns <= 0 || m_rows <= 0) return;
    QPainter painter(this);
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            painter.fillRect(cellRect(column, row), colorOf(row * m_columns + column));
        }
    }
    // Drawn after all the cells, so that no neighbour paints over the mark.
    if (m_currentIndex >= 0 && m_currentIndex < m_columns * m_rows) {
        const QRect current = cellRect(m_currentIndex % m_columns, m_currentIndex / m_columns);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(current.adjusted(1, 1, -1, -1));
    }
    drawFocus(*this, painter);
}

void CColorGridButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return CPaletteButton::mousePressEvent(event);
    // The base class is not told of left presses, so clicks are reported through the cell handler
    // and not by its own signals.
    m_isPressed = true;
    setFocus(Qt::MouseFocusReason);
}

void CColorGridButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return CPaletteButton::mouseReleaseEvent(event);
    if (!m_isPressed) return;
    m_isPressed = false;
    int column = 0;
    int row = 0;
    // The cell under the release counts, not the one pressed. A release outside the grid reports
    // nothing.
    if (CellAt(event->position().toPoint(), column, row) && m_onCell) m_onCell(column, row);
}
