#pragma once

// Every image operation of the raster library is a filter: an object that delivers an image of a
// fixed size, pixel type and colour space one row at a time, from top to bottom, on request.
// Filters are chained: a filter pulls the rows it needs from its inputs, which pull from theirs,
// down to sources that read a tiled image, generate pixels or read a file. Nothing is computed
// ahead of demand, and no filter holds more than the rows it needs.
//
// Ownership: factories (named newLmf...) return filters that belong to the caller. Passing a filter
// to a factory, or to LmFilter::connectInput, hands it over: the caller must neither use nor delete
// it afterwards, except through the new filter. Deleting the last filter of a chain deletes the
// whole chain. When a factory answers with its input itself (nothing to do), the caller owns that
// same object again.
//
// Failure: a factory answers null when memory runs out or its arguments make no filter; some answer
// a filter whose isValid() is 0. Callers test both, and pull no row from an invalid filter.

#include <cstdint>

class CsSpace;
class LmPixTyp;
struct LmSize;
class LmBuffer;
class LmReadContext;
class LmFilterRep;

/// The abstract filter. It has no data besides its operations.
class Lmf {
public:
    /// How a resampling filter picks or mixes source pixels. Each factory says what each value
    /// does there.
    enum Quality : int32_t {
        QualityNearest = 1,  ///< the nearest sample, no interpolation
        QualityLinear = 2,   ///< linear interpolation and box averaging where a filter has them
        QualityBest = 3,
    };

    /// The shapes of the low-pass kernel.
    enum Filter : int32_t {
        FilterBox = 0,           ///< all weights equal
        FilterTriangle = 1,      ///< weights falling linearly from the centre
        FilterCubicBSpline = 2,  ///< cubic B-spline weights
        FilterGaussian = 3,      ///< Gaussian weights
    };

    /// The geometries of a colour gradient between two points.
    enum Gradient : int32_t {
        GradientLinear = 0,       ///< colour constant along lines perpendicular to the two points
        GradientRadial = 1,       ///< circular, or elliptical when the points do not span a square
        GradientRectangular = 2,  ///< colour by the larger of the two normalised axis distances
    };

    /// How the stops of a gradient are interpolated.
    enum GradientType : int32_t {
        GradientRgb = 0,      ///< in red, green and blue
        GradientHueDown = 1,  ///< in hue, saturation and value, the hue always decreasing
        GradientHueUp = 2,    ///< in hue, saturation and value, the hue always increasing
    };

    /// The compositing operations (0 to 6, two inputs) and the one-input alpha operations (16 to
    /// 18).
    enum AlphaOp : int32_t {
        AlphaOver = 0,
        AlphaIn = 1,
        AlphaOut = 2,
        AlphaAtop = 3,
        AlphaXor = 4,
        AlphaMatteOver = 5,
        AlphaPlus = 6,
        AlphaDarken = 16,
        AlphaDissolve = 17,
        AlphaOpaque = 18,
    };

    /// The fourteen Boolean functions of two images' bits (A the first input, B the second).
    enum BitOp : int32_t {
        BitB = 0,
        BitNotB = 1,
        BitA = 2,
        BitNotA = 3,
        BitOr = 4,
        BitAOrNotB = 5,
        BitNotAOrB = 6,
        BitNand = 7,
        BitAnd = 8,
        BitAAndNotB = 9,
        BitNotAAndB = 10,
        BitNor = 11,
        BitXor = 12,
        BitXnor = 13,
    };

    virtual ~Lmf();

    /// The output width and height in pixels.
    virtual LmSize const& size() const = 0;
    virtual LmPixTyp const& pixTyp() const = 0;
    virtual CsSpace const& colorSpace() const = 0;
    /// Relabels the output; no pixel changes.
    virtual void setColorSpace(CsSpace const& colorSpace) = 0;
    /// The bytes of one output row: whole 32-bit words.
    virtual int32_t bytesPerRow() const = 0;
    /// The next output row, from the top. A filter read past its end starts again at its first row.
    /// The row stays valid until the next pull.
    virtual void const* getNextRow() = 0;
    /// Rewinds the filter, and every filter below it, to the first row.
    virtual void restore() = 0;
    /// The rows still to come before the end.
    virtual int32_t rowsRemaining() const = 0;
    /// Non-zero when the filter was set up correctly.
    virtual unsigned isValid() const;
    /// The implementation object behind the filter.
    virtual LmReadContext* castToReadContext() = 0;
};

/// The base of every filter written against the protected interface below: the library's own
/// filters, and any outside filter. A subclass constructs with its number of inputs, calls init()
/// with its output, connects its inputs, makes its buffers, and computes one output row in each
/// produceRow(). LmFilter objects are handled by pointer and not copied.
class LmFilter : public Lmf {
public:
    ~LmFilter() override;
    LmFilter(LmFilter const&) = delete;
    LmFilter& operator=(LmFilter const&) = delete;

    LmSize const& size() const override;
    LmPixTyp const& pixTyp() const override;
    CsSpace const& colorSpace() const override;
    void setColorSpace(CsSpace const& colorSpace) override;
    int32_t bytesPerRow() const override;
    void const* getNextRow() override;
    void restore() override;
    int32_t rowsRemaining() const override;
    unsigned isValid() const override;
    LmReadContext* castToReadContext() override;

    /// The most inputs a filter can have.
    static constexpr int32_t maxInputs = 4;

    /// False when the filter's set-up ran out of memory (its implementation object, its row
    /// source or one of its buffers): the library's factories then delete it and answer null.
    bool isComplete() const { return m_rep != nullptr && m_complete; }

    /// Hands every input back to whoever gave it to connectInput: the conversions made on the way
    /// are deleted, the given filters are not, and the filter is left without inputs. A factory
    /// whose set-up failed calls this before deleting the filter where the inputs are to stay the
    /// caller's.
    void releaseGivenInputs();

protected:
    /// Creates the implementation object with that many inputs (at most maxInputs).
    explicit LmFilter(int32_t numInputs);

    /// Gives the filter its output (interleaved: one plane). Called once, in the subclass's
    /// constructor, before any row is pulled.
    void init(LmSize const& size, LmPixTyp const& pixTyp, CsSpace const& colorSpace);

    /// Takes over `input` as input i, converted on the way to `pixTyp` in a colour space of the
    /// kind of `colorSpace` when it delivers something else. When the conversion is refused, input
    /// i stays absent (and the refused input is deleted with the filter); hasInput() then answers
    /// false, and the filter must not be pulled.
    void connectInput(int32_t i, Lmf* input, LmPixTyp const& pixTyp, CsSpace const& colorSpace);

    int32_t numInputs() const;
    /// Input i, or null when it is absent.
    Lmf* input(int32_t i) const;
    bool hasInput(int32_t i) const;
    /// The rows left in input i's first plane.
    int32_t inputRowsRemaining(int32_t i) const;
    /// The next row of input i. The buffer belongs to the input and stays valid until the next
    /// pull from it. Each filter pulls exactly as many input rows as its output needs.
    LmBuffer const* getNextInputRow(int32_t i);

    /// Computes the next output row.
    virtual LmBuffer const* produceRow() = 0;
    /// Called whenever the filter is rewound; resets the state kept between rows.
    virtual void processRestore();

    /// Records that an allocation of the set-up failed.
    void markIncomplete() { m_complete = false; }
    /// Makes the filter's output buffer of bytesPerRow() bytes, or marks the filter incomplete.
    LmBuffer* newOutputBuffer();

private:
    friend class LmFilterRep;
    friend class LmFilterRowSource;

    LmFilterRep* m_rep;
    LmReadContext* m_readContext;
    bool m_complete = true;
    /// What each connectInput was given, until the filter is deleted or hands it back; an input
    /// whose conversion was refused is kept here alone and deleted with the filter.
    LmReadContext* m_given[maxInputs] = {};
    bool m_givenAbsent[maxInputs] = {};
};

/// One row of pixels. The address of the current row is data + byte offset + current row x stride,
/// plus the bit offset counted from the most significant bit of the first byte.
class LmBuffer {
public:
    /// A buffer over `data` with `bytesPerRow` as its stride; it frees the data when it owns it.
    LmBuffer(uint8_t* data, int32_t bytesPerRow, bool ownsData);
    virtual ~LmBuffer();
    LmBuffer(LmBuffer const&) = delete;
    LmBuffer& operator=(LmBuffer const&) = delete;

    virtual int32_t bytesPerRow() const;
    virtual uint8_t* rowForWriting();
    virtual uint8_t const* rowForReading() const;
    /// Copies min(other's bytes per row, own bytes per row) bytes from the other buffer's current
    /// row into the own current row. Assigning a buffer to itself does nothing.
    virtual void assign(LmBuffer const& other);
    /// Points the buffer at other memory; whether it owns its data does not change.
    virtual void setData(uint8_t* data);

    uint8_t* data() const { return m_data; }
    int32_t byteOffset() const { return m_byteOffset; }
    void setByteOffset(int32_t offset) { m_byteOffset = offset; }
    int32_t bitOffset() const { return m_bitOffset; }
    void setBitOffset(int32_t offset) { m_bitOffset = offset; }
    int32_t rowCount() const { return m_rowCount; }
    int32_t currentRow() const { return m_currentRow; }
    void setCurrentRow(int32_t row) { m_currentRow = row; }
    void setStride(int32_t stride) { m_stride = stride; }
    bool ownsData() const { return m_ownsData; }

private:
    uint8_t* m_data;
    int32_t m_byteOffset = 0;
    int32_t m_bitOffset = 0;
    int32_t m_rowCount = 1;
    int32_t m_currentRow = 0;
    int32_t m_stride;
    bool m_ownsData;
};

/// With `data`, a buffer over that memory with the given stride, which it does not free. Without,
/// a buffer that owns bytesPerRow rounded up to a multiple of 4, plus 4 spare bytes; its stride is
/// the rounded value. Null when memory runs out or bytesPerRow is negative. The caller owns the
/// buffer.
LmBuffer* newLmBuffer(int32_t bytesPerRow, void* data);
