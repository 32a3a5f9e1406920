/*
 * Presents the packed bytes of an xrecord as a chain of result buffers and as an iterator over its
 * items. The iterator keeps a byte offset, not an index, and parses the current item to learn how
 * far to move. rbChain() is built on that walk, while setting goes straight to the implementation
 * object.
 */
#include "database/include/xrecord.h"

#include "database/tables/xrecord_impl.h"

namespace {

constexpr char kAppBuiltIn[] = "\"<Built In>\"";

}  // namespace

KXRX_DEFINE_CLASS(KxDbXrecord, KxDbObject, .create = kxrxNew<KxDbXrecord>, .dxfName = "XRECORD",
                  .appName = kAppBuiltIn);
KXRX_DEFINE_CLASS(KxDbXrecordIterator, KxRxObject);

KxDbXrecord::KxDbXrecord() : KxDbObject(KxDbServices::newImp<KxDbImpXrecord>()) {}

Ozra::ErrorStatus KxDbXrecord::rbChain(resbuf** chain, KxDbDatabase* database) const {
    KxDbResBufBuilder buffers;
    Ozra::ErrorStatus status = Ozra::eOk;
    for (KxDbXrecordIterator walk(this); !walk.done() && status == Ozra::eOk; walk.next()) {
        resbuf item;
        status = walk.getCurResbuf(item, database);
        // The new buffer now shares whatever the value points to, so the local item must not be
        // freed.
        if (status == Ozra::eOk) buffers.append(item.code).value = item.value;
    }
    *chain = buffers.release();
    // After a failure the caller still receives the items read before it.
    return status;
}

Ozra::ErrorStatus KxDbXrecord::setFromRbChain(const resbuf* chain, KxDbDatabase* /*database*/) {
    return imp()->setFromRbChain(chain);
}

bool KxDbXrecord::isXlateReferences() const {
    return imp()->translatesReferences();
}

void KxDbXrecord::setXlateReferences(bool translate) {
    imp()->setTranslatesReferences(translate);
}

KxDbXrecordIterator::KxDbXrecordIterator(const KxDbXrecord* xrecord)
    : m_xrecord(xrecord ? xrecord->imp() : nullptr) {}

bool KxDbXrecordIterator::done() const {
    return !m_xrecord || m_position >= m_xrecord->bytes().size();
}

Ozra::ErrorStatus KxDbXrecordIterator::next() {
    if (done()) return Ozra::eIteratorDone;

    KxDbXrecordItem item;
    const Ozra::ErrorStatus status = item.parse(m_xrecord->bytes().substr(m_position));
    if (status != Ozra::eOk) {
        // An item that can't be parsed has no known size, so going to the end keeps loops on
        // done() from hanging.
        m_position = m_xrecord->bytes().size();
        return status;
    }
    m_position += item.size();
    // The step that reaches the end already reports it: with items of 6 and 10 bytes the offset
    // goes from 0 to 6, then to 16 and eIteratorDone.
    return done() ? Ozra::eIteratorDone : Ozra::eOk;
}

int KxDbXrecordIterator::curRestype() const {
    if (done()) return -1;

    KxDbXrecordItem item;
    item.parse(m_xrecord->bytes().substr(m_position));
    // A code of -2 comes back as 65534, which leaves -1 to mean the end.
    return static_cast<uint16_t>(item.code);
}

Ozra::ErrorStatus KxDbXrecordIterator::getCurResbuf(resbuf& item, KxDbDatabase* database) const {
    return done() ? Ozra::eIteratorDone : m_xrecord->readItem(m_position, item, database);
}
