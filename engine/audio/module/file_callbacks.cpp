/*
 * Lets FMOD read its files through the engine's resource file system. OpenAudioFile gives the
 * library a FileRecordBase as an opaque handle, the read and seek callbacks work through it, and
 * CloseAudioFile destroys it. An ordinary file gets a record of its own, while the streams of a
 * wave bank share one open file and each keep their own position. g_bankLock guards the bank list,
 * the use counts and the shared files, since callbacks can arrive on different threads.
 */
#include "engine/audio/module/file_callbacks.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <strings.h>

#include "engine/game/engine_interfaces.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::audio {
namespace {

// The handle the sound library holds for one open file.
class FileRecordBase {
public:
    virtual ~FileRecordBase() = default;
    virtual void Seek(uint32_t position) = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // Gives back what the record holds and destroys it.
    virtual void Close() = 0;
};

// A file of its own, used by one stream only.
class FileRecord final : public FileRecordBase {
public:
    explicit FileRecord(game::IFile* file) : file(file) {}
    void Seek(uint32_t position) override { file->Seek(static_cast<int32_t>(position), 0); }
    uint32_t Read(void* buffer, uint32_t count) override { return file->Read(buffer, count); }
    void Close() override {
        file->Release();
        delete this;
    }

private:
    game::IFile* file;
};

// One wave bank opened once for every stream reading it.
struct SharedBank {
    std::string name;
    game::IFile* file = nullptr;
    // Where the shared file stands now; a stream whose own position differs has to seek before it
    // reads.
    uint32_t position = 0;
    int32_t uses = 0;
};

// The open banks by the hash of their names; a hash met under another name is another bank.
std::mutex g_bankLock;
std::multimap<uint32_t, SharedBank*> g_banks;

// Takes no lock, so the caller has to hold g_bankLock. Names are compared with their case, so
// "a.fsb" and "A.FSB" are two banks although IsWaveBank accepts both.
SharedBank* FindBank(uint32_t hash, const char* name) {
    const auto [first, last] = g_banks.equal_range(hash);
    for (auto at = first; at != last; ++at)
        if (at->second->name == name)
            return at->second;
    return nullptr;
}

// A stream's handle on a shared bank: its own position, the bank's data object under the bank lock.
class StreamingFileRecord final : public FileRecordBase {
public:
    explicit StreamingFileRecord(SharedBank* bank) : bank(bank) {}

    // Moves only this stream; the shared file follows at its next Read.
    void Seek(uint32_t target) override { position = target; }

    uint32_t Read(void* buffer, uint32_t count) override {
        // Seek and read must be one step under the lock, or another stream could move the file in
        // between. If stream A reads 4096 bytes from 0, the bank stands at 4096; stream B, still
        // at 0, seeks back and reads 2048; A then finds 2048 instead of its 4096 and seeks again.
        std::lock_guard<std::mutex> guard(g_bankLock);
        if (position != bank->position) {
            bank->file->Seek(static_cast<int32_t>(position), 0);
            bank->position = position;
        }
        const uint32_t read = bank->file->Read(buffer, count);
        // Both positions advance by the bytes actually read, so a short read keeps them in step
        // with the file.
        bank->position += read;
        position += read;
        return read;
    }

    void Close() override {
        {
            std::lock_guard<std::mutex> guard(g_bankLock);
            if (bank->uses < 1) {
                common::LogError("Invalid streaming file handle in fmod, fatal error!");
            } else if (--bank->uses == 0) {
                // The bank is released and unlisted under one lock, so OpenAudioFile cannot pick
                // up a bank whose file is gone. The entry is found by pointer because the bank
                // does not keep its hash.
                bank->file->Release();
                for (auto at = g_banks.begin(); at != g_banks.end(); ++at) {
                    if (at->second == bank) {
                        g_banks.erase(at);
                        break;
                    }
                }
                delete bank;
            }
        }
        delete this;
    }

private:
    SharedBank* bank;
    uint32_t position = 0;
};

bool IsWaveBank(const char* name) {
    const size_t length = std::strlen(name);
    // The dot is not checked, but at least two characters must precede the three letters: "a.fsb"
    // passes, ".fsb" does not.
    return length > 4 && strcasecmp(name + length - 3, "fsb") == 0;
}

game::IFile* OpenResource(const char* name, bool waveBank) {
    auto* files = GetEngineInterface<game::IResFileSystem>(EngineInterface::kResFileSystem);
    return files != nullptr ? files->Open(name, waveBank) : nullptr;
}

}  // namespace

FMOD_RESULT F_CALLBACK OpenAudioFile(const char* name, int, unsigned int* size, void** handle, void**) {
    if (name == nullptr || handle == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    if (IsWaveBank(name)) {
        // Held while the resource is opened too, or two threads could each open and list the same
        // bank.
        std::lock_guard<std::mutex> guard(g_bankLock);
        const uint32_t hash = common::HashString(name);
        SharedBank* bank = FindBank(hash, name);
        if (bank != nullptr) {
            ++bank->uses;
        } else {
            game::IFile* file = OpenResource(name, true);
            if (file == nullptr)
                return FMOD_ERR_FILE_NOTFOUND;
            bank = new SharedBank{name, file, 0, 1};
            g_banks.emplace(hash, bank);
        }
        if (size != nullptr)
            *size = bank->file->GetSize();
        *handle = static_cast<FileRecordBase*>(new StreamingFileRecord(bank));
        return FMOD_OK;
    }
    game::IFile* file = OpenResource(name, false);
    if (file == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    if (size != nullptr)
        *size = file->GetSize();
    *handle = static_cast<FileRecordBase*>(new FileRecord(file));
    return FMOD_OK;
}

FMOD_RESULT F_CALLBACK CloseAudioFile(void* handle, void*) {
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    // The handle was stored as a FileRecordBase pointer, so the cast back from void has to name
    // that same type and not a derived one.
    static_cast<FileRecordBase*>(handle)->Close();
    return FMOD_OK;
}

FMOD_RESULT F_CALLBACK ReadAudioFile(void* handle, void* buffer, unsigned int count, unsigned int* read, void*) {
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    const uint32_t got = static_cast<FileRecordBase*>(handle)->Read(buffer, count);
    if (read != nullptr)
        *read = got;
    // Only an empty read is reported as end of file; a short one succeeds with its count in *read.
    return got == 0 ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT F_CALLBACK SeekAudioFile(void* handle, unsigned int position, void*) {
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    static_cast<FileRecordBase*>(handle)->Seek(position);
    return FMOD_OK;
}

size_t OpenWaveBankCount() {
    std::lock_guard<std::mutex> guard(g_bankLock);
    return g_banks.size();
}

int WaveBankUses(const char* name) {
    std::lock_guard<std::mutex> guard(g_bankLock);
    const SharedBank* bank = FindBank(common::HashString(name), name);
    return bank != nullptr ? bank->uses : 0;
}

}  // namespace zubo::audio
