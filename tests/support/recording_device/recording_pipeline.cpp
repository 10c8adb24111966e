/*
 * Stands in for a compiled shader pair with two stage names and an identity, logging links and
 * commits and sending nothing to a GPU. ToBinary writes magic, identity, vertex name, a zero and
 * pixel name, and FromBinary checks and splits that same layout, so the two must change together.
 * The vertex name must hold no zero byte, or the split would fall inside it.
 */
#include "tests/support/recording_device/recording_pipeline.h"

#include <cstring>

namespace zubo::testing {

namespace {

constexpr char kMagic[4] = {'R', 'P', 'I', 'P'};

// Rounds down to whole floats, so a block of 10 bytes gives two. An empty result skips the memcpy,
// whose pointers must be valid even for zero bytes.
std::vector<float> Floats(fx::UniformBlock block) {
    std::vector<float> floats(block.size / sizeof(float));
    if (!floats.empty()) {
        std::memcpy(floats.data(), block.data, floats.size() * sizeof(float));
    }
    return floats;
}

}  // namespace

RecordingPipeline::RecordingPipeline(std::shared_ptr<CallLog> log, std::string vertex, std::string pixel)
    : vertex(std::move(vertex)), pixel(std::move(pixel)), log(std::move(log)) {}

std::shared_ptr<RecordingPipeline> RecordingPipeline::FromBinary(std::shared_ptr<CallLog> log, const char* data,
                                                                 unsigned size) {
    // Magic, identity, then the two names separated by a zero.
    const std::string image(data, size);
    // The search starts behind the 20 header bytes because the identity may itself hold zeros.
    // With "ab", a zero and "cd" after the header, split is 22, so the names are substr(20, 2) =
    // "ab" and substr(23) = "cd".
    const size_t split = image.find('\0', sizeof kMagic + 16);
    if (size < sizeof kMagic + 16 || std::memcmp(data, kMagic, sizeof kMagic) != 0 || split == std::string::npos) {
        return nullptr;
    }
    auto pipeline =
        std::make_shared<RecordingPipeline>(std::move(log), image.substr(20, split - 20), image.substr(split + 1));
    std::memcpy(pipeline->identity.data(), data + sizeof kMagic, 16);
    return pipeline;
}

void RecordingPipeline::LinkParams(const fx::ParamList& linked) {
    log->Append("LinkParams", FormatArgs(vertex, pixel, linked.size()));
}

void RecordingPipeline::CommitParams(const fx::ParamList& committed, const std::vector<uint32_t>& samplerParams,
                                     fx::UniformBlock scalarBlock, fx::UniformBlock vectorBlock, fx::UniformBlock,
                                     fx::UniformBlock) {
    // Each commit replaces the floats of the one before. The two unnamed blocks are neither kept
    // nor logged.
    scalars = Floats(scalarBlock);
    vectors = Floats(vectorBlock);
    log->Append("CommitParams",
                FormatArgs(vertex, pixel, committed.size(), samplerParams.size(), scalarBlock.size, vectorBlock.size));
}

void RecordingPipeline::CreateEffectParams(fx::Effect&) {}

std::shared_ptr<char> RecordingPipeline::ToBinary(unsigned* size) {
    std::string image(kMagic, sizeof kMagic);
    image.append(reinterpret_cast<const char*>(identity.data()), identity.size());
    image += vertex;
    image += '\0';
    image += pixel;
    // The bytes come from new[], so the pointer needs the array deleter; a shared_ptr<char> would
    // otherwise call plain delete.
    std::shared_ptr<char> bytes(new char[image.size()], std::default_delete<char[]>());
    std::memcpy(bytes.get(), image.data(), image.size());
    *size = static_cast<unsigned>(image.size());
    return bytes;
}

}  // namespace zubo::testing
