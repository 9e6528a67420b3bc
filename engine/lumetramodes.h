// Render modes and post-processing: the switch and the entry points the frame loop and the window call.
// Off in this program; the chain's targets are set up at engine start.
#pragma once

extern bool postProcessing;   // the frame is drawn off-screen and post-processed while this is on

void initPostProcessing();                        // at engine start, before the built-in resources
void bindSceneFramebuffer();                      // frame start, while postProcessing is on
void resizePostBuffers(int width, int height);    // framebuffer-size events, while postProcessing is on
void applyPostProcessing();                       // frame end, after the swap, while postProcessing is on
