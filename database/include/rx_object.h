#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class KxRxClass;

namespace KxRx {

enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };

/// What QueryInterface answers: a runtime object offers no component interface.
inline constexpr std::int32_t kNoInterface = static_cast<std::int32_t>(0x80004002);

}  // namespace KxRx

/// The root of every class that is described at run time.
class KxRxObject {
public:
    static KxRxClass* gpDesc;
    static KxRxClass* desc() { return gpDesc; }
    static KxRxObject* cast(KxRxObject* object) { return object; }
    static void rxInit();

    virtual std::int32_t QueryInterface(const void* interfaceId, void** result);
    /// Runtime objects are not reference-counted: both answer 1 and count nothing.
    virtual std::uint32_t AddRef();
    virtual std::uint32_t Release();

    virtual ~KxRxObject() = default;

    /// Null for an object whose class was never registered.
    virtual KxRxClass* isA() const;
    /// A copy that the caller owns; null if the class has no create function.
    virtual KxRxObject* clone() const;
    /// Fatal unless a derived class overrides it.
    virtual void copyFrom(const KxRxObject* other);
    virtual bool isEqualTo(const KxRxObject* other) const;
    virtual KxRx::Ordering comparedTo(const KxRxObject* other) const;

    /// An object whose class was never registered is of every kind.
    bool isKindOf(const KxRxClass* kind) const;

    /// The protocol extension of this object's class. Fatal if there is none.
    KxRxObject* x(const KxRxClass* protocol) const;
    /// The same, but null if there is none.
    KxRxObject* queryX(const KxRxClass* protocol) const;

protected:
    KxRxObject() = default;
    KxRxObject(const KxRxObject&) = default;
    KxRxObject& operator=(const KxRxObject&) = default;
};

using KxRxCreateFunction = KxRxObject* (*)();

/// The create function of a class with a default constructor.
template <typename T>
KxRxObject* kxrxNew() {
    return new T;
}

/// What a class may say about itself beyond its name and its parent's.
struct KxRxClassOptions {
    KxRxCreateFunction create = nullptr;
    const char* dxfName = nullptr;
    const char* appName = nullptr;
    int flags = 0;
};

/// The bytes of one object, with those of its implementation object if it has one.
template <typename T>
constexpr std::size_t kxrxObjectSize() {
    if constexpr (requires(const T& object) { sizeof(*object.imp()); }) {
        return sizeof(T) + sizeof(*std::declval<const T&>().imp());
    } else {
        return sizeof(T);
    }
}

/// Registers a class unless `cache` holds its descriptor already. The cache is cleared when the
/// class goes, so a module can be loaded again.
void kxrxRegisterClass(KxRxClass*& cache, const char* name, const char* parentName,
                       const KxRxClassOptions& options, std::size_t objectSize = 0);

/// Fills `cache` from the class dictionary and answers it; null for an unregistered class.
KxRxClass* kxrxLookUpClass(KxRxClass*& cache, const char* name);

/// Links every registered but unlinked class to its parent. Fatal if a parent is missing.
void kxrxBuildClassHierarchy();

/// Registers the classes in the order given. kxrxBuildClassHierarchy must follow; start-up and
/// the dynamic linker see to that.
template <typename... Classes>
void kxrxRegisterClasses() {
    (Classes::rxInit(), ...);
}

/// Stands in the public section of a runtime class and gives it `desc`, `isA`, `rxInit` and
/// `cast`, which answers null for null and for an object of another kind.
#define KXRX_DECLARE_CLASS(Class)                                                                \
    static KxRxClass* gpDesc;                                                                    \
    static KxRxClass* desc() {                                                                   \
        return gpDesc ? gpDesc : kxrxLookUpClass(gpDesc, #Class);                                \
    }                                                                                            \
    static const Class* cast(const KxRxObject* object) {                                         \
        return object && object->isKindOf(desc()) ? static_cast<const Class*>(object) : nullptr; \
    }                                                                                            \
    static Class* cast(KxRxObject* object) {                                                     \
        return object && object->isKindOf(desc()) ? static_cast<Class*>(object) : nullptr;       \
    }                                                                                            \
    static void rxInit();                                                                        \
    KxRxClass* isA() const override

/// Stands in the class's source file. Members of KxRxClassOptions may follow the parent:
///
///     KXRX_DEFINE_CLASS(KxDbCurve, KxDbEntity);
///     KXRX_DEFINE_CLASS(KxDbLine, KxDbCurve, .create = kxrxNew<KxDbLine>, .dxfName = "LINE");
#define KXRX_DEFINE_CLASS(Class, Parent, ...)                                     \
    KxRxClass* Class::isA() const {                                               \
        return desc();                                                            \
    }                                                                             \
    void Class::rxInit() {                                                        \
        kxrxRegisterClass(gpDesc, #Class, #Parent, KxRxClassOptions{__VA_ARGS__}, \
                          kxrxObjectSize<Class>());                               \
    }                                                                             \
    KxRxClass* Class::gpDesc = nullptr
