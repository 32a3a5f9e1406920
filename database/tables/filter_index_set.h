#pragma once

#include <memory>
#include <span>
#include <vector>

#include "database/include/index.h"

class KxDbDictionary;

/// The index iterators that serve the filters of one block walk, the most selective first.
class KxDbFilterIndexSet {
public:
    /// Answers eKeyNotFound when no index is up to date, and for other than one or two filters.
    Ozra::ErrorStatus build(std::span<const KxDbFilter* const> filters,
                            const KxDbDictionary& indexes);

    /// These act on the first iterator. The ids are null at the end.
    KxDbObjectId start();
    KxDbObjectId next();
    Ozra::ErrorStatus seek(KxDbObjectId id);

private:
    struct Slot {
        const KxDbFilter* filter;
        std::unique_ptr<KxDbIndexIterator> iterator;
    };

    std::vector<Slot> m_slots;
};
