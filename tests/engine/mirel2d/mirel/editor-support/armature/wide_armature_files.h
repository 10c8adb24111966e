#pragma once

#include <string>

// Armature files of two shapes whose reading once cost their size squared, for the readers' tests
// and benchmark alike.
namespace zubo::testing {

// An armature "wide" of a bone "p" and N bones "c0".."cN-1" under it, and a movement "m" in which
// "p" has N frames of one unit each, frame f at x = f + 1, and each child two frames, the second
// starting past the parent's last.
inline std::string WideParentXml(int count) {
    std::string out = R"(<skeleton><armatures><armature name="wide"><b name="p"/>)";
    for (int b = 0; b < count; ++b) {
        out += "<b name=\"c" + std::to_string(b) + "\" parent=\"p\"/>";
    }
    out += R"(</armature></armatures><animations><animation name="wide"><mov name="m"><b name="p">)";
    for (int f = 0; f < count; ++f) {
        out += "<f x=\"" + std::to_string(f + 1) + "\" dr=\"1\"/>";
    }
    out += "</b>";
    for (int b = 0; b < count; ++b) {
        out += "<b name=\"c" + std::to_string(b) + "\"><f dr=\"" + std::to_string(2 * count) + "\"/><f dr=\"1\"/></b>";
    }
    return out + "</mov></animation></animations></skeleton>";
}

// A texture "t" whose one contour has N other members before its N points, point i at (i, 1).
inline std::string WideContourJson(int count) {
    std::string out = R"({"texture_data": [{"name": "t", "contour_data": [{)";
    for (int i = 0; i < count; ++i) {
        out += "\"pad" + std::to_string(i) + "\": 0, ";
    }
    out += R"("vertex": [)";
    for (int i = 0; i < count; ++i) {
        out += (i ? ", " : "") + std::string(R"({"x": )") + std::to_string(i) + R"(, "y": 1})";
    }
    return out + "]}]}]}";
}

}  // namespace zubo::testing
