/*
 * Reads an armature file once, picks a decoder by its suffix and lets the decoder register the
 * results with ArmatureDataManager. A DataInfo travels through each decode, carrying the path, the
 * base directory, the scale and the data version. The helpers after the file handling bring frames
 * of older versions into the current form: addFrameByVersion per frame, then finishMovementBone
 * once per bone.
 */
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/truncation.h"
#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_versions.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirelstudio {
namespace {

DataReaderHelper* sharedReader = nullptr;

// The file bytes are released with free; the default deleter of unique_ptr would use delete, which
// does not match it.
struct FreedBuffer {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};

}  // namespace

std::vector<std::string> DataReaderHelper::configFileList;

DataReaderHelper* DataReaderHelper::getInstance() {
    if (sharedReader == nullptr) {
        sharedReader = new DataReaderHelper();
    }
    return sharedReader;
}

void DataReaderHelper::purge() {
    // The list is static and outlives the reader object, so it is cleared whether or not a reader
    // exists.
    configFileList.clear();
    if (sharedReader != nullptr) {
        sharedReader->release();
        sharedReader = nullptr;
    }
}

void DataReaderHelper::addDataFromFile(const std::string& filePath) {
    if (std::find(configFileList.begin(), configFileList.end(), filePath) != configFileList.end()) {
        return;
    }
    // Listed before the read, so a file that is missing or empty is not tried again until
    // removeConfigFile or purge takes it off the list.
    configFileList.push_back(filePath);

    const size_t slash = filePath.find_last_of('/');
    // Keeps the slash, so names can be appended directly: "a/b/hero.json" gives "a/b/", and a path
    // without a slash gives an empty base.
    const std::string basePath = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    const size_t point = filePath.find_last_of('.');
    // The suffix is compared without case: the engine's file utilities hand paths on lower-cased, so
    // "hero.ExportJson" may arrive as "hero.exportjson".
    std::string extension = point == std::string::npos ? std::string() : filePath.substr(point);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(filePath);
    // Text mode may translate line ends on some platforms, which would damage the binary form.
    const char* mode = extension == ".csb" ? "rb" : "r";
    size_t size = 0;
    std::unique_ptr<unsigned char, FreedBuffer> bytes;
    {
        // Held for the read alone; decoding runs after it is released.
        std::lock_guard<std::mutex> lock(fileLock);
        // Unresolved, the path as given: the missing file's line then names it.
        bytes.reset(files->readFileBytes(fullPath.empty() ? filePath : fullPath, mode, &size));
    }
    if (bytes == nullptr || size == 0) {
        return;
    }

    DataInfo dataInfo;
    // The path as given, not the resolved one, because the manager files its records under this
    // string and removal looks them up by it.
    dataInfo.filename = filePath;
    dataInfo.baseFilePath = basePath;
    if (extension == ".xml") {
        // The size is passed on, so the buffer need not end in a zero byte.
        addDataFromXml(std::string(reinterpret_cast<const char*>(bytes.get()), size), &dataInfo);
    } else if (extension == ".json" || extension == ".exportjson") {
        addDataFromJson(std::string(reinterpret_cast<const char*>(bytes.get()), size), &dataInfo);
    } else if (extension == ".csb") {
        addDataFromBinary(bytes.get(), size, &dataInfo);
    }
}

void DataReaderHelper::removeConfigFile(const std::string& configFilePath) {
    const auto found = std::find(configFileList.begin(), configFileList.end(), configFilePath);
    if (found != configFileList.end()) {
        configFileList.erase(found);
    }
}

void DataReaderHelper::addFrameByVersion(MovementBoneData* movBoneData, FrameData* frameData,
                                         const DataInfo* dataInfo) {
    if (dataInfo->dataVersion < versions::kDurationToIndex) {
        // The duration summed so far is where this frame starts: from 0, frames lasting 5 and 3
        // get indexes 0 and 5, and the bone ends at duration 8.
        frameData->frameIndex = mirel2d::truncateToInt32(movBoneData->duration);
        movBoneData->duration += static_cast<float>(frameData->duration);
    }
    movBoneData->addFrameData(frameData);
}

void DataReaderHelper::finishMovementBone(MovementBoneData* movBoneData, const DataInfo* dataInfo) {
    if (dataInfo->dataVersion < versions::kChangeRotationRange) {
        unwrapRotations(movBoneData);
    }
    if (dataInfo->dataVersion < versions::kDurationToIndex) {
        appendClosingFrame(movBoneData);
    }
}

void DataReaderHelper::unwrapRotations(MovementBoneData* movBoneData) {
    constexpr float kTwoPi = static_cast<float>(2 * versions::kPi);
    auto& frames = movBoneData->frames;
    // Works from the last frame back, so each frame is compared with a neighbour already adjusted;
    // the last one stays fixed. Lists of zero or one frame are not entered.
    for (size_t i = frames.size(); i-- > 1;) {
        FrameData* later = frames.at(i);
        FrameData* earlier = frames.at(i - 1);
        const float dx = later->skewX - earlier->skewX;
        if (dx < -versions::kPi || dx > versions::kPi) {
            // Shifts by a full turn so that tweening takes the short way: earlier 3.0 and later
            // -3.0 differ by -6.0, so earlier becomes about -3.28 and the difference about 0.28.
            earlier->skewX = dx < 0 ? earlier->skewX - kTwoPi : earlier->skewX + kTwoPi;
        }
        const float dy = later->skewY - earlier->skewY;
        if (dy < -versions::kPi || dy > versions::kPi) {
            earlier->skewY = dy < 0 ? earlier->skewY - kTwoPi : earlier->skewY + kTwoPi;
        }
    }
}

// Repeats the last pose at the bone's total duration, so that the last frame's own length is kept:
// after frames at 0 and 5 lasting 5 and 3, the copy sits at index 8.
void DataReaderHelper::appendClosingFrame(MovementBoneData* movBoneData) {
    if (movBoneData->frames.empty()) {
        return;
    }
    FrameData* frameData = new (std::nothrow) FrameData();
    if (frameData == nullptr) {
        return;
    }
    frameData->copy(movBoneData->frames.back());
    // Set after the copy, so that the index copied from the last frame cannot replace it.
    frameData->frameIndex = mirel2d::truncateToInt32(movBoneData->duration);
    movBoneData->addFrameData(frameData);
    frameData->release();
}

void DataReaderHelper::addSpriteSheets(const std::vector<const char*>& entries, bool checkParticles,
                                       DataInfo* dataInfo) {
    mirel2d::FileUtils* files = mirel2d::FileUtils::getInstance();
    for (const char* entry : entries) {
        if (entry == nullptr) {
            mirel2d::logWithLevel(0, "load CONFIG_FILE_PATH error.");
            // Gives up the rest of the list; sheets before this entry stay registered.
            return;
        }
        const std::string path = entry;
        // Only the stem counts: "hero0.png" leads to "hero0.plist" and "hero0.png" in the file's
        // directory. A name without a dot is used whole.
        const std::string stem = path.substr(0, path.find_last_of('.'));
        const std::string sheet = dataInfo->baseFilePath + stem + ".plist";
        const std::string image = dataInfo->baseFilePath + stem + ".png";
        if (checkParticles) {
            const mirel2d::ValueMap dictionary = files->getValueMapFromFile(sheet);
            // A dictionary with this key describes a particle effect, not a sprite sheet, and is
            // passed over.
            if (dictionary.count("particleLifespan") != 0) {
                continue;
            }
        }
        ArmatureDataManager::getInstance()->addSpriteFrameFromFile(sheet, image, dataInfo->filename);
    }
}

}  // namespace mirelstudio
