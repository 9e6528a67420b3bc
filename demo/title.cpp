// The explorer scene, for now without content: every operation does nothing.
// It lets main run the whole start-up and frame loop.
#include "title.h"

Title::Title() {}
void Title::update() {}
void Title::lateUpdate() {}
void Title::draw() {}
