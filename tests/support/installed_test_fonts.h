#pragma once

// Fonts of the tests' own making, installed for the program's whole run before its first test,
// so that a test sees them whether it runs alone or after others. Include it in one source of a
// program that links fontconfig.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/true_type_font.h"

namespace test {

class InstalledTestFonts : public testing::Environment {
public:
    explicit InstalledTestFonts(std::initializer_list<TrueTypeFontDesign> fonts) : m_fonts(fonts) {}

    void SetUp() override {
        if (m_folder) return;
        m_folder = std::make_unique<ScratchFolder>();
        for (const TrueTypeFontDesign& font : m_fonts) {
            const std::string path = m_folder->write(font.family + ".ttf", trueTypeFont(font));
            ASSERT_TRUE(
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())))
                << path;
        }
    }

private:
    std::vector<TrueTypeFontDesign> m_fonts;
    std::unique_ptr<ScratchFolder> m_folder;
};

}  // namespace test
