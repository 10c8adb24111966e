#pragma once

namespace zubo::common {

// libcurl's process-wide state. The client starts it at start-up, before any thread transfers, and
// stops it at exit; a transfer made before the start starts it itself, once, whichever threads ask
// at the same time.
bool StartTransfers();
// Ends libcurl's process-wide state; only once no thread transfers any more. A later transfer starts
// it again.
void StopTransfers();

}  // namespace zubo::common
