/*
 * Decodes a document's bytes value by value and keeps what belongs to the reading, such as the
 * owner, the animation manager and the chain of embedded documents. setDocument supplies the bytes
 * and resets the cursor, and each read then moves it on. The first failure is logged and sets a
 * flag, after which the integer, byte, float and string reads return zero or an empty string. A
 * caller therefore has to test the flag, since a zero may also be a real value.
 */
#include "engine/mirel2d/mirel/mirelbuilder/ccb_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/mirelbuilder/node_loader_library.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirelbuilder {

namespace {

// One value for the whole program: readers and animation managers share it, so a change affects
// the scales computed from then on.
float resolutionScale = 1.0f;

}  // namespace

CCBReader::CCBReader(NodeLoaderLibrary* loaders, CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
                     NodeLoaderListener* nodeListener)
    : library(loaders), listener(nodeListener), memberVariableAssigner(assigner), selectorResolver(resolver) {
    if (library != nullptr) {
        library->retain();
    }
    initialise();
}

// The reader of a sub-document takes over the parent's helpers, paths and depth, so nesting limits
// count across documents. The owner and the document are not taken over, and it gets an animation
// manager of its own.
CCBReader::CCBReader(CCBReader* parent)
    : loadedSpriteSheets(parent->loadedSpriteSheets),
      library(parent->library),
      listener(parent->listener),
      memberVariableAssigner(parent->memberVariableAssigner),
      selectorResolver(parent->selectorResolver),
      rootPath(parent->rootPath),
      documentChain(parent->documentChain),
      nodeDepth(parent->nodeDepth) {
    if (library != nullptr) {
        library->retain();
    }
    initialise();
}

void CCBReader::initialise() {
    animationManager = CCBAnimationManager::create();
    // This reference is given back by setAnimationManager(nullptr) in the destructor.
    animationManager->retain();
    animationManager->setRootContainerSize(mirel2d::Director::getInstance()->getWinSize());
}

CCBReader::~CCBReader() {
    if (owner != nullptr) {
        owner->release();
    }
    if (library != nullptr) {
        library->release();
    }
    setAnimationManager(nullptr);
}

void CCBReader::setAnimationManager(CCBAnimationManager* manager) {
    mirel2d::replaceRetained(&animationManager, manager);
}

void CCBReader::setOwner(mirel2d::Ref* value) { mirel2d::replaceRetained(&owner, value); }

void CCBReader::setDocument(std::shared_ptr<mirel2d::Data> document) {
    data = std::move(document);
    bytes = data != nullptr ? data->getBytes() : nullptr;
    size = bytes != nullptr ? data->getSize() : 0;
    currentByte = 0;
    currentBit = 0;
    failed = false;
    // Cached strings are found by index, and the indexes belong to one document.
    stringCache.clear();
}

void CCBReader::setCursor(const Cursor& cursor) {
    currentByte = cursor.byte;
    currentBit = cursor.bit;
    // The failure flag returns with the position, so going back to a saved cursor also takes back
    // a failure met since.
    failed = cursor.failed;
}

size_t CCBReader::bytesLeft() const {
    if (bytes == nullptr || currentByte < 0 || static_cast<size_t>(currentByte) >= size) {
        return 0;
    }
    return size - static_cast<size_t>(currentByte);
}

void CCBReader::fail(const char* why) {
    if (!failed) {
        mirel2d::log("CCBReader: %s (byte %lld)", why, static_cast<long long>(currentByte));
    }
    failed = true;
}

bool CCBReader::getBit() {
    if (bytesLeft() == 0) {
        fail("the document ends inside an integer");
        return false;
    }
    // Bits are taken lowest first: a byte of 0x02 gives 0, then 1, then six zeros.
    const bool bit = (bytes[currentByte] & (1u << currentBit)) != 0;
    if (++currentBit >= 8) {
        currentBit = 0;
        ++currentByte;
    }
    return bit;
}

void CCBReader::alignBits() {
    if (currentBit != 0) {
        currentBit = 0;
        ++currentByte;
    }
}

// The byte 0x14 gives the bits 0, 0, 1, 0, 1: two zeros, the marking 1, then the two bits 01. With
// the marking bit put back on top the value is 5, which reads as 4 unsigned and as 2 signed.
int32_t CCBReader::readInt(bool isSigned) {
    if (failed) {
        return 0;
    }
    // The 0 bits before the first 1 say how many bits follow; 64 of them would pass the
    // accumulator, which no document needs.
    int32_t zeros = 0;
    while (!getBit()) {
        // getBit also answers false at the end of the data, so without this test the end would
        // count as more zeros.
        if (failed) {
            return 0;
        }
        if (++zeros >= 64) {
            fail("an integer is longer than 64 bits");
            return 0;
        }
    }
    uint64_t value = 0;
    for (int32_t i = 0; i < zeros; ++i) {
        const bool bit = getBit();
        if (failed) {
            return 0;
        }
        value = (value << 1) | (bit ? 1u : 0u);
    }
    value |= uint64_t{1} << zeros;
    // An integer fills whole bytes; readByte ignores the bit position and relies on this step.
    alignBits();
    if (!isSigned) {
        return static_cast<int32_t>(value - 1);
    }
    // The sign sits in the lowest bit: the values 1, 2, 3, 4 and 5 give 0, -1, 1, -2 and 2.
    const int64_t half = static_cast<int64_t>(value / 2);
    return static_cast<int32_t>((value % 2 == 1) ? half : -half);
}

uint32_t CCBReader::readCount() {
    const auto count = static_cast<uint32_t>(readInt(false));
    // An item is taken to need at least one byte, so a count of 1000 with 20 bytes left is refused
    // before a caller loops or allocates for it.
    if (!failed && count > bytesLeft()) {
        fail("a count promises more than the bytes left");
        return 0;
    }
    return failed ? 0 : count;
}

uint8_t CCBReader::readByte() {
    if (failed || bytesLeft() == 0) {
        fail("the document ends before a byte");
        return 0;
    }
    return bytes[currentByte++];
}

bool CCBReader::readBool() { return readByte() != 0; }

float CCBReader::readFloat() {
    // A tag that cannot be read comes back as 0 and gives 0.0f, with the failure flag set.
    const uint8_t tag = readByte();
    switch (tag) {
        case 0:
            return 0.0f;
        case 1:
            return 1.0f;
        case 2:
            return -1.0f;
        case 3:
            return 0.5f;
        case 4:
            return static_cast<float>(readInt(true));
        default:
            break;
    }
    if (failed || bytesLeft() < 4) {
        fail("the document ends inside a float");
        return 0.0f;
    }
    // Little-endian on the wire, whatever the host.
    const uint32_t word = uint32_t{bytes[currentByte]} | uint32_t{bytes[currentByte + 1]} << 8 |
                          uint32_t{bytes[currentByte + 2]} << 16 | uint32_t{bytes[currentByte + 3]} << 24;
    currentByte += 4;
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

std::string CCBReader::readUTF8() {
    const uint32_t high = readByte();
    const uint32_t low = readByte();
    // The high byte comes first: 1 and 4 make a length of 260.
    const size_t length = high * 256 + low;
    if (failed || length > bytesLeft()) {
        fail("a string is longer than the bytes left");
        return {};
    }
    const char* start = reinterpret_cast<const char*>(bytes + currentByte);
    // The text stops at the first NUL, but the cursor passes the full length, so the next read
    // starts after the whole field.
    std::string text(start, std::find(start, start + length, '\0'));
    currentByte += static_cast<int64_t>(length);
    return text;
}

std::string CCBReader::readCachedString() {
    const auto index = static_cast<uint32_t>(readInt(false));
    if (failed || index >= stringCache.size()) {
        fail("a string index is past the string cache");
        return {};
    }
    return stringCache[index];
}

mirel2d::ValueVector CCBReader::getOwnerCallbackNames() const {
    mirel2d::ValueVector names;
    for (const std::string& name : ownerCallbackNames) {
        names.emplace_back(name);
    }
    return names;
}

mirel2d::ValueVector CCBReader::getOwnerOutletNames() const {
    mirel2d::ValueVector names;
    for (const std::string& name : ownerOutletNames) {
        names.emplace_back(name);
    }
    return names;
}

void CCBReader::addOwnerCallbackNode(mirel2d::Node* node) {
    if (node != nullptr) {
        ownerCallbackNodes.pushBack(node);
    }
}

void CCBReader::addOwnerOutletNode(mirel2d::Node* node) {
    if (node != nullptr) {
        ownerOutletNodes.pushBack(node);
    }
}

bool CCBReader::maySubDocument(const std::string& fullPath) const {
    if (static_cast<int32_t>(documentChain.size()) >= kMaxDocumentDepth) {
        mirel2d::log("CCBReader: sub-documents nest deeper than %d; %s is not read", kMaxDocumentDepth,
                     fullPath.c_str());
        return false;
    }
    // With a.ccbi and b.ccbi in the chain, a.ccbi is refused, which ends a cycle through several
    // documents as well as a direct one. A refusal does not set the failure flag.
    if (std::find(documentChain.begin(), documentChain.end(), fullPath) != documentChain.end()) {
        mirel2d::log("CCBReader: %s embeds itself; it is not read again", fullPath.c_str());
        return false;
    }
    return true;
}

float CCBReader::getResolutionScale() { return resolutionScale; }

void CCBReader::setResolutionScale(float scale) { resolutionScale = scale; }

bool CCBReader::endsWith(const std::string& text, const std::string& ending) {
    // The size test comes first because the subtraction would wrap for an ending longer than the
    // text.
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string CCBReader::lastPathComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CCBReader::deletePathExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string CCBReader::toLowerCase(const char* text) {
    std::string lower = text == nullptr ? "" : text;
    for (char& c : lower) {
        // std::tolower is defined only for unsigned char values and EOF, so a negative char has to
        // be cast first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

}  // namespace mirelbuilder
