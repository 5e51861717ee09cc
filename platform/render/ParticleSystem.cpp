/*
 * Runs a particle effect on the CPU. Play rewinds the clock and turns emission on, then each
 * Simulate step fires the bursts that are due, adds the steady stream, moves and ages the
 * particles and drops the expired ones. Both sources create particles through Emit, which draws
 * its random numbers from Next. A non-looping effect stops emitting at its duration but counts as
 * playing until its last particle is gone.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void ParticleSystem::Awake() {
    // The low bit is forced on because the xorshift in Next can never leave a state of zero.
    // Mixing in the instance id gives different systems different streams.
    _seed = uint32_t(InstanceId() * 2654435761u) | 1u;
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    _playing = true;
    _emitting = true;
    _time = 0;
    _rateCarry = 0;
    _nextBurst = 0;
    // Simulate walks the bursts with an index that only moves forward, so they must be in time
    // order. This reorders the public list itself.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    _playing = false;
    if (clear) {
        Clear();
    }
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// A 32-bit xorshift step. Only the low 24 bits are used, which a float holds exactly, so the
// result runs from 0 to 1 with both ends included.
float ParticleSystem::Next() {
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return float(_seed & 0xFFFFFF) / float(0xFFFFFF);
}

// Adds up to `count` particles and silently drops those beyond maxParticles.
void ParticleSystem::Emit(int count) {
    Vector3 origin = simulateInWorldSpace ? transform().position() : Vector3(0);
    for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) {
        Vector3 direction(Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1);
        // A vector this close to zero has no usable direction to normalise, so the particle goes
        // straight up instead.
        if (glm::length(direction) < 1e-3f) {
            direction = Math::Up();
        }
        direction = glm::normalize(direction);
        Particle particle;
        particle.position = origin + direction * shapeRadius * Next();
        particle.velocity = direction * startSpeed;
        particle.age = 0;
        // Simulate divides age by lifetime, so the lifetime must stay above zero.
        particle.lifetime = std::max(startLifetime, 1e-3f);
        particle.size = startSize;
        particle.color = startColor;
        _particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime < 0) {
        return;
    }
    if (_emitting) {
        float from = _time;
        _time += deltaTime;
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= _time) {
            Emit(bursts[_nextBurst].count);
            ++_nextBurst;
        }
        if (rateOverTime > 0) {
            // The fraction of a particle left over is carried to the next step, so the rate holds
            // at any frame rate: at 10 per second, a step of 0.25 s gives 2.5, emits 2 and keeps
            // 0.5, and the next emits 3. Clamping both times to the duration leaves out the part
            // of a step past the end.
            _rateCarry += rateOverTime * (std::min(_time, duration) - std::min(from, duration));
            int whole = int(_rateCarry);
            _rateCarry -= float(whole);
            Emit(whole);
        }
        if (_time >= duration) {
            if (looping) {
                // Keeps the overshoot, so a loop of 1 s reached at 1.25 s goes on from 0.25 s. The
                // lower bound keeps fmod from dividing by zero.
                _time = std::fmod(_time, std::max(duration, 1e-3f));
                _nextBurst = 0;
            } else {
                _emitting = false;
            }
        }
    }
    Vector3 gravity = Vector3(0, -9.81f, 0) * gravityModifier;
    for (auto& particle : _particles) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
        particle.color = Math::Lerp(startColor, endColor, particle.age / particle.lifetime);
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!_emitting && _playing && _particles.empty()) {
        // Cleared before the object is destroyed, so the end of the effect is handled once per
        // Play.
        _playing = false;
        if (destroyWhenFinished) {
            Object::Destroy(&gameObject());
        }
    }
}

} // namespace Platform
