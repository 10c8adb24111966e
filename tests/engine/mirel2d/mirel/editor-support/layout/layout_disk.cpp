/*
 * Gives layout tests a temporary folder that the engine reads as its resources, an action manager
 * lent to the director, and helpers that build binary layouts in memory. The helpers return
 * offsets into one shared FlatBufferBuilder, so children are built before their parents and
 * finishLayout comes last. The bytes it returns can be put on the disk with LayoutDisk::write and
 * then loaded by name.
 */
#include "tests/engine/mirel2d/mirel/editor-support/layout/layout_disk.h"

#include <fstream>
#include <random>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"

namespace zubo::testing {

// The random number keeps test runs from sharing a folder. The root ends in a slash because names
// are appended to it directly, and it is set up before setInstance makes this object visible to
// the engine.
LayoutDisk::LayoutDisk() {
    std::random_device seed;
    const auto folder = std::filesystem::temp_directory_path() / ("zubo-layout-" + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    root = folder.string() + "/";
    setDefaultResourceRootPath(root);
    init();
    mirel2d::FileUtils::setInstance(this);
}

LayoutDisk::~LayoutDisk() {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

bool LayoutDisk::isFileExistAtPath(const std::string& path) const {
    // A relative name is looked up under the root, an absolute one as it stands. A folder doesn't
    // count as a file.
    return std::filesystem::is_regular_file(isAbsolutePath(path) ? path : root + path);
}

DirectorActions::DirectorActions()
    : manager(mirel2d::ActionManager::create()), previous(mirel2d::Director::getInstance()->getActionManager()) {
    // Keeps the old manager alive while the director holds the new one; the destructor gives this
    // reference back.
    if (previous != nullptr) {
        previous->retain();
    }
    mirel2d::Director::getInstance()->setActionManager(manager);
}

DirectorActions::~DirectorActions() {
    // The actions and pooled nodes go while this manager is still the director's. Once the old one
    // is set, the raw pointer may no longer be valid.
    manager->removeAllActions();
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    mirel2d::Director::getInstance()->setActionManager(previous);
    if (previous != nullptr) {
        previous->release();
    }
}

void LayoutDisk::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::filesystem::path path = root + name;
    // The name may contain folders, as in "audio/theme.ogg", and ofstream doesn't create them. An
    // existing file is emptied on opening, so a shorter text leaves no old bytes behind.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Removing a name that doesn't exist is no error.
void LayoutDisk::remove(const std::string& name) const { std::filesystem::remove(root + name); }

// Fills in neutral values: origin, scale 1, opaque white, size zero. The local structs are copied
// into the buffer during the call, and the name is created first because a string can't be started
// inside an open table.
flatbuffers::Offset<csb::WidgetOptions> widgetOptions(flatbuffers::FlatBufferBuilder& builder,
                                                      const std::string& name) {
    const csb::Position position(0, 0);
    const csb::Scale scale(1, 1);
    const csb::RotationSkew skew(0, 0);
    const csb::AnchorPoint anchor(0, 0);
    const csb::Color color(255, 255, 255, 255);
    const csb::FlatSize size(0, 0);
    return csb::CreateWidgetOptions(builder, builder.CreateString(name), 0, &skew, 0, true, 255, 0, &position, &scale,
                                    &anchor, &color, &size);
}

flatbuffers::Offset<csb::NodeTree> plainEntry(flatbuffers::FlatBufferBuilder& builder, const std::string& name,
                                              const std::vector<flatbuffers::Offset<csb::NodeTree>>& children,
                                              const std::string& classname) {
    const auto options = widgetOptions(builder, name);
    // The offset is relabelled as OptionsData to fit the field. The buffer doesn't record the real
    // table type, so the class name has to match it.
    const auto data = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(options.o));
    return csb::CreateNodeTree(builder, builder.CreateString(classname), builder.CreateVector(children), data);
}

flatbuffers::Offset<csb::NodeTree> projectEntry(flatbuffers::FlatBufferBuilder& builder, const std::string& name,
                                                const std::string& file) {
    const auto node = widgetOptions(builder, name);
    const auto project = csb::CreateProjectNodeOptions(builder, node, builder.CreateString(file));
    const auto data = csb::CreateOptions(builder, flatbuffers::Offset<csb::OptionsData>(project.o));
    // The 0 leaves the children field out, whereas plainEntry writes an empty vector.
    return csb::CreateNodeTree(builder, builder.CreateString("ProjectNode"), 0, data);
}

std::vector<unsigned char> finishLayout(flatbuffers::FlatBufferBuilder& builder,
                                        flatbuffers::Offset<csb::NodeTree> tree) {
    builder.Finish(csb::CreateLayoutRoot(builder, builder.CreateString("2.1.0.0"), 0, 0, tree));
    // Copies the bytes out, so the result outlives the builder.
    return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

}  // namespace zubo::testing
