#pragma once

// The help texts of the script module `voice`, in GBK as the scripts read them.
namespace zubo::voice::docs {

extern const char* const kGetRecognizer;
extern const char* const kStartRecording;
extern const char* const kStopRecording;
extern const char* const kIsRecording;
extern const char* const kPlayVoice;
extern const char* const kStopVoice;
extern const char* const kSetVoiceCallback;
extern const char* const kWaitAllConvertTasks;
extern const char* const kConvertVoiceAsync;
extern const char* const kRecognizerType;
extern const char* const kRecognizerInitialize;
extern const char* const kRecognizerRecognize;

}  // namespace zubo::voice::docs
