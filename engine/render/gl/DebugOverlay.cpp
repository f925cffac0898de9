/*
 * Turns the state of the running world into coloured line segments and draws a rolling bar graph
 * of frame times. collectDebugLines appends to the caller's vector without clearing it: collider
 * outlines first, then navigation meshes and crowd paths. It all goes through segment(), so
 * vertices come in pairs, already in world space. The only state kept between calls is
 * FrameGraph's queue, which push() fills and average() and draw() read.
 */
#include "engine/render/gl/DebugOverlay.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/gl/UiBatch.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace st::gl {

namespace {

const Color kSolid{0.25f, 1.0f, 0.35f, 1};
const Color kTrigger{1.0f, 0.6f, 0.1f, 1};
const Color kNavMesh{0.2f, 0.85f, 1.0f, 0.8f};
const Color kPath{1.0f, 0.95f, 0.2f, 1};

void segment(std::vector<LineVertex>& out, const Vec3& a, const Vec3& b, const Color& c) {
    out.push_back({a, c});
    out.push_back({b, c});
}

// u and v must be perpendicular unit vectors, or the 24 chords trace an ellipse instead of a
// circle of radius r.
void circle(std::vector<LineVertex>& out, const Vec3& centre, const Vec3& u, const Vec3& v, float r, const Color& c) {
    constexpr int n = 24;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / n;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / n;
        segment(out, centre + (u * std::cos(a0) + v * std::sin(a0)) * r, centre + (u * std::cos(a1) + v * std::sin(a1)) * r, c);
    }
}

void box(std::vector<LineVertex>& out, const Mat4& m, const Vec3& centre, const Vec3& size, const Color& c) {
    Vec3 p[8];
    // Bits 0, 1 and 2 of the index pick the positive side on x, y and z, so corner 5 is (+, -, +).
    // Transforming each corner by the whole matrix carries the box's rotation and uneven scale
    // along.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = centre + size * 0.5f * Vec3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        p[i] = Vec3(m * Vec4(corner, 1));
    }
    // Corners whose indices differ in one bit share an edge. Starting only from the corner with
    // that bit clear draws each of the 12 edges once.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) segment(out, p[i], p[i | bit], c);
}

void colliders(World& world, std::vector<LineVertex>& out) {
    for (Collider* col : world.allOfType<Collider>()) {
        if (!col->isActiveAndEnabled()) continue;
        const Transform& t = col->transform();
        const Mat4& m = t.localToWorldMatrix();
        const Color& c = col->isTrigger() ? kTrigger : kSolid;
        const Vec3 s = t.lossyScale();
        // The matrix columns carry the scale. Normalising them leaves pure directions, so the
        // radii below can apply the scale by their own rules.
        const Vec3 ax = glm::normalize(Vec3(m[0])), ay = glm::normalize(Vec3(m[1])), az = glm::normalize(Vec3(m[2]));
        if (auto* b = dynamic_cast<BoxCollider*>(col)) {
            box(out, m, b->center(), b->size(), c);
        } else if (auto* sp = dynamic_cast<SphereCollider*>(col)) {
            const Vec3 centre(m * Vec4(sp->center(), 1));
            // A sphere stays a sphere under uneven scale: the largest axis counts, so radius 0.5
            // at scale (1, 3, 2) is drawn as 1.5.
            const float r = sp->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            circle(out, centre, ax, ay, r, c);
            circle(out, centre, ay, az, r, c);
            circle(out, centre, ax, az, r, c);
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
            const int d = std::clamp(cap->direction(), 0, 2);
            const Vec3 axes[3] = {ax, ay, az};
            const float scales[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
            // The radius follows the larger scale of the two axes across the capsule, the height
            // the scale along it. With direction 1, scale (2, 3, 1), radius 0.5 and height 2, r is
            // 1 and half is 3 - 1 = 2. A height below two radii clamps half to 0, which leaves a
            // sphere.
            const float r = cap->radius() * std::max(scales[(d + 1) % 3], scales[(d + 2) % 3]);
            const float half = std::max(cap->height() * scales[d] * 0.5f - r, 0.0f);
            const Vec3 centre(m * Vec4(cap->center(), 1));
            const Vec3 along = axes[d], u = axes[(d + 1) % 3], v = axes[(d + 2) % 3];
            for (float side : {-1.0f, 1.0f}) {
                circle(out, centre + along * half * side, u, v, r, c);
                circle(out, centre + along * half * side, along, u, r, c);
                circle(out, centre + along * half * side, along, v, r, c);
            }
            for (const Vec3& w : {u, -u, v, -v}) segment(out, centre + w * r - along * half, centre + w * r + along * half, c);
        }
    }
}

void navigation(World& world, std::vector<LineVertex>& out) {
    auto* nav = world.system<NavigationSystem>();
    if (!nav) return;
    const Vec3 lift(0, 0.06f, 0);
    for (int type = 0; type < static_cast<int>(nav->agentTypes().size()); ++type) {
        const NavMeshInstance* inst = nav->loadedMesh(type);
        if (!inst || !inst->mesh()) continue;
        const dtNavMesh& mesh = *inst->mesh();
        for (int ti = 0; ti < mesh.getMaxTiles(); ++ti) {
            const dtMeshTile* tile = mesh.getTile(ti);
            // getMaxTiles() counts slots, not loaded tiles; an empty slot has no header.
            if (!tile || !tile->header) continue;
            for (int pi = 0; pi < tile->header->polyCount; ++pi) {
                const dtPoly& poly = tile->polys[pi];
                // Off-mesh connections are links between two points, with no area to outline.
                if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
                for (int k = 0; k < poly.vertCount; ++k) {
                    // A polygon stores vertex indices and each vertex takes three floats, hence
                    // the factor 3. The modulo joins the last vertex back to the first. An edge
                    // shared by two polygons is drawn once for each.
                    const float* a = &tile->verts[poly.verts[k] * 3];
                    const float* b = &tile->verts[poly.verts[(k + 1) % poly.vertCount] * 3];
                    segment(out, Vec3(a[0], a[1], a[2]) + lift, Vec3(b[0], b[1], b[2]) + lift, kNavMesh);
                }
            }
        }
        if (dtCrowd* crowd = inst->crowd()) {
            for (int i = 0; i < crowd->getAgentCount(); ++i) {
                const dtCrowdAgent* a = crowd->getAgent(i);
                if (!a || !a->active) continue;
                Vec3 prev(a->npos[0], a->npos[1], a->npos[2]);
                // Detour keeps only the next few corners of the path, so this traces the near part
                // of the route from the agent's position.
                for (int k = 0; k < a->ncorners; ++k) {
                    const Vec3 p(a->cornerVerts[k * 3], a->cornerVerts[k * 3 + 1], a->cornerVerts[k * 3 + 2]);
                    segment(out, prev + lift, p + lift, kPath);
                    prev = p;
                }
                // Joins the last known corner straight to the target. On a long route this line
                // can cut across obstacles, as the corners between are not known here.
                if (a->targetState == DT_CROWDAGENT_TARGET_VALID)
                    segment(out, prev + lift, Vec3(a->targetPos[0], a->targetPos[1], a->targetPos[2]) + lift, kPath);
            }
        }
    }
}

}  // namespace

void collectDebugLines(World& world, std::vector<LineVertex>& out) {
    colliders(world, out);
    navigation(world, out);
}

// Drops the oldest sample beyond 180, about three seconds at 60 frames a second. draw() divides
// its width by the same 180, so the two numbers must change together.
void FrameGraph::push(float ms) {
    samples_.push_back(ms);
    while (samples_.size() > 180) samples_.pop_front();
}

float FrameGraph::average() const {
    // Avoids dividing by zero before the first push().
    if (samples_.empty()) return 0.0f;
    float sum = 0;
    for (float s : samples_) sum += s;
    return sum / static_cast<float>(samples_.size());
}

void FrameGraph::draw(float w, float h, const std::string& caption, Font& font, UiBatch& batch) const {
    // Sizes are given for a short side of 720 pixels and scaled from there: 1080 gives 1.5. The
    // floor of 0.6 keeps the caption readable in small windows.
    const float k = std::max(std::min(w, h) / 720.0f, 0.6f);
    const float gw = 360 * k, gh = 90 * k, x0 = 12 * k, y0 = h - gh - 12 * k;
    // y grows downwards and y0 is the top of the bars; the extra 26 units above it hold the
    // caption.
    batch.rect(ScreenRect{x0, y0 - 26 * k, gw, gh + 26 * k}, Color{0, 0, 0, 0.55f}, 6 * k);
    const float maxMs = 50.0f;
    const float bar = gw / 180.0f;
    size_t i = 0;
    for (float s : samples_) {
        // A full-height bar means 50 ms or more, so 25 ms fills half of it.
        const float bh = std::min(s / maxMs, 1.0f) * gh;
        // The limits sit just above one and two frames at 60 Hz (16.7 and 33.3 ms), so slight
        // jitter does not change the colour.
        const Color c = s <= 17.0f ? Color{0.3f, 0.9f, 0.4f, 0.9f} : s <= 34.0f ? Color{1, 0.8f, 0.2f, 0.9f} : Color{1, 0.3f, 0.2f, 0.9f};
        // Oldest sample at the left. The half pixel taken off leaves a gap between bars, but a bar
        // never gets thinner than one pixel.
        batch.rect(ScreenRect{x0 + bar * static_cast<float>(i++), y0 + gh - bh, std::max(bar - 0.5f, 1.0f), bh}, c);
    }
    const float line60 = y0 + gh - 16.7f / maxMs * gh;
    batch.rect(ScreenRect{x0, line60, gw, 1}, Color{1, 1, 1, 0.5f});
    batch.text(font, caption, ScreenRect{x0 + 6 * k, y0 - 24 * k, gw - 12 * k, 22 * k}, 14 * k, Color{1, 1, 1, 1}, HAlign::Left);
}

}  // namespace st::gl
