// Detour crowd agents on a cell mesh, as the battle step benchmarks set them against walking
// units: radius 16, 300 a second, separation on, each sent to a target.
#pragma once

#include <recastnavigation/DetourCrowd.h>

#include <cstdint>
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
    // Sends count agents to targets from next(): those without a target or standing at it first,
    // then the others in turn. Answers how many were sent.
    int32_t Retarget(int32_t count, const std::function<Vector2()>& next) {
        int32_t sent = 0;
        // An agent sent twice in one call plans one route: the second pass passes over the first's.
        sentNow.assign(agents.size(), 0);
        for (size_t i = 0; i < agents.size() && sent < count; ++i) {
            if (Idle(*crowd->getAgent(agents[i]))) {
                SendTo(agents[i], next());
                sentNow[i] = 1;
                ++sent;
            }
        }
        for (size_t tried = 0; sent < count && tried < agents.size(); ++tried) {
            const size_t i = turn;
            turn = (turn + 1) % agents.size();
            if (sentNow[i] == 0 && crowd->getAgent(agents[i])->active) {
                SendTo(agents[i], next());
                ++sent;
            }
        }
        return sent;
    }

    const DetourCellMesh& detour;
    dtCrowd* crowd;
    std::vector<int> agents;
    bool built = false;

private:
    // Arrived within its radius, or without a target.
    static bool Idle(const dtCrowdAgent& a) {
        if (!a.active) {
            return false;
        }
        if (a.targetState == DT_CROWDAGENT_TARGET_NONE || a.targetState == DT_CROWDAGENT_TARGET_FAILED) {
            return true;
        }
        const float dx = a.npos[0] - a.targetPos[0];
        const float dz = a.npos[2] - a.targetPos[2];
        return a.targetState == DT_CROWDAGENT_TARGET_VALID && dx * dx + dz * dz < a.params.radius * a.params.radius;
    }

    size_t turn = 0;
    std::vector<uint8_t> sentNow;

    void Nearest(const Vector2& at, dtPolyRef& ref, float point[3]) const {
        const float position[3] = {at.x, 1.0f, at.y};
        detour.query->findNearestPoly(position, crowd->getQueryExtents(), crowd->getFilter(0), &ref, point);
    }
};

}  // namespace zubo::bench
