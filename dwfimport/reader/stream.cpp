/*
 * Hands a reader the bytes of a CFile, turning a missing file or a failed read into a status in
 * the class's own word.
 */
#include "dwfimport/reader/stream.h"

#include "dwfimport/include/vecload.h"

CStatus* VecloadStream::status() {
    static CStatus word = 0;
    return &word;
}

CStatus* VecloadFileStream::status() {
    static CStatus word = 0;
    return &word;
}

bool VecloadFileStream::read(void* buffer, uint32_t count, uint32_t& bytesRead) {
    *status() = 0;
    bytesRead = 0;
    if (!m_file) {
        storeFirst(*status(), makeStatus(StatusCategory::kStream, kStreamNoFile));
        return false;
    }
    const int64_t delivered = m_file->Read(buffer, count);
    if (delivered < 0) {
        storeFirst(*status(), makeStatus(StatusCategory::kStream, kStreamFileError));
        return false;
    }
    // 0 bytes still count as success; that is how the end of the file shows.
    bytesRead = static_cast<uint32_t>(delivered);
    return true;
}
