#pragma once

#include <google/protobuf/service.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zorodero::testing {

struct MethodRow {
    std::string_view name;
    std::string_view request;  // the request's full type name
};

// One service as its peers number it: a method's index is its place in the list.
struct ServiceTable {
    std::string_view service;   // full name
    std::string_view voidType;  // the response of every method
    std::vector<MethodRow> methods;
    // A stub of the service over the given channel (not owned).
    std::function<std::unique_ptr<google::protobuf::Service>(google::protobuf::RpcChannel*)> makeStub;
};

template <typename Stub>
std::unique_ptr<google::protobuf::Service> MakeStub(google::protobuf::RpcChannel* channel) {
    return std::make_unique<Stub>(channel);
}

// The service's descriptor lists exactly the table's methods in its order; its prototypes give
// each method's request and the package's Void; and its stub sends the call of index i with the
// descriptor of method i.
void CheckServiceTable(const ServiceTable& table);

// The serialised descriptor of a registered file (FileDescriptor::CopyTo) is `size` bytes long and
// carries the two generic-service options and no other.
void CheckFileDescriptor(std::string_view fileName, size_t size);

}  // namespace zorodero::testing
