/*
 * Provides what a distant-object load needs from its surroundings: a renderer, a scene to submit
 * to and a resource folder on disk. A test writes files through DistantFolder, the load asks the
 * installed HullRenderer for techniques, materials and textures, and the renderer keeps them with
 * readable names, so a test can tell from a name how an object was made. RecordingSink then
 * collects what a node draws. The renderer owns everything it hands out except render contexts, so
 * it must outlive the users of those objects.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/render/i_render_data.h"
#include "engine/render/render_context.h"
#include "engine/render/shader_macro.h"
#include "tests/support/drawing_stand_in/stand_in_material.h"
#include "tests/support/drawing_stand_in/stand_in_technique.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_scene_context.h"
#include "tests/support/null_texture.h"
#include "tests/support/res_folder_files.h"
#include "tests/support/temp_path.h"

namespace zubo::world::testing {

// A texture that knows the file it was loaded from.
class NamedTexture final : public zubo::testing::NullTexture {
public:
    // The name is copied, so the pointer from GetName stays good for as long as the texture lives.
    explicit NamedTexture(std::string name) : name(std::move(name)) {}
    const char* GetName() override { return name.c_str(); }
    bool IsValid() override { return true; }

private:
    std::string name;
};

// The renderer as distant objects meet it: techniques of every effect whose path does not say "missing",
// noted with their macros; materials and instances that keep what is set on them; named textures; pooled
// render contexts. Installed while it lives; any thread may call it.
class HullRenderer final : public zubo::testing::NullRenderer {
public:
    // Cast to the interface first, so that the stored pointer is to the IRenderer base. The
    // destructor clears the same entry, so two of these must not be alive at once.
    HullRenderer() { SetEngineInterface(EngineInterface::kRenderer, static_cast<render::IRenderer*>(this)); }
    ~HullRenderer() override { SetEngineInterface(EngineInterface::kRenderer, nullptr); }

    render::ITechnique* CreateTechnique(const char* file, const char* technique, render::ShaderMacro* macros, bool,
                                        const char*) override {
        std::string noted = std::string(file) + "::" + technique;
        if (macros != nullptr) {
            render::ShaderMacro::Pairs pairs;
            macros->GetMacroPairs(pairs);
            for (const auto& [name, value] : pairs) {
                // The usage key is left out, so names show only the macros a table or the loader
                // set, as in custom.zfx::OpenWorldTech FOG=ON.
                if (name != render::ShaderMacro::kUsageKey)
                    noted += " " + std::string(name) + "=" + std::string(value);
            }
        }
        std::lock_guard<std::mutex> guard(lock);
        // Noted before the check for missing, so refused requests are listed as well.
        techniquesMade.push_back(noted);
        if (std::string(file).find("missing") != std::string::npos)
            return nullptr;
        auto& made = techniques.emplace_back(std::make_unique<render::stand_in::StandInTechnique>());
        made->SetName(noted.c_str());
        return made.get();
    }
    render::IMaterial* CreateMaterialFromTechnique(render::ITechnique* technique) override {
        return Made(technique, technique->GetName());
    }
    render::IMaterial* CreateMaterialInstance(render::IMaterial* material) override {
        // An instance shares the technique but starts as a new material without the values set on
        // its source; the prefix in the name is what tells the two apart.
        return Made(material->GetTechnique(), std::string("instance of ") + material->GetName());
    }
    render::ITexture* LoadTexture(const char* name, int32_t, int32_t, int32_t, common::AsyncData**, int32_t) override {
        // Called before the lock is taken: the mutex is not recursive, so a hook that used the
        // renderer again would otherwise block itself.
        if (duringTextureLoad)
            duringTextureLoad();
        std::lock_guard<std::mutex> guard(lock);
        // Every call makes a new texture, even for a name that was loaded before.
        return textures.emplace_back(std::make_unique<NamedTexture>(name)).get();
    }
    render::RenderContext* CreateRenderContext() override { return render::RenderContext::New(); }
    // Kept, each once, until PrepareQueued runs them as the renderer's frame does.
    void PrepareRenderData(render::IRenderData* data) override {
        if (std::find(queued.begin(), queued.end(), data) == queued.end())
            queued.push_back(data);
    }
    void ForgetRenderData(render::IRenderData* data) override {
        queued.erase(std::remove(queued.begin(), queued.end(), data), queued.end());
    }
    void PrepareQueued() {
        // The queue is emptied before the first Prepare runs, so data queued during the loop waits
        // for the next call and does not disturb the iteration.
        for (render::IRenderData* data : std::exchange(queued, {}))
            data->Prepare();
    }
    bool ReleaseRenderContext(render::RenderContext* item) override { return render::RenderContext::Delete(item); }

    // The textures set on the material by slot, by their file names.
    static std::map<uint32_t, std::string> Slots(render::IMaterial* material) {
        std::map<uint32_t, std::string> named;
        for (const auto& [slot, texture] : static_cast<render::stand_in::StandInMaterial*>(material)->builtinTextures)
            named[slot] = texture != nullptr ? texture->GetName() : "";
        return named;
    }

    // Called by every texture load, on the loading thread.
    std::function<void()> duringTextureLoad;
    // Guards the lists of techniques, materials and textures, to which loads on several threads
    // append.
    std::mutex lock;
    std::vector<std::string> techniquesMade;
    // Declared before the materials so that it is destroyed after them, since each material points
    // to its technique.
    std::deque<std::unique_ptr<render::stand_in::StandInTechnique>> techniques;
    std::deque<std::unique_ptr<render::stand_in::StandInMaterial>> materials;
    std::deque<std::unique_ptr<NamedTexture>> textures;
    std::vector<render::IRenderData*> queued;

private:
    render::IMaterial* Made(render::ITechnique* technique, const std::string& name) {
        std::lock_guard<std::mutex> guard(lock);
        // Held through a unique_ptr, so the returned pointer stays valid while other threads add
        // more materials.
        auto& made = materials.emplace_back(std::make_unique<render::stand_in::StandInMaterial>(technique));
        made->name = name;
        return made.get();
    }
};

// Keeps what is submitted.
class RecordingSink final : public zubo::testing::NullSceneContext {
public:
    // Keeps plain pointers in the order of submission; the contexts still belong to the node, so
    // the sink must not be read after the node is gone.
    void AddRenderContext(render::RenderContext* item) override { submitted.push_back(item); }
    std::vector<render::RenderContext*> submitted;
};

// A fresh resource folder holding the open-world folder "ow", with the resource file system over it.
class DistantFolder {
public:
    // Runs after the members are built, so root is already set here.
    DistantFolder() { std::filesystem::create_directories(root + "/ow"); }
    DistantFolder(const DistantFolder&) = delete;
    DistantFolder& operator=(const DistantFolder&) = delete;
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // Opening the stream truncates an existing file, so a shorter version leaves no old bytes
        // behind. The temporary stream closes at the end of the statement, so the data is on disk
        // before a load reads it.
        std::ofstream(root + "/ow/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, const std::string& text) const {
        // Goes through the binary overload, so the line ends in the tables are written exactly as
        // given.
        Write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // These three members must keep their order: root takes its path from scratch, and files is
    // opened over root.
    zubo::testing::ScratchFolder scratch{"distant_objects"};
    const std::string root = scratch.Path().string();
    zubo::testing::ResFolderFiles files{root.c_str()};
};

}  // namespace zubo::world::testing
