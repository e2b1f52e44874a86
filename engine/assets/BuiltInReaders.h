#pragma once
/// Prefab readers of the components this module owns (Transform, SpriteRenderer, SortingGroup, Camera,
/// CameraFollow, ParticleSystem).
namespace eng {

/// Called by the registry before its first use, so the readers link with any program that loads prefabs.
void RegisterBuiltInReaders();

} // namespace eng
