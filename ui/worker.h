// A translation's worker: it runs off the window's thread, never touches a window, and hands its
// progress and its end back to the window's thread, whose one message loop runs them.
#pragma once

#include <functional>
#include <memory>

#include "net/cancel.h"

// Runs `work` on a thread of its own and returns at once, with the token that ends it early, for
// the caller to keep. Called on the window's thread. Without a thread to be had, the work runs here.
std::shared_ptr<CancelToken> start_worker(std::function<void(const CancelToken&)> work);

// Runs `call` on the window's thread, from its message loop, after what was posted before it. Any
// thread. A call still queued when the loop has ended is never run.
void post_to_window(std::function<void()> call);

// The message loop has ended (and the window has cancelled what it started): gives the workers
// still running 0.5 s to end. Returns `exit_code`; when one is still running then, ends the
// process here with it instead.
int end_workers(int exit_code);

// The platform part (worker_qt.cpp, worker_win32.cpp): readies the window's thread for posts;
// start_worker calls it there.
void prepare_posting();
