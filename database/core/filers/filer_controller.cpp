/*
 * Keeps a filer's running checksum and its code page; startCrc replaces the checksum with a seed
 * before updateCrc folds bytes in.
 */
#include "database/include/filer_types.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/crc16.h"

static_assert(KxDbFilerController::kCrcSeed == kCrc16Seed);

KxDbFilerController::KxDbFilerController() : m_codePage(currentCodePage()) {}

void KxDbFilerController::updateCrc(const void* bytes, size_t count) {
    m_crc = kxdbCrc16(m_crc, bytes, count);
}

void KxDbFilerController::startCrc(uint16_t seed) {
    m_crc = seed;
    m_crcOn = true;
}
