#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/fx/zfx_literal.h"

namespace zubo::fx {

class ShaderPreprocessor;

// Token codes the parser reads: 0 ends the input, single characters are their own codes.
enum ZFXTokenCode : int32_t {
    kTokenEnd = 0,
    kTokenTechnique = 258,
    kTokenPass = 259,
    kTokenInteger = 260,
    kTokenFloat = 261,
    kTokenIdentifier = 262,
    kTokenString = 263,
    kTokenRenderState = 264,
    kTokenSamplerState = 265,
    kTokenSamplerTexture = 266,
    kTokenVertexShader = 267,
    kTokenPixelShader = 268,
    kTokenType = 269,
};

// One grammar token with its value and where it starts.
struct ZFXToken {
    int32_t code = kTokenEnd;
    int32_t integer = 0;
    float real = 0;
    std::string text;
    TypeSpec type;
    // Stays valid for the bridge's life.
    const std::string* file = nullptr;
    int line = 1;
    int column = 1;
};

// Turns the preprocessor's tokens into grammar tokens: whitespace and comments are skipped, line
// directives move the position, keywords are looked up. An unknown symbol or a literal the integer
// parser refuses is logged and ends the input with -1.
class ZFXTokenBridge {
public:
    explicit ZFXTokenBridge(ShaderPreprocessor* preprocessor);

    int32_t Lex(ZFXToken& token);

private:
    const std::string* Keep(const std::string& file);

    ShaderPreprocessor* preprocessor;
    // Names of files met so far; a deque keeps earlier addresses stable.
    std::deque<std::string> files;
};

}  // namespace zubo::fx
