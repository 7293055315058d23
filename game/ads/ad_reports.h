#pragma once
// The usage reports of the ad service. The ad service calls them at every step of an ad's
// life; whoever reports usage provides an implementation as a scene service (`Scene::Provide`).
// Until one is provided the ad service reports nothing and every offer source is 0.

#include <string>

class AdReports {
 public:
  virtual ~AdReports() = default;
  virtual void ReportAdmobAd(const std::string& adapterName, int scene, int action, bool commercial,
                             int failure, bool remove_ads) = 0;
  virtual void ReportAdShowChance(int scene) = 0;
  /// The ad network code of a mediation adapter's class name.
  virtual int GetOfferSource(const std::string& adapterName) = 0;
};
