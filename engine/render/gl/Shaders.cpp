#include "engine/render/gl/Shaders.h"

namespace st::gl::shaders {

namespace {

const char* kVersion = "#version 330 core\n";

// Distance fog: how much of the fog colour a point shows, 0..1.
const char* kFog = R"(
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, end (metres from the camera)
uniform int uFogOn;
uniform vec3 uCameraPos;

float fogAmount(vec3 world) {
    if (uFogOn == 0) return 0.0;
    return clamp((length(world - uCameraPos) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
}
)";

// Sun with a filtered shadow, sky and ground ambient, point-light flashes and distance fog
// (follows kFog).
const char* kLighting = R"(
uniform vec3 uSunDir;          // towards the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform mat4 uShadowMatrix;    // world to shadow-map texture space
uniform float uShadowBias;          // depth units
uniform float uShadowNormalOffset;  // metres
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];     // xyz position, w range
uniform vec3 uPointColor[POINT_LIGHTS];
#endif

float sunShadow(vec3 world, vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec4 s = uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0);
    vec3 p = s.xyz / s.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            sum += texture(uShadowMap, vec3(p.xy + vec2(i, j) * texel * 0.7, p.z - uShadowBias));
    return sum * 0.25;
}

vec3 applyFog(vec3 c, vec3 world) { return mix(c, uFogColor, fogAmount(world)); }

vec3 shade(vec3 albedo, vec3 world, vec3 n) {
    float ndl = dot(n, uSunDir);
    float sh = ndl > 0.0 ? sunShadow(world, n) : 0.0;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 c = albedo * (ambient + uSunColor * max(ndl, 0.0) * sh);
#if POINT_LIGHTS > 0
    // A loop of a fixed count: software GL runs a loop of uniform length at the cost of the
    // longest one, and indexes the arrays lane by lane.
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - world;
        float dist = length(d);
        float att = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
        c += albedo * uPointColor[i] * (max(dot(n, d / max(dist, 0.0001)), 0.0) * 0.8 + 0.2) * att * att;
    }
#endif
    return applyFog(c, world);
}
)";

}  // namespace

std::string litVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
invariant gl_Position;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPosition, 1.0);
    // Scale and rotation without shear: the inverse transpose is the matrix over squared scales.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";
}

std::string pointLights(int count) { return "#define POINT_LIGHTS " + std::to_string(count) + "\n"; }

std::string litFragment(int pointLights) {
    return std::string(kVersion) + shaders::pointLights(pointLights) + kFog + kLighting + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    fragColor = vec4(shade(vColor.rgb, vWorld, n), vColor.a);
}
)";
}

std::string terrainVertex() {
    return std::string(kVersion) + R"(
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
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
}

std::string terrainFragment(int pointLights) {
    return std::string(kVersion) + shaders::pointLights(pointLights) + kFog + kLighting + R"(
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
    fragColor = vec4(shade(albedo, vWorld, normalize(vNormal)), 1.0);
}
)";
}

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

// The camera's depth alone, by the lit program's own vertex code (its positions to the bit).
std::string depthViewVertex() {
    return std::string(kVersion) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPosition, 1.0);
    gl_Position = uViewProj * w;
}
)";
}

std::string depthFragment() {
    return std::string(kVersion) + "void main() {}\n";
}

std::string skyVertex() {
    return std::string(kVersion) + R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

std::string skyFragment() {
    return std::string(kVersion) + R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 c = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up));
    if (up < 0.0) c = mix(uHorizon, uHorizon * 0.85, smoothstep(0.0, -0.3, up));
    float sun = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.08);
    fragColor = vec4(c, 1.0);
}
)";
}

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
