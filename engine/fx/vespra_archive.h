#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vespra {

class Name;

// The material library's binary archive: one set of calls both reads and writes a value, as the
// loading and saving flags say. A transfer past the end sets the error flag and copies nothing.
class Archive {
public:
    static constexpr uint64_t kUnknown = ~uint64_t{0};

    virtual ~Archive() = default;
    virtual void Serialize(void* data, uint64_t size) = 0;
    void SerializeInt(uint32_t& value) { Serialize(&value, sizeof value); }
    void SerializeFloat(float& value) { Serialize(&value, sizeof value); }
    void SerializeByte(uint8_t& value) { Serialize(&value, sizeof value); }
    // A u32 length, then the bytes.
    virtual void SerializeString(std::string& text);
    virtual void SerializeName(Name& name);
    virtual uint64_t Tell() const { return kUnknown; }
    virtual uint64_t TotalSize() const { return kUnknown; }
    virtual bool AtEnd() const;
    virtual bool Close() { return !error; }

    bool IsLoading() const { return loading; }
    bool IsSaving() const { return !loading; }
    bool IsError() const { return error; }
    uint32_t Version() const { return version; }

protected:
    explicit Archive(bool loading) : loading(loading) {}

    bool loading;
    bool error = false;
    uint32_t version = 3;
};

// Reads an archive from bytes it copies.
class MemoryReader : public Archive {
public:
    MemoryReader(const void* bytes, uint64_t size);

    void Serialize(void* data, uint64_t size) override;
    void SerializeString(std::string& text) override;
    uint64_t Tell() const override { return position; }
    uint64_t TotalSize() const override { return bytes.size(); }
    // What is left, so that counts read can be bounded before anything is allocated.
    uint64_t Remaining() const { return bytes.size() - position; }

private:
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

// Appends an archive to a byte vector.
class MemoryWriter : public Archive {
public:
    MemoryWriter() : Archive(false) {}

    void Serialize(void* data, uint64_t size) override;
    uint64_t Tell() const override { return bytes.size(); }
    uint64_t TotalSize() const override { return bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
};

}  // namespace Vespra
