#pragma once

namespace zubo::image {

// Where the image library reports; the client installs one that writes to the engine log. Without one,
// messages are dropped without being formatted.
class ImageLogSink {
public:
    virtual ~ImageLogSink() = default;
    virtual void Error(const char* text) = 0;
    virtual void Log(int level, const char* text) = 0;
};

// Meant to be installed before loading starts; null removes the sink.
void SetImageLogSink(ImageLogSink* sink);
ImageLogSink* GetImageLogSink();

// Printf-style; a message longer than 1023 characters is cut.
void ImageLogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ImageLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zubo::image
