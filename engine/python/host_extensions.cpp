#include "engine/python/host_extensions.h"

namespace zubo::python {

HostExtensions& GetHostExtensions() {
    static HostExtensions extensions;
    return extensions;
}

}  // namespace zubo::python
