/*
 * Drives the print dialogs as a user would and checks what they show and what they leave in the
 * application's print and pen options. A test presets the options, runs a menu command with a
 * function that works the dialog, and reads the options afterwards. Where one dialog opens
 * another, the steps are chosen by window title. Questions and error messages do not stop a test:
 * the fixture answers them with a preset reply and collects their texts.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QTreeWidget>
#include <algorithm>

#include "viewer/docview/dialogs/color_buttons.h"
#include "viewer/docview/dialogs/pen_dialog.h"
#include "viewer/resources/text/printing.h"
#include "viewer/shell/tests/viewer_fixture.h"

namespace test {
namespace {

using PrintDialogs = ShellTest;

/// Runs each dialog that opens by its title.
desktop::DialogDriver byTitle(std::map<QString, std::function<void(QDialog&)>> steps) {
    // The driver owns the steps, so it can outlive the map it was given. A dialog whose title has
    // no step is left untouched.
    return [steps = std::move(steps)](QDialog& dialog) {
        const auto step = steps.find(dialog.windowTitle());
        if (step != steps.end()) step->second(dialog);
    };
}

/// As the user types, replacing what the field held.
void typeInto(QLineEdit& field, const QString& text) {
    // With everything selected, the first key replaces the old text. Key events also make the
    // field report an edit by the user, which setText does not.
    field.selectAll();
    QTest::keyClicks(&field, text);
}

QTreeWidget& penList(const QDialog& dialog) {
    // The dialog must contain a tree widget, since the result of the search is dereferenced
    // unchecked.
    return *dialog.findChild<QTreeWidget*>();
}

QString lineOf(const QTreeWidget& list, int colorNumber) {
    // Colour numbers start at 1 and rows at 0, so colour 3 is row 2. An empty column shows up as
    // two tabs in a row, as in "1\t\tSolid\t0.010000".
    const QTreeWidgetItem& item = *list.topLevelItem(colorNumber - 1);
    QStringList columns;
    for (int column = 0; column < list.columnCount(); ++column) columns << item.text(column);
    return columns.join('\t');
}

TEST_F(PrintDialogs, WithoutAViewOnlyTheViewExtentsAndWindowCanBeChosen) {
    // Preset so that the window's button is the one checked when the dialog opens, and the later
    // change to the extents is a real one.
    app->m_printOptions.m_nArea = kPrintWindow;
    EXPECT_TRUE(run(cmd::kPrintArea, [](QDialog& dialog) {
        EXPECT_FALSE(control(dialog, "A named view:").isEnabled());
        EXPECT_FALSE(control(dialog, "To scale:").isEnabled());
        EXPECT_TRUE(control(dialog, "The window").isChecked());
        click(dialog, "The drawing's extents");
        click(dialog, "OK");
    }));
    EXPECT_EQ(app->m_printOptions.m_nArea, kPrintExtents);
    EXPECT_EQ(app->m_printOptions.m_strViewName, "");
}

TEST_F(PrintDialogs, ANegativeScaleKeepsThePrintAreaOpen) {
    run(cmd::kPrintArea, [this](QDialog& dialog) {
        // A refused value keeps the dialog open after OK and gives one message, so the same dialog
        // can go on with valid input.
        control<QLineEdit>(dialog, "Drawing units:").setText("-2");
        click(dialog, "OK");
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The drawing units must be at least 0.");
        // The comma works as a decimal mark: "2,5" is stored as 2.5.
        control<QLineEdit>(dialog, "Drawing units:").setText("2,5");
        // Zero passes because the limit is at least 0. Code that uses the scale has to expect a
        // zero denominator.
        control<QLineEdit>(dialog, "Paper units:").setText("0");
        click(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(app->m_printOptions.m_fScaleNumerator, 2.5f);
    EXPECT_EQ(app->m_printOptions.m_fScaleDenominator, 0.0f);
}

TEST_F(PrintDialogs, PageLayoutUnitsGoBackAndForthAndAreStored) {
    CPrintOptGroup& options = app->m_printOptions;
    // A zero margin is the edge case of the conversion: it must read "0" in either unit and be
    // stored as exactly 0.
    options.m_fTopMargin = 0;
    run(cmd::kPrintArea,
        byTitle({
            {"Print Area",
             [](QDialog& dialog) {
                 // Opens the second dialog, which the driver hands to the "Page Layout" step; OK
                 // then closes this one.
                 click(dialog, "Page Layout...");
                 click(dialog, "OK");
             }},
            {"Page Layout",
             [](QDialog& dialog) {
                 auto& left = control<QLineEdit>(dialog, "Left margin:");
                 auto& top = control<QLineEdit>(dialog, "Top margin:");
                 // Changing the unit rewrites the fields: 0.5 inches become 12.7 and 7 inches
                 // become 177.8. Going back must give 0.5 again, without a rounding trace.
                 click(dialog, "Millimetres");
                 EXPECT_EQ(left.text(), "12.7");
                 EXPECT_EQ(top.text(), "0");
                 EXPECT_EQ(control<QLineEdit>(dialog, "Width:").text(), "177.8");
                 click(dialog, "Inches");
                 EXPECT_EQ(left.text(), "0.5");
                 click(dialog, "Millimetres");
                 control<QLineEdit>(dialog, "Lower stamp:").setText("%FILE%");
                 auto& frame = control<QCheckBox>(dialog, "Frame: a line around the printed area");
                 EXPECT_TRUE(frame.isChecked()) << "a frame is printed at first";
                 EXPECT_TRUE(control<QCheckBox>(dialog,
                                                "Shadow: a dark edge right of and below the "
                                                "frame")
                                 .isChecked());
                 const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
                 EXPECT_TRUE(std::ranges::any_of(labels, [](QLabel* label) {
                     return label->text() == text::kPagesStandUpright;
                 })) << "the dialog says which way the page lies";
                 // The frame starts checked, so this click turns it off, and m_nFrame ends as 0.
                 click(dialog, "Frame: a line around the printed area");
                 click(dialog, "OK");
             }},
        }));
    // Lengths are stored in the unit chosen last, not converted to inches: the height of 9 inches
    // is kept as 228.6 together with the millimetre flag.
    EXPECT_EQ(options.m_nMillimetres, 1);
    EXPECT_NEAR(options.m_fLeftMargin, 12.7f, 1e-4);
    EXPECT_NEAR(options.m_fHeight, 228.6f, 1e-3);
    EXPECT_EQ(options.m_fTopMargin, 0.0f);
    EXPECT_EQ(options.m_strLowerStamp, "%FILE%");
    EXPECT_EQ(options.m_nFrame, 0);
}

/// The label that says whether the printed area fits the page, or null when none says so.
const QLabel* pageFitLabel(const QDialog& dialog) {
    // Tests isHidden rather than isVisible, which would also depend on whether the dialog itself
    // is shown. A hidden label may still hold the sentence and must not count. The dialog owns the
    // label, so the pointer is good only while the dialog exists.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isHidden() && label->text().startsWith("The printed area ends")) return label;
    }
    return nullptr;
}

TEST_F(PrintDialogs, PageLayoutSaysWhenThePrintedAreaRunsPastTheTurnedPage) {
    // A4 with a quarter inch that the printer cannot reach on every side: 7.77 by 11.19 inches
    // upright, 11.19 by 7.77 on its side.
    constexpr double kUnprintedInches = 0.25;
    const QMarginsF unprinted(kUnprintedInches, kUnprintedInches, kUnprintedInches,
                              kUnprintedInches);
    app->printer().setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, unprinted, QPageLayout::Inch));
    struct Case {
        int landscape;
        const char* height;
        const char* says;
    };
    // With margins of 0.5 and 1 inch and a width of 7, a height of 9 ends at 7.5 by 10. That fits
    // the upright 7.77 by 11.19 but not the turned 11.19 by 7.77. A height of 6.5 ends at 7.5,
    // which fits again.
    const Case cases[] = {
        {0, "9", nullptr},
        {1, "9",
         "ends 7.5 by 10 inches from the page's corner, and this page prints only 11.19 "
         "by 7.77 inches"},
        {1, "6.5", nullptr},
    };
    for (const Case& item : cases) {
        app->m_printOptions.m_nLandscape = item.landscape;
        run(cmd::kPrintArea,
            byTitle({
                {"Print Area",
                 [](QDialog& dialog) {
                     click(dialog, "Page Layout...");
                     // Both dialogs are cancelled, so that a typed height or a changed unit does
                     // not reach the next case.
                     click(dialog, "Cancel");
                 }},
                {"Page Layout",
                 [&item](QDialog& dialog) {
                     typeInto(control<QLineEdit>(dialog, "Height:"), item.height);
                     const QLabel* label = pageFitLabel(dialog);
                     if (!item.says) {
                         EXPECT_EQ(label, nullptr) << item.landscape << " " << item.height;
                     } else {
                         ASSERT_NE(label, nullptr) << item.height;
                         EXPECT_TRUE(label->text().contains(item.says))
                             << label->text().toStdString();
                         // The label found before must follow the unit in place: 7.5 and 10 inches
                         // become 190.5 and 254 mm, and the page's 11.19 by 7.77 becomes 284.23 by
                         // 197.36.
                         click(dialog, "Millimetres");
                         EXPECT_TRUE(label->text().contains("ends 190.5 by 254 mm"))
                             << label->text().toStdString();
                         EXPECT_TRUE(label->text().contains("284.23 by 197.36 mm"))
                             << label->text().toStdString();
                     }
                     click(dialog, "Cancel");
                 }},
            }));
    }
}

TEST_F(PrintDialogs, PensApplyToEverySelectedColourAndAskWhenLeftUnapplied) {
    // The reply to the question that comes when OK is clicked with a change not yet applied.
    answer = platform::Answer::Yes;
    app->m_printOptions.m_nColorMode = kPrintDrawingColors;
    run(cmd::kPrintArea, byTitle({
                             {"Print Area",
                              [](QDialog& dialog) {
                                  click(dialog, "Pens and Colours...");
                                  click(dialog, "OK");
                              }},
                             {"Pens and Colours",
                              [](QDialog& dialog) {
                                  QTreeWidget& list = penList(dialog);
                                  EXPECT_EQ(list.topLevelItemCount(), 255);
                                  EXPECT_EQ(lineOf(list, 1), "1\t\tSolid\t0.010000");
                                  EXPECT_FALSE(control(dialog, "Choose...").isEnabled());
                                  // Rows 1 and 2 are colours 2 and 3. They join the selection: the
                                  // check of entry 1 at the end holds only if the row of colour 1
                                  // was already selected when the dialog opened.
                                  list.topLevelItem(1)->setSelected(true);
                                  list.topLevelItem(2)->setSelected(true);
                                  typeInto(control<QLineEdit>(dialog, "Width (in.):"), "0.5");
                                  click(dialog, "Apply");
                                  EXPECT_EQ(lineOf(list, 3), "3\t\tSolid\t0.500000");
                                  // The pen column is blank while the drawing's colours are used,
                                  // and fills in once the pens' colours are chosen.
                                  click(dialog, "The pens' colours");
                                  EXPECT_EQ(lineOf(list, 3), "3\t3\tSolid\t0.500000");
                                  list.clearSelection();
                                  list.topLevelItem(9)->setSelected(true);
                                  // No Apply follows, so OK finds a pending change and asks. Row 9
                                  // is colour 10, which is checked as entry 10 below.
                                  typeInto(control<QLineEdit>(dialog, "Pen:"), "12");
                                  click(dialog, "OK");
                              }},
                         }));
    // Entries are indexed by colour number, not by row. Entry 4 was never selected and keeps the
    // first width of 0.01.
    const CPenOptGroup& pens = app->m_pens;
    EXPECT_FLOAT_EQ(pens.m_entries[1].m_fWidth, 0.5f);
    EXPECT_FLOAT_EQ(pens.m_entries[2].m_fWidth, 0.5f);
    EXPECT_FLOAT_EQ(pens.m_entries[3].m_fWidth, 0.5f);
    EXPECT_FLOAT_EQ(pens.m_entries[4].m_fWidth, 0.01f);
    // The question whether to apply the last change was answered yes.
    EXPECT_EQ(pens.m_entries[10].m_nPen, 12);
    EXPECT_EQ(app->m_printOptions.m_nColorMode, kPrintPenColors);
    // The one message is the question itself; applying with the button asked nothing.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(PrintDialogs, PenLinesShowWidthsInTheUnitOfTheLayout) {
    CPenEntry pen;
    pen.m_nIndex = 5;
    pen.m_nPen = 9;
    pen.m_nLineStyle = 2;
    pen.m_fWidth = 0.5f;
    // The width is held in inches and converted for display only: 0.5 * 25.4 = 12.7. The pen
    // number appears in the pens' colours mode and stays blank when printing in one colour.
    EXPECT_EQ(CPenAssignDlg::PenLine(pen, kPrintPenColors, false), "5\t9\tDotted\t0.500000");
    EXPECT_EQ(CPenAssignDlg::PenLine(pen, kPrintOneColor, true), "5\t\tDotted\t12.700000");
}

TEST_F(PrintDialogs, TheColourGridNamesTheCellThatIsClicked) {
    CColorGridButton grid;
    grid.SetGrid(16, 16);
    // Cells are 10 pixels wide and high, so the click at (35, 151) means column 3, row 15.
    grid.resize(160, 160);
    std::vector<std::pair<int, int>> cells;
    grid.SetCellHandler([&](int column, int row) { cells.emplace_back(column, row); });
    QTest::mouseClick(&grid, Qt::LeftButton, {}, {35, 151});
    QTest::mouseClick(&grid, Qt::LeftButton, {}, {1, 1});
    // At x 165 this would be column 16, past the last one, so the handler must not be called.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, {165, 20});
    const std::vector<std::pair<int, int>> expected = {{3, 15}, {0, 0}};
    EXPECT_EQ(cells, expected);
}

}  // namespace
}  // namespace test
