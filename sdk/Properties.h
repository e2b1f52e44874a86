#pragma once
/// Ordered property maps that analytics calls carry (text, numbers, booleans, lists and nested maps).
#include "engine/base/Json.h"

namespace sdk {

/// A JSON object whose keys keep the order they were added in.
using Properties = eng::Json;

/// An empty ordered object.
inline Properties NoProperties() {
    return Properties::object();
}

} // namespace sdk
