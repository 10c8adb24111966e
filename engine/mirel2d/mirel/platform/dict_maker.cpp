/*
 * Builds a ValueMap or ValueVector from a property list while a SAX parser reports its elements.
 * run notes the wanted kind of root and starts the parser; startElement opens containers and
 * remembers which leaf is being read, textHandler collects the text, and endElement converts it
 * and stores the value. stateStack holds the kinds of the open containers, dictStack and
 * arrayStack point to the containers themselves, and currentKey names the slot a dictionary's next
 * value goes into.
 */
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/platform/property_list.h"

namespace mirel2d {

// A failed parse gives an empty map, even if entries were read before the failure.
ValueMap DictMaker::dictionaryWithFile(const std::string& fullPath) {
    return run(ResultKind::dictionary, &fullPath, nullptr, 0) ? std::move(rootDict) : ValueMap();
}

ValueMap DictMaker::dictionaryWithData(const char* bytes, int length) {
    return run(ResultKind::dictionary, nullptr, bytes, length) ? std::move(rootDict) : ValueMap();
}

ValueVector DictMaker::arrayWithFile(const std::string& fullPath) {
    return run(ResultKind::array, &fullPath, nullptr, 0) ? std::move(rootArray) : ValueVector();
}

// A path, when given, wins over the bytes. A zero or negative length fails before the cast to
// size_t could turn it into a huge one.
bool DictMaker::run(ResultKind kind, const std::string* fullPath, const char* bytes, int length) {
    resultKind = kind;
    SAXParser parser;
    parser.setDelegator(this);
    if (fullPath != nullptr) {
        return parser.parse(*fullPath);
    }
    return length > 0 && parser.parse(bytes, static_cast<size_t>(length));
}

void DictMaker::startElement(void*, const char* name, const char**) {
    if (std::strcmp(name, "dict") == 0) {
        state = State::dict;
        // Only the outermost container can be the root: one of the wanted kind further in is a
        // value of a root of the other kind, which is not read.
        if (stateStack.empty()) {
            if (resultKind == ResultKind::dictionary && rootDict.empty()) {
                currentDict = &rootDict;
            }
        } else {
            ValueMap* created = nullptr;
            // The child is created inside its parent at once and filled through the pointer. The
            // parent array takes no further element while the child is open, so no reallocation
            // moves the child meanwhile.
            if (stateStack.back() == State::array && currentArray != nullptr) {
                created = &currentArray->emplace_back(ValueMap()).asValueMap();
            } else if (stateStack.back() == State::dict && currentDict != nullptr) {
                Value& slot = (*currentDict)[currentKey];
                // A repeated key starts again from an empty map; the earlier value is lost.
                slot = ValueMap();
                created = &slot.asValueMap();
            }
            // Null when the parent is not being collected. Whatever lies inside is then dropped
            // too, because store and the nested starts test the pointer.
            currentDict = created;
        }
        // Pushed even for a container that is not collected, so that its end tag pops its own
        // entry and the depth stays right.
        stateStack.push_back(state);
        dictStack.push_back(currentDict);
    } else if (std::strcmp(name, "array") == 0) {
        state = State::array;
        if (stateStack.empty()) {
            if (resultKind == ResultKind::array && rootArray.empty()) {
                currentArray = &rootArray;
            }
        } else {
            ValueVector* created = nullptr;
            if (stateStack.back() == State::dict && currentDict != nullptr) {
                Value& slot = (*currentDict)[currentKey];
                slot = ValueVector();
                created = &slot.asValueVector();
            } else if (stateStack.back() == State::array && currentArray != nullptr) {
                created = &currentArray->emplace_back(ValueVector()).asValueVector();
            }
            currentArray = created;
        }
        stateStack.push_back(state);
        arrayStack.push_back(currentArray);
    } else if (std::strcmp(name, "key") == 0) {
        state = State::key;
    } else if (std::strcmp(name, "integer") == 0) {
        state = State::integer;
    } else if (std::strcmp(name, "real") == 0) {
        state = State::real;
    } else if (std::strcmp(name, "string") == 0) {
        state = State::string;
    } else {
        // Text inside any other element is ignored.
        state = State::none;
    }
}

void DictMaker::store(Value value, State enclosing) {
    if (enclosing == State::array && currentArray != nullptr) {
        currentArray->push_back(std::move(value));
    } else if (enclosing == State::dict && currentDict != nullptr) {
        (*currentDict)[currentKey] = std::move(value);
    }
}

void DictMaker::endElement(void*, const char* name) {
    // Taken before the pops below. For a leaf it is the container that receives the value.
    State enclosing = stateStack.empty() ? State::dict : stateStack.back();
    if (std::strcmp(name, "dict") == 0) {
        if (!stateStack.empty()) {
            stateStack.pop_back();
        }
        if (!dictStack.empty()) {
            dictStack.pop_back();
        }
        // In a dict holding an array of dicts, closing an inner dict makes the outer one current
        // again, while stateStack still says array, so the next value goes into the array.
        if (!dictStack.empty()) {
            currentDict = dictStack.back();
        }
    } else if (std::strcmp(name, "array") == 0) {
        if (!stateStack.empty()) {
            stateStack.pop_back();
        }
        if (!arrayStack.empty()) {
            arrayStack.pop_back();
        }
        if (!arrayStack.empty()) {
            currentArray = arrayStack.back();
        }
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        // These two carry their value in the element name, so the first letter decides.
        store(Value(name[0] == 't'), enclosing);
    } else if (std::strcmp(name, "string") == 0) {
        store(Value(currentText), enclosing);
        currentText.clear();
    } else if (std::strcmp(name, "integer") == 0) {
        // Text that does not begin with a number gives 0.
        store(Value(std::atoi(currentText.c_str())), enclosing);
        currentText.clear();
    } else if (std::strcmp(name, "real") == 0) {
        store(Value(utils::atof(currentText.c_str())), enclosing);
        currentText.clear();
    }
    state = State::none;
}

void DictMaker::textHandler(void*, const char* text, int length) {
    switch (state) {
        case State::key:
            currentKey.assign(text, static_cast<size_t>(length));
            break;
        case State::integer:
        case State::real:
        case State::string:
            // Appended, so that text arriving in several calls is joined; endElement empties it
            // after storing the value.
            currentText.append(text, static_cast<size_t>(length));
            break;
        default:
            break;
    }
}

}  // namespace mirel2d
