#pragma once

namespace vcl {

// Asks the processor to fetch what p points to into its caches ahead of its use: for walks over
// data too large for the caches whose next steps are known. Only a hint; p need not be valid.
inline void PrefetchForRead(const void* p) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p, 0, 1);
#else
    static_cast<void>(p);
#endif
}

}  // namespace vcl
