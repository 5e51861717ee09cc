/*
 * Mirrors live colliders and rigid bodies into a Bullet world, with one proxy per simulated body
 * or separate collider. A rebuild request only puts its object on a dirty list; the next sync
 * drops proxies whose objects are gone, rebuilds the dirty objects and copies moved transforms
 * into Bullet. A physics step syncs, simulates, writes the poses of dynamic bodies back, then
 * compares the touching pairs with those of the step before to deliver enter and exit callbacks.
 * Raycasts sync first as well, so they see changes made since the last step.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Platform {
namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// Bullet rescales a shape relative to its previous scaling, so a zero scale (an object growing in from
// nothing) would lose the shape's size for good; each axis keeps at least a sliver of its size instead.
btVector3 ShapeScaling(const Vector3& scale) {
    constexpr float Least = 1e-4f;
    // The sign survives, so a mirrored axis stays mirrored: 0 becomes 0.0001, -0.00001 becomes
    // -0.0001, and -2 stays -2.
    auto axis = [](float value) { return std::abs(value) >= Least ? value : (value < 0 ? -Least : Least); };
    return btVector3(axis(scale.x), axis(scale.y), axis(scale.z));
}

Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    // This constructor takes w first, while btQuaternion takes it last.
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBt(transform.rotation()), ToBt(transform.position()));
}

// The squared distance must be under 1e-10, so positions within 0.00001 units are the same and a
// shift of 0.001 (squared 1e-6) is a move. A quaternion and its negation describe the same
// rotation, hence the absolute value of the dot product.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// An object being destroyed counts as gone at once, even while its components are still enabled.
bool Live(const Component& component) {
    return component.isActiveAndEnabled() && !component.gameObject().isDestroying();
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // btBoxShape takes half the edge lengths, so a size of (2, 1, 4) becomes (1, 0.5, 2).
        // Negative sizes are made positive.
        Vector3 half = glm::abs(box->size()) * 0.5f;
        return std::make_unique<btBoxShape>(ToBt(half));
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        return std::make_unique<btSphereShape>(std::abs(sphere->radius()));
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        float radius = std::abs(capsule->radius());
        // Bullet wants the length of the cylinder between the caps, not the full height. Height 2
        // with radius 0.5 leaves 1; height 0.8 with the same radius would leave -0.2, so it
        // becomes 0 and the capsule is a sphere.
        float cylinder = std::max(std::abs(capsule->height()) - 2 * radius, 0.0f);
        switch (capsule->direction()) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    // A collider of another type still gets a tiny sphere, so the result is never null.
    return std::make_unique<btSphereShape>(0.01f);
}

// One object in the Bullet world: a Rigidbody's own body (shaped by its object's solid colliders),
// or a single collider (static scenery, a trigger, or a part that moves with a body above it). A single
// collider at the object's origin is the shape itself; others sit in a compound shape, one child each.
struct Proxy {
    Ref<GameObject> object;
    Ref<Rigidbody> body;                  // what this moves with; null for static scenery
    bool isBody = false;                  // the Rigidbody's own simulated body
    std::vector<Ref<Collider>> colliders; // compound child index → collider
    // The keys this proxy is indexed under, kept as they were when it was made (the objects may be gone).
    const GameObject* objectKey = nullptr;
    const Rigidbody* bodyKey = nullptr;
    std::vector<const Collider*> colliderKeys;
    std::unique_ptr<btCollisionShape> shape; // what Bullet collides: `compound` or the one plain shape
    btCompoundShape* compound = nullptr;
    // A compound keeps only raw pointers to its child shapes, so the proxy has to own them.
    std::vector<std::unique_ptr<btCollisionShape>> children;
    // Declared after the shapes so that it is destroyed before them, as it points at its shape.
    std::unique_ptr<btCollisionObject> native;
    Vector3 scale{1, 1, 1};
    // The pose last exchanged with the transform. When a dynamic body's transform differs from it,
    // game code has moved the object.
    btTransform lastPose = btTransform::getIdentity();
    uint32_t placementVersion = 0; // of the transform when its pose was last taken

    // An index outside the list means the first collider, which is right for a plain shape with
    // only one. With three colliders, 2 gives the third, while -1 or 3 gives the first. The result
    // is null if there are no colliders or the chosen one has been destroyed.
    Collider* ColliderAt(int index) const {
        if (colliders.empty()) {
            return nullptr;
        }
        size_t at = index >= 0 && size_t(index) < colliders.size() ? size_t(index) : 0;
        return colliders[at].Get();
    }
    // The cast holds because Make creates a btRigidBody exactly when isBody is set.
    btRigidBody* rigid() const { return isBody ? static_cast<btRigidBody*>(native.get()) : nullptr; }
};

// Make stores the proxy's address in the native object. Each proxy sits on the heap behind its own
// pointer, so that address stays good while the proxy list grows or closes its holes.
Proxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

// At least one side must have a body, and the two bodies must differ. Scenery against scenery is
// null on both sides and is refused; a body against a trigger it carries is the same body twice
// and is refused; a body against scenery or against another body passes.
bool Pairable(const btCollisionObject* a, const btCollisionObject* b) {
    Proxy* pa = ProxyOf(a);
    Proxy* pb = ProxyOf(b);
    if (pa == nullptr || pb == nullptr) {
        return false;
    }
    Rigidbody* ra = pa->body.Get();
    Rigidbody* rb = pb->body.Get();
    return (ra != nullptr || rb != nullptr) && ra != rb;
}

// Pairs are decided by the game's rule, not by Bullet's static/kinematic defaults: kinematic bodies
// touch each other and static scenery too.
struct OverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return Pairable(static_cast<btCollisionObject*>(a->m_clientObject),
                        static_cast<btCollisionObject*>(b->m_clientObject));
    }
};

struct Dispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    // The same rule applies again when a pair reaches the narrow phase. It replaces Bullet's
    // default test, which skips a pair when both objects are inactive.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return Pairable(a, b);
    }
};

struct ClosestHit final : btCollisionWorld::ClosestRayResultCallback {
    bool queryTriggers;
    int childIndex = 0;
    ClosestHit(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), queryTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Make marks triggers with this flag, so the flag is enough to tell them apart here.
        if (!queryTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            return false;
        }
        return ProxyOf(object) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction <= m_closestHitFraction) {
            // For a compound, Bullet reports the child index as the triangle index; a plain shape
            // brings no shape info and counts as child 0. Farther hits are ignored, so the index
            // belongs to the nearest hit.
            childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        }
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

using PairKey = std::pair<uint64_t, uint64_t>;

// A contact is kept until the next step, and its colliders may be destroyed before then. The
// references then read as null, while the key still identifies the pair.
struct Contact {
    PairKey key;
    Ref<Collider> a, b;
    ContactPoint point;
    bool trigger = false;
};

bool KeyLess(const Contact& x, const Contact& y) {
    return x.key < y.key;
}

// The inertia of a box around the shape, as Bullet's compound shapes give it: bodies keep the spin they
// had when every shape was a compound.
btVector3 BoxInertia(const btCollisionShape& shape, btScalar mass) {
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    btVector3 size = high - low;
    btScalar x2 = size.x() * size.x(), y2 = size.y() * size.y(), z2 = size.z() * size.z();
    // For a box of 2 by 4 by 6 with mass 12, the squares are 4, 16 and 36 and the factor is 1,
    // which gives (52, 40, 20). Only the size of the box counts, not its distance from the origin.
    return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / btScalar(12));
}

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Holds pointers to the members above, so it must be built after them and destroyed before
    // them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    OverlapFilter filter;

    // In the order they were made (Bullet's results depend on it); a removed proxy leaves a hole until
    // the next sync closes the holes up.
    std::vector<std::unique_ptr<Proxy>> proxies;
    bool holes = false;
    // The keys in these three maps are plain addresses and can outlast the objects they came from.
    // A new object may get the same address, so whoever looks something up must also check the
    // proxy's own reference.
    std::unordered_map<const GameObject*, std::vector<Proxy*>> byObject;
    std::unordered_map<const Rigidbody*, Proxy*> byBody;
    std::unordered_map<const Collider*, Proxy*> byCollider;
    std::vector<Ref<GameObject>> dirty;
    std::vector<Ref<GameObject>> pending;
    // Objects already rebuilt in the current sync, so that many changes to one object cost a
    // single rebuild.
    std::unordered_set<const GameObject*> seen;
    // Sorted by pair: this step's contacts and the previous step's (buffers kept from step to step).
    std::vector<Contact> contacts;
    std::vector<Contact> current;
    std::vector<Contact> entered, exited;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
    }
    ~Impl() {
        // Native objects have to leave the Bullet world before their proxies free them. Remove
        // only empties a slot and doesn't shorten the list, so the index stays valid during the
        // walk.
        for (size_t i = proxies.size(); i-- > 0;) {
            if (proxies[i]) {
                Remove(*proxies[i]);
            }
        }
    }

    // Takes the proxy out of Bullet, then out of the indexes, and frees it last, because the
    // lookups read the keys stored in it. The reference is dead on return. The body and collider
    // entries are erased only if they still point at this proxy, since a newer one may have taken
    // over the key.
    void Remove(Proxy& proxy) {
        if (proxy.isBody) {
            world.removeRigidBody(proxy.rigid());
        } else {
            world.removeCollisionObject(proxy.native.get());
        }
        if (auto it = byObject.find(proxy.objectKey); it != byObject.end()) {
            std::erase(it->second, &proxy);
            if (it->second.empty()) {
                byObject.erase(it);
            }
        }
        if (auto it = byBody.find(proxy.bodyKey);
            proxy.isBody && it != byBody.end() && it->second == &proxy) {
            byBody.erase(it);
        }
        for (const Collider* key : proxy.colliderKeys) {
            if (auto it = byCollider.find(key); it != byCollider.end() && it->second == &proxy) {
                byCollider.erase(it);
            }
        }
        for (auto& slot : proxies) {
            if (slot.get() == &proxy) {
                slot.reset();
                holes = true;
                break;
            }
        }
    }

    void CloseHoles() {
        if (holes) {
            std::erase_if(proxies, [](const auto& p) { return p == nullptr; });
            holes = false;
        }
    }

    // Checks the reference as well as the address: a new Rigidbody can be allocated where a
    // destroyed one was while the old entry is still indexed. Null means that the body isn't in
    // the world at present.
    Proxy* BodyProxy(const Rigidbody& body) const {
        auto it = byBody.find(&body);
        return it != byBody.end() && it->second->body.Get() == &body ? it->second : nullptr;
    }

    // Only queues the object, and may queue it more than once; Sync sorts out the duplicates.
    void MarkDirty(GameObject& object, bool withDescendants) {
        dirty.emplace_back(&object);
        if (withDescendants) {
            for (const auto& child : object.children()) {
                MarkDirty(*child, true);
            }
        }
    }

    // Builds the shape, adds the native object to Bullet and indexes the proxy. For a body, the
    // list holds its solid colliders and may be empty. Otherwise it must hold one collider,
    // because the trigger flag is read from the first entry.
    Proxy& Make(GameObject& object, Rigidbody* body, bool isBody, const std::vector<Collider*>& colliders) {
        auto proxy = std::make_unique<Proxy>();
        proxy->object = &object;
        proxy->body = body;
        proxy->isBody = isBody;
        proxy->objectKey = &object;
        proxy->bodyKey = body;
        // A collision object has no offset between itself and its shape, so a collider away from
        // the origin needs a compound to carry its centre. Several colliders need one too, and a
        // body without colliders gets an empty one.
        const bool plain = colliders.size() == 1 && colliders.front()->center() == Vector3(0);
        if (plain) {
            proxy->shape = MakeShape(*colliders.front());
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, int(colliders.size()));
            for (Collider* collider : colliders) {
                auto child = MakeShape(*collider);
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(collider->center())),
                                        child.get());
                proxy->children.push_back(std::move(child));
            }
            proxy->compound = compound.get();
            proxy->shape = std::move(compound);
        }
        for (Collider* collider : colliders) {
            proxy->colliders.emplace_back(collider);
            proxy->colliderKeys.push_back(collider);
        }
        proxy->scale = object.transform().lossyScale();
        // Must come after the children are added: a compound passes its scaling on to the children
        // it holds and to their offsets.
        proxy->shape->setLocalScaling(ShapeScaling(proxy->scale));
        btTransform pose = PoseOf(object.transform());
        proxy->lastPose = pose;
        proxy->placementVersion = object.transform().placementVersion();
        const bool hasShape = !colliders.empty();

        int flags = 0;
        if (isBody) {
            bool kinematic = body->isKinematic();
            // Bullet takes a mass of zero to mean immovable. Zero is therefore kept for kinematic
            // bodies, and a dynamic body with mass 0 gets 0.0001 instead.
            btScalar mass = kinematic ? 0 : std::max(body->mass(), 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (!kinematic) {
                if (hasShape) {
                    inertia = BoxInertia(*proxy->shape, mass);
                } else {
                    // There is no box to measure, so each axis gets 0.4 of the mass, or 4 for a
                    // mass of 10. Bullet reads zero inertia as unable to turn.
                    inertia = btVector3(mass, mass, mass) * 0.4f;
                }
            }
            // The null is the motion state. Poses travel between the transform and Bullet through
            // Sync and WriteBack instead.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, proxy->shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto rigid = std::make_unique<btRigidBody>(info);
            if (kinematic) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                rigid->setActivationState(DISABLE_DEACTIVATION);
            }
            if (!hasShape) {
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            }
            rigid->setCollisionFlags(rigid->getCollisionFlags() | flags);
            rigid->setUserPointer(proxy.get());
            proxy->native = std::move(rigid);
            world.addRigidBody(proxy->rigid(), btBroadphaseProxy::DefaultFilter,
                               btBroadphaseProxy::AllFilter);
            // Must follow addRigidBody, which gives a dynamic body the world's gravity; a body
            // that doesn't use gravity gets it cleared here.
            ApplySettings(*proxy);
            // Velocities set before the native body existed were kept on the Rigidbody and take
            // effect now.
            proxy->rigid()->setLinearVelocity(ToBt(body->_pendingVelocity));
            proxy->rigid()->setAngularVelocity(ToBt(body->_pendingAngularVelocity));
        } else {
            auto native = std::make_unique<btCollisionObject>();
            native->setCollisionShape(proxy->shape.get());
            native->setWorldTransform(pose);
            // A collider with a body above it is moved along with its transform, so Bullet has to
            // know it as kinematic. Without one it is static scenery.
            flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (colliders.front()->isTrigger()) {
                flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            }
            native->setCollisionFlags(flags);
            native->setActivationState(DISABLE_DEACTIVATION);
            native->setUserPointer(proxy.get());
            proxy->native = std::move(native);
            world.addCollisionObject(proxy->native.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        }
        Proxy& made = *proxy;
        byObject[&object].push_back(&made);
        if (isBody) {
            byBody[body] = &made;
        }
        for (Collider* collider : colliders) {
            byCollider[collider] = &made;
        }
        proxies.push_back(std::move(proxy));
        return made;
    }

    // Copies drag, rotation lock and gravity to the native body, and does nothing for a proxy that
    // isn't one. Drag 1 becomes 1 - exp(-1), about 0.63, which leaves about 0.37 of the speed
    // after a second. Drag 0 loses nothing, and negative drag counts as 0.
    void ApplySettings(Proxy& proxy) {
        Rigidbody* body = proxy.body.Get();
        btRigidBody* rigid = proxy.rigid();
        if (body == nullptr || rigid == nullptr) {
            return;
        }
        // Drag is "per second" like the designers know it; Bullet wants the fraction lost per second.
        rigid->setDamping(1 - std::exp(-std::max(body->drag(), 0.0f)),
                          1 - std::exp(-std::max(body->angularDrag(), 0.0f)));
        rigid->setAngularFactor(body->freezeRotation() ? 0.0f : 1.0f);
        if (body->useGravity()) {
            rigid->setFlags(rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rigid->setGravity(world.getGravity());
        } else {
            // The flag stops Bullet from handing this body the world's gravity later. The value
            // already stored on the body is separate, so the next line has to clear it.
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid->setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would not react to its new settings until something else woke it.
        rigid->activate(true);
    }

    // Rebuilds what `object` contributes to the world from its live components.
    void Rebuild(GameObject& object) {
        if (auto it = byObject.find(&object); it != byObject.end()) {
            // Newest first, as they were once searched; a proxy of an object gone from this address stays
            // for the sweep.
            std::vector<Proxy*> own;
            // Collected into a separate list first, because Remove erases entries from this one
            // and drops it altogether once it is empty.
            for (Proxy* proxy : it->second) {
                if (proxy->object.Get() == &object) {
                    own.push_back(proxy);
                }
            }
            for (size_t i = own.size(); i-- > 0;) {
                Remove(*own[i]);
            }
        }
        // The old proxies are gone by now, so an inactive or dying object simply ends up with
        // none.
        if (!object.activeInHierarchy() || object.isDestroying()) {
            return;
        }
        Rigidbody* body = object.GetComponent<Rigidbody>();
        // A disabled body counts as no body: the object's colliders then go with a live body above
        // it, or become scenery.
        if (body != nullptr && !Live(*body)) {
            body = nullptr;
        }
        std::vector<Collider*> solid;
        std::vector<Collider*> others;
        for (Collider* collider : object.GetComponents<Collider>()) {
            if (!Live(*collider)) {
                continue;
            }
            (body != nullptr && !collider->isTrigger() ? solid : others).push_back(collider);
        }
        // The nearest live body, starting with the object's own, carries the colliders that get
        // proxies of their own.
        Rigidbody* carrier = body;
        if (carrier == nullptr) {
            for (GameObject* up = object.parent(); up != nullptr && carrier == nullptr; up = up->parent()) {
                Rigidbody* candidate = up->GetComponent<Rigidbody>();
                carrier = candidate != nullptr && Live(*candidate) ? candidate : nullptr;
            }
        }
        if (body != nullptr) {
            Make(object, body, true, solid);
        }
        // An object with a live body, two solid boxes and a trigger gets two proxies: the body
        // with both boxes in a compound, and the trigger carried by that body. Without a body, all
        // three would be separate proxies.
        for (Collider* collider : others) {
            Make(object, carrier, false, {collider});
        }
    }

    void Sync() {
        // Parts whose objects or components are gone leave first.
        for (size_t i = proxies.size(); i-- > 0;) {
            if (!proxies[i]) {
                continue;
            }
            Proxy& proxy = *proxies[i];
            bool dead = !proxy.object;
            // A compound goes as a whole when one of its colliders is gone, because child indexes
            // and the collider list have to match.
            for (const auto& collider : proxy.colliders) {
                dead = dead || !collider;
            }
            dead = dead || (proxy.isBody && !proxy.body);
            if (dead) {
                Remove(proxy);
            }
        }
        if (!dirty.empty()) {
            // Walking a swapped-out list lets a request made during a rebuild land in the dirty
            // list for the next sync, without changing the list in use.
            std::swap(pending, dirty);
            dirty.clear();
            seen.clear();
            for (auto& entry : pending) {
                GameObject* object = entry.Get();
                // For a queue of A, B, A, the second A is already in the set, so A is rebuilt
                // once. Objects destroyed since they were queued read as null and are skipped.
                if (object != nullptr && seen.insert(object).second) {
                    Rebuild(*object);
                }
            }
            pending.clear();
        }
        // The loop below uses every slot without a null check, so the holes left by Remove have to
        // be closed first.
        CloseHoles();
        for (auto& owned : proxies) {
            Proxy& proxy = *owned;
            const Transform& transform = proxy.object->transform();
            // Unmoved since its pose was taken: nothing to compare.
            if (transform.placementVersion() == proxy.placementVersion) {
                continue;
            }
            Vector3 scale = transform.lossyScale();
            bool moved = false;
            if (scale != proxy.scale) {
                proxy.scale = scale;
                proxy.shape->setLocalScaling(ShapeScaling(scale));
                moved = true;
            }
            btTransform pose = PoseOf(transform);
            btRigidBody* rigid = proxy.rigid();
            bool dynamic = rigid != nullptr && !rigid->isStaticOrKinematicObject();
            if (dynamic) {
                // Moved by game code since the last step: the body jumps there.
                if (!SamePose(pose, proxy.lastPose)) {
                    rigid->setWorldTransform(pose);
                    rigid->setInterpolationWorldTransform(pose);
                    rigid->activate(true);
                    proxy.lastPose = pose;
                    moved = true;
                }
            } else if (!SamePose(pose, proxy.native->getWorldTransform())) {
                proxy.native->setWorldTransform(pose);
                if (rigid != nullptr) {
                    rigid->setInterpolationWorldTransform(pose);
                }
                moved = true;
            }
            if (moved) {
                // Raycasts look objects up by the bounding boxes Bullet has stored. Without this,
                // one made before the next step would search the old place.
                world.updateSingleAabb(proxy.native.get());
            }
            proxy.placementVersion = transform.placementVersion();
        }
    }

    void WriteBack() {
        for (auto& owned : proxies) {
            if (!owned) {
                continue;
            }
            Proxy& proxy = *owned;
            btRigidBody* rigid = proxy.rigid();
            // Only dynamic bodies are moved by Bullet. For the rest the transform leads, and Sync
            // copies it the other way.
            if (rigid == nullptr || rigid->isStaticOrKinematicObject() || !proxy.object) {
                continue;
            }
            const btTransform& pose = rigid->getWorldTransform();
            proxy.object->transform().SetPositionAndRotation(FromBt(pose.getOrigin()),
                                                             FromBt(pose.getRotation()));
            // Read back from the transform after the write, together with its version, so that the
            // next Sync doesn't take the simulation's own movement, or rounding in the conversion,
            // for a move by game code.
            proxy.lastPose = PoseOf(proxy.object->transform());
            proxy.placementVersion = proxy.object->transform().placementVersion();
        }
    }

    // This step's touching pairs into `current`, sorted by pair, the first point of a pair standing for it.
    void Gather() {
        current.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            Proxy* pa = ProxyOf(manifold->getBody0());
            Proxy* pb = ProxyOf(manifold->getBody1());
            if (pa == nullptr || pb == nullptr) {
                continue;
            }
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                // Bullet also keeps points for shapes that are close but still apart, with a
                // positive distance. A gap of 0.0005 counts as touching, a gap of 0.01 doesn't.
                if (point.getDistance() > 1e-3f) {
                    continue;
                }
                Collider* a = pa->ColliderAt(point.m_index0);
                Collider* b = pb->ColliderAt(point.m_index1);
                if (a == nullptr || b == nullptr) {
                    continue;
                }
                // normalWorldOnB points at the first body; keep it pointing at `a` after ordering. Pairs
                // are ordered by when their colliders were made, so that contacts of one step reach the
                // game in the same order on every run of a scene.
                btVector3 normal = point.m_normalWorldOnB;
                if (a->CreationOrder() > b->CreationOrder()) {
                    std::swap(a, b);
                    normal = -normal;
                }
                Contact& contact = current.emplace_back();
                // Colliders with creation orders 7 and 3 give the key (3, 7) whichever one Bullet
                // lists first, so a pair that keeps touching has the same key in every step.
                contact.key = {a->CreationOrder(), b->CreationOrder()};
                contact.a = a;
                contact.b = b;
                contact.trigger = a->isTrigger() || b->isTrigger();
                contact.point.point = FromBt(point.getPositionWorldOnB());
                contact.point.normal = FromBt(normal);
            }
        }
        // The sort has to be stable so that the first point gathered for a pair stays in front,
        // where unique keeps it. The walk in OnPhysicsStep relies on sorted keys without
        // duplicates.
        std::stable_sort(current.begin(), current.end(), KeyLess);
        current.erase(std::unique(current.begin(), current.end(),
                                  [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                      current.end());
    }
};

namespace {

// Components of the collider's object and, when the body sits elsewhere, of the body's object.
std::vector<Ref<Component>> Receivers(Collider& collider) {
    // For a collider on a child of the body's object, the child's components come first and the
    // body's object follows. If both are the same object, it is listed once, so no component is
    // told twice.
    std::vector<GameObject*> objects{&collider.gameObject()};
    if (Rigidbody* body = collider.attachedRigidbody();
        body != nullptr && &body->gameObject() != objects[0]) {
        objects.push_back(&body->gameObject());
    }
    std::vector<Ref<Component>> receivers;
    for (GameObject* object : objects) {
        for (const auto& component : object->components()) {
            if (component->isActiveAndEnabled()) {
                // Collected up front as references, because a handler may add or destroy
                // components, which would disturb a walk over the live lists.
                receivers.emplace_back(component.get());
            }
        }
    }
    return receivers;
}

Collision Describe(Collider& other, Collider& self, const ContactPoint& point) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    Vector3 otherVelocity = collision.rigidbody ? collision.rigidbody->velocity() : Vector3(0);
    Rigidbody* own = self.attachedRigidbody();
    Vector3 ownVelocity = own ? own->velocity() : Vector3(0);
    // A side without a body counts as standing still. If a body moving at (3, 0, 0) touches a
    // wall, its own components see (-3, 0, 0) and the wall's see (3, 0, 0).
    collision.relativeVelocity = otherVelocity - ownVelocity;
    collision.contacts.push_back(point);
    return collision;
}

} // namespace

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Adds the world to the engine on first use. Find never creates one and returns null when there is
// no engine or no world yet.
PhysicsWorld& PhysicsWorld::Get() {
    auto& engine = Engine::Current();
    if (auto* world = engine.GetSystem<PhysicsWorld>()) {
        return *world;
    }
    return engine.AddSystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(_impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _impl->world.setGravity(ToBt(gravity));
    // Bullet's setGravity passes over sleeping bodies, so each body is given the new value here
    // and woken.
    for (auto& proxy : _impl->proxies) {
        if (proxy) {
            _impl->ApplySettings(*proxy);
        }
    }
}

void PhysicsWorld::SyncTransforms() {
    _impl->Sync();
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
    _impl->Sync();
    // With zero substeps, Bullet takes one step of exactly the given time, without dividing or
    // interpolating it. The caller must therefore pass a fixed step.
    _impl->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    // Comes before the callbacks, so that handlers find the objects where this step left them.
    _impl->WriteBack();

    _impl->Gather();
    // Both lists are sorted by pair: one walk finds the pairs that began and those that ended.
    std::vector<Contact>& entered = _impl->entered;
    std::vector<Contact>& exited = _impl->exited;
    entered.clear();
    exited.clear();
    const auto& now = _impl->current;
    const auto& before = _impl->contacts;
    size_t i = 0, j = 0;
    // Say the last step had pairs (1,2) and (1,3), and this one has (1,3) and (2,4). (1,2) is the
    // smaller key and only in the old list, so it ended; (1,3) is in both, so both indexes move
    // on; (2,4) is left over in the new list, so it began.
    while (i < now.size() || j < before.size()) {
        if (j == before.size() || (i < now.size() && now[i].key < before[j].key)) {
            entered.push_back(now[i++]);
        } else if (i == now.size() || before[j].key < now[i].key) {
            const Contact& contact = before[j++];
            // Triggers report no exit, and a pair also ends silently when one of its colliders has
            // been destroyed or switched off.
            if (!contact.trigger && contact.a && contact.b && Live(*contact.a) && Live(*contact.b)) {
                exited.push_back(contact);
            }
        } else {
            ++i;
            ++j;
        }
    }
    // Done before any handler runs, so this step's pairs are already in place for the next
    // comparison. The entered and exited lists hold copies and aren't affected.
    std::swap(_impl->contacts, _impl->current);

    // Handlers may switch bodies, destroy objects or move things: every call re-checks its targets.
    auto deliver = [](const Contact& contact, bool enter) {
        // Side 0 tells the components around a about b, and side 1 the other way round.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? contact.a.Get() : contact.b.Get();
            Collider* other = side == 0 ? contact.b.Get() : contact.a.Get();
            if (self == nullptr || other == nullptr) {
                // With one collider gone there is nothing to tell the other side either, so both
                // are given up.
                return;
            }
            for (auto& receiver : Receivers(*self)) {
                Component* component = receiver.Get();
                if (component == nullptr ||
                    (other = side == 0 ? contact.b.Get() : contact.a.Get()) == nullptr) {
                    continue;
                }
                // There is no need to look at enter here, because trigger pairs were kept out of
                // the exited list.
                if (contact.trigger) {
                    Engine::Guarded(*component, "OnTriggerEnter", [&] { component->OnTriggerEnter(*other); });
                } else {
                    ContactPoint point = contact.point;
                    if (side == 1) {
                        point.normal = -point.normal; // stored pointing at `a`
                    }
                    Collision collision = Describe(*other, *self, point);
                    if (enter) {
                        Engine::Guarded(*component, "OnCollisionEnter",
                                        [&] { component->OnCollisionEnter(collision); });
                    } else {
                        Engine::Guarded(*component, "OnCollisionExit",
                                        [&] { component->OnCollisionExit(collision); });
                    }
                }
            }
        }
    };
    // Every enter of this step is delivered before the first exit, each list in the order of its
    // pair keys.
    for (const Contact& contact : entered) {
        deliver(contact, true);
    }
    for (const Contact& contact : exited) {
        deliver(contact, false);
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           bool queryTriggers, RaycastHit* hit) {
    // A direction this short can't be normalized in a meaningful way, so the ray hits nothing.
    // Longer ones needn't have unit length.
    if (glm::length(direction) < 1e-8f) {
        return false;
    }
    _impl->Sync();
    // Bullet needs an end point it can calculate with, so an infinite distance becomes 1,000,000
    // units.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + glm::normalize(direction) * length);
    ClosestHit callback(from, to, queryTriggers);
    _impl->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    if (hit != nullptr) {
        Proxy* proxy = ProxyOf(callback.m_collisionObject);
        hit->point = FromBt(callback.m_hitPointWorld);
        hit->normal = FromBt(callback.m_hitNormalWorld.normalized());
        // The fraction runs from 0 at the origin to 1 at the end of the ray: 0.25 on a ray of 40
        // units is a distance of 10.
        hit->distance = callback.m_closestHitFraction * length;
        hit->collider = proxy ? proxy->ColliderAt(callback.childIndex) : nullptr;
        // Null for static scenery. A trigger or other separate collider reports the body that
        // carries it.
        hit->rigidbody = proxy ? proxy->body.Get() : nullptr;
    }
    return true;
}

void PhysicsWorld::Rebuild(GameObject& object, bool withDescendants) {
    _impl->MarkDirty(object, withDescendants);
}

void PhysicsWorld::Forget(const Collider& collider) {
    // The index finds a proxy by address alone. The loop below confirms that it refers to this
    // very collider and not to an earlier one at the same address.
    auto it = _impl->byCollider.find(&collider);
    if (it == _impl->byCollider.end()) {
        return;
    }
    Proxy& proxy = *it->second;
    for (const auto& entry : proxy.colliders) {
        if (entry.Get() == &collider) {
            _impl->Remove(proxy);
            return;
        }
    }
}

void PhysicsWorld::Forget(const Rigidbody& body) {
    if (Proxy* proxy = _impl->BodyProxy(body)) {
        _impl->Remove(*proxy);
    }
}

// Does nothing while the body isn't in the world; Make applies the settings when it is built.
void PhysicsWorld::ApplySettings(Rigidbody& body) {
    if (Proxy* proxy = _impl->BodyProxy(body)) {
        _impl->ApplySettings(*proxy);
    }
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& body, bool angular) const {
    Proxy* proxy = _impl->BodyProxy(body);
    if (proxy == nullptr) {
        // A body that isn't built yet answers with the velocity waiting for it, so a value set
        // earlier can be read back.
        return angular ? body._pendingAngularVelocity : body._pendingVelocity;
    }
    return FromBt(angular ? proxy->rigid()->getAngularVelocity() : proxy->rigid()->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vector3& velocity, bool angular) {
    (angular ? body._pendingAngularVelocity : body._pendingVelocity) = velocity;
    // The velocity is stored above before this sync, so a body built here starts with it. One that
    // was already in the world gets it directly below.
    if (!_impl->dirty.empty()) {
        _impl->Sync();
    }
    if (Proxy* proxy = _impl->BodyProxy(body)) {
        if (angular) {
            proxy->rigid()->setAngularVelocity(ToBt(velocity));
        } else {
            proxy->rigid()->setLinearVelocity(ToBt(velocity));
        }
        proxy->rigid()->activate(true);
    }
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vector3& force, int mode, bool torque) {
    // A body switched to dynamic (or enabled) just now must exist as such before it can be pushed.
    if (!_impl->dirty.empty()) {
        _impl->Sync();
    }
    Proxy* proxy = _impl->BodyProxy(body);
    btRigidBody* rigid = proxy ? proxy->rigid() : nullptr;
    // A push on a kinematic body, or on one that isn't in the world, is dropped and not kept for
    // later, unlike a velocity.
    if (rigid == nullptr || rigid->isStaticOrKinematicObject()) {
        return;
    }
    btVector3 value = ToBt(force);
    btScalar mass = rigid->getInvMass() > 0 ? 1 / rigid->getInvMass() : 0;
    // Bullet divides a force by the mass, so the modes meant to ignore mass multiply by it first:
    // with mass 4, an acceleration of 3 is applied as a force of 12, and 12 / 4 gives 3 again.
    // Forces add up until the next step uses them, while impulses change the velocity at once.
    switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
        torque ? rigid->applyTorque(value) : rigid->applyCentralForce(value);
        break;
    case ForceMode::Acceleration:
        torque ? rigid->applyTorque(value * mass) : rigid->applyCentralForce(value * mass);
        break;
    case ForceMode::Impulse:
        torque ? rigid->applyTorqueImpulse(value) : rigid->applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        torque ? rigid->applyTorqueImpulse(value * mass) : rigid->applyCentralImpulse(value * mass);
        break;
    }
    // Bullet doesn't wake a body when a force is added, and a sleeping one would not move.
    rigid->activate(true);
}

// Counts what is in the world now; rebuilds still waiting in the dirty list don't show yet. Empty
// slots are proxies removed since the last sync.
size_t PhysicsWorld::bodyCount() const {
    return size_t(std::count_if(_impl->proxies.begin(), _impl->proxies.end(),
                                [](const auto& p) { return p && p->isBody; }));
}

size_t PhysicsWorld::colliderCount() const {
    size_t count = 0;
    for (const auto& proxy : _impl->proxies) {
        // A body adds one for each solid collider in its shape and none if it has no shape; a
        // separate collider adds one.
        count += proxy ? proxy->colliders.size() : 0;
    }
    return count;
}

} // namespace Platform
