#pragma once

#include <cstdint>
#include <string>

namespace mirel2d {

// The platform application of a stand-alone toolkit program. The engine owns the process and
// makes none, so there is never an instance: scripts see the operations and get no object.
class Application {
public:
    enum class Platform : int32_t { OS_WINDOWS = 0, OS_LINUX = 1 };
    enum class LanguageType : int32_t { ENGLISH = 0, CHINESE = 1 };

    static Application* getInstance() { return nullptr; }

    virtual ~Application() = default;
    virtual void setAnimationInterval(float interval) = 0;
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

}  // namespace mirel2d
