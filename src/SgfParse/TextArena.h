// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace malvoren {

// Storage for the texts of one tree's nodes: each text is copied in once, never moves, and all
// are released together. Most node texts are a few bytes; kept back to back in large blocks they
// cost their bytes and nothing more, where a string each would cost a heap block and a header.
class TextArena {
  public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of `text` that lives as long as the arena (or until clear). An empty text gives an
    // empty view that points nowhere.
    std::string_view copy(std::string_view text);

    // Room for `bytes` bytes aligned to `alignment` (a power of two of at most 16), for records
    // that need no destructor.
    void* allocate(size_t bytes, size_t alignment);

    // Releases every text.
    void clear();

  private:
    // The first block is small, so that a small library stays small.
    static constexpr size_t kFirstBlockBytes = size_t(16) << 10;
    static constexpr size_t kBlockBytes = size_t(256) << 10;

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t room_ = 0;
};

} // namespace malvoren
