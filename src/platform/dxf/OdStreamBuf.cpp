#include "platform/dxf/OdStreamBuf.h"

#include <algorithm>
#include <cstring>

#include "platform/dxf/OdError.h"

void OdStreamBuf::getBytes(void* buffer, size_t n) {
    if (readSome(buffer, n) != n)
        throw OdError(eEndOfFile);
}

size_t OdFlatMemStream::readSome(void* buffer, size_t n) {
    size_t k = std::min(n, bytes_.size() - position_);
    if (k)
        std::memcpy(buffer, bytes_.data() + position_, k);
    position_ += k;
    return k;
}
