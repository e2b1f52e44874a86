/*
 * Sorts the rectangles by falling height and puts each on the lowest shelf of the current page
 * that still has room, starting a new shelf or page when none has. The sort moves indices instead
 * of items, so each placement keeps the position of its item. Once a new page opens, earlier pages
 * receive nothing more.
 */
#include "tools/atlas/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace tools::atlas {
namespace {

struct Shelf {
    int y = 0, height = 0, x = 0;
};

int RoundUp4(int v) {
    return (v + 3) / 4 * 4;
}

} // namespace

bool ShelfPacker::Pack(const std::vector<PackItem>& items, std::vector<Placement>& placements,
                       std::vector<PageSize>& pages) const {
    placements.assign(items.size(), {});
    pages.clear();
    const int pad = _padding;
    for (const PackItem& it : items) {
        if (it.width + 2 * pad > _maxSize || it.height + 2 * pad > _maxSize) return false;
    }
    // Tallest first keeps shelves tight; ties keep the input order so output is stable.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });

    std::vector<Shelf> shelves;
    int page = -1, nextY = 0;
    auto openPage = [&] {
        ++page;
        pages.push_back({});
        shelves.clear();
        nextY = pad;
    };
    openPage();
    for (size_t idx : order) {
        const PackItem& it = items[idx];
        Shelf* best = nullptr;
        for (Shelf& s : shelves) {
            bool fits = s.height >= it.height && s.x + it.width + pad <= _maxSize;
            if (fits && (!best || s.height < best->height)) best = &s;
        }
        if (!best) {
            // With a page side of 64 and padding 2, a first shelf of height 30 starts at y 2 and
            // moves nextY to 34. A second one would need 34 + 30 + 2 = 66, so it goes to a new
            // page.
            if (nextY + it.height + pad > _maxSize) openPage();
            shelves.push_back({nextY, it.height, pad});
            nextY += it.height + pad;
            best = &shelves.back();
        }
        placements[idx] = {page, best->x, best->y};
        best->x += it.width + pad;
        PageSize& ps = pages[size_t(page)];
        // The page grows only as far as its content, in steps of 4: a right edge of 61 gives width
        // 64.
        ps.width = std::max(ps.width, RoundUp4(best->x));
        ps.height = std::max(ps.height, RoundUp4(best->y + it.height + pad));
    }
    return true;
}

} // namespace tools::atlas
