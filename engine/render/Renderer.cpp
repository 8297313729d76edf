// epoxy must come before any other GL header.
#include <epoxy/gl.h>

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include "engine/render/PngFile.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/camera/Camera.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/AdaptiveQuality.h"
#include "engine/render/CustomRenderable.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Volume.h"

namespace engine {

namespace {

const char* kSceneVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uUvScale;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvScale;
  vColor = aColor;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* kSceneFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionTex;
uniform sampler2D uShadowMap;
uniform int uHasEmissionTex;
uniform vec4 uEmission;
uniform int uShader;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform float uShadowTexel;
out vec4 fragColor;
float Lit() {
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
}
void main() {
  vec4 base = uColor * texture(uMainTex, vUv) * vColor;
  vec3 emission = uEmission.rgb;
  if (uHasEmissionTex != 0) emission *= texture(uEmissionTex, vUv).rgb;
  if (uShader == 0) {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0) * Lit();
    base.rgb = base.rgb * (uAmbient + uLightColor * diffuse);
  }
  fragColor = vec4(base.rgb + emission, base.a);
}
)";

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

const char* kQuadVs = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 vUv;
void main() {
  vec2 c = corners[gl_VertexID];
  vUv = c * 0.5 + 0.5;
  gl_Position = vec4(c, 0.0, 1.0);
}
)";

// Copies the scene, or blurs it along one axis weighted by how far each pixel is from the focus.
const char* kPostFs = R"(#version 330 core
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
out vec4 fragColor;
float Blur(vec2 uv) {
  float z = texture(uDepth, uv).r * 2.0 - 1.0;
  float d = 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
  return clamp(abs(d - uFocus) / max(uRange, 0.001), 0.0, 1.0);
}
void main() {
  if (uMode == 0) { fragColor = vec4(texture(uColor, vUv).rgb, 1.0); return; }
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

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024];
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    Log::Error(fmt::format("A shader did not compile: {}", info));
  }
  return s;
}

GLuint Program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024];
    glGetProgramInfoLog(p, sizeof info, nullptr, info);
    Log::Error(fmt::format("A shader did not link: {}", info));
  }
  return p;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  std::uint32_t version = 0;
  std::vector<std::pair<GLsizei, GLsizei>> ranges;  // first index, count per submesh
};

struct GpuTexture {
  GLuint texture = 0;
  GLuint fbo = 0;
  GLuint depth = 0;
  std::uint32_t version = 0;
  int width = 0, height = 0;
};

// One render target: colour (and depth) textures, optionally with a multisampled twin.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int width = 0, height = 0, samples = 0;
  void Free() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (msColor) glDeleteRenderbuffers(1, &msColor);
    if (msDepth) glDeleteRenderbuffers(1, &msDepth);
    *this = Target{};
  }
  void Ensure(int w, int h, int s, bool withDepth) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    s = std::min(s, static_cast<int>(maxSamples));
    if (w == width && h == height && s == samples && fbo) return;
    Free();
    width = w;
    height = h;
    samples = s;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
      glGenTextures(1, &depth);
      glBindTexture(GL_TEXTURE_2D, depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    if (s > 1) {
      glGenFramebuffers(1, &msFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
      glGenRenderbuffers(1, &msColor);
      glBindRenderbuffer(GL_RENDERBUFFER, msColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
      glGenRenderbuffers(1, &msDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error(fmt::format("The {}x{} render target with {} samples is incomplete.", w, h, s));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  GLuint drawFbo() const { return msFbo ? msFbo : fbo; }
  void Resolve() const {
    if (!msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
};

struct DrawItem {
  const Mesh* mesh;
  int submesh;
  const Material* material;
  glm::mat4 model;
  int layer;
  float distance;
};

constexpr float kShadowExtent = 34.f;  // half-size of the sun's shadow box, metres
constexpr float kShadowDepth = 120.f;

}  // namespace

struct Renderer::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool guiBackend = false;
  GLuint sceneProgram = 0, depthProgram = 0, postProgram = 0, emptyVao = 0;
  GLuint dynamicVao = 0, dynamicVbo = 0;
  GLuint whiteTexture = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  Target scene, blurA, blurB;
  GLuint shadowFbo = 0, shadowMap = 0;
  int shadowSize = 0;
  struct Shot {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Shot> shots;
  bool drawOnlyForScreenshots = false;

  // Frame pacing.
  using Clock = std::chrono::steady_clock;
  std::string device;
  bool software = false;
  bool vsync = false;
  bool limit = false;
  double budget = 1.0 / 60.0;
  Clock::time_point frameStart{};
  long long framesDrawn = 0;
  double lastFrameSeconds = 0;

  void Uniform(GLuint p, const char* n, const glm::mat4& m) { glUniformMatrix4fv(glGetUniformLocation(p, n), 1, GL_FALSE, glm::value_ptr(m)); }
  void Uniform(GLuint p, const char* n, const glm::mat3& m) { glUniformMatrix3fv(glGetUniformLocation(p, n), 1, GL_FALSE, glm::value_ptr(m)); }
  void Uniform(GLuint p, const char* n, const glm::vec4& v) { glUniform4fv(glGetUniformLocation(p, n), 1, glm::value_ptr(v)); }
  void Uniform(GLuint p, const char* n, const glm::vec3& v) { glUniform3fv(glGetUniformLocation(p, n), 1, glm::value_ptr(v)); }
  void Uniform(GLuint p, const char* n, const glm::vec2& v) { glUniform2fv(glGetUniformLocation(p, n), 1, glm::value_ptr(v)); }
  void Uniform(GLuint p, const char* n, float v) { glUniform1f(glGetUniformLocation(p, n), v); }
  void Uniform(GLuint p, const char* n, int v) { glUniform1i(glGetUniformLocation(p, n), v); }

  void Init() {
    sceneProgram = Program(kSceneVs, kSceneFs);
    depthProgram = Program(kDepthVs, kDepthFs);
    postProgram = Program(kQuadVs, kPostFs);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    SetupVertexLayout(dynamicVao, dynamicVbo);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  static void SetupVertexLayout(GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
  }

  void FreeAll() {
    for (auto& [k, m] : meshes) FreeMesh(m);
    meshes.clear();
    for (auto& [k, t] : textures) FreeTexture(t);
    textures.clear();
    scene.Free();
    blurA.Free();
    blurB.Free();
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowMap) glDeleteTextures(1, &shadowMap);
    shadowFbo = shadowMap = 0;
    shadowSize = 0;
    glDeleteProgram(sceneProgram);
    glDeleteProgram(depthProgram);
    glDeleteProgram(postProgram);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteTextures(1, &whiteTexture);
  }
  static void FreeMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  static void FreeTexture(GpuTexture& t) {
    if (t.texture) glDeleteTextures(1, &t.texture);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = GpuTexture{};
  }

  void DrainReleased() {
    for (std::uint64_t key : GpuResource::TakeReleased()) {
      if (auto it = meshes.find(key); it != meshes.end()) {
        FreeMesh(it->second);
        meshes.erase(it);
      }
      if (auto it = textures.find(key); it != textures.end()) {
        FreeTexture(it->second);
        textures.erase(it);
      }
    }
  }

  GpuMesh& Upload(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.gpuKey()];
    if (g.vao && g.version == mesh.gpuVersion()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
      SetupVertexLayout(g.vao, g.vbo);
    }
    std::vector<std::uint32_t> indices;
    g.ranges.clear();
    for (const auto& sub : mesh.submeshes) {
      g.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.size()));
      for (std::uint32_t i : sub)
        if (i < mesh.vertices.size()) indices.push_back(i);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.version = mesh.gpuVersion();
    return g;
  }

  GLuint TextureId(const Texture* t) {
    if (!t) return whiteTexture;
    GpuTexture& g = textures[t->gpuKey()];
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
      if (!g.fbo || g.version != rt->gpuVersion()) {
        FreeTexture(g);
        glGenFramebuffers(1, &g.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glGenTextures(1, &g.texture);
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->width(), rt->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
        if (rt->depth() > 0) {
          glGenRenderbuffers(1, &g.depth);
          glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
          glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width(), rt->height());
          glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        g.version = rt->gpuVersion();
        g.width = rt->width();
        g.height = rt->height();
      }
      return g.texture;
    }
    auto* t2 = dynamic_cast<const Texture2D*>(t);
    if (!t2) return whiteTexture;
    if (g.texture && g.version == t2->gpuVersion()) return g.texture;
    if (!g.texture) glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t2->pixels().data());
    const bool point = t2->filterMode == FilterMode::Point;
    const bool mips = t2->mipmaps && !point;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t2->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && mips)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.f);
    g.version = t2->gpuVersion();
    g.width = t2->width();
    g.height = t2->height();
    return g.texture;
  }

  void BindMaterial(const Material& m) {
    GLuint p = sceneProgram;
    Uniform(p, "uColor", m.color);
    Uniform(p, "uShader", static_cast<int>(m.shader));
    Uniform(p, "uEmission", m.emissionColor);
    Uniform(p, "uUvScale", m.mainTextureScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture().get()));
    auto emission = m.GetTexture(Material::kEmissionMap);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureId(emission.get()));
    Uniform(p, "uHasEmissionTex", emission ? 1 : 0);
    if (m.depthOffset > 0.f) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-m.depthOffset, -m.depthOffset);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }

  // The sun's view of the court, shared by the shadow pass and the lit shader.
  static glm::mat4 LightViewProj(const Vector3& lightDir) {
    const Vector3 dir = math::Normalized(lightDir);
    const Vector3 eye = -dir * (kShadowDepth * 0.5f);
    const Vector3 up = std::fabs(dir.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(eye, Vector3(0), up);
    return glm::ortho(-kShadowExtent, kShadowExtent, -kShadowExtent, kShadowExtent, 0.f, kShadowDepth) * view;
  }

  // Only what a camera drawing to the screen sees casts a shadow (layerMask).
  void ShadowPass(const std::vector<DrawItem>& items, const glm::mat4& lightVP, int size, std::uint32_t layerMask) {
    if (size != shadowSize) {
      if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
      if (shadowMap) glDeleteTextures(1, &shadowMap);
      glGenFramebuffers(1, &shadowFbo);
      glGenTextures(1, &shadowMap);
      glBindTexture(GL_TEXTURE_2D, shadowMap);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
      shadowSize = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(depthProgram);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    Uniform(depthProgram, "uLightViewProj", lightVP);
    for (const DrawItem& it : items) {
      if (it.material->transparent || it.material->shader == ShaderKind::VertexColor) continue;
      if (!((layerMask >> it.layer) & 1u)) continue;
      GpuMesh& g = Upload(*it.mesh);
      if (it.submesh >= static_cast<int>(g.ranges.size())) continue;
      Uniform(depthProgram, "uModel", it.model);
      glBindVertexArray(g.vao);
      const auto& r = g.ranges[static_cast<size_t>(it.submesh)];
      glDrawElements(GL_TRIANGLES, r.second, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(std::uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void DrawItems(std::vector<DrawItem>& items, const Camera& cam, const glm::mat4& viewProj) {
    const std::uint32_t mask = cam.cullingMask;
    const Vector3 eye = cam.transform()->position();
    std::vector<DrawItem*> opaque, blended;
    for (DrawItem& it : items) {
      if (!((mask >> it.layer) & 1u)) continue;
      if (it.material->transparent) {
        it.distance = math::Distance(eye, Vector3(it.model[3]));
        blended.push_back(&it);
      } else {
        opaque.push_back(&it);
      }
    }
    std::sort(blended.begin(), blended.end(), [](DrawItem* a, DrawItem* b) { return a->distance > b->distance; });
    Uniform(sceneProgram, "uViewProj", viewProj);
    auto draw = [&](DrawItem* it) {
      GpuMesh& g = Upload(*it->mesh);
      if (it->submesh >= static_cast<int>(g.ranges.size())) return;
      BindMaterial(*it->material);
      Uniform(sceneProgram, "uModel", it->model);
      Uniform(sceneProgram, "uNormalMat", glm::mat3(glm::transpose(glm::inverse(it->model))));
      glBindVertexArray(g.vao);
      const auto& r = g.ranges[static_cast<size_t>(it->submesh)];
      glDrawElements(GL_TRIANGLES, r.second, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(std::uint32_t)));
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (DrawItem* it : opaque) draw(it);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (DrawItem* it : blended) draw(it);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Lines, trails and particles: camera-facing strips rebuilt every frame.
  void DrawDynamic(const Camera& cam, const glm::mat4& viewProj) {
    std::vector<Vertex> verts;
    const Vector3 eye = cam.transform()->position();
    const Vector3 camUp = cam.transform()->up();
    const Vector3 camRight = cam.transform()->right();
    auto strip = [&](const std::vector<Vector3>& pts, auto width, auto color) {
      for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
        const Vector3 along = pts[i + 1] - pts[i];
        Vector3 side = math::Normalized(glm::cross(along, eye - pts[i]));
        if (side == Vector3(0)) side = camRight;
        const Vector3 a0 = pts[i] - side * width(t0) * 0.5f, a1 = pts[i] + side * width(t0) * 0.5f;
        const Vector3 b0 = pts[i + 1] - side * width(t1) * 0.5f, b1 = pts[i + 1] + side * width(t1) * 0.5f;
        const Color c0 = color(t0), c1 = color(t1);
        verts.push_back({a0, math::Up, {0, 0}, c0});
        verts.push_back({a1, math::Up, {1, 0}, c0});
        verts.push_back({b1, math::Up, {1, 1}, c1});
        verts.push_back({a0, math::Up, {0, 0}, c0});
        verts.push_back({b1, math::Up, {1, 1}, c1});
        verts.push_back({b0, math::Up, {0, 1}, c1});
      }
    };
    for (GameObject* go : ObjectsWithAny<LineRenderer, TrailRenderer, ParticleSystem>()) {
      if (!go->activeInHierarchy() || !((cam.cullingMask >> go->layer()) & 1u)) continue;
      for (auto* line : go->GetComponents<LineRenderer>()) {
        if (!line->enabled() || line->positions.size() < 2) continue;
        strip(line->positions, [&](float t) { return math::LerpUnclamped(line->startWidth, line->endWidth, t); },
              [&](float t) { return glm::mix(line->startColor, line->endColor, t); });
      }
      for (auto* trail : go->GetComponents<TrailRenderer>()) {
        if (!trail->enabled() || trail->points().size() < 2) continue;
        std::vector<Vector3> pts;
        for (auto it = trail->points().rbegin(); it != trail->points().rend(); ++it) pts.push_back(it->position);
        strip(pts, [&](float t) { return math::LerpUnclamped(trail->startWidth, trail->endWidth, t); },
              [&](float t) { return glm::mix(trail->startColor, trail->endColor, t); });
      }
      for (auto* ps : go->GetComponents<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        for (const auto& p : ps->particles()) {
          const float h = ps->startSize * 0.5f;
          Color c = p.color;
          c.a *= 1.f - math::Clamp01(p.age / std::max(ps->lifetime, 1e-3f));
          const Vector3 r = camRight * h, u = camUp * h;
          verts.push_back({p.position - r - u, math::Up, {0, 0}, c});
          verts.push_back({p.position + r - u, math::Up, {1, 0}, c});
          verts.push_back({p.position + r + u, math::Up, {1, 1}, c});
          verts.push_back({p.position - r - u, math::Up, {0, 0}, c});
          verts.push_back({p.position + r + u, math::Up, {1, 1}, c});
          verts.push_back({p.position - r + u, math::Up, {0, 1}, c});
        }
      }
    }
    if (verts.empty()) return;
    const Material unlit(ShaderKind::VertexColor);
    BindMaterial(unlit);
    Uniform(sceneProgram, "uViewProj", viewProj);
    Uniform(sceneProgram, "uModel", glm::mat4(1));
    Uniform(sceneProgram, "uNormalMat", glm::mat3(1));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glDepthMask(GL_TRUE);
  }

  void DrawCamera(Camera& cam, std::vector<DrawItem>& items, const glm::mat4& lightVP, bool shadows,
                  const Vector3& lightDir, const Color& lightColor) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(sceneProgram);
    Uniform(sceneProgram, "uMainTex", 0);
    Uniform(sceneProgram, "uEmissionTex", 1);
    Uniform(sceneProgram, "uShadowMap", 2);
    Uniform(sceneProgram, "uLightDir", lightDir);
    Uniform(sceneProgram, "uLightColor", Vector3(lightColor));
    Uniform(sceneProgram, "uAmbient", Vector3(RenderSettings::ambientLight()));
    Uniform(sceneProgram, "uLightViewProj", lightVP);
    Uniform(sceneProgram, "uShadows", shadows ? 1 : 0);
    Uniform(sceneProgram, "uShadowTexel", shadowSize > 0 ? 1.f / static_cast<float>(shadowSize) : 0.f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap : whiteTexture);
    const glm::mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    DrawItems(items, cam, viewProj);
    DrawDynamic(cam, viewProj);
    glActiveTexture(GL_TEXTURE0);
  }

  void PostPass(int mode, GLuint color, GLuint sharp, GLuint depth, const Vector2& step, int taps, const Camera& cam,
                const DepthOfField* dof) {
    glUseProgram(postProgram);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sharp);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, depth);
    Uniform(postProgram, "uColor", 0);
    Uniform(postProgram, "uSharp", 1);
    Uniform(postProgram, "uDepth", 2);
    Uniform(postProgram, "uMode", mode);
    Uniform(postProgram, "uStep", step);
    Uniform(postProgram, "uTaps", taps);
    Uniform(postProgram, "uNear", cam.nearClipPlane);
    Uniform(postProgram, "uFar", cam.farClipPlane);
    Uniform(postProgram, "uFocus", dof ? dof->focusDistance : 0.f);
    Uniform(postProgram, "uRange", dof ? dof->focusRange : 1.f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { Close(); }

bool Renderer::Open(const WindowOptions& options) {
  if (impl_->window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(fmt::format("Could not start the video system: {}", SDL_GetError()));
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!impl_->window) {
    Log::Error(fmt::format("Could not open the window: {}", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    Log::Error(fmt::format("Could not create the OpenGL 3.3 context: {}", SDL_GetError()));
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return false;
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl_->device = r ? r : "";
  }
  impl_->software = IsSoftwareRenderer(impl_->device);
  // A software renderer has no display refresh to follow (and may not block in the swap even
  // when asked to): the frame limiter paces it alone.
  impl_->vsync = options.vsync && !impl_->software && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  if (!impl_->vsync) SDL_GL_SetSwapInterval(0);
  impl_->limit = options.limitFrameRate;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 360)
    impl_->budget = 1.0 / mode.refresh_rate;
  impl_->frameStart = Impl::Clock::now();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  Screen::SetSize(w, h);
  impl_->Init();
  GpuResource::SetContextAlive(true);

  GuiContext& gui = Run::Get<GuiContext>();
  ImGui_ImplSDL2_InitForOpenGL(impl_->window, impl_->context);
  ImGui_ImplOpenGL3_Init("#version 330");
  impl_->guiBackend = true;
  gui.backendReady = true;
  gui.backendShutdown = [this] {
    if (!impl_->guiBackend) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    impl_->guiBackend = false;
    if (auto* g = Run::Find<GuiContext>()) g->backendReady = false;
  };
  Run::Get<InputSystem>();
  Log::Info(fmt::format("Window open: {}x{} pixels, {}", w, h, deviceName()));
  return true;
}

bool Renderer::isOpen() const { return impl_->window != nullptr; }

void Renderer::SetDrawOnlyForScreenshots(bool on) { impl_->drawOnlyForScreenshots = on; }

bool Renderer::drawsThisFrame() const {
  return impl_->window && (!impl_->drawOnlyForScreenshots || !impl_->shots.empty());
}

void Renderer::Close() {
  if (!impl_->window) return;
  if (auto* gui = Run::Find<GuiContext>()) {
    if (gui->backendShutdown) gui->backendShutdown();
    gui->backendShutdown = nullptr;
  }
  impl_->FreeAll();
  GpuResource::SetContextAlive(false);
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  impl_->context = nullptr;
  impl_->window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

std::string Renderer::deviceName() const { return impl_->window ? impl_->device : std::string(); }
bool Renderer::isSoftwareRenderer() const { return impl_->window && impl_->software; }
double Renderer::frameBudget() const { return impl_->budget; }
bool Renderer::vsyncActive() const { return impl_->window && impl_->vsync; }
long long Renderer::framesDrawn() const { return impl_->framesDrawn; }
double Renderer::lastFrameSeconds() const { return impl_->lastFrameSeconds; }

unsigned Renderer::TextureHandle(const Texture* texture) { return impl_->window ? impl_->TextureId(texture) : 0; }

void Renderer::RequestScreenshot(const std::string& path, std::function<void(bool)> done) {
  impl_->shots.push_back({path, std::move(done)});
}

void Renderer::Render() {
  Impl& r = *impl_;
  if (!drawsThisFrame()) return;
  r.DrainReleased();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(r.window, &w, &h);
  Screen::SetSize(w, h);

  std::vector<DrawItem> items;
  std::vector<Camera*> cameras;
  const Light* sun = nullptr;
  std::shared_ptr<DepthOfField> dof;
  std::vector<DrawRequest> custom;
  // A copy: custom renderables are game code.
  const std::vector<GameObject*> drawn = ObjectsWithAny<CustomRenderable, Camera, Light, Volume, MeshRenderer>();
  for (GameObject* go : drawn) {
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (auto* r = dynamic_cast<CustomRenderable*>(c.get()); r && c->enabled()) r->CollectDraws(custom);
    if (auto* cam = go->GetComponent<Camera>(); cam && cam->enabled()) cameras.push_back(cam);
    if (auto* l = go->GetComponent<Light>(); l && l->enabled() && !sun) sun = l;
    if (auto* v = go->GetComponent<Volume>(); v && v->enabled() && v->profile && v->profile->depthOfField && !dof)
      dof = v->profile->depthOfField;
    auto* mr = go->GetComponent<MeshRenderer>();
    auto* mf = go->GetComponent<MeshFilter>();
    if (!mr || !mr->enabled() || !mf || !mf->mesh) continue;
    const glm::mat4 model = go->transform()->localToWorldMatrix();
    for (int s = 0; s < mf->mesh->subMeshCount(); ++s)
      items.push_back({mf->mesh.get(), s, mr->MaterialFor(s).get(), model, go->layer(), 0.f});
  }
  for (const DrawRequest& d : custom)
    if (d.mesh && d.material)
      for (int s = 0; s < d.mesh->subMeshCount(); ++s) items.push_back({d.mesh.get(), s, d.material.get(), d.model, d.layer, 0.f});
  // Keep the materials alive while drawing (MaterialFor may hand out the default).
  std::vector<std::shared_ptr<Material>> keep{MeshRenderer::DefaultMaterial()};

  const QualityLevel& q = QualitySettings::current();
  const Vector3 lightDir = sun ? sun->transform()->forward() : math::Normalized(Vector3(0.3f, -1.f, 0.4f));
  const Color lightColor = sun ? sun->color * sun->intensity : Color(0.9f);
  const bool shadows = sun && sun->shadows && q.shadowResolution > 0;
  const glm::mat4 lightVP = Impl::LightViewProj(lightDir);
  // A model that only a camera drawing into a texture sees (a character card's, standing at the
  // origin) throws no shadow into the scene's own view.
  std::uint32_t shadowLayers = 0;
  for (const Camera* cam : cameras)
    if (!cam->targetTexture) shadowLayers |= cam->cullingMask;
  if (shadows) r.ShadowPass(items, lightVP, q.shadowResolution, shadowLayers);

  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
    return a->depth < b->depth;
  });
  bool drewScreen = false;
  for (Camera* cam : cameras) {
    if (cam->targetTexture) {
      RenderTexture& rt = *cam->targetTexture;
      if (rt.released()) rt.ClearReleased();
      r.TextureId(&rt);
      glBindFramebuffer(GL_FRAMEBUFFER, r.textures[rt.gpuKey()].fbo);
      glViewport(0, 0, rt.width(), rt.height());
      r.DrawCamera(*cam, items, lightVP, shadows, lightDir, lightColor);
      continue;
    }
    const int sw = std::max(1, static_cast<int>(static_cast<float>(w) * q.renderScale));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(h) * q.renderScale));
    r.scene.Ensure(sw, sh, q.msaa, true);
    glBindFramebuffer(GL_FRAMEBUFFER, r.scene.drawFbo());
    glViewport(0, 0, sw, sh);
    r.DrawCamera(*cam, items, lightVP, shadows, lightDir, lightColor);
    r.scene.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (dof && dof->active) {
      const float scale = static_cast<float>(sh) / 1080.f * dof->maxBlur / static_cast<float>(std::max(1, q.dofSamples));
      r.blurA.Ensure(sw, sh, 0, false);
      glBindFramebuffer(GL_FRAMEBUFFER, r.blurA.fbo);
      glViewport(0, 0, sw, sh);
      r.PostPass(1, r.scene.color, r.scene.color, r.scene.depth, Vector2(scale / static_cast<float>(sw), 0), q.dofSamples, *cam, dof.get());
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, w, h);
      r.PostPass(2, r.blurA.color, r.scene.color, r.scene.depth, Vector2(0, scale / static_cast<float>(sh)), q.dofSamples, *cam, dof.get());
    } else {
      glViewport(0, 0, w, h);
      r.PostPass(0, r.scene.color, r.scene.color, r.scene.depth, Vector2(0), 0, *cam, nullptr);
    }
    drewScreen = true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  if (!drewScreen) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void Renderer::EndOfFrame() {
  Impl& r = *impl_;
  if (!drawsThisFrame()) return;
  if (!r.shots.empty()) {
    int w = Screen::width(), h = Screen::height();
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::uint8_t* p = pixels.data() + 3; p < pixels.data() + pixels.size(); p += 4) *p = 255;
    auto shots = std::move(r.shots);
    r.shots.clear();
    for (auto& shot : shots) {
      std::string why;
      const bool ok = WritePngFile(shot.path, w, h, pixels.data(), why);
      if (ok)
        Log::Info(fmt::format("Screenshot written to {}", shot.path));
      else
        Log::Error(fmt::format("Could not write the screenshot {}: {}", shot.path, why));
      if (shot.done) shot.done(ok);
    }
  }
  using Seconds = std::chrono::duration<double>;
  const auto beforeSwap = Impl::Clock::now();
  SDL_GL_SwapWindow(r.window);
  auto now = Impl::Clock::now();
  // With vsync the swap's wait is the display's, not work (a graphics card draws alongside).
  const auto busyEnd = r.vsync ? beforeSwap : now;
  r.lastFrameSeconds = Seconds(busyEnd - r.frameStart).count();
  ++r.framesDrawn;
  if (r.limit) {
    const auto due = r.frameStart + std::chrono::duration_cast<Impl::Clock::duration>(Seconds(r.budget * (r.vsync ? 0.9 : 1.0)));
    if (now < due) {
      std::this_thread::sleep_until(due);
      now = Impl::Clock::now();
    }
  }
  r.frameStart = now;
}

}  // namespace engine
