/*
 * Lets the first Initialize through and turns every later one away.
 */
#include "frame/assets/Entity.h"

bool Entity::Initialize() {
    if (_isInitialized) return false;
    _isInitialized = true;
    return true;
}
