/*
 * Maps pairs of pixel formats to converters and finds chains for pairs that have no direct one.
 * Build fills direct first and then derives graph from its keys, so both maps describe the same
 * edges. Find looks in direct, then searches graph breadth first and wraps the path it finds in a
 * new ConverterSequence. It writes to neither map, which is what lets threads share the registry
 * without a lock. One converter object serves several pairs wherever the same byte operation fits
 * them.
 */
#include "engine/zbimage/converter_registry.h"

#include <deque>
#include <set>

#include "engine/zbimage/converter_astc.h"
#include "engine/zbimage/converter_blocks.h"
#include "engine/zbimage/converter_byte_order.h"
#include "engine/zbimage/converter_narrow.h"
#include "engine/zbimage/converter_reinterpret.h"
#include "engine/zbimage/converter_sequence.h"
#include "engine/zbimage/converter_widen.h"
#include "engine/zbimage/image_log.h"

namespace zubo::image {

namespace {

using P = PixelFormat;

// Build registers each of these with four targets. Their order here has no effect, because the
// maps sort by format.
constexpr PixelFormat kAstc2DFormats[] = {
    P::ASTC_RGBA_4x4,  P::ASTC_RGBA_5x4,   P::ASTC_RGBA_5x5,   P::ASTC_RGBA_6x5,   P::ASTC_RGBA_6x6,
    P::ASTC_RGBA_8x5,  P::ASTC_RGBA_8x6,   P::ASTC_RGBA_10x5,  P::ASTC_RGBA_10x6,  P::ASTC_RGBA_8x8,
    P::ASTC_RGBA_10x8, P::ASTC_RGBA_10x10, P::ASTC_RGBA_12x10, P::ASTC_RGBA_12x12,
};

}  // namespace

ConverterRegistry::ConverterRegistry() { Build(); }

ConverterRegistry& ConverterRegistry::Instance() {
    // The language guarantees that a local static is initialised once even when several threads
    // arrive together, so Build has finished before any caller gets the reference.
    static ConverterRegistry registry;
    return registry;
}

void ConverterRegistry::Register(const PixelFormat& source, const PixelFormat& target,
                                 const std::shared_ptr<Converter>& converter) {
    // emplace keeps an existing entry, so if a pair is registered twice the first converter stays.
    direct.emplace(std::make_pair(source, target), converter);
}

// Registrations must come before the final loop that fills graph. A pair added after it would be
// found directly but would never be a step in a chain.
void ConverterRegistry::Build() {
    const auto msbAlpha = std::make_shared<ConverterMSBAlpha>();
    Register(P::R8G8B8, P::A8R8G8B8, msbAlpha);
    Register(P::B8G8R8, P::A8B8G8R8, msbAlpha);

    const auto stripAlpha = std::make_shared<ConverterStripMSBAlpha>();
    Register(P::A8R8G8B8, P::R8G8B8, stripAlpha);
    Register(P::A8B8G8R8, P::B8G8R8, stripAlpha);

    const auto swap3 = std::make_shared<ConverterSwapChannel>(3, 0, 2);
    Register(P::R8G8B8, P::B8G8R8, swap3);
    Register(P::B8G8R8, P::R8G8B8, swap3);

    // Channel 0 is alpha here, so red and blue are channels 1 and 3; in the three-byte formats
    // above they are 0 and 2.
    const auto swap4 = std::make_shared<ConverterSwapChannel>(4, 1, 3);
    Register(P::A8R8G8B8, P::A8B8G8R8, swap4);
    Register(P::A8B8G8R8, P::A8R8G8B8, swap4);

    const auto revert8888 = std::make_shared<ConverterRevert8888>();
    Register(P::R8G8B8A8, P::A8B8G8R8, revert8888);
    Register(P::A8B8G8R8, P::R8G8B8A8, revert8888);

    const auto revert4444 = std::make_shared<ConverterRevert4444>();
    Register(P::R4G4B4A4, P::A4B4G4R4, revert4444);
    Register(P::A4B4G4R4, P::R4G4B4A4, revert4444);

    // Nibble i simply becomes byte i, so one converter fits any channel order as long as source
    // and target name the channels alike.
    const auto widen4444 = std::make_shared<Converter4444To8888>();
    Register(P::A4B4G4R4, P::A8B8G8R8, widen4444);
    Register(P::A4R4G4B4, P::A8R8G8B8, widen4444);
    Register(P::R4G4B4A4, P::R8G8B8A8, widen4444);
    Register(P::B4G4R4A4, P::B8G8R8A8, widen4444);

    const auto widen565 = std::make_shared<Converter565To888>();
    Register(P::R5G6B5, P::R8G8B8, widen565);
    Register(P::B5G6R5, P::B8G8R8, widen565);

    const auto narrowUnsigned = std::make_shared<ConverterShortToUbyte>(false);
    Register(P::R16, P::A8, narrowUnsigned);
    Register(P::A16, P::A8, narrowUnsigned);

    const auto narrowSigned = std::make_shared<ConverterShortToUbyte>(true);
    Register(P::R16s, P::A8, narrowSigned);
    Register(P::A16s, P::A8, narrowSigned);

    const auto narrow4 = std::make_shared<Converter4ShortTo4Byte>();
    Register(P::A16B16G16R16, P::A8B8G8R8, narrow4);
    Register(P::A16R16G16B16, P::A8R8G8B8, narrow4);
    Register(P::R16G16B16A16, P::R8G8B8A8, narrow4);
    Register(P::B16G16R16A16, P::B8G8R8A8, narrow4);

    const auto narrow3 = std::make_shared<Converter3ShortTo3Byte>();
    Register(P::B16G16R16, P::B8G8R8, narrow3);
    Register(P::R16G16B16, P::R8G8B8, narrow3);

    // Red is the low half of G16R16 and the low byte of B8G8R8, so the order fits and the constant
    // third byte becomes blue.
    Register(P::G16R16, P::B8G8R8, std::make_shared<Converter2ShortTo3Ubyte>(false));
    Register(P::G16sR16s, P::B8G8R8, std::make_shared<Converter2ShortTo3Ubyte>(true));

    // Rotating right by 4 moves alpha from the lowest nibble to the highest and the three colours
    // down one place; the second entry rotates back.
    Register(P::R4G4B4A4, P::A4R4G4B4, std::make_shared<ConverterShift<uint16_t>>(-4));
    Register(P::A4R4G4B4, P::R4G4B4A4, std::make_shared<ConverterShift<uint16_t>>(4));

    // All four output bytes are equal, so the same converter suits either colour order.
    const auto widen8 = std::make_shared<Converter8To8888>();
    Register(P::A8, P::A8B8G8R8, widen8);
    Register(P::A8, P::A8R8G8B8, widen8);
    Register(P::L8, P::A8B8G8R8, widen8);
    Register(P::L8, P::A8R8G8B8, widen8);

    Register(P::A1, P::A8, std::make_shared<Converter1To8>());

    // Only white and black are written, which look the same with red and blue exchanged.
    const auto widen1 = std::make_shared<Converter1To8888>();
    Register(P::A1, P::A8B8G8R8, widen1);
    Register(P::A1, P::A8R8G8B8, widen1);

    // The flag must match the target: A8R8G8B8 has blue in its lowest byte and A8B8G8R8 has red
    // there.
    const PixelFormat dxtFormats[] = {P::DXT1, P::DXT1_A1, P::DXT3, P::DXT5};
    const auto dxtBlueFirst = std::make_shared<ConverterDXTC>(false);
    for (const PixelFormat& format : dxtFormats) {
        Register(format, P::A8R8G8B8, dxtBlueFirst);
    }
    const auto dxtRedFirst = std::make_shared<ConverterDXTC>(true);
    for (const PixelFormat& format : dxtFormats) {
        Register(format, P::A8B8G8R8, dxtRedFirst);
    }

    // The two names share one block layout, so the bytes are kept and only the format changes.
    const auto reinterpret = std::make_shared<ConverterReinterpret>();
    Register(P::DXT1, P::DXT1_A1, reinterpret);
    Register(P::DXT1_A1, P::DXT1, reinterpret);

    const PixelFormat pvrtcFormats[] = {P::PVRTC_2bpp_RGB, P::PVRTC_2bpp_RGBA, P::PVRTC_4bpp_RGB, P::PVRTC_4bpp_RGBA};
    const auto pvrtcBlueFirst = std::make_shared<ConverterPVRTC>(false);
    const auto pvrtcRedFirst = std::make_shared<ConverterPVRTC>(true);
    for (const PixelFormat& format : pvrtcFormats) {
        Register(format, P::A8R8G8B8, pvrtcBlueFirst);
        Register(format, P::A8B8G8R8, pvrtcRedFirst);
    }

    // The target follows from what the blocks hold: three bytes for plain colour, four where there
    // is alpha, and 16-bit channels for EAC, signed or unsigned like the source.
    const auto etc = std::make_shared<ConverterETC>();
    Register(P::ETC1, P::B8G8R8, etc);
    Register(P::ETC2_RGB8, P::B8G8R8, etc);
    Register(P::ETC2_RGB8A1, P::A8B8G8R8, etc);
    Register(P::ETC2_RGBA8, P::A8B8G8R8, etc);
    Register(P::EAC_R11, P::R16, etc);
    Register(P::EAC_SIGNED_R11, P::R16s, etc);
    Register(P::EAC_RG11, P::G16R16, etc);
    Register(P::EAC_SIGNED_RG11, P::G16sR16s, etc);

    // The first argument is true for the 16-bit targets and the second for those with red in the
    // lowest channel; each must agree with the targets registered below.
    const auto astcRedFirst = std::make_shared<ConverterASTC>(false, true);
    const auto astcWideRedFirst = std::make_shared<ConverterASTC>(true, true);
    const auto astcBlueFirst = std::make_shared<ConverterASTC>(false, false);
    const auto astcWideBlueFirst = std::make_shared<ConverterASTC>(true, false);
    for (const PixelFormat& format : kAstc2DFormats) {
        Register(format, P::A8B8G8R8, astcRedFirst);
        Register(format, P::A16B16G16R16, astcWideRedFirst);
        Register(format, P::A8R8G8B8, astcBlueFirst);
        Register(format, P::A16R16G16B16, astcWideBlueFirst);
    }

    // With A8R8G8B8 as the only direct target, other outputs go through it: ATC_RGB to A8B8G8R8
    // takes this step and then swap4.
    const auto atc = std::make_shared<ConverterATC>();
    Register(P::ATC_RGB, P::A8R8G8B8, atc);
    Register(P::ATC_RGBA_EXPLICIT_ALPHA, P::A8R8G8B8, atc);
    Register(P::ATC_RGBA_INTERPOLATED_ALPHA, P::A8R8G8B8, atc);

    const auto threeDc = std::make_shared<Converter3DC>();
    Register(P::_3DC_X, P::A8R8G8B8, threeDc);
    Register(P::_3DC_XY, P::A8R8G8B8, threeDc);

    // The map is ordered by source, then target, so every list comes out in ascending order.
    for (const auto& entry : direct) {
        graph[entry.first.first].push_back(entry.first.second);
    }
}

// Breadth-first search discovers formats in order of distance, so the first path to reach target
// has the fewest steps. The sequence is built anew for each call and not stored.
std::shared_ptr<Converter> ConverterRegistry::Find(const PixelFormat& source, const PixelFormat& target) const {
    const auto found = direct.find(std::make_pair(source, target));
    if (found != direct.end()) {
        return found->second;
    }
    // Without this test the search could come back to source through a cycle, such as R8G8B8 to
    // B8G8R8 and back, and produce a sequence with no steps.
    if (source == target) {
        return nullptr;
    }
    std::map<PixelFormat, PixelFormat> predecessor;
    std::set<PixelFormat> discovered;
    std::deque<PixelFormat> queue = {source};
    bool reached = false;
    while (!queue.empty() && !reached) {
        const PixelFormat front = queue.front();
        queue.pop_front();
        const auto targets = graph.find(front);
        if (targets == graph.end()) {
            continue;
        }
        for (const PixelFormat& next : targets->second) {
            // The first discovery wins. Since each target list is ascending, this also settles
            // ties between equally short paths.
            if (!discovered.insert(next).second) {
                continue;
            }
            // The link must be recorded before the test for target, because the walk back starts
            // from target's own entry.
            predecessor[next] = front;
            queue.push_back(next);
            if (next == target) {
                reached = true;
                break;
            }
        }
    }
    if (!reached) {
        return nullptr;
    }
    std::vector<std::pair<PixelFormat, PixelFormat>> path;
    // Walks from target back to source, so path is in reverse. For DXT1 to R8G8B8 it holds
    // (A8R8G8B8, R8G8B8), then (DXT1, A8R8G8B8), and the loop below reads it from the end.
    for (PixelFormat step = target; step != source; step = predecessor.at(step)) {
        path.emplace_back(predecessor.at(step), step);
    }
    auto sequence = std::make_shared<ConverterSequence>();
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        const auto converter = direct.find(*step);
        if (converter == direct.end()) {
            return nullptr;
        }
        ImageLog(0, "Convert From %s To %s", GetPixelFormatName(step->first).c_str(),
                 GetPixelFormatName(step->second).c_str());
        sequence->Append(step->second, converter->second);
    }
    return sequence;
}

}  // namespace zubo::image
