#include "engine/client/zubo_app.h"

#include <atomic>

#include "engine/client/i_app_event_listener.h"

namespace zubo::toolkit {

namespace {

std::atomic<ZuboApp*> g_current{nullptr};

std::vector<std::string> SplitAtSpaces(const char* text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == ' ') {
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else {
            piece += *c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

ZuboApp* ZuboApp::Current() { return g_current.load(); }

ZuboApp::ZuboApp(const char* commandLine) : commandLine(commandLine), args(SplitAtSpaces(commandLine)) {
    g_current.store(this);
}

ZuboApp::~ZuboApp() {
    ZuboApp* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

void* ZuboApp::QueryType(int32_t typeId) {
    if (typeId == kTypeId) {
        return this;
    }
    return typeId == foundation::IBase::kTypeId ? static_cast<foundation::IBase*>(this) : nullptr;
}

int32_t ZuboApp::Run() {
    if (running) {
        return -1;
    }
    running = true;
    if (listener != nullptr) {
        listener->OnAppCreated(this);
    }
    const int32_t result = RunLoop();
    running = false;
    if (listener != nullptr) {
        listener->OnAppExiting(this);
    }
    return result;
}

}  // namespace zubo::toolkit
