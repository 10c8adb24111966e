/*
 * Reads and edits XML through views, each made of a shared tree and one element in it. Loading or
 * parsing builds a fresh tree and stands the view on its root, while GetChild, GetNode and
 * AddChild hand out further views on the same tree. Getters and setters resolve a slash-separated
 * path from the view's element, then convert between its text or attributes and typed values. Each
 * view remembers its last child position and the tree keeps an index of child names; both count as
 * stale once the tree's edit count moves, so adding, removing or renaming elements has to be
 * followed by MarkEdited.
 */
#include "engine/utils/tiny_xml_doc.h"

#include <sys/stat.h>

#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tinyxml.h>

#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"
#include "engine/utils/xml_nesting.h"
#include "engine/utils/xml_text_values.h"

namespace zubo::utils {

// Held by shared pointer from its views, so the document and its elements live until the last view
// lets go.
struct TinyXmlTree {
    TiXmlDocument document;
    // Text and attribute changes leave this count alone, because the caches hold only elements,
    // their order and their names.
    uint64_t edits = 0;
    // The first child of each name, for parents whose children a path piece would otherwise walk
    // one by one; made on first use and dropped by any edit (the names are the tree's own).
    std::unordered_map<const TiXmlElement*, std::unordered_map<std::string_view, TiXmlElement*>> namedChildren;
    // The edit count for which namedChildren was filled.
    uint64_t namedChildrenEdits = 0;
};

namespace {

std::unique_ptr<TiXmlPrinter> MakePrinter() {
    auto printer = std::make_unique<TiXmlPrinter>();
    printer->SetIndent("\t");
    printer->SetLineBreak("\r\n");
    return printer;
}

bool IsNameStart(unsigned char c) {
    // Bytes from 0x80 up are accepted so that UTF-8 letters pass; the unsigned type keeps them
    // from comparing as negative.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

// Names the printer writes as they are, so only names that read back as XML are stored.
bool IsXmlName(const char* name) {
    // An empty name fails here too, since its terminating zero is no name start. "a-1" passes,
    // "1a" does not.
    if (name == nullptr || !IsNameStart(static_cast<unsigned char>(name[0]))) {
        return false;
    }
    for (const char* p = name + 1; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// Gives null both for a missing element and for one that does not begin with text, so callers need
// no check of their own before handing the result to a reader.
const char* ElementText(const TiXmlElement* element) { return element != nullptr ? element->GetText() : nullptr; }

const char* AttributeText(const TiXmlElement* element, const char* name) {
    return element != nullptr && name != nullptr ? element->Attribute(name) : nullptr;
}

// Replaces the text an element already has; TinyXML's getters read only a leading text node.
bool ReplaceText(TiXmlElement* element, const char* text) {
    if (element == nullptr || text == nullptr) {
        return false;
    }
    // An element without leading text is refused rather than given some: <a>1</a> can be set, <a/>
    // cannot.
    TiXmlNode* first = element->FirstChild();
    if (first == nullptr || first->ToText() == nullptr) {
        return false;
    }
    // The text node stays in place and just its value changes, so child cursors and name indexes
    // remain valid.
    first->SetValue(text);
    return true;
}

// Unlike ReplaceText, this creates what is missing: an absent attribute is added, a present one
// overwritten.
bool StoreAttribute(TiXmlElement* element, const char* name, const char* text) {
    if (element == nullptr || !IsXmlName(name) || text == nullptr) {
        return false;
    }
    element->SetAttribute(name, text);
    return true;
}

// Children a path piece compares one by one before it asks the tree's index.
constexpr int kChildrenScannedByName = 16;

TiXmlElement* IndexedChild(TinyXmlTree& tree, TiXmlElement* parent, std::string_view name) {
    // One edit anywhere drops the index of every parent, as the keys are views into element names
    // that the edit may have changed or freed.
    if (tree.namedChildrenEdits != tree.edits) {
        tree.namedChildren.clear();
        tree.namedChildrenEdits = tree.edits;
    }
    // The entry is filled only when it is new; later lookups for this parent go straight to the
    // find below.
    auto [index, made] = tree.namedChildren.try_emplace(parent);
    if (made) {
        for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
            // try_emplace keeps the earlier entry, so among children of the same name the first
            // one wins, just as in a plain scan.
            index->second.try_emplace(child->ValueStr(), child);
        }
    }
    const auto found = index->second.find(name);
    return found == index->second.end() ? nullptr : found->second;
}

// A text nested past the parser's depth is refused before the parser recurses into it, and one
// with an element of too many attributes before the parser compares them all with one another.
bool RefuseCrowdedText(std::string_view text) {
    const XmlNestingExcess excess = FindXmlNestingExcess(text);
    if (!excess.found) {
        return false;
    }
    common::LogError("TinyXml parse error : %s row %d col %d", XmlExcessMessage(excess), excess.row, excess.column);
    return true;
}

// Shared answer of the float array getters: the call fails, and a caller who asked for the count
// gets 0.
bool NoFloatArray(uint32_t* count) {
    if (count != nullptr) {
        *count = 0;
    }
    return false;
}

bool FileExists(const std::string& systemPath) {
    struct stat info {};
    // Directories are turned away here because on Linux fopen can open one for reading and fail
    // only at the first read.
    return ::stat(systemPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// A new view stands on nothing, so path lookups give null until a document is loaded, parsed or
// made.
TinyXmlDoc::TinyXmlDoc() : IXmlDoc(false), printer(MakePrinter()) {}

// The node may be null, as when GetChild is given an index out of range; the view then still holds
// the tree.
TinyXmlDoc::TinyXmlDoc(std::shared_ptr<TinyXmlTree> tree, TiXmlElement* node)
    : IXmlDoc(false), tree(std::move(tree)), node(node), printer(MakePrinter()) {}

TinyXmlDoc::~TinyXmlDoc() = default;

// Fits only views made with new, such as those from GetChild, GetNode and AddChild, which the
// caller has to release.
void TinyXmlDoc::Release() { delete this; }

void TinyXmlDoc::Clear() {
    if (node != nullptr) {
        // Removes the children, text included, but keeps the element's own name and attributes.
        // Views standing on elements below must not be used afterwards.
        node->Clear();
        MarkEdited();
    }
}

// The remembered position holds for one parent and one state of the tree; a different parent or
// any counted edit, even one made through another view, voids it.
bool TinyXmlDoc::CursorValidFor(const TiXmlElement* parent) const {
    return tree != nullptr && cursor.parent == parent && cursor.treeEdits == tree->edits;
}

// Counts element children only, so text and comments between them do not shift the index. The
// cursor makes a loop over rising indexes cheap: after index 5, asking for 6 takes one step, while
// asking for 3 starts again at the first child.
TiXmlElement* TinyXmlDoc::ChildAt(TiXmlElement* parent, int index) const {
    if (parent == nullptr || index < 0) {
        return nullptr;
    }
    if (!CursorValidFor(parent)) {
        // A parent that is not null belongs to a tree, so tree can be read here without a check.
        cursor = ChildCursor{parent, tree->edits};
    }
    int at = 0;
    TiXmlElement* child = parent->FirstChildElement();
    if (cursor.child != nullptr && cursor.index <= index) {
        at = cursor.index;
        child = cursor.child;
    }
    for (; child != nullptr && at < index; ++at) {
        child = child->NextSiblingElement();
    }
    // An index past the end leaves the cursor at its last good child, ready for the next call.
    if (child != nullptr) {
        cursor.index = at;
        cursor.child = child;
    }
    return child;
}

int TinyXmlDoc::CountChildren(const TiXmlElement* parent) const {
    if (parent == nullptr) {
        return 0;
    }
    if (!CursorValidFor(parent)) {
        cursor = ChildCursor{parent, tree->edits};
    }
    // A negative count means not counted yet. Keeping the result spares a caller who asks for the
    // count on every turn of a loop from a full walk each time.
    if (cursor.count < 0) {
        int count = 0;
        for (const TiXmlElement* c = parent->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            ++count;
        }
        cursor.count = count;
    }
    return cursor.count;
}

bool TinyXmlDoc::RenameElement(TiXmlElement* element, const char* name) {
    if (element == nullptr || !IsXmlName(name)) {
        return false;
    }
    element->SetValue(name);
    // The name indexes hold the old name.
    MarkEdited();
    return true;
}

// Bumping one number is enough to void the cursors of all views on this tree, since each compares
// its own copy before use.
void TinyXmlDoc::MarkEdited() {
    if (tree != nullptr) {
        ++tree->edits;
    }
}

// Other views keep the tree they had; only this one moves. Null leaves the view on nothing.
void TinyXmlDoc::StandOn(std::shared_ptr<TinyXmlTree> newTree) {
    tree = std::move(newTree);
    node = tree != nullptr ? tree->document.RootElement() : nullptr;
    // Has to be cleared by hand: a new tree also starts at 0 edits, and its elements may reuse old
    // addresses, so the validity check alone could accept the old position.
    cursor = {};
}

// From the view's element, "a/b" takes the first child named a, then the first child of that named
// b. It does not go back to try a second a when the first has no b. A null or empty path gives the
// view's own element.
TiXmlElement* TinyXmlDoc::Resolve(const char* path) const {
    TiXmlElement* element = node;
    if (element == nullptr || path == nullptr) {
        return element;
    }
    std::string_view rest(path);
    while (!rest.empty() && element != nullptr) {
        const size_t slash = rest.find('/');
        // Without a slash, substr takes all that is left, and the break below ends the walk after
        // that piece.
        const std::string_view piece = rest.substr(0, slash);
        element = FirstChildNamed(element, piece);
        if (slash == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(slash + 1);
        // A trailing "/" leaves an empty last piece, which names no element.
        if (rest.empty()) {
            element = nullptr;
        }
    }
    return element;
}

TiXmlElement* TinyXmlDoc::FirstChildNamed(TiXmlElement* parent, std::string_view name) const {
    int scanned = 0;
    for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (child->ValueStr() == name) {
            return child;
        }
        // The index is asked only when more children follow the sixteenth, so a parent with 16 or
        // fewer never pays for a map. The names already compared are in the index too, but none of
        // them matched.
        if (++scanned == kChildrenScannedByName && child->NextSiblingElement() != nullptr) {
            return IndexedChild(*tree, parent, name);
        }
    }
    return nullptr;
}

// The path names the parent and the index picks among its children, so an empty path addresses the
// children of the view's own element.
TiXmlElement* TinyXmlDoc::ResolveChild(const char* path, int index) const { return ChildAt(Resolve(path), index); }

// Null means that the path found no parent, which is why this resolves in two steps instead of
// calling ResolveChild.
IXmlDoc* TinyXmlDoc::GetChild(const char* path, int index) {
    TiXmlElement* parent = Resolve(path);
    if (parent == nullptr) {
        return nullptr;
    }
    // An index out of range gives a view on nothing rather than null.
    return new TinyXmlDoc(tree, ChildAt(parent, index));
}

// Unlike GetChild, a path that finds nothing gives null, not an empty view.
IXmlDoc* TinyXmlDoc::GetNode(const char* path) {
    TiXmlElement* element = Resolve(path);
    return element != nullptr ? new TinyXmlDoc(tree, element) : nullptr;
}

bool TinyXmlDoc::Adopt(std::shared_ptr<TinyXmlTree> parsed) {
    TiXmlDocument& document = parsed->document;
    // TinyXML can accept a text with no element in it, such as a lone comment. Setting the error
    // here sends that case down the same path as a failed parse.
    if (!document.Error() && document.RootElement() == nullptr) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
    }
    if (document.Error()) {
        common::LogError("TinyXml parse error : %s row %d col %d", document.ErrorDesc(), document.ErrorRow(),
                         document.ErrorCol());
        // A failed parse also drops the document this view held before, so nothing old is read by
        // mistake as the new content.
        StandOn(nullptr);
        return false;
    }
    StandOn(std::move(parsed));
    return true;
}

// A null name or a file that is missing or cannot be opened returns early and keeps the current
// document; a refused or unparsable text drops it.
bool TinyXmlDoc::LoadFile(const char* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    const std::string systemPath = common::ToSystemPath(fileName);
    if (!FileExists(systemPath)) {
        return false;
    }
    FILE* file = std::fopen(systemPath.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // Read once for the nesting check; the parser reads it again, turning its line ends as it does.
    std::string text;
    char chunk[16384];
    for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) {
        text.append(chunk, got);
    }
    if (RefuseCrowdedText(text)) {
        std::fclose(file);
        StandOn(nullptr);
        return false;
    }
    // The check has read to the end, so the file goes back to its start before the parser takes
    // over.
    std::rewind(file);
    auto parsed = std::make_shared<TinyXmlTree>();
    // TinyXML keeps the file name as the document's value, and loading from an open file does not
    // set it.
    parsed->document.SetValue(systemPath);
    parsed->document.LoadFile(file, TIXML_DEFAULT_ENCODING);
    std::fclose(file);
    return Adopt(std::move(parsed));
}

bool TinyXmlDoc::Parse(const void* data, size_t length) {
    if (data == nullptr) {
        return false;
    }
    // The copy adds the terminating zero the parser needs.
    const std::string text(static_cast<const char*>(data), length);
    // The text goes on as a C string, so a zero byte inside the data ends it there.
    return ParseText(text.c_str());
}

bool TinyXmlDoc::ParseText(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // Runs before the new tree exists and before the parser sees a single character.
    if (RefuseCrowdedText(text)) {
        StandOn(nullptr);
        return false;
    }
    auto parsed = std::make_shared<TinyXmlTree>();
    parsed->document.Parse(text, nullptr, TIXML_DEFAULT_ENCODING);
    return Adopt(std::move(parsed));
}

// A null or empty name makes a document without a root; the view then has no element, and AddChild
// gives null. An invalid name fails and leaves the current document in place.
bool TinyXmlDoc::NewDocument(const char* rootName) {
    if (rootName != nullptr && rootName[0] != '\0' && !IsXmlName(rootName)) {
        return false;
    }
    auto fresh = std::make_shared<TinyXmlTree>();
    if (rootName != nullptr && rootName[0] != '\0') {
        // The document takes ownership of the linked element and frees it with the tree.
        fresh->document.LinkEndChild(new TiXmlElement(rootName));
    }
    StandOn(std::move(fresh));
    return true;
}

// Prints the whole document, whichever element the view stands on.
void TinyXmlDoc::PrintTree() {
    // TinyXML's printer appends to the text it already holds, so printing twice into one would
    // double the output.
    printer = MakePrinter();
    if (tree != nullptr) {
        tree->document.Accept(printer.get());
    }
}

bool TinyXmlDoc::SaveFile(const char* fileName) {
    // A view without a document would only empty the file.
    if (fileName == nullptr || tree == nullptr) {
        return false;
    }
    const std::string systemPath = common::ToSystemPath(common::MakeBackslashPath(fileName));
    // Binary mode writes the printer's line breaks unchanged. Opening already empties an existing
    // file, so a write that fails later does not bring the old content back.
    FILE* file = std::fopen(systemPath.c_str(), "wb");
    if (file == nullptr) {
        common::LogError("TinyXml: cannot open %s for writing", systemPath.c_str());
        return false;
    }
    PrintTree();
    const size_t size = printer->Size();
    const bool written = std::fwrite(printer->CStr(), 1, size, file) == size;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // fwrite reported success. The file is closed whether or not the write worked.
    const bool closed = std::fclose(file) == 0;
    // Frees the printed text, and with it any pointer an earlier ToText returned.
    printer = MakePrinter();
    if (!written || !closed) {
        common::LogError("TinyXml: cannot write %s", systemPath.c_str());
        return false;
    }
    return true;
}

// The pointer belongs to this view's printer and holds until the next ToText or SaveFile on the
// view, or its release.
const char* TinyXmlDoc::ToText() {
    PrintTree();
    return printer->CStr();
}

bool TinyXmlDoc::GetName(char* out, size_t size, const char* defaultValue) {
    return ReadStringText(node != nullptr ? node->Value() : nullptr, out, size, defaultValue);
}

bool TinyXmlDoc::GetFloatArray(const char*, float*, uint32_t, uint32_t* count) { return NoFloatArray(count); }

// The typed getters below share this shape: find the element, take its leading text or an
// attribute, and let the reader convert it. A path that finds nothing reaches the reader as null
// text.
bool TinyXmlDoc::GetBool(const char* path, bool* out, bool defaultValue) {
    return ReadBoolText(ElementText(Resolve(path)), out, defaultValue);
}

bool TinyXmlDoc::GetFloat(const char* path, float* out, float defaultValue) {
    return ReadFloatText(ElementText(Resolve(path)), out, defaultValue);
}

bool TinyXmlDoc::GetInt(const char* path, int32_t* out, int32_t defaultValue) {
    return ReadIntText(ElementText(Resolve(path)), out, defaultValue);
}

bool TinyXmlDoc::GetString(const char* path, char* out, size_t size, const char* defaultValue) {
    return ReadStringText(ElementText(Resolve(path)), out, size, defaultValue);
}

bool TinyXmlDoc::GetString(const char* path, std::string* out, const char* defaultValue) {
    return ReadStringText(ElementText(Resolve(path)), out, defaultValue);
}

bool TinyXmlDoc::GetAttrFloatArray(const char*, const char*, float*, uint32_t, uint32_t* count) {
    return NoFloatArray(count);
}

bool TinyXmlDoc::GetAttrByIndex(int index, char* out, size_t size, const char* defaultValue) {
    // A negative index starts at null and so ends like one past the last attribute. Index 2 takes
    // two steps, to the third attribute in document order.
    const TiXmlAttribute* attribute = node != nullptr && index >= 0 ? node->FirstAttribute() : nullptr;
    for (; attribute != nullptr && index > 0; --index) {
        attribute = attribute->Next();
    }
    return ReadStringText(attribute != nullptr ? attribute->Value() : nullptr, out, size, defaultValue);
}

bool TinyXmlDoc::GetAttrNameByIndex(int index, std::string* out, const char* defaultValue) {
    const TiXmlAttribute* attribute = node != nullptr && index >= 0 ? node->FirstAttribute() : nullptr;
    for (; attribute != nullptr && index > 0; --index) {
        attribute = attribute->Next();
    }
    return ReadStringText(attribute != nullptr ? attribute->Name() : nullptr, out, defaultValue);
}

bool TinyXmlDoc::GetAttrBool(const char* path, const char* name, bool* out, bool defaultValue) {
    return ReadBoolText(AttributeText(Resolve(path), name), out, defaultValue);
}

bool TinyXmlDoc::GetAttrFloat(const char* path, const char* name, float* out, float defaultValue) {
    return ReadFloatText(AttributeText(Resolve(path), name), out, defaultValue);
}

bool TinyXmlDoc::GetAttrUInt(const char* path, const char* name, uint32_t* out, uint32_t defaultValue) {
    return ReadUIntText(AttributeText(Resolve(path), name), out, defaultValue);
}

bool TinyXmlDoc::GetAttrInt(const char* path, const char* name, int32_t* out, int32_t defaultValue) {
    return ReadIntText(AttributeText(Resolve(path), name), out, defaultValue);
}

bool TinyXmlDoc::GetAttrString(const char* path, const char* name, char* out, size_t size, const char* defaultValue) {
    return ReadStringText(AttributeText(Resolve(path), name), out, size, defaultValue);
}

bool TinyXmlDoc::GetAttrString(const char* path, const char* name, std::string* out, const char* defaultValue) {
    return ReadStringText(AttributeText(Resolve(path), name), out, defaultValue);
}

int TinyXmlDoc::GetAttrCount() {
    int count = 0;
    for (const TiXmlAttribute* a = node != nullptr ? node->FirstAttribute() : nullptr; a != nullptr; a = a->Next()) {
        ++count;
    }
    return count;
}

int TinyXmlDoc::GetChildCount(const char* path) { return CountChildren(Resolve(path)); }

bool TinyXmlDoc::GetChildName(const char* path, int index, char* out, size_t size, const char* defaultValue) {
    // A missing parent and an index out of range both end as null here and are not told apart.
    const TiXmlElement* child = ResolveChild(path, index);
    return ReadStringText(child != nullptr ? child->Value() : nullptr, out, size, defaultValue);
}

bool TinyXmlDoc::GetChildName(const char* path, int index, std::string* out, const char* defaultValue) {
    const TiXmlElement* child = ResolveChild(path, index);
    return ReadStringText(child != nullptr ? child->Value() : nullptr, out, defaultValue);
}

bool TinyXmlDoc::GetChildFloatArray(const char*, int, float*, uint32_t, uint32_t* count) { return NoFloatArray(count); }

bool TinyXmlDoc::GetChildBool(const char* path, int index, bool* out, bool defaultValue) {
    return ReadBoolText(ElementText(ResolveChild(path, index)), out, defaultValue);
}

bool TinyXmlDoc::GetChildFloat(const char* path, int index, float* out, float defaultValue) {
    return ReadFloatText(ElementText(ResolveChild(path, index)), out, defaultValue);
}

bool TinyXmlDoc::GetChildInt(const char* path, int index, int32_t* out, int32_t defaultValue) {
    return ReadIntText(ElementText(ResolveChild(path, index)), out, defaultValue);
}

bool TinyXmlDoc::GetChildString(const char* path, int index, char* out, size_t size, const char* defaultValue) {
    return ReadStringText(ElementText(ResolveChild(path, index)), out, size, defaultValue);
}

bool TinyXmlDoc::GetChildAttrFloatArray(const char*, int, const char*, float*, uint32_t, uint32_t* count) {
    return NoFloatArray(count);
}

bool TinyXmlDoc::GetChildAttrBool(const char* path, int index, const char* name, bool* out, bool defaultValue) {
    return ReadBoolText(AttributeText(ResolveChild(path, index), name), out, defaultValue);
}

bool TinyXmlDoc::GetChildAttrFloat(const char* path, int index, const char* name, float* out, float defaultValue) {
    return ReadFloatText(AttributeText(ResolveChild(path, index), name), out, defaultValue);
}

bool TinyXmlDoc::GetChildAttrInt(const char* path, int index, const char* name, int32_t* out, int32_t defaultValue) {
    return ReadIntText(AttributeText(ResolveChild(path, index), name), out, defaultValue);
}

bool TinyXmlDoc::GetChildAttrString(const char* path, int index, const char* name, char* out, size_t size,
                                    const char* defaultValue) {
    return ReadStringText(AttributeText(ResolveChild(path, index), name), out, size, defaultValue);
}

bool TinyXmlDoc::GetChildAttrString(const char* path, int index, const char* name, std::string* out,
                                    const char* defaultValue) {
    return ReadStringText(AttributeText(ResolveChild(path, index), name), out, defaultValue);
}

bool TinyXmlDoc::SetName(const char* name) { return RenameElement(node, name); }

bool TinyXmlDoc::SetBool(const char* path, const bool* value) {
    // The formatted string is a temporary that lives until the call returns, which is long enough
    // because TinyXML copies the text.
    return value != nullptr && ReplaceText(Resolve(path), FormatBoolText(*value).c_str());
}

bool TinyXmlDoc::SetFloat(const char* path, const float* value) {
    return value != nullptr && ReplaceText(Resolve(path), FormatFloatText(*value).c_str());
}

bool TinyXmlDoc::SetInt(const char* path, const int32_t* value) {
    return value != nullptr && ReplaceText(Resolve(path), FormatIntText(*value).c_str());
}

bool TinyXmlDoc::SetString(const char* path, const char* text) { return ReplaceText(Resolve(path), text); }

// An attribute need not exist beforehand, whereas SetBool needs an element that already has text.
bool TinyXmlDoc::SetAttrBool(const char* path, const char* name, const bool* value) {
    return value != nullptr && StoreAttribute(Resolve(path), name, FormatBoolText(*value).c_str());
}

bool TinyXmlDoc::SetAttrFloat(const char* path, const char* name, const float* value) {
    return value != nullptr && StoreAttribute(Resolve(path), name, FormatFloatText(*value).c_str());
}

bool TinyXmlDoc::SetAttrUInt(const char* path, const char* name, const uint32_t* value) {
    return value != nullptr && StoreAttribute(Resolve(path), name, FormatUIntText(*value).c_str());
}

bool TinyXmlDoc::SetAttrInt(const char* path, const char* name, const int32_t* value) {
    return value != nullptr && StoreAttribute(Resolve(path), name, FormatIntText(*value).c_str());
}

bool TinyXmlDoc::SetAttrString(const char* path, const char* name, const char* text) {
    return StoreAttribute(Resolve(path), name, text);
}

bool TinyXmlDoc::SetChildName(const char* path, int index, const char* name) {
    return RenameElement(ResolveChild(path, index), name);
}

bool TinyXmlDoc::SetChildBool(const char* path, int index, const bool* value) {
    return value != nullptr && ReplaceText(ResolveChild(path, index), FormatBoolText(*value).c_str());
}

bool TinyXmlDoc::SetChildFloat(const char* path, int index, const float* value) {
    return value != nullptr && ReplaceText(ResolveChild(path, index), FormatFloatText(*value).c_str());
}

bool TinyXmlDoc::SetChildInt(const char* path, int index, const int32_t* value) {
    return value != nullptr && ReplaceText(ResolveChild(path, index), FormatIntText(*value).c_str());
}

bool TinyXmlDoc::SetChildString(const char* path, int index, const char* text) {
    return ReplaceText(ResolveChild(path, index), text);
}

bool TinyXmlDoc::SetChildAttrBool(const char* path, int index, const char* name, const bool* value) {
    return value != nullptr && StoreAttribute(ResolveChild(path, index), name, FormatBoolText(*value).c_str());
}

bool TinyXmlDoc::SetChildAttrFloat(const char* path, int index, const char* name, const float* value) {
    return value != nullptr && StoreAttribute(ResolveChild(path, index), name, FormatFloatText(*value).c_str());
}

bool TinyXmlDoc::SetChildAttrInt(const char* path, int index, const char* name, const int32_t* value) {
    return value != nullptr && StoreAttribute(ResolveChild(path, index), name, FormatIntText(*value).c_str());
}

bool TinyXmlDoc::SetChildAttrString(const char* path, int index, const char* name, const char* text) {
    return StoreAttribute(ResolveChild(path, index), name, text);
}

IXmlDoc* TinyXmlDoc::AddChild(const char* name) {
    if (node == nullptr || !IsXmlName(name)) {
        return nullptr;
    }
    auto* child = new TiXmlElement(name);
    // The tree owns the element from here on; the caller owns only the view returned below.
    node->LinkEndChild(child);
    // Without this, a cached child count would stay one short and a name index would miss the new
    // child.
    MarkEdited();
    return new TinyXmlDoc(tree, child);
}

bool TinyXmlDoc::HasAttribute(const char* path, const char* name) {
    // An attribute with an empty value still counts as present, since only a missing one gives
    // null.
    return AttributeText(Resolve(path), name) != nullptr;
}

bool TinyXmlDoc::HasChildAttribute(const char* path, int index, const char* name) {
    return AttributeText(ResolveChild(path, index), name) != nullptr;
}

bool TinyXmlDoc::RemoveNode(const char* path) {
    TiXmlElement* target = Resolve(path);
    // The view's own element is not below itself.
    if (target == nullptr || target == node) {
        return false;
    }
    // The element is deleted with everything below it, so views standing there must not be used
    // again.
    const bool removed = target->Parent()->RemoveChild(target);
    MarkEdited();
    return removed;
}

bool TinyXmlDoc::AppendCopies(IXmlDoc* other, bool onlyIntoEmpty) {
    // The binary check has to come before the cast below, which holds only for a document of this
    // class.
    if (other == nullptr || other->IsBinary() || node == nullptr) {
        return false;
    }
    const TiXmlElement* source = static_cast<TinyXmlDoc*>(other)->node;
    // Text and comments count as children here as well, so an element holding just text is not
    // empty.
    if (source == nullptr || (onlyIntoEmpty && !node->NoChildren())) {
        return false;
    }
    // Copies are taken before any is linked, so copying an element into itself ends.
    std::vector<TiXmlNode*> copies;
    // Walks all nodes, not only elements, so text and comments are copied along with their order.
    for (const TiXmlNode* child = source->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (TiXmlNode* copy = child->Clone()) {
            copies.push_back(copy);
        }
    }
    for (TiXmlNode* copy : copies) {
        // Linking hands each clone to this tree; the source keeps its own nodes, and the two
        // documents stay independent.
        node->LinkEndChild(copy);
    }
    MarkEdited();
    return true;
}

// Fails when this element already has content, where AppendChildrenFrom adds after it.
bool TinyXmlDoc::CopyChildrenFrom(IXmlDoc* other) { return AppendCopies(other, true); }

bool TinyXmlDoc::AppendChildrenFrom(IXmlDoc* other) { return AppendCopies(other, false); }

// Compares attributes pair by pair in document order, so a="1" b="2" and b="2" a="1" count as
// different. A null or binary document gives false.
bool TinyXmlDoc::AttributesDiffer(IXmlDoc* other) {
    if (other == nullptr || other->IsBinary()) {
        return false;
    }
    const TiXmlElement* theirs = static_cast<TinyXmlDoc*>(other)->node;
    const TiXmlAttribute* a = node != nullptr ? node->FirstAttribute() : nullptr;
    const TiXmlAttribute* b = theirs != nullptr ? theirs->FirstAttribute() : nullptr;
    for (; a != nullptr && b != nullptr; a = a->Next(), b = b->Next()) {
        if (a->NameTStr() != b->NameTStr() || a->ValueStr() != b->ValueStr()) {
            return true;
        }
    }
    // One list running out before the other means the counts differ; two views without an element
    // have no attributes and are equal.
    return a != nullptr || b != nullptr;
}

}  // namespace zubo::utils
