#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zubo::world::testing {

// A file that tests/fixtures/anim/make_anim_fixtures.py wrote at build time.
inline std::vector<uint8_t> ReadAnimFixture(const std::string& name) {
    std::ifstream in(std::string(ZUBO_ANIM_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An array the fixture writer computed with numpy or scipy.
template <typename T>
std::vector<T> ReadAnimExpected(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadAnimFixture(name);
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

}  // namespace zubo::world::testing
