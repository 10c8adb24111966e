// Light-probe set documents as the renderer's probe grid reads them, written for the tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/light_probe_grid.h"

namespace zubo::render::light_probe_test {

struct DocumentProbe {
    float x, y, z;
    ProbeLighting lighting;
};

// "Global" with the cell size and one "Probe" a probe: its position, scales, indirect colour and ambient cube.
inline std::string LightProbeDocument(int gridSize, const std::vector<DocumentProbe>& probes) {
    constexpr const char* kFaces[] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
    std::string text = "<LightProbes><Global GridSize=\"" + std::to_string(gridSize) + "\">";
    char buffer[512];
    for (const DocumentProbe& p : probes) {
        const ProbeLighting& l = p.lighting;
        std::snprintf(buffer, sizeof(buffer),
                      "<Probe Position=\"%.9g,%.9g,%.9g\" DirectScale=\"%.9g\" IndirectScale=\"%.9g\" "
                      "IndirectColor=\"%.9g,%.9g,%.9g\"",
                      p.x, p.y, p.z, l[6], l[7], l[8], l[9], l[10]);
        text += buffer;
        for (int face = 0; face < 6; ++face) {
            std::snprintf(buffer, sizeof(buffer), " %s=\"%.9g\"", kFaces[face], l[face]);
            text += buffer;
        }
        text += "/>";
    }
    return text + "</Global></LightProbes>";
}

}  // namespace zubo::render::light_probe_test
