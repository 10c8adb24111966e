#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

class GLProgram;

// The process-wide programs by name: the UI's default programs from the shader files under
// "common/shader/mirelui/", their separate-alpha companions and variants without the model-view
// matrix, and custom programs by name and defines. Holds one reference to each program.
class GLProgramCache : public Ref {
public:
    // The first call loads the default programs.
    static GLProgramCache* getInstance();
    static void destroyInstance();

    GLProgramCache() = default;
    ~GLProgramCache() override;

    GLProgram* getGLProgram(const std::string& key) const;
    // Replaces what the key holds; the same program again changes nothing.
    void addGLProgram(GLProgram* program, const std::string& key);
    // Types 0 to 24 of the default table; any other logs and changes nothing.
    void loadDefaultGLProgram(GLProgram* program, int32_t type);
    void loadDefaultGLPrograms();
    void reloadDefaultGLPrograms();
    void createGLProgramWithSeperateAlpha(const std::string& vertexFile, const std::string& fragmentFile,
                                          const std::string& key);
    // Cached under the name followed by each define's name and value.
    GLProgram* getOrCreateCustomGLProgram(const std::string& name, const std::map<std::string, std::string>& defines);
    size_t size() const { return programs.size(); }

private:
    // Takes over the caller's reference.
    void insertOwned(GLProgram* program, const std::string& key);
    void reloadCustomProgram(const std::string& key, GLProgram* program);

    std::unordered_map<std::string, GLProgram*> programs;
    std::unordered_map<std::string, std::string> customProgramFiles;
    std::unordered_map<std::string, std::map<std::string, std::string>> customProgramDefines;
};

}  // namespace mirel2d
