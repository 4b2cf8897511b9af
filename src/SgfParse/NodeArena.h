// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChessNode.h"

#include <cstddef>
#include <vector>

namespace malvoren {

// Storage for the nodes of one tree: nodes are made in blocks, never move, and are all released
// together. The first block is small and each next one twice as large, so a small library stays
// small; from 2 MiB on, blocks are asked for as huge pages, because a large library holds
// hundreds of megabytes of nodes and faulting them in 4 KiB at a time costs more than reading
// the whole file.
class NodeArena {
  public:
    NodeArena() = default;
    ~NodeArena();
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // A new node with every field at its initial value.
    ChessNode* make();

    // Releases every node.
    void clear();

  private:
    struct Block {
        ChessNode* nodes;
        size_t capacity;
        size_t used;
    };
    static constexpr size_t kFirstBlockBytes = size_t(64) << 10;
    static constexpr size_t kBlockBytes = size_t(2) << 20;

    std::vector<Block> blocks_;
};

} // namespace malvoren
