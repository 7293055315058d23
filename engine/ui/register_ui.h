#pragma once

namespace kx {

/// Registers the interface components for templates and the automation driver.
void RegisterUiComponents();

}  // namespace kx
