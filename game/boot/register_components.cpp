#include "game/boot/register_components.h"

#include "engine/scene/component_registry.h"
#include "game/ads/ads_service.h"
#include "game/ads/attribution_start_up.h"
#include "game/ads/vlm_admob_manager.h"
#include "game/ads/vlm_reporter.h"
#include "game/boot/start_game_manager.h"
#include "game/core/audio_manager.h"
#include "game/core/localization.h"
#include "game/core/msg_manager.h"
#include "game/core/user_data_manager.h"
#include "game/rewards/skin_manager.h"
#include "game/sdk/ad_screen.h"
#include "game/stage/camera_controller.h"
#include "game/stage/dont_go_through_things.h"
#include "game/stage/elements/destory_count_down.h"
#include "game/stage/elements/element_balloon.h"
#include "game/stage/elements/element_fall_chunks.h"
#include "game/stage/elements/element_fan.h"
#include "game/stage/elements/element_lift.h"
#include "game/stage/elements/element_normal_move_chunk.h"
#include "game/stage/elements/element_normal_rotation_chunk.h"
#include "game/stage/elements/element_portal.h"
#include "game/stage/elements/element_spring.h"
#include "game/stage/elements/element_star.h"
#include "game/stage/elements/element_swing.h"
#include "game/stage/elements/element_victory_button.h"
#include "game/stage/input_manager.h"
#include "game/stage/main_ball_controller.h"
#include "game/stage/main_wall_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/collect_star_panel.h"
#include "game/ui/default_button.h"
#include "game/ui/defeat_panel.h"
#include "game/ui/game_hud_panel.h"
#include "game/ui/main_panel.h"
#include "game/ui/pause_panel.h"
#include "game/ui/select_stage_item_new.h"
#include "game/ui/select_stage_panel_new.h"
#include "game/ui/setting_panel.h"
#include "game/ui/skin_item.h"
#include "game/ui/skin_panel.h"
#include "game/ui/spin_panel.h"
#include "game/ui/stage_cover_item.h"
#include "game/ui/stage_covers_panel.h"
#include "game/ui/store_panel.h"
#include "game/ui/text_localization.h"
#include "game/ui/theme_bg_select.h"
#include "game/ui/toturial_panel.h"
#include "game/ui/ui_manager.h"
#include "game/ui/victory_panel.h"

namespace {

// Services answer the automation driver through their own accessor.
template <class T>
void AddService(const char* name) {
  kx::ComponentRegistry::AddWithInstance<T>(name, [] { return T::Instance(); });
}

}  // namespace

void RegisterGameComponents() {
  using kx::ComponentRegistry;
  // Services, one line each.
  AddService<AudioManager>("AudioManager");
  AddService<CameraController>("CameraController");
  AddService<ControllerManager>("ControllerManager");
  AddService<GlobalSingleton>("GlobalSingleton");
  AddService<InputManager>("InputManager");
  AddService<Localization>("Localization");
  AddService<MainBallController>("MainBallController");
  AddService<MainWallController>("MainWallController");
  AddService<MsgManager>("MsgManager");
  AddService<SkinManager>("SkinManager");
  AddService<StageManager>("StageManager");
  AddService<StartGameManager>("StartGameManager");
  AddService<UIManager>("UIManager");
  AddService<UserDataManager>("UserDataManager");
  ComponentRegistry::Add<AttributionStartUp>("AttributionStartUp");
  ComponentRegistry::Add<VLMReporter>("VLMReporter");
  AddService<VLMAdmobManager>("VLMAdmobManager");
  ComponentRegistry::Add<AdsService>("AdsService");
  ComponentRegistry::Add<AdScreen>("AdScreen");
  // Panels.
  ComponentRegistry::Add<CollectStarPanel>("CollectStarPanel");
  ComponentRegistry::Add<DefaultButton>("DefaultButton");
  ComponentRegistry::Add<DefaultToggle>("DefaultToggle");
  ComponentRegistry::Add<DefeatPanel>("DefeatPanel");
  ComponentRegistry::Add<GameHudPanel>("GameHudPanel");
  ComponentRegistry::Add<MainPanel>("MainPanel");
  ComponentRegistry::Add<PausePanel>("PausePanel");
  ComponentRegistry::Add<SelectStageItem_New>("SelectStageItem_New");
  ComponentRegistry::Add<SelectStagePanel_New>("SelectStagePanel_New");
  ComponentRegistry::Add<SettingPanel>("SettingPanel");
  ComponentRegistry::Add<Skin_BallItem>("Skin_BallItem");
  ComponentRegistry::Add<Skin_ButtonItem>("Skin_ButtonItem");
  ComponentRegistry::Add<Skin_TailingItem>("Skin_TailingItem");
  ComponentRegistry::Add<Skin_ThemeItem>("Skin_ThemeItem");
  ComponentRegistry::Add<SkinPanel>("SkinPanel");
  ComponentRegistry::Add<SpinPanel>("SpinPanel");
  ComponentRegistry::Add<StageCoverItem>("StageCoverItem");
  ComponentRegistry::Add<StageCoversPanel>("StageCoversPanel");
  ComponentRegistry::Add<StorePanel>("StorePanel");
  ComponentRegistry::Add<TextLocalization>("TextLocalization");
  ComponentRegistry::Add<ThemeBgSelect>("ThemeBgSelect");
  ComponentRegistry::Add<ToturialPanel>("ToturialPanel");
  ComponentRegistry::Add<VictoryPanel>("VictoryPanel");
  // Stage elements.
  ComponentRegistry::Add<DestoryCountDown>("DestoryCountDown");
  ComponentRegistry::Add<DontGoThroughThings>("DontGoThroughThings");
  ComponentRegistry::Add<Element_Balloon>("Element_Balloon");
  ComponentRegistry::Add<Element_Fan>("Element_Fan");
  ComponentRegistry::Add<Element_Lift>("Element_Lift");
  ComponentRegistry::Add<Element_NormalFallChunk>("Element_NormalFallChunk");
  ComponentRegistry::Add<Element_NormalFloatChunk>("Element_NormalFloatChunk");
  ComponentRegistry::Add<Element_NormalMoveChunk>("Element_NormalMoveChunk");
  ComponentRegistry::Add<Element_NormalRotationChunk>("Element_NormalRotationChunk");
  ComponentRegistry::Add<Element_Portal_Enter>("Element_Portal_Enter");
  ComponentRegistry::Add<Element_Portal_Exit>("Element_Portal_Exit");
  ComponentRegistry::Add<Element_Spring>("Element_Spring");
  ComponentRegistry::Add<Element_Star>("Element_Star");
  ComponentRegistry::Add<Element_Swing>("Element_Swing");
  ComponentRegistry::Add<Element_TriggerFallChunk>("Element_TriggerFallChunk");
  ComponentRegistry::Add<Element_VictoryButton>("Element_VictoryButton");
}
