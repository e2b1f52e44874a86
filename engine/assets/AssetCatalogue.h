#pragma once
/// The label manifest: which assets (kind, key, file) each label holds, read from the shipped catalogue and
/// the generated atlas index.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetKind.h"

namespace eng {

/// catalogue.json in the shipped folder:
///   {"labels": {"base": [{"kind": "prefab", "key": "PopupBase", "file": "prefabs/PopupBase.json"},
///                        {"kind": "audio", "file": "audio/SFX_*.wav", "root": "generated"}, ...], ...}}
/// kind is "sprite" (one loose PNG image, drawn whole), "atlas", "prefab", "audio", "settings", "text",
/// "skeleton" or "timeline"; file is relative to the shipped folder, or to the generated one with "root":
/// "generated"; key defaults to the file name without extension. A '*' in the file name lists every matching
/// file (sorted), each keyed by its name. The atlas tool's index (generated/atlases/index.json: {"base":
/// ["base", "base_1"], ...}) adds each label's atlas pages.
class AssetCatalogue {
public:
    struct Label {
        std::string name;
        std::vector<AssetLocation> assets;
    };

    /// Reads both manifests from the current roots; problems are logged and the readable rest is kept.
    /// False when neither manifest could be read.
    bool Read();
    void Clear() { _labels.clear(); }

    const std::vector<Label>& Labels() const { return _labels; }
    const Label* Find(std::string_view label) const;
    /// Every location of a kind and key, across labels (the first is the one loaded).
    const AssetLocation* FindLocation(AssetKind kind, std::string_view key) const;

private:
    Label& LabelNamed(const std::string& name);
    void Add(Label& label, AssetLocation location);
    bool ReadShipped();
    bool ReadAtlasIndex();

    std::vector<Label> _labels;
};

} // namespace eng
