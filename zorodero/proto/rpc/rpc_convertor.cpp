/*
 * Turns one sub-channel's frames into wire bytes and its received blocks back into plain or still
 * compressed bytes. The setters swap stage handles under the mutex; each conversion copies the
 * handles through current() and then works without the lock, so slow compression or encryption
 * does not hold up a swap. The two directions are not mirror images: output runs through both
 * stages here, while input is only decrypted and leaves with the compressor its caller must
 * inflate it with.
 */
#include "zorodero/proto/rpc/rpc_convertor.h"

#include "zorodero/common/cache_log_stream.h"
#include "zorodero/encrypter/encrypter_algorithm.h"

namespace async {

void rpc_convertor::set_compressor(std::shared_ptr<base_compressor> compressor) {
    ZORODERO_LOG("INFO") << "async::rpc_convertor::set_compressor" << ' ' << static_cast<const void*>(this);
    std::lock_guard<std::mutex> guard(mutex_);
    m_compressor_ = std::move(compressor);
}

void rpc_convertor::set_crypter(std::shared_ptr<base_crypter> encrypter, std::shared_ptr<base_crypter> decrypter) {
    ZORODERO_LOG("INFO") << "async::rpc_convertor::set_crypter" << ' ' << static_cast<const void*>(this);
    std::lock_guard<std::mutex> guard(mutex_);
    m_encrypter_ = std::move(encrypter);
    m_decrypter_ = std::move(decrypter);
}

// The copied handles keep a stage alive until the conversion using them ends, even if a setter
// drops it meanwhile. Encrypter and decrypter change under one lock, so a copy holds a matching
// pair; the compressor is set separately, and a copy can fall between the two calls.
rpc_convertor::stages rpc_convertor::current() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return {m_encrypter_, m_decrypter_, m_compressor_};
}

bool rpc_convertor::converts_output() const {
    const stages found = current();
    return found.encrypter != nullptr || found.compressor != nullptr;
}

bool rpc_convertor::handle_output_data(std::string& out, std::string_view frame) {
    const stages found = current();
    out.clear();
    if (found.compressor == nullptr && found.encrypter == nullptr) {
        out.assign(frame);
        return true;
    }
    if (found.compressor != nullptr && !found.compressor->compress(out, frame)) {
        return false;
    }
    if (found.encrypter != nullptr) {
        // Without compression the cipher reads the frame where it lies, uncopied.
        const std::string compressed = std::move(out);
        const std::string_view plain = found.compressor != nullptr ? std::string_view(compressed) : frame;
        // A moved-from string has unspecified contents, so it is emptied before the encrypter
        // receives it.
        out.clear();
        const int32_t result = found.encrypter->encrypt(out, plain);
        if (result < 1) {
            ZORODERO_LOG("ERROR") << "async::rpc_convertor::handle_output_data"
                                  << " output data encrypt failed " << result;
            out.clear();
            return false;
        }
    }
    return true;
}

// Without a decrypter, `bytes` goes on viewing the caller's block and `decrypted` is untouched.
// With one, `bytes` points into `decrypted`, so that string must neither change, move nor die
// while the view is in use.
bool rpc_convertor::take_input(std::string_view& bytes, std::string& decrypted,
                               std::shared_ptr<base_compressor>& compressor) {
    const stages found = current();
    report_stages(found, bytes.size());
    if (found.decrypter != nullptr) {
        const int32_t result = found.decrypter->decrypt(decrypted, bytes);
        if (result <= 0) {
            ZORODERO_LOG("ERROR") << "async::rpc_convertor::handle_input_data"
                                  << " input data decrypt failed " << result;
            return false;
        }
        bytes = decrypted;
    }
    // Taken from the same copy as the decrypter: a block waiting to be inflated keeps the
    // compressor that was set when it was decrypted.
    compressor = found.compressor;
    return true;
}

void rpc_convertor::report_stages(const stages& found, size_t blockSize) {
    const bool noEncrypter = found.encrypter == nullptr;
    const bool noCompressor = found.compressor == nullptr;
    // The exchange comes last so that a block with both stages present does not use up the single
    // report.
    if ((!noEncrypter && !noCompressor) || reported_.exchange(true)) {
        return;
    }
    if (noEncrypter && noCompressor) {
        ZORODERO_LOG("ERROR") << "async::rpc_convertor::handle_input_data"
                              << " both m_encrypter_ and m_compressor_ is None"
                              << " size: " << blockSize;
    } else {
        ZORODERO_LOG("ERROR") << "async::rpc_convertor::handle_input_data"
                              << " one is None, m_encrypter_? " << ' ' << (noEncrypter ? 1 : 0) << " m_compressor_? "
                              << (noCompressor ? 1 : 0);
    }
}

}  // namespace async
