#pragma once
/// A skeleton as read from its JSON file: bones, slots in draw order, skins of sprite attachments and named
/// animations. Loaded once and shared by every figure that shows it; each figure keeps its own pose
/// (Skeleton).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/KeyCurve.h"
#include "engine/base/Json.h"

namespace eng {

struct BoneData {
    std::string name;
    /// Index of the parent bone (always an earlier bone), -1 for the root.
    int parent = -1;
    float x = 0, y = 0;
    /// Degrees, counter-clockwise.
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    /// The attachment shown in the bind pose; empty for none.
    std::string attachment;
};

/// A sprite placed on a slot's bone: the sprite's pivot sits at (x, y) of the bone.
struct AttachmentData {
    std::string sprite;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SkinEntry {
    int slot = 0;
    std::string name;
    AttachmentData attachment;
};

struct SkinData {
    std::string name;
    std::vector<SkinEntry> entries;
    const AttachmentData* Find(int slot, std::string_view name) const;
};

enum class BoneChannel : uint8_t { Rotate, Translate, Scale };

/// Rotate keys use a; translate and scale keys use a and b (x and y).
struct BoneKey {
    float time = 0;
    float a = 0, b = 0;
    KeyCurve curve = KeyCurve::Linear;
};

/// Offsets from the bind pose: rotation and translation are added, scale multiplies.
struct BoneTimeline {
    int bone = 0;
    BoneChannel channel = BoneChannel::Rotate;
    std::vector<BoneKey> keys;
};

struct AttachmentKey {
    float time = 0;
    /// Empty hides the slot.
    std::string attachment;
};

/// Attachment swaps of one slot; each key holds until the next.
struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

/// File format (all lengths in skeleton units; ppu of them make one world unit, and one is one UI unit):
///   {"ppu": 100,
///    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 40, "rotation": 0,
///               "scaleX": 1, "scaleY": 1}, ...],                  parents come before their children
///    "slots": [{"name": "body", "bone": "body", "attachment": "body"}, ...],   back to front
///    "skins": {"default": {"<slot>": {"<attachment>": {"sprite": "s", "x": 0, "y": 0, "rotation": 0,
///                                                      "scaleX": 1, "scaleY": 1}}}, "<skin>": {...}},
///    "animations": {"<name>": {"duration": 1.5, "curve": "linear",
///        "bones": {"<bone>": {"rotate": [[t, deg], ...], "translate": [[t, x, y], ...],
///                             "scale": [[t, sx, sy], ...]}},
///        "slots": {"<slot>": [[t, "attachment" or null], ...]}}}}
/// A key may end with "linear", "stepped" or "smooth" (how it moves to the next key; default the animation's
/// "curve", else linear). A skin's missing attachments are looked up in the "default" skin. Without
/// "duration" an animation lasts until its last key.
class SkeletonData {
public:
    /// Null with error set when the document is not a valid skeleton.
    static std::shared_ptr<const SkeletonData> Parse(const Json& json, std::string name, std::string& error);
    /// Reads and parses a file; null with error set on failure.
    static std::shared_ptr<const SkeletonData> Load(const std::string& path, std::string name,
                                                    std::string& error);

    const std::string& Name() const { return _name; }
    float PixelsPerUnit() const { return _ppu; }
    const std::vector<BoneData>& Bones() const { return _bones; }
    const std::vector<SlotData>& Slots() const { return _slots; }
    const std::vector<SkinData>& Skins() const { return _skins; }
    const std::vector<AnimationData>& Animations() const { return _animations; }

    /// Index or -1.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const SkinData* DefaultSkin() const { return FindSkin(DEFAULT_SKIN); }
    const AnimationData* FindAnimation(std::string_view name) const;

    static constexpr std::string_view DEFAULT_SKIN = "default";

private:
    std::string _name;
    float _ppu = 100;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<SkinData> _skins;
    std::vector<AnimationData> _animations;

    friend class SkeletonDataReader;
};

} // namespace eng
