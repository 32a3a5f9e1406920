#pragma once

// The seed corpora of the fuzz targets, each file made by our own writers: one folder a target,
// named as the target without its "fuzz_".

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

class Seeds {
public:
    explicit Seeds(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    void add(const std::string& target, const std::string& name, const std::string& content) {
        if (content.empty()) {
            std::fprintf(stderr, "fuzz_seeds: no seed %s for %s\n", name.c_str(), target.c_str());
            m_isWhole = false;
            return;
        }
        const std::filesystem::path folder = m_folder / target;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << content;
    }

    void addFile(const std::string& target, const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        add(target, file.filename().string(), {std::istreambuf_iterator<char>(in), {}});
    }

    bool isWhole() const { return m_isWhole; }

private:
    std::filesystem::path m_folder;
    bool m_isWhole = true;
};

/// The bytes of a file; empty if it cannot be read.
std::string contentOf(const std::filesystem::path& path);

/// Images, the side files that place them, solids and DDE transactions.
void addImageSeeds(Seeds& seeds, const std::filesystem::path& scratch);
/// Drawings of every kind, shape fonts and handle indexes; with the samples folder, the sample
/// drawings, plot, slide and DWF file too.
void addDrawingSeeds(Seeds& seeds, const std::filesystem::path& scratch,
                     const std::filesystem::path& samples);
/// Text and binary DXF drawings of release 12 and 14 whose entities take the reader's direct
/// roads.
void addDxfRoadSeeds(Seeds& seeds);

}  // namespace fuzz
