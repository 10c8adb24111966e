#pragma once

#include <chrono>
#include <cstdio>
#include <string_view>

namespace mirel2d {

// One debug-console upload in progress: its file and the group of base64 characters being
// filled. The console feeds it what a client sends, as it arrives, between serving the others;
// it ends at a newline, when the client goes, or after the client has been quiet as long as a
// console read waits.
class ConsoleUpload {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kQuietLimit = std::chrono::milliseconds(62 * 16);

    explicit ConsoleUpload(std::FILE* file);
    ~ConsoleUpload();
    ConsoleUpload(const ConsoleUpload&) = delete;
    ConsoleUpload& operator=(const ConsoleUpload&) = delete;

    // Writes each whole group of four characters, decoded; answers how many bytes it took, which
    // is fewer than given only when a newline among them ended the upload.
    size_t feed(std::string_view bytes);
    bool ended() const { return file == nullptr; }
    // Ends the upload; a group not yet whole is not written.
    void end();
    bool quietSince(Clock::time_point now) const { return now - lastData >= kQuietLimit; }

private:
    std::FILE* file;
    unsigned char group[4] = {};
    size_t filled = 0;
    Clock::time_point lastData = Clock::now();
};

}  // namespace mirel2d
