#include "engine/game/service_warpper.h"

#include "engine/game/i_service.h"

namespace zubo::framework {

int ServiceWarpper::Initialize() { return Record(service->Initialize(), kServiceStateNone); }

int ServiceWarpper::Start() { return Record(service->Start(), kServiceStateStarting); }

int ServiceWarpper::Update() { return Record(service->Update(), kServiceStateUpdating); }

int ServiceWarpper::Stop() { return Record(service->Stop(), kServiceStateStopping); }

int ServiceWarpper::Shutdown() { return Record(service->Shutdown(), kServiceStateShuttingDown); }

// The done state of each step is one above its "not yet" state.
int ServiceWarpper::Record(int result, int32_t notYet) {
    switch (result) {
        case kServiceDone:
            state = notYet + 1;
            break;
        case kServiceNotYet:
            state = notYet;
            break;
        default:
            state = kServiceStateFailed;
            break;
    }
    return result;
}

}  // namespace zubo::framework
