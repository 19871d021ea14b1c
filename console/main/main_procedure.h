#pragma once

// The console's top window: builds the main window, runs it until the user closes it and stores how it
// ended in LastWindowResponse. The program's main code calls it once, after the settings file is open
// and the locale is installed. Answers false when the window refused to open because another copy of the
// program runs: the program then ends without writing anything back.
bool Main();
