#pragma once

// Creates the script module msgpack._packer with its type Packer; a failure leaves a script exception.
extern "C" void init_packer();
