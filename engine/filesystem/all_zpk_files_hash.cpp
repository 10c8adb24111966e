/*
 * Turns the package list text into an in-memory hash index and answers lookups by path. Parse
 * takes over the text, rewrites its slashes in place and records each path as an offset into it,
 * linked into a bucket chain through entry indices. Find hashes the wanted name and walks one
 * chain, so its results depend on a Parse that ran first. Names are compared byte for byte, so
 * callers must ask with backslashes and the list's letter case.
 */
#include "engine/filesystem/all_zpk_files_hash.h"

#include <algorithm>

namespace zubo::filesystem {

// Xors before multiplying, which is the 1a order. Zero bytes yield the basis itself.
uint32_t Fnv1a32(const void* bytes, size_t length) {
    uint32_t hash = 0x811C9DC5u;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        hash = (hash ^ p[i]) * 0x01000193u;
    }
    return hash;
}

bool AllZpkFilesHash::Parse(std::string listText) {
    const size_t nul = listText.find('\0');
    if (nul != std::string::npos) {
        listText.resize(nul);
    }
    // Counts newlines, plus one for an unterminated last line, so the count is an upper limit on
    // the entries made below.
    size_t lineCount = static_cast<size_t>(std::count(listText.begin(), listText.end(), '\n'));
    if (!listText.empty() && listText.back() != '\n') {
        ++lineCount;
    }
    if (lineCount == 0 || listText.size() > UINT32_MAX) {
        return false;
    }
    text = std::move(listText);
    // Gives about one bucket per two lines, as a multiple of 8 and at least 8: 1 line gives 8, 100
    // lines give 58 rounded down to 56.
    const size_t bucketCount = ((lineCount >> 1) + 8) & ~size_t{7};
    buckets.assign(bucketCount, -1);
    entries.clear();
    entries.reserve(lineCount);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        // A line too short for the digit and separator ends the whole parse; later lines are not
        // indexed, though the result is still true.
        if (end - start < 2) {
            break;
        }
        const size_t pathStart = start + 2;
        // Must come before hashing. It swaps one byte for one, so offsets stay valid: "3 a/b.png"
        // becomes package 3 with the 7-byte path "a\b.png".
        std::replace(text.begin() + static_cast<std::ptrdiff_t>(pathStart),
                     text.begin() + static_cast<std::ptrdiff_t>(end), '/', '\\');
        Entry entry;
        entry.package = static_cast<uint16_t>(static_cast<uint8_t>(text[start]) - '0');
        entry.length = static_cast<uint32_t>(end - pathStart);
        entry.textOffset = static_cast<uint32_t>(pathStart);
        entry.hash = Fnv1a32(text.data() + pathStart, entry.length);
        // New entries go to the front of their chain, so for a path listed twice Find returns the
        // later line.
        int32_t& head = buckets[entry.hash % bucketCount];
        entry.next = head < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(head);
        head = static_cast<int32_t>(entries.size());
        entries.push_back(entry);
        start = next;
    }
    return true;
}

int AllZpkFilesHash::Find(std::string_view name, uint32_t* package) const {
    if (buckets.empty()) {
        return kNotListed;
    }
    const uint32_t hash = Fnv1a32(name.data(), name.size());
    int64_t at = buckets[hash % buckets.size()];
    while (at >= 0 && static_cast<size_t>(at) < entries.size()) {
        const Entry& entry = entries[static_cast<size_t>(at)];
        if (entry.hash == hash && entry.length == name.size() &&
            std::string_view(text.data() + entry.textOffset, entry.length) == name) {
            if (package != nullptr) {
                *package = entry.package;
            }
            return kListed;
        }
        at = entry.next == 0xFFFFFFFFu ? -1 : int64_t{entry.next};
    }
    return kNotListed;
}

}  // namespace zubo::filesystem
