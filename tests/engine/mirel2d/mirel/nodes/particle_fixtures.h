#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d::particletest {

// The property lists made by Python's plistlib (tests/fixtures/mirel2d/make_particle_fixtures.py).
inline const std::string kParticleLists = ZUBO_PARTICLE_FIXTURE_DIR;

// What a particle test leaves: the autoreleased objects, the director with its texture cache and
// the file utilities.
inline void ForgetParticleState() {
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::destroyInstance();
    FileUtils::destroyInstance();
}

}  // namespace mirel2d::particletest
