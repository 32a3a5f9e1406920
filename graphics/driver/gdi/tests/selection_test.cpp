/*
 * Tests GDI_Selection over ordered pairs of small changes to a canvas::DrawState. A selection is
 * made from a state that holds the first change, and the second change is then laid on top of that
 * state. `is_of` must answer as a comparison with a newly made selection does, and `take_from`
 * must bring the old selection to equal the new one.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "graphics/driver/gdi/context_state.h"

namespace {

TEST(GDI_Selection, IsOfAStateAndTakesFromItAsOneMadeOfThatStateDoes) {
    using Change = std::function<void(canvas::DrawState&)>;
    // The entry that changes nothing lets the pairs include the default state and a second step
    // that leaves the state alone.
    const Change changes[] = {
        [](canvas::DrawState&) {},
        [](canvas::DrawState& state) { state.pen.color = canvas::rgb(1, 2, 3); },
        [](canvas::DrawState& state) { state.pen.width = 3; },
        [](canvas::DrawState& state) { state.pen.style = canvas::PenStyle::Dash; },
        [](canvas::DrawState& state) { state.pen.cap = canvas::PenCap::Flat; },
        [](canvas::DrawState& state) { state.pen.join = canvas::PenJoin::Miter; },
        [](canvas::DrawState& state) { state.brush.color = canvas::rgb(9, 8, 7); },
        [](canvas::DrawState& state) { state.brush = canvas::Brush::none(); },
        [](canvas::DrawState& state) { state.brush.pattern[7] = 1; },
        [](canvas::DrawState& state) { state.mix = canvas::Mix::Xor; },
        [](canvas::DrawState& state) { state.backgroundColor = canvas::kBlack; },
        [](canvas::DrawState& state) { state.isBackgroundOpaque = true; },
        [](canvas::DrawState& state) { state.textColor = canvas::kWhite; },
        [](canvas::DrawState& state) {
            state.clip = canvas::Rect{0, 0, 10, 10};
        },
        [](canvas::DrawState& state) {
            // Differs from the clip above in one number, so a comparison that overlooks that edge
            // fails on this pair.
            state.clip = canvas::Rect{0, 0, 10, 11};
        },
        [](canvas::DrawState& state) { state.transform.m11 = 2; },
        [](canvas::DrawState& state) { state.transform.m12 = 0.5; },
        [](canvas::DrawState& state) { state.transform.m21 = -0.0; },
        [](canvas::DrawState& state) { state.transform.m22 = -1; },
        [](canvas::DrawState& state) { state.transform.dx = 4; },
        [](canvas::DrawState& state) { state.transform.dy = NAN; },
        // What a selection does not hold.
        [](canvas::DrawState& state) { state.fillRule = canvas::FillRule::Winding; },
        [](canvas::DrawState& state) { state.characterExtra = 2; },
        [](canvas::DrawState& state) {
            state.position = {5, 6};
        },
    };
    for (std::size_t first = 0; first < std::size(changes); ++first) {
        canvas::DrawState base;
        changes[first](base);
        const GDI_Selection made = GDI_Selection::of(base);
        for (std::size_t second = 0; second < std::size(changes); ++second) {
            canvas::DrawState state = base;
            changes[second](state);
            // Agreement is expected, not a fixed answer: where the changed field is one that a
            // selection leaves out, both sides can be true.
            EXPECT_EQ(made.is_of(state), GDI_Selection::of(state) == made)
                << first << " " << second;
            GDI_Selection taken = made;
            taken.take_from(state);
            const GDI_Selection expected = GDI_Selection::of(state);
            // Not a number is not equal to itself, so it is checked on its own.
            const bool holdsNaN = std::isnan(state.transform.dy);
            EXPECT_TRUE(taken == expected || holdsNaN) << first << " " << second;
            // For a state with such an offset the check above passes whatever `taken` holds, so
            // this one shows that the offset was carried over.
            EXPECT_EQ(std::isnan(taken.transform.dy), holdsNaN);
            // Negative zero equals zero, so the equality above would not notice an m21 that kept
            // its old sign.
            EXPECT_EQ(std::signbit(taken.transform.m21), std::signbit(state.transform.m21));
        }
    }
}

}  // namespace
