/*
 * Builds a vertex and pixel shader pair, either from a stored program image or from shader
 * sources, and sends parameter values to its registers. Both ways create the device shaders and
 * gather each stage's constant descriptions by name. LinkParams then ties a parameter list to
 * those descriptions by position, so CommitParams must get the same list in the same order.
 * GetParams works the other way and derives a parameter list from the shaders' own constants.
 * ToBinary writes the image layout that the Compile overload for raw data reads back.
 */
#include "engine/d3d9device/d3d9pipeline.h"

#include <algorithm>
#include <cstring>

#include "engine/d3d9device/d3d9device.h"
#include "engine/d3d9device/d3d9errors.h"
#include "engine/d3d9device/d3d9shaderinclude.h"
#include "engine/device/device_texture.h"
#include "engine/fx/effect.h"
#include "engine/fx/param.h"
#include "engine/fx/shader_source.h"
#include "engine/utils/log_front.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_shader.h"

namespace zubo::device {

namespace {

using namespace d3d9api;

constexpr const char* kPipelineSource = "engine/d3d9device/d3d9pipeline.cpp";
#define DX9(call) ZUBO_DX9_CHECK(call, kPipelineSource)

// Image layout: vertex code size at byte 0, pixel code size at 4, identity from 8, then the vertex
// code at 24 with the pixel code right behind it.
constexpr size_t kImageHeader = 24;
// Bool and integer registers of either stage.
constexpr unsigned kSmallRegisters = 16;

const char* const kStageNames[2] = {"vertex", "pixel"};

// Byte code as aligned words; empty unless it is whole words ending with the end token and no comment runs past
// them, so that the device's walk over the tokens stays inside.
std::vector<DWORD> CodeWords(const char* bytes, size_t size) {
    if (size == 0 || size % sizeof(DWORD) != 0) {
        return {};
    }
    // The bytes may start at any address inside an image, so they are copied into a vector that is
    // aligned for DWORD access.
    std::vector<DWORD> words(size / sizeof(DWORD));
    std::memcpy(words.data(), bytes, size);
    // Word 0 is the version token, so the walk starts behind it. A comment token holds its length
    // in words in the upper half: with 3 there, a comment at word 1 moves the walk to word 5.
    size_t at = 1;
    while (at < words.size() && (words[at] & 0xFFFF) == kShaderCommentToken) {
        at += 1 + (words[at] >> 16);
    }
    return at < words.size() && words.back() == kShaderEndToken ? words : std::vector<DWORD>{};
}

uint32_t ReadWord(const char* bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// Asks for the size with a null buffer first, then fetches the byte code. A null shader or a
// failed size query gives an empty vector, which ToBinary takes as "no image".
std::vector<uint8_t> Function(ShaderCode* shader) {
    UINT size = 0;
    if (shader == nullptr || FAILED(shader->GetFunction(nullptr, &size))) {
        return {};
    }
    std::vector<uint8_t> bytes(size);
    shader->GetFunction(bytes.data(), &size);
    return bytes;
}

fx::ParamKind KindOf(D3DXREGISTER_SET set) {
    switch (set) {
        case D3DXRS_BOOL:
            return fx::ParamKind::Bool;
        case D3DXRS_INT4:
            return fx::ParamKind::Int;
        case D3DXRS_SAMPLER:
            return fx::ParamKind::Sampler;
        default:
            return fx::ParamKind::Float;
    }
}

}  // namespace

D3D9Pipeline::D3D9Pipeline(IDirect3DDevice9* device) : device(device) {}

D3D9Pipeline::~D3D9Pipeline() {
    ReleaseAndClear(vertexShader);
    ReleaseAndClear(pixelShader);
}

// The old shader is released and its pointer cleared before the new one is made. After a failed
// creation the stage therefore holds null, not the previous shader, and the pointer alone tells
// success.
bool D3D9Pipeline::CreateShader(unsigned stage, const DWORD* code) {
    if (stage == kVertex) {
        ReleaseAndClear(vertexShader);
        DX9(device->CreateVertexShader(code, &vertexShader));
        return vertexShader != nullptr;
    }
    ReleaseAndClear(pixelShader);
    DX9(device->CreatePixelShader(code, &pixelShader));
    return pixelShader != nullptr;
}

// Adds the constants of one stage's byte code to that stage's map, which LinkParams and GetParams
// read later. Only a missing constant table makes it fail; a constant that cannot be described is
// skipped.
bool D3D9Pipeline::ReadConstants(unsigned stage, const DWORD* code) {
    ID3DXConstantTable* table = nullptr;
    if (FAILED(DX9(D3DXGetShaderConstantTable(code, &table)))) {
        return false;
    }
    D3DXCONSTANTTABLE_DESC tableDesc{};
    DX9(table->GetDesc(&tableDesc));
    for (UINT i = 0; i < tableDesc.Constants; ++i) {
        const D3DXHANDLE handle = table->GetConstant(nullptr, i);
        D3DXCONSTANT_DESC desc{};
        // On input this is the room in desc, so at most one description per constant is taken.
        UINT count = 1;
        if (handle != nullptr && !FAILED(DX9(table->GetConstantDesc(handle, &desc, &count)))) {
            // The first description of a name stays; the name itself lives in the map's key.
            const auto [entry, inserted] = constants[stage].emplace(desc.Name, desc);
            if (inserted) {
                // The name returned by D3DX lies in the table's memory, which goes away with the
                // Release below, so the pointer is moved to the key.
                entry->second.Name = entry->first.c_str();
            }
        }
    }
    table->Release();
    return true;
}

bool D3D9Pipeline::Compile(const char* data, unsigned size) {
    // The size test comes first because ReadWord needs those bytes and the subtraction must not
    // wrap. The sum is taken in 64 bits: sizes 0xFFFFFFFF and 2 would add up to 1 in 32 bits and
    // pass.
    if (data == nullptr || size < kImageHeader ||
        uint64_t{ReadWord(data)} + ReadWord(data + 4) > uint64_t{size} - kImageHeader) {
        common::LogError("[D3D9Pipeline::Compile]Program image of %u bytes is damaged.", size);
        return false;
    }
    const uint32_t vertexSize = ReadWord(data);
    const uint32_t pixelSize = ReadWord(data + 4);
    std::memcpy(identity.data(), data + 8, identity.size());
    const std::vector<DWORD> vertexCode = CodeWords(data + kImageHeader, vertexSize);
    const std::vector<DWORD> pixelCode = CodeWords(data + kImageHeader + vertexSize, pixelSize);
    if (vertexCode.empty() || pixelCode.empty()) {
        common::LogError("[D3D9Pipeline::Compile]Program image of %u bytes is damaged.", size);
        return false;
    }
    // Both shaders are created before either result is looked at, so one attempt logs the failures
    // of both stages.
    const bool vertex = CreateShader(kVertex, vertexCode.data());
    const bool pixel = CreateShader(kPixel, pixelCode.data());
    return vertex && pixel && ReadConstants(kVertex, vertexCode.data()) && ReadConstants(kPixel, pixelCode.data());
}

// Prepares one stage, either from ready byte code or by compiling text for the profile the device
// reports. The other stage is left as it is, so a full pipeline takes one call per stage.
bool D3D9Pipeline::Compile(unsigned stage, const fx::ShaderSource& source) {
    if (source.compiled) {
        const std::vector<DWORD> code = CodeWords(source.text.data(), source.text.size());
        if (code.empty() || !CreateShader(stage, code.data())) {
            common::LogError("Create DirectX9 shader from binary failed : %s.", source.name.c_str());
            return false;
        }
        // The result is not checked: byte code without a constant table is still accepted and
        // simply adds no named constants.
        ReadConstants(stage, code.data());
        return true;
    }
    std::vector<D3DXMACRO> macros;
    for (const auto& [name, value] : source.macros) {
        macros.push_back({name.c_str(), value.c_str()});
    }
    // D3DX finds the end of the macro list by this null pair. The entries before it point into
    // source.macros, so source has to stay alive during the compile.
    macros.push_back({nullptr, nullptr});
    const char* profile = stage == kVertex ? D3DXGetVertexShaderProfile(device) : D3DXGetPixelShaderProfile(device);
    CD3D9ShaderInclude include(source.name);
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The length counts the closing zero of the text. Row-major packing puts one matrix row in
    // each register where the shader text doesn't say otherwise, and Commit likewise sends its
    // data row by row.
    DX9(D3DXCompileShader(source.text.c_str(), static_cast<UINT>(source.text.size() + 1), macros.data(), &include,
                          source.entryPoint.c_str(), profile, D3DXSHADER_PACKMATRIX_ROWMAJOR, &code, &errors, nullptr));
    if (code == nullptr) {
        if (errors != nullptr) {
            // strnlen keeps the read inside the buffer even if the message has no closing zero.
            const std::string text(
                static_cast<const char*>(errors->GetBufferPointer()),
                strnlen(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize()));
            common::LogError("[D3D9Pipeline::Compile]Compile %s shader %s failed: %s.", source.name.c_str(),
                             kStageNames[stage], text.c_str());
        }
        ReleaseAndClear(errors);
        return false;
    }
    // A successful compile can also return a buffer, holding warnings, so it is released on this
    // path too.
    ReleaseAndClear(errors);
    // These words lie inside the code buffer, which may be released only after the shader and its
    // constants have been read from them.
    const auto* words = static_cast<const DWORD*>(code->GetBufferPointer());
    const bool created = CreateShader(stage, words) && ReadConstants(stage, words);
    code->Release();
    return created && (stage == kVertex ? vertexShader != nullptr : pixelShader != nullptr);
}

// Stores, for each parameter position and stage, a pointer to the constant of the same name, or
// null. The pointers lead into the constants maps, so those entries must outlive the bindings.
void D3D9Pipeline::LinkParams(const fx::ParamList& params) {
    bindings.assign(params.size(), Binding{nullptr, nullptr});
    static const char* const kMessages[2] = {"Vertex shader constant %s buffer size greater than fx buffer size!",
                                             "Pixel shader constant %s buffer size greater than fx buffer size!"};
    for (size_t i = 0; i < params.size(); ++i) {
        const fx::Param& param = *params[i];
        if (param.kind == fx::ParamKind::Sampler) {
            // Samplers have no register values to send; CommitParams hands their textures to the
            // device instead.
            continue;
        }
        for (unsigned stage = 0; stage < 2; ++stage) {
            const auto found = constants[stage].find(param.name);
            if (found == constants[stage].end()) {
                continue;
            }
            bindings[i][stage] = &found->second;
            // A parameter that is too small is reported but stays bound, since Commit never reads
            // beyond the parameter's own bytes.
            if (param.size < found->second.Bytes) {
                common::LogError(kMessages[stage], param.name.c_str());
            }
        }
    }
    for (unsigned stage = 0; stage < 2; ++stage) {
        const auto scalar = constants[stage].find("ScalarUniformExpressions");
        const auto vector = constants[stage].find("VectorUniformExpressions");
        // -1 means the stage has no such constant, and CommitParams then skips the block for it.
        scalarRegisters[stage] = scalar != constants[stage].end() ? static_cast<int>(scalar->second.RegisterIndex) : -1;
        vectorRegisters[stage] = vector != constants[stage].end() ? static_cast<int>(vector->second.RegisterIndex) : -1;
    }
}

// For floats and integers, count is in registers of four values each; for SendBools it is in
// single values.
void D3D9Pipeline::SendFloats(unsigned stage, unsigned start, const float* data, unsigned count) {
    if (stage == kVertex) {
        DX9(device->SetVertexShaderConstantF(start, data, count));
    } else {
        DX9(device->SetPixelShaderConstantF(start, data, count));
    }
}

void D3D9Pipeline::SendInts(unsigned stage, unsigned start, const int* data, unsigned count) {
    if (stage == kVertex) {
        DX9(device->SetVertexShaderConstantI(start, data, count));
    } else {
        DX9(device->SetPixelShaderConstantI(start, data, count));
    }
}

void D3D9Pipeline::SendBools(unsigned stage, unsigned start, const int* data, unsigned count) {
    if (stage == kVertex) {
        DX9(device->SetVertexShaderConstantB(start, data, count));
    } else {
        DX9(device->SetPixelShaderConstantB(start, data, count));
    }
}

// Sends one parameter to one stage, limited both by the registers the constant occupies and by the
// bytes the parameter holds. Registers beyond the parameter's data are not written and keep what
// they had.
void D3D9Pipeline::Commit(unsigned stage, const D3DXCONSTANT_DESC& desc, const fx::Param& param) {
    const uint8_t* bytes = param.value.data();
    const size_t size = std::min<size_t>(param.size, param.value.size());
    if (desc.RegisterSet == D3DXRS_BOOL) {
        // A boolean parameter holds one byte per value; the registers take one 32-bit value each.
        int values[kSmallRegisters] = {};
        const unsigned count = static_cast<unsigned>(std::min<size_t>({desc.RegisterCount, size, kSmallRegisters}));
        for (unsigned i = 0; i < count; ++i) {
            values[i] = bytes[i] != 0 ? 1 : 0;
        }
        if (count > 0) {
            SendBools(stage, desc.RegisterIndex, values, count);
        }
        return;
    }
    if (desc.RegisterSet != D3DXRS_INT4 && desc.RegisterSet != D3DXRS_FLOAT4) {
        return;
    }
    const bool integerValues = desc.Type == D3DXPT_INT || desc.Type == D3DXPT_BOOL;
    // Float registers take floats even for constants declared as int or bool, so such values need
    // a numeric conversion rather than a copy of their bits.
    const bool convert = desc.RegisterSet == D3DXRS_FLOAT4 && integerValues;
    unsigned registers = 0;
    if (desc.Columns == 4 && !convert) {
        // Whole registers in one call: as many as the parameter fills.
        registers = static_cast<unsigned>(std::min<size_t>(desc.RegisterCount, size / 16));
        if (registers > 0 && desc.RegisterSet == D3DXRS_FLOAT4) {
            SendFloats(stage, desc.RegisterIndex, reinterpret_cast<const float*>(bytes), registers);
        } else if (registers > 0) {
            SendInts(stage, desc.RegisterIndex, reinterpret_cast<const int*>(bytes), registers);
        }
    }
    // Parameter rows are read tightly packed, while each register has four values. With 3 columns,
    // row 1 starts at byte 12 and its fourth value is sent as 0.
    const size_t rowBytes = static_cast<size_t>(std::min<UINT>(desc.Columns, 4)) * 4;
    for (unsigned row = registers; row < desc.RegisterCount && rowBytes > 0; ++row) {
        const size_t offset = static_cast<size_t>(row) * rowBytes;
        if (offset >= size) {
            break;
        }
        const size_t taken = std::min(rowBytes, size - offset);
        int32_t words[4] = {};
        std::memcpy(words, bytes + offset, taken);
        if (desc.RegisterSet == D3DXRS_INT4) {
            SendInts(stage, desc.RegisterIndex + row, words, 1);
            continue;
        }
        float values[4] = {};
        if (convert) {
            for (size_t i = 0; i < taken / 4; ++i) {
                values[i] = static_cast<float>(words[i]);
            }
        } else {
            // Not a conversion: the words already hold float bits and only change their type.
            std::memcpy(values, words, sizeof(values));
        }
        SendFloats(stage, desc.RegisterIndex + row, values, 1);
    }
}

void D3D9Pipeline::CommitParams(const fx::ParamList& params, const std::vector<uint32_t>& samplerParams,
                                fx::UniformBlock scalars, fx::UniformBlock vectors, fx::UniformBlock,
                                fx::UniformBlock) {
    // Guards against a list whose length differs from the linked one; parameters beyond the
    // shorter length are not sent.
    const size_t linked = std::min(params.size(), bindings.size());
    for (size_t i = 0; i < linked; ++i) {
        for (unsigned stage = 0; stage < 2; ++stage) {
            if (bindings[i][stage] != nullptr) {
                Commit(stage, *bindings[i][stage], *params[i]);
            }
        }
    }
    D3D9Device* owner = D3D9Device::GetInstance();
    for (size_t sampler = 0; owner != nullptr && sampler < samplerParams.size(); ++sampler) {
        const uint32_t index = samplerParams[sampler];
        // Entries count from 1 and 0 means no parameter: a 5 at position 2 puts the texture of
        // params[4] on sampler 2. The device only records it here and sends it at the next draw.
        if (index != 0 && index <= params.size()) {
            owner->SetTexture(static_cast<unsigned>(sampler), params[index - 1]->texture);
        }
    }
    for (unsigned stage = 0; stage < 2; ++stage) {
        // Only whole registers are sent, so a 40-byte block fills two and its last 8 bytes stay
        // behind. The blocks go out after the named parameters and win where registers overlap.
        if (scalarRegisters[stage] >= 0 && scalars.data != nullptr && scalars.size >= 16) {
            SendFloats(stage, scalarRegisters[stage], static_cast<const float*>(scalars.data), scalars.size / 16);
        }
        if (vectorRegisters[stage] >= 0 && vectors.data != nullptr && vectors.size >= 16) {
            SendFloats(stage, vectorRegisters[stage], static_cast<const float*>(vectors.data), vectors.size / 16);
        }
    }
}

// Built on first use and then kept, so constants read after a non-empty list exists do not show up
// in it. A name used by both stages becomes a single parameter.
const fx::ParamList& D3D9Pipeline::GetParams() const {
    if (!listed.empty()) {
        return listed;
    }
    std::map<std::string, std::shared_ptr<fx::Param>> byName;
    for (const auto& stageConstants : constants) {
        for (const auto& [name, desc] : stageConstants) {
            auto param = std::make_shared<fx::Param>();
            const fx::ParamKind kind = KindOf(desc.RegisterSet);
            const bool shaped = kind == fx::ParamKind::Sampler ? param->Init(kind, 0, 0)
                                : kind == fx::ParamKind::Bool  ? param->Init(kind, 1, desc.RegisterCount)
                                                               : param->Init(kind, 4, desc.RegisterCount);
            if (!shaped) {
                continue;
            }
            param->SetName(name);
            param->info = fx::ParamInfo{desc.Rows, desc.Columns, desc.Elements};
            auto& slot = byName[name];
            // The larger of the two stages' versions stays, so it can fill both: 2 registers in
            // one stage and 4 in the other give the parameter with 4. At equal size the first one
            // remains.
            if (slot == nullptr || slot->size < param->size) {
                slot = param;
            }
        }
    }
    for (auto& [name, param] : byName) {
        listed.push_back(param);
    }
    return listed;
}

void D3D9Pipeline::CreateEffectParams(fx::Effect& effect) {
    // The effect receives the same shared objects that GetParams keeps, not fresh ones per call.
    for (const std::shared_ptr<fx::Param>& param : GetParams()) {
        effect.AddParam(param);
    }
}

// Reads the byte code back from the device shaders, so a pipeline compiled from text can be stored
// as well. If either stage has no code the result is null and size is left untouched.
std::shared_ptr<char> D3D9Pipeline::ToBinary(unsigned* size) {
    const std::vector<uint8_t> vertexCode = Function(vertexShader);
    const std::vector<uint8_t> pixelCode = Function(pixelShader);
    if (vertexCode.empty() || pixelCode.empty()) {
        return nullptr;
    }
    const uint32_t vertexSize = static_cast<uint32_t>(vertexCode.size());
    const uint32_t pixelSize = static_cast<uint32_t>(pixelCode.size());
    const size_t total = kImageHeader + vertexCode.size() + pixelCode.size();
    // The array deleter is needed because a shared_ptr<char> would otherwise free the block with
    // plain delete.
    std::shared_ptr<char> image(new char[total], std::default_delete<char[]>());
    std::memcpy(image.get(), &vertexSize, 4);
    std::memcpy(image.get() + 4, &pixelSize, 4);
    std::memcpy(image.get() + 8, identity.data(), identity.size());
    std::memcpy(image.get() + kImageHeader, vertexCode.data(), vertexSize);
    // With 100 bytes of vertex code the pixel code starts at byte 124, where Compile looks for it.
    std::memcpy(image.get() + kImageHeader + vertexSize, pixelCode.data(), pixelSize);
    if (size != nullptr) {
        *size = static_cast<unsigned>(total);
    }
    return image;
}

}  // namespace zubo::device

#undef DX9
