#include "game/ui/notice.h"

#include "engine/time/coroutine.h"
#include "engine/ui/label.h"

namespace {

kx::Coroutine HideNotice(kx::Handle<kx::GameObject> notice, kx::Handle<kx::Label> label,
                         std::string text, float seconds) {
  co_await kx::WaitForSeconds(seconds);
  // A later notice owns the label now.
  if (notice && label && label->text == text) notice->SetActive(false);
}

}  // namespace

void ShowNotice(kx::Component& owner, kx::GameObject* notice, const std::string& text,
                float seconds) {
  kx::Label* label = notice ? notice->GetComponentInChildren<kx::Label>(true) : nullptr;
  if (!label) return;
  label->text = text;
  notice->SetActive(true);
  owner.StartCoroutine(HideNotice(notice, label, text, seconds));
}
