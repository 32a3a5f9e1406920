/*
 * Lets a chain pull the rows of a filter that it does not own: each row request goes to the
 * source's getNextRow, and one reused buffer is pointed at the result.
 */
#include "raster/image/borrowed_filter.h"

#include <new>

#include "raster/filters/filter.h"
#include "raster/filters/read_context.h"
#include "raster/image/color_space.h"
#include "raster/image/pixel_types.h"

namespace {

class LmBorrowedFilter : public LmFilter {
public:
    explicit LmBorrowedFilter(Lmf* source) : LmFilter(0), m_source(source) {
        init(source->size(), source->pixTyp(), source->colorSpace());
        // The buffer starts on a one-byte placeholder that holds no pixels. produceRow points it
        // at the source's row before handing it out, so only the latest row can be reached through
        // it.
        m_row = newLmBuffer(source->bytesPerRow(), &m_placeholder);
        if (!m_row) markIncomplete();
    }
    ~LmBorrowedFilter() override { delete m_row; }

    /// A borrowed chain that holds an invalid filter delivers no rows, and neither does the view.
    unsigned isValid() const override {
        return m_source->castToReadContext()->chainIsValid() ? 1 : 0;
    }

protected:
    LmBuffer const* produceRow() override {
        m_row->setData(static_cast<std::uint8_t*>(const_cast<void*>(m_source->getNextRow())));
        return m_row;
    }
    void processRestore() override { m_source->restore(); }

private:
    Lmf* m_source;
    LmBuffer* m_row = nullptr;
    std::uint8_t m_placeholder = 0;
};

}  // namespace

Lmf* lmBorrowFilter(Lmf* source) {
    if (!source) return nullptr;
    auto* filter = new (std::nothrow) LmBorrowedFilter(source);
    if (filter && !filter->isComplete()) {
        delete filter;
        return nullptr;
    }
    return filter;
}
