#pragma once

#include <memory>
#include <string>

namespace zubo::fx {

// Finds and reads the files an effect names: sources, included sources and define templates.
class IncludeOpener {
public:
    virtual ~IncludeOpener() = default;
    // The path of name as seen from the file at basePath.
    virtual bool Locate(const std::string& basePath, const std::string& name, std::string* path) = 0;
    // The whole file; text is left alone on failure.
    virtual bool Open(const std::string& path, std::string* text) = 0;
};

// Plain files of the system; engine paths may use backslashes.
class DefaultIncludeOpener final : public IncludeOpener {
public:
    static const std::shared_ptr<DefaultIncludeOpener>& Instance();

    // Always true: whether the file exists is Open's question.
    bool Locate(const std::string& basePath, const std::string& name, std::string* path) override;
    bool Open(const std::string& path, std::string* text) override;
};

}  // namespace zubo::fx
