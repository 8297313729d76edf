/*
 * Runs a target-practice round as a chain of coroutines and steers the camera group alongside it.
 * Continue starts AfterContinue, which builds the pool and the player, counts down and then leaves
 * ShootBallsRoutine calling ShootBall; a launch hands its ball to DelayedShot and then to
 * DeactivateBallAfterTime, which returns it to ballPool. Hits arrive separately through the
 * detector's trigger event. Both sides meet in maxBalls, hitCount and the shared isLuckyShotWin
 * flag, which decide when DelayForPopup opens the result and what it shows. The camera code
 * follows the latest launch in `ball` and writes four current values into the target group.
 */
#include "modes/LuckyShot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/camera/TargetGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Run.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/ControlGuidePanel.h"
#include "match/HudUI.h"
#include "data/RuntimeVariables.h"
#include "modes/AIMachineController.h"
#include "modes/FinalPopup.h"
#include "modes/LuckyShotData.h"
#include "modes/LuckyTarget.h"
#include "players/Player.h"
#include "players/PlayerHit.h"
#include "players/PlayerInput.h"
#include "rally/AimMovement.h"
#include "rally/ColliderDetector.h"
#include "rally/ColliderExtensions.h"
#include "rally/GameActions.h"
#include "rally/ShotManager.h"
#include "rally/ShotZoneHighlighter.h"
#include "rally/TennisBall.h"

namespace math = engine::math;
using engine::Vector3;

std::function<void(const std::string&)> LuckyShot::stepHook;

namespace {
// stepHook is static and outlives any one LuckyShot, so it is cleared on a run reset; otherwise a
// listener from the last run would still be called.
const bool g_reset = engine::Run::OnReset([] { LuckyShot::stepHook = nullptr; });

// The camera's distance limits (metres) and the speed that counts as a full-speed flight.
constexpr float kHittingRange = 8.f;
constexpr float kHittingRangeAfterBounce = 5.f;
constexpr float kApproachRange = 10.f;
constexpr float kFullFlightSpeed = 15.f;
// Shares of the defaults the state transitions move to, and their times.
constexpr float kApproachPlayerWeightShare = 0.8f;
constexpr float kHittingBallWeightShare = 1.2f;
constexpr float kHittingBallRadiusShare = 0.8f;
constexpr float kFlyingRadiusGrowth = 0.5f;
constexpr float kHitBallWeightShare = 0.5f;
constexpr float kDefaultSeconds = 0.7f;
constexpr float kApproachSeconds = 0.4f;
constexpr float kHittingSeconds = 0.3f;
constexpr float kFlyingSeconds = 0.5f;
constexpr float kHitHoldSeconds = 0.7f;
constexpr float kHitReleaseSeconds = 1.f;
// The random target point when there is no player: kept 1 m inside the area, 100 tries.
constexpr float kEdgeOffset = 1.f;
constexpr int kRandomPointAttempts = 100;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->set_text(value);
}
}  // namespace

void LuckyShot::Report(const std::string& step) const {
  (void)g_reset;
  if (stepHook) stepHook(step);
}

// ---- Life ----

void LuckyShot::OnEnable() {
  // The id is kept because OnDisable removes the listener by it; without that, enabling again
  // would add a second call to OnBallHit and one hit would count twice.
  if (ColliderDetector* detector = colliderDetect.get())
    hitListener_ = detector->onTriggerEnter.AddFunction([this](engine::Collider* c) { OnBallHit(c); }, this);
  cameraWeightForBall = defaultCameraWeightForBall;
  cameraRadiusForBall = defaultCameraRadiusForBall;
  playerCameraWeight = defaultPlayerCameraWeight;
  playerCameraRadius = defaultPlayerCameraRadius;
}

void LuckyShot::OnDisable() {
  if (ColliderDetector* detector = colliderDetect.get()) detector->onTriggerEnter.RemoveById(hitListener_);
  hitListener_ = 0;
}

void LuckyShot::Start() {
  if (ControlGuidePanel* guide = controlGuidePanel.get()) guide->gameObject()->SetActive(true);
  if (engine::Button* button = continueBtn.get()) button->onClick.AddListener([this] { ButtonListenerForContinue(); });
}

void LuckyShot::Update() {
  UpdateDynamicCamera();
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // The condition stays true on every frame after the winning hit, so popupScheduledByWin_ limits
  // this to one popup routine.
  if (!popupScheduledByWin_ && hitCount >= kHitsToWin && vars && vars->isLuckyShotWin) {
    popupScheduledByWin_ = true;
    StartCoroutine(DelayForPopup());
  }
}

// ---- The start of the round ----

void LuckyShot::ButtonListenerForContinue() {
  if (ControlGuidePanel* guide = controlGuidePanel.get()) {
    // Both the guide's own Continue and this one sit on the button; only the first press counts.
    if (!guide->gameObject()->activeSelf()) return;
    guide->gameObject()->SetActive(false);
  }
  StartCoroutine(AfterContinue());
}

// Sets the round up in order, with the player made before the camera group and the aim need it.
// From Continue to the first launch attempt takes about 1 + 3 × 1 + 0.5 + 0.5 = 5 s, and the first
// ball shows 1.5 s after that.
engine::Routine LuckyShot::AfterContinue() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  // A win left over from an earlier round must not colour this one's result.
  if (vars) vars->isLuckyShotWin = false;
  SetText(ballCountUI, std::to_string(maxBalls));
  InitializeBallPool();
  if (vars) vars->InstantiateHUD();
  // The round's shots are the match's shot types: say which are missing.
  if (ShotManager* shots = shotManager.get()) shots->HasMatchShotTypes();
  InitializePlayer();
  if (!player) co_return;
  if (engine::TargetGroup* group = targetGroup.get())
    if (player->cameraTarget) group->AddMember(player->cameraTarget.get(), playerCameraWeight, playerCameraRadius);
  if (HudUI* hud = HudUI::Current()) hud->SetTargetCameraToJoyStick(UICamera.get());
  if (ShotZoneHighlighter* area = targetArea.get()) area->ServiceAreaToSet(ShotZoneHighlighter::kRallyZone);
  Report("set-up");
  co_await engine::Wait(kSetupWait);
  co_await CountdownRoutine();
  InitializeShot();
  // As long as the 0.5 s passed to AimAt in InitializeShot, so the first aim has its time before
  // ShootBall aims again.
  co_await engine::Wait(kAimWait);
  isTargetReady = true;
  StartCoroutine(ShootBallsRoutine());
}

void LuckyShot::InitializeBallPool() {
  // Leaving here keeps isInitialized false, and ShootBall then launches nothing.
  if (!shotManager) {
    engine::Log::Error("ShotManager reference is missing!");
    return;
  }
  // Balls are made once, kept inactive and reused. A launched ball is away for 1.5 + 2 + 5 = 8.5
  // s, so with launches 3 s apart at most three are out together and the default pool of five does
  // not run dry.
  for (int i = 0; i < poolSize && ballPrefab; ++i) {
    engine::GameObject* made = engine::Instantiate(*ballPrefab, ballParent.get());
    TennisBall* pooled = made ? made->GetComponent<TennisBall>() : nullptr;
    if (!pooled) {
      engine::Log::Error("The ball template has no TennisBall; the pool is short of a ball.");
      if (made) engine::Destroy(made);
      continue;
    }
    made->SetActive(false);
    ballPool.emplace_back(pooled);
  }
  isInitialized = true;
}

// Success is told only through `player`: it stays null on failure, and AfterContinue then ends
// before the countdown.
void LuckyShot::InitializePlayer() {
  if (!playerPrefab) {
    engine::Log::Error("Player prefab is not assigned!");
    return;
  }
  engine::GameObject* made = engine::Instantiate(*playerPrefab);
  player = made ? made->GetComponent<Player>() : nullptr;
  if (!player) {
    engine::Log::Error("The player template has no Player.");
    if (made) engine::Destroy(made);
    return;
  }
  if (PlayerHit* hitter = player->hitting.get(); hitter && luckyShotData) {
    const serviceData& stance = luckyShotData->serviceInfo.playerData;
    hitter->transform()->SetPositionAndRotation(stance.position, stance.rotation);
  }
  GameActions::PlayerInstantiate();
  player->SetLocomotionState();
  if (PlayerInput* input = player->playerInput.get()) input->EnableInput();
}

// Lasts 3 × 1 s plus 0.5 s of GO!, and sets isMatchStarted as GO! appears. AfterContinue awaits
// it, so no ball is launched before it is through.
engine::Routine LuckyShot::CountdownRoutine() {
  engine::Text* text = countDownUI.get();
  if (!text) {
    engine::Log::Error("CountDownUI is not assigned!");
    co_return;
  }
  text->gameObject()->SetActive(true);
  for (int n = 3; n >= 1; --n) {
    SetText(countDownUI, std::to_string(n));
    Report(std::to_string(n));
    co_await engine::Wait(kCountdownStep);
  }
  SetText(countDownUI, "GO!");
  Report("GO!");
  if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->isMatchStarted = true;
  co_await engine::Wait(kAfterGo);
  if (engine::Text* still = countDownUI.get()) still->gameObject()->SetActive(false);
}

void LuckyShot::InitializeShot() {
  if (!luckyShotData || !luckyShotData->ballMachineShot) {
    engine::Log::Error("LuckyShotData or ballMachineShot is not assigned!");
    return;
  }
  BallMachineShot& shot = *luckyShotData->ballMachineShot;
  AIMachineController* machine = machineController.get();
  // The start point is fixed here for the whole round; the UpdateShot call in ShootBall renews
  // only the target point.
  shot.StartPosition = machine ? machine->GetBallStartPosition() : Vector3(0);
  shot.TargetPosition = GetTargetPositionInFrontOfPlayer();
  if (!machine) return;
  if (engine::Transform* marker = machine->aimPointTransform.get()) marker->gameObject()->SetActive(true);
  machine->AimAt(shot.TargetPosition, true, kAimSeconds);
}

// Adds 2 times the x and z of the character's facing to its position, clamps the result to the
// court's bounds and takes the height from the court, or 0 without one. At z = 11 facing +z the
// point is z = 13; with a court centred on 0 and a half-length of 12 it becomes z = 12.
Vector3 LuckyShot::GetTargetPositionInFrontOfPlayer() {
  ShotZoneHighlighter* area = targetArea.get();
  engine::Collider* court = area ? area->courtCollider.get() : nullptr;
  PlayerHit* hitter = player ? player->hitting.get() : nullptr;
  if (!hitter) {
    engine::Log::Warning("Player reference is null when getting target position!");
    return ColliderExtensions::GenerateRandomTargetPosition(court, /*edgeOffset=*/kEdgeOffset,
                                                            /*maxAttempts=*/kRandomPointAttempts);
  }
  const Vector3 p = hitter->transform()->position();
  const Vector3 f = hitter->transform()->forward();
  float x = p.x + kTargetAhead * f.x;
  float z = p.z + kTargetAhead * f.z;
  const float y = court ? court->transform()->position().y : 0.f;
  if (court) {
    const engine::Bounds b = court->bounds();
    x = std::clamp(x, b.center.x - b.extents.x, b.center.x + b.extents.x);
    z = std::clamp(z, b.center.z - b.extents.z, b.center.z + b.extents.z);
  }
  return {x, y, z};
}

// Called at each launch because the player may have moved since the last one. If targetArea is
// missing, the earlier target point stays in the shot.
void LuckyShot::UpdateShot() {
  if (!targetArea || !luckyShotData || !luckyShotData->ballMachineShot) {
    engine::Log::Error("Missing required references for updating shot!");
    return;
  }
  luckyShotData->ballMachineShot->TargetPosition = GetTargetPositionInFrontOfPlayer();
}

// ---- Launches ----

engine::Routine LuckyShot::ShootBallsRoutine() {
  // Has no end of its own. With the default interval the five attempts fall at 0, 3, 6, 9 and 12
  // s; once the round is over, ShootBall launches nothing and only asks for the popup.
  while (true) {
    ShootBall();
    co_await engine::Wait(shootInterval);
  }
}

void LuckyShot::ShootBall() {
  const bool over = maxBalls <= 0 || hitCount >= kHitsToWin;
  if (!isInitialized || ballPool.empty() || over) {
    engine::Log::Warning("Ball pool not initialized or empty!");
    // Only the end of the round leads to the popup: a pool that is short for a moment just
    // skips this attempt.
    if (over) StartCoroutine(DelayForPopup());
    return;
  }
  if (!isTargetReady) {
    engine::Log::Info("Target not ready yet, delaying shot");
    return;
  }
  UpdateShot();
  if (!luckyShotData || !luckyShotData->ballMachineShot) return;
  const BallMachineShot& shot = *luckyShotData->ballMachineShot;

  // The ball is out of the pool until DeactivateBallAfterTime puts it back. `ball` already points
  // at it, although it stays hidden for another 1.5 s.
  ball = ballPool.front();
  ballPool.pop_front();
  TennisBall* b = ball.get();
  if (!b) return;
  b->transform()->set_position(shot.StartPosition);
  b->ResetProperties();

  if (ShotManager* shots = shotManager.get()) shots->currentBall = b;
  if (Player* p = player.get()) p->SetCloneBall(b);
  if (ColliderDetector* detector = colliderDetect.get())
    if (auto* target = detector->gameObject()->GetComponent<LuckyTarget>()) target->currentBall = b;

  if (useDynamicCameraWeights) StartCoroutine(TransitionToDefaultCamera(kLaunchCameraSeconds));
  // The member starts with the current values and keeps them while the ball is hidden, since
  // ApplyCameraWeights matches a ball only when it is active.
  if (engine::TargetGroup* group = targetGroup.get()) group->AddMember(b->transform(), cameraWeightForBall, cameraRadiusForBall);
  isBallInPlay = true;

  if (AIMachineController* machine = machineController.get()) machine->AimAt(shot.TargetPosition, true, kAimSeconds);
  ++attempts_;
  Report(fmt::format("attempt {}", attempts_));
  StartCoroutine(DelayedShot(ball));
}

// The Ref is passed by value on to DeactivateBallAfterTime, because `ball` already names a later
// launch by the time this one is put away: 8.5 s after its launch, against an interval of 3 s.
engine::Routine LuckyShot::DelayedShot(engine::Ref<TennisBall> shotBall) {
  co_await engine::Wait(kRevealDelay);
  TennisBall* b = shotBall.get();
  if (!b || !luckyShotData || !luckyShotData->ballMachineShot) co_return;
  const BallMachineShot& shot = *luckyShotData->ballMachineShot;
  b->gameObject()->SetActive(true);
  if (Player* p = player.get())
    if (AimMovement* aim = p->aim.get()) aim->StartAiming();
  ShotManager* shots = shotManager.get();
  const ShotType type = shots && luckyShotData->useRandomShotTypes ? shots->GetRandomShotType() : shot.ShotType;
  if (shots) shots->ExecuteShot(b, type, shot.StartPosition, shot.TargetPosition, shot.PowerFactor, shot.SpinFactor, nullptr);
  GameActions::InvokeTargetPositionForPlayer(shot.TargetPosition);
  // Counted at the flight, not at the launch attempt. shootInterval therefore has to stay longer
  // than the 1.5 s reveal delay: at 1 s, a sixth attempt would come at 5 s, before the fifth
  // flight at 5.5 s, and could still take a ball if the pool had one.
  --maxBalls;
  SetText(ballCountUI, std::to_string(maxBalls));
  ++flights_;
  Report(fmt::format("flight {}", flights_));
  // The last ball is in the air now. The popup waits 3.5 s, and a third hit within that time still
  // sets the win flag, so the window then shows a win.
  if (maxBalls <= 0 && hitCount < kHitsToWin) {
    if (RuntimeVariables* vars = RuntimeVariables::Instance()) vars->isMatchStarted = false;
    StartCoroutine(DelayForPopup());
  }
  GameActions::InvokeOpponentHitBall();
  StartCoroutine(DeactivateBallAfterTime(shotBall, kBallBackAfterCleanUp));
}

// Works in two steps: 2 s after the flight began RemoveTarget tidies the camera group, and `delay`
// later the ball is hidden and goes to the back of the pool. A ball that is gone by then is not
// returned.
engine::Routine LuckyShot::DeactivateBallAfterTime(engine::Ref<TennisBall> shotBall, float delay) {
  co_await engine::Wait(kCleanUpAfterFlight);
  RemoveTarget();
  co_await engine::Wait(delay);
  if (TennisBall* b = shotBall.get()) {
    b->gameObject()->SetActive(false);
    ballPool.push_back(shotBall);
  }
}

// May run several times for one round: from the last flight, from Update after a win and from
// ShootBall once the round is over. `first` keeps the popup step from being reported again when
// the window is already up.
engine::Routine LuckyShot::DelayForPopup() {
  RuntimeVariables* vars = RuntimeVariables::Instance();
  if (vars) vars->EnableDisableUI(false);
  co_await engine::Wait(kPopupDelay);
  if (maxBalls > 0 && hitCount < kHitsToWin) co_return;
  if (FinalPopup* popup = finalPopup.get()) {
    const bool first = !popup->gameObject()->activeSelf();
    popup->gameObject()->SetActive(true);
    // Has to follow SetActive, because FinalPopup::OnEnable writes the headline that is read here.
    if (first) Report(fmt::format("popup: {}", popup->statusTxt ? popup->statusTxt->text() : std::string()));
  }
  if (Player* p = player.get())
    if (PlayerInput* input = p->playerInput.get()) input->DisableInput();
}

// ---- Hits ----

void LuckyShot::OnBallHit(engine::Collider* collider) {
  // Judged on the ball that touched the target (the latest launch may be another, still hidden).
  if (!LuckyTarget::BreaksTarget(LuckyTarget::BallOf(collider, ball.get()))) return;
  // A hit beyond the tick marks is not counted, so tickImgs needs at least three entries for a win
  // to be possible. An unset entry still counts; it just shows nothing.
  if (hitCount >= static_cast<int>(tickImgs.size())) return;
  if (engine::GameObject* tick = tickImgs[static_cast<size_t>(hitCount)].get()) tick->SetActive(true);
  ++hitCount;
  SetText(pointCountUI, fmt::format("{} pts", hitCount));
  Report(fmt::format("hit {}", hitCount));
  if (hitCount >= kHitsToWin) {
    if (RuntimeVariables* vars = RuntimeVariables::Instance()) {
      vars->isMatchStarted = false;
      vars->isLuckyShotWin = true;
    }
  }
  if (useDynamicCameraWeights) StartCoroutine(CameraReactionToHit());
}

// ---- The camera ----

void LuckyShot::UpdateDynamicCamera() {
  if (!useDynamicCameraWeights || !isBallInPlay) return;
  TennisBall* b = ball.get();
  if (!b || !b->gameObject()->activeInHierarchy()) return;
  PlayerHit* hitter = player ? player->hitting.get() : nullptr;
  if (!hitter) return;
  // The player's moving character, not the root that stays where it was made.
  distanceToPlayer = math::Distance(b->transform()->position(), hitter->transform()->position());
  const CameraFocusState s = DetermineCameraState();
  // A transition starts only on a change of state; otherwise a new one would start on each frame.
  if (s == currentCameraState) return;
  currentCameraState = s;
  StartTransitionFor(s);
}

// Before the first bounce a ball nearer than 8 m already means PlayerHitting, and BallApproaching
// does not occur. After it, 4 m gives PlayerHitting, 7 m BallApproaching and 12 m BallFlying. The
// distance is the stored distanceToPlayer, so UpdateDynamicCamera has to refresh that first.
LuckyShot::CameraFocusState LuckyShot::DetermineCameraState() const {
  const TennisBall* b = ball.get();
  if (!b || !b->gameObject()->activeInHierarchy()) return CameraFocusState::Default;
  const float d = distanceToPlayer;
  if (b->numberCourtBounces == 0) {
    if (d < kHittingRange) return CameraFocusState::PlayerHitting;
    return b->isMoving ? CameraFocusState::BallFlying : CameraFocusState::Default;
  }
  if (d < kHittingRangeAfterBounce) return CameraFocusState::PlayerHitting;
  if (d < kApproachRange) return CameraFocusState::BallApproaching;
  return CameraFocusState::BallFlying;
}

void LuckyShot::StartTransitionFor(CameraFocusState state) {
  switch (state) {
    case CameraFocusState::Default:
      StartCoroutine(TransitionToDefaultCamera(kDefaultSeconds));
      break;
    case CameraFocusState::BallApproaching:
      StartCoroutine(TransitionCameraWeights(focusOnBallWeight, ballApproachingPlayerRadius,
                                             kApproachPlayerWeightShare * defaultPlayerCameraWeight,
                                             defaultPlayerCameraRadius, kApproachSeconds));
      break;
    // With the defaults the ball goes to weight 0.36 and radius 1.6, the player to weight 1.5 and
    // radius 7.
    case CameraFocusState::PlayerHitting:
      StartCoroutine(TransitionCameraWeights(kHittingBallWeightShare * defaultCameraWeightForBall,
                                             kHittingBallRadiusShare * defaultCameraRadiusForBall, focusOnPlayerWeight,
                                             playerHitRadius, kHittingSeconds));
      break;
    case CameraFocusState::BallFlying: {
      const TennisBall* b = ball.get();
      // The speed is sampled once, on entering the state. At 7.5, half of full speed, t is 0.5:
      // the ball's weight goes to 0.3 + 0.3 × 0.5 = 0.45 and its radius to 2 × 1.25 = 2.5. Above
      // 15 neither grows further.
      const float t = math::Clamp01((b ? b->CurrentSpeed() : 0.f) / kFullFlightSpeed);
      StartCoroutine(TransitionCameraWeights(
          defaultCameraWeightForBall + (focusOnBallWeight - defaultCameraWeightForBall) * t,
          defaultCameraRadiusForBall * (1.f + kFlyingRadiusGrowth * t), defaultPlayerCameraWeight,
          defaultPlayerCameraRadius, kFlyingSeconds));
      break;
    }
  }
}

engine::Routine LuckyShot::TransitionCameraWeights(float newBallWeight, float newBallRadius, float newPlayerWeight,
                                                   float newPlayerRadius, float transitionTime) {
  const float startTime = engine::Time::time();
  const float endTime = startTime + transitionTime;
  const float b0 = cameraWeightForBall, r0 = cameraRadiusForBall, p0 = playerCameraWeight, q0 = playerCameraRadius;
  while (true) {
    const float now = engine::Time::time();
    // Tested before the division below, so a transition time of 0 sets the targets at once. This
    // branch also writes the exact targets, where the blend could stop just short of them.
    if (now >= endTime) {
      cameraWeightForBall = newBallWeight;
      cameraRadiusForBall = newBallRadius;
      playerCameraWeight = newPlayerWeight;
      playerCameraRadius = newPlayerRadius;
      ApplyCameraWeights();
      co_return;
    }
    const float t = math::Clamp01((now - startTime) / transitionTime);
    cameraWeightForBall = b0 + (newBallWeight - b0) * t;
    cameraRadiusForBall = r0 + (newBallRadius - r0) * t;
    playerCameraWeight = p0 + (newPlayerWeight - p0) * t;
    playerCameraRadius = q0 + (newPlayerRadius - q0) * t;
    ApplyCameraWeights();
    co_await engine::NextFrame();
  }
}

engine::Routine LuckyShot::TransitionToDefaultCamera(float transitionTime) {
  co_await TransitionCameraWeights(defaultCameraWeightForBall, defaultCameraRadiusForBall, defaultPlayerCameraWeight,
                                   defaultPlayerCameraRadius, transitionTime);
}

void LuckyShot::SetCameraWeights(float ballWeight, float ballRadius, float playerWeight, float playerRadius) {
  cameraWeightForBall = ballWeight;
  cameraRadiusForBall = ballRadius;
  playerCameraWeight = playerWeight;
  playerCameraRadius = playerRadius;
  ApplyCameraWeights();
}

// Members are matched by their transform, so the fixed member and the balls of earlier launches
// keep the values they have.
void LuckyShot::ApplyCameraWeights() {
  engine::TargetGroup* group = targetGroup.get();
  if (!group) return;
  const engine::Transform* cameraTarget = player ? player->cameraTarget.get() : nullptr;
  const TennisBall* b = ball.get();
  const engine::Transform* ballTransform = b && b->gameObject()->activeInHierarchy() ? b->transform() : nullptr;
  for (auto& member : group->m_Targets) {
    const engine::Transform* t = member.target.get();
    if (!t) continue;
    if (cameraTarget && t == cameraTarget) {
      member.weight = playerCameraWeight;
      member.radius = playerCameraRadius;
    } else if (ballTransform && t == ballTransform) {
      member.weight = cameraWeightForBall;
      member.radius = cameraRadiusForBall;
    }
  }
}

void LuckyShot::RemoveTarget() {
  if (engine::TargetGroup* group = targetGroup.get()) {
    const engine::Transform* cameraTarget = player ? player->cameraTarget.get() : nullptr;
    auto& members = group->m_Targets;
    // Runs backwards because erase shifts the later members down; going forwards, the one after an
    // erased member would be skipped. Members whose target is gone are erased too.
    for (int i = static_cast<int>(members.size()) - 1; i >= 0; --i) {
      const engine::Transform* t = members[static_cast<size_t>(i)].target.get();
      const bool fixed = t && t->gameObject()->name() == kFixedMemberName;
      const bool own = t && cameraTarget && t == cameraTarget;
      if (!fixed && !own) members.erase(members.begin() + i);
    }
  }
  isBallInPlay = false;
}

// Jumps straight to weight 0.15 and radius 2 for the ball and 1.5 and 7 for the player, holds that
// for 0.7 s, then eases back to the defaults over 1 s.
engine::Routine LuckyShot::CameraReactionToHit() {
  cameraWeightForBall = kHitBallWeightShare * defaultCameraWeightForBall;
  cameraRadiusForBall = defaultCameraRadiusForBall;
  playerCameraWeight = focusOnPlayerWeight;
  playerCameraRadius = playerHitRadius;
  ApplyCameraWeights();
  co_await engine::Wait(kHitHoldSeconds);
  StartCoroutine(TransitionToDefaultCamera(kHitReleaseSeconds));
}
