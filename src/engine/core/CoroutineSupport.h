#pragma once
// The coroutine types the routines are built on. The browser build's standard library (libc++ 13)
// still keeps them under <experimental/coroutine>; everything else has <coroutine>. Code names them
// through smk::co so both read the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace smk::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace smk::co
#else
#include <experimental/coroutine>
namespace smk::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace smk::co
#endif
