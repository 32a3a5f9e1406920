#pragma once

// Opens a database object for read for one test and closes it at the end of the scope. A failed
// close is a programmer's mistake and ends the process.

#include "database/include/fatal_error.h"
#include "database/include/opened.h"

template <class T>
class KxGixReadOpen {
public:
    /// Null after any failure, and for an object of another class, which stays closed.
    explicit KxGixReadOpen(KxDbObjectId id, bool openErased = false) {
        if (id.isNull()) return;
        T* object = nullptr;
        m_status = kxdbOpenObject(object, id, KxDb::kForRead, openErased);
        if (m_status == Ozra::eOk) m_object = object;
    }
    ~KxGixReadOpen() {
        if (m_object && m_object->close() != Ozra::eOk) kxrx_abort("Failed KxDbObject::close()");
    }
    KxGixReadOpen(const KxGixReadOpen&) = delete;
    KxGixReadOpen& operator=(const KxGixReadOpen&) = delete;

    explicit operator bool() const { return m_object != nullptr; }
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }
    /// The open's answer: eNotThatKindOfClass for an object of another class.
    Ozra::ErrorStatus status() const { return m_status; }

private:
    T* m_object = nullptr;
    Ozra::ErrorStatus m_status = Ozra::eNullObjectId;
};
