#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/game/i_record_data.h"

namespace zubo::game {

// The 20 bytes of input description the game records, copied as they are.
struct InputRecord {
    int32_t type;
    // Key, character, button, or the mouse enter flag.
    int32_t value;
    // High half and low half of the mouse wheel word.
    uint32_t wheel;
    int32_t reserved;
    int16_t x;
    int16_t y;
};
static_assert(sizeof(InputRecord) == 20);

enum InputRecordType : int32_t {
    kInputKeyDown = 1,
    kInputKeyUp = 2,
    kInputMouseDown = 3,
    kInputMouseUp = 4,
    kInputDoubleClick = 5,
    kInputMouseMove = 6,
    kInputMouseWheel = 7,
    kInputChar = 8,
    kInputMouseEnter = 9,
};

// Kind 1: one input event of the game window.
class InputRecordData final : public common::IRecordData {
public:
    static constexpr size_t kSize = 20;

    explicit InputRecordData(const InputRecord& input) : input(input) {}
    // Copies the game's 20-byte input description.
    static InputRecordData* FromBytes(const void* bytes);
    // The record factory.
    static common::IRecordData* Read(common::IRecordStream& stream);

    void Release() override;
    bool Serialize(common::IRecordStream& stream) override;
    // Logs the input at level -10; the input itself reaches the game on its usual way.
    int32_t Apply(intptr_t flag) override;
    int32_t ToString(char* buffer, size_t size) override;

    // The description without the class prefix.
    int32_t Describe(char* buffer, size_t size) const;
    const InputRecord& GetInput() const { return input; }

private:
    bool Transfer(common::IRecordStream& stream);

    InputRecord input;
};

}  // namespace zubo::game
