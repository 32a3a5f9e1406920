#include <gtest/gtest.h>

#include <map>
#include <string>

#include "geometry/filing/extension_library.h"
#include "geometry/filing/extension_types.h"
#include "geometry/filing/file_io.h"
#include "geometry/filing/tests/byte_filer.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/point_on_surface.h"

namespace {

const KxGeLibVersion& kVersion = KxGeLibVersion::kReleaseSke;

/// Stands in for the extension library: fails to load a given number of times, then offers the
/// entries it was given.
class FakeSource : public KxGeExtensionSource {
public:
    FakeSource(int failures, std::map<std::string, void*> entries, int* loads)
        : m_failures(failures), m_entries(std::move(entries)), m_loads(loads) {}

    bool load() override {
        ++*m_loads;
        return m_failures-- <= 0;
    }
    void* find(const char* name) override {
        auto found = m_entries.find(name);
        return found == m_entries.end() ? nullptr : found->second;
    }

private:
    int m_failures;
    std::map<std::string, void*> m_entries;
    int* m_loads;
};

int gWrites = 0;

Ozra::ErrorStatus writeNurbSurface(KxGeFiler* filer, const KxGeNurbSurface&,
                                   const KxGeLibVersion&) {
    ++gWrites;
    return filer->writeLong(49049);
}

/// A NURBS surface as this library sees one: an envelope of that kind.
KxGeNurbSurface nurbSurface() {
    return KxGeNurbSurface(KxGeBinding::owning(new KxGeImpSphere, KxGe::kNurbSurface));
}

class ExtensionFiling : public testing::Test {
protected:
    ~ExtensionFiling() override { KxGeExtensionLibrary::useSource(nullptr); }
};

}  // namespace

TEST_F(ExtensionFiling, WithoutTheLibraryItsTypesAreFilerErrors) {
    // Nothing has bound a source: this library loads no library by itself.
    const KxGeNurbSurface surface = nurbSurface();
    ByteFiler filer;
    EXPECT_EQ(KxGeFileIO::outFields(&filer, surface, kVersion), Ozra::eFilerError);
    EXPECT_TRUE(filer.bytes().empty());

    KxGePointOnSurface point;
    const std::vector<uint8_t> bytes = Bytes().point(1, 2).count(KxGe::kNurbSurface).bytes();
    ByteFiler in(bytes);
    EXPECT_EQ(KxGeFileIO::inFields(&in, point, kVersion), Ozra::eFilerError);
}

TEST_F(ExtensionFiling, LoadsUntilItSucceedsAndThenNeverAgain) {
    int loads = 0;
    const std::string name =
        KxGeExtensionLibrary::entryName(KxGeExtensionLibrary::Entry::kWriteNurbSurface);
    KxGeExtensionLibrary::useSource(std::make_unique<FakeSource>(
        2, std::map<std::string, void*>{{name, reinterpret_cast<void*>(&writeNurbSurface)}},
        &loads));

    const KxGeNurbSurface surface = nurbSurface();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ByteFiler filer;
        EXPECT_EQ(KxGeFileIO::outFields(&filer, surface, kVersion), Ozra::eFilerError);
        EXPECT_EQ(loads, attempt);
    }
    gWrites = 0;
    for (int call = 0; call < 3; ++call) {
        ByteFiler filer;
        EXPECT_EQ(KxGeFileIO::outFields(&filer, surface, kVersion), Ozra::eOk);
        EXPECT_EQ(filer.bytes(), Bytes().count(49049).bytes());
    }
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(gWrites, 3);

    // A missing entry is a filer error, also once the library is loaded.
    ByteFiler filer;
    KxGeNurbSurface target = nurbSurface();
    EXPECT_EQ(KxGeFileIO::inFields(&filer, target, kVersion), Ozra::eFilerError);
    EXPECT_EQ(loads, 3);
}
