/*
 * Builds pipelines and turns a draw's bound streams into GL calls. ApplyPipeline stores the
 * pipeline that later draws use, and Draw does nothing while there is none. For each draw,
 * SetVertexAttributes points the program's inputs at the streams and returns a mask of the
 * locations it fed. EnableAttributeArrays takes that mask to switch arrays on or off and to warn
 * about inputs left unfed. Pending render states and sampler textures follow, and Submit issues
 * the GL draw last because it relies on all of that state being in place.
 */
#include <memory>

#include "engine/device/device_records.h"
#include "engine/device/device_vertex_format.h"
#include "engine/fx/shader_source.h"
#include "engine/gl/device/gles2_device.h"
#include "engine/gl/device/gles2_pipeline.h"
#include "engine/gl/device/gles_buffers.h"
#include "engine/gl/device/gles_shadowed_calls.h"
#include "engine/gl/device/gles_warn_once.h"
#include "engine/gl/gl_constants.h"
#include "engine/utils/log_front.h"

namespace zubo::device {

using namespace gl;

namespace {

// Indexed by vertex usage number and read only for the missing-usage warning, so the order has to
// match the usage numbering: entry 8 is USAGE_TEXTURE0. A usage added without a name here would
// leave a null pointer at the end of the array.
constexpr const char* kUsageNames[kVertexUsageCount] = {
    "USAGE_POSITION", "USAGE_BLENDWEIGHT", "USAGE_NORMAL",       "USAGE_DIFFUSE",  "USAGE_SPECULAR",
    "USAGE_EMISSIVE", "USAGE_FOG",         "USAGE_BLENDINDICES", "USAGE_TEXTURE0", "USAGE_TEXTURE1",
    "USAGE_TEXTURE2", "USAGE_TEXTURE3",    "USAGE_TEXTURE4",     "USAGE_TEXTURE5", "USAGE_TEXTURE6",
    "USAGE_TEXTURE7", "USAGE_TANGENT",     "USAGE_BINORMAL",     "USAGE_POSITIONT"};

// The component type stored in a vertex element is an index into this table, so reordering the
// entries would change how existing formats are read. For example, 4 gives GL_UNSIGNED_BYTE, while
// 7 or more is past the end and falls back to GL_FLOAT.
GLenum ComponentType(uint8_t type) {
    static constexpr GLenum kTypes[] = {GL_FLOAT,         GL_SHORT, GL_UNSIGNED_SHORT, GL_BYTE,
                                        GL_UNSIGNED_BYTE, GL_FIXED, GL_HALF_FLOAT};
    return type < std::size(kTypes) ? kTypes[type] : GL_FLOAT;
}

// A draw in GL's terms: the mode, and the number of vertices or indices to read, which is not the
// number of primitives.
struct GLPrimitive {
    GLenum mode;
    uint32_t elements;
};

// Converts a primitive count into an element count. Lists spend a full set of vertices on each
// primitive, while strips and fans share them: 4 triangles need 12 elements as a list but 6 as a
// strip or fan, and 4 lines need 8 as a list but 5 as a strip.
GLPrimitive PrimitiveOf(PrimitiveType type, uint32_t count) {
    switch (type) {
        case PrimitiveType::PointList:
            return {GL_POINTS, count};
        case PrimitiveType::LineList:
            return {GL_LINES, 2 * count};
        case PrimitiveType::LineStrip:
            return {GL_LINE_STRIP, count + 1};
        case PrimitiveType::TriangleList:
            return {GL_TRIANGLES, 3 * count};
        case PrimitiveType::TriangleStrip:
            return {GL_TRIANGLE_STRIP, count + 2};
        case PrimitiveType::TriangleFan:
            return {GL_TRIANGLE_FAN, count + 2};
    }
    // Reached only by a type that no case names; count is then used as the element count
    // unchanged.
    return {GL_TRIANGLES, count};
}

// The GL name to bind and the address GL reads from at offset: client-only buffers pass their copy.
template <typename Buffer>
std::pair<GLuint, const void*> Source(const Buffer* buffer, uintptr_t offset) {
    // GL takes the pointer argument as a real address when buffer 0 is bound and as a byte offset
    // otherwise. GL reads client memory at draw time, so the client copy has to stay in place
    // until the draw has been issued.
    const GLESBufferStorage& storage = buffer->GetStorage();
    if (storage.IsClientOnly()) {
        return {0, storage.GetClientCopy() + offset};
    }
    return {storage.GetCurrentName(), reinterpret_cast<const void*>(offset)};
}

// The plain red program that stands in for one that does not build.
std::shared_ptr<GLES2Pipeline> FallbackPipeline(GLES2Device& device, const fx::AttributeList& attributes) {
    // Neither shader declares an attribute or a uniform, so the program needs nothing from the
    // streams or the material that would have fed the failed one.
    fx::ShaderSource vertex;
    vertex.name = "simple_vs.glsl";
    vertex.entryPoint = "main";
    vertex.text = "void main()\n\t\t\t{\n\t\t\t\tgl_Position = vec4(1.0, 0.0, 0.0, 1.0);\n\t\t\t}";
    fx::ShaderSource pixel;
    pixel.name = "simple_ps.glsl";
    pixel.entryPoint = "main";
    pixel.text = "void main()\n\t\t\t{\n\t\t\t\tgl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n\t\t\t}";
    return GLES2Pipeline::FromSource(device, vertex, pixel, attributes);
}

}  // namespace

std::shared_ptr<fx::IPipeline> GLES2Device::CreatePipeline(const char* data, unsigned size,
                                                           const fx::AttributeList& attributes) {
    std::shared_ptr<GLES2Pipeline> pipeline = GLES2Pipeline::FromBinary(*this, data, size, attributes);
    if (!pipeline) {
        common::LogError("Failed to compile binary program");
    }
    return pipeline;
}

std::shared_ptr<fx::IPipeline> GLES2Device::CreatePipelineFromSource(std::shared_ptr<fx::ShaderSource> vertex,
                                                                     std::shared_ptr<fx::ShaderSource> pixel,
                                                                     const fx::AttributeList& attributes) {
    if (vertex && pixel) {
        std::shared_ptr<GLES2Pipeline> pipeline = GLES2Pipeline::FromSource(*this, *vertex, *pixel, attributes);
        if (pipeline) {
            return pipeline;
        }
    }
    // A null shader on either side also ends up here, logged with an empty name.
    common::LogError("[shader] Failed to compile program. [ VS %s, PS %s ]", vertex ? vertex->name.c_str() : "",
                     pixel ? pixel->name.c_str() : "");
    return FallbackPipeline(*this, attributes);
}

// Sharing ownership keeps the pipeline alive until another is applied. Null drops it but leaves
// GL's current program as it was.
void GLES2Device::ApplyPipeline(std::shared_ptr<fx::IPipeline> pipeline) {
    currentPipeline = std::move(pipeline);
    if (currentPipeline) {
        shadowed::UseProgram(static_cast<GLES2Pipeline*>(currentPipeline.get())->GetProgram().GetProgram());
    }
}

uint64_t GLES2Device::SetVertexAttributes(const StreamBoundState& streams, const GLES2Program& program) {
    const DeviceVertexFormat* format = streams.vertexFormat;
    uint64_t provided = 0;
    if (format == nullptr) {
        return provided;
    }
    // Stream-major, as the streams are laid out.
    for (unsigned stream = 0; stream < kVertexStreamCount; ++stream) {
        for (unsigned usage = 0; usage < kVertexUsageCount; ++usage) {
            const DeviceVertexFormat::Element& element = format->GetElement(usage);
            const GLint location = program.GetAttributeLocation(usage);
            // Skips usages the format lacks (count 0), those belonging to another stream, and
            // those the program does not read (negative location). The limit of 64 keeps the shift
            // into the 64-bit mask below defined.
            if (element.count == 0 || element.stream != stream || location < 0 || location >= 64) {
                continue;
            }
            // With no buffer on the stream the location's bit stays clear, so
            // EnableAttributeArrays treats the input as missing.
            const auto* buffer = static_cast<const GLESVertexBuffer*>(streams.streams[stream].buffer);
            if (buffer == nullptr) {
                continue;
            }
            provided |= uint64_t{1} << location;
            const auto [name, pointer] = Source(buffer, streams.streams[stream].offset + element.offset);
            shadowed::VertexAttribPointer(static_cast<GLuint>(location), name, element.count,
                                          ComponentType(element.componentType), element.normalized,
                                          static_cast<GLsizei>(format->GetStride(stream)), pointer);
            // Bit n of the instance mask makes stream n advance once per instance instead of once
            // per vertex. With a mask of 2, stream 1 gets divisor 1 and stream 0 gets divisor 0.
            // It is set on every pass, so a divisor from an earlier draw does not linger on a
            // location fed here.
            shadowed::VertexAttribDivisor(static_cast<GLuint>(location), (format->GetInstanceMask() >> stream) & 1u);
        }
    }
    return provided;
}

void GLES2Device::EnableAttributeArrays(uint64_t provided, const GLES2Program& program) {
    const uint64_t required = program.GetReadMask();
    // With required 1011 and provided 0011 in binary, missing is 1000: location 3 is read by the
    // program but not fed. Arrays fed but not read do not count.
    const uint64_t missing = required & ~provided;
    // Every array the draw does not feed is switched off, a missing one too (it reads GL's constant): one
    // left on would keep pointing at a buffer that may since have gone, which a layer that reads every
    // enabled array (a tracer) would read.
    shadowed::SetVertexAttribArrays(~uint64_t{0}, provided);
    if (missing == 0) {
        return;
    }
    const uint32_t count = std::min<uint32_t>(shadowed::VertexAttribCount(), 64);
    for (uint32_t index = 0; index < count; ++index) {
        if (((missing >> index) & 1u) == 0) {
            continue;
        }
        // Draws carry no model or material name.
        unsigned usage = 0;
        // The program maps usage to location, so the reverse needs a search. Ending at
        // kVertexUsageCount means no known usage has this location, and the warning gives the bare
        // number instead.
        while (usage < kVertexUsageCount && program.GetAttributeLocation(usage) != static_cast<GLint>(index)) {
            ++usage;
        }
        if (usage < kVertexUsageCount) {
            if (WarnOnce(WarnKind::MissingUsage, nullptr, nullptr, 0)) {
                common::LogWarning("[shader] Model %s with material %s doesn't have vertex usage %s", "(null)", "null",
                                   kUsageNames[usage]);
            }
        } else if (WarnOnce(WarnKind::MissingLocation, nullptr, nullptr, index)) {
            common::LogWarning("[shader] Model %s with material %s doesn't have vertex location %d", "(null)", "null",
                               index);
        }
    }
}

void GLES2Device::Submit(const StreamBoundState& streams) {
    const GLPrimitive primitive = PrimitiveOf(streams.primitiveType, streams.primitiveCount);
    if (streams.outputBuffer != nullptr) {
        // Tested before any state changes, so this early return does not leave rasterization
        // switched off.
        if (GL.glBindBufferRange == nullptr || GL.glBeginTransformFeedback == nullptr) {
            common::LogError("transform feedback is not available: the capture of %u vertices is dropped",
                             streams.captureVertexCount);
            return;
        }
        const auto* output = static_cast<const GLESVertexBuffer*>(streams.outputBuffer);
        // The capture only wants the vertex shader's outputs, so nothing is rasterized. The
        // matching glDisable below is essential: with discard left on, later draws would produce
        // no pixels.
        GL.glEnable(GL_RASTERIZER_DISCARD);
        GL.glBindBufferRange(GL_TRANSFORM_FEEDBACK_BUFFER, 0, output->GetStorage().GetCurrentName(),
                             streams.outputOffset, streams.outputSize);
        // The mode has to agree with the draw call's. Points write each vertex once and in order,
        // whereas strips would be captured as separate primitives with repeated vertices. The
        // stream's own primitive type and index buffer are therefore ignored here.
        GL.glBeginTransformFeedback(GL_POINTS);
        shadowed::BindElementBuffer(0);
        GL.glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(streams.captureVertexCount));
        GL.glEndTransformFeedback();
        GL.glDisable(GL_RASTERIZER_DISCARD);
        return;
    }
    const auto elements = static_cast<GLsizei>(primitive.elements);
    const auto instances = static_cast<GLsizei>(streams.instanceCount);
    // Indices are 16 bits wide, and indexOffset counts bytes: starting at index 100 takes an
    // offset of 200. An instance count of 0 means an ordinary draw, not an empty one.
    if (streams.indexBuffer != nullptr) {
        const auto [name, pointer] =
            Source(static_cast<const GLESIndexBuffer*>(streams.indexBuffer), streams.indexOffset);
        shadowed::BindElementBuffer(name);
        if (instances != 0) {
            GL.glDrawElementsInstanced(primitive.mode, elements, GL_UNSIGNED_SHORT, pointer, instances);
        } else {
            GL.glDrawElements(primitive.mode, elements, GL_UNSIGNED_SHORT, pointer);
        }
        return;
    }
    shadowed::BindElementBuffer(0);
    // Instanced non-indexed draws draw every instance, as indexed ones do.
    if (instances != 0 && GL.glDrawArraysInstanced != nullptr) {
        GL.glDrawArraysInstanced(primitive.mode, 0, elements, instances);
    } else {
        GL.glDrawArrays(primitive.mode, 0, elements);
    }
}

void GLES2Device::Draw(const StreamBoundState* streams) {
    auto* pipeline = static_cast<GLES2Pipeline*>(currentPipeline.get());
    if (streams == nullptr || pipeline == nullptr) {
        return;
    }
    const GLES2Program& program = pipeline->GetProgram();
    shadowed::UseProgram(program.GetProgram());
    // The inner call runs first, since its mask is the outer call's argument; arrays are enabled
    // only once their pointers are set.
    EnableAttributeArrays(SetVertexAttributes(*streams, program), program);
    FlushRenderStates();
    pipeline->BindSamplerTextures(nullptr, nullptr);
    Submit(*streams);
    // The flush hands the queued commands to the driver without waiting for them to finish, and
    // happens only for draws made with blending applied.
    if (forceFlush && stateCache.IsBlendApplied()) {
        GL.glFlush();
    }
}

}  // namespace zubo::device
