/*
 * Connects a filter subclass to the implementation object that keeps its layout and inputs, and
 * provides the row buffers that filters fill. Size, row pulls and rewinds are forwarded to that
 * object; it is allocated without throwing, so a failed allocation shows only through
 * isComplete(). A connected input is known in two forms: the filter that was given, remembered
 * here, and the possibly converted filter that is read, held by the implementation object. The
 * destructor and releaseGivenInputs() rely on that difference to decide what to delete.
 */
#include "raster/filters/filter.h"

#include "raster/filters/read_context.h"
#include "raster/image/allocator.h"

#include <new>

namespace {

constexpr int32_t wordBytes = 4;
constexpr int32_t spareBytes = 4;

}  // namespace

Lmf::~Lmf() = default;

unsigned Lmf::isValid() const {
    return 1;
}

// m_readContext is computed from m_rep, so m_rep has to stay declared before it in the class.
LmFilter::LmFilter(int32_t numInputs)
    : m_rep(new (std::nothrow) LmFilterRep(this, numInputs)),
      m_readContext(m_rep != nullptr ? m_rep->castToReadContext() : nullptr) {}

LmFilter::~LmFilter() {
    for (int32_t i = 0; i < maxInputs; ++i) {
        // Only inputs that never reached the implementation object are deleted here; a connected
        // one belongs to the chain below m_rep and would otherwise be freed twice.
        if (m_givenAbsent[i]) delete m_given[i];
    }
    if (m_rep == nullptr) return;
    m_rep->detachFilter();
    delete m_rep;
}

void LmFilter::releaseGivenInputs() {
    for (int32_t i = 0; i < maxInputs; ++i) {
        LmReadContext* given = m_given[i];
        m_given[i] = nullptr;
        m_givenAbsent[i] = false;
        // Without an implementation object no conversion was made, so forgetting the pointer is
        // the whole handover.
        if (given == nullptr || m_rep == nullptr) continue;
        LmReadContext* top = m_rep->releaseInput(i);
        if (top == nullptr || top == given) continue;
        // The conversions read one input each: unhook the given filter from the one above it.
        for (LmReadContext* node = top; node != nullptr; node = node->inputContext(0)) {
            if (node->inputContext(0) == given) {
                node->releaseInput(0);
                break;
            }
        }
        // This must follow the unhooking: deleting the top conversion takes everything still
        // chained below it along, which would include the given filter.
        delete top;
    }
}

LmSize const& LmFilter::size() const {
    return m_rep->size();
}

LmPixTyp const& LmFilter::pixTyp() const {
    return m_rep->pixTyp();
}

CsSpace const& LmFilter::colorSpace() const {
    return m_rep->colorSpace();
}

void LmFilter::setColorSpace(CsSpace const& colorSpace) {
    m_rep->setColorSpace(colorSpace);
}

int32_t LmFilter::bytesPerRow() const {
    return m_rep->bytesPerRow();
}

void const* LmFilter::getNextRow() {
    return m_rep->getNextRow();
}

void LmFilter::restore() {
    m_rep->restore();
}

int32_t LmFilter::rowsRemaining() const {
    return m_rep->rowsRemaining();
}

unsigned LmFilter::isValid() const {
    // The implementation object asks the filter, so the answer of a filter that does not override
    // this is the framework's own.
    return 1;
}

LmReadContext* LmFilter::castToReadContext() {
    return m_readContext;
}

void LmFilter::init(LmSize const& size, LmPixTyp const& pixTyp, CsSpace const& colorSpace) {
    if (m_rep == nullptr) return;
    m_rep->initLayout(size, pixTyp, colorSpace, false);
    auto* source = new (std::nothrow) LmFilterRowSource(this);
    // A constructor cannot return a failure, so it is recorded for the factory to find.
    if (source == nullptr) markIncomplete();
    m_rep->setBuffer(0, source);
}

LmBuffer* LmFilter::newOutputBuffer() {
    // The size comes from the layout, so init() has to run before this.
    LmBuffer* buffer = m_rep != nullptr ? newLmBuffer(bytesPerRow(), nullptr) : nullptr;
    if (buffer == nullptr) markIncomplete();
    return buffer;
}

void LmFilter::connectInput(int32_t i, Lmf* input, LmPixTyp const& pixTyp,
                            CsSpace const& colorSpace) {
    if (i < 0 || i >= maxInputs || (m_rep != nullptr && i >= m_rep->numInputs())) {
        // The call has already taken ownership, so an input with an unusable index is deleted
        // rather than left to the caller.
        delete input;
        return;
    }
    // Connecting the same index again replaces an input that was kept only here.
    if (m_givenAbsent[i]) delete m_given[i];
    m_given[i] = nullptr;
    m_givenAbsent[i] = false;
    if (input == nullptr) {
        if (m_rep != nullptr) m_rep->setInput(i, nullptr);
        return;
    }
    LmReadContext* context = input->castToReadContext();
    if (m_rep == nullptr) {
        // Kept until the filter is deleted or hands it back.
        m_given[i] = context;
        m_givenAbsent[i] = true;
        return;
    }
    // The result is the given filter itself when nothing needs converting, a filter above it
    // otherwise, or null when refused.
    LmReadContext* converted =
        lmConvertFilter(context, pixTyp, colorSpace.kind(), false, lmPixelZero);
    m_given[i] = context;
    // The filter owns what it was given, also when it cannot read it.
    m_givenAbsent[i] = converted == nullptr;
    m_rep->setInput(i, converted);
}

int32_t LmFilter::numInputs() const {
    return m_rep->numInputs();
}

Lmf* LmFilter::input(int32_t i) const {
    return m_rep->inputContext(i);
}

bool LmFilter::hasInput(int32_t i) const {
    return m_rep->inputContext(i) != nullptr;
}

int32_t LmFilter::inputRowsRemaining(int32_t i) const {
    LmReadContext* context = m_rep->inputContext(i);
    if (context == nullptr || context->rowSource(0) == nullptr) return 0;
    return context->rowSource(0)->rowsRemaining();
}

LmBuffer const* LmFilter::getNextInputRow(int32_t i) {
    LmReadContext* context = m_rep->inputContext(i);
    if (context == nullptr || context->rowSource(0) == nullptr) return nullptr;
    // An input read past its end starts again at its first row, as a filter does.
    if (context->rowSource(0)->rowsRemaining() <= 0) context->restore();
    context->markRead();
    return context->rowSource(0)->nextRow();
}

void LmFilter::processRestore() {}

LmBuffer::LmBuffer(uint8_t* data, int32_t bytesPerRow, bool ownsData)
    : m_data(data), m_stride(bytesPerRow), m_ownsData(ownsData) {}

LmBuffer::~LmBuffer() {
    if (m_ownsData) lmRelease(m_data);
}

int32_t LmBuffer::bytesPerRow() const {
    return m_stride;
}

uint8_t* LmBuffer::rowForWriting() {
    // The product is formed in 64 bits, so a large row number times the stride does not overflow
    // int32_t.
    return m_data + m_byteOffset + static_cast<int64_t>(m_currentRow) * m_stride;
}

uint8_t const* LmBuffer::rowForReading() const {
    return m_data + m_byteOffset + static_cast<int64_t>(m_currentRow) * m_stride;
}

void LmBuffer::assign(LmBuffer const& other) {
    if (&other == this) return;
    const int32_t bytes = other.bytesPerRow() < bytesPerRow() ? other.bytesPerRow() : bytesPerRow();
    uint8_t const* from = other.rowForReading();
    uint8_t* to = rowForWriting();
    if (from == to || bytes <= 0) return;
    for (int32_t i = 0; i < bytes; ++i) to[i] = from[i];
}

void LmBuffer::setData(uint8_t* data) {
    m_data = data;
}

LmBuffer* newLmBuffer(int32_t bytesPerRow, void* data) {
    if (bytesPerRow < 0) return nullptr;
    if (data != nullptr)
        return new (std::nothrow) LmBuffer(static_cast<uint8_t*>(data), bytesPerRow, false);
    const int64_t stride =
        (static_cast<int64_t>(bytesPerRow) + wordBytes - 1) / wordBytes * wordBytes;
    // Tested on the 64-bit sum before narrowing. For 5 bytes the stride is 8 and 12 bytes are
    // allocated; for 0 bytes the stride is 0 and only the 4 spare bytes remain.
    if (stride > INT32_MAX - spareBytes) return nullptr;
    auto* memory =
        static_cast<uint8_t*>(lmAllocateZeroed(static_cast<size_t>(stride + spareBytes)));
    if (memory == nullptr) return nullptr;
    auto* buffer = new (std::nothrow) LmBuffer(memory, static_cast<int32_t>(stride), true);
    // No buffer exists to own the memory, so it is released here.
    if (buffer == nullptr) lmRelease(memory);
    return buffer;
}
