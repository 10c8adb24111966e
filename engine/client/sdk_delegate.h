#pragma once

#include <cstdint>

#include "engine/client/tm_pluvex.h"

namespace zubo::client {

class IClient;

// The platform SDK's events, handed to the channel listener that the platform module gave the
// client's window. An event that finds no listener there is dropped.
class SdkDelegate final : public TmPluvex::ITmPluvexDelgate {
public:
    explicit SdkDelegate(IClient& client) : client(client) {}

    void onInitFinish(int32_t code) override;
    void onLoginFinish(int32_t code) override;
    void onLogoutFinish(int32_t code) override;
    void onOrderCheck(const TmPluvex::PluvexOrderRecord* record) override;
    void onPairEventA(int32_t first, int32_t second) override {}
    void onPairEventB(int32_t first, int32_t second) override {}
    void onSixValueEvent(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) override {}
    void onValueEventA(int32_t value) override {}
    void onValueEventB(int32_t value) override {}
    void onValueEventC(int32_t value) override {}

private:
    IClient& client;
};

}  // namespace zubo::client
