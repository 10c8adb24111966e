#pragma once

namespace winapi::detail {

struct WindowRecord;

// Puts a layered window's kept picture on the screen.
void DrawPicture(WindowRecord& record);

}  // namespace winapi::detail
