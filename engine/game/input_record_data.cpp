/*
 * Holds one input event as a record that can be built from raw bytes or a stream, written back,
 * logged and described as text. Reading and writing share one field-by-field transfer, and logging
 * and text output share one description routine.
 */
#include "engine/game/input_record_data.h"

#include <cstring>

#include "engine/game/record_fields.h"
#include "engine/game/record_text.h"
#include "engine/utils/log_front.h"

namespace zubo::game {

namespace {

constexpr int32_t kInputLogLevel = -10;

}  // namespace

InputRecordData* InputRecordData::FromBytes(const void* bytes) {
    InputRecord input;
    // Copying puts no alignment demand on the source, but it must hold at least
    // sizeof(InputRecord) readable bytes.
    std::memcpy(&input, bytes, sizeof(input));
    return new InputRecordData(input);
}

common::IRecordData* InputRecordData::Read(common::IRecordStream& stream) {
    auto* record = new InputRecordData(InputRecord{});
    // A stream that ends early yields null and no half-filled record; the caller owns a record
    // that is returned.
    if (!record->Transfer(stream)) {
        delete record;
        return nullptr;
    }
    return record;
}

// Records must come from new, as both factories make them, and must not be touched after this
// call.
void InputRecordData::Release() { delete this; }

bool InputRecordData::Serialize(common::IRecordStream& stream) { return Transfer(stream); }

bool InputRecordData::Transfer(common::IRecordStream& stream) {
    // This order is the stored layout: four 32-bit fields and two 16-bit ones, 20 bytes in all.
    // Changing it makes existing data unreadable. The chain stops at the first field that fails.
    return common::TransferI32(stream, input.type) && common::TransferI32(stream, input.value) &&
           common::TransferU32(stream, input.wheel) && common::TransferI32(stream, input.reserved) &&
           common::TransferI16(stream, input.x) && common::TransferI16(stream, input.y);
}

int32_t InputRecordData::Apply(intptr_t flag) {
    // Applying only logs the event; the flag has no influence and the answer is 0.
    common::LogMessage(kInputLogLevel, "Input DELAY, type:%d", input.type);
    char text[128];
    Describe(text, sizeof(text));
    common::LogMessage(kInputLogLevel, "%s", text);
    return 0;
}

int32_t InputRecordData::ToString(char* buffer, size_t size) {
    char text[128];
    Describe(text, sizeof(text));
    return common::FormatRecordText(buffer, size, "InputRecordData: %s", text);
}

int32_t InputRecordData::Describe(char* buffer, size_t size) const {
    switch (input.type) {
        case kInputKeyDown:
            return common::FormatRecordText(buffer, size, "Key Down: %d", input.value);
        case kInputKeyUp:
            return common::FormatRecordText(buffer, size, "Key Up: %d", input.value);
        case kInputMouseDown:
            return common::FormatRecordText(buffer, size, "Mouse Down: %d", input.value);
        case kInputMouseUp:
            return common::FormatRecordText(buffer, size, "Mouse Up: %d", input.value);
        case kInputDoubleClick:
            return common::FormatRecordText(buffer, size, "Double Click:");
        case kInputMouseMove:
            return common::FormatRecordText(buffer, size, "Mouse Move: (%d, %d)", input.x, input.y);
        // For 0xFF880008 the high half is 0xFF88, which the signed cast turns into -120, and the
        // low half is 8. Without the cast it would print 65416.
        case kInputMouseWheel:
            // The high half is the signed wheel delta, the low half the key-state bits.
            return common::FormatRecordText(buffer, size, "Mouse Wheel: %d, %d",
                                            static_cast<int16_t>(input.wheel >> 16),
                                            static_cast<int>(input.wheel & 0xFFFFu));
        case kInputChar:
            return common::FormatRecordText(buffer, size, "Char: %d", input.value);
        case kInputMouseEnter:
            return common::FormatRecordText(buffer, size, "Mouse %s", input.value != 0 ? "Enter" : "Leave");
        default:
            return common::FormatRecordText(buffer, size, "Unknown");
    }
}

}  // namespace zubo::game
