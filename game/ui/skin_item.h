#pragma once
// The entries of the skin shop: one per skin of the category shown. A click buys, selects or
// deselects the skin; a ball, trailing or goal-button entry also counts down a running trial.

#include <ctime>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "game/core/message.h"
#include "game/core/user_data_manager.h"
#include "game/ui/skin_kinds.h"

/// Ends the trials that have run out, as the shop checks when it builds, once a second while
/// it is open and when a countdown reaches zero: they leave the running lists (so they cannot
/// be put on again for free), and a kind whose skin in use was one of them falls back to the
/// default, which every entry of the kind is told; then the data are saved.
void EndExpiredTrials();

/// What every entry has: the labels, the use mark, and the skin it stands for.
class SkinItem : public kx::Component {
 public:
  void OnFirstTick() override;
  virtual void InitItem(int index) = 0;
  virtual void OnClick() = 0;
  /// Shows the price, the trial's time or the owned state (used or had).
  void SetCoins();

  kx::Handle<kx::Label> LabelCoins;
  kx::Handle<kx::Label> textStatus;
  kx::Handle<kx::Label> textTry;
  kx::Handle<kx::GameObject> useFlag;
  int _id = 0;
  bool isGet = false;
  bool isUsed = false;
  int _price = 0;

 protected:
  /// The category message: the entry is used exactly when it names this entry's id.
  void OnUseFlag(Message& msg);
  void ShowUseFlag();
  virtual bool TrialShown() const { return false; }
  virtual const char* UseFlagMessage() const = 0;
  virtual DelegateMsgHandler UseFlagHandler() = 0;
  void VisitLabels(kx::FieldVisitor& v);
  void VisitState(kx::FieldVisitor& v);
};

/// Ball, trailing and goal-button entries: one behaviour, a kind apart.
class SkinTrialItem : public SkinItem {
 public:
  explicit SkinTrialItem(const SkinKind& kind) : kind_(kind) {}
  void InitItem(int index) override;
  void OnClick() override;
  void OnTick() override;
  void VisitFields(kx::FieldVisitor& v) override;

  bool canTry = false;
  std::time_t time = 0;
  /// `time` as local date-time text, for the driver.
  std::string TimeText() const;
  float deltime = 1;  // the first countdown refresh comes on the first frame

 protected:
  bool TrialShown() const override { return canTry; }
  const char* UseFlagMessage() const override { return kind_.message; }
  const SkinKind& kind() const { return kind_; }
  /// Loads the skin's picture into the icon images.
  virtual void ShowIcon() = 0;
  virtual void VisitIcons(kx::FieldVisitor& v) = 0;

 private:
  void Select(UserDataManager& data);
  void Deselect(UserDataManager& data);
  void Buy(UserDataManager& data);
  void SendUseFlag(int id);
  const SkinKind& kind_;
};

class Skin_BallItem : public SkinTrialItem {
 public:
  Skin_BallItem();
  void OnRefreshBallSkinUseFlagCallBack(Message& msg) { OnUseFlag(msg); }
  kx::Handle<kx::Image> itemIcon;

 protected:
  DelegateMsgHandler UseFlagHandler() override {
    return {this, &Skin_BallItem::OnRefreshBallSkinUseFlagCallBack};
  }
  void ShowIcon() override;
  void VisitIcons(kx::FieldVisitor& v) override { v("itemIcon", itemIcon); }
};

class Skin_TailingItem : public SkinTrialItem {
 public:
  Skin_TailingItem();
  void OnRefreshTrailingUseFlagCallBack(Message& msg) { OnUseFlag(msg); }
  kx::Handle<kx::Image> itemIcon;

 protected:
  DelegateMsgHandler UseFlagHandler() override {
    return {this, &Skin_TailingItem::OnRefreshTrailingUseFlagCallBack};
  }
  void ShowIcon() override;
  void VisitIcons(kx::FieldVisitor& v) override { v("itemIcon", itemIcon); }
};

class Skin_ButtonItem : public SkinTrialItem {
 public:
  Skin_ButtonItem();
  void OnRefreshButtonSkinUseFlagCallBack(Message& msg) { OnUseFlag(msg); }
  kx::Handle<kx::Image> itemIcon_top;
  kx::Handle<kx::Image> itemIcon_botton;

 protected:
  DelegateMsgHandler UseFlagHandler() override {
    return {this, &Skin_ButtonItem::OnRefreshButtonSkinUseFlagCallBack};
  }
  void ShowIcon() override;
  void VisitIcons(kx::FieldVisitor& v) override {
    v("itemIcon_top", itemIcon_top);
    v("itemIcon_botton", itemIcon_botton);
  }
};

/// Themes: no trial; choosing one switches the whole interface behind a transition.
class Skin_ThemeItem : public SkinItem {
 public:
  void InitItem(int index) override;
  void OnClick() override;
  void OnRefreshThemeUseFlagCallBack(Message& msg) { OnUseFlag(msg); }
  void VisitFields(kx::FieldVisitor& v) override;

  kx::Handle<kx::Image> itemIcon;

 protected:
  const char* UseFlagMessage() const override { return "RefreshThemeUseFlag"; }
  DelegateMsgHandler UseFlagHandler() override {
    return {this, &Skin_ThemeItem::OnRefreshThemeUseFlagCallBack};
  }
};
