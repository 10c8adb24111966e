/*
 * Describes records meant to be copied to disk byte for byte, so field order, field width and the
 * 4-byte packing are all part of the format. A dump starts with a Header, which leads to an array
 * of Directory entries, and each entry gives a stream's type and place. Records point to one
 * another by RVA, a 32-bit offset from the start of the file, never by address. Changing a field
 * shifts everything behind it for readers.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// The minidump file format as Microsoft publishes it (MINIDUMP_* records, little-endian, packed to 4
// bytes), with the stream numbers of the Linux /proc copies that debuggers read from dumps of Linux
// processes. Every record here has the size the format gives it; the static_asserts hold them to it.
namespace dbghelp::format {

#pragma pack(push, 4)

inline constexpr uint32_t kSignature = 0x504D444D;  // "MDMP"
inline constexpr uint32_t kVersion = 0xA793;

// These numbers are written into the file, so existing ones must not be renumbered.
enum StreamType : uint32_t {
    kThreadListStream = 3,
    kModuleListStream = 4,
    kMemoryListStream = 5,
    kExceptionStream = 6,
    kSystemInfoStream = 7,
    kMemory64ListStream = 9,
    kMiscInfoStream = 15,
    kLinuxCpuInfoStream = 0x47670003,
    kLinuxProcStatusStream = 0x47670004,
    kLinuxAuxvStream = 0x47670008,
    kLinuxMapsStream = 0x47670009,
    kLinuxProcStatStream = 0x4767000B,
};

// streamDirectoryRva is the offset of numberOfStreams consecutive Directory entries.
struct Header {
    uint32_t signature;
    uint32_t version;
    uint32_t numberOfStreams;
    uint32_t streamDirectoryRva;
    uint32_t checkSum;
    uint32_t timeDateStamp;
    uint64_t flags;
};
static_assert(sizeof(Header) == 32);

// The size comes first, then the offset. With 32 bits for the offset, the data must start within
// the first 4 GiB.
struct Location {
    uint32_t dataSize;
    uint32_t rva;
};

struct Directory {
    uint32_t streamType;
    Location location;
};
static_assert(sizeof(Directory) == 12);

// Pairs an address in the dumped process with the place of its copied bytes in the file.
struct MemoryDescriptor {
    uint64_t startOfMemoryRange;
    Location memory;
};
static_assert(sizeof(MemoryDescriptor) == 16);

// Has no RVA: the ranges of a 64-bit memory list lie back to back from one base offset. After
// ranges of 0x1000 and 0x2000 bytes, the third starts at base + 0x3000.
struct MemoryDescriptor64 {
    uint64_t startOfMemoryRange;
    uint64_t dataSize;
};

// stack locates the copied stack bytes and threadContext the thread's register record.
struct Thread {
    uint32_t threadId;
    uint32_t suspendCount;
    uint32_t priorityClass;
    uint32_t priority;
    uint64_t teb;
    MemoryDescriptor stack;
    Location threadContext;
};
static_assert(sizeof(Thread) == 48);

struct FixedFileInfo {
    uint32_t words[13];
};

// The packing matters here: with natural 8-byte alignment the reserved fields would move and the
// record would take 112 bytes, not 108.
struct Module {
    uint64_t baseOfImage;
    uint32_t sizeOfImage;
    uint32_t checkSum;
    uint32_t timeDateStamp;
    uint32_t moduleNameRva;
    FixedFileInfo versionInfo;
    Location cvRecord;
    Location miscRecord;
    uint64_t reserved0;
    uint64_t reserved1;
};
static_assert(sizeof(Module) == 108);

// The CodeView record of an ELF module: this signature, then the build id's bytes.
inline constexpr uint32_t kElfBuildIdSignature = 0x4270454C;  // "BpEL"

struct Exception {
    uint32_t exceptionCode;   // the signal number
    uint32_t exceptionFlags;  // the signal's si_code
    uint64_t exceptionRecord;
    uint64_t exceptionAddress;
    // Says how many entries of exceptionInformation hold data; the array keeps its full length
    // regardless.
    uint32_t numberParameters;
    uint32_t unusedAlignment;
    uint64_t exceptionInformation[15];
};

struct ExceptionStream {
    uint32_t threadId;
    // Explicit padding that puts the exception record at offset 8.
    uint32_t alignment;
    Exception exceptionRecord;
    Location threadContext;
};
static_assert(sizeof(ExceptionStream) == 168);

inline constexpr uint16_t kArchitectureAmd64 = 9;
inline constexpr uint8_t kProductWorkstation = 1;
inline constexpr uint32_t kPlatformLinux = 0x8201;

struct SystemInfo {
    uint16_t processorArchitecture;
    uint16_t processorLevel;
    uint16_t processorRevision;
    uint8_t numberOfProcessors;
    uint8_t productType;
    uint32_t majorVersion;
    uint32_t minorVersion;
    uint32_t buildNumber;
    uint32_t platformId;
    uint32_t csdVersionRva;
    uint16_t suiteMask;
    uint16_t reserved2;
    // From here on, the 24 bytes are the x86 form of the format's processor union; the vendor id
    // is the 12 characters that CPUID returns.
    uint32_t vendorId[3];
    uint32_t versionInformation;
    uint32_t featureInformation;
    uint32_t amdExtendedCpuFeatures;
};
static_assert(sizeof(SystemInfo) == 56);

// Set in flags1 to say that processId is valid; the time fields have a flag of their own in the
// format.
inline constexpr uint32_t kMiscProcessId = 1;

struct MiscInfo {
    // Readers use this size to tell this form of the record from the longer ones.
    uint32_t sizeOfInfo;
    uint32_t flags1;
    uint32_t processId;
    uint32_t processCreateTime;
    uint32_t processUserTime;
    uint32_t processKernelTime;
};
static_assert(sizeof(MiscInfo) == 24);

inline constexpr uint32_t kContextAmd64 = 0x00100000;
inline constexpr uint32_t kContextControl = 1;
inline constexpr uint32_t kContextInteger = 2;
inline constexpr uint32_t kContextSegments = 4;
inline constexpr uint32_t kContextFloatingPoint = 8;
// Comes to 0x0010000F. Debug registers have a separate flag in the format, so this value does not
// declare dr0 to dr7 valid.
inline constexpr uint32_t kContextFull =
    kContextAmd64 | kContextControl | kContextInteger | kContextSegments | kContextFloatingPoint;

// The x86-64 thread context; its floating-point part is the FXSAVE area.
struct ContextAmd64 {
    // Home slots for register parameters in the Windows calling convention, not saved register
    // state.
    uint64_t homes[6];
    uint32_t contextFlags;
    uint32_t mxCsr;
    uint16_t segCs, segDs, segEs, segFs, segGs, segSs;
    uint32_t eflags;
    uint64_t dr0, dr1, dr2, dr3, dr6, dr7;
    uint64_t rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi;
    uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    uint64_t rip;
    // Must start at byte 256, as the offset check below enforces: 72 bytes up to eflags, 48 of
    // debug registers, 128 of general registers and 8 of rip.
    uint8_t fxsave[512];
    uint8_t vectorRegisters[26 * 16];
    uint64_t vectorControl;
    uint64_t debugControl;
    uint64_t lastBranchToRip;
    uint64_t lastBranchFromRip;
    uint64_t lastExceptionToRip;
    uint64_t lastExceptionFromRip;
};
static_assert(sizeof(ContextAmd64) == 1232);
static_assert(offsetof(ContextAmd64, fxsave) == 256);

#pragma pack(pop)

}  // namespace dbghelp::format
