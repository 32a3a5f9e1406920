// Shows any file: as plain text, or else as bytes.

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "viewer/services/option_groups.h"
#include "viewer/text_viewer/decoding.h"
#include "viewer/text_viewer/pagination.h"
#include "viewer/text_viewer/protocol.h"

namespace docviewer {
namespace {

constexpr qint64 kMostTextBytes = 8 << 20;
// Lower than the limit for text, because a dump takes a line for each 16 bytes: 256 KiB already
// gives 16384 lines.
constexpr qint64 kMostHexBytes = 256 << 10;
constexpr char kCutNote[] = "\n[The rest of the file is not shown.]\n";

template <class Record>
Record& recordAt(Param address) {
    // The cast adjusts nothing, so the sender must pass the address of exactly this type. A
    // printer has to be converted to QPagedPaintDevice* before it becomes a Param.
    return *reinterpret_cast<Record*>(address);
}

void scroll(QScrollBar& bar, Param code, Param position) {
    switch (code) {
        case kLineBack:
            return bar.triggerAction(QScrollBar::SliderSingleStepSub);
        case kLineForward:
            return bar.triggerAction(QScrollBar::SliderSingleStepAdd);
        case kPageBack:
            return bar.triggerAction(QScrollBar::SliderPageStepSub);
        case kPageForward:
            return bar.triggerAction(QScrollBar::SliderPageStepAdd);
        default:
            // kToPosition ends here, and it alone of the codes uses the position. QScrollBar
            // clamps the value to its range.
            return bar.setValue(int(position));
    }
}

QFont fontOf(const FontRecord& record) {
    QFont font(QString::fromStdString(record.face));
    // Half-points allow sizes such as 10.5, sent as 21. The floor covers a record left at 0, since
    // Qt takes no point size of 0 or less.
    font.setPointSizeF(std::max(1.0, record.halfPoints / 2.0));
    font.setBold(record.style & kTextBold);
    font.setItalic(record.style & kTextItalic);
    return font;
}

// Keeps the bytes as read and derives the text from them in showBytes(), so that a new encoding or
// layout needs no second read of the file. Printing and measuring work from the derived m_text,
// not from what the editor shows. The editor is a member and also a child of the parent widget, so
// this object must be deleted before the parent, which would otherwise delete the editor itself.
class TextWindow : public Window {
public:
    TextWindow(QWidget* parent, Listener listener)
        : m_listener(std::move(listener)), m_editor(parent) {
        m_editor.setReadOnly(true);
        m_editor.setUndoRedoEnabled(false);
        m_editor.setFrameShape(QFrame::NoFrame);
        m_editor.setContextMenuPolicy(Qt::NoContextMenu);
        m_editor.setAcceptDrops(false);
        for (const QScrollBar* bar : {&vertical(), &horizontal()}) {
            QObject::connect(bar, &QScrollBar::valueChanged, &m_guard, [this] { reportBars(); });
            QObject::connect(bar, &QScrollBar::rangeChanged, &m_guard, [this] { reportBars(); });
            // The size of a page is set after the range.
            QObject::connect(
                bar, &QScrollBar::rangeChanged, &m_guard, [this] { reportBars(); },
                Qt::QueuedConnection);
        }
    }

    QWidget& widget() override { return m_editor; }

    Param send(Message message, Param first, Param second) override {
        switch (message) {
            case kGetSelectionState:
                return m_editor.textCursor().hasSelection() ? kHasSelection : 0;
            case kPrint:
                return printText(recordAt<QPagedPaintDevice>(second), m_text, shownFont(true));
            case kMeasurePage:
                return isLastPage(recordAt<const PageRecord>(second));
            default:
                obey(message, first, second);
                return 0;
        }
    }

private:
    QScrollBar& vertical() const { return *m_editor.verticalScrollBar(); }
    QScrollBar& horizontal() const { return *m_editor.horizontalScrollBar(); }

    void obey(Message message, Param first, Param second) {
        switch (message) {
            case kScrollSideways:
            case kSetHorizontal:
                return scroll(horizontal(), first, second);
            case kScrollUpOrDown:
            case kSetVertical:
                return scroll(vertical(), first, second);
            case kCloseFile:
                // An empty path drops the bytes and goes through the same steps as a new file, so
                // the listener hears of it too. Encoding, layout and fonts stay as set.
                return viewFile("");
            case kViewFile:
                return viewFile(&recordAt<const char>(second));
            case kCopy:
                return m_editor.copy();
            case kGetDocumentInfo:
                recordAt<DocumentInfo>(second).displayType = m_displayType;
                return;
            case kSetOption:
                return setOption(recordAt<const OptionRecord>(second));
            case kBeginPages:
                m_pageCount = 0;
                return;
            default:
                return;
        }
    }

    /// The options of tables and pictures have no bearing on a text.
    void setOption(const OptionRecord& option) {
        // The type behind `value` depends on the id, so these read it only once the id has
        // matched.
        const auto number = [&] { return *static_cast<const int*>(option.value); };
        const auto font = [&] { return fontOf(*static_cast<const FontRecord*>(option.value)); };
        if (option.id == kDefaultFont) m_font = font();
        if (option.id == kPrintFont) m_printFont = font();
        if (option.id == kWrapMode) m_wraps = number() != kUnwrapped;
        // Decoding anew replaces the editor's text, so it is done only when the value really
        // changes.
        if (option.id == kEncoding && std::exchange(m_encoding, number()) != number()) showBytes();
        if (option.id == kLayout && std::exchange(m_layout, number()) != number()) {
            // A new layout overrides an earlier kWrapMode, and a later kWrapMode overrides the
            // layout. Sending the current layout again leaves wrapping alone.
            m_wraps = m_layout != kLayoutUnwrapped;
            showBytes();
        }
        applyLook();
    }

    void viewFile(const char* path) {
        QFile file(QString::fromUtf8(path));
        const bool isOpen = *path && file.open(QIODevice::ReadOnly);
        // A path that is empty or can't be opened gives no bytes and a size of 0. A longer file is
        // cut at the limit, while m_fileSize keeps its full size for the note in showBytes().
        m_bytes = isOpen ? file.read(std::min(file.size(), kMostTextBytes)) : QByteArray();
        m_fileSize = isOpen ? file.size() : 0;
        showBytes();
    }

    // Rebuilds everything that follows from the bytes, the encoding and the layout. The display
    // type has to be set before applyLook(), which picks font and wrapping by it, and m_text
    // before textInPages(), which paginates it.
    void showBytes() {
        const bool isHex = m_layout == kLayoutHex || looksBinary(m_bytes, m_encoding);
        m_displayType = isHex ? kHexDisplay : kTextDisplay;
        m_text = isHex ? hexDump(m_bytes.left(kMostHexBytes)) : decodeText(m_bytes, m_encoding);
        // Pairs go first, or each "\r\n" would turn into two line ends.
        m_text.replace("\r\n", "\n").replace('\r', '\n');
        // The limit depends on the form shown: a 1 MiB file gets the note as a dump but not as
        // text.
        if (m_fileSize > (isHex ? kMostHexBytes : kMostTextBytes)) m_text += kCutNote;

        applyLook();
        const bool showsPages = m_layout == kLayoutPages && !isHex;
        m_editor.setPlainText(showsPages ? textInPages() : m_text);
        m_listener(kDocumentChanged, 0);
        reportBars();
    }

    QString textInPages() const {
        QString text;
        int number = 0;
        // The default record stands for a letter page, 12240 / 1440 = 8.5 by 15840 / 1440 = 11
        // inches. Breaks follow the print font, not the one on the screen.
        for (const QStringList& page : pagesOf({})) {
            text += page.join('\n') + QString("\n\n— %1 —\n\n").arg(++number);
        }
        return text;
    }

    QFont shownFont(bool isPrinting) const {
        const QFont& chosen = isPrinting ? m_printFont : m_font;
        if (m_displayType != kHexDisplay) return chosen;
        // A dump lines up in columns only in a fixed-width font, so just the size of the chosen
        // font is kept.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(chosen.pointSizeF());
        return fixed;
    }

    void applyLook() {
        const bool wraps = m_wraps && m_displayType != kHexDisplay;
        m_editor.setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        m_editor.setFont(shownFont(false));
    }

    QList<QStringList> pagesOf(const PageRecord& record) const {
        const QSizeF paper = QSizeF(record.width, record.height) / record.unitsPerInch;
        return paginate(m_text, shownFont(true), paper);
    }

    // Paginates on the first request and then reuses the count, even if a later record has another
    // paper size; kBeginPages clears it. Pages count from 0, so of three pages, page 2 is the
    // last: 2 + 1 >= 3.
    bool isLastPage(const PageRecord& record) {
        if (m_pageCount == 0) m_pageCount = pagesOf(record).size();
        return record.page + 1 >= m_pageCount;
    }

    void reportBars() {
        report(vertical(), kVerticalPosition, kVerticalPage, kVerticalRange, kVerticalBarShown);
        report(horizontal(), kHorizontalPosition, kHorizontalPage, kHorizontalRange,
               kHorizontalBarShown);
    }

    /// A range includes its last page.
    void report(const QScrollBar& bar, Notification position, Notification page, Notification range,
                Notification isShown) {
        m_listener(position, bar.value());
        m_listener(page, bar.pageStep());
        // With a minimum of 0, a maximum of 90 and a page of 10, the high half holds 100. The cast
        // to Param comes before the shift, as an int can't be shifted by 32 bits, and the minimum
        // must not be negative, or its sign bits would fill the high half.
        m_listener(range, bar.minimum() | Param(bar.maximum() + bar.pageStep()) << kRangeShift);
        m_listener(isShown, bar.maximum() > bar.minimum());
    }

    Listener m_listener;
    QPlainTextEdit m_editor;
    // Has to stay declared after m_editor, because members are destroyed in reverse order.
    QObject m_guard;  ///< ends the connections before the editor goes
    QByteArray m_bytes;
    qint64 m_fileSize = 0;
    QString m_text;
    QFont m_font;
    QFont m_printFont;
    int m_encoding = kEncodingAutomatic;
    int m_layout = kLayoutWrapped;
    bool m_wraps = true;
    DisplayType m_displayType = kNoDisplay;
    // Zero can mean unmeasured because paginate() returns at least one page.
    int m_pageCount = 0;  ///< 0 until the pages are measured
};

}  // namespace
}  // namespace docviewer

// C linkage keeps the exported name equal to kWindowClass. The caller owns the result and deletes
// it through Window's virtual destructor. The listener is copied, so the pointer must be valid
// only during this call, but it must not be null.
extern "C" docviewer::Window* SCCVIEWER(QWidget* parent, const docviewer::Listener* listener) {
    return new docviewer::TextWindow(parent, *listener);
}
