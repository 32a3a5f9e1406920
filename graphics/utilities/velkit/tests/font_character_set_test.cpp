/*
 * Checks that a font engine lists and finds fonts by the character set that each font's tables
 * declare. Two made-up families are installed before the tests run, one a symbol font and one not,
 * so that both answers can occur. The fixture's helpers walk the engine's list and build search
 * descriptors, and the tests compare what the list gives with what a search gives. The last test
 * uses the plain family to check design metrics instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/utilities/velkit/tests/window_stack.h"
#include "tests/support/installed_test_fonts.h"

namespace {

constexpr int kAnsi = 0;
constexpr int kSymbol = 2;
const std::string kSymbolFamily = "Brisca Test Symbol";
const std::string kPlainFamily = "Brisca Test Plain";

// The initializer runs before main, so the environment is registered by the time the tests start.
// It reads the two family names, which have to stay above it: objects of one source file are
// initialized in the order of their definitions.
[[maybe_unused]] testing::Environment* const kFonts =
    testing::AddGlobalTestEnvironment(new test::InstalledTestFonts({
        {.family = kSymbolFamily, .isSymbol = true},
        {.family = kPlainFamily, .ascent = 900, .typographicAscent = 700},
    }));

class FontCharacterSet : public testing::Test {
protected:
    // The position starts null and carries the place in the list from one call to the next. An
    // empty font means that no listed family has this exact name, so callers assert on the result
    // before reading its descriptor.
    VL_Font listed(const std::string& family) {
        void* position = nullptr;
        for (VL_Font font = engine->first_font(position); font;
             font = engine->next_font(position)) {
            if (font->descriptor.name.str() == family) return font;
        }
        return {};
    }

    // A member counts in a search when its bit is in set_fields, so the name's bit is added along
    // with the name. Without a name the character set is the one criterion.
    static VL_Font_Descriptor asking_for(int character_set, const char* name = nullptr) {
        VL_Font_Descriptor wanted;
        wanted.character_set = character_set;
        wanted.set_fields = VL_Font_Descriptor::character_set_field;
        if (name) {
            wanted.name = name;
            wanted.set_fields |= VL_Font_Descriptor::name_field;
        }
        return wanted;
    }

    Window_Stack stack{100, 100};
    VL_Font_Engine engine = VD_Create_Font_Engine(stack.module("fontwin5.vpk").data, stack.top);
};

TEST_F(FontCharacterSet, TheFontsAreListedWithTheCharacterSetOfTheirCharacterMaps) {
    const VL_Font symbol = listed(kSymbolFamily);
    const VL_Font plain = listed(kPlainFamily);
    ASSERT_TRUE(symbol);
    ASSERT_TRUE(plain);
    EXPECT_EQ(symbol->descriptor.character_set, kSymbol);
    EXPECT_EQ(plain->descriptor.character_set, kAnsi);
    EXPECT_TRUE(symbol->descriptor.set_fields & VL_Font_Descriptor::character_set_field);
}

TEST_F(FontCharacterSet, ADescriptorFindsAFontOfTheCharacterSetThatItAsksFor) {
    // Each set is asked for alone and then with a family that matches nothing, where the character
    // set has to decide.
    const struct {
        int character_set;
        const char* name;
        int found_set;
    } cases[] = {
        {kSymbol, nullptr, kSymbol},
        {kSymbol, "No Such Family", kSymbol},
        {kAnsi, nullptr, kAnsi},
        {kAnsi, "No Such Family", kAnsi},
    };
    for (const auto& [character_set, name, found_set] : cases) {
        const VL_Font found = engine->find_font(asking_for(character_set, name));
        ASSERT_TRUE(found) << character_set;
        EXPECT_EQ(found->descriptor.character_set, found_set) << character_set << " " << name;
        const bool is_symbol_font = found->descriptor.name.str() == kSymbolFamily;
        EXPECT_EQ(is_symbol_font, character_set == kSymbol) << found->descriptor.name.str();
    }
}

TEST_F(FontCharacterSet, TheListedFontIsTheOneFoundAndTheRealisedOneKeepsItsSet) {
    // Found by name, the symbol font is the listed one; at a size, it is realised anew with the
    // character set that its tables give.
    VL_Font_Descriptor by_name;
    by_name.name = kSymbolFamily.c_str();
    by_name.set_fields = VL_Font_Descriptor::name_field;
    // Comparing the data pointers shows that both roads lead to the same font object, which equal
    // descriptors would not prove.
    EXPECT_EQ(engine->find_font(by_name).data, listed(kSymbolFamily).data);

    VL_Font_Descriptor sized = asking_for(kSymbol, kSymbolFamily.c_str());
    sized.size = 30;
    sized.set_fields |= VL_Font_Descriptor::size_field;
    const VL_Font realised = engine->find_font(sized);
    ASSERT_TRUE(realised);
    EXPECT_EQ(realised->descriptor.name.str(), kSymbolFamily);
    EXPECT_EQ(realised->descriptor.character_set, kSymbol);
}

TEST_F(FontCharacterSet, DesignMetricsTakeTheWholeAscentAndTheEmSquare) {
    VL_Font_Descriptor plain;
    plain.name = kPlainFamily.c_str();
    plain.set_fields = VL_Font_Descriptor::name_field;
    stack.rendition.modify_text().font = engine->find_font(plain);
    VL_Font_Metrics metrics;
    engine->get_font_design_metrics(stack.rendition, &metrics);
    EXPECT_EQ(metrics.em_square, 1000);
    // The plain font has an ascent of 900 and a typographic ascent of 700, so 900 tells which of
    // the two was taken.
    EXPECT_EQ(metrics.ascent, 900);
}

}  // namespace
