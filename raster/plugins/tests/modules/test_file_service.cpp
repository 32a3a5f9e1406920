// A file service for the tests of the plug-in protocol: it claims every file with TEST_CLAIM and
// carries the product version TEST_MAJOR.TEST_MINOR.

#include "platform/system/module_version.h"
#include "raster/image/file_service.h"

namespace {

class TestAnalyzer final : public LmFileAnalyzer {
public:
    int32_t probe(LmFileAccess*, const char*) override { return TEST_CLAIM; }
    const char* formatName() const override { return TEST_FORMAT; }
};

}  // namespace

BRISCA_MODULE_VERSION(.productVersion = {TEST_MAJOR, TEST_MINOR, 0, 0},
                      .description = "A file service to test with");

extern "C" const char* moduleIdentify(int32_t which) {
    return which == 0 ? kLmFileService : kLmFileReaderWriter;
}

extern "C" LmFileAnalyzer* newLmFileAnalyzer() {
    return new TestAnalyzer;
}
