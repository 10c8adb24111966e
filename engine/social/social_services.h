#pragma once

// What the social module keeps for the process: the script host and the client (looked up when
// the module starts), and the script side once it is set up: the channel listener (also held by
// the client's window) and the cached channel script object.
#include <memory>

typedef struct _object PyObject;

namespace zubo::python {
class IPython;
}
namespace zubo::client {
class IClient;
}

namespace zubo::social {

class PyChannelListener;

struct SocialServices {
    python::IPython* python = nullptr;
    client::IClient* client = nullptr;
    bool scriptSideReady = false;
    // A reference the module keeps; null until get_channel first runs.
    PyObject* channelObject = nullptr;
    std::shared_ptr<PyChannelListener> listener;
};

SocialServices& GetSocialServices();

}  // namespace zubo::social
