#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/data/telepat_base.h"

typedef struct _object PyObject;

namespace telepat {

struct Definitions;

// The process-wide codec behind the script module: the current definitions and the last error.
// A call holds the definitions it started with, so that script code run meanwhile (reprs,
// callables, the ObjectId class, other script threads) may load or drop definitions safely.
class Codec : public TelepatBase {
public:
    static Codec& Instance();

    // Drops the current definitions, then builds new ones; false leaves none.
    bool LoadDefs(std::string_view typesText, std::string_view messagesText);
    void UnloadDefs();
    bool HasMessage(const std::string& name) const;

    // args: the message name, then one value per parameter. False with the error text set.
    bool Encode(PyObject* args, std::string& output);
    // A new list of the message's values, or null with the error text set.
    PyObject* Decode(std::string_view name, std::string_view data);
    // A new list of (name, index) pairs in index order.
    PyObject* DumpMessageDefs();

private:
    std::shared_ptr<Definitions> definitions_;
};

}  // namespace telepat
