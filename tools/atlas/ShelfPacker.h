#pragma once
/// Places rectangles on pages with a shelf packer: rows of decreasing height, a new page when one is full.
#include <vector>

namespace tools::atlas {

struct PackItem {
    int width = 0, height = 0;
};

struct Placement {
    int page = 0, x = 0, y = 0;
};

struct PageSize {
    int width = 0, height = 0;
};

class ShelfPacker {
public:
    /// padding: free pixels around every rectangle and along page edges; maxSize: page side limit.
    ShelfPacker(int maxSize, int padding) : _maxSize(maxSize), _padding(padding) {}

    /// One placement per item (same order); false when an item is larger than a page.
    bool Pack(const std::vector<PackItem>& items, std::vector<Placement>& placements,
              std::vector<PageSize>& pages) const;

private:
    int _maxSize;
    int _padding;
};

} // namespace tools::atlas
