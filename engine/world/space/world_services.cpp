/*
 * Holds the process's single WorldServices, created on first use with null pointers.
 */
#include "engine/world/space/world_services.h"

namespace zubo::world {

WorldServices& GetWorldServices() {
    static WorldServices services;
    return services;
}

}  // namespace zubo::world
