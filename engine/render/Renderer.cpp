// The window, the frame's passes (shadow, cameras, post effect) and the frame's pacing. The
// GLSL programs are in RenderShaders, what lives on the card in RenderResources.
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
#include <iterator>
#include <array>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <ctime>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/camera/Camera.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/AdaptiveQuality.h"
#include "engine/render/DriverCode.h"
#include "engine/render/FramePacing.h"
#include "engine/render/CustomRenderable.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Volume.h"

namespace engine {

using render_gl::GpuMesh;

namespace {

// Milliseconds since the process started (the kernel's start time, to 10 ms), for the log line
// of the first frame; negative when unknown.
double MillisecondsSinceLaunch() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in brackets and may hold spaces.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && rest >> field;) ++i;  // field 22: start time in clock ticks since boot
  unsigned long long ticks = 0;
  if (!(rest >> ticks)) return -1;
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ms = (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9) * 1000.0 -
                    static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return ms;
}

struct DrawItem {
  const Mesh* mesh;
  int submesh;
  const Material* material;
  glm::mat4 model;
  int layer;
  bool castsShadow;
  float distance;
};

// Every copy of one mesh with one material on one layer, drawn at once.
struct InstanceGroup {
  const Mesh* mesh;
  int secondColorFrom;
  const Material* material;
  int layer;
  std::vector<render_gl::InstanceData> copies;
  std::vector<glm::vec4> bounds;  // each copy's bounding sphere: world centre, radius
};

constexpr float kShadowDepth = 120.f;  // depth of the sun's shadow box, metres

// The six planes (xyz normal pointing in, w offset) of a view-projection's frustum.
using Frustum = std::array<glm::vec4, 6>;
Frustum FrustumOf(const glm::mat4& m) {
  const glm::mat4 t = glm::transpose(m);
  Frustum f{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& p : f) p /= std::max(1e-6f, glm::length(glm::vec3(p)));
  return f;
}

// Whether a mesh's bounds moved by a placement may show inside a frustum.
bool MayShow(const Frustum& f, const GpuMesh& g, const glm::mat4& model) {
  const glm::vec3 c = glm::vec3(model * glm::vec4(g.centre, 1.f));
  const glm::mat3 a = glm::mat3(model);
  const glm::vec3 e = glm::abs(a[0]) * g.extents.x + glm::abs(a[1]) * g.extents.y + glm::abs(a[2]) * g.extents.z;
  for (const auto& p : f)
    if (glm::dot(glm::vec3(p), c) + p.w + glm::dot(glm::abs(glm::vec3(p)), e) < 0.f) return false;
  return true;
}

void DrawRange(const GpuMesh& g, int submesh) {
  const auto& r = g.ranges[static_cast<size_t>(submesh)];
  glBindVertexArray(g.vao);
  glDrawElements(GL_TRIANGLES, r.second, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(std::uint32_t)));
}

}  // namespace

struct Renderer::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool guiBackend = false;
  render_gl::Shaders shaders;
  render_gl::GpuCache cache;
  GLuint emptyVao = 0, dynamicVao = 0, dynamicVbo = 0, instanceVbo = 0;
  std::vector<InstanceGroup> groups;  // this frame's
  std::vector<render_gl::InstanceData> visibleCopies;
  render_gl::Target scene, blurA, blurB;
  render_gl::ShadowMap shadow;
  int maxSamples = 0;
  struct Shot {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Shot> shots;
  bool drawOnlyForScreenshots = false;
  // The picture is held (the last frame stays shown) until this moment, if set.
  std::optional<std::chrono::steady_clock::time_point> heldUntil;
  // Whether Render drew this frame (the end of the frame shows only what was drawn).
  bool drewThisFrame = false;
  bool heldThisFrame = false;
  // Frames still held after a release was asked for.
  int releaseAfterFrames = -1;
  const Material* boundMaterial = nullptr;

  // How opaque the black veil over this frame's 3D picture is, and who says.
  std::function<float()> veilSource;
  float veil = 0.f;

  // Frame pacing.
  using Clock = std::chrono::steady_clock;
  std::string device;
  bool software = false;
  bool vsync = false;
  bool limit = false;
  double budget = 1.0 / 60.0;
  double cap = 0;
  Clock::time_point frameStart{};
  // When the frame being made is due on the limiter's grid.
  Clock::time_point frameDue{};
  // The next frame counts from now and is due a budget later: a fresh grid.
  void RestartPacing() {
    frameStart = Clock::now();
    frameDue = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budget));
  }
  // The telling of the code the driver brought to hold only what runs.
  std::future<std::size_t> codeTrim;
  long long framesDrawn = 0;
  double lastFrameSeconds = 0;

  // Warming up: a visible window draws each kind of surface the game has once, a step a frame,
  // into a small target, while the first scene shows. A software renderer compiles its code for
  // each new combination of program and state at the first draw that uses it, which otherwise
  // stalls the first frame of a match for most of a second.
  bool warm = false;
  size_t warmStep = 0;
  render_gl::Target warmTarget;
  std::shared_ptr<Mesh> warmMesh;
  std::vector<std::shared_ptr<Material>> warmMaterials;

  // The scene program of the pass being drawn.
  const render_gl::SceneShader* sceneShader = nullptr;
  const render_gl::SceneShader& sceneProgram() const { return *sceneShader; }

  void Init() {
    shaders.Build(false);
    sceneShader = &shaders.plain;
    cache.Init();
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &instanceVbo);
    render_gl::GpuCache::SetupVertexLayout(dynamicVao, dynamicVbo);
  }

  void FreeAll() {
    warmTarget.Free();
    warmMaterials.clear();
    warmMesh.reset();
    cache.FreeAll();
    scene.Free();
    blurA.Free();
    blurB.Free();
    shadow.Free();
    shaders.Free();
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &instanceVbo);
    emptyVao = dynamicVao = dynamicVbo = instanceVbo = 0;
    groups.clear();
  }

  void BindMaterial(const Material& m) {
    if (boundMaterial == &m) return;
    boundMaterial = &m;
    const render_gl::SceneShader& s = sceneProgram();
    glUniform4fv(s.color, 1, glm::value_ptr(glm::vec4(m.color)));
    glUniform1i(s.shader, static_cast<int>(m.shader));
    glUniform4fv(s.emission, 1, glm::value_ptr(glm::vec4(m.emissionColor)));
    glUniform2fv(s.uvScale, 1, glm::value_ptr(m.mainTextureScale));
    const auto main = m.mainTexture();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.TextureId(main.get()));
    glUniform1i(s.hasMainTex, main ? 1 : 0);
    auto emission = m.GetTexture(Material::kEmissionMap);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, cache.TextureId(emission.get()));
    glUniform1i(s.hasEmissionTex, emission ? 1 : 0);
    if (m.depthOffset > 0.f) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-m.depthOffset, -m.depthOffset);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }

  // The sun's view of the field of play, shared by the shadow pass and the lit shader.
  static glm::mat4 LightViewProj(const Vector3& lightDir, const Vector3& centre, float radius) {
    const Vector3 dir = math::Normalized(lightDir);
    const Vector3 eye = centre - dir * (kShadowDepth * 0.5f);
    const Vector3 up = std::fabs(dir.y) > 0.95f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(eye, centre, up);
    return glm::ortho(-radius, radius, -radius, radius, 0.f, kShadowDepth) * view;
  }

  // Only what a camera drawing to the screen sees casts a shadow (layerMask).
  void ShadowPass(const std::vector<DrawItem>& items, const glm::mat4& lightVP, int size, std::uint32_t layerMask) {
    shadow.Ensure(size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(shaders.depth.program);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    glUniformMatrix4fv(shaders.depth.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
    const Frustum f = FrustumOf(lightVP);
    for (const DrawItem& it : items) {
      if (!it.castsShadow || it.material->transparent || it.material->shader == ShaderKind::VertexColor) continue;
      if (!((layerMask >> it.layer) & 1u)) continue;
      GpuMesh& g = cache.Upload(*it.mesh);
      if (it.submesh >= static_cast<int>(g.ranges.size()) || !MayShow(f, g, it.model)) continue;
      glUniformMatrix4fv(shaders.depth.model, 1, GL_FALSE, glm::value_ptr(it.model));
      DrawRange(g, it.submesh);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  void DrawItems(std::vector<DrawItem>& items, const Camera& cam, const glm::mat4& viewProj) {
    const std::uint32_t mask = cam.cullingMask;
    const Vector3 eye = cam.transform()->position();
    const Frustum f = FrustumOf(viewProj);
    std::vector<DrawItem*> opaque, blended;
    for (DrawItem& it : items) {
      if (!((mask >> it.layer) & 1u)) continue;
      GpuMesh& g = cache.Upload(*it.mesh);
      if (it.submesh >= static_cast<int>(g.ranges.size()) || !MayShow(f, g, it.model)) continue;
      it.distance = math::Distance(eye, Vector3(it.model * glm::vec4(g.centre, 1.f)));
      (it.material->transparent ? blended : opaque).push_back(&it);
    }
    // Near to far, so hidden surfaces fail the depth test before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](DrawItem* a, DrawItem* b) { return a->distance < b->distance; });
    std::sort(blended.begin(), blended.end(), [](DrawItem* a, DrawItem* b) { return a->distance > b->distance; });
    const render_gl::SceneShader& s = sceneProgram();
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    auto draw = [&](DrawItem* it) {
      GpuMesh& g = cache.Upload(*it->mesh);
      BindMaterial(*it->material);
      CullBackFaces(it->mesh->closed, glm::determinant(glm::mat3(it->model)) < 0.f);
      glUniformMatrix4fv(s.model, 1, GL_FALSE, glm::value_ptr(it->model));
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(it->model)));
      glUniformMatrix3fv(s.normalMat, 1, GL_FALSE, glm::value_ptr(normal));
      DrawRange(g, it->submesh);
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (DrawItem* it : opaque) draw(it);
    DrawGroups(mask, f, false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (DrawItem* it : blended) draw(it);
    DrawGroups(mask, f, true);
    CullBackFaces(false);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // One step of the warm-up; false once every step is done.
  bool WarmStep(const QualityLevel& q) {
    struct Kind {
      int main, emission;  // 0 none, 1 a repeating picture, 2 a clamped one of odd size (text)
      bool blend, offset, instanced;
    };
    static constexpr Kind kKinds[] = {{0, 0, false, false, false}, {1, 0, false, false, false}, {1, 1, false, false, false},
                                      {0, 0, false, true, false},  {1, 0, false, true, false},  {2, 0, true, false, false},
                                      {1, 0, true, false, false},  {0, 0, true, false, false},  {0, 0, false, false, true}};
    constexpr size_t kKindCount = std::size(kKinds);
    const bool shadows = q.shadowResolution > 0;
    const size_t steps = kKindCount * (shadows ? 2 : 1) + (shadows ? 1 : 0) + 1;
    if (warmStep >= steps) return false;
    if (shadows) shaders.EnsureShadows();
    if (!warmMesh) {
      warmMesh = std::make_shared<Mesh>();
      warmMesh->AddQuad(0, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
      auto picture = [](int w, int h, TextureWrapMode wrap) {
        auto t = std::make_shared<Texture2D>(w, h);
        t->Fill(Color(1));
        t->wrapMode = wrap;
        return t;
      };
      const std::shared_ptr<Texture2D> pictures[] = {nullptr, picture(4, 4, TextureWrapMode::Repeat), picture(6, 5, TextureWrapMode::Clamp)};
      for (const Kind& k : kKinds) {
        auto m = std::make_shared<Material>(ShaderKind::Lit, Color(1, 1, 1, k.blend ? 0.5f : 1.f));
        m->transparent = k.blend;
        m->depthOffset = k.offset ? 1.f : 0.f;
        if (pictures[k.main]) m->set_mainTexture(pictures[k.main]);
        if (pictures[k.emission]) m->SetTexture(Material::kEmissionMap, pictures[k.emission]);
        warmMaterials.push_back(m);
      }
    }
    const int samples = std::min(q.msaa, maxSamples) > 1 ? q.msaa : 0;
    warmTarget.Ensure(16, 16, samples, samples == 0, maxSamples);
    const size_t step = warmStep++;
    GpuMesh& g = cache.Upload(*warmMesh);
    const glm::mat4 model = glm::mat4(1);
    if (step < kKindCount * (shadows ? 2 : 1)) {
      const Kind& k = kKinds[step % kKindCount];
      const bool shadowed = step >= kKindCount;
      if (shadowed) shadow.Ensure(q.shadowResolution);
      glBindFramebuffer(GL_FRAMEBUFFER, warmTarget.drawFbo());
      glViewport(0, 0, 16, 16);
      glEnable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      sceneShader = shadowed ? &shaders.shadowed : &shaders.plain;
      const render_gl::SceneShader& sh = sceneProgram();
      glUseProgram(sh.program);
      boundMaterial = nullptr;
      glUniformMatrix4fv(sh.viewProj, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix4fv(sh.lightViewProj, 1, GL_FALSE, glm::value_ptr(model));
      glUniform1i(sh.shadows, shadowed ? 1 : 0);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, shadowed ? shadow.texture : cache.whiteTexture());
      if (k.blend) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      BindMaterial(*warmMaterials[step % kKindCount]);
      if (k.instanced) {
        render_gl::InstanceData d{};
        std::copy_n(glm::value_ptr(model), 16, d.model);
        std::fill_n(d.color, 4, 1.f);
        std::fill_n(d.secondColor, 4, 1.f);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof d, &d, GL_STREAM_DRAW);
        glUniform1i(sh.instanced, 1);
        glUniform1i(sh.secondColorFrom, 2);
        glBindVertexArray(render_gl::GpuCache::InstancedVao(g, instanceVbo));
        glDrawElementsInstanced(GL_TRIANGLES, g.ranges.front().second, GL_UNSIGNED_INT, nullptr, 1);
        glUniform1i(sh.instanced, 0);
      } else {
        glUniformMatrix4fv(sh.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(sh.normalMat, 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
        DrawRange(g, 0);
      }
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
      glDisable(GL_POLYGON_OFFSET_FILL);
      glActiveTexture(GL_TEXTURE0);
      boundMaterial = nullptr;
    } else if (shadows && step == kKindCount * 2) {
      std::vector<DrawItem> one{{warmMesh.get(), 0, warmMaterials.front().get(), model, 0, true, 0.f}};
      ShadowPass(one, model, q.shadowResolution, ~0u);
    } else {
      // The copy of the scene into the window, resolved and scaled as a frame does.
      warmTarget.Resolve(false);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, warmTarget.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, 16, 16, 0, 0, 32, 32, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBlitFramebuffer(0, 0, 16, 16, 0, 0, 16, 16, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }

  // Each group's copies inside the frustum, in one draw a group.
  void DrawGroups(std::uint32_t mask, const Frustum& f, bool transparent) {
    const render_gl::SceneShader& s = sceneProgram();
    for (const InstanceGroup& group : groups) {
      if (group.material->transparent != transparent || !((mask >> group.layer) & 1u)) continue;
      visibleCopies.clear();
      for (size_t i = 0; i < group.copies.size(); ++i) {
        const glm::vec4& b = group.bounds[i];
        bool inside = true;
        for (const auto& p : f)
          if (glm::dot(glm::vec3(p), glm::vec3(b)) + p.w + b.w < 0.f) {
            inside = false;
            break;
          }
        if (inside) visibleCopies.push_back(group.copies[i]);
      }
      if (visibleCopies.empty()) continue;
      GpuMesh& g = cache.Upload(*group.mesh);
      if (g.ranges.empty()) continue;
      BindMaterial(*group.material);
      CullBackFaces(group.mesh->closed);
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(visibleCopies.size() * sizeof(render_gl::InstanceData)),
                   visibleCopies.data(), GL_STREAM_DRAW);
      glUniform1i(s.instanced, 1);
      glUniform1i(s.secondColorFrom, group.secondColorFrom);
      glBindVertexArray(render_gl::GpuCache::InstancedVao(g, instanceVbo));
      const auto& r = g.ranges.front();
      glDrawElementsInstanced(GL_TRIANGLES, r.second, GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(visibleCopies.size()));
      glUniform1i(s.instanced, 0);
    }
  }

  // Every active MeshInstances, gathered into groups that draw at once.
  void GatherGroups(const QualityLevel& q) {
    groups.clear();
    for (MeshInstances* mi : ObjectsWith<MeshInstances>()) {
      GameObject* go = mi->gameObject();
      if (!mi->enabled() || !go->activeInHierarchy() || !mi->mesh || !mi->material || mi->instances.empty()) continue;
      const bool simple = q.simpleMeshes && mi->simpleMesh;
      const Mesh* mesh = simple ? mi->simpleMesh.get() : mi->mesh.get();
      const int second = simple ? mi->simpleSecondColorFrom : mi->secondColorFrom;
      auto it = std::find_if(groups.begin(), groups.end(), [&](const InstanceGroup& g) {
        return g.mesh == mesh && g.material == mi->material.get() && g.layer == go->layer() && g.secondColorFrom == second;
      });
      if (it == groups.end()) it = groups.insert(groups.end(), InstanceGroup{mesh, second, mi->material.get(), go->layer(), {}, {}});
      const GpuMesh& g = cache.Upload(*mesh);
      const float radius = glm::length(g.extents);
      const glm::mat4& parent = go->transform()->localToWorldMatrix();
      for (const MeshInstances::Instance& in : mi->instances) {
        const glm::mat4 world = parent * in.placement;
        render_gl::InstanceData d{};
        std::copy_n(glm::value_ptr(world), 16, d.model);
        std::copy_n(glm::value_ptr(in.color), 4, d.color);
        std::copy_n(glm::value_ptr(in.secondColor), 4, d.secondColor);
        it->copies.push_back(d);
        const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
        it->bounds.emplace_back(glm::vec3(world * glm::vec4(g.centre, 1.f)), radius * scale);
      }
    }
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
    boundMaterial = nullptr;
    BindMaterial(unlit);
    boundMaterial = nullptr;
    const render_gl::SceneShader& s = sceneProgram();
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(s.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1)));
    glUniformMatrix3fv(s.normalMat, 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glDepthMask(GL_TRUE);
  }

  // Faces run clockwise seen from the front (Mesh::AddQuad), the other way round from GL's default.
  // A mirroring placement turns them the other way.
  int culling = 0;  // 0 off, 1 clockwise fronts, -1 counter-clockwise fronts
  void CullBackFaces(bool closed, bool mirrored = false) {
    const int want = closed ? (mirrored ? -1 : 1) : 0;
    if (want == culling) return;
    if (want != 0) {
      glFrontFace(want > 0 ? GL_CW : GL_CCW);
      glCullFace(GL_BACK);
      if (culling == 0) glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    culling = want;
  }

  void DrawCamera(Camera& cam, std::vector<DrawItem>& items, const glm::mat4& lightVP, bool shadows,
                  const Vector3& lightDir, const Color& lightColor) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    culling = 0;
    const Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneShader = shadows ? &shaders.shadowed : &shaders.plain;
    const render_gl::SceneShader& s = sceneProgram();
    glUseProgram(s.program);
    boundMaterial = nullptr;
    glUniform3fv(s.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(s.lightColor, 1, glm::value_ptr(Vector3(lightColor)));
    glUniform3fv(s.ambient, 1, glm::value_ptr(Vector3(RenderSettings::ambientLight())));
    glUniformMatrix4fv(s.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightVP));
    glUniform1i(s.shadows, shadows ? 1 : 0);
    glUniform1f(s.shadowTexel, shadow.size > 0 ? 1.f / static_cast<float>(shadow.size) : 0.f);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow.texture : cache.whiteTexture());
    const glm::mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    DrawItems(items, cam, viewProj);
    DrawDynamic(cam, viewProj);
    glActiveTexture(GL_TEXTURE0);
  }

  void PostPass(int mode, GLuint color, GLuint sharp, GLuint depth, const Vector2& step, int taps, const Camera& cam,
                const DepthOfField* dof) {
    const render_gl::PostShader& p = shaders.post;
    glUseProgram(p.program);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, sharp);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, depth);
    glUniform1i(p.mode, mode);
    glUniform2fv(p.step, 1, glm::value_ptr(step));
    glUniform1i(p.taps, taps);
    glUniform1f(p.nearPlane, cam.nearClipPlane);
    glUniform1f(p.farPlane, cam.farClipPlane);
    glUniform1f(p.focus, dof ? dof->focusDistance : 0.f);
    glUniform1f(p.range, dof ? dof->focusRange : 1.f);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glActiveTexture(GL_TEXTURE0);
  }

  // Over what the bound target holds, in its viewport.
  void DrawVeil() {
    if (veil <= 0.f) return;
    const render_gl::PostShader& p = shaders.post;
    glUseProgram(p.program);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(p.mode, 3);
    glUniform1f(p.veil, veil);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() { Close(); }

bool Renderer::Open(const WindowOptions& options) {
  if (impl_->window) return true;
  // The GUI's fonts bake while the window and its driver come up.
  if (!Run::Find<GuiContext>()) GuiContext::PrepareFonts();
  // The code mapped before the window opens: what the driver brings is the rest.
  std::vector<driver_code::Mapping> codeBefore = driver_code::Current();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(fmt::format("Could not start the video system: {}", SDL_GetError()));
    return false;
  }
  // Mesa's software renderer starts a drawing thread per core. At 60 frames a second the cores
  // used follow from the work a frame takes, not from the threads sharing it: three finish the
  // heaviest frames (a menu panel over the stands) within the budget where two did not, for a
  // few percent more work; a machine of fewer than four cores keeps two (the player's own
  // setting wins).
  setenv("LP_NUM_THREADS", SDL_GetCPUCount() >= 4 ? "3" : "2", 0);
#if defined(__GLIBC__)
  // A software driver takes and frees some 6 MB of scratch blocks every frame. Where they sit at
  // the top of the heap (drawing offscreen, they do) the C library hands them back to the system
  // and the next frame faults every page in again: a tenth of a core at 60 frames a second. The
  // heap keeps that much instead.
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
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
  // A plain first picture at once; the shaders, the GUI and the first scene come after.
  if (!options.hidden) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(options.firstColor.r, options.firstColor.g, options.firstColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(impl_->window);
    Log::Info(fmt::format("Window shown {:.0f} ms after launch", MillisecondsSinceLaunch()));
  }
  {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl_->device = r ? r : "";
  }
  impl_->software = IsSoftwareRenderer(impl_->device);
  // Reading what is mapped takes a while (~15 ms): on a thread of its own, while the shaders,
  // the GUI and the first scene are made.
  impl_->codeTrim = std::async(std::launch::async, [before = std::move(codeBefore)] {
    return driver_code::MapOnlyPagesThatRun(before);
  });
  // A software renderer has no display refresh to follow (and may not block in the swap even
  // when asked to): the frame limiter paces it alone.
  impl_->vsync = options.vsync && !impl_->software && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  if (!impl_->vsync) SDL_GL_SetSwapInterval(0);
  impl_->limit = options.limitFrameRate;
  impl_->warm = !options.hidden;
  impl_->warmStep = 0;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 360)
    impl_->budget = 1.0 / mode.refresh_rate;
  impl_->RestartPacing();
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
  Log::Info(fmt::format("Window open: {}x{} pixels, {}; {:.0f} frames a second{}", w, h, deviceName(), 1.0 / impl_->budget,
                        impl_->vsync ? " with vsync" : ""));
  return true;
}

bool Renderer::isOpen() const { return impl_->window != nullptr; }

void Renderer::SetDrawOnlyForScreenshots(bool on) { impl_->drawOnlyForScreenshots = on; }
bool Renderer::drawsOnlyForScreenshots() const { return impl_->drawOnlyForScreenshots; }

bool Renderer::drawsThisFrame() const {
  return impl_->window && ((!impl_->drawOnlyForScreenshots && !presentationHeld()) || !impl_->shots.empty());
}

void Renderer::HoldPresentation(double maxSeconds) {
  if (!impl_->window) return;
  impl_->releaseAfterFrames = -1;
  impl_->heldUntil = Impl::Clock::now() + std::chrono::duration_cast<Impl::Clock::duration>(
                                              std::chrono::duration<double>(std::max(0.0, maxSeconds)));
}

void Renderer::ReleasePresentation() {
  if (impl_->heldUntil) impl_->releaseAfterFrames = 1;
}

bool Renderer::presentationHeld() const { return impl_->heldUntil && Impl::Clock::now() < *impl_->heldUntil; }

void Renderer::Close() {
  if (impl_->codeTrim.valid()) impl_->codeTrim.wait();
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
void Renderer::SetVeilSource(std::function<float()> source) { impl_->veilSource = std::move(source); }
void Renderer::SetFrameRateCap(double framesPerSecond) { impl_->cap = framesPerSecond > 0 ? framesPerSecond : 0; }
bool Renderer::vsyncActive() const { return impl_->window && impl_->vsync; }
long long Renderer::framesDrawn() const { return impl_->framesDrawn; }
double Renderer::lastFrameSeconds() const { return impl_->lastFrameSeconds; }

unsigned Renderer::TextureHandle(const Texture* texture) { return impl_->window ? impl_->cache.TextureId(texture) : 0; }

void Renderer::RequestScreenshot(const std::string& path, std::function<void(bool)> done) {
  impl_->shots.push_back({path, std::move(done)});
}

void Renderer::Render() {
  Impl& r = *impl_;
  if (r.releaseAfterFrames == 0) r.heldUntil.reset();
  if (r.releaseAfterFrames >= 0) --r.releaseAfterFrames;
  r.heldThisFrame = presentationHeld();
  if (r.heldUntil && !r.heldThisFrame) r.heldUntil.reset();
  r.drewThisFrame = drawsThisFrame();
  if (!r.drewThisFrame) return;
  r.cache.DrainReleased();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(r.window, &w, &h);
  Screen::SetSize(w, h);

  r.veil = r.veilSource ? std::clamp(r.veilSource(), 0.f, 1.f) : 0.f;
  const QualityLevel& q = QualitySettings::current();
  // Mesa's software renderer, filtering at a slant with multisampling on, spent seconds (once
  // minutes) of a frame on a face seen edge-on; without that filtering no such frame came, and
  // every frame cost about half.
  r.cache.SetFiltering(q.trilinear, r.software ? 1.f : q.anisotropy);
  // From the second frame on (the first shows the first scene as soon as it can).
  if (r.warm && r.framesDrawn > 0 && !r.WarmStep(q)) {
    r.warm = false;
    r.warmTarget.Free();
    r.warmMaterials.clear();
    r.warmMesh.reset();
  }
  std::vector<DrawItem> items;
  std::vector<Camera*> cameras;
  const Light* sun = nullptr;
  std::shared_ptr<DepthOfField> dof;
  std::vector<DrawRequest> custom;
  // A copy: custom renderables are game code.
  const std::vector<GameObject*> drawn = ObjectsWithAny<CustomRenderable, Camera, Light, Volume, MeshRenderer>();
  r.GatherGroups(q);
  for (GameObject* go : drawn) {
    if (!go->activeInHierarchy()) continue;
    for (auto& c : go->components())
      if (auto* cr = dynamic_cast<CustomRenderable*>(c.get()); cr && c->enabled()) cr->CollectDraws(custom);
    if (auto* cam = go->GetComponent<Camera>(); cam && cam->enabled()) cameras.push_back(cam);
    if (auto* l = go->GetComponent<Light>(); l && l->enabled() && !sun) sun = l;
    if (auto* v = go->GetComponent<Volume>(); v && v->enabled() && v->profile && v->profile->depthOfField && !dof)
      dof = v->profile->depthOfField;
    auto* mr = go->GetComponent<MeshRenderer>();
    auto* mf = go->GetComponent<MeshFilter>();
    if (!mr || !mr->enabled() || !mf || !mf->mesh) continue;
    if (!q.simpleMeshes && mf->deferredMesh) mf->MakeDeferredMesh();
    const Mesh* mesh = q.simpleMeshes && mf->simpleMesh ? mf->simpleMesh.get() : mf->mesh.get();
    const glm::mat4& model = go->transform()->localToWorldMatrix();
    for (int s = 0; s < mesh->subMeshCount(); ++s)
      items.push_back({mesh, s, mr->MaterialFor(s).get(), model, go->layer(), mr->castShadows, 0.f});
  }
  for (const DrawRequest& d : custom)
    if (d.mesh && d.material)
      for (int s = 0; s < d.mesh->subMeshCount(); ++s)
        items.push_back({d.mesh.get(), s, d.material.get(), d.model, d.layer, true, 0.f});
  // Keep the materials alive while drawing (MaterialFor may hand out the default).
  std::vector<std::shared_ptr<Material>> keep{MeshRenderer::DefaultMaterial()};

  const Vector3 lightDir = sun ? sun->transform()->forward() : math::Normalized(Vector3(0.3f, -1.f, 0.4f));
  const Color lightColor = sun ? sun->color * sun->intensity : Color(0.9f);
  const bool shadows = sun && sun->shadows && q.shadowResolution > 0;
  const glm::mat4 lightVP = sun ? Impl::LightViewProj(lightDir, sun->shadowCentre, std::max(1.f, sun->shadowRadius))
                                : Impl::LightViewProj(lightDir, Vector3(0), 34.f);
  // A model that only a camera drawing into a texture sees (a character card's, standing at the
  // origin) throws no shadow into the scene's own view.
  std::uint32_t shadowLayers = 0;
  for (const Camera* cam : cameras)
    if (!cam->targetTexture) shadowLayers |= cam->cullingMask;
  if (shadows) {
    r.shaders.EnsureShadows();
    r.ShadowPass(items, lightVP, q.shadowResolution, shadowLayers);
  } else if (r.shadow.size) {
    r.shadow.Free();  // a level without shadows keeps no shadow map
  }

  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    if ((a->targetTexture != nullptr) != (b->targetTexture != nullptr)) return a->targetTexture != nullptr;
    return a->depth < b->depth;
  });
  bool drewScreen = false;
  const float scale = QualitySettings::renderScale();
  for (Camera* cam : cameras) {
    if (cam->targetTexture) {
      RenderTexture& rt = *cam->targetTexture;
      if (rt.released()) rt.ClearReleased();
      r.cache.TextureId(&rt);
      glBindFramebuffer(GL_FRAMEBUFFER, r.cache.Find(rt.gpuKey())->fbo);
      glViewport(0, 0, rt.width(), rt.height());
      r.DrawCamera(*cam, items, lightVP, shadows, lightDir, lightColor);
      continue;
    }
    drewScreen = true;
    const int sw = std::max(1, static_cast<int>(static_cast<float>(w) * scale));
    const int sh = std::max(1, static_cast<int>(static_cast<float>(h) * scale));
    const bool blur = dof && dof->active;
    const int samples = std::min(q.msaa, r.maxSamples) > 1 ? q.msaa : 0;
    // Nothing to resolve, scale or blur: straight into the window. Not on a software renderer,
    // where drawing into the window's own buffer is many times slower than into a texture and
    // copying that.
    if (!r.software && !blur && samples == 0 && sw == w && sh == h) {
      r.scene.Free();
      r.blurA.Free();
      r.blurB.Free();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, w, h);
      r.DrawCamera(*cam, items, lightVP, shadows, lightDir, lightColor);
      r.DrawVeil();
      continue;
    }
    // The resolved target keeps a depth texture only for the blur, or to draw into when there
    // is no multisampled twin.
    r.scene.Ensure(sw, sh, samples, blur || samples == 0, r.maxSamples);
    glBindFramebuffer(GL_FRAMEBUFFER, r.scene.drawFbo());
    glViewport(0, 0, sw, sh);
    r.DrawCamera(*cam, items, lightVP, shadows, lightDir, lightColor);
    r.scene.Resolve(blur);
    if (blur) {
      const float step = static_cast<float>(sh) / 1080.f * dof->maxBlur / static_cast<float>(std::max(1, q.dofSamples));
      r.blurA.Ensure(sw, sh, 0, false, r.maxSamples);
      glBindFramebuffer(GL_FRAMEBUFFER, r.blurA.fbo);
      glViewport(0, 0, sw, sh);
      r.PostPass(1, r.scene.color, r.scene.color, r.scene.depth, Vector2(step / static_cast<float>(sw), 0), q.dofSamples, *cam, dof.get());
      // Below the window's resolution the second pass stays at the scene's too, and only a
      // copy touches every pixel of the window.
      const bool scaled = sw != w || sh != h;
      if (scaled) {
        r.blurB.Ensure(sw, sh, 0, false, r.maxSamples);
        glBindFramebuffer(GL_FRAMEBUFFER, r.blurB.fbo);
      } else {
        r.blurB.Free();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
      }
      r.PostPass(2, r.blurA.color, r.scene.color, r.scene.depth, Vector2(0, step / static_cast<float>(sh)), q.dofSamples, *cam, dof.get());
      r.DrawVeil();
      if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.blurB.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      }
    } else {
      r.blurA.Free();
      r.blurB.Free();
      if (r.veil > 0.f) {
        glBindFramebuffer(GL_FRAMEBUFFER, r.scene.fbo);
        glViewport(0, 0, sw, sh);
        r.DrawVeil();
      }
      glBindFramebuffer(GL_READ_FRAMEBUFFER, r.scene.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, sw == w && sh == h ? GL_NEAREST : GL_LINEAR);
    }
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
  const bool held = r.heldThisFrame;
  const bool drew = r.drewThisFrame;
  r.drewThisFrame = false;
  r.heldThisFrame = false;
  if (!r.window) return;
  if (!drew) {
    // A held picture still paces the frames, so the game does not spin while nothing is shown.
    if (held) {
      const auto due = r.frameStart + std::chrono::duration_cast<Impl::Clock::duration>(std::chrono::duration<double>(r.budget));
      if (Impl::Clock::now() < due) std::this_thread::sleep_until(due);
    }
    if (held) r.RestartPacing();
    return;
  }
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
  if (held) {
    // Drawn for a screenshot only: the last frame stays on the screen.
    r.RestartPacing();
    return;
  }
  const auto beforeSwap = Impl::Clock::now();
  SDL_GL_SwapWindow(r.window);
  auto now = Impl::Clock::now();
  // With vsync the swap's wait is the display's, not work (a graphics card draws alongside).
  const auto busyEnd = r.vsync ? beforeSwap : now;
  r.lastFrameSeconds = Seconds(busyEnd - r.frameStart).count();
  if (++r.framesDrawn == 1) Log::Info(fmt::format("First frame drawn {:.0f} ms after launch", MillisecondsSinceLaunch()));
  if (r.limit) {
    const double wait = r.cap > 0 ? std::max(r.budget, 1.0 / r.cap) : r.budget * (r.vsync ? 0.9 : 1.0);
    const auto pace = PaceAfterFrame(r.frameDue, now, std::chrono::duration_cast<Impl::Clock::duration>(Seconds(wait)));
    if (pace.sleep) std::this_thread::sleep_until(pace.sleepUntil);
    r.frameStart = pace.nextStart;
    r.frameDue = pace.nextDue;
    return;
  }
  r.frameStart = now;
}

}  // namespace engine
