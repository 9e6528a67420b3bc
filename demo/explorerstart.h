// Explorer start-up: the engine started as the program starts it, with the resources every body and label share.
// main calls it before it builds the scene; the explorer's tests and benchmarks call it to start the same way.
#pragma once

// initEngine("Lumetra", 800, 800), face culling off for the rest of the run, the planet program cached for the
// bodies, the "planet" texture in the default texture map, the font "arial" at 48 pixels, post-processing off.
void startExplorerEngine();
