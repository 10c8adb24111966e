/*
 * Test doubles that let material code run without a real device and leave evidence a test can
 * check. A test fills public fields to choose the answers, such as refusals, absent files and
 * variable values, runs the code, then reads the journal and the objects' state. The renderer owns
 * one journal and passes it to the materials it makes; their calls interleave there in order,
 * while render targets keep a list of their own. Textures, techniques, shader parameters and
 * materials live in the renderer's containers and are handed out as raw pointers. Their Release
 * methods only update a count or flag, so a test can still inspect them afterwards.
 */
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/i_material.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/i_material_mgr.h"
#include "engine/render/i_render_target.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_serializer.h"
#include "engine/render/i_shader_param.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/mat_i_callback.h"
#include "tests/support/null_renderer.h"
#include "tests/support/null_technique.h"
#include "tests/support/null_texture.h"

// Recording stand-ins of the renderer, materials, techniques, textures and shader parameters,
// answering exactly the calls material groups make. Every call on a material is journalled as
// "<material name> <call> <arguments>".
namespace zubo::render::material_test {

// An ordered log shared by several objects and threads. Each method that touches the lines takes
// the lock itself, and readers get a copy, so a test can go through the result while a loader
// thread keeps adding.
class Journal {
public:
    void Add(std::string line) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> guard(mutex);
        return lines;
    }
    // The lines that begin with the prefix.
    std::vector<std::string> Of(const std::string& prefix) const {
        // No lock is taken here because Lines() takes it; the mutex is not recursive, so holding
        // it across that call would deadlock.
        std::vector<std::string> found;
        for (const std::string& line : Lines()) {
            // Searching backwards from position 0 can only match at the start, so this is a
            // "begins with" test. The match is purely textual: "m1" also finds "m10 SetAlpha 5",
            // so add the trailing space, "m1 ", to select a single material.
            if (line.rfind(prefix, 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(mutex);
        lines.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

// The count starts at 1 for the creator and may fall to 0 or below without destroying anything. A
// test can thus compare it with the expected balance after the code under test has finished.
class RecordingTexture final : public testing::NullTexture {
public:
    explicit RecordingTexture(std::string name) : name(std::move(name)) {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    // There is no device object behind the texture, so code under test has to cope with null here.
    device::DeviceTexture* GetDeviceTexture() override { return nullptr; }
    std::string name;
    std::atomic<int32_t> references{1};
};

class RecordingTechnique final : public ::zubo::testing::NullTechnique {
public:
    explicit RecordingTechnique(std::string name) : name(std::move(name)) {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    // Changes only the technique's own name. The renderer's map keeps the key it was made under,
    // so a lookup by the old name still returns this object.
    void SetName(const char* text) override { name = text; }
    std::string name;
    std::atomic<int32_t> references{1};
};

// Holds the last value set, whatever its kind, as a flat list of floats, with the texture kept
// apart. Setters do not compare the value with the declared type or count, which are stored only
// for the test to read.
class RecordingShaderParam final : public IShaderParam {
public:
    RecordingShaderParam(std::string name, uint32_t type, uint32_t count)
        : name(std::move(name)), type(type), count(count) {}
    // Marks the parameter rather than deleting it: the renderer's deque owns the object, and the
    // flag shows the test that it was given back.
    void Release() override { released = true; }
    uint32_t GetValueType() override { return type; }
    void SetBool(bool value) override { values.assign(1, value ? 1.0f : 0.0f); }
    // Integers are kept as floats, so they are exact only up to 16777216 in magnitude.
    void SetInt(int32_t value) override { values.assign(1, static_cast<float>(value)); }
    void SetFloat(float value) override { values.assign(1, value); }
    void SetVector3(const float* value) override { values.assign(value, value + 3); }
    void SetVector4(const float* value) override { values.assign(value, value + 4); }
    void SetMatrix(const float* value) override { values.assign(value, value + 16); }
    // Stores the pointer without taking a reference, and leaves the numeric values as they were.
    void SetTexture(ITexture* value) override { texture = value; }
    void SetFloatArray(const float* data, uint32_t n) override { values.assign(data, data + n); }
    // Here n counts vectors of four floats, not floats: n = 2 copies 8 values, whereas
    // SetFloatArray with n = 2 copies 2.
    void SetVectorArray(const float* data, uint32_t n) override { values.assign(data, data + 4 * n); }
    bool GetBool() override { return !values.empty() && values[0] != 0.0f; }
    float GetFloat() override { return values.empty() ? 0.0f : values[0]; }
    // Points into the stored values, so a later setter call can invalidate it. Four readable
    // floats exist only after a setter that stored at least four.
    const float* GetVector4() override { return values.data(); }
    ITexture* GetTexture() override { return texture; }
    std::string name;
    uint32_t type;
    uint32_t count;
    std::vector<float> values;
    ITexture* texture = nullptr;
    bool released = false;
};

// Keeps its calls in its own list, without a name in front, instead of the shared journal. Their
// order relative to material calls is therefore not recorded.
class RecordingRenderTarget final : public IRenderTarget {
public:
    explicit RecordingRenderTarget(std::string name) : texture(std::move(name)) {}
    // Returns the same embedded texture each time and adds no reference.
    ITexture* GetTexture() override { return &texture; }
    // Kept as state only; this call does not appear in the list of calls.
    void SetTextureRecordFlag(bool value) override { flag = value; }
    void SetClearColor(uint32_t argb) override { Note("SetClearColor " + std::to_string(argb)); }
    void SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) override {
        // std::to_string prints floats with six decimals, so expected text must do so too: a width
        // of 640 appears as "640.000000". Booleans in the calls below appear as "0" or "1".
        Note("SetViewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
             std::to_string(height) + " " + std::to_string(minDepth) + " " + std::to_string(maxDepth));
    }
    void SetBackBufferViewport(bool on) override { Note("SetBackBufferViewport " + std::to_string(on)); }
    void SetNeedPostProcess(bool on) override { Note("SetNeedPostProcess " + std::to_string(on)); }

    void Note(const std::string& call) { calls.push_back(call); }

    RecordingTexture texture;
    bool flag = false;
    // The calls of the render script module, "<call> <arguments>".
    std::vector<std::string> calls;
};

// A material; as an instance it journals every call made on it.
class RecordingMaterial final : public IMaterial {
public:
    // The journal is held by reference and must outlive the material.
    RecordingMaterial(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void AddRef() override { ++references; }
    void Release() override { --references; }
    const char* GetName() override { return name.c_str(); }
    ITechnique* GetTechnique() override { return technique; }
    uint32_t GetTechniqueVariant() override { return variant; }
    void SetTechnique(ITechnique* value, uint32_t valueVariant) override {
        // The line is written before the state changes, and a null technique is written as "null".
        // No reference is added to the new technique or released on the old one, so the counts
        // show only what the caller did.
        Note("SetTechnique " + std::string(value != nullptr ? value->GetName() : "null") + " " +
             std::to_string(valueVariant));
        technique = value;
        variant = valueVariant;
    }
    bool SetMacro(const char* macro, const char* value) override {
        Note("SetMacro " + std::string(macro) + " " + value);
        // The attempt is already in the journal at this point, so a test sees refused macros too.
        // A refusal keeps any earlier value of the macro.
        if (refusedMacros.count(macro) != 0) {
            return false;
        }
        macros[macro] = value;
        return true;
    }
    const char* GetMacro(const char* macro) override {
        const auto found = macros.find(macro);
        // The pointer refers to the stored string and stays good only until that macro is set
        // again or undone. Null means the macro is not set, which differs from one set to an empty
        // text.
        return found != macros.end() ? found->second.c_str() : nullptr;
    }
    bool HasMacro(const char* macro) override { return macros.count(macro) != 0; }
    void UndoMacro(const char* macro) override {
        Note("UndoMacro " + std::string(macro));
        macros.erase(macro);
    }
    ITexture* GetTexture(uint32_t key) override {
        // Reads the same map that SetTextureFile and SetTexture fill. A key that was never set and
        // a key set to null both give null.
        const auto found = textures.find(key);
        return found != textures.end() ? found->second : nullptr;
    }
    void SetParam(IShaderParam* param) override {
        // The cast is unchecked, so the parameter must be a RecordingShaderParam, as made by the
        // renderer's CreateShaderParam methods. The same holds for RestoreParam.
        Note("SetParam " + static_cast<RecordingShaderParam*>(param)->name);
        params.push_back(param);
    }
    void RestoreParam(IShaderParam* param) override {
        // Only journalled: params keeps the full history of SetParam calls, so a restored
        // parameter is still listed there.
        Note("RestoreParam " + static_cast<RecordingShaderParam*>(param)->name);
    }
    uint8_t GetAlphaRef() override { return alphaRef; }
    void SetAlphaRef(uint8_t value) override {
        // std::to_string promotes the byte to int, so a value of 65 is written as "65" and not as
        // the character A.
        Note("SetAlphaRef " + std::to_string(value));
        alphaRef = value;
    }
    uint8_t GetAlpha() override { return alpha; }
    void SetAlpha(uint8_t value) override {
        Note("SetAlpha " + std::to_string(value));
        alpha = value;
    }
    void SetScreenSizeValue(float value) override { Note("SetScreenSizeValue " + std::to_string(value)); }
    uint8_t GetTransparentMode() override { return mode; }
    void SetTransparentMode(uint8_t value) override {
        Note("SetTransparentMode " + std::to_string(value));
        mode = value;
    }
    void PushTransparentMode() override {
        Note("PushTransparentMode");
        // Saves the current mode and switches to 2, which IsOpaque reports as not opaque. For
        // example, mode 3 becomes 2 after the push and 3 again after the pop; a mode set in
        // between is dropped by the pop. Pushes may nest.
        modeStack.push_back(mode);
        mode = 2;
    }
    void PopTransparentMode() override {
        Note("PopTransparentMode");
        // A pop without a matching push is journalled but leaves the mode alone, so an unbalanced
        // caller shows up in the journal instead of crashing the test.
        if (!modeStack.empty()) {
            mode = modeStack.back();
            modeStack.pop_back();
        }
    }
    bool OverrideTransparentMode(uint8_t value, bool flag) override {
        Note("OverrideTransparentMode " + std::to_string(value) + " " + std::to_string(flag));
        // The mode itself does not change; the test picks the answer in advance through
        // overrideAnswer.
        return overrideAnswer;
    }
    void RestoreTransparentMode() override { Note("RestoreTransparentMode"); }
    bool IsOpaque() override { return mode == 1 || mode == 3; }
    void RebuildTechniques() override { Note("RebuildTechniques"); }
    void RebuildTechniquesAsync() override { Note("RebuildTechniquesAsync"); }
    void SetFlagBit2(bool set) override { Note("SetFlagBit2 " + std::to_string(set)); }
    void SetInstanceSetting(uint32_t value) override { Note("SetInstanceSetting " + std::to_string(value)); }
    void RefreshFromSource() override { Note("RefreshFromSource"); }
    uint32_t GetType() override { return type; }
    uint32_t GetSortKey() override { return 0; }
    bool GetCullBack(bool* out) override {
        *out = true;
        return true;
    }
    bool IsBlendBufferSupported() override { return true; }
    // The content of a material is its "Diffuse" attribute; "Broken" makes reading fail.
    bool Read(ISerializer& serializer) override {
        // Remembers which thread did the reading, so a test can tell a load on a loader thread
        // from one on its own.
        readThread = std::this_thread::get_id();
        char text[kSerializerTextSize];
        serializer.GetString("Diffuse", text, sizeof(text));
        diffuse = text;
        // The text has already been stored by now, so diffuse is replaced even when the read
        // reports failure.
        return !serializer.HasAttribute("Broken");
    }
    bool Write(ISerializer& serializer) override {
        serializer.SetValue(kValueText, "Diffuse", diffuse.c_str());
        return true;
    }
    void SetQueryParameters(const QueryParameters* parameters) override { queryParameters = parameters; }

    // What scripts reach: variables hold their type and values; calls are journalled with their
    // name id and name.
    bool SetTechniqueByName(int32_t kind, const char* text) override {
        Note("SetTechniqueByName " + std::to_string(kind) + " " + text);
        // Only the answer depends on the name; the technique field is not touched, so GetTechnique
        // still returns the earlier one.
        return refusedTechniques.count(text) == 0;
    }
    void SetTextureFile(uint32_t id, const char* path, const char* var) override {
        Note("SetTextureFile " + std::to_string(id) + " " + path + " " + var);
        // A deque does not move its elements when it grows at the end, so pointers to textures
        // loaded earlier stay valid. A replaced texture also stays alive until the material goes.
        textures[id] = &loadedTextures.emplace_back(path);
    }
    void SetTexture(uint32_t id, ITexture* texture, const char* var) override {
        Note("SetTexture " + std::to_string(id) + " " + (texture != nullptr ? texture->GetName() : "null") + " " + var);
        textures[id] = texture;
    }
    void SetVarBool(uint32_t id, bool value, const char* var) override {
        // The SetVar calls are journalled but do not write to vars. GetVarType and the GetVar
        // methods therefore return what the test put there, not what the code under test has set.
        Note("SetVarBool " + std::to_string(id) + " " + std::to_string(value) + " " + var);
    }
    void SetVarInt(uint32_t id, int32_t value, const char* var) override {
        Note("SetVarInt " + std::to_string(id) + " " + std::to_string(value) + " " + var);
    }
    void SetVarFloat(uint32_t id, float value, const char* var) override {
        Note("SetVarFloat " + std::to_string(id) + " " + std::to_string(value) + " " + var);
    }
    void SetFloatArray(uint32_t id, const float* data, uint32_t count, const char* var) override {
        std::string values;
        for (uint32_t i = 0; i < count; ++i) {
            // Each value is followed by a comma, the last one included. With id 7, data {1, 2} and
            // var "v", the call reads "SetFloatArray 7 1.000000,2.000000, 2 v".
            values += std::to_string(data[i]) + ",";
        }
        Note("SetFloatArray " + std::to_string(id) + " " + values + " " + std::to_string(count) + " " + var);
    }
    uint32_t GetVarType(uint32_t id) override {
        const auto found = vars.find(id);
        // An unknown id gives 0, the same answer as a variable whose type was left at its default.
        return found != vars.end() ? found->second.type : 0;
    }
    bool GetVarBool(uint32_t id, bool* out) override { return ReadVar(id, 1, out); }
    bool GetVarFloat(uint32_t id, float* out) override { return ReadVar(id, 1, out); }
    bool GetVarVector4(uint32_t id, float* out) override { return ReadVar(id, 4, out); }
    bool FindAlphaRef(uint8_t* out) override {
        *out = alphaRef;
        // The value is written out even when the answer is false, so a caller that ignores the
        // result still sees alphaRef. FindAlpha works the same way.
        return hasAlphaRef;
    }
    bool FindAlpha(uint8_t* out) override {
        *out = alpha;
        return hasAlpha;
    }
    // A separate switch for the test; it does not follow the contents of macros.
    bool HasMacroSet() override { return hasMacroSet; }
    IMaterialTexTransController* FindTexTransController() override { return texTrans; }
    void RebuildTechniquesAsync(MatICallBack* callback) override {
        Note("RebuildTechniquesAsync callback");
        // Takes ownership of the callback but does not run it. It waits until the test calls
        // FinishRebuilds, which lets a test examine the state while a rebuild is still pending.
        pendingRebuilds.emplace_back(callback);
    }
    // Ends the asynchronous rebuilds as the renderer does.
    void FinishRebuilds() {
        // Callbacks run in the order they were requested, on the calling thread, and are destroyed
        // only after the last has run.
        for (const std::unique_ptr<MatICallBack>& callback : pendingRebuilds) {
            callback->OnRebuildDone();
        }
        pendingRebuilds.clear();
    }
    // A scripted variable. Clearing readable makes the GetVar methods fail while GetVarType still
    // reports the type.
    struct Var {
        uint32_t type = 0;
        std::vector<float> values;
        bool readable = true;
    };
    template <typename Value>
    bool ReadVar(uint32_t id, size_t count, Value* out) {
        const auto found = vars.find(id);
        // Fails without touching the output if the variable is unknown, unreadable or too short.
        // With three values stored, GetVarVector4 fails but GetVarFloat returns the first. Extra
        // values are ignored.
        if (found == vars.end() || !found->second.readable || found->second.values.size() < count) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            // Converts from float to the caller's type; for bool, any nonzero value becomes true.
            out[i] = static_cast<Value>(found->second.values[i]);
        }
        return true;
    }

    void Note(const std::string& call) { journal.Add(name + " " + call); }

    Journal& journal;
    std::string name;
    // The texture transforms a test gives the material (not owned); none by default.
    IMaterialTexTransController* texTrans = nullptr;
    std::atomic<int32_t> references{1};
    ITechnique* technique = nullptr;
    uint32_t variant = 0;
    std::map<std::string, std::string> macros;
    std::set<std::string> refusedMacros;
    std::map<uint32_t, ITexture*> textures;
    std::vector<IShaderParam*> params;
    uint8_t alphaRef = 0;
    uint8_t alpha = 255;
    // Mode 1 counts as opaque in IsOpaque, so a new material starts out opaque.
    uint8_t mode = 1;
    std::vector<uint8_t> modeStack;
    bool overrideAnswer = true;
    uint32_t type = 0;
    std::string diffuse;
    const QueryParameters* queryParameters = nullptr;
    IMaterial* source = nullptr;
    std::thread::id readThread;
    std::set<std::string> refusedTechniques;
    std::deque<RecordingTexture> loadedTextures;
    std::map<uint32_t, Var> vars;
    bool hasAlphaRef = true;
    bool hasAlpha = true;
    bool hasMacroSet = true;
    std::vector<std::unique_ptr<MatICallBack>> pendingRebuilds;
};

// The renderer's material services; keeps every object it makes until it goes. Safe from the
// loader thread for what a load calls.
class RecordingRenderer final : public zubo::testing::NullRenderer, public IMaterialMgr {
public:
    ~RecordingRenderer() override {
        // The body runs before the members are destroyed, so materials, techniques and the journal
        // still exist while the group data is deleted.
        for (IMaterialGroupData* data : dataToDelete) {
            delete data;
        }
    }

    bool IsScreenSizeParameterWanted() override { return screenSizeWanted; }
    RecordingMaterial& NewMaterial(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex);
        // The reference stays valid after the lock is released because the deque never moves
        // existing elements. Names are not checked for duplicates: each call makes a new material.
        return materials.emplace_back(journal, name);
    }
    RecordingTechnique& Technique(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex);
        // Indexing inserts an empty entry for a new name, which is then filled, so one name always
        // leads to one object. This method ignores missingTechniques and adds no reference;
        // MadeTechnique does both.
        auto& made = techniques[name];
        if (made == nullptr) {
            made = std::make_unique<RecordingTechnique>(name);
        }
        return *made;
    }

    // IMaterialMgr: materials made for documents are named "m<n>"; files name theirs.
    IMaterial* CreateMaterial() override { return &NewMaterial("m" + std::to_string(createdMaterials++)); }
    IMaterial* LoadMaterialFile(const char* path) override {
        // Shares missingFiles and the "file:" naming with LoadMaterial, but unlike it writes
        // nothing to the journal.
        if (missingFiles.count(path) != 0) {
            return nullptr;
        }
        return &NewMaterial(std::string("file:") + path);
    }
    void SetGlobalMacro(const char* name, const char* value) override {
        // These lines, like those of ApplyGlobalMacros and CreateMaterialInstance, do not begin
        // with "renderer", so a search for that prefix does not return them.
        journal.Add(std::string("global macro ") + name + "=" + value);
    }
    uint32_t ApplyGlobalMacros() override {
        journal.Add("apply global macros");
        return 0;
    }
    void SetQualityLevel(int32_t level) override { qualityLevel = level; }
    int32_t GetQualityLevel() override { return qualityLevel; }
    int32_t qualityLevel = 2;
    bool screenSizeWanted = false;

    // The calls from here to ReleaseDeferred give fixed answers and leave no trace in the journal.
    bool Init(void*, const RenderMode&) override { return true; }
    int32_t SetRenderMode(const RenderMode&) override { return 0; }
    void StartAfterInit() override {}
    void StartBeforeInit() override {}
    bool NeedsContextRebind() override { return false; }
    bool CheckDevice() override { return true; }
    int32_t SetFrameValue(int32_t value) override { return value; }
    bool SetStage(uint32_t) override { return true; }
    int32_t PostProcess() override { return 0; }
    void FlipFrameParity() override {}
    int32_t FinishFrame() override { return 1; }
    void EndFrame() override {}
    void Present() override {}
    void SetCaptureSeries(bool) override {}
    ITextObject* CreateText(const char*, uint32_t, float, float, int32_t, int32_t) override { return nullptr; }
    IRenderResource* CreateDefaultResource() override { return nullptr; }
    void AddDeviceResources(IDeviceResource* const*, size_t) override {}
    void SaveScreenshot(const char*, int32_t, int32_t, common::AsyncData**) override {}
    uint64_t GetTextureMemoryUsed() override { return 0; }
    void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>&) override {}
    void SetRedirectScale(float, bool) override {}
    int32_t GetDeviceType() override { return kDeviceGL; }
    void AddRenderStep(uint32_t, uint8_t, ISceneContext*, RenderOperationList*) override {}
    void AddCustomStep(std::shared_ptr<ICustomStep>) override {}
    void AddRenderContext(RenderContext*) override {}
    void RenderSteps() override {}
    int32_t GetFrameValue() override { return 0; }
    // Nothing is deferred: the reference passed in is dropped as soon as the call ends.
    bool DeferRelease(std::shared_ptr<void>) override { return true; }
    void ReleaseDeferred() override {}

    void DestroyMaterialGroup(IMaterialGroup* group) override {
        ++destroyedGroups;
        delete group;
    }
    void DestroyMaterialGroupData(IMaterialGroupData* data) override {
        std::lock_guard<std::mutex> guard(mutex);
        ++destroyedData;
        // Deletion waits for the renderer's destructor, so a test can still look at data that the
        // code has given up. The same pointer must not be handed in twice, as each entry is
        // deleted. Groups, by contrast, are deleted at once.
        dataToDelete.push_back(data);
    }
    IMaterialMgr* GetMaterialMgr() override { return this; }
    IMaterial* CreateMaterialInstance(IMaterial* material) override {
        RecordingMaterial& instance = NewMaterial("i" + std::to_string(createdInstances++));
        // The instance only points to its source and starts with default state; technique, macros
        // and modes are not taken over. The first instance of "m0" is journalled as "i0 of m0".
        instance.source = material;
        journal.Add(instance.name + " of " + material->GetName());
        return &instance;
    }
    IMaterial* CopyMaterial(IMaterial* material) override {
        copyThread = std::this_thread::get_id();
        RecordingMaterial& copy = NewMaterial(std::string("copy:") + material->GetName());
        // Only the "Diffuse" text is carried over, since that is what Read and Write treat as
        // content. The unchecked cast requires a RecordingMaterial. CloneMaterial carries over
        // nothing but the name.
        copy.diffuse = static_cast<RecordingMaterial*>(material)->diffuse;
        return &copy;
    }
    void BeginTechniqueRebuild() override { journal.Add("renderer BeginTechniqueRebuild"); }
    void EndTechniqueRebuild() override { journal.Add("renderer EndTechniqueRebuild"); }
    IRenderTarget* FindRenderTarget(const char* name) override {
        const auto found = renderTargets.find(name);
        return found != renderTargets.end() ? found->second.get() : nullptr;
    }
    IShaderParam* CreateShaderParam(const char* name, uint32_t type, uint32_t count) override {
        return &params.emplace_back(name, type, count);
    }
    IShaderParam* CreateShaderParamById(uint32_t id, uint32_t type, uint32_t count) override {
        // A parameter made by id has no name of its own, so id 12 appears in SetParam lines as
        // "#12".
        return &params.emplace_back("#" + std::to_string(id), type, count);
    }
    ITexture* LoadTexture(const char* name, int32_t mipCount, int32_t type, int32_t asyncPriority,
                          common::AsyncData** task, int32_t flag) override {
        journal.Add("renderer LoadTexture " + std::string(name) + " " + std::to_string(mipCount) + " " +
                    std::to_string(type) + " " + std::to_string(asyncPriority) + " " +
                    (task != nullptr ? "task" : "0") + " " + std::to_string(flag));
        // Each load makes a new texture, even for a repeated name, and missingFiles is not
        // consulted. The task pointer is only noted as given or not; nothing is written through
        // it.
        return &textures.emplace_back(name);
    }
    ITechnique* CreateTechniqueByFullName(const char* fullName) override { return MadeTechnique(fullName); }

    ITechnique* CreateSimpleTechnique(int32_t screenMode, int32_t blendMode) override {
        journal.Add("renderer CreateSimpleTechnique " + std::to_string(screenMode) + " " + std::to_string(blendMode));
        return MadeTechnique("simple:" + std::to_string(screenMode) + ":" + std::to_string(blendMode));
    }
    ITechnique* CreateTechnique(const char* file, const char* technique, ShaderMacro* macros, bool preload,
                                const char* extra) override {
        journal.Add("renderer CreateTechnique " + std::string(file) + " " + technique + " " +
                    (macros != nullptr ? "macros" : "null") + " " + std::to_string(preload) + " [" + extra + "]");
        // The name is built from file and technique alone, so calls that differ only in macros,
        // preload or extra share one object. To make such a call fail, list the joined name, such
        // as "fx::Main", in missingTechniques.
        return MadeTechnique(std::string(file) + "::" + technique);
    }
    // Script materials: named after their source, null for names the test marks missing.
    IMaterial* LoadMaterial(const char* path) override {
        // Written before the lookup, so a failed load leaves a line too.
        journal.Add("renderer LoadMaterial " + std::string(path));
        return missingFiles.count(path) != 0 ? nullptr : &NewMaterial(std::string("file:") + path);
    }
    IMaterial* CreateMaterialFromResource(common::AsyncData* resource) override {
        journal.Add(std::string("renderer CreateMaterialFromResource ") + (resource != nullptr ? "resource" : "null"));
        return resource != nullptr ? &NewMaterial("resource") : nullptr;
    }
    IMaterial* CreateMaterialFromTechnique(ITechnique* technique) override {
        journal.Add("renderer CreateMaterialFromTechnique " + std::string(technique->GetName()));
        RecordingMaterial& made = NewMaterial(std::string("tech:") + technique->GetName());
        // Set directly rather than through SetTechnique, so no SetTechnique line appears and the
        // variant stays 0.
        made.technique = technique;
        return &made;
    }
    // The layer of renderLayers under the material's name, or under its source's for an instance; 0 else.
    uint32_t GetMaterialRenderLayer(IMaterial* material) override {
        auto* recorded = dynamic_cast<RecordingMaterial*>(material);
        // Looks one step back only: with renderLayers holding 3 for "m0", its instance "i0" also
        // gives 3, but an instance of "i0" is looked up as "i0". The name "i0" is not tried for
        // the first instance itself.
        const char* name = recorded != nullptr && recorded->source != nullptr ? recorded->source->GetName()
                           : material != nullptr                              ? material->GetName()
                                                                              : "";
        const auto found = renderLayers.find(name);
        return found != renderLayers.end() ? found->second : 0;
    }
    IMaterialGroupData* LoadMaterialGroupData(const char* path) override {
        journal.Add("renderer LoadMaterialGroupData " + std::string(path));
        return missingFiles.count(path) != 0 ? nullptr : groupDataMaker(path);
    }
    IMaterialGroupData* CreateMaterialGroupDataFromResource(common::AsyncData* resource) override {
        journal.Add("renderer CreateMaterialGroupDataFromResource");
        // Resources are compared by address. A null resource is refused only if the test lists it,
        // whereas CreateMaterialFromResource always answers null with null.
        return foreignResources.count(resource) != 0 ? nullptr : groupDataMaker("resource");
    }
    IMaterialGroupData* CloneMaterialGroupData(IMaterialGroupData* data) override {
        journal.Add("renderer CloneMaterialGroupData " + std::string(data->GetFileName()));
        return groupDataMaker(std::string("clone:") + data->GetFileName());
    }
    IMaterial* CloneMaterial(IMaterial* material) override {
        journal.Add("renderer CloneMaterial " + std::string(material->GetName()));
        return &NewMaterial(std::string("clone:") + material->GetName());
    }
    // With one reference for the caller; null for names the test marks missing.
    ITechnique* MadeTechnique(const std::string& name) {
        if (missingTechniques.count(name) != 0) {
            return nullptr;
        }
        // Technique takes the lock itself, so it must not be held here. A new technique ends with
        // a count of 2, one for the renderer and one for the caller, and is back at 1 once the
        // caller releases it.
        RecordingTechnique& made = Technique(name);
        made.AddRef();
        return &made;
    }

    // Declared before materials, and members are destroyed in reverse order, so the journal
    // outlives the materials that refer to it.
    Journal journal;
    // Guards additions to materials, techniques and dataToDelete. It is not recursive, so code
    // holding it must not call NewMaterial or Technique.
    std::mutex mutex;
    std::deque<RecordingMaterial> materials;
    std::map<std::string, std::unique_ptr<RecordingTechnique>> techniques;
    std::deque<RecordingShaderParam> params;
    std::deque<RecordingTexture> textures;
    std::map<std::string, std::unique_ptr<RecordingRenderTarget>> renderTargets;
    std::set<std::string> missingFiles;
    std::set<std::string> missingTechniques;
    std::map<std::string, uint32_t> renderLayers;
    // Resources that hold no material group.
    std::set<const common::AsyncData*> foreignResources;
    std::atomic<int32_t> createdMaterials{0};
    int32_t createdInstances = 0;
    int32_t destroyedGroups = 0;
    int32_t destroyedData = 0;
    std::vector<IMaterialGroupData*> dataToDelete;
    std::thread::id copyThread;
    // Makes the group data the load functions hand out; the test sets it.
    std::function<IMaterialGroupData*(const std::string&)> groupDataMaker = [](const std::string&) {
        return static_cast<IMaterialGroupData*>(nullptr);
    };
};

}  // namespace zubo::render::material_test
