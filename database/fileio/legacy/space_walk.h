#pragma once

#include "database/core/entity_impl.h"
#include "database/tables/entity_space_iterator.h"

/// A light walk of an entity list, whose members are opened with no hooks and no erased test.
class KxDbQSpaceIterator : public KxDbEntitySpaceIterator {
public:
    using KxDbEntitySpaceIterator::KxDbEntitySpaceIterator;
    KxDbQSpaceIterator(const KxDbQSpaceIterator&) = delete;
    KxDbQSpaceIterator& operator=(const KxDbQSpaceIterator&) = delete;
    ~KxDbQSpaceIterator() { closeCurrent(); }

    /// Closes the member before, and opens the current one for read. There is none at the end.
    Ozra::ErrorStatus openCurrent() {
        closeCurrent();
        if (!current()) return Ozra::eOk;

        KxDbObject* object = nullptr;
        Ozra::ErrorStatus status = current()->getObject(object);
        if (status == Ozra::eOk)
            status = object ? object->imp()->openForRead() : Ozra::ePermanentlyErased;
        if (status == Ozra::eOk) m_opened = object->imp();
        return status;
    }

    KxDbImpObject* opened() const { return m_opened; }

private:
    void closeCurrent() {
        if (m_opened) std::exchange(m_opened, nullptr)->closeForRead();
    }

    KxDbImpObject* m_opened = nullptr;
};
