#pragma once

#include <QRgb>
#include <array>

/// The colours of the 256 colour numbers.
class CQvPalette {
public:
    static constexpr int kColorCount = 256;

    bool CreateColorIndexPalette();
    QRgb operator[](int colorNumber) const { return m_entries.at(colorNumber); }

private:
    std::array<QRgb, kColorCount> m_entries{};
};
