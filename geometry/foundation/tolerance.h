#pragma once

/// How far apart two points, or two vectors, may be and still count as equal. Every test that
/// takes a tolerance is inclusive. The values are stored unchecked.
class KxGeTol {
public:
    constexpr KxGeTol() = default;

    constexpr double equalPoint() const { return m_equalPoint; }
    constexpr double equalVector() const { return m_equalVector; }
    constexpr void setEqualPoint(double value) { m_equalPoint = value; }
    constexpr void setEqualVector(double value) { m_equalVector = value; }

private:
    double m_equalPoint = 1e-10;
    double m_equalVector = 1e-12;
};
