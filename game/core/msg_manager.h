#pragma once
// The message bus: handlers registered by exact message name are called at once, in the
// order of registration.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/message.h"
#include "game/core/mono_singleton.h"

class MsgManager : public MonoSingleton<MsgManager> {
 public:
  void Register(const std::string& name, DelegateMsgHandler handler);
  /// Removes the first registration equal to `handler`; nothing when there is none.
  void Unregister(const std::string& name, const DelegateMsgHandler& handler);
  /// Calls every handler of `message.Name` now, in registration order.
  void SendMessage(Message& message);
  /// Sends `message` on the live bus; nothing when there is none (before boot, at shutdown).
  static void Send(Message& message) {
    if (MsgManager* bus = Instance()) bus->SendMessage(message);
  }
  /// Sends a message without arguments.
  static void Send(const char* name) {
    Message message(name);
    Send(message);
  }
  /// Queues `message` for delivery on the next frame tick.
  void PostMessage(Message message);
  void Init() {}
  void Destroy();

  void OnTick() override;

  std::map<std::string, std::vector<DelegateMsgHandler>> mMsgHandlerHash;
  std::deque<Message> mMsgQueue;

  /// Sees every message sent, listened to or not (the automation driver's record).
  static inline std::function<void(const Message&)> observer;

 private:
  // One buffer per nesting depth; a deque, so a deeper delivery adding one moves none.
  std::deque<std::vector<DelegateMsgHandler>> delivering_;
  std::size_t depth_ = 0;
};
