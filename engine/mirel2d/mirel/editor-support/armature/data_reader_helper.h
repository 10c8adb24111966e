#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/mirel2d/mirel/base/ref.h"

namespace tinyxml2 {
class XMLElement;
}

namespace mirelstudio {

class AnimationData;
class ArmatureData;
class BaseData;
class BinaryTreeLoader;
class BoneData;
class ContourData;
class DisplayData;
class FrameData;
class MovementBoneData;
class MovementData;
class TextureData;
struct BinaryTreeNode;

// The context of one file's read, handed to every decoder.
struct DataInfo {
    // Positions are multiplied by it (JSON and binary forms).
    float contentScale = 1.0f;
    // The path as given: the record every registration goes to.
    std::string filename;
    // Up to and including the last "/": prefixed to sheet and particle names.
    std::string baseFilePath;
    float xmlVersion = 0;
    // The version of the last armature decoded, an armature's own default until one is.
    float dataVersion = 0.1f;
};

// Reads the animation editor's armature files (XML, JSON or binary tree, by extension) into
// armature, animation and texture data and registers them with the data manager. A file is read
// once until it is removed. Every decoder returns a new object with a count of one, which the
// caller attaches or registers and releases; a decoder that finds no object to make returns null.
// Runs on the caller's thread (the main thread); the lock covers only the fetching of a file.
class DataReaderHelper : public mirel2d::Ref {
public:
    static DataReaderHelper* getInstance();
    // Empties the configuration-file list and frees the reader.
    static void purge();

    void addDataFromFile(const std::string& filePath);
    void removeConfigFile(const std::string& configFilePath);
    static const std::vector<std::string>& getConfigFileList() { return configFileList; }

    static void addDataFromXml(const std::string& text, DataInfo* dataInfo);
    static void addDataFromJson(const std::string& text, DataInfo* dataInfo);
    static void addDataFromBinary(const unsigned char* bytes, size_t size, DataInfo* dataInfo);

    // The JSON form.
    static ArmatureData* decodeArmature(const rapidjson::Value& json, DataInfo* dataInfo);
    static BoneData* decodeBone(const rapidjson::Value& json, DataInfo* dataInfo);
    static DisplayData* decodeBoneDisplay(const rapidjson::Value& json, DataInfo* dataInfo);
    static AnimationData* decodeAnimation(const rapidjson::Value& json, DataInfo* dataInfo);
    static MovementData* decodeMovement(const rapidjson::Value& json, DataInfo* dataInfo);
    static MovementBoneData* decodeMovementBone(const rapidjson::Value& json, DataInfo* dataInfo);
    static FrameData* decodeFrame(const rapidjson::Value& json, DataInfo* dataInfo);
    static TextureData* decodeTexture(const rapidjson::Value& json);
    static ContourData* decodeContour(const rapidjson::Value& json);
    static void decodeNode(BaseData* node, const rapidjson::Value& json, DataInfo* dataInfo);

    // The binary tree form: each node read through the file's loader.
    using Tree = BinaryTreeLoader;
    using TreeNode = BinaryTreeNode;
    static ArmatureData* decodeArmature(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static BoneData* decodeBone(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static DisplayData* decodeBoneDisplay(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static AnimationData* decodeAnimation(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static MovementData* decodeMovement(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static MovementBoneData* decodeMovementBone(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static FrameData* decodeFrame(const Tree& tree, const TreeNode* node, DataInfo* dataInfo);
    static TextureData* decodeTexture(const Tree& tree, const TreeNode* node);
    static ContourData* decodeContour(const Tree& tree, const TreeNode* node);
    static void decodeNode(BaseData* node, const Tree& tree, const TreeNode* json, DataInfo* dataInfo);

    // The XML form: y stored negated, angles in degrees, frames in armature space.
    static ArmatureData* decodeArmature(const tinyxml2::XMLElement* armatureXML, DataInfo* dataInfo);
    static BoneData* decodeBone(const tinyxml2::XMLElement* boneXML, DataInfo* dataInfo);
    static DisplayData* decodeBoneDisplay(const tinyxml2::XMLElement* displayXML, DataInfo* dataInfo);
    static AnimationData* decodeAnimation(const tinyxml2::XMLElement* animationXML, DataInfo* dataInfo);
    static MovementData* decodeMovement(const tinyxml2::XMLElement* movementXML, ArmatureData* armatureData,
                                        DataInfo* dataInfo);
    static MovementBoneData* decodeMovementBone(const tinyxml2::XMLElement* movBoneXml,
                                                const tinyxml2::XMLElement* parentXml, BoneData* boneData,
                                                DataInfo* dataInfo);
    static FrameData* decodeFrame(const tinyxml2::XMLElement* frameXML, const tinyxml2::XMLElement* parentFrameXml,
                                  BoneData* boneData, DataInfo* dataInfo);
    static TextureData* decodeTexture(const tinyxml2::XMLElement* textureXML, DataInfo* dataInfo);
    static ContourData* decodeContour(const tinyxml2::XMLElement* contourXML, DataInfo* dataInfo);

    // Appends a frame to its track; below version 0.3 its index comes from the track's duration.
    static void addFrameByVersion(MovementBoneData* movBoneData, FrameData* frameData, const DataInfo* dataInfo);
    // The closing rules once a track's frames are in: rotations unwrapped below 1.0, a last
    // frame copied below 0.3.
    static void finishMovementBone(MovementBoneData* movBoneData, const DataInfo* dataInfo);
    // Each frame's rotation brought within half a turn of the next one's, from the last frame back.
    static void unwrapRotations(MovementBoneData* movBoneData);
    // A copy of the last frame at the track's end; nothing for a track without frames.
    static void appendClosingFrame(MovementBoneData* movBoneData);
    // The sheet list of a file; a null entry stops it with a line. checkParticles skips entries
    // whose property list describes a particle system.
    static void addSpriteSheets(const std::vector<const char*>& entries, bool checkParticles, DataInfo* dataInfo);

private:
    DataReaderHelper() = default;

    std::mutex fileLock;
    static std::vector<std::string> configFileList;
};

}  // namespace mirelstudio
