// Render modes and post-processing: minimal entry points until the chain is built.
// They keep the frame loop's calls valid and do nothing while the chain does not exist.
#include "lumetramodes.h"

bool postProcessing = false;   // off: main leaves it so

void initPostProcessing() {}
void bindSceneFramebuffer() {}
void resizePostBuffers(int, int) {}
void applyPostProcessing() {}
