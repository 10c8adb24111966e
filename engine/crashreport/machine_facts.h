#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zubo::crashreport {

// One disk's identify texts take at most this many bytes: 20 of serial, a blank, 40 of model.
inline constexpr uint32_t kDiskTextBytes = 61;

// The system runs a 64-bit kernel.
bool IsNativeOs64();
// The process runs natively on a 64-bit system: its program is a 64-bit ELF.
bool Is64BitProcess(pid_t processId);
// Appends each disk's serial number, a blank and its model number at out + length, growing length,
// with no terminating zero and no separator between disks; a disk is added only while at least
// kDiskTextBytes of the capacity are left. The ATA identify block is read where the system lets us,
// else the texts sysfs keeps. True in every case.
bool GetDiskSerial(char* out, uint32_t& length, uint32_t capacity);
// Appends the identify text held in field[begin, end) of an identify field of fieldSize bytes to out:
// each pair of bytes from begin on is swapped (ATA texts are big-endian words) and kept when its first
// byte is printable. Returns the bytes written, at most capacity.
size_t FixIdentifyText(const char* field, size_t fieldSize, size_t begin, size_t end, char* out, size_t capacity);
// The first adapter bound to IPv4 whose hardware address starts with a non-zero byte, as
// "%02x:%02x:%02x:%02x:%02x:%02x"; empty when there is none.
std::string GetMacAddress();
// Milliseconds since 1970-01-01 00:00 UTC; safe on a crashing thread.
uint64_t NowMillis();
// The MD5 digest (RFC 1321) of the text's bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(const std::string& text);

}  // namespace zubo::crashreport
