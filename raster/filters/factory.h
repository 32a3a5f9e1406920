#pragma once

// What every factory of the library does last: a filter whose set-up ran out of memory is deleted
// (with what it took over) and the answer is null.

#include "raster/filters/filter.h"

template <class Filter>
Lmf* lmFinishFilter(Filter* filter) {
    if (filter == nullptr) return nullptr;
    if (!filter->isComplete()) {
        delete filter;
        return nullptr;
    }
    return filter;
}
