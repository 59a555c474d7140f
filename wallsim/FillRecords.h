#pragma once
// The count-or-fill convention of the record queries: a null array gives the
// record count, an array is filled with that many records (fewer under a
// forced smaller count) and the count is returned (1 when the wall answers
// fills with success alone).
#include <cstdint>
#include <cstring>
#include <vector>

#include "Call.h"

template <typename Record, typename Container>
std::uint32_t CountOrFill(Call& call, const Container& records, Record* out)
{
    if (call.Fails())
        return call.ReturnUnsigned(0);
    const std::uint32_t count = static_cast<std::uint32_t>(records.size());
    if (out) {
        const std::uint32_t n = call.Limit(count);
        std::uint32_t i = 0;
        for (auto it = records.begin(); i < n; ++it, ++i)
            std::memcpy(&out[i], &*it, sizeof(Record));
        return call.ReturnFilled(count);
    }
    return call.ReturnUnsigned(count);
}
