#pragma once

// Bridges described as data. An incoming row names the request fields that reach the handler's
// method, in order; an outgoing row names what a "send_" call reads from the script's arguments
// and, for each field it may set, the argument and the rule that decides whether it is set.
#include <Python.h>
#include <google/protobuf/message.h>
#include <google/protobuf/service.h>

#include <cstdint>
#include <string>
#include <vector>

namespace async::rows {

// What an incoming call checks its routes against before the handler is called.
enum class routes_check : uint8_t {
    none,
    client_info,     // a `ClientInfo`, whose fields "~name" arguments read
    forward_header,  // a `ForwardMessageHeader`, likewise
};

struct incoming_row {
    const char* rpc;      // the served method, in declaration order
    const char* handler;  // the handler's method it calls
    // Field paths ("method.md5"; an absent sub-message reads as its defaults). "~path" reads the
    // decoded routes, "*path" passes the sub-message serialised; a repeated field passes a list,
    // of tuples for messages.
    std::vector<const char*> arguments;
    routes_check routes = routes_check::none;
    const char* routes_field = "routes";
};

// How a script argument is read.
enum class kind : uint8_t {
    text,        // a byte string
    number,      // a signed 32-bit int
    flag,        // a bool
    real,        // any number, as a double
    text_tried,  // a byte string when it converts; otherwise no value and no error
    texts,       // a sequence of byte strings
    records,     // a sequence of sequences, each read by the field's record row
};

// When a field is set from its argument.
enum class rule : uint8_t { always, positive, nonzero, not_minus_one, not_negative, not_empty, if_true };

struct outgoing_row;

struct outgoing_field {
    const char* path;  // "mailbox.serverinfo.ip": sub-messages exist once one of their fields is set
    int argument;
    rule when = rule::always;
    int group = -1;                        // the field is set only when this group's conditions hold
    const outgoing_row* record = nullptr;  // kind::records: how one entry fills one element
};

struct condition {
    int argument;
    rule holds;
};

// Fields set together only when every condition holds; `error` (when not null) is logged when
// one fails, and the message is sent all the same.
struct outgoing_group {
    std::vector<condition> conditions;
    const char* error = nullptr;
};

struct outgoing_row {
    const char* name;  // "send_" and the peer's method; empty for a record row
    std::vector<kind> arguments;
    std::vector<outgoing_field> fields;
    std::vector<outgoing_group> groups = {};
};

// Main thread: hands the request's fields to the handler's method; script errors are printed.
// Routes that do not decode are logged under "<owner>::<rpc>" and call nothing.
void pass(PyObject* handler, const char* owner, const incoming_row& row, const google::protobuf::Message& request);

// A row's fields as descriptors, looked up once: one path per field (empty when the message has
// no such field) and, for a field with a record row, that row's fields.
struct compiled_fields {
    std::vector<std::vector<const google::protobuf::FieldDescriptor*>> paths;
    std::vector<compiled_fields> records;
};

struct compiled_row {
    const outgoing_row* row;
    const google::protobuf::MethodDescriptor* method;  // null when the peer has no such method
    compiled_fields fields;
};

// The row against the peer's interface: its method is the name without "send_".
compiled_row compile(const outgoing_row& row, const google::protobuf::ServiceDescriptor* peer);

// Main thread: reads every argument first (a missing or unconvertible one raises its script
// exception as ErrorAlreadySet and nothing is sent), fills the peer method's request and calls it.
void send(google::protobuf::Service& peer, const char* owner, const void* self, const compiled_row& row,
          PyObject* args);

// The routes as the log shows them: hexadecimal, cut after a bounded length that the full length
// then follows.
std::string logged_routes(const std::string& routes);

}  // namespace async::rows
