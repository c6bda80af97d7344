#pragma once
// Serving in the foreground, as a windowless process or as a systemd service: start the
// main server, tell systemd (when built with libsystemd) that it is ready, wait for SIGTERM
// or SIGINT, stop cleanly. Runs on the main thread.
namespace zelq::runtime {

class TMainServer;

// Blocks SIGTERM and SIGINT in the calling thread and every thread it starts later, so that
// only the wait of RunServerMode receives them. Call first thing in main.
void BlockStopSignals();

// Keeps the heap's freed memory for the next request instead of giving it back at once: a
// request of many lines allocates and frees megabytes, and memory handed back to the system
// is faulted in again page by page. Call before any thread exists.
void KeepFreedHeap();

// The exit code: 0 after a clean stop, 1 when nothing could be served.
int RunServerMode(TMainServer& iServer, bool iService);

}  // namespace zelq::runtime
