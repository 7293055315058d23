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

void MsgManager::SendMessage(Message& message) {
  if (observer) observer(message);
  auto list = mMsgHandlerHash.find(message.Name);
  if (list == mMsgHandlerHash.end()) return;
  // A receiver destroyed without unregistering is dropped here; one destroyed by an earlier
  // handler of this delivery is skipped by its own handler.
  std::erase_if(list->second, [](const DelegateMsgHandler& h) { return !h.alive(); });
  // Handlers may send further messages (nested deliveries finish first) but never change the
  // list being delivered; a copy keeps the walk safe all the same.
  const std::vector<DelegateMsgHandler> handlers = list->second;
  for (const DelegateMsgHandler& h : handlers) h(message);
}

void MsgManager::PostMessage(Message message) { mMsgQueue.push_back(std::move(message)); }

void MsgManager::Destroy() {
  mMsgHandlerHash.clear();
  mMsgQueue.clear();
}

void MsgManager::OnTick() {
  std::deque<Message> due;
  due.swap(mMsgQueue);
  for (Message& m : due) SendMessage(m);
}
