#include <google/protobuf/descriptor.h>

#include <memory>
#include <string_view>

#include "engine/python/bind/exception_translation.h"
#include "zorodero/common/cache_log_stream.h"
#include "zorodero/proto/message_rows.h"
#include "zorodero/proto/script_bridge.h"

namespace async::rows {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using zubo::python::bind::ErrorAlreadySet;

struct value {
    std::string text;
    int32_t number = 0;
    bool flag = false;
    double real = 0;
    bool present = true;  // false for a text_tried element that did not convert
    std::vector<std::string> texts;
    std::vector<std::vector<value>> records;
};

// Owns a new reference; a null one raises the script exception already pending.
struct owned {
    explicit owned(PyObject* object) : object(object) {
        if (object == nullptr) {
            throw ErrorAlreadySet{};
        }
    }
    ~owned() { Py_DECREF(object); }
    owned(const owned&) = delete;
    owned& operator=(const owned&) = delete;
    PyObject* object;
};

std::vector<value> read_arguments(const outgoing_row& row, PyObject* args);

// The sequence as the script's built-in `tuple` would make it, read element by element; its
// length is asked again before every element.
template <typename Read>
void read_sequence(PyObject* args, int index, Read read) {
    const owned item(PySequence_GetItem(args, index));
    const owned tuple(PySequence_Tuple(item.object));
    for (Py_ssize_t k = 0; k < PyTuple_Size(tuple.object); ++k) {
        read(tuple.object, k);
    }
}

value read_argument(const outgoing_row& row, kind how, int index, PyObject* args) {
    value read;
    switch (how) {
        case kind::text:
            read.text = script_argument<std::string>(args, index);
            break;
        case kind::number:
            read.number = script_argument<int32_t>(args, index);
            break;
        case kind::flag:
            read.flag = script_argument<bool>(args, index);
            break;
        case kind::real:
            read.real = script_argument<double>(args, index);
            break;
        case kind::text_tried: {
            const owned item(PySequence_GetItem(args, index));
            using zubo::python::bind::Converter;
            read.present =
                Converter<std::string>::Accepts(item.object) && Converter<std::string>::Read(item.object, read.text);
            if (!read.present) {
                // Only tried: the failure leaves no script error behind.
                PyErr_Clear();
                read.text.clear();
            }
            break;
        }
        case kind::texts:
            read_sequence(args, index, [&](PyObject* tuple, Py_ssize_t k) {
                read.texts.push_back(script_argument<std::string>(tuple, k));
            });
            break;
        case kind::records: {
            const outgoing_row* record = nullptr;
            for (const outgoing_field& field : row.fields) {
                if (field.argument == index && field.record != nullptr) {
                    record = field.record;
                }
            }
            read_sequence(args, index, [&](PyObject* tuple, Py_ssize_t k) {
                const owned entry(PySequence_GetItem(tuple, k));
                const owned entryTuple(PySequence_Tuple(entry.object));
                read.records.push_back(record != nullptr ? read_arguments(*record, entryTuple.object)
                                                         : std::vector<value>());
            });
            break;
        }
    }
    return read;
}

std::vector<value> read_arguments(const outgoing_row& row, PyObject* args) {
    std::vector<value> values;
    values.reserve(row.arguments.size());
    for (std::size_t i = 0; i < row.arguments.size(); ++i) {
        values.push_back(read_argument(row, row.arguments[i], static_cast<int>(i), args));
    }
    return values;
}

bool holds(rule when, const value& read) {
    switch (when) {
        case rule::always:
            return true;
        case rule::positive:
            return read.number > 0;
        case rule::nonzero:
            return read.number != 0;
        case rule::not_minus_one:
            return read.number != -1;
        case rule::not_negative:
            return read.number >= 0;
        case rule::not_empty:
            return read.present && !read.text.empty();
        case rule::if_true:
            return read.flag;
    }
    return false;
}

using field_path = std::vector<const FieldDescriptor*>;

// The message holding the path's last field, made (and marked present) on the way.
Message* owner_of(Message& root, const field_path& path) {
    Message* current = &root;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        current = current->GetReflection()->MutableMessage(current, path[i]);
    }
    return current;
}

compiled_fields compile_fields(const outgoing_row& row, const google::protobuf::Descriptor* type) {
    compiled_fields compiled;
    for (const outgoing_field& spec : row.fields) {
        field_path path;
        const google::protobuf::Descriptor* current = type;
        std::string_view rest = spec.path;
        while (current != nullptr) {
            const std::size_t dot = rest.find('.');
            const FieldDescriptor* field = current->FindFieldByName(std::string(rest.substr(0, dot)));
            if (field == nullptr) {
                path.clear();
                break;
            }
            path.push_back(field);
            if (dot == std::string_view::npos) {
                break;
            }
            current = field->message_type();
            rest.remove_prefix(dot + 1);
        }
        const bool record = spec.record != nullptr && !path.empty() && path.back()->message_type() != nullptr;
        compiled.records.push_back(record ? compile_fields(*spec.record, path.back()->message_type())
                                          : compiled_fields());
        compiled.paths.push_back(std::move(path));
    }
    return compiled;
}

void fill(Message& message, const outgoing_row& row, const compiled_fields& compiled, const std::vector<value>& values,
          const char* owner, const void* self);

void set_field(Message& root, const outgoing_field& spec, const field_path& path, const compiled_fields& record,
               const value& read) {
    if (path.empty()) {
        ZORODERO_LOG("ERROR") << "async::rows::send"
                              << " no field " << spec.path << " in " << root.GetDescriptor()->full_name();
        return;
    }
    Message* owner = owner_of(root, path);
    const FieldDescriptor* field = path.back();
    const google::protobuf::Reflection* reflection = owner->GetReflection();
    if (field->is_repeated()) {
        for (const std::string& text : read.texts) {
            reflection->AddString(owner, field, text);
        }
        for (const std::vector<value>& entry :
             spec.record != nullptr ? read.records : std::vector<std::vector<value>>()) {
            fill(*reflection->AddMessage(owner, field), *spec.record, record, entry, nullptr, nullptr);
        }
        return;
    }
    switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
            reflection->SetString(owner, field, read.text);
            break;
        case FieldDescriptor::CPPTYPE_INT32:
            reflection->SetInt32(owner, field, read.number);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            // The 32 bits of the script's signed value.
            reflection->SetUInt32(owner, field, static_cast<uint32_t>(read.number));
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            reflection->SetBool(owner, field, read.flag);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            reflection->SetDouble(owner, field, read.real);
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            // Any number goes out unchanged; one the enum does not declare is kept as an unknown field.
            reflection->SetEnumValue(owner, field, read.number);
            break;
        default:
            ZORODERO_LOG("ERROR") << "async::rows::send"
                                  << " field " << spec.path << " cannot be set";
            break;
    }
}

std::vector<bool> groups_holding(const outgoing_row& row, const std::vector<value>& values, const char* owner,
                                 const void* self) {
    std::vector<bool> holding;
    for (const outgoing_group& group : row.groups) {
        bool all = true;
        for (const condition& c : group.conditions) {
            all = all && holds(c.holds, values[c.argument]);
        }
        if (!all && group.error != nullptr && owner != nullptr) {
            ZORODERO_LOG("ERROR") << owner << "::" << row.name << " " << self << group.error;
        }
        holding.push_back(all);
    }
    return holding;
}

void fill(Message& message, const outgoing_row& row, const compiled_fields& compiled, const std::vector<value>& values,
          const char* owner, const void* self) {
    const std::vector<bool> groups = groups_holding(row, values, owner, self);
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        const outgoing_field& field = row.fields[i];
        const value& read = values[field.argument];
        if ((field.group < 0 || groups[field.group]) && holds(field.when, read)) {
            set_field(message, field, compiled.paths[i], compiled.records[i], read);
        }
    }
}

}  // namespace

compiled_row compile(const outgoing_row& row, const google::protobuf::ServiceDescriptor* peer) {
    const std::string_view name(row.name);
    const google::protobuf::MethodDescriptor* method =
        peer->FindMethodByName(std::string(name.substr(name.find('_') + 1)));
    return {&row, method, method != nullptr ? compile_fields(row, method->input_type()) : compiled_fields()};
}

void send(google::protobuf::Service& peer, const char* owner, const void* self, const compiled_row& compiled,
          PyObject* args) {
    const outgoing_row& row = *compiled.row;
    const std::vector<value> values = read_arguments(row, args);
    if (compiled.method == nullptr) {
        ZORODERO_LOG("ERROR") << owner << "::" << row.name << " no peer method";
        return;
    }
    const std::unique_ptr<Message> request(peer.GetRequestPrototype(compiled.method).New());
    fill(*request, row, compiled.fields, values, owner, self);
    peer.CallMethod(compiled.method, nullptr, request.get(), nullptr, nullptr);
}

}  // namespace async::rows
