#pragma once

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/value.h"
#include "engine/mirel2d/mirel/platform/sax_parser.h"

namespace mirel2d {

// Builds values from a property list's events. One maker serves one read.
class DictMaker final : public SAXDelegator {
public:
    ValueMap dictionaryWithFile(const std::string& fullPath);
    ValueMap dictionaryWithData(const char* bytes, int length);
    ValueVector arrayWithFile(const std::string& fullPath);

    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void textHandler(void* context, const char* text, int length) override;

private:
    enum class ResultKind { none, dictionary, array };
    enum class State { none, key, dict, integer, real, string, array };

    bool run(ResultKind kind, const std::string* fullPath, const char* bytes, int length);
    void store(Value value, State enclosing);

    ResultKind resultKind = ResultKind::none;
    ValueMap rootDict;
    ValueVector rootArray;
    std::string currentKey;
    std::string currentText;
    State state = State::none;
    // Null where the document has not opened a container of that kind: values there are dropped.
    ValueMap* currentDict = nullptr;
    ValueVector* currentArray = nullptr;
    std::vector<ValueMap*> dictStack;
    std::vector<ValueVector*> arrayStack;
    std::vector<State> stateStack;
};

// Writes the map as an XML property list; false when the file cannot be written.
bool writePropertyList(const ValueMap& dictionary, const std::string& fullPath);

}  // namespace mirel2d
