#include "core/platform/upnp/glib_worker.h"

#include <memory>

namespace zappit {

namespace {

gboolean runTask(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void deleteTask(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

} // namespace

GlibWorker::GlibWorker() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    std::promise<void> started;
    std::future<void> ready = started.get_future();
    thread_ = std::thread([this, &started] {
        g_main_context_push_thread_default(context_);
        started.set_value();
        run();
    });
    ready.wait();
}

GlibWorker::~GlibWorker() {
    post([this] { g_main_loop_quit(loop_); });
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void GlibWorker::post(std::function<void()> fn) {
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runTask, new std::function<void()>(std::move(fn)), deleteTask);
    g_source_attach(source, context_);
    g_source_unref(source);
}

void GlibWorker::run() {
    g_main_loop_run(loop_);
    // Let what the last released objects queued (finalisers, cancelled operations reporting back) run
    // before the context goes; bounded, as a source that keeps rescheduling itself must not hold us.
    for (int i = 0; i < 100 && g_main_context_iteration(context_, FALSE); ++i) {
    }
    g_main_context_pop_thread_default(context_);
}

} // namespace zappit
