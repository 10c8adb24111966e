/*
 * Turns the preprocessor's token stream into the tokens the effect grammar reads. Lex pulls until
 * something other than white space or a line directive arrives, then sorts it into operators,
 * built-in type words, literals and identifiers; identifiers found in the keyword table go through
 * MapKeyword. A call fills the caller's token and returns its code, or kTokenRefused on failure.
 * Tokens point at file names the bridge keeps, so they must not outlive it.
 */
#include "engine/fx/zfx_token_bridge.h"

#include <boost/wave/token_ids.hpp>
#include <cstdlib>
#include <cstring>

#include "engine/fx/log_interface.h"
#include "engine/fx/parse_integer.h"
#include "engine/fx/shader_preprocessor.h"
#include "engine/fx/zfx_keywords.h"

namespace zubo::fx {

namespace wave = boost::wave;

namespace {

constexpr int32_t kTokenRefused = -1;
// Operators whose grammar code is the character itself.
constexpr const char kSingleCharacters[] = "{}()[]<>=,:;|^&+-*/%";

bool IsSpace(uint32_t id) {
    const auto token = static_cast<wave::token_id>(id);
    return IS_CATEGORY(token, wave::WhiteSpaceTokenType) || IS_CATEGORY(token, wave::EOLTokenType);
}

bool IsEnd(uint32_t id) { return IS_CATEGORY(static_cast<wave::token_id>(id), wave::EOFTokenType); }

// Text between the quotes, taken as written.
std::string Unquote(const std::string& literal) {
    // The size test stops a lone quote from counting as both ends.
    if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"') {
        return literal.substr(1, literal.size() - 2);
    }
    return literal;
}

// Takes codes 0 to 10 and derives the size from the distance to the group's first code: float4 is
// 5 - 3 + 2 = 4 rows by one column, matrix3 is 7 - 6 + 2 = 3 by 3.
TypeSpec TypeOf(int32_t keyword) {
    if (keyword < kKeywordFloat2) {
        return {1, static_cast<uint16_t>(keyword - kKeywordInt2 + 2), 1};
    }
    if (keyword < kKeywordMatrix2) {
        return {2, static_cast<uint16_t>(keyword - kKeywordFloat2 + 2), 1};
    }
    if (keyword < kKeywordString) {
        const auto size = static_cast<uint16_t>(keyword - kKeywordMatrix2 + 2);
        return {2, size, size};
    }
    return keyword == kKeywordString ? TypeSpec{5, 0, 0} : TypeSpec{4, 0, 0};
}

// The grammar token of a keyword code.
void MapKeyword(int32_t keyword, ZFXToken& token) {
    // Each comparison relies on the earlier ones having taken the lower codes, so the order of the
    // branches matters.
    if (keyword <= kKeywordTexture) {
        token.code = kTokenType;
        token.type = TypeOf(keyword);
    } else if (keyword == kKeywordTechnique) {
        token.code = kTokenTechnique;
    } else if (keyword == kKeywordPass) {
        token.code = kTokenPass;
    } else if (keyword == kKeywordVertexShader || keyword == kKeywordPixelShader) {
        token.code = keyword == kKeywordVertexShader ? kTokenVertexShader : kTokenPixelShader;
        // 0 for the vertex shader, 1 for the pixel shader.
        token.integer = keyword - kKeywordVertexShader;
    } else if (keyword < kKeywordFirstSamplerState) {
        token.code = kTokenRenderState;
        token.integer = keyword - kKeywordFirstRenderState;
    } else if (keyword < kKeywordSamplerTexture) {
        token.code = kTokenSamplerState;
        token.integer = keyword - kKeywordFirstSamplerState;
    } else if (keyword == kKeywordSamplerTexture) {
        token.code = kTokenSamplerTexture;
    } else if (keyword < kKeywordFirstComposite) {
        token.code = kTokenInteger;
        // Filter presets keep their codes 60 to 63, which is what SamplerFilter compares against.
        token.integer = keyword;
    } else if (keyword < kKeywordSamplerFilter) {
        token.code = kTokenRenderState;
        // Composites keep their codes from 64 up, so they cannot be mistaken for plain states,
        // whose ids were reduced to start at 0.
        token.integer = keyword;
    } else if (keyword == kKeywordSamplerFilter) {
        token.code = kTokenSamplerState;
        token.integer = keyword;
    } else {
        token.code = kTokenInteger;
        // CullBack has code 77 and yields the integer 2.
        token.integer = keyword - kKeywordFirstConstant;
    }
}

}  // namespace

ZFXTokenBridge::ZFXTokenBridge(ShaderPreprocessor* preprocessor) : preprocessor(preprocessor) {}

const std::string* ZFXTokenBridge::Keep(const std::string& file) {
    // Compares with the last name only: a run of tokens from one file shares an entry, and coming
    // back from an include adds the name again.
    if (files.empty() || files.back() != file) {
        // Earlier tokens still point at older entries, so the container must not move its elements
        // when it grows.
        files.push_back(file);
    }
    return &files.back();
}

int32_t ZFXTokenBridge::Lex(ZFXToken& token) {
    if (preprocessor == nullptr) {
        return kTokenRefused;
    }
    PreprocessedToken found;
    for (;;) {
        const ShaderPreprocessor::Pull pulled = preprocessor->Next(found);
        if (pulled == ShaderPreprocessor::Pull::Failed) {
            return kTokenRefused;
        }
        if (pulled == ShaderPreprocessor::Pull::End || IsEnd(found.id)) {
            return kTokenEnd;
        }
        if (IsSpace(found.id)) {
            continue;
        }
        token.file = Keep(found.file);
        token.line = static_cast<int>(found.line);
        token.column = static_cast<int>(found.column);
        if (static_cast<wave::token_id>(found.id) != wave::T_PP_LINE) {
            break;
        }
        // The tokens that follow carry the directive's position already; only its operands are skipped.
        while (preprocessor->Next(found) == ShaderPreprocessor::Pull::Token &&
               !IS_CATEGORY(static_cast<wave::token_id>(found.id), wave::EOLTokenType)) {
        }
    }

    // Text is reset for each token, but integer, real and type may keep old contents; read just
    // the fields that belong to the code.
    token.text.clear();
    const auto id = static_cast<wave::token_id>(found.id);
    // strchr also matches the terminating zero, hence the test for it. Operators outside the list,
    // such as ! or <<, end as unknown symbols.
    if (found.text.size() == 1 && found.text[0] != '\0' && std::strchr(kSingleCharacters, found.text[0]) != nullptr &&
        IS_CATEGORY(id, wave::OperatorTokenType)) {
        token.code = static_cast<unsigned char>(found.text[0]);
        return token.code;
    }
    switch (id) {
        case wave::T_BOOL:
        case wave::T_INT:
            token.code = kTokenType;
            token.type = {1, 1, 1};
            return token.code;
        case wave::T_FLOAT:
            token.code = kTokenType;
            token.type = {2, 1, 1};
            return token.code;
        case wave::T_TRUE:
        case wave::T_FALSE:
            token.code = kTokenInteger;
            token.integer = id == wave::T_TRUE ? 1 : 0;
            return token.code;
        case wave::T_INTLIT:
            if (!ParseInteger(found.text, token.integer)) {
                return kTokenRefused;
            }
            token.code = kTokenInteger;
            return token.code;
        case wave::T_FLOATLIT:
            token.code = kTokenFloat;
            // atof stops at the first character that is not part of the number, so a suffix is
            // dropped: 1.5f gives 1.5.
            token.real = static_cast<float>(std::atof(found.text.c_str()));
            return token.code;
        case wave::T_STRINGLIT:
            token.code = kTokenString;
            token.text = Unquote(found.text);
            return token.code;
        case wave::T_IDENTIFIER: {
            // int and float have token ids of their own, while names such as float4 are plain
            // identifiers to the preprocessor and are recognised here.
            const int32_t keyword = FindZFXKeyword(found.text);
            if (keyword < 0) {
                token.code = kTokenIdentifier;
                token.text = found.text;
            } else {
                MapKeyword(keyword, token);
            }
            return token.code;
        }
        default:
            LogError("[shader] %s(%d:%d): Unknown Symbol %s", token.file->c_str(), token.line, token.column,
                     found.text.c_str());
            return kTokenRefused;
    }
}

}  // namespace zubo::fx
