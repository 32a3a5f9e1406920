#pragma once

#include <QRgb>
#include <algorithm>
#include <array>
#include <span>

/// The colours of the 256 colour numbers.
class CQvPalette {
public:
    static constexpr int kColorCount = 256;

    CQvPalette() = default;
    /// The colours of an image. Those that it lacks are black.
    explicit CQvPalette(std::span<const QRgb> colors) {
        std::copy_n(colors.begin(), std::min(colors.size(), m_entries.size()), m_entries.begin());
    }

    bool CreateColorIndexPalette();
    QRgb operator[](int colorNumber) const { return m_entries.at(colorNumber); }

private:
    std::array<QRgb, kColorCount> m_entries{};
};
