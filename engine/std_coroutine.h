// The coroutine names in std. emcc 3.1.6's libc++ (clang 14) has them only in
// <experimental/coroutine>; the browser build takes them from there (and silences clang 14's
// notice that the experimental names go away in LLVM 15, see cmake/web.cmake).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
