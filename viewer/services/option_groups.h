#pragma once

// The user's settings, in groups that are copied by value. The application holds one of each;
// views, documents and option pages take copies. A switch is 0 or 1 unless it says otherwise.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "viewer/services/hpgl_support.h"

class ProfileExchange;

/// The state of an option page's "use as default" box.
enum MakeDefault { kMakeDefaultHidden = -1, kMakeDefaultOff = 0, kMakeDefaultOn = 1 };

class COptionGroup {
public:
    virtual ~COptionGroup() = default;

    /// From and to the application's profile. A value that is not stored stays as it is.
    virtual bool Load();
    virtual bool Save();

    /// Groups are equal when their settings are, whatever their boxes say.
    bool operator==(const COptionGroup&) const { return true; }

    int m_nMakeDefault = kMakeDefaultOn;

protected:
    /// Names the section, and each value with its key.
    virtual void Exchange(ProfileExchange&) {}
};

enum InitialView { kInitialViewSaved = 0, kInitialViewExtents = 1 };

class CDwgOptGroup : public COptionGroup {
public:
    CDwgOptGroup();
    bool operator==(const CDwgOptGroup&) const = default;

    int m_nViewControl0 = 96;    ///< segments of a circle
    int m_nFontSearch = 2;       ///< the engine's text mode; 2 loads the drawing's fonts
    int m_nDwgControl2 = 1;      ///< external references are drawn
    int m_nViewControl5 = 0;     ///< a text too small to read becomes a bar
    int m_nViewControl6 = 4;     ///< the height in pixels below which it is too small
    int m_nDwgControl1 = 28280;  ///< attributes: 0 none, 1 all, 2 and above the visible ones
    int m_nViewControl2 = 1;     ///< not 0: solids and traces are filled
    int m_nViewControl1 = 1;     ///< line types are drawn
    int m_nViewControl3 = 2;     ///< 2: polylines have their widths
    int m_nLayerFilter = 1;
    int m_nSharedOpen = 1;
    int m_nInitialView = kInitialViewSaved;
    int m_nLayerListMode = 1;
    int m_nUnitsMode = 0;  ///< 0 for the drawing's own format, or a format from 1 to 5
    int m_nFractionDenominator = 4;
    int m_nDecimalPlaces = 4;
    int m_nDrawingUnits = 2;
    int m_nDrawingPrecision = 2;
    std::string m_strFontPath;
    std::string m_strXrefPath;
    int m_nUseThumbnail = 0;
    int m_nLoadRasters = 1;
    int m_nSearchResourceDirFirst = 0;
    int m_nAutopasteHybrids = 1;
    std::string m_strResourceFilesDir;
    std::string m_strHybridRasterExtensions = ".rlc .gp4 .ig4 .igs .tif .g4 .mil .cal";

    /// What the list dialogs of a view remember.
    std::string m_strLayerFilter;
    std::string m_strBlockFilter;
    std::string m_strXrefFilter;
    std::string m_strViewFilter;

protected:
    void Exchange(ProfileExchange& profile) override;
};

class C3DSolidOptGroup : public COptionGroup {
public:
    bool operator==(const C3DSolidOptGroup&) const = default;

    float m_fSolidResolution = 200.0f;
    int m_nIsolines = 4;
    int m_nSolidMode = 0;    ///< 0 isolines, 1 facets
    int m_nSolidSwitch = 0;  ///< faces are filled
    int m_nSolidMode2 = 0;

protected:
    void Exchange(ProfileExchange& profile) override;
};

enum TextHeightUnit { kHeightAbsolute = 0, kHeightPercent = 1, kHeightTimesTextSize = 2 };

class CRedOptGroup : public COptionGroup {
public:
    bool operator==(const CRedOptGroup&) const = default;
    bool Load() override;

    /// A folder that is a bare name is appended to `path`; any other replaces it.
    void ResolveFolder(std::string& path) const;

    int m_nColor1 = 1;         ///< of markup
    int m_nColor2 = 3;         ///< of selected markup
    double m_dTextSize = 0.0;  ///< 0 for automatic
    double m_dFactor = 1.0;    ///< an arrow's head over the text height
    std::string m_strFolder;
    int m_bFolderLocked = 0;  ///< the folder is for this run only
    std::string m_strLayer = "REDLINE";
    std::string m_strExtension = "red";
    int m_nAutoOpenRedline = 0;
    int m_nRedSwitch = 1;  ///< paper space may be marked up
    std::string m_strNamePattern = "%s";
    int m_nTextHeightUnit = kHeightAbsolute;
    double m_dTextHeight = 0.0;

protected:
    void Exchange(ProfileExchange& profile) override;
};

enum PrintArea { kPrintView, kPrintExtents, kPrintWindow, kPrintNamedView, kPrintToScale };
enum PrintColorMode { kPrintOneColor, kPrintDrawingColors, kPrintPenColors };

class CPrintOptGroup : public COptionGroup {
public:
    int m_nArea = kPrintView;
    std::string m_strViewName;
    float m_fScaleNumerator = 6.0f;
    float m_fScaleDenominator = 1.0f;
    int m_nPrintSwitch = 0;
    int m_nColorMode = kPrintOneColor;
    int m_nBlackBackground = 0;
    int m_nMillimetres = 0;
    float m_fTopMargin = 1.0f;
    float m_fLeftMargin = 0.5f;
    float m_fWidth = 7.0f;
    float m_fHeight = 9.0f;
    std::string m_strUpperStamp;
    std::string m_strLowerStamp;
    int m_nFrame = 1;
    int m_nShadow = 1;
    int m_nLandscape = 0;

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CNoteOptGroup : public COptionGroup {
public:
    bool operator==(const CNoteOptGroup&) const = default;

    int m_nNoteDependent = 1;  ///< a note's outline shows while it is dragged
    int m_nNoteSwitch1 = 1;    ///< notes are shown
    int m_nNoteSwitch2 = 1;    ///< notes can be selected
    int m_nNoteWidth = 12;
    int m_nNoteHeight = 12;
    int m_nNoteColor = 2;

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CLinkOptGroup : public COptionGroup {
public:
    bool operator==(const CLinkOptGroup&) const = default;

    int m_nLinkDependent = 1;  ///< a link's outline shows while it is dragged
    int m_nLinkSwitch1 = 1;    ///< outlines are shown
    int m_nLinkSwitch3 = 1;    ///< the link under the pointer is highlighted
    int m_nLinkChoice = 1;     ///< the highlight: 1 filled, 0 a thick outline
    int m_nLinkSwitch2 = 1;    ///< links can be selected
    int m_nLinkSwitch4 = 1;    ///< ask before a link is followed
    int m_nLinkSupport = 1;    ///< a redline's links are loaded with it; neither kept nor edited

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CDLOptGroup : public COptionGroup {
public:
    bool operator==(const CDLOptGroup&) const = default;

    int m_nDL1 = 1;
    int m_nDL2 = 1;
    int m_nDL3 = 1;
    int m_nDL4 = 1;  ///< the display list is used
    int m_nDL5 = 1;  ///< the picture is drawn while the list is filled

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CHpglOptGroup : public COptionGroup {
public:
    /// Gives this copy a pen table of its own.
    void DetachPens();

    HpglPlotSettings m_settings;
    int m_nDevice = kDefaultPlotDevice;
    int m_nCurrentPen = 0;
    /// Null until `QvHpglInit`. Copies of the group share it.
    std::shared_ptr<std::vector<QvHpglPen>> m_pPens;

protected:
    void Exchange(ProfileExchange& profile) override;
};

enum Background { kBackgroundBlack = 0, kBackgroundWhite = 1, kBackgroundGrey = 2 };

class CScreenOptGroup : public COptionGroup {
public:
    static constexpr char kSection[] = "Screen Options";

    int m_nBackground = kBackgroundBlack;
    int m_nStatusBar = 1;
    int m_nScrollBars = 1;
    int m_nMouseOption = 1;  ///< the zoom window keeps the proportions of the view
    int m_nClipOption = 1;
    int m_nToolTips = 1;
    int m_nClipFormat = 0;

protected:
    void Exchange(ProfileExchange& profile) override;
};

enum TextStyleBit { kTextItalic = 2, kTextBold = 4 };

/// How the document viewer decodes a text.
enum TextEncoding {
    kEncodingAscii = 4000,
    kEncodingConsole = 4001,
    kEncodingAutomatic = 4002,
    kEncodingMacintosh = 4003,
    kEncodingUtf16 = 4004,
    kEncodingWestern = 4005,
    kEncodingUtf8 = 4006,
};

/// How the document viewer lays a text out.
enum TextLayout { kLayoutWrapped = 1, kLayoutUnwrapped = 2, kLayoutPages = 3, kLayoutHex = 4 };

class CTextDataOptGroup : public COptionGroup {
public:
    bool Load() override;

    std::string m_szFace = "Arial";
    std::int16_t m_wSize = 20;  ///< in half points
    std::int16_t m_wStyle = 0;  ///< TextStyleBit
    std::int16_t m_wSpare = 0;
    int m_nDisplayOption1 = kEncodingWestern;
    int m_nDisplayOption2 = kLayoutWrapped;
    int m_nTextSwitch1 = 1;  ///< grid lines of tables are shown
    int m_nTextSwitch2 = 1;  ///< headings of tables are printed
    int m_nStoredClipFormat = 0;
    int m_nTextSwitch3 = 1;

protected:
    void Exchange(ProfileExchange& profile) override;
};

/// Stores the engine's font map.
class CFontMapOptGroup : public COptionGroup {
public:
    bool Load() override;
    bool Save() override;
    bool ImportFromIni();
    bool WriteDefaults();

    /// Whoever changes the engine's map sets this, or the change is not saved.
    int m_bChanged = 0;
};

class CSettingsOptGroup : public COptionGroup {
public:
    CSettingsOptGroup() { m_nMakeDefault = kMakeDefaultOff; }

    std::int16_t m_wSnapModes = 5;
    int m_nAperture = 16;
    int m_nSnapFlag1 = 0;  ///< measurements go into the redline
    int m_nSnapFlag2 = 0;  ///< measurements are in paper units

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CSettings2OptGroup : public COptionGroup {
public:
    int m_nMarkerFlag1 = 0;  ///< the aperture box is shown
    int m_nMarkerFlag2 = 1;  ///< the snap marker is shown
    int m_nMarkerColor = 2;
    int m_nMarkerSize = 6;

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CCompareOptGroup : public COptionGroup {
public:
    CCompareOptGroup() { resetNames(); }
    bool Load() override;

    std::string m_strNoChgName;
    std::string m_strInAName;
    std::string m_strInBName;
    std::string m_strChgAName;
    std::string m_strChgBName;
    int m_nNoChgColor = 2;
    int m_nInAColor = 1;
    int m_nInBColor = 5;
    int m_nChgAColor = 4;
    int m_nChgBColor = 6;
    int m_nGeometryOnly = 1;
    int m_nMaxAbort = 1;
    int m_nMaxDiffs = 1000;

protected:
    void Exchange(ProfileExchange& profile) override;

private:
    void resetNames();
};

/// A locked switch is for this run only, and is neither loaded nor saved.
class CNotifyOptGroup : public COptionGroup {
public:
    int m_nHpglNotice = 1;
    int m_nAskMissingFonts = 1;
    int m_bFontsLocked = 0;
    int m_nAskMissingXrefs = 1;
    int m_bXrefsLocked = 0;
    int m_nDrawNotice = 1;
    int m_bNoticeLocked = 0;

protected:
    void Exchange(ProfileExchange& profile) override;
};

/// How one colour number is printed.
class CPenEntry : public COptionGroup {
public:
    bool Load() override;
    bool Save() override;

    int m_nIndex = -1;
    int m_nPen = 0;
    int m_nLineStyle = 0;
    float m_fWidth = 0.01f;  ///< in inches
};

class CPenOptGroup : public COptionGroup {
public:
    static constexpr int kPenCount = 256;

    CPenOptGroup();
    bool Load() override;
    bool Save() override;

    std::array<CPenEntry, kPenCount> m_entries;
};

class CRastOptGroup : public COptionGroup {
public:
    bool Load() override;

    double m_dRasterA = 0.0;
    double m_dRasterB = 0.0;
    double m_dRasterC = 1.0;
    int m_nBackgroundColor = 0;
    int m_nForegroundColor = 1;
    char m_chMode = 'I';
    int m_nRasterSwitch = 1;

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CHybridOptGroup : public COptionGroup {
public:
    int m_nEnable = 1;
    std::string m_strRasterPath;
    std::string m_strRasterLoadExtList = "CG4 G4 G3 CAL TIF RNL RLC OPT";
    int m_nLoadRotate = 0;  ///< in quarter turns

protected:
    void Exchange(ProfileExchange& profile) override;
};

class CMiscOptGroup : public COptionGroup {
public:
    std::array<int, 3> m_values{};
    int m_bIgnore = 0;  ///< the command line said `-ignore`

protected:
    void Exchange(ProfileExchange& profile) override;
};
