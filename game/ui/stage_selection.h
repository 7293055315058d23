#pragma once
// What the chapter screen and the stage list share: their item lists, the scroll offset, the
// banners on the top canvases and the still pictures of stages.

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/scroll_rect.h"

/// An instance of the item template at `prefab` in the list's content; none (logged) when
/// the template cannot be loaded or the list has no content.
kx::GameObject* AddListItem(const std::string& prefab, kx::ScrollRect* list);

/// Puts the list's content at local position (0, y, 0) and stops it coasting.
void ScrollContentTo(kx::ScrollRect* list, float y);

/// Moves a screen's three banners to the top canvases: the top bars for the height- and the
/// width-matched canvas, and the bottom bar for the height-matched one.
void SetBanners(kx::GameObject* heightTop, kx::GameObject* widthTop, kx::GameObject* heightBottom);
/// Banners live on the top canvases, outside their screen, which destroys them itself.
void DestroyBanners(kx::GameObject* heightTop, kx::GameObject* widthTop,
                    kx::GameObject* heightBottom);

/// A still picture of stage `stageNum` under `levelRoot`: an instance of its template in the
/// current theme's colours, with every body, collider, particle effect, animation player and
/// swing removed and the ball and the wall switched off. None when the stage has no template.
kx::GameObject* BuildStillPicture(int stageNum, kx::GameObject& levelRoot);
/// The end of an item's SetSortingOrder: every sprite on an active object of `item` draws at
/// order 11, except those on objects named "Left" or "Right".
void SetStillPictureSortingOrder(kx::GameObject& item);
