#pragma once

// A value for each of the 65536 UTF-16 code units, looked up in two steps: the unit's high byte
// picks a page of 256 values, its low byte the value. Pages alike are kept once, so a table whose
// units mostly share their values (a code page's few hundred letters among 65536 units) costs a
// few pages rather than 65536 values, and lookups stay two reads.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace navisaz {

template <typename Value>
class UnitPages {
  public:
    // valueOf(u) gives each unit's value, once.
    template <typename ValueOf>
    explicit UnitPages(ValueOf valueOf) {
        for (std::size_t high = 0; high < PageSize; ++high) {
            Page page;
            for (std::size_t low = 0; low < PageSize; ++low)
                page[low] = valueOf(static_cast<char16_t>(high << 8 | low));
            const auto same = std::find(pages_.begin(), pages_.end(), page);
            pageOf_[high] = static_cast<std::uint16_t>(same - pages_.begin());
            if (same == pages_.end())
                pages_.push_back(page);
        }
    }

    const Value& operator[](char16_t u) const { return pages_[pageOf_[u >> 8]][u & 0xFF]; }

  private:
    static constexpr std::size_t PageSize = 256;
    using Page = std::array<Value, PageSize>;
    std::array<std::uint16_t, PageSize> pageOf_{};
    std::vector<Page> pages_;
};

}  // namespace navisaz
