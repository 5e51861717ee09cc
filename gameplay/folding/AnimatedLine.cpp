#include "gameplay/folding/AnimatedLine.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/LineRenderer.h"

using namespace Platform;

void AnimatedLine::Awake() {
    auto* line = GetComponent<LineRenderer>();
    line->material(); // a copy of the line's current material, now the line's own
    _material = line->sharedMaterial;
}

void AnimatedLine::Update() {
    _material->SetMainTextureOffset(_material->mainTextureOffset() + speed * Time::deltaTime());
}
