/*
 * Writes a minidump of the running process to an open descriptor, using static tables rather than
 * a large stack frame. MiniDumpWriteDump takes one snapshot of the mappings, reserves room for the
 * header and directory, then appends each stream's data while AddStream notes its place in the
 * directory. Stacks and fault windows go out before the memory list that describes them, because
 * their offsets are known only once they are placed. Full memory comes last, and the header and
 * directory are then written over the reserved space. The tables and counters in g_state are
 * shared by the helpers here, so a dump must finish before the next begins.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/dbghelp/dbghelp.h"
#include "platform/dbghelp/dump_file.h"
#include "platform/dbghelp/elf_build_id.h"
#include "platform/dbghelp/minidump_format.h"
#include "platform/dbghelp/process_maps.h"
#include "platform/dbghelp/self_memory.h"
#include "platform/dbghelp/thread_context.h"
#include "platform/dbghelp/thread_registers.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace dbghelp {
namespace {

using namespace format;

// A full dump with an exception adds twelve streams, so four slots are spare. Raise this before
// adding more than that, since AddStream drops a stream that finds no slot.
constexpr size_t kMaxStreams = 16;
constexpr size_t kMaxModules = 2048;
constexpr size_t kMaxBuildIdBytes = 64;
// Below the stack pointer lies the red zone a leaf function may use.
constexpr uint64_t kRedZone = 128;
// Keeps a thread with a huge stack mapping from filling the dump: 8 MiB, counted upwards from just
// below its stack pointer.
constexpr uint64_t kMaxStackBytes = uint64_t{8} << 20;
// Code and data either side of the fault.
constexpr uint64_t kFaultWindow = 256;
// Larger private mappings are the sanitizers' shadow and reserve spaces, not the program's data.
constexpr uint64_t kMaxFullDumpMapping = uint64_t{64} << 30;
constexpr size_t kMaxMemoryRuns = 65536;
// One byte per page for mincore, so with 4 KiB pages a single call covers 256 MiB and larger
// mappings take several.
constexpr size_t kResidencyPages = 65536;
constexpr size_t kThreadListingBytes = 65536;

// All the writer's tables, kept off the signal stack; one writer at a time.
struct WriterState {
    ProcessMaps maps;
    pid_t threads[kMaxDumpThreads];
    pid_t others[kMaxDumpThreads];
    Thread threadRecords[kMaxDumpThreads];
    // One stack per thread and up to two windows around the fault, which leaves two entries spare.
    MemoryDescriptor memory[kMaxDumpThreads + 4];
    Module modules[kMaxModules];
    MemoryDescriptor64 runs[kMaxMemoryRuns];
    unsigned char residency[kResidencyPages];
    // Raw directory records for ListThreads.
    char directoryEntries[kThreadListingBytes];
    Directory directory[kMaxStreams];
    size_t memoryCount = 0;
    size_t streamCount = 0;
};

// Lives on between dumps. Only the counts, the directory and the mappings are renewed at the
// start, so entries beyond a count may be left over from an earlier dump and must not be read.
WriterState g_state;

// The entry goes only into the table in memory; MiniDumpWriteDump writes the table out at the end.
// The size is cut to 32 bits, as the directory format holds no more.
void AddStream(uint32_t type, uint32_t rva, uint64_t size) {
    if (g_state.streamCount < kMaxStreams) {
        g_state.directory[g_state.streamCount++] = Directory{type, Location{static_cast<uint32_t>(size), rva}};
    }
}

// The thread ids of /proc/self/task.
size_t ListThreads(pid_t* out, size_t capacity) {
    const int fd = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    size_t count = 0;
    for (;;) {
        // The system call fills the static buffer directly, whereas opendir would allocate, which
        // can deadlock if the crash came inside the allocator.
        const long got = syscall(SYS_getdents64, fd, g_state.directoryEntries, sizeof(g_state.directoryEntries));
        // Zero is the end of the directory and a negative result an error; either way the ids
        // gathered so far are kept.
        if (got <= 0) {
            break;
        }
        for (long at = 0; at < got;) {
            // linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            unsigned short length = 0;
            // Copied out bytewise because at is a plain offset into a char buffer, with no typed
            // record to read from.
            std::memcpy(&length, g_state.directoryEntries + at + 16, sizeof(length));
            const char* name = g_state.directoryEntries + at + 19;
            pid_t id = 0;
            for (; *name >= '0' && *name <= '9'; ++name) {
                id = id * 10 + (*name - '0');
            }
            // The entries "." and ".." have no leading digits, so they leave id at 0 and are
            // passed over. Ids past the capacity are dropped, but the listing is still read to its
            // end.
            if (id > 0 && count < capacity) {
                out[count++] = id;
            }
            at += length;
        }
    }
    close(fd);
    return count;
}

// From below the stack pointer to the top of its mapping, within what can be read.
MemoryDescriptor WriteStack(DumpFile& file, uint64_t stackPointer) {
    // An empty descriptor is the answer for a stack pointer outside any readable mapping, as after
    // stack corruption. AddMemory ignores it, and the thread keeps its registers in the dump.
    MemoryDescriptor descriptor{};
    const Mapping* mapping = g_state.maps.Find(stackPointer);
    if (mapping == nullptr || !mapping->readable) {
        return descriptor;
    }
    // A stack pointer of 0x7ffc1000 gives a start of 0x7ffc0f80. The test keeps a tiny stack
    // pointer from wrapping round, and the next step keeps the start from slipping into the
    // mapping below.
    uint64_t start = stackPointer > kRedZone ? stackPointer - kRedZone : 0;
    if (start < mapping->start) {
        start = mapping->start;
    }
    uint64_t end = mapping->end;
    // The cut falls at the high end, so the newest frames stay and the oldest go.
    if (end - start > kMaxStackBytes) {
        end = start + kMaxStackBytes;
    }
    file.Align();
    descriptor.startOfMemoryRange = start;
    // Taken after the alignment and before the bytes are appended, so that it names the first of
    // them.
    descriptor.memory.rva = file.Rva();
    descriptor.memory.dataSize = static_cast<uint32_t>(end - start);
    file.AppendOwnMemory(start, end - start);
    return descriptor;
}

// Skips empty ranges, so callers can pass on whatever WriteStack returned.
void AddMemory(const MemoryDescriptor& descriptor) {
    if (descriptor.memory.dataSize > 0 && g_state.memoryCount < sizeof(g_state.memory) / sizeof(g_state.memory[0])) {
        g_state.memory[g_state.memoryCount++] = descriptor;
    }
}

// The readable bytes either side of an address, within its mapping.
void WriteAround(DumpFile& file, uint64_t address) {
    // A null or wild address lies in no mapping and adds nothing to the dump.
    const Mapping* mapping = g_state.maps.Find(address);
    if (mapping == nullptr || !mapping->readable) {
        return;
    }
    // Distances are compared rather than sums, so an address near either end of the address space
    // cannot wrap. In a mapping 0x1000-0x2000, address 0x1010 is only 0x10 from the start, so the
    // window runs from 0x1000 to 0x1110.
    const uint64_t start = address - mapping->start > kFaultWindow ? address - kFaultWindow : mapping->start;
    const uint64_t end = mapping->end - address > kFaultWindow ? address + kFaultWindow : mapping->end;
    file.Align();
    MemoryDescriptor descriptor{};
    descriptor.startOfMemoryRange = start;
    descriptor.memory.rva = file.Rva();
    descriptor.memory.dataSize = static_cast<uint32_t>(end - start);
    file.AppendOwnMemory(start, end - start);
    AddMemory(descriptor);
}

// Writes the context, then the stack found through its rsp, and fills the next thread record; the
// records themselves are written later as one array. The caller must make sure count is below
// kMaxDumpThreads. The returned offset lets the exception stream point at the same context without
// a second copy.
uint32_t AppendThread(DumpFile& file, const ContextAmd64& context, pid_t threadId, size_t& count) {
    file.Align();
    const uint32_t contextRva = file.Append(&context, sizeof(context));
    Thread& record = g_state.threadRecords[count++];
    record = Thread{};
    record.threadId = static_cast<uint32_t>(threadId);
    record.threadContext = Location{sizeof(context), contextRva};
    record.stack = WriteStack(file, context.rsp);
    // The same descriptor serves the thread record and the memory list, so the stack's bytes are
    // in the file once.
    AddMemory(record.stack);
    return contextRva;
}

// The path is compared along with device and inode, and the lengths first, because the paths are
// slices of the maps text without terminators.
bool SamePath(const Mapping& a, const Mapping& b) {
    return a.inode == b.inode && a.device == b.device && a.pathLength == b.pathLength &&
           std::memcmp(a.path, b.path, a.pathLength) == 0;
}

// Every ELF image mapped from a file: its first mapping (file offset 0) to the end of the last one of
// the same file that follows.
void WriteModuleList(DumpFile& file) {
    size_t count = 0;
    const ProcessMaps& maps = g_state.maps;
    for (size_t i = 0; i < maps.Count() && count < kMaxModules; ++i) {
        const Mapping& first = maps.At(i);
        // An image's later segments have other offsets, so they are normally turned away here and
        // the file yields one module per load.
        if (first.pathLength == 0 || first.path[0] != '/' || first.offset != 0 || !first.readable) {
            continue;
        }
        char magic[4] = {};
        // Read through the kernel because touching a mapped file that has since been truncated
        // would raise SIGBUS. This also turns away mapped data files. The literal is in two pieces
        // because E is a hex digit and would otherwise be taken into the \x7f escape.
        if (ReadOwnMemory(first.start, magic, sizeof(magic)) != sizeof(magic) || std::memcmp(magic,
                                                                                             "\x7f"
                                                                                             "ELF",
                                                                                             4) != 0) {
            continue;
        }
        uint64_t end = first.end;
        for (size_t j = i + 1; j < maps.Count(); ++j) {
            const Mapping& next = maps.At(j);
            if (SamePath(first, next)) {
                // Anonymous mappings in between, such as zero-filled data, do not end the search,
                // and they count towards the image only if another segment of the file follows
                // them.
                end = next.end;
            } else if (next.pathLength != 0) {
                // Mappings come in address order, so a different named mapping means the image is
                // over.
                break;
            }
        }
        Module& module = g_state.modules[count++];
        module = Module{};
        module.baseOfImage = first.start;
        module.sizeOfImage = static_cast<uint32_t>(end - first.start);
        // Names and build ids are appended inside the loop, so the module table can follow
        // afterwards in one piece.
        module.moduleNameRva = file.AppendString(first.path, first.pathLength);
        struct {
            uint32_t signature;
            uint8_t id[kMaxBuildIdBytes];
        } codeView{kElfBuildIdSignature, {}};
        const size_t idLength = ReadElfBuildId(first.start, codeView.id, sizeof(codeView.id));
        if (idLength > 0) {
            file.Align();
            // Only the used part of the id is written: a 20-byte build id makes a 24-byte record.
            // Without an id the record's location stays zero.
            const uint32_t size = static_cast<uint32_t>(sizeof(codeView.signature) + idLength);
            module.cvRecord = Location{size, file.Append(&codeView, size)};
        }
    }
    file.Align();
    const uint32_t number = static_cast<uint32_t>(count);
    const uint32_t rva = file.Append(&number, sizeof(number));
    file.Append(g_state.modules, sizeof(Module) * count);
    AddStream(kModuleListStream, rva, sizeof(number) + sizeof(Module) * count);
}

bool IsFullDumpMapping(const Mapping& mapping) {
    if (!mapping.readable || !mapping.isPrivate || mapping.end - mapping.start > kMaxFullDumpMapping) {
        return false;
    }
    // The kernel's time pages cannot be read through another mapping.
    return !(mapping.pathLength >= 5 && std::memcmp(mapping.path, "[vvar", 5) == 0);
}

// Every readable private mapping's resident pages, as runs: the list first, then their bytes, so
// that nothing with a 32-bit RVA lies beyond them.
void WriteFullMemory(DumpFile& file) {
    // Collects all the runs before writing anything, because the list holds the offset where the
    // bytes begin and that depends on how many runs there are.
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    size_t runs = 0;
    const ProcessMaps& maps = g_state.maps;
    for (size_t i = 0; i < maps.Count() && runs < kMaxMemoryRuns; ++i) {
        const Mapping& mapping = maps.At(i);
        if (!IsFullDumpMapping(mapping)) {
            continue;
        }
        for (uint64_t base = mapping.start; base < mapping.end && runs < kMaxMemoryRuns;) {
            const uint64_t pages = std::min<uint64_t>((mapping.end - base) / page, kResidencyPages);
            // Asking first which pages are resident avoids reading in pages never touched, which
            // would swell both the process and the dump. A failure, for instance because the range
            // was unmapped since the snapshot, gives up on the rest of this mapping only.
            if (mincore(reinterpret_cast<void*>(base), pages * page, g_state.residency) != 0) {
                break;
            }
            for (uint64_t p = 0; p < pages && runs < kMaxMemoryRuns; ++p) {
                // Only the lowest bit of each byte has a defined meaning.
                if ((g_state.residency[p] & 1) == 0) {
                    continue;
                }
                const uint64_t address = base + p * page;
                // Extends the previous run when this page follows directly, even across two
                // mappings. Resident pages at 0x1000, 0x2000 and 0x4000 become two runs, 0x1000
                // with 0x2000 bytes and 0x4000 with 0x1000.
                if (runs > 0 &&
                    g_state.runs[runs - 1].startOfMemoryRange + g_state.runs[runs - 1].dataSize == address) {
                    g_state.runs[runs - 1].dataSize += page;
                } else {
                    g_state.runs[runs++] = MemoryDescriptor64{address, page};
                }
            }
            base += pages * page;
        }
    }
    file.Align();
    const uint64_t listSize = 16 + sizeof(MemoryDescriptor64) * runs;
    // The second value is the file offset of the first run's bytes, just past this header and the
    // list. At position 0x1000 with three runs the list takes 16 + 48 = 64 bytes, so the bytes
    // start at 0x1040.
    const uint64_t header[2] = {runs, file.Position() + listSize};
    const uint32_t rva = file.Append(header, sizeof(header));
    file.Append(g_state.runs, sizeof(MemoryDescriptor64) * runs);
    AddStream(kMemory64ListStream, rva, listSize);
    // The runs carry no offsets of their own: a reader finds each one by adding up the sizes
    // before it, so the bytes must follow in list order with no padding between them.
    for (size_t i = 0; i < runs; ++i) {
        file.AppendOwnMemory(g_state.runs[i].startOfMemoryRange, g_state.runs[i].dataSize);
    }
}

// Reads one number and steps over a following dot, moving the caller's pointer so that repeated
// calls walk the release. "6.8.0-45-generic" gives 6, 8 and 0 and stops at the dash; with no digit
// the result is 0.
uint32_t ReleaseNumber(const char*& at) {
    uint32_t value = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + static_cast<uint32_t>(*at - '0');
    }
    if (*at == '.') {
        ++at;
    }
    return value;
}

void WriteSystemInfo(DumpFile& file) {
    SystemInfo info{};
    info.processorArchitecture = kArchitectureAmd64;
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // The field is one byte, so larger counts are held at 255, and the -1 of a failed sysconf
    // becomes 0.
    info.numberOfProcessors = static_cast<uint8_t>(processors > 255 ? 255 : processors < 0 ? 0 : processors);
    info.productType = kProductWorkstation;
    info.platformId = kPlatformLinux;
#if defined(__x86_64__)
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) != 0) {
        // The processor returns its vendor name in the order ebx, edx, ecx.
        info.vendorId[0] = ebx;
        info.vendorId[1] = edx;
        info.vendorId[2] = ecx;
    }
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
        info.versionInformation = eax;
        info.featureInformation = edx;
        // For eax 0x000906EA the family is 6, the model 0xE with 9 from the extended field above
        // it, so 0x9E, and the stepping 0xA; the revision becomes 0x9E0A.
        uint32_t family = (eax >> 8) & 0xF;
        uint32_t model = (eax >> 4) & 0xF;
        // The extended family counts only when the base field is full: 0x00A20F10 gives 0xF + 0xA
        // = 0x19.
        if (family == 0xF) {
            family += (eax >> 20) & 0xFF;
        }
        if (family == 0x6 || family >= 0xF) {
            model += ((eax >> 16) & 0xF) << 4;
        }
        info.processorLevel = static_cast<uint16_t>(family);
        info.processorRevision = static_cast<uint16_t>(model << 8 | (eax & 0xF));
    }
#endif
    utsname name{};
    if (uname(&name) == 0) {
        const char* release = name.release;
        info.majorVersion = ReleaseNumber(release);
        info.minorVersion = ReleaseNumber(release);
        info.buildNumber = ReleaseNumber(release);
        char version[sizeof(name.release) + sizeof(name.version) + sizeof(name.machine) + 4];
        size_t length = 0;
        const char* parts[] = {name.release, " ", name.version, " ", name.machine};
        for (const char* part : parts) {
            // Leaves the text without a terminator; its length is passed on instead.
            for (; *part != '\0' && length + 1 < sizeof(version); ++part) {
                version[length++] = *part;
            }
        }
        info.csdVersionRva = file.AppendString(version, length);
    }
    file.Align();
    AddStream(kSystemInfoStream, file.Append(&info, sizeof(info)), sizeof(info));
}

void WriteProcFile(DumpFile& file, uint32_t type, const char* path) {
    file.Align();
    uint32_t size = 0;
    // Kept apart from the AddStream call because AppendFile sets size: as arguments of one call,
    // size could be read before it is set.
    const uint32_t rva = file.AppendFile(path, size);
    AddStream(type, rva, size);
}

}  // namespace

// Has to run before a crash, since the register pages are mapped here. Without them
// ReadThreadRegisters returns null and the dump holds at most the faulting thread.
bool PrepareMiniDumpWriter() { return PrepareThreadRegisterPages(); }

// The memory, threads and /proc files are those of the calling process; processId is only recorded
// in the misc stream. A null exception gives a dump without an exception stream.
bool MiniDumpWriteDump(pid_t processId, int fd, uint32_t dumpType, const MiniDumpExceptionInformation* exception) {
    WriterState& state = g_state;
    state.memoryCount = 0;
    state.streamCount = 0;
    std::memset(state.directory, 0, sizeof(state.directory));
    state.maps.Read();
    DumpFile file(fd);
    Header header{};
    file.Append(&header, sizeof(header));
    // Reserves the whole directory while it is still zero; only the entries in use are written
    // over it at the end.
    const uint32_t directoryRva = file.Append(state.directory, sizeof(state.directory));

    const ExceptionPointers* pointers = exception != nullptr ? exception->exceptionPointers : nullptr;
    const pid_t faulting = exception != nullptr ? exception->threadId : static_cast<pid_t>(syscall(SYS_gettid));
    size_t others = 0;
    const size_t listed = ListThreads(state.threads, kMaxDumpThreads);
    for (size_t i = 0; i < listed; ++i) {
        // The faulting thread is busy writing this dump, so its registers come from the signal
        // context and not from the helper.
        if (state.threads[i] != faulting) {
            state.others[others++] = state.threads[i];
        }
    }
    size_t threadCount = 0;
    uint32_t faultingContextRva = 0;
    // Goes first so that the faulting thread keeps a place even when the thread table fills up.
    if (pointers != nullptr && pointers->context != nullptr) {
        faultingContextRva = AppendThread(file, ContextFromSignal(*pointers->context), faulting, threadCount);
    }
    // Null when the helper could not run or took too long; the dump then goes on without the other
    // threads.
    if (const ThreadRegisters* registers = ReadThreadRegisters(state.others, others)) {
        for (size_t i = 0; i < others && threadCount < kMaxDumpThreads; ++i) {
            if (registers[i].valid) {
                AppendThread(file, ContextFromTrace(registers[i].registers, registers[i].floatingPoint),
                             registers[i].threadId, threadCount);
            }
        }
    }
    file.Align();
    const uint32_t threadNumber = static_cast<uint32_t>(threadCount);
    const uint32_t threadListRva = file.Append(&threadNumber, sizeof(threadNumber));
    file.Append(state.threadRecords, sizeof(Thread) * threadCount);
    AddStream(kThreadListStream, threadListRva, sizeof(threadNumber) + sizeof(Thread) * threadCount);

    WriteModuleList(file);

    if (pointers != nullptr && pointers->context != nullptr) {
        WriteAround(file, static_cast<uint64_t>(pointers->context->uc_mcontext.gregs[REG_RIP]));
    }
    // For these two signals si_addr is the address that was accessed. For others it may be the
    // instruction, already covered above, or no address at all.
    if (pointers != nullptr && pointers->info != nullptr &&
        (pointers->signal == SIGSEGV || pointers->signal == SIGBUS)) {
        WriteAround(file, reinterpret_cast<uint64_t>(pointers->info->si_addr));
    }
    // Nothing may call AddMemory after this point, as the list is written here.
    file.Align();
    const uint32_t memoryNumber = static_cast<uint32_t>(state.memoryCount);
    const uint32_t memoryRva = file.Append(&memoryNumber, sizeof(memoryNumber));
    file.Append(state.memory, sizeof(MemoryDescriptor) * state.memoryCount);
    AddStream(kMemoryListStream, memoryRva, sizeof(memoryNumber) + sizeof(MemoryDescriptor) * state.memoryCount);

    if (pointers != nullptr) {
        ExceptionStream record{};
        record.threadId = static_cast<uint32_t>(faulting);
        record.exceptionRecord.exceptionCode = static_cast<uint32_t>(pointers->signal);
        if (pointers->info != nullptr) {
            record.exceptionRecord.exceptionFlags = static_cast<uint32_t>(pointers->info->si_code);
            record.exceptionRecord.exceptionAddress = reinterpret_cast<uint64_t>(pointers->info->si_addr);
        }
        // Offset 0 belongs to the header, so it can stand for no context.
        record.threadContext =
            Location{faultingContextRva != 0 ? uint32_t{sizeof(ContextAmd64)} : 0u, faultingContextRva};
        file.Align();
        AddStream(kExceptionStream, file.Append(&record, sizeof(record)), sizeof(record));
    }

    WriteSystemInfo(file);
    MiscInfo misc{};
    misc.sizeOfInfo = sizeof(misc);
    // Tells readers that the process id is the only optional field filled in.
    misc.flags1 = kMiscProcessId;
    misc.processId = static_cast<uint32_t>(processId);
    file.Align();
    AddStream(kMiscInfoStream, file.Append(&misc, sizeof(misc)), sizeof(misc));

    WriteProcFile(file, kLinuxCpuInfoStream, "/proc/cpuinfo");
    WriteProcFile(file, kLinuxProcStatusStream, "/proc/self/status");
    WriteProcFile(file, kLinuxAuxvStream, "/proc/self/auxv");
    WriteProcFile(file, kLinuxProcStatStream, "/proc/self/stat");
    file.Align();
    AddStream(kLinuxMapsStream, file.Append(state.maps.Text(), state.maps.TextSize()), state.maps.TextSize());

    if ((dumpType & MiniDumpWithFullMemory) != 0) {
        WriteFullMemory(file);
    }

    // Written last, when the number of streams is known.
    header.signature = kSignature;
    header.version = kVersion;
    header.numberOfStreams = static_cast<uint32_t>(state.streamCount);
    header.streamDirectoryRva = directoryRva;
    header.timeDateStamp = static_cast<uint32_t>(time(nullptr));
    header.flags = dumpType;
    file.WriteAt(0, &header, sizeof(header));
    file.WriteAt(directoryRva, state.directory, sizeof(Directory) * state.streamCount);
    return file.Ok();
}

}  // namespace dbghelp
