// The AVIFile stand-in against FFmpeg's own tools reading the same files: ffprobe's stream facts and
// packets, and ffmpeg's copy of a stream's packets ("-c copy -f data"), byte for byte.
#include "platform/avifile/avifile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"

namespace {

using zubo::testing::CommandOutput;

std::string Fixture(const char* name) { return std::string(ZUBO_VIDEO_FIXTURES) + "/" + name; }

// One "key=value" of ffprobe's default output for the stream.
std::string Probe(const std::string& file, const char* stream, const char* entry) {
    // The output options drop the section wrappers and the key name, so just the value and a line
    // end come back. The path sits in single quotes to stay one shell word, so it must hold no
    // single quote itself.
    std::string value = CommandOutput(std::string("ffprobe -v error -select_streams ") + stream +
                                      " -show_entries stream=" + entry + " -of default=nw=1:nk=1 '" + file + "'");
    // The line end has to go because callers compare the value with std::to_string output. A
    // selector that matches no stream gives no output at all, so the result is then empty, which
    // the check on the sound-only file relies on.
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
        value.pop_back();
    }
    return value;
}

// One row of ffprobe's packet list: the payload's size in bytes and whether the packet is a key
// frame.
struct Packet {
    long size;
    bool key;
};

// Asks for one CSV row a packet, so a packet's place in the vector is the sample number it is
// compared with.
std::vector<Packet> ProbePackets(const std::string& file, const char* stream) {
    std::istringstream lines(CommandOutput(std::string("ffprobe -v error -select_streams ") + stream +
                                           " -show_entries packet=size,flags -of csv=p=0 '" + file + "'"));
    std::vector<Packet> packets;
    std::string line;
    while (std::getline(lines, line)) {
        // A row such as "4096,K__" splits at index 4: the text before it gives size 4096, and a K
        // found from there on marks a key frame. A row has to begin with a number, since std::stol
        // throws otherwise.
        const size_t comma = line.find(',');
        packets.push_back({std::stol(line.substr(0, comma)), line.find('K', comma) != std::string::npos});
    }
    return packets;
}

// Stream copy passes the packets on undecoded and the data format writes them without headers, so
// the result is the payloads joined end to end. It is binary and may hold zero bytes, so compare
// it as a std::string, not as a C string.
std::string CopiedPackets(const std::string& file, const char* stream) {
    return CommandOutput("ffmpeg -v error -i '" + file + "' -map 0:" + stream + " -c copy -f data -");
}

// AVIFileInit and an opened file for one test; everything is released at the end.
class OpenedFile {
public:
    // Stores the result instead of asserting it, so that tests of refused files can use this class
    // too. A test that needs the file must check result itself.
    explicit OpenedFile(const std::string& path, UINT mode = OF_READ) {
        AVIFileInit();
        result = AVIFileOpen(&file, path.c_str(), mode, nullptr);
    }
    // Streams are released before their file, and the library is left last. This also runs after a
    // refused open, with a null file and no streams. Two of these objects may be alive in one
    // test, so each AVIFileInit is paired with its own AVIFileExit.
    ~OpenedFile() {
        for (PAVISTREAM stream : streams) {
            AVIStreamRelease(stream);
        }
        AVIFileRelease(file);
        AVIFileExit();
    }
    // Returns null when the file has no such stream, which callers use to ask whether it has one.
    // The destructor releases what is returned here, so a test must not release it as well.
    PAVISTREAM Stream(DWORD type, LONG index = 0) {
        PAVISTREAM stream = nullptr;
        if (AVIFileGetStream(file, &stream, type, index) == AVIERR_OK) {
            streams.push_back(stream);
        }
        return stream;
    }

    HRESULT result = AVIERR_ERROR;
    PAVIFILE file = nullptr;
    // One entry for each successful Stream call. A stream asked for twice is listed twice, because
    // each call owes a release.
    std::vector<PAVISTREAM> streams;
};

// Reads in two calls: the first, without a buffer, only learns how many bytes the range takes, and
// the second fills a string of that size. Both calls must agree on the byte count. A range that
// holds no data gives an empty string.
std::string ReadAll(PAVISTREAM stream, LONG first, LONG count) {
    LONG bytes = -1;
    LONG samples = -1;
    EXPECT_EQ(AVIStreamRead(stream, first, count, nullptr, 0, &bytes, &samples), AVIERR_OK);
    std::string data(static_cast<size_t>(bytes), '\0');
    LONG read = -1;
    EXPECT_EQ(AVIStreamRead(stream, first, count, data.data(), bytes, &read, &samples), AVIERR_OK);
    EXPECT_EQ(read, bytes);
    return data;
}

// Each fact is compared with ffprobe's answer as text. The video and audio parts run only when the
// file has such a stream, so one loop serves films and sound alone.
TEST(AviFileTest, TheFilesFactsAreFfprobes) {
    for (const char* name : {"clip25_mp3.avi", "clip30_pcm.avi", "clip60.avi", "sound_only.avi"}) {
        SCOPED_TRACE(name);
        const std::string path = Fixture(name);
        OpenedFile opened(path);
        ASSERT_EQ(opened.result, AVIERR_OK);
        AVIFILEINFO info{};
        ASSERT_EQ(AVIFileInfo(opened.file, &info, sizeof(info)), AVIERR_OK);
        // ffprobe prints one index a line, so counting line ends counts the streams.
        const std::string indexes =
            CommandOutput("ffprobe -v error -show_entries stream=index -of csv=p=0 '" + path + "'");
        EXPECT_EQ(static_cast<long>(info.dwStreams), std::count(indexes.begin(), indexes.end(), '\n'));
        if (PAVISTREAM video = opened.Stream(streamtypeVIDEO)) {
            AVISTREAMINFO stream{};
            ASSERT_EQ(AVIStreamInfo(video, &stream, sizeof(stream)), AVIERR_OK);
            EXPECT_EQ(std::to_string(info.dwWidth), Probe(path, "v", "width"));
            EXPECT_EQ(std::to_string(info.dwHeight), Probe(path, "v", "height"));
            EXPECT_EQ(std::to_string(AVIStreamLength(video)), Probe(path, "v", "nb_frames"));
            EXPECT_EQ(AVIStreamStart(video), 0);
            // The comparison is of text, so the pair must be in lowest terms as ffprobe prints it:
            // 50/2 would fail against 25/1 although the rate is the same.
            EXPECT_EQ(std::to_string(stream.dwRate) + "/" + std::to_string(stream.dwScale),
                      Probe(path, "v", "r_frame_rate"));
            // Scale over rate is the length of one picture in seconds, so 250 pictures at 25/1
            // last 250 * 1 / 25 = 10 s.
            EXPECT_NEAR(double(AVIStreamLength(video)) * stream.dwScale / stream.dwRate,
                        std::stod(Probe(path, "v", "duration")), 1e-6);
            EXPECT_EQ(stream.fccHandler, mmioFOURCC('X', 'V', 'I', 'D'));
        } else {
            // Without a picture stream the file reports a zero width, and ffprobe has nothing to
            // print.
            EXPECT_EQ(info.dwWidth, 0u);
            EXPECT_EQ(Probe(path, "v", "width"), "");
        }
        if (PAVISTREAM audio = opened.Stream(streamtypeAUDIO)) {
            AVISTREAMINFO stream{};
            ASSERT_EQ(AVIStreamInfo(audio, &stream, sizeof(stream)), AVIERR_OK);
            EXPECT_EQ(std::to_string(AVIStreamLength(audio)), Probe(path, "a", "nb_frames"));
            // A time base is seconds a sample, so scale comes first here, the reverse of the frame
            // rate above.
            EXPECT_EQ(std::to_string(stream.dwScale) + "/" + std::to_string(stream.dwRate),
                      Probe(path, "a", "time_base"));
            // The first call has no buffer and only asks for the record's size. The record may be
            // longer than WAVEFORMATEX, as MP3 puts fields of its own behind it, so it is read
            // whole and only its head is copied out.
            LONG size = 0;
            ASSERT_EQ(AVIStreamReadFormat(audio, 0, nullptr, &size), AVIERR_OK);
            std::vector<uint8_t> record(static_cast<size_t>(size));
            ASSERT_EQ(AVIStreamReadFormat(audio, 0, record.data(), &size), AVIERR_OK);
            WAVEFORMATEX format{};
            std::memcpy(&format, record.data(), sizeof(format));
            EXPECT_EQ(std::to_string(format.nChannels), Probe(path, "a", "channels"));
            EXPECT_EQ(std::to_string(format.nSamplesPerSec), Probe(path, "a", "sample_rate"));
            // ffprobe writes the tag as 0x and at least four hexadecimal digits, so PCM's tag 1
            // has to become 0x0001. The width applies to the next number only.
            std::ostringstream tag;
            tag << "0x" << std::hex << std::setw(4) << std::setfill('0') << format.wFormatTag;
            EXPECT_EQ(tag.str(), Probe(path, "a", "codec_tag"));
        }
    }
}

// Walks the pictures one sample at a time, checking size and key flag against ffprobe's packet
// list, and gathers their bytes to compare the whole stream with ffmpeg's copy. The sound streams
// are then read in larger ranges.
TEST(AviFileTest, SamplesAreTheFilesPacketsWithTheirKeyFrames) {
    const std::string path = Fixture("clip25_mp3.avi");
    OpenedFile opened(path);
    ASSERT_EQ(opened.result, AVIERR_OK);
    PAVISTREAM video = opened.Stream(streamtypeVIDEO);
    ASSERT_NE(video, nullptr);
    const std::vector<Packet> packets = ProbePackets(path, "v");
    ASSERT_EQ(static_cast<LONG>(packets.size()), AVIStreamLength(video));
    std::string all;
    for (LONG sample = 0; sample < AVIStreamLength(video); ++sample) {
        SCOPED_TRACE(sample);
        LONG bytes = -1;
        LONG samples = -1;
        ASSERT_EQ(AVIStreamRead(video, sample, 1, nullptr, 0, &bytes, &samples), AVIERR_OK);
        EXPECT_EQ(bytes, packets[static_cast<size_t>(sample)].size);
        EXPECT_EQ(samples, 1);
        // A backward search includes its starting point, so it answers the sample itself exactly
        // when that sample is a key frame. This turns the search into a yes or no to set against
        // ffprobe's flag.
        EXPECT_EQ(AVIStreamFindSample(video, sample, FIND_PREV | FIND_KEY) == sample,
                  packets[static_cast<size_t>(sample)].key);
        all += ReadAll(video, sample, 1);
    }
    // EXPECT_TRUE around the comparison keeps a failure from printing the whole binary stream, as
    // EXPECT_EQ would.
    EXPECT_TRUE(all == CopiedPackets(path, "v")) << "the pictures' bytes";
    // The whole sound track in one read, in both kinds of audio stream: MP3 frames one a sample,
    // and PCM samples of one block each.
    PAVISTREAM mp3 = opened.Stream(streamtypeAUDIO);
    ASSERT_NE(mp3, nullptr);
    EXPECT_TRUE(ReadAll(mp3, 0, AVIStreamLength(mp3)) == CopiedPackets(path, "a"));
    OpenedFile pcmFile(Fixture("clip30_pcm.avi"));
    PAVISTREAM pcm = pcmFile.Stream(streamtypeAUDIO);
    ASSERT_NE(pcm, nullptr);
    AVISTREAMINFO info{};
    AVIStreamInfo(pcm, &info, sizeof(info));
    // Two bytes a sample make every byte offset below twice the sample number: sample 1000 starts
    // at byte 2000, and 3000 samples fill 6000 bytes.
    EXPECT_EQ(info.dwSampleSize, 2u);
    const std::string track = CopiedPackets(Fixture("clip30_pcm.avi"), "a");
    EXPECT_EQ(track.size(), 2u * static_cast<size_t>(AVIStreamLength(pcm)));
    EXPECT_TRUE(ReadAll(pcm, 0, AVIStreamLength(pcm)) == track);
    // Samples across chunk boundaries, and a count past the end stops at the end.
    EXPECT_TRUE(ReadAll(pcm, 1000, 3000) == track.substr(2000, 6000));
    LONG samples = 0;
    LONG bytes = 0;
    // Starting 10 samples before the end and asking for 100 succeeds, but counts only the 10 that
    // exist, 20 bytes.
    ASSERT_EQ(AVIStreamRead(pcm, AVIStreamLength(pcm) - 10, 100, nullptr, 0, &bytes, &samples), AVIERR_OK);
    EXPECT_EQ(samples, 10);
    EXPECT_EQ(bytes, 20);
}

TEST(AviFileTest, KeyFramesAndSamplesWithData) {
    OpenedFile opened(Fixture("clip25_mp3.avi"));
    PAVISTREAM video = opened.Stream(streamtypeVIDEO);
    ASSERT_NE(video, nullptr);
    // A key frame every 25 pictures.
    const struct {
        LONG position;
        LONG flags;
        // The sample expected, or -1 for none. Searches include their start, so 25 backward stays
        // at 25 while 26 forward goes on to 50. The last key frame is 225, so nothing follows 226.
        // A start before the stream is taken forward to 0. The flags must name one direction and
        // one kind; the last three rows each break that.
        LONG found;
    } cases[] = {
        {30, FIND_PREV | FIND_KEY, 25},
        {25, FIND_PREV | FIND_KEY, 25},
        {26, FIND_NEXT | FIND_KEY, 50},
        {249, FIND_PREV | FIND_KEY, 225},
        {226, FIND_NEXT | FIND_KEY, -1},
        {7, FIND_NEXT | FIND_ANY, 7},
        {7, FIND_PREV | FIND_ANY, 7},
        {250, FIND_NEXT | FIND_ANY, -1},
        {-5, FIND_NEXT | FIND_ANY, 0},
        {30, FIND_KEY, -1},
        {30, FIND_PREV, -1},
        {30, FIND_NEXT | FIND_PREV | FIND_KEY, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AVIStreamFindSample(video, c.position, c.flags), c.found) << c.position << " " << c.flags;
    }
}

TEST(AviFileTest, SizeQueriesAndTooSmallBuffersAndPositionsOutsideTheStream) {
    OpenedFile opened(Fixture("clip25_mp3.avi"));
    PAVISTREAM video = opened.Stream(streamtypeVIDEO);
    ASSERT_NE(video, nullptr);
    LONG bytes = 0;
    LONG samples = 0;
    ASSERT_EQ(AVIStreamRead(video, 0, 1, nullptr, 0, &bytes, &samples), AVIERR_OK);
    ASSERT_GT(bytes, 1);
    // The fill value shows whether a refused read has touched the buffer.
    std::vector<uint8_t> buffer(static_cast<size_t>(bytes), 0xAB);
    LONG asked = 0;
    // One byte too few gets no partial data, but the size needed still comes back, so a caller can
    // make room and try again.
    EXPECT_EQ(AVIStreamRead(video, 0, 1, buffer.data(), bytes - 1, &asked, &samples), AVIERR_BUFFERTOOSMALL);
    EXPECT_EQ(asked, bytes);
    EXPECT_EQ(samples, 0);
    EXPECT_EQ(buffer.front(), 0xAB) << "nothing read";
    // The clip has samples 0 to 249, so 250 is the first position past the end. Size queries are
    // refused there just as reads are.
    for (LONG outside : {-1, 250, 100000}) {
        EXPECT_EQ(AVIStreamRead(video, outside, 1, nullptr, 0, &bytes, &samples), AVIERR_BADPARAM) << outside;
    }
    // Win32 gives a count of -1 the meaning "as many as is convenient"; here it is refused.
    EXPECT_EQ(AVIStreamRead(video, 0, -1, nullptr, 0, &bytes, &samples), AVIERR_BADPARAM);
    LONG size = 0;
    ASSERT_EQ(AVIStreamReadFormat(video, 0, nullptr, &size), AVIERR_OK);
    EXPECT_EQ(size, static_cast<LONG>(sizeof(BITMAPINFOHEADER)));
    BITMAPINFOHEADER header{};
    // The size argument goes in as the buffer's room and comes out as the size needed, so it needs
    // a variable of its own that starts one byte short.
    LONG small = size - 1;
    EXPECT_EQ(AVIStreamReadFormat(video, 0, &header, &small), AVIERR_BUFFERTOOSMALL);
    EXPECT_EQ(small, size);
    ASSERT_EQ(AVIStreamReadFormat(video, 0, &header, &size), AVIERR_OK);
    EXPECT_EQ(header.biWidth, 640);
    EXPECT_EQ(header.biHeight, 480);
    EXPECT_EQ(header.biCompression, mmioFOURCC('X', 'V', 'I', 'D'));
    // Only one stream of each kind, and none of video in a file of sound alone.
    PAVISTREAM none = nullptr;
    // The index counts from 0 within the kind asked for, so 1 means a second sound stream.
    EXPECT_EQ(AVIFileGetStream(opened.file, &none, streamtypeAUDIO, 1), AVIERR_NODATA);
    EXPECT_EQ(none, nullptr);
    OpenedFile sound(Fixture("sound_only.avi"));
    EXPECT_EQ(AVIFileGetStream(sound.file, &none, streamtypeVIDEO, 0), AVIERR_NODATA);
    // Null handles.
    EXPECT_EQ(AVIStreamRead(nullptr, 0, 1, nullptr, 0, &bytes, &samples), AVIERR_BADHANDLE);
    // This call returns a length and not a result code, so -1 is its sign of failure.
    EXPECT_EQ(AVIStreamLength(nullptr), -1);
    EXPECT_EQ(AVIFileInfo(nullptr, nullptr, 0), AVIERR_BADHANDLE);
}

TEST(AviFileTest, OpenRefusals) {
    const std::string clip = Fixture("clip60.avi");
    std::string backslashed = clip;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const struct {
        std::string path;
        UINT mode;
        HRESULT result;
    } cases[] = {
        {clip, OF_READ, AVIERR_OK},
        {backslashed, OF_READ, AVIERR_OK},
        {Fixture("missing.avi"), OF_READ, AVIERR_FILEOPEN},
        {ZUBO_VIDEO_FIXTURES, OF_READ, AVIERR_FILEOPEN},
        {Fixture("not_avi.avi"), OF_READ, AVIERR_BADFORMAT},
        // Only files: FFmpeg's other protocols are not reached through a name.
        {"concat:" + clip + "|" + clip, OF_READ, AVIERR_FILEOPEN},
        {clip, 0x0001, AVIERR_READONLY},
    };
    for (const auto& c : cases) {
        // Made inside the loop so that each row's file is closed, and its AVIFileInit undone,
        // before the next. After the last row the library is no longer initialised, which the
        // check below the loop needs.
        OpenedFile opened(c.path, c.mode);
        EXPECT_EQ(opened.result, c.result) << c.path;
        EXPECT_EQ(opened.file != nullptr, c.result == AVIERR_OK);
    }
    // Starting from a pointer that is not null proves that a refused open clears it.
    PAVIFILE file = reinterpret_cast<PAVIFILE>(1);
    EXPECT_EQ(AVIFileOpen(&file, clip.c_str(), OF_READ, nullptr), AVIERR_ERROR) << "before AVIFileInit";
    EXPECT_EQ(file, nullptr);
}

TEST(AviFileTest, ACutFileKeepsTheChunksItHolds) {
    OpenedFile whole(Fixture("clip30_pcm.avi"));
    OpenedFile cut(Fixture("truncated.avi"));
    ASSERT_EQ(cut.result, AVIERR_OK);
    PAVISTREAM wholeVideo = whole.Stream(streamtypeVIDEO);
    PAVISTREAM cutVideo = cut.Stream(streamtypeVIDEO);
    ASSERT_NE(cutVideo, nullptr);
    EXPECT_EQ(AVIStreamLength(cutVideo), AVIStreamLength(wholeVideo)) << "the header still counts them all";
    // The search starts one past the last sample and goes back to the nearest one with data, which
    // is the last picture whose chunk survived the cut.
    const LONG kept = AVIStreamFindSample(cutVideo, AVIStreamLength(cutVideo), FIND_PREV | FIND_ANY);
    // The bounds only make sure that the cut falls inside the stream, with pictures both before
    // and after it.
    EXPECT_GT(kept, 20);
    EXPECT_LT(kept, 59);
    for (LONG sample = 0; sample <= kept; ++sample) {
        EXPECT_TRUE(ReadAll(cutVideo, sample, 1) == ReadAll(wholeVideo, sample, 1)) << sample;
    }
    // A sample that the header counts but whose chunk is gone still reads with AVIERR_OK, as zero
    // bytes. It is not treated as a position outside the stream.
    EXPECT_TRUE(ReadAll(cutVideo, kept + 1, 1).empty());
}

// Calls the library directly because OpenedFile releases its streams before the file, and this
// test needs the opposite order.
TEST(AviFileTest, StreamsHoldTheirFile) {
    AVIFileInit();
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpen(&file, Fixture("clip60.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM first = nullptr;
    PAVISTREAM second = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &first, streamtypeVIDEO, 0), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file, &second, streamtypeVIDEO, 0), AVIERR_OK);
    // Asking twice gives the same stream, not a second object, but each request adds a reference.
    EXPECT_EQ(first, second);
    // The open and the two stream requests make three references on one shared count, so the
    // releases answer 2, 1 and 0, whichever handle they go through.
    EXPECT_EQ(AVIFileRelease(file), 2u);
    EXPECT_EQ(AVIStreamRelease(first), 1u);
    EXPECT_FALSE(ReadAll(second, 0, 1).empty()) << "the file lives while a stream is held";
    EXPECT_EQ(AVIStreamRelease(second), 0u);
    AVIFileExit();
}

}  // namespace
