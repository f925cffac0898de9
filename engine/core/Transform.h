// Position, rotation and scale of an object, local to its parent, with the world values derived
// from the hierarchy (cached until something above changes).
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace st {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    // Euler angles read back as they were written until the rotation is changed some other way.
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void setEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Turns the object so its forward points at `target`, its up as close to `upHint` as possible.
    void lookAt(const Vec3& target, const Vec3& upHint = Vec3(0, 1, 0));
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const;
    Vec3 inverseTransformDirection(const Vec3& d) const;
    const Mat4& localToWorldMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by relative path "Panel/Resume" (inactive ones included), or nullptr.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

    // Counts every change of this transform's local values (physics and rendering poll it).
    uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void detachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1.0f};
    std::optional<Vec3> eulerHint_;
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t version_ = 0;
};

}  // namespace st
