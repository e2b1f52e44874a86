/*
 * Turns a skeleton's JSON into checked, index-linked data and answers lookups by name. Load reads
 * a file and hands it to Parse, which lets SkeletonDataReader fill a new object section by
 * section: bones, slots, skins, then animations. Each section resolves names against those read
 * before it, so later users work with plain indices. A fault anywhere throws, and Parse turns that
 * into an error text and a null result, so a half-filled skeleton never gets out.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/KeyReading.h"

namespace eng {

const AttachmentData* SkinData::Find(int slot, std::string_view name) const {
    // A linear scan where the first match wins. The pointer leads into entries, so it holds only
    // while that vector is unchanged.
    for (const SkinEntry& e : entries)
        if (e.slot == slot && e.name == name) return &e.attachment;
    return nullptr;
}

/// Builds a SkeletonData from its JSON; every fault throws a KeyFormatError naming where it is.
class SkeletonDataReader {
public:
    explicit SkeletonDataReader(SkeletonData& out) : _out(out) {}

    // The order matters: slots look up bones, skins look up slots, and animations look up both.
    // Only the bones are required; a missing section counts as null and leaves its list empty.
    void Read(const Json& j) {
        if (!j.is_object()) throw KeyFormatError("a skeleton is a JSON object");
        _out._ppu = JsonGet(j, "ppu", 100.0f);
        // The finite test is needed besides the range test, because NaN compares false with
        // everything and would pass "<= 0". Drawing divides by this value, so zero is refused too.
        if (!std::isfinite(_out._ppu) || _out._ppu <= 0) throw KeyFormatError("\"ppu\" must be above 0");
        ReadBones(Member(j, "bones", true));
        ReadSlots(Member(j, "slots", false));
        ReadSkins(Member(j, "skins", false));
        ReadAnimations(Member(j, "animations", false));
    }

private:
    static const Json& Member(const Json& j, const char* key, bool required) {
        // Static because the function returns a reference, which must outlive the call. It is a
        // null value, which callers tell apart from a present member of the wrong type.
        static const Json EMPTY;
        const Json* v = JsonFind(j, key);
        if (!v) {
            if (required) throw KeyFormatError(std::string("missing \"") + key + "\"");
            return EMPTY;
        }
        return *v;
    }

    static std::string Name(const Json& j, const std::string& where) {
        std::string name = JsonGet(j, "name", "");
        if (name.empty()) throw KeyFormatError(where + " needs a \"name\"");
        return name;
    }

    static float Number(const Json& j, const char* key, float fallback, const std::string& where) {
        const Json* v = JsonFind(j, key);
        // An absent number takes the caller's fallback: 0 for position and rotation, 1 for scale,
        // so a bare entry is placed without moving, turning or resizing it.
        if (!v) return fallback;
        return KeyNumber(*v, where + " \"" + key + "\"");
    }

    void ReadBones(const Json& bones) {
        if (!bones.is_array() || bones.empty()) throw KeyFormatError("\"bones\" must be a non-empty list");
        for (size_t i = 0; i < bones.size(); ++i) {
            const Json& b = bones[i];
            // Errors go by position until the name is known, and by name after that.
            std::string where = "bone #" + std::to_string(i);
            if (!b.is_object()) throw KeyFormatError(where + " is not an object");
            BoneData bone;
            bone.name = Name(b, where);
            where = "bone '" + bone.name + "'";
            // The bone is not stored until the end of the loop body, so this finds only earlier
            // bones and never the one being read.
            if (_out.FindBone(bone.name) >= 0) throw KeyFormatError(where + " is listed twice");
            std::string parent = JsonGet(b, "parent", "");
            if (!parent.empty()) {
                // Only bones already stored can be found, so a bone can't be its own parent and no
                // cycle can form. Parent indices are thus always smaller than the child's, and one
                // forward pass over the list meets each parent before its children.
                bone.parent = _out.FindBone(parent);
                if (bone.parent < 0)
                    throw KeyFormatError(where + ": parent '" + parent + "' is not an earlier bone");
            } else if (i > 0) {
                // Together with the parent check this makes bone 0 the single root, with all other
                // bones hanging from it directly or through others.
                throw KeyFormatError(where + ": only the first bone may have no parent");
            }
            bone.x = Number(b, "x", 0, where);
            bone.y = Number(b, "y", 0, where);
            bone.rotation = Number(b, "rotation", 0, where);
            bone.scaleX = Number(b, "scaleX", 1, where);
            bone.scaleY = Number(b, "scaleY", 1, where);
            _out._bones.push_back(std::move(bone));
        }
    }

    void ReadSlots(const Json& slots) {
        if (slots.is_null()) return;
        if (!slots.is_array()) throw KeyFormatError("\"slots\" must be a list");
        for (size_t i = 0; i < slots.size(); ++i) {
            const Json& s = slots[i];
            std::string where = "slot #" + std::to_string(i);
            if (!s.is_object()) throw KeyFormatError(where + " is not an object");
            SlotData slot;
            slot.name = Name(s, where);
            where = "slot '" + slot.name + "'";
            if (_out.FindSlot(slot.name) >= 0) throw KeyFormatError(where + " is listed twice");
            std::string bone = JsonGet(s, "bone", "");
            // A slot without a "bone" fails here as well: the name is then empty, and no stored
            // bone has an empty name.
            slot.bone = _out.FindBone(bone);
            if (slot.bone < 0) throw KeyFormatError(where + ": no bone '" + bone + "'");
            // Kept as a name and not checked here, since the skins that define attachments are
            // read later.
            slot.attachment = JsonGet(s, "attachment", "");
            _out._slots.push_back(std::move(slot));
        }
    }

    void ReadSkins(const Json& skins) {
        if (skins.is_null()) return;
        if (!skins.is_object()) throw KeyFormatError("\"skins\" must be an object of skin name -> slots");
        for (const auto& [skinName, slots] : skins.items()) {
            std::string where = "skin '" + skinName + "'";
            if (!slots.is_object()) throw KeyFormatError(where + " must be an object of slot -> attachments");
            SkinData skin;
            skin.name = skinName;
            for (const auto& [slotName, attachments] : slots.items()) {
                // Resolved once per slot and stored in each of its entries, so a skin becomes one
                // flat list of (slot, name, attachment) instead of nested maps.
                int slot = SlotIndex(slotName, where);
                if (!attachments.is_object())
                    throw KeyFormatError(where + " slot '" + slotName + "' must be an object of attachments");
                for (const auto& [attachmentName, a] : attachments.items()) {
                    std::string at = where + " attachment '" + attachmentName + "'";
                    if (!a.is_object()) throw KeyFormatError(at + " is not an object");
                    AttachmentData data;
                    data.sprite = JsonGet(a, "sprite", "");
                    if (data.sprite.empty()) throw KeyFormatError(at + " needs a \"sprite\"");
                    data.x = Number(a, "x", 0, at);
                    data.y = Number(a, "y", 0, at);
                    data.rotation = Number(a, "rotation", 0, at);
                    data.scaleX = Number(a, "scaleX", 1, at);
                    data.scaleY = Number(a, "scaleY", 1, at);
                    skin.entries.push_back({slot, attachmentName, std::move(data)});
                }
            }
            // Stored only once all its entries have been read.
            _out._skins.push_back(std::move(skin));
        }
    }

    int SlotIndex(const std::string& name, const std::string& where) const {
        int slot = _out.FindSlot(name);
        if (slot < 0) throw KeyFormatError(where + ": no slot '" + name + "'");
        return slot;
    }

    void ReadAnimations(const Json& animations) {
        if (animations.is_null()) return;
        if (!animations.is_object())
            throw KeyFormatError("\"animations\" must be an object of name -> animation");
        for (const auto& [name, a] : animations.items()) {
            std::string where = "animation '" + name + "'";
            if (!a.is_object()) throw KeyFormatError(where + " is not an object");
            AnimationData anim;
            anim.name = name;
            // The animation's own curve is read before its keys, because it is the default handed
            // down to the bone keys.
            KeyCurve curve = ParseCurve(JsonGet(a, "curve", "linear"), where);
            // The latest key time seen so far. Both the bone and the slot readers raise it through
            // a reference, so it covers every timeline by the time the duration is set.
            float last = 0;
            const Json& bones = Member(a, "bones", false);
            if (!bones.is_null() && !bones.is_object())
                throw KeyFormatError(where + " \"bones\" must be an object");
            if (bones.is_object())
                for (const auto& [boneName, channels] : bones.items())
                    ReadBoneChannels(anim, boneName, channels, curve, where, last);
            const Json& slots = Member(a, "slots", false);
            if (!slots.is_null() && !slots.is_object())
                throw KeyFormatError(where + " \"slots\" must be an object");
            if (slots.is_object())
                for (const auto& [slotName, keys] : slots.items())
                    anim.slots.push_back(ReadSlotKeys(slotName, keys, where, last));
            // A given duration wins even when it differs from the last key. Without one, bone keys
            // up to 0.8 and a slot key at 1.2 give 1.2, and an animation with no keys lasts 0.
            anim.duration = JsonFind(a, "duration") ? Number(a, "duration", 0, where) : last;
            if (anim.duration < 0) throw KeyFormatError(where + " has a negative duration");
            _out._animations.push_back(std::move(anim));
        }
    }

    void ReadBoneChannels(AnimationData& anim, const std::string& boneName, const Json& channels,
                          KeyCurve curve, const std::string& where0, float& last) {
        std::string where = where0 + " bone '" + boneName + "'";
        int bone = _out.FindBone(boneName);
        // Uses where0, as the message names the bone itself and would otherwise say it twice.
        if (bone < 0) throw KeyFormatError(where0 + ": no bone '" + boneName + "'");
        if (!channels.is_object()) throw KeyFormatError(where + " must be an object of channels");
        for (const auto& [channel, keys] : channels.items()) {
            BoneTimeline timeline;
            timeline.bone = bone;
            // Numbers expected after the time in a key: x and y for translate and scale, lowered
            // to one for the angle of rotate.
            size_t values = 2;
            if (channel == "rotate") {
                timeline.channel = BoneChannel::Rotate;
                values = 1;
            } else if (channel == "translate") {
                timeline.channel = BoneChannel::Translate;
            } else if (channel == "scale") {
                timeline.channel = BoneChannel::Scale;
            } else {
                throw KeyFormatError(where + ": unknown channel '" + channel +
                                     "' (rotate, translate, scale)");
            }
            for (const ParsedKey& k : ReadKeys(keys, values, values, curve, where + " " + channel)) {
                // A rotate key has just one value, so b is filled with 0 instead of reading past
                // it. [0.5, 90] is stored as time 0.5, a 90, b 0.
                timeline.keys.push_back({k.time, k.values[0], values > 1 ? k.values[1] : 0, k.curve});
                last = std::max(last, k.time);
            }
            anim.bones.push_back(std::move(timeline));
        }
    }

    SlotTimeline ReadSlotKeys(const std::string& slotName, const Json& keys, const std::string& where0,
                              float& last) {
        std::string where = where0 + " slot '" + slotName + "'";
        SlotTimeline timeline;
        timeline.slot = SlotIndex(slotName, where0);
        if (!keys.is_array()) throw KeyFormatError(where + " must be a list of [time, attachment]");
        for (const Json& k : keys) {
            // The tests run left to right, so k[1] is touched only once k is known to be a list of
            // two. Unlike bone keys, these take no curve, since a swap can't be blended.
            if (!k.is_array() || k.size() != 2 || !(k[1].is_string() || k[1].is_null()))
                throw KeyFormatError(where + ": a key is [time, \"attachment\" or null], got " + DumpJson(k));
            float time = KeyNumber(k[0], where);
            if (time < 0) throw KeyFormatError(where + ": negative key time");
            // Null is stored as an empty name, the mark for a hidden slot; an empty string in the
            // file therefore means the same.
            timeline.keys.push_back({time, k[1].is_string() ? k[1].get<std::string>() : std::string()});
            last = std::max(last, time);
        }
        // Keys may be listed in any order in the file. A stable sort keeps equal times in file
        // order: (0.5, "a"), (0, "b"), (0.5, null) becomes "b", "a", null, so the later-listed of
        // two simultaneous keys stays last.
        std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                         [](const AttachmentKey& x, const AttachmentKey& y) { return x.time < y.time; });
        return timeline;
    }

    SkeletonData& _out;
};

std::shared_ptr<const SkeletonData> SkeletonData::Parse(const Json& json, std::string name,
                                                        std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    data->_name = std::move(name);
    try {
        SkeletonDataReader(*data).Read(json);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& path, std::string name,
                                                       std::string& error) {
    auto json = ReadJsonDocument(path, error);
    // When reading fails, error has been handed to the reader and Parse is not called.
    return json ? Parse(*json, std::move(name), error) : nullptr;
}

// A linear scan returning the position in the list, which is the index that parents, slots and
// timelines store. While bones are being read it sees just those added so far, and the reader
// relies on that.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].name == name) return int(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].name == name) return int(i);
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
    for (const SkinData& s : _skins)
        if (s.name == name) return &s;
    return nullptr;
}

// Names are compared exactly, case included. The pointer leads into this object's list, so whoever
// keeps it must also keep the data alive, as Skeleton does with its shared handle.
const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const AnimationData& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace eng
