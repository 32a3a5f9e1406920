#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <utility>

#include "graphics/core/foundation/global.h"

/// The root of the library's objects.
class VL_Object {
public:
    virtual ~VL_Object() = default;

    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    /// The size that `new` asked for. Only for an object that was made with `new`.
    int object_size() const;
};

/// Data that handles share. It starts with no holder; the last holder to let go deletes it.
class VL_Counted : public VL_Object {
public:
    VL_Counted() = default;
    /// A copy has no holder and a serial of its own.
    VL_Counted(const VL_Counted&) : VL_Object() {}
    VL_Counted& operator=(const VL_Counted&) = delete;

    /// A new object of the same class, or null from a class that is never copied.
    virtual VL_Counted* copy() const = 0;

    void acquire() const { reference_count.fetch_add(1, std::memory_order_relaxed); }
    void release() const {
        if (reference_count.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
    }

    mutable std::atomic<int> reference_count = 0;
    VL_Serial serial = VELITH.next_serial();

private:
    void destroy() const;
};

/// Gives `Derived` a `copy` that is its copy constructor.
template <class Derived, class Base = VL_Counted>
class VL_Copyable : public Base {
public:
    using Base::Base;
    VL_Counted* copy() const override { return new Derived(static_cast<const Derived&>(*this)); }
};

/// A handle: one counted reference, or none. Call `modify` before changing the data.
template <class T>
class VL_Pointer {
public:
    VL_Pointer() = default;
    VL_Pointer(T* shared) : data(shared) {
        if (data) data->acquire();
    }
    VL_Pointer(const VL_Pointer& other) : VL_Pointer(other.data) {}
    template <class Derived>
    requires std::convertible_to<Derived*, T*> VL_Pointer(const VL_Pointer<Derived>& other)
        : VL_Pointer(other.data) {}
    ~VL_Pointer() { release(); }

    VL_Pointer& operator=(const VL_Pointer& other) {
        assign(other.data);
        return *this;
    }

    void assign(T* shared) {
        if (shared) shared->acquire();
        if (T* old = std::exchange(data, shared)) old->release();
    }
    void assign(const VL_Pointer& other) { assign(other.data); }
    void release() { assign(nullptr); }

    /// Answers data that may be changed, with a fresh serial. Data that others hold too is copied
    /// first, unless `in_place` asks that they see the change.
    T* modify(bool in_place = false) {
        if (!in_place && data->reference_count > 1) {
            if (VL_Counted* own = data->copy()) {
                assign(static_cast<T*>(own));
                return data;
            }
        }
        data->serial = VELITH.next_serial();
        return data;
    }

    T* operator->() const { return data; }
    T& operator*() const { return *data; }
    explicit operator bool() const { return data != nullptr; }

    T* data = nullptr;
};
