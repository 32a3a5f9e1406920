#pragma once

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

/// A zero-filled block, or null. Whatever an entity record owns comes from here.
void* globalMemAlloc(size_t size);
/// Null on failure, and the block is then unchanged.
void* globalMemRealloc(void* block, size_t size);
void globalMemFree(void* block);

/// Records of one size, end to end in one block. Zero-filled but for `recordSize`, it is empty.
typedef struct RecArray {
    uint32_t recordSize;
    uint32_t count;
    uint32_t capacity;
    void* data;
} RecArray;

/// Answers the new record's index, or -1 with the array unchanged.
int recArrayAppend(RecArray* array, const void* record);
/// Orders the records from `first` to before `end` by a three-way comparison. 0, or -1.
int recArraySort(RecArray* array, int first, int end, int (*compare)(const void*, const void*));
void recArrayFree(RecArray* array);

/// Makes room for one more element in a block that grows by lots. Null when memory fails.
void* group_lotalloc(DwgRecord* dwg, void* block, int count, int elementSize, int lot);
void* group_realloc(DwgRecord* dwg, void* block, size_t size);
/// Adds an empty slot to the drawing's page table. 0, or -1.
int group_addpage(DwgRecord* dwg);

TARVOS_END_C
