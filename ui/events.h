// The event pump that a wait on the window's thread runs, so the window stays alive meanwhile.
#pragma once

// Runs the window events already waiting, then returns without waiting; a quit request stays queued.
void process_events();
