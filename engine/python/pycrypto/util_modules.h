#pragma once

namespace zubo::pycrypto {

// Creates "Crypto.Util.strxor" (strxor(a, b) of equal lengths, strxor_c(s, c) with 0 <= c < 256) and
// "winrandom" (new().get_bytes(n) from the system's random source); false with a script exception
// on a failure.
bool InitStrxorModule();
bool InitWinrandomModule();

}  // namespace zubo::pycrypto
