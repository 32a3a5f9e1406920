#pragma once

// What the filter tests share: a source filter over rows given in the test, pulling every row of
// a filter, and the colour spaces started once.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/filters/read_context.h"
#include "raster/image/color_space.h"

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<Bytes>;

/// Starts the colour spaces for every test of a program.
class ColorSpaces : public ::testing::Test {
protected:
    static void SetUpTestSuite() { csInit(); }
};

/// A source that delivers the given rows, each padded to whole words. Counts its pulls and rewinds
/// and how many such sources exist.
class RowsFilter : public LmFilter {
public:
    RowsFilter(Rows rows, int32_t width, LmPixTyp type, CsSpace const& space)
        : LmFilter(0), m_rows(std::move(rows)) {
        init(LmSize(width, static_cast<int32_t>(m_rows.size())), type, space);
        m_output = newOutputBuffer();
        ++living;
    }
    ~RowsFilter() override {
        delete m_output;
        --living;
    }

    int32_t pulls = 0;
    int32_t rewinds = 0;
    static inline int32_t living = 0;

protected:
    LmBuffer const* produceRow() override {
        Bytes const& row =
            m_rows[static_cast<size_t>(m_next % static_cast<int32_t>(m_rows.size()))];
        uint8_t* out = m_output->rowForWriting();
        std::memset(out, 0, static_cast<size_t>(bytesPerRow()));
        std::memcpy(out, row.data(), std::min(row.size(), static_cast<size_t>(bytesPerRow())));
        ++m_next;
        ++pulls;
        return m_output;
    }
    void processRestore() override {
        m_next = 0;
        ++rewinds;
    }

private:
    Rows m_rows;
    int32_t m_next = 0;
    LmBuffer* m_output = nullptr;
};

/// Every row of the filter, `bytes` bytes of each (bytesPerRow() when 0).
inline Rows pullAll(Lmf& filter, int32_t bytes = 0) {
    Rows rows;
    const int32_t length = bytes > 0 ? bytes : filter.bytesPerRow();
    const int32_t height = filter.size().height;
    for (int32_t y = 0; y < height; ++y) {
        auto const* row = static_cast<uint8_t const*>(filter.getNextRow());
        if (row == nullptr) return rows;
        rows.emplace_back(row, row + length);
    }
    return rows;
}

/// A one-row gray source.
inline RowsFilter* grayRow(Bytes row) {
    const auto width = static_cast<int32_t>(row.size());
    return new RowsFilter({std::move(row)}, width, LmPixTyp(LmPixTyp::Byte), csGray);
}

/// Interleaved 4-byte pixels of one row.
inline RowsFilter* rgbRow(std::vector<CsRgb8> const& pixels,
                          LmPixTyp type = LmPixTyp(LmPixTyp::Rgba)) {
    Bytes row;
    for (CsRgb8 const& pixel : pixels) {
        for (int32_t b = 0; b < 4; ++b) row.push_back(pixel.channel(b));
    }
    return new RowsFilter({row}, static_cast<int32_t>(pixels.size()), type, csRgb);
}
