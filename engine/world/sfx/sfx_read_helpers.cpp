/*
 * Reads vectors and key curves from effect description nodes, leaving the caller's value in place
 * when the document has none. The three curve readers share one template that finds the child
 * element and hands it to the reader for that curve type. The float reader with an attribute
 * fallback builds on the same path.
 */
#include "engine/world/sfx/sfx_read_helpers.h"

#include "engine/utils/i_xml_doc.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/key_curve.h"
#include "engine/world/sfx/key_curve_reader.h"

namespace zubo::world {
namespace {

template <typename Curve>
bool ReadCurveElement(utils::IXmlDoc& node, const char* element, Curve& curve, void (*read)(utils::IXmlDoc*, Curve&)) {
    XmlView child{node.GetNode(element)};
    if (child == nullptr)
        return false;
    // True means the element was there, even if it held no keys.
    read(child.get(), curve);
    return true;
}

}  // namespace

void ReadVector3(utils::IXmlDoc& node, const char* name, Vector3& value) {
    // The current components serve as the fallback for the attribute reader, so a caller sets its
    // default before the call.
    const float before[3] = {value.x, value.y, value.z};
    float values[3];
    ReadAttrFloats(node, "", name, values, 3, before);
    value = {values[0], values[1], values[2]};
}

bool ReadFloatCurveElement(utils::IXmlDoc& node, const char* element, math3d::Curve& curve) {
    return ReadCurveElement(node, element, curve, ReadFloatCurve);
}

bool ReadColorCurveElement(utils::IXmlDoc& node, const char* element, math3d::ColorCurve& curve) {
    return ReadCurveElement(node, element, curve, ReadColorCurve);
}

bool ReadBoolCurveElement(utils::IXmlDoc& node, const char* element, math3d::BoolCurve& curve) {
    return ReadCurveElement(node, element, curve, ReadBoolCurve);
}

void ReadFloatCurveOrAttribute(utils::IXmlDoc& node, const char* element, const char* attribute, float defaultValue,
                               math3d::Curve& curve) {
    // A curve element without keys falls back to the attribute as well.
    if (ReadFloatCurveElement(node, element, curve) && curve.GetKeyCount() > 0)
        return;
    float value = defaultValue;
    node.GetAttrFloat("", attribute, &value, defaultValue);
    // With no element and no attribute, a default of 1 gives the key (0, 1). The key is added to
    // whatever the curve holds, so pass an empty curve to end up with a constant.
    curve.AddKey(0.0f, value);
}

}  // namespace zubo::world
