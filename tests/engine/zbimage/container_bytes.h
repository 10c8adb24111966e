#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::image {
class Pyramid;
class SurfaceData;
}  // namespace zubo::image

namespace zubo::image::testing {

// Little-endian numbers written into a byte vector that grows as needed.
void PutU16(std::vector<uint8_t>* bytes, size_t offset, uint16_t value);
void PutU32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value);
void PutText(std::vector<uint8_t>* bytes, size_t offset, const std::string& text);
void Append(std::vector<uint8_t>* bytes, const std::vector<uint8_t>& more);

// A shared copy of the bytes, as the file system hands files to the image library.
std::shared_ptr<uint8_t> SharedCopy(const std::vector<uint8_t>& bytes);

// The bytes of surface data, rows packed without padding.
std::vector<uint8_t> RawBytes(const SurfaceData& data);

// A level's surface converted to red, green, blue, alpha bytes with the top row first; bottomUp turns the rows of a
// bottom-up image around. Empty when it cannot be converted.
std::vector<uint8_t> TopDownRGBA(const SurfaceData& data, bool bottomUp);

// The largest difference of two equal-length byte vectors (256 when the lengths differ).
int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace zubo::image::testing
