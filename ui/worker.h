// A translation's worker: it runs off the window's thread, never touches a window, and hands its
// progress and its end back to the window's thread, whose one message loop runs them.
#pragma once

#include <functional>

#include "client/cancel.h"

// Runs `work` on a thread of its own with a token of its own; returns at once. Called on the
// window's thread. Without a thread to be had, the work runs here.
void start_worker(std::function<void(const CancelToken&)> work);

// Runs `call` on the window's thread, from its message loop, after what was posted before it. Any
// thread. A call still queued when the loop has ended is never run.
void post_to_window(std::function<void()> call);

// The message loop has ended: cancels every worker and gives them 0.5 s to end. Returns
// `exit_code`; when a worker is still running then, ends the process here with it instead.
int end_workers(int exit_code);

// The platform part (worker_qt.cpp, worker_win32.cpp): readies the window's thread for posts;
// start_worker calls it there.
void prepare_posting();
