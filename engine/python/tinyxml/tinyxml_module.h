#pragma once

// Creates the script module _tinyxml (empty: nothing of its content is fixed); a failure leaves a
// script exception. Exported by name from the program.
extern "C" void init_tinyxml();
