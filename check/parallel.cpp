/*
 * Sizes a group of threads and runs one callable on all of them, the calling thread included, then
 * waits for the rest.
 */
#include "check/parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace check {

unsigned CheckThreads(unsigned most) {
  // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
  // 1.
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(most, 1u));
}

void OnThreads(unsigned threads, const std::function<void()>& work) {
  std::vector<std::thread> others;
  for (unsigned t = 1; t < threads; ++t) others.emplace_back(work);
  work();
  for (auto& thread : others) thread.join();
}

}  // namespace check
