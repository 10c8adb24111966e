/*
 * Holds the one process-wide service record, created on first call.
 */
#include "engine/render/ext/ext_services.h"

namespace zubo::render {

ExtServices& GetExtServices() {
    static ExtServices services;
    return services;
}

}  // namespace zubo::render
