#pragma once

// What every factory of the library does last: a filter whose set-up ran out of memory is deleted
// (with what it took over, or after handing it back) and the answer is null.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"

template <class Filter>
Lmf* lmFinishFilter(Filter* filter) {
    if (filter == nullptr) return nullptr;
    if (!filter->isComplete()) {
        delete filter;
        return nullptr;
    }
    return filter;
}

/// As lmFinishFilter, but a filter whose set-up ran out of memory first hands its inputs back:
/// for the factories whose inputs stay the caller's when they answer null.
template <class Filter>
Lmf* lmFinishFilterKeepingInputs(Filter* filter) {
    if (filter == nullptr) return nullptr;
    if (!filter->isComplete()) {
        filter->releaseGivenInputs();
        delete filter;
        return nullptr;
    }
    return filter;
}

/// A one-input filter whose output has its input's size, pixel type and colour space, one row of
/// it in the output buffer.
class LmSameFormatFilter : public LmFilter {
protected:
    explicit LmSameFormatFilter(Lmf* input) : LmFilter(1) {
        const LmSize size = input->size();
        const LmPixTyp type = input->pixTyp();
        const CsSpace space = input->colorSpace();
        init(size, type, space);
        connectInput(0, input, type, space);
        m_output = newOutputBuffer();
    }
    ~LmSameFormatFilter() override { delete m_output; }

    LmBuffer* output() const { return m_output; }

private:
    LmBuffer* m_output = nullptr;
};
