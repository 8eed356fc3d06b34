#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz target shares: a reader that cuts the fuzzer's bytes into
// the pieces a target needs, a check that stops the run on a broken
// property, and a private folder for targets that go through real files.
namespace fuzz {

// Reads a fuzz input front to back; past its end every read gives zeros or
// empty pieces, so a target never has to test for the end itself.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_position >= m_size; }
    std::size_t left() const { return empty() ? 0 : m_size - m_position; }

    std::uint8_t byte() { return empty() ? 0 : m_data[m_position++]; }
    // A number from 0 to limit, both included.
    std::size_t number(std::size_t limit);
    // The next count bytes (fewer at the end).
    std::string_view bytes(std::size_t count);
    // A piece of at most limit bytes whose length the input chooses.
    std::string_view piece(std::size_t limit) { return bytes(number(limit)); }
    std::string_view rest() { return bytes(left()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Stops the run with the property's text when it does not hold; the fuzzer
// then keeps the input that broke it.
void check(bool holds, const char* property);

// A folder of this process for the files a target writes; made once.
const std::string& folder();

// Writes bytes to name in folder() and returns the path.
std::string writeFile(std::string_view name, std::string_view bytes);

// The bytes of a file, or empty when it cannot be read.
std::string readFile(const std::string& path);

} // namespace fuzz
