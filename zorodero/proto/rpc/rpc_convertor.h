#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "zorodero/zlib/compressor.h"

namespace async {

class base_crypter;

// What one sub-channel does to its bytes between the frames and the connection: sending,
// compress then encrypt; receiving, decrypt then decompress. The stages run on across frames.
// Sending (main thread) and receiving (I/O thread) use disjoint stream state; stages are swapped
// on the main thread under a lock, and a conversion works on the stages it found when it began.
class rpc_convertor {
public:
    // An empty handle drops the stage.
    void set_compressor(std::shared_ptr<base_compressor> compressor);
    void set_crypter(std::shared_ptr<base_crypter> encrypter, std::shared_ptr<base_crypter> decrypter);

    // Replaces out with the frame as it goes on the wire (the frame itself without stages); false,
    // out empty, when a stage fails.
    bool handle_output_data(std::string& out, std::string_view frame);
    // Receiving, up to the last stage: decrypts one received block (into `decrypted`, which
    // `bytes` then views) and names the compressor that inflates it, null without one; false when
    // decryption fails. The caller inflates, in bounded pieces, when it is ready for them.
    bool take_input(std::string_view& bytes, std::string& decrypted, std::shared_ptr<base_compressor>& compressor);
    // Whether sending runs through a stage, so that each frame sent depends on those before.
    bool converts_output() const;

private:
    struct stages {
        std::shared_ptr<base_crypter> encrypter;
        std::shared_ptr<base_crypter> decrypter;
        std::shared_ptr<base_compressor> compressor;
    };
    stages current() const;
    void report_stages(const stages& found, size_t blockSize);

    mutable std::mutex mutex_;
    std::shared_ptr<base_crypter> m_encrypter_;
    std::shared_ptr<base_crypter> m_decrypter_;
    std::shared_ptr<base_compressor> m_compressor_;
    // A sub-channel short of a stage says so once, not with every block.
    std::atomic<bool> reported_ = false;
};

}  // namespace async
