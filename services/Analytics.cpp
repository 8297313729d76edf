/*
 * Forwards events to the online start-up object, looked up afresh on each call so that no pointer
 * is kept.
 */
#include "services/Analytics.h"

#include "engine/core/Log.h"
#include "services/FirebaseInitializer.h"

void Analytics::LogEvent(const std::string& eventName) {
  if (FirebaseInitializer* online = FirebaseInitializer::instance()) {
    online->LogEvent(eventName);
    return;
  }
  engine::Log::Warning("No analytics in this run; the event '" + eventName + "' is dropped.");
}
