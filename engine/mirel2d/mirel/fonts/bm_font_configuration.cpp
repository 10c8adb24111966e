/*
 * Loads bitmap font descriptions, in the text or the binary form, and answers lookups of letters
 * and kerning pairs. Loading goes through a process-wide cache keyed by file name; on a miss the
 * file is read, its first bytes choose the parser, and both parsers store through addFontDef and
 * addKerning. A configuration enters the cache only after it has parsed and holds at least one
 * letter.
 */
#include "engine/mirel2d/mirel/fonts/bm_font_configuration.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d {
namespace {

constexpr int32_t kMissingFileLogLevel = 40;
// A binary block starts with a type byte and a four-byte length.
constexpr size_t kBlockHeader = 5;
constexpr size_t kCharRecord = 20;
constexpr size_t kKerningRecord = 10;

// Returns a reference to the pointer itself, so that create can install the map and removeFNTCache
// can set it back to null.
std::map<std::string, BMFontConfiguration*>*& configurations() {
    static std::map<std::string, BMFontConfiguration*>* cache = nullptr;
    return cache;
}

// Packs the low 16 bits of both codes into one key: 65 and 86 give 0x00410056. The order counts,
// so the pair 86, 65 has a key of its own.
uint32_t kerningKey(uint32_t first, uint32_t second) { return (first << 16) | (second & 0xFFFF); }

// The number after the key, the key searched from *from on; *from moves past the number. False
// when the key or a number after it is missing.
bool numberAfter(const std::string& line, size_t* from, const char* key, double* value) {
    // Searching from *from makes the order of keys matter: a key that stands before the last
    // number read is not found.
    const size_t at = line.find(key, *from);
    if (at == std::string::npos) {
        return false;
    }
    const char* start = line.c_str() + at + std::strlen(key);
    char* end = nullptr;
    *value = std::strtod(start, &end);
    if (end == start) {
        return false;
    }
    *from = static_cast<size_t>(end - line.c_str());
    return true;
}

// Built byte by byte, least significant first, so neither the machine's byte order nor the
// alignment of p matters. For the 16-bit reader, 0x2C 0x01 is 300.
uint32_t readU32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t readU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int16_t readI16(const unsigned char* p) { return static_cast<int16_t>(readU16(p)); }

bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

}  // namespace

// The cache keeps the reference that new creates, and the returned pointer is not retained for the
// caller. Failed loads are not cached, so asking again reads the file again.
BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    if (configurations() == nullptr) {
        configurations() = new std::map<std::string, BMFontConfiguration*>();
    }
    auto found = configurations()->find(fntFile);
    if (found != configurations()->end()) {
        return found->second;
    }
    auto* configuration = new BMFontConfiguration();
    if (!configuration->initWithFNTfile(fntFile)) {
        delete configuration;
        return nullptr;
    }
    (*configurations())[fntFile] = configuration;
    return configuration;
}

// Drops the cache's reference to each configuration; one that is retained elsewhere lives on. The
// null pointer makes the next create start a new map.
void BMFontConfiguration::removeFNTCache() {
    if (configurations() == nullptr) {
        return;
    }
    for (auto& [name, configuration] : *configurations()) {
        configuration->release();
    }
    delete configurations();
    configurations() = nullptr;
}

BMFontConfiguration::~BMFontConfiguration() {
    logWithLevel(20, "deallocing BMFontConfiguration: %p", static_cast<void*>(this));
}

bool BMFontConfiguration::initWithFNTfile(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    Data data = files != nullptr ? files->readFileData(fntFile) : Data();
    if (data.isNull()) {
        logWithLevel(kMissingFileLogLevel, "File not found: %s", fntFile.c_str());
        return false;
    }
    const unsigned char* bytes = data.getBytes();
    const size_t size = data.getSize();
    const bool parsed = size >= 3 && std::memcmp(bytes, "BMF", 3) == 0
                            ? parseBinary(bytes, size, fntFile)
                            : parseText(std::string(reinterpret_cast<const char*>(bytes), size), fntFile);
    if (!parsed) {
        logWithLevel(0, "mirel2d: Error parsing FNTfile %s", fntFile.c_str());
        return false;
    }
    // Both parsers skip what they do not know, so a file with no usable letter can parse and is
    // turned down here.
    return !characterSet.empty();
}

void BMFontConfiguration::addFontDef(const BMFontDef& definition) {
    // Letters beyond the 16-bit codes the atlases key by would land on other letters.
    if (definition.charID > 0xFFFF) {
        return;
    }
    // Stores a position, not a pointer, since fontDefs still grows. If a letter is defined twice,
    // the later definition is the one found, though the earlier one stays in the list.
    fontDefIndex[definition.charID] = fontDefs.size();
    fontDefs.push_back(definition);
    characterSet.insert(definition.charID);
}

void BMFontConfiguration::addKerning(uint32_t first, uint32_t second, int32_t amount) {
    // A repeated pair replaces the earlier amount.
    kerningDictionary[kerningKey(first, second)] = amount;
}

bool BMFontConfiguration::parseText(const std::string& text, const std::string& fntFile) {
    if (text.empty() || text[0] == '\0') {
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    // Only lines that end with a line feed count; lines are read whole, however long.
    for (size_t begin = 0, end = text.find('\n'); end != std::string::npos;
         begin = end + 1, end = text.find('\n', begin)) {
        const std::string line = text.substr(begin, end - begin);
        size_t from = 0;
        double a = 0, b = 0, c = 0, d = 0;
        if (startsWith(line, "info face")) {
            const size_t at = line.find("padding=");
            int top = 0, right = 0, bottom = 0, left = 0;
            if (at != std::string::npos &&
                std::sscanf(line.c_str() + at + 8, "%d,%d,%d,%d", &top, &right, &bottom, &left) == 4) {
                // The file lists top, right, bottom, left, while the struct is filled from left:
                // "padding=1,2,3,4" becomes {4, 1, 2, 3}. Unless all four numbers are read, the
                // padding stays as it was.
                padding = BMFontPadding{left, top, right, bottom};
            }
        } else if (startsWith(line, "common lineHeight")) {
            if (numberAfter(line, &from, "lineHeight=", &a)) {
                commonHeight = static_cast<int32_t>(a);
            }
        } else if (startsWith(line, "page id")) {
            const size_t open = line.find('"');
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            // A page line without a quoted name fails the whole file, whereas a bad letter line is
            // only skipped.
            if (close == std::string::npos) {
                return false;
            }
            const std::string image = line.substr(open + 1, close - open - 1);
            atlasName = files != nullptr ? files->fullPathFromRelativeFile(image, fntFile) : image;
        } else if (startsWith(line, "chars c")) {
            // The line with the letter count also begins with "char", so it has to be caught
            // before the next test.
            continue;
        } else if (startsWith(line, "char")) {
            BMFontDef definition;
            double id = 0, advance = 0;
            // The fields must come in this order, as each search starts after the previous number;
            // a line that lacks one is skipped.
            if (!numberAfter(line, &from, "id=", &id) || !numberAfter(line, &from, "x=", &a) ||
                !numberAfter(line, &from, "y=", &b) || !numberAfter(line, &from, "width=", &c) ||
                !numberAfter(line, &from, "height=", &d)) {
                continue;
            }
            double xOffset = 0, yOffset = 0;
            if (!numberAfter(line, &from, "xoffset=", &xOffset) || !numberAfter(line, &from, "yoffset=", &yOffset) ||
                !numberAfter(line, &from, "xadvance=", &advance) || id < 0 || id > UINT32_MAX) {
                continue;
            }
            // The range test above must come first, because converting a double outside the range
            // of uint32_t is undefined.
            definition.charID = static_cast<uint32_t>(id);
            definition.rect =
                Rect(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d));
            // The fraction is cut towards zero, so -3.7 becomes -3.
            definition.xOffset = static_cast<int16_t>(static_cast<int32_t>(xOffset));
            definition.yOffset = static_cast<int16_t>(static_cast<int32_t>(yOffset));
            definition.xAdvance = static_cast<int16_t>(static_cast<int32_t>(advance));
            addFontDef(definition);
        } else if (startsWith(line, "kerning first")) {
            if (numberAfter(line, &from, "first=", &a) && numberAfter(line, &from, "second=", &b) &&
                numberAfter(line, &from, "amount=", &c)) {
                // Going through int64_t gives a negative code a defined result, which a direct
                // conversion to unsigned would not.
                addKerning(static_cast<uint32_t>(static_cast<int64_t>(a)),
                           static_cast<uint32_t>(static_cast<int64_t>(b)), static_cast<int32_t>(c));
            }
        }
    }
    return true;
}

bool BMFontConfiguration::parseBinary(const unsigned char* bytes, size_t size, const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    // Blocks begin at byte 4, after "BMF" and one more byte that is not checked.
    for (size_t at = 4; at < size;) {
        if (size - at < kBlockHeader) {
            return false;
        }
        const unsigned char type = bytes[at];
        const size_t length = readU32(bytes + at + 1);
        const unsigned char* block = bytes + at + kBlockHeader;
        // Written as a subtraction so that a huge length cannot overflow; the header check above
        // keeps the right side from going below zero. With 100 bytes and a block at 4, up to 91
        // are allowed.
        if (length > size - at - kBlockHeader) {
            return false;
        }
        // Moving on before the type is looked at lets unknown or short blocks be skipped.
        at += kBlockHeader + length;
        if (type == 1 && length >= 11) {
            // Bytes 7 to 10 hold top, right, bottom, left, reordered as in the text form; the
            // length test covers the read of byte 10.
            padding = BMFontPadding{block[10], block[7], block[8], block[9]};
        } else if (type == 2 && length >= 2) {
            commonHeight = readU16(block);
        } else if (type == 3) {
            // The name ends at the first zero byte, or fills the block if there is none, so only
            // the first of several names is used.
            const void* terminator = std::memchr(block, 0, length);
            const std::string image(
                reinterpret_cast<const char*>(block),
                terminator != nullptr ? static_cast<const unsigned char*>(terminator) - block : length);
            atlasName = files != nullptr ? files->fullPathFromRelativeFile(image, fntFile) : image;
        } else if (type == 4) {
            // An incomplete record at the end is ignored: 50 bytes hold two letters and the last
            // 10 are left unread.
            for (size_t record = 0; record + kCharRecord <= length; record += kCharRecord) {
                const unsigned char* p = block + record;
                BMFontDef definition;
                definition.charID = readU32(p);
                definition.rect = Rect(readU16(p + 4), readU16(p + 6), readU16(p + 8), readU16(p + 10));
                definition.xOffset = readI16(p + 12);
                definition.yOffset = readI16(p + 14);
                definition.xAdvance = readI16(p + 16);
                addFontDef(definition);
            }
        } else if (type == 5) {
            for (size_t record = 0; record + kKerningRecord <= length; record += kKerningRecord) {
                const unsigned char* p = block + record;
                addKerning(readU32(p), readU32(p + 4), readI16(p + 8));
            }
        }
    }
    return true;
}

// Null for a letter the font lacks. The pointer leads into fontDefs, so it would not outlast a
// later addFontDef that moves the elements.
const BMFontDef* BMFontConfiguration::findFontDef(uint32_t charID) const {
    auto found = fontDefIndex.find(charID);
    return found != fontDefIndex.end() ? &fontDefs[found->second] : nullptr;
}

// A pair without an entry has no adjustment, so 0 also stands for an unknown pair.
int32_t BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    auto found = kerningDictionary.find(kerningKey(first, second));
    return found != kerningDictionary.end() ? found->second : 0;
}

}  // namespace mirel2d
