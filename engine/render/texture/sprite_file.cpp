/*
 * Parses the text of a sprite sheet into a header and a list of frames. LineReader hands out the
 * lines in order, ReadHeader takes the first three, and ParseSpriteFile turns the following ones
 * into frames with ParseSpriteFrameLine. The header must be accepted first, since its frame count
 * limits how many lines are read. Results are copied into the output, so the text need not outlive
 * the call.
 */
#include "engine/render/texture/sprite_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_names.h"

namespace zubo::render {
namespace {

// Lines end in CR, LF or CR LF and are read at most kMaxLineLength characters at a time.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest(text) {}

    bool AtEnd() const { return rest.empty(); }

    // With "ab\r\ncd" the line is "ab" and "cd" remains. A line over the limit is cut there, and
    // its remainder comes back as the next line. At the end of the text the result is empty.
    std::string_view Next() {
        const size_t end = std::min(rest.find_first_of("\r\n"), std::min(rest.size(), SpriteFile::kMaxLineLength));
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end);
        if (!rest.empty() && rest.front() == '\r') {
            rest.remove_prefix(1);
        }
        if (!rest.empty() && rest.front() == '\n') {
            rest.remove_prefix(1);
        }
        return line;
    }

private:
    std::string_view rest;
};

// The decimal integer at the start of the text after blanks, as the C library reads it; 0 without digits, held
// to the 32-bit range.
int32_t LeadingInteger(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        // Capped at every digit so that long numbers cannot overflow. The cap is one above
        // INT32_MAX to let -2147483648 through; a positive 99999999999 stops at 2147483648 and is
        // clamped to 2147483647 below.
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{INT32_MAX} + 1);
        ++at;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Empty parts are kept: "a  b" split at spaces gives "a", "" and "b", and an empty text gives one
// empty part.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

bool ReadHeader(LineReader& lines, SpriteFile& out) {
    // Tokens are separated by single spaces; three of them give the sheet size after a number nobody reads.
    const std::vector<std::string_view> tokens = Split(lines.Next(), " ");
    // "1 512 256" gives a sheet of 512 x 256. Any other number of tokens is no error and only
    // leaves the sheet size unset.
    if (tokens.size() == 3) {
        out.hasSheetSize = true;
        out.sheetWidth = LeadingInteger(tokens[1]);
        out.sheetHeight = LeadingInteger(tokens[2]);
        if (out.sheetWidth <= 0 || out.sheetHeight <= 0) {
            return false;
        }
    }
    out.frameCount = LeadingInteger(lines.Next());
    out.duration = LeadingInteger(lines.Next());
    // Missing lines read as 0 and fail here, as does a header with nothing after it.
    return !lines.AtEnd() && out.frameCount > 0 && out.frameCount <= SpriteFile::kMaxFrameCount && out.duration > 0;
}

}  // namespace

SpriteFrameLine ParseSpriteFrameLine(std::string_view line) {
    SpriteFrameLine frame;
    const size_t nameEnd = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view image = line.substr(0, nameEnd);
    // A line without a name, or one that names another sprite, yields an empty frame, which still
    // takes its place in the list.
    if (image.empty() || TextureKindFromName(image) == kTextureTypeSprite) {
        return frame;
    }
    frame.image = std::string(image);
    std::vector<std::string_view> numbers;
    // Runs of blanks leave empty parts, which must not count as numbers.
    for (std::string_view part : Split(line.substr(nameEnd), " \t")) {
        if (!part.empty()) {
            numbers.push_back(part);
        }
    }
    // With any other count the frame keeps its image but has no rectangle.
    if (numbers.size() == 4) {
        frame.hasRect = true;
        for (size_t i = 0; i < 4; ++i) {
            frame.rect[i] = LeadingInteger(numbers[i]);
        }
    }
    return frame;
}

// On failure the output may hold the header fields read so far, but no frames.
bool ParseSpriteFile(std::string_view text, SpriteFile& out) {
    out = SpriteFile();
    LineReader lines(text);
    if (!ReadHeader(lines, out)) {
        return false;
    }
    // One empty line may stand between the header and the first frame.
    std::string_view first = lines.Next();
    // Only one empty line is skipped; a second one becomes an empty frame.
    if (first.empty() && !lines.AtEnd()) {
        first = lines.Next();
    }
    out.frames.push_back(ParseSpriteFrameLine(first));
    // Lines past the declared count are ignored; if the text ends early, there are fewer frames
    // than frameCount says.
    while (!lines.AtEnd() && out.frames.size() < static_cast<size_t>(out.frameCount)) {
        out.frames.push_back(ParseSpriteFrameLine(lines.Next()));
    }
    return true;
}

}  // namespace zubo::render
