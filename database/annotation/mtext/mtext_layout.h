#pragma once

#include "database/annotation/mtext/mtext_impl.h"
#include "database/annotation/mtext/run_gauge.h"

/// One line, or in vertical flow one column.
struct MTextLineMetrics {
    /// The start of the baseline or the top of the column, from the text's location.
    KxGeVector3d origin;
    double width = 0;
    double pitch = 0;  ///< sets the distance to the next line; of a column, its length
    double height = 0;
    double descent = 0;
};

/// A plain run, or one part of a stack, at its place in the world.
struct MTextPiece {
    enum Kind { kPlain, kUpper, kLower };
    using Stroke = std::array<KxGePoint3d, 2>;

    Kind kind;
    std::string_view text;
    const MTextFormatState& format;
    const KxGiTextStyle& style;
    KxGePoint3d position;
    MTextRunGauge::Size size;
    /// The upper part of a fraction has its bar here.
    std::optional<Stroke> underline = {};
    std::optional<Stroke> overline = {};
};

/// Wraps and measures a copy of the contents, and leaves the actual sizes in the text.
class KxDbImpMText::Layout {
public:
    /// The piece is null at a paragraph break. False ends the walk.
    using Receiver = std::function<bool(const MTextPiece* piece)>;

    Layout(const KxDbImpMText& text, KxGiWorldDraw* draw);

    /// With `alongLines`, the pen advances as in horizontal flow whatever the flow is.
    void forEachPiece(const Receiver& receive, bool alongLines = false);

private:
    using Step = std::function<MTextReply(const MTextRun&, MTextLineMetrics&)>;

    void computeLayout();
    void parse(MTextFragmentParser::Mode mode, const Step& step);
    MTextLineMetrics& reserveLines(size_t line);

    MTextReply wrap(const MTextRun& run, MTextLineMetrics& line);
    void measureInColumn(const MTextRun& run, MTextLineMetrics& column);
    void measureInLine(const MTextRun& run, MTextLineMetrics& line);
    double widthInLine(std::string_view text, double fullWidth, MTextLineMetrics& line);
    void stackLines();
    void stackColumns();

    bool placePlain(const MTextRun& run, const MTextLineMetrics& line, const Receiver& receive);
    bool placeStack(const MTextRun& run, const MTextLineMetrics& line, const Receiver& receive);
    MTextPiece::Stroke stroke(const KxGePoint3d& from, double rise, double length) const;
    void advancePen(double width, double height);

    const KxDbImpMText& m_text;
    /// Those of the text's drawing.
    KxUnitSettings m_units;
    std::string m_contents;
    std::optional<MTextFormatState> m_base;
    std::optional<MTextRunGauge> m_gauge;
    const KxGiTextStyle* m_style = nullptr;  ///< of the run at hand
    bool m_isVertical;
    bool m_isPenVertical = false;
    KxGeVector3d m_up;
    std::vector<MTextLineMetrics> m_lines;

    // Both start at zero in each line.
    KxGeVector3d m_penOffset;
    double m_pendingGap = 0;
};
