#pragma once

namespace platform::ui {

// The font configuration (the system's font settings and its font cache, about ten milliseconds to read, far
// more where the cache has to be rebuilt) loads on a thread of its own while the Qt application object starts,
// instead of at the first text a window measures. Await returns once it has loaded; without a start it
// returns at once, and a second start while one runs does nothing.
void StartFontConfiguration();
void AwaitFontConfiguration();

} // namespace platform::ui
