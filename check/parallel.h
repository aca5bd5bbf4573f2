// The threads of `tovi check`: a pack's scenes and pictures are independent of each other, and
// each is worth a thread's time.
#pragma once

#include <functional>

namespace check {

// How many threads a check spreads its work over: the machine's cores, at most `most`.
unsigned CheckThreads(unsigned most);

// Runs `work` on `threads` threads at once, this one among them, and returns when all are done.
// Each takes its share from a counter of its own (std::atomic), so that a slow item holds up no
// other.
void OnThreads(unsigned threads, const std::function<void()>& work);

}  // namespace check
