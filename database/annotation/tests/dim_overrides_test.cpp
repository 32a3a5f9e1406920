/*
 * Writes changed dimension variables into extended data, reads them back, and compares the items
 * with a short text form. The variables belong to the drawing's legacy context, so setting one
 * changes what the writer sees. Two plain tests cover the checks on arrowhead names and the table
 * of variable descriptors.
 */
#include "database/annotation/dim_overrides.h"
#include "database/annotation/dim_style_data.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/xdata_cursor.h"
#include "database/tables/tests/new_drawing.h"

namespace {

class DimOverrides : public NewDrawing {
protected:
    /// The extended data in short: texts and integers by their value, the rest by their group.
    std::string items() {
        resbuf* head = nullptr;
        xdList(cursor).toResBufs(head);
        const KxDbResBufChain chain(head);
        std::string text;
        for (const resbuf* item = head; item; item = item->next) {
            // A 1070 item shows its number and a text shows itself. Other items show only their
            // group, so a real reads as "1040" whatever its value.
            const int number = item->code == 1070 ? item->value.int16 : item->code;
            text += (item->code <= 1002 ? item->text() : std::to_string(number)) + " ";
        }
        return text;
    }

    void append(int code, const char* text) {
        KxDbResBufBuilder item;
        item.append(code).setText(text);
        ASSERT_EQ(xdList(cursor).appendNamedItem(*item.head()), Ozra::eOk);
    }

    KxDbLegacyContext& context = *db.imp()->legacyContext();
    KxDbLegacyDimVars& variables = kxdbLegacyStateOf(context).dimVars;
    KxDbXdCursor cursor;
};

TEST_F(DimOverrides, DifferencesAreWrittenBackwardsAndAppliedAgain) {
    // Gives text style index 1 a record to refer to.
    addRecord<KxDbTextStyleTableRecord>(db.textStyleTableId(), "notes");
    variables.dimasz = 0.25;
    // So small a change counts as none: neither dimtxt nor the zero dimscale turns up in the
    // expected items.
    variables.dimtxt *= 1 + 1e-13;
    variables.dimscale = 0;
    variables.dimtad = 1;
    variables.dimclrd = KxCmColor(3);
    variables.dimpost = "mm";
    variables.textStyleIndex = 1;
    kxdbSetDimOverrideXdata(context, 0, &cursor);
    EXPECT_EQ(items(), "OZRA DSTYLE { 340 1005 77 1 3 mm 176 3 41 1040 } ");

    // Resets the variables, so that the values checked below must come from the extended data.
    kxdbInitDimVars(context);
    kxdbApplyDimOverrides(context, 0, &cursor);
    EXPECT_EQ(
        std::tuple(variables.dimasz, variables.dimtad, variables.dimpost, variables.textStyleIndex),
        std::tuple(0.25, 1, "mm", 1));
}

TEST_F(DimOverrides, OtherDataStaysAndAnOldBlockIsEmptied) {
    addRecord<KxDbRegAppTableRecord>(db.regAppTableId(), "other");
    append(1001, "OZRA");
    append(1000, "before");
    // Nothing differs yet, so no DSTYLE block is added.
    kxdbSetDimOverrideXdata(context, 0, &cursor);
    EXPECT_EQ(items(), "OZRA before ");

    append(1001, "OTHER");
    append(1000, "after");
    variables.dimzin = 8;
    kxdbSetDimOverrideXdata(context, 0, &cursor);
    // The block joins the list of OZRA, ahead of the next application's name.
    EXPECT_EQ(items(), "OZRA before DSTYLE { 78 8 } OTHER after ");

    variables.dimzin = 0;
    kxdbSetDimOverrideXdata(context, 0, &cursor);
    // With the difference gone, the block that already exists is emptied but its braces stay.
    EXPECT_EQ(items(), "OZRA before DSTYLE { } OTHER after ");
}

TEST_F(DimOverrides, AValueThatDoesNotFitIsCutOrIgnored) {
    const KxDbDimOverride overrides[] = {
        {0, 3, std::string(200, 'x')}, {0, 41, "text"}, {0, 99, 1}};
    kxdbWriteDimOverrides(context, &cursor, overrides);
    kxdbApplyDimOverrides(context, 0, &cursor);
    // Of the 200 characters 120 arrive. The text given for 41 leaves dimasz at its 0.18, and code
    // 99 does no harm.
    EXPECT_EQ(variables.dimpost.size(), 120u);
    EXPECT_EQ(variables.dimasz, 0.18);
}

TEST(DimStyleData, ArrowheadNamesAreUpperCaseSymbolNames) {
    KxDbDimStyleData data;
    // A symbol name has at most 31 characters, far below the room that the variable has.
    const std::string longest(31, 'k');
    const std::string tooLong(32, 'k');
    // The cases run in order on one object, so a refused name must leave the value before it:
    // "a|b" still finds DOT. Both "." and "none" are accepted and store an empty name.
    const struct {
        const char* name;
        Ozra::ErrorStatus status;
        std::string stored;
    } cases[] = {
        {"closed", Ozra::eOk, "CLOSED"},
        {".", Ozra::eOk, ""},
        {"none", Ozra::eOk, ""},
        {"a b", Ozra::eInvalidInput, ""},
        {"dot", Ozra::eOk, "DOT"},
        {"a|b", Ozra::eInvalidInput, "DOT"},
        {longest.c_str(), Ozra::eOk, std::string(31, 'K')},
        {tooLong.c_str(), Ozra::eInvalidInput, std::string(31, 'K')},
    };
    for (const auto& [name, status, stored] : cases) {
        EXPECT_EQ(data.setDimblk1(name), status) << name;
        EXPECT_EQ(data.dimblk1, stored) << name;
    }
}

TEST(DimVarDescriptors, TheMessageFileNamesThemInTheirOrder) {
    // The descriptors are asked for only after the table has loaded.
    ASSERT_EQ(kxdbLoadDimVarTable(), 0);
    int withField = 0;
    for (int index = 0; index < kDimVarCount; ++index) {
        const KxDbDimVarDescriptor& variable = *kxdbDimVarDescriptor(index);
        // Counts a variable only if its loaded name equals its field's name, so names out of step
        // with the fields would lower the sum.
        withField += variable.field && variable.name == variable.field->name;
    }
    EXPECT_EQ(withField, 54);
    EXPECT_EQ(kxdbDimVarDescriptor(kDimVarCount), nullptr);
}

}  // namespace
