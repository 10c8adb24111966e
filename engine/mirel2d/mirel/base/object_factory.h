#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace mirel2d {

class Ref;

// Makes toolkit objects from a class name given as text. Each creatable class registers a type
// record under its name; the first registration of a name stays.
class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    struct TInfo {
        TInfo() = default;
        // Registers the record with the factory at once.
        TInfo(const std::string& type, Instance instance);
        TInfo(const TInfo& other) = default;
        TInfo& operator=(const TInfo& other) = default;
        ~TInfo();

        std::string _class;
        Instance fun = nullptr;
        InstanceFunc func;
    };

    static ObjectFactory* getInstance();
    virtual ~ObjectFactory() = default;

    void registerType(const TInfo& record);
    // Null for a name nobody registered.
    Ref* createObject(const std::string& name);

private:
    ObjectFactory() = default;

    std::unordered_map<std::string, TInfo> typeMap;
};

}  // namespace mirel2d
