#pragma once

#include <cstdint>

struct sockaddr_in;

// One-call socket wrappers; results are those of the system calls (-1 on failure).
namespace zubo::common {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

// Nothing to start on this platform: always 0 (success).
int SocketStartup();
SocketHandle CreateSocket(int family, int type, int protocol);
int BindSocket(SocketHandle socket, const sockaddr_in& address);
int ListenSocket(SocketHandle socket, int backlog);
// address may be null.
SocketHandle AcceptSocket(SocketHandle socket, sockaddr_in* address);
int RecvSocket(SocketHandle socket, void* buffer, int length, int flags);
// Never raises SIGPIPE; a closed peer shows as -1.
int SendSocket(SocketHandle socket, const void* buffer, int length, int flags);
int SetSocketOption(SocketHandle socket, int level, int name, const void* value, int length);
// FIONBIO with a non-zero argument makes the socket non-blocking.
int IoctlSocket(SocketHandle socket, unsigned long command, uint32_t* argument);
int CloseSocket(SocketHandle socket);
// Whether the last failed call only would have blocked.
bool SocketLastErrorWouldBlock();

}  // namespace zubo::common
