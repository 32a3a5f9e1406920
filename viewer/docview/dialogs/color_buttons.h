#pragma once

#include <QAbstractButton>
#include <functional>

#include "viewer/services/palette.h"

/// A button that shows colours of a palette, which stays the caller's. The screen has true colour,
/// so realising the palette only repaints.
class CPaletteButton : public QAbstractButton {
public:
    explicit CPaletteButton(QWidget* parent = nullptr);

    void SetPalette(const CQvPalette* palette);
    const CQvPalette* GetPalette() const { return m_palette; }
    /// Repaints with the palette's present colours.
    void RealizePalette();

protected:
    /// Black without a palette.
    QColor colorOf(int colorNumber) const;

private:
    const CQvPalette* m_palette = nullptr;
};

/// One patch of one colour number.
class CColorSwatchButton : public CPaletteButton {
public:
    explicit CColorSwatchButton(QWidget* parent = nullptr);

    void SetColorIndex(int colorNumber);
    int GetColorIndex() const { return m_colorNumber; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_colorNumber = 0;
};

/// The colours of a palette in a grid, colour number k in cell k, row by row.
class CColorGridButton : public CPaletteButton {
public:
    /// Told of a click in a cell: its column and row.
    using CellHandler = std::function<void(int column, int row)>;

    explicit CColorGridButton(QWidget* parent = nullptr);

    void SetGrid(int columns, int rows);
    void SetCurrentIndex(int colorNumber);
    int GetCurrentIndex() const { return m_currentIndex; }
    void SetCellHandler(CellHandler handler) { m_onCell = std::move(handler); }

    /// The cell under a point of the control, or false outside the grid.
    bool CellAt(QPoint point, int& column, int& row) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect cellRect(int column, int row) const;

    int m_columns = -1;
    int m_rows = -1;
    int m_currentIndex = -1;
    bool m_isPressed = false;
    CellHandler m_onCell;
};
