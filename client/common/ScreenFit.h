#pragma once
// Windows designed for a large screen on a small one.
class QWidget;

namespace nervalo {

// Keeps `window`'s size when its frame fits the work area of the screen it
// is on (the screen without panels and docks); otherwise shrinks it to that
// area. Then moves it so the whole frame lies inside. Call it when the
// window is shown, once its frame is known.
void FitToScreen(QWidget& window);

} // namespace nervalo
