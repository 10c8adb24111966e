#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/nodes/component.h"

namespace mirelstudio {

// A key-value store a game object carries, backed by a JSON file: a key set here wins over the
// file's member of that name, and the given default answers for a key neither has.
class ComAttribute : public mirel2d::Component {
public:
    static constexpr const char* COMPONENT_NAME = "CCComAttribute";

    static ComAttribute* create();
    // The object factory's maker.
    static mirel2d::Ref* createInstance();
    ComAttribute();

    size_t GetMemSize() const override { return sizeof(ComAttribute); }

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    bool getBool(const std::string& key, bool def = false) const;
    std::string getString(const std::string& key, const std::string& def = "") const;

    // Reads the JSON file into the document; true when it parsed.
    bool parse(const std::string& jsonFile);
    // Takes a scene entry (a ComponentRecord): its name, then the JSON file of its file data.
    bool serialize(void* record) override;

private:
    // The map's value of the key, else the document's member of that name, else the default.
    template <typename T, typename FromValue, typename FromDocument>
    T lookUp(const std::string& key, const T& def, FromValue fromValue, FromDocument fromDocument) const;

    mirel2d::ValueMap dict;
    rapidjson::Document doc;
};

}  // namespace mirelstudio
