/*
 * Expands recipe JSON into one skeleton document per listed skeleton, resolving the names that tie
 * rigs, sprites and motions together. All rigs are read and checked first; each skeleton then
 * looks up its rig and derives its slots, skins and animations from it. Skins have to be built
 * before animations, because BuildSkins fills the `offered` table that BuildAnimation checks
 * attachments against. Motion specs pass through ExpandMotion and are rounded on output. A failed
 * check throws, so the caller gets all the documents or none.
 */
#include "tools/skeletons/Recipes.h"

#include <cmath>
#include <map>

#include "tools/skeletons/Motion.h"

namespace tools::skeletons {
namespace {

using nlohmann::json;
using Out = nlohmann::ordered_json;

/// Three decimals are plenty for seconds, degrees and skeleton units, and keep the files small; whole
/// values are written as integers.
Out R(double v) {
    double r = std::round(v * 1000) / 1000;
    // Tested after rounding, so 2.0004 is written as 2, and a tiny negative such as -0.0004
    // becomes a plain 0 instead of -0. The size limit keeps the integer cast well within range.
    if (r == std::round(r) && std::fabs(r) < 1e9) return Out(int64_t(r));
    return Out(r);
}

// Callers pass a null value for a missing required field, so absence, a wrong type and an empty
// name all end in this one error.
std::string Str(const json& j, const std::string& where) {
    if (!j.is_string() || j.get<std::string>().empty())
        throw RecipeError(where + ": expected a name, got " + j.dump());
    return j.get<std::string>();
}

double Num(const json& j, const std::string& where) {
    if (!j.is_number()) throw RecipeError(where + ": expected a number, got " + j.dump());
    return j.get<double>();
}

// `part` doubles as the name of the attachment shown at the start. It is empty for a slot that
// starts with nothing, such as one filled by animations.
struct Slot {
    std::string name, bone, part;
};

// A rig after validation, shared read-only by the skeletons that use it. The bones are already in
// output form, and `boneNames` repeats their names for quick lookups, so the two must be filled
// together.
struct Rig {
    std::string name;
    double ppu = 100;
    Out bones = Out::array();
    std::set<std::string> boneNames;
    std::vector<Slot> slots;
    // Offsets per part, two or three numbers long. ReadRig enforces that length and Attachment
    // indexes by it.
    std::map<std::string, std::vector<double>> parts;
    std::set<std::string> mirror;
    /// slot -> attachment -> sprite
    std::map<std::string, std::map<std::string, std::string>> shared;
    // Empty when the rig has no animations. The name is resolved only when a skeleton uses the
    // rig.
    std::string motions;

    // The pointer refers into `slots` and is invalidated when that vector grows, so don't hold it
    // across a push_back.
    const Slot* FindSlot(const std::string& name) const {
        for (const Slot& s : slots)
            if (s.name == name) return &s;
        return nullptr;
    }
};

// Sections are read in order of dependence: slots refer to bones, while mirror and shared refer to
// slots. Moving one ahead of what it names would make valid rigs fail.
Rig ReadRig(const std::string& name, const json& j, const std::set<std::string>& sprites) {
    std::string where = "rig '" + name + "'";
    CheckKeys(j, {"ppu", "bones", "slots", "parts", "mirror", "shared", "motions"}, where);
    Rig rig;
    rig.name = name;
    rig.ppu = j.contains("ppu") ? Num(j["ppu"], where + " ppu") : 100;
    for (const json& b : j.value("bones", json::array())) {
        if (!b.is_array() || b.empty() || b.size() > 5)
            throw RecipeError(where + ": a bone is [name, parent, x, y, rotation]");
        Out bone = Out::object();
        std::string boneName = Str(b[0], where + " bone");
        bone["name"] = boneName;
        if (b.size() > 1) {
            std::string parent = Str(b[1], where + " bone '" + boneName + "' parent");
            // Demanding an already listed parent keeps parents ahead of their children in the
            // output. It also rules out cycles and a bone being its own parent, since a bone's own
            // name is added only further down.
            if (!rig.boneNames.count(parent))
                throw RecipeError(where + ": bone '" + boneName + "' comes before its parent");
            bone["parent"] = parent;
        }
        const char* fields[] = {"x", "y", "rotation"};
        // The limit of five elements keeps i - 2 inside `fields`. Trailing values left out stay
        // absent from the output: ["hip", "root", 0, 10] gets x and y but no rotation.
        for (size_t i = 2; i < b.size(); ++i)
            bone[fields[i - 2]] = R(Num(b[i], where + " bone '" + boneName + "'"));
        if (!rig.boneNames.insert(boneName).second)
            throw RecipeError(where + ": bone '" + boneName + "' twice");
        rig.bones.push_back(std::move(bone));
    }
    if (rig.bones.empty()) throw RecipeError(where + " needs bones");
    for (const json& s : j.value("slots", json::array())) {
        if (!s.is_array() || s.size() < 2 || s.size() > 3)
            throw RecipeError(where + ": a slot is [name, bone, part]");
        Slot slot{Str(s[0], where + " slot"), Str(s[1], where + " slot bone"),
                  s.size() > 2 ? Str(s[2], where + " slot part") : ""};
        if (!rig.boneNames.count(slot.bone))
            throw RecipeError(where + ": slot '" + slot.name + "' on no bone '" + slot.bone + "'");
        if (rig.FindSlot(slot.name)) throw RecipeError(where + ": slot '" + slot.name + "' twice");
        rig.slots.push_back(slot);
    }
    // Held in a named variable because items() only refers to its object; looping over the
    // temporary returned by value() would leave that reference dangling. The same goes for
    // `shared` below and for `boneSpecs` in BuildAnimation.
    const json parts = j.value("parts", json::object());
    for (const auto& [part, at] : parts.items()) {
        if (!at.is_array() || at.size() < 2 || at.size() > 3)
            throw RecipeError(where + ": part '" + part + "' is [x, y, rotation]");
        for (const json& v : at)
            rig.parts[part].push_back(Num(v, where + " part '" + part + "'"));
    }
    for (const json& m : j.value("mirror", json::array())) {
        std::string slot = Str(m, where + " mirror");
        if (!rig.FindSlot(slot)) throw RecipeError(where + ": mirror names no slot '" + slot + "'");
        rig.mirror.insert(slot);
    }
    const json shared = j.value("shared", json::object());
    for (const auto& [slot, attachments] : shared.items()) {
        if (!rig.FindSlot(slot)) throw RecipeError(where + ": shared names no slot '" + slot + "'");
        for (const auto& [attachment, sprite] : attachments.items()) {
            std::string s = Str(sprite, where + " shared " + slot);
            if (!sprites.count(s)) throw RecipeError(where + ": sprite '" + s + "' is not in the manifest");
            rig.shared[slot][attachment] = s;
        }
    }
    rig.motions = j.contains("motions") ? Str(j["motions"], where + " motions") : "";
    return rig;
}

// The offset comes from the slot's own part, not from the attachment's name, so a shared
// attachment swapped into a slot sits where the usual part would. Mirroring also goes by slot,
// which lets two slots show the same part with only one of them flipped.
Out Attachment(const Rig& rig, const Slot& slot, const std::string& sprite) {
    Out a = Out::object();
    a["sprite"] = sprite;
    if (auto it = rig.parts.find(slot.part); it != rig.parts.end()) {
        a["x"] = R(it->second[0]);
        a["y"] = R(it->second[1]);
        if (it->second.size() > 2) a["rotation"] = R(it->second[2]);
    }
    if (rig.mirror.count(slot.name)) a["scaleX"] = -1;
    return a;
}

/// The skins, and per slot which attachment names any skin offers (for checking the animations).
Out BuildSkins(const Rig& rig, const json& skins, const std::set<std::string>& sprites,
               const std::string& where, std::map<std::string, std::set<std::string>>& offered) {
    Out out = Out::object();
    if (!skins.is_object() || skins.empty()) throw RecipeError(where + " needs skins");
    for (const auto& [skinName, look] : skins.items()) {
        std::string at = where + " skin '" + skinName + "'";
        // part -> sprite
        std::map<std::string, std::string> parts;
        if (look.is_string()) {
            // With the prefix "hero", a slot showing "head" looks for the sprite "hero_head".
            // Parts without such a sprite are skipped silently, whereas the object form below
            // throws for a missing sprite.
            for (const Slot& s : rig.slots)
                if (!s.part.empty() && sprites.count(look.get<std::string>() + "_" + s.part))
                    parts[s.part] = look.get<std::string>() + "_" + s.part;
        } else if (look.is_object()) {
            for (const auto& [part, sprite] : look.items()) {
                std::string name = Str(sprite, at + " part '" + part + "'");
                if (!sprites.count(name))
                    throw RecipeError(at + ": sprite '" + name + "' is not in the manifest");
                parts[part] = name;
            }
        } else {
            throw RecipeError(at + " is a sprite prefix or an object of part -> sprite");
        }
        // Catches a mistyped prefix, which would otherwise match nothing and yield an empty skin.
        if (parts.empty()) throw RecipeError(at + ": the manifest has no part sprites for it");
        Out skin = Out::object();
        for (const auto& [part, sprite] : parts) {
            bool used = false;
            // There is no early exit, because several slots may show the same part and each needs
            // its own attachment entry.
            for (const Slot& s : rig.slots)
                if (s.part == part) {
                    skin[s.name][part] = Attachment(rig, s, sprite);
                    offered[s.name].insert(part);
                    used = true;
                }
            if (!used) throw RecipeError(at + ": no slot of the rig shows part '" + part + "'");
        }
        out[skinName] = std::move(skin);
    }
    // Shared attachments live in the "default" skin, which is created if the recipe has none. They
    // are added after the recipe's own entries, so on an equal slot and attachment name the shared
    // one replaces the skin's.
    if (!rig.shared.empty() && !out.contains("default")) out["default"] = Out::object();
    for (const auto& [slot, attachments] : rig.shared)
        for (const auto& [attachment, sprite] : attachments) {
            // FindSlot cannot return null here: ReadRig rejects shared entries for unknown slots.
            out["default"][slot][attachment] = Attachment(rig, *rig.FindSlot(slot), sprite);
            offered[slot].insert(attachment);
        }
    return out;
}

// Linear is the curve left unwritten here, unlike in recipes, where a missing curve means smooth.
// A smooth rotate key at 0.5 with value 10 becomes [0.5, 10, "smooth"].
Out WriteKeys(const std::vector<Key>& keys, Channel channel) {
    Out out = Out::array();
    for (const Key& k : keys) {
        Out key = Out::array({R(k.time), R(k.a)});
        if (channel != Channel::Rotate) key.push_back(R(k.b));
        if (k.curve != "linear") key.push_back(k.curve);
        out.push_back(std::move(key));
    }
    return out;
}

// The pop runs on fixed times, whatever the duration, while the bob is fitted to the animation.
// Cycles are rounded because a wave accepts only whole numbers, and kept at 1 or more: a duration
// of 0.3 gives 0.375, which rounds to 0 and is raised to 1.
Out FxPop(double duration) {
    Out scale = Out::array({Out::array({0, 0.3, 0.3, "smooth"}), Out::array({0.18, 1.2, 1.2, "smooth"}),
                            Out::array({0.32, 1, 1})});
    json bob = {{"wave", json::array({0, 4})}, {"cycles", std::max(1.0, std::round(duration / 0.8))}};
    Out bones = Out::object();
    bones["scale"] = scale;
    bones["translate"] =
        WriteKeys(ExpandMotion(bob, Channel::Translate, duration, "fx bob"), Channel::Translate);
    return bones;
}

Out BuildAnimation(const Rig& rig, const std::string& name, const json& a,
                   const std::map<std::string, std::set<std::string>>& offered, const std::string& where0) {
    std::string where = where0 + " animation '" + name + "'";
    CheckKeys(a, {"duration", "fx", "attach", "bones"}, where);
    if (!a.contains("duration")) throw RecipeError(where + " needs a duration");
    double duration = Num(a["duration"], where + " duration");
    // The generators rely on this: Wave divides by the duration, and Span needs room for from <
    // to.
    if (duration <= 0) throw RecipeError(where + ": the duration must be above 0");
    Out out = Out::object();
    out["duration"] = R(duration);

    Out bones = Out::object();
    const json boneSpecs = a.value("bones", json::object());
    for (const auto& [bone, channels] : boneSpecs.items()) {
        if (!rig.boneNames.count(bone)) throw RecipeError(where + ": no bone '" + bone + "'");
        CheckKeys(channels, {"rotate", "translate", "scale"}, where + " bone '" + bone + "'");
        Out b = Out::object();
        for (const auto& [channelName, spec] : channels.items()) {
            // Whatever is neither rotate nor translate is taken as scale, so a new channel has to
            // be added both here and to the CheckKeys list above.
            Channel channel = channelName == "rotate"      ? Channel::Rotate
                              : channelName == "translate" ? Channel::Translate
                                                           : Channel::Scale;
            b[channelName] = WriteKeys(
                ExpandMotion(spec, channel, duration, where + " " + bone + " " + channelName), channel);
        }
        bones[bone] = std::move(b);
    }

    json attach = a.value("attach", json::object());
    if (a.contains("fx")) {
        if (!rig.FindSlot("fx") || !rig.boneNames.count("fx"))
            throw RecipeError(where + ": \"fx\" needs a slot and a bone named fx");
        // Replaces an "fx" entry given under "attach", so the shorthand wins when both are
        // present.
        attach["fx"] = a["fx"];
        // Has to come after the bone loop, since it gives way to channels the animation itself
        // defines for that bone. Even a lone rotate there turns off both the pop and the bob.
        if (!bones.contains("fx")) bones["fx"] = FxPop(duration);
    }
    Out slots = Out::object();
    for (const auto& [slot, value] : attach.items()) {
        if (!rig.FindSlot(slot)) throw RecipeError(where + ": no slot '" + slot + "'");
        // A bare name is shorthand for one key at time 0: "sword" becomes [[0, "sword"]], so the
        // loop below handles a single form.
        json keys = value.is_string() ? json::array({json::array({0, value})}) : value;
        Out out = Out::array();
        for (const json& k : keys) {
            if (!k.is_array() || k.size() != 2 || !(k[1].is_string() || k[1].is_null()))
                throw RecipeError(where + " slot '" + slot + "': a key is [t, attachment or null]");
            // A null shows no attachment, so there is nothing to look up. A name must be offered
            // by at least one skin of this skeleton or by the rig's shared list.
            if (k[1].is_string()) {
                auto it = offered.find(slot);
                if (it == offered.end() || !it->second.count(k[1].get<std::string>()))
                    throw RecipeError(where + ": slot '" + slot + "' has no attachment '" +
                                      k[1].get<std::string>() + "'");
            }
            out.push_back(Out::array({R(Num(k[0], where)), k[1]}));
        }
        slots[slot] = std::move(out);
    }
    // Empty sections are left out, so an animation may consist of its duration alone.
    if (!bones.empty()) out["bones"] = std::move(bones);
    if (!slots.empty()) out["slots"] = std::move(slots);
    return out;
}

} // namespace

// Entries that are not objects with a string name are passed over without an error, and repeated
// names collapse into one.
std::set<std::string> ManifestSpriteNames(const json& manifest) {
    std::set<std::string> names;
    for (const json& s : manifest.value("sprites", json::array()))
        if (s.is_object() && s.contains("name") && s["name"].is_string())
            names.insert(s["name"].get<std::string>());
    return names;
}

std::vector<SkeletonDocument> ExpandRecipes(const json& recipes, const std::set<std::string>& sprites) {
    CheckKeys(recipes, {"about", "rigs", "skeletons", "motions"}, "recipes");
    std::map<std::string, Rig> rigs;
    const json rigSpecs = recipes.value("rigs", json::object());
    // Rigs are read whether or not a skeleton uses them, so a mistake in an unused rig still stops
    // the run.
    for (const auto& [name, rig] : rigSpecs.items())
        rigs.emplace(name, ReadRig(name, rig, sprites));
    // Binding the returned temporary to a const reference keeps it alive until the function ends,
    // which the references into it below depend on.
    const json& motionSets = recipes.value("motions", json::object());

    std::vector<SkeletonDocument> out;
    std::set<std::string> names;
    for (const json& s : recipes.value("skeletons", json::array())) {
        CheckKeys(s, {"name", "rig", "skins"}, "skeleton");
        std::string name = Str(s.value("name", json()), "skeleton name");
        std::string where = "skeleton '" + name + "'";
        // Names must be unique because the tool writes each document to a file called after it; a
        // second one would overwrite the first.
        if (!names.insert(name).second) throw RecipeError(where + " is listed twice");
        auto rig = rigs.find(Str(s.value("rig", json()), where + " rig"));
        if (rig == rigs.end())
            throw RecipeError(where + ": unknown rig '" + s["rig"].get<std::string>() + "'");
        const Rig& r = rig->second;

        Out doc = Out::object();
        doc["ppu"] = R(r.ppu);
        doc["bones"] = r.bones;
        Out slots = Out::array();
        for (const Slot& slot : r.slots) {
            Out o = Out::object();
            o["name"] = slot.name;
            o["bone"] = slot.bone;
            if (!slot.part.empty()) o["attachment"] = slot.part;
            slots.push_back(std::move(o));
        }
        doc["slots"] = std::move(slots);
        // Starts empty for each skeleton, since skins differ between skeletons of one rig.
        // Animations are therefore rebuilt and checked per skeleton, and a motion set that suits
        // one may be rejected for another lacking an attachment.
        std::map<std::string, std::set<std::string>> offered;
        doc["skins"] = BuildSkins(r, s.value("skins", json()), sprites, where, offered);
        Out animations = Out::object();
        if (!r.motions.empty()) {
            if (!motionSets.contains(r.motions))
                throw RecipeError(where + ": no motion set '" + r.motions + "'");
            for (const auto& [animation, spec] : motionSets[r.motions].items())
                animations[animation] = BuildAnimation(r, animation, spec, offered, where);
        }
        doc["animations"] = std::move(animations);
        out.push_back({name, std::move(doc)});
    }
    return out;
}

} // namespace tools::skeletons
