/*
 * Merges SDL events, gamepad state, virtual devices and scripted input into named axes, named
 * buttons and one pointer per frame. BeginFrame clears the one-frame state, PumpEvents passes each
 * event to HandleEvent, which records raw key, mouse, touch and pad state, and Evaluate combines
 * that with InputMap's bindings into axes_, held_, down_ and up_. The queries answer from these
 * results until the next BeginFrame, and the static Input functions forward to the InputSystem
 * that Run holds. While an overlay claims the input, axis, button and key queries answer zero or
 * false.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputMap.h"
#include "engine/input/VirtualInputDevice.h"
#include "engine/render/GuiContext.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
SDL_GameControllerButton ToSdl(GamepadButton b) {
  switch (b) {
    case GamepadButton::South: return SDL_CONTROLLER_BUTTON_A;
    case GamepadButton::East: return SDL_CONTROLLER_BUTTON_B;
    case GamepadButton::West: return SDL_CONTROLLER_BUTTON_X;
    case GamepadButton::North: return SDL_CONTROLLER_BUTTON_Y;
    case GamepadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case GamepadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case GamepadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case GamepadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

// Goes from name to SDL keycode and back, so that a binding and a key event end up with the same
// lower-case spelling: "SPACE" becomes the space keycode, then "Space", then "space". A name SDL
// does not know is only lowered. The lambdas take unsigned char because tolower is undefined for
// negative values.
std::string LookUpKeyName(const std::string& name) {
  const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
  if (k == SDLK_UNKNOWN) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
  }
  std::string n = SDL_GetKeyName(k);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n;
}

// Key names compare without regard to case ("space" and "Space" are the same key). The
// bindings ask for the same few names every frame, so each is looked up once per process.
const std::string& KeyName(const std::string& name) {
  // Entries are not erased, and an unordered_map does not move its elements when it grows, so the
  // returned reference stays good for the rest of the process.
  static std::unordered_map<std::string, std::string> known;
  auto it = known.find(name);
  if (it == known.end()) it = known.emplace(name, LookUpKeyName(name)).first;
  return it->second;
}
// Window points to drawable pixels (they differ on high-density screens).
float PixelScale(Uint32 windowId) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  if (!w) return 1.f;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(w, &ww, &wh);
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  // A window 800 points wide with a drawable 1600 pixels wide gives 2. The width alone decides,
  // and the callers use the factor for y as well. A window or drawable without width gives 1,
  // which also avoids a division by zero.
  return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
}
}  // namespace

InputSystem::InputSystem() = default;

InputSystem::~InputSystem() {
  // Once the window has shut the controller subsystem down, SDL has closed the pad itself.
  if (gamepad_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
}

// Null and repeated devices are ignored, so one device is not added twice to an axis. Only the
// pointer is kept: a device has to be disconnected before it is destroyed.
void InputSystem::Connect(VirtualInputDevice* device) {
  if (device && !IsConnected(device)) devices_.push_back(device);
}
void InputSystem::Disconnect(VirtualInputDevice* device) { std::erase(devices_, device); }
bool InputSystem::IsConnected(const VirtualInputDevice* device) const {
  return std::find(devices_.begin(), devices_.end(), device) != devices_.end();
}

// The one-frame state is cleared here and not after Evaluate, so that it can be read for the whole
// frame. The raw held state is kept, because SDL reports changes and not what is still down.
void InputSystem::BeginFrame() {
  keysDown_.clear();
  padDown_.clear();
  mouseDown_ = mouseUp_ = false;
  typed_.clear();
  PumpEvents();
  Evaluate();
}

void InputSystem::PumpEvents() {
  // Skips only the polling: Evaluate still runs after it, so scripted and virtual input work
  // without a video subsystem.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
}

double InputSystem::secondsSinceInput() const {
  // SDL ticks are milliseconds. HandleEvent sets lastInputTicks_ for events of real devices;
  // scripted and virtual input, merged in Evaluate, does not touch it.
  return static_cast<double>(SDL_GetTicks64() - lastInputTicks_) / 1000.0;
}

void InputSystem::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  // ImGui's SDL backend needs its own data to process an event, and that exists only between its
  // init and shutdown. The event is handled below as well, whatever ImGui does with it.
  if (Run::Find<GuiContext>() && ImGui::GetCurrentContext() && ImGui::GetIO().BackendPlatformUserData)
    ImGui_ImplSDL2_ProcessEvent(&e);
  const int screenH = Screen::height();
  // This first switch only stamps the time of the last input; window, quit and plug events are
  // left out, so a resize does not count as the player being active.
  switch (e.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL: case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
      lastInputTicks_ = SDL_GetTicks64();
      break;
    default:
      break;
  }
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
          int dw = 0, dh = 0;
          // Screen gets the drawable size in pixels, the same unit PixelScale converts mouse
          // positions to.
          SDL_GL_GetDrawableSize(w, &dw, &dh);
          Screen::SetSize(dw, dh);
        }
      }
      break;
    case SDL_KEYDOWN:
      // A key kept down sends repeated key-down events; without this test KeyDown would turn true
      // again during one long press.
      if (!e.key.repeat) {
        const std::string n = KeyName(SDL_GetKeyName(e.key.keysym.sym));
        keysHeld_.insert(n);
        keysDown_.insert(n);
      }
      break;
    case SDL_KEYUP:
      // keysDown_ is left as it is: a key pressed and released between two frames is no longer
      // held but still reports its press.
      keysHeld_.erase(KeyName(SDL_GetKeyName(e.key.keysym.sym)));
      break;
    case SDL_TEXTINPUT:
      // Several text events can arrive in one frame, so they are joined in order.
      typed_ += e.text.text;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also send mouse events made from touches. They are dropped here because the finger
      // cases below handle the touch itself.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseHeld_ = mouseDown_ = true;
        const float k = PixelScale(e.button.windowID);
        // SDL counts y from the top, the pointer from the bottom. With a scale of 2 and a screen
        // 1200 high, a click at (100, 50) becomes (200, 1100).
        mouse_ = Vector2(static_cast<float>(e.button.x) * k, static_cast<float>(screenH) - static_cast<float>(e.button.y) * k);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        mouseHeld_ = false;
        mouseUp_ = true;
        const float k = PixelScale(e.button.windowID);
        mouse_ = Vector2(static_cast<float>(e.button.x) * k, static_cast<float>(screenH) - static_cast<float>(e.button.y) * k);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) {
        const float k = PixelScale(e.motion.windowID);
        mouse_ = Vector2(static_cast<float>(e.motion.x) * k, static_cast<float>(screenH) - static_cast<float>(e.motion.y) * k);
      }
      break;
    case SDL_FINGERDOWN:
      // The first finger owns the pointer until it lifts. Others are ignored meanwhile, and one
      // already resting on the screen does not take over afterwards, since only a new touch is
      // adopted.
      if (fingerId_ < 0) {
        fingerId_ = static_cast<long long>(e.tfinger.fingerId);
        mouseHeld_ = mouseDown_ = true;
        // Finger positions are fractions of the window, so no pixel scale is needed: (0.5, 0.25)
        // on a 1000 by 800 screen gives (500, 600).
        mouse_ = Vector2(e.tfinger.x * static_cast<float>(Screen::width()), (1.f - e.tfinger.y) * static_cast<float>(screenH));
      }
      break;
    case SDL_FINGERMOTION:
      if (static_cast<long long>(e.tfinger.fingerId) == fingerId_)
        mouse_ = Vector2(e.tfinger.x * static_cast<float>(Screen::width()), (1.f - e.tfinger.y) * static_cast<float>(screenH));
      break;
    case SDL_FINGERUP:
      if (static_cast<long long>(e.tfinger.fingerId) == fingerId_) {
        fingerId_ = -1;
        mouseHeld_ = false;
        mouseUp_ = true;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!gamepad_) {
        // Here which is a device index, while in the removal event it is an instance id; that is
        // why the case below compares it with SDL_JoystickInstanceID. Further pads are ignored
        // while one is open.
        gamepad_ = SDL_GameControllerOpen(e.cdevice.which);
        if (gamepad_) Log::Info(fmt::format("Gamepad connected: {}", SDL_GameControllerName(static_cast<SDL_GameController*>(gamepad_))));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (gamepad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(gamepad_))) == e.cdevice.which) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad_));
        gamepad_ = nullptr;
        // A button held as the pad goes may get no release event. Emptying the set keeps it from
        // sticking, and Evaluate then reports the button as up if no other source holds it.
        padHeld_.clear();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      padHeld_.insert(e.cbutton.button);
      padDown_.insert(e.cbutton.button);
      break;
    case SDL_CONTROLLERBUTTONUP:
      padHeld_.erase(e.cbutton.button);
      break;
    default:
      break;
  }
}

// Takes a GamepadAxis as an int. Both axes of the stick are read even though one is returned,
// because the dead zone depends on the distance from the centre. Whatever is not a left axis is
// read from the right stick, so the caller has to rule out None first.
float InputSystem::GamepadAxisValue(int axis) const {
  if (!gamepad_) return 0.f;
  auto* pad = static_cast<SDL_GameController*>(gamepad_);
  const bool left = axis == static_cast<int>(GamepadAxis::LeftX) || axis == static_cast<int>(GamepadAxis::LeftY);
  const auto ax = left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
  const auto ay = left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
  const Vector2 stick(static_cast<float>(SDL_GameControllerGetAxis(pad, ax)) / 32767.f,
                      static_cast<float>(SDL_GameControllerGetAxis(pad, ay)) / 32767.f);
  // Radial dead zone: at rest the stick reads exactly 0, past it the range is rescaled to 0..1.
  const float len = glm::length(stick);
  if (len <= InputMap::kStickDeadZone) return 0.f;
  // A stick pushed 0.55 straight to the right gives (0.55 - 0.1) / 0.9 = 0.5, so the value grows
  // from 0 without a jump at the edge of the dead zone. The clamp is for diagonals, where the raw
  // length can exceed 1.
  const float scaled = math::Clamp01((len - InputMap::kStickDeadZone) / (1.f - InputMap::kStickDeadZone));
  // The direction is kept and only the length changes; len cannot be 0 here, since it is beyond
  // the dead zone.
  const Vector2 v = stick / len * scaled;
  const bool isX = axis == static_cast<int>(GamepadAxis::LeftX) || axis == static_cast<int>(GamepadAxis::RightX);
  return isX ? v.x : v.y;
}

void InputSystem::Evaluate() {
  scripted_.Sample(sampled_);
  const ScriptedInput::Frame& s = sampled_;
  // Scripted keys go into keysDown_ but not keysHeld_: they press a button for one frame and do
  // not move an axis, whose keys are looked up in keysHeld_.
  for (const auto& k : s.keys) {
    keysDown_.insert(KeyName(k));
  }
  typed_ += s.text;

  // One pointer: the scripted one while a script drives it, else the mouse or first touch.
  if (s.pointerActive) {
    pointerHeld_ = s.pointerHeld;
    pointerDown_ = s.pointerDown;
    pointerUp_ = s.pointerUp;
    pointer_ = s.pointer;
  } else {
    // A click that starts and ends between two frames leaves mouseHeld_ false. Adding mouseDown_
    // makes the pointer count as held in the frame of its press.
    pointerHeld_ = mouseHeld_ || mouseDown_;
    pointerDown_ = mouseDown_;
    pointerUp_ = mouseUp_;
    pointer_ = mouse_;
  }

  // Last frame's held buttons are taken, not copied: the set is made again below. The axes keep
  // their entries, since the bindings name the same axes frame after frame; each is written
  // again and a name no binding gives any more goes after the loop.
  const std::set<std::string> before = std::exchange(held_, {});
  down_.clear();
  up_.clear();
  // Only devices with something to say are read (nearly always none).
  reading_.clear();
  for (VirtualInputDevice* d : devices_)
    if (!d->Idle()) reading_.push_back(d);
  const std::vector<AxisBinding>& axisBindings = InputMap::axes();
  // Slot i points at the value in axes_ for binding i, so the loop below writes without a lookup
  // by name. The pointers are taken again once the bindings change. Two bindings of the same name
  // share one value, and the later one's result stands.
  if (axisSlotsVersion_ != InputMap::version() || axisSlots_.size() != axisBindings.size()) {
    axisSlots_.clear();
    for (const AxisBinding& a : axisBindings) axisSlots_.push_back(&axes_[a.name]);
    axisSlotsVersion_ = InputMap::version();
  }
  for (size_t i = 0; i < axisBindings.size(); ++i) {
    const AxisBinding& a = axisBindings[i];
    float v = 0.f;
    // With no key held (as in every headless run) the names need not be looked up.
    if (!keysHeld_.empty()) {
      // One held key per direction is enough, hence the break: two keys for the same side still
      // give 1, and opposite sides cancel to 0.
      for (const auto& k : a.negativeKeys)
        if (keysHeld_.count(KeyName(k))) {
          v -= 1.f;
          break;
        }
      for (const auto& k : a.positiveKeys)
        if (keysHeld_.count(KeyName(k))) {
          v += 1.f;
          break;
        }
    }
    if (a.gamepadAxis != GamepadAxis::None) {
      const float g = GamepadAxisValue(static_cast<int>(a.gamepadAxis));
      v += a.invertGamepad ? -g : g;
    }
    for (VirtualInputDevice* d : reading_) v += d->ReadAxis(a.name);
    if (!s.axes.empty())
      if (auto it = s.axes.find(a.name); it != s.axes.end()) v += it->second;
    // The sources add up before the clamp: a positive key and a stick at 0.6 make 1.6 and read as
    // 1, while a negative key against that stick leaves -0.4.
    v = math::Clamp(v, -1.f, 1.f);
    // Tiny remainders become exactly 0. A NaN would fail the first comparison, so isfinite is
    // needed to turn it into 0 too.
    if (std::fabs(v) < 1e-6f || !std::isfinite(v)) v = 0.f;
    *axisSlots_[i] = v;
  }
  // Every binding's axis was just written: with as many entries as bindings there is no other.
  if (axes_.size() != axisBindings.size()) {
    // The pointers Axis keeps in keptAxes_ lead into axes_, so they have to go before entries are
    // erased.
    ForgetKeptAxes();
    std::erase_if(axes_, [](const auto& entry) {
      for (const AxisBinding& a : InputMap::axes())
        if (a.name == entry.first) return false;
      return true;
    });
  }
  // With nothing held last frame and nothing now that could hold or press a button (nearly every
  // headless frame), every button comes out neither held, down nor up: the sets stay empty.
  const bool anyButtonSource = !before.empty() || !keysHeld_.empty() || !keysDown_.empty() || !padHeld_.empty() ||
                               !padDown_.empty() || !reading_.empty() || !s.held.empty() || !s.pressed.empty();
  if (anyButtonSource) {
    for (const ButtonBinding& b : InputMap::buttons()) {
      bool held = false, down = false;
      if (!keysHeld_.empty() || !keysDown_.empty())
        for (const auto& k : b.keys) {
          held = held || keysHeld_.count(KeyName(k)) > 0;
          down = down || keysDown_.count(KeyName(k)) > 0;
        }
      for (GamepadButton g : b.gamepadButtons) {
        held = held || padHeld_.count(ToSdl(g)) > 0;
        down = down || padDown_.count(ToSdl(g)) > 0;
      }
      for (VirtualInputDevice* d : reading_) {
        held = held || d->ReadButton(b.name);
        down = down || d->ReadButtonDown(b.name);
      }
      held = held || (!s.held.empty() && s.held.count(b.name) > 0);
      down = down || (!s.pressed.empty() && s.pressed.count(b.name) > 0);
      const bool heldBefore = !before.empty() && before.count(b.name) > 0;
      // A source that only says held, such as a scripted hold, gets its press here, in the first
      // frame after one in which the button was not held.
      if (held && !heldBefore) down = true;
      // A press shorter than a frame is down without being held. Putting it in held_ as well makes
      // Button true for this frame, and the next frame finds it in before and reports the release.
      if (held || down) held_.insert(b.name);
      if (down) down_.insert(b.name);
      if (!held && heldBefore) up_.insert(b.name);
    }
  }
  // Idle devices get this call too. It has to follow both the axis and the button loop, so that a
  // device's sample ends only after it has been read.
  for (VirtualInputDevice* d : devices_) d->EndSample();
}

const std::string InputSystem::kNothingTyped;

// Finds the owner's claim or adds one. Expired claims go first because a new owner can be given
// the address of a dead one and would otherwise match its key. The reference holds only until the
// next call, which may add or erase claims.
InputSystem::OverlayClaim& InputSystem::ClaimOf(const std::shared_ptr<const void>& owner) {
  std::erase_if(claims_, [](const OverlayClaim& c) { return c.owner.expired(); });
  for (OverlayClaim& c : claims_)
    if (c.key == owner.get()) return c;
  claims_.push_back({owner, owner.get()});
  return claims_.back();
}

// The claim does not keep its owner alive and stops counting when the owner is gone, so an overlay
// destroyed without releasing its capture does not block input.
void InputSystem::SetOverlayCapture(const std::shared_ptr<const void>& owner, bool capture) {
  if (owner) ClaimOf(owner).capture = capture;
}

bool InputSystem::overlayCaptures() const {
  // Being const, this cannot remove dead claims as ClaimOf does, so it has to skip them.
  for (const OverlayClaim& c : claims_)
    if (c.capture && !c.owner.expired()) return true;
  return false;
}

void InputSystem::SetPointerShield(const std::shared_ptr<const void>& owner, const Rect& area) {
  // An area lacking a positive width or height is replaced by an empty one, which withdraws the
  // shield. PointerShielded can then test the width alone, even for an area given as 10 by 0.
  if (owner) ClaimOf(owner).shield = area.width > 0.f && area.height > 0.f ? area : Rect{};
}

// Only answers the question: the axis and button queries here do not look at shields, so whoever
// handles the pointer has to ask.
bool InputSystem::PointerShielded(const Vector2& p) const {
  for (const OverlayClaim& c : claims_)
    if (c.shield.width > 0.f && !c.owner.expired() && c.shield.Contains(p)) return true;
  return false;
}

float InputSystem::Axis(const std::string& name) const {
  if (overlayCaptures()) return 0.f;
  // The two axes found last are tried first, sparing the map lookup. The value is read through its
  // pointer, so it is this frame's without refreshing the entry.
  for (const KeptAxis& k : keptAxes_)
    if (k.name && *k.name == name) return *k.value;
  auto it = axes_.find(name);
  // A name without a binding reads as 0 and is not kept, so a binding set later is found.
  if (it == axes_.end()) return 0.f;
  keptAxes_[nextKeptAxis_] = {&it->first, &it->second};
  // Switches between the two slots, so the older entry is the next one replaced.
  nextKeptAxis_ ^= 1u;
  return it->second;
}
// Game code asks for its buttons every frame and nearly none is pressed: an empty set answers
// before the overlay claims are walked.
bool InputSystem::Button(const std::string& name) const {
  return !held_.empty() && !overlayCaptures() && held_.count(name) > 0;
}
bool InputSystem::ButtonDown(const std::string& name) const {
  return !down_.empty() && !overlayCaptures() && down_.count(name) > 0;
}
bool InputSystem::ButtonUp(const std::string& name) const {
  return !up_.empty() && !overlayCaptures() && up_.count(name) > 0;
}
// The name asked for goes through KeyName as the event's did, so case does not matter. Scripted
// keys show in KeyDown but not here.
bool InputSystem::Key(const std::string& name) const { return !overlayCaptures() && keysHeld_.count(KeyName(name)) > 0; }
bool InputSystem::KeyDown(const std::string& name) const { return !overlayCaptures() && keysDown_.count(KeyName(name)) > 0; }

float Input::GetAxis(const std::string& name) { return Run::Get<InputSystem>().Axis(name); }
bool Input::GetButton(const std::string& name) { return Run::Get<InputSystem>().Button(name); }
bool Input::GetButtonDown(const std::string& name) { return Run::Get<InputSystem>().ButtonDown(name); }
bool Input::GetButtonUp(const std::string& name) { return Run::Get<InputSystem>().ButtonUp(name); }
bool Input::GetKey(const std::string& key) { return Run::Get<InputSystem>().Key(key); }
bool Input::GetKeyDown(const std::string& key) { return Run::Get<InputSystem>().KeyDown(key); }
bool Input::GetPointerDown() { return Run::Get<InputSystem>().pointerDown(); }
bool Input::GetPointerUp() { return Run::Get<InputSystem>().pointerUp(); }
bool Input::GetPointer() { return Run::Get<InputSystem>().pointerHeld(); }
Vector2 Input::pointerPosition() { return Run::Get<InputSystem>().pointerPosition(); }
// Returns a string of its own, which outlasts the clearing of typed_ in the next BeginFrame.
std::string Input::inputString() { return Run::Get<InputSystem>().typedText(); }
ScriptedInput& Input::scripted() { return Run::Get<InputSystem>().scripted(); }

}  // namespace engine
