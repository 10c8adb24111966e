#include "engine/utils/zubo_config_item.h"

#include <cstdint>
#include <sstream>

#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/utils/zubo_config_item_registry.h"

namespace zubo::utils {

namespace {

std::string TextOrEmpty(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

// Each reader passes the current value as the getter's default, so text that does not
// convert leaves a bool as it was.
void ReadAttribute(IXmlDoc& document, const char* section, const char* key, bool& value) {
    document.GetAttrBool(section, key, &value, value);
}

void ReadAttribute(IXmlDoc& document, const char* section, const char* key, int32_t& value) {
    document.GetAttrInt(section, key, &value, value);
}

void ReadAttribute(IXmlDoc& document, const char* section, const char* key, float& value) {
    document.GetAttrFloat(section, key, &value, value);
}

// An empty attribute keeps the value: the document cannot set a text option to "".
// The whole attribute is read, however long.
void ReadAttribute(IXmlDoc& document, const char* section, const char* key, std::string& value) {
    std::string text;
    document.GetAttrString(section, key, &text, "");
    if (!text.empty()) {
        value = text;
    }
}

}  // namespace

template <typename T>
ZuboConfigItem<T>::ZuboConfigItem(const char* section, const char* key, const T& defaultValue, const char* doc)
    : found(false), value(defaultValue), section(TextOrEmpty(section)), key(TextOrEmpty(key)), doc(TextOrEmpty(doc)) {
    ZuboConfigItemRegistry::Instance().Register(this);
}

// Leaving the registry keeps it free of dangling entries when an option dies before exit.
template <typename T>
ZuboConfigItem<T>::~ZuboConfigItem() {
    ZuboConfigItemRegistry::Instance().Unregister(this);
}

template <typename T>
void ZuboConfigItem<T>::Load(const XmlDocHandle& config) {
    IXmlDoc* document = config.Get();
    found = document != nullptr && document->HasAttribute(section.c_str(), key.c_str());
    if (found) {
        ReadAttribute(*document, section.c_str(), key.c_str(), value);
    }
}

template <typename T>
void ZuboConfigItem<T>::Describe(std::vector<std::string>& out) {
    std::ostringstream valueText;
    valueText << value;
    out.push_back(section);
    out.push_back(key);
    out.push_back(valueText.str());
    out.push_back(doc);
}

template class ZuboConfigItem<bool>;
template class ZuboConfigItem<int>;
template class ZuboConfigItem<float>;
template class ZuboConfigItem<std::string>;

}  // namespace zubo::utils
