#pragma once

namespace zubo::crashreport {

class ZoneSnapshot;

// Fills the table of the system's error texts that the crash path reads; call before a crash.
void PrepareErrorTexts();
// The text of an error number from the table, "" when it has none. Safe on a crashing thread.
const char* ErrorText(int error);
// Appends "[stamp]  " + the error's text + "\n" to folder + "/MyExptFilter_GetLastError.log" in text
// mode, whatever the debug mode. Safe on a crashing thread.
void writeLastErrorLog(int error, const char* folder, const ZoneSnapshot& zone);

}  // namespace zubo::crashreport
