#include "match/GameManager.h"

engine::Ref<GameManager> GameManager::instance_;

GameManager* GameManager::Instance() { return instance_.get(); }

void GameManager::Awake() { instance_ = this; }
