// The battlefield's debug words and its map dump.
#include <algorithm>
#include <cstring>

#include "engine/battle/battle_field.h"
#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/map_file.h"
#include "engine/battle/tiling.h"
#include "engine/battle/tree_manager.h"
#include "engine/battle/truncation.h"
#include "engine/battle/building_manager.h"
#include "engine/battle/bullet_manager.h"
#include "engine/battle/unit.h"

namespace zubo::game {
namespace {

// Answers debug text commands and turns the live map back into map file bytes. Exec parses a line
// into a word, integer arguments and an argument count, then tests the word against each known
// command; an unknown word gives an empty string. The dump command passes the bytes of DumpMapFile
// to ReplaceFile, and p joins DumpText with the profile text. Exec does nothing unless the debug
// state exists, while the two dump methods do not look at it.
constexpr int32_t kDumpVersion = 4;
constexpr uint8_t kDumpSearchCapacity = 4;
// Marks a height cell that holds no height. It is compared with the stored value before scaling,
// so it must stay in stored units.
constexpr int16_t kCellWithoutHeight = -10000;

// A dump lands beside the program under the map's name; a name that would lead elsewhere is refused.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// The layout is the header, one byte per tile cell, then two bytes per height cell. An empty
// result means the tiling or the vision is absent, and Exec reports that as "failed".
std::vector<uint8_t> BattleField::DumpMapFile() const {
    if (!tiling || !vision) {
        return {};
    }
    MapHeader out{};
    out.magic = kMapMagic;
    out.version = kDumpVersion;
    out.minX = header.minX;
    out.minY = header.minY;
    out.maxX = header.maxX;
    out.maxY = header.maxY;
    out.tileCellSize = header.tileCellSize;
    // Grid sizes come from the live tiling and vision, so they agree with the cells appended
    // below; bounds and cell sizes are carried over from the loaded header.
    out.tileWidth = tiling->Width();
    out.tileHeight = tiling->Height();
    out.firstSearchCapacity = kDumpSearchCapacity;
    out.secondSearchCapacity = kDumpSearchCapacity;
    out.heightCellFormat = 1;
    out.heightCellSize = header.heightCellSize;
    out.heightWidth = vision->Width();
    out.heightHeight = vision->Height();

    std::vector<uint8_t> file(sizeof(MapHeader));
    std::memcpy(file.data(), &out, sizeof(MapHeader));
    for (const uint8_t cell : tiling->LayerCells(tiling->CurrentLayer())) {
        // Only the upper four bits of a cell are kept: 0x35 is written as 0x30.
        file.push_back(cell & 0xF0);
    }
    // Version 4 keeps heights in whole units: stored value x scale, truncated. A cell without
    // height stays one.
    const float scale = vision->HeightScale();
    for (const int16_t stored : vision->CellLayers().baseHeights) {
        // The marker must bypass the scale. With a scale of 0.5 a stored 7 becomes 3.5 and then 3,
        // but -10000 would become -5000 and read as a real height.
        const int16_t height =
            stored == kCellWithoutHeight ? stored : static_cast<int16_t>(TruncateToInt32(stored * scale));
        // Low byte first, whatever the machine's own order: 300 is 0x012C and is written as 0x2C,
        // 0x01.
        file.push_back(static_cast<uint8_t>(height & 0xFF));
        file.push_back(static_cast<uint8_t>((height >> 8) & 0xFF));
    }
    return file;
}

std::string BattleField::DumpText() const {
    // The managers have different pointer types, hence the generic parameter; an absent manager
    // counts as 0.
    const auto count = [](const auto& manager) { return manager ? static_cast<int32_t>(manager->Count()) : 0; };
    std::string text = FormatText("units: %d\nbullets: %d\nbuildings: %d\ntrees: %d\n",
                                  static_cast<int32_t>(units.size()), count(bullets), count(buildings), count(trees));
    // A unit with raised pathing priority counts as priority 1 for the range.
    int32_t highestPriority = -1;
    // Starting both maxima at -1 means that with no units neither loop below runs and no priority
    // or faction lines appear.
    int32_t highestFaction = -1;
    for (const auto& [id, unit] : units) {
        const int32_t effective = (unit->FlagWord() & kUnitRaisedPathingPriority) != 0 ? 1 : unit->Priority();
        highestPriority = std::max(highestPriority, effective);
        highestFaction = std::max(highestFaction, unit->Faction());
    }
    for (int32_t value = 0; value <= highestPriority; ++value) {
        // The count uses the unit's own priority, not the raised one. A single raised unit of
        // priority 0 therefore prints 1 for priority 0 and 0 for priority 1.
        const auto count = std::count_if(units.begin(), units.end(),
                                         [&](const auto& entry) { return entry.second->Priority() == value; });
        text += FormatText("priority %d: %d\n", value, static_cast<int32_t>(count));
    }
    for (int32_t value = 0; value <= highestFaction; ++value) {
        const auto count = std::count_if(units.begin(), units.end(),
                                         [&](const auto& entry) { return entry.second->Faction() == value; });
        text += FormatText("faction %d: %d\n", value, static_cast<int32_t>(count));
    }
    // Appended, not formatted again with the text so far: a long dump is not cut.
    if (vision) {
        text += vision->Describe();
    }
    // The temporary from NumberText lives until the end of this full statement, so its character
    // pointer is valid throughout the FormatText call.
    text += FormatText("\npeak pool size: %d\nmemory: %s\n", messages ? messages->Capacity() : 0,
                       NumberText(GetMemoryUsed()).c_str());
    return text;
}

std::string BattleField::Exec(std::string_view text) {
    if (!debug) {
        return {};
    }
    const DebugCommand command = ParseDebugCommand(text);
    const auto& arguments = command.arguments;
    if (command.word == "delay") {
        // Negative input is raised to 0 before the cast; -1 would otherwise turn into 4294967295.
        SetHistoryWindow(static_cast<uint32_t>(std::max(0, arguments[0])));
        return {};
    }
    if (command.word == "dump") {
        const std::vector<uint8_t> file = DumpMapFile();
        // The order matters: an empty dump or a refused name stops the chain before ReplaceFile is
        // reached.
        const bool dumped = !file.empty() && IsPlainFileName(mapName) && ReplaceFile(mapName + ".map", file);
        return dumped ? "dumped" : "failed";
    }
    if (command.word == "god") {
        // Id 0, a missing id and an unknown id all end as null and give an empty answer.
        Unit* unit = command.count >= 1 && arguments[0] != 0 ? FindUnit(arguments[0]) : nullptr;
        if (unit == nullptr) {
            return {};
        }
        // The second argument is optional and defaults to on: "god 7" and "god 7 1" switch it on,
        // "god 7 0" switches it off.
        unit->OnDebugOptions(1, {{"on", command.count < 2 || arguments[1] != 0}});
        return "OK";
    }
    if (command.word == "package") {
        if (command.count == 1) {
            debug->recordTraceId = arguments[0];
        }
        return {};
    }
    if (command.word == "p") {
        return DumpText() + debug->ProfileText();
    }
    if (command.word == "sight") {
        if (command.count != 2 || !vision) {
            return {};
        }
        const Vector2 position{static_cast<float>(arguments[0]), static_cast<float>(arguments[1])};
        return FormatText("x = %d, y = %d, z = %d\n", arguments[0], arguments[1],
                          TruncateToInt32(vision->GetHeight(position))) +
               vision->DescribeCell(position);
    }
    if (command.word == "speed") {
        return SetSpeed(arguments[0], arguments[1]) ? "OK" : "";
    }
    if (command.word == "trace") {
        if (command.count != 1) {
            return {};
        }
        debug->traceId = arguments[0];
        return FormatText("Trace id %d", arguments[0]);
    }
    if (command.word == "unit") {
        if (command.count < 1 || arguments[0] == 0) {
            return {};
        }
        if (command.count >= 2) {
            // The ids around the object, of any faction and priority.
            constexpr int32_t kAroundType = 0x30f;
            std::array<float, 4> info{};
            if (!GetCurrentPositionInfo(arguments[0], info)) {
                return "id not exist";
            }
            const auto radius = static_cast<float>(arguments[1]);
            std::vector<int32_t> found;
            // 0x30f means priority limit 15, circle shape and both faction bits, which together
            // reject no faction. For a circle only the first of the three radii decides the
            // result. The object itself can be in the list.
            Aggregate({info[0], info[1]}, radius, radius, radius, arguments[0], kAroundType, found);
            std::string text;
            for (const int32_t id : found) {
                text += FormatText(" %d", id);
            }
            return found.empty() ? "None" : text;
        }
        // With one argument the id is looked up among units, then buildings, then trees, and the
        // first match describes itself.
        if (const Unit* unit = FindUnit(arguments[0])) {
            return unit->Describe();
        }
        if (const Building* building = FindBuilding(arguments[0])) {
            return building->Describe();
        }
        const Tree* tree = trees ? trees->Find(arguments[0]) : nullptr;
        return tree != nullptr ? tree->Describe() : "id not exist";
    }
    return {};
}

}  // namespace zubo::game
