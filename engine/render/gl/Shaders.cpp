/*
 * Assembles GLSL source as plain strings; nothing is compiled here. Each function returns one
 * whole stage: the version line, then any defines, then shared chunks, then the stage's own inputs
 * and main. The order matters, because the lighting chunk tests the defines and calls the fog
 * chunk's functions. A vertex and a fragment stage meet through outputs and inputs of the same
 * name and type, so both sides change together. Attribute locations are written into the text, and
 * the vertex arrays that feed these programs have to agree with them.
 */
#include "engine/render/gl/Shaders.h"

namespace st::gl::shaders {

namespace {

// GLSL wants the version directive ahead of everything but blanks and comments, so each stage
// starts with this. The newline ends the directive before the defines or code that follow.
const char* kVersion = "#version 330 core\n";

// Distance fog: how much of the fog colour a point shows, 0..1, coming in softly from its start
// and never quite hiding what stands at its end.
const char* kFog = R"(
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, end (metres from the camera)
uniform int uFogOn;
uniform vec3 uCameraPos;

float fogFor(float dist) {
    if (uFogOn == 0) return 0.0;
    return 0.92 * smoothstep(uFogRange.x, uFogRange.y, dist);
}
float fogAmount(vec3 world) { return fogFor(length(world - uCameraPos)); }
)";

// Sun with a soft filtered shadow (four filtered taps round the point, or the one under it where
// the GL is software and each lookup costs the CPU), hemisphere ambient (sky above, ground below) darkened where a
// box meets the ground, point-light flashes and distance fog (follows kFog). A shadow takes the
// sun's light but not all of it, and fades out towards the end of the shadow map's reach.
const char* kLighting = R"(
uniform vec3 uSunDir;          // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowBias;          // depth units
uniform vec2 uShadowFade;      // metres from the camera: shadows fade out from x to y
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];     // xyz position, w range
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
in vec3 vShadow;               // the point in the shadow map's texture space (kShadowCoordinate)

const float kShadowKeeps = 0.22;  // of the sun's light, in the shade

float sunShadow() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
#else
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(i, j) * texel * 0.9, p.z - uShadowBias));
    return sum * 0.25;
#endif
}

// `ao`: 1 in the open, less at the foot of a wall. `glow` 1: the colour is its own light.
vec3 shade(vec3 albedo, vec3 world, vec3 n, float ao, float glow) {
    float dist = length(world - uCameraPos);
    float ndl = dot(n, uSunDir);
    float sh = ndl > 0.0 ? sunShadow() : 0.0;
    sh = mix(sh, 1.0, smoothstep(uShadowFade.x, uShadowFade.y, dist));
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) * ao;
    vec3 c = albedo * (ambient + uSunColor * max(ndl, 0.0) * mix(kShadowKeeps, 1.0, sh) * (0.5 + 0.5 * ao));
#if POINT_LIGHTS > 0
    // A loop of a fixed count: software GL runs a loop of uniform length at the cost of the
    // longest one, and indexes the arrays lane by lane.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - world;
        float pd = length(d);
        float att = clamp(1.0 - pd / max(uPointPos[i].w, 0.001), 0.0, 1.0);
        c += albedo * uPointColor[i] * (max(dot(n, d / max(pd, 0.0001)), 0.0) * 0.8 + 0.2) * att * att;
    }
#endif
    c = mix(c, albedo, glow);
    return mix(c, uFogColor, fogFor(dist));
}
)";

// The shadow map's coordinate of a vertex, nudged off its surface along the normal: the sun's
// projection is affine, so the pixels between the vertices get it exactly by interpolation.
const char* kShadowCoordinate = R"(
uniform mat4 uShadowMatrix;    // world to shadow-map texture space
uniform float uShadowNormalOffset;  // metres
out vec3 vShadow;
void shadowCoordinate(vec3 world, vec3 normal) {
    float len = length(normal);
    vec4 s = uShadowMatrix * vec4(world + (len > 0.0 ? normal / len : normal) * uShadowNormalOffset, 1.0);
    vShadow = s.xyz / s.w;
}
)";

// Where an instanced shape's vertex lies in the world. A box's sides carry a ring of vertices (foot 2)
// that sits kFootRing metres above its bottom edge (or at its top, for a low box): the band
// between that ring and the bottom edge (foot 0) is where the wall meets the ground.
const char* kInstancePosition = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 8) in float aFoot;
uniform mat4 uViewProj;
invariant gl_Position;
const float kFootRing = 1.4;
vec4 instancePosition(mat4 m) {
    vec3 p = aPosition;
    if (aFoot > 1.5) p.y = -0.5 + min(kFootRing / max(length(m[1].xyz), 1e-4), 1.0);
    return m * vec4(p, 1.0);
}
)";

}  // namespace

// The foot ring is placed by real height: a box 7 m tall gives 1.4 / 7 = 0.2, so its ring sits at
// local y -0.3, while a 1 m box is capped at 1 and has it at the top. Foot vertices of a box whose
// bottom is within 0.3 of height 0 get occlusion 0.55, and interpolation brightens it to 1 at the
// ring. For normals, a scale of 2 divides by 4 and multiplies by 2, leaving the 1/2 an inverse
// transpose would give; the floor of 1e-8 covers a flattened axis.
std::string litVertex() {
    return std::string(kVersion) + kInstancePosition + kShadowCoordinate + R"(
layout(location = 1) in vec3 aNormal;
layout(location = 6) in vec4 iColor;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vAo;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = instancePosition(m);
    // Scale and rotation without shear: the inverse transpose is the matrix over squared scales.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    shadowCoordinate(w.xyz, vNormal);
    vColor = iColor;
    // Occlusion at the foot of a box that stands on the street (its bottom at street level).
    float bottom = (m * vec4(0.0, -0.5, 0.0, 1.0)).y;
    vAo = (aFoot < 0.5 && abs(bottom) < 0.3) ? 0.55 : 1.0;
    gl_Position = uViewProj * w;
}
)";
}

// These lines must come after the version line and before the lighting chunk. With 0 point lights
// the arrays and their loop drop out of the source, as GLSL allows no array of length zero. Only a
// tap count of exactly 1 selects the single lookup; any other value compiles the four-tap loop.
std::string lightingDefines(int pointLights, int shadowTaps) {
    return "#define POINT_LIGHTS " + std::to_string(pointLights) + "\n#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n";
}

// The normal is flipped on back faces, so both sides of a surface are lit. Glow switches on at an
// alpha of 1.5, and the output alpha is capped at 1; a glowing colour skips the lighting but still
// takes fog. In shade(), a surface facing the sun in full shadow keeps 0.22 of the sun's light,
// and a point light at half its range counts for 0.5 squared, a quarter. Points outside the shadow
// map count as lit.
std::string litFragment(int pointLights, int shadowTaps) {
    return std::string(kVersion) + lightingDefines(pointLights, shadowTaps) + kFog + kLighting + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vAo;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // An alpha above 1 marks a colour that is its own light (a lit window): shown as it is.
    float glow = step(1.5, vColor.a);
    fragColor = vec4(shade(vColor.rgb, vWorld, n, vAo, glow), min(vColor.a, 1.0));
}
)";
}

// Terrain vertices are already in world space, so there is no model matrix. The position
// expression is the same as in depthTerrainVertex and both are invariant, so equal inputs give
// identical depths; change the two together.
std::string terrainVertex() {
    return std::string(kVersion) + kShadowCoordinate + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 7) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
invariant gl_Position;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    shadowCoordinate(aPosition, aNormal);
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

// The grid lines lie on multiples of 4 in world x and z: at x = 4 the cell value is 0.5 and the
// colour is kept whole, at x = 2 it is 0 and, away from a z line, the colour drops to 0.94. Each
// line fades out within 0.2 on either side.
std::string terrainFragment(int pointLights, int shadowTaps) {
    return std::string(kVersion) + lightingDefines(pointLights, shadowTaps) + kFog + kLighting + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uLayers;
out vec4 fragColor;
void main() {
    vec3 albedo = texture(uLayers, vUv).rgb;
    // A faint grid of lighter lines every few metres gives the ground scale.
    vec2 cell = abs(fract(vWorld.xz / 4.0) - 0.5);
    albedo *= 0.94 + 0.06 * smoothstep(0.45, 0.5, max(cell.x, cell.y));
    fragColor = vec4(shade(albedo, vWorld, normalize(vNormal), 1.0, 0.0), 1.0);
}
)";
}

// The model matrix uses the same locations as in kInstancePosition, so a vertex array laid out for
// litVertex can feed this stage too. The foot ring is not moved here: sliding it along a box's
// flat side leaves the outline as it was.
std::string depthVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";
}

std::string depthTerrainVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
invariant gl_Position;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";
}

// The empty main still lets the rasterizer's depth be written; no colour output is declared.
std::string depthFragment() {
    return std::string(kVersion) + "void main() {}\n";
}

// The view ray through a point of the screen, from the near plane to the far one: for a
// perspective (or orthographic) camera both ends move linearly across the screen, so the ray is
// worked out at the three corners of the screen's triangle and interpolated.
std::string skyVertex() {
    // Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers the screen
    // without any vertex attributes. Each end of the ray is divided by its own w before
    // subtracting. Depth lands exactly on the far plane, so over a depth buffer cleared to 1 the
    // test has to let equal values pass.
    return std::string(kVersion) + R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// The colours depend on the ray's direction alone, so sky and stars stay put when the camera
// moves. The sun tints the horizon fully at a direction height of 0.05 and no longer at 0.55. The
// disc's limits are cosines: 0.99955 is about 1.7 degrees from the centre, and the night limits
// lie closer to 1, hence the smaller moon. About one star cell in 400 passes the 0.9975 threshold.
std::string skyFragment() {
    return std::string(kVersion) + R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uNight;          // 0 by day, 1 at night (the sun is the moon then, and stars come out)
out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec3 dir = normalize(vRay);
    float up = dir.y;
    float sun = max(dot(dir, uSunDir), 0.0);
    // Towards a low sun the horizon takes its colour.
    float low = 1.0 - smoothstep(0.05, 0.55, uSunDir.y);
    vec3 horizon = mix(uHorizon, uSunColor, low * (1.0 - uNight) * 0.55 * pow(sun, 3.0));
    vec3 c = mix(horizon, uZenith, pow(smoothstep(-0.02, 0.65, up), 0.75));
    if (up < 0.0) c = mix(horizon, horizon * 0.8, smoothstep(0.0, -0.3, up));
    // The sun's disc in a halo; at night a paler, smaller moon.
    float disc = smoothstep(mix(0.99955, 0.99975, uNight), mix(0.99975, 0.99988, uNight), sun);
    vec3 light = mix(uSunColor * 1.6 + vec3(0.25), vec3(0.95, 0.95, 0.9), uNight);
    c = mix(c, light, disc);
    c += uSunColor * (pow(sun, 48.0) * 0.28 + pow(sun, 6.0) * 0.08) * (1.0 - 0.7 * uNight);
    if (uNight > 0.0) {
        vec3 cell = floor(dir * 260.0);
        float star = step(0.9975, hash(cell)) * smoothstep(0.05, 0.3, up);
        c += vec3(star * uNight * 0.8);
    }
    fragColor = vec4(c, 1.0);
}
)";
}

// Corners run from -1 to 1, so the size is halved: it is the full width of the quad, not a radius.
std::string billboardVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec2 aCorner;      // -1..1
layout(location = 1) in vec4 iPositionSize; // xyz, size
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 w = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (0.5 * iPositionSize.w);
    vCorner = aCorner;
    vColor = iColor;
    vWorld = w;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";
}

// An additive particle is multiplied by its alpha here and fades to black in fog, since adding the
// fog colour would brighten the scene. The other kind mixes towards the fog colour and leaves its
// alpha for the blending to apply.
std::string billboardFragment() {
    return std::string(kVersion) + kFog + R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    float a = vColor.a * smoothstep(1.0, 0.2, r);
    float fog = fogAmount(vWorld);
    if (uAdditive != 0)
        fragColor = vec4(vColor.rgb * a * (1.0 - fog), 1.0);
    else
        fragColor = vec4(mix(vColor.rgb, uFogColor, fog), a);
}
)";
}

std::string lineVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

std::string lineFragment() {
    return std::string(kVersion) + R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";
}

// The same covering triangle as the sky's; vUv reaches 2 at the far corners, which makes it 0 to 1
// over the visible part.
std::string screenVertex() {
    return std::string(kVersion) + R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// Dividing by the half diagonal puts r at 1 in the corners whatever the aspect; at aspect 2 the
// middle of a side edge has about 0.89. Nothing is tinted within 0.35, and strength tops out at an
// intensity of 0.625.
std::string vignetteFragment() {
    return std::string(kVersion) + R"(
in vec2 vUv;
uniform vec4 uColor;
uniform float uIntensity;
uniform float uAspect;
out vec4 fragColor;
void main() {
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0);
    float r = length(d) / length(vec2(uAspect, 1.0) * 0.5);
    float a = clamp(uIntensity * 1.6, 0.0, 1.0) * smoothstep(0.35, 1.0, r);
    fragColor = vec4(uColor.rgb, a * uColor.a);
}
)";
}

// Positions are in pixels from the top left, with y flipped for clip space: (0, 0) goes to (-1,
// 1). The shape offsets stay in pixels, so the fragment stage measures distances in pixels.
std::string uiVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // xy: offset from the shape's centre, zw: half size (pixels)
layout(location = 4) in vec4 aStyle;  // x: mode, y: corner radius, z: fill amount, w: border width
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vStyle;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vStyle = aStyle;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
}

// Mode 1 takes coverage from the atlas's red channel, 2 is an ellipse, 3 a rounded box cut to a
// radial fill, anything else a rounded box. Distance d is negative inside, and clamping 0.5 - d
// gives a one-pixel soft edge. A border of 2 keeps d = -1 and drops d = -3. For mode 3, a fill of
// 0.25 keeps the quarter from the top to the right. The minimum half size avoids dividing by zero,
// and the radius is capped at the shorter half side.
std::string uiFragment() {
    return std::string(kVersion) + R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vStyle;
uniform sampler2D uAtlas;
out vec4 fragColor;
float roundBox(vec2 p, vec2 hs, float r) {
    vec2 q = abs(p) - hs + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int mode = int(vStyle.x + 0.5);
    vec2 p = vShape.xy;
    vec2 hs = max(vShape.zw, vec2(0.5));
    float alpha;
    if (mode == 1) {
        alpha = texture(uAtlas, vUv).r;
    } else {
        float d;
        if (mode == 2) {
            // An ellipse: distance in pixels, near enough for edges.
            float k = length(p / hs);
            d = (k - 1.0) * min(hs.x, hs.y);
        } else {
            d = roundBox(p, hs, min(vStyle.y, min(hs.x, hs.y)));
        }
        alpha = clamp(0.5 - d, 0.0, 1.0);
        if (vStyle.w > 0.0) alpha *= clamp(0.5 + d + vStyle.w, 0.0, 1.0);
        if (mode == 3) {
            // Radial fill from the top, clockwise.
            float a = atan(p.x, -p.y) / 6.2831853;
            if (a < 0.0) a += 1.0;
            if (a > vStyle.z) alpha = 0.0;
        }
    }
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";
}

}  // namespace st::gl::shaders
