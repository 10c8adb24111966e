// A platform SDK for the tests, built as "FakePluvex.so" so that the client loads it as
// "FakePluvex.dll": it exports the SDK's three entries and writes every call into a journal the
// test reads through FakePluvexJournal.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/client/tm_pluvex.h"

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class FakePluvex final : public TmPluvex::ITmPluvex {
public:
    void setDelegate(TmPluvex::ITmPluvexDelgate* newDelegate) override {
        delegate = newDelegate;
        Journal().push_back(newDelegate != nullptr ? "setDelegate" : "setDelegate null");
    }
    void update(float seconds) override {
        char text[64];
        std::snprintf(text, sizeof(text), "update %.3f", seconds);
        Journal().push_back(text);
    }
    void onQuitRequest() override { Journal().push_back("onQuitRequest"); }

    TmPluvex::ITmPluvexDelgate* delegate = nullptr;
};

FakePluvex& Instance() {
    static FakePluvex instance;
    return instance;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) TmPluvex::ITmPluvex* getPluvexInstance(int32_t flags) {
    Journal().push_back("getPluvexInstance " + std::to_string(flags));
    return &Instance();
}

__attribute__((visibility("default"))) void* PluvexMalloc(size_t bytes) {
    Journal().push_back("PluvexMalloc " + std::to_string(bytes));
    return std::malloc(bytes);
}

__attribute__((visibility("default"))) void PluvexFree(void* block) {
    Journal().push_back("PluvexFree");
    std::free(block);
}

__attribute__((visibility("default"))) std::vector<std::string>* FakePluvexJournal() { return &Journal(); }

__attribute__((visibility("default"))) TmPluvex::ITmPluvexDelgate* FakePluvexDelegate() { return Instance().delegate; }
}
