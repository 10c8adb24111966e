/*
 * Builds shader byte code without generating instructions: D3DXCompileShader expands the includes,
 * hashes the result with the other inputs, and packs a constant table and that hash into comment
 * tokens between a version token and an end token. The constants come from the shared machine,
 * looked up by entry point, not from parsing the source. D3DXGetShaderConstantTable walks the same
 * tokens to rebuild the table, so TablePayload and ReadTable must agree on the record layout word
 * for word. Problems found on the way collect as text in one Expansion, and any recorded text
 * makes the compile return E_FAIL.
 */
#include "platform/d3d9/d3dx9_shader.h"

#include <cstring>

#include "platform/d3d9/d3d9_machine.h"
#include "platform/d3d9/d3d9_shader.h"

namespace d3d9api {

namespace {

// The marks are stored as little-endian words, so their bytes in memory spell the quoted letters
// in order.
constexpr DWORD kTableMark = 0x42415443;  // "CTAB"
constexpr DWORD kBodyMark = 0x59444F42;   // "BODY"
// The source text itself is depth 0, so included files may nest 16 deep. This also stops a file
// that includes itself.
constexpr int kMaxIncludeDepth = 16;
constexpr size_t kMaxExpandedText = 16u << 20;
// Words of one constant's record before its name.
constexpr size_t kRecordWords = 9;

// One per compile, shared by all levels of the recursion, so a message from a nested file reaches
// the caller of the outermost Expand.
struct Expansion {
    ID3DXInclude* include;
    std::string errors;
};

// The text with every #include line replaced by the included text, opened through the handler.
bool Expand(Expansion& expansion, const std::string& text, const void* parentData, int depth, std::string* out) {
    size_t at = 0;
    while (at < text.size()) {
        // A line keeps its newline, so copied lines need nothing added; the last line may end at
        // the end of the text instead.
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        at = end;
        const size_t hash = line.find_first_not_of(" \t");
        // The match is on text alone: only spaces and tabs may precede #include, and conditionals
        // around it are not evaluated.
        if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) {
            *out += line;
            continue;
        }
        // A missing opening mark makes close npos too, so one test covers both. For #include
        // "a.h", open is 9 and close is 13, which gives a name of 3 characters starting at 10.
        const size_t open = line.find_first_of("\"<", hash + 8);
        const size_t close = open == std::string::npos ? open : line.find_first_of("\">", open + 1);
        if (close == std::string::npos) {
            expansion.errors += "error X1503: bad #include line\n";
            return false;
        }
        const std::string name = line.substr(open + 1, close - open - 1);
        const void* data = nullptr;
        UINT bytes = 0;
        // Checked before Open, so this early return leaves no file that still needs a Close.
        if (depth >= kMaxIncludeDepth) {
            expansion.errors += "error X1505: includes nested too deep at '" + name + "'\n";
            return false;
        }
        if (expansion.include == nullptr ||
            FAILED(expansion.include->Open(line[open] == '<' ? D3DXINC_SYSTEM : D3DXINC_LOCAL, name.c_str(), parentData,
                                           &data, &bytes))) {
            expansion.errors += "error X1507: failed to open source file: '" + name + "'\n";
            return false;
        }
        const std::string included(static_cast<const char*>(data), bytes);
        // The handler's data stays open while nested includes expand, because they receive it as
        // parentData. Close follows on success and failure alike, so each successful Open is
        // paired with one Close.
        const bool expanded =
            out->size() + included.size() <= kMaxExpandedText && Expand(expansion, included, data, depth + 1, out);
        expansion.include->Close(data);
        // The newline added after a full expansion keeps an included file that lacks a final one
        // from running into the line after the #include.
        if (!expanded) {
            return false;
        }
        *out += "\n";
    }
    return out->size() <= kMaxExpandedText;
}

// The 64-bit FNV-1a hash: xor in a byte, then multiply modulo 2^64. Reading the text as unsigned
// char keeps bytes above 0x7F from sign-extending into the upper bits.
uint64_t Digest(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001B3ull;
    }
    return hash;
}

// The payload's word count goes in the upper 16 bits of the token, so a payload must stay below
// 65536 words. D3DXGetShaderConstantTable uses that count to step to the next token.
void PutComment(std::vector<DWORD>& code, const std::vector<DWORD>& payload) {
    code.push_back(kShaderCommentToken | static_cast<DWORD>(payload.size()) << 16);
    code.insert(code.end(), payload.begin(), payload.end());
}

// Samplers are classed first, whatever their dimensions; the rest go by shape. A 4x4 constant is a
// row matrix of 64 bytes, 1x4 a vector of 16 and 1x1 a scalar of 4. Name stays null here because
// the text is stored after the record.
D3DXCONSTANT_DESC Describe(const D3DXConstantSpec& spec) {
    D3DXCONSTANT_DESC desc{};
    desc.RegisterSet = spec.registerSet;
    desc.RegisterIndex = spec.index;
    desc.RegisterCount = spec.count;
    desc.Class = spec.registerSet == D3DXRS_SAMPLER ? D3DXPC_OBJECT
                 : spec.rows > 1                    ? D3DXPC_MATRIX_ROWS
                 : spec.columns > 1                 ? D3DXPC_VECTOR
                                                    : D3DXPC_SCALAR;
    desc.Type = spec.type;
    desc.Rows = spec.rows;
    desc.Columns = spec.columns;
    desc.Elements = 1;
    desc.Bytes = spec.registerSet == D3DXRS_SAMPLER ? 4 : spec.rows * spec.columns * 4;
    return desc;
}

// Layout: the mark, the number of constants, then for each one eight description words, the name's
// length in words and the zero-padded name. Bytes is not stored, since ReadTable derives it again.
std::vector<DWORD> TablePayload(const std::vector<D3DXConstantSpec>& constants) {
    std::vector<DWORD> payload = {kTableMark, static_cast<DWORD>(constants.size())};
    for (const D3DXConstantSpec& spec : constants) {
        const D3DXCONSTANT_DESC desc = Describe(spec);
        // The extra word guarantees a terminating zero: a name of 3 characters takes 1 word, one
        // of 4 takes 2.
        const DWORD nameWords = static_cast<DWORD>(spec.name.size() / 4 + 1);
        payload.insert(payload.end(), {desc.RegisterSet, desc.RegisterIndex, desc.RegisterCount, desc.Class, desc.Type,
                                       desc.Rows, desc.Columns, desc.Elements, nameWords});
        std::vector<DWORD> name(nameWords, 0);
        std::memcpy(name.data(), spec.name.data(), spec.name.size());
        payload.insert(payload.end(), name.begin(), name.end());
    }
    return payload;
}

// The constant records of a table comment; false when a record runs past the comment.
bool ReadTable(const DWORD* payload, size_t words, std::vector<ID3DXConstantTable::Entry>* entries) {
    if (words < 2) {
        return false;
    }
    size_t at = 2;
    for (DWORD i = 0; i < payload[1]; ++i) {
        // at never exceeds words, so the subtractions cannot wrap. The first test must come first:
        // it proves that the name length at payload[at + 8] is there to read. Comparing by
        // subtraction also keeps a huge length from overflowing a sum.
        if (words - at < kRecordWords || words - at - kRecordWords < payload[at + 8]) {
            return false;
        }
        const DWORD* record = payload + at;
        const char* name = reinterpret_cast<const char*>(record + kRecordWords);
        const size_t nameBytes = static_cast<size_t>(record[8]) * 4;
        ID3DXConstantTable::Entry entry{std::string(name, strnlen(name, nameBytes)), {}};
        // Name stays null until the table's constructor sets it, because the strings can still
        // move while the vector grows.
        entry.desc = D3DXCONSTANT_DESC{nullptr,   record[0], record[1], record[2], record[3], record[4],
                                       record[5], record[6], record[7], 0,         0,         nullptr};
        entry.desc.Bytes = entry.desc.RegisterSet == D3DXRS_SAMPLER ? 4 : entry.desc.Rows * entry.desc.Columns * 4;
        entries->push_back(std::move(entry));
        at += kRecordWords + record[8];
    }
    return true;
}

}  // namespace

// The names are pointed at only after the vector has reached its final place. Changing entries
// later would leave these pointers, and the handles given out by GetConstant, dangling.
ID3DXConstantTable::ID3DXConstantTable(std::vector<Entry> given) : entries(std::move(given)) {
    for (Entry& entry : entries) {
        entry.desc.Name = entry.name.c_str();
    }
}

HRESULT ID3DXConstantTable::GetDesc(D3DXCONSTANTTABLE_DESC* desc) {
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = D3DXCONSTANTTABLE_DESC{"stand-in compiler", 0, static_cast<UINT>(entries.size())};
    return D3D_OK;
}

// A handle is the address of the entry's own name, so it lives no longer than the table.
D3DXHANDLE ID3DXConstantTable::GetConstant(D3DXHANDLE parent, UINT index) {
    return parent == nullptr && index < entries.size() ? entries[index].name.c_str() : nullptr;
}

HRESULT ID3DXConstantTable::GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* descs, UINT* count) {
    if (descs == nullptr || count == nullptr || *count == 0) {
        return D3DERR_INVALIDCALL;
    }
    for (const Entry& entry : entries) {
        // Handles compare by address, not by text: an equal string held elsewhere is not found,
        // and neither is a null handle.
        if (entry.name.c_str() == constant) {
            descs[0] = entry.desc;
            *count = 1;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT D3DXCompileShader(const char* source, UINT length, const D3DXMACRO* defines, ID3DXInclude* include,
                          const char* function, const char* profile, DWORD flags, ID3DXBuffer** shader,
                          ID3DXBuffer** errors, ID3DXConstantTable** constants) {
    // Joined as name=value pairs, such as A=1;B= when B has no definition. The array ends at the
    // first null Name.
    std::string macros;
    for (const D3DXMACRO* macro = defines; macro != nullptr && macro->Name != nullptr; ++macro) {
        macros += (macros.empty() ? "" : ";") + std::string(macro->Name) + "=" +
                  (macro->Definition != nullptr ? macro->Definition : "");
    }
    const std::string entry = function != nullptr ? function : "";
    const std::string target = profile != nullptr ? profile : "";
    D3D9Machine& machine = Machine();
    // The machine sees the call before the arguments are checked, so even an invalid call reaches
    // it. Its failure is returned only after the outputs are cleared.
    const HRESULT injected =
        machine.Call("D3DXCompileShader", entry + ", " + target + ", " + std::to_string(flags) + ", " + macros);
    // Cleared ahead of every return, so a failed call leaves no stale pointer in the caller's
    // variables.
    for (void* out : {static_cast<void*>(shader), static_cast<void*>(errors), static_cast<void*>(constants)}) {
        if (out != nullptr) {
            *static_cast<void**>(out) = nullptr;
        }
    }
    if (FAILED(injected)) {
        return injected;
    }
    if (source == nullptr || shader == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // The length counts a terminator when there is one.
    const std::string text(source, strnlen(source, length));
    Expansion expansion{include, {}};
    std::string expanded;
    // The length test below matters to the version digits, which are read from target[3] and
    // target[5]: vs_3_0 has exactly the 6 characters needed.
    const DWORD stage = target.rfind("vs_", 0) == 0 ? 0xFFFE : (target.rfind("ps_", 0) == 0 ? 0xFFFF : 0);
    if (stage == 0 || target.size() < 6) {
        expansion.errors += "error X3501: '" + target + "': invalid profile\n";
    } else if (Expand(expansion, text, nullptr, 0, &expanded)) {
        // The search runs on the expanded text, so a mark inside an included file counts, and each
        // mark found adds its own message.
        for (const std::string& mark : machine.brokenShaderMarks) {
            if (expanded.find(mark) != std::string::npos) {
                expansion.errors += "(1,1): error X3000: syntax error: unexpected token '" + mark + "'\n";
            }
        }
    }
    if (!expansion.errors.empty()) {
        if (errors != nullptr) {
            *errors = new ID3DXBuffer(std::vector<uint8_t>(expansion.errors.begin(), expansion.errors.end() + 1));
        }
        return E_FAIL;
    }
    // An unknown entry point gives an empty table, which is still written, so that the code
    // carries a table with zero constants.
    const auto found = machine.shaderConstants.find(entry);
    const std::vector<D3DXConstantSpec> table =
        found != machine.shaderConstants.end() ? found->second : std::vector<D3DXConstantSpec>{};
    const DWORD major = static_cast<DWORD>(target[3] - '0') & 0xF;
    // A minor version that is not a digit becomes 1: ps_2_a gives the token 0xFFFF0201, while
    // vs_3_0 gives 0xFFFE0300.
    const DWORD minor = target[5] >= '0' && target[5] <= '9' ? static_cast<DWORD>(target[5] - '0') : 1;
    std::vector<DWORD> code = {stage << 16 | major << 8 | minor};
    PutComment(code, TablePayload(table));
    // The zero bytes keep neighbouring parts apart: macros AB with entry C would otherwise hash
    // like macros A with entry BC. The flags are not hashed, so they do not change the code.
    const uint64_t digest = Digest(expanded + '\0' + macros + '\0' + entry + '\0' + target);
    PutComment(code, {kBodyMark, static_cast<DWORD>(digest >> 32), static_cast<DWORD>(digest)});
    code.push_back(kShaderEndToken);
    std::vector<uint8_t> bytes(code.size() * sizeof(DWORD));
    std::memcpy(bytes.data(), code.data(), bytes.size());
    *shader = new ID3DXBuffer(std::move(bytes));
    // Read back from the finished code, so this table matches what a later
    // D3DXGetShaderConstantTable call on the same code yields.
    if (constants != nullptr) {
        D3DXGetShaderConstantTable(code.data(), constants);
    }
    return D3D_OK;
}

// The device is only tested for null. The returned pointer is into the machine's own string, so it
// goes stale if that string changes.
const char* D3DXGetVertexShaderProfile(IDirect3DDevice9* device) {
    return device != nullptr ? Machine().vertexProfile.c_str() : nullptr;
}

const char* D3DXGetPixelShaderProfile(IDirect3DDevice9* device) {
    return device != nullptr ? Machine().pixelProfile.c_str() : nullptr;
}

HRESULT D3DXGetShaderConstantTable(const DWORD* function, ID3DXConstantTable** table) {
    if (table == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *table = nullptr;
    // A null function gives stage 0, and only the two known stages go on to have their tokens
    // read.
    const DWORD stage = function != nullptr ? function[0] >> 16 : 0;
    const std::vector<DWORD> tokens =
        stage == 0xFFFE || stage == 0xFFFF ? ReadShaderTokens(function, stage) : std::vector<DWORD>{};
    // Starts past the version token and steps over each token plus its payload: a comment of 13
    // words at 1 leads to 15. The first table decides the result, and a malformed one fails the
    // call without a further search.
    for (size_t at = 1; at + 1 < tokens.size(); at += 1 + (tokens[at] >> 16)) {
        const size_t words = tokens[at] >> 16;
        std::vector<ID3DXConstantTable::Entry> entries;
        if (words >= 1 && tokens[at + 1] == kTableMark) {
            if (!ReadTable(tokens.data() + at + 1, words, &entries)) {
                return D3DERR_INVALIDCALL;
            }
            *table = new ID3DXConstantTable(std::move(entries));
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

}  // namespace d3d9api
