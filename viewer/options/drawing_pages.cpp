/*
 * Builds the option pages for display, solids, units, loading and the display list. Each page
 * binds its controls to fields of its own copy of a group, or to plain members where the stored
 * form does not suit a control; those members are written back by a function given to onLeaving.
 * Display, units and loading share one group type, so the latter two have a copyTo that moves only
 * their own fields into a common result.
 */
#include "viewer/options/drawing_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "viewengine/include/view.h"
#include "viewer/options/font_map_dialogs.h"

namespace {

constexpr int kFillOn = 2;
constexpr int kMinCircleSegments = 4;
constexpr int kMaxCircleSegments = 99;
constexpr int kMaxIsolines = 128;
constexpr int kMaxSolidResolution = 3000;
constexpr int kMaxDecimalPlaces = 8;
constexpr int kMaxDenominator = 256;
// Has to be a power of two up to kMaxDenominator, because showUnits falls back on finding it in
// the list of fractions.
constexpr int kUsualDenominator = 4;

enum SolidMode { kIsolines, kFacets };
// The values are stored in m_nUnitsMode and serve as button ids. The formats with fractions have
// to stay last, since updateControls tests for them with >= kArchitectural.
enum UnitsFormat { kDrawingsOwn, kScientific, kDecimal, kEngineering, kArchitectural, kFractional };

/// Toward zero; a value that no whole number holds gives the nearest one that does.
int truncated(float value) {
    // NaN compares false with both limits below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(value)) return 0;
    // The largest int, 2147483647, has no exact float and rounds up to 2147483648. That value no
    // longer fits an int, so the test below needs >= and not >.
    constexpr auto kLargest = static_cast<float>(std::numeric_limits<int>::max());
    constexpr auto kSmallest = static_cast<float>(std::numeric_limits<int>::min());
    if (value >= kLargest) return std::numeric_limits<int>::max();
    if (value <= kSmallest) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A stored value outside the range moves to the nearer end, and both ends have a radio button, so
// one can be shown as chosen.
int shownAttributeMode(int stored) {
    return std::clamp<int>(stored, VIEW_ATTRIBUTES_NONE, VIEW_ATTRIBUTES_NORMAL);
}

}  // namespace

// m_given keeps the group as it came in, before the attribute mode is clamped, for changesPicture
// to compare with.
CDwgOptPage::CDwgOptPage(const CDwgOptGroup& group) : GroupPage("Display", group), m_given(group) {
    m_group.m_nDwgControl1 = shownAttributeMode(group.m_nDwgControl1);
    addCheck("&Fill solids, traces and wide polylines", m_group.m_nViewControl2, kFillOn);
    addCheck("Draw &line types", m_group.m_nViewControl1);
    addCheck("Draw &polylines with their widths", m_group.m_nViewControl3, VIEW_WIDTHS_ON);
    addRadios("Attributes of blocks", m_group.m_nDwgControl1,
              {{"As the &drawing says", VIEW_ATTRIBUTES_NORMAL},
               {"Show &all", VIEW_ATTRIBUTES_ALL},
               {"Show &none", VIEW_ATTRIBUTES_NONE}});
    addNumber("&Segments of a circle:", m_group.m_nViewControl0, kMinCircleSegments,
              kMaxCircleSegments);

    auto* fonts = new QPushButton("&Replacements...");
    fonts->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(fonts, &QPushButton::clicked, [this] { CFontMapDlg(this).DoModal(); });
    form().addRow("Fonts:", fonts);
    addMakeDefault(m_group);
}

// Compares with the group that the page was built from, not with the one passed in.
bool CDwgOptPage::changesPicture(const CDwgOptGroup&) const {
    return m_group != m_given;
}

// The resolution is stored as a float but edited as a whole number, so m_resolution stands between
// the two: 2.5 is shown as 2, and leaving the page stores 2.0.
C3DSolidOptPage::C3DSolidOptPage(const C3DSolidOptGroup& group)
    : GroupPage("3D Solids", group), m_resolution(truncated(group.m_fSolidResolution)) {
    QButtonGroup* modes = addRadios("Draw solids and bodies as", m_group.m_nSolidMode,
                                    {{"&Isolines", kIsolines}, {"&Facets", kFacets}});
    QLineEdit* isolines = addNumber("&Number of isolines:", m_group.m_nIsolines, 1, kMaxIsolines);
    QLineEdit* resolution = addNumber("Facet &resolution:", m_resolution, 1, kMaxSolidResolution);
    addCheck("Fi&ll the faces", m_group.m_nSolidSwitch);
    addRadios("Draw regions as", m_group.m_nSolidMode2,
              {{"&Outlines", kIsolines}, {"Fac&ets", kFacets}});
    addMakeDefault(m_group);
    onLeaving([this] { m_group.m_fSolidResolution = static_cast<float>(m_resolution); });

    // Captures by value, because the pointers are locals of the constructor while the connection
    // lives on. Isolines and facets each use one of the two numbers, so only the one that counts
    // can be edited.
    const auto enableNumbers = [=] {
        isolines->setEnabled(modes->checkedId() == kIsolines);
        resolution->setEnabled(modes->checkedId() == kFacets);
    };
    connect(modes, &QButtonGroup::idToggled, enableNumbers);
    // The signal comes only when the choice changes, so the first state is set here.
    enableNumbers();
}

CUnitsOptPage::CUnitsOptPage(const CDwgOptGroup& group)
    : GroupPage("Units", group), m_usesDrawingUnits(group.m_nUnitsMode == kDrawingsOwn) {
    std::vector<Choice> fractions;
    // Doubling from 1 to 256 gives nine choices, 1/1 to 1/256.
    for (int denominator = 1; denominator <= kMaxDenominator; denominator *= 2) {
        fractions.push_back({"1/" + QString::number(denominator), denominator});
    }
    m_drawingUnitsBox = addCheck("&Use the drawing's own units", m_usesDrawingUnits);
    m_formats = addRadios("Format of lengths", m_format,
                          {{"&Scientific (1.55E+01)", kScientific},
                           {"&Decimal (15.50)", kDecimal},
                           {"&Engineering (1'-3.50\")", kEngineering},
                           {"&Architectural (1'-3 1/2\")", kArchitectural},
                           {"&Fractional (15 1/2)", kFractional}});
    m_decimals = addNumber("Decimal &places:", m_decimalPlaces, 0, kMaxDecimalPlaces);
    m_fractions = addList("S&mallest fraction:", m_denominator, fractions);
    addMakeDefault(m_group);
    onLeaving([this] { store(); });

    // The group's own values go in first; updateControls then replaces them if the drawing's units
    // are in use. In that mode the format is 0, which no button has, so this call leaves the
    // buttons alone.
    showUnits(group.m_nUnitsMode, group.m_nDecimalPlaces, group.m_nFractionDenominator);
    updateControls();
    connect(m_drawingUnitsBox, &QCheckBox::toggled, this, &CUnitsOptPage::updateControls);
    // idClicked comes from the user's clicks only. The setChecked call in showUnits does not raise
    // it, so updateControls does not call itself through this connection.
    connect(m_formats, &QButtonGroup::idClicked, this, &CUnitsOptPage::updateControls);
}

// A format without a button keeps the present choice, and a denominator that is not in the list,
// such as 3, shows as 1/4.
void CUnitsOptPage::showUnits(int format, int decimalPlaces, int denominator) {
    if (QAbstractButton* button = m_formats->button(format)) button->setChecked(true);
    showNumber(*m_decimals, decimalPlaces);
    const int index = m_fractions->findData(denominator);
    m_fractions->setCurrentIndex(index >= 0 ? index : m_fractions->findData(kUsualDenominator));
}

// While the drawing's units are in use, the controls show them but are disabled. Once the box is
// unticked, those values stay as the starting point for the user's own choice.
void CUnitsOptPage::updateControls() {
    const bool isChosen = !m_drawingUnitsBox->isChecked();
    if (!isChosen) {
        // The one precision of the drawing serves as decimal places and as denominator, whichever
        // the format needs. A precision of 16 gives 8 places, the maximum, and 1/16; a precision
        // of 3 gives 3 places and 1/4.
        showUnits(m_group.m_nDrawingUnits, std::min(m_group.m_nDrawingPrecision, kMaxDecimalPlaces),
                  m_group.m_nDrawingPrecision);
    }
    const bool hasFractions = m_formats->checkedId() >= kArchitectural;
    for (QAbstractButton* button : m_formats->buttons()) button->setEnabled(isChosen);
    m_decimals->setEnabled(isChosen && !hasFractions);
    m_fractions->setEnabled(isChosen && hasFractions);
}

void CUnitsOptPage::store() {
    m_group.m_nUnitsMode = m_usesDrawingUnits ? kDrawingsOwn : m_format;
    // The controls now hold the drawing's values, so the user's earlier places and denominator are
    // left as they were.
    if (m_usesDrawingUnits) return;
    m_group.m_nDecimalPlaces = m_decimalPlaces;
    m_group.m_nFractionDenominator = m_denominator;
}

// Copies the units fields alone. Assigning the whole group would overwrite what the other pages
// changed with the values this page started from.
void CUnitsOptPage::copyTo(CDwgOptGroup& group) const {
    group.m_nUnitsMode = m_group.m_nUnitsMode;
    group.m_nDecimalPlaces = m_group.m_nDecimalPlaces;
    group.m_nFractionDenominator = m_group.m_nFractionDenominator;
}

CLoadOptPage::CLoadOptPage(const CDwgOptGroup& group) : GroupPage("Loading", group) {
    addFolder("&Fonts:", m_group.m_strFontPath);
    addFolder("E&xternal references:", m_group.m_strXrefPath);
    addFolder("&Resource files:", m_group.m_strResourceFilesDir);
    addCheck("Look among the resource files firs&t", m_group.m_nSearchResourceDirFirst);
    addRadios("A drawing opens with", m_group.m_nInitialView,
              {{"The &view that it was saved with", kInitialViewSaved},
               {"Its &extents", kInitialViewExtents}});
    addCheck("Show the stored thum&bnail first", m_group.m_nUseThumbnail);
    addCheck("Load raster &images", m_group.m_nLoadRasters);
    addCheck("Lay a drawing over the &scan that belongs to it", m_group.m_nAutopasteHybrids);
    addCheck("&Let other programs write a drawing that is open", m_group.m_nSharedOpen);
}

// Has to name each field that the constructor binds to a control; a field added there but not here
// would lose the user's change.
void CLoadOptPage::copyTo(CDwgOptGroup& group) const {
    group.m_nSharedOpen = m_group.m_nSharedOpen;
    group.m_strFontPath = m_group.m_strFontPath;
    group.m_strXrefPath = m_group.m_strXrefPath;
    group.m_strResourceFilesDir = m_group.m_strResourceFilesDir;
    group.m_nSearchResourceDirFirst = m_group.m_nSearchResourceDirFirst;
    group.m_nAutopasteHybrids = m_group.m_nAutopasteHybrids;
    group.m_nUseThumbnail = m_group.m_nUseThumbnail;
    group.m_nInitialView = m_group.m_nInitialView;
    group.m_nLoadRasters = m_group.m_nLoadRasters;
}

// The check box works on the page's copy, so the group passed in stays unchanged and the result is
// read from m_group.
CDLOptPage::CDLOptPage(const CDLOptGroup& group) : GroupPage("Display List", group) {
    addCheck("&Keep a display list", m_group.m_nDL4);
    addNote("With a display list, zooming and panning are much faster and need more memory.");
    addMakeDefault(m_group);
}
