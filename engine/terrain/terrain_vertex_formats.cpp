/*
 * Describes the vertex elements of terrain chunks and of water. TerrainSystem passes its device
 * and bake flags in and keeps the layouts made from the results.
 */
#include "engine/terrain/terrain_vertex_formats.h"

namespace zubo::terrain {

using namespace device;

VertexDeclaration TerrainVertexDeclaration(bool halfFloats, bool withTangents, bool bakeCoordinates) {
    // One component type serves positions, normals, tangents and texture coordinates, so the
    // vertex data must switch between half and float as a whole; colours stay bytes.
    const uint32_t type = halfFloats ? kComponentHalf : kComponentFloat;
    VertexDeclaration declaration;
    declaration.AddElement(kUsagePosition, type, 3, 0, false, false);
    declaration.AddElement(kUsageNormal, type, 3, 0, false, false);
    if (withTangents)
        declaration.AddElement(kUsageTangent, type, 3, 0, false, false);
    declaration.AddElement(kUsageColor0, kComponentUByte, 4, 1, true, true);
    declaration.AddElement(kUsageTexCoord0, type, 2, 2, false, false);
    declaration.AddElement(kUsageTexCoord0 + 1, type, 2, 2, false, false);
    if (bakeCoordinates)
        declaration.AddElement(kUsageTexCoord0 + 2, type, 2, 3, false, false);
    return declaration;
}

VertexDeclaration WaterVertexDeclaration() {
    VertexDeclaration declaration;
    // The first two elements, three floats and then two, match the five-float vertices that
    // FillWaterGrid writes, hence no half-float variant.
    declaration.AddElement(kUsagePosition, kComponentFloat, 3, 0, false, false);
    declaration.AddElement(kUsageTexCoord0, kComponentFloat, 2, 0, false, false);
    declaration.AddElement(kUsageTexCoord0 + 1, kComponentFloat, 4, 1, false, false);
    declaration.AddElement(kUsageColor0, kComponentUByte, 4, 1, true, true);
    return declaration;
}

}  // namespace zubo::terrain
