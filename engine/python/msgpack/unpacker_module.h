#pragma once

// Creates the script module msgpack._unpacker (unpackb, unpack and the streaming type Unpacker); a
// failure leaves a script exception.
extern "C" void init_unpacker();
