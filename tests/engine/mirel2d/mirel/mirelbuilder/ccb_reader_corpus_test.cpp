/*
 * Loads ten sample documents as raw bytes, damages them and hands each result to a fresh reader.
 * One test cuts every document at each shorter length and demands null; the other alters a few
 * bytes at random and accepts either a tree or null. Both draw on one loader library set up by the
 * fixture, and both clear the current pool as they go so that the trees they made do not pile up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "tests/engine/mirel2d/mirel/mirelbuilder/builder_fixture.h"

namespace mirelbuilder {
namespace {

// Cut and mutated documents: every read ends, answers a tree or null, and leaves nothing behind
// (the sanitizers watch the memory).
class MirelCcbCorpusTest : public zubo::testing::BuilderTest {
protected:
    static std::vector<uint8_t> document(const char* name) {
        std::shared_ptr<mirel2d::Data> data = bytesOf(name);
        return std::vector<uint8_t>(data->getBytes(), data->getBytes() + data->getSize());
    }
    // A new reader per call keeps reader state left by one damaged input from reaching the next.
    // The reader is released before the root is returned, and the tests do no more with the result
    // than compare it with null.
    mirel2d::Node* read(const std::vector<uint8_t>& bytes) {
        CCBReader* reader = new CCBReader(library);
        reader->setCCBRootPath(fixture("").c_str());
        mirel2d::Node* root = reader->readGraphFromData(dataOf(bytes), nullptr, mirel2d::Size(64, 64));
        reader->release();
        return root;
    }
    // The default loaders, and the base loader for the recording class of the every-property document.
    MirelCcbCorpusTest() {
        // The member initializer has already run create() by now. This reference keeps the library
        // through the pool clears inside the tests, and the destructor gives it back.
        library->retain();
        library->registerDefaultLoaders();
        library->registerLoader("Recorder", NodeLoader::create());
    }
    ~MirelCcbCorpusTest() override { library->release(); }

    NodeLoaderLibrary* library = NodeLoaderLibrary::create();
    static constexpr const char* kDocuments[] = {"every.ccbi",       "loaders.ccbi",  "sequences.ccbi", "script.ccbi",
                                                 "sub.ccbi",         "child.ccbi",    "self.ccbi",      "suffix.ccbi",
                                                 "labelsprite.ccbi", "nestedsub.ccbi"};
};

TEST_F(MirelCcbCorpusTest, EveryCutDocumentIsRefused) {
    for (const char* name : kDocuments) {
        const std::vector<uint8_t> whole = document(name);
        // The whole document has to read first: if it were broken itself, null from every cut
        // would prove nothing.
        ASSERT_NE(read(whole), nullptr) << name;
        // Lengths run from 0, an empty buffer, to one byte short of the whole; a three-byte
        // document would give cuts of 0, 1 and 2 bytes.
        for (size_t length = 0; length < whole.size(); ++length) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
            EXPECT_EQ(read(cut), nullptr) << name << " cut to " << length;
        }
        mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

TEST_F(MirelCcbCorpusTest, MutatedDocumentsReadCleanly) {
    // The seed is fixed, so the same documents in the same order get the same mutations on every
    // run and a failing round can be repeated.
    std::mt19937 random(20261230);
    size_t readTrees = 0;
    for (const char* name : kDocuments) {
        const std::vector<uint8_t> whole = document(name);
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> bytes = whole;
            const int changes = 1 + static_cast<int>(random() % 4);
            // Erasures can use up a very short document, and the modulo below needs a size above
            // zero.
            for (int c = 0; c < changes && !bytes.empty(); ++c) {
                const size_t at = random() % bytes.size();
                switch (random() % 5) {
                    case 0:
                        bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                        break;
                    case 1:
                        bytes[at] = static_cast<uint8_t>(random());
                        break;
                    case 2:
                        bytes[at] = (random() % 2 == 0) ? 0x00 : 0xFF;
                        break;
                    // Erasing or inserting a byte shifts everything behind it, while the cases
                    // above change a byte in place and keep the length.
                    case 3:
                        bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at));
                        break;
                    default:
                        bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(random()));
                }
            }
            if (read(bytes) != nullptr) {
                ++readTrees;
            }
            mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
        }
    }
    // Some mutations only change values; most break the document.
    EXPECT_GT(readTrees, 0u);
}

}  // namespace
}  // namespace mirelbuilder
