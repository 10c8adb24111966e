/*
 * Keeps named settings as child elements of one XML root, parsing the file on a get and saving it
 * again on a set. The typed getters and setters only convert to and from text; readText and store
 * do the work, both through findKey, which loads the file into a document owned by its caller. The
 * path and the single object are shared state prepared by getInstance, which findKey calls again
 * so that a missing file is recreated before it is read.
 */
#include "engine/mirel2d/mirel/platform/user_default.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/utils/xml_nesting.h"

namespace mirel2d {
namespace {

UserDefault* instance = nullptr;
std::string filePath;
bool filePathKnown = false;

const char* kRootName = "userDefaultRoot";

// The empty root matters: store adds a new key only under a root it has found.
bool createFile() {
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration());
    document.InsertEndChild(document.NewElement(kRootName));
    return document.SaveFile(filePath.c_str()) == tinyxml2::XML_SUCCESS;
}

// Parses the file into the document; the root and the key's first element, either may be null.
tinyxml2::XMLElement* findKey(tinyxml2::XMLDocument& document, const char* key, tinyxml2::XMLElement*& root) {
    // A null root tells store that nothing could be loaded; a null result with a root means only
    // that the key is absent.
    root = nullptr;
    if (UserDefault::getInstance() == nullptr) {
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string text = files != nullptr ? files->getStringFromFile(filePath) : std::string();
    if (text.empty()) {
        logWithLevel(0, "can not read xml file");
        return nullptr;
    }
    // Checked before parsing. Since root is still null here, store gives up and leaves the file as
    // it is.
    if (const std::string refused = zubo::utils::FindXmlAttributeExcessLine(text); !refused.empty()) {
        logWithLevel(0, "read xml file error: %s", refused.c_str());
        return nullptr;
    }
    document.Parse(text.data(), text.size());
    root = document.FirstChildElement();
    if (root == nullptr) {
        logWithLevel(0, "read root node error");
        return nullptr;
    }
    // Only direct children of the root are compared, and the first match wins, so a later
    // duplicate is neither read nor updated.
    for (tinyxml2::XMLElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (std::strcmp(element->Name(), key) == 0) {
            return element;
        }
    }
    return nullptr;
}

// An empty key fails at once, because its terminator cannot start a name. "9a" fails on the digit
// and "a b" on the space, while "a9" passes.
bool isElementName(const char* key) {
    if (!tinyxml2::XMLUtil::IsNameStartChar(static_cast<unsigned char>(key[0]))) {
        return false;
    }
    for (const char* c = key + 1; *c != 0; ++c) {
        if (!tinyxml2::XMLUtil::IsNameChar(static_cast<unsigned char>(*c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    // The path is fixed by the first successful call and survives destroyInstance.
    if (!filePathKnown) {
        FileUtils* files = FileUtils::getInstance();
        if (files == nullptr) {
            return nullptr;
        }
        filePath = files->getWritablePath() + "UserDefault.xml";
        filePathKnown = true;
    }
    // Tested on every call, so null can be returned even when the object already exists.
    if (!isXMLFileExist() && !createFile()) {
        return nullptr;
    }
    if (instance == nullptr) {
        instance = new UserDefault();
    }
    return instance;
}

void UserDefault::destroyInstance() {
    delete instance;
    instance = nullptr;
}

const std::string& UserDefault::getXMLFilePath() { return filePath; }

bool UserDefault::isXMLFileExist() {
    FILE* file = std::fopen(filePath.c_str(), "r");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

bool UserDefault::readText(const char* key, std::string& text) {
    if (key == nullptr) {
        return false;
    }
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = nullptr;
    tinyxml2::XMLElement* element = findKey(document, key, root);
    // An element without content counts as absent, so the getter falls back to its default.
    if (element == nullptr || element->FirstChild() == nullptr) {
        return false;
    }
    const char* value = element->FirstChild()->Value();
    // Copied out because the value belongs to the local document, which is destroyed on return.
    text = value != nullptr ? value : "";
    return true;
}

void UserDefault::store(const char* key, const std::string& text) {
    if (key == nullptr) {
        return;
    }
    if (!isElementName(key)) {
        logWithLevel(0, "UserDefault: refused the key \"%s\": it cannot name an XML element", key);
        return;
    }
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = nullptr;
    tinyxml2::XMLElement* element = findKey(document, key, root);
    if (element != nullptr) {
        // An existing element keeps its place and gets new text; one without a child needs a text
        // node first.
        if (tinyxml2::XMLNode* child = element->FirstChild()) {
            child->SetValue(text.c_str());
        } else {
            element->InsertEndChild(document.NewText(text.c_str()));
        }
    } else if (root != nullptr) {
        tinyxml2::XMLElement* added = document.NewElement(key);
        added->InsertEndChild(document.NewText(text.c_str()));
        root->InsertEndChild(added);
    } else {
        return;
    }
    document.SaveFile(filePath.c_str());
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string text;
    // Any stored text other than exactly "true" reads as false; the default serves only when no
    // text is found.
    return readText(key, text) ? text == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string text;
    // Text without a leading number gives 0, not the default, and "12px" gives 12.
    return readText(key, text) ? std::atoi(text.c_str()) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    std::string text;
    return readText(key, text) ? utils::atof(text.c_str()) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string text;
    return readText(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { store(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { store(key, formatText("%d", value)); }

void UserDefault::setFloatForKey(const char* key, float value) { setDoubleForKey(key, value); }

// "%f" keeps six decimals, so 0.12345678 is stored as 0.123457.
void UserDefault::setDoubleForKey(const char* key, double value) { store(key, formatText("%f", value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) { store(key, value); }

}  // namespace mirel2d
