#pragma once

#include <glib.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>

namespace zappit {

// A thread that runs its own GLib main context. GUPnP objects are bound to the context that was the
// thread default when they were made, so every one of them is created, used and released here;
// callers on other threads hand it work and, where they need an answer, wait for it without
// running an event loop of their own.
class GlibWorker {
public:
    GlibWorker();
    ~GlibWorker();
    GlibWorker(const GlibWorker&) = delete;
    GlibWorker& operator=(const GlibWorker&) = delete;

    GMainContext* context() const { return context_; }
    bool isCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Queues fn to run on the worker; returns at once.
    void post(std::function<void()> fn);

    // Runs fn on the worker and returns its result, or rethrows what it threw.
    template <typename F> auto invoke(F&& fn) -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if (isCurrentThread())
            return fn();
        auto task = std::make_shared<std::packaged_task<R()>>(std::forward<F>(fn));
        std::future<R> result = task->get_future();
        post([task] { (*task)(); });
        return result.get();
    }

private:
    void run();

    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
};

} // namespace zappit
