#pragma once
/// The prefab reader of particle emitters ("ParticleSystem").
namespace eng {

/// Properties: duration, looping, playOnWake, rateOverTime, bursts ([[time, count], ...]), startLifetime,
/// startSpeed, startSize, startRotation, rotationSpeed (each a number or [min, max]), startColor (a colour or
/// [colour, colour]), colorOverLifetime ([[t, colour], ...]), sizeOverLifetime ([[t, factor], ...]), gravity,
/// shape ({type: Point | Circle | Cone | Box, radius, size, angle, arc, edge}), simulationSpace (World |
/// Local), maxParticles, sprite, sortingOrder, sortingLayer.
void RegisterParticleSystemReader();

} // namespace eng
