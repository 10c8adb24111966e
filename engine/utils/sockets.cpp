#include "engine/utils/sockets.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zubo::common {

int SocketStartup() { return 0; }

SocketHandle CreateSocket(int family, int type, int protocol) { return socket(family, type, protocol); }

int BindSocket(SocketHandle socket, const sockaddr_in& address) {
    return bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

int ListenSocket(SocketHandle socket, int backlog) { return listen(socket, backlog); }

SocketHandle AcceptSocket(SocketHandle socket, sockaddr_in* address) {
    socklen_t length = sizeof(sockaddr_in);
    return accept(socket, reinterpret_cast<sockaddr*>(address), address != nullptr ? &length : nullptr);
}

int RecvSocket(SocketHandle socket, void* buffer, int length, int flags) {
    return static_cast<int>(recv(socket, buffer, static_cast<size_t>(length), flags));
}

int SendSocket(SocketHandle socket, const void* buffer, int length, int flags) {
    return static_cast<int>(send(socket, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL));
}

int SetSocketOption(SocketHandle socket, int level, int name, const void* value, int length) {
    return setsockopt(socket, level, name, value, static_cast<socklen_t>(length));
}

int IoctlSocket(SocketHandle socket, unsigned long command, uint32_t* argument) {
    int value = static_cast<int>(*argument);
    const int result = ioctl(socket, command, &value);
    *argument = static_cast<uint32_t>(value);
    return result;
}

int CloseSocket(SocketHandle socket) { return close(socket); }

bool SocketLastErrorWouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

}  // namespace zubo::common
