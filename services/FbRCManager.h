#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// One entry of the list of remote keys to read; `value` is a note for the editor only.
struct RemoteConfigsData {
  std::string key;
  std::string value;
};

// Reads the remote configuration once per run during start-up: waits for the back end, fetches
// and activates the values within a time-out, keeps the text of each listed key and then starts
// the version gate. The first key of the list is the latest app version.
class FbRCManager : public engine::Behaviour {
 public:
  FbRCManager() = default;

  // The first live one.
  static FbRCManager* Instance();

  static constexpr float FIREBASE_WAIT_TIMEOUT = 10.f;
  static constexpr float FETCH_TIMEOUT = 5.f;
  // Remote values are data from outside: anything longer is cut before anyone reads it.
  static constexpr size_t kMaxValueLength = 256;

  bool isRemoteConfigInitialized = false;
  bool isFetching = false;
  bool enableDebugLog = false;
  std::map<std::string, std::string> configValues;
  std::vector<RemoteConfigsData> remoteConfigs;

  bool IsReady() const { return isRemoteConfigInitialized && !isFetching; }
  bool IsInitialized() const { return isRemoteConfigInitialized; }

  void Awake() override;
  void OnDestroy() override;

  engine::Routine WaitForFirebaseAndInitialize();
  void ConnectRemoteConfig();
  void FetchRemoteConfig();
  void ForceFetch() { FetchRemoteConfig(); }
  std::string GetConfigValue(const std::string& key);
  std::string GetFromListKey();
  int GetIntConfigValue(const std::string& key, int defaultValue);
  float GetFloatConfigValue(const std::string& key, float defaultValue);
  bool GetBoolConfigValue(const std::string& key, bool defaultValue);
  std::map<std::string, std::string> GetAllConfigValues() const { return configValues; }
  void UpdateConfigValues();

  // Stops what runs and forgets the values, so the start-up can run again from the beginning.
  void ResetForRetry();

 private:
  engine::Routine InitializeRemoteConfig();
  engine::Routine FetchRemoteConfigCoroutine();
  void LogDebug(const std::string& text) const;
};
