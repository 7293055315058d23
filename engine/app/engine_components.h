#pragma once

namespace kx {

/// Registers every engine component class by name (all rooms, once, in one place).
void RegisterEngineComponents();

}  // namespace kx
