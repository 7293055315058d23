#include "game/core/message.h"

#include "engine/base/log.h"

void Message::AddArg(const std::string& name, MsgValue value) {
  if (!mArgHash.emplace(name, std::move(value)).second) {
    kx::log::Error("message \"" + Name + "\": argument \"" + name + "\" added twice");
  }
}

const MsgValue* Message::GetArg(const std::string& name) const {
  auto it = mArgHash.find(name);
  return it == mArgHash.end() ? nullptr : &it->second;
}
