// An emergency copy file as a program that ended half-way, a full disk or a
// damaged disk may leave it: any bytes parse without fault, and a copy that
// parses writes back to bytes that parse to the same copy.
#include "core/RecoveryCopy.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<recovery::Copy> copy = recovery::parse(bytes);
    if (!copy)
        return 0;
    fuzz::check(copy->text.size() <= bytes.size(), "a text is no longer than its bytes");
    const std::optional<recovery::Copy> again = recovery::parse(recovery::serialize(*copy));
    fuzz::check(again.has_value(), "a copy written back parses");
    fuzz::check(again->text == copy->text && again->path == copy->path && again->processId == copy->processId
                    && again->format.encoding == copy->format.encoding
                    && again->format.lineBreak == copy->format.lineBreak,
                "a copy written back is the same copy");
    return 0;
}
