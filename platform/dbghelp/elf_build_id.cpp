/*
 * Finds a module's build id by reading its ELF header, program headers and note segments out of
 * mapped memory through ReadOwnMemory, not from the file on disk. ReadElfBuildId works out how far
 * the image was moved from its linked addresses, then hands each note segment to FindBuildIdNote
 * until one yields an id. Unreadable or unsuitable data ends in length 0. Its static buffers allow
 * only one caller at a time.
 */
#include "platform/dbghelp/elf_build_id.h"

#include <elf.h>

#include <cstring>

#include "platform/dbghelp/self_memory.h"

namespace dbghelp {
namespace {

constexpr size_t kMaxProgramHeaders = 64;
constexpr size_t kMaxNotesBytes = 4096;

// A partial read counts as failure, so a record is used only when whole.
template <typename Record>
bool ReadRecord(uint64_t address, Record& record) {
    return ReadOwnMemory(address, &record, sizeof(record)) == sizeof(record);
}

// Each note is a 12-byte header, a name and a description, both padded to 4 bytes: a 4-byte name
// and a 20-byte id take 36 in all. An id longer than capacity is cut.
size_t FindBuildIdNote(const uint8_t* notes, size_t size, uint8_t* out, size_t capacity) {
    size_t at = 0;
    while (at + sizeof(Elf64_Nhdr) <= size) {
        Elf64_Nhdr header;
        std::memcpy(&header, notes + at, sizeof(header));
        at += sizeof(header);
        const size_t nameBytes = (header.n_namesz + 3u) & ~size_t{3};
        const size_t descriptionBytes = (header.n_descsz + 3u) & ~size_t{3};
        // at stays within size, so neither subtraction wraps; a note that runs past the buffer
        // ends the search.
        if (nameBytes > size - at || descriptionBytes > size - at - nameBytes) {
            return 0;
        }
        // The name length of 4 includes the terminating zero, which the comparison checks too.
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 && std::memcmp(notes + at, "GNU", 4) == 0) {
            const size_t length = header.n_descsz < capacity ? header.n_descsz : capacity;
            std::memcpy(out, notes + at + nameBytes, length);
            return length;
        }
        at += nameBytes + descriptionBytes;
    }
    return 0;
}

}  // namespace

size_t ReadElfBuildId(uint64_t base, uint8_t* out, size_t capacity) {
    Elf64_Ehdr header;
    // Only 64-bit images pass. The entry size must match because the headers are read as one
    // array, and the count must fit the static buffer.
    if (!ReadRecord(base, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_phentsize != sizeof(Elf64_Phdr) ||
        header.e_phnum > kMaxProgramHeaders) {
        return 0;
    }
    // Kept off the stack: the writer runs on a signal stack, one thread at a time.
    static Elf64_Phdr programs[kMaxProgramHeaders];
    const size_t bytes = sizeof(Elf64_Phdr) * header.e_phnum;
    if (ReadOwnMemory(base + header.e_phoff, programs, bytes) != bytes) {
        return 0;
    }
    // The image lies at base less the lowest loaded address.
    uint64_t lowest = UINT64_MAX;
    for (size_t i = 0; i < header.e_phnum; ++i) {
        // Address less file offset is where the start of the file would lie at its linked address.
        if (programs[i].p_type == PT_LOAD && programs[i].p_vaddr - programs[i].p_offset < lowest) {
            lowest = programs[i].p_vaddr - programs[i].p_offset;
        }
    }
    if (lowest == UINT64_MAX) {
        return 0;
    }
    // An image linked at 0 has a bias equal to base; one linked and mapped at 0x400000 has a bias
    // of 0.
    const uint64_t bias = base - lowest;
    for (size_t i = 0; i < header.e_phnum; ++i) {
        if (programs[i].p_type != PT_NOTE) {
            continue;
        }
        static uint8_t notes[kMaxNotesBytes];
        const size_t size = programs[i].p_memsz < sizeof(notes) ? programs[i].p_memsz : sizeof(notes);
        // A short read is still searched, limited to the bytes obtained. An image can have several
        // note segments, so one without an id does not end the loop.
        const size_t read = ReadOwnMemory(bias + programs[i].p_vaddr, notes, size);
        if (const size_t length = FindBuildIdNote(notes, read, out, capacity)) {
            return length;
        }
    }
    return 0;
}

}  // namespace dbghelp
