#pragma once

// The objects through which a caller drives the correlation service of the raster library. The
// library loads the plug-in as a file service; its analyzer answers 2 as the service level of
// "Correlation" (and as its probe of that format name), and makes one context per image over the
// image's file access. A context is driven by get and set commands whose argument depends on the
// command: see the tables of `CorrelationCommand`. Every command answers 1 for success, 0 for
// failure, and shows and logs nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "correlation/record/correlation_record.h"
#include "raster/image/file_service.h"

namespace palcorr {

/// The command numbers and what their argument points to.
enum CorrelationCommand : int32_t {
    kSetOption256 = 256,           ///< set: const int32_t*
    kSetOption257 = 257,           ///< set: const int32_t*
    kCommandFormatName = 65000,    ///< const char*: the raster library's format name
    kCommandSources = 65001,       ///< get: std::vector<std::string>** ; set: the list itself
    kCommandCorrelation = 65002,   ///< CorrelationRecord*
    kCommandImagePath = 65003,     ///< const char*
    kSetSourcePath = 65004,        ///< std::string*: in the source name, out its path
    kGetEntryNames = 65005,        ///< std::vector<std::string>*: in the source name first
    kSetCanWriteQuietly = 65006,   ///< CorrelationRecord*
    kAnalyzerSourceNames = 65001,  ///< the analyzer's command: std::vector<std::string>*
};

/// The service name, and the level at which the analyzer answers it.
inline constexpr char kCorrelationService[] = "Correlation";
inline constexpr int32_t kCorrelationServiceLevel = 2;

/// A service's object for one file, driven by get and set commands. A service that knows no
/// command answers 0.
class LmFileContext {
public:
    LmFileContext() = default;
    LmFileContext(const LmFileContext&) = delete;
    LmFileContext& operator=(const LmFileContext&) = delete;
    virtual ~LmFileContext() = default;

    virtual int32_t open(int32_t mode) = 0;
    virtual void close() = 0;
    virtual int32_t get(int32_t command, void* argument) {
        (void)command, (void)argument;
        return 0;
    }
    virtual int32_t set(int32_t command, void* argument) {
        (void)command, (void)argument;
        return 0;
    }
};

/// One image's correlation sources. Made by `CorrelationAnalyzer::newContext`, owned by the caller.
class CorrelationContext : public LmFileContext {
public:
    /// The file access is not owned, and must outlive the context.
    explicit CorrelationContext(LmFileAccess* file);
    ~CorrelationContext() override;

    /// Opens the image in the mode and goes to its start; 1 when open.
    int32_t open(int32_t mode) override;
    void close() override;
    int32_t get(int32_t command, void* argument) override;
    int32_t set(int32_t command, void* argument) override;

    const std::string& formatName() const { return m_formatName; }
    const std::string& imagePath() const { return m_imagePath; }
    const std::string& resourcePath() const { return m_resourcePath; }
    const std::string& worldPath() const { return m_worldPath; }
    int32_t option256() const { return m_option256; }
    int32_t option257() const { return m_option257; }

private:
    int32_t runGet(int32_t command, void* argument);
    int32_t runSet(int32_t command, void* argument);
    int32_t listPresentSources(std::vector<std::string>** list);
    int32_t readCorrelation(CorrelationRecord& record);
    int32_t listEntryNames(std::vector<std::string>& names);
    int32_t listWritableSources(std::vector<std::string>& list) const;
    int32_t writeCorrelation(CorrelationRecord& record);
    int32_t sourcePath(std::string& source) const;
    int32_t canWriteQuietly(const CorrelationRecord& record) const;
    std::string fileName() const;

    LmFileAccess* m_file;
    std::string m_formatName;
    std::string m_imagePath;
    std::string m_resourcePath;
    std::string m_worldPath;
    int32_t m_option256 = 0;
    int32_t m_option257 = 0;
    int32_t m_hasGeoTiffTags = 0;
    int32_t m_hasPrivateDirectory = 0;
    std::vector<BoundaryEntry> m_boundaries;
    std::vector<std::string> m_sources;
};

/// The plug-in's file service. It recognises no image files of its own: its probe answers the
/// service level of the format name it is given.
class CorrelationAnalyzer : public LmFileAnalyzer {
public:
    /// 2 for "Correlation"; 0 for null or any other name.
    virtual int32_t serviceLevel(const char* serviceName) const;
    /// A new context over the image's file access; null when memory runs out.
    virtual CorrelationContext* newContext(LmFileAccess* file) const;
    virtual CorrelationContext* newSecondContext(LmFileAccess* file) const;
    /// 65001 appends the three source names to the std::vector<std::string> and answers 1.
    virtual int32_t command(int32_t command, void* argument) const;

    int32_t probe(LmFileAccess* file, const char* formatName) override;
    const char* formatName() const override { return kCorrelationService; }
    const char* vendor() const override;
    const char* description() const override;
    const char* notice() const override;
};

}  // namespace palcorr
