#include "game/ads/ads_service.h"

#include "engine/app/settings.h"
#include "engine/scene/scene.h"
#include "game/ads/vlm_admob_manager.h"

void AdsService::OnCreate() {
  const kx::Settings* settings = scene().Get<kx::Settings>();
  VLMAdmobManager::Initialize(settings ? settings->Get("ads_app_id") : std::string(), true);
}
