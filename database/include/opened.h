#pragma once

#include <utility>

#include "database/include/object.h"

/// Opens an object and checks its class. The pointer is null after any failure; an object of
/// another class gives eNotThatKindOfClass and stays closed.
Ozra::ErrorStatus kxdbOpenObjectOfClass(KxDbObject*& object, const KxRxClass* wantedClass,
                                        KxDbObjectId id, KxDb::OpenMode mode, bool openErased);

template <class T>
Ozra::ErrorStatus kxdbOpenObject(T*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                 bool openErased = false) {
    KxDbObject* opened = nullptr;
    const Ozra::ErrorStatus status = kxdbOpenObjectOfClass(opened, T::desc(), id, mode, openErased);
    object = static_cast<T*>(opened);
    return status;
}

/// Holds one open of a database object, and closes it at the end of the scope.
///
///     KxDbOpened<KxDbLayerTableRecord> layer(id, KxDb::kForRead);
///     if (!layer) return layer.status();
template <class T = KxDbObject>
class KxDbOpened {
public:
    KxDbOpened() = default;
    KxDbOpened(KxDbObjectId id, KxDb::OpenMode mode, bool openErased = false) {
        open(id, mode, openErased);
    }
    /// Takes over an object that is open already, such as a new one. If it has not been added to a
    /// database by the time it is closed, it is deleted.
    explicit KxDbOpened(T* object)
        : m_object(object), m_status(object ? Ozra::eOk : Ozra::eNullObjectPointer) {}

    KxDbOpened(KxDbOpened&& other) noexcept : m_object(other.release()), m_status(other.m_status) {}
    KxDbOpened& operator=(KxDbOpened&& other) noexcept {
        if (this != &other) {
            close();
            m_object = other.release();
            m_status = other.m_status;
        }
        return *this;
    }
    ~KxDbOpened() { close(); }

    Ozra::ErrorStatus open(KxDbObjectId id, KxDb::OpenMode mode, bool openErased = false) {
        return openWith([&](T*& object) { return kxdbOpenObject(object, id, mode, openErased); });
    }

    /// Opens through any function that takes a `T*&` and answers a status.
    template <class Opener>
    Ozra::ErrorStatus openWith(Opener&& opener) {
        close();
        T* object = nullptr;
        m_status = opener(object);
        m_object = m_status == Ozra::eOk ? object : nullptr;
        return m_status;
    }

    /// Closes early, for a caller who wants to know how it went.
    Ozra::ErrorStatus close() {
        T* object = release();
        if (!object) return Ozra::eOk;
        if (object->objectId()) return object->close();
        delete object;
        return Ozra::eOk;
    }

    /// Hands the open, or a new object, to the caller.
    T* release() { return std::exchange(m_object, nullptr); }

    /// How the last open went.
    Ozra::ErrorStatus status() const { return m_status; }
    explicit operator bool() const { return m_object != nullptr; }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    T* m_object = nullptr;
    Ozra::ErrorStatus m_status = Ozra::eNullObjectPointer;
};
