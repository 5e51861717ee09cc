#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

// A simulated burst or stream of particles: each one is born at the emitter, flies with its start speed
// under gravity and dies at the end of its lifetime, so that a burst ends by itself. Copies are made
// by instantiating the template that holds it. Runs on scaled game time.
class ParticleSystem : public Component {
public:
    ParticleSystem() { SetDrawnAs(DrawnAs::Particles); }

    struct Burst {
        float time = 0; // seconds after Play
        int count = 10;
    };
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    // Designer settings.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0); // colour at the end of a particle's life
    float gravityModifier = 0;
    float rateOverTime = 0; // particles per second while emitting
    std::vector<Burst> bursts{Burst{}};
    float shapeRadius = 0.1f; // particles start within this sphere, flying outwards
    int maxParticles = 500;
    bool simulateInWorldSpace = true;
    // A copy made for one burst removes itself once it is over.
    bool destroyWhenFinished = false;
    std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && _emitting; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    size_t particleCount() const { return _particles.size(); }
    const std::vector<Particle>& particles() const { return _particles; }

    // Advances the simulation; the engine calls it every frame through Update.
    void Simulate(float deltaTime);

    void Awake() override;
    void Update() override;

private:
    void Emit(int count);
    float Next(); // own random stream, so effects never disturb the game's

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;
    float _rateCarry = 0;
    size_t _nextBurst = 0;
    uint32_t _seed = 0;
};

} // namespace Platform
