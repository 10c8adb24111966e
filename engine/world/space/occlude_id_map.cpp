/*
 * Loads tables that map models, terrain cells and named owlods to integer ids, and looks the ids
 * up. Load picks the binary or the text reader by the leading tag, and both fill the same three
 * maps. Model keys are bytes with each word stored low byte first, and the text reader and the
 * lookup by words both build them that way so that they meet. Loading does not empty the maps: a
 * repeated key takes the newer id, and entries read before a failure stay.
 */
#include "engine/world/space/occlude_id_map.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/log_front.h"

namespace zubo::world {
namespace {

constexpr char kBinaryTag[] = "OcCiDbIn";
constexpr size_t kBinaryTagSize = 8;
constexpr uint32_t kModelBlock = 1;
constexpr uint32_t kTerrainBlock = 2;
constexpr uint32_t kOwlodBlock = 3;
constexpr size_t kMaxRowDigits = 19;

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used: "12a" stops at the a and fails, as do an empty text and a
    // number too large for the type.
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseUuid(std::string_view text, OccludeIdMap::Uuid& uuid) {
    if (text.size() != 35)
        return false;
    for (size_t word = 0; word < 4; ++word) {
        // Each word takes nine characters with its hyphen, so the words start at 0, 9, 18 and 27
        // and the hyphens stand at 8, 17 and 26.
        const std::string_view digits = text.substr(word * 9, 8);
        if (word < 3 && text[word * 9 + 8] != '-')
            return false;
        uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        // Fewer than eight valid digits leave the end short, so a word with a stray character is
        // refused.
        if (error != std::errc() || end != digits.data() + digits.size())
            return false;
        // 0x01020304 is stored as 04 03 02 01, independent of the machine's byte order.
        common::StoreU32LE(uuid.data() + word * 4, value);
    }
    return true;
}

// A line split at its last blank into the key and the value; false without a blank.
bool SplitAtLastBlank(std::string_view line, std::string_view& key, std::string_view& value) {
    // The last blank is the separator because a name may contain blanks itself: "old gate 12"
    // gives the key "old gate" and the value 12.
    const size_t blank = line.find_last_of(' ');
    if (blank == std::string_view::npos)
        return false;
    key = line.substr(0, blank);
    value = line.substr(blank + 1);
    return true;
}

}  // namespace

bool OccludeIdMap::Load(const uint8_t* data, size_t size) {
    // Reset first, so a failed call does not leave the state of an earlier success.
    loaded = false;
    if (data == nullptr)
        return false;
    // The size is tested before the comparison, which reads eight bytes.
    if (size > kBinaryTagSize && std::memcmp(data, kBinaryTag, kBinaryTagSize) == 0)
        loaded = LoadBinary(data, size);
    else
        loaded = LoadText(data, size);
    return loaded;
}

bool OccludeIdMap::LoadBinary(const uint8_t* data, size_t size) {
    common::ByteCursor cursor(data, size, kBinaryTagSize);
    while (cursor.Remaining() > 0) {
        uint32_t kind = 0, count = 0;
        if (!cursor.ReadU32LE(kind) || !cursor.ReadU32LE(count))
            break;
        // Blocks of other kinds are stepped over without their entries.
        if (kind != kModelBlock && kind != kTerrainBlock && kind != kOwlodBlock)
            continue;
        // A count larger than the data can supply ends at the first entry that cannot be read, and
        // the load fails.
        for (uint32_t i = 0; i < count; ++i) {
            if (!ReadBinaryEntry(cursor, kind)) {
                common::LogError("Load occlude id map failed, the binary data is cut short");
                return false;
            }
        }
    }
    if (cursor.Remaining() == 0)
        return true;
    common::LogError("Load occlude id map failed, the binary data is cut short");
    return false;
}

// Expects one of the three known kinds, which LoadBinary has checked, so what remains after the
// model and terrain cases is an owlod. The id comes last in each layout, and the map is written
// only after the whole entry has been read.
bool OccludeIdMap::ReadBinaryEntry(common::ByteCursor& cursor, uint32_t kind) {
    uint32_t id = 0;
    if (kind == kModelBlock) {
        Uuid uuid{};
        if (!cursor.ReadBytes(uuid.data(), uuid.size()) || !cursor.ReadU32LE(id))
            return false;
        models[uuid] = static_cast<int32_t>(id);
        return true;
    }
    if (kind == kTerrainBlock) {
        uint32_t row = 0, col = 0;
        if (!cursor.ReadU32LE(row) || !cursor.ReadU32LE(col) || !cursor.ReadU32LE(id))
            return false;
        terrain[{static_cast<int32_t>(row), static_cast<int32_t>(col)}] = static_cast<int32_t>(id);
        return true;
    }
    uint32_t length = 0;
    const uint8_t* name = nullptr;
    // The length is checked against the limit before that many bytes are requested, and the name
    // is not terminated in the data, so its length goes along when it is copied.
    if (!cursor.ReadU32LE(length) || length > kMaxTextField || !cursor.ReadView(length, name) || !cursor.ReadU32LE(id))
        return false;
    owlods[std::string(reinterpret_cast<const char*>(name), length)] = static_cast<int32_t>(id);
    return true;
}

bool OccludeIdMap::LoadText(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    uint32_t kind = 0;
    // Entries still due in the current block. At 0 the next line is read as a header: after "Model
    // 2" two lines are entries and the third is a header again. A count of 0 is therefore followed
    // directly by another header.
    uint64_t left = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Accepts files with CRLF line ends; otherwise the carriage return would become part of
        // the value and the number would not parse.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Empty lines are skipped before the count is touched, so they may stand between entries.
        if (line.empty())
            continue;
        std::string_view key, value;
        if (!SplitAtLastBlank(line, key, value) || key.size() > kMaxTextField || value.size() > kMaxTextField) {
            // A view is not terminated, so the length is passed with it; it is capped at 64
            // because this line may be of any size.
            common::LogError("Load occlude id map failed, bad line: %.*s",
                             static_cast<int>(std::min<size_t>(line.size(), 64)), line.data());
            return false;
        }
        if (left == 0) {
            if (key == "Model")
                kind = kModelBlock;
            else if (key == "Terrain")
                kind = kTerrainBlock;
            else if (key == "Owlod")
                kind = kOwlodBlock;
            else {
                const std::string name(key);
                common::LogError("Load occlude id map failed, unknown data type: %s", name.c_str());
                return false;
            }
            if (!ParseNumber(value, left)) {
                common::LogError("Load occlude id map failed, bad entry count: %.*s", static_cast<int>(value.size()),
                                 value.data());
                return false;
            }
            continue;
        }
        --left;
        int32_t id = 0;
        bool parsed = ParseNumber(value, id);
        if (parsed && kind == kModelBlock) {
            Uuid uuid{};
            parsed = ParseUuid(key, uuid);
            if (parsed)
                models[uuid] = id;
        } else if (parsed && kind == kTerrainBlock) {
            const size_t comma = key.find(',');
            int32_t row = 0, col = 0;
            // "3,-4" is row 3 and column -4. The text before the comma is limited in length, and
            // both parts must be complete numbers.
            parsed = comma != std::string_view::npos && comma <= kMaxRowDigits &&
                     ParseNumber(key.substr(0, comma), row) && ParseNumber(key.substr(comma + 1), col);
            if (parsed)
                terrain[{row, col}] = id;
        } else if (parsed) {
            owlods[std::string(key)] = id;
        }
        if (!parsed) {
            common::LogError("Load occlude id map failed, bad entry: %.*s", static_cast<int>(line.size()), line.data());
            return false;
        }
    }
    return true;
}

int32_t OccludeIdMap::FindModel(const Uuid& uuid) const {
    const auto found = models.find(uuid);
    // -1 stands for no entry, here and in the other lookups.
    return found != models.end() ? found->second : -1;
}

int32_t OccludeIdMap::FindModelByWords(const std::array<uint32_t, 4>& words) const {
    Uuid uuid{};
    for (size_t word = 0; word < words.size(); ++word)
        common::StoreU32LE(uuid.data() + word * 4, words[word]);
    return FindModel(uuid);
}

int32_t OccludeIdMap::FindTerrain(int32_t row, int32_t col) const {
    const auto found = terrain.find({row, col});
    return found != terrain.end() ? found->second : -1;
}

int32_t OccludeIdMap::FindOwlod(const std::string& name) const {
    const auto found = owlods.find(name);
    return found != owlods.end() ? found->second : -1;
}

}  // namespace zubo::world
