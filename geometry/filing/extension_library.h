#pragma once

#include <memory>

/// Where the entries of the extension library come from. The host that can load libraries binds
/// one (see `KxGeExtensionLibrary::useSource`); this library loads nothing by itself.
class KxGeExtensionSource {
public:
    virtual ~KxGeExtensionSource() = default;

    /// Loads the library; false when it cannot be. Asked again at the next need after a failure,
    /// never again after a success.
    virtual bool load() = 0;
    /// The entry exported under the name, or null. Asked only once `load` has succeeded.
    virtual void* find(const char* name) = 0;
};

/// The process's binding of the extension library, which defines and files the curve boundary,
/// the external curves and surfaces and the NURBS surface. Until a host binds a source, there is
/// no library and the six types answer eFilerError. With a source, the library is loaded when an
/// entry is first needed and stays loaded; a failed load is tried again at the next need, and
/// nothing is looked up in a library that did not load. An entry once found is kept; one that is
/// missing is looked up again at the next need. The entries are the functions of
/// extension_entries.h, found by their names. One thread only.
class KxGeExtensionLibrary {
public:
    enum class Entry {
        kWriteCurveBoundary,
        kWriteExternalCurve2d,
        kWriteExternalCurve3d,
        kWriteExternalBoundedSurface,
        kWriteExternalSurface,
        kWriteNurbSurface,
        kReadCurveBoundary,
        kReadExternalCurve2d,
        kReadExternalCurve3d,
        kReadExternalBoundedSurface,
        kReadExternalSurface,
        kReadNurbSurface,
        kConstructExternalCurve2d,
        kConstructExternalCurve3d,
        kConstructExternalSurface,
        kConstructExternalBoundedSurface,
        kConstructNurbSurface,
    };
    static constexpr int kEntryCount = static_cast<int>(Entry::kConstructNurbSurface) + 1;

    /// The address of the entry; null when the library or the entry cannot be found.
    static void* entry(Entry entry);
    /// The name under which the library exports the entry.
    static const char* entryName(Entry entry);

    /// Binds the six types through the source from now on. What was bound before is forgotten;
    /// a null source binds nothing.
    static void useSource(std::unique_ptr<KxGeExtensionSource> source);
};
