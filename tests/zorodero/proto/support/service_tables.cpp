#include "tests/zorodero/proto/support/service_tables.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <string>

namespace zorodero::testing {
namespace {

// Records the method each call arrives with.
class RecordingChannel : public google::protobuf::RpcChannel {
public:
    void CallMethod(const google::protobuf::MethodDescriptor* method, google::protobuf::RpcController*,
                    const google::protobuf::Message* request, google::protobuf::Message*,
                    google::protobuf::Closure*) override {
        lastMethod = method;
        lastRequest = request;
    }
    const google::protobuf::MethodDescriptor* lastMethod = nullptr;
    const google::protobuf::Message* lastRequest = nullptr;
};

}  // namespace

void CheckServiceTable(const ServiceTable& table) {
    SCOPED_TRACE(std::string(table.service));
    const google::protobuf::ServiceDescriptor* service =
        google::protobuf::DescriptorPool::generated_pool()->FindServiceByName(std::string(table.service));
    ASSERT_NE(service, nullptr);
    ASSERT_EQ(service->method_count(), static_cast<int>(table.methods.size()));

    RecordingChannel channel;
    std::unique_ptr<google::protobuf::Service> stub = table.makeStub(&channel);
    EXPECT_EQ(stub->GetDescriptor(), service);
    for (int index = 0; index < service->method_count(); ++index) {
        const google::protobuf::MethodDescriptor* method = service->method(index);
        SCOPED_TRACE(method->name());
        EXPECT_EQ(method->name(), table.methods[index].name);
        EXPECT_EQ(method->input_type()->full_name(), table.methods[index].request);
        EXPECT_EQ(method->output_type()->full_name(), table.voidType);

        const google::protobuf::Message& request = stub->GetRequestPrototype(method);
        EXPECT_EQ(request.GetDescriptor(), method->input_type());
        EXPECT_EQ(&request, google::protobuf::MessageFactory::generated_factory()->GetPrototype(method->input_type()));
        EXPECT_EQ(stub->GetResponsePrototype(method).GetDescriptor()->full_name(), table.voidType);

        channel.lastMethod = nullptr;
        std::unique_ptr<google::protobuf::Message> call(request.New());
        stub->CallMethod(method, nullptr, call.get(), nullptr, nullptr);
        EXPECT_EQ(channel.lastMethod, method);
        EXPECT_EQ(channel.lastRequest, call.get());
    }
}

void CheckFileDescriptor(std::string_view fileName, size_t size) {
    SCOPED_TRACE(std::string(fileName));
    const google::protobuf::FileDescriptor* file =
        google::protobuf::DescriptorPool::generated_pool()->FindFileByName(std::string(fileName));
    ASSERT_NE(file, nullptr);
    google::protobuf::FileDescriptorProto proto;
    file->CopyTo(&proto);
    EXPECT_EQ(proto.ByteSizeLong(), size);

    const google::protobuf::FileOptions& options = file->options();
    EXPECT_TRUE(options.cc_generic_services());
    EXPECT_TRUE(options.py_generic_services());
    google::protobuf::FileOptions onlyThose;
    onlyThose.set_cc_generic_services(true);
    onlyThose.set_py_generic_services(true);
    EXPECT_EQ(options.SerializeAsString(), onlyThose.SerializeAsString());
}

}  // namespace zorodero::testing
