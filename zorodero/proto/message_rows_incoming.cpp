#include <google/protobuf/descriptor.h>

#include <memory>
#include <string_view>

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/net/to_hex.h"
#include "zorodero/proto/mobile/gamemanager.pb.h"
#include "zorodero/proto/mobile/gate_game.pb.h"
#include "zorodero/proto/message_rows.h"
#include "zorodero/proto/script_bridge.h"

namespace async::rows {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// Routes longer than this are cut in the log; the peer decides their length.
constexpr std::size_t kLoggedRoutesBytes = 64;

struct located {
    const Message* owner = nullptr;
    const FieldDescriptor* field = nullptr;
};

// The last field of the path and the message holding it; an absent sub-message is read as its
// default instance.
located locate(const Message& root, std::string_view path) {
    const Message* current = &root;
    while (true) {
        const std::size_t dot = path.find('.');
        const std::string_view name = path.substr(0, dot);
        const FieldDescriptor* field = current->GetDescriptor()->FindFieldByName(std::string(name));
        if (field == nullptr || dot == std::string_view::npos) {
            return {current, field};
        }
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE || field->is_repeated()) {
            return {current, nullptr};
        }
        current = &current->GetReflection()->GetMessage(*current, field);
        path.remove_prefix(dot + 1);
    }
}

PyObject* message_tuple(const Message& message);

PyObject* singular_value(const Message& owner, const FieldDescriptor* field) {
    const Reflection* reflection = owner.GetReflection();
    switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
            return to_script(reflection->GetString(owner, field));
        case FieldDescriptor::CPPTYPE_INT32:
            return to_script(reflection->GetInt32(owner, field));
        case FieldDescriptor::CPPTYPE_UINT32:
            return to_script(reflection->GetUInt32(owner, field));
        case FieldDescriptor::CPPTYPE_BOOL:
            return to_script(reflection->GetBool(owner, field));
        case FieldDescriptor::CPPTYPE_DOUBLE:
            return PyFloat_FromDouble(reflection->GetDouble(owner, field));
        case FieldDescriptor::CPPTYPE_ENUM:
            return to_script(static_cast<int32_t>(reflection->GetEnumValue(owner, field)));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return message_tuple(reflection->GetMessage(owner, field));
        default:
            PyErr_Format(PyExc_TypeError, "field %s has no script value", field->full_name().c_str());
            return nullptr;
    }
}

PyObject* repeated_element(const Message& owner, const FieldDescriptor* field, int index) {
    const Reflection* reflection = owner.GetReflection();
    switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_STRING:
            return to_script(reflection->GetRepeatedString(owner, field, index));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return message_tuple(reflection->GetRepeatedMessage(owner, field, index));
        default:
            PyErr_Format(PyExc_TypeError, "field %s has no script value", field->full_name().c_str());
            return nullptr;
    }
}

// Every field of the message in declaration order, as a tuple.
PyObject* message_tuple(const Message& message) {
    const google::protobuf::Descriptor* type = message.GetDescriptor();
    PyObject* tuple = PyTuple_New(type->field_count());
    for (int i = 0; tuple != nullptr && i < type->field_count(); ++i) {
        PyObject* value = singular_value(message, type->field(i));
        if (value == nullptr) {
            Py_CLEAR(tuple);
            break;
        }
        PyTuple_SET_ITEM(tuple, i, value);
    }
    return tuple;
}

PyObject* field_value(const Message& root, std::string_view path) {
    const located found = locate(root, path);
    if (found.field == nullptr) {
        PyErr_Format(PyExc_AttributeError, "%s has no field %.*s", root.GetDescriptor()->full_name().c_str(),
                     static_cast<int>(path.size()), path.data());
        return nullptr;
    }
    if (!found.field->is_repeated()) {
        return singular_value(*found.owner, found.field);
    }
    const int count = found.owner->GetReflection()->FieldSize(*found.owner, found.field);
    PyObject* list = PyList_New(count);
    for (int i = 0; list != nullptr && i < count; ++i) {
        PyObject* value = repeated_element(*found.owner, found.field, i);
        if (value == nullptr) {
            Py_CLEAR(list);
            break;
        }
        PyList_SET_ITEM(list, i, value);
    }
    return list;
}

std::unique_ptr<Message> routes_message(routes_check check) {
    switch (check) {
        case routes_check::client_info:
            return std::make_unique<mobile::server::ClientInfo>();
        case routes_check::forward_header:
            return std::make_unique<mobile::server::ForwardMessageHeader>();
        case routes_check::none:
            break;
    }
    return nullptr;
}

std::string text_of(const Message& root, std::string_view path) {
    const located found = locate(root, path);
    if (found.field == nullptr || found.field->is_repeated()) {
        return {};
    }
    const Reflection* reflection = found.owner->GetReflection();
    if (found.field->cpp_type() == FieldDescriptor::CPPTYPE_INT32) {
        return std::to_string(reflection->GetInt32(*found.owner, found.field));
    }
    return found.field->cpp_type() == FieldDescriptor::CPPTYPE_STRING ? reflection->GetString(*found.owner, found.field)
                                                                      : std::string();
}

// "*path": the sub-message serialised, as the routes of later calls carry it; null when it
// lacks a required field.
bool serialised(const Message& request, std::string_view path, const char* owner, const char* rpc, PyObject*& out) {
    const located found = locate(request, path);
    if (found.field == nullptr || found.field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) {
        out = field_value(request, path);
        return true;
    }
    const Message& part = found.owner->GetReflection()->GetMessage(*found.owner, found.field);
    std::string bytes;
    if (!part.IsInitialized() || !part.SerializePartialToString(&bytes)) {
        ZORODERO_LOG("ERROR") << owner << "::" << rpc << " serial to routs error " << text_of(part, "ip") << " "
                              << text_of(part, "port") << " " << text_of(part, "clientid");
        return false;
    }
    out = to_script(bytes);
    return true;
}

}  // namespace

std::string logged_routes(const std::string& routes) {
    if (routes.size() <= kLoggedRoutesBytes) {
        return to_hex(routes);
    }
    return to_hex(std::string_view(routes).substr(0, kLoggedRoutesBytes)) + "... (" + std::to_string(routes.size()) +
           " bytes)";
}

void pass(PyObject* handler, const char* owner, const incoming_row& row, const Message& request) {
    std::unique_ptr<Message> routes = routes_message(row.routes);
    if (routes != nullptr) {
        const std::string bytes = text_of(request, row.routes_field);
        // The whole parse: a routes value without its required fields is as bad as garbage.
        if (!routes->ParseFromString(bytes)) {
            ZORODERO_LOG("ERROR") << owner << "::" << row.rpc << " routes parse error " << logged_routes(bytes);
            return;
        }
    }
    std::vector<PyObject*> values;
    values.reserve(row.arguments.size() + 1);
    for (const char* argument : row.arguments) {
        PyObject* value = nullptr;
        if (argument[0] == '~') {
            value = routes != nullptr ? field_value(*routes, argument + 1) : field_value(request, argument);
        } else if (argument[0] == '*') {
            if (!serialised(request, argument + 1, owner, row.rpc, value)) {
                for (PyObject* made : values) {
                    Py_XDECREF(made);
                }
                return;
            }
        } else {
            value = field_value(request, argument);
        }
        values.push_back(value);
    }
    values.push_back(nullptr);
    detail::call_script_with(handler, row.handler, values.data(), static_cast<Py_ssize_t>(row.arguments.size()));
}

}  // namespace async::rows
