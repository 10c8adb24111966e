#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zubo::fx {

class DefineMap;
class IncludeOpener;

// One token of the preprocessed source, whitespace and line ends included.
struct PreprocessedToken {
    // The preprocessor's token id (a boost::wave::token_id).
    uint32_t id = 0;
    std::string text;
    // The effect's own file name stands for the main file.
    std::string file;
    uint32_t line = 0;
    uint32_t column = 0;
};

// Runs an effect source through the C preprocessor: the compile's macros come in predefined,
// #include reads through the opener, and every macro the source defines as an integer constant
// expression is valued into the define map, at once or when the definitions are resolved.
class ShaderPreprocessor {
public:
    static constexpr const char* kUnknownName = "<Unknown>";

    // A length of 0 is measured. With unknownName the main file is named "<Unknown>" inside the
    // preprocessor, so no path of the working folder enters its line directives. Without an opener
    // the default one reads includes.
    ShaderPreprocessor(const char* text, size_t length, std::string fileName, DefineMap* defines, bool unknownName,
                       IncludeOpener* opener = nullptr);
    ~ShaderPreprocessor();
    ShaderPreprocessor(const ShaderPreprocessor&) = delete;
    ShaderPreprocessor& operator=(const ShaderPreprocessor&) = delete;

    enum class Pull { Token, End, Failed };
    // The next token. Preprocessor errors are logged as "[shader] file(line:column): text": those the
    // preprocessor can recover from as warnings, after which reading goes on; any other as an error,
    // after which the source ends as Failed.
    Pull Next(PreprocessedToken& token);

    // The source went past a bound (its preprocessing cost, a condition's nesting or arithmetic) and
    // was ended with an error: the compile fails.
    bool IsRefused() const;

    // Values the pending definitions against each other and the map; each one left is reported.
    void ResolveDefinitions();

    const std::string& GetFileName() const { return fileName; }

    struct State;

private:
    struct Wave;

    std::string text;
    std::string fileName;
    std::unique_ptr<State> state;
    std::unique_ptr<Wave> wave;
};

}  // namespace zubo::fx
