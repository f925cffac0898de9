/*
 * Stores each pose relative to the parent and derives world values on demand. Setters change the
 * local values and call markDirty, which walks down the tree; localToWorldMatrix later rebuilds
 * the cached matrix by walking up. World setters convert into the parent's space and end in the
 * local setters. Writing local Euler angles also keeps the degrees as written, since a quaternion
 * cannot always give them back.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace st {

// Goes on into children that are already dirty, because version_ has to rise for each change,
// including one made to an ancestor.
void Transform::markDirty() {
    ++version_;
    worldDirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    eulerHint_.reset();
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

Vec3 Transform::localEulerAngles() const { return eulerHint_ ? *eulerHint_ : eulerFromQuat(localRotation_); }

void Transform::setLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = quatFromEuler(degrees);
    eulerHint_ = degrees;
    markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation. The local point (1, 0, 0) with
        // scale 2 and position (5, 0, 0), unrotated, lands at (7, 0, 0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::setPosition(const Vec3& p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    setLocalPosition(Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f)));
}

void Transform::setRotation(const Quat& q) {
    if (!parent_) {
        setLocalRotation(q);
        return;
    }
    setLocalRotation(glm::inverse(parent_->rotation()) * q);
}

Vec3 Transform::eulerAngles() const {
    if (!parent_) return localEulerAngles();
    return eulerFromQuat(rotation());
}

void Transform::setEulerAngles(const Vec3& degrees) {
    if (!parent_) {
        setLocalEulerAngles(degrees);
        return;
    }
    setRotation(quatFromEuler(degrees));
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::lookAt(const Vec3& target, const Vec3& upHint) {
    const Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, upHint));
}

void Transform::translate(const Vec3& delta, Space space) {
    if (space == Space::Self)
        setPosition(position() + rotation() * delta);
    else
        setPosition(position() + delta);
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), this), sibs.end());
    parent_ = nullptr;
}

// Refuses a parent that is this transform or one of its descendants, which would close a loop in
// the tree. Only position and rotation can be kept in world space; the local scale stays, so the
// world size may change under a scaled parent.
void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    const Vec3 wp = position();
    const Quat wr = rotation();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // setRotation clears the Euler hint. At the top level it is put back if it still describes
        // the same rotation, so an angle written as 370 still reads 370.
        const auto hint = eulerHint_;
        setPosition(wp);
        setRotation(wr);
        if (!parent_ && hint && glm::all(glm::epsilonEqual(glm::normalize(wr), quatFromEuler(*hint), 1e-6f)))
            eulerHint_ = hint;
    }
    // Needed when the local pose is kept, since no setter has run by then.
    markDirty();
    owner_.onParentChanged();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    // Takes the first child with a matching name at each step and does not go back to try a
    // namesake. An empty path gives this transform itself.
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace st
