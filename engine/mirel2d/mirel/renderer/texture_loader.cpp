/*
 * Passes image requests to a decoding thread and the results back through two queues, each under
 * its own mutex. request fills the first and starts the thread if none is running; run decodes
 * outside both locks and fills the second, which takeResult empties. unbind and unbindAll reach
 * only results already decoded, not requests still queued.
 */
#include "engine/mirel2d/mirel/renderer/texture_loader.h"

#include <new>
#include <utility>

#include "engine/mirel2d/mirel/platform/image.h"

namespace mirel2d {

TextureLoader::~TextureLoader() {
    quit();
    // quit has joined the thread, so the results can be read here without the lock.
    for (Result& result : results) {
        if (result.image != nullptr) {
            result.image->release();
        }
    }
}

void TextureLoader::request(std::unique_ptr<Request> request) {
    std::lock_guard<std::mutex> lock(requestMutex);
    if (!thread.joinable()) {
        quitting = false;
        thread = std::thread([this] { run(); });
    }
    requests.push_back(std::move(request));
    wake.notify_one();
}

bool TextureLoader::takeResult(Result* result) {
    std::lock_guard<std::mutex> lock(resultMutex);
    if (results.empty()) {
        return false;
    }
    *result = std::move(results.front());
    results.pop_front();
    return true;
}

void TextureLoader::unbind(const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(resultMutex);
    for (Result& result : results) {
        if (result.request->fullPath == fullPath) {
            result.request->callback = nullptr;
            return;
        }
    }
}

void TextureLoader::unbindAll() {
    std::lock_guard<std::mutex> lock(resultMutex);
    for (Result& result : results) {
        result.request->callback = nullptr;
    }
}

void TextureLoader::quit() {
    {
        std::lock_guard<std::mutex> lock(requestMutex);
        quitting = true;
        wake.notify_one();
    }
    // Joined with the mutex free, since run must lock it to take the requests still queued.
    if (thread.joinable()) {
        thread.join();
    }
}

void TextureLoader::run() {
    for (;;) {
        std::unique_ptr<Request> next;
        {
            std::unique_lock<std::mutex> lock(requestMutex);
            wake.wait(lock, [this] { return quitting || !requests.empty(); });
            // Quitting ends the loop only once the queue is empty: with three requests left, all
            // three are decoded first.
            if (requests.empty()) {
                return;
            }
            next = std::move(requests.front());
            requests.pop_front();
        }
        auto* image = new (std::nothrow) Image();
        if (image != nullptr && !image->initWithImageFileThreadSafe(next->fullPath, false)) {
            image->release();
            image = nullptr;
        }
        std::lock_guard<std::mutex> lock(resultMutex);
        results.push_back(Result{std::move(next), image});
    }
}

}  // namespace mirel2d
