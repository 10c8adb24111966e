// Detour crowd agents on a cell mesh, as the battle step benchmarks set them against walking
// units: radius 16, 300 a second, separation on, each sent to a target.
#pragma once

#include <recastnavigation/DetourCrowd.h>

#include <functional>
#include <vector>

#include "bench/detour_cells.h"
#include "engine/math3d/vector2.h"

namespace zubo::bench {

class CrowdOnMesh {
public:
    // An agent at each start, sent to the matching target.
    CrowdOnMesh(const DetourCellMesh& detour, const std::vector<Vector2>& starts, const std::vector<Vector2>& targets)
        : detour(detour), crowd(dtAllocCrowd()) {
        built = detour.built && crowd->init(static_cast<int>(starts.size()), 16.0f, detour.mesh);
        if (!built) {
            return;
        }
        dtCrowdAgentParams params{};
        params.radius = 16.0f;
        params.height = 2.0f;
        params.maxAcceleration = 2000.0f;
        params.maxSpeed = 300.0f;
        params.collisionQueryRange = 16.0f * 12.0f;
        params.pathOptimizationRange = 16.0f * 30.0f;
        params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
        params.separationWeight = 2.0f;
        for (size_t i = 0; i < starts.size(); ++i) {
            dtPolyRef ref = 0;
            float point[3];
            Nearest(starts[i], ref, point);
            agents.push_back(crowd->addAgent(point, &params));
            SendTo(agents.back(), targets[i]);
        }
    }
    ~CrowdOnMesh() { dtFreeCrowd(crowd); }
    CrowdOnMesh(const CrowdOnMesh&) = delete;
    CrowdOnMesh& operator=(const CrowdOnMesh&) = delete;

    void SendTo(int agent, const Vector2& target) {
        dtPolyRef ref = 0;
        float point[3];
        Nearest(target, ref, point);
        crowd->requestMoveTarget(agent, ref, point);
    }
    // Every agent without a target gets one from next().
    void Retarget(const std::function<Vector2()>& next) {
        for (const int agent : agents) {
            const dtCrowdAgent* a = crowd->getAgent(agent);
            if (a->active && a->targetState == DT_CROWDAGENT_TARGET_NONE) {
                SendTo(agent, next());
            }
        }
    }

    const DetourCellMesh& detour;
    dtCrowd* crowd;
    std::vector<int> agents;
    bool built = false;

private:
    void Nearest(const Vector2& at, dtPolyRef& ref, float point[3]) const {
        const float position[3] = {at.x, 1.0f, at.y};
        detour.query->findNearestPoly(position, crowd->getQueryExtents(), crowd->getFilter(0), &ref, point);
    }
};

}  // namespace zubo::bench
