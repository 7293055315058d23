#include "game/ui/skin_panel.h"

#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"
#include "game/core/audio_manager.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/rewards/skin_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/default_button.h"
#include "game/ui/main_panel.h"
#include "game/ui/panel_buttons.h"
#include "game/ui/skin_item.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

namespace {

const char* const kCategoryNames[] = {"Ball", "Trailing", "Button", "Theme"};

}  // namespace

void SkinPanel::OnCreate() {
  currentCategory = ESkinCategory::Ball;
  itemList.clear();
  CreateItems();
  const UserDataManager* data = UserDataManager::Instance();
  currentCoinInt = data ? data->userCoins : 0;
  if (kx::Label* label = LabelCoins.get()) label->text = std::to_string(currentCoinInt);
  MsgManager::Listen(this, "RefreshUserCoins", &SkinPanel::OnMessage);
  // The shop is built from the theme's template: a new theme builds a new shop.
  if (UIManager* ui = UIManager::Instance()) {
    ui->onThemeChanged.Subscribe(*this, [ui] {
      ui->Close<SkinPanel>();
      if (SkinPanel* shop = ui->Open<SkinPanel>()) shop->SetToggleDefault(3);
    });
  }
}

void SkinPanel::OnTick() {
  trialCheck_ += time().deltaTime;
  if (trialCheck_ >= 1) {
    trialCheck_ = 0;
    EndExpiredTrials();
  }
  if (BackKeyOnTop()) OnClickReturn();
}

void SkinPanel::OnMessage(Message& msg) {
  if (const std::optional<int> coins = CoinsOf(msg)) SetCoins(*coins);
}

void SkinPanel::SetCoins(int number) {
  counter_.SetCoins(*this, currentCoinInt, LabelCoins, number);
}

void SkinPanel::SetToggleDefault(int id) {
  if (id < 0 || id >= static_cast<int>(toggles.size())) return;
  if (kx::Toggle* toggle = toggles[static_cast<std::size_t>(id)].get()) {
    // Set by the shop, not pressed: no press feedback.
    DefaultToggle* feedback = toggle->gameObject().GetComponent<DefaultToggle>();
    if (feedback) feedback->Active = false;
    toggle->SetIsOn(true);
    if (feedback) feedback->Active = true;
  }
  currentCategory = static_cast<ESkinCategory>(id);
}

void SkinPanel::OnToggleChanged() {
  const ESkinCategory old = currentCategory;
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    if (toggles[i] && toggles[i]->isOn) currentCategory = static_cast<ESkinCategory>(i);
  }
  if (currentCategory == old) return;
  kx::log::Info(std::string("current = ") + kCategoryNames[static_cast<int>(currentCategory)]);
  CreateItems();
}

void SkinPanel::DestoryCurrentList() {
  for (const kx::Handle<kx::GameObject>& item : itemList) {
    if (kx::GameObject* o = item.get()) scene().Destroy(*o);
  }
  itemList.clear();
}

void SkinPanel::CreateItems() {
  DestoryCurrentList();
  EndExpiredTrials();  // no entry counts down a trial that ran out while the shop was closed
  kx::Resources* resources = scene().Get<kx::Resources>();
  const StageManager* stages = StageManager::Instance();
  const SkinManager* skins = SkinManager::Instance();
  kx::ScrollRect* scroll = scrollView.get();
  kx::RectTransform* content = scroll ? scroll->content.get() : nullptr;
  if (!resources || !stages || !skins || !content) return;
  const MainConfig& counts = stages->mainConfig;
  int first = 1;
  int last = 0;
  const std::string* path = &ballItem;
  switch (currentCategory) {
    case ESkinCategory::Ball:
      last = counts.maxBallSkin;
      break;
    case ESkinCategory::Trailing:
      last = counts.maxTrailing;
      path = &trailingItem;
      break;
    case ESkinCategory::Button:
      last = counts.maxButtonSkin;
      path = &buttonItem;
      break;
    case ESkinCategory::Theme:
      first = 0;
      last = static_cast<int>(skins->config.themePrices.size()) - 1;
      path = &themeItem;
      break;
  }
  const std::shared_ptr<const kx::Template> entry = resources->LoadTemplate(*path);
  if (!entry) return;
  for (int id = first; id <= last; ++id) {
    kx::GameObject* item = kx::Instantiate(scene(), *entry, &content->transform());
    item->SetName(entry->name() + "_" + std::to_string(id));  // one path per entry
    if (SkinItem* skin = item->GetComponent<SkinItem>()) skin->InitItem(id);
    itemList.push_back(item);
  }
  scroll->SetVerticalNormalizedPosition(1);
}

void SkinPanel::OnClickReturn() {
  UIManager* ui = UIManager::Instance();
  if (!ui || ui->LockUI(0.4f)) return;
  PlayButtonClick();
  ui->CloseUI<SkinPanel>();
  if (!ui->IsOpened<VictoryPanel>()) ui->OpenUI<MainPanel>();
}

void SkinPanel::VisitFields(kx::FieldVisitor& v) {
  v("LabelCoins", LabelCoins);
  v("notice", notice);
  int category = static_cast<int>(currentCategory);
  v("currentCategory", category);
  if (category >= 0 && category <= static_cast<int>(ESkinCategory::Theme)) {
    currentCategory = static_cast<ESkinCategory>(category);
  }
  v("toggles", toggles);
  v("ballItem", ballItem);
  v("trailingItem", trailingItem);
  v("buttonItem", buttonItem);
  v("themeItem", themeItem);
  v("scrollView", scrollView);
  v("itemList", itemList);
  v("currentCoinInt", currentCoinInt);
  v.Op("SetToggleDefault", this, &SkinPanel::SetToggleDefault);
  v.Op("OnToggleChanged", this, &SkinPanel::OnToggleChanged);
  v.Op("OnClickReturn", this, &SkinPanel::OnClickReturn);
  v.Op("SetCoins", this, &SkinPanel::SetCoins);
}
