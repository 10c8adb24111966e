#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace mirel2d {

class Image;
class Texture2D;

// Decodes image files on a thread of its own, in the order they were asked for; the decoded images
// wait for the main thread, which takes them one at a time. The callbacks are only carried: they
// are called, copied and dropped on the main thread alone.
class TextureLoader {
public:
    using Callback = std::function<void(Texture2D*)>;
    struct Request {
        std::string fullPath;
        Callback callback;
    };
    // The image is null when the file did not decode.
    struct Result {
        std::unique_ptr<Request> request;
        Image* image = nullptr;
    };

    TextureLoader() = default;
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;
    // Ends the thread; undelivered images are released.
    ~TextureLoader();

    // Starts the thread on the first request.
    void request(std::unique_ptr<Request> request);
    // The oldest decoded result; false when none waits.
    bool takeResult(Result* result);
    // The first waiting result of the path, or every waiting result, loses its callback.
    void unbind(const std::string& fullPath);
    void unbindAll();
    // Tells the thread to finish what it holds and joins it; later requests start a new one.
    void quit();

private:
    void run();

    // Guards the requests, the quit flag and the thread's wait together, so that no wake-up is
    // lost between the thread's look at the queue and its wait.
    std::mutex requestMutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<Request>> requests;
    bool quitting = false;

    std::mutex resultMutex;
    std::deque<Result> results;

    std::thread thread;
};

}  // namespace mirel2d
