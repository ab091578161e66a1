/*
 * Gives streams their default behaviour, with exact reads built on readSome and with seeking and
 * writing refused, and serves reads from memory.
 */
#include "platform/dxf/OdStreamBuf.h"

#include <algorithm>
#include <cstring>

#include "platform/dxf/OdError.h"

void OdStreamBuf::getBytes(void* buffer, size_t n) {
    if (readSome(buffer, n) != n)
        throw OdError(eEndOfFile);
}

uint8_t OdStreamBuf::getByte() {
    uint8_t b = 0;
    getBytes(&b, 1);
    return b;
}

uint64_t OdStreamBuf::seek(int64_t, OdDb::FilerSeekType) {
    throw OdError(eNotApplicable);
}

void OdStreamBuf::putByte(uint8_t b) {
    putBytes(&b, 1);
}

void OdStreamBuf::putBytes(const void*, size_t) {
    throw OdError(eNotApplicable);
}

size_t OdFlatMemStream::readSome(void* buffer, size_t n) {
    // position_ never passes the size, so the subtraction cannot wrap; at the end k is 0.
    size_t k = std::min(n, bytes_.size() - position_);
    if (k)
        std::memcpy(buffer, bytes_.data() + position_, k);
    position_ += k;
    return k;
}
