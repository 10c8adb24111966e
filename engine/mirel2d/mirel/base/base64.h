#pragma once

namespace mirel2d {

// Decodes standard Base64 into a runtime-heap buffer stored through out (the caller frees it)
// and answers the decoded length. Characters outside the alphabet are skipped and "=" ends the
// text; a final group too short to make whole bytes is an error: out is null and 0 answered.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace mirel2d
