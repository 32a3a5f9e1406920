/*
 * Edits the snap modes, the aperture and the look of the snap marker on two tabbed pages. Each
 * page holds a reference to an option group of the caller, fills its controls from it when built,
 * and writes back in OnApply. The sheet calls both OnApply methods from accept, so cancelling
 * leaves the groups as they were. A page whose default box is ticked also copies its whole group
 * into the application's options. The groups must outlive the dialog.
 */
#include "viewer/docview/dialogs/snap_settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "platform/canvas/image_surface.h"
#include "platform/canvas/qt/conversions.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/background_colors.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/color_combo.h"

namespace {

// The boxes appear in this order, filling the left column of the grid from top to bottom and then
// the right one.
constexpr std::pair<const char*, SnapMode> kModes[] = {
    {"&Endpoint", SNAP_ENDPOINT},
    {"&Midpoint", SNAP_MIDPOINT},
    {"&Centre", SNAP_CENTRE},
    {"&Node", SNAP_NODE},
    {"&Quadrant", SNAP_QUADRANT},
    {"In&sertion", SNAP_INSERTION},
    {"Nea&rest", SNAP_NEAREST},
    {"&Intersection", SNAP_INTERSECTION},
    {"&Perpendicular", SNAP_PERPENDICULAR},
    {"&Tangent", SNAP_TANGENT},
};

// The position in this table is the colour number that is stored in the options and handed to the
// marker drawing, so that Black is 0 and White is 7. Reordering the entries would change the
// meaning of stored settings.
constexpr std::pair<const char*, QRgb> kMarkerColors[] = {
    {"Black", 0x000000},   {"Red", 0xFF0000},   {"Yellow", 0xFFFF00},
    {"Green", 0x00FF00},   {"Cyan", 0x00FFFF},  {"Blue", 0x0000FF},
    {"Magenta", 0xFF00FF}, {"White", 0xFFFFFF}, {"Grey", 0x808080},
};

constexpr int kSmallestAperture = 8;
constexpr int kApertureStep = 2;
// Nine positions, 0 to 8, which give sides of 8 to 24 pixels.
constexpr int kLastAperturePosition = 8;
constexpr int kSmallestMarker = 2;
constexpr int kLargestMarker = 10;
constexpr int kPreviewSide = 48;
constexpr char kDefaultLabel[] = "Use as &default for new windows";

// Turns a slider position into a side in pixels: position 3 gives 8 + 2 * 3 = 14. The page's
// constructor does the reverse, (14 - 8) / 2 = 3. An odd side is rounded down on the way, so 15
// also comes back as 14.
int apertureAt(int position) {
    return kSmallestAperture + kApertureStep * position;
}

QCheckBox* newCheck(const QString& label, bool isChecked) {
    auto* box = new QCheckBox(label);
    box->setChecked(isChecked);
    return box;
}

// The range is set before the value, because QSlider clamps a value to its current range. A stored
// setting outside the range therefore shows as the nearest end.
QSlider* newSlider(int minimum, int maximum, int value) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(value);
    return slider;
}

// Draws the aperture at its true size, a black square with a white one inside it, so that it shows
// on dark and light ground alike. QCursor puts the hot spot in the middle when none is given.
QCursor apertureCursor(int side) {
    // A one-pixel outline of drawRect covers one pixel more than its width: a side of 8 reaches
    // from pixel 0 to pixel 8 and needs 9.
    QPixmap box(side + 1, side + 1);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, side, side);
    painter.setPen(Qt::white);
    painter.drawRect(1, 1, side - 2, side - 2);
    // The painter must let go of the pixmap before the cursor is made from it.
    painter.end();
    return QCursor(box);
}

// Lets the engine draw the marker into an off-screen image, so the preview looks as the marker
// does in a view. If no device can be made, the picture is the bare background.
QPixmap markerPicture(int backgroundMode, int size, int colorNumber) {
    const std::uint32_t entry = QvBackgroundColor(backgroundMode);
    // The entry holds red in its lowest byte, then green and blue, which is the reverse of the
    // QRgb values in the colour table.
    const canvas::Color background = canvas::rgb(entry, entry >> 8, entry >> 16);
    canvas::ImageSurface surface(canvas::Image(kPreviewSide, kPreviewSide, background));
    // The corners are inclusive, hence 47 as the last pixel of a side of 48.
    const devWINLocal local{&surface, {0, 0, kPreviewSide - 1, kPreviewSide - 1}};
    if (DevRecord* device = devWINNew(&local)) {
        const Vec2 centre{kPreviewSide / 2, kPreviewSide / 2};
        rubSnapMark(device, &centre, size, colorNumber);
        devFree(device);
    }
    // The copy gives the picture pixels of its own, as the surface is destroyed on return.
    return QPixmap::fromImage(canvas::sharedQImage(surface.image()).copy());
}

}  // namespace

// The page for snap modes, aperture and measuring. Its widgets are made without a parent and pass
// to the page when the layout takes them.
class CSnapModePage : public QWidget {
public:
    CSnapModePage(CSettingsOptGroup& group, bool allowsMarkup)
        : m_group(group),
          m_aperture(newSlider(0, kLastAperturePosition,
                               (group.m_nAperture - kSmallestAperture) / kApertureStep)),
          m_toRedline(newCheck("Put measurements into the red&line", group.m_nSnapFlag1)),
          m_paperUnits(newCheck("Measure in paper &units", group.m_nSnapFlag2)),
          m_default(newCheck(kDefaultLabel, group.m_nMakeDefault)) {
        auto* form = new QFormLayout(this);
        form->addRow(makeModeBoxes());
        form->addRow("&Aperture:", m_aperture);
        for (QCheckBox* box : {m_toRedline, m_paperUnits, m_default}) form->addRow(box);
        m_toRedline->setEnabled(allowsMarkup);
        connect(m_aperture, &QSlider::valueChanged, [this] { showAperture(); });
        // The connection above reports later changes only, so the cursor and the tip for the
        // starting value are set here.
        showAperture();
    }

    void OnApply() {
        // Starting from zero lets the modes that were unticked drop out. A bit that has no box in
        // the table is dropped as well.
        m_group.m_wSnapModes = 0;
        for (const auto& [box, mode] : m_modeBoxes) {
            if (box->isChecked()) m_group.m_wSnapModes |= mode;
        }
        m_group.m_nAperture = apertureAt(m_aperture->value());
        m_group.m_nSnapFlag1 = m_toRedline->isChecked();
        m_group.m_nSnapFlag2 = m_paperUnits->isChecked();
        m_group.m_nMakeDefault = m_default->isChecked();
        // Copied last, so the application's options receive the new values, the default flag among
        // them.
        if (m_default->isChecked()) QvApp().m_snapOptions = m_group;
    }

private:
    QWidget* makeModeBoxes() {
        // Ten modes make five rows. Index 7, Intersection, lands in row 7 % 5 = 2 and column 7 / 5
        // = 1, and the "None" button goes into row 5 below them.
        constexpr int kRows = std::size(kModes) / 2;
        auto* frame = new QGroupBox("Snap to");
        auto* grid = new QGridLayout(frame);
        for (const auto& [label, mode] : kModes) {
            // The size before the insertion is the index of the box about to be added.
            const int index = m_modeBoxes.size();
            m_modeBoxes.emplace_back(newCheck(label, m_group.m_wSnapModes & mode), mode);
            grid->addWidget(m_modeBoxes.back().first, index % kRows, index / kRows);
        }
        auto* clear = new QPushButton("N&one");
        connect(clear, &QPushButton::clicked, [this] {
            for (const auto& entry : m_modeBoxes) entry.first->setChecked(false);
        });
        grid->addWidget(clear, kRows, 0, Qt::AlignLeft);
        return frame;
    }

    // The slider wears the aperture as its own cursor, so the user sees the true size while
    // dragging.
    void showAperture() {
        const int side = apertureAt(m_aperture->value());
        m_aperture->setCursor(apertureCursor(side));
        m_aperture->setToolTip(QString("%1 pixels").arg(side));
    }

    CSettingsOptGroup& m_group;
    std::vector<std::pair<QCheckBox*, SnapMode>> m_modeBoxes;
    QSlider* m_aperture;
    QCheckBox* m_toRedline;
    QCheckBox* m_paperUnits;
    QCheckBox* m_default;
};

// The page for the look of the marker, with a preview that follows the colour and the size.
class CSnapMarkerPage : public QWidget {
public:
    CSnapMarkerPage(CSettings2OptGroup& group, int backgroundMode)
        : m_group(group),
          m_apertureBox(newCheck("Show the &aperture box", group.m_nMarkerFlag1)),
          m_marker(newCheck("Show the snap &marker", group.m_nMarkerFlag2)),
          m_color(new CQvColorCombo),
          m_size(newSlider(kSmallestMarker, kLargestMarker, group.m_nMarkerSize)),
          m_default(newCheck(kDefaultLabel, group.m_nMakeDefault)) {
        for (const auto& [name, color] : kMarkerColors) m_color->AddColor(color, name);
        // The colours must be in the list before one can be chosen by its index.
        m_color->setCurrentIndex(group.m_nMarkerColor);
        m_default->setEnabled(group.m_nMakeDefault != kMakeDefaultHidden);

        auto* form = new QFormLayout(this);
        form->addRow(m_apertureBox);
        form->addRow(m_marker);
        form->addRow("&Colour:", m_color);
        form->addRow("&Size:", m_size);
        form->addRow("Preview:", makePreview(backgroundMode));
        form->addRow(m_default);
    }

    void OnApply() {
        m_group.m_nMarkerFlag1 = m_apertureBox->isChecked();
        m_group.m_nMarkerFlag2 = m_marker->isChecked();
        // A combo box with nothing chosen has index -1, which would be no colour number; the group
        // then keeps its old one.
        if (m_color->currentIndex() >= 0) m_group.m_nMarkerColor = m_color->currentIndex();
        m_group.m_nMarkerSize = m_size->value();
        // While the box is disabled, the group keeps kMakeDefaultHidden, so the choice stays
        // unavailable the next time too.
        if (m_default->isEnabled()) m_group.m_nMakeDefault = m_default->isChecked();
        if (m_default->isChecked()) QvApp().m_markerOptions = m_group;
    }

private:
    // Needs the colour and the size controls already filled, since it paints at once from their
    // values.
    QWidget* makePreview(int backgroundMode) {
        auto* preview = new QLabel;
        preview->setFrameShape(QFrame::Box);
        preview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        const auto repaint = [this, preview, backgroundMode] {
            // With nothing chosen the index is -1, and the preview falls back to colour 0, Black.
            const int color = std::max(0, m_color->currentIndex());
            preview->setPixmap(markerPicture(backgroundMode, m_size->value(), color));
        };
        // Naming the label as the receiver ends the connection when the label is destroyed, so the
        // lambda never paints into a dead one.
        connect(m_color, &QComboBox::currentIndexChanged, preview, repaint);
        connect(m_size, &QSlider::valueChanged, preview, repaint);
        repaint();
        return preview;
    }

    CSettings2OptGroup& m_group;
    QCheckBox* m_apertureBox;
    QCheckBox* m_marker;
    CQvColorCombo* m_color;
    QSlider* m_size;
    QCheckBox* m_default;
};

// Binds the pages to the view's own groups, so OK changes the view's options directly. In a
// read-only view the box that puts measurements into the redline is disabled.
CRedlinePropSheet::CRedlinePropSheet(CQvView& view)
    : CRedlinePropSheet(view.m_snapOptions, view.m_markerOptions, !view.m_bReadOnly,
                        view.GetBackgroundMode(), &view) {}

CRedlinePropSheet::CRedlinePropSheet(CSettingsOptGroup& snap, CSettings2OptGroup& marker,
                                     bool allowsMarkup, int backgroundMode, QWidget* parent)
    : FormDialog(text::kSnapSettingsTitle, parent),
      m_modes(new CSnapModePage(snap, allowsMarkup)),
      m_marker(new CSnapMarkerPage(marker, backgroundMode)) {
    auto* tabs = new QTabWidget;
    tabs->addTab(m_modes, text::kSnapModesPage);
    tabs->addTab(m_marker, text::kSnapMarkerPage);
    body().addWidget(tabs, 1);
}

void CRedlinePropSheet::accept() {
    m_modes->OnApply();
    m_marker->OnApply();
    FormDialog::accept();
}
