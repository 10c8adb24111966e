/*
 * Pairs a shared vertex layout with strides and flags per stream, compares formats so that the
 * manager can share them, and fetches device formats on first use. Instancing types 0, 7, 8 and 10
 * use the layout as it is; other types in range go through GetVariant, which appends per-instance
 * elements in a stream of their own and caches the result. Lookups answer 0 or kNoElement for what
 * is absent, also when the format has no layout.
 */
#include "engine/render/vertex/vertex_format.h"

#include <algorithm>

#include "engine/device/vertex_layout.h"
#include "engine/device/zubo_device.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

namespace {

using device::VertexDeclaration;
using device::VertexLayout;

// An element that a variant adds to the vertex; GetVariant gives each one four components.
struct InstanceElement {
    uint32_t usage;
    uint32_t componentType;
};

constexpr uint32_t kTexture3 = device::kUsageTexCoord0 + 3;
constexpr uint32_t kTexture4 = device::kUsageTexCoord0 + 4;
constexpr uint32_t kTexture5 = device::kUsageTexCoord0 + 5;
constexpr uint32_t kTexture6 = device::kUsageTexCoord0 + 6;
constexpr uint32_t kTexture7 = device::kUsageTexCoord0 + 7;

// The per-instance elements each instancing type appends in the instance stream; empty means the type
// has no variant.
std::vector<InstanceElement> InstanceElementsOf(uint32_t type) {
    using device::kComponentFloat;
    using device::kComponentUByte;
    // Types not listed, such as 4 and 6, get an empty list. GetVariant then returns null, and
    // VertexBuffer::Draw skips the draw.
    switch (type) {
        case 1:
            return {{kTexture5, kComponentFloat}, {kTexture6, kComponentFloat}, {kTexture7, kComponentFloat}};
        case 2:
        case 14:
            return {{kTexture4, kComponentFloat},
                    {kTexture5, kComponentFloat},
                    {kTexture6, kComponentFloat},
                    {kTexture7, kComponentFloat}};
        case 3:
        case 9:
            return {{kTexture3, kComponentFloat},
                    {kTexture4, kComponentFloat},
                    {kTexture5, kComponentFloat},
                    {kTexture6, kComponentFloat},
                    {kTexture7, kComponentFloat}};
        case 5:
            // The last element is four bytes instead of four floats, so the element data is 3 x 16
            // + 4 = 52 bytes per instance, against 64 for type 2.
            return {{kTexture4, kComponentFloat},
                    {kTexture5, kComponentFloat},
                    {kTexture6, kComponentFloat},
                    {kTexture7, kComponentUByte}};
        case 11:
            return {{kTexture4, kComponentFloat}};
        case 12:
            return {{kTexture4, kComponentFloat}, {kTexture5, kComponentFloat}};
        case 13:
            return {{kTexture4, kComponentFloat}, {kTexture5, kComponentFloat}, {kTexture6, kComponentFloat}};
        default:
            return {};
    }
}

// Equal declarations are not enough to share a format: the elements may still lie in other streams
// or at other offsets, and the streams may differ in stride or in being instanced.
bool SameLayout(const VertexLayout& a, const VertexLayout& b) {
    const VertexDeclaration& first = a.GetDeclaration();
    const VertexDeclaration& second = b.GetDeclaration();
    if (!(first == second)) {
        return false;
    }
    // The declarations are equal by now, so one element count serves both layouts.
    for (unsigned i = 0; i < first.GetElementCount(); ++i) {
        const uint32_t stream = a.GetStreamIndex(i);
        if (stream != b.GetStreamIndex(i) || a.GetElementOffset(i) != b.GetElementOffset(i)) {
            return false;
        }
        const VertexLayout::Stream& left = a.GetStream(stream);
        const VertexLayout::Stream& right = b.GetStream(stream);
        if (left.stride != right.stride || left.instanced != right.instanced) {
            return false;
        }
    }
    return true;
}

// Null flags stand for 0 in every stream. A given array must reach the highest used stream, as the
// constructor and Matches read one entry per slot.
uint32_t FlagAt(const uint32_t* flags, uint32_t stream) { return flags != nullptr ? flags[stream] : 0; }

}  // namespace

VertexFormat::VertexFormat(const VertexFormatDesc& desc)
    : layout(desc.layout), indexed(desc.indexed), streamCount(layout ? layout->GetStreamCount() : 0) {
    // Slots run to one past the highest used stream and keep the gaps, so a stream number indexes
    // the arrays directly. Layouts using streams 0 and 2 get three slots, and slot 1 has stride 0.
    uint32_t slots = 0;
    for (uint32_t stream = 0; layout && stream < device::kVertexStreamCount; ++stream) {
        if (layout->GetStream(stream).stride != 0) {
            slots = stream + 1;
        }
    }
    for (uint32_t stream = 0; stream < slots; ++stream) {
        strides.push_back(layout->GetStream(stream).stride);
        streamFlags.push_back(FlagAt(desc.streamFlags, stream));
    }
}

uint32_t VertexFormat::GetElementCount() const { return layout ? layout->GetDeclaration().GetElementCount() : 0; }

uint32_t VertexFormat::GetElement(uint32_t index, uint32_t* offset) const {
    // Past the end, the size is 0 and the offset kNoElement. The offset is written on both paths,
    // so the pointer must not be null.
    if (index >= GetElementCount()) {
        *offset = kNoElement;
        return 0;
    }
    *offset = layout->GetElementOffset(index);
    return layout->GetDeclaration().GetElement(index).ByteSize();
}

uint32_t VertexFormat::GetStreamStride(uint32_t stream) const { return stream < strides.size() ? strides[stream] : 0; }

uint32_t VertexFormat::GetStreamFlags(uint32_t stream) const {
    return stream < streamFlags.size() ? streamFlags[stream] : 0;
}

uint32_t VertexFormat::FindUsage(uint32_t usage) const {
    // Without a layout the count is 0, so the loop body never reaches the null pointer. The first
    // element of the usage is the one found.
    for (uint32_t i = 0; i < GetElementCount(); ++i) {
        if (layout->GetDeclaration().GetElement(i).Usage() == usage) {
            return i;
        }
    }
    return kNoElement;
}

uint32_t VertexFormat::GetStreamOfUsage(uint32_t usage) const {
    const uint32_t element = FindUsage(usage);
    // An absent usage is caught first, because kNoElement is not an index the layout can be asked
    // about.
    return element == kNoElement ? kNoElement : layout->GetStreamIndex(element);
}

uint32_t VertexFormat::GetElementStream(uint32_t index) const {
    return index < GetElementCount() ? layout->GetStreamIndex(index) : kNoElement;
}

uint32_t VertexFormat::GetElementOffset(uint32_t index) const {
    return index < GetElementCount() ? layout->GetElementOffset(index) : kNoElement;
}

bool VertexFormat::Matches(const VertexFormatDesc& desc) const {
    // Both layouts are tested before SameLayout dereferences them. Two formats without a layout
    // count as different.
    if (desc.indexed != indexed || !layout || !desc.layout || !SameLayout(*layout, *desc.layout)) {
        return false;
    }
    // The flags decide which streams get device buffers, so formats that differ in them are not shared.
    for (uint32_t stream = 0; stream < streamFlags.size(); ++stream) {
        if (streamFlags[stream] != FlagAt(desc.streamFlags, stream)) {
            return false;
        }
    }
    return true;
}

device::DeviceVertexFormat* VertexFormat::GetDeviceFormat(uint32_t instancingType) {
    switch (instancingType) {
        case 0:
        case 7:
        case 8:
        case 10: {
            device::ZuboDevice* device = device::ZuboDevice::GetInstance();
            // A missing device or a failed creation leaves the created flag false, so the next
            // call tries again; a failure is logged each time.
            if (!created && device != nullptr && layout) {
                deviceFormats[0] = device->GetVertexFormat(*layout);
                created = deviceFormats[0] != nullptr;
                if (!created) {
                    common::LogError("VertexDeclaration create error");
                }
            }
            return created ? deviceFormats[0] : nullptr;
        }
        default:
            // GetVariant indexes its caches by type, so the range test has to come first. A type
            // beyond the range gets null.
            return instancingType < kInstancingTypeCount ? GetVariant(instancingType) : nullptr;
    }
}

device::DeviceVertexFormat* VertexFormat::GetVariant(uint32_t type) {
    // Only successes are found here, since a failed creation leaves null in the slot and the next
    // call goes on to the device.
    if (deviceFormats[type] != nullptr) {
        return deviceFormats[type];
    }
    const std::vector<InstanceElement> extra = InstanceElementsOf(type);
    device::ZuboDevice* device = device::ZuboDevice::GetInstance();
    // A type without a variant ends here on every call and logs nothing, unlike a failed creation
    // below.
    if (extra.empty() || device == nullptr || !layout) {
        return nullptr;
    }
    // The layout is built once and kept even when the device refuses it, so another attempt
    // repeats only the device call.
    if (!variantLayouts[type]) {
        // This is a copy, so the elements added below do not reach the base layout, which other
        // holders may share.
        VertexDeclaration declaration = layout->GetDeclaration();
        for (const InstanceElement& element : extra) {
            // A usage the vertex already has is refused and left out of the variant.
            declaration.AddElement(element.usage, element.componentType, 4, kInstanceStream, false, true);
        }
        auto variant = std::make_shared<VertexLayout>(declaration);
        // Marks the appended stream as advancing per instance, while the streams of the base
        // layout stay unmarked here.
        variant->SetInstanced(kInstanceStream, true);
        variantLayouts[type] = std::move(variant);
    }
    deviceFormats[type] = device->GetVertexFormat(*variantLayouts[type]);
    if (deviceFormats[type] == nullptr) {
        common::LogError("VertexDeclaration create error");
    }
    return deviceFormats[type];
}

}  // namespace zubo::render
