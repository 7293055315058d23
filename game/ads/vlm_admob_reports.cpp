// The ad service's usage reports: every request, load, show and SDK event leaves one row of
// table "velmorasdk_ads" in the debug log (admob_report_rows.h composes it), and the offer
// sources the ad messages and the funnel rows carry.

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/time/wall_clock.h"
#include "game/ads/vlm_admob_manager.h"

std::int64_t VLMAdmobManager::GetTimeStamp(bool bSecondsflag) {
  const kx::Scene* scene = kx::Scene::Current();
  const kx::WallClock* clock = scene ? scene->Get<kx::WallClock>() : nullptr;
  const kx::WallClock device;
  const std::int64_t ms = (clock ? clock : &device)->NowMilliseconds();
  if (!bSecondsflag) return ms;
  // Half a second rounds to the even second, as the rounding mode does by default.
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(ms) / 1000));
}

void VLMAdmobManager::ReportAdmobAd(const std::string& adapterName, int sceneCode, int action,
                                    bool commercial, int failure, bool remove_ads) {
  ReportAdmobAdData(adapterName, sceneCode, action, AdSourceOf(adapterName), commercial, failure,
                    remove_ads);
}

void VLMAdmobManager::ReportAdmobAdData(const std::string& adapterName, int sceneCode, int action,
                                        int ad_source, bool commercial, int failure,
                                        bool remove_ads) {
  // The times as they stand: the operation that reports records its own call afterwards.
  const AdReserves reserves = ReservesOf(sceneCode, action, GetTimeStamp(true), times);
  ReportTrellDictionaryData(
      "velmorasdk_ads", AdmobAdFields(GetTimeStamp(true), adapterName, sceneCode, action, ad_source,
                                      commercial, failure, remove_ads, reserves));
}

void VLMAdmobManager::ReportTrellDictionaryData(const std::string& tableName,
                                                const ReportFields& fields) {
  const std::string data = JoinReportFields(fields);
  kx::log::Info("VLMReportData   tableName:" + tableName + "     data:" + data);
  ReportData(tableName, data);
}

void VLMAdmobManager::ReportAdShowChance(int sceneCode) {
  ReportAdmobAd("", sceneCode, 102, true, 0, false);
}

void VLMAdmobManager::ReportRewardVideoBtnAvailable(bool available) {
  ReportAdmobAd("", kReportSceneVideo, available ? 11 : 6, true, 0, false);
}

int VLMAdmobManager::GetOfferSource(const std::string& adapterName) {
  return OfferSourceOf(adapterName);
}

int VLMAdmobManager::GetVedioOfferSource() {
  return rewardBasedVideo ? OfferSourceOf(rewardBasedVideo->MediationAdapterClassName()) : 0;
}

int VLMAdmobManager::GetInterstitialOfferSource() {
  return admobInterstitialAd ? OfferSourceOf(admobInterstitialAd->MediationAdapterClassName()) : 0;
}
