/*
 * Supplies the constant table that links each record kind of the game to the function that reads
 * it back.
 */
#include "engine/game/game_record_factories.h"

#include "engine/game/dword_record_data.h"
#include "engine/game/input_record_data.h"
#include "engine/game/record_kinds.h"
#include "engine/game/render_record_data.h"

namespace zubo::game {

namespace {

// The size comes from the header: a fifth entry without raising the count fails to compile, while
// a raised count without an entry leaves a zeroed one at the end.
constexpr RecordFactoryEntry kGameRecordFactories[kGameRecordFactoryCount] = {
    {kRecordKindInput, &InputRecordData::Read, nullptr, nullptr},
    {kRecordKindRenderFrame, &RenderFrameRecordData::Read, nullptr, nullptr},
    {kRecordKindRenderTime, &RenderTimeRecordData::Read, nullptr, nullptr},
    {kRecordKindDword, &common::DwordRecordData::Read, nullptr, nullptr},
};

}  // namespace

const RecordFactoryEntry* GetGameRecordFactories() { return kGameRecordFactories; }

}  // namespace zubo::game
