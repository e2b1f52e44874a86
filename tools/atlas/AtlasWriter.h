#pragma once
/// Packs one label's painted sprites into pages and writes each page as "<label>[_n].png" plus its sprite
/// table.
#include "tools/atlas/Image.h"
#include "tools/atlas/SpriteDef.h"

#include <string>
#include <vector>

namespace tools::atlas {

/// A sprite ready for packing: its definition and its straight-alpha RGBA bytes.
struct PaintedSprite {
    const SpriteDef* def = nullptr;
    std::vector<uint8_t> rgba;
};

class AtlasWriter {
public:
    AtlasWriter(std::string outDir, int maxPageSize, int padding)
        : _outDir(std::move(outDir)), _maxPageSize(maxPageSize), _padding(padding) {}

    /// Writes the label's pages; pageTables receives the sprite-table file names written, first page first.
    bool WriteLabel(const std::string& label, const std::vector<PaintedSprite>& sprites,
                    std::vector<std::string>& pageTables, std::string& error) const;
    /// Writes index.json: each label with its sprite-table files.
    bool WriteIndex(const std::vector<std::pair<std::string, std::vector<std::string>>>& labels,
                    std::string& error) const;

private:
    std::string _outDir;
    int _maxPageSize;
    int _padding;
};

} // namespace tools::atlas
