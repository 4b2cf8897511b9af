// SPDX-License-Identifier: GPL-3.0-or-later
#include "NodeArena.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace malvoren {

NodeArena::~NodeArena() {
    clear();
}

ChessNode* NodeArena::make() {
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
        // Each block twice the one before, up to the large ones.
        const size_t bytes =
            std::min(kFirstBlockBytes << std::min<size_t>(blocks_.size(), 8), kBlockBytes);
        const bool large = bytes == kBlockBytes;
        void* memory = std::aligned_alloc(large ? kBlockBytes : alignof(ChessNode), bytes);
        if (!memory) throw std::bad_alloc();
        // Only advice: where the system has no huge pages the block is used as it is.
        if (large) ::madvise(memory, bytes, MADV_HUGEPAGE);
        blocks_.push_back({static_cast<ChessNode*>(memory), bytes / sizeof(ChessNode), 0});
    }
    Block& block = blocks_.back();
    return new (block.nodes + block.used++) ChessNode();
}

void NodeArena::clear() {
    for (Block& block : blocks_) {
        for (size_t i = 0; i < block.used; ++i)
            block.nodes[i].~ChessNode();
        std::free(block.nodes);
    }
    blocks_.clear();
}

} // namespace malvoren
