#pragma once

// What the voice-chat module keeps for the process: the script host and the client, looked up when
// the module starts.
namespace zubo::python {
class IPython;
}
namespace zubo::client {
class IClient;
}

namespace zubo::qavoice {

struct QaVoiceServices {
    python::IPython* python = nullptr;
    client::IClient* client = nullptr;
};

QaVoiceServices& GetQaVoiceServices();

}  // namespace zubo::qavoice
