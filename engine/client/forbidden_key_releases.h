#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace zubo::toolkit {

// Keys whose release makes no key event: the process-wide list only grows.
class ForbiddenKeyReleases {
public:
    static ForbiddenKeyReleases& Instance();

    // Adds the virtual keys of a text of numbers separated by single spaces.
    void AddFromText(const std::string& text);
    // Loads the engine configuration afresh, lets every option load from it once more and
    // adds `client`/`ForbidUpKeyboards`.
    void LoadFromConfiguration();
    bool Contains(int32_t key) const;

private:
    ForbiddenKeyReleases() = default;

    std::set<int32_t> keys;
};

}  // namespace zubo::toolkit
