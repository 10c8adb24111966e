#include "zorodero/proto/gt_login_service.h"

#include "zorodero/proto/script_bridge.h"

namespace async {

using google::protobuf::Closure;
using google::protobuf::RpcController;

const gt_login_service::dispatch_table& gt_login_service::builders() {
    static const dispatch_table table = {
        {"send_reg_mb", &gt_login_service::send_reg_mb},
        {"send_mbgame_request", &gt_login_service::send_mbgame_request},
    };
    return table;
}

void gt_login_service::OnMBGame(RpcController*, const gt::mb::MBGameRequest* request, gt::mb::Void*, Closure*) {
    // The method comes second, unlike the fields and the outgoing request.
    call_script(handler(), "OnMBGame", request->server(), request->method(), request->clientid(), request->entityid(),
                request->request());
}

void gt_login_service::OnRegMBGame(RpcController*, const gt::mb::RegMBGameRequest* request, gt::mb::Void*, Closure*) {
    call_script(handler(), "OnRegMBGame", request->host());
    host_ = request->host();
}

void gt_login_service::send_reg_mb(PyObject* args) {
    const auto host = script_argument<std::string>(args, 0);
    gt::mb::RegMBGameRequest request;
    request.set_host(host);
    stub().RegMBGame(nullptr, &request, nullptr, nullptr);
    host_ = host;
}

void gt_login_service::send_mbgame_request(PyObject* args) {
    const auto server = script_argument<std::string>(args, 0);
    const auto clientId = script_argument<std::string>(args, 1);
    const auto entityId = script_argument<std::string>(args, 2);
    const auto method = script_argument<std::string>(args, 3);
    const auto body = script_argument<std::string>(args, 4);
    gt::mb::MBGameRequest request;
    request.set_server(server);
    request.set_clientid(clientId);
    request.set_entityid(entityId);
    request.set_host(host_);
    request.set_method(method);
    request.set_request(body);
    stub().MBGame(nullptr, &request, nullptr, nullptr);
}

}  // namespace async
