/*
 * Allocates blocks on the C heap and grows untyped record arrays in them, finding each record from
 * the array's own recordSize. Array growth and lot growth go through the same three heap wrappers,
 * so a block obtained from one can be resized or freed by another.
 */
#include "viewengine/include/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "viewengine/model/allocation.h"
#include "viewengine/model/drawing_record.h"

namespace {

constexpr uint32_t kFirstCapacity = 4;

std::byte* recordAt(const RecArray& array, std::size_t index) {
    return static_cast<std::byte*>(array.data) + index * array.recordSize;
}

}  // namespace

void* globalMemAlloc(size_t size) {
    // A size of zero still asks for one byte, so a null result means that memory failed.
    return std::calloc(1, std::max<size_t>(size, 1));
}

void* globalMemRealloc(void* block, size_t size) {
    return std::realloc(block, std::max<size_t>(size, 1));
}

void globalMemFree(void* block) {
    std::free(block);
}

int recArrayAppend(RecArray* array, const void* record) {
    if (array->count >= array->capacity) {
        // A full array grows from 0 to 4 records, then to 8 and 16. If that fails, the old block,
        // count and capacity stay as they were.
        const uint32_t capacity = std::max(kFirstCapacity, 2 * array->count);
        void* grown = globalMemRealloc(array->data, size_t{capacity} * array->recordSize);
        if (!grown) return -1;
        array->data = grown;
        array->capacity = capacity;
    }
    std::memcpy(recordAt(*array, array->count), record, array->recordSize);
    return static_cast<int>(array->count++);
}

int recArraySort(RecArray* array, int first, int end, int (*compare)(const void*, const void*)) {
    if (first < 0 || end > static_cast<int>(array->count)) return DWG_FAILED;
    // The range excludes `end`; an empty one succeeds without a sort. Records that compare equal
    // may change order.
    if (end > first) std::qsort(recordAt(*array, first), end - first, array->recordSize, compare);
    return DWG_OK;
}

void recArrayFree(RecArray* array) {
    globalMemFree(array->data);
    *array = {array->recordSize, 0, 0, nullptr};
}

void* group_lotalloc(DwgRecord*, void* block, int count, int elementSize, int lot) {
    if (block && count % lot != 0) return block;

    // With a lot of 8 and a count of 8, the new block holds 16 elements, zeroed past those copied.
    // On failure the old block stays allocated.
    const size_t capacity = (static_cast<size_t>(count) / lot + 1) * lot;
    void* grown = globalMemAlloc(capacity * elementSize);
    if (grown && block) {
        std::memcpy(grown, block, static_cast<size_t>(count) * elementSize);
        globalMemFree(block);
    }
    return grown;
}

void* group_realloc(DwgRecord*, void* block, size_t size) {
    return globalMemRealloc(block, size);
}

int group_addpage(DwgRecord* dwg) {
    dwg->pageUsed = 0;
    return dwg->pageTable.append(nullptr) < 0 ? DWG_FAILED : DWG_OK;
}
