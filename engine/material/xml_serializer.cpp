/*
 * Reads and writes an XML document through a cursor that moves between elements. Opening or
 * creating a document puts the cursor at document level, above the root, where the root counts as
 * the only child and there are no attributes. Entering a child saves the cursor on a stack and
 * LeaveChild restores it, so each enter call, even a failed one, needs one LeaveChild. Values
 * travel as attribute text, which serializer_values formats and parses.
 */
#include "engine/material/xml_serializer.h"

#include <cstring>

#include "engine/material/serializer_values.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::render {
namespace {

// Root names longer than this cannot be matched by name.
constexpr size_t kRootNameSize = 1024;

// Cuts the text to fit and ends it with a null: "hello" with an outSize of 4 gives "hel". A null
// buffer or a size of 0 is left alone; without that check outSize - 1 would wrap around.
void CopyBounded(const std::string& text, char* out, uint32_t outSize) {
    if (out == nullptr || outSize == 0) {
        return;
    }
    const size_t length = std::min<size_t>(text.size(), outSize - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

}  // namespace

// Views are given back through their own Release, not deleted, so a node from GetNode or GetChild
// should be wrapped in a View at once.
void XmlSerializer::ViewReleaser::operator()(utils::IXmlDoc* view) const { view->Release(); }

XmlSerializer::XmlSerializer() = default;

XmlSerializer::~XmlSerializer() { XmlSerializer::Close(); }

// Returns true so that the opening methods can chain it after a successful load. They call Close
// first, so no saved cursor refers to the former document, and a failed load leaves the serializer
// closed.
bool XmlSerializer::Adopt(std::unique_ptr<utils::XmlDocHandle> loaded) {
    document = std::move(loaded);
    cursor.reset();
    OnDocumentChanged();
    return true;
}

bool XmlSerializer::NewDocument(const char* rootName) {
    Close();
    auto made = std::make_unique<utils::XmlDocHandle>();
    return made->NewDocument(rootName) && Adopt(std::move(made));
}

bool XmlSerializer::Open(const void* data, uint32_t size) {
    Close();
    auto loaded = std::make_unique<utils::XmlDocHandle>();
    return data != nullptr && loaded->LoadBuffer(data, size) && Adopt(std::move(loaded));
}

bool XmlSerializer::OpenFile(const char* path) {
    Close();
    auto loaded = std::make_unique<utils::XmlDocHandle>();
    return loaded->LoadFile(path) && Adopt(std::move(loaded));
}

// Gives 0 on success and -1 both when there is no document and when the write fails.
int32_t XmlSerializer::Save(const char* path) {
    return document != nullptr && document->Get() != nullptr && document->Get()->SaveFile(path) ? 0 : -1;
}

// The views go before the document they look into.
void XmlSerializer::Close() {
    savedCursors.clear();
    cursor.reset();
    document.reset();
}

// The printed text is kept in a member that the next print overwrites. Without a document it is
// emptied, so older output does not linger.
const std::string* XmlSerializer::PrintDocument() {
    const char* printed = document != nullptr && document->Get() != nullptr ? document->Get()->ToText() : nullptr;
    if (printed == nullptr) {
        text.clear();
        return nullptr;
    }
    text = printed;
    return &text;
}

uint32_t XmlSerializer::GetDataSize() {
    const std::string* printed = PrintDocument();
    return printed != nullptr ? static_cast<uint32_t>(printed->size()) : 0;
}

// The pointer leads into the kept text, and a later GetData or GetDataSize prints again and may
// invalidate it. With nothing to print it is an empty string, not null.
const void* XmlSerializer::GetData() {
    PrintDocument();
    return text.c_str();
}

// Only the result of GetName matters here; the name itself is not used.
bool XmlSerializer::HasRoot() const {
    char name[1];
    return document != nullptr && document->Get() != nullptr && document->Get()->GetName(name, sizeof(name), "");
}

std::string XmlSerializer::RootName() const {
    char name[kRootNameSize];
    if (!HasRoot() || !document->Get()->GetName(name, sizeof(name), "")) {
        return {};
    }
    return name;
}

uint32_t XmlSerializer::GetChildCount() {
    if (AtDocumentLevel()) {
        return HasRoot() ? 1 : 0;
    }
    const int count = cursor->GetChildCount(nullptr);
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

std::string XmlSerializer::ChildName(uint32_t index) const {
    if (AtDocumentLevel()) {
        return index == 0 ? RootName() : std::string();
    }
    std::string name;
    cursor->GetChildName(nullptr, static_cast<int>(index), &name, "");
    return name;
}

XmlSerializer::View XmlSerializer::ChildView(uint32_t index) const {
    if (AtDocumentLevel()) {
        return View(index == 0 && HasRoot() ? document->Get()->GetNode(nullptr) : nullptr);
    }
    // Views on missing children are views on nothing, so the index is checked first.
    const int count = cursor->GetChildCount(nullptr);
    // The clamp comes before the comparison because a count of -1 cast to unsigned would be
    // 4294967295 and let nearly every index through.
    return View(index < static_cast<uint32_t>(std::max(count, 0)) ? cursor->GetChild(nullptr, static_cast<int>(index))
                                                                  : nullptr);
}

// Gives a second view on the current node, or null at document level, which keeps the cursor
// there.
XmlSerializer::View XmlSerializer::CopyOfCursor() const {
    return View(AtDocumentLevel() ? nullptr : cursor->GetNode(nullptr));
}

// The old cursor is moved onto the stack, so a caller that wants to stay on the same node must
// build its copy before this call.
void XmlSerializer::PushCursor(View next) {
    savedCursors.push_back(std::move(cursor));
    cursor = std::move(next);
}

// At document level only the root's own name matches; below it the lookup starts from the cursor's
// element.
XmlSerializer::View XmlSerializer::NamedChildView(const char* name) const {
    // A '/' would read as a path; no element name holds one.
    if (name == nullptr || name[0] == '\0' || std::strchr(name, '/') != nullptr) {
        return nullptr;
    }
    if (AtDocumentLevel()) {
        return RootName() == name ? ChildView(0) : nullptr;
    }
    return View(cursor->GetNode(name));
}

bool XmlSerializer::HasChild(const char* name) { return NamedChildView(name) != nullptr; }

bool XmlSerializer::EnterChild(uint32_t index) {
    View next = ChildView(index);
    const bool found = next != nullptr;
    // A missing child still pushes a copy of the current position, so the caller's LeaveChild
    // stays balanced.
    PushCursor(found ? std::move(next) : CopyOfCursor());
    return found;
}

// On an empty document, entering "a" creates the root and then entering "b" adds a child below it;
// two LeaveChild calls lead back to document level. If a root with another name exists, nothing is
// added at document level and the result is false.
bool XmlSerializer::EnterOrAddChild(const char* name) {
    View next = NamedChildView(name);
    if (next == nullptr && name != nullptr && document != nullptr && document->Get() != nullptr) {
        if (!AtDocumentLevel()) {
            next = View(cursor->AddChild(name));
        } else if (!HasRoot() && document->Get()->NewDocument(name)) {
            next = View(document->Get()->GetNode(nullptr));
        }
        if (next != nullptr) {
            OnDocumentChanged();
        }
    }
    const bool found = next != nullptr;
    PushCursor(found ? std::move(next) : CopyOfCursor());
    return found;
}

// A call without a matching enter is ignored.
void XmlSerializer::LeaveChild() {
    if (savedCursors.empty()) {
        return;
    }
    cursor = std::move(savedCursors.back());
    savedCursors.pop_back();
}

void XmlSerializer::GetChildName(uint32_t index, char* out, uint32_t outSize) {
    CopyBounded(ChildName(index), out, outSize);
}

bool XmlSerializer::HasAttribute(const char* name) {
    return !AtDocumentLevel() && name != nullptr && cursor->HasAttribute(nullptr, name);
}

// A missing value writes nothing and keeps the attribute as it was. The change is announced only
// when the write succeeds.
void XmlSerializer::SetAttribute(const char* name, const std::optional<std::string>& value) {
    if (!AtDocumentLevel() && value && cursor->SetAttrString(nullptr, name, value->c_str())) {
        OnDocumentChanged();
    }
}

void XmlSerializer::SetValue(int32_t kind, const char* name, const void* value) {
    SetAttribute(name, serializer_values::FormatValue(kind, value));
}

void XmlSerializer::SetBasicValue(int32_t kind, const char* name, uint32_t value) {
    SetAttribute(name, serializer_values::FormatBasicValue(kind, value));
}

// A missing attribute, a null name and document level all read as an empty string, so callers
// cannot tell them apart; HasAttribute can tell whether an attribute exists.
std::string XmlSerializer::ReadAttribute(const char* name) const {
    if (AtDocumentLevel() || name == nullptr) {
        return {};
    }
    char value[serializer_values::kAttributeTextSize];
    cursor->GetAttrString(nullptr, name, value, sizeof(value), "");
    return value;
}

void XmlSerializer::GetString(const char* name, char* out, uint32_t outSize) {
    CopyBounded(ReadAttribute(name), out, outSize);
}

// The temporary string lives until ParseValue returns, so its pointer is valid for the whole call.
// A missing attribute is parsed as empty text.
void XmlSerializer::GetValue(int32_t kind, const char* name, void* out) {
    serializer_values::ParseValue(kind, ReadAttribute(name).c_str(), out);
}

void XmlSerializer::GetBasicValue(int32_t kind, const char* name, void* out) {
    serializer_values::ParseValue(kind, ReadAttribute(name).c_str(), out);
}

}  // namespace zubo::render
