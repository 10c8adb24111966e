// Reading a 1 MB ".ccbi" document into nodes, against a plain pass that decodes the same primitives
// and makes nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace {

// The file's encodings, as the editor writes them.
class Writer {
public:
    // Writes n zeros, a one, then the n bits of v below its highest, where n is that highest bit's
    // position. v must be at least 1, as __builtin_clzll is undefined for 0. For v = 9, n is 3 and
    // the bits are 0001001.
    void coded(uint64_t v) {
        int n = 63 - __builtin_clzll(v);
        size_t bits = 2 * static_cast<size_t>(n) + 1;
        std::vector<bool> out(static_cast<size_t>(n), false);
        out.push_back(true);
        for (int i = n - 1; i >= 0; --i) {
            out.push_back(((v >> i) & 1) != 0);
        }
        // The first bit goes into the lowest place of a byte, and the last byte is filled up with
        // zeros, so each number starts on a byte. The bits 0001001 set places 3 and 6: 8 + 64 =
        // 72.
        for (size_t i = 0; i < bits; i += 8) {
            uint8_t byte = 0;
            for (size_t b = 0; b < 8 && i + b < bits; ++b) {
                byte |= static_cast<uint8_t>(out[i + b]) << b;
            }
            bytes.push_back(byte);
        }
    }
    // Shifted by one because coded cannot take 0; widened first, so that the largest 32-bit value
    // does not wrap round to 0.
    void uint(uint32_t value) { coded(uint64_t{value} + 1); }
    // Zero and positive values become odd numbers, negative ones even: 0 gives 1, 3 gives 7, -1
    // gives 2. Widening before the minus sign keeps the lowest int32_t from overflowing.
    void sint(int32_t value) { coded(value >= 0 ? 2 * uint64_t(value) + 1 : 2 * uint64_t(-int64_t(value))); }
    void byte(uint8_t value) { bytes.push_back(value); }
    // The tag 5 announces four raw bytes; Plain::single takes that branch for any tag above 4.
    void single(float value) {
        byte(5);
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    std::vector<uint8_t> bytes;
};

// makeDocument writes these numbers and plainRecord switches on them, so a type added to one needs
// its case in the other.
enum : uint32_t { kPosition = 0, kScaleLock = 4, kDegrees = 5, kInteger = 6, kCheck = 9, kColour = 13, kString = 24 };

// A root with children of seven properties each, until the document passes 1 MB.
std::vector<uint8_t> makeDocument() {
    Writer body;
    body.uint(0);   // no sequences
    body.sint(-1);  // no auto-play
    const auto record = [&body](uint32_t children) {
        body.uint(0);  // class "CCNode"
        body.uint(0);  // no member
        body.uint(0);  // no animated properties
        // Two property counts, 7 and 0, follow each other; plainRecord adds them up.
        body.uint(7);
        body.uint(0);
        const uint32_t types[] = {kPosition, kScaleLock, kDegrees, kInteger, kCheck, kColour, kString};
        for (uint32_t i = 0; i < 7; ++i) {
            body.uint(types[i]);
            // Entry 0 of the string table is the class name, so property i takes entry 1 + i. The
            // order of types therefore has to match the order of strings below.
            body.uint(1 + i);  // the name
            body.byte(0);
            switch (types[i]) {
                case kPosition:
                case kScaleLock:
                    body.single(12.5f);
                    body.single(-3.25f);
                    body.uint(1);
                    break;
                case kDegrees:
                    body.single(33.0f);
                    break;
                case kInteger:
                    body.sint(-123456);
                    break;
                case kCheck:
                    body.byte(1);
                    break;
                case kColour:
                    body.byte(1), body.byte(2), body.byte(3);
                    break;
                default:
                    // The value is an index too: entry 8, "text".
                    body.uint(8);
            }
        }
        // The count closes the record and the children's records follow directly, so the root is
        // written with its full count before any child.
        body.uint(children);
    };
    // A child's record takes 65 bytes, so dividing by 60 overshoots on purpose of the limit:
    // 17,476 children make 1,135,940 bytes.
    const uint32_t children = 1024 * 1024 / 60;
    record(children);
    for (uint32_t i = 0; i < children; ++i) {
        record(0);
    }
    Writer head;
    for (char c : std::string("ibcc")) {
        head.byte(static_cast<uint8_t>(c));
    }
    head.uint(5);
    head.byte(0);
    const char* strings[] = {"CCNode", "position", "scale", "rotation", "tag", "visible", "color", "name", "text"};
    head.uint(9);
    for (const char* text : strings) {
        // A length is two bytes, the high one first; it is 0 here because all the texts are
        // shorter than 256.
        head.byte(0);
        head.byte(static_cast<uint8_t>(std::strlen(text)));
        head.bytes.insert(head.bytes.end(), text, text + std::strlen(text));
    }
    head.bytes.insert(head.bytes.end(), body.bytes.begin(), body.bytes.end());
    return head.bytes;
}

// The loader of the measured read: its handlers take the values and do nothing more.
class QuietLoader : public mirelbuilder::NodeLoader {
public:
    static QuietLoader* create() {
        auto* made = new QuietLoader();
        made->autorelease();
        return made;
    }

protected:
    using Node = mirel2d::Node;
    // The overrides cover the seven property types makeDocument writes. Their empty bodies leave
    // the nodes untouched, so the benchmark measures decoding and tree building, not the setters.
    void onHandlePropTypePosition(Node*, Node*, const char*, const mirel2d::Vec2&, mirelbuilder::CCBReader*) override {}
    void onHandlePropTypeScaleLock(Node*, Node*, const char*, const mirelbuilder::FloatPair&,
                                   mirelbuilder::CCBReader*) override {}
    void onHandlePropTypeDegrees(Node*, Node*, const char*, float, mirelbuilder::CCBReader*) override {}
    void onHandlePropTypeInteger(Node*, Node*, const char*, int32_t, mirelbuilder::CCBReader*) override {}
    void onHandlePropTypeCheck(Node*, Node*, const char*, bool, mirelbuilder::CCBReader*) override {}
    void onHandlePropTypeColor3(Node*, Node*, const char*, const mirel2d::Color3B&, mirelbuilder::CCBReader*) override {
    }
    void onHandlePropTypeString(Node*, Node*, const char*, const std::string&, mirelbuilder::CCBReader*) override {}
};

void BM_ReaderBuildsTheTree(benchmark::State& state) {
    const std::vector<uint8_t> document = makeDocument();
    auto data = std::make_shared<mirel2d::Data>();
    data->copy(document.data(), document.size());
    mirelbuilder::NodeLoaderLibrary* library = mirelbuilder::NodeLoaderLibrary::create();
    // The pool is cleared in every iteration, so the library needs a reference of its own to last
    // through the loop.
    library->retain();
    library->registerLoader("CCNode", QuietLoader::create());
    size_t nodes = 0;
    for (auto _ : state) {
        auto* reader = new mirelbuilder::CCBReader(library);
        mirel2d::Node* root = reader->readGraphFromData(data, nullptr, mirel2d::Size(100, 100));
        // Read before the pool is cleared, as the root may not outlive that. The tree is one level
        // deep, so direct children plus the root are all the nodes: 17,477, or 0 if the read
        // failed.
        nodes = root != nullptr ? root->getChildrenCount() + 1 : 0;
        reader->release();
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    library->release();
    state.counters["nodes"] = static_cast<double>(nodes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}

// The same primitives decoded straight off the bytes, bit by bit as the format has them.
class Plain {
public:
    // Keeps only a pointer, with no length: the vector has to outlive this object, and the caller
    // has to follow the document's layout exactly.
    explicit Plain(const std::vector<uint8_t>& document) : bytes(document.data()) {}
    // The reverse of Writer::coded: counts the zeros, then reads that many bits behind the one
    // that ended them. The byte 72 gives three zeros, then 001, and so 9.
    uint64_t coded() {
        int zeros = 0;
        while (!bit()) {
            ++zeros;
        }
        // Starts at 1 for the highest bit, which the loop above has already consumed.
        uint64_t value = 1;
        for (int i = 0; i < zeros; ++i) {
            value = (value << 1) | (bit() ? 1 : 0);
        }
        // Skips the padding of a partly read byte. When the number ended exactly on a byte, bit()
        // has already moved on and nothing is skipped.
        if (shift != 0) {
            shift = 0;
            ++at;
        }
        return value;
    }
    uint8_t byte() { return bytes[at++]; }
    // The tag decides how much follows: nothing below 4, a coded number for 4, four raw bytes
    // above. makeDocument writes only 5.
    float single() {
        uint8_t tag = byte();
        if (tag == 4) {
            return static_cast<float>(coded());
        }
        if (tag < 4) {
            return 0.0f;
        }
        float value;
        std::memcpy(&value, bytes + at, 4);
        at += 4;
        return value;
    }
    size_t at = 0;

private:
    bool bit() {
        bool set = ((bytes[at] >> shift) & 1) != 0;
        if (++shift == 8) {
            shift = 0;
            ++at;
        }
        return set;
    }
    const uint8_t* bytes;
    int shift = 0;
};

// Has to read field for field what record in makeDocument writes; one read too many or too few
// shifts everything after it. The sum gives the decoded values a use.
void plainRecord(Plain& p, double& sum) {
    p.coded();
    p.coded();
    p.coded();
    // The order of the two reads is not fixed by the language, but a sum is the same either way: 7
    // + 0.
    const uint64_t count = p.coded() - 1 + p.coded() - 1;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t type = p.coded() - 1;
        p.coded();
        p.byte();
        switch (type) {
            case kPosition:
            case kScaleLock:
                sum += p.single() + p.single();
                p.coded();
                break;
            case kDegrees:
                sum += p.single();
                break;
            case kInteger:
                // Added as the coded number, without undoing the sign folding: -123456 counts as
                // 246912.
                sum += static_cast<double>(p.coded());
                break;
            case kCheck:
                sum += p.byte();
                break;
            case kColour:
                sum += p.byte() + p.byte() + p.byte();
                break;
            default:
                p.coded();
        }
    }
    const uint64_t children = p.coded() - 1;
    for (uint64_t i = 0; i < children; ++i) {
        plainRecord(p, sum);
    }
}

void BM_PlainPrimitivePass(benchmark::State& state) {
    const std::vector<uint8_t> document = makeDocument();
    for (auto _ : state) {
        Plain p(document);
        // Steps over the four signature bytes; the next two reads pass the rest of the header
        // before the string table.
        p.at = 4;
        p.coded();
        p.byte();
        const uint64_t strings = p.coded() - 1;
        for (uint64_t i = 0; i < strings; ++i) {
            // Read in a statement of its own, since the high byte has to come first and the two
            // are weighted differently.
            const size_t high = p.byte();
            // The right side is evaluated first, since C++17, so the step made by byte() is kept
            // and the text's length is added on top.
            p.at += high * 256 + p.byte();
        }
        // The sequence count and the auto-play number, which stand before the root's record.
        p.coded();
        p.coded();
        double sum = 0.0;
        plainRecord(p, sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}

}  // namespace

BENCHMARK(BM_ReaderBuildsTheTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPrimitivePass)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
