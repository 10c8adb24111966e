/*
 * Carries effect parameter values into the uniforms, uniform blocks and texture units of a linked
 * GL program. LinkParams or CreateEffectParams first gives the uniform records their parameter
 * index, which the later steps read as one-based, with 0 for none. CommitParams then copies the
 * values into a snapshot on the calling thread and enqueues the command that leads to Upload,
 * where they are sent to GL. Because of that copy, parameters may change after a commit without
 * altering what is uploaded. BindSamplerTextures works from samplerBindings, which are filled when
 * units are assigned, so it has to follow that step.
 */
#include "engine/gl/device/gles2_pipeline.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/render/thread/frame_scratch_ring.h"
#include "engine/render/thread/render_thread.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/device/gles_apply_uniform_values.h"
#include "engine/gl/device/gles_shadowed_calls.h"
#include "engine/gl/device/gles_texture.h"
#include "engine/gl/device/gles_uniform_buffer.h"
#include "engine/gl/device/gles_warn_once.h"
#include "engine/gl/gl_constants.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

using namespace gl;

namespace {

constexpr uint32_t kEngineSamplerUnits = 16;

// The element count of a uniform is rows times columns. Vectors are a single column, so a vec3 is
// 3 by 1 and a mat3 is 3 by 3, which gives 9. Samplers have no elements and use 0 by 0.
struct ParamShape {
    fx::ParamKind kind = fx::ParamKind::None;
    uint32_t rows = 0;
    uint32_t columns = 0;
};

ParamShape ShapeOf(GLenum type) {
    switch (type) {
        case GL_INT:
            return {fx::ParamKind::Int, 1, 1};
        case GL_INT_VEC2:
            return {fx::ParamKind::Int, 2, 1};
        case GL_INT_VEC3:
            return {fx::ParamKind::Int, 3, 1};
        case GL_INT_VEC4:
            return {fx::ParamKind::Int, 4, 1};
        case GL_FLOAT:
            return {fx::ParamKind::Float, 1, 1};
        case GL_FLOAT_VEC2:
            return {fx::ParamKind::Float, 2, 1};
        case GL_FLOAT_VEC3:
            return {fx::ParamKind::Float, 3, 1};
        case GL_FLOAT_VEC4:
            return {fx::ParamKind::Float, 4, 1};
        case GL_FLOAT_MAT2:
            return {fx::ParamKind::Float, 2, 2};
        case GL_FLOAT_MAT3:
            return {fx::ParamKind::Float, 3, 3};
        case GL_FLOAT_MAT4:
            return {fx::ParamKind::Float, 4, 4};
        case GL_BOOL:
            return {fx::ParamKind::Bool, 1, 1};
        default:
            break;
    }
    // Sampler types are tested after the switch through the program's own list, so they are not
    // reported as unknown. A type that is really unknown yields kind None.
    if (GLES2Program::IsSamplerType(type)) {
        return {fx::ParamKind::Sampler, 0, 0};
    }
    common::LogError("[shader] Unknown data type 0x%04x", type);
    return {};
}

// The bytes a parameter holds, at most limit.
size_t HeldBytes(const fx::Param& param, size_t limit) {
    // The smallest of the three keeps a copy from reading past the value or writing past the
    // uniform. A size of 16 with 12 bytes in the value and a limit of 16 gives 12.
    return std::min({static_cast<size_t>(param.size), param.value.size(), limit});
}

// One integer per boolean byte, sent in pieces so that nothing is allocated.
void SetBools(GLint location, const uint8_t* bytes, uint32_t count) {
    GLint values[16];
    for (uint32_t first = 0; first < count; first += 16) {
        const uint32_t piece = std::min<uint32_t>(16, count - first);
        std::copy(bytes + first, bytes + first + piece, values);
        // The location advances with the element index, which relies on array elements having
        // consecutive locations. Twenty booleans go out as 16 at location and 4 at location + 16.
        GL.glUniform1iv(location + static_cast<GLint>(first), static_cast<GLsizei>(piece), values);
    }
}

template <typename Size>
Size RoundUp(Size value, Size step) {
    // The division drops the remainder, so this also works for steps that are not powers of two.
    // For value 20 and step 16, 35 / 16 is 2 and the result is 32; a value of 32 stays 32.
    return (value + step - 1) / step * step;
}

// The driver's uniform-buffer offset alignment, 64 at least; read once per process.
uint32_t BlockAlignment() {
    static const uint32_t alignment = [] {
        // The first call needs a current GL context, since its answer is kept for good. If the
        // query leaves reported at 0, the max falls back to the pool's default.
        GLint reported = 0;
        GL.glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &reported);
        return std::max<uint32_t>(TransientUniformPool::kDefaultAlignment, static_cast<uint32_t>(reported));
    }();
    return alignment;
}

}  // namespace

GLES2Pipeline::GLES2Pipeline(GLES2Device& device) : device(device) {}

std::shared_ptr<GLES2Pipeline> GLES2Pipeline::FromSource(GLES2Device& device, const fx::ShaderSource& vertex,
                                                         const fx::ShaderSource& pixel,
                                                         const fx::AttributeList& attributes) {
    auto pipeline = std::make_shared<GLES2Pipeline>(device);
    // The steps run in this order and stop at the first failure: stage 0 is the vertex shader,
    // stage 1 the pixel shader, and linking needs both. The half-built pipeline is dropped with
    // its pointer.
    if (!pipeline->program.Compile(0, vertex) || !pipeline->program.Compile(1, pixel) ||
        !pipeline->program.Link(attributes)) {
        return nullptr;
    }
    pipeline->ReportExtraBlocks();
    return pipeline;
}

std::shared_ptr<GLES2Pipeline> GLES2Pipeline::FromBinary(GLES2Device& device, const char* data, size_t size,
                                                         const fx::AttributeList& attributes) {
    auto pipeline = std::make_shared<GLES2Pipeline>(device);
    if (!pipeline->program.LoadBinary(data, size, attributes)) {
        return nullptr;
    }
    // The identity travels inside the binary. ToBinary copies it the other way before it writes,
    // so a saved and reloaded pipeline keeps it.
    pipeline->identity = pipeline->program.identity;
    pipeline->ReportExtraBlocks();
    return pipeline;
}

void GLES2Pipeline::ReportExtraBlocks() {
    for (const GLESUniformBlockRecord& block : program.GetBlocks()) {
        if (block.binding >= GLESUniformSnapshot::kBlockSlots) {
            common::LogError("[shader] uniform block binding %u is beyond the %u the device stages; it is skipped",
                             block.binding, GLESUniformSnapshot::kBlockSlots);
        }
    }
}

int GLES2Pipeline::UnitFromName(const std::string& name) {
    const size_t length = name.size();
    if (length == 0 || name[length - 1] < '0' || name[length - 1] > '9') {
        return -1;
    }
    const int last = name[length - 1] - '0';
    // Two digits count only when a character stands before them, hence the length of 3. At most
    // two are read: "tex123" ends in 23 and gives unit 23.
    if (length >= 3 && name[length - 2] >= '0' && name[length - 2] <= '9') {
        return (name[length - 2] - '0') * 10 + last;
    }
    return last;
}

void GLES2Pipeline::BindUnitFromName(const GLESUniformRecord& record) {
    const int unit = UnitFromName(record.name);
    if (unit < 0) {
        common::LogError("[shader] texture %s hasn't been bound to any unit!", record.name.c_str());
        return;
    }
    // glUniform1i writes to the program in use, so this one must be made current first. The
    // callers, LinkParams and CreateEffectParams, therefore need the GL context.
    shadowed::UseProgram(program.GetProgram());
    GL.glUniform1i(record.location, unit);
    samplerBindings.push_back({record.name, record.type, record.location, static_cast<uint32_t>(unit)});
}

void GLES2Pipeline::LinkParams(const fx::ParamList& params) {
    std::unordered_map<std::string, uint32_t> indexOfName;
    for (size_t i = 0; i < params.size(); ++i) {
        // Indices start at 1 so that 0 can mean that no parameter feeds the uniform. When two
        // parameters share a name, the later one wins.
        indexOfName[params[i]->name] = static_cast<uint32_t>(i + 1);
    }
    samplerBindings.clear();
    bool pending = false;
    for (GLESUniformRecord& record : program.GetUniforms()) {
        const auto found = indexOfName.find(record.name);
        if (found == indexOfName.end()) {
            // The index is reset because an earlier link may have set it. A sampler that no
            // parameter feeds takes its unit from the digits of its name instead.
            record.paramIndex = 0;
            if (record.sampler) {
                BindUnitFromName(record);
            }
            continue;
        }
        record.paramIndex = found->second;
        // This only logs. TakeSnapshot copies the bytes the parameter holds, and the rest of the
        // uniform stays zero.
        if (params[found->second - 1]->size < record.size && !record.sampler) {
            common::LogError("[shader] Uniform %s buffersize greater than fx buffer size.", record.name.c_str());
        }
        pending = pending || record.sampler;
    }
    // An effect parameter named like an expression array feeds it when the pass evaluates no
    // expressions of its own: the material's uniform expressions arrive that way.
    for (GLESUniformRecord& array : program.GetExpressionArrays()) {
        const auto found = array.size != 0 ? indexOfName.find(array.name) : indexOfName.end();
        array.paramIndex = found != indexOfName.end() ? found->second : 0;
    }
    // This is set after the records have their indices, and the release order lets a thread that
    // sees true with an acquire load see those indices too.
    samplerUnitsPending.store(pending, std::memory_order_release);
    program.UpdateReadMask();
}

void GLES2Pipeline::AssignSamplerUnits(const uint32_t* samplerParams, uint32_t count) {
    for (const GLESUniformRecord& record : program.GetUniforms()) {
        if (!record.sampler || record.paramIndex == 0) {
            continue;
        }
        // A sampler's unit is the position of its parameter in the list. With the list {5, 2}, a
        // record with index 2 gets unit 1, the same unit to which CommitParams binds that
        // parameter's texture. An index listed twice takes the first position, and one not listed
        // gets no binding.
        const uint32_t* position = std::find(samplerParams, samplerParams + count, record.paramIndex);
        if (position != samplerParams + count) {
            const auto unit = static_cast<uint32_t>(position - samplerParams);
            // The program's sampler reads the unit its texture is bound to, not unit 0.
            shadowed::UseProgram(program.GetProgram());
            GL.glUniform1i(record.location, static_cast<GLint>(unit));
            samplerBindings.push_back({record.name, record.type, record.location, unit});
        }
    }
    // From here on, new snapshots leave the sampler list out.
    samplerUnitsPending.store(false, std::memory_order_release);
}

void GLES2Pipeline::CreateEffectParams(fx::Effect& effect) {
    samplerBindings.clear();
    reflected.clear();
    for (GLESUniformRecord& record : program.GetUniforms()) {
        const ParamShape shape = ShapeOf(record.type);
        auto param = std::make_shared<fx::Param>();
        const bool sampler = shape.kind == fx::ParamKind::Sampler;
        // Samplers are initialised with no elements and a count of 0, because their value is a
        // texture and not bytes. A parameter that fails to initialise is left out of the effect.
        if (!param->Init(shape.kind, sampler ? 0 : shape.rows * shape.columns, sampler ? 0 : record.count)) {
            continue;
        }
        param->info = fx::ParamInfo{shape.rows, shape.columns, record.count};
        param->SetName(record.name);
        if (sampler) {
            // BindUnitFromName returns nothing, so growth of the list is the sign of success. A
            // sampler whose name has no final digit gets no unit and therefore no parameter.
            const size_t before = samplerBindings.size();
            BindUnitFromName(record);
            if (samplerBindings.size() == before) {
                continue;
            }
        }
        effect.AddParam(param);
        reflected.push_back(param);
    }
    program.UpdateReadMask();
    // The indices are looked up in a second pass, once all parameters have been added to the
    // effect.
    for (GLESUniformRecord& record : program.GetUniforms()) {
        record.paramIndex = effect.FindParam(common::HashString(record.name.c_str()));
    }
}

uint8_t* GLES2Pipeline::AreaOf(const GLESUniformSnapshot& snapshot, const GLESUniformRecord& record) const {
    // A negative block index marks a loose uniform. A block bound at slot 12 or above has no area,
    // and callers must skip the null returned for it.
    if (record.blockIndex < 0) {
        return snapshot.loose;
    }
    return record.binding < GLESUniformSnapshot::kBlockSlots ? snapshot.blocks[record.binding] : nullptr;
}

GLESUniformSnapshot GLES2Pipeline::TakeSnapshot(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams,
                                                const std::array<fx::UniformBlock, 4>& expressions) {
    // One zeroed piece of memory carved into the areas, so an expression array without a source reads
    // zeros. Queued uploads read frame scratch memory; an upload at once reuses the pipeline's own.
    const auto step = [](size_t bytes) { return RoundUp<size_t>(bytes, 16); };
    // This sum must count the same areas, with the same rounding, as the carving below, or the
    // last areas would run past the allocation.
    size_t total = step(program.GetLooseSize()) + step(program.GetGlobalBlockSize());
    for (const GLESUniformBlockRecord& block : program.GetBlocks()) {
        total += block.binding < GLESUniformSnapshot::kBlockSlots ? step(block.dataSize) : 0;
    }
    // The flag is read once, so that the size and the carving agree even if the GL thread clears
    // it in between.
    const bool listSamplers = samplerUnitsPending.load(std::memory_order_acquire) && !samplerParams.empty();
    total += listSamplers ? step(samplerParams.size() * sizeof(uint32_t)) : 0;
    uint8_t* memory = nullptr;
    // With a render thread, an earlier snapshot may still be waiting in the queue, so the
    // pipeline's own buffer cannot be used again. The minimum of 16 bytes gives a program without
    // uniforms a real pointer too.
    if (IsRenderThreadRunning()) {
        memory = static_cast<uint8_t*>(FrameScratchRing::Get().Allocate(std::max<size_t>(total, 16)));
    } else {
        staging.resize(std::max(staging.size(), std::max<size_t>(total, 16)));
        memory = staging.data();
    }
    std::memset(memory, 0, total);
    // Hands out the next area and moves the cursor by its rounded size. A request for 20 bytes
    // advances it by 32, which keeps the following areas on 16-byte steps.
    auto area = [&memory, &step](size_t bytes) {
        uint8_t* start = memory;
        memory += step(bytes);
        return start;
    };
    GLESUniformSnapshot snapshot;
    snapshot.loose = area(program.GetLooseSize());
    if (program.GetGlobalBlockSize() != 0) {
        snapshot.blocks[0] = area(program.GetGlobalBlockSize());
    }
    for (const GLESUniformBlockRecord& block : program.GetBlocks()) {
        if (block.binding < GLESUniformSnapshot::kBlockSlots) {
            snapshot.blocks[block.binding] = area(block.dataSize);
        }
    }
    if (listSamplers) {
        auto* list = reinterpret_cast<uint32_t*>(area(samplerParams.size() * sizeof(uint32_t)));
        std::copy(samplerParams.begin(), samplerParams.end(), list);
        snapshot.samplerParams = list;
        snapshot.samplerParamCount = static_cast<uint32_t>(samplerParams.size());
    }
    for (const GLESUniformRecord& record : program.GetUniforms()) {
        uint8_t* target = AreaOf(snapshot, record);
        // The index was set at link time, while the list comes from this commit and may be
        // shorter, so the range is tested again before the access.
        if (record.paramIndex == 0 || record.paramIndex > params.size() || target == nullptr || record.sampler) {
            continue;
        }
        const fx::Param& param = *params[record.paramIndex - 1];
        std::memcpy(target + record.offset, param.value.data(), HeldBytes(param, record.size));
    }
    auto& arrays = program.GetExpressionArrays();
    for (size_t i = 0; i < arrays.size(); ++i) {
        const GLESUniformRecord& array = arrays[i];
        if (array.size == 0) {
            continue;
        }
        // An expression block evaluated by the pass goes before a parameter of the same name. The
        // arrays and the expressions are paired by position, so both must keep the order in which
        // CommitParams lists its four blocks.
        if (expressions[i].data != nullptr) {
            std::memcpy(snapshot.loose + array.offset, expressions[i].data, std::min(array.size, expressions[i].size));
        } else if (array.paramIndex != 0 && array.paramIndex <= params.size()) {
            const fx::Param& param = *params[array.paramIndex - 1];
            std::memcpy(snapshot.loose + array.offset, param.value.data(), HeldBytes(param, array.size));
        }
    }
    ZuboDevice* current = ZuboDevice::GetInstance();
    // The stamp is taken together with the values, so that Upload can tell whether this snapshot's
    // global block is newer than what the device has.
    snapshot.stamp = static_cast<uint32_t>(current != nullptr ? current->globalParamStamp : device.globalParamStamp);
    return snapshot;
}

void GLES2Pipeline::CommitParams(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams,
                                 fx::UniformBlock scalars, fx::UniformBlock vectors, fx::UniformBlock pixelScalars,
                                 fx::UniformBlock pixelVectors) {
    const GLESUniformSnapshot snapshot =
        TakeSnapshot(params, samplerParams, {scalars, vectors, pixelScalars, pixelVectors});
    // Passing a shared pointer lets the command keep the pipeline alive until it runs. It also
    // means that a pipeline must be owned by a shared_ptr before anything is committed.
    EnqueueRenderCommand<ApplyUniformValues>(shared_from_this(), snapshot);
    ZuboDevice* owner = ZuboDevice::GetInstance();
    for (size_t unit = 0; owner != nullptr && unit < samplerParams.size(); ++unit) {
        const uint32_t index = samplerParams[unit];
        // An index of 0 or one beyond the list leaves its unit as it is.
        if (index != 0 && index <= params.size()) {
            owner->SetTexture(static_cast<unsigned>(unit), params[index - 1]->texture);
        }
    }
}

void GLES2Pipeline::UploadBlocks(const GLESUniformSnapshot& snapshot) {
    std::vector<GLESUniformBlockRecord>& blocks = program.GetBlocks();
    const uint32_t alignment = BlockAlignment();
    uint32_t total = 0;
    for (const GLESUniformBlockRecord& block : blocks) {
        // Each block takes a whole number of alignment steps, because GL only accepts range
        // offsets that are multiples of it. With alignment 256, blocks of 80 and 300 bytes take
        // 256 and 512, so the total is 768.
        total += block.binding < GLESUniformSnapshot::kBlockSlots ? RoundUp(block.dataSize, alignment) : 0;
    }
    if (total == 0) {
        return;
    }
    TransientUniformPool& pool = TransientUniformPool::Get();
    const uint32_t start = pool.Allocate(total, alignment);
    auto* mapped = static_cast<uint8_t*>(pool.Map(start, total));
    uint32_t offset = start;
    for (GLESUniformBlockRecord& block : blocks) {
        if (block.binding >= GLESUniformSnapshot::kBlockSlots) {
            continue;
        }
        block.buffer = pool.GetName();
        block.offset = offset;
        // The range covers the block's real size, while the offset below moves by the rounded one.
        // In the example of 80 and 300 bytes, the second range begins at start + 256. Blocks
        // skipped here were left out of the total as well, which keeps both loops in step.
        GL.glBindBufferRange(GL_UNIFORM_BUFFER, block.binding, block.buffer, offset, block.dataSize);
        if (mapped != nullptr && snapshot.blocks[block.binding] != nullptr) {
            std::memcpy(mapped + (offset - start), snapshot.blocks[block.binding], block.dataSize);
        }
        offset += RoundUp(block.dataSize, alignment);
    }
    pool.Unmap();
}

void GLES2Pipeline::Upload(const GLESUniformSnapshot& snapshot) {
    // The glUniform calls below act on the program in use, so this comes before all of them.
    shadowed::UseProgram(program.GetProgram());
    // The flag is tested again because several commits may have been queued with a list before the
    // first of them ran. Only that first one assigns units; otherwise samplerBindings would
    // receive every sampler twice.
    if (snapshot.samplerParams != nullptr && samplerUnitsPending.load(std::memory_order_acquire)) {
        AssignSamplerUnits(snapshot.samplerParams, snapshot.samplerParamCount);
    }
    const uint32_t globalSize = program.GetGlobalBlockSize();
    // The last stamp is kept by the device, not by the pipeline. Once it holds 7, snapshots
    // stamped 7 from any pipeline of that device leave the global buffer alone.
    if (globalSize != 0 && snapshot.stamp != device.uploadedGlobalParamStamp) {
        device.uploadedGlobalParamStamp = snapshot.stamp;
        DeviceUniformBuffer* global = device.SetupGlobalParamUniformBuffer(static_cast<int>(globalSize));
        void* written = global != nullptr ? device.LockUniformBuffer(global) : nullptr;
        if (written != nullptr) {
            std::memcpy(written, snapshot.blocks[0], globalSize);
        }
        if (global != nullptr) {
            device.UnlockUniformBuffer(global);
        }
    }
    if (!program.GetBlocks().empty()) {
        UploadBlocks(snapshot);
    }
    for (GLESUniformRecord& record : program.GetUniforms()) {
        // Block members have already gone out with their block, and samplers hold a unit rather
        // than bytes. A loose uniform without a parameter is not sent, so it keeps the value the
        // program has.
        if (!record.sampler && record.blockIndex < 0 && record.paramIndex != 0) {
            SetUniform(record, snapshot.loose + record.offset);
        }
    }
    for (GLESUniformRecord& record : program.GetExpressionArrays()) {
        // Expression arrays are sent even without a source, in which case the snapshot's zeros
        // clear them. Size 0 marks an array with nothing to send.
        if (record.size != 0) {
            SetUniform(record, snapshot.loose + record.offset);
        }
    }
}

void GLES2Pipeline::SetUniform(GLESUniformRecord& record, const uint8_t* bytes) {
    if (record.size == 0) {
        return;
    }
    if (!record.shadow) {
        // The first call has nothing to compare with, so it sends even when the bytes are all
        // zero. The shadow can stand in for GL's state because a program keeps its uniform values
        // while other programs are in use.
        record.shadow = std::make_unique<uint8_t[]>(record.size);
    } else if (std::memcmp(record.shadow.get(), bytes, record.size) == 0) {
        return;
    }
    // The shadow is filled before the switch because the typed pointers below read from it and not
    // from the caller's bytes.
    std::memcpy(record.shadow.get(), bytes, record.size);
    const auto count = static_cast<GLsizei>(record.count);
    const auto* floats = reinterpret_cast<const GLfloat*>(record.shadow.get());
    const auto* ints = reinterpret_cast<const GLint*>(record.shadow.get());
    switch (record.type) {
        case GL_INT:
            GL.glUniform1iv(record.location, count, ints);
            break;
        case GL_BOOL:
            // The parameter stores one byte per boolean while GL takes integers, so the array
            // cannot be passed as it is.
            SetBools(record.location, record.shadow.get(), record.count);
            break;
        case GL_FLOAT:
            GL.glUniform1fv(record.location, count, floats);
            break;
        case GL_FLOAT_VEC2:
            GL.glUniform2fv(record.location, count, floats);
            break;
        case GL_FLOAT_VEC3:
            GL.glUniform3fv(record.location, count, floats);
            break;
        case GL_FLOAT_VEC4:
            GL.glUniform4fv(record.location, count, floats);
            break;
        case GL_INT_VEC2:
            GL.glUniform2iv(record.location, count, ints);
            break;
        case GL_INT_VEC3:
            GL.glUniform3iv(record.location, count, ints);
            break;
        case GL_INT_VEC4:
            GL.glUniform4iv(record.location, count, ints);
            break;
        case GL_FLOAT_MAT2:
            // The third argument is transpose. With 0, the floats are taken as column after
            // column.
            GL.glUniformMatrix2fv(record.location, count, 0, floats);
            break;
        case GL_FLOAT_MAT3:
            GL.glUniformMatrix3fv(record.location, count, 0, floats);
            break;
        case GL_FLOAT_MAT4:
            GL.glUniformMatrix4fv(record.location, count, 0, floats);
            break;
        default:
            // As the shadow is already updated, an unknown type is logged again only when its
            // bytes change.
            if (!GLES2Program::IsSamplerType(record.type)) {
                common::LogError("[shader] Unknown data type 0x%04x", record.type);
            }
            break;
    }
}

void GLES2Pipeline::BindSamplerTextures(const char* model, const char* material) {
    const uint32_t maxUnits = device.GetCaps().maxTextureUnits;
    for (const GLESSamplerBinding& binding : samplerBindings) {
        const uint32_t unit = binding.unit;
        // A unit has to be within the device caps, the engine's 16 and the device's sampler count.
        // One that fails is logged and skipped, and the remaining samplers are still bound.
        if (unit >= maxUnits || unit >= kEngineSamplerUnits || unit >= device.GetMaxSamplerCount()) {
            common::LogError(
                "material using sampler unit %d, but this device only support %d units and engine "
                "support %d",
                unit, maxUnits, kEngineSamplerUnits);
            continue;
        }
        auto* texture = static_cast<GLESTexture*>(device.GetBoundTexture(unit).Get());
        if (texture == nullptr) {
            // A missing texture would show up again on each draw, so the warning goes through
            // WarnOnce, keyed by model, material and unit. The unit keeps its previous GL binding.
            if (WarnOnce(WarnKind::MissingTexture, model, material, unit)) {
                common::LogWarning(
                    "[shader] Model %s with material %s: Texture %s index %d is not set during "
                    "rendering!",
                    model != nullptr ? model : "(null)", material != nullptr ? material : "null", binding.name.c_str(),
                    unit);
            }
            continue;
        }
        // GL leaves the result undefined when a shadow sampler reads a texture without depth
        // comparison, or a plain sampler one with it. The mode follows the sampler's type on each
        // bind, since one texture may serve both kinds.
        texture->SetCompareMode(binding.type == GL_SAMPLER_2D_SHADOW || binding.type == GL_SAMPLER_CUBE_SHADOW ||
                                binding.type == GL_SAMPLER_2D_ARRAY_SHADOW);
        // When BindSampler returns false, the texture is bound to the unit directly.
        if (!texture->BindSampler(device.GetSamplerStates(unit), unit)) {
            shadowed::BindTexture(unit, texture->GetTarget(), texture->GetName());
        }
    }
}

std::shared_ptr<char> GLES2Pipeline::ToBinary(unsigned* size) {
    program.identity = identity;
    return program.ToBinary(size);
}

}  // namespace zubo::device
