#pragma once

#include <map>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirelbuilder {

class NodeLoader;

// Class names of a document to the loaders that make their nodes; names match byte for byte.
class NodeLoaderLibrary : public mirel2d::Ref {
public:
    // The process-wide library with the default loaders, made on first use.
    static NodeLoaderLibrary* getInstance();
    static NodeLoaderLibrary* create();
    ~NodeLoaderLibrary() override;
    size_t GetMemSize() const override { return sizeof(NodeLoaderLibrary); }

    void registerDefaultLoaders();
    // A name registered already keeps its first loader.
    void registerLoader(const char* className, NodeLoader* loader);
    NodeLoader* findLoader(const char* className) const;
    // Empties the library; with release, gives back its reference to every loader.
    void purge(bool release);

private:
    NodeLoaderLibrary() = default;

    std::map<std::string, NodeLoader*> loaders;
};

}  // namespace mirelbuilder
