// A script plug-in built against the table header alone: its module "api_probe" calls any entry
// of the table by its position, so that a script can hold each result against the interpreter's.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "engine/python/plugins/python_api.h"

namespace {

using zubo::PluginRecord;
using zubo::python_api_2_1;
using zubo::plugin::CompilerFlags;
using zubo::plugin::MethodDef;

python_api_2_1* g_api = nullptr;

void* Slot(int index) { return (*reinterpret_cast<void***>(g_api))[index]; }

// Entry `index` with its own argument types, the table object first as every entry takes it.
template <typename R, typename... A>
R At(int index, A... args) {
    return reinterpret_cast<R (*)(void*, A...)>(Slot(index))(g_api, args...);
}

template <typename R, typename... A>
R AtVariadic(int index, A... args) {
    return reinterpret_cast<R (*)(void*, ...)>(Slot(index))(g_api, args...);
}

PyObject* None() { return At<PyObject*>(3); }

// The table has no entry that drops a reference: plug-ins count on the interpreter's object layout
// (the count, the type, and the type's deallocator after its name and two sizes).
struct ObjectHead {
    Py_ssize_t count;
    PyTypeObject* type;
};
struct TypeHead {
    ObjectHead head;
    Py_ssize_t size;
    const char* name;
    Py_ssize_t basicSize;
    Py_ssize_t itemSize;
    void (*deallocate)(PyObject*);
};

void Release(PyObject* object) {
    auto* head = reinterpret_cast<ObjectHead*>(object);
    if (object != nullptr && --head->count == 0) {
        reinterpret_cast<TypeHead*>(head->type)->deallocate(object);
    }
}

// Registered by the test of Py_AtExit; nothing is left to do when the interpreter ends.
void OnInterpreterExit() {}
PyObject* Own(PyObject* borrowed) {
    At<zubo::plugin::IncRefFunction>(139)(borrowed);
    return borrowed;
}
PyObject* Type(PyTypeObject* type) { return Own(reinterpret_cast<PyObject*>(type)); }
PyObject* Int(long value) { return At<PyObject*>(8, value); }
PyObject* Address(const void* pointer) {
    return At<PyObject*>(13, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
}
PyObject* Argument(PyObject* args, long index) { return At<PyObject*>(45, args, static_cast<Py_ssize_t>(index)); }
long LongArgument(PyObject* args, long index) { return At<long>(7, Argument(args, index)); }
const char* TextArgument(PyObject* args, long index) { return At<char*>(54, Argument(args, index)); }
double RealArgument(PyObject* args, long index) { return At<double>(16, Argument(args, index)); }
PyObject* Pair(PyObject* first, PyObject* second) {
    PyObject* tuple = At<PyObject*>(47, Py_ssize_t{2});
    At<int>(46, tuple, Py_ssize_t{0}, first);
    At<int>(46, tuple, Py_ssize_t{1}, second);
    return tuple;
}
PyObject* Steal(PyObject* result, PyObject* failure) { return result != nullptr ? result : failure; }
// A number entry's result, or the error it left (its value then means nothing).
PyObject* Checked(PyObject* made) {
    if (At<PyObject*>(60) == nullptr) {
        return made;
    }
    Release(made);
    return nullptr;
}
// An int entry: its value, or the pending error when it reports one.
PyObject* Status(int value) { return value == -1 && At<PyObject*>(60) != nullptr ? nullptr : Int(value); }
PyObject* Size(Py_ssize_t value) { return value == -1 && At<PyObject*>(60) != nullptr ? nullptr : Int(value); }

void AppendToMain(const char* list, const char* text);

// Entries without arguments that give an interpreter object.
bool IsObjectEntry(long index) {
    static const int kObjects[] = {3,  6,  9,   15,  19,  20,  21,  34,  42,  52,  70,  71,  72, 73,
                                   74, 75, 76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86, 87,
                                   89, 95, 119, 120, 134, 136, 151, 152, 157, 180, 185, 186, 212};
    for (int object : kObjects) {
        if (object == index) {
            return true;
        }
    }
    return false;
}

PyObject* Call(long index, PyObject* args);

PyObject* CallEntry(PyObject*, PyObject* args) { return Call(LongArgument(args, 0), args); }

PyObject* Call(long index, PyObject* args) {
    if (IsObjectEntry(index)) {
        return Own(At<PyObject*>(static_cast<int>(index)));
    }
    switch (index) {
        case 0:
            At<void>(0);
            return Own(None());
        case 1:
            return AtVariadic<PyObject*>(1, "(is#d)", static_cast<int>(LongArgument(args, 1)), TextArgument(args, 2), 2,
                                         RealArgument(args, 3));
        case 2: {
            static MethodDef methods[] = {{nullptr, nullptr, 0, nullptr}};
            return Steal(Own(At<PyObject*>(2, TextArgument(args, 1), methods, "made by a plug-in",
                                           static_cast<PyObject*>(nullptr), zubo::plugin::kModuleApiVersion)),
                         nullptr);
        }
        case 4: {
            int number = 0;
            const char* text = nullptr;
            int length = 0;
            if (!AtVariadic<int>(4, Argument(args, 1), "is#", &number, &text, &length)) {
                return nullptr;
            }
            return AtVariadic<PyObject*>(1, "(is#i)", number, text, length, length);
        }
        case 5: {
            static char first[] = "first";
            static char second[] = "second";
            static char* names[] = {first, second, nullptr};
            int one = 0;
            int two = -1;
            PyObject* keywords = Argument(args, 2) == None() ? nullptr : Argument(args, 2);
            if (!AtVariadic<int>(5, Argument(args, 1), keywords, "i|i", names, &one, &two)) {
                return nullptr;
            }
            return AtVariadic<PyObject*>(1, "(ii)", one, two);
        }
        case 7:
        case 11:
            return Checked(Int(At<long>(static_cast<int>(index), Argument(args, 1))));
        case 8:
        case 18:
            return At<PyObject*>(static_cast<int>(index), LongArgument(args, 1));
        case 10:
        case 16:
            return Checked(At<PyObject*>(17, At<double>(static_cast<int>(index), Argument(args, 1))));
        case 12:
            return Checked(At<PyObject*>(13, At<unsigned long>(12, Argument(args, 1))));
        case 13:
            return At<PyObject*>(13, static_cast<unsigned long>(RealArgument(args, 1)));
        case 14:
            return At<PyObject*>(14, static_cast<uint32_t>(At<unsigned long>(12, Argument(args, 1))));
        case 17:
            return At<PyObject*>(17, RealArgument(args, 1));
        case 22:
            At<void>(22, Argument(args, 1));
            return Own(None());
        case 23:
        case 35:
        case 141:
        case 183:
        case 205:
        case 209:
            return Status(At<int>(static_cast<int>(index), Argument(args, 1), Argument(args, 2)));
        case 24:
            return Steal(Own(At<PyObject*>(24, Argument(args, 1), Argument(args, 2))), Own(None()));
        case 25:
            return Steal(Own(At<PyObject*>(25, Argument(args, 1), TextArgument(args, 2))), Own(None()));
        case 26:
        case 30:
        case 109:
        case 116:
        case 154:
        case 155:
        case 156:
        case 187:
        case 191:
        case 192:
        case 195:
        case 208: {
            PyObject* result = At<PyObject*>(static_cast<int>(index), Argument(args, 1));
            // Borrowed results: the module dictionary and the parts of a method.
            const bool borrowed = index == 116 || index == 154 || index == 155 || index == 156;
            if (result == nullptr) {
                return index == 187 && At<PyObject*>(60) == nullptr ? Own(None()) : nullptr;
            }
            return borrowed ? Own(result) : result;
        }
        case 27:
        case 144:
        case 145:
        case 146: {
            PyObject* result = At<PyObject*>(static_cast<int>(index));
            return index == 27 ? result : Own(result != nullptr ? result : None());
        }
        case 28:
        case 142:
            return Status(At<int>(static_cast<int>(index), Argument(args, 1), Argument(args, 2), Argument(args, 3)));
        case 29:
        case 108:
            return Status(
                At<int>(static_cast<int>(index), Argument(args, 1), TextArgument(args, 2), Argument(args, 3)));
        case 31:
        case 39:
        case 44:
        case 51:
        case 159:
        case 168:
            return Size(At<Py_ssize_t>(static_cast<int>(index), Argument(args, 1)));
        case 32:
        case 41:
        case 43:
        case 48:
        case 53:
        case 88:
        case 107:
        case 153:
            return Status(At<int>(static_cast<int>(index), Argument(args, 1)));
        case 33: {
            PyObject* pairs = At<PyObject*>(37, Py_ssize_t{0});
            Py_ssize_t position = 0;
            PyObject* key = nullptr;
            PyObject* value = nullptr;
            while (At<int>(33, Argument(args, 1), &position, &key, &value)) {
                PyObject* pair = Pair(Own(key), Own(value));
                At<int>(35, pairs, pair);
            }
            return pairs;
        }
        case 36:
        case 45:
            return Steal(Own(At<PyObject*>(static_cast<int>(index), Argument(args, 1),
                                           static_cast<Py_ssize_t>(LongArgument(args, 2)))),
                         nullptr);
        case 37:
        case 47: {
            const Py_ssize_t size = LongArgument(args, 1);
            PyObject* made = At<PyObject*>(static_cast<int>(index), size);
            for (Py_ssize_t i = 0; made != nullptr && i < size; ++i) {
                At<int>(index == 37 ? 38 : 46, made, i, Int(static_cast<long>(i)));
            }
            return made;
        }
        case 38:
        case 46:
            // Both take the item's reference, also when they fail.
            return Status(At<int>(static_cast<int>(index), Argument(args, 1),
                                  static_cast<Py_ssize_t>(LongArgument(args, 2)), Own(Argument(args, 3))));
        case 40:
            return Status(
                At<int>(40, Argument(args, 1), static_cast<Py_ssize_t>(LongArgument(args, 2)), Argument(args, 3)));
        case 49:
            return At<PyObject*>(49, Argument(args, 1), static_cast<Py_ssize_t>(LongArgument(args, 2)));
        case 50:
            return Status(At<int>(50, Argument(args, 1), static_cast<Py_ssize_t>(LongArgument(args, 2))));
        case 54: {
            const char* text = At<char*>(54, Argument(args, 1));
            return text != nullptr ? At<PyObject*>(58, text) : nullptr;
        }
        case 55: {
            PyObject* joined = At<PyObject*>(58, TextArgument(args, 1));
            At<void>(55, &joined, At<PyObject*>(58, TextArgument(args, 2)));
            return joined;
        }
        case 56:
            return At<PyObject*>(56, Argument(args, 1), Argument(args, 2));
        case 57:
            return AtVariadic<PyObject*>(57, "%s=%d (%c)", TextArgument(args, 1),
                                         static_cast<int>(LongArgument(args, 2)), 'x');
        case 58:
            return At<PyObject*>(58, TextArgument(args, 1));
        case 59:
            return At<PyObject*>(59, TextArgument(args, 1), static_cast<Py_ssize_t>(LongArgument(args, 2)));
        case 60: {
            At<void>(61, Argument(args, 1), "pending");
            PyObject* pending = At<PyObject*>(60);
            At<void>(62);
            return Own(pending);
        }
        case 61:
            At<void>(61, Argument(args, 1), TextArgument(args, 2));
            return nullptr;
        case 62:
            At<void>(61, Argument(args, 1), "dropped");
            At<void>(62);
            return Own(At<PyObject*>(60) == nullptr ? At<PyObject*>(19) : At<PyObject*>(20));
        case 63:
        case 65: {
            At<void>(61, Argument(args, 1), TextArgument(args, 2));
            PyObject* type = nullptr;
            PyObject* value = nullptr;
            PyObject* traceback = nullptr;
            At<void>(63, &type, &value, &traceback);
            if (index == 65) {
                At<void>(65, &type, &value, &traceback);
            }
            return Pair(type, value != nullptr ? value : Own(None()));
        }
        case 64:
            return AtVariadic<PyObject*>(64, Argument(args, 1), "%s #%d", TextArgument(args, 2),
                                         static_cast<int>(LongArgument(args, 3)));
        case 66:
            At<void>(61, Argument(args, 1), TextArgument(args, 2));
            At<void>(66);
            return Own(None());
        case 67:
            At<void>(67, Own(Argument(args, 1)), Own(Argument(args, 2)), static_cast<PyObject*>(nullptr));
            return nullptr;
        case 68:
            At<void>(68, Argument(args, 1));
            return nullptr;
        case 69:
            At<void>(69, Argument(args, 1), Argument(args, 2));
            return nullptr;
        case 90:
            return At<PyObject*>(90, Argument(args, 1), Argument(args, 2));
        case 91:
            return Steal(Own(At<PyObject*>(91, Argument(args, 1), Argument(args, 2))), Own(None()));
        case 92:
        case 93: {
            static char word[] = "cobject";
            PyObject* made = At<PyObject*>(93, static_cast<void*>(word), static_cast<void (*)(void*)>(nullptr));
            if (index == 93 || made == nullptr) {
                return made;
            }
            return Pair(made, Address(At<void*>(92, made)));
        }
        case 94: {
            char* module = const_cast<char*>(TextArgument(args, 1));
            char* name = const_cast<char*>(TextArgument(args, 2));
            void* pointer = At<void*>(94, module, name);
            return pointer != nullptr ? Address(pointer) : nullptr;
        }
        case 96:
            return Address(reinterpret_cast<const void*>(At<zubo::plugin::NewFunction>(96)));
        case 97:
            return Status(At<int>(97, reinterpret_cast<PyTypeObject*>(Argument(args, 1)),
                                  reinterpret_cast<PyTypeObject*>(Argument(args, 2))));
        case 98:
            return Status(At<int>(98, reinterpret_cast<PyTypeObject*>(Argument(args, 1))));
        case 99:
            return At<PyObject*>(99, Argument(args, 1), Argument(args, 2),
                                 Argument(args, 3) == None() ? static_cast<PyObject*>(nullptr) : Argument(args, 3));
        case 100:
            return AtVariadic<PyObject*>(100, Argument(args, 1), Argument(args, 2), Argument(args, 3),
                                         static_cast<PyObject*>(nullptr));
        case 101:
            return At<PyObject*>(101, Argument(args, 1), Argument(args, 2));
        case 102:
            return Address(reinterpret_cast<const void*>(At<zubo::plugin::GetAttrFunction>(102)));
        case 103:
        case 143:
            return At<PyObject*>(static_cast<int>(index), Argument(args, 1), Argument(args, 2));
        case 104:
            return At<PyObject*>(104, Argument(args, 1), TextArgument(args, 2));
        case 105:
            return Int(At<int>(105, Argument(args, 1), TextArgument(args, 2)));
        case 106: {
            // A raw object of the type made with the table's allocator, then initialised.
            auto* type = reinterpret_cast<PyTypeObject*>(Argument(args, 1));
            void* memory = At<void*>(112, static_cast<size_t>(LongArgument(args, 2)));
            std::memset(memory, 0, static_cast<size_t>(LongArgument(args, 2)));
            return At<PyObject*>(106, static_cast<PyObject*>(memory), type);
        }
        case 110:
            return Int(At<int>(110, Argument(args, 1), reinterpret_cast<PyTypeObject*>(Argument(args, 2))));
        case 111: {
            PyObject** slot = At<PyObject**>(111, Argument(args, 1));
            if (slot == nullptr) {
                return Own(None());
            }
            return Own(*slot != nullptr ? *slot : None());
        }
        case 112:
        case 113: {
            auto* memory = static_cast<char*>(At<void*>(112, size_t{16}));
            std::strcpy(memory, "from the pool");
            PyObject* text = At<PyObject*>(58, static_cast<const char*>(memory));
            At<void>(113, static_cast<void*>(memory));
            return text;
        }
        case 114:
            return Status(At<int>(114, Argument(args, 1), TextArgument(args, 2), Own(Argument(args, 3))));
        case 115:
            return Status(At<int>(115, Argument(args, 1), TextArgument(args, 2), LongArgument(args, 3)));
        case 117: {
            CompilerFlags flags{0};
            return At<PyObject*>(117, TextArgument(args, 1), zubo::plugin::kEvalInput, Argument(args, 2),
                                 Argument(args, 2), &flags);
        }
        case 118:
        case 126: {
            PyObject* code = At<PyObject*>(118, TextArgument(args, 1), "<plug-in>", zubo::plugin::kEvalInput,
                                           static_cast<CompilerFlags*>(nullptr));
            if (index == 118 || code == nullptr) {
                return code;
            }
            return At<PyObject*>(126, code, Argument(args, 2), Argument(args, 2));
        }
        case 121:
            return Int(At<int>(121, OnInterpreterExit));
        case 122:
            return Steal(Own(At<PyObject*>(122, TextArgument(args, 1))), nullptr);
        case 123:
            return At<PyObject*>(123, TextArgument(args, 1));
        case 124: {
            PyObject* code = At<PyObject*>(118, TextArgument(args, 2), "<plug-in>", zubo::plugin::kFileInput,
                                           static_cast<CompilerFlags*>(nullptr));
            return code != nullptr ? At<PyObject*>(124, const_cast<char*>(TextArgument(args, 1)), code) : nullptr;
        }
        case 125:
            return Status(At<int>(125, Argument(args, 1), Argument(args, 2)));
        case 127:
        case 129:
        case 147:
        case 149:
        case 166:
        case 171:
        case 173:
        case 174:
        case 177:
        case 179:
            return At<PyObject*>(static_cast<int>(index));
        case 128:
        case 130:
        case 131:
        case 148:
        case 150:
        case 167:
        case 172:
        case 175:
        case 176:
        case 178:
        case 214:
            return Own(At<bool>(static_cast<int>(index), Argument(args, 1)) ? At<PyObject*>(19) : At<PyObject*>(20));
        case 132:
            return Address(At<zubo::IInterfaceMgr*>(132));
        case 133: {
            char* bytes = nullptr;
            Py_ssize_t size = 0;
            if (At<int>(133, Argument(args, 1), &bytes, &size) < 0) {
                return nullptr;
            }
            return Pair(At<PyObject*>(59, static_cast<const char*>(bytes), size), Int(static_cast<long>(size)));
        }
        case 135:
            return Status(At<int>(135));
        case 137:
            return Address(reinterpret_cast<const void*>(At<zubo::plugin::AllocFunction>(137)));
        case 138:
            return Address(reinterpret_cast<const void*>(At<zubo::plugin::FreeFunction>(138)));
        case 139: {
            PyObject* object = Argument(args, 1);
            At<zubo::plugin::IncRefFunction>(139)(object);
            return object;
        }
        case 140:
            // Ends through the type's own deallocator, which frees what the entry allocated.
            return At<PyObject*>(140, reinterpret_cast<PyTypeObject*>(Argument(args, 1)));
        case 158:
            return Int(At<long>(158, Argument(args, 1)));
        case 160: {
            const wchar_t text[] = L"w\u00e9de";
            return At<PyObject*>(160, text, static_cast<Py_ssize_t>(std::wcslen(text)));
        }
        case 161: {
            wchar_t out[8] = {};
            const Py_ssize_t copied = At<Py_ssize_t>(161, Argument(args, 1), out, Py_ssize_t{7});
            if (copied < 0) {
                return nullptr;
            }
            return At<PyObject*>(160, static_cast<const wchar_t*>(out), copied);
        }
        case 162: {
            return [](const char* format, ...) {
                va_list values;
                va_start(values, format);
                PyObject* built = At<PyObject*>(162, format, values);
                va_end(values);
                return built;
            }("[is]", 7, "seven");
        }
        case 163:
            return Type(At<PyTypeObject*>(163, Argument(args, 1)));
        case 164:
            return Checked(At<PyObject*>(188, At<long long>(164, Argument(args, 1))));
        case 165:
            return Checked(At<PyObject*>(197, At<unsigned long long>(165, Argument(args, 1))));
        case 169:
        case 170: {
            // The fields after the header are not set: the object goes straight back to the collector's free.
            PyObject* made = At<PyObject*>(169, reinterpret_cast<PyTypeObject*>(Argument(args, 1)));
            if (made == nullptr) {
                return nullptr;
            }
            PyObject* type = Type(At<PyTypeObject*>(163, made));
            At<void>(170, static_cast<void*>(made));
            return type;
        }
        case 181:
        case 189:
            At<void>(static_cast<int>(index), Argument(args, 1));
            return At<PyObject*>(60) != nullptr ? nullptr : Own(None());
        case 182:
        case 193:
        case 198:
            return At<PyObject*>(static_cast<int>(index), Argument(args, 1), TextArgument(args, 2), "strict");
        case 184: {
            const void* bytes = nullptr;
            Py_ssize_t size = 0;
            if (At<int>(184, Argument(args, 1), &bytes, &size) < 0) {
                return nullptr;
            }
            return At<PyObject*>(59, static_cast<const char*>(bytes), size);
        }
        case 188:
            return At<PyObject*>(188, static_cast<long long>(RealArgument(args, 1)));
        case 190:
        case 196: {
            Py_ssize_t start = 0;
            Py_ssize_t stop = 0;
            Py_ssize_t step = 0;
            Py_ssize_t length = 0;
            const int status = index == 190
                                   ? At<int>(190, Argument(args, 1), static_cast<Py_ssize_t>(LongArgument(args, 2)),
                                             &start, &stop, &step, &length)
                                   : At<int>(196, Argument(args, 1), static_cast<Py_ssize_t>(LongArgument(args, 2)),
                                             &start, &stop, &step);
            if (status < 0 && At<PyObject*>(60) != nullptr) {
                return nullptr;
            }
            // The short form answers -1 without an error for a stop past the length.
            return index == 190 ? AtVariadic<PyObject*>(1, "(nnnn)", start, stop, step, length)
                                : AtVariadic<PyObject*>(1, "(innn)", status, start, stop, step);
        }
        case 194:
            return At<PyObject*>(194, LongArgument(args, 1));
        case 197:
            return At<PyObject*>(197, static_cast<unsigned long long>(RealArgument(args, 1)));
        case 199: {
            const char* bytes = TextArgument(args, 1);
            return At<PyObject*>(199, bytes, static_cast<Py_ssize_t>(std::strlen(bytes)), "strict");
        }
        case 200: {
            const int entered = At<int>(200, " in a plug-in");
            // The recursion counter sits in the thread state; leaving again is the interpreter's own macro.
            auto* depth = reinterpret_cast<int*>(reinterpret_cast<char*>(At<PyThreadState*>(204)) + 3 * sizeof(void*));
            --*depth;
            return Int(entered);
        }
        case 201:
            return Status(At<int>(201, Argument(args, 1), TextArgument(args, 2)));
        case 202:
        case 204:
            return Address(At<PyThreadState*>(static_cast<int>(index)));
        case 203:
            return At<PyObject*>(203);
        case 206:
            return At<PyObject*>(206, Argument(args, 1), Argument(args, 2));
        case 207:
            return Address(At<PyInterpreterState*>(207));
        case 210: {
            void* state = index == 210 && LongArgument(args, 1) == 0 ? static_cast<void*>(At<PyInterpreterState*>(207))
                                                                     : static_cast<void*>(At<PyThreadState*>(204));
            return Address(At<void*>(210, state));
        }
        case 211: {
            void* pointer = At<void*>(211, TextArgument(args, 1), 0);
            return pointer != nullptr ? Address(pointer) : nullptr;
        }
        case 213:
            return Status(At<int>(213, Argument(args, 1), TextArgument(args, 2), Py_ssize_t{1}));
        default:
            break;
    }
    At<void>(61, At<PyObject*>(82), "no such entry");
    return nullptr;
}

void OnFrame(intptr_t argument) {
    AppendToMain("plugin_calls", argument == 0 ? "probe frame" : "probe frame with an argument");
}

void OnShutdown(intptr_t argument) {
    AppendToMain("plugin_calls", argument == 0 ? "probe shutdown" : "probe shutdown with an argument");
}

void AppendToMain(const char* list, const char* text) {
    PyObject* main = At<PyObject*>(122, "__main__");
    PyObject* calls = main != nullptr ? At<PyObject*>(104, main, list) : nullptr;
    if (calls == nullptr) {
        At<void>(62);
        return;
    }
    PyObject* item = At<PyObject*>(58, text);
    At<int>(35, calls, item);
    Release(item);
    Release(calls);
}

MethodDef g_methods[] = {
    {"call", CallEntry, zubo::plugin::kMethVarargs, "call(index, ...): the table's entry index with the arguments"},
    {nullptr, nullptr, 0, nullptr},
};

PluginRecord g_record = {OnFrame, OnShutdown};

}  // namespace

extern "C" __attribute__((visibility("default"))) void* init_plugin(zubo::GetPythonApiFunction lookup) {
    g_api = static_cast<python_api_2_1*>(lookup("PythonApi2.1"));
    if (g_api == nullptr || lookup("PythonApi2.0") != g_api) {
        return nullptr;
    }
    At<PyObject*>(2, "api_probe", g_methods, "The plug-in table, entry by entry.", static_cast<PyObject*>(nullptr),
                  zubo::plugin::kModuleApiVersion);
    return &g_record;
}
