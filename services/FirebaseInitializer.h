#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

class FbRCManager;

// The online start-up: checks the way to the internet, starts the back end (dependency check,
// anonymous sign-in) and hands over to the remote configuration. It is also the game's one door
// for analytics events. It lives for the whole run once the splash has woken it.
class FirebaseInitializer : public engine::Behaviour {
 public:
  FirebaseInitializer() = default;

  // The newest one woken, while it lives.
  static FirebaseInitializer* instance();

  bool enableDebugLog = true;
  engine::Ref<engine::GameObject> noInternetPopup;
  engine::Ref<engine::Button> retryConnectionBtn;
  // The back end's default app and sign-in handles: taken after a good dependency check.
  bool app = false;
  bool auth = false;
  bool isInitialized = false;
  bool isInitializing = false;
  engine::Ref<FbRCManager> remoteConfigManager;
  // Shown when a later step stops the start-up (the back end, the remote configuration or the
  // version gate), so the player is never left on the splash without a way on.
  engine::Ref<engine::GameObject> startupFailedPopup;
  engine::Ref<engine::Button> startupRetryBtn;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RetryInitialization();
  void LogEvent(const std::string& eventName);
  bool IsInitialized() const { return isInitialized; }
  void ShowNoInternetPopup();
  void ShowNoInternetUI();

  // A failure that stops the start-up chain: shows the retry popup (when there is one).
  void ShowStartupFailedPopup();
  // The start-up failure popup's Retry: resets the chain and runs it again from the probe.
  void RetryAfterFailure();
  // Tells the live start-up object, if any, that the chain has stopped.
  static void ReportStartupStopped();

  // Events asked for while the initialization ran, in order.
  const std::vector<std::string>& pendingEvents() const { return pendingEvents_; }

 private:
  engine::Routine CheckInternetAndInitializeFirebase();
  void InitializeFirebase();
  engine::Routine InitializeFirebaseAsync();
  engine::Routine StartFbRCManagerInitialization();
  void LogEventInternal(const std::string& eventName);
  void LogDebug(const std::string& text) const;
  void LogError(const std::string& text) const;

  std::vector<std::string> pendingEvents_;
};
