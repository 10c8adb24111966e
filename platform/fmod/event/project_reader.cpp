/*
 * Turns the XML text of an event project into a ProjectModel, or refuses it whole. ReadProject
 * loads and parses the bytes, then hands the root to a Reader, which walks the tree with one
 * method per kind of element. Each method fills a model object already placed in its parent and
 * returns false at the first fault, which travels up through the callers until the half-built
 * project is dropped. Absent optional attributes leave the model's defaults in place, while
 * present ones must be readable and within range. One element count runs through the whole read,
 * so a Reader serves a single project.
 */
#include "platform/fmod/event/project_reader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/utils/xml_nesting.h"
#include "platform/fmod/reverb_presets.h"

namespace fmodstandin {
namespace {

using tinyxml2::XMLElement;

// Values beyond these limits refuse the project; they are not clamped.
constexpr int kMaxPlaybacks = 64;
// One day in milliseconds, 86,400,000, which fits a 32-bit int.
constexpr int kMaxLengthMs = 24 * 3600 * 1000;
// Caps pitch and the ends of a parameter's scale; volumes stop at 1.
constexpr float kMaxLevel = 16.0f;
constexpr size_t kMaxDefinitionsPerEvent = 256;

// Reads one project; the first fault makes the whole file refused.
class Reader {
public:
    bool Read(const XMLElement& root, ProjectModel& project) {
        if (std::strcmp(root.Name(), "project") != 0 || !Name(root, project.name))
            return false;
        // Names must differ among banks, among top groups and among reverbs. The sets are
        // separate, so a bank and a group may share a name.
        std::set<std::string> banks;
        std::set<std::string> groups;
        std::set<std::string> reverbs;
        for (const XMLElement* child = root.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const char* kind = child->Name();
            bool good = true;
            if (std::strcmp(kind, "wavebank") == 0) {
                project.banks.emplace_back();
                // The order matters: Bank fills in the name, and only then is it inserted.
                // insert(...).second is false when the name was there already, which refuses the
                // duplicate.
                good = Bank(*child, project.banks.back()) && banks.insert(project.banks.back().name).second;
            } else if (std::strcmp(kind, "category") == 0) {
                good = TopCategory(*child, project.categories);
            } else if (std::strcmp(kind, "group") == 0) {
                project.groups.push_back(std::make_unique<GroupModel>());
                // Top groups are at depth 1, and each nested group adds one.
                good = Group(*child, *project.groups.back(), 1) && groups.insert(project.groups.back()->name).second;
            } else if (std::strcmp(kind, "reverb") == 0) {
                project.reverbs.emplace_back();
                good = Reverb(*child, project.reverbs.back()) && reverbs.insert(project.reverbs.back().name).second;
            } else if (std::strcmp(kind, "music") == 0) {
                good = Music(*child, project);
            } else {
                // An unknown element is a fault, not something to skip, so a misspelt tag does not
                // silently lose content.
                good = false;
            }
            if (!good)
                return false;
        }
        return true;
    }

private:
    // Reads a required name. Unlike in Text, a missing or empty attribute is a fault here.
    static bool Name(const XMLElement& element, std::string& out, const char* attribute = "name") {
        const char* text = element.Attribute(attribute);
        if (text == nullptr)
            return false;
        const size_t length = std::strlen(text);
        // A slash separates the parts of an event path such as "project/group/event", so a name
        // holding one could not be looked up clearly. The length is counted in bytes, and exactly
        // kMaxNameLength is still allowed.
        if (length == 0 || length > kMaxNameLength || std::strchr(text, '/') != nullptr)
            return false;
        out = text;
        return true;
    }

    // Reads an optional string: absent leaves out as it was and succeeds. Callers that need a
    // value test for empty afterwards, as Bank does with its file.
    static bool Text(const XMLElement& element, const char* attribute, std::string& out) {
        const char* text = element.Attribute(attribute);
        if (text == nullptr)
            return true;
        if (std::strlen(text) > kMaxNameLength)
            return false;
        out = text;
        return true;
    }

    // Reads an optional number between low and high, both included. The default already in out is
    // not checked against the range, and out changes only on success.
    static bool Float(const XMLElement& element, const char* attribute, float& out, float low, float high) {
        if (element.Attribute(attribute) == nullptr)
            return true;
        float value = 0.0f;
        // NaN compares false with both bounds and would slip through them, so finiteness is tested
        // on its own.
        if (element.QueryFloatAttribute(attribute, &value) != tinyxml2::XML_SUCCESS || !std::isfinite(value) ||
            value < low || value > high)
            return false;
        out = value;
        return true;
    }

    static bool Int(const XMLElement& element, const char* attribute, int& out, int low, int high) {
        if (element.Attribute(attribute) == nullptr)
            return true;
        int value = 0;
        if (element.QueryIntAttribute(attribute, &value) != tinyxml2::XML_SUCCESS || value < low || value > high)
            return false;
        out = value;
        return true;
    }

    static bool Bool(const XMLElement& element, const char* attribute, bool& out) {
        if (element.Attribute(attribute) == nullptr)
            return true;
        return element.QueryBoolAttribute(attribute, &out) == tinyxml2::XML_SUCCESS;
    }

    // The name and file are required; a missing type keeps the model's 0.
    static bool Bank(const XMLElement& element, BankModel& bank) {
        return Name(element, bank.name) && Text(element, "file", bank.file) && !bank.file.empty() &&
               Int(element, "type", bank.type, 0, 2);
    }

    bool TopCategory(const XMLElement& element, std::vector<CategoryModel>& categories) {
        const char* name = element.Attribute("name");
        // "master" is every project's root: what it holds joins the system's master.
        if (name != nullptr && std::strcmp(name, "master") == 0)
            return Categories(element, categories, 1);
        categories.emplace_back();
        return Category(element, categories.back(), 1);
    }

    // Reads the children of one parent. Sibling names must differ, but the same name may appear
    // again under another parent.
    bool Categories(const XMLElement& parent, std::vector<CategoryModel>& categories, int depth) {
        std::set<std::string> names;
        for (const XMLElement* child = parent.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "category") != 0)
                return false;
            categories.emplace_back();
            // The child is one level below the depth passed in. The reference to the last entry
            // holds during the recursion, because deeper categories go into that entry's own
            // vector.
            if (!Category(*child, categories.back(), depth + 1) || !names.insert(categories.back().name).second)
                return false;
        }
        return true;
    }

    bool Category(const XMLElement& element, CategoryModel& category, int depth) {
        // Tested before any child is visited, so a deeply nested file cannot drive the recursion
        // past kMaxGroupDepth.
        if (depth > kMaxGroupDepth || !Count())
            return false;
        // "master" is accepted only at the top, where TopCategory takes it before it gets here;
        // anywhere lower it is a fault.
        return Name(element, category.name) && category.name != "master" &&
               Float(element, "volume", category.volume, 0.0f, 1.0f) &&
               Float(element, "pitch", category.pitch, 0.0f, kMaxLevel) &&
               Categories(element, category.categories, depth);
    }

    bool Group(const XMLElement& element, GroupModel& group, int depth) {
        if (depth > kMaxGroupDepth || !Count() || !Name(element, group.name))
            return false;
        // Groups and events have separate sets, so a group may hold a subgroup and an event of the
        // same name, but not two of either.
        std::set<std::string> groups;
        std::set<std::string> events;
        for (const XMLElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (std::strcmp(child->Name(), "group") == 0) {
                group.groups.push_back(std::make_unique<GroupModel>());
                if (!Group(*child, *group.groups.back(), depth + 1) || !groups.insert(group.groups.back()->name).second)
                    return false;
            } else if (std::strcmp(child->Name(), "event") == 0) {
                group.events.push_back(std::make_unique<EventModel>());
                if (!Event(*child, *group.events.back()) || !events.insert(group.events.back()->name).second)
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // With only a file, the first test compares false with true and passes. With only bank and
    // entry, it compares true with false and passes. All three, or none, make both sides equal and
    // fail. A file with just a bank passes the first test but fails the second, which wants bank
    // and entry together.
    static bool Sound(const XMLElement& element, SoundModel& sound) {
        if (!Text(element, "name", sound.name) || !Text(element, "file", sound.file) ||
            !Text(element, "bank", sound.bank) || !Text(element, "entry", sound.entry))
            return false;
        // Either a file of its own or an entry of a bank.
        return sound.file.empty() != (sound.bank.empty() || sound.entry.empty()) &&
               (sound.bank.empty() == sound.entry.empty());
    }

    static bool Parameter(const XMLElement& element, ParameterModel& parameter) {
        // The range is settled first because the initial value depends on it. Equal ends are
        // allowed. A "min" of 2 without a "max" is refused, since the default maximum is 1.
        if (!Name(element, parameter.name) || !Float(element, "min", parameter.minimum, -1e6f, 1e6f) ||
            !Float(element, "max", parameter.maximum, -1e6f, 1e6f) || parameter.maximum < parameter.minimum)
            return false;
        // The model's default of 0 may lie outside the range, so the minimum stands in for a
        // missing value: with min 5 and max 10 the parameter starts at 5, and a given value must
        // be from 5 to 10.
        parameter.initial = parameter.minimum;
        if (!Float(element, "value", parameter.initial, parameter.minimum, parameter.maximum) ||
            !Float(element, "from", parameter.from, 0.0f, kMaxLevel) ||
            !Float(element, "to", parameter.to, 0.0f, kMaxLevel))
            return false;
        const char* drives = element.Attribute("drives");
        // Without "drives" the parameter keeps Drives::Nothing, though its from and to have still
        // been checked.
        if (drives == nullptr)
            return true;
        if (std::strcmp(drives, "volume") == 0)
            parameter.drives = ParameterModel::Drives::Volume;
        else if (std::strcmp(drives, "pitch") == 0)
            parameter.drives = ParameterModel::Drives::Pitch;
        else
            return false;
        return true;
    }

    // Attributes come first, then children. The distances are compared after both are read, so a
    // "mindistance" of 20000 alone is refused against the default maximum of 10000.
    bool Event(const XMLElement& element, EventModel& event) {
        if (!Count() || !Name(element, event.name) || !Text(element, "category", event.category) ||
            !Bool(element, "oneshot", event.oneShot) || !Bool(element, "headrelative", event.headRelative) ||
            !Float(element, "volume", event.volume, 0.0f, 1.0f) ||
            !Float(element, "pitch", event.pitch, 0.0f, kMaxLevel) ||
            !Int(element, "priority", event.priority, 0, 256) ||
            !Int(element, "maxplaybacks", event.maxPlaybacks, 1, kMaxPlaybacks) ||
            !Float(element, "mindistance", event.minDistance, 0.0f, 1e9f) ||
            !Float(element, "maxdistance", event.maxDistance, 0.0f, 1e9f) || event.maxDistance < event.minDistance ||
            !Int(element, "length", event.lengthMs, -1, kMaxLengthMs))
            return false;
        const char* mode = element.Attribute("mode");
        // An event without a mode stays 2D; other spellings than "2d" and "3d" are faults.
        if (mode != nullptr) {
            if (std::strcmp(mode, "3d") != 0 && std::strcmp(mode, "2d") != 0)
                return false;
            event.threeD = std::strcmp(mode, "3d") == 0;
        }
        std::set<std::string> parameters;
        std::set<std::string> properties;
        for (const XMLElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            // Tested before a child is added, and the three kinds share the limit: 200 sounds and
            // 56 parameters make 256, so one more child of any kind refuses the event.
            if (event.sounds.size() + event.parameters.size() + event.properties.size() >= kMaxDefinitionsPerEvent)
                return false;
            if (std::strcmp(child->Name(), "sound") == 0) {
                event.sounds.emplace_back();
                if (!Sound(*child, event.sounds.back()))
                    return false;
            } else if (std::strcmp(child->Name(), "parameter") == 0) {
                event.parameters.emplace_back();
                if (!Parameter(*child, event.parameters.back()) ||
                    !parameters.insert(event.parameters.back().name).second)
                    return false;
            } else if (std::strcmp(child->Name(), "property") == 0) {
                event.properties.emplace_back();
                // Parameters and properties must each have names of their own within the event;
                // sounds are not compared.
                if (!Name(*child, event.properties.back().name) ||
                    !Float(*child, "value", event.properties.back().value, -1e9f, 1e9f) ||
                    !properties.insert(event.properties.back().name).second)
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    static bool Reverb(const XMLElement& element, ReverbModel& reverb) {
        int preset = 0;
        // The range keeps the index within the preset table, and a missing preset means number 0.
        if (!Name(element, reverb.name) || !Int(element, "preset", preset, 0, kReverbPresetCount - 1))
            return false;
        // The preset is copied in first and the attributes then overwrite single fields, so a
        // reverb may give just "decaytime" and take the rest from its preset. Read the other way
        // round, the preset would wipe the attributes.
        reverb.properties = ReverbPreset(preset);
        FMOD_REVERB_PROPERTIES& p = reverb.properties;
        return Int(element, "room", p.Room, -10000, 0) && Int(element, "roomhf", p.RoomHF, -10000, 0) &&
               Float(element, "decaytime", p.DecayTime, 0.1f, 20.0f) &&
               Float(element, "decayhfratio", p.DecayHFRatio, 0.1f, 2.0f) &&
               Int(element, "reflections", p.Reflections, -10000, 1000) &&
               Float(element, "reflectionsdelay", p.ReflectionsDelay, 0.0f, 0.3f) &&
               Int(element, "reverb", p.Reverb, -10000, 2000) &&
               Float(element, "reverbdelay", p.ReverbDelay, 0.0f, 0.1f) &&
               Float(element, "diffusion", p.Diffusion, 0.0f, 100.0f) &&
               Float(element, "density", p.Density, 0.0f, 100.0f);
    }

    // Adds to the project's lists, so several music elements in one file add up.
    bool Music(const XMLElement& element, ProjectModel& project) {
        for (const XMLElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            if (!Count())
                return false;
            if (std::strcmp(child->Name(), "cue") == 0) {
                project.cues.emplace_back();
                CueModel& cue = project.cues.back();
                // Both calls read the same element, so the cue's name also becomes the name of its
                // sound.
                if (!Name(*child, cue.name) || !Sound(*child, cue.sound))
                    return false;
            } else if (std::strcmp(child->Name(), "parameter") == 0) {
                project.musicParameters.emplace_back();
                MusicParameterModel& parameter = project.musicParameters.back();
                // Repeated names pass here; AddProjectMusic later keeps the first parameter of a
                // name.
                if (!Name(*child, parameter.name) || !Float(*child, "value", parameter.value, -1e6f, 1e6f))
                    return false;
            } else {
                return false;
            }
        }
        return true;
    }

    // Every element made counts against the project's limit.
    bool Count() { return ++elements <= kMaxProjectEvents; }

    // Shared by categories, groups, events and music entries. The count rises before the
    // comparison, so exactly kMaxProjectEvents elements pass and the next one fails.
    size_t elements = 0;
};

}  // namespace

// Returns null on failure, with the reason in result, which must not be null. FMOD_ERR_FORMAT is
// set at the start, so the early returns need not set it; only a short read reports something
// else.
std::unique_ptr<ProjectModel> ReadProject(ByteSource& source, FMOD_RESULT* result) {
    *result = FMOD_ERR_FORMAT;
    const uint64_t size = source.Size();
    // The size is checked before the buffer is made, so an oversized source costs no memory.
    if (size == 0 || size > kMaxProjectBytes || !source.Seek(0))
        return nullptr;
    std::string text(static_cast<size_t>(size), '\0');
    if (source.Read(text.data(), text.size()) != text.size()) {
        *result = FMOD_ERR_FILE_EOF;
        return nullptr;
    }
    // An element of more attributes than a project needs would cost the parser seconds.
    if (!zubo::utils::FindXmlAttributeExcessLine(text).empty())
        return nullptr;
    // The document is local and goes away on return; the model keeps its own copies of the
    // strings, not pointers into the XML.
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr)
        return nullptr;
    auto project = std::make_unique<ProjectModel>();
    Reader reader;
    if (!reader.Read(*document.RootElement(), *project))
        return nullptr;
    *result = FMOD_OK;
    return project;
}

}  // namespace fmodstandin
