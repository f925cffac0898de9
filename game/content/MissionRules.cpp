// The content check's rules for the city's life and missions and for the promotion panels: the
// links each behaviour needs, the volumes and bodies beside it, the shell and explosion templates
// of a bombardment (a shell bursts on a trigger, an explosion removes itself), the texture layer
// a crater paints, and links that the platform can open.
#include "game/content/CheckContext.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/LinkOpener.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainDeformer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/moreapps.h"
#include "game/missions/Bombardment.h"
#include "game/missions/BusParking.h"
#include "game/missions/Civilians.h"
#include "game/missions/MissionPointScript.h"
#include "game/monetisation/Promotion.h"
#include "game/monetisation/RatePrompt.h"

namespace st::game::check {

namespace {

// An empty enemy slot and an enemy that is already awake are separate findings. The index in the
// message is zero-based, so the second slot reads enemies[1].
void missionPoint(const MissionPoint& m, const Context& cx) {
    need(m, {"mainCam", "npcCam", "Image", "youWin"}, cx);
    needTrigger(m, "the volume the player walks into", cx);
    for (size_t k = 0; k < m.enemies.size(); ++k) {
        const GameObject* e = m.enemies[k].get();
        if (!e)
            cx.problem(m.gameObject(), typeName(m) + ".enemies[" + std::to_string(k) + "] is empty");
        else if (activeAtStart(*e))
            cx.problem(m.gameObject(), typeName(m) + ".enemies[" + std::to_string(k) + "] " + e->path() +
                                           " is awake from the start (the point wakes it)");
    }
}

// Takes the whole object, since the bus behaviours may sit on different objects; each block runs
// only when its component is here.
void bus(const GameObject& o, const Context& cx) {
    if (const auto* b = o.getComponent<busparking>()) {
        need(*b, {"otherobj", "Passenger", "points", "target", "fade"}, cx);
        needTrigger(*b, "the volume a stop's \"Target\" enters", cx);
        // An empty otherobj is left to need() above, so the gap is told once and path() is not
        // called on an empty link.
        if (b->otherobj && !b->otherobj.getComponent<Waypoint>())
            cx.problem(o, "busparking.otherobj " + b->otherobj.get()->path() + " has no Waypoint (the arrow)");
        // Names each empty stop by its zero-based index: three points with the last unset give
        // points[2].
        for (size_t k = 0; k < b->points.size(); ++k)
            if (!b->points[k]) cx.problem(o, "busparking.points[" + std::to_string(k) + "] is empty");
    }
    // These tests do not depend on busparking, so an object with only a PassengerWalk is checked
    // too.
    if (const auto* p = o.getComponent<PassengerWalk>()) needBeside<NavMeshAgent>(*p, "a NavMeshAgent", cx);
    if (const auto* a = o.getComponent<AnimatorController1>()) need(*a, {"Fade"}, cx);
    if (const auto* c = o.getComponent<Camerainsidebus>()) need(*c, {"target"}, cx);
}

// The two behaviours are judged apart: the walk needs a CharacterController, the shove a RigidBody
// and a trigger, and an object that holds both must satisfy both.
void civilians(const GameObject& o, const Context& cx) {
    if (const auto* c = o.getComponent<CivilianScript>())
        needBeside<CharacterController>(*c, "a CharacterController (its walk)", cx);
    if (const auto* f = o.getComponent<CivilianForceImpact>()) {
        need(*f, {"anim"}, cx);
        needBeside<RigidBody>(*f, "a RigidBody (its shove)", cx);
        needTrigger(*f, "the volume the human form's blows enter", cx);
    }
}

// Follows the chain from bombardment to shell to explosion one link at a time. A Bombardment only
// asks whether its shell carries a Bomb; the Bomb's own needs are checked when this function is
// called with the object that holds it.
void bombardment(const GameObject& o, const Context& cx) {
    if (const auto* b = o.getComponent<Bombardment>()) {
        need(*b, {"shell"}, cx);
        if (const GameObject* s = b->shell.get(); s && !s->getComponent<Bomb>())
            cx.problem(o, "Bombardment.shell " + s->name() + " has no Bomb");
        // Zero passes: a width of 0 with a depth of 20 gives no finding, a width of -1 does.
        if (b->width < 0.0f || b->depth < 0.0f) cx.problem(o, "Bombardment.width and depth are extents, not below 0");
    }
    if (const auto* b = o.getComponent<Bomb>()) {
        needBeside<RigidBody>(*b, "a RigidBody (its push)", cx);
        needTrigger(*b, "the volume it bursts on", cx);
        // The explosion may stay empty, as need() is not asked for it; only a link that is set
        // must lead to an Explosion.
        if (const GameObject* e = b->explosion.get(); e && !e->getComponent<Explosion>())
            cx.problem(o, "Bomb.explosion " + e->name() + " has no Explosion: the copies would never go");
    }
    if (const auto* a = o.getComponent<AnimatorController>()) need(*a, {"Fade"}, cx);
    if (const auto* f = o.getComponent<CubeFollow>()) {
        need(*f, {"cube"}, cx);
        needBeside<NavMeshAgent>(*f, "a NavMeshAgent", cx);
    }
    if (const auto* d = o.getComponent<TerrainDeformer>()) {
        // The texture number can only be judged against a Terrain, which supplies the layer count.
        // Valid numbers run from 0 to alphamapLayers - 1: with 4 layers, 3 passes and 4 is
        // reported.
        const Terrain* t = o.getComponent<Terrain>();
        if (!t)
            cx.problem(o, "TerrainDeformer needs a Terrain on its object");
        else if (d->terrainDeformationTextureNum < 0 || d->terrainDeformationTextureNum >= t->alphamapLayers)
            cx.problem(o, "TerrainDeformer.terrainDeformationTextureNum " + std::to_string(d->terrainDeformationTextureNum) +
                              " is not one of the terrain's " + std::to_string(t->alphamapLayers) + " layers");
    }
}

// Gives at most one finding per link: a refused link is reported with the checker's reason, and
// only one that was not refused is tested for being a web page. With webOnly false, each kind
// other than Refused passes.
void needOpenableLink(const GameObject& o, const std::string& what, const std::string& url, bool webOnly,
                      const Context& cx) {
    if (url.empty()) return;  // reported by need() where it must be set
    const LinkCheck c = checkLink(url);
    if (c.kind == LinkKind::Refused)
        cx.problem(o, what + " \"" + url + "\" cannot be opened: " + c.reason);
    else if (webOnly && c.kind != LinkKind::Web)
        cx.problem(o, what + " \"" + url + "\" is not a web page (http or https)");
}

void promotion(const GameObject& o, const Context& cx) {
    if (const auto* r = o.getComponent<RateUsScript>()) need(*r, {"rate"}, cx);
    if (const auto* r = o.getComponent<RateGUIController>()) {
        need(*r, {"okButton", "laterButton", "neverButton", "gui", "stars", "star"}, cx);
        // The count and the slots are judged apart: six complete stars give only the count
        // finding, while five with no image on the third give only stars[2].
        if (r->stars.size() != 5) cx.problem(o, "RateGUIController.stars holds " + std::to_string(r->stars.size()) + ", not five");
        for (size_t k = 0; k < r->stars.size(); ++k) {
            const GameObject* s = r->stars[k].get();
            // The null test comes first, so the component lookups run only on a real object.
            if (!s || !s->getComponent<Button>() || !s->getComponent<Image>())
                cx.problem(o, "RateGUIController.stars[" + std::to_string(k) + "] is not a button with an image");
        }
        // Empty links are skipped because need() above already covers the three buttons.
        for (const ObjectLink* b : {&r->okButton, &r->laterButton, &r->neverButton})
            if (*b && !b->getComponent<Button>()) cx.problem(o, "RateGUIController: " + b->get()->path() + " is not a button");
    }
    if (const auto* c = o.getComponent<CookiesGUIController>()) {
        need(*c, {"gui", "url"}, cx);
        // Only this link must be http or https; the promotion and store links below pass webOnly
        // as false.
        needOpenableLink(o, "CookiesGUIController.url", c->url, true, cx);
    }
    if (const auto* p = o.getComponent<NewGamePromo>()) {
        need(*p, {"promoLink"}, cx);
        needOpenableLink(o, "NewGamePromo.promoLink", p->promoLink, false, cx);
    }
    if (const auto* m = o.getComponent<moreapps>()) {
        need(*m, {"store"}, cx);
        needOpenableLink(o, "moreapps.store", m->store, false, cx);
    }
}

}  // namespace

// Entry point for one object. Mission points are fetched with getComponents, so several on one
// object are each checked, while the other groups look up one component of each type. No group
// relies on another, so their order only decides the order of the findings.
void checkMissions(const GameObject& o, const Context& cx) {
    for (const auto* m : o.getComponents<MissionPoint>()) missionPoint(*m, cx);
    bus(o, cx);
    civilians(o, cx);
    bombardment(o, cx);
    promotion(o, cx);
}

}  // namespace st::game::check
