#pragma once

#include <memory>
#include <optional>

#include "viewengine/include/renderers.h"
#include "viewengine/model/allocation.h"

namespace tarvos {

/// What a vectorizer made: in the view's buffer if it fits, else in one of its own.
class VectorList {
public:
    /// Calls `vectorize(items, &count)`, twice if it asks for more room.
    template <class Vectorize>
    VectorList(ViewRecord& view, Vectorize vectorize)
        : m_view(view),
          m_items(view.state.vectors),
          m_count(m_items ? view.state.vectorCapacity : 0) {
        const int room = m_count;
        m_status = vectorize(m_items, &m_count);
        if (m_count <= room) return;
        m_own.reset(allocateArray<VecItem>(m_count));
        m_items = m_own.get();
        m_status = m_items ? vectorize(m_items, &m_count) : DWG_ERR_MEMORY;
    }

    int status() const { return m_status; }
    bool isEmpty() const { return m_status != DWG_OK || m_count <= 0; }

    /// Answers the vectorizer's error in place of drawing.
    int play(int fill) const {
        return isEmpty() ? m_status : viewVecPlay(&m_view, m_items, m_count, fill);
    }

    int playLocal(int fill) const {
        return isEmpty() ? m_status : viewVecPlayLocal(&m_view, m_items, m_count, fill);
    }

private:
    struct Free {
        void operator()(void* block) const { globalMemFree(block); }
    };

    ViewRecord& m_view;
    std::unique_ptr<VecItem, Free> m_own;
    VecItem* m_items;
    int m_count;
    int m_status;
};

inline int fillOf(const ViewRecord& view) {
    return view.control.fill ? DEV_FILL_SOLID : DEV_FILL_NONE;
}

/// A linetype as a vectorizer takes it.
inline const DwgLtype* orNull(const std::optional<DwgLtype>& ltype) {
    return ltype ? &*ltype : nullptr;
}

}  // namespace tarvos
