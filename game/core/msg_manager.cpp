#include "game/core/msg_manager.h"

#include <algorithm>

void MsgManager::Register(const std::string& name, DelegateMsgHandler handler) {
  mMsgHandlerHash[name].push_back(std::move(handler));
}

void MsgManager::Unregister(const std::string& name, const DelegateMsgHandler& handler) {
  auto list = mMsgHandlerHash.find(name);
  if (list == mMsgHandlerHash.end()) return;
  auto it = std::find(list->second.begin(), list->second.end(), handler);
  if (it != list->second.end()) list->second.erase(it);
}

void MsgManager::Listen(const std::string& name, const DelegateMsgHandler& handler) {
  MsgManager* bus = Instance();
  if (!bus) return;
  bus->Unregister(name, handler);
  bus->Register(name, handler);
}

void MsgManager::SendMessage(Message& message) {
  if (observer) observer(message);
  auto list = mMsgHandlerHash.find(message.Name);
  if (list == mMsgHandlerHash.end()) return;
  // A receiver destroyed without unregistering is dropped here; one destroyed by an earlier
  // handler of this delivery is skipped by its own handler.
  std::erase_if(list->second, [](const DelegateMsgHandler& h) { return !h.alive(); });
  // Handlers may send further messages (nested deliveries finish first) and may register or
  // unregister: the walk is over a copy, in a buffer of this nesting depth kept between
  // deliveries, so the wall's message of every physics step allocates nothing.
  if (delivering_.size() <= depth_) delivering_.resize(depth_ + 1);
  std::vector<DelegateMsgHandler>& handlers = delivering_[depth_];
  handlers.assign(list->second.begin(), list->second.end());
  ++depth_;
  for (const DelegateMsgHandler& h : handlers) h(message);
  --depth_;
  handlers.clear();
}

void MsgManager::PostMessage(Message message) { mMsgQueue.push_back(std::move(message)); }

void MsgManager::Destroy() {
  mMsgHandlerHash.clear();
  mMsgQueue.clear();
}

void MsgManager::OnTick() {
  if (mMsgQueue.empty()) return;
  std::deque<Message> due;
  due.swap(mMsgQueue);
  for (Message& m : due) SendMessage(m);
}
