#pragma once

/// Registers every game component class by its name, once, for templates and automation.
void RegisterGameComponents();
