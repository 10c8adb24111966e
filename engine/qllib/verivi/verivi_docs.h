#pragma once

// The help texts of the script functions, GBK bytes.
namespace zubo::qlmini::docs {

extern const char* const kStart;
extern const char* const kClose;
extern const char* const kControl;
extern const char* const kGetMessage;
extern const char* const kSetSpeaker;
extern const char* const kSetAudience;

}  // namespace zubo::qlmini::docs
