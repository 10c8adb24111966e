#include "engine/crashreport/machine_facts.h"

#include <dirent.h>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "engine/utils/md5.h"
#include "engine/utils/network_adapters.h"

namespace zubo::crashreport {
namespace {

// The first disks, as the system numbers its physical drives.
constexpr size_t kMaxDisks = 4;
constexpr size_t kIdentifyBytes = 512;
constexpr size_t kSerialOffset = 20;
constexpr size_t kSerialBytes = 20;
constexpr size_t kModelOffset = 54;
constexpr size_t kModelBytes = 40;

// Disks backed by a device: loop, RAM and mapper devices live under the virtual devices.
std::vector<std::string> PhysicalDisks() {
    std::vector<std::string> disks;
    DIR* folder = opendir("/sys/block");
    if (folder == nullptr) {
        return disks;
    }
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        char resolved[PATH_MAX];
        const std::string link = std::string("/sys/block/") + entry->d_name;
        if (realpath(link.c_str(), resolved) != nullptr && std::strstr(resolved, "/devices/virtual/") == nullptr) {
            disks.emplace_back(entry->d_name);
        }
    }
    closedir(folder);
    std::sort(disks.begin(), disks.end());
    if (disks.size() > kMaxDisks) {
        disks.resize(kMaxDisks);
    }
    return disks;
}

size_t SkipLeading(const char* field, size_t size) {
    size_t begin = 0;
    while (begin < size && field[begin] == ' ') {
        ++begin;
    }
    return begin;
}

size_t TrimTrailing(const char* field, size_t begin, size_t size) {
    size_t end = size;
    while (end > begin && field[end - 1] == ' ') {
        --end;
    }
    return end;
}

// The drive's raw identify block through an ATA pass-through command (SAT), where the disk is an ATA
// drive and we may ask it; the kernel's own identify query hands its texts already turned around.
bool ReadIdentifyBlock(const std::string& disk, unsigned char (&block)[kIdentifyBytes]) {
    const std::string device = "/dev/" + disk;
    const int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    constexpr unsigned char kAtaPassThrough16 = 0x85;
    constexpr unsigned char kPioDataIn = 4 << 1;
    // Transfer from the device, counted in blocks, the count in the sector count field.
    constexpr unsigned char kTransferFromDeviceInBlocks = 0x0E;
    constexpr unsigned char kIdentifyDevice = 0xEC;
    unsigned char command[16] = {kAtaPassThrough16, kPioDataIn, kTransferFromDeviceInBlocks};
    command[6] = 1;
    command[14] = kIdentifyDevice;
    unsigned char sense[32] = {};
    sg_io_hdr_t request{};
    request.interface_id = 'S';
    request.dxfer_direction = SG_DXFER_FROM_DEV;
    request.cmd_len = sizeof(command);
    request.mx_sb_len = sizeof(sense);
    request.dxfer_len = kIdentifyBytes;
    request.dxferp = block;
    request.cmdp = command;
    request.sbp = sense;
    request.timeout = 10000;
    const bool read = ioctl(fd, SG_IO, &request) == 0 && request.status == 0 && request.host_status == 0 &&
                      request.driver_status == 0;
    close(fd);
    return read;
}

std::string ReadSysfsText(const std::string& path, size_t limit) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\t')) {
        text.pop_back();
    }
    const size_t begin = text.find_first_not_of(' ');
    text = begin == std::string::npos ? std::string() : text.substr(begin);
    return text.substr(0, limit);
}

void Append(char* out, uint32_t& length, const char* bytes, size_t count) {
    std::memcpy(out + length, bytes, count);
    length += static_cast<uint32_t>(count);
}

}  // namespace

bool IsNativeOs64() {
    utsname name{};
    if (uname(&name) != 0) {
        return false;
    }
    return std::strstr(name.machine, "64") != nullptr;
}

bool Is64BitProcess(pid_t processId) {
    if (!IsNativeOs64()) {
        return false;
    }
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%d/exe", static_cast<int>(processId));
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    unsigned char identity[5] = {};
    const bool read = pread(fd, identity, sizeof(identity), 0) == static_cast<ssize_t>(sizeof(identity));
    close(fd);
    return read &&
           std::memcmp(identity,
                       "\x7f"
                       "ELF",
                       4) == 0 &&
           identity[4] == 2;
}

size_t FixIdentifyText(const char* field, size_t fieldSize, size_t begin, size_t end, char* out, size_t capacity) {
    size_t written = 0;
    for (size_t i = begin; i < end && written + 2 <= capacity; i += 2) {
        const char first = i + 1 < fieldSize ? field[i + 1] : '\0';
        if (static_cast<unsigned char>(first) >= 32) {
            out[written++] = first;
            out[written++] = field[i];
        }
    }
    return written;
}

bool GetDiskSerial(char* out, uint32_t& length, uint32_t capacity) {
    for (const std::string& disk : PhysicalDisks()) {
        if (capacity < length || capacity - length < kDiskTextBytes) {
            break;
        }
        unsigned char block[kIdentifyBytes] = {};
        if (ReadIdentifyBlock(disk, block)) {
            const char* serial = reinterpret_cast<const char*>(block) + kSerialOffset;
            const char* model = reinterpret_cast<const char*>(block) + kModelOffset;
            const size_t serialBegin = SkipLeading(serial, kSerialBytes);
            length += static_cast<uint32_t>(FixIdentifyText(serial, kSerialBytes, serialBegin,
                                                            TrimTrailing(serial, serialBegin, kSerialBytes),
                                                            out + length, kSerialBytes));
            Append(out, length, " ", 1);
            length += static_cast<uint32_t>(
                FixIdentifyText(model, kModelBytes, 0, TrimTrailing(model, 0, kModelBytes), out + length, kModelBytes));
            continue;
        }
        // Other disks (and ATA drives we may not ask) keep their texts in sysfs, in reading order.
        const std::string base = "/sys/block/" + disk;
        std::string serial = ReadSysfsText(base + "/device/serial", kSerialBytes);
        if (serial.empty()) {
            serial = ReadSysfsText(base + "/serial", kSerialBytes);
        }
        const std::string model = ReadSysfsText(base + "/device/model", kModelBytes);
        if (serial.empty() && model.empty()) {
            continue;
        }
        Append(out, length, serial.data(), serial.size());
        Append(out, length, " ", 1);
        Append(out, length, model.data(), model.size());
    }
    return true;
}

std::string GetMacAddress() {
    for (const common::NetworkAdapter& adapter : common::ReadNetworkAdapters()) {
        if (adapter.address == common::kNoAdapterAddress || !adapter.hasMac || adapter.mac[0] == 0) {
            continue;
        }
        return common::MacAddressText(adapter.mac, ':', false);
    }
    return std::string();
}

uint64_t NowMillis() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

std::string Md5Hex(const std::string& text) {
    common::Md5Context context;
    common::Md5Init(context);
    common::Md5Update(context, text.data(), text.size());
    uint8_t digest[16];
    common::Md5Final(context, digest);
    return common::Md5ToHex(digest);
}

}  // namespace zubo::crashreport
