/*
 * Damages known good inputs and feeds them to the description, track file, track data and track
 * key readers. Damage produces the variants and passes each to a callback, which reads it and
 * checks what must hold whether the input is accepted or refused. Being refused is a valid outcome
 * throughout. What is checked is that results stay bounded by the input size, that nothing stays
 * registered and that evaluation works on whatever was accepted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/sfx/sfx_base_data.h"
#include "engine/world/sfx/track_base.h"
#include "engine/world/sfx/track_data.h"
#include "engine/world/sfx/track_factory.h"
#include "engine/world/sfx/track_reader.h"
#include "tests/engine/world/scene_description_fixture.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ZUBO_SFX_FILES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the nodes of the tree, which no input may grow beyond its own size.
size_t CountNodes(const SfxBaseData& node) {
    // Starts at one for the node itself, so a lone root counts as 1.
    size_t count = 1;
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
        count += CountNodes(*node.GetChild(i));
    return count;
}

void ReadDescription(const void* bytes, size_t size) {
    utils::XmlDocHandle doc;
    if (!doc.LoadBuffer(bytes, size) || doc.Get() == nullptr)
        return;
    FxGroupData root;
    root.ReadNode(doc.Get());
    // The root exists before anything is read, hence the extra one. Each further node needs at
    // least one byte of input, so a larger tree would mean that nodes were made from nothing.
    EXPECT_LE(CountNodes(root), size + 1);
}

// Every cut of the input, and every byte flipped in its lowest bit and whole.
void Damage(const std::vector<uint8_t>& bytes, const std::function<void(const uint8_t*, size_t)>& read) {
    // Lengths run from 0 to one less than the size, so the intact input is not among them. With
    // the two flips per byte, 100 bytes lead to 300 reads, so fixtures should stay small.
    for (size_t length = 0; length < bytes.size(); ++length)
        read(bytes.data(), length);
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (uint8_t flip : {0x01, 0xFF}) {
            // A fresh copy for each flip keeps the damage to a single byte. A byte 0x41 becomes
            // 0x40 with the first mask and 0xBE with the second.
            std::vector<uint8_t> damaged = bytes;
            damaged[at] ^= flip;
            read(damaged.data(), damaged.size());
        }
    }
}

TEST(SfxFuzz, DamagedDescriptionsReadWithoutHarm) {
    zubo::testing::EngineWideLog log;
    for (const char* name : {"fx/kinds_data.sfx", "fx/tracks.sfx"}) {
        testing::DescriptionDoc binary;
        // The undamaged document has to convert first; otherwise the loop would only damage an
        // empty buffer and prove nothing.
        ASSERT_TRUE(binary.Load(Fixture(name), true)) << name;
        Damage(binary.bytes, ReadDescription);
        const std::string text = Fixture(name);
        for (size_t length = 0; length < text.size(); length += 7)
            ReadDescription(text.data(), length);
    }
}

TEST(SfxFuzz, DeepNestingStopsAtTheDepthLimit) {
    zubo::testing::EngineWideLog log;
    std::string text;
    // Deeper than the effects read, within what the document parser takes.
    const int depth = 250;
    for (int i = 0; i < depth; ++i)
        text += "<Dummy>";
    for (int i = 0; i < depth; ++i)
        text += "</Dummy>";
    utils::XmlDocHandle doc;
    // The parser has to accept all 250 levels, so that the limit met below is the reader's own.
    ASSERT_TRUE(doc.LoadBuffer(text.data(), text.size()));
    FxGroupData root;
    root.ReadNode(doc.Get());
    // The root plus one node for each permitted level. Without the limit the count would be 250,
    // one for each element.
    EXPECT_EQ(CountNodes(root), static_cast<size_t>(SfxBaseData::kMaxDepth) + 1);
    EXPECT_TRUE(log.Contains("nested deeper than"));
}

TEST(SfxFuzz, DamagedTrackFilesMakeNoTrack) {
    zubo::testing::EngineWideLog log;
    TrackFactory& factory = TrackFactory::Instance();
    const size_t before = factory.GetTrackCount();
    for (const char* name : {"tracks/spline.trk", "tracks/sampled.ztrk"}) {
        const std::string file = Fixture(name);
        const std::vector<uint8_t> bytes(file.begin(), file.end());
        Damage(bytes, [&](const uint8_t* data, size_t size) {
            // No sampled or spline kind is registered here, so nothing may come back.
            TrackBase* track = factory.CreateTrackFromBytes(name, data, size);
            // A returned track carries a reference that belongs to the caller; keeping it would
            // leave the factory's count raised at the end.
            if (track != nullptr)
                track->Release();
        });
    }
    // A track left behind by a read that failed halfway would show up here.
    EXPECT_EQ(factory.GetTrackCount(), before);
}

// Damaged track data reads or is refused, and what it reads evaluates inside its buffers.
TEST(SfxFuzz, DamagedTrackDataReadsWithinItsBytes) {
    zubo::testing::EngineWideLog log;
    const std::string file = Fixture("tracks/data_forms.ztrk");
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    Damage(bytes, [](const uint8_t* input, size_t size) {
        common::ByteCursor cursor(input, size);
        std::unique_ptr<ITrackData> track = TrackReader::Instance().ReadSubMeshTrack(cursor);
        if (track == nullptr) {
            // A refusal puts the cursor back at the start, so the caller can go on from where it
            // was.
            EXPECT_EQ(cursor.Position(), 0u);
            return;
        }
        // Bounds the memory by the input: 100 bytes may lead to at most 6400 beyond the object
        // itself. A damaged key count therefore cannot ask for a huge buffer.
        EXPECT_LE(track->GetMemorySize(), sizeof(TrackData) + 64 * size);
        common::ByteCursor again(input, size);
        TrackData data;
        ASSERT_TRUE(data.Read(again));
        Matrix m;
        // Goes one past the last key on purpose: an index equal to the count, including 0 on an
        // empty track, must stay inside the buffers too.
        for (uint16_t key = 0; key <= data.keyTimes.count; ++key)
            data.GetTransformAtKey(m, key);
    });
}

TEST(SfxFuzz, DamagedTrackKeysReadWithoutHarm) {
    zubo::testing::EngineWideLog log;
    const std::string text =
        "<TrackKeys HasPositionKeys=\"true\" HasRotationKeys=\"true\" HasScaleKeys=\"true\" EulerFlags=\"2\">"
        "<K Time=\"0\" Position=\"1,2,3\" Euler=\"0.1,0.2,0.3\" Scale=\"2,2,2\"/>"
        "<K Time=\"40\" Position=\"1,2\" Euler=\"0.1,,0.3,9,9\" Scale=\"x\"/></TrackKeys>";
    // The full length is included, because the text is malformed even when whole: its second key
    // has a short position, an empty and surplus Euler values and a scale that is no number.
    for (size_t length = 0; length <= text.size(); ++length) {
        utils::XmlDocHandle doc;
        if (!doc.LoadBuffer(text.data(), length) || doc.Get() == nullptr)
            continue;
        const std::vector<float> times = {0.0f, 40.0f};
        std::unique_ptr<ITrackData> track = TrackReader::Instance().ReadSocketTrack(*doc.Get(), times, true);
        if (track != nullptr) {
            // The frame count follows the two times passed in, not how many keys could be read
            // properly.
            EXPECT_EQ(track->GetFrameCount(), 2u);
        }
    }
}

}  // namespace
}  // namespace zubo::world
