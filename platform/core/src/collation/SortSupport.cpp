/*
 * Compares byte strings and orders finished keys without calling ICU. Folding changes only the
 * bytes A to Z, one for one, so lengths stay the same and the bytes of multi-byte characters pass
 * through untouched.
 */
#include "SortSupport.h"

#include <cstring>
#include <numeric>

namespace vcl {
namespace {

unsigned char FoldAscii(char c) noexcept {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

int CompareBytes(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    // An empty view may hold a null pointer, which memcmp must not be given even for length 0.
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0) {
        return c < 0 ? -1 : 1;
    }
    // With a common start the lengths decide: "ab" against "abc" gives 0 - 1 = -1.
    return (a.size() > b.size()) - (a.size() < b.size());
}

int FoldedCompare(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldAscii(a[i]);
        const unsigned char cb = FoldAscii(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

std::string FoldedKey(std::string_view s) {
    std::string key(s.size(), '\0');
    std::transform(s.begin(), s.end(), key.begin(),
                   [](char c) { return static_cast<char>(FoldAscii(c)); });
    return key;
}

std::vector<uint32_t> SortKeys::Order(EqualTexts equal) const {
    std::vector<uint32_t> order(Count());
    std::iota(order.begin(), order.end(), uint32_t{0});
    const bool latestFirst = equal == EqualTexts::kLatestFirst;
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const int c = CompareBytes(Key(a), Key(b));
        // The index settles ties, since std::sort is not stable: keys b, a, a give 1, 2, 0, or 2,
        // 1, 0 with the latest first.
        return c < 0 || (c == 0 && (latestFirst ? a > b : a < b));
    });
    return order;
}

}  // namespace vcl
