/*
 * Moves the user's settings between the option groups and the application's profile. Load and Save
 * of COptionGroup build a ProfileExchange for one direction and pass it to the group's Exchange,
 * which names a section and then hands over each value with its key, so one list serves both ways.
 * On a load the current value is the fallback for an absent key, which is why some groups reset
 * fields first. Pen entries go past this scheme and store one text per pen. The application must
 * exist before any of it runs.
 */
#include "viewer/services/option_groups.h"

#include <QStringList>
#include <algorithm>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"
#include "viewer/resources/text/shell.h"
#include "viewer/services/application_services.h"
#include "viewer/services/registry.h"

/// Moves values from the profile or to it, so that a group lists its keys once.
class ProfileExchange {
public:
    // The direction is fixed for the life of the object; COptionGroup makes a new one for each
    // load or save.
    explicit ProfileExchange(bool isLoading) : m_isLoading(isLoading) {}

    bool isLoading() const { return m_isLoading; }
    void section(const char* name) { m_section = name; }

    // Takes the value by reference, as a load overwrites it; a save leaves it unchanged.
    void operator()(std::string_view key, std::string& value) {
        if (!m_isLoading) return m_profile.WriteString(m_section, key, value);
        value = m_profile.GetString(m_section, key, value);
    }

    template <std::integral Integer>
    void operator()(std::string_view key, Integer& value) {
        if (!m_isLoading) return m_profile.WriteInt(m_section, key, value);
        // The stored number is narrowed to the type of the field: 70000 read into a 16-bit field
        // becomes 4464.
        value = static_cast<Integer>(m_profile.GetInt(m_section, key, value));
    }

    // The number travels as text through the string overload. On a load the formatted current
    // value is the fallback, so an absent key gives back the same number to six decimals.
    void operator()(std::string_view key, float& value) {
        std::string written = QvFormatFixed(value, kFloatDecimals);
        (*this)(key, written);
        if (m_isLoading) value = static_cast<float>(QvLeadingNumber(written));
    }

    // Works as for float but with four decimals, so a finer part of the value does not survive a
    // save.
    void operator()(std::string_view key, double& value) {
        std::string written = QvFormatFixed(value, kDoubleDecimals);
        (*this)(key, written);
        // An empty stored text leaves the value as it was.
        if (m_isLoading && !written.empty()) value = QvLeadingNumber(written);
    }

    static constexpr int kFloatDecimals = 6;
    static constexpr int kDoubleDecimals = 4;

private:
    // Bound when the exchange is made, so QvApp() must already answer.
    Profile& m_profile = QvApp().m_profile;
    // Only the pointer is kept, so a section name must outlive the exchange; the groups pass
    // literals and constants. It has to be set before the first value.
    const char* m_section = "";
    bool m_isLoading;
};

namespace {

constexpr char kRasterOverlayKey[] = R"(SOFTWARE\Korvane\Ardel\Palimo\14.0)";
constexpr char kRasterOverlaySubkey[] = "Configuration";
constexpr char kRedlineSection[] = "Redline Options";
// Two groups share this section, CSettingsOptGroup and CSettings2OptGroup, so their keys must stay
// distinct.
constexpr char kSnapSection[] = "Snap Settings";
constexpr char kPenSection[] = "Pen Assignments";
constexpr char kTextHeightKey[] = "TextHeight";
constexpr char kDefaultTextHeight[] = "5x";
constexpr int kQuarterTurnDegrees = 90;
constexpr int kFullTurnDegrees = 360;

// Numbers start at 0 here, while the pens of the HPGL options are counted from 1.
std::string penKey(int index) {
    return "Pen" + std::to_string(index);
}

}  // namespace

bool COptionGroup::Load() {
    ProfileExchange profile(true);
    Exchange(profile);
    return true;
}

bool COptionGroup::Save() {
    ProfileExchange profile(false);
    Exchange(profile);
    return true;
}

CDwgOptGroup::CDwgOptGroup() {
    constexpr RegistryRoot kRoot = RegistryRoot::LocalMachine;
    // The registry gives the starting values of these two fields. A later Load replaces them only
    // if the profile has its own.
    m_nSearchResourceDirFirst = static_cast<int>(
        QvRegReadDword(kRoot, kRasterOverlayKey, kRasterOverlaySubkey, "ResourceSearchOrder", 0));
    m_strResourceFilesDir =
        QvRegReadString(kRoot, kRasterOverlayKey, kRasterOverlaySubkey, "ResourceDirectory", "");
}

// The drawing units, the drawing precision and the filters of the list dialogs are not exchanged,
// so a load leaves them alone.
void CDwgOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("DWG Options");
    profile("TextMode", m_nFontSearch);
    profile("SmallTextAsBars", m_nViewControl5);
    profile("SmallTextHeight", m_nViewControl6);
    profile("Attributes", m_nDwgControl1);
    profile("Fill", m_nViewControl2);
    profile("LineTypes", m_nViewControl1);
    profile("PolylineWidths", m_nViewControl3);
    profile("LayerFilter", m_nLayerFilter);
    profile("CircleSegments", m_nViewControl0);
    profile("ShowXrefs", m_nDwgControl2);
    profile("InitialView", m_nInitialView);
    profile("SharedOpen", m_nSharedOpen);
    profile("Units", m_nUnitsMode);
    profile("DecimalPlaces", m_nDecimalPlaces);
    profile("Denominator", m_nFractionDenominator);
    profile("UseThumbnail", m_nUseThumbnail);
    profile("LoadRasters", m_nLoadRasters);
    profile("SearchResourceDirFirst", m_nSearchResourceDirFirst);
    profile("AutopasteHybrids", m_nAutopasteHybrids);
    profile("ResourceFilesDir", m_strResourceFilesDir);
    profile("HybridRasterExtensions", m_strHybridRasterExtensions);
    // The layer list mode is read but not written here. The font path is set to the program's
    // FONTS folder first, so an absent key gives that folder and not the path held before.
    if (profile.isLoading()) {
        profile("LayerListMode", m_nLayerListMode);
        m_strFontPath = QvApp().m_szModuleDir + "FONTS";
    }
    profile("FontPath", m_strFontPath);
    profile("XREFpath", m_strXrefPath);
}

void C3DSolidOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("3D Solid Options");
    profile("Isolines", m_nIsolines);
    profile("Resolution", m_fSolidResolution);
    profile("Mode", m_nSolidMode);
    profile("Filled", m_nSolidSwitch);
    profile("RegionMode", m_nSolidMode2);
}

void CRedOptGroup::Exchange(ProfileExchange& profile) {
    profile.section(kRedlineSection);
    // A locked folder is neither overwritten by a load nor written to the profile by a save.
    if (!m_bFolderLocked) profile("Folder", m_strFolder);
    profile("Layer", m_strLayer);
    profile("Color", m_nColor1);
    profile("SelectionColor", m_nColor2);
    profile("TextSize", m_dTextSize);
    profile("ArrowFactor", m_dFactor);
    profile("AutoOpen", m_nAutoOpenRedline);
    profile("Extension", m_strExtension);
    profile("AllowPaperSpace", m_nRedSwitch);
    profile("NamePattern", m_strNamePattern);
}

bool CRedOptGroup::Load() {
    const CRedOptGroup defaults;
    // Absent keys keep the current value, so without this reset a second load would keep colours
    // that the profile no longer holds.
    m_nColor1 = defaults.m_nColor1;
    m_nColor2 = defaults.m_nColor2;
    m_strNamePattern.clear();
    COptionGroup::Load();
    // The pattern was cleared before the load, so an absent key and an empty stored pattern both
    // end here and give the default.
    if (m_strNamePattern.empty()) m_strNamePattern = defaults.m_strNamePattern;

    Profile& profile = QvApp().m_profile;
    const std::string height =
        profile.GetString(kRedlineSection, kTextHeightKey, kDefaultTextHeight);
    // No page edits the height, so the key is left where the user can find it.
    if (height == kDefaultTextHeight) profile.WriteString(kRedlineSection, kTextHeightKey, height);
    // The number is taken from the front and the unit from the last character: "5x" is 5 times the
    // text size, "50%" is 50 with the percent unit.
    m_dTextHeight = QvLeadingNumber(height);
    if (height.ends_with('%')) m_nTextHeightUnit = kHeightPercent;
    if (platform::endsWithNoCase(height, "x")) m_nTextHeightUnit = kHeightTimesTextSize;
    return true;
}

void CRedOptGroup::ResolveFolder(std::string& path) const {
    // A folder is a bare name when taking its file name changes nothing. With the path
    // "C:/plans/", "marks" gives "C:/plans/marks", while "D:/marks" replaces the path. No
    // separator is added, so `path` must end in one.
    const bool isBareName = platform::fileNameOf(m_strFolder) == m_strFolder;
    path = isBareName ? path + m_strFolder : m_strFolder;
}

// The print area and the name of the view are not exchanged, so a load leaves them as they are.
void CPrintOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Print Options");
    profile("ScaleNumerator", m_fScaleNumerator);
    profile("ScaleDenominator", m_fScaleDenominator);
    profile("Switch", m_nPrintSwitch);
    profile("ColorMode", m_nColorMode);
    profile("BlackBackground", m_nBlackBackground);
    profile("Millimetres", m_nMillimetres);
    profile("TopMargin", m_fTopMargin);
    profile("LeftMargin", m_fLeftMargin);
    profile("Width", m_fWidth);
    profile("Height", m_fHeight);
    profile("UpperStamp", m_strUpperStamp);
    profile("LowerStamp", m_strLowerStamp);
    profile("Frame", m_nFrame);
    profile("Shadow", m_nShadow);
    profile("LandScape", m_nLandscape);
}

void CNoteOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Note Options");
    profile("Width", m_nNoteWidth);
    profile("Color", m_nNoteColor);
    profile("Height", m_nNoteHeight);
    profile("Shown", m_nNoteSwitch1);
    profile("Active", m_nNoteSwitch2);
    profile("Drag", m_nNoteDependent);
}

void CLinkOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Link Options");
    profile("Shown", m_nLinkSwitch1);
    profile("Active", m_nLinkSwitch2);
    profile("Highlight", m_nLinkSwitch3);
    profile("ShowName", m_nLinkSwitch4);
    profile("FilledHighlight", m_nLinkChoice);
    profile("Drag", m_nLinkDependent);
}

void CDLOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Display List Options");
    profile("Option1", m_nDL1);
    profile("Option2", m_nDL2);
    profile("Option3", m_nDL3);
    profile("Enabled", m_nDL4);
    profile("DrawWhileFilling", m_nDL5);
}

void CHpglOptGroup::DetachPens() {
    // Copying a group copies only the pointer. Call this before changing pens in a copy, or the
    // change shows in every group that shares the table. Without a table nothing happens.
    if (m_pPens) m_pPens = std::make_shared<std::vector<QvHpglPen>>(*m_pPens);
}

void CHpglOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("HPGL Options");
    profile("Device", m_nDevice);
    // Before QvHpglInit there is no table, and only the device is exchanged.
    if (!m_pPens) return;
    int number = 0;
    // The number of pens comes from the table and not from the profile. A load writes into the
    // table itself, so copies that share it see the new pens. The first pen has the keys "Pen#1
    // color" and "Pen#1 width"; its flag is not stored.
    for (QvHpglPen& pen : *m_pPens) {
        const std::string key = "Pen#" + std::to_string(++number);
        profile(key + " color", pen.color);
        profile(key + " width", pen.width);
    }
}

// The clipboard format of this group is missing here because it is stored with the text options,
// whose Load fills it in.
void CScreenOptGroup::Exchange(ProfileExchange& profile) {
    profile.section(kSection);
    profile("Background", m_nBackground);
    profile("StatusBar", m_nStatusBar);
    profile("ScrollBars", m_nScrollBars);
    profile("ProportionalZoomWindow", m_nMouseOption);
    profile("ClipboardOption", m_nClipOption);
    profile("ToolTips", m_nToolTips);
}

void CTextDataOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Text Options");
    profile("Encoding", m_nDisplayOption1);
    profile("Layout", m_nDisplayOption2);
    profile("GridLines", m_nTextSwitch1);
    profile("Headings", m_nTextSwitch2);
    profile("ClipboardFormat", m_nStoredClipFormat);
    profile("Size", m_wSize);
    profile("Style", m_wStyle);
    profile("Face", m_szFace);
}

bool CTextDataOptGroup::Load() {
    COptionGroup::Load();
    // Goes to the application's own screen options, whichever copy of the text options is loaded.
    // Loading the screen options does not touch the field, so the order of the two loads does not
    // matter.
    QvApp().m_screenOptions.m_nClipFormat = m_nStoredClipFormat;
    return true;
}

void CSettingsOptGroup::Exchange(ProfileExchange& profile) {
    profile.section(kSnapSection);
    profile("Modes", m_wSnapModes);
    profile("Aperture", m_nAperture);
    profile("MeasureToRedline", m_nSnapFlag1);
    profile("PaperUnits", m_nSnapFlag2);
}

void CSettings2OptGroup::Exchange(ProfileExchange& profile) {
    profile.section(kSnapSection);
    profile("ShowAperture", m_nMarkerFlag1);
    profile("ShowMarker", m_nMarkerFlag2);
    profile("MarkerSize", m_nMarkerSize);
    profile("MarkerColor", m_nMarkerColor);
}

void CCompareOptGroup::resetNames() {
    m_strNoChgName = text::kUnchangedLayer.utf8;
    m_strInAName = text::kOnlyInFirstLayer.utf8;
    m_strInBName = text::kOnlyInSecondLayer.utf8;
    m_strChgAName = text::kChangedInFirstLayer.utf8;
    m_strChgBName = text::kChangedInSecondLayer.utf8;
}

bool CCompareOptGroup::Load() {
    // An absent key then gives the program's own layer name and not one left from before. The
    // colours and limits are not reset and keep their current values.
    resetNames();
    return COptionGroup::Load();
}

void CCompareOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Compare Options");
    profile("NoChgName", m_strNoChgName);
    profile("InAName", m_strInAName);
    profile("InBName", m_strInBName);
    profile("ChgAName", m_strChgAName);
    profile("ChgBName", m_strChgBName);
    profile("NoChgColor", m_nNoChgColor);
    profile("InAColor", m_nInAColor);
    profile("InBColor", m_nInBColor);
    profile("ChgAColor", m_nChgAColor);
    profile("ChgBColor", m_nChgBColor);
    profile("GeometryOnly", m_nGeometryOnly);
    profile("MaxAbort", m_nMaxAbort);
    profile("MaxDiffs", m_nMaxDiffs);
}

void CNotifyOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Notifications");
    profile("HpglNotice", m_nHpglNotice);
    // A lock must be set before the load, or the stored value replaces the one meant for this run.
    if (!m_bFontsLocked) profile("MissingFonts", m_nAskMissingFonts);
    if (!m_bXrefsLocked) profile("MissingXrefs", m_nAskMissingXrefs);
    if (!m_bNoticeLocked) profile("UndrawnObjects", m_nDrawNotice);
}

// Reads "pen,style,width" from left to right and stops at the first field that is not a number,
// keeping the rest as they were: "3,x,0.5" sets only the pen. The answer is true even then, so
// CPenOptGroup::Load goes on to the next entry.
bool CPenEntry::Load() {
    const std::string stored = QvApp().m_profile.GetString(kPenSection, penKey(m_nIndex));
    const QStringList fields = QString::fromStdString(stored).split(',');
    bool isNumber = false;
    // A field that is not there comes back as an empty string, which fails the conversion; so
    // short or absent entries need no check of their own.
    const int pen = fields.value(0).toInt(&isNumber);
    if (!isNumber) return true;
    m_nPen = pen;
    const int style = fields.value(1).toInt(&isNumber);
    if (!isNumber) return true;
    m_nLineStyle = style;
    const float width = fields.value(2).toFloat(&isNumber);
    if (isNumber) m_fWidth = width;
    return true;
}

bool CPenEntry::Save() {
    // The order of the fields must match Load. Pen 3 with style 0 and width 0.5 is stored as
    // "3,0,0.500000".
    const std::string value = std::to_string(m_nPen) + ',' + std::to_string(m_nLineStyle) + ',' +
                              QvFormatFixed(m_fWidth, ProfileExchange::kFloatDecimals);
    QvApp().m_profile.WriteString(kPenSection, penKey(m_nIndex), value);
    return true;
}

CPenOptGroup::CPenOptGroup() {
    for (int i = 0; i < kPenCount; ++i) {
        // The index chooses the profile key, so it must be set before an entry is loaded or saved.
        // At first each colour prints with the pen of its own number.
        m_entries[i].m_nIndex = i;
        m_entries[i].m_nPen = i;
    }
}

bool CPenOptGroup::Load() {
    // Stops at the first entry that answers false. CPenEntry::Load answers true for bad text as
    // well, so all entries are read.
    return std::ranges::all_of(m_entries, &CPenEntry::Load);
}

bool CPenOptGroup::Save() {
    return std::ranges::all_of(m_entries, &CPenEntry::Save);
}

bool CRastOptGroup::Load() {
    const CRastOptGroup defaults;
    // These four are not in Exchange, so each load puts them back to their defaults.
    m_dRasterA = defaults.m_dRasterA;
    m_dRasterB = defaults.m_dRasterB;
    m_dRasterC = defaults.m_dRasterC;
    m_chMode = defaults.m_chMode;
    return COptionGroup::Load();
}

void CRastOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Raster Options");
    // The two colours are only read; a save leaves their keys untouched.
    if (profile.isLoading()) {
        profile("BackgroundColor", m_nBackgroundColor);
        profile("ForegroundColor", m_nForegroundColor);
    }
    profile("Switch", m_nRasterSwitch);
}

void CHybridOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Hybrid");
    profile("Enable", m_nEnable);
    profile("RasterPath", m_strRasterPath);
    profile("RasterLoadExtList", m_strRasterLoadExtList);
    // The profile holds degrees and the field quarter turns. A save writes 0, whatever the field
    // holds.
    int degrees = profile.isLoading() ? m_nLoadRotate : 0;
    profile("LoadRotate", degrees);
    if (!profile.isLoading()) return;
    // A stored 270 becomes 3. If the key is absent, the field itself comes back as the fallback:
    // 1, 2 and 3 are no multiples of 90 and 0 divides to 0, so the current turn is kept.
    const bool isQuarterTurn =
        degrees >= 0 && degrees < kFullTurnDegrees && degrees % kQuarterTurnDegrees == 0;
    m_nLoadRotate = isQuarterTurn ? degrees / kQuarterTurnDegrees : degrees;
}

void CMiscOptGroup::Exchange(ProfileExchange& profile) {
    profile.section("Miscellaneous");
    profile("Value1", m_values[0]);
    profile("Value2", m_values[1]);
    profile("Value3", m_values[2]);
}
