#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zubo::utils {
class IXmlDoc;
}

// The value texts of scene descriptions and other engine documents: comma-separated numbers in
// attributes, or typed float arrays in binary documents. Parsers write their output only when
// every part was found and none was longer than its limit; integer parts beyond 32 bits fail.
namespace zubo::world {

bool ParseVector2(float out[2], const char* text);
bool ParseVector3(float out[3], const char* text);
bool ParseVector4(float out[4], const char* text);
bool ParseMatrix3(float out[9], const char* text);
bool ParseMatrix(float out[16], const char* text);
bool ParseInt3(int32_t out[3], const char* text);
// "alpha,red,green,blue", each part taken as a byte, packed as 0xAARRGGBB.
bool ParseColor(uint32_t* out, const char* text);

std::string FormatVector2(const float value[2]);
std::string FormatVector3(const float value[3]);
std::string FormatVector4(const float value[4]);
std::string FormatMatrix3(const float value[9]);
std::string FormatMatrix(const float value[16]);
std::string FormatColor(uint32_t argb);

// Readers of either document form: a text attribute is parsed over the default when not empty;
// a binary one must be a float array of exactly the value's size, else the default stays.
void XmlReadVector3(utils::IXmlDoc& doc, const char* path, const char* name, float out[3], const float def[3]);
void XmlReadVector4(utils::IXmlDoc& doc, const char* path, const char* name, float out[4], const float def[4]);
void XmlReadMatrix3(utils::IXmlDoc& doc, const char* path, const char* name, float out[9], const float def[9]);
void XmlReadMatrix(utils::IXmlDoc& doc, const char* path, const char* name, float out[16], const float def[16]);
// Colours are texts in both forms.
void XmlReadColor(utils::IXmlDoc& doc, const char* path, const char* name, uint32_t* out, uint32_t def);

bool XmlWriteColor(utils::IXmlDoc& doc, const char* path, const char* name, uint32_t argb);
bool XmlWriteVector3(utils::IXmlDoc& doc, const char* path, const char* name, const float value[3]);
bool XmlWriteVector4(utils::IXmlDoc& doc, const char* path, const char* name, const float value[4]);
bool XmlWriteMatrix3(utils::IXmlDoc& doc, const char* path, const char* name, const float value[9]);
bool XmlWriteMatrix(utils::IXmlDoc& doc, const char* path, const char* name, const float value[16]);

// Row-vector perspective: depth maps to -1 at the near plane and 1 at the far one.
std::array<float, 16> MakePerspective(float fovY, float aspect, float nearZ, float farZ);

}  // namespace zubo::world
