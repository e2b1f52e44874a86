/*
 * Gives every Object an instance id and a registry handle for its lifetime, so that a holder of
 * the handle can find out whether the object still exists. The constructor registers and the
 * destructor unregisters; freed slots are reused.
 */
#include "engine/core/Object.h"

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used so a default handle is dead
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Registry& Reg() {
    static Registry r;
    return r;
}

int g_nextInstanceId = -1000;

} // namespace

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    Registry& r = Reg();
    uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[slot].object = object;
    ++r.live;
    return {slot, r.slots[slot].generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    Registry& r = Reg();
    if (handle.slot == 0 || handle.slot >= r.slots.size()) return;
    Slot& s = r.slots[handle.slot];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    // Outdates handles already given out: after slot 3 with generation 1 is freed, {3, 1} resolves
    // to null even when a new object occupies the slot as {3, 2}.
    ++s.generation;
    r.freeSlots.push_back(handle.slot);
    --r.live;
}

Object* ObjectRegistry::Resolve(Handle handle) {
    Registry& r = Reg();
    if (handle.slot == 0 || handle.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[handle.slot];
    return s.generation == handle.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() {
    return Reg().live;
}

// Ids count down in steps of two, so the first object gets -1002 and the next -1004.
Object::Object() : _instanceId(g_nextInstanceId -= 2), _handle(ObjectRegistry::Register(this)) {}

Object::~Object() {
    ObjectRegistry::Unregister(_handle);
}

} // namespace eng
