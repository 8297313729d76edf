/*
 * Holds the renderer's GLSL sources and turns them into linked programs with their uniform
 * locations looked up. Each source pairs a head, which carries the version and any switches, with
 * a body, so one scene body serves both the plain and the shadowed program. Linking hands programs
 * back in the order of their sources, and Locate fills the matching struct from each. The plain
 * and post programs are built at the start; the shadowed and depth ones can wait until shadows are
 * wanted. Building needs a current GL context and puts the bound program back afterwards.
 */
#include "engine/render/RenderShaders.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Log.h"

namespace engine::render_gl {

namespace {

// The input locations are those that SetupVertexLayout and InstancedVao fill. For copies, the
// vertex number picks the colour: with uSecondColorFrom at 100, vertex 99 takes iColor and vertex
// 100 takes iSecondColor. In an indexed draw that number is the index itself, so the order of the
// mesh's vertices matters.
const char* kSceneVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per copy when uInstanced is set (a crowd drawn at once), unused otherwise.
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iSecondColor;
uniform int uInstanced;
uniform int uSecondColorFrom;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uUvScale;
uniform mat4 uLightViewProj;
uniform int uShader;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
out vec3 vLight;
void main() {
  vec4 world;
  if (uInstanced != 0) {
    // Copies are placed without scaling, so the placement turns normals as it turns the mesh.
    world = iModel * vec4(aPos, 1.0);
    vNormal = mat3(iModel) * aNormal;
    vColor = aColor * (gl_VertexID >= uSecondColorFrom ? iSecondColor : iColor);
  } else {
    world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
  }
  vUv = aUv * uUvScale;
  vLightPos = uLightViewProj * world;
#ifndef SHADOWS
  // Without shadows the light is worked out per corner: the surfaces are flat or small.
  vLight = uShader == 0 ? uAmbient + uLightColor * max(dot(normalize(vNormal), -uLightDir), 0.0) : vec3(1.0);
#else
  vLight = vec3(1.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// Shadows are softened by nine depth lookups around the point: six of them lit gives 6 / 9, about
// 0.67 of the sun. The 0.0006 allowance keeps a surface from shadowing itself through rounding.
// Points outside the map count as lit. Shadow dims the sun's part only, not the ambient light, and
// emission is added after lighting so it glows in the dark.
const char* kSceneFs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
in vec3 vLight;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionTex;
uniform sampler2D uShadowMap;
uniform int uHasEmissionTex;
// A surface without a picture of its own skips the texture lookup (its colour alone).
uniform int uHasMainTex;
uniform vec4 uEmission;
uniform int uShader;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform float uShadowTexel;
out vec4 fragColor;
float Lit() {
#ifndef SHADOWS
  return 1.0;
#else
  if (uShadows == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) {
      float d = texture(uShadowMap, p.xy + vec2(x, y) * uShadowTexel).r;
      lit += (p.z - 0.0006 > d) ? 0.0 : 1.0;
    }
  return lit / 9.0;
#endif
}
void main() {
  vec4 base = uColor * vColor;
  if (uHasMainTex != 0) base *= texture(uMainTex, vUv);

  vec3 emission = uEmission.rgb;
  if (uHasEmissionTex != 0) emission *= texture(uEmissionTex, vUv).rgb;
#ifdef SHADOWS
  if (uShader == 0) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0) * Lit();
    base.rgb = base.rgb * (uAmbient + uLightColor * diffuse);
  }
#else
  base.rgb *= vLight;
#endif
  fragColor = vec4(base.rgb + emission, base.a);
}
)";

// Reads the position alone, at the same location as the scene shader, so a mesh's ordinary vertex
// array serves here too.
const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";
// Empty because depth is written without it and the shadow map has no colour to fill.
const char* kDepthFs = R"(
void main() {}
)";

// One oversized triangle covers the screen without a vertex buffer: draw three vertices. Corner
// (3, -1) gets vUv (2, 0), and what remains after clipping runs from 0 to 1 each way. The core
// profile still wants some vertex array bound.
const char* kQuadVs = R"(
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 vUv;
void main() {
  vec2 c = corners[gl_VertexID];
  vUv = c * 0.5 + 0.5;
  gl_Position = vec4(c, 0.0, 1.0);
}
)";

// Copies the scene, blurs it along one axis weighted by how far each pixel is from the focus, or
// veils it (blended).
const char* kPostFs = R"(
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uSharp;
uniform sampler2D uDepth;
uniform int uMode;
uniform vec2 uStep;
uniform int uTaps;
uniform float uNear;
uniform float uFar;
uniform float uFocus;
uniform float uRange;
uniform float uVeil;
out vec4 fragColor;
float Blur(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  float d = 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
  return clamp(abs(d - uFocus) / max(uRange, 0.001), 0.0, 1.0);
}
void main() {
  if (uMode == 0) { fragColor = vec4(texture(uColor, vUv).rgb, 1.0); return; }
  if (uMode == 3) { fragColor = vec4(0.0, 0.0, 0.0, uVeil); return; }
  float amount = Blur(vUv);
  vec3 sum = vec3(0.0);
  float weight = 0.0;
  for (int i = -uTaps; i <= uTaps; ++i) {
    float w = exp(-float(i * i) / float(uTaps * uTaps + 1));
    sum += texture(uColor, vUv + uStep * float(i) * amount).rgb * w;
    weight += w;
  }
  vec3 blurred = sum / weight;
  if (uMode == 2) blurred = mix(texture(uSharp, vUv).rgb, blurred, amount);
  fragColor = vec4(blurred, 1.0);
}
)";

// Asking for the status waits for the compile to end, so Link does it only after all the work is
// handed out. A failure is logged and the build goes on; a log longer than the buffer is cut
// short.
void CheckShader(GLuint s) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return;
  char info[1024];
  glGetShaderInfoLog(s, sizeof info, nullptr, info);
  Log::Error(fmt::format("A shader did not compile: {}", info));
}

void CheckProgram(GLuint p) {
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok) return;
  char info[1024];
  glGetProgramInfoLog(p, sizeof info, nullptr, info);
  Log::Error(fmt::format("A shader did not link: {}", info));
}

}  // namespace

namespace {
// The head comes first because GLSL wants the version line before any other code, and a define
// must precede the lines that test it.
struct Source {
  const char* vsHead;
  const char* vs;
  const char* fsHead;
  const char* fs;
};

// Compiles every stage before linking any program, so a driver that compiles on threads works
// on all of them at once.
template <size_t N>
std::array<GLuint, N> Link(const std::array<Source, N>& sources) {
  std::array<GLuint, N> programs{};
  std::array<GLuint, N * 2> stages{};
  for (size_t i = 0; i < N; ++i) {
    // GL joins the two strings into one source. Source i has its vertex stage at i * 2 and its
    // fragment stage right after: source 1 uses slots 2 and 3.
    const char* vs[2] = {sources[i].vsHead, sources[i].vs};
    const char* fs[2] = {sources[i].fsHead, sources[i].fs};
    stages[i * 2] = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(stages[i * 2], 2, vs, nullptr);
    glCompileShader(stages[i * 2]);
    stages[i * 2 + 1] = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(stages[i * 2 + 1], 2, fs, nullptr);
    glCompileShader(stages[i * 2 + 1]);
  }
  for (size_t i = 0; i < N; ++i) {
    programs[i] = glCreateProgram();
    glAttachShader(programs[i], stages[i * 2]);
    glAttachShader(programs[i], stages[i * 2 + 1]);
    glLinkProgram(programs[i]);
  }
  for (GLuint st : stages) {
    CheckShader(st);
    // A stage still attached to a program is only marked here; GL drops it when that program is
    // deleted.
    glDeleteShader(st);
  }
  for (GLuint p : programs) CheckProgram(p);
  return programs;
}

constexpr const char* kVersion = "#version 330 core\n";
constexpr const char* kShadowed = "#version 330 core\n#define SHADOWS\n";
const Source kPlainSource{kVersion, kSceneVs, kVersion, kSceneFs};
const Source kShadowedSource{kVersion, kSceneVs, kShadowed, kSceneFs};
const Source kDepthSource{kVersion, kDepthVs, kVersion, kDepthFs};
// Mode 0 copies, 3 outputs the veil, and the others blur along uStep; 2 also mixes in the sharp
// picture where the blur is weak. Stored depth is first turned back into distance: z of -1 gives
// uNear and 1 gives uFar. With uTaps at 2 there are five lookups, weighing 1 in the middle and
// exp(-4 / 5), about 0.45, at the ends.
const Source kPostSource{kVersion, kQuadVs, kVersion, kPostFs};

// Gives -1 for a uniform the program does not use, and GL ignores values set at -1. That lets one
// Locate serve both scene programs, though the plain one has no shadow map.
GLint At(GLuint p, const char* name) { return glGetUniformLocation(p, name); }

void Locate(SceneShader& s, GLuint program) {
  s.program = program;
  s.model = At(s.program, "uModel");
  s.viewProj = At(s.program, "uViewProj");
  s.normalMat = At(s.program, "uNormalMat");
  s.uvScale = At(s.program, "uUvScale");
  s.lightViewProj = At(s.program, "uLightViewProj");
  s.color = At(s.program, "uColor");
  s.mainTex = At(s.program, "uMainTex");
  s.emissionTex = At(s.program, "uEmissionTex");
  s.shadowMap = At(s.program, "uShadowMap");
  s.hasEmissionTex = At(s.program, "uHasEmissionTex");
  s.hasMainTex = At(s.program, "uHasMainTex");
  s.emission = At(s.program, "uEmission");
  s.shader = At(s.program, "uShader");
  s.lightDir = At(s.program, "uLightDir");
  s.lightColor = At(s.program, "uLightColor");
  s.ambient = At(s.program, "uAmbient");
  s.shadows = At(s.program, "uShadows");
  s.shadowTexel = At(s.program, "uShadowTexel");
  s.instanced = At(s.program, "uInstanced");
  s.secondColorFrom = At(s.program, "uSecondColorFrom");
  // The samplers' units never change.
  glUseProgram(s.program);
  // A sampler's unit is stored in the program, so setting it once is enough, but the program has
  // to be in use. Draws must bind the main picture to unit 0, emission to 1 and the shadow map to
  // 2.
  glUniform1i(s.mainTex, 0);
  glUniform1i(s.emissionTex, 1);
  glUniform1i(s.shadowMap, 2);
  glUniform1i(s.instanced, 0);
}

void Locate(DepthShader& d, GLuint program) {
  d.program = program;
  d.model = At(d.program, "uModel");
  d.lightViewProj = At(d.program, "uLightViewProj");
}

void Locate(PostShader& p, GLuint program) {
  p.program = program;
  p.color = At(p.program, "uColor");
  p.sharp = At(p.program, "uSharp");
  p.depth = At(p.program, "uDepth");
  p.mode = At(p.program, "uMode");
  p.step = At(p.program, "uStep");
  p.taps = At(p.program, "uTaps");
  p.nearPlane = At(p.program, "uNear");
  p.farPlane = At(p.program, "uFar");
  p.focus = At(p.program, "uFocus");
  p.range = At(p.program, "uRange");
  p.veil = At(p.program, "uVeil");
  glUseProgram(p.program);
  // Passes bind the picture being worked on to unit 0, the sharp one to 1 and depth to 2.
  glUniform1i(p.color, 0);
  glUniform1i(p.sharp, 1);
  glUniform1i(p.depth, 2);
}
}  // namespace

// Programs already held are overwritten without being deleted, so call Free before building again.
void Shaders::Build(bool withShadows) {
  // The largest value leaves the number of compile threads to the driver.
  if (epoxy_has_gl_extension("GL_KHR_parallel_shader_compile")) glMaxShaderCompilerThreadsKHR(0xFFFFFFFFu);
  // Locate changes the program in use, so the caller's is noted here and restored at the end.
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  if (withShadows) {
    const auto p = Link(std::array<Source, 4>{kPlainSource, kPostSource, kShadowedSource, kDepthSource});
    Locate(plain, p[0]);
    Locate(post, p[1]);
    Locate(shadowed, p[2]);
    Locate(depth, p[3]);
  } else {
    const auto p = Link(std::array<Source, 2>{kPlainSource, kPostSource});
    Locate(plain, p[0]);
    Locate(post, p[1]);
  }
  glUseProgram(static_cast<GLuint>(current));
}

// Cheap to call again once the pair exists; the first call has to wait for the compile and link.
void Shaders::EnsureShadows() {
  if (hasShadows()) return;
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // The scene's fragment stage comes in two: a level without shadows skips their lookups
  // altogether (a software renderer pays for a branch not taken).
  const auto p = Link(std::array<Source, 2>{kShadowedSource, kDepthSource});
  Locate(shadowed, p[0]);
  Locate(depth, p[1]);
  glUseProgram(static_cast<GLuint>(current));
}

void Shaders::Free() {
  // Programs never built are zero and skipped. The reset afterwards clears the locations as well,
  // so none outlives its program.
  for (GLuint p : {plain.program, shadowed.program, depth.program, post.program})
    if (p) glDeleteProgram(p);
  *this = Shaders{};
}

}  // namespace engine::render_gl
